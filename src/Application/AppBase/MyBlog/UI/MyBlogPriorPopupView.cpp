// The blog client's priority popups (MyBlogPriorPopupView.h).
//
// Relies on the application controller, the UI model, the main view's
// popup pieces, the blog utilities' timers, the media explorer service,
// the resource manager's strings and the widget set's priority popup,
// priority message box and label.
#include "MyBlogPriorPopupView.h"

#include "MyBlogAppController.h"
#include "MyBlogRsrc.h"
#include "MyBlogUiModel.h"
#include "MyBlogUploadProgress.h"
#include "MyBlogWm.h"
#include "WsAnimationCIF.h"
#include "WsLabelCIF.h"
#include "WsPopupCIF.h"
#include "mxsvc/MxSvcExplorer.h"

namespace {

constexpr int MY_BLOG_PRIOR_STYLE_PROGRESS = 0x8004;
constexpr int MY_BLOG_PRIOR_STYLE_RESULT = 0x8008;
constexpr int MY_BLOG_PRIOR_STYLE_SELECT = 0x8004;

}  // namespace

MyBlogPriorPopupView::MyBlogPriorPopupView()
    : m_hPopup(-1),
      m_hLabel1(-1),
      m_hLabel2(-1),
      m_hAni(-1),
      m_pTitleImage(nullptr),
      m_pAniScene(nullptr),
      m_hTimer(INVALID_HOBJ),
      m_type(MY_BLOG_POPUP_PROGRESS),
      m_bDestroyOnly(FALSE) {}

MyBlogPriorPopupView::~MyBlogPriorPopupView() {
  MyBlogPriorPopupView::DestroyWnd();
  if (m_pTitleImage != nullptr) _WmFreeBitmap(m_pTitleImage);
  m_pTitleImage = nullptr;
  MyBlogFreeProgressScenes(m_pAniScene);
  m_pAniScene = nullptr;
  StopErrorTimer();
}

CMUiEventController* MyBlogPriorPopupView::CreateEventController() {
  return new MyBlogPriorPopupController();
}

BlogSvcBlogInfo* MyBlogPriorPopupView::CurrentSite(const char* who) {
  MyBlogUiModel* model = GetBlogModel();
  UploadData* data = model != nullptr ? model->GetUploadData() : nullptr;
  BlogSvcBlogInfo* site =
      data != nullptr ? model->GetBlogList()->getBlogInfo(data->GetBlogID()) : nullptr;
  if (site == nullptr) {
    char id[MY_BLOG_FIELD_MAX + 1] = "";
    if (data != nullptr) MyBlogConvert2UTF8(data->GetBlogID(), id, sizeof id);
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView::%s: pBlogInfo() is NULL (%s)\n", who, id);
  }
  return site;
}

HWIN MyBlogPriorPopupView::MakeLabel(int style, int item, int textId, BOOL slide) {
  CMUiEventController* c = GetEventController();
  const HWIN h = WsCreateLabelForm(m_hPopup, style, MID_MY_BLOG,
                                   item >= 100 ? FORM_MY_BLOG_LARGE_POPUP : FORM_MY_BLOG_POPUP,
                                   item % 100, c != nullptr ? c->GetEventMap() : nullptr);
  if (h == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView::CreatePopup : WsCreateLabelForm() failed\n");
    return -1;
  }
  if (c != nullptr) c->BindWindow(h);
  WsSetLabelAutoWrap(h, TRUE);
  WsSetLabelAlign(h, LABEL_ALIGN_CENTER, LABEL_ALIGN_MIDDLE);
  blogwm::SetWindowFont(h, MY_BLOG_LABEL_FONT);
  if (textId != -1) WsSetLabelText(h, RsrcLoadString(textId));
  if (slide) WsSetLabelSlide(h, TRUE);
  return h;
}

void MyBlogPriorPopupView::SetTitleImage() { MyBlogPlaceTitleImage(m_hPopup, m_pTitleImage); }

