// The blog client's application controller (MyBlogAppController.h): its
// construction, states, the screen stack, the commands, closing screens,
// the PC-link and battery checks, the priority popups and the reserved
// upload. The screens of the upload part are opened in
// MyBlogAppControllerUpload.cpp.
//
// Relies on the screens, the UI model, the view handler, the application
// manager, the phone status, the slide switch, the resource manager's
// strings and the blog utilities.
#include "MyBlogAppController.h"

#include <cstdio>
#include <cstring>

#include "DevFlip.h"
#include "DevPhoneStatus.h"
#include "MyBlogDisclaimerView.h"
#include "MyBlogListView.h"
#include "MyBlogMainView.h"
#include "MyBlogPriorPopupView.h"
#include "MyBlogRsrc.h"
#include "MyBlogUiModel.h"
#include "MyBlogViewHandler.h"
#include "MyBlogWm.h"
#include "WsMainCIF.h"
#include "appmgr/AppMgr.h"

namespace {

// Bounds the 8-bit work buffer of MyBlogFormatWithAppName and the UCS-2 buffers its callers in
// this controller pass in. Each array adds one element for the terminator.
constexpr int MY_BLOG_FORMAT_MAX = 255;  // characters of a formatted refusal

// The handler is asked for at each use and not kept in a member, since MyBlogApp's destructor
// destroys it and a stored pointer would then dangle.
MyBlogViewHandler* Stack() { return MyBlogViewHandler::Instance(); }

}  // namespace

// Builds the text in an 8-bit buffer first and widens it afterwards. With the format "%s is busy"
// and the name "Blog" the result is "Blog is busy". Text beyond 255 characters, or beyond size -
// 1, is cut, and the output stays terminated.
void MyBlogFormatWithAppName(int stringId, WCHAR* out, int size) {
  if (out == nullptr || size <= 0) return;
  // Ends the output before anything can fail, so a string id without a text leaves the caller an
  // empty string and not stale memory.
  out[0] = 0;
  // The system's texts are 8-bit in the resource file; the name fills the
  // format's %s (a text without one stays as it is).
  const char* format = RsrcLoadStringEx(stringId);
  const char* name = RsrcLoadStringEx(STR_MY_BLOG_APP_NAME);
  if (format == nullptr) return;
  char text[MY_BLOG_FORMAT_MAX + 1];
  const char* s = std::strstr(format, "%s");
  // The resource text is never handed to snprintf as a format: the parts before and after %s are
  // passed as plain arguments. A text with a further % behind its first %s is copied unchanged, so
  // no conversion ever lacks its argument.
  if (s != nullptr && std::strstr(s + 2, "%") == nullptr)
    std::snprintf(text, sizeof text, "%.*s%s%s", (int)(s - format), format,
                  name != nullptr ? name : "", s + 2);
  else
    std::snprintf(text, sizeof text, "%s", format);
  int i = 0;
  // Going through unsigned char keeps bytes from 0x80 up positive: 0xE9 becomes 0x00E9, where a
  // signed char would widen to 0xFFE9. With size 5, "Hello" is stored as "Hell" and the
  // terminator.
  for (; text[i] != 0 && i < size - 1; ++i) out[i] = (WCHAR)(unsigned char)text[i];
  out[i] = 0;
}

// Goes through a static method, so it can be called when no controller exists.
void MyBlogUnregisterNotifyCallBack() {
  MyBlogAppController::UnregisterPopupCallback(MY_BLOG_AM_SCREEN_POPUP);
}

void MyBlogUnregisterSelectCallBack() {
  MyBlogAppController::UnregisterPopupCallback(MY_BLOG_AM_SCREEN_SELECT);
}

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
      m_resvDelayMs(0) {
  // The model is already made in the initializer list, as Create hands it to the view. The main
  // view goes on the stack first and so lies at the bottom, which the loops that clear screens
  // down to it depend on. Its window is not made here; EnsureMainWindow does that when a screen or
  // message first needs it.
  m_pMainView = new MyBlogMainView();
  if (m_pMainView != nullptr) {
    m_pMainView->Create(nullptr, m_pModel, this);
    Stack()->pushToViewHandler(m_pMainView);
  }
}

// The callbacks were registered with this object as their parameter, so they go first; a later
// call would reach a deleted controller. The main view is not deleted here: it remains on the
// screen stack, which MyBlogApp's destructor empties.
MyBlogAppController::~MyBlogAppController() {
  UnregisterPopupCallback(MY_BLOG_AM_SCREEN_SELECT);
  UnregisterPopupCallback(MY_BLOG_AM_SCREEN_POPUP);
  delete m_pModel;
  m_pModel = nullptr;
  if (m_hResvTimer != INVALID_HOBJ) {
    MyBlogCancelTimer(m_hResvTimer);
    MyBlogDeleteTimer(m_hResvTimer);
    m_hResvTimer = INVALID_HOBJ;
  }
}

