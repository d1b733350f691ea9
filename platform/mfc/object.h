// CObject: the root of the framework's classes. It only gives them a virtual destructor, so a
// framework object can be deleted through any of its bases.
#pragma once

class CObject {
 public:
  virtual ~CObject() = default;

 protected:
  CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};
