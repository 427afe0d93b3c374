// The single instance that ties the quick search to the dialler: it runs a
// search for the digits of each key release (4 to 40 characters), shows
// the popup over the pad window with the results or closes it, and hands
// a chosen number to the main controller.
//
// Relies on the quick search's list and popup and the main controller.
#pragma once

#include "CDialSvcQuickSearch.h"

class CDialMainController;

constexpr int DIAL_QS_DIGITS_MIN = 4;
constexpr int DIAL_QS_DIGITS_MAX = 40;

class CDialQuickSearchFrame : public CMObject {
 public:
  static CDialQuickSearchFrame* Instance();
  static CDialQuickSearchFrame* GetInstance() { return s_pInstance; }
  static void Destroy();
  ~CDialQuickSearchFrame() override;

  void CreateQuickSearch(int hWinParent, const char* pszDigits);
  // The popup again with the last results, while its parent lives.
  void ReCreateQuickSearch();
  void DestroyQuickSearch();
  void SetSearchConnectMainController(CDialMainController* pController) {
    m_pMainController = pController;
  }
  int GetPopupWnd() const;
  int GetListWnd() const;
  CDialSvcQuickSearchUiTouch* GetUi() const { return m_pUi; }
  const char* GetDigits() const { return m_szDigits; }

  static void OnSearchResultCommandCallback(const char* pszNumber, void* pUserValue);

 private:
  CDialQuickSearchFrame();
  static CDialQuickSearchFrame* s_pInstance;
  static BOOL __CheckStrLength(const char* pszDigits);
  BOOL ShowPopup();

  int m_hWinParent;
  char m_szDigits[DIAL_INPUT_LEN_MAX];
  CDialMainController* m_pMainController;
  CDialSvcQuickSearchUiTouch* m_pUi;
};
