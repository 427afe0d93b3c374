// The blog client's login screen: the user name and password of one site
// in two rows of the common Flash setting dialog, edited in place (an edit
// field over the row with the slide open) or in the full-screen text
// input (slide closed), and the login request. The name and password live
// only in the screen's buffers and go to the request; the screen stores
// nothing, and when it goes it also clears the text-input result kept in
// the model (which may hold a typed password).
//
// Relies on the blog view base, the application controller, the UI
// model, the Flash dialog utilities, the settings service's language
// list, the slide switch and the widget set's simple form, Flash form,
// edit field and menu box. The screen is built with the Flash dialog
// utilities (MyBlogFlashUtil.h) and only in a build that has them.
#pragma once

#include "CMyBlogView.h"
#include "CWsFlash.h"
#include "appfw/CMUi.h"
#include "blogsvc/BlogSvc.h"

constexpr int MY_BLOG_LOGIN_TEXT_MAX = 128;  // characters of a user name
constexpr int MY_BLOG_LOGIN_PASSWORD_MAX = 50;
constexpr int MY_BLOG_LOGIN_BUF = 129;  // characters of each buffer, terminator included
constexpr int MY_BLOG_LOGIN_VERIFIED = 20;
constexpr const char* MY_BLOG_FLASH_SET_DLG = "/System/Rsrc/Flash/Common/FlashWinSetDlg.swf";
constexpr const char* MY_BLOG_ROW_NAME_INDEX = "202";
constexpr const char* MY_BLOG_ROW_NAME_KEY = "LabelNameText";
constexpr const char* MY_BLOG_ROW_PASSWORD_INDEX = "207";
constexpr const char* MY_BLOG_ROW_PASSWORD_KEY = "LabelPasswordText";

// One row of the input-language table: the language code, its menu text,
// its menu command and the edit field's language.
struct MyBlogUiLanguage {
  UINT8 code;
  int menuString;
  int command;
  int editLanguage;
};
extern const MyBlogUiLanguage gMyBlogUiLanguage[7];

// The input-options menu of a row's edit field in hParent: the item that
// switches between predictive and letter input (command 0; none for the
// Chinese modes 2 and 3) and the cascading language item (command 1); -1
// when it cannot be made.
HWIN MyBlogCreateInputMenu(HWIN hParent, HWIN hEdit, CMUiEventController* c);
// The language sub-menu of that menu: the predictive-text languages of the
// settings found in the table, each under its command.
HWIN MyBlogCreateLanguageMenu(HWIN hParent, HWIN hMenu, CMUiEventController* c);
// Command 0: input mode 1 becomes 0, any other 1, stored in the model.
void MyBlogToggleInputMode(HWIN hEdit, MyBlogUiModel* model);
// A language command of the sub-menu into the field and the model.
void MyBlogSetInputLanguage(int command, HWIN hEdit, MyBlogUiModel* model);

class MyBlogLoginView : public CMyBlogView {
 public:
  explicit MyBlogLoginView(int kind = 0);
  // Clears the model's text-input result and both buffers.
  ~MyBlogLoginView() override;

  using CMyBlogView::CreateWnd;
  BOOL CreateWnd(void* site);
  BOOL DestroyWnd() override;
  BOOL Draw() override;
  void Update(int code) override;
  CMUiEventController* CreateEventController() override;
  using CMyBlogView::Show;
  BOOL Show(BlogWinEffectType effect) override;
  using CMyBlogView::CreateConfirmPopup;
  using CMyBlogView::CreateMsgPopup;
  // The waiting box of the login request.
  BOOL CreateConfirmPopup();
  BOOL CreateMsgPopup(WCHAR* text, int param);

  const WCHAR* GetID() const { return m_id; }
  const WCHAR* GetPassword() const { return m_password; }
  BlogSvcBlogInfo* GetSite() const { return m_pSite; }
  int GetKind() const { return m_kind; }
  HWIN GetFlash() const { return m_hFlash; }
  HWIN GetEdit() const { return m_hEdit; }
  HWIN GetMenu() const { return m_hMenu; }
  HWIN GetSubMenu() const { return m_hSubMenu; }
  int GetEditRow() const { return m_editRow; }
  int GetVerified() const { return m_verified; }
  void SetVerified(int v) { m_verified = v; }

  // The Flash dialog's requests.
  BOOL MyBlogLoginFlashInit(WsFlashEvent* event);
  BOOL MyBlogLoginFlashSet(WsFlashEvent* event);
  // The in-place edit field over a row (1 name, 2 password).
  BOOL CreateEdit(int row, tagWMRECT rect);
  // Commits the edit field into its row; 0 without one.
  BOOL SaveEdit();
  void UpdateText(const char* rowIndex, const char* rowKey, const WCHAR* value);
  BOOL IsEditEmpty();
  BOOL CreateInputMoreMenu();
  BOOL CreateLanguageMenu();
  // Both menus; the language submenu alone.
  void CloseMenus();
  void CloseSubMenu();
  void SetEditFieldLang(int command);
  // Starts the login: the checks, the waiting box, the request.
  void Login();

 private:
  HWIN m_hSimple;
  HWIN m_hFlash;
  HWIN m_hEdit;
  HWIN m_hMenu;
  HWIN m_hSubMenu;
  HWIN m_hOther1;
  HWIN m_hOther2;
  int m_editRow;
  WCHAR m_id[MY_BLOG_LOGIN_BUF];
  WCHAR m_password[MY_BLOG_LOGIN_BUF];
  BlogSvcBlogInfo* m_pSite;
  int m_kind;
  int m_verified;
};

class MyBlogLoginController : public CMyBlogViewController {
 public:
  MyBlogLoginController();
  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  BOOL OnTouchPressed(WmEvent* pEvent);
  BOOL OnRotate(WmEvent* pEvent);
  void OnConfirmBoxSelect(int action) override;
  void OnMessageBoxDestroy() override;

  BOOL HandleGetDataCommand(WsFlashEvent* event);
  BOOL HandleSetDataCommand(WsFlashEvent* event);
  BOOL HandleGetFileDataCommand(WsFlashEvent* event);
  // The Flash dialog's event callback: type 1 get data, 0 set data, 2 get
  // file data.
  static BOOL LoginFlashDlgCallback(WmState* pState, WsFlashEvent* event);
  void SetFlashHandle(HWIN h) { m_hFlash = h; }

 private:
  MyBlogLoginView* View() const;
  // RIGHTEASY and CLEAR sent to `target`: an open submenu closes alone
  // unless the key went to the menu, which closes with its submenu; 1
  // when a menu closed, else 0.
  BOOL CloseMenuOf(HWIN target);
  HWIN m_hFlash;
};
