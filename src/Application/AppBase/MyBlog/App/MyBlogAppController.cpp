// The blog client's application controller (MyBlogAppController.h): its
// construction, states and the screen stack operations.
//
// Relies on the main view, the UI model, the view handler and the blog
// utilities.
#include "MyBlogAppController.h"

#include "MyBlogMainView.h"
#include "MyBlogUiModel.h"
#include "MyBlogViewHandler.h"

MyBlogAppController::MyBlogAppController(CMEventHandler* pOwner)
    : CMAppController(pOwner),
      m_state(AppStartNormal),
      m_prevState(AppStateNone),
      m_pMainView(nullptr),
      m_pUploadEditor(nullptr),
      m_pTextInput(nullptr),
      m_pModel(new MyBlogUiModel()),
      m_errorText(),
      m_errorParam(0),
      m_uploadFlag(FALSE),
      m_hResvTimer(INVALID_HOBJ),
      m_resvDelayMs(0) {}

MyBlogAppController::~MyBlogAppController() {
  delete m_pModel;
  m_pModel = nullptr;
  if (m_hResvTimer != INVALID_HOBJ) {
    MyBlogCancelTimer(m_hResvTimer);
    MyBlogDeleteTimer(m_hResvTimer);
    m_hResvTimer = INVALID_HOBJ;
  }
}

BOOL MyBlogAppController::OnCommand(unsigned long command, int, int, void*) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::OnCommand : defalt case (%lu)\n", command);
  return TRUE;
}

// ---- States ---------------------------------------------------------------------------------

void MyBlogAppController::setAppState(BlogAppState s) {
  m_prevState = m_state;
  m_state = s;
}

void MyBlogAppController::CompleteBackgroundUpload() {
  if (m_state == AppBackgroundUpload) m_state = m_prevState;
}

BOOL MyBlogAppController::IsBackgroundUploading() {
  return m_state == AppBackgroundUpload && m_pModel != nullptr && m_pModel->isUploadingNow();
}

// ---- Screen stack -----------------------------------------------------------------------------

void MyBlogAppController::PushViewHandler(CMUiView* view) {
  MyBlogViewHandler* h = MyBlogViewHandler::Instance();
  if (m_state == AppBackgroundUpload && h->getViewCount() == 0) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::PushViewHandler : the stack is empty\n");
    MyBlogExit();
    return;
  }
  h->pushToViewHandler(view);
}

void MyBlogAppController::PopViewHandler() {
  MyBlogViewHandler* h = MyBlogViewHandler::Instance();
  if (m_state != AppBackgroundUpload) {
    h->popFromViewHandler();
    return;
  }
  // The progress popup stays on top; the screen beneath it goes.
  CMUiView* popup = h->getTopView();
  h->popFromViewHandler();
  h->popFromViewHandler();
  if (popup != nullptr) h->pushToViewHandler(popup);
}

CMUiView* MyBlogAppController::GetTopViewHandler() {
  MyBlogViewHandler* h = MyBlogViewHandler::Instance();
  CMUiView* top = h->getTopView();
  if (top != nullptr && m_state == AppBackgroundUpload) {
    // The screen beneath the progress popup.
    h->popFromViewHandler();
    CMUiView* beneath = h->getTopView();
    h->pushToViewHandler(top);
    top = beneath;
  }
  if (top == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::GetTopViewHandler : no screen\n");
    MyBlogExit();
  }
  return top;
}

BOOL MyBlogAppController::IsShowedWnd() {
  CMUiView* top = MyBlogViewHandler::Instance()->getTopView();
  if (top == nullptr) {
    MyBlogExit();
    return FALSE;
  }
  return top != static_cast<CMUiView*>(m_pMainView) ? TRUE : FALSE;
}

BOOL MyBlogAppController::IsActivatedApp() {
  MyBlogViewHandler* h = MyBlogViewHandler::Instance();
  const int others = h->getViewCount() - (m_pMainView != nullptr ? 1 : 0);
  if (m_state == AppBackgroundUpload) return others > 1 ? TRUE : FALSE;
  return others > 0 ? TRUE : FALSE;
}

BOOL MyBlogAppController::ShowEffect(CMUiView* view, int effect) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::ShowEffect : effect %d\n", effect);
  return view != nullptr ? view->Show() : FALSE;
}
