// The menu box's item store (CWsMenuBoxItem.h): adding, inserting,
// replacing and removing records, their marks and links, and the resize
// flag through which the store tells the menu box to lay itself out again.
// Every operation that changes what the box measures (texts, the number of
// records, cascade arrows, separators) sets the flag; enabling, linking and
// a new command id alone do not.
//
// Relies on the system base's checks and last error and the text services'
// wide-string length and copy.
#include "CWsMenuBoxItem.h"

#include "wmtext/WmText.h"

namespace {
// A refused argument: error 3 of MID_WINSET.
constexpr UINT32 kMenuBoxItemErrArgument = SET_ERROR(3) | MID_WINSET;
static_assert(kMenuBoxItemErrArgument == 0x30029u);

// The text copy: at most MENUBOX_MAX_TEXT_LEN - 1 characters, then the
// terminator in the last unit of the buffer.
void MenuBoxItemCopyText(MCHAR* dst, const MCHAR* src) {
  WmStrncpy(dst, src, MENUBOX_MAX_TEXT_LEN - 1);
  dst[MENUBOX_MAX_TEXT_LEN - 1] = 0;
}

BOOL MenuBoxItemRefuse(BOOL ok) {
  if (!ok) SysSetLastError(kMenuBoxItemErrArgument);
  return ok;
}
}  // namespace

CWsMenuBoxItem::CWsMenuBoxItem() : m_vcMenuBoxItem{}, m_nItemCount(0), m_bNeedResizeRect(TRUE) {}

CWsMenuBoxItem::~CWsMenuBoxItem() = default;

BOOL CWsMenuBoxItem::CheckPos(int pos) const {
  return MenuBoxItemRefuse(
      REQUIRE_TEXT(pos >= 0 && pos < m_vcMenuBoxItem.size, "pos >= 0 && pos < itemCount"));
}

BOOL CWsMenuBoxItem::CheckText(const MCHAR* text) {
  if (!MenuBoxItemRefuse(REQUIRE_TEXT(text != nullptr, "text"))) return FALSE;
  // A text that does not fit the buffer is refused, not cut.
  if (WmStrlen(text) > MENUBOX_MAX_TEXT_LEN - 1) {
    SysSetLastError(kMenuBoxItemErrArgument);
    return FALSE;
  }
  return TRUE;
}

void CWsMenuBoxItem::FillRecord(WsMenuBoxItem* p, const MCHAR* text, INT32 itemID,
                                const WmPoint* pptNormal, WmBitmap* pbmNormal,
                                const WmPoint* pptSelected, WmBitmap* pbmSelected) {
  *p = WsMenuBoxItem{};
  p->itemID = itemID;
  p->bEnabled = TRUE;
  MenuBoxItemCopyText(p->mszText, text);
  p->pbmNormal = pbmNormal;
  p->pbmSelected = pbmSelected;
  if (pptNormal != nullptr) p->pptNormal = *pptNormal;
  if (pptSelected != nullptr) p->pptSelected = *pptSelected;
  p->bCascaded = FALSE;
  p->bSeparated = FALSE;
  p->hWinSecondaryMenuBox = -1;
}

// ---- Adding and replacing ---------------------------------------------------------------

BOOL CWsMenuBoxItem::AddTextItem(const MCHAR* text, INT32 itemID) {
  return AddItem(text, itemID, nullptr, nullptr, nullptr, nullptr);
}

BOOL CWsMenuBoxItem::AddItem(const MCHAR* text, INT32 itemID, const WmPoint* pptNormal,
                             WmBitmap* pbmNormal, const WmPoint* pptSelected,
                             WmBitmap* pbmSelected) {
  return InsertItem(m_vcMenuBoxItem.size, text, itemID, pptNormal, pbmNormal, pptSelected,
                    pbmSelected);
}

BOOL CWsMenuBoxItem::InsertTextItem(int pos, const MCHAR* text, INT32 itemID) {
  return InsertItem(pos, text, itemID, nullptr, nullptr, nullptr, nullptr);
}

