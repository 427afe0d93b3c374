// The blog client's screen rig and its probes (MyBlogScreenSupport.h).
#include "MyBlogScreenSupport.h"

#include <gtest/gtest.h>

#include "CWsMessageBox.h"
#include "FileMgr.h"
#include "MyBlogRsrc.h"
#include "RsrcMgr.h"
#include "blogsvc/BlogSvc.h"

namespace blogscreen {

namespace {

std::string Narrow(const MCHAR* w) {
  std::string s;
  for (; w != nullptr && *w != 0; ++w) s += *w < 0x80 ? (char)*w : '?';
  return s;
}

CWsMessageBox* Box(int h) {
  return h == -1 ? nullptr : dynamic_cast<CWsMessageBox*>(wstest::Mgr()->GetWindow(h));
}

}  // namespace

KnStopReason BlogRig(std::function<void()> body) {
  return wstest::RunWidgetRig([body] {
    // The window system's lists keep the blocks they grew for the
    // client's windows.
    harness::ExpectHeapBlocksLeft();
    gSysDebugConfig.diagnoseInfo[MID_MY_BLOG].debugCases = 0xFFFF;
    FmCreateDir("/User");
    BlogSvcClearDB();
    MyBlogRegisterRsrc();
    body();
  });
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
  MCHAR text[WINDOWSET_TITLE_LEN_MAX + 1] = {};
  if (b == nullptr || !b->GetButtonText(button, text)) return "";
  return Narrow(text);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_MY_BLOG))
    if (l.line.find(text) != std::string::npos) out.push_back(l.line);
  return out;
}

void Press(UINT16 key) {
  wstest::Key(EV_KEY_PRESSED, key);
  wstest::AdvanceMs(20);
}

void Advance(UINT32 ms) { wstest::AdvanceMs(ms); }

}  // namespace blogscreen
