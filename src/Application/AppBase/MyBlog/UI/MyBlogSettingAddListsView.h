// The site selection: every site of the blog list with its logo and a
// check box; the checked sites (at most six) become the preferred sites
// the other screens offer. Soft key 1 saves the marks, soft key 2 fetches
// a fresh site list from the server (at once when the list is empty).
//
// Relies on the blog view base, the application controller, the UI model
// with the blog list and its requests, the blog service's logos and the
// widget library's check-box list.
#pragma once

#include <vector>

#include "CMyBlogView.h"
#include "MyBlogScreenController.h"
#include "graphics/WmGrpCore.h"

class MyBlogSettingAddListsView : public CMyBlogView {
 public:
  MyBlogSettingAddListsView();
  ~MyBlogSettingAddListsView() override;

  BOOL CreateWnd() override;
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  void Update(int code) override;
  CMUiEventController* CreateEventController() override;

  HWIN GetList() const { return m_hList; }
  HWIN Frame() const;
  int GetCheckedCount() const { return m_checked; }
  // The site list again from the server, behind the waiting box.
  void UpdateBlogList();
  // A check box was operated on `row`: the count follows, a seventh is
  // refused with its warning.
  void OnCheckOperated(int row);
  // Stores the marks and closes the screen; with no row checked only the
  // warning.
  void SavePreferred();

 private:
  void LoadBlogList();
  void FreeLogos();
  void Refresh();
  HWIN m_hForm;
  HWIN m_hList;
  std::vector<WmBitmap*> m_logos;
  int m_checked;
  // Set when the screen cancels the request after showing a failure: the
  // cancel notice that follows is its own and leaves the failure shown.
  BOOL m_cancelAfterFailure;
};

class MyBlogSettingAddListsController : public MyBlogScreenController {
 public:
  MyBlogSettingAddListsController();
  void OnConfirmBoxSelect(int action) override;
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnKeyReleased(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);

 private:
  MyBlogSettingAddListsView* View() const;
};
