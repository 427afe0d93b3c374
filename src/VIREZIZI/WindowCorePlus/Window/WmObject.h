// CWmObject: the reference-counted base of the window object (CWmWindow)
// and of the callback adaptors of the flat window interface. The count lets
// one adaptor sit in the listener lists of several windows; a window object
// does not use it. The construction result tells widget constructors
// whether the object is usable.
//
// Objects of this hierarchy come from the platform heap through the class
// allocator, zero-filled, NULL on failure.
//
// Relies on the memory manager's class allocator.
#pragma once

#include "MemMgr.h"
#include "SysTypes.h"

namespace VEZU {

class CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  // Construction results kept in m_ErrorCode.
  enum { E_FAILURE = 0, E_SUCCESS = 1, E_CANNOT_NEW = 2 };

  CWmObject() : m_referenceCount(0), m_ErrorCode(E_SUCCESS) {}
  virtual ~CWmObject() {}

  INT32 GetErrorCode() const { return m_ErrorCode; }
  void SetErrorCode(INT32 code) { m_ErrorCode = code; }
  INT32 GetCount() const { return m_referenceCount; }
  INT32 IncreaseCount() { return ++m_referenceCount; }
  INT32 DecreaseCount() { return --m_referenceCount; }

 protected:
  INT32 m_referenceCount;
  INT32 m_ErrorCode;
};

}  // namespace VEZU
