// Log entry classes (see UlogEntry.h): defaults, the bounded text setters,
// the kind test and downcasts, and every conversion of an entry from and
// to the flat record, a content row of the log tables and the row record.
//
// Relies on the row record, the content rows and the standard-library
// layer's bounded copies.
#include "UlogEntry.h"

#include <cstring>

#include "AcString.h"
#include "UlogFieldCopy.h"
#include "UlogSvcDataSet.h"

void UlogSetText(char* field, UINT32 size, const char* text, const char* requireText) {
  if (!REQUIRE_TEXT(text != nullptr, requireText)) return;
  AcStrcpyS(field, size, text);
}

// ---- Common fields ----

void CUlogCommon::InitCommon() {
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

void CUlogCommon::CommonToInfo(UlogInfo& info) const {
  info.nDbIndex = m_nUniqueID;
  info.nSortIndex = m_nSortIndex;
  info.nPersonID = m_nPersonID;
  info.bTemporary = m_bTemporary;
  info.bToolbarOn = m_bToolBarOn;
  info.hLog = m_hLog;
  info.nParentID = m_nParentID;
  info.tmStart = m_tmStart;
  info.tmEnd = m_tmEnd;
  info.tmWiFiTotal = m_tmWiFiTotal;
  info.tmGsmTotal = m_tmGsmTotal;
  info.iLogType = m_iLogType;
  info.iLineType = m_iLineType;
  info.iPhoneType = m_iPhoneType;
  info.iStorageType = m_iStorageType;
  info.nCallCost = m_nCallCost;
  info.nCtIndex = m_nCtIndex;
  info.nSnCount = m_nDuplLogCount;
  info.nSnDbLastIndex = m_nDuplLogLastUniqueID;
  AcStrcpyS(info.szBasicNumber, sizeof info.szBasicNumber, m_szBasicNumber);
  AcStrcpyS(info.szNumber, sizeof info.szNumber, m_szNumber);
  AcStrcpyS(info.szName, sizeof info.szName, m_szDisplayName);
  AcStrcpyS(info.szFirstLastName, sizeof info.szFirstLastName, m_szFirstLastName);
  AcStrcpyS(info.szLastFirstName, sizeof info.szLastFirstName, m_szLastFirstName);
  AcStrcpyS(info.szCallerIdPath, sizeof info.szCallerIdPath, m_szCallerIdPath);
  AcStrcpyS(info.szEmailAddress, sizeof info.szEmailAddress, m_szEmailAddress);
}

void CUlogCommon::CommonFromInfo(const UlogInfo& info) {
  m_nUniqueID = info.nDbIndex;
  m_nSortIndex = info.nSortIndex;
  m_nPersonID = info.nPersonID;
  m_bTemporary = info.bTemporary;
  m_bToolBarOn = info.bToolbarOn;
  m_hLog = info.hLog;
  m_nParentID = info.nParentID;
  m_tmStart = info.tmStart;
  m_tmEnd = info.tmEnd;
  m_tmWiFiTotal = info.tmWiFiTotal;
  m_tmGsmTotal = info.tmGsmTotal;
  m_iLogType = info.iLogType;
  m_iLineType = info.iLineType;
  m_iPhoneType = info.iPhoneType;
  m_iStorageType = info.iStorageType;
  m_nCallCost = info.nCallCost;
  m_nCtIndex = info.nCtIndex;
  m_nDuplLogCount = info.nSnCount;
  m_nDuplLogLastUniqueID = info.nSnDbLastIndex;
  // The record's texts may lack their terminators: each is cut at its field.
  struct Text {
    char* field;
    size_t size;
    const char* from;
    size_t fromSize;
  };
  const Text texts[] = {
      {m_szBasicNumber, sizeof m_szBasicNumber, info.szBasicNumber, sizeof info.szBasicNumber},
      {m_szNumber, sizeof m_szNumber, info.szNumber, sizeof info.szNumber},
      {m_szDisplayName, sizeof m_szDisplayName, info.szName, sizeof info.szName},
      {m_szFirstLastName, sizeof m_szFirstLastName, info.szFirstLastName,
       sizeof info.szFirstLastName},
      {m_szLastFirstName, sizeof m_szLastFirstName, info.szLastFirstName,
       sizeof info.szLastFirstName},
      {m_szCallerIdPath, sizeof m_szCallerIdPath, info.szCallerIdPath, sizeof info.szCallerIdPath},
      {m_szEmailAddress, sizeof m_szEmailAddress, info.szEmailAddress, sizeof info.szEmailAddress},
  };
  for (const Text& t : texts) UlogTextOfField(t.field, t.size, t.from, t.fromSize);
}

void CUlogCommon::SetBasicNumberAs(const char* text, const char* requireText) {
  UlogSetText(m_szBasicNumber, sizeof m_szBasicNumber, text, requireText);
}

// ---- CUlog ----

CUlog::CUlog(const CUlog& other) : CUlogObject(), IUlogCloneable(), CUlogCommon(other) {}

CUlog& CUlog::operator=(const CUlog& other) {
  if (this != &other) CUlogCommon::operator=(other);
  return *this;
}

BOOL CUlog::IsTypeEqual(const CUlog& other) const {
  return std::strcmp(GetLogClass(), other.GetLogClass()) == 0 ? TRUE : FALSE;
}

void CUlog::Convert2UlogInfo(UlogInfo& info) const {
  std::memset(&info, 0, sizeof info);
  CommonToInfo(info);
  OnConvert2UlogInfo(info);
}

void CUlog::Assign(const CUlog& other) { CUlogCommon::operator=(other); }
void CUlog::AssignUlogInfo(const UlogInfo& info) { CommonFromInfo(info); }
void CUlog::AssignDataSet(const CUlogSvcDataSet& set) { CUlogCommon::operator=(set); }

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
ULOG_TEXT_SETTER_(CUlogCommon, Number, m_szNumber, pszNumber)
ULOG_TEXT_SETTER_(CUlogCommon, DisplayName, m_szDisplayName, pszName)
ULOG_TEXT_SETTER_(CUlogCommon, FirstLastName, m_szFirstLastName, pszFirstName)
ULOG_TEXT_SETTER_(CUlogCommon, LastFirstName, m_szLastFirstName, pszLastName)
ULOG_TEXT_SETTER_(CUlogCommon, CallerIdPath, m_szCallerIdPath, pszCallerIdPath)
ULOG_TEXT_SETTER_(CUlogCommon, EmailAddress, m_szEmailAddress, pszEmailAddress)
ULOG_TEXT_SETTER_(CUlogMsgFields, EmailDisplayName, m_szEmailDisplayName, pszEmailDisplayName)

// ---- Call and message fields ----

void CUlogCallFields::InitCallFields() {
  m_bCnap = FALSE;
  m_bVideoShare = FALSE;
  m_iCallType = ULOG_CALL_NONE;
  std::memset(&m_vt2Stage, 0, sizeof m_vt2Stage);
}

void CUlogCallFields::CallToInfo(UlogInfo& info) const {
  info.bCNAPLog = m_bCnap;
  info.bVideoShare = m_bVideoShare;
  info.iCallType = m_iCallType;
  info.vt2StageInfo = m_vt2Stage;
}

void CUlogCallFields::CallFromInfo(const UlogInfo& info) {
  m_bCnap = info.bCNAPLog;
  m_bVideoShare = info.bVideoShare;
  SetCallType(info.iCallType);
  m_vt2Stage = info.vt2StageInfo;
  m_vt2Stage.aliasAddress[ULOG_ALIAS_LEN_MAX] = '\0';
}

void CUlogCallFields::Set2StageAliasAddress(const char* pszAliasAddress) {
  UlogSetText(m_vt2Stage.aliasAddress, sizeof m_vt2Stage.aliasAddress, pszAliasAddress,
              "pszAliasAddress != NULL");
}

void CUlogMsgFields::InitMsgFields() {
  m_nMsgLogType = 0;
  m_nMsgLogID = 0;
  m_szEmailDisplayName[0] = '\0';
}

void CUlogMsgFields::MsgToInfo(UlogInfo& info) const {
  info.nMsgLogType = m_nMsgLogType;
  info.nMsgLogId = m_nMsgLogID;
  AcStrcpyS(info.szEmailDisplayName, sizeof info.szEmailDisplayName, m_szEmailDisplayName);
}

void CUlogMsgFields::MsgFromInfo(const UlogInfo& info) {
  m_nMsgLogType = info.nMsgLogType;
  m_nMsgLogID = info.nMsgLogId;
  UlogTextOfField(m_szEmailDisplayName, sizeof m_szEmailDisplayName, info.szEmailDisplayName,
                  sizeof info.szEmailDisplayName);
}

// ---- Call entry ----

CUlogCallLog::CUlogCallLog(const CUlogCallLog& other) : CUlog(other), CUlogCallFields(other) {}
CUlogCallLog::CUlogCallLog(const CContent& row) { AssignContent(row); }
CUlogCallLog::CUlogCallLog(const UlogInfo& info) { AssignUlogInfo(info); }
CUlogCallLog::CUlogCallLog(const CUlogSvcDataSet& set) { AssignDataSet(set); }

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
  if (c != nullptr) CUlogCallFields::operator=(*c);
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
  CallFromInfo(info);
}

