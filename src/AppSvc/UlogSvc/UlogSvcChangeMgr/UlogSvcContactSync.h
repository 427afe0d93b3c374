// Log update on contact changes (CUlogSvcContactSync): when a contact is
// added, changed or deleted, the contacts database calls ContactSync (the
// callback the service registers at start-up), which walks every entry of
// the condensed view and rewrites those that belong to the contact (name,
// number type, storage, picture), so that the log follows the phonebook.
//
// Relies on the distinct manager, the number toolbox, the entry generator
// and the contacts database's look-ups.
#pragma once

#include "CtSvc.h"
#include "UlogList.h"

class CUlogSvcContactSync : public CUlogObject {
 public:
  // The contacts database's callback: (old or added contact, new contact,
  // manipulation); TRUE.
  static BOOL ContactSync(const CtRecord* pOldCtInfo, const CtRecord* pNewCtInfo,
                          CtManipulateType type);
  // Fill the entries of a contact / clear the entries of a deleted one;
  // whether the last entry examined matched.
  static BOOL UpdateAllNewCtInfo(IUlogIterator<CUlog>* pIter, const CtRecord* pNewCtInfo);
  static BOOL UpdateAllDeletedCtInfo(IUlogIterator<CUlog>* pIter, const CtRecord* pOldCtInfo);

  static UlogStorageType __GetStorageType(CtRecordType type);
  static UlogPhoneType __GetPhoneType(CtPhoneType type);
};
