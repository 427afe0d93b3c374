// Tests of the effect framework: the eased steps (the distances of the
// examples, the 20-frame cap, totals that never overshoot) and the fixed
// sine table against libm; effect handles (the wrap from 99 to 1 skipping
// handles still in use, a full table, kinds without an object); the
// element list; captures from a bitmap, from the last shown screen and from
// a main window's merged picture, with the current-picture buffer sized
// from the LCD; the dump switch of NV item 261 (nothing written for 0 or
// the default, the debug folder and a cap otherwise); the pause between
// frames in virtual time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CWsEffect.h"
#include "CWsMain.h"
#include "CWsWinSet.h"
#include "CWsWinSetEffect.h"
#include "FileMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "SysConfig.h"
#include "WmGrpInterfaceCIF.h"
#include "WsAccelInfo.h"
#include "WsTestRig.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;

// Every distance CWsLibCalcEffectGap hands out after the initialisation.
std::vector<int> Steps(int height, int frames) {
  std::vector<int> out;
  if (!CWsLibInitAccelInfo(height, frames, 0)) return out;
  int g = 0;
  while (CWsLibCalcEffectGap(height, frames, &g)) out.push_back(g);
  return out;
}

struct StepCase {
  int height;
  int frames;
  std::vector<int> steps;
};

TEST(WsEffectSteps, DistancesOfTheExamples) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              const StepCase cases[] = {
                  {100, 3, {50, 37, 13}},
                  {100, 6, {26, 24, 21, 16, 10, 3}},
                  {30, 2, {22, 8}},
                  {100, 1, {100}},
                  // A step that rounds to 0 stays 0 and the last frame takes the rest:
                  // the ten pixels are covered exactly, not twice.
                  {10, 6, {3, 2, 3, 1, 1, 0}},
                  {3, 6, {1, 1, 1, 0, 0, 0}},
                  {0, 4, {0, 0, 0, 0}},
              };
              for (const StepCase& c : cases) {
                EXPECT_EQ(c.steps, Steps(c.height, c.frames)) << c.height << " over " << c.frames;
                EXPECT_EQ(c.steps, Steps(-c.height, c.frames)) << -c.height << " over " << c.frames;
              }
            }));
}

TEST(WsEffectSteps, TwentyFiveFramesAreTwenty) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              const std::vector<int> twenty = Steps(320, 20);
              TASK_ASSERT(ASSERT_EQ(20u, twenty.size()));
              EXPECT_EQ(twenty, Steps(320, 25));
              const WsAccelInfo& info = CWsLibGetAccelInfo();
              EXPECT_EQ(320 / 25, info.coef);
            }));
}

TEST(WsEffectSteps, TotalsAreTheHeight) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              for (int h = 0; h <= 400; h += 7) {
                for (int f = 1; f <= 22; ++f) {
                  const std::vector<int> s = Steps(h, f);
                  TASK_ASSERT(ASSERT_EQ((size_t)std::min(f, 20), s.size()));
                  int sum = 0;
                  for (int v : s) {
                    EXPECT_GE(v, 0);
                    sum += v;
                  }
                  EXPECT_EQ(h, sum) << h << " over " << f;
                }
              }
            }));
}

TEST(WsEffectSteps, ZeroFramesKeepTheState) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              TASK_ASSERT(ASSERT_TRUE(CWsLibInitAccelInfo(100, 3, 0)));
              int g = 0;
              TASK_ASSERT(ASSERT_TRUE(CWsLibCalcEffectGap(100, 3, &g)));
              EXPECT_EQ(50, g);
              EXPECT_FALSE(CWsLibInitAccelInfo(100, 0, 0));
              EXPECT_FALSE(CWsLibInitAccelInfo(100, -2, 0));
              TASK_ASSERT(ASSERT_TRUE(CWsLibCalcEffectGap(100, 3, &g)));
              EXPECT_EQ(37, g);
              TASK_ASSERT(ASSERT_TRUE(CWsLibCalcEffectGap(100, 3, &g)));
              EXPECT_EQ(13, g);
              EXPECT_FALSE(CWsLibCalcEffectGap(100, 3, &g));
            }));
}