// ---- States ---------------------------------------------------------------------------------

void MyBlogAppController::setAppState(BlogAppState s) {
  m_prevState = m_state;
  m_state = s;
}

// Writes m_state directly, as setAppState would record the background upload as the previous
// state. In any other state the call does nothing, so it may be repeated.
void MyBlogAppController::CompleteBackgroundUpload() {
  if (m_state == AppBackgroundUpload) m_state = m_prevState;
}

// The state alone is not enough: it can outlast the transfer until CompleteBackgroundUpload runs,
// so the model is asked as well.
BOOL MyBlogAppController::IsBackgroundUploading() {
  return m_state == AppBackgroundUpload && m_pModel != nullptr && m_pModel->isUploadingNow();
}

// ---- Screen stack -----------------------------------------------------------------------------

void MyBlogAppController::PushViewHandler(CMUiView* view) {
  if (m_state == AppBackgroundUpload && Stack()->getViewCount() == 0) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::PushViewHandler : the stack is empty\n");
    MyBlogExit();
    return;
  }
  Stack()->pushToViewHandler(view);
}

// Takes screens off the stack without deleting them, unlike destroyView; whoever calls this still
// has to deal with the object.
void MyBlogAppController::PopViewHandler() {
  if (m_state != AppBackgroundUpload) {
    Stack()->popFromViewHandler();
    return;
  }
  // The progress popup stays on top; the screen beneath it goes.
  CMUiView* popup = Stack()->getTopView();
  // The first pop lifts the popup off and the second removes the screen below. A stack of main,
  // list, popup becomes main, popup.
  Stack()->popFromViewHandler();
  Stack()->popFromViewHandler();
  if (popup != nullptr) Stack()->pushToViewHandler(popup);
}

// The stack shows only its top, so in the background upload the popup is lifted off for a moment
// to read what lies beneath and put back before returning. With the popup alone on the stack the
// result is null and the client exits, so callers test for null.
CMUiView* MyBlogAppController::GetTopViewHandler() {
  CMUiView* top = Stack()->getTopView();
  if (top != nullptr && m_state == AppBackgroundUpload) {
    // The screen beneath the progress popup.
    Stack()->popFromViewHandler();
    CMUiView* beneath = Stack()->getTopView();
    Stack()->pushToViewHandler(top);
    top = beneath;
  }
  if (top == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::GetTopViewHandler : no screen\n");
    MyBlogExit();
  }
  return top;
}

// Looks at the real top of the stack, so the progress popup of a background upload counts as a
// shown window here, unlike in IsActivatedApp.
BOOL MyBlogAppController::IsShowedWnd() {
  CMUiView* top = Stack()->getTopView();
  if (top == nullptr) {
    MyBlogExit();
    return FALSE;
  }
  return top != static_cast<CMUiView*>(m_pMainView) ? TRUE : FALSE;
}

// Counts the screens above the main view. Main and one list give 1, which is active in a normal
// state; in the background upload that one is taken for the progress popup, so main, editor and
// popup (2) are needed to count as active.
BOOL MyBlogAppController::IsActivatedApp() {
  const int others = Stack()->getViewCount() - (m_pMainView != nullptr ? 1 : 0);
  if (m_state == AppBackgroundUpload) return others > 1 ? TRUE : FALSE;
  return others > 0 ? TRUE : FALSE;
}

// Picks the Show that accepts an effect: the blog screens' first, then the main view's. Other
// views are shown without it, so the effect is dropped for them.
BOOL MyBlogAppController::ShowEffect(CMUiView* view, int effect) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::ShowEffect : effect %d\n", effect);
  if (view == nullptr) return FALSE;
  CMyBlogView* blog = dynamic_cast<CMyBlogView*>(view);
  if (blog != nullptr) return blog->Show(effect);
  if (view == m_pMainView) return m_pMainView->Show(effect);
  return view->Show();
}

// ---- Opening screens --------------------------------------------------------------------------

BOOL MyBlogAppController::EnsureMainWindow(const char* szFailLine) {
  if (m_pMainView == nullptr) return FALSE;
  if (blogwm::IsWindowValid(m_pMainView->GetWndHandle())) return TRUE;
  if (m_pMainView->CreateWnd()) return TRUE;
  SysDebugPrintf(MY_BLOG_DBG, "%s",
                 szFailLine != nullptr
                     ? szFailLine
                     : "MyBlogAppController: Fail to create MyBlog Main window\n");
  return FALSE;
}

// The order matters: Create gives the screen its parent, model and controller before it is pushed,
// and the caller makes the window only after that. TRUE says only that a screen was passed in, not
// that its window exists.
BOOL MyBlogAppController::OpenScreen(CMyBlogView* view) {
  if (view == nullptr) return FALSE;
  view->Create(m_pMainView, m_pModel, this);
  PushViewHandler(view);
  return TRUE;
}

