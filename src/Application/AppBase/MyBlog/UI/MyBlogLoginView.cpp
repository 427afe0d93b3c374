// The blog client's login screen (MyBlogLoginView.h). Built with the Flash
// dialog utilities only.
//
// Relies on the application controller, the UI model, the Flash dialog
// utilities, the frame helpers of the list screens, the settings
// service's language list, the slide switch and the widget set's simple
// form, Flash form, edit field and menu box.
#include "MyBlogLoginView.h"

#include <cctype>
#include <cstring>

#include "DevFlip.h"
#include "MyBlogAppController.h"
#include "MyBlogFlashUtil.h"
#include "MyBlogListView.h"
#include "MyBlogRsrc.h"
#include "MyBlogUiModel.h"
#include "MyBlogWm.h"
#include "WsEditFieldCIF.h"
#include "WsFlashCIF.h"
#include "WsMainCIF.h"
#include "WsMenuBoxCIF.h"
#include "WsSimpleCIF.h"
#include "settingsvc/SettingSvc.h"

// Each row gives the settings service's T9 language code, the menu label, the menu command and the
// language passed to the edit field. A picked command 6, for example, sets edit language 46. The
// last row's command of -1 keeps it out of both the menu and the lookup in MyBlogSetInputLanguage.
const MyBlogUiLanguage gMyBlogUiLanguage[7] = {
    {1, MyBlogSysStr(1630), 4, 1},
    {45, MyBlogSysStr(1758), 5, 45},
    {46, MyBlogSysStr(1759), 6, 46},
    {47, MyBlogSysStr(1760), 7, 47},
    {31, MyBlogSysStr(1767), 8, 31},
    {44, MyBlogSysStr(1769), 9, 44},
    {0x31, -1, -1, -1},
};

namespace {

constexpr int MY_BLOG_FLASH_STYLE_LOGIN = 1057;
// Size in WCHARs, terminator included, of each of the three argument buffers UpdateText puts on
// the stack.
constexpr int MY_BLOG_FLASH_ARG_MAX = 701;
constexpr int MY_BLOG_TRIM_BUF = 388;
// These two are item commands of the input menu only. The language submenu's commands come from
// gMyBlogUiLanguage, so OnNotify must know which menu is open before it reads a command.
constexpr int MY_BLOG_MENU_CMD_MODE = 0;
constexpr int MY_BLOG_MENU_CMD_LANGUAGE = 1;
constexpr INT32 STR_MY_BLOG_MENU_T9 = MyBlogSysStr(1725);
constexpr INT32 STR_MY_BLOG_MENU_ABC = MyBlogSysStr(1724);
constexpr INT32 STR_MY_BLOG_MENU_LANGUAGE = MyBlogSysStr(1729);

// Ties one line of the Flash dialog to its edit field: index and key are the names the dialog uses
// for it, max and style go to the field.
struct LoginRow {
  int row;
  const char* index;
  const char* key;
  int label;
  int max;
  int style;
};
// The row numbers 1 and 2 are also written out in CreateEdit, SaveEdit, Update and OnKeyPressed: 1
// selects m_id, and Up on 1 or Down on 2 has no neighbour to go to. Renumbering or adding a row
// means changing those places too.
const LoginRow kRows[] = {
    {1, MY_BLOG_ROW_NAME_INDEX, MY_BLOG_ROW_NAME_KEY, STR_MY_BLOG_USER_NAME, MY_BLOG_LOGIN_TEXT_MAX,
     EDITFIELD_STYLE_INPUTBOX | EDITFIELD_STYLE_INDEX},
    {2, MY_BLOG_ROW_PASSWORD_INDEX, MY_BLOG_ROW_PASSWORD_KEY, STR_MY_BLOG_PASSWORD,
     MY_BLOG_LOGIN_PASSWORD_MAX,
     EDITFIELD_STYLE_INPUTBOX | EDITFIELD_STYLE_INDEX | EDITFIELD_STYLE_PASSWORD},
};

// Compares the text, not the pointer, because the index arrives as an argument of a Flash event. A
// null or unknown index gives null, which the callers turn into FALSE.
const LoginRow* RowByIndex(const char* index) {
  for (const LoginRow& r : kRows)
    if (index != nullptr && std::strcmp(index, r.index) == 0) return &r;
  return nullptr;
}

// Row 0, the value of m_editRow while no field is open, matches nothing and gives null.
const LoginRow* RowByNumber(int row) {
  for (const LoginRow& r : kRows)
    if (r.row == row) return &r;
  return nullptr;
}

// A UCS-2 copy of an 8-bit text, at most max - 1 units.
void Widen(const char* s, WCHAR* out, int max) {
  // A null text gives an empty string. Each byte is widened through unsigned char, so 0xE9 becomes
  // 0x00E9 and not 0xFFE9; multi-byte sequences are not decoded. max must be at least 1 for the
  // terminator.
  int i = 0;
  for (; s != nullptr && s[i] != 0 && i < max - 1; ++i) out[i] = (WCHAR)(unsigned char)s[i];
  out[i] = 0;
}

}  // namespace

