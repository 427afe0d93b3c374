// The upload editor (MyBlogUploadEditorView.h).
//
// Relies on the widget library's simple form, label, Flash window, lists,
// popup and edit field, the resource manager's strings and bitmaps, the NV
// manager's theme item, the media explorer, the file manager, the key
// codes, the upload data file and the blog view base.
#include "MyBlogUploadEditorView.h"

#include <cstdio>
#include <cstring>

#include "DevFlip.h"
#include "DevKeypad.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "MyBlogAppController.h"
#include "MyBlogFlashUtil.h"
#include "MyBlogListView.h"
#include "MyBlogLoginView.h"
#include "MyBlogMainView.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenWm.h"
#include "MyBlogUiModel.h"
#include "MyBlogUploadDataFile.h"
#include "MyBlogUtil.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "SysConfig.h"
#include "WsLabelCIF.h"
#include "WsListExCIF.h"
#include "WsMenuBoxCIF.h"
#include "WsPopupCIF.h"
#include "WsSimpleCIF.h"
#include "mxsvc/MxSvcExplorer.h"

namespace {

constexpr int kEditorStyle = 0x4000C0;
// Draw uses this style while the album or sub-blog list is up and passes that list's title id with
// it; the plain editor gets kEditorStyle and title id 0. The two values differ in the lowest bit.
constexpr int kEditorListStyle = 0x4000C1;
constexpr int kEditorFlashStyle = 33;
constexpr int kInlineEditStyle = 0x1001000;
constexpr int kAlbumPopupStyle = 0x8004;
constexpr int kAlbumFieldStyle = 0x801000;
constexpr UINT16 kNotifyHorizontal = 0x0303;

constexpr INT32 kStrAddButton = MyBlogStr(354);
constexpr INT32 kStrTitleRow = MyBlogSysStr(237);
constexpr INT32 kStrBlogRow = MyBlogStr(18);
constexpr INT32 kStrNoteRow = MyBlogSysStr(946);
constexpr INT32 kStrPrivacyRow = MyBlogStr(347);
constexpr INT32 kStrPrivacyOn = MyBlogStr(349);
constexpr INT32 kStrPrivacyOff = MyBlogStr(348);
constexpr INT32 kStrAlbumRow = MyBlogSysStr(851);
constexpr INT32 kStrTagRow = MyBlogStr(334);
constexpr INT32 kStrSave = MyBlogSysStr(168);
constexpr INT32 kStrSend = MyBlogStr(403);
constexpr INT32 kStrSelect = MyBlogSysStr(186);
constexpr INT32 kStrNewAlbum = MyBlogSysStr(155);
constexpr INT32 kStrTenFiles = MyBlogStr(385);
constexpr INT32 kStrOAuthWait = MyBlogStr(383);
constexpr INT32 kStrWaitDefault = MyBlogSysStr(352);
constexpr INT32 kStrPopupOk = MyBlogSysStr(72);
constexpr INT32 kStrPopupCancel = MyBlogSysStr(73);
constexpr INT32 kStrOptions = MyBlogSysStr(1441);

// CreateEdit and SaveEdit size one buffer for all three text rows by this value, so it must not
// fall below kFieldInputMax.
constexpr int kNoteInputMax = 100;   // characters of the text row in both editors
// SetNewAlbumName writes its terminator at this index of m_newAlbumName, so the value must stay
// within that array.
constexpr int kFieldInputMax = 50;   // of the title and tags rows and the album name
constexpr int kFlashTextMax = 600;   // bytes of a composed answer or file name
// Used halved as a count of two-byte units: 400 bytes give 200 units, which hold 199 characters
// and the terminator.
constexpr int kListNameBytes = 400;  // bytes of a list item's name
// A UCS-2 unit takes at most three bytes in UTF-8, so the longest list name (199 characters) needs
// 597 bytes plus the terminator and fits.
constexpr int kNameUtf8Bytes = 604;  // bytes of a name handed on as UTF-8
constexpr int kExplorerFilterWords = 19;
constexpr int kExplorerOptionBytes = 72;

// A UCS-2 copy of UTF-8 text, at most max characters.
void EditorWiden(const char* s, WCHAR* out, int max) {
  // Ended first, so that a failed conversion leaves an empty string and not old stack contents.
  // The out buffer must hold max + 1 units.
  out[0] = 0;
  WCHAR* w = MyBlogConvert2PCode(s != nullptr ? s : "");
  if (w == nullptr) return;
  MyBlogWcsncpy(out, w, max);
  // The converter hands back a heap block that belongs to this function; the text has been copied
  // out by now.
  MemFree(w);
}

// Appends src (UCS-2) to dst of cap units.
void Append(WCHAR* dst, int cap, const WCHAR* src) {
  // Here cap counts characters without the terminator, so dst needs cap + 1 units. With "sT="
  // already in a text of cap 200, at most 197 more characters are taken; the rest of src is
  // dropped. A NULL src, such as a string that did not load, adds nothing.
  const int n = MyBlogWcslen(dst);
  if (n < cap && src != nullptr) MyBlogWcsncpy(dst + n, src, cap - n);
}
void AppendAscii(WCHAR* dst, int cap, const char* src) {
  WCHAR w[kFlashTextMax + 1];
  EditorWiden(src, w, kFlashTextMax);
  Append(dst, cap, w);
}

// The arguments of a movie request (8-bit strings).
const char* Arg(const WsFlashEvent* ev, ULONG i) {
  // The event carries the argument count in param1 and the vector in pParam3. A missing vector and
  // an index past the end both come out as NULL, so callers need a single test.
  char** args = static_cast<char**>(ev->pParam3);
  return args != nullptr && i < ev->param1 ? args[i] : nullptr;
}

// The value of `name` in any argument from the parameter text on.
BOOL ArgValue(const WsFlashEvent* ev, const char* name, char* out, int size) {
  char pattern[MY_BLOG_FLASH_PARSE_KEY_MAX];
  std::snprintf(pattern, sizeof pattern, "%s=", name);
  // Argument 1 is the row type, so the search starts at 2. An argument counts only if it contains
  // "name=" and also parses; otherwise the next one is tried.
  for (ULONG i = 2; i < ev->param1; ++i) {
    const char* a = Arg(ev, i);
    if (a != nullptr && std::strstr(a, pattern) != nullptr &&
        MyBlogGetFlashParsingItem(a, name, out, size))
      return TRUE;
  }
  return FALSE;
}

// A plain substring test that respects case: "LabelAlbumText" is found anywhere inside an
// argument, whatever parameter name stands before it.
BOOL ArgHasValue(const WsFlashEvent* ev, const char* value) {
  for (ULONG i = 2; i < ev->param1; ++i) {
    const char* a = Arg(ev, i);
    if (a != nullptr && std::strstr(a, value) != nullptr) return TRUE;
  }
  return FALSE;
}

// Compares whole keys without regard to ASCII case. "labeltagtext" matches "LabelTagText", while
// "LabelTag" does not, because the loop ends with characters of the name left over. A NULL key
// matches nothing; name must not be NULL.
BOOL KeyIs(const char* key, const char* name) {
  if (key == nullptr) return FALSE;
  for (; *key != 0 && *name != 0; ++key, ++name) {
    const char a = *key >= 'A' && *key <= 'Z' ? (char)(*key - 'A' + 'a') : *key;
    const char b = *name >= 'A' && *name <= 'Z' ? (char)(*name - 'A' + 'a') : *name;
    if (a != b) return FALSE;
  }
  return *key == 0 && *name == 0;
}

// The row key of an inline edit type.
const char* EditKey(signed char type) {
  switch (type) {
    case MY_BLOG_EDIT_TITLE:
      return MY_BLOG_KEY_TITLE;
    case MY_BLOG_EDIT_TEXT:
      return MY_BLOG_KEY_NOTE;
    case MY_BLOG_EDIT_TAGS:
      return MY_BLOG_KEY_TAG;
    default:
      return nullptr;
  }
}

// Leading and trailing blanks cut off in place.
void Trim(WCHAR* s) {
  // The tail is cut first, so a text of blanks alone is already empty when the leading blanks are
  // counted. For " ab " n drops from 4 to 3, lead is 1, and 3 units move down: the two letters and
  // the terminator. The ranges overlap, hence memmove.
  int n = MyBlogWcslen(s);
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) s[--n] = 0;
  int lead = 0;
  while (s[lead] == ' ' || s[lead] == '\t') ++lead;
  if (lead > 0) std::memmove(s, s + lead, (size_t)(n - lead + 1) * sizeof(WCHAR));
}

// The radio-marked item of a list, else the focused one; -1 for none.
int ChosenItem(HWIN hList) {
  // The radio mark wins over the focus, so moving the focus through the list without marking
  // another item does not change the choice. An invalid or empty list gives -1, which callers
  // treat as nothing chosen.
  if (!blogscr::IsWindowValid(hList) || WsGetListExAllItemCount(hList) <= 0) return -1;
  int index[4] = {-1, -1, -1, -1};
  WsGetListExSelectedRadioBoxItem(hList, index);
  if (index[0] >= 0) return index[0];
  // Reset so that a focus query which writes nothing still ends in -1.
  index[0] = -1;
  WsGetListExFocusedItem(hList, index);
  return index[0];
}

// A one-column item with the text.
void AddListItem(HWIN hList, WCHAR* text) {
  MCHAR* cells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  cells[0][0] = text;
  // The current item count serves as the insert position, so the new item goes to the end.
  // ChooseAlbum depends on this to tell typed albums from known ones.
  WsAddListExItem(hList, cells, nullptr, nullptr, 1, WsGetListExAllItemCount(hList));
}

// Setting the handle to -1 is what the rest of the view reads as "closed": Draw, SetSoftkey and
// SetFocusWin work out the screen's state from which handles are valid.
void DestroyIfLive(HWIN* h) {
  blogscr::DestroyWindow(*h);
  *h = -1;
}

}  // namespace