BOOL MyBlogPriorPopupView::CreateWnd() {
  m_type = MY_BLOG_POPUP_PROGRESS;
  BlogSvcBlogInfo* site = CurrentSite("CreatePopup");
  if (site == nullptr) return FALSE;
  CMUiEventController* c = GetEventController();
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  m_hPopup = WsCreatePriorPopupFormByScreen(SCREEN_0, MY_BLOG_PRIOR_STYLE_PROGRESS, MID_MY_BLOG,
                                            FORM_MY_BLOG_POPUP, 0, map);
  if (m_hPopup == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView::CreatePopup: WsCreatePopup() failed\n");
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(m_hPopup);
  SetWndHandle(m_hPopup);
  m_hLabel1 = MakeLabel(4, 1, STR_MY_BLOG_UPLOADING, TRUE);
  m_hLabel2 = MakeLabel(0x8000, 2, -1, FALSE);
  if (m_hLabel1 == -1 || m_hLabel2 == -1) return FALSE;
  MyBlogDrawFileCount(m_hLabel2, GetBlogModel()->GetUploadData());
  m_pAniScene = MyBlogLoadProgressScenes("MyBlogPriorPopupView::CreatePopup");
  if (m_pAniScene == nullptr) return FALSE;
  m_hAni = WsCreateAnimationForm(m_hPopup, MID_MY_BLOG, FORM_MY_BLOG_POPUP, 3, 0, 0, 0, 0,
                                 MY_BLOG_ANI_SCENES, m_pAniScene, map);
  if (c != nullptr && m_hAni != -1) c->BindWindow(m_hAni);
  m_pTitleImage = BlogSvcGetBlogTitleImage(site->getTitleImagePath(), MY_BLOG_TITLE_IMAGE_W,
                                           MY_BLOG_TITLE_IMAGE_H);
  SetTitleImage();
  WsSetPopupButtonText(m_hPopup, POPUP_BUTTON_LEFT, RsrcLoadString(STR_MY_BLOG_HIDE));
  WsSetPopupButtonText(m_hPopup, POPUP_BUTTON_RIGHT, RsrcLoadString(STR_MY_BLOG_CANCEL));
  blogwm::SetFocusWindow(m_hPopup);
  Draw();
  blogwm::ShowWindow(m_hPopup);
  if (m_hAni != -1) WsStartAnimation(m_hAni, TRUE);
  return TRUE;
}

BOOL MyBlogPriorPopupView::CreateResultPopup() {
  m_type = MY_BLOG_POPUP_RESULT;
  BlogSvcBlogInfo* site = CurrentSite("CreateResultPopup");
  if (site == nullptr) return FALSE;
  CMUiEventController* c = GetEventController();
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  m_hPopup = WsCreatePriorPopupFormByScreen(SCREEN_0, MY_BLOG_PRIOR_STYLE_RESULT, MID_MY_BLOG,
                                            FORM_MY_BLOG_POPUP, 0, map);
  if (m_hPopup == -1) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogPriorPopupView::CreateResultPopup: WsCreatePopup() failed\n");
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(m_hPopup);
  SetWndHandle(m_hPopup);
  WsSetPriorPopupMainExposeEvent(m_hPopup, TRUE);
  m_pTitleImage = BlogSvcGetBlogTitleImage(site->getTitleImagePath(), MY_BLOG_TITLE_IMAGE_W,
                                           MY_BLOG_TITLE_IMAGE_H);
  SetTitleImage();
  UploadData* data = GetBlogModel()->GetUploadData();
  const BOOL all = data != nullptr && MyBlogPostArrived(data);
  m_hLabel1 = MakeLabel(4, 4, all ? STR_MY_BLOG_UPLOAD_DONE : STR_MY_BLOG_UPLOAD_FAILED, TRUE);
  if (m_hLabel1 != -1) {
    WsSetLabelSlideStyle(m_hLabel1, (WsLabelSlideStyle)1);
    WsSetLabelSlideSpeed(m_hLabel1, 150);
  }
  m_hLabel2 = MakeLabel(0x8000, 5, -1, FALSE);
  MyBlogDrawFileCount(m_hLabel2, data);
  WsSetPopupButtonText(m_hPopup, POPUP_BUTTON_LEFT, RsrcLoadString(STR_MY_BLOG_OK));
  WsSetPopupButtonText(m_hPopup, POPUP_BUTTON_MID, RsrcLoadString(STR_MY_BLOG_VIEW));
  WsSetPopupButtonText(m_hPopup, POPUP_BUTTON_RIGHT, RsrcLoadString(STR_MY_BLOG_DETAILS));
  if (GetBlogController() != nullptr && GetBlogController()->IsBramlinkMode(FALSE))
    WsEnablePopupButton(m_hPopup, POPUP_BUTTON_LEFT, FALSE);
  blogwm::SetFocusWindow(m_hPopup);
  Draw();
  blogwm::ShowWindow(m_hPopup);
  return TRUE;
}

BOOL MyBlogPriorPopupView::CreateAppSelectPopup() {
  m_type = MY_BLOG_POPUP_APP_SELECT;
  CMUiEventController* c = GetEventController();
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  m_hPopup = WsCreatePriorPopupFormByScreen(SCREEN_0, MY_BLOG_PRIOR_STYLE_SELECT, MID_MY_BLOG,
                                            FORM_MY_BLOG_LARGE_POPUP, 0, map);
  if (m_hPopup == -1) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogPriorPopupView::CreateAppSelectPopup: WsCreatePopup() failed\n");
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(m_hPopup);
  SetWndHandle(m_hPopup);
  WsSetPopupIconStyle(m_hPopup, (WsPopupIconStyle)2);
  WmPoint icon = {65, 7};
  WsSetPopupIconPosition(m_hPopup, &icon);
  m_hLabel1 = MakeLabel(0x8000, 101, STR_MY_BLOG_NET_IN_USE, TRUE);
  WsSetPopupButtonText(m_hPopup, POPUP_BUTTON_LEFT, RsrcLoadString(STR_MY_BLOG_YES));
  WsSetPopupButtonText(m_hPopup, POPUP_BUTTON_RIGHT, RsrcLoadString(STR_MY_BLOG_NO));
  blogwm::SetFocusWindow(m_hPopup);
  Draw();
  blogwm::ShowWindow(m_hPopup);
  return TRUE;
}

BOOL MyBlogPriorPopupView::CreateErrorPopup(WCHAR* text, int destroyOnly) {
  m_type = MY_BLOG_POPUP_ERROR;
  m_bDestroyOnly = destroyOnly != 0 ? TRUE : FALSE;
  CMUiEventController* c = GetEventController();
  m_hPopup =
      WsCreatePriorMessageBoxByScreen(SCREEN_0, MESSAGEBOX_ICON_WARNING, nullptr, text, nullptr,
                                      nullptr, nullptr, c != nullptr ? c->GetEventMap() : nullptr);
  if (m_hPopup == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView::CreateErrorPopup: WsCreatePopup() failed\n");
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(m_hPopup);
  SetWndHandle(m_hPopup);
  blogwm::SetFocusWindow(m_hPopup);
  blogwm::DrawWindow(m_hPopup, TRUE);
  blogwm::ShowWindow(m_hPopup);
  StartErrorTimer();
  return TRUE;
}

void MyBlogPriorPopupView::StartErrorTimer() {
  StopErrorTimer();
  m_hTimer = MyBlogCreateTimer(MY_BLOG_VIEW_MBOX_TIMER, MY_BLOG_EH_NAME);
  if (m_hTimer == INVALID_HOBJ) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView: the popup timer is not created\n");
    return;
  }
  if (!MyBlogStartTimer(m_hTimer, MY_BLOG_ERROR_POPUP_MS, MboxTimeOutCallBack,
                        reinterpret_cast<ULONG>(this)))
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView: the popup timer is not started\n");
}

void MyBlogPriorPopupView::StopErrorTimer() {
  if (m_hTimer == INVALID_HOBJ) return;
  if (!MyBlogCancelTimer(m_hTimer))
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView: the timer is not cancelled\n");
  if (!MyBlogDeleteTimer(m_hTimer))
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView: the timer is not deleted\n");
  m_hTimer = INVALID_HOBJ;
}

void MyBlogPriorPopupView::MboxTimeOutCallBack(HTimer hTimer, ULONG param) {
  MyBlogPriorPopupView* v = reinterpret_cast<MyBlogPriorPopupView*>(param);
  if (hTimer == INVALID_HOBJ || v == nullptr || v->m_hTimer != hTimer) return;
  v->StopErrorTimer();
  v->DestroyErrorPopup(FALSE);
}

void MyBlogPriorPopupView::DestroyErrorPopup(BOOL touched) {
  MyBlogAppController* c = GetBlogController();
  if (c == nullptr) return;
  MyBlogUnregisterNotifyCallBack();
  // After the current event: command 34 with 0, 0 closes this popup's
  // screen (command 31 with 1, 0); command 36 with 0, 0 closes the popups.
  if (c->getAppState() != AppStartUploadEdit) {
    if (m_bDestroyOnly && !touched)
      c->OnCommand(AppLaunchRequest, 0, 0, nullptr);
    else
      c->OnCommand(AppResultInfoRequest, 0, 0, nullptr);
    return;
  }
  if (m_bDestroyOnly)
    c->OnCommand(AppLaunchRequest, 0, 0, nullptr);
  else
    MyBlogExit();
}

BOOL MyBlogPriorPopupView::DestroyWnd() {
  blogwm::DestroyIfLive(&m_hLabel2);
  blogwm::DestroyIfLive(&m_hLabel1);
  blogwm::DestroyIfLive(&m_hAni);
  blogwm::DestroyIfLive(&m_hPopup);
  SetWndHandle(-1);
  return TRUE;
}

BOOL MyBlogPriorPopupView::Draw() {
  if (!blogwm::IsWindowValid(m_hPopup)) return FALSE;
  return blogwm::DrawWindow(m_hPopup, TRUE);
}

BOOL MyBlogPriorPopupView::Show(BlogWinEffectType effect) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView::Show : effect %d\n", effect);
  if (!blogwm::IsWindowValid(m_hPopup)) return FALSE;
  return blogwm::ShowWindow(m_hPopup);
}