TEST(WsEffectSteps, SineTableMatchesLibm) {
  EXPECT_EQ(KN_STOP_IDLE, RunInKernel([] {
              for (int i = 0; i < WS_SIN_TABLE_SIZE; ++i) {
                const double v = 65535.0 * std::sin((double)i * M_PI / 180.0);
                EXPECT_EQ((UINT16)std::floor(v), FixedSinTable[i]) << i << " degrees";
              }
              EXPECT_EQ(1143, FixedSinTable[1]);
              EXPECT_EQ(2287, FixedSinTable[2]);
              EXPECT_EQ(65525, FixedSinTable[89]);
              EXPECT_EQ(65535, FixedSinTable[90]);
            }));
}

// ---- Handles ------------------------------------------------------------------------------

TEST(WsEffectHandles, WrapSkipsHandlesInUse) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsEffectManager* m = CWsEffectManager::GetInstance();
              // Handles 1..99 each with an object.
              for (int i = 1; i <= 99; ++i) {
                const HEffect h = m->GetNewEffectHandle();
                TASK_ASSERT(ASSERT_EQ(i, h));
                TASK_ASSERT(ASSERT_TRUE(m->RegisterEffectInstance(h, new CWsEffect())));
              }
              EXPECT_EQ(99, m->GetTotalHandleCount());
              // Every handle in use: no handle, nothing replaced.
              EXPECT_EQ(-1, m->GetNewEffectHandle());
              EXPECT_EQ(-1, m->CreateEffectHandle(WINDOW_EFFECT_FADE));
              CWsEffect* const p7 = m->GetEffectInstance(7);
              TASK_ASSERT(ASSERT_TRUE(m->DeleteEffectHandle(5)));
              TASK_ASSERT(ASSERT_TRUE(m->DeleteEffectHandle(42)));
              EXPECT_EQ(97, m->GetTotalHandleCount());
              // After 99 comes 1, which is live: the next free one is 5.
              EXPECT_EQ(5, m->GetNewEffectHandle());
              CWsEffect* const pNew = new CWsEffect();
              TASK_ASSERT(ASSERT_TRUE(m->RegisterEffectInstance(5, pNew)));
              EXPECT_EQ(pNew, m->GetEffectInstance(5));
              EXPECT_EQ(p7, m->GetEffectInstance(7));
              EXPECT_EQ(42, m->GetNewEffectHandle());
              m->RegisterEffectInstance(42, new CWsEffect());
              for (int i = 1; i <= 99; ++i) EXPECT_TRUE(m->DeleteEffectHandle(i)) << i;
              EXPECT_EQ(0, m->GetTotalHandleCount());
            }));
}

TEST(WsEffectHandles, RegisteredHandleKeepsItsObject) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsEffectManager* m = CWsEffectManager::GetInstance();
              const HEffect h = m->GetNewEffectHandle();
              CWsEffect* a = new CWsEffect();
              CWsEffect* b = new CWsEffect();
              TASK_ASSERT(ASSERT_TRUE(m->RegisterEffectInstance(h, a)));
              EXPECT_TRUE(m->RegisterEffectInstance(h, b));
              EXPECT_EQ(a, m->GetEffectInstance(h));
              delete b;
              EXPECT_TRUE(m->DeleteEffectHandle(h));
              EXPECT_EQ(nullptr, m->GetEffectInstance(h));
              EXPECT_FALSE(m->IsEffectHandleUsed(h));
            }));
}

TEST(WsEffectHandles, KindWithoutObjectCannotBeDeleted) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsEffectManager* m = CWsEffectManager::GetInstance();
              const HEffect h = m->CreateEffectHandle(WINDOW_EFFECT_ROTATE);
              EXPECT_EQ(1, h);
              EXPECT_EQ(nullptr, m->GetEffectInstance(h));
              EXPECT_TRUE(m->IsEffectHandleUsed(h));
              EXPECT_FALSE(m->DeleteEffectHandle(h));
              EXPECT_EQ(1u, WsLines("CWsEffectManager::DeleteEffectHandle : p_oEffect is NULL, "
                                    "return FALSE\n")
                                .size());
              EXPECT_TRUE(m->IsEffectHandleUsed(h));
              // A kind outside -1..40 is treated like one without a class.
              EXPECT_EQ(2, m->CreateEffectHandle((WsEffect)77));
              EXPECT_EQ(nullptr, m->GetEffectInstance(2));
            }));
}

