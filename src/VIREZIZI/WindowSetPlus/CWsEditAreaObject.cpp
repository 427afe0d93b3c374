// The edit area's objects in the text (CWsEditArea.h): every image,
// thumbnail, page line or emoticon stands in its page buffer as U+FFFC and
// is kept, as the edit area's own copy of the item it was inserted from,
// in the page's object list in text order. This file finds them by kind
// or position, keeps the current object (the one at or before the cursor),
// moves the focus between them, and copies or cuts a focused one to the
// clip text.
//
// Part of the widget library's edit area; relies on the abstract editor's
// clip text and cursor, the graphics core's text objects and the window
// core's debug output.
#include <cstring>

#include "CWsEditArea.h"

void CWsEditArea::DropPageObjects(WsEditAreaPage* p, int from, int to) {
  if (p == nullptr || from >= to) return;
  for (int i = from; i < to && i < p->nbItems; i++) {
    if (p->ppObjects[i] == m_pCurObject) m_pCurObject = nullptr;
    delete p->ppObjects[i];
    p->ppObjects[i] = nullptr;
  }
  const int tail = p->nbItems - to;
  if (tail > 0)
    memmove(&p->ppObjects[from], &p->ppObjects[to], (size_t)tail * sizeof(CObjectInfo*));
}

void CWsEditArea::KeepPageObjects(WsEditAreaPage* p, int keep) {
  if (p == nullptr) return;
  if (keep < 0) keep = 0;
  if (keep < p->nbItems) DropPageObjects(p, keep, p->nbItems);
  p->nbItems = keep < p->nbItems ? keep : p->nbItems;
}

void CWsEditArea::UnfocusCurObject() {
  if (m_pCurObject != nullptr && m_pCurObject->IsFocused()) {
    m_pCurObject->SetFocus(FALSE);
    RebuildTextObject();
  }
}

CObjectInfo* CWsEditArea::GetObjectAt(int pos) const {
  int at = 0;
  const WsEditAreaPage* p = PageAtPos(pos, &at);
  if (p == nullptr || p->pmszData[at] != WM_TEXT_OBJECT_CHAR) return nullptr;
  int ordinal = 0;
  for (int k = 0; k < at; k++)
    if (p->pmszData[k] == WM_TEXT_OBJECT_CHAR) ordinal++;
  return ordinal < p->nbItems ? p->ppObjects[ordinal] : nullptr;
}

CObjectInfo* CWsEditArea::FindObject(int index, int kind, int* pObjectOffset) const {
  const_cast<CWsEditArea*>(this)->PullEngine();
  if (index < 0) return nullptr;
  int pos = 0;
  for (int i = 0; i < m_pageCount; i++) {
    const WsEditAreaPage* p = m_pPages[i];
    int ordinal = 0;
    for (int k = 0; k < p->length; k++, pos++) {
      if (p->pmszData[k] != WM_TEXT_OBJECT_CHAR) continue;
      CObjectInfo* pObj = ordinal < p->nbItems ? p->ppObjects[ordinal] : nullptr;
      ordinal++;
      if (pObj == nullptr || pObj->GetType() != kind) continue;
      if (index-- > 0) continue;
      if (pObjectOffset != nullptr) *pObjectOffset = pos;
      return pObj;
    }
  }
  return nullptr;
}

CObjectInfo* CWsEditArea::FindObjectInPage(int pageNum, int index, int kind,
                                           int* pObjectOffset) const {
  const_cast<CWsEditArea*>(this)->PullEngine();
  if (pageNum == EDITAREA_NO_PAGE) pageNum = m_curPageNum;
  const WsEditAreaPage* page = GetPage(pageNum);
  if (page == nullptr || index < 0) return nullptr;
  const int start = GetPageOffset(pageNum);
  // The objects of the kind before the page come first in the whole text.
  int before = 0;
  int pos = -1;
  for (int i = 0; i < pageNum; i++) {
    const WsEditAreaPage* p = m_pPages[i];
    for (int k = 0; k < p->nbItems; k++)
      if (p->ppObjects[k] != nullptr && p->ppObjects[k]->GetType() == kind) before++;
  }
  CObjectInfo* pObj = FindObject(before + index, kind, &pos);
  if (pObj == nullptr || pos < start || pos >= start + page->length) {
    if (pObjectOffset != nullptr) *pObjectOffset = 0;
    return nullptr;
  }
  if (pObjectOffset != nullptr) *pObjectOffset = pos - start;
  return pObj;
}

CObjectInfo* CWsEditArea::GetCurrentObject(int* pType) const {
  if (pType != nullptr) *pType = m_pCurObject != nullptr ? m_pCurObject->GetType() : WM_MAX_OBJECT;
  return m_pCurObject;
}

BOOL CWsEditArea::SetCurObject() {
  SysDebugPrintf(WS_CODE_INFO, "CWsEditArea::setCurObject is called.\n");
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  m_pCurObject = GetObjectAt(pos);
  m_curObjectPos = pos;
  return TRUE;
}

BOOL CWsEditArea::SetCurTextObject() {
  if (m_pCurPage == nullptr) return FALSE;
  int pos = 0;
  GetCursorPosByPageConcept(&pos);
  const int total = GetTotalLength();
  int at = pos > 0 ? pos - 1 : 0;
  // After an object, and not at the end, the one at the cursor.
  if (GetObjectAt(at) != nullptr && pos > 0 && pos < total) at = pos;
  m_pCurObject = GetObjectAt(at);
  m_curObjectPos = m_pCurObject != nullptr ? at : pos;
  return TRUE;
}

BOOL CWsEditArea::SetFocusObject(int pos, BOOL bSelect) {
  if (pos != EDITAREA_NO_PAGE) {
    UnfocusCurObject();
    if (!SetCursorPosByPageConcept(pos)) return FALSE;
    SetCurObject();
  }
  CObjectInfo* pObj = m_pCurObject;
  BOOL result = FALSE;
  if (bSelect && pObj != nullptr && pObj->IsFocusable() && !pObj->IsFocused())
    result = pObj->SetFocus(TRUE);
  else if (pObj != nullptr && pObj->IsFocused())
    result = pObj->SetFocus(FALSE);
  if (result) RebuildTextObject();
  return result;
}

BOOL CWsEditArea::IsObjectFocused(int pos) const {
  const CObjectInfo* pObj = GetObjectAt(pos);
  return pObj != nullptr && pObj->IsFocusable() && pObj->IsFocused();
}

BOOL CWsEditArea::CopyObject(BOOL bCut) {
  CObjectInfo* pObj = m_pCurObject;
  if (pObj == nullptr || !pObj->IsFocusable() || !pObj->IsFocused()) return FALSE;
  const int at = m_curObjectPos;
  const HTEXT hCopy = WmTextCreateCopyText(m_hText, at, 1);
  if (!ASSERT_TEXT(hCopy != -1, "FALSE")) return FALSE;
  if (m_hClipText != -1 && m_hClipText != 0) WmTextDestroy(m_hClipText);
  m_hClipText = hCopy;
  if (bCut && !ASSERT_TEXT(DeleteText(at, at + 1), "DeleteText(m_curObjectPos, m_curObjectPos+1)"))
    return FALSE;
  SetCurTextObject();
  return TRUE;
}