void MyBlogPriorPopupView::ReportText(const WCHAR* text) {
  if (m_type == MY_BLOG_POPUP_ERROR) return;  // no second error over one
  MyBlogAppController* c = GetBlogController();
  if (c == nullptr) return;
  MyBlogUiModel* model = GetBlogModel();
  char utf8[3 * (MY_BLOG_NOTE_MAX + 1)];
  MyBlogConvert2UTF8(text, utf8, sizeof utf8);
  model->SetErrorMsg(utf8);
  c->OnCommand(AppLaunchRequest, AppViewErrorPopup, 0, const_cast<WCHAR*>(model->GetErrorMsg()));
}

void MyBlogPriorPopupView::Report(int stringId) { ReportText(RsrcLoadString(stringId)); }

void MyBlogPriorPopupView::ReportFailure(int stringId) {
  const WCHAR* err = GetBlogModel()->GetErrorMsg();
  if (err == nullptr || err[0] == 0) {
    Report(stringId);
    return;
  }
  // A copy: reporting stores the text in the model again.
  WCHAR copy[MY_BLOG_NOTE_MAX + 1];
  MyBlogWcsncpy(copy, err, MY_BLOG_NOTE_MAX);
  ReportText(copy);
}

void MyBlogPriorPopupView::Update(int code) {
  MyBlogUiModel* model = GetBlogModel();
  MyBlogAppController* c = GetBlogController();
  if (model == nullptr || c == nullptr) return;
  switch (code) {
    case NetEvtDiconnected:
      c->CompleteBackgroundUpload();
      model->reqUploadAllstatesToFail();
      Report(STR_MY_BLOG_CONNECTION_LOST);
      break;
    case NetEvtConnectFail:
      // A certificate not trusted, a refused or a dropped connection come
      // with words of their own.
      c->CompleteBackgroundUpload();
      model->reqUploadAllstatesToFail();
      ReportFailure(STR_MY_BLOG_CONNECT_FAILED);
      break;
    case NetEvtReqTimeOut:
      c->CompleteBackgroundUpload();
      Report(STR_MY_BLOG_TIMEOUT);
      break;
    case NetEvtUserCancel:
      model->reqUploadAllstatesToFail();
      if (c->getAppState() != AppBackgroundUpload) Report(STR_MY_BLOG_CANCELLED);
      break;
    case NetEvtFDNEnabled: {
      model->reqUploadAllstatesToFail();
      CMUiView* top = c->GetTopViewHandler();
      if (top != nullptr && top->GetWndHandle() != -1) Report(STR_MY_BLOG_FDN);
      break;
    }
    case NetEvtLoginRequired:
    case NetEvtValidAcct:
    case NetEvtLoginSuccess:
    case NetEvtLoginFailed:
    case NetFailedRespond:
      c->CompleteBackgroundUpload();
      ReportFailure(STR_MY_BLOG_UNKNOWN_ERROR);
      break;
    case NetEvtPhsIsOffLineMode:
      Report(STR_MY_BLOG_OFFLINE);
      break;
    case NetEvtPhsIsNoSim:
      Report(STR_MY_BLOG_NO_SIM);
      break;
    default:
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView::Update(): default !!!\n");
      break;
  }
}