TEST(WsEffectObject, DefaultsAndKindChecks) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsEffect e;
              EXPECT_EQ(-1, e.GetEffectError());
              EXPECT_EQ(6, e.GetEffectFrameCount());
              EXPECT_TRUE(e.ShowEffect());
              TASK_ASSERT(ASSERT_NE(nullptr, e.GetEffectElementInstance()));
              EXPECT_TRUE(e.SetEffectType(WINDOW_EFFECT_MAX));
              EXPECT_EQ(WINDOW_EFFECT_MAX, e.GetEffectType());
              EXPECT_FALSE(e.SetEffectType((WsEffect)41));
              EXPECT_FALSE(e.SetEffectElementNumber((WsEffect)-2));
              EXPECT_EQ(1u, WsLines("SetEffectType : EffectType is not available! n").size());
              EXPECT_EQ(1u,
                        WsLines("SetEffectElementNumber : EffectType is not available! n").size());
              EXPECT_EQ(1u, e.GetEffectElementNumber());
            }));
}

// ---- Element list and captures ------------------------------------------------------------

// A 16-bit bitmap over pixels the caller keeps.
WmBitmap EffectBitmap16(std::vector<COLOR>& px, int w, int h) {
  WmBitmap b;
  memset(&b, 0, sizeof(b));
  b.rectW = w;
  b.rectH = h;
  b.bitsPerPixel = 16;
  b.pBits = px.data();
  return b;
}

std::vector<COLOR> Pixels(const WsEffectElement* p) {
  const COLOR* px = static_cast<const COLOR*>(p->pBitmap->pBits);
  return std::vector<COLOR>(px, px + p->pBitmap->rectW * p->pBitmap->rectH);
}

TEST(WsEffectElements, ListOrderStartIndexAndLookUps) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsEffectElement list;
              EXPECT_EQ(-1, list.GetEffectElementLastIndex());
              EXPECT_EQ(nullptr, list.GetEffectElement(0));
              EXPECT_FALSE(list.SetEffectElementStartPosition(0, WmPoint{1, 2}));
              EXPECT_FALSE(list.SetEffectElementEndPosition(0, WmPoint{1, 2}));
              EXPECT_FALSE(list.AddEffectElement(nullptr));
              EXPECT_FALSE(list.SetEffectElementType(nullptr, ELEMENT_COMPONENT_0));

              std::vector<COLOR> px(8 * 4);
              for (size_t i = 0; i < px.size(); ++i) px[i] = (COLOR)(i * 0x0821);
              WmBitmap bm = EffectBitmap16(px, 8, 4);
              WsEffectElement* src = list.CreateEffectElementEx(&bm, WmRect{0, 0, 8, 4});
              WsEffectElement* dst = list.CreateEffectElementEx(&bm, WmRect{2, 1, 3, 2});
              TASK_ASSERT(ASSERT_NE(nullptr, src));
              TASK_ASSERT(ASSERT_NE(nullptr, dst));
              EXPECT_EQ(0, src->elementIndex);
              EXPECT_EQ(1, dst->elementIndex);
              EXPECT_EQ(1, list.GetEffectElementLastIndex());
              EXPECT_EQ(ELEMENT_COMPONENT_INVALD, dst->ElementType);
              EXPECT_EQ(2, dst->startPoint.x);
              EXPECT_EQ(1, dst->endPoint.y);
              EXPECT_EQ(16, dst->pBitmap->bitsPerPixel);
              EXPECT_TRUE(dst->pBitmap->bUseChromakey);
              EXPECT_EQ(0xF83Fu, dst->pBitmap->colorChromakey);
              EXPECT_EQ(px, Pixels(src));
              EXPECT_EQ((std::vector<COLOR>{px[10], px[11], px[12], px[18], px[19], px[20]}),
                        Pixels(dst));

              // Added without component 0: no source.
              EXPECT_TRUE(list.AddEffectElement(src));
              EXPECT_EQ(-1, list.GetEffectElementStartIndex());
              EXPECT_TRUE(list.RemoveEffectElement(src));
              EXPECT_TRUE(list.SetEffectElementType(src, ELEMENT_COMPONENT_0));
              EXPECT_EQ(ELEMENT_COMPONENT_0, list.GetEffectElementType(src));
              EXPECT_TRUE(list.AddEffectElement(src));
              EXPECT_EQ(0, list.GetEffectElementStartIndex());
              EXPECT_TRUE(list.AddEffectElement(dst));
              EXPECT_EQ(src, list.GetEffectElement(0));
              EXPECT_EQ(dst, list.GetEffectElement(1));
              // An unknown index answers the last listed element.
              EXPECT_EQ(dst, list.GetEffectElement(9));
              EXPECT_TRUE(list.SetEffectElementEndPosition(9, WmPoint{-5, 7}));
              EXPECT_EQ(-5, dst->endPoint.x);
              EXPECT_TRUE(list.SetEffectElementStartPosition(0, WmPoint{3, 4}));
              EXPECT_EQ(4, src->startPoint.y);
              // Removing leaves the element alive.
              EXPECT_TRUE(list.RemoveEffectElement(dst));
              EXPECT_EQ(src, list.GetEffectElement(1));
              EXPECT_EQ(1, list.GetEffectElementCount());
              list.DeleteEffectElement(dst);
              list.DeleteEffectElement(src);
              EXPECT_EQ(0, list.GetEffectElementCount());
            }));
}

