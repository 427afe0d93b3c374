// The blog client's event handler (MyBlogEvtHandler.h).
//
// Relies on the dispatch actions, the application controller, the UI
// model, the blog service, the media explorer, the application manager,
// the memory manager and the blog utilities.
#include "MyBlogEvtHandler.h"

#include <cstring>

#include "MemMgr.h"
#include "MyBlogAppController.h"
#include "MyBlogDispatch.h"
#include "MyBlogUiModel.h"
#include "MyBlogUtil.h"
#include "MyBlogVeInputView.h"
#include "MyBlogWm.h"
#include "appmgr/AppMgr.h"
#include "blogsvc/BlogSvc.h"
#include "mxsvc/MxSvcExplorer.h"

MyBlogEvtHandler::MyBlogEvtHandler(const char* szName)
    : CMEventHandler(szName), m_appControl(nullptr) {
  MapEvent(EV_REQUEST, &MyBlogEvtHandler::OnRequest);
  MapEvent(EV_NOTIFY, &MyBlogEvtHandler::OnNotify);
  MapEvent(EV_EXPOSE, &MyBlogEvtHandler::OnExpose);
  MapEvent(EV_HIDE, &MyBlogEvtHandler::OnHide);
  MapEvent(EV_RESPONSE, &MyBlogEvtHandler::OnResponse);
}

MyBlogEvtHandler::~MyBlogEvtHandler() {
  delete m_appControl;
  m_appControl = nullptr;
}

BOOL MyBlogEvtHandler::EnsureController() {
  if (m_appControl == nullptr) m_appControl = new MyBlogAppController(this);
  return m_appControl != nullptr;
}

BOOL MyBlogEvtHandler::RefusedAsInUse(BOOL checkUpload) {
  if ((checkUpload && m_appControl->IsBackgroundUploading()) || m_appControl->IsActivatedApp()) {
    m_appControl->AlreadyUsedErrorPopup();
    return TRUE;
  }
  return FALSE;
}

void MyBlogEvtHandler::ResetState(int s) {
  if (m_appControl->getAppState() == AppBackgroundUpload)
    m_appControl->setAppPrevState((BlogAppState)s);
  else
    m_appControl->setAppState((BlogAppState)s);
}

void MyBlogEvtHandler::CloseExplorer() {
  MyBlogUiModel* model = m_appControl->GetModel();
  if (model->GetMxInst() == -1) return;
  MxSvcCloseFileExplorer(model->GetMxInst());
  model->SetMxInst(-1);
}

