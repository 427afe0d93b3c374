// Tests of the popup (CWsPopup) and its soft-key bar (CWsPopupSoftkey):
// creation checks and the added title style, the soft keys turned into
// notifications, the first-show sound, the client rectangle under the
// title band, the icon animation, the closing expose modes, the bar's
// buttons and lock picture, a touch on a button sent on as a soft key (not
// after a double press), the button layouts of every bar style, the
// keypad-lock faces, the main-style bar's background reset at each draw,
// and the drawn look (goldens).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CWsBalloonPopup.h"
#include "CWsMain.h"
#include "CWsPopup.h"
#include "CWsPopupSoftkey.h"
#include "CWsSimple.h"
#include "CWsTouchButton.h"
#include "CWsWinSet.h"
#include "DevKeypad.h"
#include "RsrcMgr.h"
#include "WsTestRig.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;

KnStopReason PopupRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    body();
  });
}

// A full-screen application main window, shown.
HWIN PopupNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  return m != nullptr ? m->GetHandle() : -1;
}

// A touch-screen main window of style `mainStyle`, drawn and shown, its
// client area then painted in one plain colour, so that what a popup does
// to the screen behind it shows.
constexpr COLOR kPopupMainColour = 0x3A9F;
HWIN PopupNewColouredMain(INT32 mainStyle) {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, mainStyle | MAIN_STYLE_DISPLAY_DIRECTION, 0,
                               0, 240, 320);
  if (m == nullptr) return -1;
  const HWIN h = m->GetHandle();
  Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
  const HGC hGC = WmCreateClientGC(h);
  const WmRect c = m->GetClientRect();
  WmDrawFilledRect(hGC, kPopupMainColour, 0, 0, c.w, c.h);
  WmDeleteGC(hGC);
  Mgr()->ShowWindow(h);
  return h;
}

// Draws and shows a popup alone over its main window.
void PopupDrawOver(CWsPopup* p) {
  Mgr()->_DrawWindow(p->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(p->GetHandle());
}

// How many panel pixels outside `r` (rows from `top` down) keep the main
// window's colour, and how many are black.
struct PopupOutside {
  int main = 0;
  int black = 0;
};
PopupOutside PopupCountOutside(const WmRect& r, int top) {
  PopupOutside n;
  const uint16_t* px = PanelFrameData();
  for (int y = top; y < 320; ++y)
    for (int x = 0; x < 240; ++x) {
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) continue;
      if (px[y * 240 + x] == kPopupMainColour) ++n.main;
      if (px[y * 240 + x] == 0) ++n.black;
    }
  return n;
}

void PopupDrawAll(HWIN hMain) {
  Mgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(hMain);
}

// Records the expose events a window receives.
class PopupExposeSpy : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Expose(WmState* pState, const WmEvent& event) override {
    exposes.push_back(event.expose);
    return VEZU::CWmWindowEventAdaptor::Expose(pState, event);
  }
  std::vector<WmExposeEvent> exposes;
};

WmEvent PopupKeyEvent(HWIN hDest, UINT16 code) {
  WmEvent e;
  std::memset(&e, 0, sizeof(e));
  e.key.type = EV_KEY_PRESSED;
  e.key.hDestWindow = hDest;
  e.key.keyCode = code;
  return e;
}

std::vector<UINT16> PopupCodes(const NotifySpy& spy) {
  std::vector<UINT16> v;
  for (const NotifyRecord& r : spy.records) v.push_back(r.code);
  return v;
}

}  // namespace

