// The site selection (MyBlogSettingAddListsView.h).
//
// Relies on the widget library's list and main window, the resource
// manager's strings, the key codes, the blog service and the blog view
// base.
#include "MyBlogSettingAddListsView.h"

#include "DevKeypad.h"
#include "MyBlogAppController.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenWm.h"
#include "MyBlogSettingRows.h"
#include "MyBlogUiModel.h"
#include "WsListExCIF.h"
#include "WsMessageBoxCIF.h"
#include "blogsvc/BlogSvc.h"

namespace {

// Shows the blog list as rows with check boxes, counts the checks and writes them back to the
// sites. CreateWnd builds the windows and fills the rows; a server request starts in
// UpdateBlogList and its outcome comes back as a code to Update, which shows a message and in most
// cases reloads. Each row carries a pointer to its site object, so the rows have to be rebuilt
// whenever the list reloads its sites. m_checked mirrors the number of checked boxes: LoadBlogList
// sets it and OnCheckOperated moves it. The controller at the end turns keys and list notices into
// calls on the view.
constexpr int kAddFrameStyle = 0x4000C1;
constexpr INT32 kAddTitle = (72 << 16) | 407;
constexpr INT32 kAddSave = 168;
constexpr INT32 kAddFetch = (72 << 16) | 433;
constexpr INT32 kAddFetching = 378;
constexpr INT32 kAddTooMany = (72 << 16) | 384;
constexpr INT32 kAddNoneChecked = (72 << 16) | 388;
constexpr INT32 kAddNothingNew = (72 << 16) | 386;
constexpr INT32 kAddUpdated = 401;
constexpr INT32 kAddNoAnswer = 450;
constexpr INT32 kAddLogoSide = 32;

}  // namespace

MyBlogSettingAddListsView::MyBlogSettingAddListsView()
    : m_hForm(-1), m_hList(-1), m_logos(), m_checked(0), m_cancelAfterFailure(FALSE) {}

// The windows go first, so the list is no longer there to draw the bitmaps when FreeLogos releases
// them.
MyBlogSettingAddListsView::~MyBlogSettingAddListsView() {
  DestroyWnd();
  FreeLogos();
}

HWIN MyBlogSettingAddListsView::Frame() const {
  return GetParentWnd() != nullptr ? GetParentWnd()->GetWndHandle() : -1;
}

CMUiEventController* MyBlogSettingAddListsView::CreateEventController() {
  return new MyBlogSettingAddListsController();
}

// The rows are loaded before the first Draw, and the request for an empty list comes last, so its
// waiting box appears over a screen that is already shown.
BOOL MyBlogSettingAddListsView::CreateWnd() {
  CMUiEventController* c = GetEventController();
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  if (!blogscr::CreateListScreen(Frame(), FORM_MY_BLOG_LIST, LISTEX_STYLE_CHECK,
                                 MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT, 3, map,
                                 "MyBlogSettingAddListsView", &m_hForm, &m_hList))
    return FALSE;
  // The simple form, not the shared frame, becomes this view's window; the frame belongs to the
  // parent and outlives the screen.
  SetWndHandle(m_hForm);
  if (c != nullptr) {
    c->BindWindow(m_hForm);
    c->BindWindow(m_hList);
  }
  WsSetListExStyleBoxAlign(m_hList, LISTEX_STYLEBOX_CHECK, (WsListExAlignStyle)4);
  blogscr::SetFocusWindow(m_hList);
  LoadBlogList();
  Draw();
  Show(MY_BLOG_EFFECT_SCREEN);
  MyBlogUiModel* model = GetBlogModel();
  if (model != nullptr && model->GetBlogList()->getBlogCount() == 0) UpdateBlogList();
  return TRUE;
}

// The list goes before the form it was created on. Setting the handles to -1 makes a second call
// harmless, which matters because the destructor calls this again after a normal close.
BOOL MyBlogSettingAddListsView::DestroyWnd() {
  blogscr::DestroyWindow(m_hList);
  blogscr::DestroyWindow(m_hForm);
  m_hList = m_hForm = -1;
  SetWndHandle(-1);
  return TRUE;
}

// The vector owns the bitmaps. A null entry stands for a logo that could not be loaded.
void MyBlogSettingAddListsView::FreeLogos() {
  for (WmBitmap* b : m_logos)
    if (b != nullptr) _WmFreeBitmap(b);
  m_logos.clear();
}

