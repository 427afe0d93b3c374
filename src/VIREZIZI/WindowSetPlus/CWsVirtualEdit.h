// CWsVirtualEdit: the full-screen text entry window of the touch handset
// (WINDOW_VIRTUALEDIT). It derives from the on-screen keypad
// (CWsVirtualEditPad) and owns its own editor: an edit area (or an edit
// field the application asks for) in a frame at the top of the keypad's
// simple window, the keypad below it. It adds the main window's soft keys
// (accept, language), the add-word field that can be opened over the editor
// for the user dictionary, the full-screen handwriting geometry in which the
// editor itself is the writing surface, and the two results it reports to
// its owner's listeners: VEDIT_NOTIFY_SELECTED (text accepted) and
// VEDIT_NOTIFY_CANCELED. The owner then reads the text and destroys it.
//
// Relies on the keypad pad, the abstract editor with the edit area and edit
// field, the simple window, the main window's soft-key bar, the resource
// manager's forms and strings and the input-method engine.
#pragma once

#include <optional>

#include "CWsVirtualEditPad.h"

class CWsVirtualEdit;

// Notifications of the full-screen virtual edit (notify base 0x2B). The
// pre-touch code (0x2B06) is the input modules' (CWsVirtualEditModule.h).
constexpr UINT16 VEDIT_NOTIFY_SELECTED = 0x2B01;
constexpr UINT16 VEDIT_NOTIFY_CANCELED = 0x2B02;
constexpr UINT16 VEDIT_NOTIFY_TOUCH_PRESS = 0x2B03;
constexpr UINT16 VEDIT_NOTIFY_TOUCH_RELEASE = 0x2B04;
constexpr UINT16 VEDIT_NOTIFY_TOUCH_LONGPRESS = 0x2B05;
constexpr UINT16 VEDIT_NOTIFY_HWR_CHAR_RECOGNIZED = 0x2B07;
constexpr UINT16 VEDIT_NOTIFY_MAX = 0x2B08;

// Items of the virtual edit's layout form (module 0, WS_FORM_VIRTUALEDIT).
enum WsVirtualEditFormItem : INT32 {
  WS_VEDIT_ITEM_MAIN_SIMPLE = 1,     // the keypad's simple window
  WS_VEDIT_ITEM_EDIT_FRAME = 2,      // the editor's frame
  WS_VEDIT_ITEM_EDIT = 3,            // the editor in its frame
  WS_VEDIT_ITEM_UDB_EDIT = 4,        // the add-word field in its frame
  WS_VEDIT_ITEM_HWR_EDIT_FRAME = 5,  // the frame in full-screen handwriting
  WS_VEDIT_ITEM_HWR_EDIT = 6,        // the editor in full-screen handwriting
};

// ---- Listener adaptors: each forwards to its virtual edit ---------------------------------
class CWsVirtualEditEventAdaptorForEdit : public VEZU::CWmWindowEventAdaptor,
                                          public VEZU::CWmTouchEventAdaptor,
                                          public VEZU::CWmKeyEventAdaptor,
                                          public VEZU::CWmFocusEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditEventAdaptorForEdit(CWsVirtualEdit* p) : m_virtualEditInf(p) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  CWsVirtualEdit* m_virtualEditInf;
};

class CWsVirtualEditEventAdaptorForEditSimple : public VEZU::CWmWindowEventAdaptor,
                                                public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditEventAdaptorForEditSimple(CWsVirtualEdit* p) : m_virtualEditInf(p) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  CWsVirtualEdit* m_virtualEditInf;
};

class CWsVirtualEditEventAdaptorForUDBEdit : public VEZU::CWmWindowEventAdaptor,
                                             public VEZU::CWmKeyEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditEventAdaptorForUDBEdit(CWsVirtualEdit* p) : m_virtualEditInf(p) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  CWsVirtualEdit* m_virtualEditInf;
};

