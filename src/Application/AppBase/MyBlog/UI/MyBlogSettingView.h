// The blog client's settings: a menu of seven rows leading to the upload
// detail, the user's sites, the image size, the scheduled upload, the
// accounts, the data account and the disclaimer (MyBlogSettingRows.h says
// when each row is disabled); and the account manager with its two rows,
// log in and log out, each opening the site picker of its kind.
//
// Relies on the blog view base, the application controller, the UI model,
// the blog service with its scheduled upload and the widget library's list.
#pragma once

#include "CMyBlogView.h"
#include "MyBlogScreenController.h"
#include "MyBlogSettingAddListsView.h"  // the third screen of the settings
#include "MyBlogSettingRows.h"

// A menu screen of rows in one list (the settings and the account
// manager): the windows, the rows' selection by key and touch.
class MyBlogSettingMenuView : public CMyBlogView {
 public:
  MyBlogSettingMenuView(const char* name, INT32 titleId);
  ~MyBlogSettingMenuView() override;

  BOOL CreateWnd() override;
  BOOL DestroyWnd() override;
  BOOL Draw() override;

  HWIN GetList() const { return m_hList; }
  HWIN Frame() const;
  // The focused row; -1 when none.
  int FocusedRow() const;
  BOOL IsRowEnabled(int row) const;
  // Runs the row when it is enabled.
  virtual void SelectRow(int row) = 0;
  // Hides the screen before another opens over it.
  void Hide();

 protected:
  // Rebuilds the rows.
  virtual void LoadRows() = 0;
  // A row with its text, enabled or not.
  void AddRow(INT32 textId, BOOL bEnabled);
  MyBlogAppController* App() const { return GetBlogController(); }

 private:
  const char* m_name;
  INT32 m_titleId;
  HWIN m_hForm;
  HWIN m_hList;
};

class MyBlogSettingView : public MyBlogSettingMenuView {
 public:
  MyBlogSettingView();
  void Update(int code) override;
  CMUiEventController* CreateEventController() override;
  void SelectRow(int row) override;
  // What the rows' states depend on, from the model now.
  MyBlogSettingFacts Facts() const;
  // Deletes the stored scheduled upload and opens the scheduling screen.
  void ReplaceReservation();

 protected:
  void LoadRows() override;
};

class MyBlogSettingAccountMgrView : public MyBlogSettingMenuView {
 public:
  MyBlogSettingAccountMgrView();
  CMUiEventController* CreateEventController() override;
  void SelectRow(int row) override;

 protected:
  void LoadRows() override;
};

// The keys, touches and boxes of both menus.
class MyBlogSettingMenuController : public MyBlogScreenController {
 public:
  explicit MyBlogSettingMenuController(const char* name);
  void OnConfirmBoxSelect(int action) override;
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnKeyReleased(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);

 private:
  MyBlogSettingMenuView* View() const;
  const char* m_name;
};

class MyBlogSettingController : public MyBlogSettingMenuController {
 public:
  MyBlogSettingController() : MyBlogSettingMenuController("MyBlogSettingController") {}
};

class MyBlogSettingAccountMgrController : public MyBlogSettingMenuController {
 public:
  MyBlogSettingAccountMgrController()
      : MyBlogSettingMenuController("MyBlogSettingAccountMgrController") {}
};
