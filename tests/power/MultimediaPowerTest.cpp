// Tests of multimedia power: the start-up's off state, the reference
// counts of both domains with the register changes only on the 0 -> 1 and
// 1 -> 0 transitions, the refused power-down and the wrapper layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "board/BoardGpio.h"
#include "chipkit/KitSerial.h"
#include "chipkit/KitTaskCtl.h"
#include "multimedia_power.h"
#include "videokit/VideoKitWrap.h"

namespace {

uint32_t Reg(uint32_t address) { return BoardRegRead32(address); }

// Off means the clock gate is closed and all three codec register bits are set; the polarity of
// those bits is the reverse of the clock's. This is not the negation of CodecOn(): with the clock
// off but one of the bits clear, both return false, so a half-done switch fails either check when
// it is expected true.
bool CodecOff() {
  return (Reg(SYSCFG_PERIPH_AHB_CLK_EN) & SYSCFG_PERIPH_AHB_CLK_EN_VIDEO_CODEC) == 0 &&
         (Reg(VIDEO_DEC_SWREG02) & VIDEO_DEC_SWREG02_BIT) != 0 &&
         (Reg(VIDEO_DEC_SWREG61) & VIDEO_DEC_SWREG61_BIT) != 0 &&
         (Reg(VIDEO_ENC_SWREG02) & VIDEO_ENC_SWREG02_BIT) != 0;
}
bool CodecOn() {
  return (Reg(SYSCFG_PERIPH_AHB_CLK_EN) & SYSCFG_PERIPH_AHB_CLK_EN_VIDEO_CODEC) != 0 &&
         (Reg(VIDEO_DEC_SWREG02) & VIDEO_DEC_SWREG02_BIT) == 0 &&
         (Reg(VIDEO_DEC_SWREG61) & VIDEO_DEC_SWREG61_BIT) == 0 &&
         (Reg(VIDEO_ENC_SWREG02) & VIDEO_ENC_SWREG02_BIT) == 0;
}
// One clock bit is the whole state checked for this domain, so a false result does mean off,
// unlike a false CodecOn().
bool IspOn() { return (Reg(SYSCFG_PERIPH_AHB_CLK_EN) & SYSCFG_PERIPH_AHB_CLK_EN_ISP) != 0; }

size_t Writes() {
  size_t n = 0;
  // Each comparison adds 0 or 1, so a trace line counts once. The total includes writes made
  // before the test's own steps; callers therefore compare two counts and never rely on the
  // absolute number.
  for (const std::string& l : BoardRegTrace()) n += l.find(" write ") != std::string::npos;
  return n;
}

}  // namespace

TEST(MultimediaPower, StartUpLeavesBothDomainsOffWhateverTheBootLeft) {
  RunInKernel([] {
    BoardGpioReset();
    // The boot left the clocks on and another user's bit set.
    BoardRegWrite32(SYSCFG_PERIPH_AHB_CLK_EN, 0x60000001u);
    EXPECT_EQ(multimedia_initialize(), 0);
    EXPECT_EQ(multimedia_power_ref_count(MM_POWER_VIDEO_CODEC), 0u);
    EXPECT_EQ(multimedia_power_ref_count(MM_POWER_ISP), 0u);
    EXPECT_TRUE(CodecOff());
    EXPECT_FALSE(IspOn());
    EXPECT_EQ(Reg(SYSCFG_PERIPH_AHB_CLK_EN) & 1u, 1u);  // the other user's bit kept
    // Only the release calls appear, with no initialisation before them: start-up reaches the off
    // state by going through the power-down path.
    EXPECT_EQ(VideoKitWrapCalls(),
              (std::vector<std::string>{"DeinitializeDWL", "DeinitializeEWL"}));
    // No complaint at start-up: the counts were 1, not 0.
    for (const std::string& l : KitSerialLines())
      EXPECT_EQ(l.find("already powered down"), std::string::npos) << l;
  });
}

