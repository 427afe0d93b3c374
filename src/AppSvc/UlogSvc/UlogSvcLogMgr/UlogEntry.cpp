// Log entry classes (see UlogEntry.h): defaults, the bounded text setters,
// the kind test and downcasts, and every conversion of an entry from and
// to the flat record, a content row of the log tables and the row record.
//
// Relies on the row record, the content rows and the standard-library
// layer's bounded copies.
#include "UlogEntry.h"

#include <cstring>

#include "UlogFieldCopy.h"
#include "UlogSvcDataSet.h"

void UlogSetText(char* field, UINT32 size, const char* text, const char* requireText) {
  if (!REQUIRE_TEXT(text != nullptr, requireText)) return;
  AcStrcpyS(field, size, text);
}

// ---- CUlog ----

void CUlog::Init() {
  m_nUniqueID = ULOG_INVALID_DB_INDEX;
  m_nSortIndex = ULOG_INVALID_LOG_INDEX;
  m_nPersonID = -1;
  m_bTemporary = FALSE;
  m_bToolBarOn = FALSE;
  m_hLog = ULOG_INVALID_HLOG;
  m_nParentID = -1;
  m_tmStart = m_tmEnd = m_tmWiFiTotal = m_tmGsmTotal = 0;
  m_iLogType = ULOG_LOG_ORIGINATED;
  m_iLineType = ULOG_LINE_NONE;
  m_iPhoneType = ULOG_PHONE_NONE;
  m_iStorageType = ULOG_STORAGE_NONE;
  m_nCallCost = ULOG_INVALID_CALL_COST;
  m_nCtIndex = ULOG_INVALID_CT_INDEX;
  m_nDuplLogCount = 0;
  m_nDuplLogLastUniqueID = -1;
  m_szBasicNumber[0] = m_szNumber[0] = m_szDisplayName[0] = '\0';
  m_szFirstLastName[0] = m_szLastFirstName[0] = m_szCallerIdPath[0] = m_szEmailAddress[0] = '\0';
}

CUlog::CUlog(const CUlog& other) : CUlogObject(), IUlogCloneable() {
  Init();
  UlogCopyCommon(*this, other);
}

CUlog& CUlog::operator=(const CUlog& other) {
  if (this != &other) UlogCopyCommon(*this, other);
  return *this;
}

BOOL CUlog::IsTypeEqual(const CUlog& other) const {
  return std::strcmp(GetLogClass(), other.GetLogClass()) == 0 ? TRUE : FALSE;
}

void CUlog::Convert2UlogInfo(UlogInfo& info) const {
  std::memset(&info, 0, sizeof info);
  UlogCommonToInfo(*this, info);
  OnConvert2UlogInfo(info);
}

void CUlog::Assign(const CUlog& other) { UlogCopyCommon(*this, other); }
void CUlog::AssignUlogInfo(const UlogInfo& info) { UlogCommonFromInfo(*this, info); }
void CUlog::AssignDataSet(const CUlogSvcDataSet& set) { UlogCopyCommon(*this, set); }

namespace {
// Column readers that keep the field when the column is null.
template <typename T, typename Set>
void IntColumn(const CContent& row, int i, Set set) {
  int v = 0;
  if (row.GetInt(i, v)) set((T)v);
}
template <typename Set>
void UIntColumn(const CContent& row, int i, Set set) {
  UINT32 v = 0;
  if (row.GetUInt32(i, v)) set(v);
}
template <typename Set>
void BoolColumn(const CContent& row, int i, Set set) {
  BOOL v = FALSE;
  if (row.GetBool(i, v)) set(v);
}
template <typename Set>
void TextColumn(const CContent& row, int i, Set set) {
  ContentString v;
  row.GetString(i, v);
  set(v.c_str());
}
}  // namespace

