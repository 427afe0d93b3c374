// Tests of the flash window's text-input popup through its flat functions:
// how each ending of the popup (confirmed with text by key or by its
// button, confirmed empty, cancelled) reaches the content and the
// application and gives the main window back as it was; how the content's
// request shapes the popup
// (limit, text, title, allowed characters) and the requests it refuses;
// the title, soft-key and drawing functions with and without a popup (and
// the picture of an open popup); and a popup whose flash window or main
// window goes while it is up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsMainTitle.h"
#include "CWsPopup.h"
#include "WsCifTestSupport.h"
#include "WsFlashCIF.h"
#include "WsTestRig.h"
#include "paged/WmePlayer.h"

namespace {

using namespace wstest;
using namespace wsciftest;

std::u16string FlashPopU(const char* s) { return std::u16string(s, s + std::strlen(s)); }

// A shown main window without title or soft keys holding one focused Flash
// window made by handle, whose notifications a spy sees first; the content
// asks for a text of at most 12 characters, now "hello".
struct FlashPopScreen {
  NotifySpy spy;
  HWIN main = -1;
  HWIN h = -1;
  CWsFlash* flash = nullptr;
  INT32 mainStyle = MAIN_STYLE_INDICATOR;

  explicit FlashPopScreen(const char* file = "/flash/form.swf") {
    CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, mainStyle, 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    mainStyle = m->GetWindowStyle();
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
    char path[64];
    std::snprintf(path, sizeof path, "%s", file);
    h = WsCreateFlash(main, FLASH_STYLE_NORMAL, 0, 0, 240, 200, path, nullptr, nullptr);
    flash = dynamic_cast<CWsFlash*>(Mgr()->GetWindow(h));
    if (flash == nullptr) return;
    flash->AddWindowListener(&spy);
    Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
    StandInWmeSetDeviceText(flash->GetPlayerHandle(), 12, FlashPopU("hello"), 0);
  }
  ~FlashPopScreen() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  CWsMain* Main() const { return dynamic_cast<CWsMain*>(Mgr()->GetWindow(main)); }
  CWsPopup* Popup() const {
    return dynamic_cast<CWsPopup*>(Mgr()->GetWindow(flash->GetInputPopup()));
  }
  CWsEditField* Field() const {
    return dynamic_cast<CWsEditField*>(Mgr()->GetWindow(flash->GetInputEditField()));
  }
  StandInWmePlayer Player() const { return StandInWmePlayerOf(flash->GetPlayerHandle()); }
  // The window's text-input notifications, in order.
  std::vector<UINT16> Endings() const {
    std::vector<UINT16> n;
    for (const NotifyRecord& r : spy.records)
      if (r.hDest == h && r.code == EM_NOTIFY_FOR_WINDOW &&
          (r.subType == FLASH_NOTIFY_TEXT_INPUT_COMPLETE ||
           r.subType == FLASH_NOTIFY_TEXT_INPUT_CANCEL))
        n.push_back(r.subType);
    return n;
  }
};

// Opens the popup as an application does: made, then drawn and shown.
bool FlashPopOpen(const FlashPopScreen& s) {
  return WsCreateFlashInputPopup(s.h) && WsDrawFlashInputPopup(s.h) && WsShowFlashInputPopup(s.h);
}

std::string FlashPopFieldText(CWsEditField* pField) {
  MCHAR buf[32] = {0};
  pField->GetTextByCompute(buf, 32);
  return WsCifA(buf);
}

std::string FlashPopButton(CWsPopup* pPopup, INT32 button) {
  MCHAR buf[POPUP_BUTTON_TEXT_LENGTH] = {0};
  pPopup->GetButtonText(button, buf);
  return WsCifA(buf);
}

std::string FlashPopMainTitle(CWsMain* pMain) {
  MCHAR buf[64] = {0};
  if (pMain->GetMainTitleWindow() == nullptr) return "<none>";
  pMain->GetMainTitleWindow()->GetTitleText(buf, 63);
  return WsCifA(buf);
}

// ---- Endings ---------------------------------------------------------------------------------

struct FlashPopEnding {
  const char* name;
  const char* typed;  // the field's text when the key comes (null: as the content gave it)
  UINT16 key;
  int answers;              // WmeSetFlashDeviceText calls
  int cancels;              // WmeCancelFlashDeviceText calls
  const char* contentText;  // the content's field afterwards
  UINT16 ending;            // the notification
  bool tap = false;         // the popup's button for the key tapped instead
};

TEST(FlashPopCif, EveryEndingReachesTheContentAndGivesTheMainWindowBack) {
  const FlashPopEnding endings[] = {
      {"left soft key", nullptr, VK_HP_LEFTEASY, 1, 0, "hello", FLASH_NOTIFY_TEXT_INPUT_COMPLETE},
      {"centre key", "bye", VK_HP_OK, 1, 0, "bye", FLASH_NOTIFY_TEXT_INPUT_COMPLETE},
      {"right soft key", "bye", VK_HP_RIGHTEASY, 0, 1, "hello", FLASH_NOTIFY_TEXT_INPUT_CANCEL},
      {"confirmed empty", "", VK_HP_LEFTEASY, 0, 0, "hello", FLASH_NOTIFY_TEXT_INPUT_CANCEL},
      {"left button tapped", "tap", VK_HP_LEFTEASY, 1, 0, "tap", FLASH_NOTIFY_TEXT_INPUT_COMPLETE,
       true},
  };
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    for (const FlashPopEnding& e : endings) {
      SCOPED_TRACE(e.name);
      StandInWmeReset();
      FlashPopScreen s;
      ASSERT_NE(s.flash, nullptr);
      ASSERT_EQ(s.mainStyle & (MAIN_STYLE_TITLE | MAIN_STYLE_SOFTKEY), 0);
      ASSERT_EQ(s.Main()->GetMainTitleWindow(), nullptr);

      ASSERT_TRUE(FlashPopOpen(s));
      // Up: the main window borrows a title and soft keys, the field holds
      // the content's text and the focus.
      EXPECT_EQ(s.Main()->GetWindowStyle(), s.mainStyle | MAIN_STYLE_TITLE | MAIN_STYLE_SOFTKEY);
      EXPECT_NE(s.Main()->GetMainTitleWindow(), nullptr);
      EXPECT_NE(s.Main()->GetMainSoftkeyWindow(), nullptr);
      ASSERT_NE(s.Popup(), nullptr);
      ASSERT_NE(s.Field(), nullptr);
      EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), s.Field()->GetHandle());
      EXPECT_EQ(FlashPopFieldText(s.Field()), "hello");
      EXPECT_EQ(FlashPopButton(s.Popup(), POPUP_BUTTON_LEFT), "OK");
      EXPECT_EQ(FlashPopButton(s.Popup(), POPUP_BUTTON_RIGHT), "Cancel");
      if (e.typed != nullptr) {
        std::vector<MCHAR> t = WsCifW(e.typed);
        s.Field()->SetTextByCompute(t.data());
      }
      const HWIN hPopup = s.Popup()->GetHandle();

