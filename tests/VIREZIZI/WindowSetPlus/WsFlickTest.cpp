// Tests of the flick model on the 240 x 320 screen (alignment unit 53, top
// speed 1,225, tail speed 126): the linear slow-down of a flick below the
// top speed, the slow tail, the one-pixel crawl of at most 42 frames, the
// fast flicks' friction and extra units in frames 8 to 19, mirrored
// directions, a flick that ends without a screen size, and the start
// velocities for wanted distances.
#include <gtest/gtest.h>

#include <vector>

#include "CWsFlickAnimation.h"
#include "Harness.h"

namespace {

// Every step until the flick answers 0 (at most `limit`).
std::vector<int> Drain(CWsFlickAnimation& f, int limit = 5000) {
  std::vector<int> steps;
  for (int i = 0; i < limit; ++i) {
    const int s = f.CalcNextMove();
    if (s == 0 && f.GetVelocity() == 0) break;
    steps.push_back(s);
  }
  return steps;
}

CWsFlickAnimation FlickScreen() {
  CWsFlickAnimation f;
  f.SetSizeInfo(240, 320, 40, 53);
  return f;
}

TEST(WsFlickModel, SlowFlickDeceleratesLinearlyThenCrawls) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              CWsFlickAnimation f = FlickScreen();
              EXPECT_EQ(53, f.GetAlignH());
              EXPECT_EQ(1225, f.GetMaxVelocity());
              f.InitFlickAmount(840);
              EXPECT_EQ(20, f.GetFriction());
              EXPECT_EQ(6, f.GetFrictionMin());
              EXPECT_EQ(126, f.GetVelocityMin());
              // Linear: 20 (= 840 / 42) less per frame down to the tail.
              std::vector<int> vel;
              for (int i = 0; i < 34; ++i) {
                vel.push_back(f.GetVelocity());
                // The step is the speed before the move (taken first: the
                // order in which a macro's arguments run is unspecified).
                const int move = f.CalcNextMove();
                EXPECT_EQ(vel.back() / 42, move);
              }
              for (int i = 1; i < 34; ++i) EXPECT_EQ(vel[i - 1] - 20, vel[i]) << i;
              EXPECT_EQ(160, f.GetVelocity());
              // Into the tail: 160 -> 140 -> 126, then 6 less per frame.
              EXPECT_EQ(3, f.CalcNextMove());
              EXPECT_EQ(140, f.GetVelocity());
              EXPECT_EQ(3, f.CalcNextMove());
              EXPECT_EQ(126, f.GetVelocity());
              EXPECT_EQ(6, f.GetFriction());
              const std::vector<int> rest = Drain(f);
              // 126 .. 84 in steps of 6 give 3, 2, 2, 2, 2, 2, 2, 2 px; at 78 the
              // crawl of one pixel a frame, 42 frames, then the end.
              std::vector<int> want = {3, 2, 2, 2, 2, 2, 2, 2};
              want.insert(want.end(), 42, 1);
              EXPECT_EQ(want, rest);
              EXPECT_EQ(42, f.GetSlowStopCount());
              EXPECT_EQ(0, f.CalcNextMove());
            }));
}

TEST(WsFlickModel, NegativeFlickMirrors) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              CWsFlickAnimation up = FlickScreen();
              CWsFlickAnimation down = FlickScreen();
              up.InitFlickAmount(840);
              down.InitFlickAmount(-840);
              const std::vector<int> a = Drain(up);
              const std::vector<int> b = Drain(down);
              TASK_ASSERT(ASSERT_EQ(a.size(), b.size()));
              for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(-a[i], b[i]) << i;
            }));
}

TEST(WsFlickModel, FastFlicksStartAtTopSpeed) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              CWsFlickAnimation f = FlickScreen();
              // Between one and two top speeds: less friction.
              f.InitFlickAmount(1800);
              EXPECT_EQ(1225, f.GetVelocity());
              EXPECT_EQ(1225 / (1800 * 84 / 1225 - 42), f.GetFriction());
              EXPECT_EQ(0, f.GetAccel());
              // Three top speeds: 3 extra alignment units in frames 8..19.
              f.InitFlickAmount(-3675);
              EXPECT_EQ(-1225, f.GetVelocity());
              EXPECT_EQ(-3, f.GetAccel());
              EXPECT_EQ(9, f.GetFriction());
              EXPECT_EQ(6, f.GetFrictionMin());
              std::vector<int> steps;
              std::vector<int> vel;
              for (int i = 0; i < 22; ++i) {
                vel.push_back(f.GetVelocity());
                steps.push_back(f.CalcNextMove());
              }
              for (int i = 0; i < 22; ++i) {
                const int extra = (i > 7 && i < 20) ? -3 * 53 : 0;
                EXPECT_EQ(vel[i] / 42 + extra, steps[i]) << i;
              }
              EXPECT_GT((int)Drain(f).size(), 0);
            }));
}

TEST(WsFlickModel, ZeroStopsAndNoSizeStillEnds) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              CWsFlickAnimation f = FlickScreen();
              f.InitFlickAmount(600);
              f.InitFlickAmount(0);
              EXPECT_EQ(0, f.CalcNextMove());
              // No screen size: no top speed and no tail, but the flick ends.
              CWsFlickAnimation bare;
              EXPECT_EQ(0, bare.EstimateInitVelocity(500));
              bare.InitFlickAmount(500);
              EXPECT_EQ(11, bare.GetFriction());
              EXPECT_EQ(1, bare.GetFrictionMin());
              const std::vector<int> steps = Drain(bare);
              EXPECT_LT(steps.size(), 200u);
              EXPECT_EQ(0, bare.GetVelocity());
            }));
}

TEST(WsFlickModel, StartVelocityForADistance) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              CWsFlickAnimation f = FlickScreen();
              struct Case {
                int dist;
                int vel;
              };
              // Dmax 29, V 1,218, U 636.
              const Case cases[] = {
                  {300, 600},   {-300, -600}, {1000, 1595},   {-1000, -1595},
                  {2000, 1218}, {5000, 6090}, {-5000, -6090}, {0, 0},
              };
              for (const Case& c : cases)
                EXPECT_EQ(c.vel, f.EstimateInitVelocity(c.dist)) << c.dist;
            }));
}

}  // namespace