void CUlog::AssignContent(const CContent& row) {
  IntColumn<int>(row, 0, [&](int v) { SetUniqueID(v); });
  IntColumn<int>(row, 1, [&](int v) { SetSortIndex(v); });
  IntColumn<int>(row, 2, [&](int v) { SetPersonID(v); });
  IntColumn<int>(row, 4, [&](int v) { SetHandle(v); });
  IntColumn<int>(row, 5, [&](int v) { SetParentID(v); });
  UIntColumn(row, 6, [&](UINT32 v) { SetStartTime(v); });
  UIntColumn(row, 7, [&](UINT32 v) { SetEndTime(v); });
  UIntColumn(row, 8, [&](UINT32 v) { SetWiFiTotalTime(v); });
  UIntColumn(row, 9, [&](UINT32 v) { SetGsmTotalTime(v); });
  IntColumn<int>(row, 10, [&](int v) { SetLogType(v); });
  IntColumn<int>(row, 12, [&](int v) { SetLineType(v); });
  IntColumn<int>(row, 13, [&](int v) { SetPhoneType(v); });
  IntColumn<int>(row, 14, [&](int v) { SetStorageType(v); });
  IntColumn<int>(row, 15, [&](int v) { SetCallCost(v); });
  IntColumn<int>(row, 16, [&](int v) { SetCtIndex(v); });
  IntColumn<int>(row, 17, [&](int v) { SetDuplLogCount(v); });
  TextColumn(row, 21, [&](const char* v) { SetBasicNumber(v); });
  TextColumn(row, 22, [&](const char* v) { SetNumber(v); });
  TextColumn(row, 23, [&](const char* v) { SetDisplayName(v); });
  TextColumn(row, 24, [&](const char* v) { SetFirstLastName(v); });
  TextColumn(row, 25, [&](const char* v) { SetLastFirstName(v); });
  TextColumn(row, 26, [&](const char* v) { SetCallerIdPath(v); });
  TextColumn(row, 33, [&](const char* v) { SetEmailAddress(v); });
  BoolColumn(row, 27, [&](BOOL v) { SetToolBarOn(v); });
  BoolColumn(row, 28, [&](BOOL v) { SetTemporary(v); });
}

#define ULOG_TEXT_SETTER_(Class, Name, field, arg) \
  void Class::Set##Name(const char* arg) { UlogSetText(field, sizeof field, arg, #arg " != NULL"); }
ULOG_TEXT_SETTER_(CUlog, BasicNumber, m_szBasicNumber, pszNumber)
ULOG_TEXT_SETTER_(CUlog, Number, m_szNumber, pszNumber)
ULOG_TEXT_SETTER_(CUlog, DisplayName, m_szDisplayName, pszName)
ULOG_TEXT_SETTER_(CUlog, FirstLastName, m_szFirstLastName, pszFirstName)
ULOG_TEXT_SETTER_(CUlog, LastFirstName, m_szLastFirstName, pszLastName)
ULOG_TEXT_SETTER_(CUlog, CallerIdPath, m_szCallerIdPath, pszCallerIdPath)
ULOG_TEXT_SETTER_(CUlog, EmailAddress, m_szEmailAddress, pszEmailAddress)
ULOG_TEXT_SETTER_(CUlogMsgLog, EmailDisplayName, m_szEmailDisplayName, pszEmailDisplayName)

// ---- Call entry ----

void CUlogCallLog::InitCall() {
  m_bCnap = FALSE;
  m_bVideoShare = FALSE;
  m_iCallType = ULOG_CALL_NONE;
  std::memset(&m_vt2Stage, 0, sizeof m_vt2Stage);
}

CUlogCallLog::CUlogCallLog(const CUlogCallLog& other) : CUlog(other) {
  InitCall();
  UlogCopyCall(*this, other);
}
CUlogCallLog::CUlogCallLog(const CContent& row) {
  InitCall();
  AssignContent(row);
}
CUlogCallLog::CUlogCallLog(const UlogInfo& info) {
  InitCall();
  AssignUlogInfo(info);
}
CUlogCallLog::CUlogCallLog(const CUlogSvcDataSet& set) {
  InitCall();
  AssignDataSet(set);
}

CUlogCallLog& CUlogCallLog::operator=(const CUlogCallLog& other) {
  if (this != &other) Assign(other);
  return *this;
}
CUlogCallLog& CUlogCallLog::operator=(const CContent& row) {
  AssignContent(row);
  return *this;
}
CUlogCallLog& CUlogCallLog::operator=(const UlogInfo& info) {
  AssignUlogInfo(info);
  return *this;
}
CUlogCallLog& CUlogCallLog::operator=(const CUlogSvcDataSet& set) {
  AssignDataSet(set);
  return *this;
}

void CUlogCallLog::Assign(const CUlog& other) {
  CUlog::Assign(other);
  const CUlogCallLog* c = UlogAsCallLog(&other);
  if (c != nullptr) UlogCopyCall(*this, *c);
}

void CUlogCallLog::AssignContent(const CContent& row) {
  CUlog::AssignContent(row);
  BoolColumn(row, 3, [&](BOOL v) { SetCnapLog(v); });
  IntColumn<int>(row, 11, [&](int v) { SetCallType(v); });
  IntColumn<int>(row, 18, [&](int v) { Set2StageType(v); });
  BoolColumn(row, 19, [&](BOOL v) { SetVideoShareLog(v); });
  TextColumn(row, 20, [&](const char* v) { Set2StageAliasAddress(v); });
}

void CUlogCallLog::AssignUlogInfo(const UlogInfo& info) {
  CUlog::AssignUlogInfo(info);
  SetCnapLog(info.bCNAPLog);
  SetVideoShareLog(info.bVideoShare);
  SetCallType(info.iCallType);
  Set2StageDialingInfo(info.vt2StageInfo);
  m_vt2Stage.aliasAddress[ULOG_ALIAS_LEN_MAX] = '\0';
}