// A handle of -1 stands for "no window", and the edit row 0 for "no field open". The windows
// themselves are made later, in CreateWnd, CreateEdit and the menu methods.
MyBlogLoginView::MyBlogLoginView(int kind)
    : m_hSimple(-1),
      m_hFlash(-1),
      m_hEdit(-1),
      m_hMenu(-1),
      m_hSubMenu(-1),
      m_hOther1(-1),
      m_hOther2(-1),
      m_editRow(0),
      m_id(),
      m_password(),
      m_pSite(nullptr),
      m_kind(kind),
      m_verified(0) {}

MyBlogLoginView::~MyBlogLoginView() {
  MyBlogLoginView::DestroyWnd();
  // The typed name and password go with the screen.
  std::memset(m_id, 0, sizeof m_id);
  std::memset(m_password, 0, sizeof m_password);
  // The model holds the text input screen's last result, which may be a typed name or password, so
  // it is emptied as well.
  if (GetBlogModel() != nullptr) GetBlogModel()->CleanVeResult();
}

// View() and CreateWnd cast between this view and this controller without a check, so the type
// made here has to stay MyBlogLoginController.
CMUiEventController* MyBlogLoginView::CreateEventController() {
  return new MyBlogLoginController();
}

// The site is kept as a pointer, not copied, and is read again by Draw and Login, so it must
// outlive this screen. On a failure the windows already made stay in their members until
// DestroyWnd, which the destructor calls.
BOOL MyBlogLoginView::CreateWnd(void* site) {
  if (site == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, " MyBlogLoginView : pBlogInfor is null \n");
    return FALSE;
  }
  m_pSite = static_cast<BlogSvcBlogInfo*>(site);
  // The letter mode is kept in the model between edit fields; starting the screen resets it, and
  // CreateEdit then applies whatever the model holds.
  if (GetBlogModel() != nullptr) GetBlogModel()->SetEditFieldLetterMode(0);
  MyBlogSetFrame(this, MY_BLOG_FRAME_STYLE_SOFTKEYS, m_pSite->getName(), STR_MY_BLOG_LOG_IN, -1);
  MyBlogLoginController* c = static_cast<MyBlogLoginController*>(GetEventController());
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  CMUiMainView* main = GetMainView();
  // The simple form is the ground that carries the Flash form. Both take the controller's event
  // map and are bound to it, so keys and notifications from either window reach the same handlers.
  m_hSimple = WsCreateSimpleForm(main != nullptr ? main->GetWndHandle() : -1, MID_MY_BLOG,
                                 FORM_MY_BLOG_LOGIN, 0, map);
  if (m_hSimple == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogListView::CreateWnd: WsCreateSimpleForm() is failed!\n");
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(m_hSimple);
  MyBlogPaintGround(m_hSimple);
  SetWndHandle(m_hSimple);
  m_hFlash = WsCreateFlashForm(m_hSimple, (WsFlashStyle)MY_BLOG_FLASH_STYLE_LOGIN, MID_MY_BLOG,
                               FORM_MY_BLOG_LOGIN, 1, const_cast<char*>(MY_BLOG_FLASH_SET_DLG),
                               nullptr, map);
  if (m_hFlash == -1) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogUploadEditorView::CreateWnd: WsCreateFlashForm() is failed!\n");
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(m_hFlash);
  // Set before the dialog is played below, so that its requests for the rows' data have a
  // receiver.
  WsSetFlashEventCallback(m_hFlash,
                          reinterpret_cast<void*>(&MyBlogLoginController::LoginFlashDlgCallback));
  blogwm::SetFocusWindow(m_hFlash);
  Draw();
  Show(MY_BLOG_EFFECT_SCREEN);
  WsPlayFlash(m_hFlash);
  // The controller needs the handle itself to move the dialog's focus on Up and Down.
  if (c != nullptr) c->SetFlashHandle(m_hFlash);
  return TRUE;
}

// Works from the innermost window outwards: menus, the edit field on the Flash form, the Flash
// form, then the simple form beneath it.
BOOL MyBlogLoginView::DestroyWnd() {
  CloseMenus();
  blogwm::DestroyIfLive(&m_hEdit);
  blogwm::DestroyIfLive(&m_hOther1);
  blogwm::DestroyIfLive(&m_hOther2);
  blogwm::DestroyIfLive(&m_hFlash);
  blogwm::DestroyIfLive(&m_hSimple);
  SetWndHandle(-1);
  return TRUE;
}