// Every window handle starts at -1, so the destructor and the close methods can run even if
// CreateWnd was never called or gave up half way.
MyBlogUploadEditorView::MyBlogUploadEditorView()
    : m_site(nullptr),
      m_mode(EDITOR_NORMAL),
      m_hTitle(-1),
      m_pendingReq(0),
      m_hForm(-1),
      m_hInner(-1),
      m_hFlashBox(-1),
      m_hFlash(-1),
      m_hAlbumFrame(-1),
      m_hAlbumList(-1),
      m_hAlbumPopup(-1),
      m_hAlbumField(-1),
      m_newAlbum(0),
      m_hEdit(-1),
      m_hMenu(-1),
      m_hSubMenu(-1),
      m_editType(MY_BLOG_EDIT_NONE),
      m_newAlbumName(),
      m_hBlogFrame(-1),
      m_hBlogList(-1),
      m_title(),
      m_text(),
      m_tags(),
      m_privacy(0),
      m_pTitleImage(nullptr),
      m_pBackground(nullptr),
      m_files() {}

// The message and confirm boxes belong to the main view and would otherwise outlast this screen,
// so they are taken down first.
MyBlogUploadEditorView::~MyBlogUploadEditorView() {
  CMUiMainView* main = GetMainView();
  if (main != nullptr) {
    main->DestroyMessageBox();
    main->DestroyConfirmBox();
  }
  // The windows go before the bitmaps, because the form and the title label were given those
  // bitmaps to show. The two bitmaps come from different sources and need different calls to free
  // them.
  MyBlogUploadEditorView::DestroyWnd();
  if (m_pTitleImage != nullptr) _WmFreeBitmap(m_pTitleImage);
  m_pTitleImage = nullptr;
  if (m_pBackground != nullptr) RsrcFreeBitmap(m_pBackground);
  m_pBackground = nullptr;
  m_files.Clear();
}

// The parent's window, not this view's own form. The title, the soft keys and the popup hang on
// it. Without a parent the result is -1.
HWIN MyBlogUploadEditorView::Frame() const {
  return GetParentWnd() != nullptr ? GetParentWnd()->GetWndHandle() : -1;
}

CMUiEventController* MyBlogUploadEditorView::CreateEventController() {
  return new MyBlogUploadEditorController();
}

// Without a site or item record a zeroed item stands in. Its letters are 0 and not 'f', so by the
// header's rule its rows count as shown. It is static because a reference to it is returned.
const BlogSvcItem& MyBlogUploadEditorView::Rules() const {
  static const BlogSvcItem kNone{};
  return m_site != nullptr && m_site->getItem() != nullptr ? *m_site->getItem() : kNone;
}

// The site record is borrowed: the view does not free it, but writes the chosen album and sub-blog
// into it, so it must outlive the screen. On a FALSE return the windows made so far stay in their
// members until DestroyWnd clears them.
BOOL MyBlogUploadEditorView::CreateWnd(int mode, void* site) {
  m_site = static_cast<BlogSvcBlogInfo*>(site);
  m_mode = mode;
  MyBlogUiModel* model = GetBlogModel();
  // Sets the letter mode that the first inline field will start with. CreateEdit reads it from the
  // model and SaveEdit writes the user's last mode back.
  if (model != nullptr) model->SetEditFieldLetterMode(1);
  const HWIN frame = Frame();
  blogscr::SetFrame(frame, kEditorStyle, 0);
  MyBlogUploadEditorController* c =
      static_cast<MyBlogUploadEditorController*>(GetEventController());
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  const int form = FORM_MY_BLOG_UPLOAD_EDITOR;
  m_hForm = WsCreateSimpleForm(frame, MID_MY_BLOG, form, 0, map);
  m_hInner =
      blogscr::IsWindowValid(m_hForm) ? WsCreateSimpleForm(m_hForm, MID_MY_BLOG, form, 1, map) : -1;
  // This one test covers both forms, since m_hInner is -1 when m_hForm could not be made. The
  // Flash window and its container are tested the same way further down.
  if (!blogscr::IsWindowValid(m_hInner)) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadEditorView::CreateWnd: WsCreateSimple() is failed!\n");
    return FALSE;
  }
  SetWndHandle(m_hForm);
  m_hTitle = WsCreateLabelForm(m_hInner, 0, MID_MY_BLOG, form, 1, map);
  if (!blogscr::IsWindowValid(m_hTitle)) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogUploadEditorView::CreateWnd: WsCreateLabelForm() is failed!\n");
    return FALSE;
  }
  WsSetLabelAutoWrap(m_hTitle, TRUE);
  WsSetLabelAlign(m_hTitle, (WsLabelAlignStyle)2, (WsLabelAlignStyle)32);
  if (m_site != nullptr) {
    // A missing picture is only logged; PlaceTitleImage then leaves the strip without one and the
    // screen still opens.
    m_pTitleImage = BlogSvcGetBlogTitleImage(m_site->getTitleImagePath(), MY_BLOG_TITLE_IMAGE_W,
                                             MY_BLOG_TITLE_IMAGE_H);
    if (m_pTitleImage == nullptr)
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadEditorView::CreateWnd : no title image (%s)\n",
                     m_site->getTitleImagePath());
  }
  m_hFlashBox = WsCreateSimpleForm(m_hForm, MID_MY_BLOG, form, 4, map);
  m_hFlash =
      blogscr::IsWindowValid(m_hFlashBox)
          ? WsCreateFlashForm(m_hFlashBox, (WsFlashStyle)kEditorFlashStyle, MID_MY_BLOG, form, 5,
                              const_cast<char*>(MY_BLOG_FLASH_SET_DLG), nullptr, map)
          : -1;
  if (!blogscr::IsWindowValid(m_hFlash)) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogUploadEditorView::CreateWnd: WsCreateFlashForm() is failed!\n");
    return FALSE;
  }
  if (c != nullptr) {
    for (HWIN h : {m_hForm, m_hInner, m_hFlashBox, m_hFlash}) c->BindWindow(h);
  }
  // The title strip and the Flash container show the screen's ground.
  blogscr::SetWindowBgOpacityLevel(m_hInner, 0);
  blogscr::SetWindowBgOpacityLevel(m_hFlashBox, 0);
  // The movie gets its rows and their values through this callback, so it is set before the movie
  // is played.
  WsSetFlashEventCallback(
      m_hFlash, reinterpret_cast<void*>(&MyBlogUploadEditorController::UploadFlashDlgCallback));
  SetSoftkey();
  blogscr::SetFocusWindow(m_hFlash);
  Draw();
  Show(MY_BLOG_EFFECT_SCREEN);
  WsPlayFlashByShowFlag(m_hFlash, FALSE);
  // The controller keeps its own copy of the handle and uses it to move the movie's focus on the
  // up and down keys.
  if (c != nullptr) c->SetFlashHandle(m_hFlash);
  // Asked for once the editor is already on display; a missing account does not make the creation
  // fail.
  if (BlogSvcGetAccountHandle() == -1) BlogShowSelectAccount();
  return TRUE;
}

BOOL MyBlogUploadEditorView::DestroyWnd() {
  // The input menus hang on the main view's window, not on this screen's,
  // and carry this screen's event map: they go with the screen.
  CloseInputMenus();
  // Children come before the windows they stand in: edit field before movie, album field before
  // popup, lists before their frames, and the outer form last. The text of an open inline field is
  // not saved on this way; a caller that wants it kept must call SaveEdit beforehand.
  for (HWIN* h :
       {&m_hEdit, &m_hAlbumField, &m_hAlbumPopup, &m_hAlbumList, &m_hAlbumFrame, &m_hBlogList,
        &m_hBlogFrame, &m_hFlash, &m_hFlashBox, &m_hTitle, &m_hInner, &m_hForm})
    DestroyIfLive(h);
  m_editType = MY_BLOG_EDIT_NONE;
  SetWndHandle(-1);
  return TRUE;
}

// ---- Drawing
// -------------------------------------------------------------------------------------

void MyBlogUploadEditorView::LoadBackground() {
  if (m_pBackground != nullptr) RsrcFreeBitmap(m_pBackground);
  m_pBackground = nullptr;
  // Themes 4 and 5 have one picture for the open slide and another for the closed one; theme 4
  // loads 22 when open and 21 when closed. The choice can therefore change with every turn of the
  // device, which is why Draw loads the picture anew each time.
  const BOOL open = blogscr::SlideIsOpen();
  switch (NvGetInt(NV_SI_MY_THEME_STYLE)) {
    case 0:
      m_pBackground = RsrcLoadSysBitmap(603);
      break;
    case 1:
      m_pBackground = RsrcLoadSysBitmap(604);
      break;
    case 4:
      m_pBackground = RsrcLoadBitmap(MY_BLOG_RBM_FILE, open ? 22 : 21);
      break;
    case 5:
      m_pBackground = RsrcLoadBitmap(MY_BLOG_RBM_FILE, open ? 24 : 23);
      break;
    default:
      m_pBackground = RsrcLoadSysBitmap(481);
      break;
  }
  if (!blogscr::IsWindowValid(m_hForm)) return;
  // Without the theme's picture the screen has the client's plain ground.
  MyBlogPaintGround(m_hForm);
  if (m_pBackground == nullptr) return;
  WmPoint origin = {0, 0};
  WsSetSimpleBitmap(m_hForm, &origin, m_pBackground);
}

void MyBlogUploadEditorView::PlaceTitleImage() {
  if (m_pTitleImage == nullptr || !blogscr::IsWindowValid(m_hTitle)) return;
  WmPoint pt;
  // Centres the picture on x = 160 with the slide open and on x = 120 with it closed. A picture
  // 100 wide starts at 110 or at 70.
  pt.x = (blogscr::SlideIsOpen() ? 160 : 120) - m_pTitleImage->rectW / 2;
  pt.y = 8;
  WsSetLabelBitmap(m_hTitle, &pt, m_pTitleImage);
}

