// The blog client's main view and its controller (MyBlogMainView.h).
//
// Relies on the application controller, the UI model, the blog service's
// images, the application manager, the slide switch, the resource
// manager and the widget set's main form, message box, popup, label and
// animation.
#include "MyBlogMainView.h"

#include <cstdio>

#include "CWsAnimation.h"
#include "DevFlip.h"
#include "MyBlogAppController.h"
#include "MyBlogRsrc.h"
#include "MyBlogUiModel.h"
#include "MyBlogWm.h"
#include "WsAnimationCIF.h"
#include "WsLabelCIF.h"
#include "WsMainCIF.h"
#include "WsPopupCIF.h"
#include "appmgr/AppMgr.h"

namespace {

constexpr int MY_BLOG_POPUP_STYLE_UPLOAD = 0x8002;
constexpr int MY_BLOG_LABEL_STYLE_TEXT = 4;
constexpr int MY_BLOG_LABEL_STYLE_COUNT = 0x8000;

void StyleLabel(HWIN h, BOOL slide) {
  WsSetLabelAutoWrap(h, TRUE);
  WsSetLabelAlign(h, LABEL_ALIGN_CENTER, LABEL_ALIGN_MIDDLE);
  blogwm::SetWindowFont(h, MY_BLOG_LABEL_FONT);
  if (slide) WsSetLabelSlide(h, TRUE);
}

}  // namespace

// ---- Shared popup pieces -------------------------------------------------------------------

MyBlogAniScene* MyBlogLoadProgressScenes(const char* who) {
  MyBlogAniScene* scenes =
      static_cast<MyBlogAniScene*>(MemAlloc(sizeof(MyBlogAniScene) * MY_BLOG_ANI_SCENES));
  if (scenes == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "%s : m_pAniScene is NULL: MemAlloc failed!!\n", who);
    return nullptr;
  }
  for (int i = 0; i < MY_BLOG_ANI_SCENES; ++i) {
    scenes[i].pbmScene = RsrcLoadSysBitmap(MY_BLOG_ANI_FIRST_BITMAP + i);
    scenes[i].duration = MY_BLOG_ANI_FRAME_MS;
    if (scenes[i].pbmScene == nullptr) {
      SysDebugPrintf(MY_BLOG_DBG, "%s : bitmap %d (index %d) is not loaded\n", who,
                     MY_BLOG_ANI_FIRST_BITMAP + i, i);
      MyBlogFreeProgressScenes(scenes);
      return nullptr;
    }
  }
  return scenes;
}

void MyBlogFreeProgressScenes(MyBlogAniScene* scenes) {
  if (scenes == nullptr) return;
  for (int i = 0; i < MY_BLOG_ANI_SCENES; ++i)
    if (scenes[i].pbmScene != nullptr) RsrcFreeBitmap(scenes[i].pbmScene);
  MemFree(scenes);
}

void MyBlogPlaceTitleImage(HWIN hPopup, WmBitmap* image) {
  if (image == nullptr || !blogwm::IsWindowValid(hPopup)) return;
  WmPoint pt;
  pt.x = (SlideIsUp() ? 145 : 105) - image->rectW / 2;
  pt.y = 11;
  WsSetPopupBitmap(hPopup, &pt, image);
}

void MyBlogDrawFileCount(HWIN hLabel, UploadData* data) {
  if (data == nullptr || !blogwm::IsWindowValid(hLabel)) return;
  // A post without files is its text alone: no count of files.
  char text[32] = "";
  if (data->GetFileCount() > 0)
    std::snprintf(text, sizeof text, "(%d/%d)", data->GetUploadedCount(), data->GetFileCount());
  MCHAR w[32];
  int i = 0;
  for (; text[i] != 0; ++i) w[i] = (MCHAR)(unsigned char)text[i];
  w[i] = 0;
  StyleLabel(hLabel, FALSE);
  WsSetLabelText(hLabel, w);
}

// ---- Main view -------------------------------------------------------------------------------

MyBlogMainView::OwnBoxListener::OwnBoxListener(MyBlogMainView* pOwner) : m_pOwner(pOwner) {
  MapEvent(EV_NOTIFY, &OwnBoxListener::OnNotify);
}

BOOL MyBlogMainView::OwnBoxListener::OnNotify(WmEvent* pEvent) {
  return m_pOwner->OnOwnMsgBoxNotify(pEvent);
}

MyBlogMainView::MyBlogMainView()
    : m_ownBox(this),
      m_hMsgBox(-1),
      m_hUploadPopup(-1),
      m_hProgressText(-1),
      m_hFileCnt(-1),
      m_hAni(-1),
      m_pTitleImage(nullptr),
      m_pAniScene(nullptr) {}

