// The quick search's frame (CDialQuickSearchFrame.h).
//
// Relies on the quick search's list and popup, the resource tables, the
// window core and the main controller.
#include "CDialQuickSearchFrame.h"

#include <cstdio>
#include <cstring>

#include "CDialMainView.h"
#include "DialRsrc.h"
#include "DialWm.h"

CDialQuickSearchFrame* CDialQuickSearchFrame::s_pInstance = nullptr;

namespace {
constexpr int kPopupPart = 1, kListPart = 2, kTitlePart = 3;
}  // namespace

CDialQuickSearchFrame* CDialQuickSearchFrame::Instance() {
  if (s_pInstance == nullptr) s_pInstance = new CDialQuickSearchFrame();
  return s_pInstance;
}

void CDialQuickSearchFrame::Destroy() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

CDialQuickSearchFrame::CDialQuickSearchFrame()
    : m_hWinParent(-1),
      m_szDigits(),
      m_pMainController(nullptr),
      m_pUi(new CDialSvcQuickSearchUiTouch()) {}

CDialQuickSearchFrame::~CDialQuickSearchFrame() {
  delete m_pUi;
  m_pUi = nullptr;
}

int CDialQuickSearchFrame::GetPopupWnd() const {
  return m_pUi != nullptr ? m_pUi->GetPopupWnd() : -1;
}

int CDialQuickSearchFrame::GetListWnd() const {
  return m_pUi != nullptr ? m_pUi->GetListWnd() : -1;
}

BOOL CDialQuickSearchFrame::__CheckStrLength(const char* pszDigits) {
  const size_t n = pszDigits != nullptr ? std::strlen(pszDigits) : 0;
  return n >= (size_t)DIAL_QS_DIGITS_MIN && n <= (size_t)DIAL_QS_DIGITS_MAX;
}

void CDialQuickSearchFrame::DestroyQuickSearch() {
  if (m_pUi == nullptr) return;
  m_pUi->ClosePopup();
}

BOOL CDialQuickSearchFrame::ShowPopup() {
  if (!m_pUi->CreateTouchQuickSearch(m_hWinParent, DIAL_RSRC_APP, FORM_DIAL_QUICK_SEARCH,
                                     kPopupPart, kListPart, kTitlePart))
    return FALSE;
  m_pUi->DrawTouchQuickSearch();
  m_pUi->SetResultCallback(&CDialQuickSearchFrame::OnSearchResultCommandCallback, this);
  return TRUE;
}

void CDialQuickSearchFrame::CreateQuickSearch(int hWinParent, const char* pszDigits) {
  if (!dialwm::IsWindowValid(hWinParent)) {
    SysDebugPrintf(DIAL_DBG, "CDialQuickSearchFrame::CreateQuickSearch: no parent\n");
    return;
  }
  if (m_pUi == nullptr) return;
  if (__CheckStrLength(pszDigits)) m_pUi->SetQuickSearchInfo(pszDigits);
  if (!__CheckStrLength(pszDigits) || m_pUi->GetTotalListCount() == 0) {
    DestroyQuickSearch();
    return;
  }
  m_hWinParent = hWinParent;
  std::snprintf(m_szDigits, sizeof m_szDigits, "%s", pszDigits);
  ShowPopup();
}

void CDialQuickSearchFrame::ReCreateQuickSearch() {
  if (m_pUi == nullptr || !dialwm::IsWindowValid(m_hWinParent) || m_pUi->GetTotalListCount() == 0)
    return;
  ShowPopup();
}

void CDialQuickSearchFrame::OnSearchResultCommandCallback(const char* pszNumber, void* pUserValue) {
  CDialQuickSearchFrame* f = static_cast<CDialQuickSearchFrame*>(pUserValue);
  if (f != nullptr && f->m_pMainController != nullptr)
    f->m_pMainController->OnSetDialString(pszNumber);
}
