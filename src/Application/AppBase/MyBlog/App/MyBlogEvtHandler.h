// The blog client's event handler "MyBlog": it receives the requests the
// dispatch entry posts (each with the heap copy of its parameter block,
// freed here once handled).
//
// Relies on the application framework, the blog service and the blog
// utilities.
#pragma once

#include "appfw/CMApp.h"

class MyBlogEvtHandler : public CMEventHandler {
 public:
  explicit MyBlogEvtHandler(const char* szName);
  ~MyBlogEvtHandler() override = default;

  virtual BOOL OnRequest(WmEvent* pEvent);
};