TEST(WsEffectElements, FullListRefusesMore) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsEffectElement list;
              std::vector<COLOR> px(4, 0x1234);
              WmBitmap bm = EffectBitmap16(px, 2, 2);
              WsEffectElement* e = list.CreateEffectElementEx(&bm, WmRect{0, 0, 2, 2});
              TASK_ASSERT(ASSERT_NE(nullptr, e));
              for (int i = 0; i < WS_EFFECT_ELEMENT_MAX; ++i) EXPECT_TRUE(list.AddEffectElement(e));
              EXPECT_FALSE(list.AddEffectElement(e));
              for (int i = 0; i < WS_EFFECT_ELEMENT_MAX; ++i) list.RemoveEffectElement(e);
              EXPECT_EQ(0, list.GetEffectElementCount());
              list.DeleteEffectElement(e);
            }));
}

TEST(WsEffectElements, BadCapturesLeaveNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsEffectElement list;
              std::vector<COLOR> px(4, 0x1234);
              WmBitmap bm = EffectBitmap16(px, 2, 2);
              const int before = LiveHeapBlocks();
              // Entirely outside the bitmap.
              EXPECT_EQ(nullptr, list.CreateEffectElementEx(&bm, WmRect{5, 5, 2, 2}));
              EXPECT_EQ(1u, WsLines("CWsEffectElement::CreateEffectElementEx - _WmGrpGetBitmapEx "
                                    "return NULL\n")
                                .size());
              // A 32-bit bitmap cannot be cut into 16-bit pictures.
              bm.bitsPerPixel = 32;
              EXPECT_EQ(nullptr, list.CreateEffectElementEx(&bm, WmRect{0, 0, 1, 1}));
              // No such window.
              EXPECT_EQ(nullptr, list.CreateEffectElement(777, WmRect{0, 0, 10, 10}));
              EXPECT_EQ(
                  1u, WsLines("CWsEffectElement::CreateEffectElement - pWindow is NULL\n").size());
              capture::ExpectReports(ASSERTION_REQUIRE, "absRect.w > 0 && absRect.h > 0");
              EXPECT_EQ(nullptr, list.CreateEffectElementEx(&bm, WmRect{0, 0, 0, 3}));
              EXPECT_EQ(before, LiveHeapBlocks());
              EXPECT_EQ(-1, list.GetEffectElementLastIndex());
            }));
}

// Fills the screen through a screen GC and shows it.
void ShowScreen(COLOR background, COLOR box, const WmRect& r) {
  const HGC hGC = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
  TASK_ASSERT(ASSERT_NE(-1, hGC));
  WmDrawFilledRect(hGC, background, 0, 0, 240, 320);
  WmDrawFilledRect(hGC, box, r.x, r.y, r.w, r.h);
  TASK_ASSERT(ASSERT_TRUE(WmShowGC(hGC)));
  WmDeleteGC(hGC);
}

