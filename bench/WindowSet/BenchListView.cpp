// One layout-and-draw pass of the general list view over 30 two-line
// items (the most one pass draws), on the booted widget library: the view
// lays the list out, creates its window context, clears the background and
// draws every item's two text lines with the list's font and its division
// line, then updates the scroll bar. Also the pass followed by the show
// that puts the list on the panel.
//
// Beside it in the same run, the peer: FreeType rendering the very same
// characters (both lines of all 30 items) from the same font file at the
// same pixel size with the graphics core's load flags, one glyph after the
// other. After the run the pass is printed against the 16.7 ms frame budget
// of 60 frames a second and both glyph rates side by side.
//
// The platform is booted as the widget tests boot it (the widget test rig);
// the whole benchmark run happens on its "Orvel" task.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "CWsListView.h"
#include "CWsMain.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"
#include "graphics/WmTextObj.h"

namespace {

constexpr int kItems = 30;
constexpr int kItemHeight = 10;  // 30 items fill the 300-pixel client area
constexpr double kFrameBudgetNs = 1e9 / 60.0;
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string Line1(int i) { return "Contact " + std::to_string(i); }
std::string Line2(int i) { return "+82 10 5550 " + std::to_string(1000 + i * 37); }

std::vector<MCHAR> Wide(const std::string& s) {
  std::vector<MCHAR> out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

// A two-line item: each line is a text object drawn with the list's font
// into half the item's height.
class TwoLineItem : public CWsListItemInterface {
 public:
  explicit TwoLineItem(int i) : m_line1(Wide(Line1(i))), m_line2(Wide(Line2(i))) {}
  TwoLineItem(const TwoLineItem&) = default;
  TwoLineItem& operator=(const TwoLineItem&) = delete;
  CWsListItemInterface* Clone() override { return new TwoLineItem(*this); }
  BOOL DrawItem(CWsListCtrl* pList, HGC hGC, WmRect& rc, WsListItemState, int) override {
    rc.h = kItemHeight;
    const std::vector<MCHAR>* lines[2] = {&m_line1, &m_line2};
    for (int i = 0; i < 2; i++) {
      const HTEXT h = WmTextCreate(lines[i]->data(), -1, WM_SRC_DYNAMIC);
      if (h == -1) return FALSE;
      WmTextSetFont(h, pList->GetFont());
      WmTextSetFontFgColor(h, 0xFFFF);
      WmTextDisplay(hGC, rc.x + 4, rc.y + i * (kItemHeight / 2), rc.w - 8, kItemHeight / 2, h);
      WmTextDestroy(h);
    }
    return TRUE;
  }
  int GetItemHeight() override { return kItemHeight; }
  BOOL SetCheckState(WsListExCheckStyle) override { return TRUE; }
  BOOL EnableItem(BOOL) override { return TRUE; }
  BOOL SetDisplayState(BOOL) override { return TRUE; }
  BOOL SetFocusableState(BOOL) override { return TRUE; }
  WsListExCheckStyle GetCheckState() override { return LISTEX_CHECK_OFF; }
  BOOL IsEnabled() override { return TRUE; }
  BOOL IsDisplayable() override { return TRUE; }
  BOOL IsFocusable() override { return TRUE; }
  BOOL SetAppInfo(void*) override { return TRUE; }
  void* GetAppInfo() override { return nullptr; }
  BOOL DeleteBitmapCache() override { return TRUE; }

 private:
  std::vector<MCHAR> m_line1;
  std::vector<MCHAR> m_line2;
};

CWsListCtrl* gList = nullptr;
CWsListView* gView = nullptr;
FT_Library gFt = nullptr;
FT_Face gFace = nullptr;
std::vector<MCHAR> gGlyphs;  // every character the pass draws, in order
int gFontPixels = 0;

void BM_ListPass(benchmark::State& state) {
  for (auto _ : state) {
    gView->SetStartItem2Draw(0);
    if (!gView->Draw() || gView->GetMaxItemCountInClientRect() != kItems)
      state.SkipWithError("the pass did not draw 30 items");
  }
  state.counters["glyphs_per_s"] = benchmark::Counter(
      double(state.iterations()) * double(gGlyphs.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListPass)->UseRealTime();

void BM_ListPassAndShow(benchmark::State& state) {
  // The list reaches past its main window's client area, so the window
  // core counts it as not visible: its screen rectangle is shown instead.
  const WmRect& a = gList->GetAbsRect();
  for (auto _ : state) {
    gView->SetStartItem2Draw(0);
    if (!gView->Draw() || !WmShowScreenRectArea(SCREEN_0, a.x, a.y, a.w, a.h))
      state.SkipWithError("pass failed");
  }
}
BENCHMARK(BM_ListPassAndShow)->UseRealTime();

// The peer: the same characters rendered by FreeType with the core's flags.
void BM_FreeTypeSameText(benchmark::State& state) {
  for (auto _ : state) {
    for (MCHAR ch : gGlyphs) {
      if (FT_Load_Char(gFace, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_NORMAL) != 0)
        state.SkipWithError("FreeType failed");
      benchmark::DoNotOptimize(gFace->glyph->bitmap.buffer);
    }
  }
  state.counters["glyphs_per_s"] = benchmark::Counter(
      double(state.iterations()) * double(gGlyphs.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FreeTypeSameText)->UseRealTime();

void PrintFigures(const FigureReporter& r) {
  const double pass = r.Ns("BM_ListPass"), show = r.Ns("BM_ListPassAndShow"),
               ft = r.Ns("BM_FreeTypeSameText");
  if (pass <= 0 || ft <= 0) return;
  const double n = double(gGlyphs.size());
  std::printf("\nlist view pass, %d two-line items (%zu glyphs, %d px font):\n", kItems,
              gGlyphs.size(), gFontPixels);
  std::printf("  layout and draw:            %8.1f us  (%.1f %% of the 16.7 ms frame budget)\n",
              pass / 1e3, 100.0 * pass / kFrameBudgetNs);
  if (show > 0)
    std::printf("  layout, draw and show:      %8.1f us  (%.1f %% of the frame budget)\n",
                show / 1e3, 100.0 * show / kFrameBudgetNs);
  std::printf("  FreeType, same glyphs:      %8.1f us\n", ft / 1e3);
  std::printf(
      "  glyph rate: pass %.0f glyphs/s, FreeType %.0f glyphs/s (pass / FreeType time "
      "%.2f)\n",
      n * 1e9 / pass, n * 1e9 / ft, pass / ft);
}

FigureReporter* gReporter = nullptr;
bool gRan = false;

void Body() {
  CWsLibSetDefaultlValue();
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return;
  wstest::Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  wstest::Mgr()->ShowWindow(m->GetHandle());
  gList = CWsListCtrl::Create(m->GetHandle(), LISTEX_STYLE_NOFOCUS, 0, 10, 240,
                              kItems * kItemHeight + 2, nullptr);
  if (gList == nullptr) return;
  gView = new CWsListView(gList);
  gList->RegisterView(gView);
  for (int i = 0; i < kItems; i++) {
    TwoLineItem item(i);
    gList->AddItem(&item);
    for (const std::string& s : {Line1(i), Line2(i)})
      for (char c : s) gGlyphs.push_back((MCHAR)c);
  }
  // The pixel size of the list's font: the core hands out one handle per size.
  const HFNT hFont = gList->GetFont();
  for (int px = 6; px <= 40 && gFontPixels == 0; px++)
    if (WmCreateFont(px, WM_FONT_REGULAR) == hFont) gFontPixels = px;
  if (gFontPixels == 0 || FT_Init_FreeType(&gFt) != 0 ||
      FT_New_Face(gFt, kFontFile, 0, &gFace) != 0 ||
      FT_Set_Pixel_Sizes(gFace, 0, (FT_UInt)gFontPixels) != 0) {
    std::fprintf(stderr, "no FreeType face for the list font\n");
    return;
  }
  benchmark::RunSpecifiedBenchmarks(gReporter);
  gRan = true;
  gList->RegisterView(nullptr);
  delete gView;
  FT_Done_Face(gFace);
  FT_Done_FreeType(gFt);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FigureReporter reporter;
  gReporter = &reporter;
  const KnStopReason stop = wstest::RunWidgetRig(Body);
  if (!gRan) {
    std::fprintf(stderr, "the list benchmark did not run (stop %d)\n", (int)stop);
    return 1;
  }
  PrintFigures(reporter);
  benchmark::Shutdown();
  return 0;
}
