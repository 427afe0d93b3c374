// The blog client's site list and preferred-site picker
// (MyBlogListView.h), with the frame helpers the list screens share.
//
// Relies on the application controller, the UI model, the blog service,
// the main view, the slide switch, the resource manager and the widget
// set's main window, simple form and list.
#include "MyBlogListView.h"

#include <cstring>

#include "CWsListCtrl.h"
#include "CWsWinSet.h"
#include "DevFlip.h"
#include "MyBlogMainView.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenWm.h"
#include "MyBlogUiModel.h"
#include "MyBlogWm.h"
#include "WsListExCIF.h"
#include "WsMainCIF.h"
#include "WsSimpleCIF.h"

// Maps a site id to its bitmap number in the resource file. LoadBlogList compares ids exactly,
// case included, and then looks the number up in kListBitmaps, so a new row here needs its bitmap
// there as well, with both array sizes adjusted. A site without a row gets its own scaled logo
// instead.
const MyBlogSiteIcon kMyBlogSiteIcons[9] = {
    {"facebook", 12}, {"flickr", 14},  {"friendster", 13}, {"myspace", 15}, {"photobucket", 16},
    {"picasa", 18},   {"youtube", 17}, {"bebo", 19},       {"fotki", 20},
};

namespace {

// Logos are made 32 pixels square, which fits the 44-pixel icon column.
constexpr int MY_BLOG_LOGO_SIZE = 32;
constexpr int MY_BLOG_LIST_ICON_W = 44;
constexpr COLOR MY_BLOG_LIST_TEXT_COLOR = 0xFFFF;
constexpr COLOR MY_BLOG_LIST_FOCUS_COLOR = 0xFFE0;
// The bitmaps of MyBlog.rbm a list loads: the two preferred marks and the
// nine site icons.
constexpr int kListBitmaps[MY_BLOG_BMP_COUNT] = {
    MY_BLOG_BMP_PREFERRED_1, MY_BLOG_BMP_PREFERRED_2, 12, 13, 14, 15, 16, 17, 18, 19, 20};

HWIN MainWindow(CMUiView* view) {
  // The main window is the frame that the list screens share. -1 tells the callers that there is
  // none yet.
  CMUiMainView* main = view != nullptr ? view->GetMainView() : nullptr;
  return main != nullptr ? main->GetWndHandle() : -1;
}

// Whether a UCS-2 id equals an ASCII one exactly.
BOOL SameId(const WCHAR* id, const char* ascii) {
  if (id == nullptr) return FALSE;
  // The loop stops at the first difference, so a shorter id ends it at its own terminator and is
  // not read further. The last test refuses a longer one: "facebook2" matches all eight letters of
  // "facebook", but id[8] is '2', not 0.
  int i = 0;
  for (; ascii[i] != 0; ++i)
    if (id[i] != (WCHAR)(unsigned char)ascii[i]) return FALSE;
  return id[i] == 0;
}

// The simple form and the list form over it, of the site list's shape.
BOOL MakeListForms(CMUiView* view, CMUiEventController* c, MyBlogListForms* forms, int listStyle,
                   int rowsRint, int columns, const char* who) {
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  // Each handle goes straight into forms, so if a later step fails, DestroyListForms still finds
  // what was made.
  forms->hSimple = WsCreateSimpleForm(MainWindow(view), MID_MY_BLOG, FORM_MY_BLOG_LIST, 0, map);
  if (forms->hSimple == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "%s::CreateWnd: WsCreateSimpleForm() is failed!\n", who);
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(forms->hSimple);
  MyBlogPaintGround(forms->hSimple);
  // The simple form, not the list, becomes the view's window: hiding it by GetWndHandle takes the
  // list with it.
  view->SetWndHandle(forms->hSimple);
  forms->hList = WsCreateListExForm(forms->hSimple, listStyle,
                                    RsrcInt32GetItem(MID_MY_BLOG, rowsRint), columns, 0, 0, 0,
                                    MID_MY_BLOG, FORM_MY_BLOG_LIST, 1, FORM_MY_BLOG_LIST, map);
  if (forms->hList == -1) {
    SysDebugPrintf(MY_BLOG_DBG, "%s::CreateWnd: WsCreateListExForm() is failed!\n", who);
    return FALSE;
  }
  if (c != nullptr) c->BindWindow(forms->hList);
  // The list paints no ground of its own, so the one MyBlogPaintGround gave the form shows
  // through.
  blogwm::SetWindowBgOpacityLevel(forms->hList, 0);
  // One line a row: the icon, the name over the rest, the mark; white
  // texts, yellow on the focused row.
  const int height = RsrcInt32GetItem(MID_MY_BLOG, MY_BLOG_RINT_LISTEX_ONE_LINE_HEIGHT);
  int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  widths[0][0] = columns > 1 ? MY_BLOG_LIST_ICON_W : 0;
  // With three columns on a screen 240 pixels wide the widths are 44, 152 and 44. A single column
  // has no icon and takes the whole width.
  widths[0][columns > 1 ? 1 : 0] =
      CWsLibGetScreenWidth(SCREEN_0) - (columns > 1 ? 2 * MY_BLOG_LIST_ICON_W : 0);
  if (columns > 2) widths[0][2] = MY_BLOG_LIST_ICON_W;
  WsSetListExDefaultItemForm(forms->hList, 1, height, 1, 0, columns > 1 ? 1 : 0, widths);
  // The call takes a colour for every cell of the grid, so unused lines and columns are filled
  // too.
  COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  COLOR focused[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  for (int l = 0; l < MAX_LISTEX_LINE; ++l)
    for (int k = 0; k < MAX_LISTEX_COLUMN; ++k) {
      normal[l][k] = MY_BLOG_LIST_TEXT_COLOR;
      focused[l][k] = MY_BLOG_LIST_FOCUS_COLOR;
    }
  WsSetListExDefaultColumnForm(forms->hList, nullptr, normal, focused);
  WsSetListExDefaultLineHeight(forms->hList, height);
  return TRUE;
}

void DestroyListForms(MyBlogListForms* forms) {
  // The list lies on the simple form and therefore goes first.
  blogwm::DestroyIfLive(&forms->hList);
  blogwm::DestroyIfLive(&forms->hSimple);
}

BlogSvcBlogInfo* FocusedSiteOf(HWIN hList, const char* who) {
  int index[4] = {-1, -1, -1, -1};
  // A result of 0 or less, or an index still at -1, means that no row has the focus, as in an
  // empty list.
  if (hList == -1 || WsGetListExFocusedItem(hList, index) <= 0 || index[0] < 0) {
    SysDebugPrintf(MY_BLOG_DBG, "%s::GetSelectedItem : nSelectedIdx == INVALID_LISTEX_ITEM\n", who);
    return nullptr;
  }
  // The cast relies on LoadBlogList having set the row's info to a BlogSvcBlogInfo. The pointer
  // belongs to the blog list, not to the caller, so the rows must be loaded again when the sites
  // change.
  return static_cast<BlogSvcBlogInfo*>(WsGetListExAppInfo(hList, 1, index[0]));
}

// A logo of the site's own, scaled; null (logged) when it cannot be had.
WmBitmap* SiteLogo(BlogSvcBlogInfo* site, std::list<WmBitmap*>* owned) {
  WmBitmap* logo =
      BlogSvcGetBlogLogoImage(site->getLogoImagePath(), MY_BLOG_LOGO_SIZE, MY_BLOG_LOGO_SIZE);
  // The caller still adds the row, then without a picture.
  if (logo == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogListView::LoadBlogList:Failed Scaled encoding(%s)\n",
                   site->getLogoImagePath());
    return nullptr;
  }
  // The view owns the logo from here on and frees it in FreeLogos; the row merely refers to it.
  owned->push_back(logo);
  return logo;
}

void FreeLogoList(std::list<WmBitmap*>* logos) {
  // Logos are released with the window core's call, while the bitmaps loaded from the resource
  // file go back through RsrcFreeBitmap; the two kinds must not be mixed.
  for (WmBitmap* b : *logos) _WmFreeBitmap(b);
  logos->clear();
}

// Without a model this says "not uploading", so callers that need a model test for it themselves.
BOOL IsUploading(MyBlogUiModel* model) { return model != nullptr && model->isUploadingNow(); }

}  // namespace

