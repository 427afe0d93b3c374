// The application controller's part that opens the screens built over the
// Flash dialog utilities and the upload part of the client (login, upload
// editor, settings, account manager, site selection, upload detail, image
// size, scheduled upload, text input) and hands the reserved post to the
// reservation service.
//
// Relies on the upload screens, the Flash dialog utilities, the UI model,
// the view handler, the slide switch and the blog utilities.
#include <cstring>

#include "DevFlip.h"
#include "MyBlogAppController.h"
#include "MyBlogDispatch.h"
#include "MyBlogFlashUtil.h"
#include "MyBlogImageResizeView.h"
#include "MyBlogLoginView.h"
#include "MyBlogMainView.h"
#include "MyBlogSettingView.h"
#include "MyBlogUiModel.h"
#include "MyBlogUploadDataFile.h"
#include "MyBlogUploadDetailView.h"
#include "MyBlogUploadEditorView.h"
#include "MyBlogUploadReservationView.h"
#include "MyBlogVeInputView.h"
#include "MyBlogViewHandler.h"
#include "MyBlogWm.h"

// ---- Login ----------------------------------------------------------------------------------

BOOL MyBlogAppController::openLoginScreen(BlogSvcBlogInfo* site) {
  if (!EnsureMainWindow(nullptr)) return FALSE;
  MyBlogLoginView* v = new MyBlogLoginView();
  if (!OpenScreen(v)) return FALSE;
  return v->CreateWnd(site);
}

// ---- Upload editor ----------------------------------------------------------------------------

BOOL MyBlogAppController::createUploadEditor(int kind, void* param) {
  if (!EnsureMainWindow(nullptr)) {
    if (param != nullptr) MemFree(param);
    return FALSE;
  }
  BlogSvcBlogList* list = m_pModel->GetBlogList();
  BlogSvcBlogInfo* site = nullptr;
  if (kind == 2 || kind == 3 || kind == 4) {
    if (param == nullptr) {
      SysDebugPrintf(MY_BLOG_DBG, "EDITOR_FORM_OTHER_APP: pParram is NULL \n");
      return FALSE;
    }
    if (list == nullptr) {
      SysDebugPrintf(MY_BLOG_DBG, "EDITOR_FORM_OTHER_APP: pBlogList is NULL \n");
      MemFree(param);
      return FALSE;
    }
    // Every block starts with the site id.
    site = list->getBlogInfo(static_cast<const char*>(param));
    if (site == nullptr) {
      SysDebugPrintf(MY_BLOG_DBG, " Blog info is null \n");
      MemFree(param);
      return FALSE;
    }
  }
  if (kind == 3 && static_cast<MyBlogMediaBrowserInfo*>(param)->count <= 0) {
    SysDebugPrintf(MY_BLOG_DBG, "EDITOR_FROM_MEDIA_BROWSER: Attached media file is %d\n",
                   static_cast<MyBlogMediaBrowserInfo*>(param)->count);
    MemFree(param);
    return FALSE;
  }
  MyBlogUploadEditorView* v = new MyBlogUploadEditorView();
  if (v == nullptr) return FALSE;
  v->Create(m_pMainView, m_pModel, this);
  PushViewHandler(v);
  m_pUploadEditor = v;
  BOOL ok = v->CreateWnd(kind, site != nullptr ? static_cast<void*>(site) : param);
  auto attach = [v](const char* path) {
    const size_t n = strnlen(path, MY_BLOG_PATH_MAX);
    char* copy = static_cast<char*>(MemAlloc(n + 1));
    if (copy == nullptr) return;
    std::memcpy(copy, path, n);
    copy[n] = 0;
    v->updateFlash(copy);
  };
  if (ok && kind == 2) {
    attach(static_cast<MyBlogMediaInfo*>(param)->mediaPath);
  } else if (ok && kind == 3) {
    MyBlogMediaBrowserInfo* info = static_cast<MyBlogMediaBrowserInfo*>(param);
    const int n = info->count < MY_BLOG_MEDIA_COUNT_MAX ? info->count : MY_BLOG_MEDIA_COUNT_MAX;
    for (int i = 0; i < n; ++i) attach(info->mediaPath[i]);
  } else if (ok && kind != 4) {
    v->AddResvFileToFlash();
  }
  if (kind == 2 || kind == 3 || kind == 4) MemFree(param);
  return ok;
}

