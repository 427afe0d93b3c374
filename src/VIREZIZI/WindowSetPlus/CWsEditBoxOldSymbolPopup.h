// CWsEditBoxOldSymbolPopup: the older symbol popup of the keypad handset.
// Instead of borrowing the editor's text object it holds an edit field of
// its own across its top, filled with a copy of the editor's text; below
// it the grid of nine symbols a page on the keys 1 to 9. OK writes the
// field's text back into the editor, Cancel drops it.
//
// Relies on the popup widget, the edit field and edit area, the symbol
// grid and adaptor of the box symbol popup (CWsEditBoxSymbolPopup.h) and
// the editors' symbol table.
#pragma once

#include "CWsEditBoxSymbolPopup.h"

class CWsEditField;

constexpr INT32 OLDSYMBOL_FIELD_STYLE = 0x24;  // popup normal | draws its border unfocused

class CWsEditBoxOldSymbolPopup : public CWsEditKeypadPopupBase {
 public:
  static CWsEditBoxOldSymbolPopup* Create(VEZU::CWmWindow* pParentEditWin);
  static CWsEditBoxOldSymbolPopup* GetInstance() { return m_pInstance; }

  BOOL Initialize(int style, const WmRect& rcWin, VEZU::CWmWindow* pParentEditWin);
  void Destroy();
  void ReleaseResource();
  // The limit of the popup's own field, applied at once (the popup opens
  // with -1: the editor's limit).
  BOOL SetOldSymbolLimitLength(int limitLength);
  int GetOldSymbolLimitLength() const { return m_symbolLimitLength; }
  CWsEditField* GetSymbolEditField() const { return m_pSymbolEditField; }
  int GetCurrentPage() const { return m_nCurrentSymbolPage; }

  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;

 private:
  ~CWsEditBoxOldSymbolPopup() override;
  BOOL IsParentValid() const;
  // Closes: the popup window goes, the editor leaves symbol mode, gets
  // the focus and the notification.
  void Close(UINT16 areaCode, UINT16 fieldCode);
  BOOL CopyBack();

  CWsEditField* m_pSymbolEditField = nullptr;
  int m_symbolLimitLength = -1;
  int m_nSymbolRowCount = 3;
  int m_nSymbolColumnCount = 3;
  int m_nCurrentSymbolPage = 0;
  WsEditWindowInfo m_parentEdit{};
  int m_pbSymbolDisabledInfo[SYMBOL_CHARINFO_MAX] = {};
  static CWsEditBoxOldSymbolPopup* m_pInstance;
};
