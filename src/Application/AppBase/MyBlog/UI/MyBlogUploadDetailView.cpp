// The upload detail screen (MyBlogUploadDetailView.h).
//
// Relies on the widget library's simple form, labels, progress bar, list
// and main window, the resource manager's strings and bitmaps, the blog
// service, the key codes and the blog view base.
#include "MyBlogUploadDetailView.h"

#include <cstdio>

#include "DevKeypad.h"
#include "EventMgr.h"
#include "MyBlogAppController.h"
#include "MyBlogFlashUtil.h"
#include "MyBlogMainView.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenWm.h"
#include "MyBlogUiModel.h"
#include "MyBlogUploadProgress.h"
#include "MyBlogUtil.h"
#include "WsLabelCIF.h"
#include "WsListExCIF.h"
#include "WsProgressCIF.h"
#include "WsSimpleCIF.h"
#include "appmgr/AppMgr.h"
#include "blogsvc/BlogSvc.h"

namespace {

// The frame style is passed to SetFrame twice, in CreateWnd and again on each Draw, so both must
// use this one value.
constexpr int kDetailFrameStyle = 0x4000C1;
// Title and status head keep 72 in the upper 16 bits and their own number in the lower ones: (72
// << 16) | 366 is 4718958.
constexpr INT32 kDetailTitle = (72 << 16) | 366;
constexpr INT32 kDetailStatusHead = (72 << 16) | 352;
constexpr INT32 kDetailOk = 72;
constexpr INT32 kDetailRetry = 80;
constexpr const char* kDetailBitmaps = "MyBlog.rbm";
// The icon of each file state (waiting, being sent, uploaded, failed).
constexpr INT32 kDetailStateBitmap[MY_BLOG_DETAIL_STATE_ICONS] = {0, 2, 6, 4};
// Both limits leave out the terminator, so the buffers that use them are declared one element
// longer.
constexpr int kDetailNameMax = 200;    // characters of a file name in the list
constexpr int kDetailStatusMax = 200;  // characters of the status line

// Converts s and copies at most max characters into out; a null s counts as empty text. The
// callers give out one element more than max: 200 for name[201], 23 for wideCount[24].
void DetailWiden(const char* s, MCHAR* out, int max) {
  WCHAR* w = MyBlogConvert2PCode(s != nullptr ? s : "");
  MyBlogWcsncpy(out, w, max);
  // The converted string is a heap buffer owned here, so it is freed only after the copy.
  if (w != nullptr) MemFree(w);
}

}  // namespace

// -1 stands for "no window" in all handles, the same value DestroyWnd puts back.
MyBlogUploadDetailView::MyBlogUploadDetailView()
    : m_icons(),
      m_hForm(-1),
      m_hInner(-1),
      m_hStatus(-1),
      m_hTitle(-1),
      m_hCount(-1),
      m_hProgress(-1),
      m_hListFrame(-1),
      m_hList(-1),
      m_pTitleImage(nullptr),
      m_retry(nullptr) {}

// The windows go before the bitmaps, because the list rows and the title label were given pointers
// to them. A retry record still held here was never handed to the model, so it is deleted too.
MyBlogUploadDetailView::~MyBlogUploadDetailView() {
  DestroyWnd();
  FreeBitmaps();
  delete m_retry;
  m_retry = nullptr;
}

HWIN MyBlogUploadDetailView::Frame() const {
  return GetParentWnd() != nullptr ? GetParentWnd()->GetWndHandle() : -1;
}

CMUiEventController* MyBlogUploadDetailView::CreateEventController() {
  return new MyBlogUploadDetailController();
}

// The icons came from the resource manager and the title image from the blog service, and each
// kind has its own release call. Clearing the pointers makes a second call harmless.
void MyBlogUploadDetailView::FreeBitmaps() {
  for (WmBitmap*& b : m_icons) {
    if (b != nullptr) RsrcFreeBitmapEx(b, __FILE__, __LINE__);
    b = nullptr;
  }
  if (m_pTitleImage != nullptr) _WmFreeBitmap(m_pTitleImage);
  m_pTitleImage = nullptr;
}

