// CWsMessageBox: the widget library's message box. A popup that shows a
// text of up to 399 characters, an optional title, an optional status icon
// with its effect sound and a predefined set of buttons (OK, Cancel,
// Yes/No, Abort/Retry/Ignore, ...) or up to three caller-given button
// texts, and that can close itself after a timeout.
//
// Non-modal, the box reports the user's choice as a notification to its
// own window (MESSAGEBOX_NOTIFY_*), where the creator's listeners receive
// it, and the creator destroys the box. Modal (DoModal, CreateModal,
// CreateModalEx), it runs a private event loop on the caller's event
// handler until a choice or a system event ends it, destroys itself and
// returns the code. With a parent main window the box is an ordinary popup
// of it; without one it is a priority popup above every application of its
// screen.
//
// Sources: CWsMessageBox.cpp (creation, buttons, keys, modal loop,
// timeout, show, draw, focus, closing) and CWsMessageBoxText.cpp (text
// layout beside the icon, drawing, scrolling, height estimate).
//
// Relies on the priority popup and the popup, the popup soft keys, the
// scroll bar, the text objects and fonts of the graphics engine, the
// resource manager's strings and bitmaps, the NV store, the phone status,
// the application manager and the event manager.
#pragma once

#include <cstdio>
#include <map>

#include "CWsPriorPopup.h"
#include "WsListeners.h"
#include "graphics/WmTextObj.h"

// ---- Styles: the low 12 bits select the buttons, the rest are flags ------------------------
enum WsMessageBoxStyle : UINT32 {
  MESSAGEBOX_STYLE_NONE = 0,
  MESSAGEBOX_STYLE_OK = 1,
  MESSAGEBOX_STYLE_CANCEL = 2,
  MESSAGEBOX_STYLE_OKCANCEL = 3,
  MESSAGEBOX_STYLE_YESNO = 4,
  MESSAGEBOX_STYLE_YESNOCANCEL = 5,
  MESSAGEBOX_STYLE_ABORTRETRYIGNORE = 6,
  MESSAGEBOX_STYLE_CANCELTRYCONTINUE = 7,
  MESSAGEBOX_STYLE_RETRYCANCEL = 8,
  MESSAGEBOX_STYLE_OKCANCEL_NEGATIVE = 16,
  MESSAGEBOX_STYLE_YESNO_NEGATIVE = 32,
  MESSAGEBOX_STYLE_CAMERA_NOTIFY = 64,
  MESSAGEBOX_STYLE_FREE = 256,
  MESSAGEBOX_STYLE_BUTTON_MASK = 4095,
  MESSAGEBOX_STYLE_BG_NO_RESTORE = 0x10000,
  MESSAGEBOX_STYLE_SEND_EXPOSE = 0x20000,
  MESSAGEBOX_STYLE_TIMER_HOLD = 0x40000,
  MESSAGEBOX_STYLE_OK_TIMER_HOLD = 0x40001,
  MESSAGEBOX_STYLE_OK_BGIMAGE_NONSAVE = 0x10001,
  MESSAGEBOX_STYLE_SETUP_WIZARD = 0x40000000,
  MESSAGEBOX_STYLE_MAX = 0x80000000,
};

// ---- Status icons (and the sound class they play) -----------------------------------------
enum WsMessageBoxIconStyle : INT8 {
  MESSAGEBOX_ICON_NONE = 0,
  MESSAGEBOX_ICON_SOUND_ON = 1,
  MESSAGEBOX_ICON_LOCK = 1,
  MESSAGEBOX_ICON_DIALOG = 2,
  MESSAGEBOX_ICON_DIALOG_ALERT = 3,
  MESSAGEBOX_ICON_WARNING = 4,
  MESSAGEBOX_ICON_CONFIRM = 5,
  MESSAGEBOX_ICON_CONFIRM_ALERT = 6,
  MESSAGEBOX_ICON_CONFIRM_FLIP_IGNORE = 7,
  MESSAGEBOX_ICON_CONFIRM_MANNER_MODE_OFF = 8,
  MESSAGEBOX_ICON_NONE_SOUND_ON = 9,
  MESSAGEBOX_ICON_SOUND_OFF = 10,
  MESSAGEBOX_ICON_ALARM = 10,
  MESSAGEBOX_ICON_ALARM_SCHEDULE = 11,
  MESSAGEBOX_ICON_ALARM_DAILY = 12,
  MESSAGEBOX_ICON_ALARM_EVENT = 13,
  MESSAGEBOX_ICON_ALARM_WAKEUP = 14,
  MESSAGEBOX_ICON_ALARM_ONCE = 15,
  MESSAGEBOX_ICON_ALARM_THREE = 16,
  MESSAGEBOX_ICON_ALARM_FOUR = 17,
  MESSAGEBOX_ICON_WAITING = 18,
  MESSAGEBOX_ICON_INFO = 19,
  MESSAGEBOX_ICON_MAX = 20,
};

