// The row record of the log tables (see UlogSvcDataSet.h): defaults,
// copies, the entry it is made from and the flat record it gives.
//
// Relies on the entry classes and the shared field copies.
#include "UlogSvcDataSet.h"

#include <cstring>

#include "UlogFieldCopy.h"

void CUlogSvcDataSet::Init() {
  m_nUniqueID = ULOG_INVALID_DB_INDEX;
  m_nSortIndex = ULOG_INVALID_LOG_INDEX;
  m_nPersonID = -1;
  m_bTemporary = m_bCnap = m_bToolBarOn = FALSE;
  m_hLog = ULOG_INVALID_HLOG;
  m_nParentID = -1;
  m_tmStart = m_tmEnd = m_tmWiFiTotal = m_tmGsmTotal = 0;
  m_iLogType = ULOG_LOG_ORIGINATED;
  m_iCallType = ULOG_CALL_NONE;
  m_iLineType = ULOG_LINE_NONE;
  m_iPhoneType = ULOG_PHONE_NONE;
  m_iStorageType = ULOG_STORAGE_NONE;
  m_nCallCost = ULOG_INVALID_CALL_COST;
  m_nCtIndex = ULOG_INVALID_CT_INDEX;
  m_nDuplLogCount = 0;
  m_nDuplLogLastUniqueID = -1;
  m_bVideoShare = FALSE;
  m_szBasicNumber[0] = m_szNumber[0] = m_szDisplayName[0] = '\0';
  m_szFirstLastName[0] = m_szLastFirstName[0] = m_szCallerIdPath[0] = '\0';
  std::memset(&m_vt2Stage, 0, sizeof m_vt2Stage);
  m_nMsgLogType = m_nMsgLogID = 0;
  m_szEmailDisplayName[0] = m_szEmailAddress[0] = '\0';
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
  UlogCopyCommon(*this, other);
  SetCnapLog(other.IsCnapLog());
  SetVideoShareLog(other.IsVideoShareLog());
  SetCallType(other.GetCallType());
  Set2StageDialingInfo(other.m_vt2Stage);
  UlogCopyMsg(*this, other);
}

void CUlogSvcDataSet::AssignUlog(const CUlog& entry) {
  UlogCopyCommon(*this, entry);
  if (entry.IsTypeEqual(CUlogCallLog())) {
    const CUlogCallLog* c = UlogAsCallLog(&entry);
    if (REQUIRE_TEXT(c != nullptr, "pCallLog != NULL")) UlogCopyCall(*this, *c);
  } else if (entry.IsTypeEqual(CUlogMsgLog())) {
    const CUlogMsgLog* m = UlogAsMsgLog(&entry);
    if (REQUIRE_TEXT(m != nullptr, "pMsgLog != NULL")) UlogCopyMsg(*this, *m);
  }
}

void CUlogSvcDataSet::Convert2UlogInfo(UlogInfo& info) const {
  UlogCommonToInfo(*this, info);
  info.bCNAPLog = m_bCnap;
  info.bVideoShare = m_bVideoShare;
  info.iCallType = m_iCallType;
  info.vt2StageInfo = m_vt2Stage;
  info.nMsgLogType = m_nMsgLogType;
  info.nMsgLogId = m_nMsgLogID;
  AcStrcpyS(info.szEmailDisplayName, sizeof info.szEmailDisplayName, m_szEmailDisplayName);
}

#define ULOG_SET_TEXT_(Name, field, arg)                    \
  void CUlogSvcDataSet::Set##Name(const char* arg) {        \
    UlogSetText(field, sizeof field, arg, #arg " != NULL"); \
  }
ULOG_SET_TEXT_(BasicNumber, m_szBasicNumber, pszBasicNumber)
ULOG_SET_TEXT_(Number, m_szNumber, pszNumber)
ULOG_SET_TEXT_(DisplayName, m_szDisplayName, pszName)
ULOG_SET_TEXT_(FirstLastName, m_szFirstLastName, pszFirstName)
ULOG_SET_TEXT_(LastFirstName, m_szLastFirstName, pszLastName)
ULOG_SET_TEXT_(CallerIdPath, m_szCallerIdPath, pszCallerIdPath)
ULOG_SET_TEXT_(EmailDisplayName, m_szEmailDisplayName, pszEmailDisplayName)
ULOG_SET_TEXT_(EmailAddress, m_szEmailAddress, pszEmailAddress)
#undef ULOG_SET_TEXT_

void CUlogSvcDataSet::Set2StageAliasAddress(const char* pszAliasAddress) {
  UlogSetText(m_vt2Stage.aliasAddress, sizeof m_vt2Stage.aliasAddress, pszAliasAddress,
              "pszAliasAddress != NULL");
}
