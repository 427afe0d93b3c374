// The base of the blog client's screens (CMyBlogView.h).
//
// Relies on the application controller, the UI model, the resource
// manager's strings and the widget set's main window.
#include "CMyBlogView.h"

#include "MyBlogAppController.h"
#include "MyBlogRsrc.h"
#include "MyBlogUiModel.h"
#include "MyBlogWm.h"
#include "WsMainCIF.h"

MyBlogUiModel* CMyBlogViewController::BlogModel() const {
  return static_cast<MyBlogUiModel*>(GetModel());
}

void CMyBlogViewController::OnMessageBoxDestroy() {
  if (BlogModel() != nullptr) BlogModel()->SetMsgBoxExist(FALSE);
}

MyBlogUiModel* CMyBlogView::GetBlogModel() const { return static_cast<MyBlogUiModel*>(GetModel()); }

MyBlogAppController* CMyBlogView::GetBlogController() const {
  return static_cast<MyBlogAppController*>(GetAppController());
}

void CMyBlogView::CloseScreen() const {
  if (MyBlogAppController* c = GetBlogController()) c->OnCommand(AppDestroyView, 0, 1, nullptr);
}

BOOL CMyBlogView::Show(BlogWinEffectType effect) {
  SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Show : effect %d\n", effect);
  CMUiWnd* frame = GetParentWnd();
  if (frame == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Show : GetParentWnd() is NULL!!!!!!!\n");
    return FALSE;
  }
  frame->Show();
  // The screen's own form goes to the panel as well (a frame's show
  // leaves the windows over it as they were).
  if (GetWndHandle() != -1 && blogwm::IsWindowValid(GetWndHandle()))
    blogwm::ShowWindow(GetWndHandle());
  return TRUE;
}

BOOL CMyBlogView::IsTopView(const char* what) {
  MyBlogAppController* c = GetBlogController();
  if (c != nullptr && c->GetTopViewHandler() == this) return TRUE;
  SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::%s: GetTopViewHandler() != this !!!\n", what);
  return FALSE;
}

BOOL CMyBlogView::CreateMsgPopup(int stringId, int param, WsMessageBoxIconStyle style) {
  return CreateMsgPopup(RsrcLoadString(stringId), param, style);
}

BOOL CMyBlogView::CreateMsgPopup(WCHAR* text, int param, WsMessageBoxIconStyle style) {
  if (!IsTopView("CreateMsgPopup")) return FALSE;
  MessageBox(style, nullptr, text, param);
  MyBlogUiModel* model = GetBlogModel();
  if (model != nullptr) model->SetMsgBoxExist(TRUE);
  return TRUE;
}

BOOL CMyBlogView::CreateConfirmPopup(int stringId) {
  return CreateConfirmPopup(RsrcLoadString(stringId));
}

BOOL CMyBlogView::CreateConfirmPopup(WCHAR* text) {
  if (!IsTopView("CreateConfirmPopup")) return FALSE;
  ConfirmBox(MESSAGEBOX_ICON_WAITING, RsrcLoadString(STR_MY_BLOG_CANCEL), nullptr, nullptr, text);
  return TRUE;
}

void CMyBlogView::CloseConfirm() { DestroyConfirmBox(); }

void CMyBlogView::Warn(int stringId) { CreateMsgPopup(stringId, 0, MESSAGEBOX_ICON_WARNING); }

void CMyBlogView::WarnFailure(int stringId) {
  MyBlogUiModel* model = GetBlogModel();
  const WCHAR* err = model != nullptr ? model->GetErrorMsg() : nullptr;
  if (err != nullptr && err[0] != 0)
    CreateMsgPopup(const_cast<WCHAR*>(err), 0, MESSAGEBOX_ICON_WARNING);
  else
    Warn(stringId);
}

void CMyBlogView::Update(int code) {
  SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : %d\n", code);
  MyBlogUiModel* model = GetBlogModel();
  const BOOL boxShown = model != nullptr && model->GetMsgBoxExist();
  switch (code) {
    case NetEvtDiconnected: {
      SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : NetEvtDiconnected \n");
      if (boxShown) break;
      CloseConfirm();
      // Another application in front: the waiting box goes, no message.
      CMUiMainView* main = GetMainView();
      if (main != nullptr && main->GetWndHandle() != -1 &&
          WsGetTopmostMainWindowByZOrder(SCREEN_0) == main->GetWndHandle())
        Warn(STR_MY_BLOG_CONNECTION_LOST);
      break;
    }
    case NetEvtUnKnownError:
    case NetEvtUnKnownErrorAlike: {
      SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : NetEvtUnKnownError \n");
      CloseConfirm();
      WarnFailure(STR_MY_BLOG_UNKNOWN_ERROR);
      break;
    }
    case NetEvtConnectFail:
      // A certificate not trusted, a refused or a dropped connection come
      // with words of their own.
      SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : NetEvtConnectFail \n");
      CloseConfirm();
      WarnFailure(STR_MY_BLOG_CONNECT_FAILED);
      break;
    case NetEvtUserCancel:
      SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : NetEvtUserCancel \n");
      if (boxShown) break;
      CloseConfirm();
      Warn(STR_MY_BLOG_CANCELLED);
      break;
    case NetEvtRespInvalidSetting:
      SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : NetEvtRespInvalidSetting \n");
      CloseConfirm();
      break;
    case NetEvtFDNEnabled:
      SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : NetEvtFDNEnabled \n");
      if (model != nullptr) model->reqUploadAllstatesToFail();
      if (boxShown) break;
      CloseConfirm();
      Warn(STR_MY_BLOG_FDN);
      break;
    case NetEvtGoBrowsingForOAuth:
      SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : NetEvtGoBrowsingForOAuth \n");
      CloseConfirm();
      break;
    case NetEvtPhsIsOffLineMode:
      SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : NetEvtPhsIsOffLineMode \n");
      CloseConfirm();
      Warn(STR_MY_BLOG_OFFLINE);
      break;
    case NetEvtPhsIsNoSim:
      SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : NetEvtPhsIsNoSim \n");
      CloseConfirm();
      Warn(STR_MY_BLOG_NO_SIM);
      break;
    default:
      SysDebugPrintf(MY_BLOG_DBG, "CMyBlogView::Update : default!! msg(%d)\n", code);
      break;
  }
}