BOOL MyBlogAppController::addFileToEditor(char* path) {
  if (m_pUploadEditor == nullptr) {
    if (path != nullptr) MemFree(path);
    return FALSE;
  }
  static_cast<MyBlogUploadEditorView*>(m_pUploadEditor)->updateFlash(path);
  return TRUE;
}

// ---- Settings ---------------------------------------------------------------------------------

namespace {

template <class View>
BOOL OpenPlain(MyBlogAppController* c, CMUiWnd* main, MyBlogUiModel* model, View* v) {
  if (v == nullptr) return FALSE;
  v->Create(main, model, c);
  c->PushViewHandler(v);
  return v->CreateWnd();
}

}  // namespace

BOOL MyBlogAppController::createBlogSettingView() {
  if (!EnsureMainWindow(nullptr)) return FALSE;
  return OpenPlain(this, m_pMainView, m_pModel, new MyBlogSettingView());
}

BOOL MyBlogAppController::createBlogSettingAccountMgrList() {
  if (!EnsureMainWindow(nullptr)) return FALSE;
  return OpenPlain(this, m_pMainView, m_pModel, new MyBlogSettingAccountMgrView());
}

BOOL MyBlogAppController::createBlogSettingAddLists() {
  if (!EnsureMainWindow(nullptr)) return FALSE;
  return OpenPlain(this, m_pMainView, m_pModel, new MyBlogSettingAddListsView());
}

// ---- Upload detail, image size, scheduled upload ------------------------------------------------

BOOL MyBlogAppController::createUploadDetailView(void*) {
  CMUiView* top = MyBlogViewHandler::Instance()->getTopView();
  if (top != nullptr && (dynamic_cast<MyBlogUploadDetailView*>(top) != nullptr ||
                         (m_state == AppStartUploadEdit && top != m_pMainView)))
    OnCommand(AppDestroyView, 1, 0, nullptr);
  if (!EnsureMainWindow(nullptr)) return FALSE;
  MyBlogUploadDetailView* v = new MyBlogUploadDetailView();
  if (v == nullptr) return FALSE;
  v->Create(m_pMainView, m_pModel, this);
  PushViewHandler(v);
  return v->CreateWnd();
}

BOOL MyBlogAppController::createBlogImageResizeView() {
  if (!EnsureMainWindow(nullptr)) return FALSE;
  MyBlogImageResizeView* v = new MyBlogImageResizeView();
  if (v == nullptr) return FALSE;
  v->Create(m_pMainView, m_pModel, this);
  PushViewHandler(v);
  return v->CreateWnd();
}

BOOL MyBlogAppController::createBlogUploadReservationView() {
  if (!EnsureMainWindow(nullptr)) return FALSE;
  MyBlogUploadReservationView* v = new MyBlogUploadReservationView();
  if (v == nullptr) return FALSE;
  v->Create(m_pMainView, m_pModel, this);
  PushViewHandler(v);
  return v->CreateWnd();
}

void MyBlogAppController::startReservation(UploadData* data) { MyBlogStartUploadResv(data); }

// ---- Text input
// ------------------------------------------------------------------------------------

BOOL MyBlogAppController::createTextInput(int param1, int param2, void* data) {
  MyBlogVeInputView* v = new MyBlogVeInputView();
  if (v == nullptr) return FALSE;
  v->Create(nullptr, m_pModel, this);
  PushViewHandler(v);
  m_pTextInput = v;
  if (param2 == 3) return v->CreateWnd(param1, 3, static_cast<char*>(data));
  char key[51] = "";
  char text[2078] = "";
  if (data != nullptr) {
    MyBlogGetFlashParsingItem(static_cast<char*>(data), const_cast<char*>("uK"), key, sizeof key);
    MyBlogGetFlashParsingItem(static_cast<char*>(data), const_cast<char*>("lStr"), text,
                              sizeof text);
  }
  m_pModel->SetFlashFieldID(key);
  return v->CreateWnd(param1, param2, text);
}

BOOL MyBlogAppController::closeTextInput() {
  CMUiView* input = m_pTextInput;
  if (input == nullptr) return FALSE;
  if (MyBlogViewHandler::Instance()->getTopView() == input) PopViewHandler();
  m_pTextInput = nullptr;
  delete input;
  if (!SlideIsUp()) {
    CMUiView* top = GetTopViewHandler();
    if (top != nullptr) top->Update(MY_BLOG_UPDATE_TEXT_INPUT_CLOSED);
  }
  return TRUE;
}
