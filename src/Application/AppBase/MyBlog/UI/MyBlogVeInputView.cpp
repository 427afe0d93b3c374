// The full-screen text input (MyBlogVeInputView.h).
//
// Relies on the widget library's main window, virtual edit, edit area and
// edit field, the event manager, the resource manager's strings, the blog
// utilities and the application controller.
#include "MyBlogVeInputView.h"

#include "EventMgr.h"
#include "MemMgr.h"
#include "MyBlogAppController.h"
#include "MyBlogFlashUtil.h"
#include "MyBlogRsrc.h"
#include "MyBlogScreenWm.h"
#include "MyBlogUiModel.h"
#include "MyBlogUtil.h"
#include "SysConfig.h"
#include "WsEditAreaCIF.h"
#include "WsEditCIF.h"
#include "WsMainCIF.h"
#include "WsVirtualEditCIF.h"

namespace {

constexpr WsEditInputTypeCategory kVeHandwriting = 8;

constexpr int kVeMainStyle = 192;
constexpr int kVeStyleHorizontal = 0x400080;
constexpr int kVeStyleVertical = 0x4000C0;
constexpr int kVePasswordStyle = 0x401002;
constexpr INT32 kVePasswordTitle = 431;
constexpr int kVeUtf8Max = MY_BLOG_NOTE_MAX + 1;  // bytes of the decoded text

}  // namespace

MyBlogVeInputView::MyBlogVeInputView()
    : m_hVirtualEdit(-1), m_hEdit(-1), m_hMain(-1), m_prevText() {}

MyBlogVeInputView::~MyBlogVeInputView() { DestroyWnd(); }

MyBlogUiModel* MyBlogVeInputView::GetBlogModel() const {
  return static_cast<MyBlogUiModel*>(GetModel());
}

MyBlogAppController* MyBlogVeInputView::GetBlogController() const {
  return static_cast<MyBlogAppController*>(GetAppController());
}

CMUiEventController* MyBlogVeInputView::CreateEventController() {
  return new MyBlogVeInputController();
}

