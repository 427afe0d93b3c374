// The soft-key button: which releases count (20 pixels of slack left and
// right, nothing at or above the bar's top), the notifications to the main
// window and the key events to the focused window with the key's user
// state, the sounds, the back key, keys reshaped away, switching the key
// events off, disabling a key, and the pressed look (golden).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsSimple.h"
#include "CWsSoftkey.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"
#include "appmgr/AppMgr.h"
#include "appsnd/AppSnd.h"

namespace {

using namespace wstest;

// Every window leaves its entry in the window manager's create and destroy
// history (blocks that live on): each case declares them. The widget
// profile (bitmap file names among it) is written to NV first, as the
// handset's start does.
KnStopReason SoftkeyRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    body();
  });
}

// Key events the focused window receives.
struct KeyHeard {
  UINT16 type;
  UINT16 keyCode;
  int param;
  bool operator==(const KeyHeard& o) const {
    return type == o.type && keyCode == o.keyCode && param == o.param;
  }
};

class KeySpy : public VEZU::CWmKeyEventAdaptor {
 public:
  BOOL KeyPressed(WmState*, const WmEvent& e) override { return Hear(e); }
  BOOL KeyReleased(WmState*, const WmEvent& e) override { return Hear(e); }
  BOOL KeyLongPressed(WmState*, const WmEvent& e) override { return Hear(e); }
  std::vector<KeyHeard> heard;

 private:
  BOOL Hear(const WmEvent& e) {
    heard.push_back(KeyHeard{e.key.type, e.key.keyCode, e.key.param});
    return TRUE;
  }
};

// The soft-key notifications the main window heard: (code, key code).
std::vector<std::pair<UINT16, ULONG>> SoftkeyNotes(const NotifySpy& spy) {
  std::vector<std::pair<UINT16, ULONG>> v;
  for (const NotifyRecord& r : spy.records)
    if (r.code >= MAIN_NOTIFY_SOFTKEY_PRESSED && r.code <= MAIN_NOTIFY_SOFTKEY_RELEASE)
      v.emplace_back(r.code, r.param1);
  return v;
}

// A portrait main window with soft keys (bar at y 274, keys 60 wide), a
// focused child that records key events, and a notify spy on the main.
struct SoftkeyScreen {
  NotifySpy spy;
  KeySpy keys;
  CWsMain* main = nullptr;
  CWsMainSoftkey* bar = nullptr;

  void Open() {
    main = CWsMain::Create(hDefaultMain, SCREEN_0,
                           MAIN_STYLE_SOFTKEY | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->AddWindowListener(&spy));
    bar = main->GetMainSoftkeyWindow();
    ASSERT_NE(bar, nullptr);
    CWsSimple* focus = CWsSimple::Create(main->GetHandle(), 0, 0, 240, 100);
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(focus->AddKeyListener(&keys));
    ASSERT_TRUE(Mgr()->_SetFocusWindow(focus->GetHandle(), __FILE__, __LINE__));
    Mgr()->_DrawWindow(main->GetHandle(), TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main->GetHandle());
    spy.records.clear();
    AppSndRecordClear();
  }
  void Close() { EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), main->GetHandle(), TRUE, FALSE)); }
  void Clear() {
    spy.records.clear();
    keys.heard.clear();
    AppSndRecordClear();
  }
};

constexpr INT16 kMidX = 90;     // inside the mid key (60..119)
constexpr INT16 kSkBarY = 290;  // inside the bar (274..319)

// ---- Acceptance -------------------------------------------------------------------------------

struct ReleaseCase {
  const char* name;
  INT16 x, y;  // where the finger is lifted (screen)
  bool counts;
};

// The mid key spans x 60..119 and y 274..319 (rectX 0..59, rectY 0..45).
const ReleaseCase kReleases[] = {
    {"inside", 90, 290, true},
    {"19 left of the key", 60 - 19, 290, true},
    {"20 left of the key", 60 - 20, 290, false},
    {"19 right of the key's width", 60 + 60 + 19, 290, true},
    {"20 right of the key's width", 60 + 60 + 20, 290, false},
    {"on the bar's top row", 90, 274, false},
    {"one row below the top", 90, 275, true},
};

