// The blog client's screen stack: a process-wide list of its screens with
// the top first. The application controller pushes and pops screens as
// they open and close; the UI model asks it for the screen to update. The
// list owns its screens only in removeAllView.
//
// Relies on the application framework.
#pragma once

#include <list>

#include "appfw/CMUi.h"

class MyBlogViewHandler {
 public:
  MEM_DECLARE_OPERATORS()
  static MyBlogViewHandler* Instance();
  // Deletes the stack (not the screens).
  static void Destroy();

  void pushToViewHandler(CMUiView* view);
  // Takes the top off the stack (the screen is not deleted); nothing on an
  // empty stack.
  void popFromViewHandler();
  // The top screen; NULL (with a log line) on an empty stack.
  CMUiView* getTopView() const;
  int getViewCount() const { return m_count; }
  // Deletes every screen, top first.
  void removeAllView();

 private:
  MyBlogViewHandler() : m_views(), m_count(0) {}
  ~MyBlogViewHandler() = default;

  std::list<CMUiView*> m_views;
  int m_count;
  static MyBlogViewHandler* m_pInstance;
};