// ---- Notifications to the box's own window (and results of a modal run) --------------------
constexpr UINT16 MESSAGEBOX_NOTIFY_RIGHT = WsNotifyCode(MESSAGEBOX_NOTIFY_BASE, 1);
constexpr UINT16 MESSAGEBOX_NOTIFY_MID = WsNotifyCode(MESSAGEBOX_NOTIFY_BASE, 2);
constexpr UINT16 MESSAGEBOX_NOTIFY_LEFT = WsNotifyCode(MESSAGEBOX_NOTIFY_BASE, 3);
constexpr UINT16 MESSAGEBOX_NOTIFY_CLOSE = WsNotifyCode(MESSAGEBOX_NOTIFY_BASE, 4);
constexpr UINT16 MESSAGEBOX_NOTIFY_END = WsNotifyCode(MESSAGEBOX_NOTIFY_BASE, 5);
constexpr UINT16 MESSAGEBOX_NOTIFY_FLIP_CLOSED = WsNotifyCode(MESSAGEBOX_NOTIFY_BASE, 6);
constexpr UINT16 MESSAGEBOX_NOTIFY_SLIDE_DOWN = WsNotifyCode(MESSAGEBOX_NOTIFY_BASE, 7);
constexpr UINT16 MESSAGEBOX_NOTIFY_TOUCH_BLOCKED = WsNotifyCode(MESSAGEBOX_NOTIFY_BASE, 8);
static_assert(MESSAGEBOX_NOTIFY_RIGHT == 0x1701 && MESSAGEBOX_NOTIFY_TOUCH_BLOCKED == 0x1708);

// ---- Sizes and layout constants ----------------------------------------------------------
constexpr int MESSAGEBOX_TEXT_LEN = 400;  // 399 characters and the terminator
constexpr int WINDOWSET_TITLE_LEN_MAX = 128;
constexpr int MESSAGEBOX_TITLE_LEN = WINDOWSET_TITLE_LEN_MAX;  // 127 characters
constexpr MCHAR MESSAGEBOX_TEXT_ELLIPSIS = 0x2026;
// The font of the box's text on a key handset, whose height also sets the
// smallest text height (3/2 of it).
constexpr HFNT MESSAGEBOX_FONT = 19;
constexpr int MESSAGEBOX_DEFAULT_GAP_H = 20;
constexpr int MSGBOX_TEXT_TOP_MARGIN = 5;
constexpr int MESSAGEBOX_TEXT_WRAP_MODE = WM_WRAP_WORDWRAP;
constexpr int MESSAGEBOX_TEXT_ALIGN = WM_ALIGN_CENTER | WM_ALIGN_MIDDLE;
static_assert(MESSAGEBOX_TEXT_ALIGN == 514);
// The system colour slots of the white theme (background, text).
constexpr int MESSAGEBOX_WHITE_THEME_BG_SYS_COLOR = 151;
constexpr int MESSAGEBOX_WHITE_THEME_FG_SYS_COLOR = 150;
constexpr int MESSAGEBOX_THEME_WHITE = 3;  // NV_SI_MY_THEME_STYLE value
// Kinds of the system notifications a modal run listens to.
constexpr UINT16 MESSAGEBOX_SYSNOTI_FLIP_CLOSED = 3;
constexpr UINT16 MESSAGEBOX_SYSNOTI_END_KEY_PRESSED = 4;
// Glyphs (system bitmaps) of the vertical soft keys.
constexpr int MESSAGEBOX_GLYPH_OK = 194;

// The button table: style, number of buttons, string ids of the LEFT, MID
// and RIGHT texts (-1 none), and -1; closed by a zero row.
constexpr int MESSAGEBOX_STYLE_ROWS = 14;
extern const int MESSAGEBOX_STYLE[MESSAGEBOX_STYLE_ROWS][6];

