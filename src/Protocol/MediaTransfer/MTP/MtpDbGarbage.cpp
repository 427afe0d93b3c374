// The timed clean-ups of the responder's tables (MtpDB.h): rows of the
// object table whose full path no longer exists and playlists of the
// reference table whose file is gone, 25 rows every 200 ms, and rows of the
// compressed-name table whose stored path is gone, 12 entries every 10 ms.
// The offset of the next slice is corrected by the rows deleted so that no
// row is skipped.
//
// Relies on the SQL layer, the file manager, the main control's timers and
// the reference table.
#include <cstdio>
#include <cstring>

#include "DevPhoneStatus.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpMain.h"

// Progress of the two table sweeps, kept between timer calls. nCurrentNum is the row offset of the
// next slice, bFinish blocks Start from setting the timer, and bClosed marks a pass that has run
// to its end.
MtpDbGarbageInfo gMtpDbGarbage, gMtpRefDbGarbage;

namespace {

constexpr int kSlice = 25;
constexpr ULONG kPeriod = 200;
constexpr int kCompSlice = 12;
constexpr ULONG kCompPeriod = 10;
// Size of one path slot in the slice buffer, terminator included, so a slot keeps at most 511
// bytes of a path.
constexpr int kPathSize = 512;

// A path that does not begin with '/', an empty one included, counts as gone without asking the
// file manager. For the others the call's result alone decides; the attributes it fills are not
// read.
BOOL Gone(const char* path) {
  FmFileAttribute attr;
  return path[0] != '/' || !FmGetFileAttributes(path, &attr);
}

// The count a "select count(*)" statement gives; a failure is logged in
// the clean-up's name and rolled back, and gives -1.
int CountOf(const char* who, const char* sql) {
  // The statement is passed as an argument and not as the format, because the ones built in Counts
  // can hold a LIKE pattern whose % would be read as a conversion.
  if (Db2QueryEx("%s", sql) < 0) {
    SysDebugPrintf(MTP_CODE, "%s : Db2QueryEx(select) fail\n", who);
    Db2Rollback();
    return -1;
  }
  if (Db2GetNextRow() < 0) {
    SysDebugPrintf(MTP_CODE, "%s : Db2GetNextRow() fail\n", who);
    Db2Rollback();
    return -1;
  }
  int v = MtpDbColInt(0);
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return v;
}

// What differs between the object-table and the playlist clean-ups.
struct Sweep {
  const char* who;
  MtpDbGarbageInfo* info;
  int timer;
  void (*callback)(HTimer, ULONG);
  void (*stop)(BOOL);
  int column;                        // the path column read from each row
  const char* nullPath;              // logged for a row without a path
  int (*select)(int offset);         // selects the slice's rows: their number or -1
  BOOL (*remove)(const char* path);  // removes a stale entry
};

// With the card out, the slice is limited to rows under the phone root: files on the card cannot
// be found then, and their rows would be taken for stale. The order by full_path gives an offset
// the same meaning from one slice to the next. In the LIKE pattern %% becomes a single %, so the
// root matches as a prefix.
int SelectObjects(int offset) {
  return MtpCardPresent()
             ? Db2QueryEx("select * from %s order by full_path LIMIT %d, %d", MTPDB_PROPERTY_TABLE,
                          offset, kSlice)
             : Db2QueryEx(
                   "select * from %s where full_path LIKE '%s%%' order by full_path LIMIT %d, %d",
                   MTPDB_PROPERTY_TABLE, MTP_ROOT_PHONE, offset, kSlice);
}

// Rows with bool_ext 0 are the ones Counts reports as internal. Without a card, or while PS_UMS is
// not 0, that condition keeps the card's playlists out of the slice, so they are not judged by
// files that may be out of reach.
int SelectPlaylists(int offset) {
  return MtpCardPresent() && PhsGetStatus(PS_UMS) == 0
             ? Db2QueryEx("select * from %s where ref_val='%s' LIMIT %d, %d", MTPDB_REFERENCE_TABLE,
                          MTPREFDB_REFERENCER, offset, kSlice)
             : Db2QueryEx("select * from %s where ref_val='%s' and bool_ext=%d LIMIT %d, %d",
                          MTPDB_REFERENCE_TABLE, MTPREFDB_REFERENCER, 0, offset, kSlice);
}

// The table counter is lowered by the number the delete returns, and after the commit, so a delete
// that is rolled back leaves nPropertyDb as it was.
BOOL RemoveObject(const char* path) {
  char conv[MTPDB_CONVERT_SIZE];
  MtpDBConvertString(path, conv, 0);
  int n = Db2QueryEx("delete from %s where %s='%s'", MTPDB_PROPERTY_TABLE, "full_path", conv);
  if (n < 0) {
    Db2Rollback();
    return FALSE;
  }
  Db2Commit();
  gMtpDbStatInfo.nPropertyDb -= n;
  return TRUE;
}

// The info pointer tells which table is counted. The figures go to the log and nowhere else, but a
// -1 from either count makes RunSlice end the pass before it selects a row. The second count runs
// even when the first has failed.
int Counts(const Sweep& s, int* internal, int* external) {
  char sql[256];
  if (s.info == &gMtpDbGarbage) {
    std::snprintf(sql, sizeof sql,
                  "select count(*) from %s where full_path LIKE '%s%%' order by full_path",
                  MTPDB_PROPERTY_TABLE, MTP_ROOT_PHONE);
    *internal = CountOf(s.who, sql);
    std::snprintf(sql, sizeof sql,
                  "select count(*) from %s where full_path LIKE '%s%%' order by full_path",
                  MTPDB_PROPERTY_TABLE, MTP_ROOT_CARD);
    *external = CountOf(s.who, sql);
  } else {
    std::snprintf(sql, sizeof sql, "select count(*) from %s where ref_val='%s' and bool_ext=%d",
                  MTPDB_REFERENCE_TABLE, MTPREFDB_REFERENCER, 0);
    *internal = CountOf(s.who, sql);
    std::snprintf(sql, sizeof sql, "select count(*) from %s where ref_val='%s' and bool_ext=%d",
                  MTPDB_REFERENCE_TABLE, MTPREFDB_REFERENCER, 1);
    *external = CountOf(s.who, sql);
  }
  return *internal < 0 || *external < 0 ? -1 : 0;
}

// One timer call of a sweep: it selects a slice, copies the paths, closes the read, deletes the
// stale entries and sets the timer again with the corrected offset. The timer's parameter carries
// the offset, with -1 for the first slice. An error in reading ends the whole pass, while an entry
// that cannot be removed is logged and left.
void RunSlice(const Sweep& s, ULONG parameter) {
  MtpDeleteTimer(s.timer);
  INT32 offset = (INT32)parameter;
  SysDebugPrintf(MTP_CODE, "%s : [TRACE] start. param[%d]\n", s.who, offset);
  BOOL ended = FALSE;
  if (offset == -1) {
    offset = 0;
    int internal = 0, external = 0;
    if (Counts(s, &internal, &external) < 0) {
      ended = TRUE;
    } else {
      SysDebugPrintf(MTP_CODE, "%s : [normal] file num internal[%d], external[%d]\n", s.who,
                     internal, external);
    }
  }
  int deleted = 0, selected = 0;
  if (!ended) {
    selected = s.select(offset);
    if (selected < 0) {
      SysDebugPrintf(MTP_CODE, " %s : Select Failed . (Last Error: 0x%X)\n", s.who,
                     (unsigned)SysGetLastError());
      Db2Rollback();
      ended = TRUE;
    }
  }
  if (!ended) {
    // One block of 25 slots of 512 bytes, with row r at r * 512. The paths must be copied because
    // the rows are released before the deletes begin.
    char* paths = static_cast<char*>(MemAlloc((size_t)kSlice * kPathSize + 1));
    if (paths == nullptr) {
      SysDebugPrintf(MTP_CODE, " %s : memory allocation fail!!\n", s.who);
      ASSERT_TEXT(FALSE, "garbage collection: memory allocation fail");
      Db2ClearRow();
      Db2Commit();  // ends the read transaction
      ended = TRUE;
    } else {
      // Rows without a path are passed over: they stay and keep their place
      // in the offset.
      int rows = 0;
      for (int i = 0; i < selected && i < kSlice; ++i) {
        if (Db2GetNextRow() < 0) {
          SysDebugPrintf(MTP_CODE, " %s : Get Next Record Failed . (Last Error: 0x%X)\n", s.who,
                         (unsigned)SysGetLastError());
          // The paths copied before the failing row are still checked below; the pass ends after
          // them.
          ended = TRUE;
          break;
        }
        const char* t = Db2GetColumn(s.column);
        if (t == nullptr) {
          // nullPath serves as the format here, so it must hold exactly one %s, which takes the
          // clean-up's name.
          SysDebugPrintf(MTP_CODE, s.nullPath, s.who);
          continue;
        }
        std::snprintf(paths + rows * kPathSize, kPathSize, "%s", t);
        ++rows;
      }
      // The SQL calls take no cursor handle and work on one current result, so the slice is
      // released and its transaction ended before s.remove issues statements of its own.
      Db2ClearRow();
      Db2Commit();  // ends the read transaction
      // An empty slice is the normal end. A short one is not: with 30 rows and nothing stale, the
      // slice at 25 gives 5 rows, and the one at 50 gives none and ends the pass.
      if (selected == 0) {
        SysDebugPrintf(MTP_CODE, " %s : [normal] storage[%d] no more file\n", s.who, 0);
        ended = TRUE;
      }
      for (int i = 0; i < rows; ++i) {
        const char* p = paths + i * kPathSize;
        if (!Gone(p)) continue;
        if (s.remove(p)) {
          SysDebugPrintf(MTP_CODE, "%s : [TRACE] deleted[%s]\n", s.who, p);
          ++deleted;
        } else {
          SysDebugPrintf(MTP_CODE, "%s : fail[%s]\n", s.who, p);
        }
      }
      SysDebugPrintf(MTP_CODE, " %s : [TRACE] deleted num [%d]\n", s.who, deleted);
      MemFree(paths);
    }
  }
  if (ended) {
    SysDebugPrintf(MTP_CODE, " %s : [normal] all storage garbage collection finished\n", s.who);
    // The stop must come before bClosed is set, since Stop returns at once for a closed clean-up
    // and would leave bFinish unchanged.
    s.stop(FALSE);
    s.info->bClosed = 1;
    return;
  }
  // Deleted rows pull the later ones forward. With offset 50 and 3 rows deleted, the row that
  // stood at 75 now stands at 72, and 50 - 3 + 25 = 72 is where the next slice begins. The value
  // is also kept in info so that a stopped pass can go on from there.
  s.info->nCurrentNum = offset - deleted + kSlice;
  MtpStartTimer(s.timer, kPeriod, (ULONG)s.info->nCurrentNum);
}

const Sweep kObjects = {
    "MtpDBGarbageCollectCallback",       &gMtpDbGarbage,          MTP_GARBAGE_ALLDB_TIMER,
    MtpDBGarbageCollectCallback,         MtpDBGarbageCollectStop, 46,
    " %s : null fullpath. just skip.\n", SelectObjects,           RemoveObject};
const Sweep kPlaylists = {"MtpReferenceDBGarbageCollectCallback",
                          &gMtpRefDbGarbage,
                          MTP_GARBAGE_REFDB_TIMER,
                          MtpReferenceDBGarbageCollectCallback,
                          MtpReferenceDBGarbageCollectStop,
                          MTPREFDB_RETVAL,
                          " %s : null pathname. just skip.\n",
                          SelectPlaylists,
                          MtpReferenceDBDeleteRefVal};

// Starting takes two calls. With bEnable TRUE the state is only reset to the beginning and no
// timer is set; a later call with FALSE sets the timer from nCurrentNum. That second call is
// refused while bFinish or bClosed is set, so a running or completed pass is not started twice.
void Start(const Sweep& s, const char* who, BOOL bEnable) {
  if (bEnable) {
    SysDebugPrintf(MTP_CODE, "%s : start or enable[%d]\n", who, bEnable);
    *s.info = {0, 0, -1};
    return;
  }
  if (s.info->bFinish || s.info->bClosed) {
    SysDebugPrintf(MTP_CODE, "%s : timer could not start because of this. finish[%d], close[%d]\n",
                   who, s.info->bFinish, s.info->bClosed);
    return;
  }
  MtpStartTimer(s.timer, kPeriod, (ULONG)s.info->nCurrentNum);
  // Set as soon as the pass is started, not when it is done, to turn away a second start.
  s.info->bFinish = 1;
}

// With bResume TRUE bFinish is cleared, and Start with FALSE goes on from the offset kept in
// nCurrentNum. With FALSE it stays set, and the pass can run again only after Start with TRUE. A
// closed clean-up is left untouched.
void Stop(const Sweep& s, const char* who, BOOL bResume) {
  if (s.info->bClosed) return;
  MtpDeleteTimer(s.timer);
  s.info->bFinish = bResume ? 0 : 1;
  SysDebugPrintf(MTP_CODE, "%s : garbage collection is stopped. finish[%d]\n", who,
                 s.info->bFinish);
}

// The compressed-name pass: paths still to examine, from the last one.
struct MtpCompressDbPathList {
  int index;
  char pathName[257];
};
// Built by MtpCompressGarbageCollector and used up by the timer callback, which frees it at the
// end of the pass or on an error. Null means that no pass is under way.
MtpCompressDbPathList* pMtpCompDbPathlist = nullptr;

// The pointer is cleared with the block so that a timer call still to come finds null and returns.
void FreeCompList() {
  if (pMtpCompDbPathlist != nullptr) MemFree(pMtpCompDbPathlist);
  pMtpCompDbPathlist = nullptr;
}

}  // namespace