// The windows are tested from the topmost down: album list, sub-blog list, inline field, bare
// editor. The first one that is open decides the labels, so call this after a handle has changed.
void MyBlogUploadEditorView::SetSoftkey() {
  const HWIN frame = Frame();
  if (!blogscr::IsWindowValid(frame)) return;
  const INT32 send = m_mode == EDITOR_RESV ? kStrSave : kStrSend;
  if (blogscr::IsWindowValid(m_hAlbumList)) {
    // The second key appears only where the site lets albums be created. OnKeyPressed checks the
    // same letter again before it opens the name popup.
    const BOOL creatable = MyBlogAlbumIsCreatable(Rules().album.generatable);
    blogscr::SetSoftKeys(frame, creatable ? MY_BLOG_SOFTKEYS_TWO : MY_BLOG_SOFTKEYS_ONE, kStrSelect,
                         creatable ? kStrNewAlbum : 0);
    return;
  }
  if (blogscr::IsWindowValid(m_hBlogList)) {
    blogscr::SetSoftKeys(frame, MY_BLOG_SOFTKEYS_ONE, kStrSelect, 0);
    return;
  }
  if (blogscr::IsWindowValid(m_hEdit)) {
    blogscr::SetSoftKeys(frame, MY_BLOG_SOFTKEYS_TWO, send, kStrOptions);
  } else {
    blogscr::SetSoftKeys(frame, MY_BLOG_SOFTKEYS_ONE, send, 0);
    MyBlogUiModel* model = GetBlogModel();
    // SoftKey1 reads this state before it calls SendPost, so the disabled key holds back the OK
    // key as well.
    if (model != nullptr && model->isUploadingNow())
      blogscr::EnableSoftKey(frame, MY_BLOG_SOFTKEY_1, FALSE);
  }
}

void MyBlogUploadEditorView::SetFocusWin() {
  // The name popup lies over the album list, so while it is open its field takes the focus in
  // place of the list.
  const HWIN albums = blogscr::IsWindowValid(m_hAlbumPopup) ? m_hAlbumField : m_hAlbumList;
  // Ordered from the topmost window down: the language menu before the input menu, and that before
  // the field they serve. The movie gets the focus only when none of these is open.
  for (HWIN h : {albums, m_hBlogList, m_hSubMenu, m_hMenu, m_hEdit}) {
    if (blogscr::IsWindowValid(h)) {
      blogscr::SetFocusWindow(h);
      return;
    }
  }
  if (!blogscr::IsWindowValid(m_hFlash)) return;
  blogscr::SetShowState(m_hFlash, WINDOW_STATE_HIDE);
  blogscr::SetFocusWindow(m_hFlash);
  blogscr::SetShowState(m_hFlash, WINDOW_STATE_SHOW);
}

// Rebuilds the frame style, title, ground, soft keys and focus from the handles that are valid at
// this moment. Callers open or close windows first and draw afterwards; there is no separate
// screen state to keep in step.
BOOL MyBlogUploadEditorView::Draw() {
  const HWIN frame = Frame();
  if (!blogscr::IsWindowValid(frame)) return FALSE;
  const BOOL list = blogscr::IsWindowValid(m_hAlbumList) || blogscr::IsWindowValid(m_hBlogList);
  blogscr::SetFrame(frame, list ? kEditorListStyle : kEditorStyle,
                    blogscr::IsWindowValid(m_hAlbumList)  ? kStrAlbumRow
                    : blogscr::IsWindowValid(m_hBlogList) ? kStrBlogRow
                                                          : 0);
  SetShowState(WINDOW_STATE_SHOW);
  LoadBackground();
  PlaceTitleImage();
  SetSoftkey();
  CMUiMainView* main = GetMainView();
  const BOOL boxShown =
      main != nullptr && (main->GetConfirmBoxHandle() != -1 || main->GetMessageBoxHandle() != -1);
  // While a message or confirm box is up the focus stays with it. Code that wants the focus back
  // on the editor must close the box before it draws.
  if (!boxShown) SetFocusWin();
  return blogscr::DrawWindow(frame, TRUE);
}

BOOL MyBlogUploadEditorView::IsTop() {
  MyBlogAppController* app = GetBlogController();
  return app != nullptr && app->GetTopViewHandler() == this;
}

void MyBlogUploadEditorView::Redraw() {
  // Network answers can arrive while another view covers this one. Drawing is then skipped, and
  // the changed handles take effect at the next Draw.
  if (!IsTop()) return;
  Draw();
  Show(MY_BLOG_EFFECT_NONE);
}

void MyBlogUploadEditorView::CloseWaitingBox() {
  CMUiMainView* main = GetMainView();
  if (main != nullptr) main->DestroyConfirmBox();
}

// ---- Popups ------------------------------------------------------------------------------------

BOOL MyBlogUploadEditorView::CreateConfirmPopup(int stringId) {
  // Id 0 stands for the general waiting text, so callers without a special message pass 0.
  return CMyBlogView::CreateConfirmPopup(
      RsrcLoadString(stringId != 0 ? stringId : kStrWaitDefault));
}

BOOL MyBlogUploadEditorView::CreateMsgPopup(int stringId, int param, WsMessageBoxIconStyle style) {
  // Nothing is shown, and the model is not marked, while another view is on top.
  if (!IsTopView("CreateMsgPopup")) return FALSE;
  MessageBox(style, nullptr, RsrcLoadString(stringId), param);
  if (GetBlogModel() != nullptr) GetBlogModel()->SetMsgBoxExist(TRUE);
  return TRUE;
}

BOOL MyBlogUploadEditorView::CreateMsgPopup(WCHAR* text, int param, WsMessageBoxIconStyle style) {
  // Marked as shown like the string form, so that a later failure (the
  // cancel that follows a refused upload among them) does not replace it.
  return CMyBlogView::CreateMsgPopup(text, param, style);
}

// ---- Site record
// ---------------------------------------------------------------------------------

void MyBlogUploadEditorView::SetAlbumID(const WCHAR* id) {
  // The setters write straight into the site record, and saveUploadData reads the names back from
  // there. A NULL leaves the earlier value in place.
  if (m_site != nullptr && id != nullptr) m_site->setAlbumID(id);
}
void MyBlogUploadEditorView::SetLastAlbumName(const WCHAR* name) {
  if (m_site != nullptr && name != nullptr) m_site->setAlbumName(name);
}
void MyBlogUploadEditorView::SetSubBlogID(const WCHAR* id) {
  if (m_site != nullptr && id != nullptr) m_site->setSubBlogID(id);
}
void MyBlogUploadEditorView::SetLastSubBlogName(const WCHAR* name) {
  if (m_site != nullptr && name != nullptr) m_site->setSubBlogName(name);
}

// ---- Files
// ----------------------------------------------------------------------------------------

void MyBlogUploadEditorView::updateFlash(char* path) {
  if (path == nullptr) return;
  char name[kFlashTextMax];
  // The name is copied out before Attach, because Attach takes the path over and frees it when the
  // table is full or memory is short. The path must therefore be a heap block, and the caller must
  // not use it after this call.
  MyBlogStrCopy(name, sizeof name, MyBlogFileNameOf(path));
  const char* key = m_files.Attach(path);  // the table owns the path now
  if (key == nullptr) return;
  // The prefix "lT=" and a name of at most 599 bytes need 603 bytes with the terminator, which
  // fits the 608 here.
  char lT[kFlashTextMax + 8];
  std::snprintf(lT, sizeof lT, "lT=%s", name);
  // Describes the new file row to the movie. The key goes along with type "208", the same type
  // under which Tap later receives the row's delete request and finds the file again by its key.
  const char* texts[6] = {"208", key, "lUK=LabelAddtext", "sT=", lT, "bType=3"};
  WCHAR wide[6][kFlashTextMax + 8];
  MCHAR* argv[6];
  for (int i = 0; i < 6; ++i) {
    EditorWiden(texts[i], wide[i], kFlashTextMax + 7);
    argv[i] = wide[i];
  }
  char event[] = "settingInsert";
  WsSendFlashEventEx(m_hFlash, event, 6, argv, FALSE);
}

void MyBlogUploadEditorView::AddResvFileToFlash() {
  // Does nothing for an ordinary post, since only a reserved one brings files from earlier.
  if (m_mode != EDITOR_RESV || GetBlogModel() == nullptr) return;
  UploadData* resv = GetBlogModel()->GetUploadResvData();
  if (resv == nullptr) return;
  for (int i = 0; i < resv->GetFileCount(); ++i) {
    const char* p = resv->GetFilePath(i);
    const size_t n = std::strlen(p);
    // The table takes over and later frees each path it is given, while the reserved record keeps
    // its own, so every path is copied. If memory runs out, the rest of the files are left out.
    char* copy = static_cast<char*>(MemAlloc(n + 1));
    if (copy == nullptr) return;
    std::memcpy(copy, p, n + 1);
    updateFlash(copy);
  }
}

BOOL MyBlogUploadEditorView::OpenExplorer() {
  if (m_site == nullptr) return FALSE;
  const BOOL photos = m_site->getIsPhotoAvailable();
  const BOOL videos = m_site->getIsVideoAvailable();
  if (!photos && !videos) return FALSE;
  // The folder and the two filter flags follow the same pair of site settings: photos and videos
  // together open "/Media", one kind alone opens its own subfolder, and neither means the explorer
  // is not opened.
  const char* folder = photos && videos ? "/Media" : photos ? "/Media/Images" : "/Media/Videos";
  MyBlogUiModel* model = GetBlogModel();
  // The model remembers a single explorer instance, so a running one is closed before its handle
  // is replaced.
  if (model != nullptr && model->GetMxInst() != -1) {
    MxSvcCloseFileExplorer(model->GetMxInst());
    model->SetMxInst(-1);
  }
  UINT16 filter[kExplorerFilterWords] = {};
  filter[2] = photos ? 1 : 0;
  filter[3] = videos ? 1 : 0;
  UINT8 options[kExplorerOptionBytes] = {};
  options[0] = 18;
  const UINT16 word1 = 8, word7 = 1;
  // The options are a plain byte array; memcpy puts the 16-bit words at byte offsets 2 and 14
  // without a cast to another type.
  std::memcpy(options + 2, &word1, sizeof word1);
  std::memcpy(options + 14, &word7, sizeof word7);
  char start[MY_BLOG_PATH_MAX] = {0};
  MyBlogStrCopy(start, sizeof start, folder);
  const INT32 inst = MxSvcOpenFileExplorer(INVALID_HOBJ, 1, start, 0, filter, 0, options);
  // A failed opening stores -1, the same value that marks no instance, so nothing is closed by
  // mistake next time.
  if (model != nullptr) model->SetMxInst(inst);
  return inst != -1;
}