// Besides drawing, this settles the focus, which is why the handlers call it after each menu or
// field they open or close.
BOOL MyBlogLoginView::Draw() {
  CMUiMainView* main = GetMainView();
  if (main == nullptr || !blogwm::IsWindowValid(main->GetWndHandle())) return FALSE;
  SetShowState(WINDOW_STATE_SHOW);
  // Sets the title and soft keys again, since another screen may have used the shared frame in the
  // meantime.
  if (m_pSite != nullptr)
    MyBlogSetFrame(this, MY_BLOG_FRAME_STYLE_SOFTKEYS, m_pSite->getName(), STR_MY_BLOG_LOG_IN, -1);
  // The focus goes to the topmost window still alive, in the order submenu, menu, edit field,
  // dialog. Closing the submenu and drawing thus hands the keys back to the menu.
  if (blogwm::IsWindowValid(m_hSubMenu)) {
    blogwm::SetFocusWindow(m_hSubMenu);
  } else if (blogwm::IsWindowValid(m_hMenu)) {
    blogwm::SetFocusWindow(m_hMenu);
  } else if (blogwm::IsWindowValid(m_hEdit)) {
    blogwm::SetFocusWindow(m_hEdit);
  } else if (blogwm::IsWindowValid(m_hFlash)) {
    // Hidden and shown again around the focus change: shown means its show
    // state back too, else the dialog stays hidden for good.
    blogwm::HideWindow(m_hFlash);
    blogwm::SetFocusWindow(m_hFlash);
    blogwm::UnhideWindow(m_hFlash);
    blogwm::ShowWindow(m_hFlash);
  }
  return blogwm::DrawWindow(main->GetWndHandle(), TRUE);
}

BOOL MyBlogLoginView::Show(BlogWinEffectType effect) { return CMyBlogView::Show(effect); }

// The waiting box of a running login. Its first button ends up in OnConfirmBoxSelect, which
// cancels the request.
BOOL MyBlogLoginView::CreateConfirmPopup() {
  return CMyBlogView::CreateConfirmPopup(STR_MY_BLOG_LOGGING_IN);
}

BOOL MyBlogLoginView::CreateMsgPopup(WCHAR* text, int param) {
  return CMyBlogView::CreateMsgPopup(text, param, MESSAGEBOX_ICON_WARNING);
}

// ---- Flash dialog
// --------------------------------------------------------------------------------

BOOL MyBlogLoginView::MyBlogLoginFlashInit(WsFlashEvent* event) {
  // param1 is the number of arguments and pParam3 the argument array. The two-argument form asks
  // for the list of rows, the three-argument form for one row.
  if (event == nullptr || event->param1 != 2) return FALSE;
  char text[601];
  // The reply reads "sCnt=2&idx0=202&uK0=LabelNameText&idx1=207&uK1=LabelPasswordText": the row
  // count, then an index and a key for each row.
  std::snprintf(text, sizeof text, "%s%s%s", "sCnt=2", "&idx0=202&uK0=LabelNameText",
                "&idx1=207&uK1=LabelPasswordText");
  WCHAR wide[601];
  Widen(text, wide, 601);
  return WsReturnFlashString(event->hDestWindow, wide);
}

BOOL MyBlogLoginView::MyBlogLoginFlashSet(WsFlashEvent* event) {
  if (event == nullptr || event->param1 != 3 || event->pParam3 == nullptr) return FALSE;
  char** argv = static_cast<char**>(event->pParam3);
  const LoginRow* row = RowByIndex(argv[1]);
  if (row == nullptr) return FALSE;
  // Only the label is answered here, with an empty value. What the user typed reaches the row
  // through UpdateText.
  WCHAR empty[1] = {0};
  return MyBlogFlashSetMmiData(row->label, empty, event);
}

// Opens the edit field over a row at the rectangle the dialog gave, filled with what was typed
// there before. m_editRow is set only once the field exists; SaveEdit uses it to find the buffer
// to write back to.
BOOL MyBlogLoginView::CreateEdit(int row, tagWMRECT rect) {
  const LoginRow* r = RowByNumber(row);
  if (r == nullptr) return FALSE;
  CMUiEventController* c = GetEventController();
  WCHAR* text = row == 1 ? m_id : m_password;
  if (!MyBlogCreateEditField(m_hFlash, &m_hEdit, c != nullptr ? c->GetEventMap() : nullptr, rect,
                             r->max, text, r->style))
    return FALSE;
  if (c != nullptr) c->BindWindow(m_hEdit);
  m_editRow = row;
  WsSetEditFieldLanguage(m_hEdit, 1);
  if (GetBlogModel() != nullptr)
    WsSetEditFieldLetterMode(m_hEdit,
                             (WsEditFieldLetterMode)GetBlogModel()->GetEditFieldLetterMode());
  blogwm::SetFocusWindow(m_hEdit);
  Draw();
  Show(MY_BLOG_EFFECT_NONE);
  return TRUE;
}

