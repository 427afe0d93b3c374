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
  delete s_instance;
  s_instance = nullptr;
}

MyBlogApp::MyBlogApp() { MyBlogRegisterRsrc(); }

MyBlogApp::~MyBlogApp() {
  BlogSetLCDOff();
  MyBlogViewHandler::Instance()->removeAllView();
  MyBlogViewHandler::Destroy();
}