BOOL MyBlogVeInputView::CreateWnd(int limit, int kind, const char* text) {
  const HEventHandler own = WmGetEventHandlerByName(MY_BLOG_EH_NAME);
  if (own != INVALID_HOBJ && WmGetCurrentEventHandler() != own) {
    WmSetCurrentEventHandler(own);
    SysDebugPrintf(MY_BLOG_DBG, "Set Current handler by MyBlog\n");
  }
  if (limit > MY_BLOG_NOTE_MAX) limit = MY_BLOG_NOTE_MAX;
  CMUiEventController* c = GetEventController();
  WmEventMapEntry* map = c != nullptr ? c->GetEventMap() : nullptr;
  m_hMain = WsCreateMainForm(MID_MY_BLOG, FORM_MY_BLOG_VIRTUAL_EDIT, 0, kVeMainStyle, 0, nullptr);
  if (!blogscr::IsWindowValid(m_hMain)) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogVeInputView::CreateWnd : Fail to creste main window\n");
    return FALSE;
  }
  SetWndHandle(m_hMain);
  m_hVirtualEdit = WsCreateVirtualEditForm(m_hMain, 1, 0, 20, 0, map);
  if (blogscr::IsWindowValid(m_hVirtualEdit) && kind == MY_BLOG_VE_KIND_PASSWORD)
    WsSetVeEditWindowForm(m_hVirtualEdit, WINDOW_EDITFIELD, kVePasswordStyle, 0, 20, 4);
  if (!blogscr::IsWindowValid(m_hVirtualEdit)) {
    DestroyWnd();
    return FALSE;
  }
  if (c != nullptr) {
    c->BindWindow(m_hMain);
    c->BindWindow(m_hVirtualEdit);
  }
  blogscr::SetFocusWindow(m_hVirtualEdit);
  blogscr::SetWindowStyle(m_hMain,
                          SysIsLcdHorizontal(SCREEN_MAIN) ? kVeStyleHorizontal : kVeStyleVertical);
  WsSetVeEnableCR(m_hVirtualEdit, FALSE);
  m_hEdit = WsGetVeEditWindow(m_hVirtualEdit);
  if (!blogscr::IsWindowValid(m_hEdit)) return FALSE;
  MyBlogUiModel* model = GetBlogModel();
  const WsEditLetterMode letter =
      (WsEditLetterMode)(model != nullptr ? model->GetEditFieldLetterMode() : 0);
  if (blogscr::WindowType(m_hEdit) == WINDOW_EDITAREA) {
    WsSetEditAreaLimitLengthType(m_hEdit, EDITAREA_LIMITLENGTH_CHAR);
    WsSetEditAreaLimitLength(m_hEdit, limit);
    if (kind == MY_BLOG_VE_KIND_ACCOUNT) {
      WsSetEditSmartLetterMode(m_hEdit, EDIT_SMART_LETTERMODE_NONE);
      WsSetVKNoLangChange(m_hEdit, TRUE);
      WsSetEditAreaLanguage(m_hEdit, 1);
      WsSetEditAreaInputMode(m_hEdit, (WsEditInputMode)0);
      WsSetEditAreaInputAlphabetMode(m_hEdit, EDIT_LETTERMODE_SMALL);
    }
    WsSetEditAreaInputAlphabetMode(m_hEdit, letter);
  } else {
    WsSetEditFieldLimitLengthType(m_hEdit, EDITFIELD_LIMITLENGTH_CHAR);
    WsSetEditFieldLimitLength(m_hEdit, limit);
    if (kind == MY_BLOG_VE_KIND_PASSWORD) {
      WsSetEditFieldCategory(m_hEdit, MY_BLOG_EDIT_CATEGORY_PASSWORD, TRUE);
      WsSetEditFieldTitle(m_hEdit, RsrcLoadString(kVePasswordTitle));
      WsSetEditSmartLetterMode(m_hEdit, EDIT_SMART_LETTERMODE_NONE);
      WsSetEditFieldInputAlphabetMode(m_hEdit, EDIT_LETTERMODE_SMALL);
      // Input type category 8 is the handwriting pad: it is taken away from
      // the password (the keypad and the keyboard stay). Enabled alone it
      // would leave the keypad no input type it can use.
      WsSetEditFieldInputTypeCategory(m_hEdit, kVeHandwriting, FALSE);
    } else if (kind == MY_BLOG_VE_KIND_FLASH || kind == MY_BLOG_VE_KIND_ALBUM) {
      WsSetEditFieldCategory(m_hEdit, MY_BLOG_EDIT_CATEGORY_TEXT, TRUE);
    }
    WsSetEditFieldInputAlphabetMode(m_hEdit, letter);
  }
  // The row's text arrives in the Flash URL coding.
  char decoded[kVeUtf8Max] = {0};
  if (text != nullptr) WsConvertFlashUrlCode2LCode(const_cast<char*>(text), decoded, kVeUtf8Max);
  WCHAR* wide = MyBlogConvert2PCode(decoded);
  MyBlogWcsncpy(m_prevText, wide, MY_BLOG_NOTE_MAX);
  if (wide != nullptr) MemFree(wide);
  WsSetVeEditText(m_hVirtualEdit, m_prevText);
  Draw();
  Show(MY_BLOG_EFFECT_SCREEN);
  return TRUE;
}

BOOL MyBlogVeInputView::DestroyWnd() {
  blogscr::DestroyWindow(m_hVirtualEdit);
  m_hVirtualEdit = -1;
  m_hEdit = -1;
  const BOOL r = CMUiMainView::DestroyWnd();
  m_hMain = -1;
  return r;
}

BOOL MyBlogVeInputView::Draw() {
  if (!blogscr::IsWindowValid(m_hMain)) return FALSE;
  blogscr::SetShowState(m_hMain, WINDOW_STATE_SHOW);
  return blogscr::DrawWindow(m_hMain, TRUE);
}

BOOL MyBlogVeInputView::Show(BlogWinEffectType) {
  return blogscr::IsWindowValid(m_hMain) && blogscr::ShowWindow(m_hMain);
}

BOOL MyBlogVeInputView::CreateMsgPopup(int stringId, int param, WsMessageBoxIconStyle style) {
  MyBlogAppController* app = GetBlogController();
  if (app == nullptr || app->GetTopViewHandler() != static_cast<CMUiView*>(this)) {
    SysDebugPrintf(MY_BLOG_DBG,
                   "MyBlogUploadSettingsView::CreateMsgPopup: GetTopViewHandler() != this !!!\n");
    return FALSE;
  }
  MessageBox(style, nullptr, RsrcLoadString(stringId), param);
  if (GetBlogModel() != nullptr) GetBlogModel()->SetMsgBoxExist(TRUE);
  return TRUE;
}

