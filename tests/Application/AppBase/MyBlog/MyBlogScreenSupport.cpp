// The blog client's screen rig and its probes (MyBlogScreenSupport.h).
#include "MyBlogScreenSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "CWsMessageBox.h"
#include "DllMgr.h"
#include "FileMgr.h"
#include "MyBlogApp.h"
#include "MyBlogDispatch.h"
#include "MyBlogRsrc.h"
#include "MyBlogUiModel.h"
#include "MyBlogUtil.h"
#include "MyBlogViewHandler.h"
#include "OsAL.h"
#include "PseudoDlls.h"
#include "RsrcMgr.h"
#include "blogsvc/BlogSvc.h"

namespace blogscreen {

namespace {

// Each character below 0x80 is kept and every other one becomes a single '?', so "caf" followed by
// 0xE9 gives "caf?". A null pointer gives "".
std::string Narrow(const MCHAR* w) {
  std::string s;
  for (; w != nullptr && *w != 0; ++w) s += *w < 0x80 ? (char)*w : '?';
  return s;
}

// A handle of -1 means no window. The dynamic_cast also turns a window of another class into null,
// so the box probes answer with their "none" value instead of reading it as a message box.
CWsMessageBox* Box(int h) {
  return h == -1 ? nullptr : dynamic_cast<CWsMessageBox*>(wstest::Mgr()->GetWindow(h));
}

// Shared by all rig runs of the process; BlogRig clears it before each body.
std::vector<UINT32> gSettingsCalls;

// Actions up to and including DLL_DISPATCH_USER are answered TRUE but not recorded, so starting
// the module adds no entry.
BOOL SettingsPeer(UINT32 action, ULONG, ULONG, void*) {
  if (action > DLL_DISPATCH_USER) gSettingsCalls.push_back(action);
  return TRUE;
}

}  // namespace

// Returns a copy, so a test can take the size before a step and compare it with the size after.
std::vector<UINT32> SettingsRequests() { return gSettingsCalls; }

KnStopReason BlogRig(std::function<void()> body) {
  return wstest::RunWidgetRig([body] {
    // The window system's lists keep the blocks they grew for the
    // client's windows.
    harness::ExpectHeapBlocksLeft();
    // Sets the low sixteen debug case bits of the client's module, whose output Lines() searches.
    gSysDebugConfig.diagnoseInfo[MID_MY_BLOG].debugCases = 0xFFFF;
    FmCreateDir("/User");
    BlogSvcClearDB();
    MyBlogRegisterRsrc();
    // The module manager, with the settings application answering the
    // account choice (and asked nothing else here): a request without an
    // account waits for the choice.
    TASK_ASSERT(ASSERT_TRUE(DllDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(DllDispatch(DLL_CREATE, 1, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(testsupport::AddPseudoDll(DID_SETTING, SettingsPeer)));
    TASK_ASSERT(ASSERT_TRUE(DllExecute(DID_SETTING, DID_ORVEL_BUILT_IN)));
    harness::ExpectHeapBlocksLeft("DllLdt.cpp");  // the module table keeps its entries
    // Cleared after the peer has been started, so the body sees only requests made from here on.
    gSettingsCalls.clear();
    body();
  });
}

KnStopReason BlogAppRig(std::function<void()> body) {
  return BlogRig([body] {
    TASK_ASSERT(ASSERT_TRUE(testsupport::AddPseudoDll(DID_MY_BLOG, MyBlogDispatch)));
    TASK_ASSERT(ASSERT_TRUE(DllExecute(DID_MY_BLOG, DID_ORVEL_BUILT_IN)));
    wstest::AdvanceMs(10);
    body();
    wstest::AdvanceMs(10);
    // A body may already have ended the client, and then there is nothing left to exit.
    if (Running()) {
      // The client ends itself, as its own code does on the phone.
      AsClient([] { MyBlogExit(); });
      wstest::AdvanceMs(50);
    }
  });
}

// All three must hold: a client that is only partly started or partly ended counts as not running.
bool Running() {
  return MyBlogApp::GetInstance() != nullptr && WmGetEventHandlerByName(MY_BLOG_EH_NAME) != -1 &&
         DllIsAccessible(DID_MY_BLOG);
}

// The static_cast is unchecked and relies on the handler registered under this name being a
// MyBlogEvtHandler.
MyBlogEvtHandler* Handler() {
  MyBlogApp* app = MyBlogApp::GetInstance();
  return app != nullptr ? static_cast<MyBlogEvtHandler*>(app->GetEventHandler(MY_BLOG_EH_NAME))
                        : nullptr;
}

MyBlogAppController* Controller() {
  MyBlogEvtHandler* h = Handler();
  return h != nullptr ? h->GetController() : nullptr;
}

CMUiView* Top() { return MyBlogViewHandler::Instance()->getTopView(); }

// The pop comes only after fn returns, so fn must return normally to keep the caller stack
// balanced.
void AsClient(const std::function<void()>& fn) {
  _OsPushCallerDID(DID_MY_BLOG);
  fn();
  _OsPopCallerDID();
}

void Dispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  DllCallDispatch(DID_MY_BLOG, action, param1, param2, pParam3);
  wstest::AdvanceMs(50);
}

void AddSite(const char* id, const char* name, BOOL preferred, int loginType) {
  BlogSvcBlogInfo info;
  // Widens char by char, which suits ASCII text only. The range stops before the terminator, hence
  // the zero pushed after it: "Flickr" becomes seven WCHARs.
  std::vector<WCHAR> wid(id, id + std::strlen(id));
  wid.push_back(0);
  std::vector<WCHAR> wname(name, name + std::strlen(name));
  wname.push_back(0);
  info.setID(wid.data());
  info.setName(wname.data());
  info.setLoginType(loginType);
  info.setPreferredFlag(preferred);
  EXPECT_TRUE(BlogSvcDAO::GetSelf()->InsertBlog(&info));
  // The model keeps its own list, which would not show the new row until reloaded. Before the
  // client starts there is no controller, and only the store is written.
  if (Controller() != nullptr) Controller()->GetModel()->GetBlogList()->updateList();
}

std::string Str(int stringId) { return Narrow(RsrcLoadString(stringId)); }

std::string BoxText(int hBox) {
  CWsMessageBox* b = Box(hBox);
  return b != nullptr ? Narrow(b->GetText()) : "";
}

int BoxIcon(int hBox) {
  CWsMessageBox* b = Box(hBox);
  return b != nullptr ? b->GetMessageBoxIconStyle() : -1;
}

std::string BoxButton(int hBox, int button) {
  CWsMessageBox* b = Box(hBox);
  // One element more than the longest title, and zeroed, so the text stays terminated.
  MCHAR text[WINDOWSET_TITLE_LEN_MAX + 1] = {};
  if (b == nullptr || !b->GetButtonText(button, text)) return "";
  return Narrow(text);
}

// The match is a case-sensitive substring search, and an empty text matches every line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_MY_BLOG))
    if (l.line.find(text) != std::string::npos) out.push_back(l.line);
  return out;
}

// Sends the press alone; a test that needs the release sends it itself.
void Press(UINT16 key) {
  wstest::Key(EV_KEY_PRESSED, key);
  wstest::AdvanceMs(20);
}

void Advance(UINT32 ms) { wstest::AdvanceMs(ms); }

// Only builds the event and sends nothing. Zeroing it first leaves the fields not set here at 0.
WmEvent KeyEvent(HWIN target, UINT16 key) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.key.type = EV_KEY_PRESSED;
  ev.key.hDestWindow = target;
  ev.key.keyCode = key;
  return ev;
}

WmEvent NotifyEvent(HWIN target, UINT16 type, ULONG param2) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestWindow = target;
  ev.notify.nType = type;
  ev.notify.param2 = param2;
  return ev;
}

}  // namespace blogscreen
