// Tests of the media-services host: task slots and identifiers, the
// message loop's replies, queue limits, one-shot timers, cookies, the
// allocator's traces, strings and conversions, and the substitutes that
// have a body.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitSerial.h"
#include "vmcs.h"

// Every substitute entry point of the media processor's runtime, listed
// here apart from the list that defines them, so that an entry dropped
// there fails to link here. Grouped by what the entry does.
// clang-format off
#define NOOP_ENTRIES(X) \
  X(filesys_diskchange_notify) \
  X(hostreq_rendertext) X(hostreq_configtext) X(hostreq_linkdata) X(hostreq_writemem_async) \
  X(hostreq_readmem_3d_async) X(hostreq_sync) X(hostreq_notify) \
  X(msgfifo_read) X(msgfifo_write_no_flush) X(msgfifo_cmd_reply) X(msgfifo_set_xid) \
  X(msgfifo_hisr_disable) X(msgfifo_start_service) X(msgfifo_hisr_callback) X(msgfifo_cmd_execute) \
  X(vclib_init) X(vclib_timer_init) X(vclib_timer_cancel) X(vclib_timer_reset) X(vclib_checksum) \
  X(vclib_save_vrf) X(vclib_restore_vrf) X(vclib_release_VRF) X(vclib_obtain_VRF) X(vclib_check_VRF) \
  X(vclib_restore_high_registers) X(vclib_save_high_registers) X(vc_InitVRF) X(vclib_dcache_flush) \
  X(vclib_memset2) X(malloc_init) \
  X(vmcs_benchmark_timer_start) X(vmcs_benchmark_timer_stop) \
  X(vc_calc_blur) X(vc_palette_lookup_yuv) X(vc_particle_render) X(vc_particle_update) \
  X(pageturn_execute) X(pageswirly_execute) X(pagerotate_execute) X(vc_distort) X(expand_range_16s) \
  X(contour_threshold) X(contour_threshold_inv) X(alpha_blt_block) X(alpha_blt_block_sub) \
  X(blocky_bitmask) X(blocky_bitmask2) X(blocky_shade) X(blocky_colourblock) X(blocky_fade) \
  X(blocky_munch) X(bend_phase_load) X(bend_phase_1) X(bend_phase_2) X(bend_phase_2a) \
  X(bend_phase_3) X(bend_phase_4) X(bend_phase_5) X(bend_phase_6) X(bend_phase_7) \
  X(bend_phase_test) X(bend_phase_dump) X(bend_filter_0) X(bend_filter_1) X(bend_filter_null) \
  X(bend_space_0) X(bend_space_1) X(bend_space_2) X(bend_space_3) X(bend_space_4) X(bend_block) \
  X(vcmaths_vec_atan2) \
  X(dma_memcpy) X(dma_memcpy2d_uncached) X(dma_transfer_setup_memcpy) X(dma_set_cs) \
  X(mulhd_uu) X(_mulhd_uu) X(_mulhd_su) \
  X(_nop) X(interface_execute_fn) X(dummy_logging_message) X(__LOG_START) X(__LOG_END) \
  X(P_YUV_MATRIX)
#define ZERO_ENTRIES(X) \
  X(filesys_register) X(filesys_deregister) X(filesys_diskchange_register) X(filesys_chdir) \
  X(filesys_errno) X(filesys_remove) X(filesys_inuse_register) X(msgfifo_read_bytes_available) \
  X(vclib_convert_yuv2rgb) X(vclib_convert_yuv2rgb_identity) X(vclib_convert_yuv2rgb_rotated) \
  X(vclib_convert_yuv2rgb_rotflip) X(vclib_textwrite)
#define REFUSED_ENTRIES(X) \
  X(hostreq_keyin) X(hostreq_accessurl) X(hostreq_displaydev) X(hostreq_readmem)
// clang-format on
#define DECLARE_VOID_(name) void name(...);
#define DECLARE_INT_(name) int name(...);
NOOP_ENTRIES(DECLARE_VOID_)
ZERO_ENTRIES(DECLARE_INT_)
REFUSED_ENTRIES(DECLARE_VOID_)
#undef DECLARE_VOID_
#undef DECLARE_INT_