      // Other keys stay with the field.
      Key(EV_KEY_PRESSED, VK_HP_DOWN);
      Key(EV_KEY_RELEASED, VK_HP_DOWN);
      EXPECT_TRUE(Mgr()->IsWindowValid(hPopup));
      EXPECT_TRUE(s.Endings().empty());

      if (e.tap) {
        const HWIN hButton = s.Popup()->GetButtonHandle(POPUP_BUTTON_LEFT);
        ASSERT_NE(hButton, -1);
        const WmRect b = Mgr()->GetWindow(hButton)->GetAbsRect();
        wminput::Gesture g;
        g.Down(b.x + b.w / 2, b.y + b.h / 2);
        g.Up(b.x + b.w / 2, b.y + b.h / 2);
      } else {
        Key(EV_KEY_PRESSED, e.key);
        Key(EV_KEY_RELEASED, e.key);
      }
      AdvanceMs(20);
      const StandInWmePlayer p = s.Player();
      EXPECT_EQ(p.deviceTextAnswers, e.answers);
      EXPECT_EQ(p.deviceTextCancels, e.cancels);
      EXPECT_EQ(p.deviceText, FlashPopU(e.contentText));
      EXPECT_EQ(s.Endings(), std::vector<UINT16>({e.ending}));
      // Down: the popup gone, the main window as it was, the focus back.
      EXPECT_FALSE(Mgr()->IsWindowValid(hPopup));
      EXPECT_EQ(s.flash->GetInputPopup(), -1);
      EXPECT_EQ(s.Main()->GetWindowStyle(), s.mainStyle);
      EXPECT_EQ(s.Main()->GetMainTitleWindow(), nullptr);
      EXPECT_EQ(s.Main()->GetMainSoftkeyWindow(), nullptr);
      EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), s.h);
      // A second request opens a new popup.
      EXPECT_TRUE(FlashPopOpen(s));
      EXPECT_NE(s.Popup(), nullptr);
    }
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- The content's request ---------------------------------------------------------------------