void MtpDBGarbageCollectStart(BOOL bEnable) {
  Start(kObjects, "MtpDBGarbageCollectStart", bEnable);
}
void MtpDBGarbageCollectStop(BOOL bResume) { Stop(kObjects, "MtpDBGarbageCollectStop", bResume); }
void MtpDBGarbageCollectCallback(HTimer, ULONG parameter) { RunSlice(kObjects, parameter); }
void MtpReferenceDBGarbageCollectStart(BOOL bEnable) {
  Start(kPlaylists, "MtpReferenceDBGarbageCollectStart", bEnable);
}
void MtpReferenceDBGarbageCollectStop(BOOL bResume) {
  Stop(kPlaylists, "MtpReferenceDBGarbageCollectStop", bResume);
}
void MtpReferenceDBGarbageCollectCallback(HTimer, ULONG parameter) {
  RunSlice(kPlaylists, parameter);
}

// Collects the paths of one storage and leaves the checking to the timer callback, so TRUE means
// the pass was started or not needed, not that rows were deleted. A sel other than
// MTP_STORAGE_EXTERNAL selects the internal rows.
BOOL MtpCompressGarbageCollector(int sel) {
  int n = Db2QueryEx("select * from %s where is_external=%d", MTPDB_COMPRESS_TABLE,
                     sel == MTP_STORAGE_EXTERNAL ? 1 : 0);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE,
                   " MtpCompressGarbageCollector : Compress Select Failed . (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  // A table of 10 rows or fewer for the storage is not worth a pass; its rows stay, stale or not.
  if (n <= 10) {
    Db2ClearRow();
    Db2Commit();  // ends the read transaction
    return TRUE;
  }
  // A list left by a pass still under way is dropped here; starting the timer below replaces that
  // pass's timer as well.
  FreeCompList();
  pMtpCompDbPathlist = static_cast<MtpCompressDbPathList*>(
      MemAlloc(sizeof(MtpCompressDbPathList) * (size_t)(n + 1)));
  if (pMtpCompDbPathlist == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpCompressGarbageCollector : memory allocation failed\n");
    Db2ClearRow();
    Db2Commit();  // ends the read transaction
    return FALSE;
  }
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (Db2GetNextRow() < 0) {
      SysDebugPrintf(MTP_CODE,
                     " MtpCompressGarbageCollector : Compress Get Next Record Failed . (Last "
                     "Error: 0x%X) %d/%d\n",
                     (unsigned)SysGetLastError(), i, n);
      Db2ClearRow();
      Db2Commit();  // ends the read transaction
      FreeCompList();
      return FALSE;
    }
    const char* t = Db2GetColumn(MTPCOMPDB_VIRTUAL_PATH);
    if (t == nullptr) {
      SysDebugPrintf(MTP_CODE, " MtpCompressGarbageCollector : null path\n");
      // Rows without a path take no entry, so count, not n, is the length of the list.
      continue;
    }
    pMtpCompDbPathlist[count].index = count;
    std::snprintf(pMtpCompDbPathlist[count].pathName, sizeof pMtpCompDbPathlist[count].pathName,
                  "%s", t);
    ++count;
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  // The parameter is the number of paths still to examine. The timer is started even for a count
  // of 0, and the callback then just frees the list.
  MtpStartTimer(MTP_GARBAGE_COMPDB_TIMER, kCompPeriod, (ULONG)count);
  return TRUE;
}