BOOL CWsMenuBoxItem::InsertItem(int pos, const MCHAR* text, INT32 itemID, const WmPoint* pptNormal,
                                WmBitmap* pbmNormal, const WmPoint* pptSelected,
                                WmBitmap* pbmSelected) {
  CWsMenuBoxItemVector& v = m_vcMenuBoxItem;
  if (!MenuBoxItemRefuse(REQUIRE_TEXT(pos >= 0 && pos <= v.size, "pos >= 0 && pos <= itemCount")))
    return FALSE;
  if (!CheckText(text)) return FALSE;
  // A full store is an error result: the 31st item changes nothing.
  if (v.size >= MAX_MENUBOX_ITEM_COUNT || m_nItemCount >= MAX_MENUBOX_ITEM_COUNT) {
    SysSetLastError(kMenuBoxItemErrArgument);
    return FALSE;
  }
  for (int i = v.size; i > pos; --i) v.items[i] = v.items[i - 1];
  FillRecord(&v.items[pos], text, itemID, pptNormal, pbmNormal, pptSelected, pbmSelected);
  ++v.size;
  ++m_nItemCount;
  m_bNeedResizeRect = TRUE;
  return TRUE;
}

BOOL CWsMenuBoxItem::SetTextItem(int pos, const MCHAR* text, INT32 itemID) {
  if (!CheckPos(pos) || !CheckText(text)) return FALSE;
  WsMenuBoxItem& r = m_vcMenuBoxItem.items[pos];
  MenuBoxItemCopyText(r.mszText, text);
  if (itemID != -1) r.itemID = itemID;
  m_bNeedResizeRect = TRUE;
  return TRUE;
}

BOOL CWsMenuBoxItem::SetItem(int pos, const MCHAR* text, INT32 itemID, const WmPoint* pptNormal,
                             WmBitmap* pbmNormal, const WmPoint* pptSelected,
                             WmBitmap* pbmSelected) {
  if (!CheckPos(pos)) return FALSE;
  if (text != nullptr && !CheckText(text)) return FALSE;
  WsMenuBoxItem& r = m_vcMenuBoxItem.items[pos];
  if (text != nullptr) MenuBoxItemCopyText(r.mszText, text);
  if (itemID != -1) r.itemID = itemID;
  r.pptNormal = pptNormal != nullptr ? *pptNormal : WmPoint{0, 0};
  r.pptSelected = pptSelected != nullptr ? *pptSelected : WmPoint{0, 0};
  r.pbmNormal = pbmNormal;
  r.pbmSelected = pbmSelected;
  m_bNeedResizeRect = TRUE;
  return TRUE;
}

// ---- Removing ---------------------------------------------------------------------------

BOOL CWsMenuBoxItem::DeleteItem(int pos) {
  if (!CheckPos(pos)) return FALSE;
  CWsMenuBoxItemVector& v = m_vcMenuBoxItem;
  for (int i = pos; i + 1 < v.size; ++i) v.items[i] = v.items[i + 1];
  --v.size;
  v.items[v.size] = WsMenuBoxItem{};
  if (m_nItemCount > 0) --m_nItemCount;
  m_bNeedResizeRect = TRUE;
  return TRUE;
}

BOOL CWsMenuBoxItem::DeleteAllItems() {
  m_vcMenuBoxItem = CWsMenuBoxItemVector{};
  m_nItemCount = 0;
  m_bNeedResizeRect = TRUE;
  return TRUE;
}

BOOL CWsMenuBoxItem::ClearItemCount() {
  m_nItemCount = 0;
  return TRUE;
}

// ---- Reading ----------------------------------------------------------------------------

const WsMenuBoxItem* CWsMenuBoxItem::GetRecord(int pos) const {
  if (pos < 0 || pos >= m_vcMenuBoxItem.size) return nullptr;
  return &m_vcMenuBoxItem.items[pos];
}

