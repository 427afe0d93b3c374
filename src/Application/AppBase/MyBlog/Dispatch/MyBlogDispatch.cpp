// The blog client's dispatch entry (MyBlogDispatch.h).
//
// Relies on the application, the event handler, the event manager, the
// module manager and the memory manager.
#include "MyBlogDispatch.h"

#include <cstring>

#include "DllMgr.h"
#include "EventMgr.h"
#include "MemMgr.h"
#include "MyBlogApp.h"
#include "MyBlogEvtHandler.h"
#include "MyBlogUtil.h"

namespace {

// A heap copy of n bytes; NULL (with the action's line) when memory is
// short.
void* CopyBlock(const void* src, size_t n, const char* action) {
  void* copy = MemAlloc((UINT32)n);
  if (copy == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "%s: MemAlloc fail\n", action);
    return nullptr;
  }
  std::memcpy(copy, src, n);
  return copy;
}

}  // namespace

BOOL MyBlogDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  switch (action) {
    case DLL_CREATE: {
      if (WmGetEventHandlerByName(MY_BLOG_EH_NAME) != INVALID_HOBJ) return TRUE;
      MyBlogApp* app = MyBlogApp::Instance();
      if (app == nullptr || !app->Create(DID_MY_BLOG, MY_BLOG_EH_NAME)) return FALSE;
      MyBlogEvtHandlerFactory factory;
      return app->CreateEventHandler(MY_BLOG_EH_NAME, &factory) != nullptr ? TRUE : FALSE;
    }
    case DLL_DELETE:
      MyBlogApp::Destroy();
      return TRUE;
    default:
      break;
  }
  void* block = nullptr;
  switch (action) {
    case MY_BLOG_DISPATCH_EDITUPLOAD:
      if (pParam3 != nullptr) {
        block = CopyBlock(pParam3, sizeof(MyBlogMediaInfo), "MY_BLOG_DISPATCH_EDITUPLOAD");
        if (block == nullptr) return FALSE;
      }
      break;
    case MY_BLOG_DISPATCH_EDITUPLOAD_VIEW:
      if (pParam3 != nullptr) {
        block = CopyBlock(pParam3, sizeof(MyBlogWidgetInfo), "MY_BLOG_DISPATCH_EDITUPLOAD_VIEW");
        if (block == nullptr) return FALSE;
      }
      break;
    case MY_BLOG_DISPATCH_MEDIABROWSER:
      if (pParam3 != nullptr) {
        block = CopyBlock(pParam3, sizeof(MyBlogMediaBrowserInfo), "MY_BLOG_DISPATCH_MEDIABROWSER");
        if (block == nullptr) return FALSE;
      }
      break;
    case MY_BLOG_DISPATCH_OAUTH_RESPONSE:
      if (pParam3 == nullptr) {
        SysDebugPrintf(MY_BLOG_DBG, "MY_BLOG_DISPATCH_OAUTH_RESPONSE: parm3 is NULL \n");
        return FALSE;
      }
      block = CopyBlock(pParam3, std::strlen(static_cast<const char*>(pParam3)) + 1,
                        "MY_BLOG_DISPATCH_OAUTH_RESPONSE");
      if (block == nullptr) return FALSE;
      break;
    case MY_BLOG_DISPATCH_START:
    case MY_BLOG_DISPATCH_TRANSFER_DETAIL:
    case MY_BLOG_DISPATCH_RESERVATION:
    case MY_BLOG_DISPATCH_INITIAL_APP:
    case MY_BLOG_DISPATCH_START_BY_APP:
      break;
    default:
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogDispatch: Default case \n");
      break;
  }
  if (!BlogSendEvent(EV_REQUEST, MY_BLOG_EH_NAME, action, param1, param2, block)) {
    // Nobody receives the copy: it goes back here.
    if (block != nullptr) MemFree(block);
    return FALSE;
  }
  return TRUE;
}

BOOL MyBlogDispatchRequest(UINT32 request, ULONG param1, ULONG param2, void* pParam3) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogDispatchRequest: Default \n");
  (void)request;
  constexpr DID kTarget = 0;
  if (!DllIsAccessible(kTarget) && !DllExecute(kTarget, DID_MY_BLOG)) return FALSE;
  return DllCallDispatch(kTarget, 0, param1, param2, pParam3) != 0 ? TRUE : FALSE;
}

CMEventHandler* MyBlogEvtHandlerFactory::Create(const char* szName, int hEHGroup, unsigned flags) {
  if (!ASSERT_TEXT(hEHGroup != INVALID_HOBJ, "hEHGroup != INVALID_HOBJ")) return nullptr;
  auto* h = new MyBlogEvtHandler(szName);
  if (h == nullptr) return nullptr;
  if (!h->Create(hEHGroup, flags)) {
    delete h;
    return nullptr;
  }
  return h;
}
