// Tests of the framework's views with boxes: a view's confirm box opens on
// its main view's main window and the button chosen reaches the view's
// controller; a message box closes by itself (or waits for its OK), a new
// one replaces the old, and every close is told once; boxes without a
// main window or main view are refused; a controller that goes while its
// box is open is told nothing more. The confirm box on the panel is a
// golden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsMessageBox.h"
#include "Capture.h"
#include "WsMainCIF.h"
#include "WsTestRig.h"
#include "appfw/CMUi.h"

namespace {

std::vector<std::string>& Told() {
  static std::vector<std::string> t;
  return t;
}

class Recorder : public CMUiEventController {
 public:
  void OnMessageBoxDestroy() override { Told().push_back("closed"); }
  void OnConfirmBoxSelect(int action) override {
    Told().push_back("choice " + std::to_string(action));
  }
};

class Main : public CMUiMainView {
 public:
  using CMUiMainView::CreateWnd;
  BOOL CreateWnd() override {
    const HWIN h = WsCreateMain(0, 0, 240, 320, 0, 0, nullptr);
    SetWndHandle(h);
    return h != -1;
  }
};

class Screen : public CMUiView {
 public:
  CMUiEventController* CreateEventController() override { return new Recorder(); }
};

// Texts of the boxes (the widget set copies them).
std::vector<WCHAR> W(const char* s) {
  std::vector<WCHAR> w(s, s + std::char_traits<char>::length(s));
  w.push_back(0);
  return w;
}

CWsMessageBox* Box(HWIN h) { return dynamic_cast<CWsMessageBox*>(wstest::Mgr()->GetWindow(h)); }

void Press(UINT16 key) {
  wstest::Key(EV_KEY_PRESSED, key);
  wstest::AdvanceMs(20);
}

// A main view with its window and a screen over it.
struct Rig {
  Main main;
  Screen screen;
  Rig() {
    // The window system's own lists keep the blocks they grew for the
    // main window and its popups.
    harness::ExpectHeapBlocksLeft();
    Told().clear();
    EXPECT_TRUE(main.CreateWnd());
    main.Draw();
    main.Show();
    EXPECT_TRUE(screen.Create(&main, nullptr, nullptr));
  }
  ~Rig() {
    main.DestroyWnd();
    wstest::AdvanceMs(10);  // the window system frees what it deferred
  }
};

TEST(AppFwBoxes, TheChosenButtonOfAConfirmBoxReachesTheViewsController) {
  struct Case {
    UINT16 key;
    const char* told;
  };
  const Case cases[] = {
      {VK_HP_LEFTEASY, "choice 0"},   // first text, left button
      {VK_HP_RIGHTEASY, "choice 1"},  // second text, right button
      {VK_HP_OK, "choice 2"},         // third text, middle button
      {VK_HP_END, "choice -1"},       // closed without a choice
  };
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([&cases] {
              Rig r;
              auto yes = W("Yes"), no = W("No"), later = W("Later"), text = W("Go on?");
              for (const Case& c : cases) {
                Told().clear();
                const HWIN h = r.screen.ConfirmBox(MESSAGEBOX_ICON_DIALOG, yes.data(), no.data(),
                                                   later.data(), text.data());
                TASK_ASSERT(ASSERT_NE(h, -1));
                EXPECT_EQ(r.main.GetConfirmBoxHandle(), h);
                TASK_ASSERT(ASSERT_NE(Box(h), nullptr));
                EXPECT_EQ(std::u16string((const char16_t*)Box(h)->GetText()), u"Go on?");
                Press(c.key);
                EXPECT_EQ(Told(), std::vector<std::string>{c.told}) << c.key;
                EXPECT_EQ(r.main.GetConfirmBoxHandle(), -1);
                EXPECT_EQ(Box(h), nullptr);
                EXPECT_FALSE(r.screen.DestroyConfirmBox());  // already gone
              }
            }));
}