// Rebuilds the rows from the model. The old items are deleted before FreeLogos, so no row is left
// pointing at a freed bitmap, and the count restarts at 0 because the loop counts the preferred
// sites afresh.
void MyBlogSettingAddListsView::LoadBlogList() {
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr || !blogscr::IsWindowValid(m_hList)) return;
  WsDeleteListExAllItem(m_hList);
  FreeLogos();
  m_checked = 0;
  BlogSvcBlogList* sites = model->GetBlogList();
  for (int i = 0; i < sites->getBlogCount(); ++i) {
    BlogSvcBlogInfo* site = sites->getBlogInfo(i);
    if (site == nullptr) continue;
    WmBitmap* logo = BlogSvcGetBlogLogoImage(site->getLogoImagePath(), kAddLogoSide, kAddLogoSide);
    if (logo == nullptr)
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogListView::LoadBlogList:Failed Scaled encoding(%s)\n",
                     site->getLogoImagePath());
    // Stored before the row is added, so the view keeps ownership; a site without a logo still
    // gets its row, with an empty picture cell.
    m_logos.push_back(logo);
    MCHAR* text[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    WmBitmap* bitmaps[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    bitmaps[0][0] = logo;
    text[0][1] = const_cast<MCHAR*>(site->getName());
    // The row number comes from the list, not from i, because null sites are skipped: if site 1 of
    // 0, 1, 2 is null, site 2 lands on row 1. Later code therefore finds a site through the
    // pointer stored on its row, never through the row number.
    const int row = WsGetListExAllItemCount(m_hList);
    WsAddListExItem(m_hList, text, bitmaps, nullptr, 1, row);
    WsSetListExAppInfo(m_hList, site, 1, row);
    if (site->getPreferredFlag()) {
      WsSetListExCheckBoxItemState(m_hList, LISTEX_CHECK_ON, 1, row);
      ++m_checked;
    }
  }
}

BOOL MyBlogSettingAddListsView::Draw() {
  const HWIN frame = Frame();
  if (!blogscr::IsWindowValid(frame)) return FALSE;
  blogscr::SetFrame(frame, kAddFrameStyle, kAddTitle);
  blogscr::SetSoftKeys(frame, MY_BLOG_SOFTKEYS_TWO, kAddSave, kAddFetch);
  MyBlogUiModel* model = GetBlogModel();
  // Has to follow SetSoftKeys, which enables both buttons. While an upload runs, a fresh site list
  // cannot be requested from here.
  if (model != nullptr && model->isUploadingNow())
    blogscr::EnableSoftKey(frame, MY_BLOG_SOFTKEY_2, FALSE);
  blogscr::SetFocusWindow(m_hList);
  SetShowState(WINDOW_STATE_SHOW);
  return blogscr::DrawWindow(frame, TRUE);
}

// Starts the request for a new site list. The flag is cleared first, since one left over from an
// earlier failure would make Update swallow the notice when the user cancels this request.
void MyBlogSettingAddListsView::UpdateBlogList() {
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr) return;
  m_cancelAfterFailure = FALSE;
  // Opened before the request, so that Update finds the box to close even if the answer comes at
  // once.
  CreateConfirmPopup(kAddFetching);
  model->reqNetSvc(MY_BLOG_REQ_SITES, nullptr, nullptr, nullptr);
}

// Runs after the box has changed, so the state read here is the new one. With six checked, a
// seventh raises m_checked to 7, which is over the limit: the box is switched off again, the count
// returns to 6 and the list is redrawn to show it.
void MyBlogSettingAddListsView::OnCheckOperated(int row) {
  if (!blogscr::IsWindowValid(m_hList) || row < 0) return;
  if (WsGetListExCheckBoxItemState(m_hList, 1, row) == LISTEX_CHECK_ON) {
    if (++m_checked > MY_BLOG_PREFERRED_MAX) {
      Warn(kAddTooMany);
      WsSetListExCheckBoxItemState(m_hList, LISTEX_CHECK_OFF, 1, row);
      --m_checked;
      blogscr::DrawWindow(m_hList, TRUE);
    }
  } else if (m_checked > 0) {
    --m_checked;
  }
}