// ---- Controller --------------------------------------------------------------------------------

MyBlogPriorPopupController::MyBlogPriorPopupController() {
  MapEvent(EV_KEY_PRESSED, &MyBlogPriorPopupController::OnKeyPressed);
  MapEvent(EV_NOTIFY, &MyBlogPriorPopupController::OnNotify);
  MapEvent(EV_ROTATE, &MyBlogPriorPopupController::OnRotate);
}

MyBlogPriorPopupView* MyBlogPriorPopupController::View() const {
  return static_cast<MyBlogPriorPopupView*>(GetView());
}

BOOL MyBlogPriorPopupController::EndKey() {
  MyBlogPriorPopupView* v = View();
  MyBlogAppController* c = v->GetBlogController();
  if (v->GetPopupType() == MY_BLOG_POPUP_APP_SELECT) MyBlogUnregisterSelectCallBack();
  MyBlogUnregisterNotifyCallBack();
  MyBlogUiModel* model = v->GetBlogModel();
  if (model != nullptr && model->GetMxInst() != -1) {
    MxSvcCloseFileExplorer(model->GetMxInst());
    model->SetMxInst(-1);
  }
  if (c->getAppState() == AppBackgroundUpload) {
    c->OnCommand(AppBackgroundUploadMode, 0, 1, nullptr);
    SysDebugPrintf(
        MY_BLOG_DBG,
        "MyBlogEvtHandler::OnNotify : because of AppBackgroundUpload, do not DllExit \n");
  } else {
    MyBlogExit();
  }
  return TRUE;
}

