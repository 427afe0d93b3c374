// Code addresses of the host program in the target's terms: the program is
// the resident image, so a host code address is reported as the image's
// start plus the address the program was linked at. The symbol table that
// the build generates from the linked program (tools/csigen) uses the same
// numbers, so the crash report names host functions.
//
// The program's load bias is read once from the dynamic loader's list of
// loaded objects (its first entry is the program itself). Relies on the
// host C library only.
#include <link.h>

#include "SysCrash.h"

namespace {

struct ImageRange {
  uintptr_t bias = 0;
  uintptr_t low = 0;   // lowest address of the program's segments
  uintptr_t high = 0;  // end of the highest
  bool known = false;
};

int FirstObject(struct dl_phdr_info* info, size_t, void* data) {
  ImageRange* r = static_cast<ImageRange*>(data);
  r->bias = info->dlpi_addr;
  uintptr_t low = UINTPTR_MAX, high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    uintptr_t a = info->dlpi_addr + ph.p_vaddr;
    if (a < low) low = a;
    if (a + ph.p_memsz > high) high = a + ph.p_memsz;
  }
  r->low = low;
  r->high = high;
  r->known = high > low;
  return 1;  // the first object is the program
}

const ImageRange& Image() {
  static ImageRange range = [] {
    ImageRange r;
    dl_iterate_phdr(FirstObject, &r);
    return r;
  }();
  return range;
}

}  // namespace

UINT32 _SysCodeAddrToTarget(const void* hostCode) {
  const ImageRange& r = Image();
  const uintptr_t p = reinterpret_cast<uintptr_t>(hostCode);
  if (!r.known || p < r.low || p >= r.high) return 0;
  const uintptr_t linked = p - r.bias;
  if (linked > 0xFFFFFFFFu - SYS_IMAGE_BASE_ADDR) return 0;
  return SYS_IMAGE_BASE_ADDR + (UINT32)linked;
}
