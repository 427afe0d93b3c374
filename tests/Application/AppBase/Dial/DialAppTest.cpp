// Tests of the dialler's shell: the dispatch entry and the module's life,
// the requests that open it with or without a number, feed it a key, end
// and redraw it, the ownership of a request's block, the end notifications
// of the application manager, and what the factory and the answer path
// refuse.
#include <gtest/gtest.h>

#include <cstring>

#include "Capture.h"
#include "DialTestSupport.h"
#include "DllMgr.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "appmgr/AppMgr.h"

namespace {

using namespace dialtest;

// The parts come up in stages: the handler with the module, the controller and view with the first
// request, the window with the first open. A background start stops at the second stage, so code
// that runs after it may find a view whose window handle is still -1.
TEST(DialApp, CreateMakesTheHandlerAndNoWindowUntilTheFirstRequest) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              EXPECT_TRUE(Running());
              ASSERT_NE(Handler(), nullptr);
              EXPECT_EQ(Controller(), nullptr);
              Dispatch(DIAL_DISPATCH_BACKGROUND_START);
              ASSERT_NE(Controller(), nullptr);
              EXPECT_EQ(View()->GetWndHandle(), -1);
              // Kept to show that the open reuses the controller of the background start. A second
              // controller would lose the state held by the first.
              const CDialAppController* first = Controller();
              Open("0123");
              EXPECT_EQ(Controller(), first);
              EXPECT_NE(View()->GetWndHandle(), -1);
              EXPECT_EQ(Digits(), "0123");
              EXPECT_EQ(Cursor(), 4);
              const AmAidEntry* e = AmGetAidEntry(AID_DIAL);
              ASSERT_NE(e, nullptr);
              // The entry must carry the handle of this very handler, since the application
              // manager reaches the dialler through it.
              EXPECT_EQ(e->hEH, Handler()->GetHandle());
              EXPECT_EQ(e->value, DIAL_APP_LIST_VALUE);
            }));
}

// A new number takes the screen back from whatever lies above the dialler: the sub-application is
// closed and unregistered, and the dialler becomes the current main application.
TEST(DialApp, OpenWithANumberReplacesItAndClosesTheSubApplication) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("111");
              const HEventHandler hDial = Handler()->GetHandle();
              // Just a handle number to register; the test starts no application behind it, so the
              // recorded close call is the thing to look for.
              const HEventHandler hSub = 77;
              AmSetSubAppEH(hDial, hSub);
              // Drops the calls made so far, so that a close found below was caused by the second
              // open.
              AmClearCalls();
              Open("222");
              EXPECT_EQ(Digits(), "222");
              EXPECT_EQ(AmGetSubAppEH(hDial), AM_EH_NONE);
              EXPECT_EQ(AmGetCurrentMainAppEH(), hDial);
              bool closed = false;
              // Searches the whole log because the close may stand among other calls; neither its
              // place nor the number of calls is fixed by this test.
              for (size_t i = 0; i < AmCallCount(); ++i)
                closed |=
                    AmCallAt(i)->call == AM_CALL_CLOSE_APP_FROM_EH && AmCallAt(i)->hEH == hSub;
              EXPECT_TRUE(closed);
            }));
}

// Opening without a number must not be taken for opening with an empty one: the 555 stays through
// both forms of the request.
TEST(DialApp, OpenWithoutANumberOnlyBringsTheDiallerToTheFront) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("555");
              Open();
              EXPECT_EQ(Digits(), "555");
              EXPECT_EQ(AmGetAidEntry(AID_DIAL)->showState, 1);
              Dispatch(DIAL_DISPATCH_OPEN);
              EXPECT_EQ(Digits(), "555");
            }));
}

// The first key does two jobs, since there is no window yet: it opens the dialler and is then
// typed into it. The next key finds the window and is added, giving 78.
TEST(DialApp, InputKeyOpensTheDiallerWithTheKeyAndIsIgnoredWhenItIsNoMainApplication) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Dispatch(DIAL_DISPATCH_INPUT_KEY, '7', EV_KEY_PRESSED);
              EXPECT_NE(View()->GetWndHandle(), -1);
              EXPECT_EQ(Digits(), "7");
              Dispatch(DIAL_DISPATCH_INPUT_KEY, '8', EV_KEY_PRESSED);
              EXPECT_EQ(Digits(), "78");
              // The application manager no longer lists the dialler.
              AmReset();
              // The window still exists at this point, so the key is dropped because of the
              // missing registration and not because there is nowhere to type it.
              Dispatch(DIAL_DISPATCH_INPUT_KEY, '9', EV_KEY_PRESSED);
              EXPECT_EQ(Digits(), "78");
            }));
}

