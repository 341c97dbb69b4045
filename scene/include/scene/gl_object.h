// The root of every class of the scene library: the scene an object was added to and its state flags.
//
// Ownership: an object does not own its scene (the owner pointer is borrowed); the scene owns the objects added to
// it. Objects are deleted through the virtual destructor.
#pragma once

#include <cstdint>

class GLClass;
class GLScene;

class GLObject {
 public:
  // State flags. The numbers are fixed.
  static constexpr std::int32_t kSuppressed = 0x1;
  static constexpr std::int32_t kHidden = 0x2;
  static constexpr std::int32_t kHighlighted = 0x4;

  // No owner, no flags.
  GLObject() = default;
  virtual ~GLObject() = default;

  // The record of the object's class; each class answers its own (null when its registration failed).
  virtual GLClass* GetClass() const;
  // Stores the scene the object was added to (borrowed).
  virtual void SetOwner(GLScene* owner);
  // Hook called by Suppress with the new state; does nothing here.
  virtual void OnSuppress(bool suppressed);

  GLScene* GetOwner() const { return owner_; }
  // Sets (true) or clears (false) the suppressed flag, then calls OnSuppress with the same value.
  void Suppress(bool suppressed);
  std::int32_t GetFlags() const { return flags_; }

  // The class record of GLObject.
  static GLClass* ClassRecord();

 protected:
  GLObject(const GLObject&) = default;
  GLObject& operator=(const GLObject&) = default;

  GLScene* owner_ = nullptr;  // borrowed
  std::int32_t flags_ = 0;
};
