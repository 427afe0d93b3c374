// The row record of the log tables (CUlogSvcDataSet): every column of a row
// of either kind, call or message, in one flat shape, plus the last
// duplicate unique id, which has no column. The tables read rows into it,
// the database manager and the entry generator build entries from it, and
// inserts and updates take their values from it.
//
// Relies on the entry classes.
#pragma once

#include "UlogEntry.h"

class CUlogSvcDataSet : public CUlogObject {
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

  int GetUniqueID() const { return m_nUniqueID; }
  void SetUniqueID(int v) { m_nUniqueID = v; }
  int GetSortIndex() const { return m_nSortIndex; }
  void SetSortIndex(int v) { m_nSortIndex = v; }
  int GetPersonID() const { return m_nPersonID; }
  void SetPersonID(int v) { m_nPersonID = v; }
  BOOL IsTemporary() const { return m_bTemporary; }
  void SetTemporary(BOOL v) { m_bTemporary = v; }
  BOOL IsCnapLog() const { return m_bCnap; }
  void SetCnapLog(BOOL v) { m_bCnap = v; }
  BOOL IsToolBarOn() const { return m_bToolBarOn; }
  void SetToolBarOn(BOOL v) { m_bToolBarOn = v; }
  HULOG GetHandle() const { return m_hLog; }
  void SetHandle(HULOG v) { m_hLog = v; }
  int GetParentID() const { return m_nParentID; }
  void SetParentID(int v) { m_nParentID = v; }
  UINT32 GetStartTime() const { return m_tmStart; }
  void SetStartTime(UINT32 v) { m_tmStart = v; }
  UINT32 GetEndTime() const { return m_tmEnd; }
  void SetEndTime(UINT32 v) { m_tmEnd = v; }
  UINT32 GetWiFiTotalTime() const { return m_tmWiFiTotal; }
  void SetWiFiTotalTime(UINT32 v) { m_tmWiFiTotal = v; }
  UINT32 GetGsmTotalTime() const { return m_tmGsmTotal; }
  void SetGsmTotalTime(UINT32 v) { m_tmGsmTotal = v; }
  int GetLogType() const { return m_iLogType; }
  void SetLogType(int v) { m_iLogType = (INT8)v; }
  int GetCallType() const { return m_iCallType; }
  void SetCallType(int v) { m_iCallType = (INT8)v; }
  int GetLineType() const { return m_iLineType; }
  void SetLineType(int v) { m_iLineType = (INT8)v; }
  int GetPhoneType() const { return m_iPhoneType; }
  void SetPhoneType(int v) { m_iPhoneType = (INT8)v; }
  int GetStorageType() const { return m_iStorageType; }
  void SetStorageType(int v) { m_iStorageType = (INT8)v; }
  int GetCallCost() const { return m_nCallCost; }
  void SetCallCost(int v) { m_nCallCost = v; }
  int GetCtIndex() const { return m_nCtIndex; }
  void SetCtIndex(int v) { m_nCtIndex = v; }
  int GetDuplLogCount() const { return m_nDuplLogCount; }
  void SetDuplLogCount(int v) { m_nDuplLogCount = v; }
  int GetDuplLogLastUniqueID() const { return m_nDuplLogLastUniqueID; }
  void SetDuplLogLastUniqueID(int v) { m_nDuplLogLastUniqueID = v; }
  BOOL IsVideoShareLog() const { return m_bVideoShare; }
  void SetVideoShareLog(BOOL v) { m_bVideoShare = v; }
  const char* GetBasicNumber() const { return m_szBasicNumber; }
  void SetBasicNumber(const char* pszBasicNumber);
  const char* GetNumber() const { return m_szNumber; }
  void SetNumber(const char* pszNumber);
  const char* GetDisplayName() const { return m_szDisplayName; }
  void SetDisplayName(const char* pszName);
  const char* GetFirstLastName() const { return m_szFirstLastName; }
  void SetFirstLastName(const char* pszFirstName);
  const char* GetLastFirstName() const { return m_szLastFirstName; }
  void SetLastFirstName(const char* pszLastName);
  const char* GetCallerIdPath() const { return m_szCallerIdPath; }
  void SetCallerIdPath(const char* pszCallerIdPath);
  const TapiVT2StageDialingInfo* Get2StageDialingInfo() const { return &m_vt2Stage; }
  void Set2StageType(int v) { m_vt2Stage.vt2StageType = (UINT8)v; }
  void Set2StageAliasAddress(const char* pszAliasAddress);
  void Set2StageDialingInfo(const TapiVT2StageDialingInfo& info) { m_vt2Stage = info; }
  int GetMsgLogType() const { return m_nMsgLogType; }
  void SetMsgLogType(int v) { m_nMsgLogType = v; }
  int GetMsgLogID() const { return m_nMsgLogID; }
  void SetMsgLogID(int v) { m_nMsgLogID = v; }
  const char* GetEmailDisplayName() const { return m_szEmailDisplayName; }
  void SetEmailDisplayName(const char* pszEmailDisplayName);
  const char* GetEmailAddress() const { return m_szEmailAddress; }
  void SetEmailAddress(const char* pszEmailAddress);

 private:
  int m_nUniqueID;
  int m_nSortIndex;
  int m_nPersonID;
  BOOL m_bTemporary;
  BOOL m_bCnap;
  BOOL m_bToolBarOn;
  HULOG m_hLog;
  int m_nParentID;
  UINT32 m_tmStart, m_tmEnd;
  UINT32 m_tmWiFiTotal, m_tmGsmTotal;
  INT8 m_iLogType;
  INT8 m_iCallType;
  INT8 m_iLineType;
  INT8 m_iPhoneType;
  INT8 m_iStorageType;
  int m_nCallCost;
  int m_nCtIndex;
  int m_nDuplLogCount;
  int m_nDuplLogLastUniqueID;
  BOOL m_bVideoShare;
  char m_szBasicNumber[ULOG_NUMBER_SIZE];
  char m_szNumber[ULOG_NUMBER_SIZE];
  char m_szDisplayName[ULOG_NAME_SIZE];
  char m_szFirstLastName[ULOG_NAME_SIZE];
  char m_szLastFirstName[ULOG_NAME_SIZE];
  char m_szCallerIdPath[ULOG_PATH_SIZE];
  TapiVT2StageDialingInfo m_vt2Stage;
  int m_nMsgLogType;
  int m_nMsgLogID;
  char m_szEmailDisplayName[ULOG_EMAIL_SIZE];
  char m_szEmailAddress[ULOG_EMAIL_SIZE];
};

// Bounded copy of a text field: a NULL text is refused with the REQUIRE
// naming the argument (the field stays); a text that does not fit leaves
// the field empty.
void UlogSetText(char* field, UINT32 size, const char* text, const char* requireText);