// Create refuses a style without a button style, a negative size and a
// parent that is no window; it adds the title band when no top style is
// given and keeps the caller's otherwise.
TEST(WsPopup, CreateChecksAndTheAddedTitleStyle) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              const HWIN hMain = PopupNewMain();
              ASSERT_NE(hMain, -1);
              capture::ExpectReports(ASSERTION_REQUIRE);
              EXPECT_EQ(CWsPopup::Create(hMain, POPUP_STYLE_NORMAL, 0, 0, 100, 100), nullptr);
              EXPECT_EQ(CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 0, -1, 100), nullptr);
              EXPECT_EQ(CWsPopup::Create(12345, POPUP_STYLE_BUTTON_ONE, 0, 0, 10, 10), nullptr);
              struct Case {
                INT32 style;
                INT32 expected;
              };
              const Case cases[] = {
                  {POPUP_STYLE_BUTTON_NONE, POPUP_STYLE_BUTTON_NONE | POPUP_STYLE_NORMAL_TITLE},
                  {POPUP_STYLE_BUTTON_TWO | POPUP_STYLE_NORMAL,
                   POPUP_STYLE_BUTTON_TWO | POPUP_STYLE_NORMAL},
                  {POPUP_STYLE_BUTTON_ONE | POPUP_STYLE_SETUP_WIZARD,
                   POPUP_STYLE_BUTTON_ONE | POPUP_STYLE_SETUP_WIZARD},
              };
              for (const Case& c : cases) {
                CWsPopup* p = CWsPopup::Create(hMain, c.style, 0, 0, 100, 100);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->GetWindowStyle(), c.expected);
                EXPECT_EQ(p->GetWindowType(), WINDOW_POPUP);
                WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
              }
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// The soft keys by button style: which key gives which notification, and
// which are swallowed without one; a disabled popup lets the key go on.
TEST(WsPopup, KeysBecomeNotificationsByButtonStyle) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              const HWIN hMain = PopupNewMain();
              ASSERT_NE(hMain, -1);
              struct Case {
                INT32 style;
                UINT16 key;
                int notify;  // -1: none
              };
              const Case cases[] = {
                  {POPUP_STYLE_BUTTON_ONE, VK_HP_OK, POPUP_NOTIFY_MID},
                  {POPUP_STYLE_BUTTON_ONE, VK_HP_LEFTEASY, -1},
                  {POPUP_STYLE_BUTTON_TWO, VK_HP_LEFTEASY, POPUP_NOTIFY_LEFT},
                  {POPUP_STYLE_BUTTON_TWO, VK_HP_CLEAR, POPUP_NOTIFY_RIGHT},
                  {POPUP_STYLE_BUTTON_TWO, VK_HP_RIGHTEASY, POPUP_NOTIFY_RIGHT},
                  {POPUP_STYLE_BUTTON_TWO, VK_HP_OK, -1},
                  {POPUP_STYLE_BUTTON_THREE, VK_HP_OK, POPUP_NOTIFY_MID},
                  {POPUP_STYLE_BUTTON_THREE, VK_HP_LEFTEASY, POPUP_NOTIFY_LEFT},
                  {POPUP_STYLE_BUTTON_FOUR, VK_HP_OK, -1},
                  {POPUP_STYLE_BUTTON_FOUR, VK_HP_LEFTEASY, -1},
                  {POPUP_STYLE_BUTTON_NONE, VK_HP_RIGHTEASY, -1},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "style " << c.style << " key " << c.key);
                NotifySpy spy;
                WsListenerVector app{&spy};
                CWsPopup* p = CWsPopup::Create(hMain, c.style, 0, 100, 200, 100, &app);
                ASSERT_NE(p, nullptr);
                const WmEvent e = PopupKeyEvent(p->GetHandle(), c.key);
                EXPECT_TRUE(p->KeyPressed(WindowSetState(), e));
                EXPECT_EQ(PopupCodes(spy), c.notify == -1 ? std::vector<UINT16>{}
                                                          : std::vector<UINT16>{(UINT16)c.notify});
                spy.records.clear();
                p->SetEnable(FALSE);
                EXPECT_FALSE(p->KeyPressed(WindowSetState(), e));
                EXPECT_TRUE(spy.records.empty());
                WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
              }
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// The effect sound of the icon style plays on the first show only; a
// sound style set by the caller replaces the confirm sound of styles 8 to
// 15; styles without a sound class and disabled sound play nothing.
TEST(WsPopup, FirstShowPlaysTheIconSoundOnce) {
  EXPECT_EQ(
      KN_STOP_IDLE, PopupRunRig([] {
        const HWIN hMain = PopupNewMain();
        ASSERT_NE(hMain, -1);
        struct Case {
          WsPopupIconStyle icon;
          int soundStyle;  // -1: none set
          BOOL bEnable;
          int effect;  // -1: no sound
        };
        const Case cases[] = {
            {POPUP_ICON_WARNING, -1, TRUE, APP_SND_EFFECT_WARNING},
            {POPUP_ICON_DIALOG, -1, TRUE, APP_SND_EFFECT_DIALOG},
            {POPUP_ICON_NONE_SOUND_ON, -1, TRUE, APP_SND_EFFECT_CONFIRM},
            {POPUP_ICON_NONE_SOUND_ON, POPUP_ICON_DIALOG_ALERT, TRUE, APP_SND_EFFECT_DIALOG_ALERT},
            {POPUP_ICON_ALARM_WAKEUP, -1, TRUE, APP_SND_EFFECT_CONFIRM},
            {POPUP_ICON_INFO, -1, TRUE, -1},
            {POPUP_ICON_NONE, -1, TRUE, -1},
            {POPUP_ICON_WARNING, -1, FALSE, -1},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(testing::Message() << "icon " << (int)c.icon);
          CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 100, 200, 100);
          ASSERT_NE(p, nullptr);
          ASSERT_TRUE(p->SetIconStyle(c.icon));
          if (c.soundStyle != -1) p->SetSoundStyle((WsPopupIconStyle)c.soundStyle);
          p->SetEnableSound(c.bEnable);
          AppSndRecordClear();
          WmEvent e;
          std::memset(&e, 0, sizeof(e));
          e.show.type = EV_SHOW;
          e.show.hDestWindow = p->GetHandle();
          p->Show(WindowSetState(), e);
          p->Show(WindowSetState(), e);
          std::vector<INT32> effects;
          for (const AppSndRecord& r : Sounds())
            if (r.call == APP_SND_CALL_PLAY_EFFECT_SOUND) effects.push_back(r.arg0);
          EXPECT_EQ(effects, c.effect == -1 ? std::vector<INT32>{} : std::vector<INT32>{c.effect});
          EXPECT_FALSE(p->IsFirstSound());
          p->StopIconAnimation();
          WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
        }
        WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
      }));
}