struct FlashPopRequest {
  uint32_t style;       // the content field's style flags
  const char* title;    // the content's title ("" none)
  WsEditCategory want;  // the characters the field then accepts
  const char* shown;    // the popup's title
};

TEST(FlashPopCif, TheContentsRequestShapesThePopupAndSomeRequestsAreRefused) {
  const FlashPopRequest requests[] = {
      {4, "PIN", 32, "PIN"},
      {8, "", 1025, "Input Text"},
      {16, "Amount", 1057, "Amount"},
      {0, "", EDITFIELD_CATEGORY_ALLANG, "Input Text"},
      {2, "Note", EDITFIELD_CATEGORY_ALLANG, "Note"},
  };
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    for (const FlashPopRequest& q : requests) {
      SCOPED_TRACE(q.style);
      StandInWmeReset();
      FlashPopScreen s;
      ASSERT_NE(s.flash, nullptr);
      const int32_t hp = s.flash->GetPlayerHandle();
      StandInWmeSetDeviceText(hp, 5, FlashPopU("abc"), q.style);
      StandInWmeSetDeviceTitle(hp, FlashPopU(q.title));
      ASSERT_TRUE(FlashPopOpen(s));
      ASSERT_NE(s.Field(), nullptr);
      EXPECT_EQ(WsCifA(s.Popup()->GetTitle()), q.shown);
      EXPECT_EQ(s.Field()->GetLimitLength(), 5);
      EXPECT_EQ(FlashPopFieldText(s.Field()), "abc");
      EXPECT_EQ(s.Field()->GetCategory() & q.want, q.want);
      if (q.want == 32) {
        EXPECT_EQ(s.Field()->GetCategory() & 1u, 0u);
      }
    }

    // Refused: a content that asks for no text, a second popup over an
    // open one (which keeps the main window's own style safe), SVG.
    StandInWmeReset();
    {
      FlashPopScreen s;
      ASSERT_NE(s.flash, nullptr);
      StandInWmeSetDeviceText(s.flash->GetPlayerHandle(), 0, FlashPopU(""), 0);
      EXPECT_FALSE(WsCreateFlashInputPopup(s.h));
      EXPECT_EQ(s.flash->GetInputPopup(), -1);
      EXPECT_EQ(s.Main()->GetWindowStyle(), s.mainStyle);
      EXPECT_EQ(s.Main()->GetMainTitleWindow(), nullptr);
      EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), s.h);

      StandInWmeSetDeviceText(s.flash->GetPlayerHandle(), 8, FlashPopU("x"), 0);
      ASSERT_TRUE(FlashPopOpen(s));
      const HWIN hFirst = s.flash->GetInputPopup();
      EXPECT_FALSE(WsCreateFlashInputPopup(s.h));
      EXPECT_EQ(s.flash->GetInputPopup(), hFirst);
      Key(EV_KEY_PRESSED, VK_HP_RIGHTEASY);
      EXPECT_EQ(s.Main()->GetWindowStyle(), s.mainStyle);
      EXPECT_EQ(s.Main()->GetMainTitleWindow(), nullptr);
    }
    {
      FlashPopScreen s("/flash/form.svg");
      ASSERT_NE(s.flash, nullptr);
      EXPECT_FALSE(WsCreateFlashInputPopup(s.h));
      EXPECT_EQ(WsLines("WsCreateFlashInputPopup: not support! \n").size(), 1u);
      EXPECT_EQ(s.Main()->GetWindowStyle(), s.mainStyle);
    }
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Titles, soft keys, drawing ----------------------------------------------------------------

