// The full-screen text input with the on-screen keypad, opened whenever
// the user types with the slide closed: a title, text or tags row of a
// Flash form (kind 0), the account id (1) and password (2) of the login
// screen, a new album's name (3). It is a main view of its own; accepting
// leaves the text in the UI model as the result, backing out leaves the
// text it started with, and either way the application controller closes
// it (command 30) and tells the screen beneath to take the result.
//
// Relies on the application framework's main view, the application
// controller, the UI model, the widget library's virtual edit with its
// edit area or edit field, and the blog utilities.
#pragma once

#include "CMyBlogView.h"
#include "MyBlogDefs.h"
#include "MyBlogScreenController.h"

constexpr int MY_BLOG_VE_KIND_FLASH = 0;
constexpr int MY_BLOG_VE_KIND_ACCOUNT = 1;
constexpr int MY_BLOG_VE_KIND_PASSWORD = 2;
constexpr int MY_BLOG_VE_KIND_ALBUM = 3;

class MyBlogVeInputView : public CMUiMainView {
 public:
  MyBlogVeInputView();
  ~MyBlogVeInputView() override;

  using CMUiMainView::CreateWnd;
  // The screen for `limit` characters (at most 2048) of `kind`, holding
  // `text` (Flash URL coding decoded); 0 when a window cannot be made.
  BOOL CreateWnd(int limit, int kind, const char* text);
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  void Update(int code) override;
  CMUiEventController* CreateEventController() override;

  using CMUiMainView::Show;
  BOOL Show(BlogWinEffectType effect);
  BOOL CreateMsgPopup(int stringId, int param, WsMessageBoxIconStyle style);

  // Stores the edit window's text (at most 2048 characters) as the model's
  // result.
  void SaveResult();
  // Stores the edit window's input mode and alphabet (letter) mode in the
  // model, for the editors that take over when the slide opens.
  void SaveModes();
  const WCHAR* GetPrevText() const { return m_prevText; }
  HWIN GetVitualEditWin() const { return m_hVirtualEdit; }
  HWIN GetVitualEditArea() const { return m_hEdit; }
  MyBlogUiModel* GetBlogModel() const;
  MyBlogAppController* GetBlogController() const;

 private:
  HWIN m_hVirtualEdit;
  HWIN m_hEdit;
  HWIN m_hMain;
  WCHAR m_prevText[MY_BLOG_NOTE_MAX + 1];
};

class MyBlogVeInputController : public MyBlogScreenController {
 public:
  MyBlogVeInputController();
  BOOL OnKeyNotify(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);

 private:
  MyBlogVeInputView* View() const;
};