// The client rectangle starts under the title band: the title height with
// a title text or the title style, the shorter band without either; one
// or two touch buttons take their row off the bottom.
TEST(WsPopup, ClientRectangleUnderTheTitleBand) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              const HWIN hMain = PopupNewMain();
              ASSERT_NE(hMain, -1);
              CWsPopup* titled = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_NONE, 0, 0, 200, 150);
              CWsPopup* plain = CWsPopup::Create(
                  hMain, POPUP_STYLE_BUTTON_NONE | POPUP_STYLE_NORMAL, 0, 0, 200, 150);
              CWsPopup* twoKeys = CWsPopup::Create(
                  hMain, POPUP_STYLE_BUTTON_TWO | POPUP_STYLE_NORMAL, 0, 0, 200, 150);
              ASSERT_NE(titled, nullptr);
              ASSERT_NE(plain, nullptr);
              ASSERT_NE(twoKeys, nullptr);
              const INT32 titleH = WsGetShape(titled, WS_SHAPE_POPUP_TITLE_HEIGHT);
              const INT32 noTextH = WsGetShape(plain, WS_SHAPE_POPUP_TITLE_NO_TEXT_HEIGHT);
              EXPECT_EQ(titled->GetClientRect().y, titled->GetTopBorder() + titleH);
              EXPECT_EQ(plain->GetClientRect().y, plain->GetTopBorder() + noTextH);
              const MCHAR text[] = {'T', 'i', 't', 'l', 'e', 0};
              ASSERT_TRUE(plain->SetTitle(text));
              EXPECT_EQ(plain->GetClientRect().y, plain->GetTopBorder() + titleH);
              MCHAR back[8] = {};
              ASSERT_TRUE(plain->GetTitle(back));
              EXPECT_EQ(std::u16string((const char16_t*)back), u"Title");
              const INT32 row = WsGetShape(twoKeys, WS_SHAPE_POPUP_BUTTON_BITMAP_HEIGHT) +
                                2 * WsGetShape(twoKeys, WS_SHAPE_POPUP_BUTTON_BITMAP_MARGIN);
              const WmRect& w = twoKeys->GetWindowRect();
              EXPECT_EQ(twoKeys->GetClientRect().h,
                        w.h - twoKeys->GetTopBorder() - twoKeys->GetBottomBorder() - noTextH - row);
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// Default placement on the 240x320 screen, by handset kind and style, with
// the bar that goes with it (the bar keeps its own height): a touch popup
// is centred a little above the middle (y 0 when taller than the screen)
// with its bar inside its bottom edge; a key popup sits on the key bar area
// with its bar right under it, or, in the middle-in-horizontal look, is
// centred beside the vertical bar at the screen's right edge; a free-size
// popup keeps the caller's box. A layout reload then puts a popup at the
// bottom of the main window's client area and its bar by the touch rule on
// either kind of handset.
TEST(WsPopup, DefaultPlacementByHandsetAndStyle) {
  struct Case {
    const char* name;
    bool touch;
    INT32 style;
    WmRect given;
    WmRect placed;
    WmRect bar;
  };
  // The boxes the cases give, and the styles.
  const WmRect box{0, 0, 200, 100}, tall{0, 0, 200, 400}, small{10, 20, 100, 50};
  const INT32 one = POPUP_STYLE_BUTTON_ONE, two = POPUP_STYLE_BUTTON_TWO;
  const INT32 freeSize = one | POPUP_STYLE_FREESIZE;
  const INT32 middle = two | POPUP_STYLE_MIDDLE_IN_HORIZONTAL;
  const Case cases[] = {
      {"touch", true, one, box, {8, 98, 224, 100}, {8, 146, 224, 46}},
      {"touch taller than the screen", true, one, tall, {8, 0, 224, 400}, {8, 348, 224, 46}},
      {"touch free size", true, freeSize, small, small, {10, 18, 100, 46}},
      {"keys", false, two, box, {4, 174, 224, 100}, {4, 274, 224, 46}},
      {"keys middle in horizontal", false, middle, box, {-7, 110, 224, 100}, {240, 36, 0, 240}},
  };
  auto expectRect = [](const WmRect& got, const WmRect& want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
  };
  EXPECT_EQ(
      KN_STOP_IDLE, PopupRunRig([&] {
        for (const Case& c : cases) {
          SCOPED_TRACE(c.name);
          Mgr()->SetScreenMode(c.touch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
          const HWIN hMain = PopupNewMain();
          ASSERT_NE(hMain, -1);
          CWsPopup* p =
              CWsPopup::Create(hMain, c.style, c.given.x, c.given.y, c.given.w, c.given.h);
          ASSERT_NE(p, nullptr);
          expectRect(p->GetWindowRect(), c.placed);
          ASSERT_NE(p->GetSoftkeyWinow(), nullptr);
          expectRect(p->GetSoftkeyWinow()->GetWindowRect(), c.bar);
          if (!(c.style & POPUP_STYLE_FREESIZE)) {
            const INT32 mainH = Mgr()->GetWindow(hMain)->GetClientRect().h;
            ASSERT_TRUE(p->OnReloadLayout());
            const WmRect r = p->GetWindowRect();
            expectRect(r, WmRect{c.placed.x, mainH - c.placed.h, 224, c.placed.h});
            expectRect(p->GetSoftkeyWinow()->GetWindowRect(), WmRect{r.x, r.y + r.h - 52, r.w, 46});
          }
          WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
        }
      }));
}

// A touch popup drawn over its main window blocks touches outside itself;
// allowing background touches again and then withdrawing them removes the
// blocking areas, and a popup that allows them from the start registers
// none.
TEST(WsPopup, BackgroundTouchesAndTheBlockingAreas) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              const HWIN hMain = PopupNewColouredMain(MAIN_STYLE_NORMAL);
              ASSERT_NE(hMain, -1);
              CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 0, 200, 100);
              ASSERT_NE(p, nullptr);
              PopupDrawOver(p);
              EXPECT_EQ(Mgr()->GetTouchAreaWindow(SCREEN_0), p->GetHandle());
              EXPECT_FALSE(Mgr()->CheckTouchArea(SCREEN_0, 2, 2));
              EXPECT_TRUE(p->SetBgTouchEnable(TRUE));
              EXPECT_EQ(Mgr()->GetTouchAreaWindow(SCREEN_0), p->GetHandle());
              EXPECT_TRUE(p->SetBgTouchEnable(FALSE));
              EXPECT_FALSE(p->GetBgTouchEnable());
              EXPECT_NE(Mgr()->GetTouchAreaWindow(SCREEN_0), p->GetHandle());
              EXPECT_TRUE(Mgr()->CheckTouchArea(SCREEN_0, 2, 2));
              WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);

              CWsPopup* open = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 0, 200, 100);
              ASSERT_NE(open, nullptr);
              EXPECT_TRUE(open->SetBgTouchEnable(TRUE));
              PopupDrawOver(open);
              EXPECT_NE(Mgr()->GetTouchAreaWindow(SCREEN_0), open->GetHandle());
              EXPECT_TRUE(Mgr()->CheckTouchArea(SCREEN_0, 2, 2));
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// Icon frames that cannot be loaded leave the popup without an icon and
// without a leak, and are tried again: once the picture file is back the
// next load takes the five frames.
TEST(WsPopup, IconFramesMissingAreTriedAgain) {
  EXPECT_EQ(
      KN_STOP_IDLE, PopupRunRig([] {
        const HWIN hMain = PopupNewMain();
        ASSERT_NE(hMain, -1);
        CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 100, 200, 100);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->SetIconStyle(POPUP_ICON_WARNING));
        char saved[NV_STR_LEN_MAX + 1] = {};
        NvGetString(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, saved);
        ASSERT_TRUE(NvSetString(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, "/NoSuchDir/NoSuch.rbm"));
        const int before = LiveHeapBlocks();
        EXPECT_FALSE(p->LoadIcon());
        EXPECT_EQ(before, LiveHeapBlocks());
        EXPECT_EQ(p->GetIconCount(), 0u);
        EXPECT_EQ(WsLines("loadIcon: __WsLoadBitmap() is failed!").size(), 1u);
        ASSERT_TRUE(NvSetString(NV_SI_WINSET_MESSAGEBOX_BITMAP_FILE, saved));
        EXPECT_TRUE(p->LoadIcon());
        EXPECT_EQ(p->GetIconCount(), 5u);
        WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
      }));
}

