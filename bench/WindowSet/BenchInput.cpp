// A key press to the panel updated, on the booted widget library (the
// widget test rig boots it): a list of 40 one-line items with the focus in
// a 240 x 320 main window. The key is a navigation key (VK_HP_DOWN, then
// VK_HP_UP, so the focus moves back and forth), injected as the input layer
// hands it to the event loop, and the time runs until the panel's update
// count has moved: routing, the list's handling, the redraw and the show,
// down to the panel. (A touch on the list reaches it without any panel
// update.)
//
// A touch to the panel updated: a finger put down and pressed on a button
// of the same main window (below the list), whose pressed look (another
// text colour) is drawn and shown at the press: the touch events as the
// touch device hands them on, the routing to the window under the point,
// the button's handling, its redraw and the show, down to the panel. The
// finger is lifted outside the timing, which brings the normal look back.
//
// The floor beside them in the same run: a plain event dispatch (the same
// injection of a key no window takes, the release of a key never pressed)
// plus one copy of the whole frame to the panel. After the run the ratios
// to the floor are printed (medians of the repetitions).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "CWsListCtrl.h"
#include "CWsListView.h"
#include "CWsMain.h"
#include "CWsPrimeButton.h"
#include "WsTestRig.h"
#include "graphics/WmTextObj.h"
#include "panel/Panel.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kItems = 40, kItemHeight = 24, kListY = 20;

