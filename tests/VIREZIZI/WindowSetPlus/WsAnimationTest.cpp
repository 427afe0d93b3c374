// Tests of the animation window: ticks in virtual time (each scene up for
// its own duration, a duration of 0 ending the ticking), the frame drawn
// on the window's own notification after the application's listener saw
// it, the end notification with the last tick of the requested rounds and
// the ticking that goes on after it, pause, start and stop, synchronous
// play, a window destroyed from inside its notification, the creation
// requirements, and a chroma-keyed scene over the captured background
// against a golden.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CWsAnimation.h"
#include "CWsMain.h"
#include "CWsWinSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

constexpr COLOR kColors[] = {0xF800, 0x07E0, 0x001F};
constexpr int kSceneW = 20, kSceneH = 20;
// The window at (10, 40) of the main window, 40 x 40, the scenes at (5, 5).
constexpr int kAnimationX = 10, kY = 40, kPos = 5;

// Three solid scenes (the caller's pixels and bitmaps).
struct Scenes {
  std::vector<COLOR> px[3];
  WmBitmap bm[3];
  WsAniScene scenes[3];
  explicit Scenes(UINT32 d0 = 100, UINT32 d1 = 500, UINT32 d2 = 300) {
    const UINT32 d[3] = {d0, d1, d2};
    for (int i = 0; i < 3; ++i) {
      px[i].assign((size_t)kSceneW * kSceneH, kColors[i]);
      std::memset(&bm[i], 0, sizeof bm[i]);
      bm[i].rectW = kSceneW;
      bm[i].rectH = kSceneH;
      bm[i].bitsPerPixel = 16;
      bm[i].pBits = px[i].data();
      scenes[i] = WsAniScene{&bm[i], d[i]};
    }
  }
};

// Records the notifications of the window with the time and the colour the
// panel shows at the scene's place when the notification arrives (before
// the window's own listener draws).
class TickLog : public VEZU::CWmWindowEventAdaptor {
 public:
  struct Entry {
    UINT16 code;
    UINT32 ms;
  };
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    entries.push_back(Entry{event.notify.nType, NowMs()});
    if (destroyOnTick && event.notify.nType == ANIMATION_NOTIFY_PER_TIME) {
      destroyOnTick = false;
      WmManagerDestroyWindow(Mgr(), event.notify.hDestWindow, TRUE, FALSE);
      return TRUE;
    }
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }
  std::vector<UINT32> Times(UINT16 code) const {
    std::vector<UINT32> out;
    for (const Entry& e : entries)
      if (e.code == code) out.push_back(e.ms);
    return out;
  }
  std::vector<Entry> entries;
  bool destroyOnTick = false;
};

struct AnimationRig {
  HWIN main = -1;
  Scenes scenes;
  TickLog log;
  WsListenerVector listeners;
  CWsAnimation* ani = nullptr;
  explicit AnimationRig(UINT32 d0 = 100, UINT32 d1 = 500, UINT32 d2 = 300) : scenes(d0, d1, d2) {
    main = WidgetNewMain();
    listeners.push_back(&log);
    ani = CWsAnimation::Create(main, kAnimationX, kY, 40, 40, kPos, kPos, 0x0000, 0xF81F, 3,
                               scenes.scenes, SCREEN_0, &listeners);
  }
  // The panel at the middle of the scene.
  COLOR Shown() const {
    const WmRect& a = ani->GetAbsRect();
    return PanelPixel(a.x + kPos + kSceneW / 2, a.y + kPos + kSceneH / 2);
  }
  ~AnimationRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
};