BOOL MyBlogAppController::createBlogListView() {
  if (!EnsureMainWindow(nullptr)) return FALSE;
  MyBlogListView* v = new MyBlogListView();
  if (!OpenScreen(v)) return FALSE;
  if (!v->CreateWnd()) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::createBlogListView: CreateWnd failed\n");
    return FALSE;
  }
  return TRUE;
}

// One screen class serves four commands (own blogs, login, logout and upload lists); the command
// number passed to CreateWnd tells it which list to show.
BOOL MyBlogAppController::createBlogPreferredList(unsigned long command, void*) {
  if (!EnsureMainWindow(nullptr)) return FALSE;
  MyBlogPreferredListView* v = new MyBlogPreferredListView();
  if (!OpenScreen(v)) return FALSE;
  if (!v->CreateWnd((int)command)) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::createBlogPreferredList: CreateWnd failed\n");
    return FALSE;
  }
  return TRUE;
}

BOOL MyBlogAppController::createBlogLoginView(int, void* blogInfo) {
  if (blogInfo == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "AppViewLogin: PARM3 is null \n");
    return FALSE;
  }
  // The untyped pointer has to be a BlogSvcBlogInfo, since nothing checks it before the cast. The
  // same holds for the site given to GoToViewerURL.
  BlogSvcBlogInfo* site = static_cast<BlogSvcBlogInfo*>(blogInfo);
  if (site->getLoginType() == BLOG_SVC_LOGIN_OAUTH) {
    // The browser takes the login; no screen.
    m_pModel->reqNetSvc(MY_BLOG_REQ_OAUTH_LOGIN, site->getID(), nullptr, nullptr);
    return TRUE;
  }
  return openLoginScreen(site);
}

BOOL MyBlogAppController::createDisclaimer(unsigned long command) {
  if (!EnsureMainWindow(nullptr)) return FALSE;
  MyBlogDisclaimerView* v = new MyBlogDisclaimerView();
  if (!OpenScreen(v)) return FALSE;
  return v->CreateWnd((int)command);
}

// ---- Commands --------------------------------------------------------------------------------

BOOL MyBlogAppController::SendToOwner(UINT16 subType, int param1, int param2, void* pData) {
  WmEvent ev;
  // Clears the fields not set below, so the owner does not read stack leftovers from them.
  std::memset(&ev, 0, sizeof ev);
  ev.notify.type = EV_NOTIFY;
  ev.notify.nType = MYBLOG_HANDLE_APP;
  ev.notify.nSubType = subType;
  // The cast through LONG keeps negative parameters intact: -1 travels as all one bits and reads
  // as -1 again when the receiver converts back to a signed value.
  ev.notify.param1 = (ULONG)(LONG)param1;
  ev.notify.param2 = (ULONG)(LONG)param2;
  ev.notify.pParam3 = pData;
  return SendEventToOwner(&ev);
}

// Brings the client back on the display. An open text input takes precedence over the stack,
// because it is tracked in its own member and is looked at first.
BOOL MyBlogAppController::expose(int param1, int) {
  if (m_pTextInput != nullptr) {
    m_pTextInput->Draw();
    ShowEffect(m_pTextInput, MY_BLOG_EFFECT_EXPOSE);
  } else {
    CMUiView* top = GetTopViewHandler();
    if (top != nullptr) {
      top->SetShowState(WINDOW_STATE_SHOW);
      CMUiWnd* frame = top->GetParentWnd();
      // A screen inside a parent window is drawn only while the main window is the topmost one,
      // whereas a screen without a parent is drawn in any case. The effect call follows for both.
      const BOOL front = m_pMainView != nullptr &&
                         WsGetTopmostMainWindowByZOrder(SCREEN_0) == m_pMainView->GetWndHandle();
      if (frame == nullptr) {
        top->Draw();
        ShowEffect(top, param1 != 0 ? MY_BLOG_EFFECT_EXPOSE : MY_BLOG_EFFECT_NONE);
      } else {
        if (front) top->Draw();
        ShowEffect(top, param1 != 0 ? MY_BLOG_EFFECT_EXPOSE : MY_BLOG_EFFECT_NONE);
      }
    }
  }
  // Coming back on the display is also the sign that the browser may have finished an OAuth login.
  // The wait ends either way, but the response is processed only when a data file path had been
  // stored by AppOAuthStore.
  if (m_state == AppWaitOAuthLogin) {
    m_state = m_prevState;
    if (m_pModel->GetOAuthDataFilePath() != nullptr) m_pModel->OAuthLoginResponse();
  }
  return TRUE;
}

