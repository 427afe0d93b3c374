// The blog client's disclaimer: type 40 only shows the text (from the
// settings), type 41 must be accepted before the user chooses preferred
// sites; the acceptance is recorded in the blog service's site list.
//
// Relies on the blog view base, the application controller, the UI
// model, the NV store's colours, the resource manager's strings and the
// widget set's simple form and label.
#pragma once

#include "CMyBlogView.h"
#include "NvItemIds.h"

constexpr int MY_BLOG_DISCLAIMER_READ = 40;
constexpr int MY_BLOG_DISCLAIMER_ACCEPT = 41;
// Theme colours of the widget set's colour-table copy (items 481 and 482).
constexpr int NV_MY_BLOG_DISCLAIMER_BG_COLOR = NV_SI_WINSET_COLOR_ENTRY_28;
constexpr int NV_MY_BLOG_DISCLAIMER_FG_COLOR = NV_SI_WINSET_COLOR_ENTRY_29;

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
  // The frame's title and soft keys of this screen's type: set when it
  // opens and when a screen over it closes.
  void SetOwnFrame();
  HWIN m_hSimple;
  HWIN m_hLabel;
  int m_type;
};

class MyBlogDisclaimerController : public CMyBlogViewController {
 public:
  MyBlogDisclaimerController();
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnKeyReleased(WmEvent* pEvent);

 private:
  MyBlogDisclaimerView* View() const;
};