void MyBlogPaintGround(HWIN hWin) {
  blogwm::SetWindowBgColor(hWin, MY_BLOG_MAIN_BG_COLOR);
  blogwm::SetWindowBgOpacityLevel(hWin, 100);
}

// ---- Frame helpers ----------------------------------------------------------------------------

void MyBlogSetFrame(CMUiView* view, int style, const WCHAR* title, int softkey0, int softkey1) {
  const HWIN h = MainWindow(view);
  if (!blogwm::IsWindowValid(h)) return;
  blogwm::SetWindowStyle(h, style);
  WsSetMainDisplayDirection(h, MY_BLOG_DISPLAY_DIRECTION);
  // Title and soft keys paint their own ground: a new text leaves nothing
  // of the last screen's behind.
  WsSetMainTitleBgColor(h, MY_BLOG_MAIN_BG_COLOR);
  // A null title keeps the text that is there.
  if (title != nullptr) WsSetMainTitleText(h, const_cast<WCHAR*>(title));
  // A key id of -1 means no key. For the picker's "My sites" list, with Edit and -1, just the
  // first button's bit is set.
  int visible = 0;
  if (softkey0 != -1) visible |= MAIN_SOFTKEY_BUTTON1_VISIBLE;
  if (softkey1 != -1) visible |= MAIN_SOFTKEY_BUTTON2_VISIBLE;
  // A frame style without soft keys ends here, and the key ids passed in have no effect.
  if ((style & MAIN_STYLE_SOFTKEY) == 0) return;
  WsReshapeMainSoftkey(h, (WsNSoftKeyEnable)visible);
  WsSetMainSoftKeyBgColor(h, MY_BLOG_MAIN_BG_COLOR);
  if (softkey0 != -1) {
    WsSetMainSoftKeyText(h, MAIN_SOFTKEY_BUTTON1, RsrcLoadString(softkey0));
    // A key that is shown is also enabled. A screen that wants it dimmed must call
    // MyBlogEnableSoftkey after this function, as both SetOwnFrame methods do.
    WsEnableMainSoftKey(h, MAIN_SOFTKEY_BUTTON1, TRUE);
  }
  if (softkey1 != -1) {
    WsSetMainSoftKeyText(h, MAIN_SOFTKEY_BUTTON2, RsrcLoadString(softkey1));
    WsEnableMainSoftKey(h, MAIN_SOFTKEY_BUTTON2, TRUE);
  }
}

