// The video codec kit's wrapper layers (VideoKitWrap.h): one interrupt
// semaphore and one deferred interrupt handler per layer while it is
// started. The handlers only release their semaphore, as the hardware's
// completion interrupt would.
#include "videokit/VideoKitWrap.h"

#include "chipkit/ChipKit.h"

namespace {

struct Layer {
  const char* name;
  Semaphore_t irq;
  Hisr_t hisr;
};

Layer gDwl{"DWL", nullptr, nullptr};
Layer gEwl{"EWL", nullptr, nullptr};
std::vector<std::string> gCalls;

void DwlHisr() {
  if (gDwl.irq != nullptr) OSSEMAPHORE_ReleaseDebug(gDwl.irq, __FILE__, __LINE__);
}
void EwlHisr() {
  if (gEwl.irq != nullptr) OSSEMAPHORE_ReleaseDebug(gEwl.irq, __FILE__, __LINE__);
}

void Start(Layer& l, HisrEntry_t hisr) {
  gCalls.push_back(std::string("Initialize") + l.name);
  if (l.irq == nullptr) l.irq = OSSEMAPHORE_CreateDebug(0, OSSUSPEND_FIFO, __FILE__, __LINE__);
  if (l.hisr == nullptr) l.hisr = OSHISR_CreateDebug(hisr, l.name, 1, 1024, __FILE__, __LINE__);
}

void Stop(Layer& l) {
  gCalls.push_back(std::string("Deinitialize") + l.name);
  if (l.hisr != nullptr) OSHISR_DestroyDebug(l.hisr, __FILE__, __LINE__);
  if (l.irq != nullptr) OSSEMAPHORE_DestroyDebug(l.irq, __FILE__, __LINE__);
  l.hisr = nullptr;
  l.irq = nullptr;
}

}  // namespace

void InitializeDWL() { Start(gDwl, DwlHisr); }
void InitializeEWL() { Start(gEwl, EwlHisr); }
void DeinitializeDWL() { Stop(gDwl); }
void DeinitializeEWL() { Stop(gEwl); }
bool VideoKitDwlActive() { return gDwl.irq != nullptr; }
bool VideoKitEwlActive() { return gEwl.irq != nullptr; }
std::vector<std::string> VideoKitWrapCalls() { return gCalls; }
void VideoKitWrapClear() { gCalls.clear(); }