// Compares each box with its site's stored flag and writes just the differences, so an unchanged
// selection closes the screen without saving or telling the other views.
void MyBlogSettingAddListsView::SavePreferred() {
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr || !blogscr::IsWindowValid(m_hList)) return;
  if (m_checked <= 0) {
    Warn(kAddNoneChecked);
    return;
  }
  BOOL changed = FALSE;
  const int rows = WsGetListExAllItemCount(m_hList);
  for (int row = 0; row < rows; ++row) {
    BlogSvcBlogInfo* site = static_cast<BlogSvcBlogInfo*>(WsGetListExAppInfo(m_hList, 1, row));
    if (site == nullptr) continue;
    const BOOL checked = WsGetListExCheckBoxItemState(m_hList, 1, row) == LISTEX_CHECK_ON;
    if (checked == site->getPreferredFlag()) continue;
    site->setPreferredFlag(checked);
    changed = TRUE;
  }
  if (changed) {
    BlogSvcBlogList* sites = model->GetBlogList();
    // The marks are stored before updateList reloads the sites, so the reload does not run ahead
    // of the new choice.
    sites->savePreferredList();
    sites->updateList();
    // The rows point into the list just reloaded.
    LoadBlogList();
    // Tells the other views that the selection changed; the settings menu redraws on this code, as
    // its schedule row depends on the number of preferred sites. This view's own Update ignores
    // it.
    model->updateViews(MY_BLOG_UPDATE_LIST_UPDATED);
  }
  CloseScreen();
}

// Reloads the sites and redraws without a screen effect. Checks the user has not saved are
// dropped, because LoadBlogList sets the boxes from the sites' flags and those change only in
// SavePreferred.
void MyBlogSettingAddListsView::Refresh() {
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr) return;
  model->GetBlogList()->updateList();
  LoadBlogList();
  model->updateViews(MY_BLOG_UPDATE_LIST_UPDATED);
  Draw();
  Show(MY_BLOG_EFFECT_NONE);
}

// Receives the outcome of requests and the broadcasts of the model. Both early exits must stay
// ahead of the calls that close the boxes, or the message they protect would vanish.
void MyBlogSettingAddListsView::Update(int code) {
  // This screen's own list-changed broadcast keeps the message it just
  // showed.
  if (code == MY_BLOG_UPDATE_LIST_UPDATED) return;
  // The cancel this screen made after a failure ends a request that had
  // already failed: its notice leaves the failure's warning on screen.
  if (m_cancelAfterFailure) {
    // The flag serves for one code only: whatever arrives next clears it, and just a cancel notice
    // is swallowed.
    m_cancelAfterFailure = FALSE;
    if (code == NetEvtUserCancel) return;
  }
  DestroyConfirmBox();
  DestroyMessageBox();
  MyBlogUiModel* model = GetBlogModel();
  switch (code) {
    case NetEvtUpdateNoItem:
      CreateMsgPopup(kAddNothingNew, 0, MESSAGEBOX_ICON_CONFIRM);
      Refresh();
      break;
    case NetEvtUpdateComplete:
      CreateMsgPopup(kAddUpdated, 0, MESSAGEBOX_ICON_CONFIRM);
      Refresh();
      break;
    case NetEvtUnKnownErrorAlike:
    case NetEvtConnectFail:
      CMyBlogView::Update(code);
      Refresh();
      break;
    case NetEvtReqTimeOut:
      Warn(STR_MY_BLOG_TIMEOUT);
      break;
    // Nothing to add here: the waiting box has already been closed above.
    case NetEvtRespInvalidSetting:
      break;
    case NetEvtOtherAppIsUsingProto: {
      CMUiMainView* main = GetMainView();
      // The main view is drawn again before the application controller is asked for the selection
      // popup.
      if (main != nullptr) {
        main->Draw();
        main->Show();
      }
      if (GetBlogController() != nullptr)
        GetBlogController()->OnCommand(AppViewAppSelectPopup, 0, 0, nullptr);
      break;
    }
    case NetEvtLoginRequired:
    case NetEvtValidAcct:
    case NetEvtLoginSuccess:
    case NetEvtLoginFailed:
    case NetFailedRespond:
    case NetEvtUnKnownError: {
      // These codes share one path, success included: what the user sees is the text the model
      // holds. A null or empty text falls back to the general "no answer" warning and a log line.
      const WCHAR* err = model != nullptr ? model->GetErrorMsg() : nullptr;
      if (err != nullptr && err[0] != 0) {
        CreateMsgPopup(const_cast<WCHAR*>(err), 0, MESSAGEBOX_ICON_WARNING);
      } else {
        SysDebugPrintf(MY_BLOG_DBG,
                       "MyBlogSettingAddListsView::Update: GetErrorMsg() is NULL, No response msg "
                       "showed (%d)\n",
                       code);
        Warn(kAddNoAnswer);
      }
      if ((code == NetFailedRespond || code == NetEvtUnKnownError) && model != nullptr) {
        // Set before the cancel, because the cancel notice may reach Update while cancelNetSvc is
        // still running. Without the flag that notice would close the message just shown.
        m_cancelAfterFailure = TRUE;
        model->cancelNetSvc();
      }
      Refresh();
      break;
    }
    default:
      CMyBlogView::Update(code);
      break;
  }
}

