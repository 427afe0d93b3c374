// Multimedia power: the chip's video codec block (hardware decoder,
// encoder and post-processor) and its camera image signal processor (ISP)
// switched on and off by reference count, so several users can hold a
// block powered at once; both are put into their off state at start-up.
//
// Each domain has a mutex (waiters in task-priority order) that serialises
// its count and its transitions; the hardware changes only on the
// transitions 0 -> 1 and 1 -> 0. Results: the video codec domain gives 0 on
// success, the ISP domain 1 (the result of releasing its mutex); both give
// -1 when the mutex is not obtained within 5000 ticks or a power-down finds
// the count at 0.
//
// Relies on the chip kit (mutexes, sleep, serial trace), the board's
// register bus and the video codec kit's wrapper layers.
#pragma once

#include <cstdint>

constexpr uint32_t SYSCFG_PERIPH_AHB_CLK_EN = 0x088800E4u;
constexpr uint32_t SYSCFG_PERIPH_AHB_CLK_EN_VIDEO_CODEC = 0x40000000u;
constexpr uint32_t SYSCFG_PERIPH_AHB_CLK_EN_ISP = 0x20000000u;
constexpr uint32_t VIDEO_DEC_SWREG02 = 0x081A0008u;
constexpr uint32_t VIDEO_DEC_SWREG02_BIT = 0x400u;
constexpr uint32_t VIDEO_DEC_SWREG61 = 0x081A00F4u;
constexpr uint32_t VIDEO_DEC_SWREG61_BIT = 0x100u;
constexpr uint32_t VIDEO_ENC_SWREG02 = 0x081A8008u;
constexpr uint32_t VIDEO_ENC_SWREG02_BIT = 0x10u;
constexpr uint32_t MM_POWER_LOCK_TICKS = 5000;  // longest wait for a domain's mutex
constexpr uint32_t MM_ISP_SETTLE_TICKS = 5;     // after the ISP clock changes

enum : int { MM_POWER_VIDEO_CODEC = 0, MM_POWER_ISP = 1 };

// Start-up: creates the two mutexes (a failure is fatal) and powers both
// domains down so that both counts end at 0. 0.
int multimedia_initialize();
int multimedia_hw_initialize();
// which: 0 the video codec block, 1 the ISP, anything else 0.
int multimedia_hw_power_on(int which, int reserved);
int multimedia_hw_power_off(int which, int reserved);

int power_up_hantro_module();
int power_down_hantro_module();
int power_up_isp_module();
int power_down_isp_module();

// The counts (tests and diagnostics).
uint32_t multimedia_power_ref_count(int which);