BOOL CWsMenuBoxItem::GetItem(int pos, MCHAR* text, WmPoint* pptNormal, WmBitmap** ppbmNormal,
                             WmPoint* pptSelected, WmBitmap** ppbmSelected) const {
  if (!CheckPos(pos)) return FALSE;
  const WsMenuBoxItem& r = m_vcMenuBoxItem.items[pos];
  if (text != nullptr) MenuBoxItemCopyText(text, r.mszText);
  if (pptNormal != nullptr) *pptNormal = r.pptNormal;
  if (ppbmNormal != nullptr) *ppbmNormal = r.pbmNormal;
  if (pptSelected != nullptr) *pptSelected = r.pptSelected;
  if (ppbmSelected != nullptr) *ppbmSelected = r.pbmSelected;
  return TRUE;
}

BOOL CWsMenuBoxItem::GetTextItem(int pos, MCHAR* text) const {
  if (!MenuBoxItemRefuse(REQUIRE_TEXT(text != nullptr, "text"))) return FALSE;
  return GetItem(pos, text, nullptr, nullptr, nullptr, nullptr);
}

INT32 CWsMenuBoxItem::GetItemID(int pos) const {
  if (!CheckPos(pos)) return -1;
  return m_vcMenuBoxItem.items[pos].itemID;
}

int CWsMenuBoxItem::GetPositionByCommand(INT32 cmdID) const {
  for (int i = 0; i < m_vcMenuBoxItem.size; ++i)
    if (m_vcMenuBoxItem.items[i].itemID == cmdID) return i;
  return -1;
}

// ---- Marks ------------------------------------------------------------------------------

BOOL CWsMenuBoxItem::EnableItem(int pos, BOOL bEnable) {
  if (!CheckPos(pos)) return FALSE;
  m_vcMenuBoxItem.items[pos].bEnabled = bEnable;
  return TRUE;
}

BOOL CWsMenuBoxItem::IsItemEnabled(int pos) const {
  if (!CheckPos(pos)) return FALSE;
  return m_vcMenuBoxItem.items[pos].bEnabled;
}

BOOL CWsMenuBoxItem::CascadeItem(int pos, BOOL bCascaded) {
  if (!CheckPos(pos)) return FALSE;
  m_vcMenuBoxItem.items[pos].bCascaded = bCascaded;
  m_bNeedResizeRect = TRUE;
  return TRUE;
}

BOOL CWsMenuBoxItem::IsItemCascaded(int pos) const {
  if (!CheckPos(pos)) return FALSE;
  return m_vcMenuBoxItem.items[pos].bCascaded;
}

BOOL CWsMenuBoxItem::SeparateItem(int pos, BOOL bSeparated) {
  if (!CheckPos(pos)) return FALSE;
  WsMenuBoxItem& r = m_vcMenuBoxItem.items[pos];
  // Only a real change of the mark alters the box's height.
  if (r.bSeparated != bSeparated) m_bNeedResizeRect = TRUE;
  r.bSeparated = bSeparated;
  return TRUE;
}

BOOL CWsMenuBoxItem::IsItemSeparated(int pos) const {
  if (!CheckPos(pos)) return FALSE;
  return m_vcMenuBoxItem.items[pos].bSeparated;
}

BOOL CWsMenuBoxItem::LinkSecondaryMenuBox(int pos, HWIN hWin) {
  if (!CheckPos(pos)) return FALSE;
  m_vcMenuBoxItem.items[pos].hWinSecondaryMenuBox = hWin;
  return TRUE;
}

BOOL CWsMenuBoxItem::GetLinkedSecondaryMenuBox(int pos, HWIN* phWin) const {
  if (!CheckPos(pos) || !MenuBoxItemRefuse(REQUIRE_TEXT(phWin != nullptr, "phWin"))) return FALSE;
  *phWin = m_vcMenuBoxItem.items[pos].hWinSecondaryMenuBox;
  return TRUE;
}