BOOL MyBlogEvtHandler::OnRequest(WmEvent* pEvent) {
  void* block = pEvent->control.pParam3;
  if (!EnsureController()) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogEvtHandler::OnRequest : m_appControl == NULL!!\n");
    if (block != nullptr) MemFree(block);
    return FALSE;
  }
  MyBlogAppController* c = m_appControl;
  const UINT32 action = pEvent->control.action;
  BOOL consumed = FALSE;  // the block went to a command that frees it
  switch (action) {
    case MY_BLOG_DISPATCH_START:
      if (AmIsMainAppValidFromAID(AID_MY_BLOG)) {
        AmSetCurrentMainAppFromAID(AID_MY_BLOG, TRUE, TRUE);
        if (!BlogIsDefaultWlanActive() && BlogSvcGetAccountHandle() == -1) BlogShowSelectAccount();
        break;
      }
      if (c->IsBramlinkMode(TRUE)) break;
      ResetState(AppStartNormal);
      c->OnCommand(AppViewBlogList, 0, 0, nullptr);
      break;
    case MY_BLOG_DISPATCH_START_BY_APP:
      if (c->IsShowedWnd()) {
        c->AlreadyUsedErrorPopup();
        break;
      }
      if (c->IsBramlinkMode(TRUE)) break;
      ResetState(AppStartNormal);
      c->OnCommand(AppViewBlogList, 0, 0, nullptr);
      break;
    case MY_BLOG_DISPATCH_EDITUPLOAD:
    case MY_BLOG_DISPATCH_EDITUPLOAD_VIEW:
    case MY_BLOG_DISPATCH_MEDIABROWSER: {
      if (RefusedAsInUse(TRUE) || c->IsBramlinkMode(TRUE)) break;
      if (c->GetModel()->isUploadingNow()) {
        ResetState(AppStartNormal);
        c->OnCommand(AppViewBlogList, 0, 0, nullptr);
        break;
      }
      ResetState(AppStartUploadEdit);
      if (action == MY_BLOG_DISPATCH_EDITUPLOAD) {
        consumed = TRUE;
        c->OnCommand(AppViewUploadEditor, 2, 0, block);
      } else if (action == MY_BLOG_DISPATCH_MEDIABROWSER) {
        consumed = TRUE;
        c->OnCommand(AppViewUploadEditor, 3, 0, block);
      } else if (block != nullptr &&
                 BlogSvcIsValidBlog(static_cast<MyBlogWidgetInfo*>(block)->blogID)) {
        consumed = TRUE;
        c->OnCommand(AppViewUploadEditor, 4, 0, block);
      } else {
        c->OnCommand(AppViewBlogList, 0, 0, nullptr);
      }
      break;
    }
    case MY_BLOG_DISPATCH_OAUTH_RESPONSE:
      consumed = TRUE;  // the model keeps a copy and frees the block
      c->OnCommand(AppOAuthStore, 0, 0, block);
      if (AmGetCurrentMainAppEH() != AmGetMainAppEHFromAID(AID_MY_BLOG) &&
          AmIsMainAppValidFromAID(AID_MY_BLOG))
        AmSetCurrentMainAppFromEH(AmGetMainAppEHFromAID(AID_MY_BLOG), 1, 1);
      break;
    case MY_BLOG_DISPATCH_RESERVATION:
      c->OnCommand(AppStartReservedUpload, 0, 0, nullptr);
      break;
    case MY_BLOG_DISPATCH_INITIAL_APP:
      SysDebugPrintf(MY_BLOG_DBG,
                     BlogSvcClearDB() ? "Drop table is succeed\n" : "Drop table is failed\n");
      MyBlogExit();
      break;
    default:
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogEvtHandler::OnRequest : 0x%x is not handled\n",
                     (unsigned)action);
      break;
  }
  if (!consumed && block != nullptr) MemFree(block);
  return TRUE;
}

