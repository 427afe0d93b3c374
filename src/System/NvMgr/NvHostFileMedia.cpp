// Host-file media of the NV item manager: the default NvStorageMedia until
// the NV storage media code takes over.
//
// With a board directory every image is a host file under "<board>/nv/",
// named after its target path ("/NV/nv_system_0.cfg" becomes
// "<board>/nv/NV/nv_system_0.cfg"); the flash record and the backup items
// get files of their own. Without a directory (tests) the same images are
// kept in RAM, so a test can read back what a flush stored and count the
// writes. Relies on the board port (board directory) and the C++ library's
// file streams; this is host code, not system code.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "NvMgr.h"
#include "NvStorage.h"
#include "OemBoard.h"

namespace {

constexpr const char* kFlashRecordName = "/nv_flash.rec";
constexpr const char* kBackupPrefix = "/nv_backup_item_";

// Memory-only store; built on first use, never at static initialisation.
std::map<std::string, std::vector<UINT8>>& MemStore() {
  static std::map<std::string, std::vector<UINT8>>* store =
      new std::map<std::string, std::vector<UINT8>>();
  return *store;
}

UINT32 gFileWrites[NV_FILE_MAX];
UINT32 gFlashWrites;
UINT32 gTextWrites;

std::string HostPath(const std::string& target) { return OemBoardPath("nv") + target; }

bool Memory() { return OemBoardDirectory().empty(); }

bool ReadBlob(const std::string& target, std::vector<UINT8>* out) {
  if (Memory()) {
    auto it = MemStore().find(target);
    if (it == MemStore().end()) return false;
    *out = it->second;
    return true;
  }
  std::ifstream in(HostPath(target), std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteBlob(const std::string& target, const void* data, UINT32 len) {
  if (Memory()) {
    const UINT8* p = static_cast<const UINT8*>(data);
    MemStore()[target].assign(p, p + len);
    return true;
  }
  std::filesystem::path path(HostPath(target));
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // Write beside and rename, so a power cut never leaves a half file.
  std::string tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), len);
    if (!out) return false;
  }
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

BOOL ReadFile(int file, UINT8* pImage, UINT32 len) {
  if (file < 0 || file >= NV_FILE_MAX) return FALSE;
  std::vector<UINT8> blob;
  if (!ReadBlob(NvItemFileNames[file][0], &blob) || blob.size() != len) return FALSE;
  std::memcpy(pImage, blob.data(), len);
  return TRUE;
}

BOOL WriteFile(int file, const UINT8* pImage, UINT32 len) {
  if (file < 0 || file >= NV_FILE_MAX) return FALSE;
  // Both copies hold the same bytes.
  if (!WriteBlob(NvItemFileNames[file][0], pImage, len)) return FALSE;
  if (!WriteBlob(NvItemFileNames[file][1], pImage, len)) return FALSE;
  gFileWrites[file]++;
  return TRUE;
}

// The host files are replaced whole, whatever changed.
BOOL WriteFileItem(int file, const UINT8* pImage, UINT32 len, UINT32, UINT32) {
  return WriteFile(file, pImage, len);
}

BOOL ReadFlashRecord(UINT8* pRecord, UINT32 len) {
  std::vector<UINT8> blob;
  if (!ReadBlob(kFlashRecordName, &blob) || blob.size() != len) return FALSE;
  std::memcpy(pRecord, blob.data(), len);
  return TRUE;
}

BOOL WriteFlashRecord(const UINT8* pRecord, UINT32 len) {
  if (!WriteBlob(kFlashRecordName, pRecord, len)) return FALSE;
  gFlashWrites++;
  return TRUE;
}

BOOL ReadBackupItem(int item, UINT8* pBuf, UINT32 len) {
  std::vector<UINT8> blob;
  if (!ReadBlob(kBackupPrefix + std::to_string(item), &blob) || blob.size() != len) return FALSE;
  std::memcpy(pBuf, blob.data(), len);
  return TRUE;
}

BOOL WriteBackupItem(int item, const UINT8* pBuf, UINT32 len) {
  return WriteBlob(kBackupPrefix + std::to_string(item), pBuf, len) ? TRUE : FALSE;
}

BOOL WriteTextFile(const char* pszPath, const char* pText, UINT32 len) {
  if (pszPath == nullptr) return FALSE;
  if (!WriteBlob(pszPath, pText, len)) return FALSE;
  gTextWrites++;
  return TRUE;
}

BOOL ReadTextFile(const char* pszPath, char* pBuf, UINT32 cap, UINT32* pLen) {
  if (pszPath == nullptr || pBuf == nullptr || cap == 0) return FALSE;
  std::vector<UINT8> blob;
  if (!ReadBlob(pszPath, &blob)) return FALSE;
  UINT32 n = blob.size() < cap - 1 ? (UINT32)blob.size() : cap - 1;
  if (n > 0) std::memcpy(pBuf, blob.data(), n);  // an empty file has no bytes to copy
  pBuf[n] = '\0';
  if (pLen) *pLen = n;
  return TRUE;
}

BOOL RemoveFile(const char* pszPath) {
  if (pszPath == nullptr) return FALSE;
  if (Memory()) return MemStore().erase(pszPath) > 0 ? TRUE : FALSE;
  std::error_code ec;
  return std::filesystem::remove(HostPath(pszPath), ec) ? TRUE : FALSE;
}

BOOL FileExists(const char* pszPath) {
  if (pszPath == nullptr) return FALSE;
  if (Memory()) return MemStore().count(pszPath) ? TRUE : FALSE;
  std::error_code ec;
  return std::filesystem::exists(HostPath(pszPath), ec) ? TRUE : FALSE;
}

BOOL CreateFolder(const char* pszPath) {
  if (pszPath == nullptr) return FALSE;
  if (Memory()) return TRUE;  // files of the memory store need no folder
  std::error_code ec;
  std::filesystem::create_directories(HostPath(pszPath), ec);
  return std::filesystem::is_directory(HostPath(pszPath), ec) ? TRUE : FALSE;
}

// A record file is replaced whole (written beside and renamed): no write
// ever leaves the flash items without a stored copy.
BOOL FlashWriteErasesLastRecord(UINT32 /*len*/) { return FALSE; }

const NvStorageMedia kHostFileMedia = {
    ReadFile,        WriteFile,        WriteFileItem,
    ReadFlashRecord, WriteFlashRecord, FlashWriteErasesLastRecord,
    ReadBackupItem,  WriteBackupItem,  WriteTextFile,
    ReadTextFile,    RemoveFile,       FileExists,
    CreateFolder,
};

const NvStorageMedia* gpMedia = &kHostFileMedia;

}  // namespace

void _NvSetStorageMedia(const NvStorageMedia* pMedia) {
  gpMedia = pMedia ? pMedia : &kHostFileMedia;
}
const NvStorageMedia* _NvGetStorageMedia() { return gpMedia; }
const NvStorageMedia* _NvHostFileMedia() { return &kHostFileMedia; }

UINT32 _NvHostMediaFileWrites(int file) {
  return (file >= 0 && file < NV_FILE_MAX) ? gFileWrites[file] : 0;
}
UINT32 _NvHostMediaFlashWrites() { return gFlashWrites; }
UINT32 _NvHostMediaTextWrites() { return gTextWrites; }
void _NvHostMediaReset() {
  MemStore().clear();
  std::memset(gFileWrites, 0, sizeof(gFileWrites));
  gFlashWrites = 0;
  gTextWrites = 0;
}
