// The blog client's framework application: a process-wide object made on
// first use, which registers the client's layout forms. Its going allows power saving again and
// deletes every screen on the screen stack with the stack itself.
//
// Relies on the application framework, the view handler and the blog
// utilities.
#pragma once

#include "appfw/CMApp.h"

class MyBlogApp : public CMApp {
 public:
  static MyBlogApp* Instance();
  // The application when it exists (none is made).
  static MyBlogApp* GetInstance() { return s_instance; }
  static void Destroy();
  BOOL InitApplication() override { return TRUE; }

 private:
  MyBlogApp();
  ~MyBlogApp() override;
  static MyBlogApp* s_instance;
};
