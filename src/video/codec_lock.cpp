// The codec lock "MpgCdc_S": one counting semaphore of count 1, made the
// first time a module needs the hardware.
#include "chipkit/ChipKit.h"
#include "video_codec_module.h"

namespace {
Semaphore_t gCodecLock = nullptr;
}

void CODEC_Lock() {
  if (gCodecLock == nullptr) {
    gCodecLock = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
    OSSEMAPHORE_ChangeName(gCodecLock, "MpgCdc_S");
  }
  OSSEMAPHORE_ObtainDebug(gCodecLock, TICKS_FOREVER, __FILE__, __LINE__);
}

void CODEC_Unlock() {
  if (gCodecLock != nullptr) OSSEMAPHORE_ReleaseDebug(gCodecLock, __FILE__, __LINE__);
}
