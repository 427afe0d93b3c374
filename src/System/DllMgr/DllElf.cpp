// Executable checks of a module file (an ELF32 ARM executable): the
// header tests in the loader's order, then every header field the loader
// uses checked against the file before it is used (class and byte order,
// the offsets, entry sizes and counts of both header tables, the section-
// name table, each section's contents and name), the sections "ER_RO",
// "ER_RW" and "ZI", and the place of the zero-initialised area, which must
// follow "ER_RW" and lie inside the image mapped in the module window.
//
// Every field is read little-endian from the byte buffer, bounds first;
// nothing is read outside the buffer's `size` bytes, whatever the file says.
//
// Relies on: the system base (last error, debug print).
#include <cstring>

#include "DllMgrInternal.h"

namespace {

UINT16 Get16(const UINT8* p) { return static_cast<UINT16>(p[0] | (p[1] << 8)); }
UINT32 Get32(const UINT8* p) {
  return static_cast<UINT32>(p[0]) | static_cast<UINT32>(p[1]) << 8 |
         static_cast<UINT32>(p[2]) << 16 | static_cast<UINT32>(p[3]) << 24;
}

// Offsets of the header fields.
constexpr UINT32 kEiClass = 4, kEiData = 5;
constexpr UINT32 kType = 16, kMachine = 18, kEntry = 24, kPhoff = 28, kShoff = 32;
constexpr UINT32 kPhentsize = 42, kPhnum = 44, kShentsize = 46, kShnum = 48, kShstrndx = 50;
// Section header fields.
constexpr UINT32 kShName = 0, kShType = 4, kShAddr = 12, kShOffset = 16, kShSize = 20;
// Program header fields.
constexpr UINT32 kPhOffset = 4, kPhVaddr = 8;

BOOL Fail(UINT32 err) {
  SysSetLastError(err);
  SysDebugPrintf(DLL_DBG_FAIL, "__DllCheckElfHeader: returns FALSE (Last error = %#x)\n",
                 static_cast<unsigned>(err));
  return FALSE;
}

// [offset, offset + length) inside a file of `size` bytes.
bool Inside(UINT64 offset, UINT64 length, UINT32 size) {
  return offset <= size && length <= size - offset;
}

struct Shdr {
  UINT32 name, type, addr, offset, size;
};

Shdr SectionAt(const UINT8* f, UINT32 shoff, UINT32 shentsize, UINT32 i) {
  const UINT8* s = f + shoff + static_cast<UINT64>(i) * shentsize;
  return {Get32(s + kShName), Get32(s + kShType), Get32(s + kShAddr), Get32(s + kShOffset),
          Get32(s + kShSize)};
}

}  // namespace

BOOL __DllCheckElfHeader(const UINT8* f, UINT32 size) {
  if (!REQUIRE(f != NULL)) return FALSE;
  // The tests in their order; the identification is read only as far as
  // the file goes.
  if (size < 1 || f[0] != 0x7F) return Fail(DLLERR_ELF_MAGIC0);
  if (size < 4 || std::memcmp(f + 1, "ELF", 3) != 0) return Fail(DLLERR_ELF_MAGIC);
  if (size < DLL_ELF_HEADER_SIZE) return Fail(DLLERR_ELF_HEADER_BOUNDS);
  if (Get16(f + kType) != DLL_ELF_ET_EXEC) return Fail(DLLERR_ELF_TYPE);
  if (Get32(f + kEntry) == 0) return Fail(DLLERR_ELF_ENTRY);
  if (Get32(f + kPhoff) == 0) return Fail(DLLERR_ELF_PHOFF);
  if (Get32(f + kShoff) == 0) return Fail(DLLERR_ELF_SHOFF);
  if (Get16(f + kPhentsize) == 0) return Fail(DLLERR_ELF_PHENTSIZE);
  if (Get16(f + kPhnum) == 0) return Fail(DLLERR_ELF_PHNUM);
  if (Get16(f + kShentsize) == 0) return Fail(DLLERR_ELF_SHENTSIZE);
  if (Get16(f + kShnum) == 0) return Fail(DLLERR_ELF_SHNUM);
  if (Get16(f + kShstrndx) == 0) return Fail(DLLERR_ELF_SHSTRNDX);

  // 32-bit little-endian ARM: the only layout these fields are read in.
  if (f[kEiClass] != 1 || f[kEiData] != 1 || Get16(f + kMachine) != DLL_ELF_EM_ARM)
    return Fail(DLLERR_ELF_FORMAT);
  // Both tables inside the file, with entries large enough for the fields read.
  const UINT32 phoff = Get32(f + kPhoff), shoff = Get32(f + kShoff);
  const UINT32 phentsize = Get16(f + kPhentsize), shentsize = Get16(f + kShentsize);
  const UINT32 phnum = Get16(f + kPhnum), shnum = Get16(f + kShnum);
  if (phentsize < DLL_ELF_PHDR_SIZE || shentsize < DLL_ELF_SHDR_SIZE)
    return Fail(DLLERR_ELF_HEADER_BOUNDS);
  if (!Inside(phoff, static_cast<UINT64>(phnum) * phentsize, size) ||
      !Inside(shoff, static_cast<UINT64>(shnum) * shentsize, size))
    return Fail(DLLERR_ELF_HEADER_BOUNDS);
  if (Get16(f + kShstrndx) >= shnum) return Fail(DLLERR_ELF_HEADER_BOUNDS);
  // The first program header describes the loaded image: it starts in the file.
  if (Get32(f + phoff + kPhOffset) >= size) return Fail(DLLERR_ELF_HEADER_BOUNDS);
  return TRUE;
}