TEST(WsEffectElements, CaptureOfTheLastShownScreen) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ShowScreen(0x001F, 0xF800, WmRect{20, 30, 40, 50});
              TASK_ASSERT(ASSERT_EQ(0xF800, PanelPixel(20, 30)));
              CWsEffectElement list;
              // The whole LCD: taken without the current-picture buffer.
              WsEffectElement* whole = list.CreateEffectElementEx(nullptr, WmRect{0, 0, 240, 320});
              TASK_ASSERT(ASSERT_NE(nullptr, whole));
              EXPECT_EQ(nullptr, gpCurrentFrameBuffer);
              const std::vector<COLOR> all = Pixels(whole);
              EXPECT_EQ(PanelFrame(), all);
              // A part: through the buffer, which holds the LCD's size.
              WsEffectElement* part = list.CreateEffectElementEx(nullptr, WmRect{10, 25, 40, 10});
              TASK_ASSERT(ASSERT_NE(nullptr, part));
              TASK_ASSERT(ASSERT_NE(nullptr, gpCurrentFrameBuffer));
              EXPECT_EQ((UINT32)(gConfigParams.lcd[0].width * gConfigParams.lcd[0].height * 2),
                        gCurrentFrameBufferSize);
              const std::vector<COLOR> px = Pixels(part);
              for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 40; ++x)
                  TASK_ASSERT(ASSERT_EQ(PanelPixel(10 + x, 25 + y), px[y * 40 + x])
                              << x << "," << y);
              EXPECT_EQ(0x001F, px[0]);
              EXPECT_EQ(0xF800, px[5 * 40 + 10]);
              list.DeleteEffectElement(part);
              EXPECT_EQ(nullptr, gpCurrentFrameBuffer);
              list.DeleteEffectElement(whole);
            }));
}

TEST(WsEffectElements, CaptureOfAMainWindowsMergedPicture) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // The window core keeps blocks of a destroyed main window.
              harness::ExpectHeapBlocksLeft();
              CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_DISPLAY_DIRECTION, 0,
                                           0, 240, 320);
              TASK_ASSERT(ASSERT_NE(nullptr, m));
              const HWIN h = m->GetHandle();
              Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(h);
              CWsEffectElement list;
              WsEffectElement* e = list.CreateEffectElement(h, WmRect{0, 100, 240, 20});
              TASK_ASSERT(ASSERT_NE(nullptr, e));
              TASK_ASSERT(ASSERT_NE(nullptr, gpNextFrameBuffer));
              const std::vector<COLOR> px = Pixels(e);
              for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 240; x += 17)
                  TASK_ASSERT(ASSERT_EQ(PanelPixel(x, 100 + y), px[y * 240 + x]) << x << "," << y);
              list.DeleteEffectElement(e);
              EXPECT_EQ(nullptr, gpNextFrameBuffer);
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE));
            }));
}

// ---- Dumps ---------------------------------------------------------------------------------

// The file's bytes through the file manager; "<absent>" when it cannot be opened.
std::string ReadFile(const char* path) {
  const HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return "<absent>";
  std::string out;
  char buf[256];
  UINT32 got = 0;
  while (FmReadFile(h, buf, sizeof buf, &got) && got > 0) out.append(buf, got);
  FmCloseFile(h);
  return out;
}

bool Exists(const char* path) { return ReadFile(path) != "<absent>"; }

TEST(WsEffectDump, ZeroedOrDefaultNvWritesNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              for (INT32 v : {0, 1}) {
                TASK_ASSERT(ASSERT_TRUE(NvSetInt(NV_SI_SYSTEM_DEBUG_STATE, v)));
                EXPECT_FALSE(CWsLibIsEffectDumpEnabled());
                CWsEffectElement list;
                std::vector<COLOR> px(6 * 5, 0x4321);
                WmBitmap bm = EffectBitmap16(px, 6, 5);
                WsEffectElement* e = list.CreateEffectElementEx(&bm, WmRect{0, 0, 6, 5});
                TASK_ASSERT(ASSERT_NE(nullptr, e));
                list.DeleteEffectElement(e);
              }
              EXPECT_EQ(0, CWsLibGetEffectDumpCount());
              EXPECT_FALSE(Exists("/Media/Images/CreateEffectElement_Ex_6_5.raw"));
              EXPECT_FALSE(Exists("/Debug/CreateEffectElement_Ex_6_5.raw"));
            }));
}