// Works from the end of the list, so the number left is all the state a call needs. With 30 paths
// the first call takes entries 29 to 18, the second 17 to 6 and the third 5 to 0, after which the
// list is freed.
void MtpCompressGarbageCollectorCallback(HTimer, ULONG parameter) {
  MtpDeleteTimer(MTP_GARBAGE_COMPDB_TIMER);
  if (pMtpCompDbPathlist == nullptr) {
    SysDebugPrintf(MTP_CODE,
                   " MtpCompressGarbageCollectorCallback : pMtpCompDbPathlist is null!!\n");
    return;
  }
  int left = (int)parameter;
  for (int done = 0; done < kCompSlice && left > 0; ++done) {
    const char* path = pMtpCompDbPathlist[--left].pathName;
    FmFileAttribute attr;
    // A file that still exists also uses up one of the 12 places, which bounds the file lookups in
    // one call.
    if (FmGetFileAttributes(path, &attr)) continue;
    char conv[MTPDB_CONVERT_SIZE];
    int len = MtpDBConvertString(path, conv, 0);
    if (len > MTPDB_VALUE_MAX) {
      SysDebugPrintf(MTP_CODE,
                     " MtpCompressGarbageCollectorCallback : virtualFilename converting string "
                     "failed(%s:%d)\n",
                     path, len);
      // An over-long converted path ends the whole pass, as a failing delete does below. Rows
      // already deleted stay deleted, since each delete is committed on its own, and the remaining
      // paths wait for another pass.
      FreeCompList();
      return;
    }
    int n = Db2QueryEx("delete from %s where virtual_fullpath='%s'", MTPDB_COMPRESS_TABLE, conv);
    if (n < 0) {
      SysDebugPrintf(MTP_CODE,
                     " MtpCompressGarbageCollectorCallback : delete fail . (Last Error: 0x%X)\n",
                     (unsigned)SysGetLastError());
      Db2Rollback();
      FreeCompList();
      return;
    }
    Db2Commit();
    gMtpDbStatInfo.nCompressDb -= n;
    SysDebugPrintf(MTP_CODE,
                   "MtpCompressGarbageCollectorCallback:Deleted Compress, compressName [%s]\n",
                   path);
  }
  if (left > 0)
    MtpStartTimer(MTP_GARBAGE_COMPDB_TIMER, kCompPeriod, (ULONG)left);
  else
    FreeCompList();
}