// Moves the open field's text into its buffer and its dialog row, then destroys the field. FALSE
// means no field was open; the Up/Down and rotation handlers act on that result.
BOOL MyBlogLoginView::SaveEdit() {
  if (!blogwm::IsWindowValid(m_hEdit)) return FALSE;
  WsEditInputMode mode = EDIT_INPUTMODE_ALPHA;
  WsGetEditFieldInputMode(m_hEdit, &mode);
  // Only modes 0, 1, 5 and 6 are remembered; any other, such as the Chinese modes 2 and 3, is
  // stored as 0.
  const int kept = (mode == 0 || mode == 1 || mode == 5 || mode == 6) ? mode : 0;
  if (GetBlogModel() != nullptr) GetBlogModel()->SetEditFieldInputMode(kept);
  const LoginRow* r = RowByNumber(m_editRow);
  WCHAR* buf = m_editRow == 1 ? m_id : m_password;
  // The whole buffer is cleared first, so a shorter new text leaves nothing of the old one behind.
  std::memset(buf, 0, MY_BLOG_LOGIN_BUF * sizeof(WCHAR));
  WsGetEditFieldText(m_hEdit, buf, MY_BLOG_LOGIN_TEXT_MAX);
  buf[MY_BLOG_LOGIN_BUF - 1] = 0;
  if (r != nullptr) UpdateText(r->index, r->key, buf);
  blogwm::DestroyIfLive(&m_hEdit);
  m_editRow = 0;
  return TRUE;
}

// Sends the row's index, its key and "lT=" plus the value to the dialog. A password goes out as
// one asterisk per character, so "abc" becomes "lT=***"; the real text stays in m_password.
void MyBlogLoginView::UpdateText(const char* rowIndex, const char* rowKey, const WCHAR* value) {
  if (!blogwm::IsWindowValid(m_hFlash)) return;
  WCHAR a0[MY_BLOG_FLASH_ARG_MAX], a1[MY_BLOG_FLASH_ARG_MAX], a2[MY_BLOG_FLASH_ARG_MAX];
  Widen(rowIndex, a0, MY_BLOG_FLASH_ARG_MAX);
  Widen(rowKey, a1, MY_BLOG_FLASH_ARG_MAX);
  a2[0] = 'l';
  a2[1] = 'T';
  a2[2] = '=';
  const BOOL masked = std::strcmp(rowKey, MY_BLOG_ROW_PASSWORD_KEY) == 0;
  int n = 3;
  // Stops at unit 700 to leave room for the terminator, so at most 697 characters follow the three
  // of "lT=".
  for (int i = 0; value != nullptr && value[i] != 0 && n < MY_BLOG_FLASH_ARG_MAX - 1; ++i)
    a2[n++] = masked ? (WCHAR)'*' : value[i];
  a2[n] = 0;
  MCHAR* argv[3] = {a0, a1, a2};
  WsSendFlashEventEx(m_hFlash, const_cast<char*>("settingChangeSet"), 3, argv, FALSE);
}

// Not a pure query: an open but empty field is destroyed here. TRUE therefore means that no field
// is left, and the Clear key can go on to close the screen; FALSE leaves the key to the field.
BOOL MyBlogLoginView::IsEditEmpty() {
  if (!blogwm::IsWindowValid(m_hEdit)) return TRUE;
  if (WsGetEditFieldTextLength(m_hEdit) > 0) return FALSE;
  blogwm::DestroyIfLive(&m_hEdit);
  m_editRow = 0;
  return TRUE;
}

// Builds the menu for the field's current input mode and returns its handle, or -1 on failure. The
// caller owns the menu. Without a live field the mode counts as alphabetic.
HWIN MyBlogCreateInputMenu(HWIN hParent, HWIN hEdit, CMUiEventController* c) {
  WsEditInputMode mode = EDIT_INPUTMODE_ALPHA;
  if (blogwm::IsWindowValid(hEdit)) WsGetEditFieldInputMode(hEdit, &mode);
  const HWIN menu = WsCreateMenuBox(hParent, 1, nullptr, (WsMenuBoxAlign)0,
                                    c != nullptr ? c->GetEventMap() : nullptr);
  if (menu == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "CreateInputMoreMenu: WsCreateMenuBox() failed! (LastError %d)\n",
                   (int)SysGetLastError());
    return -1;
  }
  if (c != nullptr) c->BindWindow(menu);
  // In modes 2 and 3 there is no T9/ABC item, so the language item moves from position 1 to
  // position 0. The insert and the cascade mark below must use the same position.
  const BOOL chinese = mode == 2 || mode == 3;
  if (!chinese)
    WsAddMenuBoxTextItem(menu,
                         RsrcLoadString(mode == 1 ? STR_MY_BLOG_MENU_T9 : STR_MY_BLOG_MENU_ABC),
                         MY_BLOG_MENU_CMD_MODE);
  WsInsertMenuBoxTextItem(menu, chinese ? 0 : 1, RsrcLoadString(STR_MY_BLOG_MENU_LANGUAGE),
                          MY_BLOG_MENU_CMD_LANGUAGE);
  WsCascadeMenuBoxItem(menu, chinese ? 0 : 1, TRUE);
  blogwm::SetFocusWindow(menu);
  blogwm::DrawWindow(menu, TRUE);
  blogwm::ShowWindow(menu);
  return menu;
}

