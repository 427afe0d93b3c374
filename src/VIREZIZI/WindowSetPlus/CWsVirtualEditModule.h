// CWsVirtualEditModule: the interface of an input module of the on-screen
// keypads. A keypad (CWsVirtualEditPad, and the full-screen virtual edit
// derived from it) does not interpret touches on its keypad area itself:
// its module manager hands drawing and the four touch events to the module
// of the current layout, which turns them into keys and text for the
// editor. A module keeps the edit window it types into and that window's
// editor record; the button state lives in the pad's layout manager.
//
// Modules have no virtual destructor: the module manager keeps each module
// under its own class and deletes it through that class.
//
// Relies on the abstract editor (WsEditWindowInfo), the window core's event
// and graphics types.
#pragma once

#include <initializer_list>

#include "CWsEdit.h"
#include "WsWidget.h"

class CWsVirtualEditPad;
class CWsVirtualEditLayoutManager;
class CWsVirtualEditModuleManager;
struct tagVIRTUALEDITKEYPADINFO;

// Notifications the modules send to the pad window (its listeners answer
// the pre-touch one through the action slot given as the third parameter).
constexpr UINT16 VKEYPAD_NOTIFY_TOUCH_PRESS = 0x2804;
constexpr UINT16 VKEYPAD_NOTIFY_TOUCH_RELEASE = 0x2805;
constexpr UINT16 VKEYPAD_NOTIFY_TOUCH_LONGPRESS = 0x2806;
constexpr UINT16 VEDIT_NOTIFY_PRE_TOUCH = 0x2B06;

// The pad listeners' answer to VEDIT_NOTIFY_PRE_TOUCH.
enum WsVEButtonActionType : UINT8 {
  VE_BUTTON_TOUCH_ACTION_CONTINUE = 0,
  VE_BUTTON_TOUCH_ACTION_BREAK = 1,             // stop handling this touch
  VE_BUTTON_TOUCH_ACTION_SKIPINPUTPROCESS = 2,  // draw, but type nothing
};

// The per-touch scratch record of the keypad and QWERTY modules.
struct WsVEModuleEventInfo {
  int keyIndex;       // touched button, -1 none
  int prevIndex;      // previously current button, -1 none
  HWIN hWinDestEdit;  // edit window that receives the key
  BOOL bDrawKeypad;   // redraw and show the whole pad after the touch
  BOOL bDrawEdit;     // redraw the edit window
  BOOL bDrawMain;     // redraw and show the main window
  BOOL bDrawPrevButton;
  BOOL bResetSelectFlag;  // clear the touched button's selection after release
  WsVEButtonActionType buttonActionType;
};

class CWsVirtualEditModule {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditModule(CWsVirtualEditPad* pVirtualEditPad);

  // Slots 0 to 6; the base does nothing and answers TRUE.
  virtual BOOL Init() { return TRUE; }
  virtual BOOL Draw(HGC) { return TRUE; }
  virtual BOOL TouchPressed(WmState*, const WmEvent&) { return TRUE; }
  virtual BOOL TouchReleased(WmState*, const WmEvent&) { return TRUE; }
  virtual BOOL TouchLongPressed(WmState*, const WmEvent&) { return TRUE; }
  virtual BOOL TouchMoved(WmState*, const WmEvent&) { return TRUE; }
  virtual BOOL Terminate() { return TRUE; }

  // Clears the five drawing flags of the record; the rest stays.
  void InitKeypadDrawVariablesBeforeKeyTouch(WsVEModuleEventInfo* pInfo);

  // The edit window the module types into and its editor record (the
  // module manager's DoInit binds them).
  void BindEditWindow(HWIN hWinEdit, const WsEditWindowInfo& info) {
    m_hWinEdit = hWinEdit;
    m_editInfo = info;
  }
  HWIN GetEditWindow() const { return m_hWinEdit; }
  CWsVirtualEditPad* GetVirtualEditPad() const { return m_pVirtualEditPad; }

 protected:
  ~CWsVirtualEditModule() = default;

  // The event-info record of the keypad and QWERTY modules: a fresh one
  // with no key, no destination and nothing to draw, or null (with the
  // no-memory error) when it could not be allocated; pClassName names the
  // module in the debug line.
  WsVEModuleEventInfo* NewModuleEventInfo(const char* pClassName);
  static void FreeModuleEventInfo(WsVEModuleEventInfo* pInfo);
  // The checks before a module draws its keypad's buttons: a valid GC and
  // a keypad with a sane number of buttons (pClassName names the module in
  // the assertion messages).
  static BOOL CanDrawKeypad(HGC hGC, const tagVIRTUALEDITKEYPADINFO* pKeypadInfo,
                            const char* pClassName);
  // Whether the pad has a live add-word field.
  BOOL HasValidUdbEdit() const;

  CWsVirtualEditPad* m_pVirtualEditPad;
  CWsVirtualEditLayoutManager* m_pLayoutManager;
  CWsVirtualEditModuleManager* m_pModuleManager;
  HWIN m_hWinEdit;
  WsEditWindowInfo m_editInfo;
};

// ---- Steps the keypad, QWERTY and handwriting modules share ----

// A client GC on a window; FALSE when none could be made.
BOOL VeModuleCreateGC(HWIN hWin, HGC* phGC);
// A GC on the keypad's simple window; without one the touch step fails
// with the no-memory error and the debug line
// "<pModule>::<pWho> <pSep> can't create GC".
BOOL VeModuleKeypadGC(CWsVirtualEditPad* pad, const char* pModule, const char* pSep,
                      const char* pWho, HGC* phGC);
// A button caption from ASCII text (cut to the caption size) or from
// characters.
void VeModulePut(MCHAR* pDest, const char* text);
void VeModulePutChars(MCHAR* pDest, std::initializer_list<MCHAR> chars);
// The button under a touch. Touches reach the keypad's simple window in its
// own coordinates; the layout manager finds buttons by screen point.
int VeModuleFindButton(CWsVirtualEditPad* pad, CWsVirtualEditLayoutManager* pLayout,
                       const WmEvent& event);
// The edit window a release or long press types into: the editor when it
// has the focus of the pad's screen, else the add-word field when that has
// it; -1 (with the messages given) otherwise.
HWIN VeModuleDestination(CWsVirtualEditPad* pad, const char* pEditInvalid, const char* pUdbInvalid,
                         const char* pNotFocused);
// A notification of the pad window to its listeners about a button.
void VeModuleNotify(CWsVirtualEditPad* pad, UINT16 code, int keyIndex);
// A key's sound: the password sound when it types into a password field,
// else the QWERTY or the 12-key sound.
void VeModuleKeySound(CWsVirtualEditPad* pad, HWIN hWinDest, int key, BOOL bQwerty);
