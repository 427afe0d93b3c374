// The dialler's quick search: the merged list of call-log entries and
// contacts that match the digits typed (CDialSvcQuickSearch), and the
// drop-down popup under the number that shows it and lets the user take
// an entry's number (CDialSvcQuickSearchUiTouch).
//
// The call log answers through its search service; the contacts module,
// when it runs, through its dispatch entry with a search request whose
// result array it allocates and the dialler frees. Both lists come in the
// order of __QuickSearchIsMoreBig; a number in both is kept once, as the
// contact; the merge stops after 51 entries.
//
// Relies on the framework's window controllers, the call log's search, the
// module manager, the widgets' labels and combo box, the graphics core,
// the event timers, the resource bitmaps, the text converter and the NV
// items.
#pragma once

#include "DialDefs.h"
#include "appfw/CMUi.h"
#include "graphics/WmGrpCore.h"

constexpr int DIAL_QS_NAME_SIZE = 301;
constexpr int DIAL_QS_NUMBER_SIZE = 81;
constexpr int DIAL_QS_LIST_MAX = 51;  // entries the merge keeps
constexpr int DIAL_QS_ROW_TEXT_MAX = 380;
constexpr UINT32 DIAL_QS_CLOSE_MS = 8000;

// The contacts module's search request and its result entries, as the two
// modules share them in memory: the digits at byte 0 (83 bytes with the
// terminator), the count at byte 84, the result array at byte 88 (a
// pointer, so pointer-sized here); entries of 244 bytes with the name at
// byte 0, the number at byte 151 and two 32-bit values at 236 and 240.
struct DialCtSearchRequest {
  char digits[84];
  INT32 count;
  void* pResults;
};
static_assert(offsetof(DialCtSearchRequest, count) == 84);
static_assert(offsetof(DialCtSearchRequest, pResults) == 88);
constexpr size_t DIAL_CT_DIGITS_MAX = 83;
constexpr size_t DIAL_CT_RESULT_SIZE = 244;
constexpr size_t DIAL_CT_RESULT_NAME = 0;
constexpr size_t DIAL_CT_RESULT_NUMBER = 151;
constexpr size_t DIAL_CT_RESULT_VALUE1 = 236;
constexpr size_t DIAL_CT_RESULT_VALUE2 = 240;

// NV items that lock the lists away.
constexpr int NV_DIAL_CALL_LOG_LOCK = NV_SI_PRIVACY_LOCK_CALL_LOG;
constexpr int NV_DIAL_CONTACT_LOCK = NV_SI_PRIVACY_LOCK_CT;

struct DialQuickSearchEntry {
  char name[DIAL_QS_NAME_SIZE];
  char number[DIAL_QS_NUMBER_SIZE];
  INT32 value1;  // -1 for a call-log entry
  INT32 value2;
};

class CDialSvcQuickSearch {
 public:
  CDialSvcQuickSearch() : m_pList(nullptr), m_nCount(0) {}
  virtual ~CDialSvcQuickSearch() { ClearList(); }

  // Builds the list for the digits.
  void SetQuickSearchInfo(const char* pszDigits);
  int GetTotalListCount() const { return m_nCount; }
  const DialQuickSearchEntry* GetEntry(int i) const {
    return i >= 0 && i < m_nCount ? &m_pList[i] : nullptr;
  }
  void ClearList();
  // The merge's order: 1 when b is empty, -1 when a is; at the first
  // difference 1 when a's character is greater (signed), else -1; with one
  // a prefix of the other 0 for equal length, 1 when a is shorter, -1 when
  // a is longer.
  static int __QuickSearchIsMoreBig(const char* a, const char* b);

 private:
  DialQuickSearchEntry* m_pList;
  int m_nCount;
};

// Receives the number of the entry chosen, with the user value.
typedef void (*DialQuickSearchResultCallback)(const char* pszNumber, void* pUserValue);

class CDialSvcQuickSearchUiTouch : public CMWindowEventController, public CDialSvcQuickSearch {
 public:
  CDialSvcQuickSearchUiTouch();
  ~CDialSvcQuickSearchUiTouch() override;

  // The popup (a label with a background picture), its title and its list
  // in the parts of a layout form; FALSE when the picture is missing.
  BOOL CreateTouchQuickSearch(int hWinParent, int app, int form, int popupPart, int listPart,
                              int titlePart);
  void DrawTouchQuickSearch();
  void DestroyTouchQuickSearch();
  // Clears and shows the popup's area of the parent (what lies under it).
  void ClearPopupArea();
  // Clears the popup's area and closes the popup (the parent stays known).
  void ClosePopup();
  void SetResultCallback(DialQuickSearchResultCallback callback, void* pUserValue) {
    m_pfnResult = callback;
    m_pResultUser = pUserValue;
  }
  // The chosen row's number to the result callback.
  void OnTouchCommand();

  BOOL OnWinDraw(WmEvent* pEvent);
  BOOL OnWinShow(WmEvent* pEvent);
  BOOL OnWinHide(WmEvent* pEvent);
  BOOL OnWinKeyPressed(WmEvent* pEvent);
  BOOL OnWinTouchPressed(WmEvent* pEvent);
  BOOL OnWinTouchOther(WmEvent* pEvent);
  BOOL OnWinNotify(WmEvent* pEvent);
  BOOL OnWinRotate(WmEvent* pEvent);

  int GetPopupWnd() const { return m_hWinQuickSearchList; }
  int GetListWnd() const { return m_hWinList; }
  int GetTitleWnd() const { return m_hWinTitle; }
  int GetParentWnd() const { return m_hWinParent; }
  BOOL IsCloseTimerRunning() const;

 private:
  static void CloseTimerCallback(HTimer hTimer, ULONG param);
  void OnCloseTimer();
  void StartCloseTimer();
  void StopCloseTimer();
  void __SetTitle();
  void MakeSubGC();
  // The row's number to the result callback, the popup closed, the parent
  // drawn again.
  void ChooseAndClose(int row);
  void RedrawParent();
  // Gives the focus back to the topmost main window when it is the
  // dialler's.
  void FocusDiallerMain();

  int m_hWinParent;
  int m_hWinQuickSearchList;
  int m_hWinTitle;
  int m_hWinList;
  char m_szNumber[DIAL_INPUT_BUF_SIZE];
  int m_iCurrentListItem;
  HTimer m_hTimer;
  HGC m_hQuickSearchGc;
  WmRect m_rcPopup;
  WmBitmap* m_pbmBg;
  DialQuickSearchResultCallback m_pfnResult;
  void* m_pResultUser;
};