MyBlogMainView::~MyBlogMainView() { MyBlogMainView::DestroyWnd(); }

MyBlogUiModel* MyBlogMainView::GetBlogModel() const {
  return static_cast<MyBlogUiModel*>(GetModel());
}

MyBlogAppController* MyBlogMainView::GetBlogController() const {
  return static_cast<MyBlogAppController*>(GetAppController());
}

BOOL MyBlogMainView::Create(CMUiWnd* pParent, CMUiMvcModel* pModel,
                            CMAppController* pAppController) {
  return CMUiMainView::Create(pParent, pModel, pAppController);
}

CMUiEventController* MyBlogMainView::CreateEventController() {
  return new MyBlogMainViewController();
}

BOOL MyBlogMainView::CreateWnd() {
  if (blogwm::IsWindowValid(GetWndHandle())) return TRUE;
  if (!AmAddMainAppToAppList(AID_MY_BLOG, WmGetEventHandlerByName(MY_BLOG_EH_NAME), nullptr,
                             STR_MY_BLOG_APP_NAME))
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogMainView::CreateWnd : not in the application list\n");
  CMUiEventController* c = GetEventController();
  const HWIN h = WsCreateMainForm(MID_MY_BLOG, FORM_MY_BLOG_MAIN, 0, MY_BLOG_MAIN_STYLE, 0,
                                  c != nullptr ? c->GetEventMap() : nullptr);
  if (h == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogMainView::CreateWnd( ) is failed!\n");
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(h);
  WsSetMainDisplayDirection(h, MY_BLOG_DISPLAY_DIRECTION);
  // The frame paints its whole area: a screen that goes leaves nothing
  // behind the next one.
  blogwm::SetWindowTransparentMode(h, FALSE);
  blogwm::SetWindowBgColor(h, MY_BLOG_MAIN_BG_COLOR);
  blogwm::SetWindowBgOpacityLevel(h, 100);
  SetWndHandle(h);
  return TRUE;
}

BOOL MyBlogMainView::Draw() {
  if (!blogwm::IsWindowValid(GetWndHandle())) return FALSE;
  return blogwm::DrawWindow(GetWndHandle(), TRUE);
}

BOOL MyBlogMainView::Show(BlogWinEffectType effect) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogMainView::Show : effect %d\n", effect);
  if (!blogwm::IsWindowValid(GetWndHandle())) return FALSE;
  return blogwm::ShowWindow(GetWndHandle());
}

BOOL MyBlogMainView::DestroyWnd() {
  DestroyUploadPopup();
  DestroyMsgPopup();
  if (GetWndHandle() == -1) return FALSE;
  return CMUiMainView::DestroyWnd();
}

BOOL MyBlogMainView::CreateMsgPopup(int stringId, int own, WsMessageBoxIconStyle style) {
  return CreateMsgPopup(RsrcLoadString(stringId), own, style);
}

BOOL MyBlogMainView::CreateMsgPopup(WCHAR* text, int own, WsMessageBoxIconStyle style) {
  MyBlogAppController* c = GetBlogController();
  if (c == nullptr || c->GetTopViewHandler() != this) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogMainView::CreateMsgPopup: GetTopViewHandler() != this !!!\n");
    return FALSE;
  }
  if (own != 1) {
    if (MessageBox(style, nullptr, text, 0) == -1) return FALSE;
    if (GetBlogModel() != nullptr) GetBlogModel()->SetMsgBoxExist(TRUE);
    return TRUE;
  }
  DestroyMsgPopup();
  const HWIN hParent = WsGetTopmostMainWindowByZOrder(SCREEN_0);
  m_hMsgBox = WsCreateMessageBox(hParent, MESSAGEBOX_STYLE_NONE, MESSAGEBOX_ICON_WARNING,
                                 MY_BLOG_MAIN_MSGBOX_MS, nullptr, text, m_ownBox.GetEventMap());
  if (m_hMsgBox == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogMainView::CreateMsgPopup: WsCreateMessageBox() failed\n");
    return FALSE;
  }
  m_ownBox.BindWindow(m_hMsgBox);
  blogwm::SetFocusWindow(m_hMsgBox);
  blogwm::DrawWindow(m_hMsgBox, TRUE);
  blogwm::ShowWindow(m_hMsgBox);
  return TRUE;
}

BOOL MyBlogMainView::DestroyMsgPopup() { return blogwm::DestroyIfLive(&m_hMsgBox); }

BOOL MyBlogMainView::OnOwnMsgBoxNotify(WmEvent* pEvent) {
  const UINT16 code = pEvent->notify.nType;
  if (code < MESSAGEBOX_NOTIFY_RIGHT || code > MESSAGEBOX_NOTIFY_TOUCH_BLOCKED) return FALSE;
  if (code == MESSAGEBOX_NOTIFY_RIGHT) return TRUE;
  // The refusal is the client's last word: it ends with the box.
  DestroyMsgPopup();
  MyBlogExit();
  return TRUE;
}

