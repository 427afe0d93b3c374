// The blog client's disclaimer screen (MyBlogDisclaimerView.h).
//
// Relies on the application controller, the UI model, the frame helpers
// of the list screens, the NV store, the resource manager's strings and
// the widget set's simple form and label.
#include "MyBlogDisclaimerView.h"

#include <cstdio>
#include <cstring>

#include "MemMgr.h"
#include "MyBlogAppController.h"
#include "MyBlogListView.h"
#include "MyBlogRsrc.h"
#include "MyBlogUiModel.h"
#include "MyBlogWm.h"
#include "NvMgr.h"
#include "WsLabelCIF.h"
#include "WsSimpleCIF.h"

namespace {

constexpr int MY_BLOG_DISCLAIMER_LABEL_STYLE = 128;

}  // namespace

MyBlogDisclaimerView::MyBlogDisclaimerView() : m_hSimple(-1), m_hLabel(-1), m_type(0) {}

MyBlogDisclaimerView::~MyBlogDisclaimerView() { MyBlogDisclaimerView::DestroyWnd(); }

CMUiEventController* MyBlogDisclaimerView::CreateEventController() {
  return new MyBlogDisclaimerController();
}

void MyBlogDisclaimerView::SetOwnFrame() {
  const BOOL accept = m_type == MY_BLOG_DISCLAIMER_ACCEPT;
  MyBlogSetFrame(this, MY_BLOG_FRAME_STYLE_SOFTKEYS, RsrcLoadString(STR_MY_BLOG_DISCLAIMER_TITLE),
                 accept ? STR_MY_BLOG_ACCEPT : STR_MY_BLOG_OK, accept ? STR_MY_BLOG_CANCEL : -1);
}

BOOL MyBlogDisclaimerView::CreateWnd(int type) {
  m_type = type;
  SetOwnFrame();
  CMUiEventController* c = GetEventController();
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  CMUiMainView* main = GetMainView();
  m_hSimple = WsCreateSimpleForm(main != nullptr ? main->GetWndHandle() : -1, MID_MY_BLOG,
                                 FORM_MY_BLOG_LIST, 0, map);
  if (m_hSimple == -1) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogDisclaimerView::CreateWnd: WsCreateSimpleForm() is failed!\n");
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(m_hSimple);
  SetWndHandle(m_hSimple);
  m_hLabel = WsCreateLabelForm(m_hSimple, MY_BLOG_DISCLAIMER_LABEL_STYLE, MID_MY_BLOG,
                               FORM_MY_BLOG_DISCLAIMER, 1, map);
  if (m_hLabel == -1) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogDisclaimerView::CreateWnd: WsCreateLabelForm() is failed!\n");
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(m_hLabel);
  blogwm::SetWindowBgColor(m_hLabel, (UINT16)NvGetInt(NV_MY_BLOG_DISCLAIMER_BG_COLOR));
  blogwm::SetWindowFgColor(m_hLabel, (UINT16)NvGetInt(NV_MY_BLOG_DISCLAIMER_FG_COLOR));
  // The two paragraphs in the resource file's 8-bit form, joined.
  const char* first = RsrcLoadStringEx(STR_MY_BLOG_DISCLAIMER_1);
  const char* second = RsrcLoadStringEx(STR_MY_BLOG_DISCLAIMER_2);
  if (first == nullptr) first = "";
  if (second == nullptr) second = "";
  const size_t n = std::strlen(first) + std::strlen(second) + 10;
  char* joined = static_cast<char*>(MemAlloc(n));
  if (joined != nullptr) {
    std::snprintf(joined, n, "%s\n\n%s", first, second);
    WCHAR* wide = static_cast<WCHAR*>(MemAlloc(2 * n));
    if (wide != nullptr) {
      size_t i = 0;
      for (; joined[i] != 0; ++i) wide[i] = (WCHAR)(unsigned char)joined[i];
      wide[i] = 0;
      WsSetLabelText(m_hLabel, wide);
      MemFree(wide);
    }
    MemFree(joined);
  }
  MyBlogPaintGround(m_hSimple);
  blogwm::SetFocusWindow(m_hLabel);
  Draw();
  Show(MY_BLOG_EFFECT_SCREEN);
  return TRUE;
}

BOOL MyBlogDisclaimerView::DestroyWnd() {
  blogwm::DestroyIfLive(&m_hLabel);
  blogwm::DestroyIfLive(&m_hSimple);
  SetWndHandle(-1);
  return TRUE;
}

BOOL MyBlogDisclaimerView::Draw() {
  CMUiMainView* main = GetMainView();
  if (main == nullptr || !blogwm::IsWindowValid(main->GetWndHandle())) return FALSE;
  SetOwnFrame();
  return blogwm::DrawWindow(main->GetWndHandle(), TRUE);
}

BOOL MyBlogDisclaimerView::Show(BlogWinEffectType effect) { return CMyBlogView::Show(effect); }

// ---- Controller
// ----------------------------------------------------------------------------------

MyBlogDisclaimerController::MyBlogDisclaimerController() {
  MapEvent(EV_KEY_PRESSED, &MyBlogDisclaimerController::OnKeyPressed);
  MapEvent(EV_KEY_RELEASED, &MyBlogDisclaimerController::OnKeyReleased);
}

MyBlogDisclaimerView* MyBlogDisclaimerController::View() const {
  return static_cast<MyBlogDisclaimerView*>(GetView());
}

BOOL MyBlogDisclaimerController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogDisclaimerView* v = View();
  MyBlogAppController* c = v != nullptr ? v->GetBlogController() : nullptr;
  if (c == nullptr) return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  const UINT16 key = pEvent->key.keyCode;
  if ((key == VK_HP_OK || key == VK_HP_BUTTON1) && v->GetType() == MY_BLOG_DISCLAIMER_ACCEPT) {
    v->GetBlogModel()->GetBlogList()->setDisclaimer(1);
    blogwm::HideWindow(v->GetWndHandle());
    c->OnCommand(AppLaunchRequest, AppViewAddLists, 0, nullptr);
    return TRUE;
  }
  if (key == VK_HP_OK || key == VK_HP_BUTTON1 || key == VK_HP_CLEAR || key == VK_HP_RIGHTEASY ||
      key == VK_HP_BUTTON2) {
    c->OnCommand(AppDestroyView, 0, 1, nullptr);
    return TRUE;
  }
  SysDebugPrintf(MY_BLOG_DBG,
                 "MyBlogDisclaimerController:OnKeyPressed - unhandled OnKeyPressed nType - %d\n",
                 key);
  return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogDisclaimerController::OnKeyReleased(WmEvent* pEvent) {
  return blogwm::CallNextKeyReleasedHandler(GetStateRecord(), pEvent);
}
