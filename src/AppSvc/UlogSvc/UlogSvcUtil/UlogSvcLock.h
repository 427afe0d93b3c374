// The unified log's one lock: the named recursive kernel mutex "UlogSvc"
// behind any number of CUlogSvcMutex objects (they share one static
// handle), and the scoped guard CUlogSvcLock over anything lockable (the
// mutex, or the change notifier whose lock holds notifications back). The
// service lock also holds one database transaction (ULOG_SERVICE_LOCK).
//
// Before the service has created the mutex (and after it deleted it)
// locking takes nothing: Lock writes its debug line and answers FALSE, and
// the guarded work runs on unguarded.
//
// Relies on the OS layer's mutexes, the system base and the content
// framework's transactions.
#pragma once

#include "ContentDb2Handler.h"
#include "UlogTypes.h"

class IUlogSvcLockable {
 public:
  virtual ~IUlogSvcLockable() = default;
  virtual BOOL Lock() = 0;
  virtual BOOL Release() = 0;
};

class CUlogSvcMutex : public IUlogSvcLockable {
 public:
  static BOOL Create(const char* pszName);
  static BOOL Delete();
  BOOL Lock() override;
  BOOL Release() override;

 private:
  static HMutex m_hMutex;
};

// Locks at construction, releases at destruction.
class CUlogSvcLock : public CUlogObject {
 public:
  explicit CUlogSvcLock(IUlogSvcLockable& lockable) : m_lockable(lockable) { m_lockable.Lock(); }
  ~CUlogSvcLock() override { m_lockable.Release(); }
  CUlogSvcLock(const CUlogSvcLock&) = delete;
  CUlogSvcLock& operator=(const CUlogSvcLock&) = delete;

 private:
  IUlogSvcLockable& m_lockable;
};

// The service lock for the rest of a scope, and with it one transaction
// of the database: what a caller changes under the lock (an entry with the
// eviction of the oldest, the history rows its observers write) is
// committed together when the outermost lock goes, so a power cut keeps
// the log as it was before the change or as it is after it
// (CContentTransaction). The transaction ends before the lock is let go.
#define ULOG_SERVICE_LOCK()                 \
  CUlogSvcMutex ulogSvcMutex_;              \
  CUlogSvcLock ulogSvcLock_(ulogSvcMutex_); \
  CContentTransaction ulogSvcTransaction_