void MyBlogEnableSoftkey(CMUiView* view, int key, BOOL enable) {
  const HWIN h = MainWindow(view);
  if (blogwm::IsWindowValid(h)) WsEnableMainSoftKey(h, (WsSoftKey)key, enable);
}

BOOL MyBlogIsSoftkeyEnabled(CMUiView* view, int key) {
  const HWIN h = MainWindow(view);
  // The controllers use the key's enabled state as the answer to whether the action is allowed
  // now, so the key handlers and the display cannot disagree. Without a valid frame the answer is
  // FALSE.
  return blogwm::IsWindowValid(h) && WsIsMainSoftKeyEnabled(h, (WsSoftKey)key);
}

// ---- Shared by the two lists
// ---------------------------------------------------------------------

MyBlogSiteListView::~MyBlogSiteListView() { MyBlogSiteListView::DestroyWnd(); }

BOOL MyBlogSiteListView::DestroyWnd() {
  // The rows refer to the logos, so the windows go first and the bitmaps after them.
  DestroyListForms(&m_forms);
  SetWndHandle(-1);
  FreeLogos();
  return TRUE;
}

void MyBlogSiteListView::FreeLogos() { FreeLogoList(&m_logos); }

BOOL MyBlogSiteListView::DrawFrame() {
  const HWIN main = MainWindow(this);
  if (!blogwm::IsWindowValid(main)) return FALSE;
  // Drawing starts at the main window, so that title and soft keys are painted along with the
  // list.
  return blogwm::DrawWindow(main, TRUE);
}

BlogSvcBlogInfo* MyBlogSiteListView::FocusedSite(const char* who) {
  // who is just the class name for the log line.
  return FocusedSiteOf(m_forms.hList, who);
}

MyBlogSiteListController::MyBlogSiteListController() {
  // Rotation is handled once here for both lists; the handler needs no more than the list handle.
  MapEvent(EV_ROTATE, &MyBlogSiteListController::OnRotate);
}

BOOL MyBlogSiteListController::OnRotate(WmEvent* pEvent) {
  MyBlogSiteListView* v = static_cast<MyBlogSiteListView*>(GetView());
  return blogscr::RotateList(GetStateRecord(), pEvent, v != nullptr ? v->GetList() : -1);
}

// ---- Site list ---------------------------------------------------------------------------------

MyBlogListView::MyBlogListView() : m_bitmaps(), m_bCheckOnShow(FALSE) {}

MyBlogListView::~MyBlogListView() {
  // These bitmaps are loaded once and kept when DestroyWnd closes the windows; they are given back
  // here. Slots that were never loaded are null.
  for (WmBitmap*& b : m_bitmaps) {
    if (b != nullptr) RsrcFreeBitmap(b);
    b = nullptr;
  }
}

CMUiEventController* MyBlogListView::CreateEventController() { return new MyBlogListController(); }

