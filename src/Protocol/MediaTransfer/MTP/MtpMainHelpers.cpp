// Helpers of the main control for the other parts (MtpMain.h): the free
// heap read sparingly, waking the display during long work, names that fit
// the file system, media-index look-ups by path, the playlist-path file of
// each storage and the check of the media service's read-only folders.
//
// Relies on the memory manager, the boot manager, the NV items, the file
// manager, the media service and the file-operations layer.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AcString.h"
#include "BootMgr.h"
#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpFs.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "mxsvc/MxSvc.h"

namespace {

constexpr int kMaxName = 75;
constexpr int kMaxExtension = 11;
constexpr int kExtensionTries = 12;
constexpr UINT32 kPlaylistRecord = 256;
constexpr UINT32 kPlaylistFileMax = 512 * 1024;
constexpr const char* kPlaylistFolder = "Playlists";
constexpr const char* kPlaylistFile = "PlaylistDB.pdb";

UINT32 gHeapLast = 0;
UINT32 gHeapCalls = 0;

int WideLen(const UINT16* s) {
  int n = 0;
  while (s[n] != 0) ++n;
  return n;
}

int Utf8Len(const UINT16* s, int n) {
  int bytes = 0;
  for (int i = 0; i < n; ++i) bytes += s[i] < 0x80 ? 1 : s[i] < 0x800 ? 2 : 3;
  return bytes;
}

void Append(UINT16* out, int* at, const UINT16* src, int n) {
  for (int i = 0; i < n; ++i) out[(*at)++] = src[i];
}
void AppendAscii(UINT16* out, int* at, const char* text) {
  for (; *text != 0; ++text) out[(*at)++] = (UINT16)*text;
}

void PlaylistFilePath(const char* root, char* out, int size) {
  std::snprintf(out, (size_t)size, "%s/%s/%s", root, kPlaylistFolder, kPlaylistFile);
}

int CompareRecord(const void* a, const void* b) {
  return AcStricmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

}  // namespace

UINT32 MtpMainGetAvailableHeap() {
  if (gHeapCalls++ % 100 == 0 || gHeapLast <= 0x2FFFFF) {
    gHeapLast = MemGetAvailableSizeEx(HEAP_APP);
  } else {
    gHeapLast = gHeapLast > MTP_OBJECT_RECORD_COST ? gHeapLast - MTP_OBJECT_RECORD_COST : 0;
  }
  return gHeapLast;
}

void MtpMainWakeUpLCD() {
  BmSetPowerSaveTimeout(BM_CPU_APP, NvGetInt(NV_SI_PHONE_SLEEP));
  if (!BmIsAwake(BM_CPU_APP)) BmSetAwake(BM_CPU_APP, TRUE);
}

BOOL MtpGetShortPathname(const void* full, void* shortName, BOOL isDirectory, int type) {
  if (type != 0 && type != 1) {
    SysDebugPrintf(MTP_CODE, "MtpGetShortPathname : unknown type [%d]\n", type);
    return FALSE;
  }
  if (full == nullptr || shortName == nullptr) return FALSE;
  UINT16 name[MTP_MAX_PATH];
  if (type == 0)
    MtpUtf8ToUcs2(static_cast<const char*>(full), name, MTP_MAX_PATH);
  else
    std::memcpy(name, full,
                sizeof(UINT16) *
                    (size_t)std::min(WideLen(static_cast<const UINT16*>(full)) + 1, MTP_MAX_PATH));
  name[MTP_MAX_PATH - 1] = 0;
  int len = WideLen(name);
  int dot = -1;
  for (int i = len - 1; !isDirectory && i >= 0; --i)
    if (name[i] == '.') {
      dot = i;
      break;
    }
  int bodyLen = dot >= 0 ? dot : len;
  int extLen = dot >= 0 ? len - dot - 1 : 0;
  const UINT16* ext = dot >= 0 ? name + dot + 1 : nullptr;
  BOOL extCut = FALSE;
  if (ext != nullptr && (extLen > kMaxExtension || Utf8Len(ext, extLen) > kMaxExtension)) {
    int tries = 0;
    while (Utf8Len(ext, extLen) >= 10) {
      if (++tries > kExtensionTries) {
        SysDebugPrintf(MTP_CODE,
                       "MtpGetShortPathname : compression Fail!! i > "
                       "MTP_MAX_EXTENSION_LENGTH....Overflowed !!\n");
        return FALSE;
      }
      --extLen;
    }
    extCut = TRUE;
  }
  UINT16 out[MTP_MAX_PATH];
  int at = 0;
  if (ext != nullptr) {
    BOOL bodyLong = bodyLen + 1 + extLen + (extCut ? 2 : 0) > kMaxName;
    int bodyMax = (extCut ? 69 : 71) - extLen;
    if (bodyLong) {
      // "%s~0.%s~0" or "%s~0.%s"
      Append(out, &at, name, std::min(bodyLen, std::max(bodyMax, 1)));
      AppendAscii(out, &at, "~0.");
      Append(out, &at, ext, extLen);
      if (extCut) AppendAscii(out, &at, "~0");
    } else {
      // "%s.%s~0", or the name as it was
      Append(out, &at, name, bodyLen);
      AppendAscii(out, &at, ".");
      Append(out, &at, ext, extLen);
      if (extCut) AppendAscii(out, &at, "~0");
    }
  } else if (len > kMaxName - 1) {
    Append(out, &at, name, 72);
    AppendAscii(out, &at, "~0");
  } else {
    Append(out, &at, name, len);
  }
  out[at] = 0;
  MtpCheckAndConvertInvalidCharacter(out, 1);
  if (type == 0)
    MtpUcs2ToUtf8(out, static_cast<char*>(shortName), 3 * MTP_MAX_PATH);
  else
    std::memcpy(shortName, out, sizeof(UINT16) * (size_t)(WideLen(out) + 1));
  return TRUE;
}

BOOL MtpMainGetMxIndexByFullpath(const char* path, UINT32* index) {
  if (path == nullptr || path[0] != '/' || index == nullptr) return FALSE;
  char folder[MTP_MAX_PATH];
  iFGetParentPath(path, folder);
  int h = MxSvcFileListCreate(folder, 0);
  BOOL found = FALSE;
  for (int i = 0; h >= 0 && i < MxSvcFileListGetTotalCount(h) && !found; ++i) {
    MxSvcFileListItem item;
    char candidate[2 * MTP_MAX_PATH];
    if (!MxSvcFileListGetItem(h, i, &item)) continue;
    std::snprintf(candidate, sizeof candidate, "%s/%s", folder, item.name);
    if (AcStricmp(candidate, path) == 0) {
      *index = item.index;
      found = TRUE;
    }
  }
  if (h >= 0) MxSvcFileListDestroy(h);
  if (!found) SysDebugPrintf(MTP_CODE, "MtpMainGetMxIndexByFullpath: not found[%s]\n", path);
  return found;
}

BOOL MtpMainGetMxHandleByFullpath(const char* path, UINT32* handle) {
  if (!MtpMainGetMxIndexByFullpath(path, handle)) return FALSE;
  setNextObjectHandle(*handle);
  return TRUE;
}

BOOL MtpMainCheckPlaylistPathFileExist() {
  BOOL ok = TRUE;
  for (int s = 0; s < 2; ++s) {
    if (s == MTP_STORAGE_EXTERNAL && !MtpCardPresent()) continue;
    const char* root = s == 0 ? MTP_ROOT_PHONE : MTP_ROOT_CARD;
    char folder[MTP_MAX_PATH], file[MTP_MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s/%s", root, kPlaylistFolder);
    PlaylistFilePath(root, file, sizeof file);
    FmFileAttribute attr{};
    if (!FmGetFileAttributes(folder, &attr)) {
      if (!FmCreateDir(folder)) {
        ok = FALSE;
        continue;
      }
      MtpFsMxSvcSyncCreateDir(folder);
    }
    if (!FmGetFileAttributes(file, &attr)) {
      HFile h = FmCreateFile(file, FM_WRITE);
      if (h == INVALID_HOBJ) {
        ok = FALSE;
        continue;
      }
      FmCloseFile(h);
      FmGetFileAttributes(file, &attr);
    }
    FmSetFileAttributes(file, attr.attribute | FM_ATTRIBUTE_SYSTEM);
  }
  return ok;
}

BOOL MtpMainUpdatePlaylistPathFile(int mode, const char* original, const char* newPath) {
  if (original == nullptr) return FALSE;
  const char* root = AcStrnicmp(original, MTP_ROOT_PHONE, 6) == 0   ? MTP_ROOT_PHONE
                     : AcStrnicmp(original, MTP_ROOT_CARD, 10) == 0 ? MTP_ROOT_CARD
                                                                    : nullptr;
  if (root == nullptr) {
    SysDebugPrintf(MTP_CODE,
                   "MtpMainUpdatePlaylistPathFile : NOT PLAYLIST?? Check the path of "
                   "szOriginalPlaylistDB[%s]\n",
                   original);
    return FALSE;
  }
  if (mode == MTP_PLAYLIST_RENAME && newPath == nullptr) {
    SysDebugPrintf(MTP_CODE,
                   "MtpMainUpdatePlaylistPathFile: SelMode is MTP_PLAYLIST_RENAME but "
                   "szNewPlaylistDB is NULL!!\n");
    return FALSE;
  }
  char file[MTP_MAX_PATH];
  PlaylistFilePath(root, file, sizeof file);
  auto record = [](const char* path, char* out) {
    std::memset(out, 0, kPlaylistRecord);
    std::snprintf(out, kPlaylistRecord, "%.*s\n", (int)kPlaylistRecord - 2, path);
  };
  if (mode == MTP_PLAYLIST_ADD) {
    HFile h = FmOpenFile(file, FM_WRITE);
    if (h == INVALID_HOBJ) h = FmCreateFile(file, FM_WRITE);
    if (h == INVALID_HOBJ) return FALSE;
    char rec[kPlaylistRecord];
    record(original, rec);
    BOOL ok = FmSeekFile(h, SEEK_END, 0) && FmWriteFile(h, rec, kPlaylistRecord);
    FmCloseFile(h);
    return ok;
  }
  if (mode != MTP_PLAYLIST_DELETE && mode != MTP_PLAYLIST_RENAME) return FALSE;
  FmFileAttribute attr{};
  if (!FmGetFileAttributes(file, &attr) || attr.fileSize > kPlaylistFileMax) return FALSE;
  UINT32 count = attr.fileSize / kPlaylistRecord;
  auto* records = static_cast<char*>(MemAlloc((count + 1) * kPlaylistRecord));
  if (records == nullptr) return FALSE;
  HFile h = FmOpenFile(file, FM_READ);
  UINT32 got = 0;
  BOOL ok =
      h != INVALID_HOBJ && (count == 0 || FmReadFile(h, records, count * kPlaylistRecord, &got));
  if (h != INVALID_HOBJ) FmCloseFile(h);
  if (!ok) {
    MemFree(records);
    return FALSE;
  }
  count = got / kPlaylistRecord;
  for (UINT32 i = 0; i < count; ++i) {
    char* r = records + i * kPlaylistRecord;
    r[kPlaylistRecord - 1] = 0;
    char* nl = std::strchr(r, '\n');
    if (nl != nullptr) *nl = 0;
  }
  std::qsort(records, count, kPlaylistRecord, CompareRecord);
  char key[kPlaylistRecord] = "";
  std::snprintf(key, sizeof key, "%.*s", (int)kPlaylistRecord - 2, original);
  auto* hit = static_cast<char*>(std::bsearch(key, records, count, kPlaylistRecord, CompareRecord));
  if (hit == nullptr) {
    MemFree(records);
    return FALSE;
  }
  if (mode == MTP_PLAYLIST_RENAME) {
    std::memset(hit, 0, kPlaylistRecord);
    std::snprintf(hit, kPlaylistRecord, "%.*s", (int)kPlaylistRecord - 2, newPath);
  } else {
    std::memmove(hit, hit + kPlaylistRecord,
                 (size_t)(records + count * kPlaylistRecord - hit - kPlaylistRecord));
    --count;
  }
  FmRemoveFile(file);  // rewritten whole
  h = FmCreateFile(file, FM_WRITE);
  ok = h != INVALID_HOBJ;
  for (UINT32 i = 0; ok && i < count; ++i) {
    char rec[kPlaylistRecord];
    record(records + i * kPlaylistRecord, rec);
    ok = FmWriteFile(h, rec, kPlaylistRecord);
  }
  if (h != INVALID_HOBJ) FmCloseFile(h);
  MemFree(records);
  return ok;
}

BOOL MtpMainWritePrivateProfileStringW(const UINT16* section, const UINT16* key,
                                       const UINT16* value) {
  if (section == nullptr || key == nullptr || value == nullptr) return FALSE;
  char s[MTPFS_UTF8_SIZE], k[MTPFS_UTF8_SIZE], v[MTPFS_UTF8_SIZE];
  MtpFsPathOf(section, WCHAR_TYPE, s);
  MtpFsPathOf(key, WCHAR_TYPE, k);
  MtpFsPathOf(value, WCHAR_TYPE, v);
  return MtpReferenceDBInsertRecord(s, k, v);
}

int MtpMainGetPrivateProfileStringW(const UINT16* section, const UINT16* key, UINT16* out,
                                    int outChars) {
  if (out == nullptr || outChars <= 0) return -1;
  out[0] = 0;
  if (section == nullptr || key == nullptr) return -1;
  char s[MTPFS_UTF8_SIZE], k[MTPFS_UTF8_SIZE], v[MTPDB_VALUE_MAX + 1] = "";
  MtpFsPathOf(section, WCHAR_TYPE, s);
  MtpFsPathOf(key, WCHAR_TYPE, k);
  int n = MtpReferenceDBSelectRecordCache(s, k, v);
  if (n > 0) MtpUtf8ToUcs2(v, out, outChars);
  return n;
}

BOOL MtpMainCheckDefaultFolder(int storage, BOOL revert) {
  if (revert) {
    SysDebugPrintf(MTP_CODE, "MtpMainCheckDefaultFolder: [WARNING!!] REVERT NOT SUPPORT!!\n");
    return FALSE;
  }
  MtpFsFolderList* dirs = nullptr;
  MtpFsFolderList* files = nullptr;
  MtpFsMxSvcSyncGetReadonlyDir(storage, &dirs);
  MtpFsMxSvcSyncGetReadonlyFile(storage, &files);
  if (dirs != nullptr) MemFree(dirs);
  if (files != nullptr) MemFree(files);
  return TRUE;
}