namespace {

struct Seen {
  int self, sender, type;
  VMCS_PARAM_T p1, p2;
  KnTick tick;
};

std::vector<Seen> gSeen;
int gQuitResult = 1;

// Records every message; quits on M_QUIT with gQuitResult.
int Recorder(int self, int sender, int type, VMCS_PARAM_T p1, VMCS_PARAM_T p2) {
  gSeen.push_back({self, sender, type, p1, p2, KnGetTicks()});
  if (type == M_INIT) return 0;
  if (type == M_QUIT) return gQuitResult;
  return type == M_CMD_DONE ? 7 : 0;  // M_CMD_DONE ends the task with 7
}

std::vector<Seen> Of(int self) {
  std::vector<Seen> out;
  for (const Seen& s : gSeen)
    if (s.self == self) out.push_back(s);
  return out;
}

bool TraceHas(const std::string& text) {
  for (const std::string& l : KitSerialLines())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void RunVmcs(const std::function<void()>& body) {
  gSeen.clear();
  RunInKernel([&] {
    vmcs_init();
    body();
  });
}

}  // namespace

TEST(VmcsTasks, InitAndQuitAreAnsweredToTheirSender) {
  RunVmcs([] {
    const int client = vmcs_create_task(VMCS_NO_TASK, "client", 4096, 0, Recorder, 0, 0);
    ASSERT_GE(client, 0);
    const int server = vmcs_create_task(client, "server", 4096, 0, Recorder, 11, 22);
    ASSERT_GE(server, 0);
    KnSleep(1);
    // The server saw M_INIT from the client with the parameters; the client
    // got M_INIT_DONE with the handler's result.
    ASSERT_EQ(Of(server).size(), 1u);
    EXPECT_EQ(Of(server)[0].type, M_INIT);
    EXPECT_EQ(Of(server)[0].sender, client);
    EXPECT_EQ(Of(server)[0].p1, 11u);
    EXPECT_EQ(Of(server)[0].p2, 22u);
    ASSERT_EQ(Of(client).size(), 2u);
    EXPECT_EQ(Of(client)[1].type, M_INIT_DONE);
    EXPECT_EQ(Of(client)[1].sender, server);
    EXPECT_EQ(Of(client)[1].p1, 0u);

    gQuitResult = 5;
    EXPECT_EQ(vmcs_end_task(server, client), 0);
    EXPECT_FALSE(vmcs_task_running(server));
    const std::vector<Seen> s = Of(server);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].type, M_QUIT);
    EXPECT_EQ(s[1].p1, 0u);
    EXPECT_EQ(s[1].p2, (VMCS_PARAM_T)-1);
    const std::vector<Seen> c = Of(client);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2].type, M_QUIT_DONE);
    EXPECT_EQ(c[2].p1, 5u);
    // A task that is not running is only cleaned up.
    EXPECT_EQ(vmcs_end_task(server, client), 1);
    gQuitResult = 1;
    EXPECT_EQ(vmcs_end_task(client, VMCS_NO_TASK), 0);
    EXPECT_TRUE(TraceHas("VMCS_Create_Task: client SUCC, taskid:00000000\r\n"));
  });
}

