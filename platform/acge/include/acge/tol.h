// Tolerances of the CAD geometry classes: how far apart two points, and two unit vectors, may be and still count
// as equal. Every tolerant comparison of the library takes one of these records; the library's global record
// AcGeContext::gTol is the default.
#pragma once

class AcGeTol {
 public:
  // Both values start at 1e-10.
  AcGeTol() = default;

  double equalPoint() const { return equalPoint_; }
  double equalVector() const { return equalVector_; }
  void setEqualPoint(double value) { equalPoint_ = value; }
  void setEqualVector(double value) { equalVector_ = value; }

 private:
  double equalPoint_ = 1e-10;
  double equalVector_ = 1e-10;
};

// The library's global settings. gTol is the one piece of state the library keeps: the default tolerance of every
// comparison that is given none. It belongs to the module that links the library (each deliverable has its own
// copy); it is not guarded by a lock, and modules set it only
// on the user-interface thread.
struct AcGeContext {
  static AcGeTol gTol;
};