// The single entry for screens, popups and the event handler. The untyped pData has to match the
// command, for instance UTF-16 text for the error popup or a view for AppPushView. Unknown
// commands are logged and answered with TRUE, so TRUE does not prove that something was done.
BOOL MyBlogAppController::OnCommand(unsigned long command, int param1, int param2, void* pData) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::OnCommand : %lu (%d, %d)\n", command, param1,
                 param2);
  switch (command) {
    case AppMyBlogExpose:
      return expose(param1, param2);
    case AppOAuthParse:
      m_pModel->OAuthLoginResponse(static_cast<char*>(pData));
      return TRUE;
    case AppOAuthStore:
      // The waiting state is entered only when the model accepts the path; otherwise the next
      // expose would end a login that had never started.
      if (m_pModel->SetOAuthDataFilePath(static_cast<char*>(pData))) setAppState(AppWaitOAuthLogin);
      return TRUE;
    case AppViewBlogList:
      return createBlogListView();
    case AppViewUploadEditor:
      return createUploadEditor(param1, pData);
    case AppViewSetting:
      return createBlogSettingView();
    case AppViewAccountMgr:
      return createBlogSettingAccountMgrList();
    case AppViewMyBlogs:
    case AppViewLoginList:
    case AppViewLogoutList:
    case AppViewUploadBlogList:
      return createBlogPreferredList(command, pData);
    case AppViewAddLists:
      return createBlogSettingAddLists();
    case AppViewUploadResultPopup:
      return RegisterPopupCallback(MY_BLOG_AM_SCREEN_POPUP, ResultNotifyCallback);
    case AppViewUploadResultPopupOtherApp:
      // The owner receives the plain command as param1, so the popup is registered later from its
      // event and not within this call. AppViewUploadOtherApp works the same way.
      return SendToOwner(MYBLOG_HANDLE_APP_REQUEST_ONLY, AppViewUploadResultPopup, param2, pData);
    case AppViewAppSelectPopup:
      return RegisterPopupCallback(MY_BLOG_AM_SCREEN_SELECT, SelectNotifyCallback);
    case AppViewErrorPopup:
      // The text and parameter are kept in the controller because the popup is not built here:
      // ErrorNotifyCallback reads them when the application manager asks for drawing, and the
      // caller's buffer may be gone by then.
      MyBlogWcsncpy(m_errorText, static_cast<const WCHAR*>(pData), MY_BLOG_NOTE_MAX);
      m_errorParam = param1;
      return RegisterPopupCallback(MY_BLOG_AM_SCREEN_POPUP, ErrorNotifyCallback);
    case AppViewLogin:
      return createBlogLoginView(param1, pData);
    case AppUpdateLoginSuccess: {
      CMUiView* top = GetTopViewHandler();
      if (top != nullptr) top->Update(MY_BLOG_UPDATE_LOGIN_DONE);
      return TRUE;
    }
    case AppViewUpload:
      // A non-zero param1 marks an upload during which closePopups must leave the upload editor
      // open. The flag stays until the next AppViewUpload sets it anew.
      m_uploadFlag = param1 != 0 ? TRUE : FALSE;
      if (m_pMainView != nullptr) m_pMainView->CreateUploadPopup();
      m_pModel->reqNetSvc(MY_BLOG_REQ_UPLOAD, nullptr, nullptr, nullptr);
      return TRUE;
    case AppViewUploadOtherApp:
      return SendToOwner(MYBLOG_HANDLE_APP_REQUEST_ONLY, AppViewUpload, param2, pData);
    case AppViewUploadDetail:
      return createUploadDetailView(pData);
    case AppViewImageResize:
      return createBlogImageResizeView();
    case AppViewUploadReservation:
      return createBlogUploadReservationView();
    case AppStartReservedUpload:
      StartReservedUpload();
      return TRUE;
    case AppReservedUploadReady:
      // The confirm box goes before reservedUpload, which may open the upload popup on the same
      // main view.
      if (m_pMainView != nullptr) m_pMainView->DestroyConfirmBox();
      reservedUpload();
      return TRUE;
    case AppAddFileToEditor:
      return addFileToEditor(static_cast<char*>(pData));
    case AppGoToViewerURL:
      return GoToViewerURL(pData);
    case AppViewTextInput:
      return createTextInput(param1, param2, pData);
    case AppCloseTextInput:
      return closeTextInput();
    case AppDestroyView:
      return destroyView(param1, param2);
    case AppClosePopups:
      return closePopups(param2);
    case AppPushView:
      if (pData != nullptr) PushViewHandler(static_cast<CMUiView*>(pData));
      return TRUE;
    case AppLaunchRequest:
      return SendToOwner(0, param1, param2, pData);
    case AppDestroyRequst:
      return SendToOwner(MYBLOG_HANDLE_APP_DESTROY_ONLY, param1, param2, pData);
    case AppResultInfoRequest:
      return SendToOwner(MYBLOG_HANDLE_APP_RESULT_INFO, param1, param2, pData);
    case AppBackgroundUploadMode:
      ChangeBackgroundUploadMode();
      return TRUE;
    case AppRequestOnly:
      return SendToOwner(MYBLOG_HANDLE_APP_REQUEST_ONLY, param1, param2, pData);
    case AppDllExit:
      MyBlogExit();
      return TRUE;
    case AppViewDisclaimer:
    case AppViewDisclaimerAccept:
      return createDisclaimer(command);
    case AppCancelUpload:
      if (m_pModel->isUploadingNow()) m_pModel->cancelNetSvc();
      return TRUE;
    case AppSelectAccount: {
      CMUiView* top = GetTopViewHandler();
      if (top != nullptr) top->Update(MY_BLOG_UPDATE_ACCOUNT_SELECTED);
      return TRUE;
    }
    default:
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController::OnCommand : defalt case\n");
      return TRUE;
  }
}