// Argument checks of the icon and title-icon settings.
TEST(WsPopup, IconAndTitleIconChecks) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              const HWIN hMain = PopupNewMain();
              CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 0, 200, 100);
              ASSERT_NE(p, nullptr);
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "!( popupIconStyle < POPUP_ICON_NONE || popupIconStyle >= "
                                     "POPUP_ICON_MAX )");
              EXPECT_FALSE(p->SetIconStyle(POPUP_ICON_MAX));
              WmBitmap bmp{};
              EXPECT_FALSE(p->SetTitleBitmap((WsPopupTitleIcon)4, &bmp));
              WmBitmap* got = &bmp;
              EXPECT_FALSE(p->GetTitleBitmap((WsPopupTitleIcon)4, &got));
              EXPECT_EQ(got, nullptr);
              EXPECT_TRUE(p->SetTitleBitmap(POPUP_TITLE_ICON_RIGHT2, &bmp));
              EXPECT_TRUE(p->GetTitleBitmap(POPUP_TITLE_ICON_RIGHT2, &got));
              EXPECT_EQ(got, &bmp);
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// The waiting icon's five frames step every 200 ms while the popup is the
// top popup, wrapping after the last; a lost focus stops the animation.
TEST(WsPopup, WaitingIconAnimates) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              const HWIN hMain = PopupNewMain();
              CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 60, 200, 160);
              ASSERT_NE(p, nullptr);
              ASSERT_TRUE(p->SetIconStyle(POPUP_ICON_WAITING));
              PopupDrawAll(hMain);
              ASSERT_EQ(p->GetIconCount(), POPUP_ICON_FRAME_COUNT);
              ASSERT_TRUE(p->StartIconAnimation());
              ASSERT_TRUE(p->GetIsIconAnimating());
              std::vector<ULONG> seen{p->GetCurAnimatedIconIndex()};
              for (int i = 0; i < 5; ++i) {
                AdvanceMs(POPUP_ICON_FRAME_DURATION);
                seen.push_back(p->GetCurAnimatedIconIndex());
              }
              EXPECT_EQ(seen, (std::vector<ULONG>{0, 1, 2, 3, 4, 0}));
              WmEvent e;
              std::memset(&e, 0, sizeof(e));
              e.focus.type = EV_FOCUS;
              e.focus.hDestWindow = p->GetHandle();
              e.focus.bFocus = 0;
              p->FocusOut(WindowSetState(), e);
              EXPECT_FALSE(p->GetIsIconAnimating());
              AdvanceMs(2 * POPUP_ICON_FRAME_DURATION);
              EXPECT_EQ(p->GetCurAnimatedIconIndex(), 0u);
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// Closing: no expose with POPUP_EXPOSE_NONE, one at once with _SYNC, one
// after the queue runs with _ASYNC; the expose names the popup as source.
TEST(WsPopup, ClosingSendsTheExposeOfItsMode) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              const HWIN hMain = PopupNewMain();
              ASSERT_NE(hMain, -1);
              PopupExposeSpy spy;
              ASSERT_TRUE(Mgr()->GetWindow(hMain)->AddWindowListener(&spy));
              PopupDrawAll(hMain);
              struct Case {
                int mode;
                size_t atOnce;
                size_t afterQueue;
              };
              const Case cases[] = {
                  {POPUP_EXPOSE_NONE, 0, 0}, {POPUP_EXPOSE_SYNC, 1, 1}, {POPUP_EXPOSE_ASYNC, 0, 1}};
              for (const Case& c : cases) {
                SCOPED_TRACE(c.mode);
                CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 0, 200, 100);
                ASSERT_NE(p, nullptr);
                const HWIN hPopup = p->GetHandle();
                p->SetSendExpose(c.mode);
                AdvanceMs(10);
                spy.exposes.clear();
                WmManagerDestroyWindow(Mgr(), hPopup, TRUE, FALSE);
                EXPECT_EQ(spy.exposes.size(), c.atOnce);
                AdvanceMs(10);
                ASSERT_EQ(spy.exposes.size(), c.afterQueue);
                if (c.afterQueue == 1) {
                  EXPECT_EQ(spy.exposes[0].hSrcWindow, hPopup);
                  EXPECT_EQ(spy.exposes[0].eType, 2);
                }
              }
              Mgr()->GetWindow(hMain)->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// The bar: a two-button bar has the left and right buttons only; an