// Needs the input menu to be open, as it is attached to that menu's language item; otherwise it
// returns -1.
HWIN MyBlogCreateLanguageMenu(HWIN hParent, HWIN hMenu, CMUiEventController* c) {
  if (!blogwm::IsWindowValid(hMenu)) return -1;
  const HWIN sub = WsCreateMenuBox(hParent, 2, nullptr, (WsMenuBoxAlign)0,
                                   c != nullptr ? c->GetEventMap() : nullptr);
  if (sub == -1) return -1;
  if (c != nullptr) c->BindWindow(sub);
  UINT8 codes[SETTING_SVC_T9_LIST_MAX];
  const int n = SettingSvcLanguageGetT9List(codes, SETTING_SVC_T9_LIST_MAX);
  // The service's list decides which languages appear and in what order, the table supplies label
  // and command. Code 45 adds an item with command 5; a code without a table row adds nothing.
  for (int i = 0; i < n; ++i)
    for (const MyBlogUiLanguage& l : gMyBlogUiLanguage)
      if (l.command != -1 && l.code == codes[i])
        WsAddMenuBoxTextItem(sub, RsrcLoadString(l.menuString), l.command);
  // The language item is the last one in the input menu, so count - 1 finds it in both layouts: 1
  // with two items, 0 with one.
  WsLinkMenuBoxSecondaryMenuBox(hMenu, WsGetMenuBoxItemCount(hMenu) - 1, sub);
  blogwm::SetFocusWindow(sub);
  blogwm::DrawWindow(sub, TRUE);
  blogwm::ShowWindow(sub);
  return sub;
}

// T9 turns into alphabetic, any other mode into T9. The model is told even when no field is open.
void MyBlogToggleInputMode(HWIN hEdit, MyBlogUiModel* model) {
  WsEditInputMode mode = EDIT_INPUTMODE_ALPHA;
  if (blogwm::IsWindowValid(hEdit)) WsGetEditFieldInputMode(hEdit, &mode);
  const WsEditInputMode next = mode == EDIT_INPUTMODE_T9 ? EDIT_INPUTMODE_ALPHA : EDIT_INPUTMODE_T9;
  if (blogwm::IsWindowValid(hEdit)) WsSetEditFieldInputMode(hEdit, next);
  if (model != nullptr) model->SetEditFieldInputMode(next);
}

// Sets the language of the table row with this command on the field, if one is open, and in the
// model. A command without a row, and -1, change nothing.
void MyBlogSetInputLanguage(int command, HWIN hEdit, MyBlogUiModel* model) {
  for (const MyBlogUiLanguage& l : gMyBlogUiLanguage) {
    if (l.command != command || command == -1) continue;
    if (blogwm::IsWindowValid(hEdit)) WsSetEditFieldLanguage(hEdit, l.editLanguage);
    if (model != nullptr) model->SetEditFieldLanguage(l.editLanguage);
    return;
  }
}

// Closes any open menu first, so pressing the key again replaces the menu and does not lose its
// handle.
BOOL MyBlogLoginView::CreateInputMoreMenu() {
  CloseMenus();
  m_hMenu = MyBlogCreateInputMenu(GetMainView()->GetWndHandle(), m_hEdit, GetEventController());
  return m_hMenu != -1;
}

BOOL MyBlogLoginView::CreateLanguageMenu() {
  m_hSubMenu =
      MyBlogCreateLanguageMenu(GetMainView()->GetWndHandle(), m_hMenu, GetEventController());
  return m_hSubMenu != -1;
}

// The submenu goes first because it is linked to an item of the menu.
void MyBlogLoginView::CloseMenus() {
  CloseSubMenu();
  blogwm::DestroyIfLive(&m_hMenu);
}

void MyBlogLoginView::CloseSubMenu() { blogwm::DestroyIfLive(&m_hSubMenu); }

void MyBlogLoginView::SetEditFieldLang(int command) {
  MyBlogSetInputLanguage(command, m_hEdit, GetBlogModel());
}