// Builds the windows from the outside in, then fills and shows them. On a failure it returns FALSE
// and leaves the handles made so far in the members, where DestroyWnd finds them.
BOOL MyBlogUploadDetailView::CreateWnd() {
  MyBlogUiModel* model = GetBlogModel();
  UploadData* post = model != nullptr ? model->GetUploadData() : nullptr;
  // Without an upload record there is no site either; the screen is then built without a title
  // image.
  const BlogSvcBlogInfo* site =
      post != nullptr ? model->GetBlogList()->getBlogInfo(post->GetBlogID()) : nullptr;
  for (int i = 0; i < MY_BLOG_DETAIL_STATE_ICONS; ++i) {
    m_icons[i] = RsrcLoadBitmap(kDetailBitmaps, kDetailStateBitmap[i]);
    ASSERT_TEXT(m_icons[i] != nullptr, "pbmBitmap != NULL");
  }
  const HWIN frame = Frame();
  blogscr::SetFrame(frame, kDetailFrameStyle, kDetailTitle);
  CMUiEventController* c = GetEventController();
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  const int form = FORM_MY_BLOG_UPLOAD_DETAIL;
  m_hForm = WsCreateSimpleForm(frame, MID_MY_BLOG, form, 0, map);
  // The inner form is tried only inside a valid outer one and is -1 otherwise, so the single check
  // below covers both.
  m_hInner =
      blogscr::IsWindowValid(m_hForm) ? WsCreateSimpleForm(m_hForm, MID_MY_BLOG, form, 1, map) : -1;
  if (!blogscr::IsWindowValid(m_hInner)) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogUploadDetailView::CreateWnd: WsCreateSimpleForm() is failed!\n");
    return FALSE;
  }
  SetWndHandle(m_hForm);
  m_hTitle = WsCreateLabelForm(m_hInner, 0x8000, MID_MY_BLOG, form, 2, map);
  m_hStatus = WsCreateLabelForm(m_hInner, 4, MID_MY_BLOG, form, 3, map);
  m_hCount = WsCreateLabelForm(m_hInner, 0x8000, MID_MY_BLOG, form, 4, map);
  m_hProgress = WsCreateProgressForm(m_hInner, 0, MID_MY_BLOG, form, 5, map);
  m_hListFrame = WsCreateSimpleForm(m_hInner, MID_MY_BLOG, form, 6, map);
  // The list depends on its frame in the same way, which is why the frame is not in the check that
  // follows.
  m_hList = blogscr::IsWindowValid(m_hListFrame)
                ? WsCreateListExForm(m_hListFrame, LISTEX_STYLE_TRANSPARENT_BG, 3, 2, 0, 0, 0,
                                     MID_MY_BLOG, form, 7, form, map)
                : -1;
  if (!blogscr::IsWindowValid(m_hTitle) || !blogscr::IsWindowValid(m_hStatus) ||
      !blogscr::IsWindowValid(m_hCount) || !blogscr::IsWindowValid(m_hProgress) ||
      !blogscr::IsWindowValid(m_hList)) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadDetailView::CreateWnd: a window is failed!\n");
    return FALSE;
  }
  if (c != nullptr) {
    // Only the two forms and the list are bound to the controller; the labels and the bar just
    // display.
    for (HWIN h : {m_hForm, m_hInner, m_hList}) c->BindWindow(h);
  }
  WsSetLabelAutoWrap(m_hTitle, TRUE);
  WsSetLabelAlign(m_hTitle, (WsLabelAlignStyle)2, (WsLabelAlignStyle)32);
  // The image is optional: a failed load is logged and the screen still opens, since
  // PlaceTitleImage returns early on null.
  if (site != nullptr) {
    m_pTitleImage = BlogSvcGetBlogTitleImage(site->getTitleImagePath(), MY_BLOG_TITLE_IMAGE_W,
                                             MY_BLOG_TITLE_IMAGE_H);
    if (m_pTitleImage == nullptr)
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadDetailView::CreateWnd : no title image (%s)\n",
                     site->getTitleImagePath());
  }
  blogwm::SetWindowFont(m_hStatus, MY_BLOG_LABEL_FONT);
  blogwm::SetWindowFont(m_hCount, MY_BLOG_LABEL_FONT);
  WsSetLabelAutoWrap(m_hStatus, TRUE);
  WsSetLabelAlign(m_hStatus, (WsLabelAlignStyle)1, (WsLabelAlignStyle)32);
  WsSetLabelAutoWrap(m_hCount, TRUE);
  WsSetLabelAlign(m_hCount, (WsLabelAlignStyle)2, (WsLabelAlignStyle)16);
  // Draw sets the position as a percentage, so the range has to stay 0 to 100.
  WsSetProgressRange(m_hProgress, 0, 100);
  blogscr::SetWindowBgOpacityLevel(m_hInner, 0);
  blogscr::SetWindowBgOpacityLevel(m_hList, 0);
  WsSetListExFocusRectDrawState(m_hList, FALSE);
  blogscr::SetOneLineRows(m_hList);
  blogscr::ResetListRowHeight(m_hList);
  blogscr::SetFocusWindow(m_hList);
  // The screen can open while another application is in front (an upload
  // in the background): the client comes to the front with it.
  AmSetCurrentMainAppFromEH(WmGetEventHandlerByName(MY_BLOG_EH_NAME), 1, 1);
  // Draw writes into the labels, the bar and the list, so it has to follow their creation and
  // set-up.
  Draw();
  Show(MY_BLOG_EFFECT_SCREEN);
  return TRUE;
}

