// The settings menu and the account manager (MyBlogSettingView.h).
//
// Relies on the widget library's list and main window, the resource
// manager's strings, the key codes, the blog service with its scheduled
// upload and the blog view base.
#include "MyBlogSettingView.h"

#include "DevKeypad.h"
#include "MyBlogAppController.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenWm.h"
#include "MyBlogUiModel.h"
#include "MyBlogUtil.h"
#include "WsListExCIF.h"
#include "WsMessageBoxCIF.h"
#include "blogsvc/BlogResv.h"

namespace {

// Runs the settings menu and the account manager on a common base. The base builds the windows,
// draws them and finds the focused row, while each menu supplies its own LoadRows and SelectRow. A
// selection travels from the controller to SelectRow, which checks that the row is enabled,
// normally hides the menu and sends the application controller the command that opens the next
// screen. Draw rebuilds the rows, so their enabled state follows the model as of the last draw.
// One path waits for an answer: when a scheduled upload is already stored, a confirm box leads to
// ReplaceReservation.
constexpr int kMenuFrameStyle = 0x400081;
constexpr int kMenuListStyle = 0x400001;
constexpr INT32 kSettingTitle = 1423;
constexpr INT32 kAccountTitle = (72 << 16) | 332;
constexpr INT32 kAccountLogin = (72 << 16) | 340;
constexpr INT32 kAccountLogout = (72 << 16) | 342;
constexpr INT32 kScheduleReplace = (72 << 16) | 369;
constexpr INT32 kYes = 75;
constexpr INT32 kNo = 76;

}  // namespace

// ---- The menu screen -------------------------------------------------------------------------

MyBlogSettingMenuView::MyBlogSettingMenuView(const char* name, INT32 titleId)
    : m_name(name), m_titleId(titleId), m_hForm(-1), m_hList(-1) {}

// Inside a destructor a virtual call resolves to this class, so no override of a derived menu
// would run here.
MyBlogSettingMenuView::~MyBlogSettingMenuView() { DestroyWnd(); }

HWIN MyBlogSettingMenuView::Frame() const {
  return GetParentWnd() != nullptr ? GetParentWnd()->GetWndHandle() : -1;
}

BOOL MyBlogSettingMenuView::CreateWnd() {
  CMUiEventController* c = GetEventController();
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  if (!blogscr::CreateListScreen(Frame(), FORM_MY_BLOG_SETTING, kMenuListStyle,
                                 MY_BLOG_RINT_MYBLOGSETTINGVIEW_LISTCOUNT, 1, map, m_name, &m_hForm,
                                 &m_hList, "MyBlogListView"))
    return FALSE;
  SetWndHandle(m_hForm);
  if (c != nullptr) {
    c->BindWindow(m_hForm);
    c->BindWindow(m_hList);
  }
  blogscr::SetFocusWindow(m_hList);
  LoadRows();
  Draw();
  Show(MY_BLOG_EFFECT_SCREEN);
  return TRUE;
}

// Repeating the call is harmless: the handles are -1 after the first, and DestroyWindow refuses
// those. The destructor depends on this after a normal close.
BOOL MyBlogSettingMenuView::DestroyWnd() {
  blogscr::DestroyWindow(m_hList);
  blogscr::DestroyWindow(m_hForm);
  m_hList = m_hForm = -1;
  SetWndHandle(-1);
  return TRUE;
}

BOOL MyBlogSettingMenuView::Draw() {
  const HWIN frame = Frame();
  if (!blogscr::IsWindowValid(frame)) return FALSE;
  // Reloaded on every draw, so a row that an upload or an empty site list had disabled comes back
  // once the reason is gone.
  LoadRows();
  blogscr::SetFrame(frame, kMenuFrameStyle, m_titleId);
  // No buttons are shown, and the ids of 0 leave their texts untouched; the controller swallows
  // the two button keys to match.
  blogscr::SetSoftKeys(frame, MY_BLOG_SOFTKEYS_NONE, 0, 0);
  blogscr::SetFocusWindow(m_hList);
  SetShowState(WINDOW_STATE_SHOW);
  return blogscr::DrawWindow(frame, TRUE);
}

