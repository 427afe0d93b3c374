// Change observers of the log: the subject (CUlogSvcSubject) that the
// distinct manager is, which records the kind of its latest change and
// tells its internal observers, then its external ones; the observer
// interface (IUlogObserver); and the internal observer that keeps the full
// history in step with the condensed view (CUlogSvcDistinctMgrObserver).
//
// Observers of both lists are owned by the subject (deleted with it); a
// detached observer is its owner's. Notification runs synchronously on the
// changing task, inside the service lock.
//
// Relies on the entry classes and the log filters.
#pragma once

#include "UlogEntry.h"
#include "UlogList.h"

class IUlogSvcFilter;
class CUlogSvcSubject;

class IUlogObserver {
 public:
  virtual ~IUlogObserver() = default;
  virtual BOOL Update(const CUlogSvcSubject* pSubject, CUlogObject* pObject,
                      const IUlogSvcFilter* pFilter) = 0;
};

class CUlogSvcSubject : public CUlogObject {
 public:
  // What changed in the condensed view (the observer's reaction in
  // brackets).
  enum ChangeType : UINT8 {
    ULOG_CHANGE_ADD = 0,                     // an entry added [a copy added]
    ULOG_CHANGE_UPDATE = 1,                  // an entry updated
    ULOG_CHANGE_UPDATE_TEMP = 2,             // the temporary entry [times to its newest copy]
    ULOG_CHANGE_VOICEMAIL_NAME = 3,          // names from the voice-mail numbers, all types
    ULOG_CHANGE_VOICEMAIL_NAME_BY_TYPE = 4,  // the same for one log type
    ULOG_CHANGE_TOOLBAR = 5,                 // toolbar status of an entry
    ULOG_CHANGE_ALL_UNREAD_MISSED = 6,       // every unread missed call read [the same]
    ULOG_CHANGE_UNREAD_MISSED_BY_NUMBER = 7,
    ULOG_CHANGE_CALLER_ID_PATH = 8,
    ULOG_CHANGE_CALLER_ID_FOLDER = 9,
    ULOG_CHANGE_PERSON_ID = 10,  // never expected by the observer
    ULOG_CHANGE_DELETE_CALLER_ID = 11,
    ULOG_CHANGE_NAME_BY_STORAGE = 12,
    ULOG_CHANGE_DELETE = 13,            // an entry deleted [its copies deleted]
    ULOG_CHANGE_DELETE_BY_FILTER = 14,  // [the same filter applied]
    ULOG_CHANGE_DELETE_ALL = 15,        // all, or all of a type [the same]
    ULOG_CHANGE_MAX = 16,
  };

  ~CUlogSvcSubject() override;
  BOOL Attach(IUlogObserver* pObserver, int bExternal);
  BOOL Detach(IUlogObserver* pObserver, int bExternal);
  BOOL Notify(CUlogObject* pObject, const IUlogSvcFilter* pFilter);
  int GetObserverCount() const;
  int GetExternalObserverCount() const;
  ChangeType GetChangeType() const { return m_changeType; }
  void SetChangeType(ChangeType t) { m_changeType = t; }

 private:
  ContentList<IUlogObserver*> m_internal;
  ContentList<IUlogObserver*> m_external;
  ChangeType m_changeType = ULOG_CHANGE_ADD;
};

class CUlogSvcDistinctMgrObserver : public IUlogObserver, public CUlogObject {
 public:
  BOOL Update(const CUlogSvcSubject* pSubject, CUlogObject* pObject,
              const IUlogSvcFilter* pFilter) override;
};
