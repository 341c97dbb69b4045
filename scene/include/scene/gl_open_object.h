// Opens a GLSynchronizedObject for reading or writing for as long as the opener lives (or until Close). One
// opener holds at most one open at a time.
#pragma once

#include <cstdint>

class GLSynchronizedObject;

class GLOpenObject {
 public:
  // Open modes. The numbers are fixed.
  enum class Mode : std::int32_t { kNotOpen = 0, kRead = 1, kWrite = 2 };
  // Results of Open. The numbers are fixed.
  enum class Result : std::int32_t { kOpened = 0, kAlreadyWriting = 1, kAlreadyReading = 2, kNoObject = 3 };

  // Not open. The object is borrowed (null gives an opener that opens nothing).
  explicit GLOpenObject(const GLSynchronizedObject* object);
  // Close.
  virtual ~GLOpenObject();

  GLOpenObject(const GLOpenObject&) = delete;
  GLOpenObject& operator=(const GLOpenObject&) = delete;

  // Opens for reading or writing, waiting as long as it takes. kNoObject without an object; kAlreadyReading or
  // kAlreadyWriting, with nothing changed, when this opener is already open; kNoObject also for the mode kNotOpen.
  Result Open(Mode mode);
  // Releases what Open took; nothing when not open.
  void Close();

  Mode GetMode() const { return mode_; }

 private:
  Mode mode_ = Mode::kNotOpen;
  const GLSynchronizedObject* object_;  // borrowed
  bool tookWriterLock_ = false;
};
