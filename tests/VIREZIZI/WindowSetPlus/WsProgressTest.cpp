// Tests of the progress bars: the fill width (its share of the track from
// the position's distance to the minimum, kept inside the track for an
// empty range and for positions outside the range), the range, step and
// text rules of the control, the drawn columns read back from the panel,
// and goldens of a plain and a texted bar.
#include <gtest/gtest.h>

#include <string>

#include "CWsMain.h"
#include "CWsProgress.h"
#include "CWsProgressControl.h"
#include "CWsProgressView.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmText.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

TEST(WsProgressFill, ShareOfTheTrackKeptInsideIt) {
  struct Row {
    INT32 min, max, pos, track, fill;
  };
  const Row rows[] = {
      {0, 100, 50, 200, 100},   // half way: 100 of 200 columns
      {0, 100, 100, 200, 200},  // at the maximum: the whole track
      {0, 100, 0, 200, 0},
      {0, 0, 0, 200, 0},  // empty range: no fill, no division
      {5, 5, 7, 200, 0},
      {0, 100, 500, 200, 200},   // beyond the maximum: never past the track
      {0, 100, -30, 200, 0},     // below the minimum: nothing
      {50, 150, 100, 200, 100},  // measured from the minimum
      {50, 150, 40, 200, 0},
      {0, 3, 1, 200, 66},                   // whole percent first: 33 % of 200
      {INT32_MIN, INT32_MAX, 0, 200, 100},  // no overflow on a huge range
      {10, 0, 5, 200, 0},                   // inverted range
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.min << ".." << r.max << " at " << r.pos);
    EXPECT_EQ(WsProgressFillWidth(r.min, r.max, r.pos, r.track), r.fill);
  }
}

TEST(WsProgressControl, RangePositionStepAndTexts) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsProgress* p = CWsProgress::Create(main, PROGRESS_STYLE_NORMAL, 0, 100, 214, 12);
              ASSERT_NE(p, nullptr);
              INT32 lo = -1, hi = -1;
              EXPECT_TRUE(p->GetRange(&lo, &hi));
              EXPECT_EQ(lo, 0);
              EXPECT_EQ(hi, 0);
              EXPECT_FALSE(p->SetRange(10, 5));  // refused, nothing stored
              EXPECT_TRUE(p->GetRange(&lo, &hi));
              EXPECT_EQ(hi, 0);
              EXPECT_TRUE(p->SetRange(0, 100));
              EXPECT_TRUE(p->SetPos(95));
              EXPECT_EQ(p->SetStep(10), 0);
              EXPECT_EQ(p->Step(), 10);
              EXPECT_EQ(p->GetPos(), 95);  // 105 would pass the maximum
              EXPECT_EQ(p->SetStep(5), 10);
              p->Step();
              EXPECT_EQ(p->GetPos(), 100);
              EXPECT_TRUE(p->SetPos(250));  // stored as given
              EXPECT_EQ(p->GetPos(), 250);

              MCHAR text[64] = {};
              WmConvert2PCode(text, sizeof(text), "left");
              EXPECT_TRUE(p->SetText(PROGRESS_TEXT_LEFT, text));  // not a texted bar
              MCHAR back[PROGRESS_TITLE_MAX] = {};
              EXPECT_TRUE(p->GetText(PROGRESS_TEXT_LEFT, back));
              EXPECT_EQ(back[0], 0);

              CWsProgress* t = CWsProgress::Create(main, PROGRESS_STYLE_TEXT, 0, 140, 214, 40);
              ASSERT_NE(t, nullptr);
              EXPECT_TRUE(t->SetText(PROGRESS_TEXT_LEFT, text));
              EXPECT_TRUE(t->GetText(PROGRESS_TEXT_LEFT, back));
              EXPECT_EQ(WmStrlen(back), 4);
              MCHAR fifty[PROGRESS_TITLE_MAX + 1] = {};
              for (int i = 0; i < PROGRESS_TITLE_MAX; ++i) fifty[i] = 'x';
              EXPECT_FALSE(t->SetText(PROGRESS_TEXT_RIGHT, fifty));
              fifty[PROGRESS_TITLE_MAX - 1] = 0;  // 49 characters fit
              EXPECT_TRUE(t->SetText(PROGRESS_TEXT_RIGHT, fifty));
              EXPECT_TRUE(t->SetText((WsProgressTextPos)7, text));  // unknown place: nothing
              // Key-phone colours are refused on the touch handset.
              EXPECT_FALSE(t->SetFGColorEx(0x1234, 50));
              EXPECT_TRUE(t->SetLeftTextColor(0xF800));
              EXPECT_EQ(t->GetProgressControl()->GetCustomizeColor(PROGRESS_COLOR_TEXT_LEFT),
                        0xF800);
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE));
            }));
}

// The bar's geometry: margins L and R, end width c, track W.
struct Track {
  int L, c, W, y;
};

