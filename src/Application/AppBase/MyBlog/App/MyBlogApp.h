// The blog client's framework application: a process-wide object made on
// first use. Its going allows power saving again and deletes every screen
// on the screen stack with the stack itself.
//
// Relies on the application framework, the view handler and the blog
// utilities.
#pragma once

#include "appfw/CMApp.h"

class MyBlogApp : public CMApp {
 public:
  static MyBlogApp* Instance();
  static void Destroy();
  BOOL InitApplication() override { return TRUE; }

 private:
  MyBlogApp() = default;
  ~MyBlogApp() override;
  static MyBlogApp* s_instance;
};