TEST(WsAnimationTicks, EachSceneForItsDurationAndCloseWithTheLastRound) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              AnimationRig r;
              TASK_ASSERT(ASSERT_NE(nullptr, r.ani));
              EXPECT_EQ(3, r.ani->GetImageCount());
              EXPECT_TRUE(r.ani->SetRepeatCount(2));
              const UINT32 t0 = NowMs();
              EXPECT_TRUE(r.ani->Start(TRUE));
              EXPECT_EQ(ANIMATION_PLAYING, r.ani->GetStatus());
              // The first tick at once: scene 0 is on the panel.
              EXPECT_EQ(kColors[0], r.Shown());
              std::vector<COLOR> shown = {r.Shown()};
              const UINT32 gaps[] = {100, 500, 300, 100, 500, 300};
              for (UINT32 g : gaps) {
                AdvanceMs(g);
                shown.push_back(r.Shown());
              }
              std::vector<UINT32> ticks = r.log.Times(ANIMATION_NOTIFY_PER_TIME);
              TASK_ASSERT(ASSERT_EQ(7u, ticks.size()));
              const UINT32 want[] = {0, 100, 600, 900, 1000, 1500, 1800};
              // Within the clock's resolution (kernel ticks of 1/1024 s read as milliseconds).
              for (size_t i = 0; i < 7; ++i)
                EXPECT_NEAR((double)want[i], (double)(ticks[i] - t0), 2.0) << "tick " << i;
              // The end notification with the sixth tick, once.
              const std::vector<UINT32> close = r.log.Times(ANIMATION_NOTIFY_CLOSE);
              TASK_ASSERT(ASSERT_EQ(1u, close.size()));
              EXPECT_EQ(ticks[5], close[0]);
              EXPECT_EQ(2, r.ani->GetCurrentRepeatCount());
              // Scenes in order, the seventh tick the first scene again.
              const COLOR order[] = {kColors[0], kColors[1], kColors[2], kColors[0],
                                     kColors[1], kColors[2], kColors[0]};
              for (size_t i = 0; i < 7; ++i) EXPECT_EQ(order[i], shown[i]) << i;
              EXPECT_TRUE(r.ani->Stop());
              AdvanceMs(2000);
              EXPECT_EQ(7u, r.log.Times(ANIMATION_NOTIFY_PER_TIME).size());
            }));
}

TEST(WsAnimationTicks, ZeroDurationDrawsOneFrameAndStops) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              AnimationRig r(0, 100, 100);
              TASK_ASSERT(ASSERT_NE(nullptr, r.ani));
              EXPECT_TRUE(r.ani->Start(TRUE));
              AdvanceMs(1000);
              EXPECT_EQ(1u, r.log.Times(ANIMATION_NOTIFY_PER_TIME).size());
              EXPECT_EQ(kColors[0], r.Shown());
              EXPECT_EQ(1u, WsLines("OnDrawing-A:duration(0) -- bExtend(0) \n").size());
            }));
}

TEST(WsAnimationTicks, PauseKeepsRoundsStopStartsOver) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              AnimationRig r(100, 100, 100);
              TASK_ASSERT(ASSERT_NE(nullptr, r.ani));
              EXPECT_TRUE(r.ani->SetRepeatCount(5));
              EXPECT_TRUE(r.ani->Start(TRUE));
              AdvanceMs(350);  // ticks at 0, 100, 200, 300: a round and one scene
              EXPECT_EQ(4u, r.log.Times(ANIMATION_NOTIFY_PER_TIME).size());
              EXPECT_EQ(1, r.ani->GetCurrentRepeatCount());
              EXPECT_TRUE(r.ani->Pause());
              EXPECT_EQ(ANIMATION_PAUSED, r.ani->GetStatus());
              AdvanceMs(1000);
              EXPECT_EQ(4u, r.log.Times(ANIMATION_NOTIFY_PER_TIME).size());
              // Start after pause: rounds kept, the next scene (1) shown.
              EXPECT_TRUE(r.ani->Start(TRUE));
              EXPECT_EQ(1, r.ani->GetCurrentRepeatCount());
              EXPECT_EQ(kColors[1], r.Shown());
              EXPECT_TRUE(r.ani->Stop());
              EXPECT_EQ(ANIMATION_STOPPED, r.ani->GetStatus());
              EXPECT_EQ(0, r.ani->GetAnimationStep());
              EXPECT_FALSE(r.ani->Stop());  // the timer is gone
              // Start after stop: first scene, no rounds.
              EXPECT_TRUE(r.ani->Start(TRUE));
              EXPECT_EQ(0, r.ani->GetCurrentRepeatCount());
              EXPECT_EQ(kColors[0], r.Shown());
              EXPECT_TRUE(r.ani->Stop());
            }));
}