// A one-line item: its text in the list's font.
class LineItem : public CWsListItemInterface {
 public:
  explicit LineItem(int i) : m_text(Wide("Contact " + std::to_string(i))) {}
  LineItem(const LineItem&) = default;
  LineItem& operator=(const LineItem&) = delete;
  CWsListItemInterface* Clone() override { return new LineItem(*this); }
  BOOL DrawItem(CWsListCtrl* pList, HGC hGC, WmRect& rc, WsListItemState, int) override {
    rc.h = kItemHeight;
    const HTEXT h = WmTextCreate(m_text.data(), -1, WM_SRC_DYNAMIC);
    if (h == -1) return FALSE;
    WmTextSetFont(h, pList->GetFont());
    WmTextSetFontFgColor(h, 0xFFFF);
    WmTextDisplay(hGC, rc.x + 4, rc.y + 4, rc.w - 8, kItemHeight - 8, h);
    WmTextDestroy(h);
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
  static std::vector<MCHAR> Wide(const std::string& s) {
    std::vector<MCHAR> out(s.begin(), s.end());
    out.push_back(0);
    return out;
  }
  std::vector<MCHAR> m_text;
};

// The button under the list: its place, and a point inside it.
constexpr int kButtonX = 20, kButtonY = 300, kButtonW = 120, kButtonH = 20;
constexpr INT16 kTapX = kButtonX + 30, kTapY = kButtonY + 10;

CWsListCtrl* gList = nullptr;
CWsListView* gView = nullptr;
std::vector<UINT16> gFrame(PANEL_PIXELS);

// Processes what the injection left queued until the panel has changed;
// false when it never did.
bool UntilPanelUpdated(uint64_t before) {
  for (int i = 0; i < 64 && PanelUpdateCount() == before; i++) {
    WmEvent e;
    if (!WmReceiveEvent(0, &e, nullptr)) break;
    WmProcessEvent(&e);
  }
  return PanelUpdateCount() != before;
}

void BM_KeyPressToPanel(benchmark::State& state) {
  bool down = true;
  for (auto _ : state) {
    const uint64_t before = PanelUpdateCount();
    const auto t0 = Clock::now();
    wstest::Key(EV_KEY_PRESSED, down ? VK_HP_DOWN : VK_HP_UP);
    const bool updated = UntilPanelUpdated(before);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    if (!updated) return state.SkipWithError("the key press did not reach the panel");
    state.PauseTiming();
    wstest::Key(EV_KEY_RELEASED, down ? VK_HP_DOWN : VK_HP_UP);
    UntilPanelUpdated(PanelUpdateCount());
    down = !down;
    state.ResumeTiming();
  }
}

void BM_TouchToPanel(benchmark::State& state) {
  for (auto _ : state) {
    const uint64_t before = PanelUpdateCount();
    wminput::Gesture g;
    const auto t0 = Clock::now();
    g.Down(kTapX, kTapY);
    g.Press(kTapX, kTapY);
    const bool updated = UntilPanelUpdated(before);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    if (!updated) return state.SkipWithError("the touch did not reach the panel");
    state.PauseTiming();
    const uint64_t pressed = PanelUpdateCount();
    g.Up(kTapX, kTapY);
    UntilPanelUpdated(pressed);
    state.ResumeTiming();
  }
}

// The floor: a key event no window takes, dispatched, plus one frame
// written to the panel.
void BM_FloorDispatchAndPanelCopy(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = Clock::now();
    wstest::Key(EV_KEY_RELEASED, VK_HP_CLEAR);
    PanelWriteRect(gFrame.data(), PANEL_WIDTH, 0, 0, PANEL_WIDTH, PANEL_HEIGHT);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}

void BM_DispatchAlone(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = Clock::now();
    wstest::Key(EV_KEY_RELEASED, VK_HP_CLEAR);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}

void BM_PanelCopyAlone(benchmark::State& state) {
  for (auto _ : state) {
    const auto t0 = Clock::now();
    PanelWriteRect(gFrame.data(), PANEL_WIDTH, 0, 0, PANEL_WIDTH, PANEL_HEIGHT);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}

FigureReporter* gReporter = nullptr;
bool gRan = false;

void Body() {
  CWsLibSetDefaultlValue();
  wstest::Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return;
  wstest::Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  wstest::Mgr()->ShowWindow(m->GetHandle());
  gList = CWsListCtrl::Create(m->GetHandle(), 0, 0, kListY, 240, 300 - kListY, nullptr);
  if (gList == nullptr) return;
  gView = new CWsListView(gList);
  gList->RegisterView(gView);
  for (int i = 0; i < kItems; i++) {
    LineItem item(i);
    gList->AddItem(&item);
  }
  CWsPrimeButton* button =
      CWsPrimeButton::Create(m->GetHandle(), kButtonX, kButtonY, kButtonW, kButtonH);
  if (button == nullptr) return;
  static const MCHAR kOk[] = {'O', 'K', 0};
  button->SetText(kOk);
  button->SetColor(__BUTTON_NORMAL_FG_COLOR, 0xFFFF);
  button->SetColor(BUTTON_PRESSED_FG_COLOR, 0xFFE0);
  wstest::Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  wstest::Mgr()->ShowWindow(m->GetHandle());
  wstest::Mgr()->_SetFocusWindow(gList->GetHandle(), __FILE__, __LINE__);
  wstest::Mgr()->_DrawWindow(gList->GetHandle(), TRUE, __FILE__, __LINE__);
  wstest::Mgr()->ShowWindow(gList->GetHandle());
  for (int i = 0; i < PANEL_PIXELS; i++) gFrame[(size_t)i] = (UINT16)(i * 31);
  benchmark::RunSpecifiedBenchmarks(gReporter);
  gRan = true;
  gList->RegisterView(nullptr);
  delete gView;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (auto* b :
       {benchmark::RegisterBenchmark("KeyPressToPanel", BM_KeyPressToPanel),
        benchmark::RegisterBenchmark("TouchToPanel", BM_TouchToPanel),
        benchmark::RegisterBenchmark("FloorDispatchAndPanelCopy", BM_FloorDispatchAndPanelCopy),
        benchmark::RegisterBenchmark("DispatchAlone", BM_DispatchAlone),
        benchmark::RegisterBenchmark("PanelCopyAlone", BM_PanelCopyAlone)})
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
  FigureReporter reporter;
  gReporter = &reporter;
  const KnStopReason stop = wstest::RunWidgetRig(Body);
  if (!gRan) {
    std::fprintf(stderr, "the input benchmark did not run (stop %d)\n", (int)stop);
    return 1;
  }
  const double floor = reporter.Ns("FloorDispatchAndPanelCopy");
  std::printf("\nmedians of %zu repetitions; floor (a plain dispatch and one panel copy) %.1f us\n",
              reporter.Count("FloorDispatchAndPanelCopy"), floor);
  for (const char* name : {"KeyPressToPanel", "TouchToPanel"})
    if (floor > 0 && reporter.Ns(name) > 0)
      std::printf("  %-16s %8.1f us, ratio to the floor %.1f\n", name, reporter.Ns(name),
                  reporter.Ns(name) / floor);
  std::printf("  (dispatch alone %.1f us, panel copy alone %.1f us)\n",
              reporter.Ns("DispatchAlone"), reporter.Ns("PanelCopyAlone"));
  benchmark::Shutdown();
  return 0;
}