Track TrackOf(const CWsProgress* p) {
  const int L = CWsShapeConfig::GetGlobalShape(WS_SHAPE_PROGRESS_LEFT_MARGIN);
  const int R = CWsShapeConfig::GetGlobalShape(WS_SHAPE_PROGRESS_RIGHT_MARGIN);
  const int c = 3, h = 8;  // the track pictures' end width and height
  const WmRect& r = p->GetWindowRect();
  return Track{L, c, r.w - (2 * c + L + R), r.h / 2 - h / 2 - 1};
}

// Columns of the fill colour on the bar's middle row of the panel.
int FilledColumns(const CWsProgress* p, COLOR fill) {
  const WmRect& a = p->GetAbsRect();
  const Track t = TrackOf(p);
  int n = 0;
  for (int x = 0; x < a.w; ++x)
    if (PanelPixel(a.x + x, a.y + t.y + 4) == fill) ++n;
  return n;
}

TEST(WsProgressDraw, HalfWayFillsHalfTheTrackAndTheEndsFollowTheRules) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              // Track of 200 columns: 214 - (2 x 3 + 4 + 4).
              CWsProgress* p = CWsProgress::Create(main, PROGRESS_STYLE_NORMAL, 10, 100, 214, 12);
              ASSERT_NE(p, nullptr);
              const Track t = TrackOf(p);
              ASSERT_EQ(t.W, 200);
              p->SetRange(0, 100);
              p->SetPos(50);
              Mgr()->_DrawWindow(p->GetHandle(), TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(p->GetHandle());
              const WmRect& a = p->GetAbsRect();
              const int row = a.y + t.y + 4;
              const COLOR fill = PanelPixel(a.x + t.L + t.c, row);
              const COLOR track = PanelPixel(a.x + t.L + t.c + 150, row);
              EXPECT_NE(fill, track);
              EXPECT_EQ(PanelPixel(a.x + t.L + t.c + 99, row), fill);
              EXPECT_EQ(PanelPixel(a.x + t.L + t.c + 100, row), track);
              EXPECT_EQ(FilledColumns(p, fill), 100 + 2);  // with the fill's left end
              // At the maximum the right end is drawn too.
              p->SetPos(100);
              Mgr()->_DrawWindow(p->GetHandle(), TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(p->GetHandle());
              EXPECT_EQ(FilledColumns(p, fill), 200 + 4);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/progress_full.png"));
              SnapPanel("progress_full");
            }));
}

TEST(WsProgressDraw, EmptyRangeAndPositionsOutsideTheRangeStayInsideTheTrack) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsProgress* p = CWsProgress::Create(main, PROGRESS_STYLE_NORMAL, 10, 100, 214, 12);
              ASSERT_NE(p, nullptr);
              const Track t = TrackOf(p);
              const WmRect& a = p->GetAbsRect();
              const int row = a.y + t.y + 4;
              // The screen right of the bar before any paint.
              const COLOR beyond = PanelPixel(a.x + a.w + 2, row);
              struct Case {
                INT32 min, max, pos, fill;
              };
              const Case cases[] = {{0, 0, 0, 0},     {0, 0, 40, 0},       {0, 100, 400, 204},
                                    {0, 100, -50, 0}, {50, 150, 100, 102}, {50, 150, 20, 0}};
              p->SetRange(0, 100);
              p->SetPos(50);
              Mgr()->_DrawWindow(p->GetHandle(), TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(p->GetHandle());
              const COLOR fill = PanelPixel(a.x + t.L + t.c, row);
              for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.pos);
                p->SetRange(c.min, c.max);
                p->SetPos(c.pos);
                Mgr()->_DrawWindow(p->GetHandle(), TRUE, __FILE__, __LINE__);
                Mgr()->ShowWindow(p->GetHandle());
                EXPECT_EQ(FilledColumns(p, fill), c.fill);
                // Nothing of the fill right of the track's right end.
                for (int x = t.L + 2 * t.c + t.W; x < a.w + 8; ++x)
                  EXPECT_NE(PanelPixel(a.x + x, row), fill) << "column " << x;
                EXPECT_EQ(PanelPixel(a.x + a.w + 2, row), beyond);
              }
            }));
}

TEST(WsProgressDraw, GoldenTextedBar) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              CWsProgress* p = CWsProgress::Create(main, PROGRESS_STYLE_TEXT, 0, 120, 240, 48);
              ASSERT_NE(p, nullptr);
              MCHAR left[64] = {}, right[64] = {}, centre[64] = {};
              WmConvert2PCode(left, sizeof(left), "00:42");
              WmConvert2PCode(right, sizeof(right), "A rather long right text");
              WmConvert2PCode(centre, sizeof(centre), "37%");
              p->SetText(PROGRESS_TEXT_LEFT, left);
              p->SetText(PROGRESS_TEXT_RIGHT, right);
              p->SetText(PROGRESS_TEXT_CENTER, centre);
              p->SetLeftTextColor(0xFFFF);
              p->SetRightTextColor(0xFFE0);
              p->SetCenterTextColor(0xF800);
              p->SetRange(0, 100);
              p->SetPos(37);
              Mgr()->_DrawWindow(p->GetHandle(), TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(p->GetHandle());
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/progress_text.png"));
              SnapPanel("progress_text");
            }));
}

}  // namespace