class CWsVirtualEdit : public CWsVirtualEditPad {
 public:
  MEM_DECLARE_OPERATORS()
  // ---- Creation ----
  // The window with its editor frame and edit area on the parent; null
  // (and no window) on any failure.
  static CWsVirtualEdit* Create(HWIN hWinParent, int style, int rectX, int rectY, int rectW,
                                int rectH, WsListenerVector* pWinListeners = nullptr);
  static CWsVirtualEdit* CreateInForm(HWIN hWinParent, int virtualEditStyle, int did, int form,
                                      int item, WsListenerVector* pWinListeners = nullptr);
  CWsVirtualEdit(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsVirtualEdit() override;

  // ---- Window-core operations ----
  BOOL OnReloadLayout() override;
  BOOL RefreshMainSoftKey() override;
  // 0 normal, 1 full-screen handwriting, 2 handwriting, 3 continuous
  // handwriting; others nothing. TRUE.
  BOOL ChangeLayout(int layoutID) override;
  BOOL ResizeForEdit(BOOL bIsHwrFullScreenMode) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Show(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState*, const WmEvent&) override { return TRUE; }
  BOOL KeyPressed(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  BOOL EditAreaInit() override;
  BOOL EditFieldInit() override;
  BOOL EditAreaParseStateBits() override;
  BOOL EditFieldParseStateBits() override;
  // Keypad area and borders from the main window's client area. TRUE.
  BOOL Resize();

  // ---- The owned editor ----
  // Replace the editor by one of the type (WINDOW_EDITAREA or
  // WINDOW_EDITFIELD); -1 coordinates keep the frame's.
  BOOL SetEditWindow(int winType, int editStyle, int rectX, int rectY, int rectW, int rectH);
  BOOL SetEditWindowInForm(int winType, int editStyle, int did, int form, int item);
  BOOL GetEditWindowText(MCHAR* pmszTextBuf, int length);
  int GetEditWindowTextLength();
  BOOL SetEditWindowText(MCHAR* mszData);
  // The language of the add-word field when open, else of the editor.
  BOOL SetLanguage(int language);
  HWIN GetEditSimpleWindow() const { return m_hWinEditSimple; }
  HWIN GetUDBEditSimpleWindow() const { return m_hWinUDBEditSimple; }
  const WmRect& GetEditWinRect() const { return m_editWinRect; }
  const WmRect& GetApplSetEditRect() const { return m_applSetEditRect; }

  // ---- The add-word editor ----
  BOOL CreateUdbEditWindow();
  BOOL UDBEditOKPressed();
  BOOL UDBEditCancelPressed();

  // ---- Event handling ----
  BOOL DrawForEdit(WmState* pState, const WmEvent& event);
  BOOL KeyPressedForEdit(WmState* pState, const WmEvent& event);
  BOOL KeyReleasedForEdit(WmState* pState, const WmEvent& event);
  BOOL TouchPressedForEdit(WmState* pState, const WmEvent& event);
  BOOL TouchReleasedForEdit(WmState* pState, const WmEvent& event);
  BOOL TouchMovedForEdit(WmState* pState, const WmEvent& event);
  BOOL TouchLongPressedForEdit(WmState* pState, const WmEvent& event);
  BOOL TouchDoublePressedForEdit(WmState* pState, const WmEvent& event);
  BOOL DrawForEditSimple(WmState* pState, const WmEvent& event);
  BOOL TouchPressedForEditSimple(WmState* pState, const WmEvent& event);
  BOOL TouchReleasedForEditSimple(WmState* pState, const WmEvent& event);
  BOOL DrawForUDBEdit(WmState* pState, const WmEvent& event);
  BOOL NotifyForUDBEdit(WmState* pState, const WmEvent& event);
  BOOL KeyPressedForUDBEdit(WmState* pState, const WmEvent& event);

 private:
  BOOL InitializeVirtualEdit();
  // The editor's input type category, smart letter mode and letter mode
  // lock, taken over once it is set up. FALSE without an editor.
  BOOL TakeEditorModes();
  // Hangs the editor adaptor on a new editor and registers the virtual
  // edit with it; a failed hook destroys the editor.
  BOOL AttachEditor(HWIN hWinEdit);
  void DestroyEditor();
  // A key of the handset's keypad passed on to the editor as a key of the
  // virtual edit, so that the editor types it.
  BOOL PassKeyToEdit(WmState* pState, const WmEvent& event);
  // The add-word frame goes, the editor frame is shown again.
  void CloseUdbFrame();
  // Takes the add-word adaptor off the add-word field while it is a window.
  void DetachUdbAdaptor();
  // Full-screen handwriting: a touch on the editor goes to the module.
  BOOL IsMenuOpen() const;
  BOOL IsInsideEditRect(int x, int y) const;
  // The editor's own handling when the touch is not ink for the module
  // (FALSE while a menu is open); nothing when the module takes it.
  std::optional<BOOL> PassEditTouch(WmState* pState, const WmEvent& event);
  // Ink has begun: the editor's cursor stays hidden until the stroke ends.
  void HoldInk();
  void RedrawMain();
  BOOL ForwardToChnLabel(WmState* pState, const WmEvent& event);

  HWIN m_hWinEditSimple;
  HWIN m_hWinUDBEditSimple;
  WmRect m_applSetEditRect;
  int m_iEditFormMid;
  int m_iEditForm;
  int m_iEditFormItem;
  CWsVirtualEditEventAdaptorForEditSimple* m_pVirtualEditEventAdaptorForEditSimple;
  CWsVirtualEditEventAdaptorForEdit* m_pVirtualEditEventAdaptorForEdit;
  CWsVirtualEditEventAdaptorForUDBEdit* m_pVirtualEditEventAdaptorForUDBEdit;
};
