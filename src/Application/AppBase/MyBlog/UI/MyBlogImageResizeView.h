// The image resize screen: a radio list of the three photo sizes (small,
// medium, the photo's own up to 1200 pixels). Soft key 1 or OK stores the
// marked choice in the blog list record and closes the screen; the back
// keys close it without storing.
//
// Relies on the blog view base, the application controller, the UI model
// with the blog list and the widget library's list.
#pragma once

#include "CMyBlogView.h"
#include "MyBlogScreenController.h"

class MyBlogImageResizeView : public CMyBlogView {
 public:
  MyBlogImageResizeView();
  ~MyBlogImageResizeView() override;

  BOOL CreateWnd() override;
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  CMUiEventController* CreateEventController() override;

  HWIN GetList() const { return m_hList; }
  // The marked choice; -1 when none is marked.
  int GetMarkedChoice() const;

 private:
  HWIN Frame() const;
  HWIN m_hForm;
  HWIN m_hList;
};

class MyBlogImageResizeController : public MyBlogScreenController {
 public:
  MyBlogImageResizeController();
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);

 private:
  MyBlogImageResizeView* View() const;
};