// ---- The movie
// ------------------------------------------------------------------------------------

BOOL MyBlogUploadEditorView::AnswerRows(WsFlashEvent* ev) {
  char rows[MY_BLOG_EDITOR_ROW_TEXT_MAX];
  MyBlogEditorRowList(Rules(), rows, sizeof rows);
  WCHAR wide[MY_BLOG_FLASH_ANSWER_MAX + 1];
  // The answer is cut at 200 characters. With all seven rows shown, one-digit indexes and
  // three-digit types, the text is 6 for "sCnt=7", 7 times 14 for the parameters and 95 for the
  // keys: 199 in all. One more row or a longer key would lose its end.
  EditorWiden(rows, wide, MY_BLOG_FLASH_ANSWER_MAX);
  return WsReturnFlashString(ev->hDestWindow, wide);
}

BOOL MyBlogUploadEditorView::AnswerRow(WsFlashEvent* ev, const char* type, const char* key) {
  if (type == nullptr) return FALSE;
  MyBlogUiModel* model = GetBlogModel();
  // NULL unless the editor was opened on a reserved post and the model has its record. The
  // branches below use this to choose between stored values and an empty or site-based answer.
  UploadData* resv =
      model != nullptr && m_mode == EDITOR_RESV ? model->GetUploadResvData() : nullptr;
  if (std::strcmp(type, "112") == 0) {
    MCHAR name[3] = {'b', 'T', 0};
    const MCHAR* label = RsrcLoadString(kStrAddButton);
    // The button's text goes out as a named value "bT"; the other rows are answered with their
    // label and content.
    WsFlashMmiData item = {FLASH_CODE_PCODE, name, const_cast<MCHAR*>(label)};
    return WsSetFlashStringEx(ev->hDestWindow, FLASH_CODE_PCODE, 1, &item);
  }
  if (std::strcmp(type, "501") == 0) {
    const int p = resv != nullptr ? (resv->GetPrivacy() ? 1 : 0) : 0;
    // The member is set along with the answer, so that a post sent without touching this row
    // carries the step the movie shows.
    m_privacy = p;
    WCHAR answer[MY_BLOG_FLASH_ANSWER_MAX + 1] = {0};
    AppendAscii(answer, MY_BLOG_FLASH_ANSWER_MAX, "sT=");
    Append(answer, MY_BLOG_FLASH_ANSWER_MAX, RsrcLoadString(kStrPrivacyRow));
    char step[24];
    // The finished answer reads "sT=<label>&cStep=0&step=<first>,<second>", where cStep is the
    // index of the selected text in the list after "step=".
    std::snprintf(step, sizeof step, "&cStep=%d&step=", p);
    AppendAscii(answer, MY_BLOG_FLASH_ANSWER_MAX, step);
    Append(answer, MY_BLOG_FLASH_ANSWER_MAX, RsrcLoadString(kStrPrivacyOn));
    AppendAscii(answer, MY_BLOG_FLASH_ANSWER_MAX, ",");
    Append(answer, MY_BLOG_FLASH_ANSWER_MAX, RsrcLoadString(kStrPrivacyOff));
    return WsReturnFlashString(ev->hDestWindow, answer);
  }
  static const WCHAR kEmpty[1] = {0};
  // Values longer than the editor's fields are cut at the field's size.
  if (KeyIs(key, MY_BLOG_KEY_TITLE)) {
    // Answering the movie is also what loads a reserved post into the editor: the stored title is
    // copied into m_title here, and the text and tags rows do the same with theirs. saveUploadData
    // later reads those members, not the reserved record.
    if (resv != nullptr) MyBlogWcsncpy(m_title, resv->GetTitle(), MY_BLOG_FIELD_MAX);
    return MyBlogFlashSetMmiData(kStrTitleRow, resv != nullptr ? m_title : kEmpty, ev);
  }
  if (KeyIs(key, MY_BLOG_KEY_NOTE)) {
    if (resv != nullptr) MyBlogWcsncpy(m_text, resv->GetNote(), MY_BLOG_NOTE_MAX);
    return MyBlogFlashSetMmiData(kStrNoteRow, resv != nullptr ? m_text : kEmpty, ev);
  }
  if (KeyIs(key, MY_BLOG_KEY_TAG)) {
    if (resv != nullptr) MyBlogWcsncpy(m_tags, resv->GetTag(), MY_BLOG_FIELD_MAX);
    return MyBlogFlashSetMmiData(kStrTagRow, resv != nullptr ? m_tags : kEmpty, ev);
  }
  if (KeyIs(key, MY_BLOG_KEY_ALBUM)) {
    // The reserved post's own album comes first, then the one last chosen for the site. Either
    // record may have no name, and the row is then answered empty. The sub-blog row follows the
    // same order.
    const WCHAR* name = resv != nullptr     ? resv->GetAlbumName()
                        : m_site != nullptr ? m_site->getAlbumName()
                                            : kEmpty;
    return MyBlogFlashSetMmiData(kStrAlbumRow, name != nullptr ? name : kEmpty, ev);
  }
  if (KeyIs(key, MY_BLOG_KEY_BLOG)) {
    const WCHAR* name = resv != nullptr     ? resv->GetSubBlogName()
                        : m_site != nullptr ? m_site->getSubBlogName()
                                            : kEmpty;
    return MyBlogFlashSetMmiData(kStrBlogRow, name != nullptr ? name : kEmpty, ev);
  }
  return FALSE;
}

void MyBlogUploadEditorView::SendChangeSet(const char* type, const char* key, const WCHAR* text) {
  // CreateEdit can leave m_hFlash at -1 when an inline field fails, so the movie may be gone while
  // the editor's fields still change.
  if (!blogscr::IsWindowValid(m_hFlash)) return;
  WCHAR wType[8], wKey[MY_BLOG_FIELD_MAX + 1];
  EditorWiden(type, wType, 7);
  EditorWiden(key, wKey, MY_BLOG_FIELD_MAX);
  static WCHAR value[MY_BLOG_NOTE_MAX + 4];
  value[0] = 0;
  // The prefix takes three characters and the limit is MY_BLOG_NOTE_MAX + 3, so a text of full
  // length still fits. The static buffer is shared by all calls.
  AppendAscii(value, MY_BLOG_NOTE_MAX + 3, "lT=");
  Append(value, MY_BLOG_NOTE_MAX + 3, text);
  MCHAR* argv[3] = {wType, wKey, value};
  char event[] = "settingChangeSet";
  WsSendFlashEventEx(m_hFlash, event, 3, argv, FALSE);
}

// Argument 1 is the row type and selects the branch: "112" add, "201" a list from the site, "202"
// a text row, "208" a file's delete button, "501" privacy. FALSE means the tap was not understood.
BOOL MyBlogUploadEditorView::Tap(WsFlashEvent* ev) {
  const char* type = Arg(ev, 1);
  const char* param = Arg(ev, 2);
  if (type == nullptr || param == nullptr) return FALSE;
  MyBlogUiModel* model = GetBlogModel();
  MyBlogAppController* app = GetBlogController();
  if (std::strcmp(type, "112") == 0) {
    char key[MY_BLOG_FIELD_MAX + 1] = {0};
    if (!ArgValue(ev, "uK", key, sizeof key) || std::strcmp(key, MY_BLOG_KEY_ADD) != 0)
      return FALSE;
    // Checked before the explorer opens, so the user is told at once and does not first pick a
    // file that Attach would refuse.
    if (m_files.Count() >= MY_BLOG_MEDIA_COUNT_MAX) {
      CreateMsgPopup(kStrTenFiles, 0, MESSAGEBOX_ICON_WARNING);
      return TRUE;
    }
    OpenExplorer();
    return TRUE;
  }
  if (std::strcmp(type, "201") == 0) {
    if (model == nullptr || m_site == nullptr) return FALSE;
    int req = 0;
    if (ArgHasValue(ev, MY_BLOG_KEY_ALBUM)) req = MY_BLOG_REQ_ALBUMS;
    if (ArgHasValue(ev, MY_BLOG_KEY_BLOG)) req = MY_BLOG_REQ_BLOGS;
    if (req == 0) return FALSE;
    // The waiting box stays up until Update receives the list; that is where it is closed and the
    // list is built.
    CreateConfirmPopup(0);
    model->reqNetSvc(req, m_site->getID(), nullptr, nullptr);
    // Kept so that Update can repeat this very request if the site first demands a login.
    m_pendingReq = req;
    return TRUE;
  }
  if (std::strcmp(type, "202") == 0) {
    char key[MY_BLOG_FIELD_MAX + 1] = {0};
    if (!MyBlogGetFlashParsingItem(param, "uK", key, sizeof key)) return FALSE;
    const signed char edit = KeyIs(key, MY_BLOG_KEY_TITLE)  ? MY_BLOG_EDIT_TITLE
                             : KeyIs(key, MY_BLOG_KEY_NOTE) ? MY_BLOG_EDIT_TEXT
                             : KeyIs(key, MY_BLOG_KEY_TAG)  ? MY_BLOG_EDIT_TAGS
                                                            : MY_BLOG_EDIT_NONE;
    if (edit == MY_BLOG_EDIT_NONE) return FALSE;
    // With the slide open the text is typed in place, in a field laid over the row's rectangle.
    // With it closed a separate text input view opens, and its result comes back through
    // ApplyTextInputResult.
    if (blogscr::SlideIsOpen()) return CreateEdit(edit, MyBlogGetFlashParsingRect(param));
    const int limit = edit == MY_BLOG_EDIT_TEXT ? kNoteInputMax : kFieldInputMax;
    if (app != nullptr) app->OnCommand(AppViewTextInput, limit, 0, const_cast<char*>(param));
    return TRUE;
  }
  if (std::strcmp(type, "208") == 0) {
    char key[MY_BLOG_ATTACH_KEY_SIZE];
    // The table is changed first and the movie follows: if the key is unknown, the movie is not
    // told to delete a row. That keeps the rows and the attached files in step.
    if (!MyBlogEditorDeleteKey(param, key, sizeof key) || !m_files.Remove(key)) return FALSE;
    WCHAR wType[4], wKey[MY_BLOG_ATTACH_KEY_SIZE];
    EditorWiden("208", wType, 3);
    EditorWiden(key, wKey, MY_BLOG_ATTACH_KEY_SIZE - 1);
    MCHAR* argv[2] = {wType, wKey};
    char event[] = "settingDelete";
    WsSendFlashEventEx(m_hFlash, event, 2, argv, FALSE);
    return TRUE;
  }
  if (std::strcmp(type, "501") == 0) {
    // The new value is what follows the last '='. Anything but "0" or "1" leaves the setting as it
    // was, though the tap still counts as handled.
    const char* eq = std::strrchr(param, '=');
    if (eq == nullptr) return FALSE;
    if (std::strcmp(eq + 1, "0") == 0) m_privacy = 0;
    if (std::strcmp(eq + 1, "1") == 0) m_privacy = 1;
    return TRUE;
  }
  return FALSE;
}

