// The wheel form of the icon list (CWsIconListWheel.h): creation, the
// built-in and application arrows, the text box, the visible run kept by
// the move count and select position, the left and right moves with their
// wrap-around, taps on items and arrows, drawing and rotation.
//
// Relies on the icon list's item store, cell drawing and notifications,
// the label (text box), the resource manager's bitmaps and forms, the NV
// store and the window core.
#include "CWsIconListWheel.h"

#include <algorithm>

#include "CWsLabel.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "RsrcMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"

namespace {
VEZU::CWmWindowManager* const pManager = VEZU::CWmWindowManager::GetInstance();

WmBitmap* WheelLoadArrow(INT32 index) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_ICONLIST_ICONLIST_FILE, path);
  return path[0] != '\0' ? _RsrcLoadWindowBitmap(path, index) : nullptr;
}

void WheelFree(WmBitmap*& p) {
  if (p != nullptr) RsrcFreeBitmap(p);
  p = nullptr;
}

BOOL WheelInside(const WmRect& r, int x, int y) {
  return r.w > 0 && r.h > 0 && x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h;
}
}  // namespace

// ---- Creation -------------------------------------------------------------------------------

CWsIconListWheel* CWsIconListWheel::Create(HWIN hParent, INT32 style, int x, int y, int w, int h,
                                           WsListenerVector* pListeners) {
  if (!WsCheckCreateRect(w, h)) return nullptr;
  if (!(style & ICONLIST_STYLE_WHEELLIST)) return nullptr;
  if (!WsVerifyParent(hParent)) return nullptr;
  CWsIconListWheel* p = new CWsIconListWheel(hParent, style, WmRect{x, y, w, h});
  return WsFinishKeyFirstCreate(p, pListeners);
}

CWsIconListWheel* CWsIconListWheel::CreateForm(HWIN hParent, INT32 style, INT32 did, INT32 form,
                                               INT32 item, INT32 itemForm,
                                               WsListenerVector* pListeners) {
  if (!WsVerifyParent(hParent)) return nullptr;
  return UseItemForm(WsCreateInForm(hParent, did, form, item,
                                    [&](const WmRect& r) {
                                      return Create(hParent, style, r.x, r.y, r.w, r.h, pListeners);
                                    }),
                     itemForm);
}

CWsIconListWheel::CWsIconListWheel(HWIN hParent, INT32 style, const WmRect& rect)
    : CWsIconList(hParent, style, rect) {
  m_IsArrowHDefault = TRUE;
  for (int i = 0; i < 4; ++i) m_pbmArrowH[i] = m_pbmArrowV[i] = nullptr;
  m_rcArrowLeft = m_rcArrowRight = WmRect{0, 0, 0, 0};
  m_bLArrowPressed = m_bRArrowPressed = FALSE;
  m_hTextBox = -1;
  m_textBoxPos = ICONLIST_TEXTBOX_UPPER;
  m_arrowStyle = ICONLIST_ARROW_LEFTRIGHT;
  m_selectPos = m_moveCount = 0;
  m_bLeftArrowDrawn = m_bRightArrowDrawn = FALSE;
  m_bTouchPressed = FALSE;
  m_idxTouchPressedItem = 0;
  if (GetErrorCode() != E_SUCCESS) return;
  m_iconListProperty.m_cyIcon = 1;
  LoadInternalBmp();
}

CWsIconListWheel::~CWsIconListWheel() { FreeInternalBmp(); }

