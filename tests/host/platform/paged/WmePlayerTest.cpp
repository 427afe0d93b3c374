// Tests of the vector-animation player stand-in's frame record: a player
// has no frame until its content draws one; the record then points at a
// copy of the frame with its size, follows the next frame, is cleared by an
// empty one, and is out of reach once the player is destroyed; unknown
// players are left alone.
#include <gtest/gtest.h>

#include <vector>

#include "Harness.h"
#include "paged/WmePlayer.h"

namespace {

TEST(WmePlayerFrame, RecordPointsAtACopyOfTheLastFrameWithItsSize) {
  RunInKernel([] {
    StandInWmeReset();
    const int32_t h = WmeCreateFlash(7, 0, 40, 240, 280, 1, "/a.swf", nullptr);
    TASK_ASSERT(ASSERT_NE(-1, h));
    WmeFlashInfo* info = WmeGetFlashInfo(h);
    TASK_ASSERT(ASSERT_NE(nullptr, info));
    EXPECT_EQ(nullptr, info->pFrame);
    EXPECT_EQ(0, info->frameW);
    EXPECT_EQ(0, info->frameH);
    std::vector<uint16_t> px(4 * 3);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (uint16_t)(0x1000 + i);
    StandInWmeSetFrame(h, px, 4, 3);
    TASK_ASSERT(ASSERT_NE(nullptr, info->pFrame));
    EXPECT_EQ(4, info->frameW);
    EXPECT_EQ(3, info->frameH);
    px[5] = 0xFFFF;  // the caller's pixels are not the record's
    EXPECT_EQ(0x1005, info->pFrame[5]);
    EXPECT_EQ(0x100B, info->pFrame[11]);
    // The next frame replaces it; an empty or short one clears it.
    StandInWmeSetFrame(h, std::vector<uint16_t>(2, 0x00F0), 2, 1);
    EXPECT_EQ(2, info->frameW);
    EXPECT_EQ(0x00F0, info->pFrame[1]);
    StandInWmeSetFrame(h, std::vector<uint16_t>(3, 0), 2, 2);
    EXPECT_EQ(nullptr, info->pFrame);
    EXPECT_EQ(0, info->frameH);
    StandInWmeSetFrame(h, px, 4, 3);
    StandInWmeSetFrame(h, {}, 0, 0);
    EXPECT_EQ(nullptr, info->pFrame);
    // SVG players keep theirs the same way.
    const int32_t s = WmeCreateSVG(7, 0, 0, 10, 10, 1, "/b.svg", nullptr);
    StandInWmeSetFrame(s, px, 4, 3);
    TASK_ASSERT(ASSERT_NE(nullptr, WmeGetSvgInfo(s)));
    EXPECT_EQ(0x1000, WmeGetSvgInfo(s)->pFrame[0]);
    EXPECT_EQ(nullptr, WmeGetFlashInfo(s));
    StandInWmeReset();
  });
}

TEST(WmePlayerFrame, UnknownAndDestroyedPlayersHaveNoFrame) {
  RunInKernel([] {
    StandInWmeReset();
    const std::vector<uint16_t> px(4, 0x1234);
    StandInWmeSetFrame(4242, px, 2, 2);
    EXPECT_EQ(nullptr, WmeGetFlashInfo(4242));
    const int32_t h = WmeCreateSVG(7, 0, 0, 10, 10, 1, "/b.svg", nullptr);
    StandInWmeSetFrame(h, px, 2, 2);
    EXPECT_NE(0, WmeDestroySVG(h));
    EXPECT_EQ(nullptr, WmeGetSvgInfo(h));
    StandInWmeSetFrame(h, px, 2, 2);  // ignored
    EXPECT_EQ(nullptr, WmeGetSvgInfo(h));
    StandInWmeReset();
  });
}

}  // namespace