// unknown background style is refused; the lock picture lives while a bar
// does.
TEST(WsPopupSoftkey, ButtonsBackgroundStylesAndTheSharedLockPicture) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              const HWIN hMain = PopupNewMain();
              CWsPopup* a = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_TWO, 0, 60, 200, 160);
              ASSERT_NE(a, nullptr);
              CWsPopupSoftkey* bar = a->GetSoftkeyWinow();
              ASSERT_NE(bar, nullptr);
              EXPECT_NE(bar->GetSoftkeyWindow(POPUP_BUTTON_LEFT), -1);
              EXPECT_EQ(bar->GetSoftkeyWindow(POPUP_BUTTON_MID), -1);
              EXPECT_NE(bar->GetSoftkeyWindow(POPUP_BUTTON_RIGHT), -1);
              const MCHAR ok[] = {'O', 'K', 0};
              EXPECT_FALSE(bar->SetText(POPUP_BUTTON_MID, ok));
              EXPECT_TRUE(a->SetButtonText(POPUP_BUTTON_LEFT, ok));
              MCHAR buf[POPUP_BUTTON_TEXT_LENGTH] = {};
              EXPECT_TRUE(a->GetButtonText(POPUP_BUTTON_LEFT, buf));
              EXPECT_EQ(std::u16string((const char16_t*)buf), u"OK");
              EXPECT_FALSE(bar->SetBgStyle(7));
              EXPECT_EQ(bar->GetBgStyle(), SOFTKEY_BGSTYLE_NTOUCH);
              const int before = CWsPopupSoftkey::GetLockBitmapRefCount();
              CWsPopup* b = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 60, 200, 160);
              ASSERT_NE(b, nullptr);
              EXPECT_EQ(CWsPopupSoftkey::GetLockBitmapRefCount(), before + 1);
              WmManagerDestroyWindow(Mgr(), b->GetHandle(), TRUE, FALSE);
              EXPECT_EQ(CWsPopupSoftkey::GetLockBitmapRefCount(), before);
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
              EXPECT_EQ(CWsPopupSoftkey::GetLockBitmapRefCount(), 0);
              EXPECT_EQ(CWsPopupSoftkey::GetLockBitmap(), nullptr);
            }));
}