BOOL MyBlogMainView::CreateUploadPopup() {
  MyBlogUiModel* model = GetBlogModel();
  UploadData* data = model != nullptr ? model->GetUploadData() : nullptr;
  BlogSvcBlogInfo* site =
      data != nullptr ? model->GetBlogList()->getBlogInfo(data->GetBlogID()) : nullptr;
  if (site == nullptr) {
    char id[MY_BLOG_FIELD_MAX + 1] = "";
    if (data != nullptr) MyBlogConvert2UTF8(data->GetBlogID(), id, sizeof id);
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView::CreatePopup: pBlogInfo() is NULL (%s)\n",
                   id);
    return FALSE;
  }
  DestroyUploadPopup();
  CMUiEventController* c = GetEventController();
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  m_hUploadPopup = WsCreatePopupForm(GetWndHandle(), MY_BLOG_POPUP_STYLE_UPLOAD, MID_MY_BLOG,
                                     FORM_MY_BLOG_POPUP, 0, map);
  if (m_hUploadPopup == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView::CreatePopup: WsCreatePopup() failed\n");
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(m_hUploadPopup);
  m_hProgressText = WsCreateLabelForm(m_hUploadPopup, MY_BLOG_LABEL_STYLE_TEXT, MID_MY_BLOG,
                                      FORM_MY_BLOG_POPUP, 1, map);
  m_hFileCnt = WsCreateLabelForm(m_hUploadPopup, MY_BLOG_LABEL_STYLE_COUNT, MID_MY_BLOG,
                                 FORM_MY_BLOG_POPUP, 2, map);
  if (c != nullptr) {
    c->BindWindow(m_hProgressText);
    c->BindWindow(m_hFileCnt);
  }
  if (m_hProgressText == -1 || m_hFileCnt == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView::CreatePopup : WsCreateLabelForm() failed\n");
    return FALSE;
  }
  StyleLabel(m_hProgressText, TRUE);
  WsSetLabelText(m_hProgressText, RsrcLoadString(STR_MY_BLOG_UPLOADING));
  DrawFileCnt();
  m_pAniScene = MyBlogLoadProgressScenes("MyBlogPriorPopupView::CreatePopup");
  if (m_pAniScene == nullptr) return FALSE;
  m_hAni = WsCreateAnimationForm(m_hUploadPopup, MID_MY_BLOG, FORM_MY_BLOG_POPUP, 3, 0, 0, 0, 0,
                                 MY_BLOG_ANI_SCENES, m_pAniScene, map);
  if (c != nullptr && m_hAni != -1) c->BindWindow(m_hAni);
  m_pTitleImage = BlogSvcGetBlogTitleImage(site->getTitleImagePath(), MY_BLOG_TITLE_IMAGE_W,
                                           MY_BLOG_TITLE_IMAGE_H);
  if (m_pTitleImage == nullptr)
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPriorPopupView::CreatePopup : Failed Scaled encoding(%s)\n",
                   site->getTitleImagePath());
  SetTitleImage();
  WsSetPopupButtonText(m_hUploadPopup, POPUP_BUTTON_LEFT, RsrcLoadString(STR_MY_BLOG_CANCEL));
  blogwm::SetFocusWindow(m_hUploadPopup);
  blogwm::DrawWindow(m_hUploadPopup, TRUE);
  blogwm::ShowWindow(m_hUploadPopup);
  if (m_hAni != -1) WsStartAnimation(m_hAni, TRUE);
  return TRUE;
}

void MyBlogMainView::FreeUploadPopupArt() {
  if (m_pTitleImage != nullptr) {
    _WmFreeBitmap(m_pTitleImage);
    m_pTitleImage = nullptr;
  }
  MyBlogFreeProgressScenes(m_pAniScene);
  m_pAniScene = nullptr;
}

BOOL MyBlogMainView::DestroyUploadPopup() {
  const BOOL existed = m_hUploadPopup != -1;
  blogwm::DestroyIfLive(&m_hAni);
  blogwm::DestroyIfLive(&m_hFileCnt);
  blogwm::DestroyIfLive(&m_hProgressText);
  blogwm::DestroyIfLive(&m_hUploadPopup);
  FreeUploadPopupArt();
  return existed;
}

void MyBlogMainView::SetTitleImage() { MyBlogPlaceTitleImage(m_hUploadPopup, m_pTitleImage); }

void MyBlogMainView::DrawFileCnt() {
  MyBlogUiModel* model = GetBlogModel();
  MyBlogDrawFileCount(m_hFileCnt, model != nullptr ? model->GetUploadData() : nullptr);
}

