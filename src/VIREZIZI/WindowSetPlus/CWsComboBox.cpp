// The combo box (CWsComboBox.h): creation and destruction, the style-info
// table, the title, text and item operations.
//
// Relies on the widget conventions, the main window, the popup, the
// extended list, the edit field, the configuration tables, the resource
// manager's bitmaps, the NV store and the text objects.
#include "CWsComboBox.h"

#include <cstring>

#include "CWsEditField.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "CWsPopup.h"
#include "CWsPopupFunction.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "SysBase.h"
#include "WsWidgetFactory.h"
#include "wmtext/WmText.h"

namespace {
// Taken once at static initialisation and shared by every function below, so no method has to
// fetch the window manager itself.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// Debug codes of the traces: errors and drawing details.
constexpr int kComboCodeError = 184;

// One row of the style-info table: title font and colours, text font and
// colours, item font, disabled colours, whether backgrounds are loaded.
struct ComboStyleInfo {
  // The members hold resource ids, not fonts or colours; LoadStyleInfo turns them into values
  // through Font and Color, so a row can be constant while the theme decides what it yields.
  INT32 titleFont, titleFocused, titleNormal;
  INT32 textFont, textFocused, textFocusedBg, textNormal, textNormalBg;
  INT32 itemFont;
  INT32 disabledText, disabledBg;
  // bgFocused works as a switch: LoadBgBitmap loads nothing when it is -1, and otherwise picks the
  // bitmap id by theme instead of using the value stored here.
  INT32 bgFocused, bgNormal;
};

// Kept as a named row because the other three rows borrow from it: row 1 repeats all of it but the
// backgrounds, and rows 2 and 3 take over its disabled colours. A change here therefore reaches
// boxes that are not tabs.
constexpr ComboStyleInfo kTabRow = {WS_FONT_COMBOBOX_TAB_TITLE,
                                    WS_COLOR_COMBOBOX_TAB_TITLE_TEXT,
                                    WS_COLOR_COMBOBOX_TAB_TITLE_TEXT,
                                    WS_FONT_COMBOBOX_TAB_EDIT,
                                    WS_COLOR_COMBOBOX_TAB_EDIT_FOCUSED_TEXT,
                                    WS_COLOR_COMBOBOX_TAB_EDIT_FOCUSED_BG,
                                    WS_COLOR_COMBOBOX_TAB_EDIT_UNFOCUSED_TEXT,
                                    WS_COLOR_COMBOBOX_TAB_EDIT_UNFOCUSED_BG,
                                    WS_FONT_COMBOBOX_TAB_LIST,
                                    WS_COLOR_COMBOBOX_TAB_EDIT_DISABLED_TEXT,
                                    WS_COLOR_COMBOBOX_TAB_EDIT_DISABLED_BG,
                                    COMBOBOX_BG_SYSBITMAP,
                                    COMBOBOX_BG_SYSBITMAP};
// Indexed by StyleRow, so the order is fixed: 0 tab, 1 plain, 2 simple, 3 frame. Moving a row
// means changing the numbers returned there. Row 0 is the one with backgrounds; the others carry
// -1.
constexpr ComboStyleInfo StyleInfoTable[4] = {
    kTabRow,
    {kTabRow.titleFont, kTabRow.titleFocused, kTabRow.titleNormal, kTabRow.textFont,
     kTabRow.textFocused, kTabRow.textFocusedBg, kTabRow.textNormal, kTabRow.textNormalBg,
     kTabRow.itemFont, kTabRow.disabledText, kTabRow.disabledBg, -1, -1},
    {WS_FONT_COMBOBOX_TITLE, WS_COLOR_COMBOBOX_TITLE_FOCUSED_TEXT,
     WS_COLOR_COMBOBOX_TITLE_UNFOCUSED_TEXT, WS_FONT_COMBOBOX_SIMPLE_EDIT,
     WS_COLOR_COMBOBOX_SIMPLE_EDIT_FOCUSED_TEXT, WS_COLOR_COMBOBOX_SIMPLE_EDIT_FOCUSED_BG,
     WS_COLOR_COMBOBOX_SIMPLE_EDIT_UNFOCUSED_TEXT, WS_COLOR_COMBOBOX_SIMPLE_EDIT_UNFOCUSED_BG,
     WS_FONT_COMBOBOX_SIMPLE_LIST, kTabRow.disabledText, kTabRow.disabledBg, -1, -1},
    {WS_FONT_COMBOBOX_TITLE, WS_COLOR_COMBOBOX_TITLE_FOCUSED_TEXT,
     WS_COLOR_COMBOBOX_TITLE_UNFOCUSED_TEXT, WS_FONT_COMBOBOX_EDIT,
     WS_COLOR_COMBOBOX_EDIT_FOCUSED_TEXT, WS_COLOR_COMBOBOX_EDIT_FOCUSED_BG,
     WS_COLOR_COMBOBOX_EDIT_UNFOCUSED_TEXT, WS_COLOR_COMBOBOX_EDIT_UNFOCUSED_BG,
     WS_FONT_COMBOBOX_LIST, kTabRow.disabledText, kTabRow.disabledBg, -1, -1},
};

// The first matching style wins, in the order tab, simple, frame. A style holding both the tab and
// the frame bit gets row 0, and one with none of the three bits gets the plain row 1.
int StyleRow(INT32 style) {
  if ((style & COMBOBOX_STYLE_TAB) != 0) return 0;
  if ((style & COMBOBOX_STYLE_SIMPLE) != 0) return 2;
  if ((style & COMBOBOX_STYLE_FRAME) != 0) return 3;
  return 1;
}

// Counts the characters before the terminator, so s must be non-null and terminated.
int ComboStrlen(const MCHAR* s) {
  int n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// Copies at most n characters and terminates.
void ComboCopy(MCHAR* dest, const MCHAR* src, int n) {
  // The terminator comes on top of the n characters, so dest needs room for n + 1. With n = 3 the
  // source "abcde" gives "abc" and a zero in dest[3]; with n = 0 the result is the empty string.
  int i = 0;
  for (; i < n && src[i] != 0; ++i) dest[i] = src[i];
  dest[i] = 0;
}

// -1 is the mark for "no window". Any other handle is still checked with the window manager,
// because a child can go away together with its parent window while its number is still stored
// here.
bool ComboLive(HWIN h) { return h != -1 && pWindowManager->IsWindowValid(h); }
}  // namespace

// ---- Creation ------------------------------------------------------------------------------

CWsComboBox::CWsComboBox(WmScreen screen, HWIN hWinParent, INT32 style, const WmRect& rect,
                         int iMaxDropLineCount)
    : VEZU::CWmWindow(WINDOW_COMBOBOX, screen, hWinParent, "UNKNOWN"),
      m_pComboBoxVirtualEditEventAdaptor(nullptr),
      m_pComboBoxEditFieldEventAdaptor(nullptr),
      m_pComboBoxPopupEventAdaptor(nullptr),
      m_pComboBoxListEventAdaptor(nullptr),
      m_rcDefaultComboBoxWinRect(rect),
      m_rcComboBoxFrameRect{0, 0, rect.w, rect.h},
      m_pbmFocusedBg(nullptr),
      m_pbmNormalBg(nullptr),
      m_pbmListItem(nullptr),
      m_bUserBgBitmap(FALSE),
      m_rcTitleRect{},
      m_rcDspTitleText{},
      m_mszTitle{},
      m_hTextTitle(-1),
      m_fntTitle(0),
      m_colorTitleTextFocused(0),
      m_colorTitleTextNormal(0),
      m_colorEditTextDisable(0),
      m_colorEditBgDisable(0),
      m_colorTabEditTextDisable(0),
      m_colorTabEditBgDisable(0),
      m_pTitleSlideTimer(nullptr),
      m_pTextSlideTimer(nullptr),
      m_titleSlidingAction(WM_ACTION_CUT_SHORT),
      m_pbmTitleFocused{},
      m_pbmTitleNormal{},
      m_ptTitleFocused{},
      m_ptTitleNormal{},
      m_mszText{},
      m_mszEditText{},
      m_hTextText(-1),
      m_hTextEditText(-1),
      m_fntEditText(0),
      m_hWinVirtualMain(-1),
      m_hWinVirtualEdit(-1),
      m_hWinEditField(-1),
      m_rcEditFrameRect{},
      m_rcEditWinRect{},
      m_nEditWidth(0),
      m_colorEditTextFocused(0),
      m_colorEditBgFocused(0),
      m_colorEditTextNormal(0),
      m_colorEditBgNormal(0),
      m_bSetTextSlide(FALSE),
      m_bEditWidthUserSetting(FALSE),
      m_nTextMaxLength(MAX_COMBOBOX_ITEM_TEXT),
      m_bEnabledProgress(FALSE),
      m_nPosMin(0),
      m_nPosMax(0),
      m_nPosCur(0),
      m_nStep(0),
      m_rcDownArrowButton{},
      m_hWinPopup(-1),
      m_hWinListEx(-1),
      m_rcDropDownFrameRect{},
      m_rcListExWinRect{},
      m_nDropListWidth(0),
      m_fntTextItem(0),
      m_colorItemTextFocused(0),
      m_colorItemBgFocused(0),
      m_colorItemTextNormal(0),
      m_colorItemBgNormal(0),
      m_nItemHeight(0),
      m_nDefaultMaxLineCount(0),
      m_nMaxLineCount(0),
      m_bDropState(FALSE),
      m_bDropEffect(FALSE),
      m_nCurSelectedItemIndex(0),
      m_dropPos(COMBOBOX_DROP_POS_INVALID),
      m_bListWidthUserSetting(FALSE),
      m_pbmBackup(nullptr),
      m_bKeyPressed(FALSE),
      m_bTouchMoved(FALSE),
      m_hWinFormerFocus(-1),
      m_pResetItemsProc(nullptr),
      m_ListExProcessing(COMBOBOX_LIST_PROCESSING_INVALID),
      m_bTouchSound(TRUE),
      m_nModifiedEditIndex(-1) {
  // The box is its own listener for four kinds of event, and each listener base has to know its
  // kind before Create attaches it.
  VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  VEZU::CWmFocusListener::SetType(LISTENER_TYPE_FOCUS);
  VEZU::CWmTouchListener::SetType(LISTENER_TYPE_TOUCH);
  // A constructor cannot return a failure, so the error code carries it. When the window base has
  // already failed, nothing more is built, and Create finds the code and discards the object.
  if (GetErrorCode() != E_SUCCESS) return;
  SetClassName("CWsComboBox");
  // Style and rectangle have to be set before Initialize, which reads both through HasStyle and
  // GetWindowRect to choose fonts, widths and children.
  SetWindowStyle(style);
  SetWindowRect(rect);
  // Resize runs once the children exist and brings the height into line with the style. A failure
  // of either step is left in the error code for Create.
  if (!Initialize(iMaxDropLineCount) || !Resize()) SetErrorCode(E_FAILURE);
}

CWsComboBox* CWsComboBox::Create(int hWinParent, int style, int iMaxDropLineCount, int rectX,
                                 int rectY, int rectW, int rectH, WsListenerVector* pWinListeners) {
  // The rectangle and style are settled here before the object is built, since the constructor
  // creates the child windows from them. The result is null for a parent that does not pass the
  // check, for lack of memory, or when the window, a child or a listener cannot be set up.
  if (!WsVerifyParent(hWinParent)) return nullptr;
  WmRect rect = {rectX, rectY, rectW, rectH};
  if ((style & COMBOBOX_STYLE_TAB) != 0) {
    // A tab box without the free-size style ignores the caller's x, y and width and spans the
    // screen from its top left corner. The height comes from the shape table for every tab box,
    // free-size or not.
    if ((style & COMBOBOX_STYLE_FREE_SIZE) == 0) {
      WmScreenMetrics m = {0, 0};
      pWindowManager->GetScreenMetrics(m, SCREEN_0);
      rect.x = 0;
      rect.y = 0;
      rect.w = m.screenW;
    }
    rect.h = CWsShapeConfig::GetGlobalShape(WS_SHAPE_COMBOBOX_TAB_HEIGHT);
    style |= COMBOBOX_TAB_FORCED_STYLE;
  } else if ((style & (COMBOBOX_STYLE_SIMPLE | COMBOBOX_STYLE_FRAME)) == 0) {
    // A box that is neither tab, simple nor frame has a fixed height as well, so rectH has no
    // effect on it. Simple and frame boxes keep the caller's height.
    rect.h = CWsShapeConfig::GetGlobalShape((style & COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP) != 0
                                                ? WS_SHAPE_COMBOBOX_POPUP_EDITFRAME_HEIGHT
                                                : WS_SHAPE_COMBOBOX_EDITFRAME_HEIGHT);
  }
  // The styles implied by others are filled in before construction, so later code can test a
  // single bit. A frame box also receives the normal style, because only simple and tab exclude
  // it.
  if ((style & (COMBOBOX_STYLE_SIMPLE | COMBOBOX_STYLE_TAB)) == 0) style |= COMBOBOX_STYLE_NORMAL;
  if ((style & COMBOBOX_STYLE_ALWAYS_SHOW_LIST) != 0) style |= COMBOBOX_STYLE_HISTORY;
  style |= COMBOBOX_STYLE_ALWAYS_SEL_ITEM;
  CWsComboBox* p =
      new CWsComboBox(CWmLibGetScreen(hWinParent), hWinParent, style, rect, iMaxDropLineCount);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  // The box's own listeners in the order key, focus, window, touch, then the
  // application's in front of them.
  if (p->GetErrorCode() != E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmKeyListener*>(p), static_cast<VEZU::CWmFocusListener*>(p),
           static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmTouchListener*>(p)},
          pWinListeners)) {
    // By now the box may own a popup, a list and an edit field; the half-built widget goes through
    // the common discard routine and the caller gets null.
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsComboBox* CWsComboBox::CreateInForm(int hWinParent, int style, int iMaxDropLineCount, int did,
                                       int form, int item, WsListenerVector* pWinListeners) {
  // The factory supplies the rectangle of the form item and the lambda passes it on to Create, so
  // the size rules for tab and plain boxes apply to form items too.
  return CWsWidgetFactory<CWsComboBox, WINDOW_COMBOBOX>::CreateInForm(
      hWinParent, did, form, item, nullptr, [&](const WmRect& r) {
        return Create(hWinParent, style, iMaxDropLineCount, r.x, r.y, r.w, r.h, pWinListeners);
      });
}

CWsComboBox* CWsComboBox::FromHandle(HWIN hWin) {
  return CWsWidgetFactory<CWsComboBox, WINDOW_COMBOBOX>::FromHandle(hWin);
}

void CWsComboBox::LoadStyleInfo() {
  // Reloads every font and colour from the style row and the theme, which overwrites values set
  // earlier through the colour and font setters. It fills members only; windows and text objects
  // that exist already do not receive the new values from here.
  const ComboStyleInfo& r = StyleInfoTable[StyleRow(GetWindowStyle())];
  m_fntTitle = Font(r.titleFont);
  m_colorTitleTextFocused = Color(r.titleFocused);
  m_colorTitleTextNormal = Color(r.titleNormal);
  m_fntEditText = Font(r.textFont);
  m_colorEditTextFocused = Color(r.textFocused);
  m_colorEditBgFocused = Color(r.textFocusedBg);
  m_colorEditTextNormal = Color(r.textNormal);
  m_colorEditBgNormal = Color(r.textNormalBg);
  m_fntTextItem = Font(r.itemFont);
  // The tab's disabled colours come from the row, while the general disabled colours and the item
  // colours below are the same for all styles.
  m_colorTabEditTextDisable = Color(r.disabledText);
  m_colorTabEditBgDisable = Color(r.disabledBg);
  m_colorEditTextDisable = Color(WS_COLOR_COMBOBOX_EDIT_DISABLED_TEXT);
  m_colorEditBgDisable = Color(WS_COLOR_COMBOBOX_EDIT_DISABLED_BG);
  m_colorItemTextFocused = Color(WS_COLOR_COMBOBOX_LIST_FOCUSED_TEXT);
  m_colorItemBgFocused = Color(WS_COLOR_COMBOBOX_LIST_FOCUSED_BG);
  m_colorItemTextNormal = Color(WS_COLOR_COMBOBOX_LIST_UNFOCUSED_TEXT);
  // With the white theme the normal item background is a system colour; with the other themes it
  // comes from the colour table.
  m_colorItemBgNormal = ThemeStyle() == COMBOBOX_THEME_WHITE
                            ? CWsLibGetSysColor(COMBOBOX_THEME_SYSCOLOR)
                            : Color(WS_COLOR_COMBOBOX_LIST_UNFOCUSED_BG);
}

void CWsComboBox::InitWidths() {
  // Works out the default widths of the text area and the drop list and the item height, by style.
  // It reads the window and client rectangles, so these must be up to date, and it has to run
  // before the first ReCalcRect.
  const int W = GetWindowRect().w;
  const int H = GetWindowRect().h;
  int edit = 0, list = 0, item = 0;
  if (HasStyle(COMBOBOX_STYLE_TAB)) {
    edit = Shape(WS_SHAPE_COMBOBOX_TAB_EDITFRAME_WIDTH);
    list = Shape(WS_SHAPE_COMBOBOX_TAB_LISTFRAME_WIDTH);
    item = Shape(WS_SHAPE_COMBOBOX_TAB_ITEM_HEIGHT);
  } else if (HasStyle(COMBOBOX_STYLE_SIMPLE)) {
    // The arrow of a simple box grows with its height. For a box of 200 by 30 the arrow is 21
    // wide, so the text area gets 200 - 21 - 1 = 178, the list the full 200 and an item 30 - 4 =
    // 26.
    edit = W - SimpleArrowWidth() - 1;
    list = W;
    item = H - 4;
  } else if (HasStyle(COMBOBOX_STYLE_FRAME) && HasStyle(COMBOBOX_STYLE_TITLE_LEFT)) {
    edit = Shape(WS_SHAPE_COMBOBOX_EDITFRAME_WIDTH);
    list = Shape(WS_SHAPE_COMBOBOX_LISTFRAME_WIDTH);
    item = Shape(WS_SHAPE_COMBOBOX_ITEM_HEIGHT);
  } else {
    // A frame box loses its left and right margins first; a plain box uses its whole width. The
    // arrow is then taken off for the text area, and the list spans both again plus its two
    // shadows. With d = 200, an arrow of 30 and shadows of 2 each, the text area is 170 and the
    // list 204.
    const int d = HasStyle(COMBOBOX_STYLE_FRAME)
                      ? GetClientRect().w - Shape(WS_SHAPE_COMBOBOX_LEFT_MARGIN) -
                            Shape(WS_SHAPE_COMBOBOX_RIGHT_MARGIN)
                      : W;
    edit = d - ArrowWidth();
    list = ArrowWidth() + edit + Shape(WS_SHAPE_COMBOBOX_LIST_LEFT_SHADOW_DEPTH) +
           Shape(WS_SHAPE_COMBOBOX_LIST_RIGHT_SHADOW_DEPTH);
    item = Shape(WS_SHAPE_COMBOBOX_ITEM_HEIGHT);
  }
  // An autosized list follows the text area of its style, so it replaces the list width chosen
  // above, for tab and titled frame boxes as well. Simple boxes are left out and keep the list as
  // wide as the box.
  if (HasStyle(COMBOBOX_STYLE_LIST_AUTOSIZE_V) && !HasStyle(COMBOBOX_STYLE_SIMPLE))
    list = Shape(WS_SHAPE_COMBOBOX_LIST_LEFT_SHADOW_DEPTH) + edit +
           Shape(WS_SHAPE_COMBOBOX_LIST_RIGHT_SHADOW_DEPTH) + ArrowWidth();
  // Widths set through SetEditWidth or SetDropListWidth win over the defaults. The item height has
  // no such flag and is written anew each time.
  if (!m_bEditWidthUserSetting) m_nEditWidth = edit;
  if (!m_bListWidthUserSetting) m_nDropListWidth = list;
  m_nItemHeight = item;
}

BOOL CWsComboBox::Initialize(int iMaxDropLineCount) {
  // Builds the box in dependent steps: colours and line count, style values, widths, rectangles,
  // then the edit field, the popup and the list inside it. FALSE can leave some children made;
  // their handles and adaptors are already stored in members, which lets the destructor clear them
  // away.
  SetBorderType(0);
  SetBgColor(Color(WS_COLOR_COMBOBOX_BG));
  SetFgColor(Color(WS_COLOR_COMBOBOX_FG));
  SetFont(Font(HasStyle(COMBOBOX_STYLE_SIMPLE) ? WS_FONT_COMBOBOX_SIMPLE_EDIT : WS_FONT_COMBOBOX));
  // InitWidths measures a frame box by its client rectangle, so that must be brought up to date
  // before it.
  AdjustAbsClientRect();

  int lines = iMaxDropLineCount;
  int maxLines = 0;
  if (IsPopupMode()) {
    maxLines = Shape(WS_SHAPE_COMBOBOX_POPUP_ITEM_LINE_MAX);
    // An autosized popup list on an upright screen has room for one line more than the shape table
    // says.
    if (HasStyle(COMBOBOX_STYLE_LIST_AUTOSIZE_V) && !IsLandscape()) ++maxLines;
  } else {
    maxLines = Shape(WS_SHAPE_COMBOBOX_ITEM_LINE_MAX);
  }
  // The wish of the caller is held between 1 and the limit of the mode. With a limit of 6, a
  // request for 10 gives 6, and a request for 0 or a negative count gives 1.
  if (lines > maxLines) lines = maxLines;
  if (lines < 1) lines = 1;
  // Two copies are kept: m_nMaxLineCount can be changed later by SetMaxItemLineCount, while the
  // default keeps the count from creation.
  m_nDefaultMaxLineCount = lines;
  m_nMaxLineCount = lines;

  // The fonts and colours must be there before the children are made, because they are handed to
  // the edit field and the list below.
  LoadStyleInfo();
  LoadBgBitmap();
  if (HasStyle(COMBOBOX_STYLE_SLIDE)) {
    m_titleSlidingAction = WM_ACTION_SLIDE_LEFT;
    // On a key handset an editable drop-down box does not slide its text, even with the slide
    // style; on a touch screen, or without the drop-down style, it does.
    m_bSetTextSlide = IsTouch() || !HasStyle(COMBOBOX_STYLE_DROP_DOWN);
  } else {
    m_titleSlidingAction = WM_ACTION_CUT_SHORT;
    m_bSetTextSlide = FALSE;
  }
  m_rcDefaultComboBoxWinRect = GetWindowRect();
  SetEnable(TRUE);
  InitWidths();
  const HWIN hSelf = GetHandle();
  // The edit field is created at m_rcEditWinRect, so the rectangles are worked out before it.
  ReCalcRect();

  if (!IsTouch()) {
    // The input box of a key handset, over the text area.
    const WmRect& r = m_rcEditWinRect;
    // The window is created with a size of at least 1 by 1, even when the calculated text area
    // comes out as zero or negative.
    CWsEditField* pEdit = CWsEditField::Create(hSelf, EDITFIELD_STYLE_INPUTBOX_ONLY, r.x, r.y,
                                               r.w > 0 ? r.w : 1, r.h > 0 ? r.h : 1);
    if (pEdit == nullptr) {
      SysDebugPrintf(kComboCodeError, "initialize: Create EditField is failed!\n");
      return FALSE;
    }
    // The handle is stored before the listeners are added, so a failure further down still lets
    // the destructor find and destroy the field.
    m_hWinEditField = pEdit->GetHandle();
    m_pComboBoxEditFieldEventAdaptor = new CWsComboBoxEditFieldEventAdaptor(this);
    CWsComboBoxEditFieldEventAdaptor* e = m_pComboBoxEditFieldEventAdaptor;
    if (e == nullptr || !pEdit->AddWindowListener(static_cast<VEZU::CWmWindowListener*>(e)) ||
        !pEdit->AddKeyListener(static_cast<VEZU::CWmKeyListener*>(e)) ||
        !pEdit->AddFocusListener(static_cast<VEZU::CWmFocusListener*>(e)) ||
        !pEdit->AddTouchListener(static_cast<VEZU::CWmTouchListener*>(e)))
      return FALSE;
    pEdit->SetLimitLengthAndInitText(m_nTextMaxLength);
    pEdit->SetFont(m_fntEditText);
    pEdit->SetReservedByWindowSet(TRUE);
  }

  // The popup under the main window, the list inside it.
  const HWIN hMain = MainHandle();
  // The popup's parent is the main window when there is one, and the box itself only as a
  // fallback. Since it is therefore not in general a child of the box, the box has to destroy it
  // itself, as DetachAndDestroyChildren does.
  CWsPopup* pPopup = CWsPopup::Create(
      hMain != -1 ? hMain : hSelf,
      POPUP_STYLE_BUTTON_NONE | POPUP_STYLE_FREESIZE | POPUP_STYLE_TRANSPARENT, 0, 0,
      m_nDropListWidth > 0 ? m_nDropListWidth : 1, m_nItemHeight > 0 ? m_nItemHeight : 1);
  if (pPopup == nullptr) {
    SysDebugPrintf(kComboCodeError, "initialize: Create Popup is failed!\n");
    return FALSE;
  }
  m_hWinPopup = pPopup->GetHandle();
  m_pComboBoxPopupEventAdaptor = new CWsComboBoxPopupEventAdaptor(this);
  if (m_pComboBoxPopupEventAdaptor == nullptr ||
      !pPopup->AddWindowListener(
          static_cast<VEZU::CWmWindowListener*>(m_pComboBoxPopupEventAdaptor)))
    return FALSE;
  pPopup->SetRemoveDim(TRUE);
  // The state slot carries the handle of the box as a number, not a pointer to a WmState. Whoever
  // reads it back has to cast it to a handle and must not dereference it.
  pPopup->SetWmState((WmState*)(intptr_t)hSelf);
  pPopup->SetEffect(FALSE);
  pPopup->SetComboBoxHandle(hSelf);

  CWsListEx* pList =
      CWsListEx::Create(m_hWinPopup, LISTEX_STYLE_COMBOBOX | LISTEX_STYLE_SUBMENU, m_nMaxLineCount,
                        0, 0, m_nDropListWidth > 0 ? m_nDropListWidth : 1,
                        m_nItemHeight * m_nMaxLineCount > 0 ? m_nItemHeight * m_nMaxLineCount : 1);
  if (pList == nullptr) {
    SysDebugPrintf(kComboCodeError, "initialize: Create ListEx is failed!\n");
    return FALSE;
  }
  m_hWinListEx = pList->GetHandle();
  m_pComboBoxListEventAdaptor = new CWsComboBoxListEventAdaptor(this);
  CWsComboBoxListEventAdaptor* a = m_pComboBoxListEventAdaptor;
  if (a == nullptr || !pList->AddWindowListener(static_cast<VEZU::CWmWindowListener*>(a)) ||
      !pList->AddKeyListener(static_cast<VEZU::CWmKeyListener*>(a)) ||
      !pList->AddFocusListener(static_cast<VEZU::CWmFocusListener*>(a)) ||
      !pList->AddTouchListener(static_cast<VEZU::CWmTouchListener*>(a)))
    return FALSE;
  pList->SetTensionEffectEnable(FALSE);
  pList->SetWmState((WmState*)(intptr_t)hSelf);
  pList->SetFont(m_fntTextItem);
  // The item form and the default colours are set while the list is still empty, so rows added
  // later start out with them.
  ApplyDefaultItemForm();
  SetItemTextColor(m_colorItemTextFocused, m_colorItemTextNormal);
  pList->SetFocusItemBgColor(m_colorItemBgFocused);
  pList->SetBgColor(m_colorItemBgNormal);

  ReCalcRect();
  // A list box draws its text itself; its edit field stays hidden.
  if (EditFieldLive() && HasStyle(COMBOBOX_STYLE_DROP_DOWN_LIST))
    pWindowManager->SetShowState(m_hWinEditField, WINDOW_STATE_HIDE);

  // A box that shows its list permanently starts in the dropped state. In all other cases list and
  // popup are hidden, and m_bDropState has to agree with that, because ChildDestroyed uses it to
  // decide whether a touch area must be removed.
  if (HasStyle(COMBOBOX_STYLE_ALWAYS_SHOW_LIST)) {
    m_bDropState = TRUE;
  } else {
    m_bDropState = FALSE;
    pWindowManager->SetShowState(m_hWinListEx, WINDOW_STATE_HIDE);
    pWindowManager->SetShowState(m_hWinPopup, WINDOW_STATE_HIDE);
  }
  return TRUE;
}

void CWsComboBox::ApplyDefaultItemForm() {
  // Sets the one-line form for new rows and then gives the same column widths to the rows already
  // present, so both kinds line up. It must run again after a change of item height, font or box
  // width.
  CWsListEx* pList = List();
  if (pList == nullptr) return;
  int cols[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  // The items' columns span the box's own width.
  const int w = m_rcDefaultComboBoxWinRect.w;
  if (HasStyle(COMBOBOX_STYLE_LIST_BITMAP)) {
    // With bitmaps the row is split into a fixed bitmap column and the rest for the text. Column 0
    // is the bitmap and column 1 the text, and the item methods below rely on that order.
    cols[0][0] = COMBOBOX_LIST_BITMAP_WIDTH;
    cols[0][1] = w - COMBOBOX_LIST_BITMAP_WIDTH;
  } else {
    cols[0][0] = w;
  }
  pList->SetDefaultItemForm(1, m_nItemHeight, 0, 0, 0, cols);
  const int n = pList->GetAllItemCount();
  for (int i = 0; i < n; ++i) pList->SetColumnWidth(0, cols[0], i);
}

BOOL CWsComboBox::Resize() {
  // Only a frame box that is not a tab keeps the height of its rectangle; the others are put back
  // to the height of the shape table, whatever height the window was given.
  WmRect r = GetWindowRect();
  int h = r.h;
  if (HasStyle(COMBOBOX_STYLE_TAB))
    h = Shape(WS_SHAPE_COMBOBOX_TAB_HEIGHT);
  else if (!HasStyle(COMBOBOX_STYLE_FRAME))
    h = EditFrameHeight();
  if (h != r.h) {
    r.h = h;
    SetWindowRect(r);
  }
  AdjustAbsClientRect();
  // The default rectangle has to follow the window's width, because ApplyDefaultItemForm takes the
  // column widths from it.
  m_rcDefaultComboBoxWinRect.w = GetWindowRect().w;
  ReCalcRect();
  // For border types 0 and 1 the four border widths are cleared, which can change the client area;
  // the client rectangle and the layout are therefore worked out a second time afterwards.
  if (GetBorderType() == 0 || GetBorderType() == 1) {
    SetLeftBorder(0);
    SetRightBorder(0);
    SetTopBorder(0);
    SetBottomBorder(0);
  }
  AdjustAbsClientRect();
  m_rcDefaultComboBoxWinRect.w = GetWindowRect().w;
  return ReCalcRect();
}

BOOL CWsComboBox::Resize(WmState*, const WmEvent&) { return Resize(); }

BOOL CWsComboBox::OnReloadLayout() {
  WmRect rect;
  // A box that was not made from a form item has no rectangle to fetch; it keeps its present one
  // and only its layout is calculated again.
  if (RsrcFormWindowGetRect(GetHandle(), &rect)) SetWindowRect(rect);
  AdjustAbsClientRect();
  m_rcDefaultComboBoxWinRect.w = GetWindowRect().w;
  m_rcDefaultComboBoxWinRect.h = GetWindowRect().h;
  ReCalcRect();
  if (ComboLive(m_hWinFormerFocus)) {
    const HWIN f = pWindowManager->GetFocusWindow(SCREEN_0);
    // The remembered focus window is set again only if the focus is on it or on the box itself, so
    // a reload does not pull the focus away from some other window.
    if (f == m_hWinFormerFocus || f == GetHandle())
      pWindowManager->_SetFocusWindow(m_hWinFormerFocus, __FILE__, __LINE__);
  }
  return TRUE;
}

void CWsComboBox::ChildDestroyed(HWIN hWin) {
  // Takes the box's adaptors off a child and forgets its handle; it does not destroy the window.
  // It must run while the child still exists, since the listeners are removed through the window
  // object. An unknown handle changes nothing.
  VEZU::CWmWindow* w = pWindowManager->GetWindow(hWin);
  if (w == nullptr) return;
  if (hWin == m_hWinListEx) {
    CWsComboBoxListEventAdaptor* a = m_pComboBoxListEventAdaptor;
    // The touch area is registered under the list's handle, so it has to be removed before that
    // handle is set to -1 below.
    if (m_bDropState) pWindowManager->RemoveTouchArea(m_hWinListEx, COMBOBOX_LIST_TOUCH_AREA);
    w->RemoveListener(static_cast<VEZU::CWmWindowListener*>(a), LISTENER_TYPE_WINDOW);
    w->RemoveListener(static_cast<VEZU::CWmKeyListener*>(a), LISTENER_TYPE_KEY);
    w->RemoveListener(static_cast<VEZU::CWmFocusListener*>(a), LISTENER_TYPE_FOCUS);
    w->RemoveListener(static_cast<VEZU::CWmTouchListener*>(a), LISTENER_TYPE_TOUCH);
    m_hWinListEx = -1;
  } else if (hWin == m_hWinPopup) {
    w->RemoveListener(static_cast<VEZU::CWmWindowListener*>(m_pComboBoxPopupEventAdaptor),
                      LISTENER_TYPE_WINDOW);
    m_hWinPopup = -1;
  } else if (hWin == m_hWinEditField) {
    CWsComboBoxEditFieldEventAdaptor* e = m_pComboBoxEditFieldEventAdaptor;
    w->RemoveListener(static_cast<VEZU::CWmWindowListener*>(e), LISTENER_TYPE_WINDOW);
    w->RemoveListener(static_cast<VEZU::CWmKeyListener*>(e), LISTENER_TYPE_KEY);
    w->RemoveListener(static_cast<VEZU::CWmFocusListener*>(e), LISTENER_TYPE_FOCUS);
    w->RemoveListener(static_cast<VEZU::CWmTouchListener*>(e), LISTENER_TYPE_TOUCH);
    m_hWinEditField = -1;
  }
}

void CWsComboBox::DetachAndDestroyChildren() {
  // The list first (inside the popup), then the popup, which takes the list
  // with it, then the edit field.
  if (ComboLive(m_hWinListEx)) ChildDestroyed(m_hWinListEx);
  if (ComboLive(m_hWinPopup)) {
    const HWIN hPopup = m_hWinPopup;
    // Expose events of the popup are switched off before it is destroyed. The handle is copied
    // first, because ChildDestroyed sets the member to -1.
    WsSetPopupExposeEvent(hPopup, FALSE);
    ChildDestroyed(hPopup);
    pWindowManager->_DestroyWindow(hPopup, 1, 0, __FILE__, __LINE__);
  }
  m_hWinPopup = -1;
  m_hWinListEx = -1;
  // The virtual edit gets no destroy call of its own; its handle is simply dropped together with
  // that of the virtual main window.
  if (ComboLive(m_hWinVirtualMain))
    pWindowManager->_DestroyWindow(m_hWinVirtualMain, 1, 0, __FILE__, __LINE__);
  m_hWinVirtualMain = -1;
  m_hWinVirtualEdit = -1;
  if (ComboLive(m_hWinEditField)) {
    const HWIN hEdit = m_hWinEditField;
    ChildDestroyed(hEdit);
    pWindowManager->_DestroyWindow(hEdit, 1, 0, __FILE__, __LINE__);
  }
  // With all handles at -1 a second call finds nothing to do. That matters because both the
  // Destroy event and the destructor come through here.
  m_hWinEditField = -1;
}

BOOL CWsComboBox::Destroy(WmState*, const WmEvent&) {
  DetachAndDestroyChildren();
  return TRUE;
}

CWsComboBox::~CWsComboBox() {
  // The children go first: this takes the adaptors off their listener lists, and the adaptors are
  // deleted at the end. Deleting them earlier would leave live windows with pointers to freed
  // listeners.
  DetachAndDestroyChildren();
  if (m_hTextText != -1) WmTextDestroy(m_hTextText);
  if (m_hTextEditText != -1) WmTextDestroy(m_hTextEditText);
  DeleteTimer(&m_pTitleSlideTimer);
  DeleteTimer(&m_pTextSlideTimer);
  if (m_hTextTitle != -1) WmTextDestroy(m_hTextTitle);
  // Only backgrounds the box loaded itself are freed. The title icons and the list bitmap are not
  // touched, so they stay the property of whoever passed them in.
  FreeBgBitmaps();
  if (m_pbmBackup != nullptr) _WmFreeBitmap(m_pbmBackup);
  m_pbmBackup = nullptr;
  delete m_pComboBoxVirtualEditEventAdaptor;
  delete m_pComboBoxEditFieldEventAdaptor;
  delete m_pComboBoxPopupEventAdaptor;
  delete m_pComboBoxListEventAdaptor;
}

// ---- Small look-ups ------------------------------------------------------------------------

BOOL CWsComboBox::IsLandscape() const { return CWsLibIsScreenHorizontal(GetHandle()); }
BOOL CWsComboBox::IsTouch() const { return pWindowManager->IsTouchScreen(); }
INT32 CWsComboBox::Shape(INT32 id) const { return WsGetShape(this, id); }
INT32 CWsComboBox::TabShape(INT32 plainId, INT32 tabId) const {
  return Shape(HasStyle(COMBOBOX_STYLE_TAB) ? tabId : plainId);
}
COLOR CWsComboBox::Color(INT32 id) const { return WsGetColor(this, id); }
// A configured font that the graphics core does not know draws in the
// default font, so measuring and drawing agree.
HFNT CWsComboBox::Font(INT32 id) const {
  // A maximum height of 0 or less is taken as the sign of an unknown font.
  const HFNT f = WsGetFont(this, id);
  return WmGetFontMaxHeight(f) > 0 ? f : WmGetDefaultFont();
}
int CWsComboBox::ArrowWidth() const { return Shape(WS_SHAPE_COMBOBOX_DOWN_ARROW_BTN_WIDTH); }
int CWsComboBox::EditFrameHeight() const {
  return Shape(HasStyle(COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP)
                   ? WS_SHAPE_COMBOBOX_POPUP_EDITFRAME_HEIGHT
                   : WS_SHAPE_COMBOBOX_EDITFRAME_HEIGHT);
}
int CWsComboBox::SimpleArrowWidth() const {
  // Two thirds of the height, made odd. A height of 30 gives 20 and so 21; a height of 32 gives 64
  // / 3 = 21, which is odd already and stays.
  int a = (2 * GetWindowRect().h) / 3;
  if (a % 2 == 0) a += 1;
  return a;
}
int CWsComboBox::ThemeStyle() const { return NvGetInt(NV_SI_MY_THEME_STYLE); }
HWIN CWsComboBox::MainHandle() const { return pWindowManager->GetMainWindowHandle(GetHandle()); }
CWsListEx* CWsComboBox::List() const {
  if (!ComboLive(m_hWinListEx)) return nullptr;
  return static_cast<CWsListEx*>(pWindowManager->GetWindow(m_hWinListEx));
}
HWIN CWsComboBox::ScreenFocus() const { return pWindowManager->GetFocusWindow(SCREEN_0); }
// The real edit field is created on key handsets only, so on a touch screen this is FALSE and
// callers skip the field without further checks.
BOOL CWsComboBox::EditFieldLive() const { return !IsTouch() && ComboLive(m_hWinEditField); }
void CWsComboBox::EditFieldSetText(const MCHAR* text) {
  CWsEditField* e = CWsEditField::FromHandle(m_hWinEditField);
  if (e == nullptr || text == nullptr) return;
  // The field receives a temporary copy cut to MAX_COMBOBOX_ITEM_TEXT characters, so the caller's
  // constant text is not handed over directly. The copy is deleted as soon as the call returns.
  MCHAR* copy = new MCHAR[MAX_COMBOBOX_ITEM_TEXT + 1];
  if (copy == nullptr) return;
  ComboCopy(copy, text, MAX_COMBOBOX_ITEM_TEXT);
  e->SetTextByComputeEx(copy);
  delete[] copy;
}

BOOL CWsComboBox::EditFieldGetText(MCHAR* buf, int len) const {
  CWsEditField* e = CWsEditField::FromHandle(m_hWinEditField);
  return e != nullptr && e->GetTextByCompute(buf, len);
}

BOOL CWsComboBox::VerifySelf(BOOL bRequire) const {
  const HWIN h = GetHandle();
  // bRequire only selects how a failed check is reported, as REQUIRE with the handle in the
  // message or as ASSERT; the result is FALSE in both cases.
  if (pWindowManager->VerifyWindowInstance(h)) return TRUE;
  if (bRequire) {
    _SysSaveAssertMsg("hWinComboBox = %d\n", (int)h);
    REQUIRE_TEXT(FALSE, "pWindowManager->VerifyWindowInstance(GetHandle())");
  } else {
    ASSERT_TEXT(FALSE, "pWindowManager->VerifyWindowInstance (GetHandle())");
  }
  return FALSE;
}

BOOL CWsComboBox::NotifyComboBox(UINT16 code, ULONG param1, ULONG param2) {
  // The handler of the notification may destroy the box. The handle is therefore copied beforehand
  // and the check afterwards uses no member. When the result is FALSE, the caller must return
  // without touching the object again.
  const HWIN h = GetHandle();
  pWindowManager->NotifyWindow(h, h, code, param1, param2, nullptr);
  return ComboLive(h);
}

// ---- Title ---------------------------------------------------------------------------------

#define COMBO_REQUIRE_TITLE_STYLE()                                                      \
  REQUIRE_TEXT(HasStyle(COMBOBOX_STYLE_TITLE_LEFT | COMBOBOX_STYLE_TITLE_TOP),           \
               "((GetWindowStyle() & COMBOBOX_STYLE_TITLE_LEFT) || (GetWindowStyle() & " \
               "COMBOBOX_STYLE_TITLE_TOP))")

BOOL CWsComboBox::SetTitleText(const MCHAR* mszTitle) {
  // A title needs one of the two title styles. The text is cut to MAX_COMBOBOX_TITLE_TEXT - 1
  // characters, and the text object is built from the stored copy, so the caller's buffer is free
  // again after the call.
  if (!COMBO_REQUIRE_TITLE_STYLE()) return FALSE;
  if (!REQUIRE_TEXT(mszTitle != nullptr, "mszTitle")) return FALSE;
  ComboCopy(m_mszTitle, mszTitle, MAX_COMBOBOX_TITLE_TEXT - 1);
  // The old text object is released before its handle is overwritten; otherwise each new title
  // would leak one.
  if (m_hTextTitle != -1) WmTextDestroy(m_hTextTitle);
  m_hTextTitle = WmTextCreate(m_mszTitle, ComboStrlen(m_mszTitle), 2);
  if (m_hTextTitle == -1) return FALSE;
  WmTextSetFont(m_hTextTitle, m_fntTitle);
  WmTextSetAlign(m_hTextTitle, WM_ALIGN_MIDDLE);
  return TRUE;
}

BOOL CWsComboBox::GetTitleText(MCHAR* mszTitle) {
  if (!COMBO_REQUIRE_TITLE_STYLE()) return FALSE;
  if (mszTitle == nullptr) return FALSE;
  // The caller's buffer must have room for MAX_COMBOBOX_TITLE_TEXT characters, as no length is
  // passed.
  ComboCopy(mszTitle, m_mszTitle, MAX_COMBOBOX_TITLE_TEXT - 1);
  return TRUE;
}

BOOL CWsComboBox::SetTitleFont(HFNT hFont) {
  m_fntTitle = hFont;
  // The font is kept for the next SetTitleText and also given to the present text object, if there
  // is one.
  if (m_hTextTitle != -1) WmTextSetFont(m_hTextTitle, hFont);
  return TRUE;
}

BOOL CWsComboBox::SetTitleTextColor(COLOR focused, COLOR normal) {
  m_colorTitleTextFocused = focused;
  m_colorTitleTextNormal = normal;
  return TRUE;
}

BOOL CWsComboBox::GetTitleTextColor(COLOR* pFocused, COLOR* pNormal) const {
  if (pFocused != nullptr) *pFocused = m_colorTitleTextFocused;
  if (pNormal != nullptr) *pNormal = m_colorTitleTextNormal;
  return TRUE;
}

BOOL CWsComboBox::SetTitleSlidingAction(INT32 action) {
  m_titleSlidingAction = action;
  return TRUE;
}

BOOL CWsComboBox::GetTitleSlidingAction(INT32* pAction) const {
  if (pAction != nullptr) *pAction = m_titleSlidingAction;
  return TRUE;
}

int CWsComboBox::GetTitleBitmapCount() const {
  // A slot counts as used when at least one of its two icons is set, so an icon may exist for one
  // state only. The other methods take this count as the index of the first free slot, which holds
  // because the icons are kept without gaps.
  int n = 0;
  for (int i = 0; i < MAX_COMBOBOX_TITLE_ICON; ++i)
    if (m_pbmTitleFocused[i] != nullptr || m_pbmTitleNormal[i] != nullptr) ++n;
  return n;
}

// Slot i takes the two icons and their positions; the places of the
// title's icons and text follow.
void CWsComboBox::StoreTitleBitmap(int i, const WmPoint& ptFocused, WmBitmap* pbmFocused,
                                   const WmPoint& ptNormal, WmBitmap* pbmNormal) {
  // Only the pointers are stored. Overwriting or deleting a slot does not free the old bitmaps, so
  // the caller must keep them alive while they are set here and free them afterwards.
  m_pbmTitleFocused[i] = pbmFocused;
  m_pbmTitleNormal[i] = pbmNormal;
  m_ptTitleFocused[i] = ptFocused;
  m_ptTitleNormal[i] = ptNormal;
  CalcTitleBitmapPos();
  CalcTitleTextRect();
}

BOOL CWsComboBox::AddTitleBitmap(WmPoint* ptFocused, WmBitmap* pbmFocused, WmPoint* ptNormal,
                                 WmBitmap* pbmNormal) {
  if (!REQUIRE_TEXT(ptFocused != nullptr, "ptPosFocused")) return FALSE;
  if (!REQUIRE_TEXT(ptNormal != nullptr, "ptPosNormal")) return FALSE;
  // The first slot with neither icon is taken; FALSE means all slots are in use. Two null bitmaps
  // are accepted, but the slot still counts as free afterwards.
  for (int i = 0; i < MAX_COMBOBOX_TITLE_ICON; ++i) {
    if (m_pbmTitleFocused[i] == nullptr && m_pbmTitleNormal[i] == nullptr) {
      StoreTitleBitmap(i, *ptFocused, pbmFocused, *ptNormal, pbmNormal);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CWsComboBox::InsertTitleBitmap(int i, WmPoint* ptFocused, WmBitmap* pbmFocused,
                                    WmPoint* ptNormal, WmBitmap* pbmNormal) {
  if (!REQUIRE_TEXT(i >= 0 && i < MAX_COMBOBOX_TITLE_ICON,
                    "( iIndex >= 0 && iIndex < MAX_COMBOBOX_TITLE_ICON)"))
    return FALSE;
  if (!REQUIRE_TEXT(ptFocused != nullptr, "ptPosFocused")) return FALSE;
  if (!REQUIRE_TEXT(ptNormal != nullptr, "ptPosNormal")) return FALSE;
  const int n = GetTitleBitmapCount();
  // An index at or past the end simply appends, which keeps the slots free of gaps.
  if (n == 0 || i >= n) return AddTitleBitmap(ptFocused, pbmFocused, ptNormal, pbmNormal);
  // Slots from i on move up by one; with three icons the last one drops
  // out first, so an insertion never loses the new icon.
  for (int k = MAX_COMBOBOX_TITLE_ICON - 1; k > i; --k) {
    m_pbmTitleFocused[k] = m_pbmTitleFocused[k - 1];
    m_pbmTitleNormal[k] = m_pbmTitleNormal[k - 1];
    m_ptTitleFocused[k] = m_ptTitleFocused[k - 1];
    m_ptTitleNormal[k] = m_ptTitleNormal[k - 1];
  }
  StoreTitleBitmap(i, *ptFocused, pbmFocused, *ptNormal, pbmNormal);
  return TRUE;
}

BOOL CWsComboBox::SetTitleBitmap(int i, WmPoint* ptFocused, WmBitmap* pbmFocused, WmPoint* ptNormal,
                                 WmBitmap* pbmNormal) {
  if (!REQUIRE_TEXT(i >= 0 && i < MAX_COMBOBOX_TITLE_ICON,
                    "( iIndex >= 0 && iIndex < MAX_COMBOBOX_TITLE_ICON)"))
    return FALSE;
  if (!REQUIRE_TEXT(ptFocused != nullptr, "ptPosFocused")) return FALSE;
  if (!REQUIRE_TEXT(ptNormal != nullptr, "ptPosNormal")) return FALSE;
  // Replacing a slot that is not in use becomes an append: with one icon present, index 2 puts the
  // new icon in slot 1.
  if (i >= GetTitleBitmapCount()) return AddTitleBitmap(ptFocused, pbmFocused, ptNormal, pbmNormal);
  StoreTitleBitmap(i, *ptFocused, pbmFocused, *ptNormal, pbmNormal);
  return TRUE;
}

int CWsComboBox::DeleteTitleBitmap(int i) {
  if (!REQUIRE_TEXT(i >= 0 && i < MAX_COMBOBOX_TITLE_ICON,
                    "( iIndex >= 0 && iIndex < MAX_COMBOBOX_TITLE_ICON)"))
    return FALSE;
  // The result is the number of icons left, not a success flag. An index past the icons changes
  // nothing and returns the present count; an index outside the slots gives 0.
  const int n = GetTitleBitmapCount();
  if (i >= n) return n;
  // The later icons move down to close the gap, and the last slot is then cleared, since its
  // content would otherwise stand there twice. With A, B and C, deleting index 0 leaves B and C
  // and returns 2.
  for (int k = i; k < MAX_COMBOBOX_TITLE_ICON - 1; ++k) {
    m_pbmTitleFocused[k] = m_pbmTitleFocused[k + 1];
    m_pbmTitleNormal[k] = m_pbmTitleNormal[k + 1];
    m_ptTitleFocused[k] = m_ptTitleFocused[k + 1];
    m_ptTitleNormal[k] = m_ptTitleNormal[k + 1];
  }
  m_pbmTitleFocused[MAX_COMBOBOX_TITLE_ICON - 1] = nullptr;
  m_pbmTitleNormal[MAX_COMBOBOX_TITLE_ICON - 1] = nullptr;
  m_ptTitleFocused[MAX_COMBOBOX_TITLE_ICON - 1] = WmPoint{0, 0};
  m_ptTitleNormal[MAX_COMBOBOX_TITLE_ICON - 1] = WmPoint{0, 0};
  CalcTitleBitmapPos();
  CalcTitleTextRect();
  return GetTitleBitmapCount();
}

BOOL CWsComboBox::DeleteAllTitleBitmap() {
  for (int i = 0; i < MAX_COMBOBOX_TITLE_ICON; ++i) {
    m_pbmTitleFocused[i] = nullptr;
    m_pbmTitleNormal[i] = nullptr;
    m_ptTitleFocused[i] = WmPoint{0, 0};
    m_ptTitleNormal[i] = WmPoint{0, 0};
  }
  CalcTitleTextRect();
  return TRUE;
}

BOOL CWsComboBox::GetTitleBitmap(int i, WmPoint* ptFocused, WmBitmap** ppbmFocused,
                                 WmPoint* ptNormal, WmBitmap** ppbmNormal) {
  if (!COMBO_REQUIRE_TITLE_STYLE()) return FALSE;
  if (!REQUIRE_TEXT(i >= 0 && i < MAX_COMBOBOX_TITLE_ICON,
                    "( iIndex >= 0 && iIndex < MAX_COMBOBOX_TITLE_ICON)"))
    return FALSE;
  // Each output pointer may be null and is then skipped. A slot that is not in use gives null
  // bitmaps and still returns TRUE.
  if (ptFocused != nullptr) *ptFocused = m_ptTitleFocused[i];
  if (ppbmFocused != nullptr) *ppbmFocused = m_pbmTitleFocused[i];
  if (ptNormal != nullptr) *ptNormal = m_ptTitleNormal[i];
  if (ppbmNormal != nullptr) *ppbmNormal = m_pbmTitleNormal[i];
  return TRUE;
}

// ---- Text and edit part --------------------------------------------------------------------

HWIN CWsComboBox::GetEditHandle() const { return IsTouch() ? m_hWinVirtualEdit : m_hWinEditField; }

BOOL CWsComboBox::SetEditTextFont(HFNT hFont) {
  m_fntEditText = hFont;
  if (m_hTextText != -1) WmTextSetFont(m_hTextText, hFont);
  return TRUE;
}

BOOL CWsComboBox::SetEditTextColor(COLOR focused, COLOR normal) {
  m_colorEditTextFocused = focused;
  m_colorEditTextNormal = normal;
  return TRUE;
}

BOOL CWsComboBox::GetEditTextColor(COLOR* pFocused, COLOR* pNormal) const {
  if (pFocused != nullptr) *pFocused = m_colorEditTextFocused;
  if (pNormal != nullptr) *pNormal = m_colorEditTextNormal;
  return TRUE;
}

BOOL CWsComboBox::SetEditBgColor(COLOR focused, COLOR normal) {
  m_colorEditBgFocused = focused;
  m_colorEditBgNormal = normal;
  return TRUE;
}

BOOL CWsComboBox::GetEditBgColor(COLOR* pFocused, COLOR* pNormal) const {
  if (pFocused != nullptr) *pFocused = m_colorEditBgFocused;
  if (pNormal != nullptr) *pNormal = m_colorEditBgNormal;
  return TRUE;
}

BOOL CWsComboBox::SetText(const MCHAR* mszText) {
  // Replaces the text the box draws itself; the edit field is left alone, which is what
  // SetEditText adds. A null text is refused and the old text stays.
  if (mszText == nullptr) {
    SysDebugPrintf(kComboCodeError, "SetText: mszText is NULL !!\n");
    return FALSE;
  }
  if (m_hTextText != -1) WmTextDestroy(m_hTextText);
  // The handle is cleared right after the text object is destroyed, so a failed creation below
  // does not leave a handle that would be destroyed again later. The buffer is emptied here too,
  // so mszText must not point into m_mszText.
  m_hTextText = -1;
  m_mszText[0] = 0;
  // The limit is brought into the range 0 to MAX_COMBOBOX_ITEM_TEXT, because SetTextMaxLength
  // stores its argument unchecked. A limit of 5 turns "settings" into "setti"; a negative one
  // gives an empty text.
  int limit = m_nTextMaxLength;
  if (limit > MAX_COMBOBOX_ITEM_TEXT) limit = MAX_COMBOBOX_ITEM_TEXT;
  if (limit < 0) limit = 0;
  ComboCopy(m_mszText, mszText, limit);
  // The text object shows the stored text; a longer argument never reaches
  // past the buffer's limit.
  m_hTextText = WmTextCreate(m_mszText, ComboStrlen(m_mszText), 2);
  if (m_hTextText == -1) {
    SysDebugPrintf(kComboCodeError, "SetText: WmTextCreate() is failed!\n");
    return FALSE;
  }
  WmTextSetFont(m_hTextText, m_fntEditText);
  WmTextSetAlign(m_hTextText, WM_ALIGN_MIDDLE);
  return TRUE;
}

BOOL CWsComboBox::SetEditText(const MCHAR* mszText) {
  if (mszText == nullptr) {
    SysDebugPrintf(kComboCodeError, "SetEditText: mszText is NULL !!\n");
    return FALSE;
  }
  // On a key handset the visible field and the stored text are set together, so that GetEditText,
  // which reads only the stored text, agrees with a text set this way.
  if (EditFieldLive()) EditFieldSetText(mszText);
  return SetText(mszText);
}

BOOL CWsComboBox::GetEditText(MCHAR* buf, int len) const {
  if (buf == nullptr) {
    SysDebugPrintf(kComboCodeError, "GetEditText: mszText is NULL !!\n");
    return FALSE;
  }
  // Up to len characters and a terminator are written, so buf needs room for len + 1. A negative
  // len gives the empty string.
  ComboCopy(buf, m_mszText, len < 0 ? 0 : len);
  return TRUE;
}

int CWsComboBox::GetEditTextLength() const { return ComboStrlen(m_mszText); }

BOOL CWsComboBox::ChangeEditText(int iIndex, const MCHAR* mszText) {
  if (mszText == nullptr) {
    SysDebugPrintf(kComboCodeError, "ChangeEditText: mszText is NULL !!\n");
    return FALSE;
  }
  // The index is remembered together with the text. As long as it is not -1, FindTextItem returns
  // it without searching the list, so the changed text still leads to its row even though the row
  // itself reads differently.
  m_nModifiedEditIndex = iIndex;
  ComboCopy(m_mszEditText, mszText, MAX_COMBOBOX_ITEM_TEXT);
  if (m_hTextEditText != -1) WmTextDestroy(m_hTextEditText);
  m_hTextEditText = WmTextCreate(m_mszEditText, ComboStrlen(m_mszEditText), 2);
  if (m_hTextEditText == -1) {
    SysDebugPrintf(kComboCodeError, "ChangeEditText: WmTextCreate() is failed!\n");
    return FALSE;
  }
  WmTextSetFont(m_hTextEditText, m_fntEditText);
  WmTextSetAlign(m_hTextEditText, WM_ALIGN_MIDDLE);
  return SetText(mszText);
}

BOOL CWsComboBox::EnableEditText(BOOL bEnable) {
  // Besides enabling the window, this swaps the style between the editable drop-down and the plain
  // drop-down list, so code that tests these bits afterwards treats the box accordingly. A box
  // with neither bit keeps its style.
  INT32 style = GetWindowStyle();
  if (bEnable) {
    if (EditFieldLive()) pWindowManager->SetShowState(m_hWinEditField, WINDOW_STATE_SHOW);
    if ((style & COMBOBOX_STYLE_DROP_DOWN_LIST) != 0)
      style = (style & ~COMBOBOX_STYLE_DROP_DOWN_LIST) | COMBOBOX_STYLE_DROP_DOWN;
  } else {
    if (EditFieldLive()) pWindowManager->SetShowState(m_hWinEditField, WINDOW_STATE_HIDE);
    if ((style & COMBOBOX_STYLE_DROP_DOWN) != 0)
      style = (style & ~COMBOBOX_STYLE_DROP_DOWN) | COMBOBOX_STYLE_DROP_DOWN_LIST;
  }
  SetEnable(bEnable);
  pWindowManager->EnableWindow(GetHandle(), bEnable);
  SetTouchEnable(bEnable);
  SetWindowStyle(style);
  return RedrawAndShow(GetHandle());
}

BOOL CWsComboBox::SetEditWidth(int w) {
  // A positive width is fixed and survives later calls of InitWidths. Zero or a negative value
  // gives up the fixed width, but m_nEditWidth itself is not reset on this line.
  if (w > 0) {
    m_nEditWidth = w;
    m_bEditWidthUserSetting = TRUE;
  } else {
    m_bEditWidthUserSetting = FALSE;
  }
  return ReCalcRect();
}

BOOL CWsComboBox::SetEditTextSliding(BOOL b) {
  // The setting is taken only by a drop-down list that also has the slide style; in other boxes
  // the call changes nothing and still returns TRUE.
  if (HasStyle(COMBOBOX_STYLE_DROP_DOWN_LIST) && HasStyle(COMBOBOX_STYLE_SLIDE))
    m_bSetTextSlide = b;
  return TRUE;
}

BOOL CWsComboBox::SetTextMaxLength(int n) {
  // The limit counts from the next text or item that is stored; texts already held by the box or
  // the list are not cut again. The edit field is told at once.
  m_nTextMaxLength = n;
  if (EditFieldLive())
    if (CWsEditField* e = CWsEditField::FromHandle(m_hWinEditField))
      return e->SetLimitLengthAndInitText(n);
  return TRUE;
}

BOOL CWsComboBox::EnableProgress(BOOL b) {
  m_bEnabledProgress = HasStyle(COMBOBOX_STYLE_PROGRESS);
  if (b) DeleteTimer(&m_pTextSlideTimer);
  return TRUE;
}

BOOL CWsComboBox::SetProgressRange(int min, int max) {
  // An inverted range is refused and the old one stays. With a valid range the current position is
  // pulled inside, so it keeps lying between the two limits: position 80 becomes 50 when the range
  // is set to 0 to 50.
  if (!IsProgressEnable() || max < min) return FALSE;
  m_nPosMin = min;
  m_nPosMax = max;
  if (m_nPosCur < min) m_nPosCur = min;
  if (m_nPosCur > max) m_nPosCur = max;
  return TRUE;
}

BOOL CWsComboBox::GetProgressRange(int* pMin, int* pMax) const {
  if (!IsProgressEnable()) return FALSE;
  if (pMin != nullptr) *pMin = m_nPosMin;
  if (pMax != nullptr) *pMax = m_nPosMax;
  return TRUE;
}

BOOL CWsComboBox::SetProgressPos(int pos) {
  // A position outside the range is refused, not clamped; StepProgress is the one that clamps.
  if (!IsProgressEnable() || pos < m_nPosMin || pos > m_nPosMax) return FALSE;
  m_nPosCur = pos;
  return TRUE;
}

int CWsComboBox::GetProgressPos() const { return IsProgressEnable() ? m_nPosCur : -1; }

BOOL CWsComboBox::SetProgressStep(int step) {
  if (!IsProgressEnable()) return FALSE;
  m_nStep = step;
  return TRUE;
}

int CWsComboBox::GetProgressStep() const { return IsProgressEnable() ? m_nStep : -1; }

int CWsComboBox::StepProgress() {
  if (!IsProgressEnable()) return FALSE;
  // Returns the position before the step. With position 95, step 10 and a maximum of 100 the new
  // position is 100 and the result 95. The lower check is there for negative steps.
  const int old = m_nPosCur;
  int p = m_nPosCur + m_nStep;
  if (p > m_nPosMax) p = m_nPosMax;
  if (p < m_nPosMin) p = m_nPosMin;
  m_nPosCur = p;
  return old;
}

void CWsComboBox::FreeBgBitmaps() {
  // Bitmaps handed in through SetBgBitmap belong to the caller, so only the pointers are dropped
  // then. The flag must still describe the present pair when this runs.
  if (!m_bUserBgBitmap) {
    if (m_pbmFocusedBg != nullptr) RsrcFreeBitmap(m_pbmFocusedBg);
    if (m_pbmNormalBg != nullptr) RsrcFreeBitmap(m_pbmNormalBg);
  }
  m_pbmFocusedBg = nullptr;
  m_pbmNormalBg = nullptr;
}

BOOL CWsComboBox::LoadBgBitmap() {
  // Bitmaps set by the application are kept, even when both are null. Otherwise the old pair is
  // freed first, so the method can be called again after a change of theme.
  if (m_bUserBgBitmap) return TRUE;
  FreeBgBitmaps();
  if (HasStyle(COMBOBOX_STYLE_FREE_SIZE)) return TRUE;
  const ComboStyleInfo& r = StyleInfoTable[StyleRow(GetWindowStyle())];
  if (r.bgFocused == -1) return TRUE;
  const INT32 id =
      ThemeStyle() == COMBOBOX_THEME_WHITE ? COMBOBOX_BG_SYSBITMAP_WHITE : COMBOBOX_BG_SYSBITMAP;
  // The same bitmap is loaded twice on purpose of ownership: each pointer is freed separately in
  // FreeBgBitmaps, so the two must not share one load.
  m_pbmFocusedBg = RsrcLoadSysBitmap(id);
  m_pbmNormalBg = RsrcLoadSysBitmap(id);
  return TRUE;
}

BOOL CWsComboBox::SetBgBitmap(WmBitmap* focused, WmBitmap* normal) {
  // The old pair has to be freed before the flag is set. With the flag already TRUE, bitmaps
  // loaded by the box would be taken for the caller's and leak.
  FreeBgBitmaps();
  m_pbmFocusedBg = focused;
  m_pbmNormalBg = normal;
  m_bUserBgBitmap = TRUE;
  return TRUE;
}

BOOL CWsComboBox::GetBgBitmap(WmBitmap** ppFocused, WmBitmap** ppNormal) const {
  if (ppFocused != nullptr) *ppFocused = m_pbmFocusedBg;
  if (ppNormal != nullptr) *ppNormal = m_pbmNormalBg;
  return TRUE;
}

// ---- Items ---------------------------------------------------------------------------------

namespace {
// The text cut to the box's limit (never more than MAX_COMBOBOX_ITEM_TEXT).
struct ComboItemText {
  MCHAR text[MAX_COMBOBOX_ITEM_TEXT + 1];
  ComboItemText(const MCHAR* src, int limit) {
    // A limit that is too large or negative falls back to the full MAX_COMBOBOX_ITEM_TEXT
    // characters, which is also the most the array can hold beside its terminator.
    if (limit > MAX_COMBOBOX_ITEM_TEXT || limit < 0) limit = MAX_COMBOBOX_ITEM_TEXT;
    ComboCopy(text, src, limit);
  }
};
}  // namespace

// One row of the list from mszText (cut to the item limit): appended, or
// inserted at i when bInsert; with bBitmapColumn the bitmap pbm takes
// column 0 and the text column 1, else the text takes column 0. `who`
// names the calling function in the report of a missing text.
BOOL CWsComboBox::PutListItem(BOOL bInsert, int i, WmBitmap* pbm, BOOL bBitmapColumn,
                              const MCHAR* mszText, const char* who) {
  if (mszText == nullptr) {
    SysDebugPrintf(kComboCodeError, "%s: mszText is NULL !!\n", who);
    return FALSE;
  }
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  ComboItemText* t = new ComboItemText(mszText, m_nTextMaxLength);
  if (t == nullptr) return FALSE;
  MCHAR* text[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  WmBitmap* bms[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  if (bBitmapColumn) {
    bms[0][0] = pbm;
    text[0][1] = t->text;
  } else {
    text[0][0] = t->text;
  }
  // The same bitmap table is passed for both bitmap arguments, so a row has one bitmap whatever
  // its state. The temporary text is deleted after the call on success and failure alike.
  const BOOL ok = bInsert ? pList->InsertItem(text, bms, bms, i) : pList->AddItem(text, bms, bms);
  delete t;
  return ok;
}

BOOL CWsComboBox::AddItem(WmBitmap* pbm, const MCHAR* mszText) {
  // The style decides about the columns: without the list-bitmap style pbm is ignored and the text
  // goes to column 0.
  return PutListItem(FALSE, 0, pbm, HasStyle(COMBOBOX_STYLE_LIST_BITMAP), mszText, "AddItem");
}

BOOL CWsComboBox::AddTextItem(const MCHAR* mszText) {
  return PutListItem(FALSE, 0, nullptr, FALSE, mszText, "AddTextItem");
}

BOOL CWsComboBox::InsertItem(int i, WmBitmap* pbm, const MCHAR* mszText) {
  return PutListItem(TRUE, i, pbm, HasStyle(COMBOBOX_STYLE_LIST_BITMAP), mszText, "InsertItem");
}

BOOL CWsComboBox::InsertTextItem(int i, const MCHAR* mszText) {
  return PutListItem(TRUE, i, nullptr, FALSE, mszText, "InsertTextItem");
}

// Replaces row i (the last one when i < 0; nothing, successfully, past
// the end or in an empty list) with mszText cut to the item limit; with
// bBitmapColumn the text goes to column 1 and pbm to column 0.
BOOL CWsComboBox::ReplaceListItem(int i, WmBitmap* pbm, BOOL bBitmapColumn, const MCHAR* mszText) {
  if (mszText == nullptr) return FALSE;
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  const int n = pList->GetAllItemCount();
  if (n == 0) return TRUE;
  if (i < 0) i = n - 1;
  if (i >= n) return TRUE;
  ComboItemText* t = new ComboItemText(mszText, m_nTextMaxLength);
  if (t == nullptr) return FALSE;
  BOOL ok = TRUE;
  if (bBitmapColumn) {
    ok = pList->SetTextItem(t->text, 0, 1, i);
    // The bitmap is set once with FALSE and once with TRUE, which gives both variants of the cell
    // the same picture, as PutListItem does for new rows.
    pList->SetBitmapItem(pbm, FALSE, 0, 0, i);
    pList->SetBitmapItem(pbm, TRUE, 0, 0, i);
  } else {
    ok = pList->SetTextItem(t->text, 0, 0, i);
  }
  delete t;
  return ok;
}

BOOL CWsComboBox::SetItem(int i, WmBitmap* pbm, const MCHAR* mszText) {
  return ReplaceListItem(i, pbm, HasStyle(COMBOBOX_STYLE_LIST_BITMAP), mszText);
}

BOOL CWsComboBox::SetTextItem(int i, const MCHAR* mszText) {
  return ReplaceListItem(i, nullptr, FALSE, mszText);
}

BOOL CWsComboBox::DeleteItem(int i) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  const int n = pList->GetAllItemCount();
  // An index past the end is no error and changes nothing. A negative index means the last row; in
  // an empty list it stays at -1 and the method returns TRUE here as well.
  if (i >= n) return TRUE;
  if (i < 0) i = n - 1;
  if (i < 0) return TRUE;
  const BOOL ok = pList->DeleteItem(i);
  // Deleting the only row leaves no selection. When the last row is deleted while it is selected,
  // the selection moves up by one: with 4 rows and index 3 selected, it becomes 2.
  if (n <= 1)
    m_nCurSelectedItemIndex = -1;
  else if (i == n - 1 && i == m_nCurSelectedItemIndex)
    m_nCurSelectedItemIndex = i - 1;
  return ok;
}

BOOL CWsComboBox::DeleteAllItems() {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  m_nCurSelectedItemIndex = -1;
  return pList->DeleteAllItem();
}

int CWsComboBox::GetItemCount() {
  CWsListEx* pList = List();
  // -1 says that there is no list window; an existing list without rows gives 0.
  return pList == nullptr ? -1 : pList->GetAllItemCount();
}

BOOL CWsComboBox::GetTextItem(int i, MCHAR* buf, int len) {
  CWsListEx* pList = List();
  if (pList == nullptr || buf == nullptr) return FALSE;
  // The text stands in column 1 when column 0 holds the bitmap. As in GetEditText, buf needs room
  // for len + 1 characters.
  const int col = HasStyle(COMBOBOX_STYLE_LIST_BITMAP) ? 1 : 0;
  MCHAR* t = pList->GetItemText(0, col, i);
  if (t == nullptr) return FALSE;
  ComboCopy(buf, t, len < 0 ? 0 : len);
  return TRUE;
}

BOOL CWsComboBox::GetBitmapItem(int i, WmBitmap** ppbm) {
  CWsListEx* pList = List();
  if (pList == nullptr || ppbm == nullptr) return FALSE;
  *ppbm = pList->GetBitmapItem(0, 0, i);
  return TRUE;
}

namespace {
bool ComboSamePrefix(const MCHAR* a, const MCHAR* b, int len) {
  // Compares at most len characters and stops early when both texts end together. "ab" and "abc"
  // match for len = 2, but not for len = 3, where the terminator meets the "c". A len longer than
  // any item therefore demands equal texts.
  for (int k = 0; k < len; ++k) {
    if (a[k] != b[k]) return false;
    if (a[k] == 0) return true;
  }
  return true;
}
}  // namespace

int CWsComboBox::FindTextItem(int iStartAfter, const MCHAR* mszText) {
  // An index stored by ChangeEditText answers at once, before the text or even the list is looked
  // at.
  if (m_nModifiedEditIndex != -1) return m_nModifiedEditIndex;
  CWsListEx* pList = List();
  if (pList == nullptr || mszText == nullptr) return -1;
  const int col = HasStyle(COMBOBOX_STYLE_LIST_BITMAP) ? 1 : 0;
  const int n = pList->GetAllItemCount();
  // The row iStartAfter is itself searched, in spite of the name, so to go on after a hit the
  // caller passes that index plus one. A negative start means row 0.
  for (int i = iStartAfter < 0 ? 0 : iStartAfter; i < n; ++i) {
    const MCHAR* t = pList->GetItemText(0, col, i);
    if (t != nullptr && ComboSamePrefix(t, mszText, MAX_COMBOBOX_ITEM_TEXT + 1)) return i;
  }
  return -1;
}

int CWsComboBox::StrnCmp(int iStartAfter, const MCHAR* mszText, int len) {
  // Returns the index of the first row that begins with the same len characters, or -1; it is not
  // an ordering result like that of strncmp. A negative start is reported and refused here, unlike
  // in FindTextItem.
  if (!REQUIRE_TEXT(iStartAfter >= 0, "iStartAfter >= 0")) return -1;
  CWsListEx* pList = List();
  if (pList == nullptr || mszText == nullptr) return -1;
  const int col = HasStyle(COMBOBOX_STYLE_LIST_BITMAP) ? 1 : 0;
  const int n = pList->GetAllItemCount();
  for (int i = iStartAfter; i < n; ++i) {
    const MCHAR* t = pList->GetItemText(0, col, i);
    if (t != nullptr && ComboSamePrefix(t, mszText, len)) return i;
  }
  return -1;
}

BOOL CWsComboBox::SetCurSelItem(int i) {
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  const int n = pList->GetAllItemCount();
  // -1 selects the last row. In an empty list this leaves i at -1, so the next line returns FALSE
  // and the old selection stays.
  if (i == -1) i = n - 1;
  if (i < 0 || i >= n) return FALSE;
  m_nCurSelectedItemIndex = i;
  pList->SetFocusedItem(i);
  const int col = HasStyle(COMBOBOX_STYLE_LIST_BITMAP) ? 1 : 0;
  const MCHAR* t = pList->GetItemText(0, col, i);
  static const MCHAR kEmpty[1] = {0};
  // SetText refuses null, so a row without text is shown as an empty string; otherwise the box
  // would go on showing the text of the previous selection.
  if (t == nullptr) t = kEmpty;
  if (EditFieldLive()) EditFieldSetText(t);
  SetText(t);
  // The bitmap follows the selection as well. Boxes without the list-bitmap style get null, which
  // clears one left from before.
  SetBitmap(HasStyle(COMBOBOX_STYLE_LIST_BITMAP) ? pList->GetBitmapItem(0, 0, i) : nullptr);
  return TRUE;
}

int CWsComboBox::GetCurSelItemIndex() {
  CWsListEx* pList = List();
  if (pList == nullptr) return -1;
  int idx = -1;
  // The list's focus is the source of the answer, and the stored index is brought into line with
  // it. The call therefore changes the box: after the user has moved in the list,
  // m_nCurSelectedItemIndex holds the new row.
  if (!pList->GetFocusedItem(&idx)) idx = -1;
  m_nCurSelectedItemIndex = idx;
  return idx;
}

BOOL CWsComboBox::SetTopItemIndex(int i) {
  CWsListEx* pList = List();
  return pList != nullptr && pList->SetStartItem2Draw(i);
}

int CWsComboBox::GetTopItemIndex() {
  CWsListEx* pList = List();
  int idx = -1;
  if (pList == nullptr || !pList->GetStart2Draw(&idx)) return -1;
  return idx;
}

BOOL CWsComboBox::SetBottomItemIndex(int i) {
  CalcDropPosition();
  // The top row is chosen so that row i is the last visible one: for i = 7 and 5 lines the list
  // starts at 3. For i = 2 the result would be -2, so it starts at 0.
  int first = i - m_nMaxLineCount + 1;
  if (first < 0) first = 0;
  return SetTopItemIndex(first);
}

int CWsComboBox::GetBottomItemIndex() {
  const int top = GetTopItemIndex();
  // Counted from the number of lines, not from the number of rows, so in a short list the result
  // can lie past the last row: top 0 with 5 lines gives 4 even for 3 rows.
  return top < 0 ? -1 : top + m_nMaxLineCount - 1;
}

BOOL CWsComboBox::EnableItem(int i, BOOL b) {
  CWsListEx* pList = List();
  return pList != nullptr && pList->EnableItem(i, b);
}

BOOL CWsComboBox::GetItemEnabled(int i) {
  CWsListEx* pList = List();
  return pList != nullptr && pList->GetItemEnabled(i);
}

BOOL CWsComboBox::SetBitmap(WmBitmap* pbm) {
  m_pbmListItem = pbm;
  return TRUE;
}

BOOL CWsComboBox::SetTextItemFont(HFNT hFont) {
  m_fntTextItem = hFont;
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  pList->SetFont(hFont);
  ApplyDefaultItemForm();
  const int n = pList->GetAllItemCount();
  for (int i = 0; i < n; ++i) {
    HFNT fonts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    COLOR sel[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    // Each row holds its own fonts and colours. They are read first so that only the font is
    // replaced and the colours of the row survive; a row whose form cannot be read is skipped.
    if (!pList->GetColumnForm(fonts, normal, sel, i)) continue;
    for (auto& line : fonts)
      for (HFNT& f : line) f = hFont;
    pList->SetColumnForm(fonts, normal, sel, i);
  }
  return TRUE;
}

BOOL CWsComboBox::SetItemTextColor(COLOR focused, COLOR normal) {
  // The colours are stored before the list is looked up, so they are kept even when the method
  // returns FALSE for lack of a list.
  m_colorItemTextFocused = focused;
  m_colorItemTextNormal = normal;
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  HFNT fonts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  COLOR cn[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  COLOR cs[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  for (int l = 0; l < MAX_LISTEX_LINE; ++l)
    for (int c = 0; c < MAX_LISTEX_COLUMN; ++c) {
      fonts[l][c] = m_fntTextItem;
      cn[l][c] = normal;
      cs[l][c] = focused;
    }
  // The default form covers the rows added from now on; the loop below is for those already
  // present.
  pList->SetDefaultColumnForm(fonts, cn, cs);
  const int n = pList->GetAllItemCount();
  for (int i = 0; i < n; ++i) {
    HFNT f[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    COLOR a[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    COLOR b[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    if (!pList->GetColumnForm(f, a, b, i)) continue;
    // The row's own fonts are written back unchanged with the new colours, the mirror image of
    // SetTextItemFont.
    pList->SetColumnForm(f, cn, cs, i);
  }
  return TRUE;
}

BOOL CWsComboBox::GetItemTextColor(COLOR* pFocused, COLOR* pNormal) const {
  if (pFocused != nullptr) *pFocused = m_colorItemTextFocused;
  if (pNormal != nullptr) *pNormal = m_colorItemTextNormal;
  return TRUE;
}

BOOL CWsComboBox::SetItemBgColor(COLOR focused, COLOR normal) {
  m_colorItemBgFocused = focused;
  m_colorItemBgNormal = normal;
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  pList->SetFocusItemBgColor(focused);
  pList->SetBgColor(normal);
  return TRUE;
}

BOOL CWsComboBox::GetItemBgColor(COLOR* pFocused, COLOR* pNormal) const {
  if (pFocused != nullptr) *pFocused = m_colorItemBgFocused;
  if (pNormal != nullptr) *pNormal = m_colorItemBgNormal;
  return TRUE;
}

BOOL CWsComboBox::SetItemHeight(int h) {
  m_nItemHeight = h;
  CWsListEx* pList = List();
  if (pList == nullptr) return FALSE;
  ApplyDefaultItemForm();
  const int n = pList->GetAllItemCount();
  // The default form reaches only new rows, so the line height is set for each existing row too.
  // The rectangles are then worked out again, since the size of the drop list depends on the item
  // height.
  for (int i = 0; i < n; ++i) pList->SetLineHeight(h, i);
  CalcArrowRect();
  CalcTitleRect();
  CalcTitleTextRect();
  CalcEditFrameRect();
  CalcEditWinRect();
  CalcListFrameRect();
  CalcListExRect();
  return TRUE;
}

BOOL CWsComboBox::SetMaxItemLineCount(int n) {
  // The count is stored as given, without the limits Initialize applies, and it is kept even if
  // there is no list. The methods for the bottom row use it directly.
  m_nMaxLineCount = n;
  CWsListEx* pList = List();
  return pList != nullptr && pList->SetItemCountInClientRect(n);
}

BOOL CWsComboBox::SetDropListWidth(int w) {
  // An autosized list takes its width from the text area, so a width set by hand is ignored there
  // and the call still reports success.
  if (HasStyle(COMBOBOX_STYLE_LIST_AUTOSIZE_V) && !HasStyle(COMBOBOX_STYLE_SIMPLE)) return TRUE;
  if (w > 0) {
    m_nDropListWidth = w;
    m_bListWidthUserSetting = TRUE;
  } else {
    m_bListWidthUserSetting = FALSE;
  }
  // The widths come first, then the item form, then the two list rectangles. A width of 0 or less
  // has only cleared the flag above, which allows the default width to return.
  ReCalcObjectWidth();
  ApplyDefaultItemForm();
  CalcListFrameRect();
  CalcListExRect();
  return TRUE;
}

BOOL CWsComboBox::SetDropEffect(BOOL b) {
  m_bDropEffect = b;
  return TRUE;
}

BOOL CWsComboBox::SetItemResetProc(WsCBXItemReSetProc proc) {
  m_pResetItemsProc = proc;
  return TRUE;
}

BOOL CWsComboBox::SetTouchSound(BOOL b) {
  m_bTouchSound = b;
  return TRUE;
}

BOOL CWsComboBox::SetTensionEffectEnable(BOOL b) {
  CWsListEx* pList = List();
  return pList != nullptr && pList->SetTensionEffectEnable(b);
}

BOOL CWsComboBox::ResizeComboBox() {
  // The layout is calculated first; the popup and the list then receive the resulting rectangles,
  // since they are separate windows. Each gets its client rectangle renewed after the move, and a
  // child that no longer exists is skipped.
  if (!ReCalcRect()) return FALSE;
  if (VEZU::CWmWindow* p = pWindowManager->GetWindow(m_hWinPopup)) {
    p->SetWindowRect(m_rcDropDownFrameRect);
    p->AdjustAbsClientRect();
  }
  if (CWsListEx* l = List()) {
    l->SetWindowRect(m_rcListExWinRect);
    l->AdjustAbsClientRect();
  }
  return TRUE;
}