// ---- Closing screens ---------------------------------------------------------------------------

namespace {

// Draws and shows the new top screen after one closed (no effect after
// the priority popup).
void Redraw(MyBlogAppController* c, CMUiView* top, BOOL closedPopup) {
  if (top == nullptr) return;
  // A screen hides its window before it opens the next one; on top again
  // it has it back, or drawing and showing the frame leaves its area empty.
  if (blogwm::IsWindowValid(top->GetWndHandle())) blogwm::UnhideWindow(top->GetWndHandle());
  top->Draw();
  c->ShowEffect(top, closedPopup ? MY_BLOG_EFFECT_NONE : MY_BLOG_EFFECT_EXPOSE);
}

}  // namespace

// Closes the top screen according to the state. The main view is never deleted, only its window
// goes. drawMain decides whether the client lives on once the main view is reached (1 in the
// normal states), and redraw 1 repaints the screen that comes up. It may end in MyBlogExit, so
// callers should do little afterwards.
BOOL MyBlogAppController::destroyView(int drawMain, int redraw) {
  CMUiView* main = m_pMainView;
  CMUiView* top = Stack()->getTopView();
  if (top == nullptr) {
    MyBlogExit();
    return FALSE;
  }
  switch (m_state) {
    case AppBackgroundUpload: {
      if (top == main) {
        m_pMainView->DestroyWnd();
        return TRUE;
      }
      // The progress popup stays on top; the screen beneath it goes.
      Stack()->popFromViewHandler();
      CMUiView* beneath = Stack()->getTopView();
      if (beneath == nullptr) {
        Stack()->pushToViewHandler(top);
        MyBlogExit();
        return FALSE;
      }
      // The main view is left on the stack here, so putting the popup back restores the order
      // main, popup.
      if (beneath == main) {
        m_pMainView->DestroyWnd();
      } else {
        Stack()->popFromViewHandler();
        // The pointer is cleared before the delete, as closePopups and this method compare stack
        // entries with it; a stale value could match a new screen at the same address.
        if (beneath == m_pUploadEditor) m_pUploadEditor = nullptr;
        delete beneath;
        CMUiView* next = Stack()->getTopView();
        if (next == main)
          m_pMainView->DestroyWnd();
        else if (redraw == 1)
          Redraw(this, next, FALSE);
      }
      Stack()->pushToViewHandler(top);
      return TRUE;
    }
    case AppStartUploadEdit: {
      if (top == main) {
        m_pMainView->DestroyWnd();
        return TRUE;
      }
      // Closing the editor ends the whole edit, so every screen above the main view goes with it.
      // The loop stops at the main view, and also at an empty stack. With drawMain 0 the client
      // exits as well; otherwise it keeps running without a window.
      if (top == m_pUploadEditor) {
        while (Stack()->getTopView() != nullptr && Stack()->getTopView() != main) {
          CMUiView* v = Stack()->getTopView();
          Stack()->popFromViewHandler();
          delete v;
        }
        m_pUploadEditor = nullptr;
        m_pMainView->DestroyWnd();
        if (drawMain == 0) MyBlogExit();
        return TRUE;
      }
      Stack()->popFromViewHandler();
      delete top;
      CMUiView* next = Stack()->getTopView();
      if (next == nullptr) {
        MyBlogExit();
        return FALSE;
      }
      // In the edit state the client exits when only the main view is left, whatever drawMain
      // says; in the normal states drawMain 1 would keep it running.
      if (next == main) {
        m_pMainView->DestroyWnd();
        MyBlogExit();
      } else if (redraw == 1) {
        Redraw(this, next, dynamic_cast<MyBlogPriorPopupView*>(top) != nullptr);
      }
      return TRUE;
    }
    default: {
      // The type is asked while the object still exists, because it is deleted before Redraw needs
      // the answer.
      const BOOL wasPopup = dynamic_cast<MyBlogPriorPopupView*>(top) != nullptr;
      if (top == main) {
        // With drawMain 1 only the window goes and the client stays loaded, ready for
        // EnsureMainWindow to build it again; any other value exits.
        if (drawMain == 1)
          m_pMainView->DestroyWnd();
        else
          MyBlogExit();
        return TRUE;
      }
      Stack()->popFromViewHandler();
      if (top == m_pUploadEditor) m_pUploadEditor = nullptr;
      delete top;
      CMUiView* next = Stack()->getTopView();
      if (next == nullptr) {
        MyBlogExit();
        return FALSE;
      }
      if (next == main) {
        if (drawMain == 1)
          m_pMainView->DestroyWnd();
        else
          MyBlogExit();
      } else if (redraw == 1) {
        Redraw(this, next, wasPopup);
      }
      return TRUE;
    }
  }
}