// A frame of a plain scene fills the window with its background colour
// before the scene is drawn: what the window showed before is gone around
// the scene.
TEST(WsAnimationDraw, APlainFrameFillsTheWindowFirst) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              AnimationRig r;
              TASK_ASSERT(ASSERT_NE(nullptr, r.ani));
              const HGC hGC = WmCreateWindowGC(r.ani->GetHandle());
              TASK_ASSERT(ASSERT_NE(-1, hGC));
              WmDrawFilledRect(hGC, 0xFFFF, 0, 0, 40, 40);
              WmShowGC(hGC);
              WmDeleteGC(hGC);
              const WmRect& a = r.ani->GetAbsRect();
              const int outsideX = a.x + kPos + kSceneW + 5, outsideY = a.y + kPos + kSceneH + 5;
              TASK_ASSERT(ASSERT_EQ(0xFFFF, PanelPixel(outsideX, outsideY)));
              EXPECT_TRUE(r.ani->Start(TRUE));
              EXPECT_EQ(kColors[0], r.Shown());
              EXPECT_EQ(0x0000, PanelPixel(outsideX, outsideY));
              EXPECT_TRUE(r.ani->Stop());
            }));
}

TEST(WsAnimationTicks, NotShownWithoutTheShowFlag) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              AnimationRig r;
              TASK_ASSERT(ASSERT_NE(nullptr, r.ani));
              const COLOR before = r.Shown();
              ClearPanelLog();
              EXPECT_TRUE(r.ani->Start(FALSE));
              AdvanceMs(100);
              EXPECT_EQ(2u, r.log.Times(ANIMATION_NOTIFY_PER_TIME).size());
              EXPECT_TRUE(PanelLog().empty());
              EXPECT_EQ(before, r.Shown());
              r.ani->Stop();
            }));
}

TEST(WsAnimationPlay, PlaysEverySceneAtOnceAndStops) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              AnimationRig r;
              TASK_ASSERT(ASSERT_NE(nullptr, r.ani));
              ClearPanelLog();
              const UINT32 t0 = NowMs();
              EXPECT_TRUE(r.ani->Play(0));
              EXPECT_TRUE(PanelLog().empty());
              EXPECT_TRUE(r.ani->Play(2));
              const std::vector<PanelUpdate> log = PanelLog();
              EXPECT_EQ(6u, log.size());
              EXPECT_EQ(t0, NowMs());
              EXPECT_EQ(kColors[2], r.Shown());
              EXPECT_EQ(ANIMATION_STOPPED, r.ani->GetStatus());
              EXPECT_EQ(0, r.ani->GetAnimationStep());
              EXPECT_TRUE(r.log.entries.empty());
            }));
}

TEST(WsAnimationTicks, WindowDestroyedInItsNotification) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              AnimationRig r;
              TASK_ASSERT(ASSERT_NE(nullptr, r.ani));
              const HWIN h = r.ani->GetHandle();
              EXPECT_TRUE(r.ani->Start(TRUE));
              r.log.destroyOnTick = true;
              AdvanceMs(100);
              EXPECT_FALSE(Mgr()->IsWindowValid(h));
              EXPECT_EQ(
                  1u,
                  WsLines("OnDrawing: This window handle was deleted by application!\n").size());
              AdvanceMs(2000);
              EXPECT_EQ(2u, r.log.Times(ANIMATION_NOTIFY_PER_TIME).size());
            }));
}