// ---- Text
// ------------------------------------------------------------------------------------------

BOOL MyBlogUploadEditorView::CreateEdit(signed char type, tagWMRECT rect) {
  // An open field is stored and destroyed first; otherwise its text would be lost and its handle
  // overwritten.
  SaveEdit();
  const WCHAR* text = type == MY_BLOG_EDIT_TITLE  ? m_title
                      : type == MY_BLOG_EDIT_TEXT ? m_text
                                                  : m_tags;
  const int limit = type == MY_BLOG_EDIT_TEXT ? kNoteInputMax : kFieldInputMax;
  WCHAR initial[kNoteInputMax + 1];
  // The stored text may be longer than the field allows, for example when it came from a reserved
  // post, so it is cut to the field's limit before it is shown.
  MyBlogWcsncpy(initial, text, limit);
  CMUiEventController* c = GetEventController();
  if (!MyBlogCreateEditField(m_hFlash, &m_hEdit, c != nullptr ? c->GetEventMap() : nullptr, rect,
                             limit, initial, kInlineEditStyle)) {
    m_hFlash = -1;  // the field's parent goes with a failed field
    return FALSE;
  }
  m_editType = type;
  if (c != nullptr) c->BindWindow(m_hEdit);
  MyBlogUiModel* model = GetBlogModel();
  if (model != nullptr) {
    // The keyboard settings live in the model, so the user's last choices carry over from one row
    // to the next. A language of -1 means none was chosen, and the field keeps its own.
    if (model->GetEditFieldLanguage() != -1)
      WsSetEditFieldLanguage(m_hEdit, model->GetEditFieldLanguage());
    WsSetEditFieldInputMode(m_hEdit, (WsEditInputMode)model->GetEditFieldInputMode());
    WsSetEditFieldLetterMode(m_hEdit, (WsEditFieldLetterMode)model->GetEditFieldLetterMode());
  }
  blogscr::SetFocusWindow(m_hEdit);
  // Must follow the creation of the field: with m_hEdit valid, Draw switches to two soft keys and
  // gives the field the focus.
  Draw();
  Show(MY_BLOG_EFFECT_NONE);
  return TRUE;
}

// Stores the text, updates the movie's row and destroys the field. TRUE means a field was open,
// which callers take as the sign that the screen must be drawn again; it says nothing of whether
// the text changed.
BOOL MyBlogUploadEditorView::SaveEdit() {
  if (!blogscr::IsWindowValid(m_hEdit)) return FALSE;
  MyBlogUiModel* model = GetBlogModel();
  WsEditInputMode inputMode = (WsEditInputMode)0;
  WsEditFieldLetterMode letterMode = (WsEditFieldLetterMode)0;
  WsGetEditFieldInputMode(m_hEdit, &inputMode);
  WsGetEditFieldLetterMode(m_hEdit, &letterMode);
  if (model != nullptr) {
    const int m = (int)inputMode;
    // Modes 0, 1, 5 and 6 are carried over to the next field; any other is stored as 0, so a field
    // left in mode 3 is followed by one in mode 0.
    model->SetEditFieldInputMode(m == 0 || m == 1 || m == 5 || m == 6 ? m : 0);
    model->SetEditFieldLetterMode((INT32)letterMode);
  }
  const char* key = EditKey(m_editType);
  WCHAR* field = m_editType == MY_BLOG_EDIT_TITLE  ? m_title
                 : m_editType == MY_BLOG_EDIT_TEXT ? m_text
                 : m_editType == MY_BLOG_EDIT_TAGS ? m_tags
                                                   : nullptr;
  // With no edit type set there is neither a member to fill nor a row key, so the movie is not
  // told anything and the field is just closed.
  if (field != nullptr) {
    WCHAR text[kNoteInputMax + 1] = {0};
    WsGetEditFieldText(m_hEdit, text, kNoteInputMax);
    text[kNoteInputMax] = 0;
    // The read above uses the larger limit for every row; the row's own limit is applied here, 100
    // for the text and 50 for title and tags.
    MyBlogWcsncpy(field, text, m_editType == MY_BLOG_EDIT_TEXT ? kNoteInputMax : kFieldInputMax);
    SendChangeSet("202", key, field);
  }
  DestroyIfLive(&m_hEdit);
  m_editType = MY_BLOG_EDIT_NONE;
  return TRUE;
}

// More than a question: an empty field is destroyed on the way, so after TRUE a handle the caller
// took earlier is dead. With no field open the answer is TRUE as well.
BOOL MyBlogUploadEditorView::IsEditEmpty() {
  if (!blogscr::IsWindowValid(m_hEdit)) return TRUE;
  WCHAR text[kFieldInputMax + 1] = {0};
  WsGetEditFieldText(m_hEdit, text, kFieldInputMax);
  if (text[0] != 0) return FALSE;
  DestroyIfLive(&m_hEdit);
  m_editType = MY_BLOG_EDIT_NONE;
  return TRUE;
}

void MyBlogUploadEditorView::SetNewAlbumName(const WCHAR* name) {
  static const WCHAR kEmpty[1] = {0};
  MyBlogWcsncpy(m_newAlbumName, name != nullptr ? name : kEmpty, MY_BLOG_ALBUM_NAME_MAX);
  // Trimmed before the cut at 50 characters, so leading blanks do not use up the length. A name of
  // blanks alone becomes empty, which TakeAlbumPopup refuses.
  Trim(m_newAlbumName);
  m_newAlbumName[kFieldInputMax] = 0;
}

void MyBlogUploadEditorView::ApplyTextInputResult() {
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr) return;
  // While the name popup is open the typed text is an album's name and not a row's value, so it
  // goes into the popup's field and the row key is not looked at.
  if (blogscr::IsWindowValid(m_hAlbumPopup)) {
    SetNewAlbumName(model->GetVeResult());
    model->CleanVeResult();
    if (blogscr::IsWindowValid(m_hAlbumField)) {
      WsSetEditFieldText(m_hAlbumField, m_newAlbumName);
      blogscr::DrawWindow(m_hAlbumField, TRUE);
    }
    return;
  }
  char key[MY_BLOG_FIELD_MAX + 1];
  MyBlogStrCopy(key, sizeof key, model->GetFlashFieldID());
  static WCHAR result[MY_BLOG_NOTE_MAX + 1];
  // Copied before CleanVeResult clears the model's text.
  MyBlogWcsncpy(result, model->GetVeResult(), MY_BLOG_NOTE_MAX);
  model->CleanVeResult();
  WCHAR* field = nullptr;
  int max = MY_BLOG_FIELD_MAX;
  if (KeyIs(key, MY_BLOG_KEY_TITLE)) field = m_title;
  if (KeyIs(key, MY_BLOG_KEY_TAG)) field = m_tags;
  if (KeyIs(key, MY_BLOG_KEY_NOTE)) {
    field = m_text;
    max = MY_BLOG_NOTE_MAX;
  }
  // OnRotate calls this too, without knowing whether any input is waiting. With no matching row
  // key nothing is written, and just the focus and the stored key are reset.
  if (field != nullptr) {
    MyBlogWcsncpy(field, result, max);
    SendChangeSet("202", key, field);
    if (blogscr::SlideIsOpen()) SetFlashFocus(m_hFlash, "202", key);
  }
  blogscr::SetFocusWindow(m_hFlash);
  // Cleared so that the same result is not applied to this row a second time.
  model->CleanFlashFieldID();
}

// ---- Input options -----------------------------------------------------------------------------

BOOL MyBlogUploadEditorView::OpenInputMenu() {
  if (!blogscr::IsWindowValid(m_hEdit)) return FALSE;
  // Menus left from before are closed first, since m_hMenu has room for one handle.
  CloseInputMenus();
  CMUiMainView* main = GetMainView();
  m_hMenu = MyBlogCreateInputMenu(main != nullptr ? main->GetWndHandle() : Frame(), m_hEdit,
                                  GetEventController());
  return m_hMenu != -1;
}

BOOL MyBlogUploadEditorView::OpenLanguageMenu() {
  CMUiMainView* main = GetMainView();
  m_hSubMenu = MyBlogCreateLanguageMenu(main != nullptr ? main->GetWndHandle() : Frame(), m_hMenu,
                                        GetEventController());
  return m_hSubMenu != -1;
}

void MyBlogUploadEditorView::CloseLanguageMenu() { DestroyIfLive(&m_hSubMenu); }

// The language menu was made with the input menu's handle, so it is closed first.
void MyBlogUploadEditorView::CloseInputMenus() {
  CloseLanguageMenu();
  DestroyIfLive(&m_hMenu);
}

// ---- Album and sub-blog lists ------------------------------------------------------------------

