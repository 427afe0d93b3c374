// The kit's SQLite VFS "dbkit": every database and journal file is opened,
// read, written, synced, truncated and removed through the system's storage
// port, so the files live on the handset's own volumes.
//
// Locks: SQLite's five lock levels are kept per file path in a table of
// this file (readers count, the reserved, pending and exclusive holders).
// The kernel runs one task at a time and switches only inside kernel
// calls, so the table needs no lock of its own; what may block - the
// port's transaction lock - is taken outside any table update. A
// connection that rises to RESERVED (or straight to EXCLUSIVE, as a hot
// journal rollback does) takes the port's transaction lock with its
// connection id, so one writer at a time works across all tasks; dropping
// back to SHARED or NONE gives it back. The connection id comes with the
// file name as the URI parameter "conn".
//
// Reads never seek past the end of a file (the file manager would extend
// it): the file size is kept per path, shared by every open handle of the
// file (so each connection sees what another task's connection wrote), and
// reads beyond it are filled with zeros and reported short, as SQLite
// expects.
//
// Writes that continue one another (a journal record is three: page
// number, page, checksum; the pages of a commit often follow each other)
// are gathered per handle and handed to the port as one write: every write
// of the port is a durable operation of the volume (on the FAT volume data,
// journal record and directory entry), so one write instead of three costs
// a third. SQLite counts on nothing being on the medium before it syncs, so
// gathering until then keeps its guarantees; the gathered bytes go out
// before anything else touches the file through this handle (a read, a
// write elsewhere, a truncation, a sync, a close) and before the handle
// gives up a lock, so no other connection can see the file without them.
//
// Relies on SQLite's VFS interface and the registered port (DbKit.h).
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "DbKitInternal.h"