// Works in two steps: a priority popup on top is closed first without repainting, then the stack
// is read again and the screen now on top is judged. With editor over main and param2 1, popup and
// editor go and the screen beneath is repainted unless it is the main view. A main view on top
// with param2 0 ends the client.
BOOL MyBlogAppController::closePopups(int param2) {
  CMUiView* top = Stack()->getTopView();
  if (top != nullptr && dynamic_cast<MyBlogPriorPopupView*>(top) != nullptr) {
    destroyView(1, 0);
    top = Stack()->getTopView();
  }
  if (top != nullptr && top == m_pUploadEditor && !m_uploadFlag) {
    destroyView(1, param2);
  } else if (top != nullptr && top == m_pMainView && param2 == 0) {
    destroyView(1, 0);
    MyBlogExit();
  }
  return TRUE;
}

void MyBlogAppController::ChangeBackgroundUploadMode() {
  // The state is set first, so whatever runs from here on already sees a background upload, and
  // the earlier state is kept for CompleteBackgroundUpload.
  setAppState(AppBackgroundUpload);
  BlogSetLCDOff();
  const AmEventHandler hEH = WmGetEventHandlerByName(MY_BLOG_EH_NAME);
  // When another application runs on top of the client's event handler, that one is closed and the
  // method stops there; the client's own screens and main window are left as they are.
  if (hEH != INVALID_HOBJ && AmGetSubAppEH(hEH) != AM_EH_NONE) {
    AmCloseAppFromEH(AmGetSubAppEH(hEH), 0);
    return;
  }
  // Clears down to the main view but not beyond, as the later popups still need it as their
  // parent.
  while (Stack()->getTopView() != nullptr && Stack()->getTopView() != m_pMainView) {
    CMUiView* v = Stack()->getTopView();
    Stack()->popFromViewHandler();
    if (v == m_pUploadEditor) m_pUploadEditor = nullptr;
    delete v;
  }
  if (m_pMainView != nullptr) m_pMainView->DestroyWnd();
}

BOOL MyBlogAppController::GoToViewerURL(void* site) {
  if (site == nullptr) return FALSE;
  m_pModel->reqNetSvc(MY_BLOG_REQ_VIEW, static_cast<BlogSvcBlogInfo*>(site)->getID(), nullptr,
                      nullptr);
  return TRUE;
}

// ---- Checks ------------------------------------------------------------------------------------

BOOL MyBlogAppController::IsBramlinkMode(BOOL show) {
  INT32 stringId = -1;
  if (PhsGetNetAppStatus(PHS_NET_APP_BRAMLINK) == MY_BLOG_PSV_CONNECTED)
    stringId = STR_MY_BLOG_PC_CONNECTED;
  else if (PhsGetNetAppExStatus(PHS_NET_APP_BRAMLINK) == MY_BLOG_PSV_EX_SYNC_MODE)
    stringId = STR_MY_BLOG_PC_SYNC;
  else if (PhsGetStatus(PS_MTP) != 0 || PhsGetStatus(PS_UMS) != 0)
    stringId = STR_MY_BLOG_MTP_UMS;
  else if (PhsGetStatus(PS_INTERNALUMSTYPE) != 0)
    stringId = STR_MY_BLOG_INTERNAL_UMS;
  if (stringId == -1) return FALSE;
  if (show && m_pMainView != nullptr) {
    WCHAR text[MY_BLOG_FORMAT_MAX + 1];
    MyBlogFormatWithAppName(stringId, text, MY_BLOG_FORMAT_MAX + 1);
    if (EnsureMainWindow(nullptr)) m_pMainView->CreateMsgPopup(text, 1, MESSAGEBOX_ICON_WARNING);
  }
  return TRUE;
}

// Like IsBramlinkMode, answers TRUE on a low battery even if the main window for the warning
// cannot be made, so the refusal does not depend on the message.
BOOL MyBlogAppController::LowBatteryCheck() {
  if (PhsIsLowBattery() != 1) return FALSE;
  if (m_pMainView != nullptr && EnsureMainWindow(nullptr))
    m_pMainView->CreateMsgPopup(STR_MY_BLOG_LOW_BATTERY, 1, MESSAGEBOX_ICON_WARNING);
  return TRUE;
}