void MyBlogListView::SetOwnFrame() {
  // This call enables the upload key, so the dimming below has to follow it: no upload without a
  // model, during a running upload or with an empty list.
  MyBlogSetFrame(this, MY_BLOG_FRAME_STYLE_SOFTKEYS, RsrcLoadString(STR_MY_BLOG_APP_NAME),
                 STR_MY_BLOG_UPLOAD, STR_MY_BLOG_SETTINGS);
  MyBlogUiModel* model = GetBlogModel();
  MyBlogEnableSoftkey(
      this, MAIN_SOFTKEY_BUTTON1,
      model != nullptr && !IsUploading(model) && model->GetBlogList()->getBlogCount() > 0);
}

BOOL MyBlogListView::CreateWnd() {
  SetOwnFrame();
  if (!MakeListForms(this, GetEventController(), &m_forms, MY_BLOG_LIST_STYLE,
                     MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT, 3, "MyBlogListView"))
    return FALSE;
  for (int i = 0; i < MY_BLOG_BMP_COUNT; ++i) {
    // Slot i holds the bitmap kListBitmaps[i], which makes slots 0 and 1 the two preferred marks.
    // The null test keeps a second CreateWnd from loading a bitmap again.
    if (m_bitmaps[i] == nullptr) m_bitmaps[i] = RsrcLoadBitmap(MY_BLOG_RBM_FILE, kListBitmaps[i]);
    ASSERT_TEXT(m_bitmaps[i] != nullptr, "pbmBitmap != NULL");
  }
  // Runs after the bitmaps are loaded, since the rows take their pointers from m_bitmaps.
  LoadBlogList();
  blogwm::SetFocusWindow(m_forms.hList);
  Draw();
  Show(MY_BLOG_EFFECT_LIST);
  // Without an account the account selection comes first. The question about preferred sites then
  // waits: Update sets m_bCheckOnShow once an account is selected, and the next Show asks it.
  if (BlogSvcGetAccountHandle() == -1)
    BlogShowSelectAccount();
  else
    CheckFirstUpdateBlog();
  return TRUE;
}

void MyBlogListView::LoadBlogList() {
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr || m_forms.hList == -1) return;
  // The old rows refer to the old logos, so they are deleted before FreeLogos releases the
  // bitmaps.
  WsDeleteListExAllItem(m_forms.hList);
  FreeLogos();
  BlogSvcBlogList* list = model->GetBlogList();
  for (int i = 0; i < list->getBlogCount(); ++i) {
    BlogSvcBlogInfo* site = list->getBlogInfo(i);
    if (site == nullptr) continue;
    WmBitmap* icon = nullptr;
    for (const MyBlogSiteIcon& row : kMyBlogSiteIcons) {
      if (!SameId(site->getID(), row.id)) continue;
      // Turns the bitmap number into its slot: "picasa" has 18, which is entry 8 of kListBitmaps,
      // so the icon is m_bitmaps[8].
      for (int k = 0; k < MY_BLOG_BMP_COUNT; ++k)
        if (kListBitmaps[k] == row.bitmap) icon = m_bitmaps[k];
    }
    // Reached for a site that is not in the table, and also for a known one whose bitmap could not
    // be loaded.
    if (icon == nullptr) icon = SiteLogo(site, &m_logos);
    MCHAR* text[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    WmBitmap* normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    WmBitmap* selected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    // The icon looks the same on a focused row, while the preferred mark below has a bitmap for
    // each state.
    normal[0][0] = selected[0][0] = icon;
    text[0][1] = const_cast<WCHAR*>(site->getName());
    if (site->getPreferredFlag()) {
      normal[0][2] = m_bitmaps[0];
      selected[0][2] = m_bitmaps[1];
    }
    WsAddListExItem(m_forms.hList, text, normal, selected, 1, i);
    // GetSelectedItem reads this pointer back from the focused row.
    WsSetListExAppInfo(m_forms.hList, site, 1, i);
  }
  if (list->getBlogCount() > 0) WsSetListExFocusItem(m_forms.hList, 1, 0);
  // Loading can change the number of sites, so the upload key is set anew here.
  MyBlogEnableSoftkey(this, MAIN_SOFTKEY_BUTTON1, !IsUploading(model) && list->getBlogCount() > 0);
}

// The frame is shared by the screens: the site list's title and soft keys
// are set again each time it is drawn, as when it comes back on top.
BOOL MyBlogListView::Draw() {
  SetOwnFrame();
  return DrawFrame();
}

BOOL MyBlogListView::Show(BlogWinEffectType effect) {
  // The base class shows the window first, so the question opens over a visible list. Clearing the
  // flag before the check makes it run once for each selected account.
  const BOOL shown = CMyBlogView::Show(effect);
  if (m_bCheckOnShow) {
    m_bCheckOnShow = FALSE;
    CheckFirstUpdateBlog();
  }
  return shown;
}

