// The compression service's archive calls (see CmpSvc.h): the packer that
// walks a folder through the file manager and writes each file deflated
// into a ZIP archive, and the reader that checks an archive record by
// record and unpacks it.
//
// The packer streams: a file is read and deflated in chunks, its local
// header is written first with the CRC and sizes left zero and filled in
// by seeking back once the data is written, so neither the file nor the
// archive has to fit in memory. The reader trusts nothing in the archive:
// every offset and size is checked against the archive's length before it
// is used, names are checked before anything is made, and a file's data
// must inflate to exactly its recorded size and CRC.
//
// Relies on the file manager and zlib.
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "FileMgr.h"
#include "cmpsvc/CmpSvc.h"

namespace {

constexpr UINT16 kFlagEncrypted = 0x0001;
constexpr UINT16 kFlagDescriptor = 0x0008;  // sizes only in the central directory
constexpr UINT32 kDosAttrDir = 0x10;
constexpr UINT32 kDosAttrArchive = 0x20;
constexpr UINT32 kEndSearchMax = CMP_ZIP_END_RECORD_SIZE + 0xFFFF;  // end record and comment

void Put16(std::vector<UINT8>* b, UINT32 v) {
  b->push_back((UINT8)(v & 0xFF));
  b->push_back((UINT8)((v >> 8) & 0xFF));
}
void Put32(std::vector<UINT8>* b, UINT32 v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
UINT32 Get16(const UINT8* p) { return (UINT32)p[0] | ((UINT32)p[1] << 8); }
UINT32 Get32(const UINT8* p) { return Get16(p) | (Get16(p + 2) << 16); }

// MS-DOS time and date of a time-manager date; before 1980 (an unset
// clock) gives 1980-01-01 00:00.
UINT16 DosTime(const TmDateTime& t) {
  if (t.year < 1980) return 0;
  return (UINT16)(((t.hour & 0x1F) << 11) | ((t.minute & 0x3F) << 5) | ((t.second / 2) & 0x1F));
}
UINT16 DosDate(const TmDateTime& t) {
  if (t.year < 1980 || t.year > 2107) return (UINT16)((1 << 5) | 1);
  return (UINT16)(((t.year - 1980) << 9) | ((t.month & 0x0F) << 5) | (t.day & 0x1F));
}

struct Entry {
  std::string name;  // relative, '/'-separated; folders end in '/'
  bool dir = false;
  UINT16 method = CMP_ZIP_METHOD_STORED;
  UINT16 time = 0, date = 0;
  UINT32 crc = 0, csize = 0, usize = 0;
  UINT32 offset = 0;  // of the local header
};

// ---- Packer ------------------------------------------------------------------------------------
class Packer {
 public:
  explicit Packer(HFile h) : h_(h) {}

  bool Write(const void* data, UINT32 n) {
    if (n == 0) return true;
    if (!FmWriteFile(h_, data, n)) return false;
    if (pos_ + (uint64_t)n > 0xFFFFFFFFull) return false;  // past what 32-bit offsets reach
    pos_ += n;
    return true;
  }
  bool Write(const std::vector<UINT8>& b) { return Write(b.data(), (UINT32)b.size()); }

  bool AddFolder(const std::string& path, const std::string& rel) {
    std::vector<FmDirEntry> list;
    HDir d = FmOpenDir(path.c_str());
    if (d == INVALID_HOBJ) return false;
    FmDirEntry e;
    while (FmReadDir(d, &e)) {
      if (std::strcmp(e.szName, ".") == 0 || std::strcmp(e.szName, "..") == 0) continue;
      list.push_back(e);
    }
    // Read whole before any entry is added: the archive's own writes never
    // meet an open listing.
    if (!FmCloseDir(d)) return false;
    for (const FmDirEntry& x : list) {
      const size_t nameLen = strnlen(x.szName, sizeof x.szName);
      if (nameLen == sizeof x.szName) return false;
      const std::string name(x.szName, nameLen);
      const std::string full = path + (path.empty() || path.back() != '/' ? "/" : "") + name;
      if (full.size() >= (size_t)FM_FILEPATH_LEN_MAX) return false;
      if (x.type == FM_DIR_TYPE) {
        if (!AddDirEntry(rel + name + "/", x.stModifiedDataTime)) return false;
        if (!AddFolder(full, rel + name + "/")) return false;
      } else if (x.type == FM_FILE_TYPE) {
        if (!AddFile(full, rel + name, x.stModifiedDataTime)) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  bool Finish() {
    std::vector<UINT8> cd;
    for (const Entry& e : entries_) {
      Put32(&cd, CMP_ZIP_CENTRAL_SIGNATURE);
      Put16(&cd, CMP_ZIP_VERSION);  // made by: MS-DOS, 2.0
      Put16(&cd, CMP_ZIP_VERSION);
      Put16(&cd, 0);
      Put16(&cd, e.method);
      Put16(&cd, e.time);
      Put16(&cd, e.date);
      Put32(&cd, e.crc);
      Put32(&cd, e.csize);
      Put32(&cd, e.usize);
      Put16(&cd, (UINT32)e.name.size());
      Put16(&cd, 0);  // extra
      Put16(&cd, 0);  // comment
      Put16(&cd, 0);  // disk
      Put16(&cd, 0);  // internal attributes
      Put32(&cd, e.dir ? kDosAttrDir : kDosAttrArchive);
      Put32(&cd, e.offset);
      cd.insert(cd.end(), e.name.begin(), e.name.end());
    }
    const UINT32 cdOffset = pos_;
    if (!Write(cd)) return false;
    std::vector<UINT8> end;
    Put32(&end, CMP_ZIP_END_SIGNATURE);
    Put16(&end, 0);
    Put16(&end, 0);
    Put16(&end, (UINT32)entries_.size());
    Put16(&end, (UINT32)entries_.size());
    Put32(&end, (UINT32)cd.size());
    Put32(&end, cdOffset);
    Put16(&end, 0);
    return Write(end);
  }

 private:
  std::vector<UINT8> LocalHeader(const Entry& e) {
    std::vector<UINT8> b;
    Put32(&b, CMP_ZIP_LOCAL_SIGNATURE);
    Put16(&b, CMP_ZIP_VERSION);
    Put16(&b, 0);
    Put16(&b, e.method);
    Put16(&b, e.time);
    Put16(&b, e.date);
    Put32(&b, e.crc);
    Put32(&b, e.csize);
    Put32(&b, e.usize);
    Put16(&b, (UINT32)e.name.size());
    Put16(&b, 0);
    b.insert(b.end(), e.name.begin(), e.name.end());
    return b;
  }

  bool Begin(Entry* e) {
    if ((int)entries_.size() >= CMP_ZIP_ENTRY_MAX || e->name.size() > 0xFFFF) return false;
    e->offset = pos_;
    return Write(LocalHeader(*e));
  }

  bool AddDirEntry(const std::string& name, const TmDateTime& t) {
    Entry e;
    e.name = name;
    e.dir = true;
    e.time = DosTime(t);
    e.date = DosDate(t);
    if (!Begin(&e)) return false;
    entries_.push_back(e);
    return true;
  }

  bool AddFile(const std::string& path, const std::string& name, const TmDateTime& t) {
    Entry e;
    e.name = name;
    e.method = CMP_ZIP_METHOD_DEFLATED;
    e.time = DosTime(t);
    e.date = DosDate(t);
    if (!Begin(&e)) return false;
    HFile src = FmOpenFile(path.c_str(), FM_READ);
    if (src == INVALID_HOBJ) return false;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
      FmCloseFile(src);
      return false;
    }
    std::vector<UINT8> in(CMP_ZIP_CHUNK), out(CMP_ZIP_CHUNK);
    uLong crc = crc32(0L, Z_NULL, 0);
    uint64_t usize = 0, csize = 0;
    bool ok = true;
    for (bool last = false; ok && !last;) {
      UINT32 got = 0;
      if (!FmReadFile(src, in.data(), CMP_ZIP_CHUNK, &got)) got = 0;  // end of file
      last = got < CMP_ZIP_CHUNK;
      crc = crc32(crc, in.data(), got);
      usize += got;
      z.next_in = in.data();
      z.avail_in = got;
      int rc;
      do {
        z.next_out = out.data();
        z.avail_out = CMP_ZIP_CHUNK;
        rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        const UINT32 made = CMP_ZIP_CHUNK - z.avail_out;
        csize += made;
        if (rc == Z_STREAM_ERROR || !Write(out.data(), made)) ok = false;
      } while (ok && z.avail_out == 0);
      if (ok && last && rc != Z_STREAM_END) ok = false;
    }
    deflateEnd(&z);
    // The file's length must be what was read: a read failure in the middle
    // reads as an early end otherwise.
    FmFileAttribute a;
    if (ok && (!FmFGetFileAttributes(src, FM_FILE_TYPE, &a) || a.fileSize != usize)) ok = false;
    if (!FmCloseFile(src)) ok = false;
    if (!ok || usize > 0xFFFFFFFFull || csize > 0xFFFFFFFFull) return false;
    e.crc = (UINT32)crc;
    e.usize = (UINT32)usize;
    e.csize = (UINT32)csize;
    std::vector<UINT8> sizes;
    Put32(&sizes, e.crc);
    Put32(&sizes, e.csize);
    Put32(&sizes, e.usize);
    if (!FmSeekFile(h_, SEEK_SET, (INT32)(e.offset + 14))) return false;
    if (!FmWriteFile(h_, sizes.data(), (UINT32)sizes.size())) return false;
    if (!FmSeekFile(h_, SEEK_SET, (INT32)pos_)) return false;
    entries_.push_back(e);
    return true;
  }

  HFile h_;
  UINT32 pos_ = 0;
  std::vector<Entry> entries_;
};

bool SamePrefixNoCase(const std::string& path, const std::string& prefix) {
  if (path.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); i++) {
    char a = path[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = (char)(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = (char)(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// ---- Reader ------------------------------------------------------------------------------------
bool ReadAt(HFile h, UINT32 at, void* buf, UINT32 n) {
  if (!FmSeekFile(h, SEEK_SET, (INT32)at)) return false;
  UINT32 got = 0;
  if (n > 0 && (!FmReadFile(h, buf, n, &got) || got != n)) return false;
  return true;
}

// A relative name of plain parts: no leading '/', no "." or ".." or empty
// part (but a folder's one trailing '/'), no backslash or drive colon.
bool SafeName(const std::string& name, bool* dir) {
  if (name.empty() || name[0] == '/') return false;
  *dir = name.back() == '/';
  const std::string body = *dir ? name.substr(0, name.size() - 1) : name;
  if (body.empty()) return false;
  size_t start = 0;
  for (;;) {
    size_t slash = body.find('/', start);
    std::string part =
        body.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (part.find_first_of("\\:") != std::string::npos) return false;
    for (char c : part)
      if ((unsigned char)c < 0x20) return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

bool IsDir(const std::string& path) {
  FmFileAttribute a;
  return FmGetFileAttributes(path.c_str(), &a) && (a.attribute & FM_ATTRIBUTE_DIR) != 0;
}

// Makes every folder of a path below an existing root.
bool MakeFolders(const std::string& root, const std::string& rel) {
  size_t at = 0;
  while ((at = rel.find('/', at)) != std::string::npos) {
    const std::string p = root + "/" + rel.substr(0, at);
    if (!IsDir(p) && !FmCreateDir(p.c_str())) return false;
    at++;
  }
  return true;
}

// Copies or inflates one entry's data from the archive into a new file.
bool Extract(HFile zip, UINT32 dataAt, const Entry& e, const std::string& path) {
  HFile out = FmOpenFile(path.c_str(), FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (out == INVALID_HOBJ) return false;
  bool ok = FmSeekFile(zip, SEEK_SET, (INT32)dataAt) != FALSE;
  std::vector<UINT8> in(CMP_ZIP_CHUNK), buf(CMP_ZIP_CHUNK);
  uLong crc = crc32(0L, Z_NULL, 0);
  uint64_t written = 0;
  UINT32 left = e.csize;
  z_stream z;
  std::memset(&z, 0, sizeof z);
  const bool deflated = e.method == CMP_ZIP_METHOD_DEFLATED;
  if (ok && deflated && inflateInit2(&z, -MAX_WBITS) != Z_OK) ok = false;
  bool ended = !deflated;
  while (ok && left > 0) {
    const UINT32 n = left < CMP_ZIP_CHUNK ? left : CMP_ZIP_CHUNK;
    UINT32 got = 0;
    if (!FmReadFile(zip, in.data(), n, &got) || got != n) {
      ok = false;
      break;
    }
    left -= n;
    if (!deflated) {
      crc = crc32(crc, in.data(), n);
      written += n;
      ok = FmWriteFile(out, in.data(), n) != FALSE;
      continue;
    }
    if (ended) {  // data after the end of the deflate stream
      ok = false;
      break;
    }
    z.next_in = in.data();
    z.avail_in = n;
    while (ok && z.avail_in > 0 && !ended) {
      z.next_out = buf.data();
      z.avail_out = CMP_ZIP_CHUNK;
      const int rc = inflate(&z, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) ok = false;
      if (rc == Z_STREAM_END) ended = true;
      const UINT32 made = CMP_ZIP_CHUNK - z.avail_out;
      written += made;
      if (written > e.usize) ok = false;  // never more than the recorded size
      crc = crc32(crc, buf.data(), made);
      if (ok && made > 0 && !FmWriteFile(out, buf.data(), made)) ok = false;
      if (ok && made == 0 && rc == Z_OK && z.avail_in > 0) ok = false;  // no progress
    }
    if (ok && ended && z.avail_in > 0) ok = false;
  }
  if (deflated) inflateEnd(&z);
  if (!ended || written != e.usize || (UINT32)crc != e.crc) ok = false;
  if (!FmCloseFile(out)) ok = false;
  if (!ok) FmRemoveFile(path.c_str());
  return ok;
}

}  // namespace

BOOL CmpZlibZip(const char* srcFolder, const char* zipFile) {
  if (srcFolder == nullptr || zipFile == nullptr || srcFolder[0] == 0 || zipFile[0] == 0)
    return FALSE;
  std::string folder = srcFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (SamePrefixNoCase(zipFile, folder + "/")) return FALSE;
  if (!IsDir(folder)) return FALSE;
  HFile h = FmOpenFile(zipFile, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return FALSE;
  Packer p(h);
  bool ok = p.AddFolder(folder, "") && p.Finish();
  if (!FmCloseFile(h)) ok = false;
  if (!ok) FmRemoveFile(zipFile);
  return ok ? TRUE : FALSE;
}

BOOL CmpZlibUnzip(const char* zipFile, const char* dstFolder) {
  if (zipFile == nullptr || dstFolder == nullptr || dstFolder[0] == 0) return FALSE;
  std::string root = dstFolder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (!IsDir(root) && !FmCreateDir(root.c_str())) return FALSE;
  FmFileAttribute a;
  if (!FmGetFileAttributes(zipFile, &a) || (a.attribute & FM_ATTRIBUTE_DIR) != 0) return FALSE;
  const UINT32 size = a.fileSize;
  if (size < CMP_ZIP_END_RECORD_SIZE) return FALSE;
  HFile h = FmOpenFile(zipFile, FM_READ);
  if (h == INVALID_HOBJ) return FALSE;

  bool ok = true;
  // The end record: the last signature whose comment reaches the end.
  const UINT32 tailSize = size < kEndSearchMax ? size : kEndSearchMax;
  std::vector<UINT8> tail(tailSize);
  UINT32 endAt = 0;
  bool found = false;
  if (!ReadAt(h, size - tailSize, tail.data(), tailSize)) ok = false;
  for (UINT32 i = tailSize - CMP_ZIP_END_RECORD_SIZE + 1; ok && !found && i-- > 0;) {
    const UINT8* p = tail.data() + i;
    if (Get32(p) == CMP_ZIP_END_SIGNATURE &&
        i + CMP_ZIP_END_RECORD_SIZE + Get16(p + 20) == tailSize) {
      found = true;
      endAt = i;
    }
  }
  UINT32 count = 0, cdSize = 0, cdOffset = 0;
  if (ok && found) {
    const UINT8* p = tail.data() + endAt;
    count = Get16(p + 10);
    cdSize = Get32(p + 12);
    cdOffset = Get32(p + 16);
    // One disk only; the directory lies before the end record.
    if (Get16(p + 4) != 0 || Get16(p + 6) != 0 || Get16(p + 8) != count ||
        (uint64_t)cdOffset + cdSize > (uint64_t)(size - tailSize + endAt))
      ok = false;
  } else {
    ok = false;
  }
  // Sized only once the directory is known to lie inside the archive: a
  // damaged end record may claim up to 4 GiB.
  std::vector<UINT8> cd(ok ? cdSize : 0);
  if (ok && !ReadAt(h, cdOffset, cd.data(), cdSize)) ok = false;
  UINT32 at = 0;
  for (UINT32 i = 0; ok && i < count; i++) {
    if (at + CMP_ZIP_CENTRAL_HEADER_SIZE > cdSize) {
      ok = false;
      break;
    }
    const UINT8* p = cd.data() + at;
    if (Get32(p) != CMP_ZIP_CENTRAL_SIGNATURE) {
      ok = false;
      break;
    }
    const UINT32 flags = Get16(p + 8);
    Entry e;
    e.method = (UINT16)Get16(p + 10);
    e.crc = Get32(p + 16);
    e.csize = Get32(p + 20);
    e.usize = Get32(p + 24);
    const UINT32 nameLen = Get16(p + 28), extraLen = Get16(p + 30), commentLen = Get16(p + 32);
    e.offset = Get32(p + 42);
    if ((uint64_t)at + CMP_ZIP_CENTRAL_HEADER_SIZE + nameLen + extraLen + commentLen > cdSize) {
      ok = false;
      break;
    }
    e.name.assign(reinterpret_cast<const char*>(p + CMP_ZIP_CENTRAL_HEADER_SIZE), nameLen);
    at += CMP_ZIP_CENTRAL_HEADER_SIZE + nameLen + extraLen + commentLen;
    if ((flags & kFlagEncrypted) != 0 ||
        (e.method != CMP_ZIP_METHOD_STORED && e.method != CMP_ZIP_METHOD_DEFLATED) ||
        e.name.find('\0') != std::string::npos || !SafeName(e.name, &e.dir) ||
        (e.method == CMP_ZIP_METHOD_STORED && e.csize != e.usize)) {
      ok = false;
      break;
    }
    const std::string rel = e.dir ? e.name.substr(0, e.name.size() - 1) : e.name;
    const std::string path = root + "/" + rel;
    if (path.size() >= (size_t)FM_FILEPATH_LEN_MAX) {
      ok = false;
      break;
    }
    // The local header must be where the directory says, name the same
    // entry, and its data must end before the directory.
    UINT8 lh[CMP_ZIP_LOCAL_HEADER_SIZE];
    if ((uint64_t)e.offset + CMP_ZIP_LOCAL_HEADER_SIZE > cdOffset ||
        !ReadAt(h, e.offset, lh, CMP_ZIP_LOCAL_HEADER_SIZE) ||
        Get32(lh) != CMP_ZIP_LOCAL_SIGNATURE) {
      ok = false;
      break;
    }
    const UINT32 lName = Get16(lh + 26), lExtra = Get16(lh + 28);
    const uint64_t dataAt = (uint64_t)e.offset + CMP_ZIP_LOCAL_HEADER_SIZE + lName + lExtra;
    if (lName != nameLen || Get16(lh + 8) != e.method || dataAt + e.csize > cdOffset) {
      ok = false;
      break;
    }
    std::vector<char> lname(lName);
    if (!ReadAt(h, e.offset + CMP_ZIP_LOCAL_HEADER_SIZE, lname.data(), lName) ||
        std::memcmp(lname.data(), e.name.data(), lName) != 0) {
      ok = false;
      break;
    }
    if ((Get16(lh + 6) & kFlagDescriptor) == 0 &&
        (Get32(lh + 14) != e.crc || Get32(lh + 18) != e.csize || Get32(lh + 22) != e.usize)) {
      ok = false;
      break;
    }
    if (!MakeFolders(root, rel + (e.dir ? "/" : ""))) {
      ok = false;
      break;
    }
    if (e.dir) {
      if (e.csize != 0 || e.usize != 0) ok = false;
      continue;
    }
    if (IsDir(path)) {
      ok = false;
      break;
    }
    ok = Extract(h, (UINT32)dataAt, e, path);
  }
  if (ok && at != cdSize) ok = false;
  if (!FmCloseFile(h)) ok = false;
  return ok ? TRUE : FALSE;
}
