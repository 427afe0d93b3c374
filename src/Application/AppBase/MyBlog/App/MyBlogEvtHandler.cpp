// The blog client's event handler (MyBlogEvtHandler.h).
//
// Relies on the dispatch actions, the blog service, the memory manager and
// the blog utilities.
#include "MyBlogEvtHandler.h"

#include "MemMgr.h"
#include "MyBlogDispatch.h"
#include "MyBlogUtil.h"
#include "blogsvc/BlogSvc.h"

MyBlogEvtHandler::MyBlogEvtHandler(const char* szName) : CMEventHandler(szName) {
  MapEvent(EV_REQUEST, &MyBlogEvtHandler::OnRequest);
}

BOOL MyBlogEvtHandler::OnRequest(WmEvent* pEvent) {
  void* block = pEvent->control.pParam3;
  switch (pEvent->control.action) {
    case MY_BLOG_DISPATCH_INITIAL_APP:
      SysDebugPrintf(MY_BLOG_DBG,
                     BlogSvcClearDB() ? "Drop table is succeed\n" : "Drop table is failed\n");
      MyBlogExit();
      break;
    default:
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogEvtHandler::OnRequest : 0x%x has no screen yet\n",
                     (unsigned)pEvent->control.action);
      break;
  }
  if (block != nullptr) MemFree(block);
  return TRUE;
}