// The length decides who owns the block. Zero hands a heap block over for good, while a length
// above zero leaves it with the caller and the dialler works on its own copy.
TEST(DialApp, ABlockWithoutLengthIsTheDiallersToFreeOneWithALengthIsCopied) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              // Has to come from the module heap, as the dialler releases it there. Eight bytes
              // hold the four digits and their terminator.
              char* handed = static_cast<char*>(MemAlloc(8));
              std::strcpy(handed, "4321");
              Dispatch(DIAL_DISPATCH_NORMAL_DIAL, 0, 0, handed);
              EXPECT_EQ(Digits(), "4321");
              // The address is merely looked up in the heap's books. Reading the text through this
              // pointer after the dispatch would touch freed memory.
              EXPECT_FALSE(AppBlockIsLive(handed));
              // The caller's own buffer (not on the heap) is copied and kept.
              char kept[] = "98765";
              // The size counts the terminator, so six bytes are passed for five digits.
              Dispatch(DIAL_DISPATCH_NORMAL_DIAL, 0, sizeof kept, kept);
              EXPECT_EQ(Digits(), "98765");
              // The caller's buffer must come back unchanged, whatever the dialler does with its
              // copy.
              EXPECT_STREQ(kept, "98765");
            }));
}

TEST(DialApp, ANumberIsReadNoFurtherThanItsBlock) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              // A caller's block of 3 bytes without a terminator.
              char unterminated[3] = {'1', '2', '3'};
              // The length of 3 is the sole bound here. A read up to a terminator would run past
              // the array and could add stray characters to 123.
              Dispatch(DIAL_DISPATCH_NORMAL_DIAL, 0, sizeof unterminated, unterminated);
              EXPECT_EQ(Digits(), "123");
            }));
}

TEST(DialApp, DestroyEndsTheModuleAndRefreshRedraws) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("1");
              // Fetched while the view still exists, because after the destroy there is no view to
              // ask for the handle.
              const HWIN hMain = View()->GetWndHandle();
              wstest::ClearPanelLog();
              // The first parameter decides whether anything is drawn: 1 must leave entries in the
              // panel log, 0 must leave it empty.
              Dispatch(DIAL_DISPATCH_REFRESH, 1);
              EXPECT_FALSE(wstest::PanelLog().empty());
              wstest::ClearPanelLog();
              Dispatch(DIAL_DISPATCH_REFRESH, 0);
              EXPECT_TRUE(wstest::PanelLog().empty());
              Dispatch(DIAL_DISPATCH_DESTROY);
              EXPECT_FALSE(Running());
              EXPECT_EQ(CDialCApp::GetInstance(), nullptr);
              EXPECT_FALSE(wstest::Mgr()->IsWindowValid(hMain));
              // The third soft button must mean itself again after the end; a mapping left behind
              // would reach the applications that run next.
              EXPECT_EQ(AmGetMappedKey(VK_HP_BUTTON3), VK_HP_BUTTON3);
            }));
}

TEST(DialApp, ADispatchBeforeTheModuleExistsIsReportedAndAnswersOne) {
  RigOptions o;
  // Keeps the rig from starting the dialler, so the dispatch below meets no module instance.
  o.startDialler = false;
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                // Announced before the dispatch, since the report is raised inside
                                // it. The call still answers TRUE, so a caller cannot tell this
                                // case by the return value.
                                capture::ExpectReports(ASSERTION_ASSERT, "DialDispatch:Unhandled");
                                EXPECT_EQ(DialDispatch(DIAL_DISPATCH_OPEN, 0, 0, nullptr), TRUE);
                                EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 1u);
                              },
                              o));
}

// The application manager's end notifications end the dialler, unless a
// sub-application above it is being closed.
TEST(DialApp, EndNotificationsEndTheDiallerUnlessASubApplicationCloses) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              // Codes 2 and 6 are no end notifications for the dialler and must leave it running.
              NotifyHandler(2);
              NotifyHandler(6);
              EXPECT_TRUE(Running());
              AmSetAppState(Handler()->GetHandle(), 0);
              // With the flag up, code 4 is ignored; once it is down again, code 5 ends the
              // dialler. The application state is set to 0 before both, so the flag is what the
              // test switches between them.
              AmSetEndNotifyResent(TRUE);
              NotifyHandler(4);
              EXPECT_TRUE(Running());
              AmSetEndNotifyResent(FALSE);
              NotifyHandler(5);
              EXPECT_FALSE(Running());
            }));
}

// The module runs but has had no request, so there is no controller to take the answer. The answer
// must be reported once and dropped, without ending the dialler.
TEST(DialApp, AnAnswerBeforeAnyRequestIsReported) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              capture::ExpectReports(ASSERTION_REQUIRE, "m_pAppController != NULL");
              Answer(VOICE_CALL_DISPATCH_CALL, 1, 1);
              EXPECT_TRUE(Running());
              EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
            }));
}

TEST(DialApp, TheFactoryMakesOnlyTheDialHandlerAndRefusesABadGroup) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              CDialEHFactory factory;
              // The group is valid here, so the name alone can be the reason for the refusal.
              EXPECT_EQ(factory.Create("Other", CDialCApp::GetInstance()->GetEHGroup(),
                                       EM_EH_CREATE_START),
                        nullptr);
              capture::ExpectReports(ASSERTION_ASSERT, "hEHGroup != INVALID_HOBJ");
              // The reverse case: the right name with an invalid group. One assertion report in
              // total means that the wrong name above was refused without one.
              EXPECT_EQ(factory.Create(DIAL_EH_NAME, INVALID_HOBJ, EM_EH_CREATE_START), nullptr);
              EXPECT_EQ(capture::ReportsOfKind(ASSERTION_ASSERT).size(), 1u);
            }));
}

}  // namespace
