// The image resize screen (MyBlogImageResizeView.h).
//
// Relies on the widget library's simple form and list, the resource
// manager's strings and forms, the key codes and the blog view base.
#include "MyBlogImageResizeView.h"

#include "DevKeypad.h"
#include "MyBlogAppController.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenWm.h"
#include "MyBlogUiModel.h"
#include "WsListExCIF.h"

namespace {

constexpr int kResizeFrameStyle = 0x4000C1;
constexpr INT32 kResizeTitle = (72 << 16) | 341;
constexpr INT32 kResizeSave = 168;
// The order is part of the stored format: the row index is the value passed to setResize and read
// back by CreateWnd, so rows must not be reordered.
constexpr INT32 kResizeChoices[3] = {811, 246, (72 << 16) | 344};  // small, medium, original

}  // namespace

MyBlogImageResizeView::MyBlogImageResizeView() : m_hForm(-1), m_hList(-1) {}

// Also covers a screen whose CreateWnd stopped halfway; handles still at -1 stand for windows not
// made.
MyBlogImageResizeView::~MyBlogImageResizeView() { DestroyWnd(); }

HWIN MyBlogImageResizeView::Frame() const {
  // The frame belongs to the parent view; -1 without a parent makes Draw return FALSE.
  return GetParentWnd() != nullptr ? GetParentWnd()->GetWndHandle() : -1;
}

CMUiEventController* MyBlogImageResizeView::CreateEventController() {
  // View() in the controller casts back to this class, so the two types must stay paired.
  return new MyBlogImageResizeController();
}