void CUlogCallLog::AssignDataSet(const CUlogSvcDataSet& set) {
  CUlog::AssignDataSet(set);
  UlogCopyCall(*this, set);
}

void CUlogCallLog::Set2StageAliasAddress(const char* pszAliasAddress) {
  UlogSetText(m_vt2Stage.aliasAddress, sizeof m_vt2Stage.aliasAddress, pszAliasAddress,
              "pszAliasAddress != NULL");
}

void CUlogCallLog::OnConvert2UlogInfo(UlogInfo& info) const {
  info.bCNAPLog = m_bCnap;
  info.bVideoShare = m_bVideoShare;
  info.iCallType = m_iCallType;
  info.vt2StageInfo = m_vt2Stage;
}

// ---- Message entry ----

void CUlogMsgLog::InitMsg() {
  m_nMsgLogType = 0;
  m_nMsgLogID = 0;
  m_szEmailDisplayName[0] = '\0';
}

CUlogMsgLog::CUlogMsgLog(const CUlogMsgLog& other) : CUlog(other) {
  InitMsg();
  UlogCopyMsg(*this, other);
}
CUlogMsgLog::CUlogMsgLog(const CContent& row) {
  InitMsg();
  AssignContent(row);
}
CUlogMsgLog::CUlogMsgLog(const UlogInfo& info) {
  InitMsg();
  AssignUlogInfo(info);
}
CUlogMsgLog::CUlogMsgLog(const CUlogSvcDataSet& set) {
  InitMsg();
  AssignDataSet(set);
}

CUlogMsgLog& CUlogMsgLog::operator=(const CUlogMsgLog& other) {
  if (this != &other) Assign(other);
  return *this;
}
CUlogMsgLog& CUlogMsgLog::operator=(const CContent& row) {
  AssignContent(row);
  return *this;
}
CUlogMsgLog& CUlogMsgLog::operator=(const UlogInfo& info) {
  AssignUlogInfo(info);
  return *this;
}
CUlogMsgLog& CUlogMsgLog::operator=(const CUlogSvcDataSet& set) {
  AssignDataSet(set);
  return *this;
}

void CUlogMsgLog::Assign(const CUlog& other) {
  CUlog::Assign(other);
  const CUlogMsgLog* m = UlogAsMsgLog(&other);
  if (m != nullptr) UlogCopyMsg(*this, *m);
}

void CUlogMsgLog::AssignContent(const CContent& row) {
  CUlog::AssignContent(row);
  IntColumn<int>(row, 30, [&](int v) { SetMsgLogType(v); });
  IntColumn<int>(row, 31, [&](int v) { SetMsgLogID(v); });
  TextColumn(row, 32, [&](const char* v) { SetEmailDisplayName(v); });
}

void CUlogMsgLog::AssignUlogInfo(const UlogInfo& info) {
  CUlog::AssignUlogInfo(info);
  char t[ULOG_EMAIL_SIZE];
  SetMsgLogType(info.nMsgLogType);
  SetMsgLogID(info.nMsgLogId);
  UlogTextOfField(t, sizeof t, info.szEmailDisplayName, sizeof info.szEmailDisplayName);
  SetEmailDisplayName(t);
}

void CUlogMsgLog::AssignDataSet(const CUlogSvcDataSet& set) {
  CUlog::AssignDataSet(set);
  UlogCopyMsg(*this, set);
}

BOOL CUlogMsgLog::IsEmailBased() const {
  return GetEmailAddress()[0] != '\0' &&
                 (m_nMsgLogType == ULOG_MSG_KIND_EMAIL || m_nMsgLogType == ULOG_MSG_KIND_MESSAGE_B)
             ? TRUE
             : FALSE;
}

void CUlogMsgLog::OnConvert2UlogInfo(UlogInfo& info) const {
  info.nMsgLogType = m_nMsgLogType;
  info.nMsgLogId = m_nMsgLogID;
  AcStrcpyS(info.szEmailDisplayName, sizeof info.szEmailDisplayName, m_szEmailDisplayName);
}

// ---- Kinds ----

CUlogCallLog* UlogAsCallLog(CUlog* p) {
  return p != nullptr && p->IsTypeEqual(CUlogCallLog()) ? static_cast<CUlogCallLog*>(p) : nullptr;
}
const CUlogCallLog* UlogAsCallLog(const CUlog* p) { return UlogAsCallLog(const_cast<CUlog*>(p)); }
CUlogMsgLog* UlogAsMsgLog(CUlog* p) {
  return p != nullptr && p->IsTypeEqual(CUlogMsgLog()) ? static_cast<CUlogMsgLog*>(p) : nullptr;
}
const CUlogMsgLog* UlogAsMsgLog(const CUlog* p) { return UlogAsMsgLog(const_cast<CUlog*>(p)); }