// A touch released inside the left button reaches the popup as the left
// soft key and so as POPUP_NOTIFY_LEFT; one released on the button's edge
// sends nothing.
TEST(WsPopupSoftkey, TouchOnAButtonBecomesTheSoftKey) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              const HWIN hMain = PopupNewMain();
              NotifySpy spy;
              WsListenerVector app{&spy};
              CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_TWO, 0, 60, 200, 160, &app);
              ASSERT_NE(p, nullptr);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(p->GetHandle(), __FILE__, __LINE__));
              PopupDrawAll(hMain);
              const HWIN hLeft = p->GetButtonHandle(POPUP_BUTTON_LEFT);
              ASSERT_NE(hLeft, -1);
              const WmRect r = Mgr()->GetWindow(hLeft)->GetAbsRect();
              {
                wminput::Gesture g;
                g.Down(r.x, r.y + r.h / 2);
                g.Up(r.x, r.y + r.h / 2);
              }
              AdvanceMs(20);
              EXPECT_TRUE(spy.records.empty());
              {
                wminput::Gesture g;
                g.Down(r.x + r.w / 2, r.y + r.h / 2);
                g.Up(r.x + r.w / 2, r.y + r.h / 2);
              }
              AdvanceMs(20);
              EXPECT_EQ(PopupCodes(spy), (std::vector<UINT16>{POPUP_NOTIFY_LEFT}));
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// The three keys of a touch popup lie inside the popup, left to right and
// apart, whatever its width: a popup as wide as the screen, the width of
// a priority popup and one narrower than the three keys with their gaps.
TEST(WsPopupSoftkey, ThreeTouchKeysLieInsideThePopup) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              const HWIN hMain = PopupNewMain();
              ASSERT_NE(hMain, -1);
              for (int w : {240, 222, 200, 150}) {
                SCOPED_TRACE(w);
                CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_THREE, 0, 60, w, 170);
                ASSERT_NE(p, nullptr);
                const WmRect pr = Mgr()->GetWindow(p->GetHandle())->GetAbsRect();
                int right = pr.x;
                for (int b : {POPUP_BUTTON_LEFT, POPUP_BUTTON_MID, POPUP_BUTTON_RIGHT}) {
                  const HWIN h = p->GetButtonHandle(b);
                  ASSERT_NE(h, -1);
                  const WmRect r = Mgr()->GetWindow(h)->GetAbsRect();
                  EXPECT_GE(r.x, right) << "key " << b;
                  EXPECT_GT(r.w, 0) << "key " << b;
                  right = r.x + r.w;
                }
                EXPECT_LE(right, pr.x + pr.w);
                WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
              }
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// A release that ends a double press sends no soft key, where the same
// release alone does; a bar drawn as a main or vertical bar takes the
// default background style back at every draw.
TEST(WsPopupSoftkey, DoublePressReleaseAndTheMainBarsBackground) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              const HWIN hMain = PopupNewMain();
              NotifySpy spy;
              WsListenerVector app{&spy};
              CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_TWO, 0, 60, 200, 160, &app);
              ASSERT_NE(p, nullptr);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(p->GetHandle(), __FILE__, __LINE__));
              PopupDrawAll(hMain);
              CWsPopupSoftkey* bar = p->GetSoftkeyWinow();
              ASSERT_NE(bar, nullptr);
              const HWIN hLeft = bar->GetSoftkeyWindow(POPUP_BUTTON_LEFT);
              ASSERT_NE(hLeft, -1);
              const WmRect r = Mgr()->GetWindow(hLeft)->GetWindowRect();
              for (INT16 dbPress : {1, 0}) {
                SCOPED_TRACE(dbPress);
                spy.records.clear();
                WmEvent ev = {};
                ev.touch.type = EV_TOUCH_RELEASED;
                ev.touch.hDestWindow = hLeft;
                ev.touch.rectX = (INT16)(r.w / 2);
                ev.touch.rectY = (INT16)(r.h / 2);
                ev.touch.bDbPress = dbPress;
                EXPECT_TRUE(bar->TouchReleasedSoftkey(Mgr()->GetCurrentState(), ev));
                AdvanceMs(20);
                EXPECT_EQ(PopupCodes(spy), dbPress != 0 ? std::vector<UINT16>{}
                                                        : std::vector<UINT16>{POPUP_NOTIFY_LEFT});
              }
              for (int style : {SOFTKEY_STYLE_MAIN, SOFTKEY_STYLE_VERTICAL}) {
                SCOPED_TRACE(style);
                ASSERT_TRUE(bar->SetStyle(style));
                bar->SetBgStyle(SOFTKEY_BGSTYLE_COLOR);
                ASSERT_EQ(bar->GetBgStyle(), SOFTKEY_BGSTYLE_COLOR);
                WmEvent ev = {};
                ev.draw.type = EV_DRAW;
                ev.draw.hDestWindow = bar->GetHandle();
                EXPECT_TRUE(bar->Draw(Mgr()->GetCurrentState(), ev));
                EXPECT_EQ(bar->GetBgStyle(), SOFTKEY_BGSTYLE_DEFAULT);
              }
              bar->SetStyle(SOFTKEY_STYLE_POPUP);
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// The button rectangles of each bar style, from the shape values: the
// menu-box and main rows, the vertical column from the top side, the
// touch keys centred by the bitmap width and gap, and the popup keys of
// width 70 (one, two) or a third of the bar (three).
TEST(WsPopupSoftkey, ButtonLayoutsByBarStyle) {
  EXPECT_EQ(
      KN_STOP_IDLE, PopupRunRig([] {
        auto S = [](INT32 id) { return CWsShapeConfig::GetGlobalShape(id); };
        const INT32 A = S(WS_SHAPE_GLOBAL_POPUP_BUTTON_AREA);
        const INT32 LS = S(WS_SHAPE_MAIN_SOFTKEY_LEFT_SIDE),
                    LW = S(WS_SHAPE_MAIN_SOFTKEY_LEFT_WIDTH),
                    MW = S(WS_SHAPE_MAIN_SOFTKEY_MID_WIDTH),
                    RW = S(WS_SHAPE_MAIN_SOFTKEY_RIGHT_WIDTH),
                    RMW = S(WS_SHAPE_MAIN_SOFTKEY_RIGHT_MOST_WIDTH),
                    MH = S(WS_SHAPE_MAIN_SOFTKEY_HEIGHT);
        const INT32 vw = S(WS_SHAPE_POPUP_SOFTKEY_VERTICAL_WIDTH),
                    T = S(WS_SHAPE_POPUP_SOFTKEY_VERTICAL_TOP_SIDE),
                    th = S(WS_SHAPE_POPUP_SOFTKEY_VERTICAL_TOP_HEIGHT),
                    mh = S(WS_SHAPE_POPUP_SOFTKEY_VERTICAL_MID_HEIGHT),
                    bh = S(WS_SHAPE_POPUP_SOFTKEY_VERTICAL_BOTTOM_HEIGHT);
        const INT32 bw = S(WS_SHAPE_POPUP_BUTTON_BITMAP_WIDTH),
                    g = S(WS_SHAPE_POPUP_BUTTON_BITMAP_GAP);
        const INT32 W = 240, third = (W - 6) / 3;
        const INT32 tw = CWsLibGetScreenWidth(SCREEN_0) == 240 ? 69 : 86;
        struct Case {
          int style, n;
          WmScreen screen;
          std::vector<int> buttons;
          std::vector<WmRect> rects;
        };
        const Case cases[] = {
            {SOFTKEY_STYLE_MENUBOX,
             4,
             SCREEN_0,
             {0, 1, 2, 3},
             {{LS, 5, LW, A},
              {LS + LW, 5, MW, A},
              {LS + LW + MW, 5, RW, A},
              {LS + LW + MW + RMW, 0, RMW, MH}}},
            {SOFTKEY_STYLE_MAIN,
             3,
             SCREEN_0,
             {0, 1, 2},
             {{LS, 0, LW, MH}, {LS + LW, 0, MW, MH}, {LS + LW + MW, 0, RW, MH}}},
            {SOFTKEY_STYLE_VERTICAL,
             3,
             SCREEN_0,
             {2, 1, 0},
             {{0, T, vw, th}, {0, T + th, vw, mh}, {0, T + th + mh, vw, bh}}},
            {SOFTKEY_STYLE_TOUCH, 1, SCREEN_0, {0}, {{(W - bw) / 2, 5, bw, A}}},
            {SOFTKEY_STYLE_TOUCH,
             2,
             SCREEN_0,
             {0, 2},
             {{W / 2 - bw - g, 5, bw, A}, {W / 2 + g, 5, bw, A}}},
            {SOFTKEY_STYLE_TOUCH,
             3,
             SCREEN_0,
             {0, 1, 2},
             {{(W - 3 * tw - 2 * g) / 2, 5, tw, A},
              {(W - tw) / 2, 5, tw, A},
              {(tw + 2 * g + W) / 2, 5, tw, A}}},
            {SOFTKEY_STYLE_POPUP, 1, SCREEN_0, {0}, {{(W - 70) / 2, 5, 70, A}}},
            {SOFTKEY_STYLE_POPUP,
             2,
             SCREEN_0,
             {0, 2},
             {{W / 2 - 80, 5, 70, A}, {W / 2 + 10, 5, 70, A}}},
            {SOFTKEY_STYLE_POPUP,
             2,
             SCREEN_1,
             {0, 2},
             {{W / 2 - 80, 5, 70, A + 4}, {W / 2 + 10, 5, 70, A + 4}}},
            {SOFTKEY_STYLE_POPUP,
             3,
             SCREEN_0,
             {0, 1, 2},
             {{3, 5, third, A}, {W / 2 - third / 2, 5, third, A}, {W - third - 3, 5, third, A}}},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(testing::Message() << "style " << c.style << " n " << c.n);
          WmRect rects[SOFTKEY_NB_COUNT] = {};
          ASSERT_TRUE(
              CWsPopupSoftkey::CalculateSoftkeyPosition(c.style, c.n, W, c.screen, nullptr, rects));
          for (size_t i = 0; i < c.buttons.size(); ++i) {
            const WmRect& r = rects[c.buttons[i]];
            const WmRect& e = c.rects[i];
            EXPECT_EQ(std::vector<int>({r.x, r.y, r.w, r.h}),
                      std::vector<int>({e.x, e.y, e.w, e.h}))
                << "button " << c.buttons[i];
          }
        }
      }));
}