BOOL __DllSetPointers(const UINT8* f, UINT32 size, DllElfImage* pImage) {
  if (!REQUIRE(f != NULL && pImage != NULL)) return FALSE;
  std::memset(pImage, 0, sizeof *pImage);
  const UINT32 phoff = Get32(f + kPhoff), shoff = Get32(f + kShoff);
  const UINT32 shentsize = Get16(f + kShentsize), shnum = Get16(f + kShnum);
  const Shdr names = SectionAt(f, shoff, shentsize, Get16(f + kShstrndx));
  if (names.type == DLL_ELF_SHT_NOBITS || !Inside(names.offset, names.size, size))
    return Fail(DLLERR_ELF_SECTION_BOUNDS);
  const char* strtab = reinterpret_cast<const char*>(f + names.offset);

  struct Wanted {
    const char* name;
    DllElfSection* out;
  } wanted[] = {{"ER_RO", &pImage->ro}, {"ER_RW", &pImage->rw}, {"ZI", &pImage->zi}};
  for (UINT32 i = 0; i < shnum; ++i) {
    const Shdr s = SectionAt(f, shoff, shentsize, i);
    if (s.type != DLL_ELF_SHT_NOBITS && !Inside(s.offset, s.size, size))
      return Fail(DLLERR_ELF_SECTION_BOUNDS);
    // The name: inside the name table and ended there.
    if (s.name >= names.size || std::memchr(strtab + s.name, '\0', names.size - s.name) == nullptr)
      return Fail(DLLERR_ELF_SECTION_BOUNDS);
    for (Wanted& w : wanted) {
      if (w.out->present || std::strcmp(strtab + s.name, w.name) != 0) continue;
      *w.out = {TRUE, static_cast<int>(i), s.type, s.addr, s.offset, s.size};
    }
  }
  if (!pImage->ro.present) {
    SysSetLastError(DLLERR_ELF_NO_ER_RO);
    SysDebugPrintf(DLL_DBG_FAIL, "__DllSetPointers: ER_RO section is not found.\n");
    return FALSE;
  }
  pImage->fileSize = size;
  pImage->entry = Get32(f + 24);
  pImage->phOffset = Get32(f + phoff + kPhOffset);
  pImage->phVaddr = Get32(f + phoff + kPhVaddr);
  pImage->origStart = pImage->ro.addr - pImage->ro.offset;
  return TRUE;
}

BOOL __DllCheckZiPlace(const DllElfImage* pImage, UINT32 imageStart) {
  if (!REQUIRE(pImage != NULL)) return FALSE;
  const DllElfSection& zi = pImage->zi;
  const DllElfSection& rw = pImage->rw;
  if (!zi.present) return TRUE;
  const UINT64 imageEnd = static_cast<UINT64>(imageStart) + pImage->fileSize + zi.size;
  const bool afterRw = !rw.present || zi.addr >= rw.size;
  const bool inImage = zi.addr >= imageStart && static_cast<UINT64>(zi.addr) + zi.size <= imageEnd;
  if (afterRw && inImage) return TRUE;
  SysDebugPrintf(DLL_DBG_FAIL,
                 "__DllAllocRwZI: ZI addr is wrong (iZI=%d,iRW=%d,mpSHT[iZI].sh_addr=%d,"
                 "rwSize=%d).\n",
                 zi.index, rw.present ? rw.index : -1, static_cast<int>(zi.addr),
                 static_cast<int>(rw.size));
  SysSetLastError(DLLERR_ELF_ZI_ADDR);
  return FALSE;
}