void MyBlogLoginView::Login() {
  // With the slide up the text may still be only in the open field, so it is stored before the
  // checks read the buffers.
  if (SlideIsUp()) SaveEdit();
  // One UTF-16 unit takes at most three bytes in UTF-8, so either buffer fits. The conversion
  // serves only to see whether the text is empty; the request below takes the UCS-2 buffers.
  char utf8[3 * MY_BLOG_LOGIN_BUF];
  if (MyBlogConvert2UTF8(m_id, utf8, sizeof utf8) == 0) {
    CMyBlogView::CreateMsgPopup(STR_MY_BLOG_ENTER_NAME, 0, MESSAGEBOX_ICON_WARNING);
    return;
  }
  if (MyBlogConvert2UTF8(m_password, utf8, sizeof utf8) == 0) {
    CMyBlogView::CreateMsgPopup(STR_MY_BLOG_ENTER_PASSWORD, 0, MESSAGEBOX_ICON_WARNING);
    return;
  }
  // The buffer held the password's 8-bit form.
  std::memset(utf8, 0, sizeof utf8);
  // The waiting box comes before the request, so that whichever answer reaches Update finds it
  // there to close.
  CreateConfirmPopup();
  if (GetBlogModel() != nullptr && m_pSite != nullptr)
    GetBlogModel()->reqNetSvc(MY_BLOG_REQ_LOGIN, m_pSite->getID(), m_id, m_password);
}

// Receives the results of the login request and of the text input screen. Each network result
// closes the waiting box before it shows its own message.
void MyBlogLoginView::Update(int code) {
  MyBlogUiModel* model = GetBlogModel();
  switch (code) {
    case NetEvtReqTimeOut:
      DestroyConfirmBox();
      CMyBlogView::CreateMsgPopup(STR_MY_BLOG_TIMEOUT, 0, MESSAGEBOX_ICON_WARNING);
      break;
    case NetEvtOtherAppIsUsingProto:
      DestroyConfirmBox();
      if (GetBlogController() != nullptr)
        GetBlogController()->OnCommand(AppViewAppSelectPopup, 0, 0, nullptr);
      break;
    case NetEvtLoginSuccess:
      // Only a mark for now: the application is told in OnMessageBoxDestroy, after the user has
      // closed the success message.
      m_verified = MY_BLOG_LOGIN_VERIFIED;
      DestroyConfirmBox();
      CMyBlogView::CreateMsgPopup(STR_MY_BLOG_LOGGED_IN, 0, MESSAGEBOX_ICON_CONFIRM);
      break;
    case NetEvtLoginFailed:
      DestroyConfirmBox();
      CMyBlogView::CreateMsgPopup(STR_MY_BLOG_LOGIN_FAILED, 0, MESSAGEBOX_ICON_WARNING);
      break;
    case NetFailedRespond:
      DestroyConfirmBox();
      if (model != nullptr && model->GetErrorMsg() != nullptr)
        CreateMsgPopup(const_cast<WCHAR*>(model->GetErrorMsg()), 0);
      break;
    case MY_BLOG_UPDATE_TEXT_INPUT_CLOSED: {
      // The field ID kept in the model says which row the text input screen was opened for. If it
      // matches no row, the text is dropped and only the cleaning up is done.
      if (model == nullptr) break;
      const LoginRow* row = nullptr;
      for (const LoginRow& r : kRows)
        if (std::strcmp(model->GetFlashFieldID(), r.key) == 0) row = &r;
      // The result trimmed of blanks at both ends, in the 8-bit form.
      char text[MY_BLOG_TRIM_BUF];
      MyBlogConvert2UTF8(model->GetVeResult(), text, sizeof text);
      model->CleanVeResult();
      // start moves past the leading blanks, then the end is cut back. "  bob " leaves start at
      // "bob " with n = 4, then n = 3 and "bob". A text of blanks only ends up empty.
      char* start = text;
      while (*start != 0 && std::isspace((unsigned char)*start)) ++start;
      size_t n = std::strlen(start);
      while (n > 0 && std::isspace((unsigned char)start[n - 1])) start[--n] = 0;
      if (row != nullptr) {
        WCHAR* buf = row->row == 1 ? m_id : m_password;
        // The converted copy is allocated by the call and freed here, after the buffer has taken
        // its part of it.
        WCHAR* wide = MyBlogConvert2PCode(start);
        MyBlogWcsncpy(buf, wide, MY_BLOG_LOGIN_BUF - 1);
        if (wide != nullptr) MemFree(wide);
        UpdateText(row->index, row->key, buf);
        if (SlideIsUp())
          SetFlashFocus(m_hFlash, const_cast<char*>(row->index), const_cast<char*>(row->key));
      }
      std::memset(text, 0, sizeof text);
      blogwm::SetFocusWindow(m_hFlash);
      // Forgetting the row keeps a result from being applied twice, since OnRotate sends this same
      // code on every rotation.
      model->CleanFlashFieldID();
      break;
    }
    default:
      // Codes not handled here belong to the base view, and the redraw below is skipped for them.
      CMyBlogView::Update(code);
      return;
  }
  // After a failure the screen is redrawn only while it is the top view: Draw also takes the
  // focus, which would pull it away from a screen lying above.
  if ((code == NetEvtReqTimeOut || code == NetEvtLoginFailed || code == NetFailedRespond) &&
      GetBlogController() != nullptr && GetBlogController()->GetTopViewHandler() == this) {
    Draw();
    Show(MY_BLOG_EFFECT_NONE);
  }
}

// ---- Controller
// ----------------------------------------------------------------------------------