TEST(FlashPopCif, TitlesSoftKeysAndTheDrawnPopup) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    StandInWmeReset();
    FlashPopScreen s;
    ASSERT_NE(s.flash, nullptr);
    std::vector<MCHAR> name = WsCifW("Your name");
    std::vector<MCHAR> game = WsCifW("Quiz");
    std::vector<MCHAR> save = WsCifW("Save");
    std::vector<MCHAR> clear = WsCifW("Clear");
    std::vector<MCHAR> back = WsCifW("Back");

    // No popup: nothing changes and the answer is TRUE.
    EXPECT_TRUE(WsSetFlashInputPopupTitle(s.h, name.data()));
    EXPECT_TRUE(WsSetFlashInputSoftKeyText(s.h, FLASH_INPUT_LEFT_SOFTKEY, save.data()));
    EXPECT_TRUE(WsSetFlashInputMainTitle(s.h, game.data()));
    EXPECT_EQ(WsLines("setInputPopupTitle: Flash window don't have a input popup.\n").size(), 1u);
    EXPECT_EQ(
        WsLines("WsSetFlashInputSoftKeyText: Flash window don't have a input popup.\n").size(), 1u);
    EXPECT_EQ(s.Main()->GetMainTitleWindow(), nullptr);

    // Up: the popup's title, the main window's title and each soft key.
    ASSERT_TRUE(FlashPopOpen(s));
    EXPECT_TRUE(WsSetFlashInputPopupTitle(s.h, name.data()));
    EXPECT_EQ(WsCifA(s.Popup()->GetTitle()), "Your name");
    EXPECT_TRUE(WsSetFlashInputMainTitle(s.h, game.data()));
    EXPECT_EQ(FlashPopMainTitle(s.Main()), "Quiz");
    EXPECT_TRUE(WsSetFlashInputSoftKeyText(s.h, FLASH_INPUT_LEFT_SOFTKEY, save.data()));
    // The popup has two buttons: no middle one to name.
    EXPECT_FALSE(WsSetFlashInputSoftKeyText(s.h, FLASH_INPUT_MID_SOFTKEY, clear.data()));
    EXPECT_TRUE(WsSetFlashInputSoftKeyText(s.h, FLASH_INPUT_RIGHT_SOFTKEY, back.data()));
    EXPECT_FALSE(WsSetFlashInputSoftKeyText(s.h, (WsFlashSoftkeyType)7, back.data()));
    EXPECT_EQ(FlashPopButton(s.Popup(), POPUP_BUTTON_LEFT), "Save");
    EXPECT_EQ(FlashPopButton(s.Popup(), POPUP_BUTTON_RIGHT), "Back");

    EXPECT_TRUE(WsDrawFlashInputPopup(s.h));
    EXPECT_TRUE(WsShowFlashInputPopup(s.h));
    AdvanceMs(10);
    SnapPanel("flashpop_open");
    EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/flashpop_open.png"));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Windows that go while the popup is up ------------------------------------------------------

TEST(FlashPopCif, APopupWhoseWindowGoesLeavesTheMainWindowAsItWas) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    StandInWmeReset();
    {
      FlashPopScreen s;
      ASSERT_NE(s.flash, nullptr);
      ASSERT_TRUE(FlashPopOpen(s));
      const HWIN hPopup = s.flash->GetInputPopup();
      const HWIN hField = s.flash->GetInputEditField();
      WsCifDestroyLive(s.h);
      AdvanceMs(10);
      EXPECT_FALSE(Mgr()->IsWindowValid(hPopup));
      EXPECT_FALSE(Mgr()->IsWindowValid(hField));
      EXPECT_EQ(s.Main()->GetWindowStyle(), s.mainStyle);
      EXPECT_EQ(s.Main()->GetMainTitleWindow(), nullptr);
      EXPECT_EQ(s.Main()->GetMainSoftkeyWindow(), nullptr);
      EXPECT_TRUE(s.Endings().empty());
    }
    {
      // The main window itself goes: the popup, the field and the window
      // with it, nothing left listening.
      FlashPopScreen s;
      ASSERT_NE(s.flash, nullptr);
      ASSERT_TRUE(FlashPopOpen(s));
      const HWIN hField = s.flash->GetInputEditField();
      WsCifDestroyLive(s.main);
      AdvanceMs(10);
      EXPECT_FALSE(Mgr()->IsWindowValid(hField));
      EXPECT_FALSE(Mgr()->IsWindowValid(s.h));
    }
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

}  // namespace