TEST(WsSoftkey, ReleaseCountsWithin19PixelsAndNotAt20) {
  EXPECT_EQ(KN_STOP_IDLE, SoftkeyRunRig([] {
              SoftkeyScreen s;
              s.Open();
              for (const ReleaseCase& c : kReleases) {
                SCOPED_TRACE(c.name);
                s.Clear();
                wminput::Gesture g;
                g.Down(kMidX, kSkBarY);
                g.Press(kMidX, kSkBarY);
                g.Up(c.x, c.y);
                std::vector<std::pair<UINT16, ULONG>> want = {
                    {MAIN_NOTIFY_SOFTKEY_PRESSED, VK_HP_BUTTON2}};
                if (c.counts) want.emplace_back(MAIN_NOTIFY_SOFTKEY_RELEASE, VK_HP_BUTTON2);
                EXPECT_EQ(SoftkeyNotes(s.spy), want);
                EXPECT_EQ(s.keys.heard.size(), c.counts ? 2u : 0u);
              }
              s.Close();
            }));
}

TEST(WsSoftkey, AcceptedPointsOfAKey) {
  EXPECT_EQ(KN_STOP_IDLE, SoftkeyRunRig([] {
              SoftkeyScreen s;
              s.Open();
              const CWsSoftkey* k = s.bar->GetSoftkey(MAIN_MID_SOFT_KEY);
              EXPECT_TRUE(k->IsAcceptedPoint(-19, 10));
              EXPECT_FALSE(k->IsAcceptedPoint(-20, 10));
              EXPECT_TRUE(k->IsAcceptedPoint(60 + 19, 10));
              EXPECT_FALSE(k->IsAcceptedPoint(60 + 20, 10));
              EXPECT_FALSE(k->IsAcceptedPoint(10, 0));
              EXPECT_TRUE(k->IsAcceptedPoint(10, 1));
              s.Close();
            }));
}

// ---- Long press -------------------------------------------------------------------------------

TEST(WsSoftkey, LongPressThenReleaseNotifiesAndSendsTheThreeKeyEvents) {
  EXPECT_EQ(KN_STOP_IDLE, SoftkeyRunRig([] {
              SoftkeyScreen s;
              s.Open();
              ASSERT_TRUE(s.bar->SetMainSoftkeyUserState(MAIN_MID_SOFT_KEY, 77));
              wminput::Gesture g;
              g.Down(kMidX, kSkBarY);
              g.Press(kMidX, kSkBarY);
              g.LongPress(kMidX, kSkBarY);
              g.Up(kMidX, kSkBarY);
              const std::vector<std::pair<UINT16, ULONG>> want = {
                  {MAIN_NOTIFY_SOFTKEY_PRESSED, VK_HP_BUTTON2},
                  {MAIN_NOTIFY_SOFTKEY_LONGPRESSED, VK_HP_BUTTON2},
                  {MAIN_NOTIFY_SOFTKEY_RELEASE, VK_HP_BUTTON2}};
              EXPECT_EQ(SoftkeyNotes(s.spy), want);
              for (const NotifyRecord& r : s.spy.records) {
                EXPECT_EQ(r.hDest, s.main->GetHandle());
                EXPECT_EQ(r.hSrc, s.main->GetHandle());
                EXPECT_EQ(r.param2, 0u);
              }
              const std::vector<KeyHeard> keys = {{EV_KEY_PRESSED, VK_HP_BUTTON2, 77},
                                                  {EV_KEY_LONGPRESSED, VK_HP_BUTTON2, 77},
                                                  {EV_KEY_RELEASED, VK_HP_BUTTON2, 77}};
              EXPECT_EQ(s.keys.heard, keys);
              // The tool-bar touch sound on the first contact.
              ASSERT_GE(AppSndRecordCount(), 1u);
              EXPECT_EQ(AppSndRecordAt(0)->call, APP_SND_CALL_PLAY_EFFECT_SOUND);
              EXPECT_EQ(AppSndRecordAt(0)->arg0, APP_SND_EFFECT_TOUCH_TOOL_BAR);
              s.Close();
            }));
}