// The keypad-lock faces of a three-button popup bar: the key lock and the
// touch-cover lock put the unlock text (string 113) on button 0 or 1 and
// disable button 2; unlocked again, the buttons take their own enable
// state back.
TEST(WsPopupSoftkey, KeypadLockFaces) {
  EXPECT_EQ(
      KN_STOP_IDLE, PopupRunRig([] {
        const HWIN hMain = PopupNewMain();
        CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_THREE, 0, 60, 200, 160);
        ASSERT_NE(p, nullptr);
        CWsPopupSoftkey* bar = p->GetSoftkeyWinow();
        ASSERT_NE(bar, nullptr);
        auto text = [&](int i) {
          MCHAR buf[POPUP_BUTTON_TEXT_LENGTH] = {};
          bar->GetText(i, buf);
          return std::u16string((const char16_t*)buf);
        };
        auto str = [](INT32 id) {
          const MCHAR* t = RsrcLoadString(id);
          return std::u16string(t != nullptr ? (const char16_t*)t : u"");
        };
        struct Case {
          KeyLockStatus keyLock, touchCoverLock;
          int lock;
          INT32 texts[3];
          BOOL enabled[3];
        };
        const Case cases[] = {
            {(KeyLockStatus)1, (KeyLockStatus)0, WS_KEYLOCK_KEY, {113, 0, 0}, {TRUE, TRUE, FALSE}},
            {(KeyLockStatus)0,
             (KeyLockStatus)1,
             WS_KEYLOCK_TOUCHKEY,
             {0, 113, 0},
             {FALSE, TRUE, FALSE}},
        };
        for (const Case& c : cases) {
          SCOPED_TRACE(c.lock);
          KeySetLockStatus(c.keyLock);
          KeySetTouchCoverLockStatus(c.touchCoverLock);
          CWsLibSetKeypadLock(1);
          ASSERT_EQ(CWsLibGetKeypadLock(), c.lock);
          EXPECT_TRUE(bar->Update());
          for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(text(i), str(c.texts[i])) << "button " << i;
            EXPECT_EQ(Mgr()->GetWindow(bar->GetSoftkeyWindow(i))->GetEnable(), c.enabled[i])
                << "button " << i;
          }
        }
        bar->SetEnable(POPUP_BUTTON_RIGHT, TRUE);
        KeySetLockStatus((KeyLockStatus)0);
        KeySetTouchCoverLockStatus((KeyLockStatus)0);
        CWsLibSetKeypadLock(WS_KEYLOCK_NONE);
        EXPECT_TRUE(bar->Update());
        EXPECT_TRUE(Mgr()->GetWindow(bar->GetSoftkeyWindow(POPUP_BUTTON_RIGHT))->GetEnable());
        WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
      }));
}

// The drawn popups: a touch popup with a title cut by the ellipsis, the
// confirm icon and two buttons; a key-handset popup with its drawn frame,
// title band and three-key bar.
TEST(WsPopup, GoldenLooks) {
  struct Case {
    BOOL bTouch;
    INT32 style;
    const char* golden;
  };
  const Case cases[] = {
      {TRUE, POPUP_STYLE_BUTTON_TWO, GOLDEN_DIR "/popup_touch.png"},
      {FALSE, POPUP_STYLE_BUTTON_THREE, GOLDEN_DIR "/popup_keys.png"},
  };
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([&cases] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.golden);
                Mgr()->SetScreenMode(c.bTouch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
                const HWIN hMain = PopupNewMain();
                ASSERT_NE(hMain, -1);
                CWsPopup* p = CWsPopup::Create(hMain, c.style, 0, 60, 200, 170);
                ASSERT_NE(p, nullptr);
                const MCHAR title[] = {'A', ' ', 'v', 'e', 'r', 'y', ' ', 'l', 'o', 'n', 'g', ' ',
                                       'p', 'o', 'p', 'u', 'p', ' ', 't', 'i', 't', 'l', 'e', ' ',
                                       't', 'h', 'a', 't', ' ', 'i', 's', ' ', 'c', 'u', 't', 0};
                ASSERT_TRUE(p->SetTitle(title));
                ASSERT_TRUE(p->SetIconStyle(POPUP_ICON_CONFIRM));
                const MCHAR yes[] = {'Y', 'e', 's', 0};
                const MCHAR no[] = {'N', 'o', 0};
                p->SetButtonText(POPUP_BUTTON_LEFT, yes);
                p->SetButtonText(POPUP_BUTTON_RIGHT, no);
                PopupDrawAll(hMain);
                p->StopIconAnimation();
                EXPECT_TRUE(PanelMatches(c.golden));
                WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
              }
            }));
}