BOOL MyBlogImageResizeView::CreateWnd() {
  const HWIN frame = Frame();
  CMUiEventController* c = GetEventController();
  // Form and list are created with the controller's event map, then bound to the controller below
  // so that their events reach its handlers.
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  blogscr::SetFrame(frame, kResizeFrameStyle, kResizeTitle);
  if (!blogscr::CreateListScreen(frame, FORM_MY_BLOG_SETTING, LISTEX_STYLE_RADIO,
                                 MY_BLOG_RINT_MYBLOGLISTVIEW_LISTCOUNT, 1, map,
                                 "MyBlogImageResizeView", &m_hForm, &m_hList))
    return FALSE;
  SetWndHandle(m_hForm);
  if (c != nullptr) c->BindWindow(m_hForm);
  if (c != nullptr) c->BindWindow(m_hList);
  for (INT32 id : kResizeChoices) {
    MCHAR* text[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    text[0][0] = RsrcLoadString(id);
    // The current count as index appends the row; after the call count - 1 addresses it. The
    // second row goes in at 1, and the count of 2 then gives index 1 again.
    WsAddListExItem(m_hList, text, nullptr, nullptr, 1, WsGetListExAllItemCount(m_hList));
    WsSetListExAppInfo(m_hList, reinterpret_cast<void*>(1), 1,
                       WsGetListExAllItemCount(m_hList) - 1);
  }
  MyBlogUiModel* model = GetBlogModel();
  // Without a model, or with a stored value outside 0 to 2, the first choice is marked: a stored 7
  // becomes 0.
  int stored = model != nullptr ? model->GetBlogList()->getResize() : 0;
  if (stored < 0 || stored > 2) stored = 0;
  // Mark and focus start on the same row, so storing at once keeps a valid earlier choice.
  WsSetListExRadioBoxItem(m_hList, 1, stored);
  WsSetListExFocusItem(m_hList, 1, stored);
  if (!WsSetListExStyleBoxAlign(m_hList, LISTEX_STYLEBOX_RADIO, (WsListExAlignStyle)4))
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogImageResizeView::CreateWnd: WsSetListExStyleBoxAlign failed\n");
  blogscr::SetFocusWindow(m_hList);
  Draw();
  Show(MY_BLOG_EFFECT_SCREEN);
  return TRUE;
}

BOOL MyBlogImageResizeView::DestroyWnd() {
  // The list goes before the form it lies on. Resetting the handles to -1 lets the destructor run
  // this again after an explicit close.
  blogscr::DestroyWindow(m_hList);
  m_hList = -1;
  blogscr::DestroyWindow(m_hForm);
  m_hForm = -1;
  SetWndHandle(-1);
  return TRUE;
}

BOOL MyBlogImageResizeView::Draw() {
  const HWIN frame = Frame();
  if (!blogscr::IsWindowValid(frame)) return FALSE;
  // The frame is shared between screens, so style, title, focus and soft keys are set again on
  // each draw.
  blogscr::SetFrame(frame, kResizeFrameStyle, kResizeTitle);
  blogscr::SetFocusWindow(m_hList);
  blogscr::SetSoftKeys(frame, MY_BLOG_SOFTKEYS_ONE, kResizeSave, 0);
  SetShowState(WINDOW_STATE_SHOW);
  return blogscr::DrawWindow(frame, TRUE);
}

int MyBlogImageResizeView::GetMarkedChoice() const {
  // The list writes one index per tree level.
  int index[4] = {-1, -1, -1, -1};
  if (!blogscr::IsWindowValid(m_hList)) return -1;
  // The array starts at -1, so an index the list does not write reads as "none marked". The list
  // is flat, which makes index[0] the row: 0, 1 or 2.
  WsGetListExSelectedRadioBoxItem(m_hList, index);
  return index[0];
}

// ---- Controller ---------------------------------------------------------------------------------

MyBlogImageResizeController::MyBlogImageResizeController() {
  MapEvent(EV_KEY_PRESSED, &MyBlogImageResizeController::OnKeyPressed);
  MapEvent(EV_NOTIFY, &MyBlogImageResizeController::OnNotify);
  MapEvent(EV_ROTATE, &MyBlogImageResizeController::OnRotate);
}

MyBlogImageResizeView* MyBlogImageResizeController::View() const {
  return static_cast<MyBlogImageResizeView*>(GetView());
}

BOOL MyBlogImageResizeController::OnKeyPressed(WmEvent* pEvent) {
  const UINT16 key = pEvent->key.keyCode;
  // The list moves its focus and radio mark first.
  if (key != VK_HP_OK) blogscr::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
  MyBlogImageResizeView* view = View();
  MyBlogAppController* app = view != nullptr ? view->GetBlogController() : nullptr;
  // OK was not handed to the list above, whereas soft key 1 was. Both then store the radio mark,
  // not the focused row.
  switch (key) {
    case VK_HP_OK:
    case VK_HP_BUTTON1: {
      const int choice = view != nullptr ? view->GetMarkedChoice() : -1;
      MyBlogUiModel* model = view != nullptr ? view->GetBlogModel() : nullptr;
      // With nothing marked the stored size stays as it was, and the screen still closes.
      if (model != nullptr && choice >= 0) model->GetBlogList()->setResize(choice);
      // The command closes this screen, so nothing after it may use the view.
      if (app != nullptr) app->OnCommand(AppDestroyView, 0, 1, nullptr);
      return TRUE;
    }
    case VK_HP_CLEAR:
    case VK_HP_RIGHTEASY:
      // Moving the mark has not touched the blog list record, so closing here drops the change.
      if (app != nullptr) app->OnCommand(AppDestroyView, 0, 1, nullptr);
      return TRUE;
    default:
      SysDebugPrintf(
          MY_BLOG_DBG,
          "MyBlogImageResizeController:OnKeyPressed - unhandled OnKeyPressed nType - %d\n", key);
      // The list has already seen this key above; calling the next handler again would deliver it
      // twice.
      return TRUE;
  }
}

BOOL MyBlogImageResizeController::OnNotify(WmEvent* pEvent) {
  const UINT16 type = pEvent->notify.nType;
  // Neither notice needs work, as the mark is read from the list when the choice is stored.
  if (type == LISTEX_NOTIFY_FOCUSED_ITEM || type == LISTEX_NOTIFY_SELECTED_ITEM) return TRUE;
  SysDebugPrintf(MY_BLOG_DBG,
                 "MyBlogImageResizeController:OnNotify - unhandled notify nType - %d\n", type);
  return blogscr::CallNextNotifyHandler(GetStateRecord(), pEvent);
}

BOOL MyBlogImageResizeController::OnRotate(WmEvent* pEvent) {
  return blogscr::RotateList(GetStateRecord(), pEvent, View() != nullptr ? View()->GetList() : -1);
}
