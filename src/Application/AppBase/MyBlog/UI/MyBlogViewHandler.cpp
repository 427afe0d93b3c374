// The blog client's screen stack (MyBlogViewHandler.h).
//
// Relies on the application framework and the system base.
#include "MyBlogViewHandler.h"

#include "MyBlogDefs.h"

MyBlogViewHandler* MyBlogViewHandler::m_pInstance = nullptr;

MyBlogViewHandler* MyBlogViewHandler::Instance() {
  if (m_pInstance == nullptr) m_pInstance = new MyBlogViewHandler();
  return m_pInstance;
}

void MyBlogViewHandler::Destroy() {
  delete m_pInstance;
  m_pInstance = nullptr;
}

void MyBlogViewHandler::pushToViewHandler(CMUiView* view) {
  m_views.push_front(view);
  ++m_count;
}

void MyBlogViewHandler::popFromViewHandler() {
  if (m_views.empty()) return;
  m_views.pop_front();
  --m_count;
}

CMUiView* MyBlogViewHandler::getTopView() const {
  if (m_views.empty()) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogViewHandler::getTopView : m_ViewList is empty()\n");
    return nullptr;
  }
  return m_views.front();
}

void MyBlogViewHandler::removeAllView() {
  for (CMUiView*& view : m_views) {
    delete view;
    view = nullptr;
  }
}