BOOL MyBlogPriorPopupController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogPriorPopupView* v = View();
  MyBlogAppController* c = v != nullptr ? v->GetBlogController() : nullptr;
  if (c == nullptr) return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  const int type = v->GetPopupType();
  switch (pEvent->key.keyCode) {
    case VK_HP_LEFTEASY:
    case VK_HP_OK:
      if (type == MY_BLOG_POPUP_RESULT || type == MY_BLOG_POPUP_ERROR) {
        MyBlogUnregisterNotifyCallBack();
        c->OnCommand(AppResultInfoRequest, 0, 0, nullptr);
      } else if (type == MY_BLOG_POPUP_APP_SELECT) {
        MyBlogUnregisterSelectCallBack();
        v->GetBlogModel()->disconnectOtherNetApp(TRUE);
        c->OnCommand(AppResultInfoRequest, 0, 1, nullptr);
      }
      return TRUE;
    case VK_HP_MIDEASY:
      if (type == MY_BLOG_POPUP_RESULT) {
        MyBlogUnregisterNotifyCallBack();
        blogwm::HideWindow(v->GetPopup());
        MyBlogUiModel* model = v->GetBlogModel();
        UploadData* data = model->GetUploadData();
        BlogSvcBlogInfo* site =
            data != nullptr ? model->GetBlogList()->getBlogInfo(data->GetBlogID()) : nullptr;
        c->OnCommand(AppResultInfoRequest, AppGoToViewerURL, 0, site);
      }
      return TRUE;
    case VK_HP_RIGHTEASY:
      if (type == MY_BLOG_POPUP_RESULT) {
        MyBlogUnregisterNotifyCallBack();
        blogwm::HideWindow(v->GetPopup());
        c->OnCommand(AppResultInfoRequest, AppViewUploadDetail, 1, nullptr);
      } else if (type == MY_BLOG_POPUP_APP_SELECT) {
        MyBlogUnregisterSelectCallBack();
        v->GetBlogModel()->disconnectOtherNetApp(FALSE);
        c->OnCommand(AppResultInfoRequest, 0, 0, nullptr);
      }
      return TRUE;
    case VK_HP_END:
      return EndKey();
    default:
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupController:: Default case\n");
      return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  }
}

BOOL MyBlogPriorPopupController::OnNotify(WmEvent* pEvent) {
  MyBlogPriorPopupView* v = View();
  if (v == nullptr) return FALSE;
  const UINT16 n = pEvent->notify.nType;
  if (v->GetPopupType() == MY_BLOG_POPUP_ERROR &&
      (n == WINCORE_NOTIFY_TOUCH_BLOCKED || n == MESSAGEBOX_NOTIFY_TOUCH_BLOCKED)) {
    v->DestroyErrorPopup(TRUE);
    return TRUE;
  }
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupController::OnNotify : notify %d\n", n);
  return TRUE;
}

BOOL MyBlogPriorPopupController::OnRotate(WmEvent* pEvent) {
  if (View() != nullptr) View()->SetTitleImage();
  return blogwm::CallNextRotateHandler(GetStateRecord(), pEvent);
}