TEST(WsSoftkey, ShortTapSendsPressedAndReleasedOnly) {
  EXPECT_EQ(KN_STOP_IDLE, SoftkeyRunRig([] {
              SoftkeyScreen s;
              s.Open();
              ASSERT_TRUE(s.bar->SetMainSoftkeyUserState(MAIN_LEFT_SOFT_KEY, -5));
              wminput::Gesture g;
              g.Tap(30, kSkBarY);
              const std::vector<KeyHeard> keys = {{EV_KEY_PRESSED, VK_HP_BUTTON1, -5},
                                                  {EV_KEY_RELEASED, VK_HP_BUTTON1, -5}};
              EXPECT_EQ(s.keys.heard, keys);
              s.Close();
            }));
}

TEST(WsSoftkey, KeyEventsSwitchedOffLeaveTheNotifications) {
  EXPECT_EQ(KN_STOP_IDLE, SoftkeyRunRig([] {
              SoftkeyScreen s;
              s.Open();
              ASSERT_TRUE(s.bar->SetSendKeyEventForTouchReleased(FALSE));
              wminput::Gesture g;
              g.Tap(kMidX, kSkBarY);
              const std::vector<std::pair<UINT16, ULONG>> want = {
                  {MAIN_NOTIFY_SOFTKEY_PRESSED, VK_HP_BUTTON2},
                  {MAIN_NOTIFY_SOFTKEY_RELEASE, VK_HP_BUTTON2}};
              EXPECT_EQ(SoftkeyNotes(s.spy), want);
              EXPECT_TRUE(s.keys.heard.empty());
              s.Close();
            }));
}

// ---- Back key, clear key, hidden keys
// ------------------------------------------------------------

TEST(WsSoftkey, BackKeyTouchPlaysTheBackSoundAndStillReleases) {
  EXPECT_EQ(KN_STOP_IDLE, SoftkeyRunRig([] {
              SoftkeyScreen s;
              s.Open();
              ASSERT_TRUE(s.bar->SetBackSoftkeyVisible(TRUE));
              wminput::Gesture g;
              g.Tap(210, kSkBarY);
              const std::vector<std::pair<UINT16, ULONG>> want = {
                  {MAIN_NOTIFY_SOFTKEY_RELEASE, VK_HP_BUTTON4}};
              EXPECT_EQ(SoftkeyNotes(s.spy), want);
              const std::vector<KeyHeard> keys = {{EV_KEY_PRESSED, VK_HP_BUTTON4, 0},
                                                  {EV_KEY_RELEASED, VK_HP_BUTTON4, 0}};
              EXPECT_EQ(s.keys.heard, keys);
              ASSERT_GE(AppSndRecordCount(), 2u);
              EXPECT_EQ(AppSndRecordAt(0)->call, APP_SND_CALL_PLAY_EFFECT_SOUND);
              EXPECT_EQ(AppSndRecordAt(0)->arg0, APP_SND_EFFECT_TOUCH_BACK);
              EXPECT_EQ(AppSndRecordAt(1)->call, APP_SND_CALL_PLAY_VIB);
              EXPECT_EQ(AppSndRecordAt(1)->arg0, APP_SND_VIB_TOUCH_TOOLBAR);
              s.Close();
            }));
}

TEST(WsSoftkey, ThirdKeyMappedToClearPlaysTheClearKeySound) {
  EXPECT_EQ(KN_STOP_IDLE, SoftkeyRunRig([] {
              SoftkeyScreen s;
              s.Open();
              ASSERT_TRUE(AmSetKeyMapping(VK_HP_BUTTON3, VK_HP_CLEAR));
              wminput::Gesture g;
              g.Down(150, kSkBarY);
              ASSERT_GE(AppSndRecordCount(), 1u);
              EXPECT_EQ(AppSndRecordAt(0)->call, APP_SND_CALL_PLAY_KEY_SOUND);
              EXPECT_EQ(AppSndRecordAt(0)->arg0, APP_SND_KEY_HP_CLEAR);
              g.Up(150, kSkBarY);
              s.Clear();
              // The mid key keeps the tool-bar sound.
              wminput::Gesture g2;
              g2.Down(kMidX, kSkBarY);
              ASSERT_GE(AppSndRecordCount(), 1u);
              EXPECT_EQ(AppSndRecordAt(0)->arg0, APP_SND_EFFECT_TOUCH_TOOL_BAR);
              g2.Up(kMidX, kSkBarY);
              ASSERT_TRUE(AmSetKeyMapping(VK_HP_BUTTON3, VK_HP_BUTTON3));
              s.Close();
            }));
}

