// Substitutes of the media processor's own runtime. The media code calls
// into its file system, host-request channel, message FIFO, vector-unit
// library, timers, effects and DMA engine; on the application processor
// none of these exist, so each entry point is provided here as a no-op or
// with the minimal behaviour its callers rely on, and the media code links
// and runs unchanged.
//
// The no-op entries take whatever arguments their callers pass (C-style
// variadic), since nothing on this side reads them.
//
// Relies on the chip kit's millisecond timer and vmcs_assert.
#include <cstring>

#include "chipkit/ChipKit.h"
#include "vmcs.h"

namespace {
constexpr const char* kFile = "vmcs\\vmcs_dummy.c";
constexpr int kFireStrip = 16;  // pixels a side of one fire step
}  // namespace

// Entry points without effect.
// clang-format off
#define VMCS_NOOP_LIST(X) \
  X(filesys_diskchange_notify) \
  X(hostreq_rendertext) \
  X(hostreq_configtext) \
  X(hostreq_linkdata) \
  X(hostreq_writemem_async) \
  X(hostreq_readmem_3d_async) \
  X(hostreq_sync) \
  X(hostreq_notify) \
  X(msgfifo_read) \
  X(msgfifo_write_no_flush) \
  X(msgfifo_cmd_reply) \
  X(msgfifo_set_xid) \
  X(msgfifo_start_service) \
  X(msgfifo_hisr_disable) \
  X(msgfifo_hisr_callback) \
  X(msgfifo_cmd_execute) \
  X(vclib_init) \
  X(vclib_timer_init) \
  X(vclib_timer_cancel) \
  X(vclib_timer_reset) \
  X(vclib_checksum) \
  X(vclib_save_vrf) \
  X(vclib_restore_vrf) \
  X(vclib_release_VRF) \
  X(vclib_obtain_VRF) \
  X(vclib_check_VRF) \
  X(vclib_save_high_registers) \
  X(vclib_restore_high_registers) \
  X(vc_InitVRF) \
  X(vclib_dcache_flush) \
  X(vclib_memset2) \
  X(malloc_init) \
  X(vmcs_benchmark_timer_start) \
  X(vmcs_benchmark_timer_stop) \
  X(vc_calc_blur) \
  X(vc_palette_lookup_yuv) \
  X(vc_particle_render) \
  X(vc_particle_update) \
  X(pageturn_execute) \
  X(pageswirly_execute) \
  X(pagerotate_execute) \
  X(vc_distort) \
  X(expand_range_16s) \
  X(contour_threshold) \
  X(contour_threshold_inv) \
  X(alpha_blt_block) \
  X(alpha_blt_block_sub) \
  X(blocky_bitmask) \
  X(blocky_bitmask2) \
  X(blocky_shade) \
  X(blocky_colourblock) \
  X(blocky_fade) \
  X(blocky_munch) \
  X(bend_phase_load) \
  X(bend_phase_1) \
  X(bend_phase_2) \
  X(bend_phase_2a) \
  X(bend_phase_3) \
  X(bend_phase_4) \
  X(bend_phase_5) \
  X(bend_phase_6) \
  X(bend_phase_7) \
  X(bend_phase_test) \
  X(bend_phase_dump) \
  X(bend_filter_0) \
  X(bend_filter_1) \
  X(bend_filter_null) \
  X(bend_space_0) \
  X(bend_space_1) \
  X(bend_space_2) \
  X(bend_space_3) \
  X(bend_space_4) \
  X(bend_block) \
  X(vcmaths_vec_atan2) \
  X(dma_memcpy) \
  X(dma_memcpy2d_uncached) \
  X(dma_transfer_setup_memcpy) \
  X(dma_set_cs) \
  X(mulhd_uu) \
  X(_mulhd_uu) \
  X(_mulhd_su) \
  X(_nop) \
  X(interface_execute_fn) \
  X(dummy_logging_message) \
  X(__LOG_START) \
  X(__LOG_END) \
  X(P_YUV_MATRIX)
// clang-format on
#define VMCS_NOOP_(name) \
  void name(...) {}
VMCS_NOOP_LIST(VMCS_NOOP_)
#undef VMCS_NOOP_

// Entry points that answer 0.
// clang-format off
#define VMCS_ZERO_LIST(X) \
  X(filesys_register) \
  X(filesys_deregister) \
  X(filesys_diskchange_register) \
  X(filesys_chdir) \
  X(filesys_errno) \
  X(filesys_remove) \
  X(filesys_inuse_register) \
  X(msgfifo_read_bytes_available) \
  X(vclib_convert_yuv2rgb) \
  X(vclib_convert_yuv2rgb_identity) \
  X(vclib_convert_yuv2rgb_rotated) \
  X(vclib_convert_yuv2rgb_rotflip) \
  X(vclib_textwrite)
// clang-format on
#define VMCS_ZERO_(name) \
  int name(...) { return 0; }
VMCS_ZERO_LIST(VMCS_ZERO_)
#undef VMCS_ZERO_

// Host requests the application processor does not serve: a logged check.
#define VMCS_REFUSED_LIST(X) \
  X(hostreq_keyin) X(hostreq_accessurl) X(hostreq_displaydev) X(hostreq_readmem)
#define VMCS_REFUSED_(name) \
  void name(...) { vmcs_assert(0, __LINE__, kFile); }
VMCS_REFUSED_LIST(VMCS_REFUSED_)
#undef VMCS_REFUSED_

int filesys_init() { return 1; }

void* vclib_memcpy(void* destination, const void* source, size_t count) {
  return std::memmove(destination, source, count);
}

void* vclib_memset(void* destination, int value, size_t count) {
  return std::memset(destination, value, count);
}

void vclib_aligned_memset2(uint16_t* destination, uint16_t value, int count) {
  for (int i = 0; i < count; ++i) destination[i] = value;
}

uint32_t _stc() { return TIMER_GetMilliSeconds(); }
uint32_t univ_getmicrosecs() { return TIMER_GetMilliSeconds(); }

int _count(uint32_t x) { return __builtin_popcount(x); }
int _msb(uint32_t x) { return x == 0 ? -1 : 31 - __builtin_clz(x); }

void vc_calc_fire(const uint8_t* source, uint8_t* destination, int pitch) {
  constexpr int kSide = kFireStrip + 2;
  uint8_t local[kSide][kSide];
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) local[y][x] = source[(y - 1) * pitch + (x - 1)];
  for (int y = 0; y < kFireStrip; ++y)
    for (int x = 0; x < kFireStrip; ++x) {
      int sum = 0;
      for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
          if (dy != 1 || dx != 1) sum += local[y + dy][x + dx];
      destination[y * pitch + x] = (uint8_t)(sum / 8);
    }
}
