// The distinct manager (CUlogSvcDistinctMgr): the condensed view of the
// log, "UlogDistinctDbTable", one entry per log type and counterpart (the
// e-mail address of an e-mail-based message, else the basic number, else
// the no-number counterpart), at most 30 entries per log type. A new call
// or message becomes a new entry or is merged into the existing one; every
// change is told to the manager's observers (the full history keeps itself
// in step that way) and to the call-log application. The manager also
// gives entries their person ids, which group one contact's or
// counterpart's entries across log types.
//
// Every operation takes the service lock, except Update(entry), the two
// unread-missed updates and UpdateTempLog (also called from locked ones).
//
// Relies on the database manager, the filters, the subject, the counters,
// the number toolbox and the contacts database.
#pragma once

#include "UlogSvcLogMgr.h"
#include "UlogSvcSubject.h"

class IUlogSvcDistinctMgr : public IUlogSvcLogMgr {
 public:
  static IUlogSvcDistinctMgr* Instance();
  // Takes the given fields (a mask of UlogUpdateType) from the record into
  // every matching entry of the type; last other than 0 writes nothing.
  virtual BOOL UpdateAllByUlogInfo(UlogLogType type, int iUpdateType, const UlogInfo& info,
                                   int last) = 0;
  virtual BOOL UpdateAllByUlogInfo(int iUpdateType, const UlogInfo& info) = 0;
  virtual BOOL UpdateTempLog(CUlog& entry) = 0;
  virtual BOOL UpdateTempPrevLogByUlogInfo(const UlogInfo& info) = 0;
  virtual BOOL IsVT2StageDailedLog(const CUlog& entry) = 0;
  // The manager's subject, for observers to attach to.
  virtual CUlogSvcSubject* GetSubject() = 0;
};

class CUlogSvcDistinctMgr : public TUlogSvcLogMgrReads<IUlogSvcDistinctMgr, ULOG_DB_TABLE_DISTINCT>,
                            public CUlogSvcSubject {
 public:
  static CUlogSvcDistinctMgr* Instance();

  BOOL Init() override;
  BOOL Exit() override { return TRUE; }
  BOOL Add(CUlog& entry) override;
  BOOL Update(const CUlog& entry) override;
  BOOL Update(const IUlogSvcFilter&) override { return TRUE; }
  BOOL UpdateNameByVoicemail(UlogLogType type, const UlogMBDNInfo& mbdn) override;
  BOOL UpdateNameByVoicemail(const UlogMBDNInfo& mbdn) override;
  BOOL UpdateToolbarStatus(const CUlog& entry, int state) override;
  BOOL UpdateAllUnreadMissedStatus(int b) override;
  BOOL UpdateUnreadMissedStatusByNumber(const char* number, int b) override;
  BOOL UpdateCallerIdPath(const char* pszOldFilePath, const char* pszNewFilePath) override;
  BOOL UpdateAllPersonId(int oldId, int newId) override;
  BOOL UpdateCallerIdFolder(const char* pszOld, const char* pszNew) override;
  BOOL DeleteCallerIdPath(const char* pszPath) override;
  BOOL DeleteNameByStorage(UlogStorageType storage) override;
  BOOL Delete(const CUlog& entry) override;
  BOOL Delete(int uniqueId) override;
  BOOL Delete(const IUlogSvcFilter& filter) override;
  BOOL DeleteByBasicNumber(const char* basic) override;
  BOOL DeleteAll(UlogLogType type) override;
  BOOL DeleteAll() override;
  BOOL UpdateAllByUlogInfo(UlogLogType type, int iUpdateType, const UlogInfo& info,
                           int last) override;
  BOOL UpdateAllByUlogInfo(int iUpdateType, const UlogInfo& info) override;
  BOOL UpdateTempLog(CUlog& entry) override;
  BOOL UpdateTempPrevLogByUlogInfo(const UlogInfo& info) override;
  BOOL IsVT2StageDailedLog(const CUlog& entry) override;
  CUlogSvcSubject* GetSubject() override { return this; }

 private:
  // Tells observers and the call-log application of a change.
  void Signal(ChangeType type, CUlogObject* pObject, const IUlogSvcFilter* pFilter);
  // The counterpart's condition (without the log type when !withType).
  void CounterpartFilter(const CUlog& entry, CUlogSvcFilter& f, bool withType);
  int __GetUniqueID(const CUlog& entry);
  int __GetPersonID(const CUlog& entry);
  // The first entry of a filter's list (its person id or unique id), or
  // -1 when none and 0 after a failed read.
  int FirstOf(const CUlogSvcFilter& f, bool personId);
  BOOL __UpdateAllByUlogInfo(IUlogLogList* pList, int iUpdateType, const UlogInfo& info, int last);
  BOOL __UpdateNameByVoicemail(const UlogMBDNInfo& mbdn, const UlogLogType* type);
};

// The mailbox name of a voice-mailbox record in the system's text form
// (at most 153 bytes).
void UlogMailboxName(const UlogMBDNInfo& mbdn, char name[ULOG_NAME_SIZE]);
// The basic number of a voice-mailbox record's number, which need not end
// in a terminator within its field.
void UlogMailboxBasicNumber(const UlogMBDNInfo& mbdn, char basic[ULOG_NUMBER_SIZE]);
