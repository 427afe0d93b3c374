// The SIM's advice-of-charge figures as the log keeps them
// (CUlogSvcSimMgr, a singleton): the accumulated call meter, its maximum,
// the price per unit and the currency, which the call-cost texts turn into
// money.
//
// Relies on the SIM device's record types and the log's lock.
#pragma once

#include "DevSimUtil.h"
#include "UlogTypes.h"

struct UlogAocInfo {
  SimAcmInfo acm;
  SimAcmInfo acmMax;
  SimPuctInfo puct;
};

class CUlogSvcSimMgr : public CUlogObject {
 public:
  static CUlogSvcSimMgr* Instance();
  BOOL SetAocInfo(const UlogAocInfo* pInfo);
  BOOL GetAocInfo(UlogAocInfo* pInfo);

 private:
  UlogAocInfo m_info{};
};