namespace {

DbKitPort gPort;
bool gHasPort = false;
bool gVfsRegistered = false;

struct LockInfo {
  int shared = 0;
  const void* reserved = nullptr;
  const void* pending = nullptr;
  const void* exclusive = nullptr;
  int refs = 0;
  long size = 0;  // bytes of the file, as its writers left it
};
std::map<std::string, LockInfo> gLocks;

// Bytes gathered for one handle: `bytes` go at `offset`.
struct Pending {
  sqlite3_int64 offset = 0;
  std::string bytes;
};
// Enough for the whole journal of a usual commit (a contact insert journals
// about 230 KB): a journal handed over in 64 KB pieces paid the volume's
// allocation, journal record and directory entry again for every piece.
constexpr size_t kGatherMax = 1024 * 1024;

struct KitFile {
  sqlite3_file base;
  int fd;
  std::string* path;
  Pending* pending;
  int conn;
  int lock;
  bool portLocked;
  bool deleteOnClose;
  bool mainDb;
};

LockInfo& Info(const KitFile* f) { return gLocks[*f->path]; }
long& SizeOf(const KitFile* f) { return Info(f).size; }

// One write of the port at off; an error names a full volume as SQLite expects.
int WriteNow(KitFile* f, const void* buf, size_t amt, sqlite3_int64 off) {
  if (gPort.lseek(f->fd, (long)off, 0) != (long)off) return SQLITE_IOERR_WRITE;
  if (gPort.write(f->fd, buf, (unsigned long)amt) != (long)amt) {
    const char* dir = f->path->c_str();
    return gPort.get_disk_free_space(dir) < (unsigned long)amt ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  }
  return SQLITE_OK;
}

// Hands the gathered bytes to the port.
int Flush(KitFile* f) {
  if (f->pending == nullptr || f->pending->bytes.empty()) return SQLITE_OK;
  const int rc =
      WriteNow(f, f->pending->bytes.data(), f->pending->bytes.size(), f->pending->offset);
  f->pending->bytes.clear();
  return rc;
}

int Close(sqlite3_file* pf) {
  KitFile* f = reinterpret_cast<KitFile*>(pf);
  const int flushed = Flush(f);
  delete f->pending;
  f->pending = nullptr;
  int rc = gPort.close(f->fd) == 0 ? flushed : SQLITE_IOERR_CLOSE;
  if (f->deleteOnClose) gPort.unlink(f->path->c_str());
  auto it = gLocks.find(*f->path);
  if (it != gLocks.end() && --it->second.refs <= 0) gLocks.erase(it);
  delete f->path;
  f->path = nullptr;
  return rc;
}

int Read(sqlite3_file* pf, void* buf, int amt, sqlite3_int64 off) {
  KitFile* f = reinterpret_cast<KitFile*>(pf);
  if (Flush(f) != SQLITE_OK) return SQLITE_IOERR_READ;
  auto* out = static_cast<unsigned char*>(buf);
  long have = 0;
  const long size = SizeOf(f);
  if (off < size) {
    if (gPort.lseek(f->fd, (long)off, 0) != (long)off) return SQLITE_IOERR_READ;
    long want = (long)amt;
    if (off + want > size) want = size - (long)off;
    while (have < want) {
      long n = gPort.read(f->fd, out + have, (unsigned long)(want - have));
      if (n < 0) return SQLITE_IOERR_READ;
      if (n == 0) break;
      have += n;
    }
  }
  if (have < amt) {
    std::memset(out + have, 0, (size_t)(amt - have));
    return SQLITE_IOERR_SHORT_READ;
  }
  return SQLITE_OK;
}

int Write(sqlite3_file* pf, const void* buf, int amt, sqlite3_int64 off) {
  KitFile* f = reinterpret_cast<KitFile*>(pf);
  if (off > 0x7FFFFFFF - amt) return SQLITE_FULL;
  Pending& p = *f->pending;
  const bool continues = !p.bytes.empty() && off == p.offset + (sqlite3_int64)p.bytes.size();
  if (!continues || p.bytes.size() + (size_t)amt > kGatherMax) {
    const int rc = Flush(f);
    if (rc != SQLITE_OK) return rc;
  }
  if (p.bytes.empty() && (size_t)amt >= kGatherMax) {
    const int rc = WriteNow(f, buf, (size_t)amt, off);
    if (rc != SQLITE_OK) return rc;
  } else {
    if (p.bytes.empty()) p.offset = off;
    p.bytes.append(static_cast<const char*>(buf), (size_t)amt);
  }
  if (off + amt > SizeOf(f)) SizeOf(f) = (long)(off + amt);
  return SQLITE_OK;
}

int Truncate(sqlite3_file* pf, sqlite3_int64 size) {
  KitFile* f = reinterpret_cast<KitFile*>(pf);
  if (Flush(f) != SQLITE_OK) return SQLITE_IOERR_TRUNCATE;
  if (size >= SizeOf(f)) return SQLITE_OK;
  if (gPort.ftruncate(f->fd, (long)size) != 0) return SQLITE_IOERR_TRUNCATE;
  SizeOf(f) = (long)size;
  return SQLITE_OK;
}

int Sync(sqlite3_file* pf, int) {
  KitFile* f = reinterpret_cast<KitFile*>(pf);
  const int rc = Flush(f);
  if (rc != SQLITE_OK) return rc;
  return gPort.fsync(f->fd) == 0 ? SQLITE_OK : SQLITE_IOERR_FSYNC;
}

int FileSize(sqlite3_file* pf, sqlite3_int64* out) {
  *out = SizeOf(reinterpret_cast<KitFile*>(pf));
  return SQLITE_OK;
}

bool TakePortLock(KitFile* f) {
  if (f->portLocked) return true;
  int r = gPort.db_lock(f->conn);
  if (r != 1 && r != 2) return false;
  f->portLocked = r == 1;  // 2: this connection holds it already (another of its files)
  return true;
}

void GivePortLock(KitFile* f) {
  if (!f->portLocked) return;
  gPort.db_unlock(f->conn);
  f->portLocked = false;
}

int Lock(sqlite3_file* pf, int level) {
  KitFile* f = reinterpret_cast<KitFile*>(pf);
  if (f->lock >= level) return SQLITE_OK;
  LockInfo& li = Info(f);
  const void* self = f;
  if (level == SQLITE_LOCK_SHARED) {
    if ((li.pending && li.pending != self) || (li.exclusive && li.exclusive != self))
      return SQLITE_BUSY;
    li.shared++;
    f->lock = SQLITE_LOCK_SHARED;
    return SQLITE_OK;
  }
  if (level == SQLITE_LOCK_RESERVED) {
    if (li.reserved && li.reserved != self) return SQLITE_BUSY;
    if (!TakePortLock(f)) return SQLITE_IOERR_LOCK;
    // The port's lock may have blocked: look at the table again.
    LockInfo& again = Info(f);
    if (again.reserved && again.reserved != self) {
      GivePortLock(f);
      return SQLITE_BUSY;
    }
    again.reserved = self;
    f->lock = SQLITE_LOCK_RESERVED;
    return SQLITE_OK;
  }
  // PENDING or EXCLUSIVE.
  if ((li.pending && li.pending != self) || (li.exclusive && li.exclusive != self))
    return SQLITE_BUSY;
  if (f->lock < SQLITE_LOCK_RESERVED) {
    if (li.reserved && li.reserved != self) return SQLITE_BUSY;
    if (!TakePortLock(f)) return SQLITE_IOERR_LOCK;
  }
  LockInfo& cur = Info(f);
  cur.pending = self;
  if (f->lock < SQLITE_LOCK_PENDING) f->lock = SQLITE_LOCK_PENDING;
  if (level == SQLITE_LOCK_PENDING) return SQLITE_OK;
  if (cur.shared > 1) return SQLITE_BUSY;  // readers other than this file still hold SHARED
  cur.exclusive = self;
  f->lock = SQLITE_LOCK_EXCLUSIVE;
  return SQLITE_OK;
}

int Unlock(sqlite3_file* pf, int level) {
  KitFile* f = reinterpret_cast<KitFile*>(pf);
  if (f->lock <= level) return SQLITE_OK;
  // What this handle wrote is on the volume before another connection may
  // look; the lock is given up even when that write fails.
  const int flushed = Flush(f);
  LockInfo& li = Info(f);
  const void* self = f;
  if (f->lock > SQLITE_LOCK_SHARED) {
    if (li.reserved == self) li.reserved = nullptr;
    if (li.pending == self) li.pending = nullptr;
    if (li.exclusive == self) li.exclusive = nullptr;
    GivePortLock(f);
  }
  if (level == SQLITE_LOCK_NONE && f->lock >= SQLITE_LOCK_SHARED && li.shared > 0) li.shared--;
  f->lock = level;
  return flushed == SQLITE_OK ? SQLITE_OK : SQLITE_IOERR_UNLOCK;
}

int CheckReservedLock(sqlite3_file* pf, int* out) {
  KitFile* f = reinterpret_cast<KitFile*>(pf);
  LockInfo& li = Info(f);
  *out = (li.reserved && li.reserved != f) || (li.exclusive && li.exclusive != f) ||
         (li.pending && li.pending != f);
  return SQLITE_OK;
}

int FileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int SectorSize(sqlite3_file*) { return 512; }
int DeviceCharacteristics(sqlite3_file*) { return 0; }

const sqlite3_io_methods kIo = {
    1,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* pf, int flags, int* outFlags) {
  KitFile* f = reinterpret_cast<KitFile*>(pf);
  std::memset(f, 0, sizeof(*f));
  f->fd = -1;
  // Temporary files stay in memory (temp_store): a file without a name is refused.
  if (name == nullptr) return SQLITE_CANTOPEN;
  int pf2 = 0;
  if (flags & SQLITE_OPEN_READWRITE)
    pf2 |= DBKIT_O_RDWR;
  else
    pf2 |= DBKIT_O_RDONLY;
  if (flags & SQLITE_OPEN_CREATE) pf2 |= DBKIT_O_CREAT;
  if (flags & SQLITE_OPEN_EXCLUSIVE) pf2 |= DBKIT_O_EXCL;
  int fd = gPort.open(name, pf2 | DBKIT_O_BINARY, 0);
  if (fd < 0) return SQLITE_CANTOPEN;
  f->fd = fd;
  f->path = new std::string(name);
  f->pending = new Pending;
  const char* c = sqlite3_uri_parameter(name, "conn");
  f->conn = c != nullptr ? std::atoi(c) : 0;
  f->deleteOnClose = (flags & SQLITE_OPEN_DELETEONCLOSE) != 0;
  f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  long end = gPort.lseek(fd, 0, 2);
  LockInfo& li = gLocks[*f->path];
  // A file open elsewhere keeps the size its writers gave it.
  if (li.refs++ == 0) li.size = end > 0 ? end : 0;
  f->base.pMethods = &kIo;
  if (outFlags) *outFlags = flags;
  return SQLITE_OK;
}

bool Exists(const char* path) {
  int fd = gPort.open(path, DBKIT_O_RDONLY, 0);
  if (fd < 0) return false;
  gPort.close(fd);
  return true;
}

// The removal first (a journal is removed at the end of every
// transaction, and is there then); only a refused one asks whether the file
// was there at all.
int Delete(sqlite3_vfs*, const char* name, int) {
  if (gPort.unlink(name) == 0) return SQLITE_OK;
  return Exists(name) ? SQLITE_IOERR_DELETE : SQLITE_IOERR_DELETE_NOENT;
}

int Access(sqlite3_vfs*, const char* name, int, int* out) {
  *out = Exists(name) ? 1 : 0;
  return SQLITE_OK;
}

int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  if ((int)std::strlen(name) + 1 > n) return SQLITE_CANTOPEN;
  if (name[0] != '/') return SQLITE_CANTOPEN;  // the handset's paths are absolute
  std::memcpy(out, name, std::strlen(name) + 1);
  return SQLITE_OK;
}

