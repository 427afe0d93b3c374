// The pad frame: the window controller of the pad window that chooses the
// native or the Flash pad from the dialling-font setting, carries the main
// window's soft keys (CDialSvcSoftkey) and forwards edits and reads to the
// pad that exists; it also starts the quick search over the native pad.
//
// At most one pad exists. Rotation rebuilds the fonts and the soft keys
// and keeps the digits.
//
// Relies on the framework's window controllers, both pads, the quick
// search, the widgets' main soft keys, the resource tables and bitmaps
// and the NV items.
#pragma once

#include "CDialSvcDialView.h"
#include "appfw/CMUi.h"

class CDialSvcNativePadView;
class CDialSvcFlashPadView;

constexpr int DIAL_SOFTKEY_ENTRY_MAX = 5;  // room of the copied soft keys
constexpr int DIAL_SOFTKEY_ROWS_READ = 4;  // rows read from one table
constexpr int DIAL_SOFTKEY_BITMAP_X = 8;   // bitmaps' offset in a soft key

// The soft keys of the main window from a soft-key table.
class CDialSvcSoftkey : public CMObject {
 public:
  CDialSvcSoftkey();
  ~CDialSvcSoftkey() override;

  // Copies the table's rows (after the header, up to slot -1, at most 4);
  // a table with the id applied last changes nothing.
  void SetSoftkeyInfo(int hWinMain, const DialSvcSoftkeyInfo* pTable);
  // Texts and bitmaps to the main soft keys, then draws them.
  void DrawSoftkey();
  void RefreshSoftkey();
  int GetTableId() const { return m_nTableId; }
  int GetEntryCount() const { return m_nEntry; }
  const DialSvcSoftkeyInfo* GetEntry(int i) const {
    return i >= 0 && i < m_nEntry ? &m_entries[i] : nullptr;
  }

 private:
  void FreeEntries();
  int m_hWinMain;
  int m_nTableId;
  DialSvcSoftkeyInfo m_entries[DIAL_SOFTKEY_ENTRY_MAX];
  int m_nEntry;
};

class CDialPadView : public CMWindowEventController {
 public:
  CDialPadView();
  ~CDialPadView() override;

  BOOL OnWinDraw(WmEvent* pEvent);
  BOOL OnWinShow(WmEvent* pEvent);
  BOOL OnWinRotate(WmEvent* pEvent);
  BOOL OnWinHide(WmEvent* pEvent);
  BOOL OnWinTouchPressed(WmEvent* pEvent);
  BOOL OnWinTouchLongPressed(WmEvent* pEvent);
  BOOL OnWinTouchFlick(WmEvent* pEvent);
  BOOL OnWinTouchReleased(WmEvent* pEvent);
  BOOL OnWinTouchMove(WmEvent* pEvent);

  // Remembers the parent and builds the pad unless one exists.
  void CreatePad(int hWinParent);
  void DestroyPad();
  // After a rotation: the native pad's context, the fonts and the soft keys
  // again.
  void RedrawDialPad();

  void InputDialKey(UINT16 type, UINT16 key);
  void InputDialString(const char* pszString);
  // Reads of the native pad, else of the Flash pad; 0 (logged) with none.
  int GetDialInputString(char* pszBuffer, int size);
  int GetDialShowString(MCHAR* pmszBuffer, int count);
  int GetCursorPos();
  BOOL IsDialMaxInputString();
  void DrawDialPad();
  void ShowDialPad();
  void ShowDialPadFirst();
  void StartDialPad();
  void PauseDialPad();
  void LaunchQuickSearch();
  int GetPadQuickSearchWnd();
  int GetPadQuickSearchDropDwonWnd();

  CDialSvcNativePadView* GetNativePad() const { return m_pCDialSvcNativePadView; }
  CDialSvcFlashPadView* GetFlashPad() const { return m_pCDialSvcFlashPadView; }
  CDialSvcSoftkey* GetSoftkey() const { return m_pSoftkey; }
  int GetParentWnd() const { return m_hWinParent; }

 private:
  void _CreatePadView();
  void SetUpSoftkeys();
  CDialSvcDialView* Pad() const;

  int m_hWinParent;
  int m_hWinQuickSearchParent;
  CDialSvcNativePadView* m_pCDialSvcNativePadView;
  CDialSvcFlashPadView* m_pCDialSvcFlashPadView;
  CDialSvcSoftkey* m_pSoftkey;
};