TEST(MultimediaPower, VideoCodecCountsItsUsers) {
  RunInKernel([] {
    multimedia_initialize();
    // Start-up has already recorded its two release calls; dropping them lets the exact list
    // further down hold only this test's calls.
    VideoKitWrapClear();
    EXPECT_EQ(multimedia_hw_power_on(MM_POWER_VIDEO_CODEC, 0), 0);
    EXPECT_TRUE(CodecOn());
    EXPECT_TRUE(VideoKitDwlActive());
    EXPECT_TRUE(VideoKitEwlActive());
    // Taken after the first user's 0 -> 1 transition, so any later write would come from the
    // second user's request.
    const size_t writes = Writes();
    EXPECT_EQ(multimedia_hw_power_on(MM_POWER_VIDEO_CODEC, 0), 0);  // second user
    EXPECT_EQ(Writes(), writes);                                    // no hardware change
    EXPECT_EQ(multimedia_hw_power_off(MM_POWER_VIDEO_CODEC, 0), 0);
    EXPECT_TRUE(CodecOn());  // still held by the first user
    EXPECT_EQ(multimedia_hw_power_off(MM_POWER_VIDEO_CODEC, 0), 0);
    EXPECT_TRUE(CodecOff());
    EXPECT_FALSE(VideoKitDwlActive());
    // Two power-ons and two power-offs leave just one initialise and one release per wrapper,
    // because the inner pair (count 1 -> 2 -> 1) never reaches them.
    EXPECT_EQ(VideoKitWrapCalls(),
              (std::vector<std::string>{"InitializeDWL", "InitializeEWL", "DeinitializeDWL",
                                        "DeinitializeEWL"}));
    KitSerialClear();
    // One power-off too many: it is refused with -1 and the count stays at 0 instead of going
    // below it.
    EXPECT_EQ(multimedia_hw_power_off(MM_POWER_VIDEO_CODEC, 0), -1);
    EXPECT_EQ(multimedia_power_ref_count(MM_POWER_VIDEO_CODEC), 0u);
    EXPECT_EQ(
        KitSerialLines(),
        (std::vector<std::string>{"power_down_hantro_module Hantro already powered down!!\r\n"}));
    // The clock is set before the codec bits are cleared.
    multimedia_hw_power_on(MM_POWER_VIDEO_CODEC, 0);
    // Keeps each write from " write " on, dropping whatever the trace puts in front of it. The
    // count was 0 before the last power-on, so that call makes a real transition and its writes
    // end the list.
    std::vector<std::string> order;
    for (const std::string& l : BoardRegTrace())
      if (l.find(" write ") != std::string::npos) order.push_back(l.substr(l.find(" write ")));
    // Must stop the test here when it fails, since end() - 4 below is only valid with at least
    // four entries.
    ASSERT_GE(order.size(), 4u);
    const std::vector<std::string> last(order.end() - 4, order.end());
    // 18 characters cover " write " (7), the ten-character address and the space after it, so the
    // order of addresses is checked but not the values written.
    EXPECT_EQ(last[0].substr(0, 18), " write 0x088800e4 ");
    EXPECT_EQ(last[1].substr(0, 18), " write 0x081a0008 ");
    EXPECT_EQ(last[2].substr(0, 18), " write 0x081a00f4 ");
    EXPECT_EQ(last[3].substr(0, 18), " write 0x081a8008 ");
  });
}

TEST(MultimediaPower, IspAnswersTheReleaseResultAndSettles) {
  RunInKernel([] {
    multimedia_initialize();
    const KnTick start = KnGetTicks();
    EXPECT_EQ(multimedia_hw_power_on(MM_POWER_ISP, 0), 1);
    // The wait is part of the call itself: tick time moves on by exactly the settling time before
    // it returns.
    EXPECT_EQ(KnGetTicks() - start, MM_ISP_SETTLE_TICKS);
    EXPECT_TRUE(IspOn());
    EXPECT_FALSE(CodecOn());  // the domains are independent
    EXPECT_EQ(multimedia_hw_power_on(MM_POWER_ISP, 0), 1);
    EXPECT_EQ(KnGetTicks() - start, MM_ISP_SETTLE_TICKS);  // no transition, no settling
    EXPECT_EQ(multimedia_hw_power_off(MM_POWER_ISP, 0), 1);
    EXPECT_TRUE(IspOn());
    EXPECT_EQ(multimedia_hw_power_off(MM_POWER_ISP, 0), 1);
    EXPECT_FALSE(IspOn());
    EXPECT_EQ(multimedia_hw_power_off(MM_POWER_ISP, 0), -1);
    bool traced = false;
    // The serial output is not cleared in this test, so the line is searched for among the others
    // rather than compared with the whole log.
    for (const std::string& l : KitSerialLines())
      traced = traced || l == "power_down_isp_module ISP already powered down!!\r\n";
    EXPECT_TRUE(traced);
  });
}

TEST(MultimediaPower, OtherDomainsDoNothing) {
  RunInKernel([] {
    multimedia_initialize();
    const size_t writes = Writes();
    EXPECT_EQ(multimedia_hw_power_on(2, 0), 0);
    // A power-off with no power-on before it also answers 0 here, where the two real domains would
    // answer -1.
    EXPECT_EQ(multimedia_hw_power_off(2, 0), 0);
    EXPECT_EQ(multimedia_hw_power_on(-1, 0), 0);
    // The result 0 is also what a successful codec request returns, so the unchanged write count
    // is what shows that nothing was done.
    EXPECT_EQ(Writes(), writes);
  });
}

TEST(MultimediaPower, ConcurrentUsersAreSerialisedByTheDomainMutex) {
  RunInKernel([] {
    multimedia_initialize();
    // A second task asks while the first is settling the ISP clock with the
    // mutex held; it waits and then only counts.
    int second = 0;
    Task_t t = OSTASK_CreateWithArg(
        [](void* arg) { *static_cast<int*>(arg) = multimedia_hw_power_on(MM_POWER_ISP, 0); },
        &second, "IspUser", 50, 4096);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(multimedia_hw_power_on(MM_POWER_ISP, 0), 1);
    // Gives the other task time to finish. It writes its result through a pointer into this stack
    // frame, so it has to be done before the value is read and before the lambda returns.
    KnSleep(10);
    // The variable started at 0, so 1 shows both that the task ran and that its request succeeded.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(multimedia_power_ref_count(MM_POWER_ISP), 2u);
  });
}