TEST(WsEffectDump, DebugValueWritesRawPixelsIntoTheDebugFolder) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              TASK_ASSERT(ASSERT_TRUE(NvSetInt(NV_SI_SYSTEM_DEBUG_STATE, WS_EFFECT_DUMP_NV_VALUE)));
              CWsEffectElement list;
              std::vector<COLOR> px = {0x0102, 0xA0B0, 0xFFFF, 0x0000, 0x1234, 0xF83F};
              WmBitmap bm = EffectBitmap16(px, 3, 2);
              WsEffectElement* e = list.CreateEffectElementEx(&bm, WmRect{0, 0, 3, 2});
              TASK_ASSERT(ASSERT_NE(nullptr, e));
              list.DeleteEffectElement(e);
              EXPECT_EQ(1, CWsLibGetEffectDumpCount());
              const std::string raw = ReadFile("/Debug/CreateEffectElement_Ex_3_2.raw");
              const std::string want("\x02\x01\xB0\xA0\xFF\xFF\x00\x00\x34\x12\x3F\xF8", 12);
              EXPECT_EQ(want, raw);
              EXPECT_FALSE(Exists("/Media/Images/CreateEffectElement_Ex_3_2.raw"));
              // With an index.
              EXPECT_TRUE(CWmLibDispWriteBufferToFile(px.data(), 3, 2, "ShowEffect", 4));
              EXPECT_EQ(want, ReadFile("/Debug/4ShowEffect.raw"));
            }));
}

TEST(WsEffectDump, CappedAndChecked) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              std::vector<COLOR> px(4, 0x5555);
              EXPECT_FALSE(__DispWriteBufferToFile(nullptr, 2, 2, "x"));
              EXPECT_FALSE(__DispWriteBufferToFile(px.data(), -2, 2, "x"));
              EXPECT_FALSE(CWmLibDispWriteBufferToFile(px.data(), 2, 2, nullptr, 0));
              // Larger than a screen.
              EXPECT_FALSE(__DispWriteBufferToFile(px.data(), 240, 321, "x"));
              EXPECT_EQ(1u, WsLines("CWmLibDispWriteBufferToFile : Invalid Input Param \n").size());
              EXPECT_EQ(3u, WsLines("__DispWriteBufferToFile : Invalid Input Param \n").size());
              const std::string longName(300, 'a');
              EXPECT_FALSE(__DispWriteBufferToFile(px.data(), 2, 2, longName.c_str()));
              for (int i = 0; i < WS_EFFECT_DUMP_MAX_FILES; ++i)
                EXPECT_TRUE(CWmLibDispWriteBufferToFile(px.data(), 2, 2, "cap", i)) << i;
              EXPECT_FALSE(CWmLibDispWriteBufferToFile(px.data(), 2, 2, "cap", 99));
              EXPECT_FALSE(Exists("/Debug/99cap.raw"));
              EXPECT_EQ(WS_EFFECT_DUMP_MAX_FILES, CWsLibGetEffectDumpCount());
            }));
}

// ---- Pause -----------------------------------------------------------------------------------

TEST(WsEffectPause, BurnsVirtualTime) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              const UINT32 t0 = NowMs();
              // 12 units are 60,000 turns: 1.2 ms each, ten of them 12 ms.
              for (int i = 0; i < 10; ++i) EXPECT_EQ(12, CWmLibDelayEffectsAnimation(12));
              const UINT32 t1 = NowMs();
              EXPECT_GE(t1 - t0, 11u);
              EXPECT_LE(t1 - t0, 13u);
              EXPECT_EQ(0, __WsSetDelayEffectAnimation(0));
              EXPECT_EQ(t1, NowMs());
            }));
}

}  // namespace