void MyBlogListView::CheckFirstUpdateBlog() {
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr) return;
  BlogSvcBlogList* list = model->GetBlogList();
  // Just the first entry is looked at: an empty list, or a first site without the preferred flag,
  // brings up the question. The answer arrives in the controller's OnConfirmBoxSelect, or in
  // OnKeyPressed when OK is pressed.
  BlogSvcBlogInfo* first = list->getBlogCount() > 0 ? list->getBlogInfo(0) : nullptr;
  if (first != nullptr && first->getPreferredFlag()) return;
  ConfirmBox(MESSAGEBOX_ICON_DIALOG, RsrcLoadString(STR_MY_BLOG_YES),
             RsrcLoadString(STR_MY_BLOG_NO), nullptr, RsrcLoadString(STR_MY_BLOG_CHOOSE_SITES_NOW));
}

BlogSvcBlogInfo* MyBlogListView::GetSelectedItem() { return FocusedSite("MyBlogListView"); }

void MyBlogListView::OpenSiteSelection() {
  MyBlogUiModel* model = GetBlogModel();
  MyBlogAppController* c = GetBlogController();
  // Tested before the form is hidden; otherwise the list would vanish with no screen to follow it.
  if (model == nullptr || c == nullptr) return;
  blogwm::HideWindow(m_forms.hSimple);
  c->OnCommand(
      model->GetBlogList()->getDisclaimer() != 0 ? AppViewAddLists : AppViewDisclaimerAccept, 0, 0,
      nullptr);
}

void MyBlogListView::GoToViewerURL(BlogSvcBlogInfo* site) {
  if (site == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogListController:GoToViewerURL - pBlogInfo is NULL!!! \n");
    return;
  }
  // The site's id is all that this request carries; the model does the rest.
  if (GetBlogModel() != nullptr)
    GetBlogModel()->reqNetSvc(MY_BLOG_REQ_VIEW, site->getID(), nullptr, nullptr);
}

void MyBlogListView::Update(int code) {
  switch (code) {
    case MY_BLOG_UPDATE_LIST_UPDATED:
      LoadBlogList();
      Draw();
      // Calls the base class's Show on purpose of this path: a pending m_bCheckOnShow stays set,
      // since this class's own Show is bypassed.
      CMyBlogView::Show(MY_BLOG_EFFECT_NONE);
      break;
    case MY_BLOG_UPDATE_ACCOUNT_SELECTED:
      // Nothing is asked yet, as the list may not be on top; Show picks the flag up.
      m_bCheckOnShow = TRUE;
      break;
    default:
      CMyBlogView::Update(code);
      break;
  }
}

// ---- Site list controller ---------------------------------------------------------------------

MyBlogListController::MyBlogListController() {
  MapEvent(EV_KEY_PRESSED, &MyBlogListController::OnKeyPressed);
  MapEvent(EV_KEY_RELEASED, &MyBlogListController::OnKeyReleased);
  MapEvent(EV_NOTIFY, &MyBlogListController::OnNotify);
}

MyBlogListView* MyBlogListController::View() const {
  return static_cast<MyBlogListView*>(GetView());
}

void MyBlogListController::Upload() {
  MyBlogListView* v = View();
  // View and controller are used untested here. OnKeyPressed, which calls this, has already made
  // sure of both and of the enabled upload key.
  blogwm::HideWindow(v->GetWndHandle());
  v->GetBlogController()->OnCommand(AppViewUploadBlogList, 0, 0, nullptr);
}

