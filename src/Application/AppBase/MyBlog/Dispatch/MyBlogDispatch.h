// The blog client's dispatch entry and the requests other applications
// make of it (the camera, image viewer, media browser, home-screen widget,
// the reservation alarm and the browser after an OAuth login). Each action
// becomes a request event for the client's event handler "MyBlog", with a
// heap copy of the action's parameter block that the receiver owns.
//
// Relies on the application framework, the event manager, the module
// manager and the memory manager.
#pragma once

#include "MyBlogDefs.h"
#include "appfw/CMApp.h"

// The requests (MyBlogDispathType: MY_BLOG_DISPATCH_START to
// MY_BLOG_DISPATCH_MEDIABROWSER) are rows of the module catalogue
// (DllModuleIds.h).

enum MyBlogDispatchConnect : int {
  BLOG_DISPATCH_CONNECT_INVALID = -1,
  BLOG_DISPATCH_CONNECT_IMAGEVIEWER = 0,
  BLOG_DISPATCH_CONNECT_CAMERA = 1,
  BLOG_DISPATCH_CONNECT_VIDEOPLAYER = 2,
  BLOG_DISPATCH_CONNECT_MEDIABROWSER = 3,
  BLOG_DISPATCH_CONNECT_WIDGET = 4,
  BLOG_DISPATCH_CONNECT_OSP = 5,
};

enum MyBlogDispatchReqType : int {
  BLOG_DISPATCH_REQ_INVALID = -1,
  BLOG_DISPATCH_REQ_GOTO_URL = 0,
};

constexpr int MY_BLOG_DISPATCH_PATH_SIZE = 257;

struct MyBlogMediaInfo {
  char blogID[MY_BLOG_DISPATCH_PATH_SIZE];
  int connectFrom;
  char mediaPath[MY_BLOG_DISPATCH_PATH_SIZE];
};

struct MyBlogMediaBrowserInfo {
  char blogID[MY_BLOG_DISPATCH_PATH_SIZE];
  int connectFrom;
  int count;
  char mediaPath[MY_BLOG_MEDIA_COUNT_MAX][MY_BLOG_DISPATCH_PATH_SIZE];
};

struct MyBlogWidgetInfo {
  char blogID[MY_BLOG_DISPATCH_PATH_SIZE];
  int svcType;
};

// DLL_CREATE makes the application and its handler "MyBlog", DLL_DELETE
// destroys the application; any other action is posted to "MyBlog" as a
// request event. 1, or 0 when a block is missing or cannot be copied.
BOOL MyBlogDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
// Forwards to module 0's dispatch as action 0 (loading it when needed); 1
// when that call answers non-zero.
BOOL MyBlogDispatchRequest(UINT32 request, ULONG param1, ULONG param2, void* pParam3);

// Makes the client's event handler in the application's group.
class MyBlogEvtHandlerFactory : public CMEventHandlerFactory {
 public:
  CMEventHandler* Create(const char* szName, int hEHGroup, unsigned flags) override;
};
