// The media service's file index (MxSvc.h): two SQL tables of entries under
// the phone's and the card's media roots, kept in step with the file system
// by the update calls and by a scan, and listed in index order.
//
// Relies on the SQL layer and the file manager.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FileMgr.h"
#include "SysCalendar.h"
#include "dbkit/Db2Sql.h"
#include "mxsvc/MxSvc.h"

namespace {

constexpr const char* kRoots[2] = {"/Media", "/Mount/Mmc"};
constexpr const char* kTables[2] = {MXSVC_PHONE_TABLE, MXSVC_CARD_TABLE};
constexpr const char* kColumns =
    "(FI_IDX int primary key, FI_PATH nvarchar(256), FI_NAME nvarchar(236), FI_KIND int, "
    "FI_SIZE int, FI_DATE int, FI_ULOCK int, FI_SLOCK int)";
// Indexes are never given twice: the next one of each storage is kept.
constexpr const char* kNextTable = "MMSVCDBNEXTINDEX";
BOOL gCardLoaded = FALSE;

// Which storage a path lies on (-1 for none) and its folder ("/" or
// "/Sub/") and name below the root.
struct Split {
  int storage = -1;
  std::string folder;
  std::string name;
};

bool Prefix(const char* path, const char* root) {
  size_t n = std::strlen(root);
  return strncasecmp(path, root, n) == 0 && (path[n] == '/' || path[n] == 0);
}

Split SplitPath(const char* path) {
  Split s;
  if (path == nullptr) return s;
  for (int i = 0; i < 2; ++i) {
    if (!Prefix(path, kRoots[i])) continue;
    std::string rest = path + std::strlen(kRoots[i]);
    while (rest.size() > 1 && rest.back() == '/') rest.pop_back();
    if (rest.empty() || rest == "/") return s;  // the root itself has no row
    size_t slash = rest.rfind('/');
    s.storage = i;
    s.folder = rest.substr(0, slash + 1);
    s.name = rest.substr(slash + 1);
    return s;
  }
  return s;
}

std::string Lit(const std::string& text) {
  std::string out(2 * text.size() + 1, '\0');
  int n = EDBStr2DBStr(text.c_str(), out.data(), 0, 0, (int)out.size());
  out.resize((size_t)n);
  return out;
}

int Query(const std::string& sql) {
  int n = Db2QueryEx("%s", sql.c_str());
  if (n < 0) Db2Rollback();
  return n;
}

// Paths compare as the FAT volumes do: ASCII case ignored.
std::string WhereEntry(const Split& s) {
  return "FI_PATH='" + Lit(s.folder) + "' collate nocase and FI_NAME='" + Lit(s.name) +
         "' collate nocase";
}

// Rows whose folder starts with `folder`. SQL counts the characters of a
// text, not its bytes, so the prefix is measured by SQL too: a folder name
// of multi-byte UTF-8 characters then matches its own children only.
std::string WhereFolderStarts(const std::string& folder) {
  std::string lit(1, '\'');
  lit += Lit(folder);
  lit += '\'';
  return "substr(FI_PATH, 1, length(" + lit + "))=" + lit + " collate nocase";
}

// Rows below a folder entry (its children at any depth).
std::string WhereBelow(const Split& s) { return WhereFolderStarts(s.folder + s.name + "/"); }

UINT32 IndexOf(const Split& s) {
  std::string sql =
      std::string("select FI_IDX from ") + kTables[s.storage] + " where " + WhereEntry(s);
  int n = Query(sql);
  UINT32 idx = 0;
  if (n > 0 && Db2GetNextRow() >= 0) {
    const char* t = Db2GetColumn(0);
    idx = t != nullptr ? (UINT32)std::strtoul(t, nullptr, 10) : 0;
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return idx;
}

UINT32 TakeNextIndex(int storage);

BOOL Index(const char* path) {
  Split s = SplitPath(path);
  if (s.storage < 0) return FALSE;
  FmFileAttribute attr{};
  if (!FmGetFileAttributes(path, &attr)) return FALSE;
  BOOL dir = (attr.attribute & FM_ATTRIBUTE_DIR) != 0;
  ULONG date = TmDateTimeToSeconds(&attr.dt);
  BOOL ulock = (attr.attribute & FM_ATTRIBUTE_READONLY) != 0;
  BOOL slock = (attr.attribute & FM_ATTRIBUTE_SYSTEM) != 0;
  const char* t = kTables[s.storage];
  int n;
  if (IndexOf(s) != 0) {
    n = Query(std::string("update ") + t +
              " set FI_SIZE=" + std::to_string(dir ? 0 : attr.fileSize) +
              ", FI_DATE=" + std::to_string(date) + ", FI_ULOCK=" + std::to_string(ulock) +
              ", FI_SLOCK=" + std::to_string(slock) + " where " + WhereEntry(s));
  } else {
    UINT32 idx = TakeNextIndex(s.storage);
    n = Query(std::string("insert into ") + t + " values(" + std::to_string(idx) + ", '" +
              Lit(s.folder) + "', '" + Lit(s.name) + "', " +
              std::to_string(dir ? MXSVC_MTP_LIST_CONTENT_FOLDER : MXSVC_MTP_LIST_CONTENT_FILE) +
              ", " + std::to_string(dir ? 0 : attr.fileSize) + ", " + std::to_string(date) + ", " +
              std::to_string(ulock) + ", " + std::to_string(slock) + ")");
  }
  if (n < 0) return FALSE;
  Db2Commit();
  return TRUE;
}

// Indexes every entry below a folder path (recursively).
void IndexTree(const std::string& dir) {
  HDir h = FmOpenDir(dir.c_str());
  if (h == INVALID_HOBJ) return;
  FmDirEntry e;
  std::vector<std::string> subdirs;
  while (FmReadDir(h, &e)) {
    if (std::strcmp(e.szName, ".") == 0 || std::strcmp(e.szName, "..") == 0) continue;
    std::string p = dir + "/" + e.szName;
    Index(p.c_str());
    if (e.type == FM_DIR_TYPE) subdirs.push_back(p);
  }
  FmCloseDir(h);
  for (const std::string& d : subdirs) IndexTree(d);
}

}  // namespace

BOOL MxSvcInit() {
  for (const char* t : kTables) {
    if (Db2CheckTable(t) == 1) continue;
    if (Db2QueryEx("create table %s %s", t, kColumns) < 0) {
      Db2Rollback();
      return FALSE;
    }
    Db2Commit();
  }
  if (Db2CheckTable(kNextTable) != 1) {
    if (Db2QueryEx("create table %s (NX_STORAGE int primary key, NX_NEXT int)", kNextTable) < 0) {
      Db2Rollback();
      return FALSE;
    }
    Db2Commit();
  }
  return TRUE;
}

BOOL MxSvcScanStorage(int storage) {
  if (storage < 0 || storage > 1 || !MxSvcInit()) return FALSE;
  FmFileAttribute attr{};
  if (!FmGetFileAttributes(kRoots[storage], &attr)) {
    if (storage == 1) gCardLoaded = FALSE;
    return FALSE;
  }
  IndexTree(kRoots[storage]);
  // Drop the rows of entries that are gone.
  int n = Query(std::string("select FI_PATH, FI_NAME from ") + kTables[storage]);
  std::vector<std::pair<std::string, std::string>> gone;
  for (int i = 0; i < n && Db2GetNextRow() >= 0; ++i) {
    const char* f = Db2GetColumn(0);
    const char* nm = Db2GetColumn(1);
    std::string full =
        std::string(kRoots[storage]) + (f != nullptr ? f : "") + (nm != nullptr ? nm : "");
    if (!FmGetFileAttributes(full.c_str(), &attr))
      gone.emplace_back(f != nullptr ? f : "", nm != nullptr ? nm : "");
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  for (const auto& g : gone) {
    Split s{storage, g.first, g.second};
    Query(std::string("delete from ") + kTables[storage] + " where " + WhereEntry(s));
  }
  Db2Commit();
  if (storage == 1) gCardLoaded = TRUE;
  return TRUE;
}

void MxSvcUnloadCard() { gCardLoaded = FALSE; }
BOOL MMSvcMMCMgrIsMMCLoaded() { return gCardLoaded; }

namespace {

UINT32 ReadNumber(const std::string& sql) {
  int n = Query(sql);
  UINT32 v = 0;
  if (n > 0 && Db2GetNextRow() >= 0) {
    const char* t = Db2GetColumn(0);
    if (t != nullptr) v = (UINT32)std::strtoul(t, nullptr, 10);
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return v;
}

}  // namespace

UINT32 MxSvcGetNextFileIndex(int storage) {
  if (storage < 0 || storage > 1 || !MxSvcInit()) return 0;
  UINT32 first = storage == 0 ? MXSVC_PHONE_FIRST_INDEX : MXSVC_CARD_FIRST_INDEX;
  UINT32 largest = ReadNumber(std::string("select max(FI_IDX) from ") + kTables[storage]);
  UINT32 kept = ReadNumber(std::string("select NX_NEXT from ") + kNextTable +
                           " where NX_STORAGE=" + std::to_string(storage));
  UINT32 next = largest + 1 > kept ? largest + 1 : kept;
  return next < first ? first : next;
}

namespace {

// Takes the next index of a storage.
UINT32 TakeNextIndex(int storage) {
  UINT32 idx = MxSvcGetNextFileIndex(storage);
  Query(std::string("insert or replace into ") + kNextTable + " values(" + std::to_string(storage) +
        ", " + std::to_string(idx + 1) + ")");
  return idx;
}

}  // namespace

BOOL MxSvcFsUpdateCreateDir(const char* path) { return Index(path); }
BOOL MxSvcFsUpdateCreateFile(const char* path) { return Index(path); }
BOOL MxSvcFsUpdateFileSize(const char* path) { return Index(path); }

BOOL MxSvcFsUpdateDeleteFile(const char* path) {
  Split s = SplitPath(path);
  if (s.storage < 0) return FALSE;
  const char* t = kTables[s.storage];
  if (Query(std::string("delete from ") + t + " where " + WhereEntry(s)) < 0) return FALSE;
  if (Query(std::string("delete from ") + t + " where " + WhereBelow(s)) < 0) return FALSE;
  Db2Commit();
  return TRUE;
}

BOOL MxSvcFsUpdateCopyFile(const char*, const char* dst) {
  if (!Index(dst)) return FALSE;
  FmFileAttribute attr{};
  if (FmGetFileAttributes(dst, &attr) && (attr.attribute & FM_ATTRIBUTE_DIR) != 0) IndexTree(dst);
  return TRUE;
}

// A moved entry keeps its index when it stays on its storage.
BOOL MxSvcFsUpdateRenameFile(const char* src, const char* dst) {
  Split a = SplitPath(src), b = SplitPath(dst);
  if (a.storage < 0 || b.storage < 0) return FALSE;
  if (a.storage != b.storage) {
    MxSvcFsUpdateDeleteFile(src);
    return MxSvcFsUpdateCopyFile(src, dst);
  }
  const char* t = kTables[a.storage];
  std::string oldSub = a.folder + a.name + "/", newSub = b.folder + b.name + "/";
  if (Query(std::string("update ") + t + " set FI_PATH='" + Lit(b.folder) + "', FI_NAME='" +
            Lit(b.name) + "' where " + WhereEntry(a)) < 0)
    return FALSE;
  if (Query(std::string("update ") + t + " set FI_PATH='" + Lit(newSub) +
            "' || substr(FI_PATH, length('" + Lit(oldSub) + "') + 1) where " + WhereBelow(a)) < 0)
    return FALSE;
  Db2Commit();
  return TRUE;
}

BOOL MxSvcFsUpdateMoveFile(const char* src, const char* dst) {
  return MxSvcFsUpdateRenameFile(src, dst);
}
BOOL MxSvcFsUpdateRenameDir(const char* src, const char* dst) {
  return MxSvcFsUpdateRenameFile(src, dst);
}

BOOL MxSvcFsSetSystemFile(const char* path, BOOL bSystem) {
  Split s = SplitPath(path);
  if (s.storage < 0) return FALSE;
  if (Query(std::string("update ") + kTables[s.storage] +
            " set FI_SLOCK=" + std::to_string(bSystem ? 1 : 0) + " where " + WhereEntry(s)) < 0)
    return FALSE;
  Db2Commit();
  return TRUE;
}

// A folder of the service holds at most 1,000 entries.
BOOL MxSvcFsIsContentsFull(const char* dir) {
  return MxScMtpGetAllListCnt(MXSVC_MTP_LIST_TYPE_FILE_FOLDER, FALSE, dir) >= 1000;
}

BOOL MxSvcFsGetParentPath(const char* path, char* parent, int size) {
  if (path == nullptr || parent == nullptr || size <= 0) return FALSE;
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return FALSE;
  std::snprintf(parent, (size_t)size, "%.*s", (int)(slash - path), path);
  return TRUE;
}

namespace {

// The folder part of a list's base path, or "" when it is no media path.
bool BaseFolder(const char* path, int* storage, std::string* folder) {
  for (int i = 0; i < 2; ++i) {
    if (path == nullptr || !Prefix(path, kRoots[i])) continue;
    std::string rest = path + std::strlen(kRoots[i]);
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    *storage = i;
    *folder = rest + "/";
    return true;
  }
  return false;
}

std::string ListWhere(int listType, BOOL bIncSub, const std::string& folder) {
  std::string w =
      bIncSub ? WhereFolderStarts(folder) : "FI_PATH='" + Lit(folder) + "' collate nocase";
  if (listType == MXSVC_MTP_LIST_TYPE_FILE) w += " and FI_KIND=0";
  if (listType == MXSVC_MTP_LIST_TYPE_FOLDER) w += " and FI_KIND=1";
  return w;
}

}  // namespace

int MxScMtpGetAllListCnt(int listType, BOOL bIncSub, const char* path) {
  int storage = -1;
  std::string folder;
  if (!BaseFolder(path, &storage, &folder) || !MxSvcInit()) return -1;
  int n = Query(std::string("select count(*) from ") + kTables[storage] + " where " +
                ListWhere(listType, bIncSub, folder));
  int count = -1;
  if (n > 0 && Db2GetNextRow() >= 0) {
    const char* t = Db2GetColumn(0);
    count = t != nullptr ? std::atoi(t) : 0;
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return count;
}

int MxSvcMtpGetAllList(int listType, BOOL bIncSub, const char* path, int start, int count,
                       MxSvcMtpListInfo* records) {
  int storage = -1;
  std::string folder;
  if (records == nullptr || count <= 0 || !BaseFolder(path, &storage, &folder) || !MxSvcInit())
    return -1;
  int n = Query(
      std::string(
          "select FI_IDX, FI_PATH, FI_NAME, FI_KIND, FI_SIZE, FI_DATE, FI_ULOCK, FI_SLOCK from ") +
      kTables[storage] + " where " + ListWhere(listType, bIncSub, folder) +
      " order by FI_IDX LIMIT " + std::to_string(start) + ", " + std::to_string(count));
  if (n < 0) return -1;
  int got = 0;
  while (got < count && Db2GetNextRow() >= 0) {
    MxSvcMtpListInfo& r = records[got++];
    std::memset(&r, 0, sizeof r);
    auto col = [](int c) {
      const char* t = Db2GetColumn(c);
      return t != nullptr ? t : "";
    };
    r.uDbIndex = (UINT32)std::strtoul(col(0), nullptr, 10);
    std::snprintf(r.szPathName, sizeof r.szPathName, "%s%s%s", kRoots[storage], col(1), col(2));
    r.type = std::atoi(col(3));
    r.uSize = (UINT32)std::strtoul(col(4), nullptr, 10);
    r.uCreatedate = (UINT32)std::strtoul(col(5), nullptr, 10);
    r.bUserLock = std::atoi(col(6));
    r.bSystemLock = std::atoi(col(7));
  }
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return got;
}

UINT32 MxSvcGetIndexByPath(const char* path) {
  Split s = SplitPath(path);
  return s.storage < 0 ? 0 : IndexOf(s);
}

namespace {

struct FileList {
  bool used = false;
  std::vector<MxSvcFileListItem> items;
};
FileList gLists[MXSVC_FILE_LIST_MAX];

}  // namespace

int MxSvcFileListCreate(const char* folder, int kind) {
  int h = -1;
  for (int i = 0; i < MXSVC_FILE_LIST_MAX && h < 0; ++i)
    if (!gLists[i].used) h = i;
  if (h < 0 || folder == nullptr) return -1;
  const int type = kind == 0   ? MXSVC_MTP_LIST_TYPE_FILE
                   : kind == 1 ? MXSVC_MTP_LIST_TYPE_FOLDER
                               : MXSVC_MTP_LIST_TYPE_FILE_FOLDER;
  int n = MxScMtpGetAllListCnt(type, FALSE, folder);
  if (n < 0) return -1;
  std::vector<MxSvcMtpListInfo> records((size_t)n + 1);
  int got = n > 0 ? MxSvcMtpGetAllList(type, FALSE, folder, 0, n, records.data()) : 0;
  if (got < 0) return -1;
  FileList& l = gLists[h];
  l.used = true;
  l.items.clear();
  for (int i = 0; i < got; ++i) {
    const MxSvcMtpListInfo& r = records[(size_t)i];
    MxSvcFileListItem it{};
    it.index = r.uDbIndex;
    const char* slash = std::strrchr(r.szPathName, '/');
    std::snprintf(it.name, sizeof it.name, "%s", slash != nullptr ? slash + 1 : r.szPathName);
    it.size = r.uSize;
    it.uCreatedate = r.uCreatedate;
    it.type = r.type;
    it.bUserLock = r.bUserLock;
    it.bSystemLock = r.bSystemLock;
    l.items.push_back(it);
  }
  return h;
}

int MxSvcFileListGetTotalCount(int hList) {
  return hList >= 0 && hList < MXSVC_FILE_LIST_MAX && gLists[hList].used
             ? (int)gLists[hList].items.size()
             : -1;
}

BOOL MxSvcFileListGetItem(int hList, int i, MxSvcFileListItem* pItem) {
  if (MxSvcFileListGetTotalCount(hList) <= i || i < 0 || pItem == nullptr) return FALSE;
  *pItem = gLists[hList].items[(size_t)i];
  return TRUE;
}

void MxSvcFileListDestroy(int hList) {
  if (hList < 0 || hList >= MXSVC_FILE_LIST_MAX) return;
  gLists[hList].used = false;
  gLists[hList].items.clear();
  gLists[hList].items.shrink_to_fit();
}