BOOL MyBlogUploadEditorView::BuildList(HWIN* hFrame, HWIN* hList, INT32 titleId) {
  // A list still open from an earlier answer is replaced. The list goes before the frame that
  // holds it.
  DestroyIfLive(hList);
  DestroyIfLive(hFrame);
  const HWIN frame = Frame();
  blogscr::SetFrame(frame, kEditorListStyle, titleId);
  CMUiEventController* c = GetEventController();
  if (!blogscr::CreateListScreen(
          frame, FORM_MY_BLOG_ALBUM_LIST, LISTEX_STYLE_RADIO, MY_BLOG_RINT_ALBUM_LIST_CNT, 1,
          c != nullptr ? c->GetEventMap() : nullptr, "MyBlogUploadEditorView", hFrame, hList)) {
    DestroyIfLive(hFrame);
    return FALSE;
  }
  if (c != nullptr) {
    c->BindWindow(*hFrame);
    c->BindWindow(*hList);
  }
  MyBlogUiModel* model = GetBlogModel();
  // The model's album entries hold the answer to the last list request, so they serve the sub-blog
  // list as well. Row i of the list is entry i of the model, and ChooseAlbum and ChooseBlog depend
  // on that.
  const int n = model != nullptr ? model->GetAlbumCount() : 0;
  for (int i = 0; i < n; ++i) {
    WCHAR name[kListNameBytes / 2];
    EditorWiden(model->GetAlbumName(i), name, kListNameBytes / 2 - 1);
    AddListItem(*hList, name);
  }
  WsSetListExStyleBoxAlign(*hList, LISTEX_STYLEBOX_RADIO, (WsListExAlignStyle)4);
  // The first item starts out marked, so the select key works at once. An empty list has no mark,
  // and choosing from it does nothing.
  if (n > 0) {
    WsSetListExRadioBoxItem(*hList, 1, 0);
    WsSetListExFocusItem(*hList, 1, 0);
  }
  blogscr::SetFocusWindow(*hList);
  return TRUE;
}

void MyBlogUploadEditorView::BuildAlbumList() {
  BuildList(&m_hAlbumFrame, &m_hAlbumList, kStrAlbumRow);
}

void MyBlogUploadEditorView::BuildBlogList() {
  BuildList(&m_hBlogFrame, &m_hBlogList, kStrBlogRow);
}

void MyBlogUploadEditorView::CloseAlbumList() {
  // The popup works on the list, so it must not outlast it.
  CloseAlbumPopup();
  DestroyIfLive(&m_hAlbumList);
  DestroyIfLive(&m_hAlbumFrame);
}

void MyBlogUploadEditorView::CloseBlogList() {
  DestroyIfLive(&m_hBlogList);
  DestroyIfLive(&m_hBlogFrame);
}

void MyBlogUploadEditorView::ChooseAlbum() {
  const int index = ChosenItem(m_hAlbumList);
  if (index < 0) return;
  MyBlogUiModel* model = GetBlogModel();
  const int known = model != nullptr ? model->GetAlbumCount() : 0;
  WCHAR name[kListNameBytes / 2] = {0};
  // The model's albums fill the first rows and names typed by the user follow them. With three
  // known albums, indexes 0 to 2 have an id in the model and index 3 is the first typed name.
  if (index < known) {
    WCHAR id[kListNameBytes / 2];
    EditorWiden(model->GetAlbumID(index), id, kListNameBytes / 2 - 1);
    EditorWiden(model->GetAlbumName(index), name, kListNameBytes / 2 - 1);
    SetAlbumID(id);
    SetLastAlbumName(name);
    m_newAlbum = 0;
  } else {
    // An album the user named: its text, through UTF-8 as it is sent.
    WCHAR item[kListNameBytes / 2] = {0};
    WsGetListExItemTextNCopy(m_hAlbumList, item, kListNameBytes / 2 - 1, 0, 0, 1, index);
    char utf8[kNameUtf8Bytes];
    MyBlogConvert2UTF8(item, utf8, sizeof utf8);
    EditorWiden(utf8, name, kListNameBytes / 2 - 1);
    SetLastAlbumName(name);
    // Passed on by saveUploadData, so that the upload record tells a typed album from one the site
    // already has.
    m_newAlbum = 1;
  }
  // Shows the choice in the movie's row. The name is in a local buffer by now, so the list can be
  // closed right after.
  SendChangeSet("201", MY_BLOG_KEY_ALBUM, name);
  CloseAlbumList();
  Redraw();
}

void MyBlogUploadEditorView::ChooseBlog() {
  const int index = ChosenItem(m_hBlogList);
  MyBlogUiModel* model = GetBlogModel();
  // Unlike albums, sub-blogs cannot be added by the user, so every valid row has an entry in the
  // model and an index beyond them is ignored.
  if (index < 0 || model == nullptr || index >= model->GetAlbumCount()) return;
  WCHAR id[kListNameBytes / 2], name[kListNameBytes / 2];
  EditorWiden(model->GetAlbumID(index), id, kListNameBytes / 2 - 1);
  EditorWiden(model->GetAlbumName(index), name, kListNameBytes / 2 - 1);
  SetSubBlogID(id);
  SetLastSubBlogName(name);
  SendChangeSet("201", MY_BLOG_KEY_BLOG, name);
  CloseBlogList();
  Redraw();
}

BOOL MyBlogUploadEditorView::OpenAlbumPopup() {
  // The popup adds to the album list, so it is opened only while that list is there.
  if (!blogscr::IsWindowValid(m_hAlbumList)) return FALSE;
  CloseWaitingBox();
  CloseAlbumPopup();
  CMUiEventController* c = GetEventController();
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  m_hAlbumPopup =
      WsCreatePopupForm(Frame(), kAlbumPopupStyle, MID_MY_BLOG, FORM_MY_BLOG_UPLOAD_EDITOR, 6, map);
  m_hAlbumField = blogscr::IsWindowValid(m_hAlbumPopup)
                      ? WsCreateEditFieldForm(m_hAlbumPopup, kAlbumFieldStyle, MID_MY_BLOG,
                                              FORM_MY_BLOG_UPLOAD_EDITOR, 7, map)
                      : -1;
  if (!blogscr::IsWindowValid(m_hAlbumField)) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadEditorView::OpenAlbumPopup: a window is failed!\n");
    // Clears away the popup if it was made but its field was not.
    CloseAlbumPopup();
    return FALSE;
  }
  if (c != nullptr) {
    c->BindWindow(m_hAlbumPopup);
    c->BindWindow(m_hAlbumField);
  }
  WsSetEditFieldInputMode(m_hAlbumField, (WsEditInputMode)0);
  // The limit of 50 is counted in characters, the same length at which SetNewAlbumName cuts.
  WsSetEditFieldLimitLengthType(m_hAlbumField, EDITFIELD_LIMITLENGTH_CHAR);
  WsSetEditFieldLimitLength(m_hAlbumField, kFieldInputMax);
  WsSetPopupButtonText(m_hAlbumPopup, (WsPopupButton)0, RsrcLoadString(kStrPopupOk));
  WsSetPopupButtonText(m_hAlbumPopup, (WsPopupButton)2, RsrcLoadString(kStrPopupCancel));
  blogscr::SetFocusWindow(m_hAlbumField);
  blogscr::DrawWindow(m_hAlbumPopup, TRUE);
  blogscr::ShowWindow(m_hAlbumPopup);
  return TRUE;
}

void MyBlogUploadEditorView::CloseAlbumPopup() {
  DestroyIfLive(&m_hAlbumField);
  DestroyIfLive(&m_hAlbumPopup);
}

// Confirming the popup does not yet choose the album: the name is added as the list's last row and
// marked there, and the user still presses select. TRUE means the key was used, even when the name
// was refused.
BOOL MyBlogUploadEditorView::TakeAlbumPopup() {
  if (!blogscr::IsWindowValid(m_hAlbumList)) return FALSE;
  WCHAR text[kFieldInputMax + 1] = {0};
  if (blogscr::IsWindowValid(m_hAlbumField))
    WsGetEditFieldText(m_hAlbumField, text, kFieldInputMax);
  text[kFieldInputMax] = 0;
  SetNewAlbumName(text);
  if (GetBlogModel() != nullptr) GetBlogModel()->CleanVeResult();
  // The popup stays open after the warning, so the user can type a name straight away.
  if (m_newAlbumName[0] == 0) {
    CreateMsgPopup(MY_BLOG_STR_NEED_ALBUM, 0, MESSAGEBOX_ICON_WARNING);
    return TRUE;
  }
  AddListItem(m_hAlbumList, m_newAlbumName);
  // The new row is the last one. With three known albums and no earlier typed name it gets index
  // 3, which ChooseAlbum recognises as a typed name.
  const int last = WsGetListExAllItemCount(m_hAlbumList) - 1;
  WsSetListExRadioBoxItem(m_hAlbumList, 1, last);
  WsSetListExFocusItem(m_hAlbumList, 1, last);
  CloseAlbumPopup();
  Redraw();
  return TRUE;
}

void MyBlogUploadEditorView::TypeAlbumNameInTextInput() {
  if (!blogscr::IsWindowValid(m_hAlbumField)) return;
  WCHAR text[kFieldInputMax + 1] = {0};
  WsGetEditFieldText(m_hAlbumField, text, kFieldInputMax);
  text[kFieldInputMax] = 0;
  MyBlogWcsncpy(m_newAlbumName, text, MY_BLOG_ALBUM_NAME_MAX);
  // Static, so the text handed to the input view still exists after this method returns. The 50
  // characters of the field need at most 150 bytes plus the terminator.
  static char utf8[kNameUtf8Bytes];
  MyBlogConvert2UTF8(m_newAlbumName, utf8, sizeof utf8);
  if (GetBlogController() != nullptr)
    GetBlogController()->OnCommand(AppViewTextInput, kFieldInputMax, 3, utf8);
}

// ---- Sending
// ---------------------------------------------------------------------------------------

