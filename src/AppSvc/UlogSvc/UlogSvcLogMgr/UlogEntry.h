// Log entry classes: the entry the managers work with (CUlog) with its two
// kinds, the call entry (CUlogCallLog) and the message entry (CUlogMsgLog),
// their conversions from and to the flat record (UlogInfo), a content row
// of the log tables (CContent) and the row record (CUlogSvcDataSet), and
// the owning pointer through which entries are handed around (CUlogPtr).
//
// The kind of an entry is its class name (GetLogClass); managers compare
// an entry with a fresh entry of a kind (IsTypeEqual) and then reach the
// kind's fields by a checked downcast. String setters refuse NULL
// (REQUIRE) and leave the field empty for a text that does not fit.
//
// Relies on the shared types and the content rows.
#pragma once

#include "Content.h"
#include "UlogTypes.h"

class CUlogSvcDataSet;

class IUlogCloneable {
 public:
  virtual ~IUlogCloneable() = default;
  virtual class CUlog* Clone() const = 0;
};

// The fields every entry and the row record share, with their accessors
// and their part of the flat record.
class CUlogCommon {
 public:
  void InitCommon();
  // The common fields into a record / from a record (texts cut at their
  // fields).
  void CommonToInfo(UlogInfo& info) const;
  void CommonFromInfo(const UlogInfo& info);

  int GetUniqueID() const { return m_nUniqueID; }
  void SetUniqueID(int v) { m_nUniqueID = v; }
  int GetSortIndex() const { return m_nSortIndex; }
  void SetSortIndex(int v) { m_nSortIndex = v; }
  int GetPersonID() const { return m_nPersonID; }
  void SetPersonID(int v) { m_nPersonID = v; }
  BOOL IsTemporary() const { return m_bTemporary; }
  void SetTemporary(BOOL v) { m_bTemporary = v; }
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
  const char* GetBasicNumber() const { return m_szBasicNumber; }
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
  const char* GetEmailAddress() const { return m_szEmailAddress; }
  void SetEmailAddress(const char* pszEmailAddress);

 protected:
  // The basic number's setter names its argument as its class does.
  void SetBasicNumberAs(const char* text, const char* requireText);

 private:
  int m_nUniqueID;
  int m_nSortIndex;
  int m_nPersonID;
  BOOL m_bTemporary;
  BOOL m_bToolBarOn;
  HULOG m_hLog;
  int m_nParentID;
  UINT32 m_tmStart;
  UINT32 m_tmEnd;
  UINT32 m_tmWiFiTotal;
  UINT32 m_tmGsmTotal;
  INT8 m_iLogType;
  INT8 m_iLineType;
  INT8 m_iPhoneType;
  INT8 m_iStorageType;
  int m_nCallCost;
  int m_nCtIndex;
  int m_nDuplLogCount;
  int m_nDuplLogLastUniqueID;
  char m_szBasicNumber[ULOG_NUMBER_SIZE];
  char m_szNumber[ULOG_NUMBER_SIZE];
  char m_szDisplayName[ULOG_NAME_SIZE];
  char m_szFirstLastName[ULOG_NAME_SIZE];
  char m_szLastFirstName[ULOG_NAME_SIZE];
  char m_szCallerIdPath[ULOG_PATH_SIZE];
  char m_szEmailAddress[ULOG_EMAIL_SIZE];
};

class CUlog : public CUlogObject, public IUlogCloneable, public CUlogCommon {
 public:
  CUlog() { Init(); }
  CUlog(const CUlog& other);
  CUlog& operator=(const CUlog& other);
  ~CUlog() override = default;

  // NULL for a plain entry; a copy of the same kind otherwise.
  CUlog* Clone() const override { return nullptr; }
  virtual const char* GetLogClass() const { return "CUlog"; }

  void Init() { InitCommon(); }
  BOOL IsTypeEqual(const CUlog& other) const;
  // Clears the record, then writes every field of the entry and its kind.
  void Convert2UlogInfo(UlogInfo& info) const;

  // Common fields of another entry; the kinds add their own.
  virtual void Assign(const CUlog& other);
  virtual void AssignContent(const CContent& row);
  virtual void AssignUlogInfo(const UlogInfo& info);
  virtual void AssignDataSet(const CUlogSvcDataSet& set);

  void SetBasicNumber(const char* pszNumber) { SetBasicNumberAs(pszNumber, "pszNumber != NULL"); }

 protected:
  virtual void OnConvert2UlogInfo(UlogInfo& info) const = 0;
};

// A call entry's own fields (also held by the row record), with their
// part of the flat record.
class CUlogCallFields {
 public:
  CUlogCallFields() { InitCallFields(); }
  void InitCallFields();
  void CallToInfo(UlogInfo& info) const;
  void CallFromInfo(const UlogInfo& info);

  BOOL IsCnapLog() const { return m_bCnap; }
  void SetCnapLog(BOOL v) { m_bCnap = v; }
  BOOL IsVideoShareLog() const { return m_bVideoShare; }
  void SetVideoShareLog(BOOL v) { m_bVideoShare = v; }
  int GetCallType() const { return m_iCallType; }
  void SetCallType(int v) { m_iCallType = (INT8)v; }
  const TapiVT2StageDialingInfo* Get2StageDialingInfo() const { return &m_vt2Stage; }
  void Set2StageType(int v) { m_vt2Stage.vt2StageType = (INT8)v; }
  void Set2StageAliasAddress(const char* pszAliasAddress);
  void Set2StageDialingInfo(const TapiVT2StageDialingInfo& info) { m_vt2Stage = info; }