// The screen behind a popup is dimmed in the popup's own plane: every other
// pixel of the main window goes black, the rest shows through the plane's
// key colour. A popup that removes the dimming and a balloon leave the
// main window as it is. (Before, the popup had no plane of its own and
// dimmed nothing.)
TEST(WsPopup, TheScreenBehindIsDimmedUnlessTheDimmingIsRemoved) {
  struct Case {
    const char* name;
    BOOL bBalloon;
    BOOL bRemoveDim;
    BOOL bDimmed;
  };
  const Case cases[] = {
      {"popup", FALSE, FALSE, TRUE},
      {"dimming removed", FALSE, TRUE, FALSE},
      {"balloon", TRUE, FALSE, FALSE},
  };
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([&cases] {
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                const HWIN hMain = PopupNewColouredMain(MAIN_STYLE_NORMAL);
                ASSERT_NE(hMain, -1);
                CWsPopup* p =
                    c.bBalloon ? CWsBalloonPopup::Create(hMain,
                                                         POPUP_STYLE_BALLOON | POPUP_STYLE_NORMAL |
                                                             POPUP_STYLE_BUTTON_NONE,
                                                         40, 100, 160, 80)
                               : CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 60, 200, 170);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(WINDOW_STATE_OVERLAY_FG_ENABLE, p->GetOverlayState());
                p->SetRemoveDim(c.bRemoveDim);
                PopupDrawOver(p);
                const PopupOutside n = PopupCountOutside(p->GetAbsRect(), 0);
                const int outside = 240 * 320 - p->GetAbsRect().w * p->GetAbsRect().h;
                if (c.bDimmed) {
                  EXPECT_EQ(outside / 2, n.main);
                  EXPECT_EQ(outside / 2, n.black);
                } else {
                  EXPECT_EQ(outside, n.main);
                }
                WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
              }
            }));
}

// The dimmed screens: a popup over a plain main window (a checkerboard
// over the whole screen), and over a main window with an indicator bar,
// which stays bright above the dimming picture.
TEST(WsPopup, GoldenDimmedScreens) {
  struct Case {
    INT32 mainStyle;
    const char* golden;
  };
  const Case cases[] = {
      {MAIN_STYLE_NORMAL, GOLDEN_DIR "/popup_dim.png"},
      {MAIN_STYLE_INDICATOR, GOLDEN_DIR "/popup_dim_indicator.png"},
  };
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([&cases] {
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              for (const Case& c : cases) {
                SCOPED_TRACE(c.golden);
                const HWIN hMain = PopupNewColouredMain(c.mainStyle);
                ASSERT_NE(hMain, -1);
                CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_ONE, 0, 80, 200, 150);
                ASSERT_NE(p, nullptr);
                const MCHAR title[] = {'D', 'i', 'm', 'm', 'e', 'd', 0};
                ASSERT_TRUE(p->SetTitle(title));
                const MCHAR ok[] = {'O', 'K', 0};
                p->SetButtonText(POPUP_BUTTON_LEFT, ok);
                PopupDrawOver(p);
                EXPECT_TRUE(PanelMatches(c.golden));
                if (c.mainStyle & MAIN_STYLE_INDICATOR) {
                  // The indicator bar keeps its own pixels: no row of it is
                  // the checkerboard.
                  const uint16_t* px = PanelFrameData();
                  int blackPairs = 0;
                  for (int x = 0; x + 1 < 240; ++x)
                    blackPairs += px[10 * 240 + x] == 0 && px[10 * 240 + x + 1] != 0;
                  EXPECT_LT(blackPairs, 60);
                }
                WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
              }
            }));
}

// A window inside a popup is drawn into the popup's plane: the frame buffer
// that widgets read their background from is the plane's, while a window
// of the main window keeps the main window's.
TEST(WsPopup, AWindowInsideAPopupReadsThePopupsPlane) {
  EXPECT_EQ(KN_STOP_IDLE, PopupRunRig([] {
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              const HWIN hMain = PopupNewMain();
              ASSERT_NE(hMain, -1);
              CWsPopup* p = CWsPopup::Create(hMain, POPUP_STYLE_BUTTON_NONE, 0, 60, 200, 170);
              ASSERT_NE(p, nullptr);
              CWsSimple* inPopup = CWsSimple::Create(p->GetHandle(), 10, 10, 40, 20);
              CWsSimple* inMain = CWsSimple::Create(hMain, 10, 10, 40, 20);
              ASSERT_TRUE(inPopup != nullptr && inMain != nullptr);
              const COLOR* mainBuffer = Mgr()->GetWindow(hMain)->GetMainGraphicBuffer();
              ASSERT_NE(nullptr, p->GetMainGraphicBuffer());
              EXPECT_NE(mainBuffer, p->GetMainGraphicBuffer());
              EXPECT_EQ(p->GetMainGraphicBuffer(), CWsLibGetWindowMainBuffer(inPopup->GetHandle()));
              EXPECT_EQ(mainBuffer, CWsLibGetWindowMainBuffer(inMain->GetHandle()));
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}