BOOL MyBlogUploadEditorView::saveUploadData(int reserve) {
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr || m_site == nullptr) return FALSE;
  const BlogSvcItem& rules = Rules();
  // The checks run in a fixed order and the first failure is the one message the user sees: number
  // of files, files that cannot be opened, then the other fields. Nothing is built or stored until
  // all have passed.
  INT32 refusal = MyBlogCheckFiles(rules, m_files.Count());
  if (refusal != 0) {
    CreateMsgPopup(refusal, 0, MESSAGEBOX_ICON_WARNING);
    return FALSE;
  }
  const char* missing = MyBlogMissingFile(m_files);
  if (missing != nullptr) {
    WCHAR text[MY_BLOG_FLASH_ANSWER_MAX + 1] = {0};
    Append(text, MY_BLOG_FLASH_ANSWER_MAX, RsrcLoadString(MY_BLOG_STR_FILE_MISSING));
    // The file's name is added in brackets, as in " (a.jpg)" for "/Media/Images/a.jpg". A path
    // without a slash gets the bare message.
    if (std::strchr(missing, '/') != nullptr) {
      AppendAscii(text, MY_BLOG_FLASH_ANSWER_MAX, " (");
      AppendAscii(text, MY_BLOG_FLASH_ANSWER_MAX, MyBlogFileNameOf(missing));
      AppendAscii(text, MY_BLOG_FLASH_ANSWER_MAX, ")");
    }
    CreateMsgPopup(text, 0, MESSAGEBOX_ICON_WARNING);
    return FALSE;
  }
  const WCHAR* album = m_site->getAlbumName();
  const WCHAR* subBlog = m_site->getSubBlogName();
  // The initialisers are matched to the struct by position, so their order must follow
  // MyBlogPostFields.
  const MyBlogPostFields post = {m_files.Count(),
                                 m_title[0] == 0,
                                 m_text[0] == 0,
                                 m_tags[0] == 0,
                                 album == nullptr || album[0] == 0,
                                 subBlog == nullptr || subBlog[0] == 0};
  refusal = MyBlogCheckFields(rules, post);
  if (refusal != 0) {
    CreateMsgPopup(refusal, 0, MESSAGEBOX_ICON_WARNING);
    return FALSE;
  }
  // The finished record is handed to the model, as the reserved post or as the current upload; the
  // view keeps no pointer to it.
  UploadData* data = new UploadData();
  data->SetUploadInfoFromBlogInfo(m_site);
  data->SetTitle(m_title);
  data->SetNote(m_text);
  data->SetTag(m_tags);
  data->SetPrivacy(m_privacy);
  data->SetNewAlbumIsCreated(m_newAlbum);
  for (int i = 0; i < m_files.Count(); ++i) data->SetFilePath(m_files.PathAt(i));
  if (reserve) {
    if (!MyBlogCreateUploadDataFile(data, MY_BLOG_UPLOAD_RESV_FILE))
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadEditorView::saveUploadData: file not written\n");
    model->SetResvDataExist(TRUE);
    model->SetUploadResvData(data);
  } else {
    model->SetUploadData(data);
  }
  return TRUE;
}

void MyBlogUploadEditorView::SendPost() {
  MyBlogUiModel* model = GetBlogModel();
  MyBlogAppController* app = GetBlogController();
  if (model == nullptr || m_site == nullptr) return;
  // A text still being typed lives only in the inline field. It must reach its member before
  // saveUploadData looks at the fields.
  if (blogscr::SlideIsOpen()) SaveEdit();
  // A reserved post whose site demands an album is stored at once, without a login check, and the
  // screen closes. If a check refuses it, the editor stays open with the message.
  if (m_mode == EDITOR_RESV && MyBlogItemIsMandatory(Rules().album.required)) {
    if (saveUploadData(1) && app != nullptr) app->OnCommand(AppDestroyView, 0, 1, nullptr);
    return;
  }
  // An ordinary post is checked and stored now. A reserved one without a mandatory album is stored
  // later, when the login check comes back to Update.
  if (m_mode != EDITOR_RESV && !saveUploadData(0)) return;
  CreateConfirmPopup(0);
  model->reqNetSvc(MY_BLOG_REQ_LOGIN_CHECK, m_site->getID(), nullptr, nullptr);
  // The request just sent is a login check, but the goal noted here is the upload: if a login has
  // to come first, Update goes on to the upload after it.
  m_pendingReq = MY_BLOG_REQ_UPLOAD;
}

// ---- Update codes
// ------------------------------------------------------------------------------------

void MyBlogUploadEditorView::Update(int code) {
  MyBlogUiModel* model = GetBlogModel();
  MyBlogAppController* app = GetBlogController();
  const WCHAR* id = m_site != nullptr ? m_site->getID() : nullptr;
  // The view is closed only when the post passed its checks and was handed over; after a refusal
  // the message remains on the open editor.
  auto reserveAndClose = [&]() {
    if (saveUploadData(1) && app != nullptr) app->OnCommand(AppDestroyRequst, 0, 1, nullptr);
  };
  switch (code) {
    case NetEvtAlbumListComplete:
      // Closed before the redraw, because Draw does not move the focus while the confirm box is up
      // and the new list would not receive it.
      CloseWaitingBox();
      BuildAlbumList();
      Redraw();
      return;
    case NetEvtBlogListComplete:
      CloseWaitingBox();
      BuildBlogList();
      Redraw();
      return;
    case NetEvtDiconnected:
    case NetEvtUnKnownErrorAlike:
    case NetEvtConnectFail:
    case NetEvtUnKnownError:
    case NetEvtPhsIsOffLineMode:
      // Uploads still under way are marked as failed first; the base class then deals with the
      // event itself.
      if (model != nullptr) model->reqUploadAllstatesToFail();
      CMyBlogView::Update(code);
      return;
    case NetEvtReqTimeOut:
      CloseWaitingBox();
      CreateMsgPopup(STR_MY_BLOG_TIMEOUT, 0, MESSAGEBOX_ICON_WARNING);
      Redraw();
      return;
    case NetEvtOtherAppIsUsingProto:
      CloseWaitingBox();
      if (app != nullptr) app->OnCommand(AppViewAppSelectPopup, 0, 0, nullptr);
      return;
    case NetEvtLoginRequired:
    case NetEvtLoginFailed:
      CloseWaitingBox();
      // A login is started only from the visible editor. When another view is on top, the waiting
      // box is closed and nothing more happens.
      if (!IsTop() || model == nullptr || m_site == nullptr) return;
      if (model->GetUploadData() != nullptr) model->GetUploadData()->SetUploadAllStatusToFail();
      // Sites with OAuth get a request and a waiting text; the others get the login view, for
      // which this screen is hidden.
      if (m_site->getLoginType() == BLOG_SVC_LOGIN_OAUTH) {
        CreateConfirmPopup(kStrOAuthWait);
        model->reqNetSvc(MY_BLOG_REQ_OAUTH_LOGIN, id, nullptr, nullptr);
      } else {
        SetShowState(WINDOW_STATE_HIDE);
        if (app != nullptr) app->OnCommand(AppViewLogin, 0, 0, m_site);
      }
      return;
    // The account is valid, so the action begun in SendPost continues: a reserved post is stored
    // and the screen closed, an ordinary one goes on to its upload.
    case NetEvtValidAcct:
      CloseWaitingBox();
      if (m_mode == EDITOR_RESV)
        reserveAndClose();
      else if (app != nullptr)
        app->OnCommand(AppRequestOnly, AppViewUpload, 1, nullptr);
      return;
    case NetEvtLoginSuccess:
      if (m_mode == EDITOR_RESV) {
        reserveAndClose();
        return;
      }
      // After the login the interrupted request is sent again: the album or sub-blog list the user
      // had tapped, or the upload.
      if (m_pendingReq == MY_BLOG_REQ_ALBUMS || m_pendingReq == MY_BLOG_REQ_BLOGS) {
        CreateConfirmPopup(0);
        if (model != nullptr) model->reqNetSvc(m_pendingReq, id, nullptr, nullptr);
      } else if (m_pendingReq == MY_BLOG_REQ_UPLOAD) {
        CloseWaitingBox();
        if (model != nullptr && model->GetUploadData() != nullptr)
          model->GetUploadData()->SetUploadAllStatusToWait();
        if (app != nullptr) app->OnCommand(AppRequestOnly, AppViewUpload, 1, nullptr);
      }
      Redraw();
      return;
    case NetEvtGoBrowsingForOAuth:
      CloseWaitingBox();
      Redraw();
      return;
    case MY_BLOG_UPDATE_TEXT_INPUT_CLOSED:
      ApplyTextInputResult();
      return;
    default:
      CMyBlogView::Update(code);
      return;
  }
}

// ---- Controller
// ----------------------------------------------------------------------------------

MyBlogUploadEditorController::MyBlogUploadEditorController() {
  // These handlers form the map that CreateWnd passes to every window it makes, so one controller
  // receives the events of the form, the movie, the lists and the popup and tells them apart by
  // the target handle.
  MapEvent(EV_KEY_PRESSED, &MyBlogUploadEditorController::OnKeyPressed);
  MapEvent(EV_TOUCH_PRESSED, &MyBlogUploadEditorController::OnTouchPressed);
  MapEvent(EV_TOUCH_RELEASED, &MyBlogUploadEditorController::OnTouchReleased);
  MapEvent(EV_NOTIFY, &MyBlogUploadEditorController::OnNotify);
  MapEvent(EV_ROTATE, &MyBlogUploadEditorController::OnRotate);
}

MyBlogUploadEditorView* MyBlogUploadEditorController::View() const {
  // The cast holds because the view creates this controller itself in CreateEventController.
  return static_cast<MyBlogUploadEditorView*>(GetView());
}

BOOL MyBlogUploadEditorController::UploadFlashDlgCallback(WmState* pState, WsFlashEvent* pEvent) {
  return MyBlogRouteFlashEvent<MyBlogUploadEditorController>(pState, pEvent);
}

BOOL MyBlogUploadEditorController::HandleGetDataCommand(WsFlashEvent* pEvent) {
  MyBlogUploadEditorView* view = View();
  if (view == nullptr || pEvent->pParam3 == nullptr) return FALSE;
  // The number of arguments tells the two questions apart: two ask for the list of rows, three for
  // the content of one row, with its type and key in arguments 1 and 2.
  if (pEvent->param1 == 2) return view->AnswerRows(pEvent);
  if (pEvent->param1 == 3) {
    char** args = static_cast<char**>(pEvent->pParam3);
    return view->AnswerRow(pEvent, args[1], args[2]);
  }
  return FALSE;
}

