// Multimedia power (multimedia_power.h): two reference-counted power
// domains over the peripheral clock-enable register, which both domains
// and other users share; each domain changes only its own bit, by
// read-modify-write under its own mutex.
#include "multimedia_power.h"

#include "board/BoardGpio.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitSerial.h"
#include "chipkit/KitSync.h"
#include "videokit/VideoKitWrap.h"

namespace {

// Null until multimedia_hw_initialize creates it. Take fails on a null mutex, so a power call made
// before start-up returns -1 and changes neither a count nor a register.
Mutex_t hantro_power_semaphore = nullptr;
uint32_t hantro_power_ref_cnt = 0;
Mutex_t isp_power_semaphore = nullptr;
uint32_t isp_power_ref_cnt = 0;

void SetBits(uint32_t address, uint32_t bits) {
  BoardRegWrite32(address, BoardRegRead32(address) | bits);
}
void ClearBits(uint32_t address, uint32_t bits) {
  BoardRegWrite32(address, BoardRegRead32(address) & ~bits);
}

// False covers both a missing mutex and a wait that ran out. The caller does not own the mutex
// then, so it must return without calling Give.
bool Take(Mutex_t m) {
  return m != nullptr &&
         OSMUTEX_ObtainDebug(m, MM_POWER_LOCK_TICKS, __FILE__, __LINE__) == OSSTATUS_SUCCESS;
}
OSStatus_t Give(Mutex_t m) { return OSMUTEX_ReleaseDebug(m, __FILE__, __LINE__); }

}  // namespace

int power_up_hantro_module() {
  if (!Take(hantro_power_semaphore)) return -1;
  // Only the first user touches the hardware: 0 -> 1 runs the sequence below, while 1 -> 2 goes
  // straight to Give.
  if (++hantro_power_ref_cnt == 1) {
    InitializeDWL();
    InitializeEWL();
    SetBits(SYSCFG_PERIPH_AHB_CLK_EN, SYSCFG_PERIPH_AHB_CLK_EN_VIDEO_CODEC);
    ClearBits(VIDEO_DEC_SWREG02, VIDEO_DEC_SWREG02_BIT);
    ClearBits(VIDEO_DEC_SWREG61, VIDEO_DEC_SWREG61_BIT);
    ClearBits(VIDEO_ENC_SWREG02, VIDEO_ENC_SWREG02_BIT);
  }
  return Give(hantro_power_semaphore) == OSSTATUS_SUCCESS ? 0 : -1;
}

int power_down_hantro_module() {
  if (!Take(hantro_power_semaphore)) return -1;
  // Tested before the decrement because the count is unsigned: 0 - 1 would wrap to 4294967295, and
  // the next power-up would bring it to 0 instead of 1 and leave the clock off.
  if (hantro_power_ref_cnt == 0) {
    SERIAL_TraceOutput("power_down_hantro_module Hantro already powered down!!\r\n");
    // This early exit has to release too, or other tasks would wait out the full 5000 ticks and
    // fail.
    Give(hantro_power_semaphore);
    return -1;
  }
  if (--hantro_power_ref_cnt == 0) {
    DeinitializeDWL();
    DeinitializeEWL();
    ClearBits(SYSCFG_PERIPH_AHB_CLK_EN, SYSCFG_PERIPH_AHB_CLK_EN_VIDEO_CODEC);
    SetBits(VIDEO_DEC_SWREG02, VIDEO_DEC_SWREG02_BIT);
    SetBits(VIDEO_DEC_SWREG61, VIDEO_DEC_SWREG61_BIT);
    SetBits(VIDEO_ENC_SWREG02, VIDEO_ENC_SWREG02_BIT);
  }
  return Give(hantro_power_semaphore) == OSSTATUS_SUCCESS ? 0 : -1;
}

int power_up_isp_module() {
  if (!Take(isp_power_semaphore)) return -1;
  if (++isp_power_ref_cnt == 1) {
    SetBits(SYSCFG_PERIPH_AHB_CLK_EN, SYSCFG_PERIPH_AHB_CLK_EN_ISP);
    // Slept with the mutex held, so a second task asking for the ISP cannot return before the
    // settle time is over.
    OSTASK_Sleep(MM_ISP_SETTLE_TICKS);
  }
  // Hands back the raw release status, unlike the codec pair, which maps it to 0 or -1; one
  // success test does not fit both domains.
  return (int)Give(isp_power_semaphore);
}

int power_down_isp_module() {
  if (!Take(isp_power_semaphore)) return -1;
  if (isp_power_ref_cnt == 0) {
    SERIAL_TraceOutput("power_down_isp_module ISP already powered down!!\r\n");
    Give(isp_power_semaphore);
    return -1;
  }
  if (--isp_power_ref_cnt == 0) {
    ClearBits(SYSCFG_PERIPH_AHB_CLK_EN, SYSCFG_PERIPH_AHB_CLK_EN_ISP);
    OSTASK_Sleep(MM_ISP_SETTLE_TICKS);
  }
  return (int)Give(isp_power_semaphore);
}

int multimedia_hw_initialize() {
  if (hantro_power_semaphore == nullptr) {
    // Preset to 1 so that the power-down below sees 1 -> 0 and really runs the off sequence. With
    // 0 it would only trace and return -1.
    hantro_power_ref_cnt = 1;
    hantro_power_semaphore = OSMUTEX_CreateDebug(OSSUSPEND_PRIORITY, __FILE__, __LINE__);
    if (hantro_power_semaphore == nullptr)
      __xassert("hantro_power_semaphore", "multimedia_power.c", __LINE__);
  }
  if (isp_power_semaphore == nullptr) {
    isp_power_ref_cnt = 1;
    isp_power_semaphore = OSMUTEX_CreateDebug(OSSUSPEND_PRIORITY, __FILE__, __LINE__);
    if (isp_power_semaphore == nullptr)
      __xassert("isp_power_semaphore", "multimedia_power.c", __LINE__);
  }
  // Whatever the boot left behind, both blocks end in their off state.
  power_down_hantro_module();
  // The results of both power-downs are ignored, so start-up reports 0 whatever they gave.
  power_down_isp_module();
  return 0;
}

int multimedia_initialize() { return multimedia_hw_initialize(); }

// An unknown block gives 0, which is also the codec's success value, so the result does not show
// that anything was switched.
int multimedia_hw_power_on(int which, int) {
  if (which == MM_POWER_VIDEO_CODEC) return power_up_hantro_module();
  if (which == MM_POWER_ISP) return power_up_isp_module();
  return 0;
}

int multimedia_hw_power_off(int which, int) {
  if (which == MM_POWER_VIDEO_CODEC) return power_down_hantro_module();
  if (which == MM_POWER_ISP) return power_down_isp_module();
  return 0;
}

// Read without the mutex: a snapshot that may have changed by the time the caller looks at it.
uint32_t multimedia_power_ref_count(int which) {
  return which == MM_POWER_VIDEO_CODEC ? hantro_power_ref_cnt
         : which == MM_POWER_ISP       ? isp_power_ref_cnt
                                       : 0;
}
