// The blog client's application (MyBlogApp.h).
//
// Relies on the view handler and the blog utilities.
#include "MyBlogApp.h"

#include "MyBlogRsrc.h"
#include "MyBlogUtil.h"
#include "MyBlogViewHandler.h"

MyBlogApp* MyBlogApp::s_instance = nullptr;

MyBlogApp* MyBlogApp::Instance() {
  if (s_instance == nullptr) s_instance = new MyBlogApp();
  return s_instance;
}

void MyBlogApp::Destroy() {
  // DLL_DELETE may come while one of the application's handlers dispatches.
  CMDeleteDeferred(s_instance);
  s_instance = nullptr;
}

MyBlogApp::MyBlogApp() { MyBlogRegisterRsrc(); }

MyBlogApp::~MyBlogApp() {
  BlogSetLCDOff();
  MyBlogViewHandler::Instance()->removeAllView();
  MyBlogViewHandler::Destroy();
}