BOOL MyBlogListController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogListView* v = View();
  if (v == nullptr || v->GetBlogController() == nullptr)
    return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  MyBlogAppController* c = v->GetBlogController();
  switch (pEvent->key.keyCode) {
    case VK_HP_CLEAR:
    case VK_HP_RIGHTEASY:
      // Closes this screen, so the view must not be used afterwards.
      c->OnCommand(AppDestroyView, 0, 1, nullptr);
      return TRUE;
    case VK_HP_ENTER:
      // With the slide not up the key is left to the log line and the next handler at the end.
      if (!SlideIsUp()) break;
      v->GoToViewerURL(v->GetSelectedItem());
      return TRUE;
    case VK_HP_OK:
      if (SlideIsUp()) {
        CMUiMainView* main = v->GetMainView();
        // An open question takes OK as its "Yes": the box is closed and the site selection opens,
        // just as in OnConfirmBoxSelect. Without a box, OK acts as the upload key.
        if (main != nullptr && main->GetConfirmBoxHandle() != -1) {
          main->DestroyConfirmBox();
          v->OpenSiteSelection();
          return TRUE;
        }
        if (!MyBlogIsSoftkeyEnabled(v, MAIN_SOFTKEY_BUTTON1)) return TRUE;
      }
      if (!MyBlogIsSoftkeyEnabled(v, MAIN_SOFTKEY_BUTTON1)) return TRUE;
      Upload();
      return TRUE;
    case VK_HP_BUTTON1:
      if (!MyBlogIsSoftkeyEnabled(v, MAIN_SOFTKEY_BUTTON1)) return TRUE;
      Upload();
      return TRUE;
    // Settings do not depend on the enabled state of a key, so they can be reached with an empty
    // list or during an upload.
    case VK_HP_BUTTON2:
      blogwm::HideWindow(v->GetWndHandle());
      c->OnCommand(AppViewSetting, 0, 0, nullptr);
      return TRUE;
    default:
      break;
  }
  // Unknown keys end here, as does ENTER with the slide not up.
  SysDebugPrintf(MY_BLOG_DBG,
                 "MyBlogListController:OnKeyPressed - unhandled OnKeyPressed nType - %d\n",
                 pEvent->key.keyCode);
  return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogListController::OnKeyReleased(WmEvent* pEvent) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogListController::OnKeyReleased - %d\n", pEvent->key.keyCode);
  return blogwm::CallNextKeyReleasedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogListController::OnNotify(WmEvent* pEvent) {
  MyBlogListView* v = View();
  switch (pEvent->notify.nType) {
    case LISTEX_NOTIFY_SELECTED_ITEM:
      // A row selected in the list opens the site in the same way as ENTER does.
      if (v != nullptr) v->GoToViewerURL(v->GetSelectedItem());
      return TRUE;
    case LISTEX_NOTIFY_FOCUSED_ITEM:
      return TRUE;
    default:
      return blogwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
  }
}

void MyBlogListController::OnConfirmBoxSelect(int action) {
  MyBlogListView* v = View();
  if (v == nullptr) return;
  // The box is closed for either answer, and before a new screen opens. Any button but the first
  // leaves the user on the list.
  v->DestroyConfirmBox();
  if (action == CM_CONFIRM_FIRST) v->OpenSiteSelection();
}

// ---- Preferred-site picker ----------------------------------------------------------------------

namespace {

// Ties a list type to its title string and frame style.
struct PickerRow {
  int type;
  int title;
  int style;
};
// The picker serves exactly these types: CreateWnd refuses a type without a row, so a new kind of
// list needs an entry here and a case in Select.
constexpr PickerRow kPickerRows[] = {
    {AppViewMyBlogs, STR_MY_BLOG_MY_SITES, MY_BLOG_FRAME_STYLE_SOFTKEYS},
    {AppViewLoginList, STR_MY_BLOG_LOG_IN_TITLE, MY_BLOG_FRAME_STYLE_PLAIN},
    {AppViewLogoutList, STR_MY_BLOG_LOG_OUT_TITLE, MY_BLOG_FRAME_STYLE_PLAIN},
    {AppViewUploadBlogList, STR_MY_BLOG_MY_SITES, MY_BLOG_FRAME_STYLE_PLAIN},
};

}  // namespace

MyBlogPreferredListView::MyBlogPreferredListView() : m_type(0) {}

CMUiEventController* MyBlogPreferredListView::CreateEventController() {
  return new MyBlogPreferredListController();
}

void MyBlogPreferredListView::SetOwnFrame() {
  for (const PickerRow& row : kPickerRows) {
    if (row.type != m_type) continue;
    MyBlogSetFrame(this, row.style, RsrcLoadString(row.title),
                   m_type == AppViewMyBlogs ? STR_MY_BLOG_EDIT : -1, -1);
    if (m_type == AppViewMyBlogs)
      MyBlogEnableSoftkey(this, MAIN_SOFTKEY_BUTTON1, !IsUploading(GetBlogModel()));
  }
}

BOOL MyBlogPreferredListView::CreateWnd(int listType) {
  // The type is looked up before anything is changed; an unknown one leaves m_type and the frame
  // as they were.
  const PickerRow* row = nullptr;
  for (const PickerRow& r : kPickerRows)
    if (r.type == listType) row = &r;
  if (row == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogPreferredListView::CreateWnd: list type %d\n", listType);
    return FALSE;
  }
  // Must come before SetOwnFrame, which finds title and style by m_type.
  m_type = listType;
  SetOwnFrame();
  if (!MakeListForms(this, GetEventController(), &m_forms, MY_BLOG_LIST_STYLE,
                     MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT, 3, "MyBlogPreferredListView"))
    return FALSE;
  blogwm::SetFocusWindow(m_forms.hList);
  // Draw also loads the rows, which is why no separate LoadBlogList call stands here.
  Draw();
  Show(MY_BLOG_EFFECT_SCREEN);
  return TRUE;
}

