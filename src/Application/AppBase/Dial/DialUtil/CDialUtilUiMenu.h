// The dialler's option menus and boxes, each a single instance (made by
// its create operation, deleted by Destroy) and a window event controller
// that receives its widget's notifications: the option menu of the left
// soft key (CDialUtilUiMenuNormal), the touch soft keys' menu
// (CDialUtilUiMenuTouch), the phone-or-SIM storage choice
// (CDialUtilUiSelectTypeBox), the storage menu (CDialUtilUiOptionCT) and
// the phonebook-full box (CDialUtilUiOptionCTMemoryFull).
//
// All open over the topmost main window (and do nothing, logged, when
// there is none); each copies the digits when it opens and works on that
// copy; opening one that is open is refused with a log.
//
// Relies on the framework's window controllers, the widgets' menu boxes,
// popups, lists and message boxes, the resource tables and strings, the
// dial actions and the NV items.
#pragma once

#include "DialDefs.h"
#include "WsMenuBoxCIF.h"
#include "appfw/CMUi.h"

// Menu commands (the resource menus' commands).
enum DialMenuCommand : int {
  DIAL_CMD_VOICE_CALL = 2,
  DIAL_CMD_VIDEO_CALL = 3,
  DIAL_CMD_CALL_LOG = 4,
  DIAL_CMD_PICK_CONTACT = 5,
  DIAL_CMD_SAVE_CONTACT = 6,
  DIAL_CMD_MESSAGE = 7,
  DIAL_CMD_EASY_SEARCH = 9,
  DIAL_CMD_SAVE_KIND0 = 12,
  DIAL_CMD_SAVE_KIND1 = 13,
  DIAL_CMD_SAVE_PHONE = 23,
  DIAL_CMD_SAVE_SIM = 24,
};

// What the menus share: the menu and sub-menu windows, the digits, and the
// commands.
class CDialUtilUiMenuBase : public CMWindowEventController {
 public:
  ~CDialUtilUiMenuBase() override;
  int GetMenuWnd() const { return m_hWinMenu; }
  int GetSubMenuWnd() const { return m_hWinSubMenu; }
  const char* GetDigits() const { return m_szDigits; }
  void CloseMenu();
  void CloseSubMenu();

 protected:
  CDialUtilUiMenuBase();
  // The digits copied (129 bytes) and the parent; -1 when no main window.
  int Open(const char* pszDigits);
  // Position of a command in the menu; -1 when it has none.
  int PositionOf(int hMenu, int command) const;
  // The first-level menu of the items over the topmost main window, bound
  // to this controller, the digits copied; FALSE when it is open (logged
  // with szWho), without a main window or when the widget refuses.
  BOOL CreateMenu(const char* szWho, MenuItem* pItems, WsMenuBoxAlign align, const char* pszDigits);
  // Focuses and shows the first-level menu.
  void ShowMenu();
  // The save item's secondary menu of the items, its row `selected` chosen
  // (-1: the widget's first), focused, drawn and shown.
  void CreateSubMenu(MenuItem* pItems, WsMenuBoxAlign align, int selected);
  // Runs a chosen command; the save command is the caller's own.
  void RunCommand(int command);
  BOOL OnMenuNotify(WmEvent* pEvent);
  // The save command of this menu.
  virtual void OnSaveCommand() = 0;

  int m_hWinMenu;
  int m_hWinSubMenu;
  char m_szDigits[DIAL_INPUT_BUF_SIZE];
};

class CDialUtilUiMenuNormal : public CDialUtilUiMenuBase {
 public:
  static CDialUtilUiMenuNormal* GetInstance() { return s_pInstance; }
  static void CreateMenuBox(const char* pszDigits);
  static void Destroy();
  BOOL OnNotify(WmEvent* pEvent) { return OnMenuNotify(pEvent); }

 private:
  CDialUtilUiMenuNormal();
  void Create(const char* pszDigits);
  void OnSaveCommand() override;
  static CDialUtilUiMenuNormal* s_pInstance;
};

class CDialUtilUiMenuTouch : public CDialUtilUiMenuBase {
 public:
  static CDialUtilUiMenuTouch* GetInstance() { return s_pInstance; }
  static void CreateMenuBox(const char* pszDigits);
  static void Destroy();
  BOOL OnNotify(WmEvent* pEvent) { return OnMenuNotify(pEvent); }
  // A rotation changes nothing.
  BOOL OnRotate(WmEvent*) { return TRUE; }

 private:
  CDialUtilUiMenuTouch();
  void Create(const char* pszDigits);
  void OnSaveCommand() override;
  static CDialUtilUiMenuTouch* s_pInstance;
};

class CDialUtilUiOptionCT : public CDialUtilUiMenuBase {
 public:
  static CDialUtilUiOptionCT* GetInstance() { return s_pInstance; }
  static void CreateMenuBox(const char* pszDigits);
  static void Destroy();
  BOOL OnNotify(WmEvent* pEvent);

 private:
  CDialUtilUiOptionCT();
  void OnSaveCommand() override {}
  static CDialUtilUiOptionCT* s_pInstance;
};

// The storage choice: a popup with a list of two radio rows (phone, SIM).
class CDialUtilUiSelectTypeBox : public CMWindowEventController {
 public:
  static CDialUtilUiSelectTypeBox* GetInstance() { return s_pInstance; }
  static void CreateSelectTypeBox(const char* pszDigits, int kind);
  static void Destroy();
  ~CDialUtilUiSelectTypeBox() override;

  BOOL OnKeyPressed(WmEvent* pEvent);
  BOOL OnNotify(WmEvent* pEvent);
  void Close();
  int GetPopupWnd() const { return m_hWinPopup; }
  int GetListWnd() const { return m_hWinList; }
  int GetSelectedRow() const { return m_nSelected; }
  int GetKind() const { return m_nKind; }

 private:
  CDialUtilUiSelectTypeBox();
  void Create(const char* pszDigits, int kind);
  void SelectRow(int row);
  void Confirm();
  static CDialUtilUiSelectTypeBox* s_pInstance;
  int m_hWinPopup;
  int m_hWinList;
  char m_szDigits[DIAL_INPUT_BUF_SIZE];
  int m_nKind;
  int m_nSelected;
};

// The phonebook-full box: replace an entry, or go back.
class CDialUtilUiOptionCTMemoryFull : public CMWindowEventController {
 public:
  static CDialUtilUiOptionCTMemoryFull* GetInstance() { return s_pInstance; }
  static void CreateMsgBox(const char* pszDigits, int kind);
  static void Destroy();
  ~CDialUtilUiOptionCTMemoryFull() override;

  BOOL OnNotify(WmEvent* pEvent);
  void Close();
  int GetMsgBoxWnd() const { return m_hWinMsgBox; }
  int GetKind() const { return m_nKind; }

 private:
  CDialUtilUiOptionCTMemoryFull();
  static CDialUtilUiOptionCTMemoryFull* s_pInstance;
  int m_hWinMsgBox;
  char m_szDigits[DIAL_INPUT_BUF_SIZE];
  int m_nKind;
};