// ---- Controller
// ----------------------------------------------------------------------------------

MyBlogSettingAddListsController::MyBlogSettingAddListsController() {
  // CreateWnd passes this map to both of the screen's windows, so one set of handlers serves the
  // form and the list.
  MapEvent(EV_KEY_PRESSED, &MyBlogSettingAddListsController::OnKeyPressed);
  MapEvent(EV_KEY_RELEASED, &MyBlogSettingAddListsController::OnKeyReleased);
  MapEvent(EV_NOTIFY, &MyBlogSettingAddListsController::OnNotify);
  MapEvent(EV_ROTATE, &MyBlogSettingAddListsController::OnRotate);
}

MyBlogSettingAddListsView* MyBlogSettingAddListsController::View() const {
  return static_cast<MyBlogSettingAddListsView*>(GetView());
}

// The first button of the waiting box cancels the request. m_cancelAfterFailure is not set here,
// so the resulting cancel notice goes through Update in the ordinary way.
void MyBlogSettingAddListsController::OnConfirmBoxSelect(int action) {
  MyBlogUiModel* model = static_cast<MyBlogUiModel*>(GetModel());
  if (action == CM_CONFIRM_FIRST && model != nullptr) model->cancelNetSvc();
}

BOOL MyBlogSettingAddListsController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogSettingAddListsView* view = View();
  if (view == nullptr) return FALSE;
  const UINT16 key = pEvent->key.keyCode;
  switch (key) {
    case VK_HP_CLEAR:
    case VK_HP_RIGHTEASY:
      view->CloseScreen();
      return TRUE;
    case VK_HP_OK:
      // Unlike button 1 below, OK first passes OkMayAct, which with the slide open can end a
      // running request and refuses while soft key 1 is off.
      if (OkMayAct(view, view->Frame())) view->SavePreferred();
      return TRUE;
    case VK_HP_BUTTON1:
      view->SavePreferred();
      return TRUE;
    case VK_HP_BUTTON2:
      // The key's state is tested because Draw disables it during an upload, and the key event
      // alone does not show that.
      if (blogscr::IsSoftKeyEnabled(view->Frame(), MY_BLOG_SOFTKEY_2)) view->UpdateBlogList();
      return TRUE;
    default:
      SysDebugPrintf(
          MY_BLOG_DBG,
          "MyBlogSettingAddListsController:OnKeyPressed - unhandled OnKeyPressed nType - %d\n",
          key);
      return blogscr::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  }
}

BOOL MyBlogSettingAddListsController::OnKeyReleased(WmEvent* pEvent) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogSettingAddListsController:OnKeyReleased - nType - %d\n",
                 pEvent->key.keyCode);
  return blogscr::CallNextKeyReleasedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogSettingAddListsController::OnNotify(WmEvent* pEvent) {
  MyBlogSettingAddListsView* view = View();
  // The focused row is taken as the one operated. If the list reports no focus, index[0] stays -1
  // and OnCheckOperated ignores it.
  if (pEvent->notify.nType == LISTEX_NOTIFY_OPERATE_CHECKBOX && view != nullptr) {
    int index[4] = {-1, -1, -1, -1};
    WsGetListExFocusedItem(view->GetList(), index);
    view->OnCheckOperated(index[0]);
    return TRUE;
  }
  SysDebugPrintf(MY_BLOG_DBG,
                 "MyBlogSettingAddListsController:OnNotify - unhandled notify nType - %d\n",
                 pEvent->notify.nType);
  return blogscr::CallNextNotifyHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogSettingAddListsController::OnRotate(WmEvent* pEvent) {
  // Without a view the handle is -1; RotateList then leaves the list alone and just passes the
  // event on.
  return blogscr::RotateList(GetStateRecord(), pEvent, View() != nullptr ? View()->GetList() : -1);
}