// Appends one row at the end. A disabled row is still added, so the rows after it keep their
// numbers, which SelectRow relies on.
void MyBlogSettingMenuView::AddRow(INT32 textId, BOOL bEnabled) {
  MCHAR* text[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  text[0][0] = RsrcLoadString(textId);
  const int row = WsGetListExAllItemCount(m_hList);
  WsAddListExItem(m_hList, text, nullptr, nullptr, 1, row);
  WsSetListExEnableItem(m_hList, bEnabled, 1, row);
}

// Gives -1 without a list or without a focus; callers may pass that straight to SelectRow, since
// IsRowEnabled refuses negative rows.
int MyBlogSettingMenuView::FocusedRow() const {
  int index[4] = {-1, -1, -1, -1};
  if (!blogscr::IsWindowValid(m_hList) || WsGetListExFocusedItem(m_hList, index) == 0) return -1;
  return index[0];
}

// Asks the list rather than the model, so the answer matches what the user sees on the screen.
BOOL MyBlogSettingMenuView::IsRowEnabled(int row) const {
  return row >= 0 && blogscr::IsWindowValid(m_hList) && WsGetListExItemEnabled(m_hList, 1, row);
}

void MyBlogSettingMenuView::Hide() { SetShowState(WINDOW_STATE_HIDE); }

// ---- Settings
// ------------------------------------------------------------------------------------

MyBlogSettingView::MyBlogSettingView()
    : MyBlogSettingMenuView("MyBlogSettingView", kSettingTitle) {}

CMUiEventController* MyBlogSettingView::CreateEventController() {
  return new MyBlogSettingController();
}

// Without a model the zero facts switch off the four rows that need sites; my sites, data account
// and disclaimer stay enabled, though SelectRow does nothing until there is a model.
MyBlogSettingFacts MyBlogSettingView::Facts() const {
  MyBlogSettingFacts f = {0, 0, FALSE, FALSE};
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr) return f;
  f.siteCount = model->GetBlogList()->getBlogCount();
  f.preferredCount = model->GetBlogList()->getPreferredListCount();
  f.hasUploadData = model->GetUploadData() != nullptr;
  f.uploading = model->isUploadingNow();
  return f;
}

void MyBlogSettingView::LoadRows() {
  const HWIN list = GetList();
  if (!blogscr::IsWindowValid(list)) return;
  const MyBlogSettingFacts f = Facts();
  SysDebugPrintf(MY_BLOG_DBG,
                 "MyBlogSettingView::LoadSettingList : nBlogCount(%d), nBlogPreferredCount(%d)\n",
                 f.siteCount, f.preferredCount);
  WsDeleteListExAllItem(list);
  // The loop order makes the list's row number equal to MyBlogSettingRow. With three sites, none
  // preferred, no upload data and no upload running, detail (0) and schedule (3) are disabled and
  // the other five are enabled; a running upload would also disable resize (2) and accounts (4).
  for (int row = 0; row < MY_BLOG_SETTING_ROW_COUNT; ++row)
    AddRow(kMyBlogSettingRows[row].textId, MyBlogSettingRowEnabled(row, f));
}