TEST(VmcsTasks, ThirteenthTaskIsRefusedAndSlotsAreReusedWithNewIdentifiers) {
  RunVmcs([] {
    std::vector<int> ids;
    for (int i = 0; i < VMCS_MAX_TASKS; ++i) {
      ids.push_back(vmcs_create_task(VMCS_NO_TASK, "worker", 2048, 0, Recorder, 0, 0));
      EXPECT_EQ(vmcs_task_num_from_id(ids.back()), i);
    }
    EXPECT_EQ(vmcs_create_task(VMCS_NO_TASK, "extra", 2048, 0, Recorder, 0, 0), -1);
    EXPECT_TRUE(TraceHas("VMCS_Create_Task: extra FAIL\r\n"));

    // A task that ends by its own handler leaves its slot with its kernel
    // objects; the next task there gets the same low byte, new high bits.
    const size_t objects = KnLiveObjects();
    EXPECT_EQ(vmcs_queue_message(ids[3], VMCS_NO_TASK, M_CMD_DONE, 0, 0), 0);
    KnSleep(1);
    EXPECT_FALSE(vmcs_task_running(ids[3]));
    const int again = vmcs_create_task(VMCS_NO_TASK, "again", 2048, 0, Recorder, 0, 0);
    EXPECT_EQ(vmcs_task_num_from_id(again), 3);
    EXPECT_NE(again, ids[3]);
    EXPECT_EQ(again, (3 + 256 * VMCS_MAX_TASKS) & 0x7FFF);
    EXPECT_EQ(KnLiveObjects(), objects);
    // The old identifier no longer reaches the slot.
    EXPECT_EQ(vmcs_queue_message(ids[3], VMCS_NO_TASK, M_TOUCH, 0, 0), 1);
    EXPECT_EQ(vmcs_queue_message(again, VMCS_NO_TASK, M_TOUCH, 1, 2), 0);
    KnSleep(1);
    ASSERT_EQ(Of(again).size(), 2u);
    EXPECT_EQ(Of(again)[1].type, M_TOUCH);
    // The task named by the first 8 characters of the name.
    bool named = false;
    for (KnTask* t : KnListTasks())
      if (std::string(KnTaskName(t)) == "worker") named = true;
    EXPECT_TRUE(named);
  });
}

TEST(VmcsTasks, PostingRules) {
  RunVmcs([] {
    EXPECT_EQ(vmcs_queue_message(12, VMCS_NO_TASK, M_TOUCH, 0, 0), 1);  // slot 12: logged
    EXPECT_TRUE(TraceHas("vmcs assert @"));
    EXPECT_EQ(vmcs_queue_message(0, VMCS_NO_TASK, M_TOUCH, 0, 0), 1);  // nothing running
    EXPECT_EQ(vmcs_end_task(13, VMCS_NO_TASK), 1);

    // A task that does not get the CPU fills its queue: the first message
    // goes straight to the waiting task, then 166 fill the queue; the next
    // post gets the queue's error and the breakpoint trace.
    const int id = vmcs_create_task(VMCS_NO_TASK, "busy", 2048, 0, Recorder, 0, 0);
    KnSleep(1);
    const bool preempt = KnChangePreemption(false);
    int posted = 0, last = 0;
    for (int i = 0; i < 200 && last == 0; ++i) {
      last = vmcs_queue_message_hisr(id, VMCS_NO_TASK, M_TOUCH, (VMCS_PARAM_T)i, 0);
      if (last == 0) ++posted;
    }
    EXPECT_EQ(posted, VMCS_QUEUE_MESSAGES + 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(vmcs_queue_message(id, VMCS_NO_TASK, M_TOUCH, 0, 0), 2);
    EXPECT_TRUE(TraceHas("vmcs bkpt @"));
    KnChangePreemption(preempt);
    KnSleep(1);
    EXPECT_EQ(Of(id).size(), 2u + VMCS_QUEUE_MESSAGES);
    EXPECT_EQ(Of(id).back().p1, (VMCS_PARAM_T)VMCS_QUEUE_MESSAGES);
  });
}

TEST(VmcsTasks, CookiesOnePerSlot) {
  RunVmcs([] {
    const int a = vmcs_create_task(VMCS_NO_TASK, "a", 1024, 0, Recorder, 0, 0);
    const int b = vmcs_create_task(VMCS_NO_TASK, "b", 1024, 0, Recorder, 0, 0);
    vmcs_set_cookie(a, 0x1234);
    vmcs_set_cookie(b, 0xBEEF);
    EXPECT_EQ(vmcs_get_cookie(a), 0x1234u);
    EXPECT_EQ(vmcs_get_cookie(b), 0xBEEFu);
    KitSerialClear();
    // A wrong identifier for the slot is logged but still reaches the slot.
    EXPECT_EQ(vmcs_get_cookie(a + 256), 0x1234u);
    EXPECT_TRUE(TraceHas("vmcs assert @"));
    EXPECT_EQ(vmcs_get_cookie(12), 0u);
  });
}

TEST(VmcsTimers, OneShotPostsTimerMessageAndCanBeReplacedOrCancelled) {
  RunVmcs([] {
    const int id = vmcs_create_task(VMCS_NO_TASK, "timed", 2048, 0, Recorder, 0, 0);
    VMCS_TIMER_T timer;
    ASSERT_EQ(vmcs_create_timer(&timer), 0);
    KnSleep(2000);
    EXPECT_EQ(Of(id).size(), 1u);  // created disabled: nothing after its initial 1000 ticks

    const KnTick start = KnGetTicks();
    EXPECT_EQ(vmcs_schedule_timer(&timer, 100, id, 1, 2), 0);
    EXPECT_EQ(vmcs_schedule_timer(&timer, 300, id, 3, 4), 0);  // replaces the first
    KnSleep(1000);
    std::vector<Seen> s = Of(id);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1].type, M_TIMER);
    EXPECT_EQ(s[1].sender, VMCS_NO_TASK);
    EXPECT_EQ(s[1].p1, 3u);
    EXPECT_EQ(s[1].p2, 4u);
    EXPECT_EQ(s[1].tick - start, 300u);

    vmcs_schedule_timer(&timer, 50, id, 5, 6);
    vmcs_cancel_timer(&timer);
    KnSleep(500);
    EXPECT_EQ(Of(id).size(), 2u);
    const size_t objects = KnLiveObjects();
    vmcs_end_timer(&timer);
    EXPECT_EQ(KnLiveObjects(), objects - 1);
  });
}