void CUlogCallLog::AssignDataSet(const CUlogSvcDataSet& set) {
  CUlog::AssignDataSet(set);
  CUlogCallFields::operator=(set);
}

void CUlogCallLog::OnConvert2UlogInfo(UlogInfo& info) const { CallToInfo(info); }

// ---- Message entry ----

CUlogMsgLog::CUlogMsgLog(const CUlogMsgLog& other) : CUlog(other), CUlogMsgFields(other) {}
CUlogMsgLog::CUlogMsgLog(const CContent& row) { AssignContent(row); }
CUlogMsgLog::CUlogMsgLog(const UlogInfo& info) { AssignUlogInfo(info); }
CUlogMsgLog::CUlogMsgLog(const CUlogSvcDataSet& set) { AssignDataSet(set); }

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
  if (m != nullptr) CUlogMsgFields::operator=(*m);
}

void CUlogMsgLog::AssignContent(const CContent& row) {
  CUlog::AssignContent(row);
  IntColumn<int>(row, 30, [&](int v) { SetMsgLogType(v); });
  IntColumn<int>(row, 31, [&](int v) { SetMsgLogID(v); });
  TextColumn(row, 32, [&](const char* v) { SetEmailDisplayName(v); });
}

void CUlogMsgLog::AssignUlogInfo(const UlogInfo& info) {
  CUlog::AssignUlogInfo(info);
  MsgFromInfo(info);
}