void MyBlogAppController::AlreadyUsedErrorPopup() {
  WCHAR text[MY_BLOG_FORMAT_MAX + 1];
  MyBlogFormatWithAppName(STR_MY_BLOG_IN_USE, text, MY_BLOG_FORMAT_MAX + 1);
  m_pModel->SetErrorMsg(nullptr);
  // A UCS-2 character takes at most three bytes in UTF-8, so 256 characters including the
  // terminator need no more than 768 bytes.
  char utf8[3 * (MY_BLOG_FORMAT_MAX + 1)];
  MyBlogConvert2UTF8(text, utf8, sizeof utf8);
  // The model takes the message as UTF-8 and gives it back as wide text, which is what
  // AppViewErrorPopup expects; hence the conversion before the call. The 1 passed there ends up in
  // m_errorParam.
  m_pModel->SetErrorMsg(utf8);
  OnCommand(AppViewErrorPopup, 1, 0, const_cast<WCHAR*>(m_pModel->GetErrorMsg()));
}

// ---- Priority popups --------------------------------------------------------------------------

void MyBlogAppController::UnregisterPopupCallback(int screen) {
  if (AmIsNotifyCallbackRegistered(screen)) AmUnregisterNotifyCallbackByScreen(screen);
}

// Progress, result and error popups share one screen number, so registering one of them displaces
// another that is still registered. The selection popup has its own screen and is not affected.
BOOL MyBlogAppController::RegisterPopupCallback(int screen, int (*callback)(int, void*)) {
  UnregisterPopupCallback(screen);
  if (!AmRegisterNotifyCallbackByScreen(screen, callback, this)) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogAppController: screen %d refused the popup\n", screen);
    return FALSE;
  }
  return TRUE;
}

// Replacing an old popup keeps repeated DRAW and EXPOSE calls from piling popups on each other.
// Only the top is examined; one lying deeper stays.
MyBlogPriorPopupView* MyBlogAppController::NewPopupOnTop() {
  CMUiView* top = Stack()->getTopView();
  if (top != nullptr && dynamic_cast<MyBlogPriorPopupView*>(top) != nullptr) {
    Stack()->popFromViewHandler();
    delete top;
  }
  MyBlogPriorPopupView* popup = new MyBlogPriorPopupView();
  if (popup == nullptr) return nullptr;
  popup->Create(m_pMainView, m_pModel, this);
  PushViewHandler(popup);
  return popup;
}

// With 0 a popup is pushed without a window and the owner is asked to handle the destroy request;
// otherwise the popup replaces an older one and gets its window at once.
BOOL MyBlogAppController::upload(int withWindow) {
  if (withWindow == 0) {
    MyBlogPriorPopupView* popup = new MyBlogPriorPopupView();
    if (popup == nullptr) return FALSE;
    popup->Create(m_pMainView, m_pModel, this);
    PushViewHandler(popup);
    return OnCommand(AppDestroyRequst, 0, 0, nullptr);
  }
  MyBlogPriorPopupView* popup = NewPopupOnTop();
  return popup != nullptr && popup->CreateWnd();
}

namespace {

void CloseMainBoxes(MyBlogMainView* main) {
  if (main == nullptr) return;
  main->DestroyConfirmBox();
  main->DestroyMessageBox();
}

}  // namespace

// The main view's boxes are closed before the popup is made, so that no confirm or message box
// remains open along with it. appSelect and uploadError follow the same order.
BOOL MyBlogAppController::uploadResult() {
  CloseMainBoxes(m_pMainView);
  MyBlogPriorPopupView* popup = NewPopupOnTop();
  return popup != nullptr && popup->CreateResultPopup();
}

BOOL MyBlogAppController::appSelect() {
  CloseMainBoxes(m_pMainView);
  MyBlogPriorPopupView* popup = NewPopupOnTop();
  return popup != nullptr && popup->CreateAppSelectPopup();
}

BOOL MyBlogAppController::uploadError(WCHAR* text) {
  CloseMainBoxes(m_pMainView);
  MyBlogPriorPopupView* popup = NewPopupOnTop();
  return popup != nullptr && popup->CreateErrorPopup(text, m_errorParam);
}

// pParam is the controller given at registration. The popup is set up before the upload is
// requested, so a screen is there to show the progress from the start.
int MyBlogAppController::ProgressNotifyCallback(int command, void* pParam) {
  MyBlogAppController* c = static_cast<MyBlogAppController*>(pParam);
  switch (command) {
    case AM_NOTICMD_DRAW:
      c->upload(1);
      c->m_pModel->reqNetSvc(MY_BLOG_REQ_UPLOAD, nullptr, nullptr, nullptr);
      break;
    case AM_NOTICMD_HIDE:
      c->destroyView(1, 1);
      break;
    case AM_NOTICMD_EXPOSE:
      // The upload may have ended while the popup was covered. Then there is no progress left to
      // show, and the result popup is requested through the owner, outside this callback.
      if (c->m_pModel->isUploadingNow())
        c->upload(1);
      else
        c->OnCommand(AppRequestOnly, AppViewUploadResultPopupOtherApp, 0, nullptr);
      break;
    default:
      break;
  }
  return 1;
}