void MyBlogVeInputView::SaveResult() {
  WCHAR text[MY_BLOG_NOTE_MAX + 1] = {0};
  if (blogscr::WindowType(m_hEdit) == WINDOW_EDITAREA)
    WsGetEditAreaText(m_hEdit, text, MY_BLOG_NOTE_MAX);
  else if (blogscr::IsWindowValid(m_hEdit))
    WsGetEditFieldText(m_hEdit, text, MY_BLOG_NOTE_MAX);
  if (GetBlogModel() != nullptr) GetBlogModel()->SetVeResult(text);
}

void MyBlogVeInputView::SaveModes() {
  MyBlogUiModel* model = GetBlogModel();
  if (model == nullptr || !blogscr::IsWindowValid(m_hEdit)) return;
  WsEditInputMode input = (WsEditInputMode)0;
  WsEditLetterMode letter = (WsEditLetterMode)0;
  BOOL ok = FALSE;
  if (blogscr::WindowType(m_hEdit) == WINDOW_EDITAREA)
    ok =
        WsGetEditAreaInputMode(m_hEdit, &input) && WsGetEditAreaInputAlphabetMode(m_hEdit, &letter);
  else
    ok = WsGetEditFieldInputMode(m_hEdit, &input) &&
         WsGetEditFieldInputAlphabetMode(m_hEdit, &letter);
  if (!ok) {
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogVeInputView::SaveModes : the modes cannot be read\n");
    return;
  }
  model->SetEditFieldInputMode((INT32)input);
  model->SetEditFieldLetterMode((INT32)letter);
}

void MyBlogVeInputView::Update(int code) {
  MyBlogUiModel* model = GetBlogModel();
  INT32 message = 0;
  switch (code) {
    case NetEvtDiconnected:
      message = STR_MY_BLOG_CONNECTION_LOST;
      break;
    case NetEvtUserCancel:
      message = STR_MY_BLOG_CANCELLED;
      break;
    case NetEvtFDNEnabled:
      if (model != nullptr) model->reqUploadAllstatesToFail();
      message = STR_MY_BLOG_FDN;
      break;
    default:
      SysDebugPrintf(MY_BLOG_DBG, "MyBlogVeInputView::Update : default!! msg(%d)\n", code);
      return;
  }
  if (model != nullptr && model->GetMsgBoxExist()) return;
  CMUiMainView* main = GetMainView();
  if (main != nullptr && main != this) main->DestroyConfirmBox();
  CreateMsgPopup(message, 0, MESSAGEBOX_ICON_WARNING);
}

// ---- Controller
// ----------------------------------------------------------------------------------

MyBlogVeInputController::MyBlogVeInputController() {
  MapEvent(EV_NOTIFY, &MyBlogVeInputController::OnKeyNotify);
  MapEvent(EV_ROTATE, &MyBlogVeInputController::OnRotate);
}

MyBlogVeInputView* MyBlogVeInputController::View() const {
  return static_cast<MyBlogVeInputView*>(GetView());
}

BOOL MyBlogVeInputController::OnKeyNotify(WmEvent* pEvent) {
  if (!blogscr::CallNextNotifyHandler(GetStateRecord(), pEvent)) return FALSE;
  const UINT16 type = pEvent->notify.nType;
  if (type != VEDIT_NOTIFY_SELECTED && type != VEDIT_NOTIFY_CANCELED) return TRUE;
  MyBlogVeInputView* view = View();
  if (view == nullptr) return FALSE;
  MyBlogAppController* app = view->GetBlogController();
  if (type == VEDIT_NOTIFY_SELECTED) {
    view->SaveResult();
  } else {
    // The row keeps its old text.
    if (view->GetBlogModel() != nullptr) view->GetBlogModel()->SetVeResult(view->GetPrevText());
    view->DestroyWnd();
  }
  if (app != nullptr) app->OnCommand(AppCloseTextInput, 0, 0, nullptr);
  return TRUE;
}

BOOL MyBlogVeInputController::OnRotate(WmEvent* pEvent) {
  if (!blogscr::CallNextRotateHandler(GetStateRecord(), pEvent))
    SysDebugPrintf(MY_BLOG_DBG, "MyBlogVeInputController::OnRotate : next handler failed\n");
  return TRUE;
}