// Children are destroyed before their parents, from the list out to the outer form. Each handle
// returns to -1, so the destructor can run this again after an upload cancel has already closed
// the windows.
BOOL MyBlogUploadDetailView::DestroyWnd() {
  for (HWIN* h : {&m_hList, &m_hListFrame, &m_hProgress, &m_hCount, &m_hStatus, &m_hTitle,
                  &m_hInner, &m_hForm}) {
    blogscr::DestroyWindow(*h);
    *h = -1;
  }
  SetWndHandle(-1);
  return TRUE;
}

// Empties the list and adds one row per file in the record's order, so each redraw shows the
// current states. The file's index goes along as the last argument of the row.
void MyBlogUploadDetailView::LoadList(UploadData* post) {
  if (!blogscr::IsWindowValid(m_hList)) return;
  WsDeleteListExAllItem(m_hList);
  for (int i = 0; i < post->GetFileCount(); ++i) {
    const int state = post->GetUploadFileStatus(i);
    MCHAR name[kDetailNameMax + 1];
    DetailWiden(MyBlogFileNameOf(post->GetFilePath(i)), name, kDetailNameMax);
    MCHAR* text[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    WmBitmap* icon[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    text[0][1] = name;
    // File states count from 1 and the icons from 0: state 3 takes m_icons[2], loaded from bitmap
    // 6. A state outside 1 to 4 gets no icon.
    icon[0][0] = state >= 1 && state <= MY_BLOG_DETAIL_STATE_ICONS ? m_icons[state - 1] : nullptr;
    WsAddListExItem(m_hList, text, icon, nullptr, 1, i);
  }
}

// Centres the image across a width of 320 with the slide open and 240 with it closed: an image 100
// wide starts at x 110 or 70. Closed, it also moves down by half its height. Both Draw and the
// rotate event come here.
void MyBlogUploadDetailView::PlaceTitleImage() {
  if (m_pTitleImage == nullptr || !blogscr::IsWindowValid(m_hTitle)) return;
  WmPoint at;
  if (blogscr::SlideIsOpen()) {
    at.x = (INT16)((320 - m_pTitleImage->rectW) / 2);
    at.y = 0;
  } else {
    at.x = (INT16)((240 - m_pTitleImage->rectW) / 2);
    at.y = (INT16)(m_pTitleImage->rectH / 2);
  }
  WsSetLabelBitmap(m_hTitle, &at, m_pTitleImage);
}

// Rewrites the whole screen from the upload record, so callers need not say what changed. It
// returns FALSE before touching any window when the record or the frame is absent.
BOOL MyBlogUploadDetailView::Draw() {
  MyBlogUiModel* model = GetBlogModel();
  UploadData* post = model != nullptr ? model->GetUploadData() : nullptr;
  if (post == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadDetailView::Draw() uploaddata is NULL\n");
    return FALSE;
  }
  const HWIN frame = Frame();
  if (!blogscr::IsWindowValid(frame)) return FALSE;
  LoadList(post);
  const int total = post->GetFileCount();
  const int handled = post->GetFinishedCount();
  const int uploaded = post->GetUploadedCount();
  // Status line: "<head> : <state>".
  const MCHAR* head = RsrcLoadString(kDetailStatusHead);
  const MCHAR* state = RsrcLoadString(MyBlogPostStateText(post));
  MCHAR status[kDetailStatusMax + 1];
  // The pieces are joined by offset: with a head of 6 characters the separator goes to 6 and the
  // state to 9, leaving room for 191 of the 200.
  const int n = MyBlogWcslen(head);
  MyBlogWcsncpy(status, head, kDetailStatusMax);
  const MCHAR sep[4] = {' ', ':', ' ', 0};
  MyBlogWcsncpy(status + n, sep, kDetailStatusMax - n);
  MyBlogWcsncpy(status + n + 3, state, kDetailStatusMax - n - 3);
  WsSetLabelText(m_hStatus, status);
  WsSetLabelSlide(m_hStatus, TRUE);
  // A post without files is done when its text arrived.
  WsSetProgressPos(m_hProgress, total == 0 ? (MyBlogPostArrived(post) ? 100 : 0)
                                           : MyBlogUploadPercent(post->GetUploadedFileSize(),
                                                                 post->GetTotalFileSize()));
  // A post without files has no count to show.
  char count[24] = "";
  if (total > 0) MyBlogUploadCountText(uploaded, total, count, sizeof count);
  MCHAR wideCount[24];
  DetailWiden(count, wideCount, 23);
  WsSetLabelText(m_hCount, wideCount);
  blogscr::SetFrame(frame, kDetailFrameStyle, kDetailTitle);
  PlaceTitleImage();
  // This is the default label; the block below replaces it when files have failed.
  blogscr::SetSoftKeys(frame, MY_BLOG_SOFTKEYS_ONE, kDetailOk, 0);
  // True once no file is waiting or being sent, and also for a post without files, as 0 >= 0.
  if (handled >= total) {
    // Each redraw after the end builds a new retry record and deletes the former one, so a pointer
    // from GetRetryUploadData does not outlive the next Draw.
    delete m_retry;
    int failed = 0;
    m_retry =
        MyBlogMakeRetryData(post, model->GetBlogList()->getBlogInfo(post->GetBlogID()), &failed);
    if (failed > 0) blogscr::SetSoftKeys(frame, MY_BLOG_SOFTKEYS_ONE, kDetailRetry, 0);
  }
  SetShowState(WINDOW_STATE_SHOW);
  return blogscr::DrawWindow(frame, TRUE);
}

// The counts pick the action. Of 5 files, 5 uploaded closes the screen, 3 finished stops the
// upload, and 5 finished with 4 uploaded sends the retry record.
void MyBlogUploadDetailView::SoftKey() {
  MyBlogUiModel* model = GetBlogModel();
  MyBlogAppController* app = GetBlogController();
  UploadData* post = model != nullptr ? model->GetUploadData() : nullptr;
  if (post == nullptr || app == nullptr) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogUploadDetailController::OnKeyPressed : uploaddata is NULL!!!\n");
    return;
  }
  const int total = post->GetFileCount();
  if (post->GetUploadedCount() == total) {
    SetShowState(WINDOW_STATE_HIDE);
    app->OnCommand(AppDestroyView, 0, 1, nullptr);
    return;
  }
  if (post->GetFinishedCount() < total) {
    // Stop: the upload ends first and the screen shows it before it
    // closes, so that nothing runs on the closed screen.
    app->CompleteBackgroundUpload();
    MyBlogUnregisterNotifyCallBack();  // the progress popup's notification goes
    model->cancelNetSvc();
    // Redraws with the counts as they stand after the stop, while the windows still exist; the
    // next command destroys the view.
    Update(MY_BLOG_UPDATE_REDRAW);
    app->OnCommand(AppDestroyView, 0, 1, nullptr);
    return;
  }
  if (m_retry == nullptr) return;
  // Ownership passes to the model. The member is cleared first, so that neither the destructor nor
  // a later Draw deletes a record the model now uses.
  UploadData* retry = m_retry;
  m_retry = nullptr;
  model->SetUploadData(retry);
  app->OnCommand(AppRequestOnly, AppViewUpload, 1, nullptr);
}

// The upload's own events are handled completely here and return. All other codes go on to the
// shared redraw and then to the base class.
void MyBlogUploadDetailView::Update(int code) {
  switch (code) {
    case NetEvtUploadStart:
      if (GetParentWnd() != nullptr) {
        GetParentWnd()->Draw();
        GetParentWnd()->Show();
      }
      return;
    case NetEvtUploadCancel:
      // Only the windows go; the view object stays, with its handles back at -1.
      DestroyWnd();
      return;
    case NetEvtUploadUpdateState:
    case MY_BLOG_UPDATE_REDRAW:
      Draw();
      Show(MY_BLOG_EFFECT_NONE);
      return;
    case NetEvtFDNEnabled: {
      // No upload can go on: the main view's progress popup closes first.
      MyBlogMainView* main = dynamic_cast<MyBlogMainView*>(GetMainView());
      if (main != nullptr) main->DestroyUploadPopup();
      break;
    }
    default:
      break;
  }
  MyBlogAppController* app = GetBlogController();
  // Redraws only while this is the top view, so a general event does not paint it over another
  // screen.
  if (app != nullptr && app->GetTopViewHandler() == this) {
    Draw();
    Show(MY_BLOG_EFFECT_NONE);
  }
  CMyBlogView::Update(code);
}

// ---- Controller
// ----------------------------------------------------------------------------------

MyBlogUploadDetailController::MyBlogUploadDetailController() {
  MapEvent(EV_KEY_PRESSED, &MyBlogUploadDetailController::OnKeyPressed);
  MapEvent(EV_NOTIFY, &MyBlogUploadDetailController::OnNotify);
  MapEvent(EV_KEY_RELEASED, &MyBlogUploadDetailController::OnKeyReleased);
  MapEvent(EV_ROTATE, &MyBlogUploadDetailController::OnRotate);
}

// The cast holds because the detail view creates this controller itself in CreateEventController.
// The handlers still check the result for null.
MyBlogUploadDetailView* MyBlogUploadDetailController::View() const {
  return static_cast<MyBlogUploadDetailView*>(GetView());
}

BOOL MyBlogUploadDetailController::OnKeyPressed(WmEvent* pEvent) {
  MyBlogUploadDetailView* view = View();
  if (view == nullptr) return FALSE;
  const UINT16 key = pEvent->key.keyCode;
  switch (key) {
    case VK_HP_OK:
      // With the slide open, OK follows the first soft key and is swallowed while that key is
      // disabled. With it closed, OK acts directly.
      if (blogscr::SlideIsOpen() && !blogscr::IsSoftKeyEnabled(view->Frame(), MY_BLOG_SOFTKEY_1))
        return TRUE;
      view->SoftKey();
      return TRUE;
    case VK_HP_BUTTON1:
      view->SoftKey();
      return TRUE;
    // These keys hide and close the screen without going through SoftKey, so they never take its
    // stop or retry branch.
    case VK_HP_CLEAR:
    case VK_HP_RIGHTEASY:
      view->SetShowState(WINDOW_STATE_HIDE);
      view->CloseScreen();
      return TRUE;
    // The screen sets up one soft key only, so the second button is consumed without effect.
    case VK_HP_BUTTON2:
      return TRUE;
    default:
      SysDebugPrintf(
          MY_BLOG_DBG,
          "MyBlogUploadDetailController:OnKeyPressed - unhandled OnKeyPressed nType - %d\n", key);
      return blogscr::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  }
}

BOOL MyBlogUploadDetailController::OnKeyReleased(WmEvent* pEvent) {
  SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadDetailController:OnKeyReleased - nType - %d\n",
                 pEvent->key.keyCode);
  return blogscr::CallNextKeyReleasedHandler(GetStateRecord(), pEvent);
}

// Focus and selection in the list are expected and need no action; any other type is logged. All
// of them count as handled.
BOOL MyBlogUploadDetailController::OnNotify(WmEvent* pEvent) {
  const UINT16 type = pEvent->notify.nType;
  if (type != LISTEX_NOTIFY_FOCUSED_ITEM && type != LISTEX_NOTIFY_SELECTED_ITEM)
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogUploadDetailController:OnNotify - unhandled notify - %d\n",
                   type);
  return TRUE;
}

// The image position depends on the slide, so it is worked out anew before the list is rotated.
// Without a view the list handle passed on is -1.
BOOL MyBlogUploadDetailController::OnRotate(WmEvent* pEvent) {
  MyBlogUploadDetailView* view = View();
  if (view != nullptr) view->PlaceTitleImage();
  return blogscr::RotateList(GetStateRecord(), pEvent, view != nullptr ? view->GetList() : -1);
}