 private:
  BOOL m_bCnap;
  BOOL m_bVideoShare;
  INT8 m_iCallType;
  TapiVT2StageDialingInfo m_vt2Stage;
};

// A message entry's own fields (also held by the row record), with their
// part of the flat record.
class CUlogMsgFields {
 public:
  CUlogMsgFields() { InitMsgFields(); }
  void InitMsgFields();
  void MsgToInfo(UlogInfo& info) const;
  void MsgFromInfo(const UlogInfo& info);

  int GetMsgLogType() const { return m_nMsgLogType; }
  void SetMsgLogType(int v) { m_nMsgLogType = v; }
  int GetMsgLogID() const { return m_nMsgLogID; }
  void SetMsgLogID(int v) { m_nMsgLogID = v; }
  const char* GetEmailDisplayName() const { return m_szEmailDisplayName; }
  void SetEmailDisplayName(const char* pszEmailDisplayName);

 private:
  int m_nMsgLogType;
  int m_nMsgLogID;
  char m_szEmailDisplayName[ULOG_EMAIL_SIZE];
};

class CUlogCallLog : public CUlog, public CUlogCallFields {
 public:
  CUlogCallLog() = default;
  CUlogCallLog(const CUlogCallLog& other);
  explicit CUlogCallLog(const CContent& row);
  explicit CUlogCallLog(const UlogInfo& info);
  explicit CUlogCallLog(const CUlogSvcDataSet& set);
  CUlogCallLog& operator=(const CUlogCallLog& other);
  CUlogCallLog& operator=(const CContent& row);
  CUlogCallLog& operator=(const UlogInfo& info);
  CUlogCallLog& operator=(const CUlogSvcDataSet& set);

  CUlog* Clone() const override { return new CUlogCallLog(*this); }
  const char* GetLogClass() const override { return "CUlogCallLog"; }
  void Assign(const CUlog& other) override;
  void AssignContent(const CContent& row) override;
  void AssignUlogInfo(const UlogInfo& info) override;
  void AssignDataSet(const CUlogSvcDataSet& set) override;

 protected:
  void OnConvert2UlogInfo(UlogInfo& info) const override;
};

class CUlogMsgLog : public CUlog, public CUlogMsgFields {
 public:
  CUlogMsgLog() = default;
  CUlogMsgLog(const CUlogMsgLog& other);
  explicit CUlogMsgLog(const CContent& row);
  explicit CUlogMsgLog(const UlogInfo& info);
  explicit CUlogMsgLog(const CUlogSvcDataSet& set);
  CUlogMsgLog& operator=(const CUlogMsgLog& other);
  CUlogMsgLog& operator=(const CContent& row);
  CUlogMsgLog& operator=(const UlogInfo& info);
  CUlogMsgLog& operator=(const CUlogSvcDataSet& set);

  CUlog* Clone() const override { return new CUlogMsgLog(*this); }
  const char* GetLogClass() const override { return "CUlogMsgLog"; }
  void Assign(const CUlog& other) override;
  void AssignContent(const CContent& row) override;
  void AssignUlogInfo(const UlogInfo& info) override;
  void AssignDataSet(const CUlogSvcDataSet& set) override;

  // An e-mail address and one of the messaging service's two e-mail kinds.
  BOOL IsEmailBased() const;

 protected:
  void OnConvert2UlogInfo(UlogInfo& info) const override;
};

// The messaging service's message kinds: the two the counters count as
// messages, and the e-mail kind; 32 and 64 are its e-mail-based kinds.
constexpr int ULOG_MSG_KIND_MESSAGE_A = 16;
constexpr int ULOG_MSG_KIND_MESSAGE_B = 32;
constexpr int ULOG_MSG_KIND_EMAIL = 64;

// The entry as a call entry or a message entry, NULL for another kind.
CUlogCallLog* UlogAsCallLog(CUlog* p);
const CUlogCallLog* UlogAsCallLog(const CUlog* p);
CUlogMsgLog* UlogAsMsgLog(CUlog* p);
const CUlogMsgLog* UlogAsMsgLog(const CUlog* p);

// Owning pointer of one entry; deletes it at the end.
template <typename T>
class CUlogPtr : public CUlogObject {
 public:
  explicit CUlogPtr(T* p = nullptr) : m_ptr(p) {}
  ~CUlogPtr() override { delete m_ptr; }
  CUlogPtr(const CUlogPtr&) = delete;
  CUlogPtr& operator=(const CUlogPtr&) = delete;
  BOOL IsValidPtr() const { return m_ptr != nullptr ? TRUE : FALSE; }
  T* Get() const {
    if (!REQUIRE_TEXT(m_ptr != nullptr, "m_ptr != NULL")) return nullptr;
    return m_ptr;
  }
  T& operator*() const { return *m_ptr; }
  T* operator->() const { return m_ptr; }
  // Hands the entry over; the pointer is empty afterwards.
  T* Detach() {
    T* p = m_ptr;
    m_ptr = nullptr;
    return p;
  }

 private:
  T* m_ptr;
};