// Deterministic bytes: the kit needs no secret randomness (SQLite uses it
// for temporary names and the journal's nonce).
int Randomness(sqlite3_vfs*, int n, char* out) {
  static uint32_t x = 0x2545F491u;
  for (int i = 0; i < n; i++) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    out[i] = (char)x;
  }
  return n;
}

int Sleep(sqlite3_vfs*, int us) {
  int ms = (us + 999) / 1000;
  gPort.sleep(ms);
  return ms * 1000;
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  db_timeval tv{0, 0};
  gPort.gettimeofday(&tv, nullptr);
  // Julian day number in milliseconds.
  *out = (sqlite3_int64)210866760000000LL + (sqlite3_int64)tv.tv_sec * 1000 + tv.tv_usec / 1000;
  return SQLITE_OK;
}

int CurrentTime(sqlite3_vfs* v, double* out) {
  sqlite3_int64 ms = 0;
  CurrentTimeInt64(v, &ms);
  *out = ms / 86400000.0;
  return SQLITE_OK;
}

int GetLastError(sqlite3_vfs*, int, char*) { return 0; }

sqlite3_vfs gVfs = {
    2,
    (int)sizeof(KitFile),
    256,
    nullptr,
    DBKIT_VFS_NAME,
    nullptr,
    Open,
    Delete,
    Access,
    FullPathname,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    Randomness,
    Sleep,
    CurrentTime,
    GetLastError,
    CurrentTimeInt64,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

void DbKitSetPort(const DbKitPort* port) {
  if (port == nullptr) {
    gHasPort = false;
    return;
  }
  gPort = *port;
  gHasPort = true;
}

const DbKitPort* DbKitGetPort() { return gHasPort ? &gPort : nullptr; }

bool DbKitRegisterVfs() {
  if (!gHasPort) return false;
  if (!gVfsRegistered) {
    // Kernel tasks are host threads of which one runs at a time and switch
    // only inside kernel calls, possibly in the middle of a VFS call: no
    // host mutex of SQLite may be held across such a call, so SQLite runs
    // without its own mutexes (each connection then has its own page cache).
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    sqlite3_initialize();
    // SQLite seeds its random numbers (journal nonces, temporary names)
    // from the default VFS, which is the host's: seed them from a fixed
    // value instead, so two identical runs write identical files.
    sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, 0x2545F491, nullptr);
    if (sqlite3_vfs_register(&gVfs, 0) != SQLITE_OK) return false;
    gVfsRegistered = true;
  }
  return true;
}

bool DbKitReadPortFile(const char* path, std::string* out) {
  out->clear();
  if (!gHasPort) return false;
  int fd = gPort.open(path, DBKIT_O_RDONLY, 0);
  if (fd < 0) return false;
  char buf[1024];
  bool ok = true;
  for (;;) {
    long n = gPort.read(fd, buf, sizeof buf);
    if (n < 0) ok = false;
    if (n <= 0) break;
    out->append(buf, (size_t)n);
  }
  gPort.close(fd);
  return ok;
}
