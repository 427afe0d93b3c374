// The row record of the log tables (see UlogSvcDataSet.h): defaults,
// copies, the entry it is made from and the flat record it gives.
//
// Relies on the entry classes.
#include "UlogSvcDataSet.h"

void CUlogSvcDataSet::Init() {
  InitCommon();
  InitCallFields();
  InitMsgFields();
}

CUlogSvcDataSet::CUlogSvcDataSet(const CUlogSvcDataSet& other) : CUlogObject() {
  Init();
  Assign(other);
}

CUlogSvcDataSet::CUlogSvcDataSet(const CUlog& entry) {
  Init();
  AssignUlog(entry);
}

CUlogSvcDataSet& CUlogSvcDataSet::operator=(const CUlogSvcDataSet& other) {
  if (this != &other) Assign(other);
  return *this;
}

void CUlogSvcDataSet::Assign(const CUlogSvcDataSet& other) {
  CUlogCommon::operator=(other);
  CUlogCallFields::operator=(other);
  CUlogMsgFields::operator=(other);
}

void CUlogSvcDataSet::AssignUlog(const CUlog& entry) {
  CUlogCommon::operator=(entry);
  if (entry.IsTypeEqual(CUlogCallLog())) {
    const CUlogCallLog* c = UlogAsCallLog(&entry);
    if (REQUIRE_TEXT(c != nullptr, "pCallLog != NULL")) CUlogCallFields::operator=(*c);
  } else if (entry.IsTypeEqual(CUlogMsgLog())) {
    const CUlogMsgLog* m = UlogAsMsgLog(&entry);
    if (REQUIRE_TEXT(m != nullptr, "pMsgLog != NULL")) CUlogMsgFields::operator=(*m);
  }
}

void CUlogSvcDataSet::Convert2UlogInfo(UlogInfo& info) const {
  CommonToInfo(info);
  CallToInfo(info);
  MsgToInfo(info);
}