void MyBlogPreferredListView::LoadBlogList() {
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr || m_forms.hList == -1) return;
  WsDeleteListExAllItem(m_forms.hList);
  FreeLogos();
  BlogSvcBlogList* list = model->GetBlogList();
  // Counts list rows apart from site indexes, because sites without the flag are skipped. With
  // sites 0 and 2 preferred, they take rows 0 and 1.
  int row = 0;
  for (int i = 0; i < list->getBlogCount(); ++i) {
    BlogSvcBlogInfo* site = list->getBlogInfo(i);
    if (site == nullptr || !site->getPreferredFlag()) continue;
    MCHAR* text[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    WmBitmap* normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    // The picker shows the site's own logo for every row and has no use for the icon table. The
    // preferred mark is left out, as each site listed here is preferred.
    normal[0][0] = SiteLogo(site, &m_logos);
    text[0][1] = const_cast<WCHAR*>(site->getName());
    WsAddListExItem(m_forms.hList, text, normal, normal, 1, row);
    WsSetListExAppInfo(m_forms.hList, site, 1, row);
    ++row;
  }
  // Every load, and so every Draw, puts the focus back on the first row.
  if (row > 0) WsSetListExFocusItem(m_forms.hList, 1, 0);
}

BOOL MyBlogPreferredListView::Draw() {
  SetOwnFrame();
  // Loading on each draw brings in preferences changed on another screen while this one was
  // covered.
  LoadBlogList();
  return DrawFrame();
}

BOOL MyBlogPreferredListView::Show(BlogWinEffectType effect) { return CMyBlogView::Show(effect); }

BOOL MyBlogPreferredListView::CreateConfirmPopup(int stringId) {
  return CMyBlogView::CreateConfirmPopup(
      RsrcLoadString(stringId == 0 ? STR_MY_BLOG_LOGGING_OUT : stringId));
}

BlogSvcBlogInfo* MyBlogPreferredListView::GetSelectedItem() {
  return FocusedSite("MyBlogListView");
}

void MyBlogPreferredListView::Select(BlogSvcBlogInfo* site) {
  MyBlogUiModel* model = GetBlogModel();
  MyBlogAppController* c = GetBlogController();
  // GetSelectedItem gives null when no row has the focus, so an empty list ends here.
  if (site == nullptr || model == nullptr || c == nullptr) return;
  switch (m_type) {
    case AppViewLoginList:
      if (site->getLoginType() == BLOG_SVC_LOGIN_OAUTH) {
        // The browser login needs no screen of the client's own: a popup is put up and the request
        // sent. Other sites get the login screen, which is handed the site.
        CMyBlogView::CreateConfirmPopup(STR_MY_BLOG_OPENING_BROWSER);
        model->reqNetSvc(MY_BLOG_REQ_OAUTH_LOGIN, site->getID(), nullptr, nullptr);
      } else {
        c->OnCommand(AppViewLogin, 0, 0, site);
      }
      break;
    case AppViewLogoutList: {
      // The log-out title followed by "...".
      WCHAR text[MY_BLOG_FIELD_MAX + 4];
      MyBlogWcsncpy(text, RsrcLoadString(STR_MY_BLOG_LOG_OUT_TITLE), MY_BLOG_FIELD_MAX);
      // The buffer has four places beyond MY_BLOG_FIELD_MAX for the three dots and the terminator.
      // With a title of 7 characters the dots go to 7, 8 and 9 and the 0 to 10.
      const int n = MyBlogWcslen(text);
      for (int i = 0; i < 3; ++i) text[n + i] = '.';
      text[n + 3] = 0;
      // The waiting box appears if this view is on top; the request below is sent either way.
      // Update closes the box when the result arrives.
      if (IsTopView("CreateConfirmPopup"))
        ConfirmBox(MESSAGEBOX_ICON_WAITING, nullptr, nullptr, nullptr, text);
      model->reqNetSvc(MY_BLOG_REQ_LOGOUT, site->getID(), nullptr, nullptr);
      break;
    }
    case AppViewUploadBlogList:
      // Here the editor is the argument of a launch request rather than the command itself, and
      // the site goes along with it.
      c->OnCommand(AppLaunchRequest, AppViewUploadEditor, 0, site);
      break;
    default:
      break;
  }
}