BOOL MyBlogUploadEditorController::HandleGetFileDataCommand(WsFlashEvent*) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadEditorController::HandleGetFileDataCommand\n");
  return TRUE;
}

BOOL MyBlogUploadEditorController::HandleSetDataCommand(WsFlashEvent* pEvent) {
  return View() != nullptr ? View()->Tap(pEvent) : FALSE;
}

void MyBlogUploadEditorController::OnConfirmBoxSelect(int action) {
  // The box has closed; its cancelling choice ends the running request.
  MyBlogUiModel* model = static_cast<MyBlogUiModel*>(GetModel());
  if (action == CM_CONFIRM_FIRST) {
    if (model != nullptr) model->cancelNetSvc();
  } else {
    SysDebugPrintf(MY_BLOG_DBG, "BlogIDCheckingMsgCallback: OnConfirmBoxSelect IS DEFAULT CASE \n");
  }
}

BOOL MyBlogUploadEditorController::SoftKey1(MyBlogUploadEditorView* v, HWIN target) {
  // Closed windows have the handle -1, so an event without a target would equal them; each
  // comparison also rules out -1. If neither list nor popup is the target, the key sends the post.
  if (target == v->GetAlbumList() && target != -1) {
    if (WsGetListExAllItemCount(target) > 0) v->ChooseAlbum();
    return TRUE;
  }
  if ((target == v->GetAlbumPopup() || target == v->GetAlbumField()) && target != -1)
    return v->TakeAlbumPopup();
  if (target == v->GetBlogList() && target != -1) {
    v->ChooseBlog();
    return TRUE;
  }
  if (blogscr::IsSoftKeyEnabled(v->Frame(), MY_BLOG_SOFTKEY_1)) v->SendPost();
  return TRUE;
}

// Closes one layer at a time, chosen by the window that had the focus: the popup returns to the
// album list and a list returns to the editor. Any other target closes the whole screen.
BOOL MyBlogUploadEditorController::Back(MyBlogUploadEditorView* v, HWIN target) {
  if (target != -1 && target == v->GetAlbumList()) {
    v->CloseAlbumList();
    v->Draw();
    v->Show(MY_BLOG_EFFECT_EXPOSE);
    return TRUE;
  }
  if (target != -1 && (target == v->GetAlbumPopup() || target == v->GetAlbumField())) {
    v->CloseAlbumPopup();
    v->Redraw();
    return TRUE;
  }
  if (target != -1 && target == v->GetBlogList()) {
    v->CloseBlogList();
    v->Redraw();
    return TRUE;
  }
  v->CloseScreen();
  return TRUE;
}

BOOL MyBlogUploadEditorController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogUploadEditorView* v = View();
  if (v == nullptr) return blogscr::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  const HWIN target = pEvent->key.hDestWindow;
  const BOOL onPopup =
      target != -1 && (target == v->GetAlbumPopup() || target == v->GetAlbumField());
  switch (pEvent->key.keyCode) {
    case VK_HP_LEFTEASY:
    case VK_HP_BUTTON1:
      return SoftKey1(v, target);
    case VK_HP_OK:
      if (!OkMayAct(v, v->Frame())) return TRUE;
      return SoftKey1(v, target);
    case VK_HP_BUTTON2:
      // On the album list this key offers a new album. Elsewhere it opens the input options, and
      // does nothing while no inline field is open.
      if (target == -1 || target != v->GetAlbumList()) {
        if (blogscr::IsWindowValid(v->GetEdit())) v->OpenInputMenu();
        return TRUE;
      }
      // With no item record the letter 'f' stands in, so no album can be created.
      if (MyBlogAlbumIsCreatable(v->GetDestBlogInfo() != nullptr &&
                                         v->GetDestBlogInfo()->getItem() != nullptr
                                     ? v->GetDestBlogInfo()->getItem()->album.generatable
                                     : 'f'))
        v->OpenAlbumPopup();
      return TRUE;
    case VK_HP_CLEAR:
      // Clear deletes text before it goes back: while the popup's or the inline field has
      // characters, the key is passed on to that field.
      if (onPopup && WsGetEditFieldTextLength(v->GetAlbumField()) > 0) break;
      if (CloseMenu(v, target)) return TRUE;
      if (target != -1 && target == v->GetEdit() && !v->IsEditEmpty()) break;
      return Back(v, target == v->GetEdit() ? v->GetFlash() : target);
    case VK_HP_RIGHTEASY:
      // Goes back even when a field holds text; an open menu under the focus is closed first.
      if (CloseMenu(v, target)) return TRUE;
      return Back(v, target);
    case VK_HP_UP:
    case VK_HP_DOWN:
      // With the slide closed there is no inline editing to step out of, and the arrow keys are
      // swallowed.
      if (!SlideIsUp()) return TRUE;
      if (target != -1 && target == v->GetAlbumList()) break;
      if (blogscr::IsWindowValid(v->GetInputMenu())) break;
      if (onPopup) return TRUE;
      // Down from the tags field is left to the field itself; the rows above it save and hand the
      // focus on.
      if (pEvent->key.keyCode == VK_HP_DOWN && v->GetEditType() == MY_BLOG_EDIT_TAGS) break;
      // The text is saved first, then the movie moves its focus to the neighbouring row, and only
      // then is the screen drawn without the field.
      if (v->SaveEdit()) {
        SetFlashFocusByKey(GetFlashHandle(), pEvent->key.keyCode);
        v->Redraw();
        return TRUE;
      }
      break;
    default:
      break;
  }
  return blogscr::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
}

// Closing the input menu takes the language menu with it, while closing the language menu leaves
// the input menu open.
BOOL MyBlogUploadEditorController::CloseMenu(MyBlogUploadEditorView* v, HWIN target) {
  if (target == -1) return FALSE;
  if (target == v->GetLanguageMenu()) {
    v->CloseLanguageMenu();
  } else if (target == v->GetInputMenu()) {
    v->CloseInputMenus();
  } else {
    return FALSE;
  }
  v->Redraw();
  return TRUE;
}

BOOL MyBlogUploadEditorController::OnTouchPressed(WmEvent* pEvent) {
  MyBlogUploadEditorView* v = View();
  // A touch elsewhere ends inline editing, and the text is stored before the touch is passed on.
  // With the input menu open the field must stay, because the menu's commands act on it.
  if (v != nullptr && !blogscr::IsWindowValid(v->GetInputMenu()) && v->SaveEdit()) v->Redraw();
  return blogscr::CallNextTouchPressedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogUploadEditorController::OnTouchReleased(WmEvent* pEvent) {
  MyBlogUploadEditorView* v = View();
  const HWIN target = pEvent->touch.hDestWindow;
  // With the slide closed a tap on the album name field leads to the text input view, just as Tap
  // does for the text rows.
  if (v != nullptr && target != -1 && target == v->GetAlbumField() && !SlideIsUp())
    v->TypeAlbumNameInTextInput();
  return blogscr::CallNextTouchReleasedHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogUploadEditorController::OnNotify(WmEvent* pEvent) {
  const UINT16 type = pEvent->notify.nType;
  if (type == kNotifyHorizontal) return SysIsLcdHorizontal(SCREEN_MAIN) ? FALSE : TRUE;
  // Moving through a list needs no action here: the choice is read from the list when the select
  // key is pressed.
  if (type == LISTEX_NOTIFY_FOCUSED_ITEM || type == LISTEX_NOTIFY_SELECTED_ITEM) return TRUE;
  MyBlogUploadEditorView* v = View();
  if (v != nullptr) {
    switch (type) {
      case MENUBOX_NOTIFY_CLOSE:
        v->CloseInputMenus();
        v->Redraw();
        return TRUE;
      case MENUBOX_NOTIFY_BACK:
        v->CloseInputMenus();
        v->Redraw();
        return TRUE;
      case MENUBOX_NOTIFY_SECONDARY_CLOSE:
        v->CloseLanguageMenu();
        v->Redraw();
        return TRUE;
      case MENUBOX_NOTIFY_ITEM_SELECTED: {
        const int command = (int)pEvent->notify.param2;
        // Both menus report through the same notification, so the open language menu decides how
        // the command is read: as a language, or as an entry of the input menu, where 0 switches
        // the input mode and any other opens the languages.
        if (blogscr::IsWindowValid(v->GetLanguageMenu())) {
          // A language: both menus close.
          v->CloseInputMenus();
          MyBlogSetInputLanguage(command, v->GetEdit(), v->GetBlogModel());
        } else if (command == 0) {
          MyBlogToggleInputMode(v->GetEdit(), v->GetBlogModel());
          v->CloseInputMenus();
        } else {
          v->OpenLanguageMenu();
        }
        v->Redraw();
        return TRUE;
      }
      default:
        break;
    }
  }
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadEditorController::OnNotify : %d\n", type);
  return blogscr::CallNextNotifyHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogUploadEditorController::OnRotate(WmEvent* pEvent) {
  MyBlogUploadEditorView* v = View();
  if (v != nullptr && v->IsTop()) {
    // The album list stays open through a turn and just has its row height set anew.
    if (blogscr::IsWindowValid(v->GetAlbumList())) {
      blogscr::ResetListRowHeight(v->GetAlbumList());
    } else if (pEvent->rotate.hDestWindow == -1 ||
               pEvent->rotate.hDestWindow != v->GetAlbumPopup()) {
      // The inline field belongs to the open slide. When the slide closes, its text is stored and
      // its menus go too, since the field they act on is gone.
      if (!SlideIsUp() && v->SaveEdit()) v->CloseInputMenus();
      v->Draw();
      v->Show(MY_BLOG_EFFECT_NONE);
      // Picks up text the user typed in the input view before the device was turned; with none
      // waiting, no row changes.
      v->ApplyTextInputResult();
    }
  }
  return blogscr::CallNextRotateHandler(GetStateRecord(), pEvent);
}