MyBlogLoginController::MyBlogLoginController() : m_hFlash(-1) {
  // The map must be filled in the constructor, because CreateWnd hands it to the windows as it
  // creates them.
  MapEvent(EV_KEY_PRESSED, &MyBlogLoginController::OnKeyPressed);
  MapEvent(EV_NOTIFY, &MyBlogLoginController::OnNotify);
  MapEvent(EV_TOUCH_PRESSED, &MyBlogLoginController::OnTouchPressed);
  MapEvent(EV_ROTATE, &MyBlogLoginController::OnRotate);
}

MyBlogLoginView* MyBlogLoginController::View() const {
  return static_cast<MyBlogLoginView*>(GetView());
}

// TRUE means a menu was closed and the key is used up; FALSE means none was open, and the caller
// goes on to its next step. Draw then gives the focus to the window that is left.
BOOL MyBlogLoginController::CloseMenuOf(HWIN target) {
  MyBlogLoginView* v = View();
  // The language submenu (the one with the focus when open) closes alone;
  // the menu takes its submenu with it.
  if (blogwm::IsWindowValid(v->GetSubMenu()) && target != v->GetMenu())
    v->CloseSubMenu();
  else if (blogwm::IsWindowValid(v->GetMenu()))
    v->CloseMenus();
  else
    return FALSE;
  v->Draw();
  v->Show(MY_BLOG_EFFECT_NONE);
  return TRUE;
}

BOOL MyBlogLoginController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogLoginView* v = View();
  MyBlogAppController* c = v != nullptr ? v->GetBlogController() : nullptr;
  if (c == nullptr) return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  const UINT16 key = pEvent->key.keyCode;
  switch (key) {
    case VK_HP_BUTTON1:
      v->Login();
      return TRUE;
    case VK_HP_OK:
      if (SlideIsUp()) {
        CMUiMainView* main = v->GetMainView();
        if (main != nullptr && main->GetConfirmBoxHandle() != -1 && v->GetBlogModel() != nullptr)
          v->GetBlogModel()->cancelNetSvc();
        // With the slide up, OK stands in for the first soft key, so it does nothing while that
        // key is disabled.
        if (!MyBlogIsSoftkeyEnabled(v, MAIN_SOFTKEY_BUTTON1)) return TRUE;
      }
      v->Login();
      return TRUE;
    // Clear steps back one layer at a time: an open menu first, then characters in the field, and
    // only with no text left to delete the screen itself.
    case VK_HP_CLEAR:
      if (CloseMenuOf(pEvent->key.hDestWindow)) return TRUE;
      if (!v->IsEditEmpty()) return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
      c->OnCommand(AppDestroyView, 0, 1, nullptr);
      return TRUE;
    // Unlike Clear, this key does not look at the edit field: with no menu open it leaves the
    // screen even if text has been typed.
    case VK_HP_RIGHTEASY:
      if (CloseMenuOf(pEvent->key.hDestWindow)) return TRUE;
      c->OnCommand(AppDestroyView, 0, 1, nullptr);
      return TRUE;
    case VK_HP_UP:
    case VK_HP_DOWN: {
      if (!SlideIsUp() || blogwm::IsWindowValid(v->GetMenu())) break;
      const int row = v->GetEditRow();
      // At the first row going up and the last going down there is no row to move to, so the field
      // stays open and the key goes to the next handler.
      if ((key == VK_HP_UP && row == 1) || (key == VK_HP_DOWN && row == 2)) break;
      // The text is stored and the field removed before the dialog moves its focus, otherwise the
      // field would stay over the old row.
      if (!v->SaveEdit()) break;
      SetFlashFocusByKey(m_hFlash, key);
      v->Draw();
      v->Show(MY_BLOG_EFFECT_NONE);
      return TRUE;
    }
    case VK_HP_BUTTON2:
      v->CreateInputMoreMenu();
      return TRUE;
    case VK_HP_LEFTEASY:
      return TRUE;
    default:
      break;
  }
  // Reached by unknown keys and by the Up and Down cases that broke off above.
  SysDebugPrintf(MY_BLOG_DBG, "UploadEditorController:: Default case\n");
  return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogLoginController::OnNotify(WmEvent* pEvent) {
  MyBlogLoginView* v = View();
  if (v == nullptr) return FALSE;
  switch (pEvent->notify.nType) {
    case MENUBOX_NOTIFY_ITEM_SELECTED: {
      // Both menus send the same notification, so the submenu being open is what tells a language
      // choice from a choice in the input menu.
      if (!blogwm::IsWindowValid(v->GetSubMenu())) {
        const int command = (int)pEvent->notify.param2;
        if (command == 0) {
          MyBlogToggleInputMode(v->GetEdit(), v->GetBlogModel());
          v->CloseMenus();
        } else {
          v->CreateLanguageMenu();
        }
      } else {
        // The command is read and the menus closed first; the edit field is not touched by that,
        // so the language still reaches it.
        const int command = (int)pEvent->notify.param2;
        v->CloseMenus();
        v->SetEditFieldLang(command);
      }
      v->Draw();
      v->Show(MY_BLOG_EFFECT_NONE);
      return TRUE;
    }
    // Only the submenu closes here; Draw returns the focus to the input menu.
    case MENUBOX_NOTIFY_SECONDARY_CLOSE:
      v->CloseSubMenu();
      v->Draw();
      v->Show(MY_BLOG_EFFECT_NONE);
      return TRUE;
    case MENUBOX_NOTIFY_BACK:
    case MENUBOX_NOTIFY_CLOSE:
      v->CloseMenus();
      v->Draw();
      v->Show(MY_BLOG_EFFECT_NONE);
      return TRUE;
    default:
      return blogwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
  }
}

