// The blog client's disclaimer: type 40 only shows the text (from the
// settings), type 41 must be accepted before the user chooses preferred
// sites; the acceptance is recorded in the blog service's site list.
//
// Relies on the blog view base, the application controller, the UI
// model, the NV store's colours, the resource manager's strings and the
// widget set's simple form and label.
#pragma once

#include "CMyBlogView.h"

constexpr int MY_BLOG_DISCLAIMER_READ = 40;
constexpr int MY_BLOG_DISCLAIMER_ACCEPT = 41;
constexpr int NV_MY_BLOG_DISCLAIMER_BG_COLOR = 481;
constexpr int NV_MY_BLOG_DISCLAIMER_FG_COLOR = 482;

class MyBlogDisclaimerView : public CMyBlogView {
 public:
  MyBlogDisclaimerView();
  ~MyBlogDisclaimerView() override;

  using CMyBlogView::CreateWnd;
  BOOL CreateWnd(int type);
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  CMUiEventController* CreateEventController() override;
  using CMyBlogView::Show;
  BOOL Show(BlogWinEffectType effect) override;
  int GetType() const { return m_type; }
  HWIN GetLabel() const { return m_hLabel; }

 private:
  HWIN m_hSimple;
  HWIN m_hLabel;
  int m_type;
};

class MyBlogDisclaimerController : public CMUiEventController {
 public:
  MyBlogDisclaimerController();
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnKeyReleased(WmEvent* pEvent);
  void OnMessageBoxDestroy() override;

 private:
  MyBlogDisclaimerView* View() const;
};