void CUlogMsgLog::AssignDataSet(const CUlogSvcDataSet& set) {
  CUlog::AssignDataSet(set);
  CUlogMsgFields::operator=(set);
}

BOOL CUlogMsgLog::IsEmailBased() const {
  const int kind = GetMsgLogType();
  return GetEmailAddress()[0] != '\0' &&
                 (kind == ULOG_MSG_KIND_EMAIL || kind == ULOG_MSG_KIND_MESSAGE_B)
             ? TRUE
             : FALSE;
}

void CUlogMsgLog::OnConvert2UlogInfo(UlogInfo& info) const { MsgToInfo(info); }

// ---- Kinds ----

CUlogCallLog* UlogAsCallLog(CUlog* p) {
  return p != nullptr && p->IsTypeEqual(CUlogCallLog()) ? static_cast<CUlogCallLog*>(p) : nullptr;
}
const CUlogCallLog* UlogAsCallLog(const CUlog* p) { return UlogAsCallLog(const_cast<CUlog*>(p)); }
CUlogMsgLog* UlogAsMsgLog(CUlog* p) {
  return p != nullptr && p->IsTypeEqual(CUlogMsgLog()) ? static_cast<CUlogMsgLog*>(p) : nullptr;
}
const CUlogMsgLog* UlogAsMsgLog(const CUlog* p) { return UlogAsMsgLog(const_cast<CUlog*>(p)); }