class CWsMessageBox : public CWsPriorPopup, public CWsTouchListener {
 public:
  MEM_DECLARE_OPERATORS()
  // ---- Creation (texts are 16-bit strings; a null or empty title is none) ----
  static CWsMessageBox* Create(HWIN hWinParent, UINT32 style, INT32 iconStyle, ULONG timeout,
                               const MCHAR* mszTitle, const MCHAR* mszText,
                               WsListenerVector* pWinListeners = nullptr);
  static CWsMessageBox* CreateEx(HWIN hWinParent, INT32 iconStyle, ULONG timeout,
                                 const MCHAR* mszTitle, const MCHAR* mszText,
                                 const MCHAR* mszButton1, const MCHAR* mszButton2,
                                 const MCHAR* mszButton3,
                                 WsListenerVector* pWinListeners = nullptr);
  static CWsMessageBox* CreatePrior(WmScreen screen, INT32 iconStyle, ULONG timeout,
                                    const MCHAR* mszTitle, const MCHAR* mszText,
                                    const MCHAR* mszButton1, const MCHAR* mszButton2,
                                    const MCHAR* mszButton3,
                                    WsListenerVector* pWinListeners = nullptr);
  static CWsMessageBox* CreatePriorExByScreen(WmScreen screen, INT32 iconStyle, ULONG timeout,
                                              const MCHAR* mszTitle, const MCHAR* mszText,
                                              const MCHAR* mszButton1, const MCHAR* mszButton2,
                                              const MCHAR* mszButton3,
                                              WsListenerVector* pWinListeners = nullptr);
  static CWsMessageBox* CreatePriorByScreen(WmScreen screen, INT32 iconStyle, const MCHAR* mszTitle,
                                            const MCHAR* mszText, const MCHAR* mszButton1,
                                            const MCHAR* mszButton2, const MCHAR* mszButton3,
                                            WsListenerVector* pWinListeners = nullptr);
  // Create / CreateEx, then DoModal; -1 when the box was not created.
  static int CreateModal(HWIN hWinParent, UINT32 style, INT32 iconStyle, ULONG timeout,
                         const MCHAR* mszTitle, const MCHAR* mszText);
  static int CreateModalEx(HWIN hWinParent, INT32 iconStyle, ULONG timeout, const MCHAR* mszTitle,
                           const MCHAR* mszText, const MCHAR* mszButton1, const MCHAR* mszButton2,
                           const MCHAR* mszButton3);

  // Ordinary (under hWinParent's main window) and priority constructors.
  CWsMessageBox(INT32 windowType, WmScreen screen, HWIN hWinParent, const WmRect& rc, ULONG timeout,
                UINT32 style, INT32 iconStyle, const MCHAR* mszText, INT32 popupStyle);
  CWsMessageBox(INT32 windowType, WmScreen screen, const WmRect& rc, ULONG timeout, UINT32 style,
                INT32 iconStyle, const MCHAR* mszText, INT32 popupStyle);
  ~CWsMessageBox() override;

  // ---- Window-core handlers ----
  BOOL OnReloadLayout() override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  void OnTimer(CWsTimerAdaptor* pTimer) override;
  // Touch listener: all do nothing but TouchMoved, which scrolls the text.
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;

  // ---- Operations ----
  int DoModal();
  BOOL SetIconAnimation(ULONG iconDuration, ULONG vacantDuration);
  BOOL SetOwner(HWIN hWinOwner);
  BOOL SetTitle(const MCHAR* mszTitle);
  void SetMessageBoxIconStyle(INT32 iconStyle);
  BOOL StartTimer();

  // ---- Text (CWsMessageBoxText.cpp) ----
  void SetText(const MCHAR* mszText);
  BOOL SetTextAndResize(const MCHAR* mszText);
  BOOL ResizeInternally();
  int GetTextOptimizeIconAlign_TopCenter(HTEXT hText, int textW, int maxH, WmRect rcSub);
  int GetTextOptimizeIconAlign_BottomRight(HTEXT hText, int textW, int maxH, WmRect rcSub);
  int GetTextOptimizeIconAlign_TopRight(HTEXT hText, int textW, int maxH, WmRect rcSub);
  BOOL Resize();
  BOOL DrawText();
  // The height a box would need for a title, text and icon style; -1 when
  // the label width is negative.
  static int GetHeight(HFNT hFont, const MCHAR* mszTitle, const MCHAR* mszText, INT32 iconStyle);