TEST(WsSoftkey, KeyReshapedAwayIgnoresItsRelease) {
  EXPECT_EQ(KN_STOP_IDLE, SoftkeyRunRig([] {
              SoftkeyScreen s;
              s.Open();
              CWsSoftkey* mid = s.bar->GetSoftkey(MAIN_MID_SOFT_KEY);
              ASSERT_NE(mid, nullptr);
              ASSERT_TRUE(s.bar->ReshapeSoftkey(0));
              WmEvent e = {};
              e.touch.type = EV_TOUCH_RELEASED;
              e.touch.hDestWindow = mid->GetHandle();
              e.touch.rectX = 5;
              e.touch.rectY = 5;
              EXPECT_TRUE(mid->TouchReleased(WindowSetState(), e));
              EXPECT_TRUE(SoftkeyNotes(s.spy).empty());
              EXPECT_TRUE(s.keys.heard.empty());
              EXPECT_GE(
                  WsLines("touchReleased : return FALSE. window rect width or height is 0").size(),
                  1u);
              s.Close();
            }));
}

TEST(WsSoftkey, DisablingTheMidKeyDropsItsBitmaps) {
  EXPECT_EQ(KN_STOP_IDLE, SoftkeyRunRig([] {
              SoftkeyScreen s;
              s.Open();
              WmBitmap icon = {};
              COLOR px[4] = {0x07E0, 0x07E0, 0x07E0, 0x07E0};
              icon.rectW = icon.rectH = 2;
              icon.bitsPerPixel = 16;
              icon.pBits = px;
              for (WsSoftKey k : {MAIN_LEFT_SOFT_KEY, MAIN_MID_SOFT_KEY})
                ASSERT_TRUE(s.bar->SetMainSoftKeyBitmap(k, nullptr, &icon, nullptr, &icon));
              ASSERT_TRUE(s.bar->EnableMainSoftKey(MAIN_MID_SOFT_KEY, FALSE));
              ASSERT_TRUE(s.bar->EnableMainSoftKey(MAIN_LEFT_SOFT_KEY, FALSE));
              ASSERT_TRUE(s.bar->EnableMainSoftKey(MAIN_MID_SOFT_KEY, TRUE));
              ASSERT_TRUE(s.bar->EnableMainSoftKey(MAIN_LEFT_SOFT_KEY, TRUE));
              WmPoint p1, p2;
              WmBitmap *b1 = nullptr, *b2 = nullptr;
              ASSERT_TRUE(s.bar->GetMainSoftkeyBitmap(MAIN_MID_SOFT_KEY, &p1, &b1, &p2, &b2));
              EXPECT_EQ(b1, nullptr);
              EXPECT_EQ(b2, nullptr);
              ASSERT_TRUE(s.bar->GetMainSoftkeyBitmap(MAIN_LEFT_SOFT_KEY, &p1, &b1, &p2, &b2));
              EXPECT_EQ(b1, &icon);
              EXPECT_EQ(b2, &icon);
              s.Close();
            }));
}

// ---- Pressed look ----------------------------------------------------------------------------

TEST(WsSoftkey, GoldenPressedKey) {
  EXPECT_EQ(KN_STOP_IDLE, SoftkeyRunRig([] {
              SoftkeyScreen s;
              s.Open();
              const char* texts[4] = {"Menu", "Select", "Back", "Exit"};
              for (int k = 0; k < 4; ++k) {
                std::vector<MCHAR> w(texts[k], texts[k] + strlen(texts[k]));
                w.push_back(0);
                ASSERT_TRUE(s.bar->SetMainSoftKeyText((WsSoftKey)k, w.data()));
              }
              Mgr()->_DrawWindow(s.main->GetHandle(), TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(s.main->GetHandle());
              wminput::Gesture g;
              g.Down(kMidX, kSkBarY);
              g.Press(kMidX, kSkBarY);
              EXPECT_TRUE(s.bar->GetSoftkey(MAIN_MID_SOFT_KEY)->IsPressed());
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/softkey_pressed_mid.png"));
              SnapPanel("softkey_pressed_mid");
              g.Up(kMidX, kSkBarY);
              EXPECT_FALSE(s.bar->GetSoftkey(MAIN_MID_SOFT_KEY)->IsPressed());
              s.Close();
            }));
}

}  // namespace