void MyBlogSettingView::SelectRow(int row) {
  if (!IsRowEnabled(row)) return;
  MyBlogAppController* app = App();
  MyBlogUiModel* model = GetBlogModel();
  if (app == nullptr || model == nullptr) return;
  switch (row) {
    case MY_BLOG_SETTING_ROW_DETAIL: {
      UploadData* post = model->GetUploadData();
      // The row was enabled when it was drawn, but the upload data is fetched anew here, so it may
      // be null; the detail screen then gets a null site.
      void* site = post != nullptr ? model->GetBlogList()->getBlogInfo(post->GetBlogID()) : nullptr;
      Hide();
      app->OnCommand(AppViewUploadDetail, 0, 0, site);
      break;
    }
    case MY_BLOG_SETTING_ROW_MY_SITES:
      Hide();
      // The site selection opens directly once the disclaimer flag is set in the blog list; until
      // then the acceptance screen comes first.
      app->OnCommand(
          model->GetBlogList()->getDisclaimer() ? AppViewMyBlogs : AppViewDisclaimerAccept, 0, 0,
          nullptr);
      break;
    case MY_BLOG_SETTING_ROW_RESIZE:
      Hide();
      app->OnCommand(AppViewImageResize, 0, 0, nullptr);
      break;
    case MY_BLOG_SETTING_ROW_SCHEDULE:
      // The menu stays visible under the question, and nothing is replaced yet. The answer arrives
      // later, through OnConfirmBoxSelect or the OK key.
      if (IsReservedDataExist()) {
        ConfirmBox(MESSAGEBOX_ICON_DIALOG, RsrcLoadString(kYes), RsrcLoadString(kNo), nullptr,
                   RsrcLoadString(kScheduleReplace));
        break;
      }
      Hide();
      app->OnCommand(AppViewUploadReservation, 0, 0, nullptr);
      break;
    case MY_BLOG_SETTING_ROW_ACCOUNTS:
      Hide();
      app->OnCommand(AppViewAccountMgr, 0, 0, nullptr);
      break;
    case MY_BLOG_SETTING_ROW_DATA_ACCOUNT:
      // This is the one row that leaves the menu shown, as it sends no command for another blog
      // screen.
      BlogShowSelectAccount();
      break;
    case MY_BLOG_SETTING_ROW_DISCLAIMER:
      Hide();
      app->OnCommand(AppViewDisclaimer, 0, 0, nullptr);
      break;
    default:
      break;
  }
}

// Removes the stored upload before the schedule screen opens, so that screen does not start with
// the old one still in place. Both ways of confirming the question end here.
void MyBlogSettingView::ReplaceReservation() {
  Hide();
  MyBlogDestroyUploadReservation();
  if (App() != nullptr) App()->OnCommand(AppViewUploadReservation, 0, 0, nullptr);
}

// These two codes can change which rows are enabled, for example when an upload ends, so the menu
// is drawn again; other codes go to the base view.
void MyBlogSettingView::Update(int code) {
  if (code == MY_BLOG_UPDATE_LIST_UPDATED || code == MY_BLOG_UPDATE_UPLOAD_COMPLETED) {
    Draw();
    Show(MY_BLOG_EFFECT_NONE);
    return;
  }
  CMyBlogView::Update(code);
}

// ---- Account manager
// -----------------------------------------------------------------------------

MyBlogSettingAccountMgrView::MyBlogSettingAccountMgrView()
    : MyBlogSettingMenuView("MyBlogSettingAccountMgrView", kAccountTitle) {}

CMUiEventController* MyBlogSettingAccountMgrView::CreateEventController() {
  return new MyBlogSettingAccountMgrController();
}

// The order is fixed: SelectRow takes row 0 as login and anything else as logout, so a third row
// would need a change there too.
void MyBlogSettingAccountMgrView::LoadRows() {
  if (!blogscr::IsWindowValid(GetList())) return;
  WsDeleteListExAllItem(GetList());
  AddRow(kAccountLogin, TRUE);
  AddRow(kAccountLogout, TRUE);
}

void MyBlogSettingAccountMgrView::SelectRow(int row) {
  if (!IsRowEnabled(row) || App() == nullptr) return;
  Hide();
  App()->OnCommand(row == 0 ? AppViewLoginList : AppViewLogoutList, 0, 0, nullptr);
}

// ---- Controller
// ----------------------------------------------------------------------------------