BOOL CWsIconListWheel::LoadInternalBmp() {
  if (!CWsIconList::LoadInternalBmp()) return FALSE;
  for (int i = 0; i < 4; ++i) {
    if (m_IsArrowHDefault) {
      WheelFree(m_pbmArrowH[i]);
      m_pbmArrowH[i] = WheelLoadArrow(ICONLIST_WHEEL_ARROW_FIRST + i);
    }
    WheelFree(m_pbmArrowV[i]);
    m_pbmArrowV[i] = WheelLoadArrow(ICONLIST_WHEEL_ARROW_FIRST + 4 + i);
  }
  for (int i = 0; i < 4; ++i) {
    if (m_pbmArrowH[i] == nullptr || m_pbmArrowV[i] == nullptr) {
      FreeInternalBmp();
      SysDebugPrintf(WS_CODE_INFO, "CWsIconListWheel::LoadBmp : Bitmap Load fails. \n");
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CWsIconListWheel::FreeInternalBmp() {
  CWsIconList::FreeInternalBmp();
  for (int i = 0; i < 4; ++i) {
    if (m_IsArrowHDefault) WheelFree(m_pbmArrowH[i]);
    WheelFree(m_pbmArrowV[i]);
  }
  return TRUE;
}

BOOL CWsIconListWheel::SetArrowBitmap(WmBitmap* pbmLeft, WmBitmap* pbmLeftPressed,
                                      WmBitmap* pbmRight, WmBitmap* pbmRightPressed) {
  if (m_IsArrowHDefault)
    for (WmBitmap*& p : m_pbmArrowH) WheelFree(p);
  m_pbmArrowH[0] = pbmLeft;
  m_pbmArrowH[1] = pbmLeftPressed;
  m_pbmArrowH[2] = pbmRight;
  m_pbmArrowH[3] = pbmRightPressed;
  m_IsArrowHDefault = FALSE;
  return TRUE;
}

BOOL CWsIconListWheel::SetArrowStyle(int arrowStyle) {
  if (!REQUIRE_TEXT(
          arrowStyle == ICONLIST_ARROW_LEFTRIGHT || arrowStyle == ICONLIST_ARROW_UPDOWN,
          "arrowStyle == ICONLIST_ARROW_LEFTRIGHT || arrowStyle == ICONLIST_ARROW_UPDOWN"))
    return FALSE;
  m_arrowStyle = (WsIconListArrowStyle)arrowStyle;
  return TRUE;
}

BOOL CWsIconListWheel::GetArrowStyle(int* pArrowStyle) {
  if (pArrowStyle == nullptr) return FALSE;
  *pArrowStyle = m_arrowStyle;
  return TRUE;
}

BOOL CWsIconListWheel::SetItemTextBoxPos(int position) {
  m_textBoxPos = (WsIconListTextBoxPos)position;
  return TRUE;
}

CWsLabel* CWsIconListWheel::TextBox() const {
  if (m_hTextBox == -1 || !pManager->IsWindowValid(m_hTextBox)) return nullptr;
  return dynamic_cast<CWsLabel*>(pManager->GetWindow(m_hTextBox));
}

BOOL CWsIconListWheel::SetTextBox(int position, int width, int height) {
  if (position != ICONLIST_TEXTBOX_UPPER && position != ICONLIST_TEXTBOX_DOWN) {
    _SysSaveAssertMsg("TextBox position is not available!!!\n");
    REQUIRE_TEXT(FALSE,
                 "( position == ICONLIST_TEXTBOX_UPPER || position == ICONLIST_TEXTBOX_DOWN )");
    return FALSE;
  }
  m_textBoxPos = (WsIconListTextBoxPos)position;
  const int x = GetClientRect().w / 2 - width / 2;
  const int y = position == ICONLIST_TEXTBOX_UPPER
                    ? 8
                    : m_iconListProperty.m_topMargin + m_iconListProperty.m_itemH + 8;
  CWsLabel* box = TextBox();
  if (box == nullptr) {
    box = CWsLabel::Create(GetHandle(), LABEL_STYLE_SLIDE, x, y, width, height);
    if (box == nullptr) return FALSE;
    m_hTextBox = box->GetHandle();
    box->SetWmState(GetWmState());
    box->SetSlide(TRUE);
  } else {
    box->SetWindowRect(WmRect{x, y, width, height});
    box->AdjustAbsClientRect();
  }
  return TRUE;
}

void CWsIconListWheel::ShowCurrentText() {
  CWsLabel* box = TextBox();
  const WsIconListItemInfo* p = ItemAt(m_iCurSelected);
  if (box != nullptr && p != nullptr) box->SetText(p->mszText);
}

// Columns of the visible run for the select position: the item form's
// record or m_cxIcon, the rows when there is less than two columns.
int CWsIconListWheel::WheelColumns() const {
  const int v = m_iconListProperty.m_cxIcon;
  return v < 2 ? std::max(1, m_iconListProperty.m_cyIcon) : v;
}

// ---- Selection ------------------------------------------------------------------------------

BOOL CWsIconListWheel::SelectItemIndex(int posItem) {
  if (!REQUIRE_TEXT(posItem >= 0 && posItem < m_itemCountAll,
                    "( posItem >= 0 && posItem < m_itemCountAll )"))
    return FALSE;
  const int old = m_iCurSelected;
  m_iRotateOldSelected = m_iCurSelected;
  m_iCurSelected = m_iOldSelected = posItem;
  const int V = WheelColumns();
  if (posItem < V) {
    m_selectPos = posItem;
    m_moveCount = 0;
  } else {
    // The run ends at the item, so that the item is the last visible one.
    m_moveCount = posItem - V + 1;
    m_selectPos = V - 1;
  }
  m_idxStartItem2Draw = ((posItem - m_moveCount) / V) * V + m_moveCount;
  m_startRow2Draw = m_idxStartItem2Draw / Columns();
  if (old != m_iCurSelected) m_bMoveSelected = TRUE;
  ShowCurrentText();
  return TRUE;
}

BOOL CWsIconListWheel::GetItemRect(int itemIndex, WmRect* pRect) {
  if (!(m_moveCount <= itemIndex && itemIndex < (m_moveCount + GetItemCountInClientRect()))) {
    _SysSaveAssertMsg("itemIndex(%d) is not in ClientArea!!!\n", itemIndex);
    REQUIRE_TEXT(
        FALSE, "m_moveCount <= itemIndex && itemIndex < (m_moveCount+GetItemCountInClientRect())");
    return FALSE;
  }
  const int k = itemIndex - m_moveCount;
  if (pRect == nullptr || k >= ICONLIST_MAXIMUM_ITEM_INCLIENT_CNT) return FALSE;
  *pRect = m_rcItemInClient[k];
  return TRUE;
}

BOOL CWsIconListWheel::SetItemSize(int itemW, int itemH) {
  if (!REQUIRE_TEXT(itemW > 2, "(itemW > 2)") || !REQUIRE_TEXT(itemH > 2, "(itemH > 2)"))
    return FALSE;
  if (m_itemForm != -1) return TRUE;
  m_iconListProperty.m_itemW = itemW;
  m_iconListProperty.m_itemH = itemH;
  int space = GetClientRect().w;
  if (m_arrowStyle == ICONLIST_ARROW_LEFTRIGHT && m_pbmArrowH[0] != nullptr)
    space -= 2 * m_pbmArrowH[0]->rectW;
  m_iconListProperty.m_cxIcon = std::max(1, space / (itemW + m_iconListProperty.m_leftMargin));
  return TRUE;
}

BOOL CWsIconListWheel::IsItemMostTop(int nItem) {
  if (!REQUIRE_TEXT(nItem >= 0 && nItem < m_itemCountAll, "(nItem >= 0 && nItem < m_itemCountAll)"))
    return FALSE;
  return nItem < m_iconListProperty.m_cxIcon + m_moveCount;
}

BOOL CWsIconListWheel::IsItemMostBottom(int nItem) {
  if (!REQUIRE_TEXT(nItem >= 0 && nItem < m_itemCountAll, "(nItem >= 0 && nItem < m_itemCountAll)"))
    return FALSE;
  const int end = m_moveCount + m_countInClientRect;
  return end - m_iconListProperty.m_cxIcon - 1 < nItem && nItem < end;
}

BOOL CWsIconListWheel::OperateUp() {
  m_iOldSelected = m_iRotateOldSelected = m_iCurSelected;
  return TRUE;
}
BOOL CWsIconListWheel::OperateDown() { return OperateUp(); }
BOOL CWsIconListWheel::OperateSideUp() { return OperateUp(); }
BOOL CWsIconListWheel::OperateSideDown() { return OperateUp(); }

// ---- Left and right ---------------------------------------------------------------------------

void CWsIconListWheel::NotifyAndShowMove(int index) {
  m_iCurSelected = index;
  ShowCurrentText();
  const HWIN h = GetHandle();
  const BOOL ok = SendNotify(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED, index, 0);
  if (!pManager->IsWindowValid(h) || !ok) return;
  pManager->_DrawWindow(h, FALSE, __FILE__, __LINE__);
  if (m_hTextBox != -1 && pManager->IsWindowValid(m_hTextBox))
    pManager->_DrawWindow(m_hTextBox, TRUE, __FILE__, __LINE__);
  pManager->ShowWindow(h);
}

BOOL CWsIconListWheel::OperateLeft() {
  const int n = m_itemCountAll;
  if (IsTouch()) {
    m_idxStartItem2Draw = std::max(0, m_idxStartItem2Draw - 1);
    return TRUE;
  }
  const int c = m_iCurSelected;
  if (n <= 0 || c < 0) return TRUE;
  const int C = std::max(1, m_iconListProperty.m_cxIcon);
  const int per = std::max(1, m_countInClientRect);
  int idx;
  if (c == 0) {
    if (n < C) {
      m_selectPos = n - 1;
    } else {
      m_moveCount = n - C;
      m_selectPos = C - 1;
    }
    idx = n - 1;
  } else {
    --m_selectPos;
    idx = c - 1;
  }
  if (m_selectPos < 0 && m_moveCount > 0) {
    --m_moveCount;
    m_selectPos = 0;
  }
  if (c == m_idxStartDrawnItem)
    m_idxStartItem2Draw = m_moveCount + per * ((idx - m_moveCount) / per);
  NotifyAndShowMove(idx);
  return TRUE;
}

BOOL CWsIconListWheel::OperateRight() {
  const int n = m_itemCountAll;
  const int per = std::max(1, m_countInClientRect);
  if (IsTouch()) {
    if (m_idxStartItem2Draw < n - per) ++m_idxStartItem2Draw;
    return TRUE;
  }
  const int c = m_iCurSelected;
  if (n <= 0 || c < 0) return TRUE;
  const int C = std::max(1, m_iconListProperty.m_cxIcon);
  int idx;
  if (c < n - 1) {
    ++m_selectPos;
    idx = c + 1;
  } else {
    m_moveCount = 0;
    m_selectPos = 0;
    idx = 0;
  }
  if (m_selectPos >= C) {
    ++m_moveCount;
    m_selectPos = C - 1;
  }
  m_idxStartItem2Draw = m_moveCount + per * ((idx - m_moveCount) / per);
  NotifyAndShowMove(idx);
  return TRUE;
}

int CWsIconListWheel::GetItemIndex(int direction) {
  const int n = m_itemCountAll;
  const int c = m_iCurSelected;
  if (n <= 0 || c < 0) return -1;
  const int C = std::max(1, m_iconListProperty.m_cxIcon);
  const int per = std::max(1, m_countInClientRect);
  if (direction == ICONLIST_SELECT_LEFT) {
    int idx;
    if (c == 0) {
      if (n < C) {
        m_selectPos = n - 1;
      } else {
        m_moveCount = n - C;
        m_selectPos = C - 1;
      }
      idx = n - 1;
    } else {
      --m_selectPos;
      idx = c - 1;
    }
    if (m_selectPos < 0 && m_moveCount > 0) {
      --m_moveCount;
      m_selectPos = 0;
    }
    m_idxStartItem2Draw = m_moveCount + per * ((idx - m_moveCount) / per);
    if (m_iconListProperty.m_cyIcon > 1) m_startRow2Draw = m_moveCount;
    return idx;
  }
  if (direction == ICONLIST_SELECT_RIGHT) {
    const int lastPos = C < 2 ? m_iconListProperty.m_cyIcon - 1 : C - 1;
    int idx;
    if (c < n - 1) {
      ++m_selectPos;
      idx = c + 1;
    } else {
      m_moveCount = 0;
      m_selectPos = 0;
      idx = 0;
    }
    if (m_selectPos > lastPos) {
      ++m_moveCount;
      m_selectPos = lastPos;
    }
    m_idxStartItem2Draw = m_moveCount + per * ((idx - m_moveCount) / per);
    return idx;
  }
  return -1;
}

// ---- Touch ------------------------------------------------------------------------------------

BOOL CWsIconListWheel::TouchPressed(WmState*, const WmEvent& event) {
  if (!IsTouch() || event.touch.hDestWindow != GetHandle()) return FALSE;
  if (m_itemCountAll <= 0) return TRUE;
  m_bTouchPressed = TRUE;
  const int idx = GetTouchedItemIndex(event);
  m_idxTouchPressedItem = idx;
  if (idx < 0) {
    const int x = event.touch.rectX, y = event.touch.rectY;
    if (WheelInside(m_rcArrowLeft, x, y)) {
      m_bLArrowPressed = TRUE;
      OperateLeft();
    } else if (WheelInside(m_rcArrowRight, x, y)) {
      m_bRArrowPressed = TRUE;
      OperateRight();
    }
  } else {
    m_iOldSelected = m_iCurSelected;
    m_iCurSelected = idx;
  }
  ShowCurrentText();
  Redraw(TRUE);
  return TRUE;
}

BOOL CWsIconListWheel::TouchReleased(WmState*, const WmEvent& event) {
  if (!IsTouch() || event.touch.hDestWindow != GetHandle()) return FALSE;
  m_bLArrowPressed = m_bRArrowPressed = FALSE;
  if (!m_bTouchPressed) {
    m_idxTouchPressedItem = -1;
    return TRUE;
  }
  const int idx = GetTouchedItemIndex(event);
  m_idxTouchPressedItem = idx;
  Redraw(TRUE);
  if (idx < 0) return TRUE;
  m_bTouchPressed = FALSE;
  SendNotify(ICONLIST_NOTIFY_ITEM_SELECTED, idx, 0);
  return TRUE;
}

// ---- Drawing ----------------------------------------------------------------------------------

BOOL CWsIconListWheel::DrawArrow(HGC hGC) {
  m_rcArrowLeft = m_rcArrowRight = WmRect{0, 0, 0, 0};
  m_bLeftArrowDrawn = m_bRightArrowDrawn = FALSE;
  const int n = m_itemCountAll;
  const WsIconListProperty& p = m_iconListProperty;
  const BOOL zoomed = (GetWindowStyle() & ICONLIST_STYLE_ZOOMED_ITEM) != 0;
  const int hm = zoomed ? WsGetShape(this, WS_SHAPE_ICONLIST_ARROW2_OUTER_H_MARGIN) : 2;
  const int vm = zoomed ? WsGetShape(this, WS_SHAPE_ICONLIST_ARROW2_OUTER_V_MARGIN) : 2;
  const int W = GetWindowRect().w, H = GetWindowRect().h;
  const int per = std::max(1, m_countInClientRect);
  if (!IsTouch()) {
    // A keypad's local style set colours the arrows.
    if (CWsStyleSet* set = CWsStyleSet::GetLocal(GetHandle())) {
      CWsStyleSetItem* item =
          set->GetItem(set->GetPredefined() ? WS_STYLE_POPUP_LIST_TEXT : WS_STYLE_POPUP_FOCUS);
      if (item != nullptr) {
        WmSetReplacementColor(hGC, item->GetColorWithBrightness());
        WmSetFgOpacityLevel(hGC, item->GetOpacity());
      }
    }
  }
  if (m_arrowStyle == ICONLIST_ARROW_UPDOWN) {
    const WmBitmap* up = m_moveCount > 0 ? m_pbmArrowV[0] : m_pbmArrowV[1];
    const WmBitmap* down = p.m_cxIcon + m_moveCount < n ? m_pbmArrowV[2] : m_pbmArrowV[3];
    if (up == nullptr || down == nullptr) return FALSE;
    const int aw = m_pbmArrowV[0] != nullptr ? m_pbmArrowV[0]->rectW : up->rectW;
    const int ah = m_pbmArrowV[0] != nullptr ? m_pbmArrowV[0]->rectH : up->rectH;
    const int x = (W - aw) / 2;
    WmDrawBitmap(hGC, x, vm, up);
    WmDrawBitmap(hGC, x, H - ah - vm, down);
    m_bLeftArrowDrawn = m_bRightArrowDrawn = TRUE;
    if (!zoomed) {
      m_rcArrowLeft = WmRect{x, vm, aw, ah};
      m_rcArrowRight = WmRect{x, H - ah - vm, aw, ah};
    }
    return TRUE;
  }
  const WmBitmap* left = m_pbmArrowH[m_bLArrowPressed ? 1 : 0];
  const WmBitmap* right = m_pbmArrowH[m_bRArrowPressed ? 3 : 2];
  if (left == nullptr || right == nullptr) return FALSE;
  const CWsLabel* box = TextBox();
  int y = 0, y0 = 0, h0 = H;
  if (box == nullptr) {
    y = (H - left->rectH) / 2;
  } else if (m_textBoxPos == ICONLIST_TEXTBOX_UPPER) {
    const int b = box->GetWindowRect().y + box->GetWindowRect().h;
    y = b + (H - b - left->rectH - 8) / 2 + 8;
    y0 = b + 8;
    h0 = H - b - 8;
  } else {
    y = (H - box->GetWindowRect().y - p.m_topMargin - left->rectH) / 2;
    h0 = box->GetWindowRect().y;
  }
  if (m_idxStartItem2Draw > 0) {
    WmDrawBitmap(hGC, hm, y, left);
    m_bLeftArrowDrawn = TRUE;
  }
  if (m_idxStartItem2Draw < n - per) {
    WmDrawBitmap(hGC, W - right->rectW - hm, y, right);
    m_bRightArrowDrawn = TRUE;
  }
  if (!zoomed) {
    const int s =
        (W - p.m_leftMargin - std::min(p.m_cxIcon, n) * (p.m_itemW + p.m_rightMargin)) / 2;
    m_rcArrowLeft = WmRect{0, y0, s, h0};
    m_rcArrowRight = WmRect{W - s, y0, s, h0};
  }
  return TRUE;
}

BOOL CWsIconListWheel::Draw(WmState*, const WmEvent&) {
  ASSERT_TEXT(m_itemCountAll >= 0, "m_itemCountAll >= 0");
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsIconListWheel::Draw: Window GC creation failed!\n");
    return FALSE;
  }
  if (!SetBeforeDrawing(hGC)) {
    WmDeleteGC(hGC);
    return FALSE;
  }
  if (m_itemCountAll == 0) {
    DrawBlankItem(hGC);
    WmDeleteGC(hGC);
    return TRUE;
  }
  DrawArrow(hGC);
  CWsLabel* box = TextBox();
  if (box != nullptr) {
    box->SetFgColor((COLOR)NvGetInt(NV_II_ICONLIST_TEXTBOX_FG));
    box->SetAlign(LABEL_ALIGN_CENTER, LABEL_ALIGN_MIDDLE);
  }
  WsIconListItemInfo* item = ItemAt(m_idxStartItem2Draw);
  if (item == nullptr) {
    WmDeleteGC(hGC);
    return FALSE;
  }
  const WsIconListProperty& p = m_iconListProperty;
  const int n = m_itemCountAll;
  const int W = GetWindowRect().w, H = GetWindowRect().h;
  int y = 0;
  if (box != nullptr)
    y = m_textBoxPos == ICONLIST_TEXTBOX_UPPER
            ? box->GetWindowRect().y + box->GetClientRect().h + 16
            : p.m_topMargin;
  int cols = 1;
  if (m_itemForm != -1) {
    cols = std::max(1, p.m_cxIcon);
  } else if (m_arrowStyle == ICONLIST_ARROW_LEFTRIGHT) {
    int space = m_rcArrowRight.x - m_rcArrowLeft.x - m_rcArrowLeft.w;
    if (space < 1) space = W;
    cols = std::max(1, space / (p.m_itemW + p.m_leftMargin));
  }
  const BOOL keyLook = !IsTouch() || IsFocusUI();
  const int per = std::max(1, m_countInClientRect);
  int idx = m_idxStartItem2Draw;
  int k = 0;
  while (idx < n && k < per) {
    int x = p.m_leftMargin +
            (W - p.m_leftMargin - std::min(cols, n) * (p.m_itemW + p.m_rightMargin)) / 2;
    for (int col = 0; col < cols && idx < n && k < per; ++col) {
      const WmRect rc = {x, y, p.m_itemW, p.m_itemH};
      const BOOL sel = keyLook ? idx == m_iCurSelected
                               : (idx == m_iCurSelected && m_iCurSelected == m_idxTouchPressedItem);
      DrawItem(hGC, item, rc, sel, idx);
      if (k < ICONLIST_MAXIMUM_ITEM_INCLIENT_CNT) m_rcItemInClient[k] = rc;
      m_idxEndDrawnItem = idx;
      ++k;
      ++idx;
      item = item->pNext;
      if (m_arrowStyle == ICONLIST_ARROW_LEFTRIGHT) x += p.m_itemW + p.m_rightMargin;
    }
    if (m_arrowStyle == ICONLIST_ARROW_LEFTRIGHT) break;
    y += p.m_itemH + p.m_topMargin;
    if (y >= H) break;
  }
  m_idxStartDrawnItem = m_idxStartItem2Draw;
  SetAfterDrawing();
  WmDeleteGC(hGC);
  return TRUE;
}

// ---- Rotation ---------------------------------------------------------------------------------

BOOL CWsIconListWheel::OnReloadLayout() {
  WmRect r = {0, 0, 0, 0};
  if (RsrcFormWindowGetRect(GetHandle(), &r) == 1) {
    SetWindowRect(r);
  } else {
    VEZU::CWmWindow* parent = GetParentWindow();
    if (parent != nullptr)
      SetWindowRect(WmRect{0, 0, parent->GetClientRect().w, parent->GetClientRect().h});
  }
  if (m_itemForm != -1) SetItemInfo();
  const int per = std::max(1, m_countInClientRect);
  if (pManager->GetBlockRotateEvent() && m_iRotateOldSelected != m_iCurSelected &&
      m_bMoveSelected && m_iCurSelected >= 0) {
    const int f = m_iCurSelected;
    const int V = WheelColumns();
    const int s = m_moveCount;
    const int a = f - V + 1;
    int m = 0;
    if (f >= V) {
      m = m_itemCountAll - V;
      if (m >= s) m = (V - 1 < f - s) ? a : s;
    }
    if (f - s < V - 1) m = std::max(a, 0);
    m_moveCount = m;
    m_idxStartItem2Draw = m + per * ((f - m) / per);
    m_selectPos = f - m;
  } else {
    m_idxStartItem2Draw = m_iconListProperty.m_cxIcon * m_startRow2Draw;
    m_bMoveSelected = TRUE;
  }
  return Resize();
}