TEST(VmcsMemory, AllocatorTracesAndFailures) {
  RunVmcs([] {
    KitSerialClear();
    void* a = malloc_priority(100, 32, 1, "display");
    uint8_t* z = static_cast<uint8_t*>(calloc_priority(64, 32, 9999, "comp data"));
    void* e = malloc_external(10);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(z[i], 0);
    const std::vector<std::string> lines = KitSerialLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "malloc: size = 100, caller: display \r\n");
    EXPECT_EQ(lines[1], "calloc: size = 64, caller: comp data \r\n");
    EXPECT_EQ(lines[2], "malloc: size = 10\r\n");
    bool named = false;
    for (const KitHeapBlock& b : KitHeapLiveList())
      if (b.file == "vmcs\\vmcs_dummy.c" && b.size == 100) named = true;
    EXPECT_TRUE(named);
    free_256bit(a);
    EXPECT_EQ(vclib_priorityfree(z), 0);
    free_256bit(e);

    KitHeapFailAllocation(1);
    EXPECT_EQ(malloc_priority(100, 32, 1, "refused"), nullptr);
    EXPECT_TRUE(TraceHas("vmcs assert @"));
  });
}

TEST(VmcsLog, AssertBreakpointAndMessageNames) {
  RunVmcs([] {
    KitSerialClear();
    vmcs_assert(1, 10, "x.c");
    vmcs_assert(0, 42, "dispman2\\dispman_update.c");
    vmcs_bkpt(7, "y.c");
    message_handler_logging("DS", M_SOCK_READY);
    message_handler_logging("DS", 53);
    const std::vector<std::string> lines = KitSerialLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "vmcs assert @42 in dispman2\\dispman_update.c\r\n");
    EXPECT_EQ(lines[1], "vmcs bkpt @7 in y.c\n");
    EXPECT_EQ(lines[2].rfind("DS: M_SOCK_READY ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[2].substr(lines[2].size() - 2), "\n\r");
    EXPECT_EQ(lines[3].rfind("DS: M_ERROR_MSG ", 0), 0u);
    EXPECT_EQ(lines[2].size(), lines[3].size());  // padded to one width
  });
}

TEST(VmcsStrings, CaseInsensitiveComparisons) {
  struct Case {
    const char *a, *b;
    int n, expected;  // n < 0: strcmpi
  };
  const Case cases[] = {
      {"abc", "ABD", -1, -1},    {"abcd", "abc", -1, 1}, {"abc", "abcd", -1, -1},
      {"HeLLo", "hello", -1, 0}, {"b", "A", -1, 1},      {"Abc", "abcdef", 10, 0},
      {"abc", "ab", 10, 0},      {"abX", "abY", 3, -1},  {"abX", "abY", 2, 0},
      {"Z", "a", 1, 1},
  };
  for (const Case& c : cases) {
    const int got = c.n < 0 ? strcmpi(c.a, c.b) : strincmp(c.a, c.b, c.n);
    EXPECT_EQ(got, c.expected) << c.a << " / " << c.b << " n=" << c.n;
  }
}

TEST(VmcsStrings, LongStrcmpiStopsAt1024AndTraces) {
  RunVmcs([] {
    KitSerialClear();
    const std::string a(1100, 'x'), b = std::string(1100, 'X');
    EXPECT_EQ(strcmpi(a.c_str(), b.c_str()), 0);
    EXPECT_TRUE(TraceHas("strcmpi too long:"));
    EXPECT_TRUE(TraceHas("vmcs assert @"));
  });
}

TEST(VmcsStrings, ReplaceSpaceEscapesAndCuts) {
  RunVmcs([] {
    EXPECT_STREQ(replace_space("/a b/c  d"), "/a\\ b/c\\ \\ d");
    KitSerialClear();
    const std::string longPath(300, 'p');
    EXPECT_EQ(std::string(replace_space(longPath.c_str())), std::string(255, 'p'));
    EXPECT_TRUE(TraceHas("vmcs assert @"));
    // An escape that would not fit is left out with its blank.
    const std::string edge = std::string(254, 'q') + " r";
    EXPECT_EQ(std::string(replace_space(edge.c_str())), std::string(254, 'q'));
  });
}

TEST(VmcsStrings, Utf8ToUtf16) {
  struct Case {
    std::vector<uint8_t> in;
    int capacity;
    std::vector<uint16_t> out;  // without the terminator
  };
  const Case cases[] = {
      {{0xF0, 0x9F, 0x98, 0x80}, 3, {0xD83D, 0xDE00}},
      {{0xF0, 0x9F, 0x98, 0x80}, 2, {}},
      {{'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, 10, {'A', 0xE9, 0x20AC}},
      {{'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, 3, {'A', 0xE9}},
      {{0x80, 'B'}, 10, {'B'}},                    // stray continuation byte skipped
      {{'C', 0xE2, 0x82}, 10, {'C'}},              // sequence past the end
      {{0xED, 0xA0, 0x80, 'D'}, 10, {'D'}},        // encoded surrogate dropped
      {{0xF4, 0x90, 0x80, 0x80, 'E'}, 10, {'E'}},  // above U+10FFFF dropped
  };
  for (const Case& c : cases) {
    std::string src(c.in.begin(), c.in.end());
    std::vector<uint16_t> dst(16, 0xAAAA);
    const int n = VMCS_UTF8ToUTF16(src.c_str(), c.capacity, dst.data());
    EXPECT_EQ(n, (int)c.out.size() + 1) << src;
    for (size_t i = 0; i < c.out.size(); ++i) EXPECT_EQ(dst[i], c.out[i]) << src << " @" << i;
    EXPECT_EQ(dst[c.out.size()], 0) << src;
  }
  // Sequences cut by the terminator, each in a block of exactly its own
  // size: the text ends there and nothing after the terminator is read.
  const std::vector<char> cut[] = {{'\xE2', 0}, {'\xF0', '\x9F', 0}, {'G', '\xF0', 0}};
  for (const std::vector<char>& text : cut) {
    const std::unique_ptr<char[]> block(new char[text.size()]);
    std::memcpy(block.get(), text.data(), text.size());
    std::vector<uint16_t> dst(4, 0xAAAA);
    const int n = VMCS_UTF8ToUTF16(block.get(), 4, dst.data());
    EXPECT_EQ(n, text[0] == 'G' ? 2 : 1);
    EXPECT_EQ(dst[n - 1], 0);
  }
  uint16_t untouched = 0xAAAA;
  EXPECT_EQ(VMCS_UTF8ToUTF16("x", 0, &untouched), 0);
  EXPECT_EQ(untouched, 0xAAAA);
}

TEST(VmcsStrings, Utf16ToUtf8) {
  struct Case {
    std::vector<uint16_t> in;
    int capacity;
    std::string out;
  };
  const Case cases[] = {
      {{0x20AC}, 3, ""},
      {{0x20AC}, 4, "\xE2\x82\xAC"},
      {{'a', 0xE9, 0x7FF}, 10, "a\xC3\xA9\xDF\xBF"},
      {{0xD83D, 0xDE00}, 5, "\xF0\x9F\x98\x80"},
      {{0xD83D, 0xDE00}, 4, ""},
      {{'x', 0xD83D}, 10, "x"},       // high surrogate as the last unit ends it
      {{0xD83D, 'y', 'z'}, 10, "z"},  // dropped together with the unit after it
      {{'p', 0, 'q'}, 10, "p"},       // a zero character ends it
  };
  for (const Case& c : cases) {
    char dst[16];
    std::memset(dst, 0x55, sizeof dst);
    const int n = VMCS_UTF16ToUTF8(c.in.data(), (int)c.in.size(), c.capacity, dst);
    EXPECT_EQ(n, (int)c.out.size());
    EXPECT_EQ(std::string(dst), c.out);
  }
  char none = 0x55;
  EXPECT_EQ(VMCS_UTF16ToUTF8(nullptr, 0, 0, &none), 0);
  EXPECT_EQ(none, 0x55);
}

// Each substitute answers as its group does: no effect, 0, or a logged
// check for the host requests this side does not serve.
TEST(VmcsSubstitutes, EveryEntryAnswersAsItsGroup) {
  RunVmcs([] {
    KitSerialClear();
#define CALL_(name) name();
    NOOP_ENTRIES(CALL_)
#undef CALL_
    EXPECT_FALSE(TraceHas("vmcs assert @"));
#define EXPECT_ZERO_(name) EXPECT_EQ(name(), 0) << #name;
    ZERO_ENTRIES(EXPECT_ZERO_)
#undef EXPECT_ZERO_
#define EXPECT_REFUSED_(name) \
  KitSerialClear();           \
  name();                     \
  EXPECT_TRUE(TraceHas("vmcs assert @")) << #name;
    REFUSED_ENTRIES(EXPECT_REFUSED_)
#undef EXPECT_REFUSED_
  });
}

TEST(VmcsSubstitutes, BitsMemoryAndFire) {
  EXPECT_EQ(_msb(0), -1);
  EXPECT_EQ(_msb(1), 0);
  EXPECT_EQ(_msb(0x80000000u), 31);
  EXPECT_EQ(_count(0xF0F0), 8);
  EXPECT_EQ(_count(0), 0);
  EXPECT_EQ(filesys_init(), 1);
  EXPECT_EQ(get_response_value(), 0);
  uint16_t words[5] = {};
  vclib_aligned_memset2(words, 0xABCD, 4);
  EXPECT_EQ(words[3], 0xABCD);
  EXPECT_EQ(words[4], 0);

  // Fire: an 18 x 18 neighbourhood of seeded bytes, each output the sum of
  // its eight neighbours divided by 8.
  constexpr int kPitch = 20;
  std::vector<uint8_t> src(kPitch * kPitch), dst(kPitch * kPitch, 0xEE);
  for (size_t i = 0; i < src.size(); ++i) src[i] = (uint8_t)(i * 37 + 11);
  vc_calc_fire(&src[kPitch + 1], &dst[kPitch + 1], kPitch);
  for (int y = 1; y <= 16; ++y)
    for (int x = 1; x <= 16; ++x) {
      int sum = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dy || dx) sum += src[(y + dy) * kPitch + x + dx];
      ASSERT_EQ(dst[y * kPitch + x], sum / 8) << x << "," << y;
    }
  EXPECT_EQ(dst[17 * kPitch + 17], 0xEE);  // nothing outside the strip
}
