// Shared set-up of the decompressor tests (see DaderTestEnv.h).
#include "DaderTestEnv.h"

#include <cstdlib>
#include <cstring>

#include "Bml.h"
#include "BoardFlash.h"
#include "Capture.h"
#include "Harness.h"
#include "NandFlash.h"
#include "PlatformTask.h"

namespace dadertest {

void WriteFlash(UINT32 addr, const Bytes& data) { boardflash::Write(addr, data); }

void RunPlatform(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    body();
  });
}

void FlashBoard::SetUp() {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  chip_ = boardflash::MakeFormatted(/*bAllWritable=*/true);
  capture::Reset();
}

void FlashBoard::TearDown() {
  _DaderDDC_SetIo(nullptr);
  _DaderMRD_SetIo(nullptr);
}

MemFlash gMemFlash;

namespace {

INT32 MemRead(void* buf, UINT32 addr, UINT32 len) {
  MemFlash& f = gMemFlash;
  f.reads++;
  if (f.failReadAt > 0 && --f.failReadAt == 0) return -1;
  if (addr < f.base || addr - f.base > f.image.size() || len > f.image.size() - (addr - f.base))
    return -1;
  std::memcpy(buf, f.image.data() + (addr - f.base), len);
  return (INT32)len;
}
void* MemAllocC(UINT32 size) {
  MemFlash& f = gMemFlash;
  f.lastAllocSize = size;
  if (f.failAllocAt > 0 && --f.failAllocAt == 0) return nullptr;
  f.allocs++;
  return std::malloc(size);
}
void MemFreeC(void* p) {
  if (p != nullptr) gMemFlash.frees++;
  std::free(p);
}
void MemCopy(void* d, const void* s, UINT32 n) { std::memcpy(d, s, n); }

}  // namespace

const DaderImageIo kMemFlashIo = {MemRead, MemAllocC, MemFreeC, MemCopy};

void UseMemFlash(UINT32 base, const Bytes& image) {
  gMemFlash = MemFlash();
  gMemFlash.base = base;
  gMemFlash.image = image;
  _DaderDDC_SetIo(&kMemFlashIo);
  _DaderMRD_SetIo(&kMemFlashIo);
}

}  // namespace dadertest