void MyBlogMainView::Update(int code) {
  MyBlogUiModel* model = GetBlogModel();
  MyBlogAppController* c = GetBlogController();
  if (model == nullptr || c == nullptr) return;
  const BOOL shown = m_hUploadPopup != -1;
  // A failure: with the popup, the upload ends with its warning; without,
  // a client that only ran for a background upload ends.
  auto fail = [&](int stringId, BOOL cancel) {
    if (!shown) {
      if (c->getAppState() == AppBackgroundUpload) MyBlogExit();
      return;
    }
    c->CompleteBackgroundUpload();
    if (cancel) {
      model->cancelNetSvc();
    } else {
      model->reqUploadAllstatesToFail();
    }
    DestroyUploadPopup();
    DestroyConfirmBox();
    const WCHAR* err = model->GetErrorMsg();
    if ((stringId == -1 || stringId == STR_MY_BLOG_CONNECT_FAILED) && err != nullptr && err[0] != 0)
      CreateMsgPopup(const_cast<WCHAR*>(err), 0, MESSAGEBOX_ICON_WARNING);
    else
      CreateMsgPopup(stringId == -1 ? STR_MY_BLOG_UNKNOWN_ERROR : stringId, 0,
                     MESSAGEBOX_ICON_WARNING);
  };
  switch (code) {
    case NetEvtUploadUpdateState: {
      if (c->getAppState() == AppBackgroundUpload) break;
      DrawFileCnt();
      if (shown) blogwm::DrawWindow(m_hUploadPopup, TRUE);
      UploadData* d = model->GetUploadData();
      if (d != nullptr && d->GetFinishedCount() >= d->GetFileCount()) {
        DestroyUploadPopup();
        c->CompleteBackgroundUpload();
        model->updateViews(MY_BLOG_UPDATE_UPLOAD_COMPLETED);
        c->OnCommand(AppViewUploadResultPopup, 0, 0, nullptr);
      }
      break;
    }
    case NetEvtDiconnected:
      fail(STR_MY_BLOG_CONNECTION_LOST, FALSE);
      break;
    case NetEvtConnectFail:
      fail(STR_MY_BLOG_CONNECT_FAILED, FALSE);
      break;
    case NetEvtReqTimeOut:
      fail(STR_MY_BLOG_TIMEOUT, FALSE);
      break;
    case NetFailedRespond:
      fail(STR_MY_BLOG_UNKNOWN_ERROR, FALSE);
      break;
    case NetEvtUnKnownError:
    case NetEvtUnKnownErrorAlike:
      fail(-1, TRUE);
      break;
    case NetEvtUserCancel:
      model->reqUploadAllstatesToFail();
      DestroyUploadPopup();
      break;
    case NetEvtPhsIsOffLineMode:
    case NetEvtPhsIsNoSim:
      DestroyUploadPopup();
      break;
    default:
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogImgViewerView::Update : default!! msg(%d)\n", code);
      break;
  }
}

// ---- Controller ------------------------------------------------------------------------------

MyBlogMainViewController::MyBlogMainViewController() {
  MapEvent(EV_KEY_PRESSED, &MyBlogMainViewController::OnKeyPressed);
  MapEvent(EV_NOTIFY, &MyBlogMainViewController::OnNotify);
  MapEvent(EV_ROTATE, &MyBlogMainViewController::OnRotate);
}

MyBlogMainView* MyBlogMainViewController::View() const {
  return static_cast<MyBlogMainView*>(GetView());
}

BOOL MyBlogMainViewController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogMainView* v = View();
  if (pEvent->key.keyCode == VK_HP_LEFTEASY && v != nullptr) {
    if (v->GetBlogModel() != nullptr) v->GetBlogModel()->cancelNetSvc();
    v->DestroyUploadPopup();
    if (v->GetBlogController() != nullptr)
      v->GetBlogController()->OnCommand(AppResultInfoRequest, 0, 0, nullptr);
    return TRUE;
  }
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogMainViewController:: Default case\n");
  return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogMainViewController::OnNotify(WmEvent* pEvent) {
  if (pEvent->notify.nType != WINCORE_NOTIFY_TOUCH_BLOCKED)
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogMainViewController::OnNotify : unhandled notify %d\n",
                   pEvent->notify.nType);
  return TRUE;
}

BOOL MyBlogMainViewController::OnRotate(WmEvent* pEvent) {
  if (View() != nullptr) View()->SetTitleImage();
  if (!blogwm::CallNextRotateHandler(GetStateRecord(), pEvent)) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogMainViewController: OnRotate() failed\n");
    return FALSE;
  }
  return TRUE;
}

BOOL MyBlogMainViewController::OnMenuCommand(int) { return TRUE; }