BOOL MyBlogEvtHandler::OnNotify(WmEvent* pEvent) {
  if (m_appControl == nullptr) return FALSE;
  MyBlogAppController* c = m_appControl;
  const int p1 = (int)(LONG)pEvent->notify.param1;
  const int p2 = (int)(LONG)pEvent->notify.param2;
  void* p3 = pEvent->notify.pParam3;
  switch (pEvent->notify.nType) {
    case MY_BLOG_NOTI_FLIP_CLOSED:
    case MY_BLOG_NOTI_END_KEY_PRESSED:
      if (c->getAppState() == AppBackgroundUpload) {
        CloseExplorer();
        c->OnCommand(AppBackgroundUploadMode, 0, 0, nullptr);
        break;
      }
      [[fallthrough]];
    case MY_BLOG_NOTI_END_KEY_LONGPRESSED:
      CloseExplorer();
      MyBlogExit();
      break;
    case MY_BLOG_NOTI_SWITCH_KEY_PRESSED:
    case MY_BLOG_NOTI_BATTERY_LEVEL_CHANGED:
      break;
    case EM_NOTIFY_MXSVC:
      if (p1 == MXSVC_RESP_USER_SELECT) {
        MxSvcRespFileList* list = static_cast<MxSvcRespFileList*>(p3);
        for (int i = 0; list != nullptr && i < list->count; ++i) {
          const size_t n = strnlen(list->paths[i], MXSVC_RESP_PATH_LEN);
          char* path = static_cast<char*>(MemAlloc(n + 1));
          if (path == nullptr) continue;
          std::memcpy(path, list->paths[i], n);
          path[n] = 0;
          c->OnCommand(AppAddFileToEditor, 0, 0, path);
        }
        MxSvcFreeRespFileList(list);
        CloseExplorer();
        break;
      }
      if (p1 == MXSVC_RESP_USER_CANCEL) {
        CloseExplorer();
      } else if (p1 != MXSVC_RESP_NONE) {
        NEVER_GET_HERE();
      }
      c->OnCommand(AppMyBlogExpose, 1, 0, nullptr);
      break;
    case MY_BLOG_NOTI_SLIDE_UP:
      if (c->GetTextInput() != nullptr) {
        auto* input = static_cast<MyBlogVeInputView*>(c->GetTextInput());
        input->SaveResult();
        input->SaveModes();
        c->OnCommand(AppCloseTextInput, 0, 0, nullptr);
      }
      break;
    case MY_BLOG_NOTI_INTERNAL_UMS_CONNECTED:
      c->OnCommand(AppCancelUpload, 0, 0, nullptr);
      break;
    case MY_BLOG_NOTI_HOLD_KEY_UNLOCK:
      c->OnCommand(AppMyBlogExpose, 1, 0, nullptr);
      break;
    case MYBLOG_HANDLE_APP:
      switch (pEvent->notify.nSubType) {
        case MYBLOG_HANDLE_APP_DESTROY_ONLY:
          c->OnCommand(AppDestroyView, 0, p2, nullptr);
          break;
        case MYBLOG_HANDLE_APP_REQUEST_ONLY:
          c->OnCommand((unsigned long)p1, p1, p2, p3);
          break;
        case MYBLOG_HANDLE_APP_RESULT_INFO:
          c->OnCommand(AppClosePopups, 1, p2, p3);
          if (p1 != 0) c->OnCommand((unsigned long)p1, 0, p2, p3);
          break;
        default:
          c->OnCommand(AppDestroyView, 1, p2, nullptr);
          c->OnCommand((unsigned long)p1, 0, p2, p3);
          break;
      }
      break;
    case MYBLOG_HANDLE_RESVSTART:
      c->OnCommand(AppReservedUploadReady, 0, 0, p3);
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL MyBlogEvtHandler::OnExpose(WmEvent* pEvent) {
  if (m_appControl == nullptr) return FALSE;
  const UINT16 p2 = pEvent->expose.param2;
  if (pEvent->expose.eType == WM_EXPOSE_TYPE_WIN_MAIN) {
    if (p2 == 0)
      m_appControl->OnCommand(AppMyBlogExpose, 1, 0, nullptr);
    else if (p2 == 1)
      m_appControl->OnCommand(AppMyBlogExpose, 0, 1, nullptr);
    return TRUE;
  }
  m_appControl->OnCommand(AppMyBlogExpose, 0, p2, nullptr);
  return TRUE;
}

BOOL MyBlogEvtHandler::OnHide(WmEvent* pEvent) {
  return blogwm::CallNextHideHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogEvtHandler::OnResponse(WmEvent* pEvent) {
  const UINT32 action = pEvent->control.action;
  if (action != SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT &&
      action != SETTING_DISPATCH_ACCESS_POINT_PROFILE_SELECT_WITH_SEARCH_WIFI)
    return TRUE;
  BlogSetProfileIsExecuting(FALSE);
  const int ret = pEvent->control.retCode;
  MyBlogUiModel* model = m_appControl != nullptr ? m_appControl->GetModel() : nullptr;
  if (ret == 1 || ret == 2) {
    if (m_appControl != nullptr) m_appControl->OnCommand(AppSelectAccount, 0, 0, nullptr);
  } else {
    SysDebugPrintf(MY_BLOG_DBG, "PSH_DISPATCH_SELECT_ACCESS_POINT:(%d) is default !!!\n", ret);
  }
  // A request that found no account waits in its screen's waiting box
  // until the user is back from the choice: the wait ends now, as when the
  // transfer manager finds no account (the request is made again by the
  // user). Back without an account, the screen says why nothing goes out.
  if (model != nullptr) {
    model->updateTopView(NetEvtRespInvalidSetting);
    if (BlogSvcGetAccountHandle() == -1) model->ShowFailure(MY_BLOG_STR_NO_ACCOUNT);
  }
  return TRUE;
}