TEST(AppFwBoxes, AMessageBoxClosesByItselfOrWaitsAndEveryCloseIsToldOnce) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              Rig r;
              auto a = W("First"), b = W("Second");
              const HWIN h1 = r.screen.MessageBox(MESSAGEBOX_ICON_WARNING, nullptr, a.data(), 0);
              TASK_ASSERT(ASSERT_NE(h1, -1));
              EXPECT_EQ(Box(h1)->GetMessageBoxIconStyle(), MESSAGEBOX_ICON_WARNING);
              // A new box replaces the old one, whose close is told.
              const HWIN h2 = r.screen.MessageBox(MESSAGEBOX_ICON_WARNING, nullptr, b.data(), 0);
              TASK_ASSERT(ASSERT_NE(h2, -1));
              EXPECT_EQ(Box(h1), nullptr);
              EXPECT_EQ(Told(), std::vector<std::string>{"closed"});
              EXPECT_EQ(r.main.GetMessageBoxHandle(), h2);
              wstest::AdvanceMs(CM_MESSAGEBOX_TIMEOUT_MS - 100);
              EXPECT_EQ(r.main.GetMessageBoxHandle(), h2);
              wstest::AdvanceMs(200);
              EXPECT_EQ(r.main.GetMessageBoxHandle(), -1);
              EXPECT_EQ(Box(h2), nullptr);
              EXPECT_EQ(Told().size(), 2u);

              // Flag set: the box waits for its OK button.
              const HWIN h3 = r.screen.MessageBox(MESSAGEBOX_ICON_CONFIRM, nullptr, a.data(), 1);
              TASK_ASSERT(ASSERT_NE(h3, -1));
              wstest::AdvanceMs(10 * CM_MESSAGEBOX_TIMEOUT_MS);
              EXPECT_EQ(r.main.GetMessageBoxHandle(), h3);
              Press(VK_HP_LEFTEASY);
              EXPECT_EQ(r.main.GetMessageBoxHandle(), -1);
              EXPECT_EQ(Told().size(), 3u);

              // Closed by the program: told as well, once.
              r.screen.MessageBox(MESSAGEBOX_ICON_WARNING, nullptr, a.data(), 0);
              EXPECT_TRUE(r.screen.DestroyMessageBox());
              EXPECT_FALSE(r.screen.DestroyMessageBox());
              EXPECT_EQ(Told().size(), 4u);
            }));
}

TEST(AppFwBoxes, BoxesNeedAMainWindowAndAGoneControllerIsToldNothing) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // as in Rig
              Told().clear();
              auto text = W("Text");
              Main main;  // no window yet
              Screen screen;
              screen.Create(&main, nullptr, nullptr);
              EXPECT_EQ(screen.MessageBox(MESSAGEBOX_ICON_WARNING, nullptr, text.data(), 0), -1);
              EXPECT_EQ(screen.ConfirmBox(MESSAGEBOX_ICON_WAITING, text.data(), text.data()), -1);
              Screen orphan;  // no main view in its parent chain
              orphan.Create(nullptr, nullptr, nullptr);
              EXPECT_EQ(orphan.GetMainView(), nullptr);
              EXPECT_EQ(orphan.MessageBox(MESSAGEBOX_ICON_WARNING, nullptr, text.data(), 0), -1);

              TASK_ASSERT(ASSERT_TRUE(main.CreateWnd()));
              EXPECT_EQ(screen.GetMainView(), &main);
              {
                Screen brief;
                brief.Create(&main, nullptr, nullptr);
                EXPECT_NE(brief.MessageBox(MESSAGEBOX_ICON_WARNING, nullptr, text.data(), 0), -1);
                EXPECT_NE(brief.ConfirmBox(MESSAGEBOX_ICON_WAITING, text.data(), text.data()), -1);
              }
              // The boxes outlive their screen's controller: closing them
              // calls nobody.
              Press(VK_HP_LEFTEASY);
              wstest::AdvanceMs(2 * CM_MESSAGEBOX_TIMEOUT_MS);
              EXPECT_EQ(main.GetConfirmBoxHandle(), -1);
              EXPECT_EQ(main.GetMessageBoxHandle(), -1);
              EXPECT_TRUE(Told().empty());
              main.DestroyWnd();
              wstest::AdvanceMs(10);
            }));
}

TEST(AppFwBoxes, TheWaitingBoxOnThePanel) {
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              Rig r;
              auto cancel = W("Cancel"), text = W("Connecting...");
              TASK_ASSERT(ASSERT_NE(
                  r.screen.ConfirmBox(MESSAGEBOX_ICON_WAITING, cancel.data(), text.data()), -1));
              wstest::AdvanceMs(50);
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/appfw_waiting_box.png"));
            }));
}

}  // namespace