  // ---- Accessors ----
  void SetMessageBoxStyle(UINT32 style) { m_messageBoxStyle = style; }
  UINT32 GetMessageBoxStyle() const { return m_messageBoxStyle; }
  void SetModal(BOOL b) { m_bModal = b; }
  BOOL GetModal() const { return m_bModal; }
  void SetFirstDraw(BOOL b) { m_bFirstDraw = b; }
  BOOL GetFirstDraw() const { return m_bFirstDraw; }
  BOOL GetAnimateIcon() const { return m_bAnimateIcon; }
  INT32 GetMessageBoxIconStyle() const { return m_messageBoxIconStyle; }
  HTEXT GetTextHandle() const { return m_hTextText; }
  void SetTextRect(const WmRect& rc) { m_rcText = rc; }
  const WmRect& GetTextRect() const { return m_rcText; }
  void SetDrawScroll(BOOL b) { m_bDrawScroll = b; }
  BOOL GetDrawScroll() const { return m_bDrawScroll; }
  void SetScrollHandle(HWIN h) { m_hWinScroll = h; }
  HWIN GetScrollHandle() const { return m_hWinScroll; }
  const MCHAR* GetText() const { return m_mszText; }
  ULONG GetTimeout() const { return m_timeout; }
  HWIN GetOwner() const { return m_hWinOwner; }
  static BOOL GetModalMessageBox() { return m_bModalMessageBox; }
  // The popup icon style an icon style shows (-1: unchanged) and the
  // sound type a popup sound class plays.
  int GetPopupIconStyleFromMsgBoxIconStyle(INT32 iconStyle) const;
  static int GetPopupSoundType(int style);
  // The popup style for a message-box style, title and button texts (the
  // style may become MESSAGEBOX_STYLE_NONE).
  static INT32 MakePopupStyle(UINT32& style, const MCHAR* title, const MCHAR* b1, const MCHAR* b2,
                              const MCHAR* b3);

 private:
  static CWsMessageBox* CreateCommon(WmScreen screen, HWIN hWinParent, UINT32 style,
                                     INT32 iconStyle, ULONG timeout, const MCHAR* mszTitle,
                                     const MCHAR* mszText, const MCHAR* b1, const MCHAR* b2,
                                     const MCHAR* b3, WsListenerVector* pWinListeners);
  BOOL CWsMessageBoxCommon(const WmRect& rc, ULONG timeout, UINT32 style, INT32 iconStyle,
                           const MCHAR* mszText);
  BOOL Initialize(ULONG timeout, UINT32 style, INT32 iconStyle, const WmRect& rc);
  void SetSoftkeyText(const MCHAR* b1, const MCHAR* b2, const MCHAR* b3);
  void SetButton(int leftGlyph, int midGlyph, int rightGlyph, int row);
  WmBitmap* Alloc_merged_bitmap(int glyph1, int glyph2, COLOR replacement);
  void FreeAllMergedBitmap();
  // The modal loop (the listeners' ProcessEvent stay visible beside it).
  using VEZU::CWmFocusListener::ProcessEvent;
  using VEZU::CWmKeyListener::ProcessEvent;
  using VEZU::CWmTouchListener::ProcessEvent;
  using VEZU::CWmWindowListener::ProcessEvent;
  int ProcessEvent(HEventHandler hEventHandler);
  void OnTimerMessageBox();
  // A chosen code: the result of a modal run, else a notification.
  void Choose(UINT16 code, ULONG param1, ULONG param2);
  BOOL HasIcon() const;
  BOOL IsThemeWhite() const;
  BOOL FocusChanged(const WmEvent& event);
  void RememberFocus(const char* where);

  UINT32 m_messageBoxStyle;
  INT32 m_messageBoxIconStyle;
  MCHAR m_mszText[MESSAGEBOX_TEXT_LEN];
  HTEXT m_hTextText;
  WmRect m_rcText;
  ULONG m_timeout;
  CWsTimerAdaptor* m_pShowTimer;
  BOOL m_bStartTimer;
  ULONG m_elapsedTimeBox;
  HWIN m_hWinOwner;
  HWIN m_hWinMainOfBox;  // the box's main window, noted at construction
  BOOL m_bModal;
  BOOL m_bReturn;
  int m_vReturn;
  BOOL m_bAnimateIcon;
  HWIN m_hWinScroll;
  BOOL m_bDrawScroll;
  BOOL m_bFirstDraw;
  BOOL m_bMsgBoxLongKeyPressed;
  std::map<WmBitmap*, INT32, std::less<WmBitmap*>,
           MemStlAllocator<std::pair<WmBitmap* const, INT32>>>
      m_mapMergedBitmapInfo;

  static BOOL m_bModalMessageBox;
};