TEST(WsAnimationCreate, Requirements) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        const HWIN main = WidgetNewMain();
        Scenes s;
        capture::ExpectReports(ASSERTION_REQUIRE,
                               "pWindowManager->VerifyWindowInstance( hWinParent )");
        EXPECT_EQ(nullptr,
                  CWsAnimation::Create(777, 0, 0, 10, 10, 0, 0, 0, 0, 3, s.scenes, SCREEN_0));
        capture::ExpectReports(ASSERTION_REQUIRE, "!( w < 0 || h < 0 )");
        EXPECT_EQ(nullptr,
                  CWsAnimation::Create(main, 0, 0, -1, 10, 0, 0, 0, 0, 3, s.scenes, SCREEN_0));
        capture::ExpectReports(ASSERTION_REQUIRE, "!( sceneCount < 1 )");
        EXPECT_EQ(nullptr,
                  CWsAnimation::Create(main, 0, 0, 10, 10, 0, 0, 0, 0, 0, s.scenes, SCREEN_0));
        capture::ExpectReports(ASSERTION_REQUIRE, "pScenes");
        EXPECT_EQ(nullptr,
                  CWsAnimation::Create(main, 0, 0, 10, 10, 0, 0, 0, 0, 3, nullptr, SCREEN_0));
        capture::ExpectReports(ASSERTION_REQUIRE, "pScenesEx");
        EXPECT_EQ(nullptr, CWsAnimation::CreateEx(main, 0, 0, 10, 10, 0, 0, 3, nullptr, SCREEN_0));
        // A scene without pixels.
        s.bm[1].pBits = nullptr;
        EXPECT_EQ(nullptr,
                  CWsAnimation::Create(main, 0, 0, 10, 10, 0, 0, 0, 0, 3, s.scenes, SCREEN_0));
        s.bm[1].pBits = s.px[1].data();
        CWsAnimation* a =
            CWsAnimation::Create(main, 0, 0, 10, 10, 0, 0, 0, 0, 3, s.scenes, SCREEN_0);
        TASK_ASSERT(ASSERT_NE(nullptr, a));
        capture::ExpectReports(ASSERTION_REQUIRE, "!( repeat <= 0 )");
        EXPECT_FALSE(a->SetRepeatCount(0));
        capture::ExpectReports(ASSERTION_REQUIRE, "!( posX < 0 || posY < 0 )");
        EXPECT_FALSE(a->SetPosition(-1, 0));
        capture::ExpectReports(ASSERTION_REQUIRE, "pBitsPerPixel");
        EXPECT_FALSE(a->GetBitsPerPixel(nullptr));
        int bpp = 0;
        EXPECT_TRUE(a->GetBitsPerPixel(&bpp));
        EXPECT_EQ(16, bpp);
        EXPECT_EQ(1, a->GetRepeatCount());
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
      }));
}

TEST(WsAnimationDraw, KeyedSceneOverTheCapturedBackground) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(-1, main));
              // Something behind the window: a band across the main window.
              const HGC hGC = WmCreateWindowGC(main);
              WmDrawFilledRect(hGC, 0x7BEF, 0, 30, 240, 60);
              WmDrawFilledRect(hGC, 0xFFE0, 0, 60, 240, 10);
              WmShowGC(hGC);
              WmDeleteGC(hGC);
              // Extended scenes: a ring keyed with 0xF81F, drawn at (8, 8) and (16, 16).
              std::vector<COLOR> ring(24 * 24, 0xF81F);
              for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                  if (x < 4 || x >= 20 || y < 4 || y >= 20) ring[(size_t)y * 24 + x] = 0x001F;
              WmBitmap bm;
              std::memset(&bm, 0, sizeof bm);
              bm.rectW = 24;
              bm.rectH = 24;
              bm.bitsPerPixel = 16;
              bm.bUseChromakey = TRUE;
              bm.colorChromakey = 0xF81F;
              bm.pBits = ring.data();
              WsAniSceneEx scenes[2] = {{&bm, 100, 8, 8}, {&bm, 100, 16, 16}};
              CWsAnimation* a =
                  CWsAnimation::CreateEx(main, 20, 20, 60, 60, 0x0000, 0xF81F, 2, scenes, SCREEN_0);
              TASK_ASSERT(ASSERT_NE(nullptr, a));
              EXPECT_TRUE(a->Start(TRUE));
              AdvanceMs(100);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/animation_keyed_1.png"));
              EXPECT_TRUE(a->Stop());
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

}  // namespace