BOOL MyBlogLoginController::OnTouchPressed(WmEvent* pEvent) {
  MyBlogLoginView* v = View();
  // With a menu open the touch is only passed on. Otherwise an open field is stored and closed
  // first, before the next handler sees the touch and can lead to another row being opened.
  if (v != nullptr && !blogwm::IsWindowValid(v->GetMenu())) {
    v->SaveEdit();
    v->Draw();
    v->Show(MY_BLOG_EFFECT_NONE);
  }
  return blogwm::CallNextTouchPressedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogLoginController::OnRotate(WmEvent* pEvent) {
  MyBlogLoginView* v = View();
  if (v != nullptr) {
    // With the slide no longer up, the open field is stored and removed, and a menu that belonged
    // to it goes too.
    if (!SlideIsUp() && v->SaveEdit()) v->CloseMenus();
    v->Draw();
    // Picks up a text input result still waiting in the model, and gives the focus back to the
    // dialog.
    v->Update(MY_BLOG_UPDATE_TEXT_INPUT_CLOSED);
  }
  return blogwm::CallNextRotateHandler(GetStateRecord(), pEvent);
}

void MyBlogLoginController::OnConfirmBoxSelect(int action) {
  MyBlogLoginView* v = View();
  if (v == nullptr) return;
  // The box goes whichever button was pressed; only the first one also cancels the request.
  v->DestroyConfirmBox();
  if (action == CM_CONFIRM_FIRST && v->GetBlogModel() != nullptr) v->GetBlogModel()->cancelNetSvc();
}

void MyBlogLoginController::OnMessageBoxDestroy() {
  MyBlogLoginView* v = View();
  if (v == nullptr) return;
  CMyBlogViewController::OnMessageBoxDestroy();
  v->Draw();
  v->Show(MY_BLOG_EFFECT_NONE);
  if (v->GetVerified() == MY_BLOG_LOGIN_VERIFIED && v->GetBlogController() != nullptr) {
    // Cleared before the command is sent, so the success is reported once and closing a later
    // message box does not repeat it.
    v->SetVerified(0);
    v->GetBlogController()->OnCommand(AppLaunchRequest, AppUpdateLoginSuccess, 1, nullptr);
  }
}

BOOL MyBlogLoginController::HandleGetDataCommand(WsFlashEvent* event) {
  MyBlogLoginView* v = View();
  if (v == nullptr || event == nullptr) return FALSE;
  if (event->param1 == 2) return v->MyBlogLoginFlashInit(event);
  if (event->param1 == 3) return v->MyBlogLoginFlashSet(event);
  return FALSE;
}

// Called when the user opens a row for typing. With the slide up, argv[2] holds the rectangle for
// an edit field placed over the dialog. Otherwise argv[2] goes to the text input screen with the
// row's limit and number, and the text comes back through Update.
BOOL MyBlogLoginController::HandleSetDataCommand(WsFlashEvent* event) {
  MyBlogLoginView* v = View();
  // argv[1] and argv[2] are both read below, hence at least three arguments.
  if (v == nullptr || event == nullptr || event->param1 < 3 || event->pParam3 == nullptr)
    return FALSE;
  char** argv = static_cast<char**>(event->pParam3);
  const LoginRow* row = RowByIndex(argv[1]);
  if (row == nullptr) return FALSE;
  if (SlideIsUp()) return v->CreateEdit(row->row, MyBlogGetFlashParsingRect(argv[2]));
  MyBlogAppController* c = v->GetBlogController();
  return c != nullptr && c->OnCommand(AppViewTextInput, row->max, row->row, argv[2]);
}

BOOL MyBlogLoginController::HandleGetFileDataCommand(WsFlashEvent*) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogLoginController::HandleGetFileDataCommand\n");
  return TRUE;
}

// Static because the Flash form takes a plain function pointer; the shared router passes the event
// on for this controller type.
BOOL MyBlogLoginController::LoginFlashDlgCallback(WmState* pState, WsFlashEvent* event) {
  return MyBlogRouteFlashEvent<MyBlogLoginController>(pState, event);
}