MyBlogSettingMenuController::MyBlogSettingMenuController(const char* name) : m_name(name) {
  // One controller class serves both menus; the name it is given is used only in the log lines.
  MapEvent(EV_KEY_PRESSED, &MyBlogSettingMenuController::OnKeyPressed);
  MapEvent(EV_KEY_RELEASED, &MyBlogSettingMenuController::OnKeyReleased);
  MapEvent(EV_NOTIFY, &MyBlogSettingMenuController::OnNotify);
  MapEvent(EV_ROTATE, &MyBlogSettingMenuController::OnRotate);
}

MyBlogSettingMenuView* MyBlogSettingMenuController::View() const {
  return static_cast<MyBlogSettingMenuView*>(GetView());
}

void MyBlogSettingMenuController::OnConfirmBoxSelect(int action) {
  // Every choice has closed the box; the first one replaces the stored
  // scheduled upload.
  MyBlogSettingView* settings = dynamic_cast<MyBlogSettingView*>(View());
  // The cast gives null for the account manager, which has no reservation to replace.
  if (action == CM_CONFIRM_FIRST && settings != nullptr) settings->ReplaceReservation();
}

BOOL MyBlogSettingMenuController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogSettingMenuView* view = View();
  if (view == nullptr) return FALSE;
  const UINT16 key = pEvent->key.keyCode;
  switch (key) {
    case VK_HP_CLEAR:
    case VK_HP_RIGHTEASY:
      view->CloseScreen();
      return TRUE;
    case VK_HP_ENTER:
      // With the slide closed, Enter is not handled here and goes on to the next handler.
      if (!blogscr::SlideIsOpen()) break;
      view->SelectRow(view->FocusedRow());
      return TRUE;
    case VK_HP_BUTTON1:
    case VK_HP_BUTTON2:
      // Consumed without effect, because the menus show no soft keys.
      return TRUE;
    case VK_HP_OK: {
      // The settings menu takes OK; the account manager has no use for it.
      MyBlogSettingView* settings = dynamic_cast<MyBlogSettingView*>(view);
      if (settings == nullptr) break;
      CMUiMainView* main = view->GetMainView();
      // OK counts as "yes" while the question is open. The box is closed by hand here, so the
      // replacement is called directly instead of through OnConfirmBoxSelect. With the slide
      // closed or no box open, OK is consumed and does nothing.
      if (blogscr::SlideIsOpen() && main != nullptr && main->GetConfirmBoxHandle() != -1) {
        main->DestroyConfirmBox();
        settings->ReplaceReservation();
      }
      return TRUE;
    }
    default:
      break;
  }
  SysDebugPrintf(MY_BLOG_DBG, "%s:OnKeyPressed - unhandled OnKeyPressed nType - %d\n", m_name, key);
  return blogscr::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogSettingMenuController::OnKeyReleased(WmEvent* pEvent) {
  SysDebugPrintf(MY_BLOG_DBG, "%s:OnKeyReleased - nType - %d\n", m_name, pEvent->key.keyCode);
  return blogscr::CallNextKeyReleasedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogSettingMenuController::OnNotify(WmEvent* pEvent) {
  MyBlogSettingMenuView* view = View();
  const UINT16 type = pEvent->notify.nType;
  if (type == LISTEX_NOTIFY_SELECTED_ITEM) {
    // A row without focus or a disabled one is filtered out in SelectRow, so no test is needed
    // here.
    if (view != nullptr) view->SelectRow(view->FocusedRow());
    return TRUE;
  }
  // Moving the focus needs no action; it is consumed so that it neither fills the log nor reaches
  // the next handler.
  if (type == LISTEX_NOTIFY_FOCUSED_ITEM) return TRUE;
  SysDebugPrintf(MY_BLOG_DBG, "%s:OnNotify - unhandled notify nType - %d\n", m_name, type);
  return blogscr::CallNextNotifyHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogSettingMenuController::OnRotate(WmEvent* pEvent) {
  return blogscr::RotateList(GetStateRecord(), pEvent, View() != nullptr ? View()->GetList() : -1);
}
