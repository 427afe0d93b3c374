// The row record of the log tables (CUlogSvcDataSet): every column of a row
// of either kind, call or message, in one flat shape, plus the last
// duplicate unique id, which has no column. The tables read rows into it,
// the database manager and the entry generator build entries from it, and
// inserts and updates take their values from it.
//
// Relies on the entry classes.
#pragma once

#include "UlogEntry.h"

class CUlogSvcDataSet : public CUlogObject,
                        public CUlogCommon,
                        public CUlogCallFields,
                        public CUlogMsgFields {
 public:
  CUlogSvcDataSet() { Init(); }
  CUlogSvcDataSet(const CUlogSvcDataSet& other);
  explicit CUlogSvcDataSet(const CUlog& entry);
  CUlogSvcDataSet& operator=(const CUlogSvcDataSet& other);

  void Init();
  void Assign(const CUlogSvcDataSet& other);
  // Common fields of the entry, then its kind's (a failed downcast
  // reports and leaves the kind's fields at their defaults).
  void AssignUlog(const CUlog& entry);
  // Every field into the record (bVoiceMailLog and the first and last
  // names are not written).
  void Convert2UlogInfo(UlogInfo& info) const;

  void SetBasicNumber(const char* pszBasicNumber) {
    SetBasicNumberAs(pszBasicNumber, "pszBasicNumber != NULL");
  }
};

// Bounded copy of a text field: a NULL text is refused with the REQUIRE
// naming the argument (the field stays); a text that does not fit leaves
// the field empty.
void UlogSetText(char* field, UINT32 size, const char* text, const char* requireText);