namespace {

// The common answer of the result, selection and error popups.
int PopupCallback(MyBlogAppController* c, int command, BOOL (*build)(MyBlogAppController*)) {
  switch (command) {
    case AM_NOTICMD_EXPOSE:
      if (c->GetMainView() != nullptr) c->GetMainView()->Draw();
      build(c);
      break;
    case AM_NOTICMD_DRAW:
      build(c);
      break;
    case AM_NOTICMD_HIDE:
      c->destroyView(1, 1);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace

int MyBlogAppController::ResultNotifyCallback(int command, void* pParam) {
  return PopupCallback(static_cast<MyBlogAppController*>(pParam), command,
                       [](MyBlogAppController* c) { return c->uploadResult(); });
}

int MyBlogAppController::SelectNotifyCallback(int command, void* pParam) {
  return PopupCallback(static_cast<MyBlogAppController*>(pParam), command,
                       [](MyBlogAppController* c) { return c->appSelect(); });
}

// The lambda stands inside a member function and so may read the private m_errorText, which the
// free PopupCallback could not. It captures nothing, as it has to convert to a plain function
// pointer.
int MyBlogAppController::ErrorNotifyCallback(int command, void* pParam) {
  return PopupCallback(static_cast<MyBlogAppController*>(pParam), command,
                       [](MyBlogAppController* c) { return c->uploadError(c->m_errorText); });
}

// ---- Reserved upload ---------------------------------------------------------------------------

void MyBlogAppController::ReservedTimerCallback(HTimer hTimer, ULONG param) {
  MyBlogAppController* c = reinterpret_cast<MyBlogAppController*>(param);
  // The expired timer is deleted and its handle forgotten before the next attempt; otherwise
  // StartReservedUpload would cancel and delete the same handle again. m_resvDelayMs is kept, as
  // it counts the attempts.
  MyBlogDeleteTimer(hTimer);
  if (c == nullptr) return;
  if (c->m_hResvTimer == hTimer) c->m_hResvTimer = INVALID_HOBJ;
  c->StartReservedUpload();
}

void MyBlogAppController::StartReservedUpload() {
  // Offline mode alone does not stop the upload: with Wi-Fi on it goes ahead.
  if (BlogIsOfflineMode() && !BlogIsWiFi()) {
    SysDebugPrintf(MY_BLOG_DBG, "[Offline mode ON]\n");
    return;
  }
  if (m_pModel->isUploadingNow()) {
    // Each busy attempt waits one step longer: 1000, 2000, 3000, 4000, then 5000 ms. A sixth would
    // need 6000, which is over the limit, so the reservation is given up and the delay returns to
    // 0 for the next one.
    m_resvDelayMs += MY_BLOG_RESV_WAIT_STEP_MS;
    if (m_resvDelayMs > MY_BLOG_RESV_WAIT_MAX_MS) {
      SysDebugPrintf(MY_BLOG_DBG,
                     "Waiting previous uploading 5 times. Do not upload reserved!!!!\n");
      m_resvDelayMs = 0;
      return;
    }
    // At most one reserved timer exists, so a pending one is removed before its handle is
    // overwritten.
    if (m_hResvTimer != INVALID_HOBJ) {
      MyBlogCancelTimer(m_hResvTimer);
      MyBlogDeleteTimer(m_hResvTimer);
    }
    m_hResvTimer = MyBlogCreateTimer(MY_BLOG_RESERVED_UPLOAD_TIMER, MY_BLOG_EH_NAME);
    if (m_hResvTimer == INVALID_HOBJ ||
        !MyBlogStartTimer(m_hResvTimer, (ULONG)m_resvDelayMs, ReservedTimerCallback,
                          reinterpret_cast<ULONG>(this)))
      SysDebugPrintf(MY_BLOG_DBG, "StartReservedUpload: the timer could not be started\n");
    return;
  }
  m_resvDelayMs = 0;
  UploadData* d = new UploadData();
  if (d == nullptr) return;
  // The model gets the new data before the reservation service fills it. The upload itself does
  // not start here; reservedUpload requests it when AppReservedUploadReady arrives.
  m_pModel->SetUploadData(d);
  m_pModel->SetResvDataExist(FALSE);
  startReservation(d);
}

// With a screen open the upload runs visibly through AppViewUpload, whose param1 of 0 also clears
// m_uploadFlag. Otherwise the background state is entered first and the request sent after it, so
// no upload popup is made on the main view.
void MyBlogAppController::reservedUpload() {
  if (IsActivatedApp()) {
    OnCommand(AppViewUpload, 0, 0, nullptr);
    return;
  }
  OnCommand(AppBackgroundUploadMode, 0, 0, nullptr);
  m_pModel->reqNetSvc(MY_BLOG_REQ_UPLOAD, nullptr, nullptr, nullptr);
}