void MyBlogPreferredListView::Update(int code) {
  switch (code) {
    case NetEvtOtherAppIsUsingProto:
      if (GetBlogController() != nullptr)
        GetBlogController()->OnCommand(AppViewAppSelectPopup, 0, 0, nullptr);
      break;
    case NetEvtLoginSuccess:
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogPreferredListView::Update : NetEvtLoginSuccess\n");
      break;
    case NetEvtLogoutSuccess:
      // The waiting box from Select has to go before the result message takes its place.
      DestroyConfirmBox();
      CreateMsgPopup(STR_MY_BLOG_LOGGED_OUT, 0, MESSAGEBOX_ICON_CONFIRM);
      break;
    case MY_BLOG_UPDATE_LIST_UPDATED:
      // Draw reloads the rows, so this is enough to show the new list.
      Draw();
      break;
    case NetEvtUnKnownErrorAlike:
      // The waiting box is closed without a message from this screen.
      DestroyConfirmBox();
      break;
    case NetEvtConnectFail:
      // As with the log-out result, the waiting box goes first and the warning follows.
      DestroyConfirmBox();
      WarnFailure(STR_MY_BLOG_CONNECT_FAILED);
      break;
    case NetEvtReqTimeOut:
      DestroyConfirmBox();
      Warn(STR_MY_BLOG_TIMEOUT);
      break;
    default:
      CMyBlogView::Update(code);
      break;
  }
}

// ---- Picker controller -------------------------------------------------------------------------

MyBlogPreferredListController::MyBlogPreferredListController() {
  MapEvent(EV_KEY_PRESSED, &MyBlogPreferredListController::OnKeyPressed);
  MapEvent(EV_NOTIFY, &MyBlogPreferredListController::OnNotify);
}

MyBlogPreferredListView* MyBlogPreferredListController::View() const {
  return static_cast<MyBlogPreferredListView*>(GetView());
}

BOOL MyBlogPreferredListController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogPreferredListView* v = View();
  if (v == nullptr || v->GetBlogController() == nullptr)
    return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  MyBlogAppController* c = v->GetBlogController();
  switch (pEvent->key.keyCode) {
    case VK_HP_CLEAR:
    case VK_HP_RIGHTEASY:
      blogwm::HideWindow(v->GetWndHandle());
      c->OnCommand(AppDestroyView, 0, 1, nullptr);
      return TRUE;
    case VK_HP_ENTER:
      // As in the site list, ENTER counts with the slide up and otherwise goes on to the next
      // handler.
      if (!SlideIsUp()) break;
      v->Select(v->GetSelectedItem());
      return TRUE;
    case VK_HP_OK:
      // In the login, log-out and upload lists OK is swallowed here; their rows are chosen by
      // ENTER or by the list's own notice.
      if (v->GetListType() != AppViewMyBlogs) return TRUE;
      if (SlideIsUp()) {
        CMUiMainView* main = v->GetMainView();
        // An open box stands for a running request, which is cancelled before OK goes on as the
        // Edit key.
        if (main != nullptr && main->GetConfirmBoxHandle() != -1 && v->GetBlogModel() != nullptr)
          v->GetBlogModel()->cancelNetSvc();
        if (!MyBlogIsSoftkeyEnabled(v, MAIN_SOFTKEY_BUTTON1)) return TRUE;
      }
      [[fallthrough]];
    case VK_HP_BUTTON1:
      // Soft key 1 enters at this case, so type and enabled state are tested here too. The key is
      // dimmed during an upload, which keeps the preferred sites from being edited then.
      if (v->GetListType() != AppViewMyBlogs || !MyBlogIsSoftkeyEnabled(v, MAIN_SOFTKEY_BUTTON1))
        return TRUE;
      blogwm::HideWindow(v->GetWndHandle());
      c->OnCommand(AppViewAddLists, 0, 0, nullptr);
      return TRUE;
    default:
      break;
  }
  SysDebugPrintf(MY_BLOG_DBG,
                 "MyBlogPreferredListController:OnKeyPressed - unhandled OnKeyPressed nType - %d\n",
                 pEvent->key.keyCode);
  return blogwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogPreferredListController::OnNotify(WmEvent* pEvent) {
  MyBlogPreferredListView* v = View();
  // Without a view the notice is passed on to the next handler instead.
  if (pEvent->notify.nType == LISTEX_NOTIFY_SELECTED_ITEM && v != nullptr) {
    v->Select(v->GetSelectedItem());
    return TRUE;
  }
  if (pEvent->notify.nType == LISTEX_NOTIFY_FOCUSED_ITEM) return TRUE;
  return blogwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
}

void MyBlogPreferredListController::OnConfirmBoxSelect(int action) {
  MyBlogPreferredListView* v = View();
  if (v == nullptr) return;
  // The first button cancels the running request. The box is closed afterwards whatever the button
  // was.
  if (action == CM_CONFIRM_FIRST && v->GetBlogModel() != nullptr) v->GetBlogModel()->cancelNetSvc();
  v->DestroyConfirmBox();
}
