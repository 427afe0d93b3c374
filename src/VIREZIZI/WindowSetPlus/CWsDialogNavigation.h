// The key moves of the dialogs (CWsDialog and CWsDialogEx): up and down
// one item, page up and page down, over the dialog's focus chain with
// wrap-around at its ends. Both dialogs walk the same way and differ only
// in their last step (redraw and focus), which each supplies as
// FinishKeyMove, and in whether a page move swallows the key's release
// (kPageSwallowsRelease).
//
// Terms: for an item W, top = its window-rectangle y, bottom = top +
// height; H = the dialog's window height; C = its client height; V = the
// virtual focus (the navigation position, which may rest on a disabled item
// the view was scrolled to). Focusing a disabled window or -1 does nothing.
//
// Relies on the window manager core.
#pragma once

#include <functional>

#include "WmManager.h"

namespace wsdialognav {

inline VEZU::CWmWindowManager* Mgr() { return VEZU::CWmWindowManager::GetInstance(); }
inline int Top(const VEZU::CWmWindow* w) { return w->GetWindowRect().y; }
inline int Bottom(const VEZU::CWmWindow* w) { return w->GetWindowRect().y + w->GetWindowRect().h; }
inline BOOL Hidden(const VEZU::CWmWindow* w) {
  return w->GetWindowVisibility() == WINDOW_STATE_HIDE;
}
inline BOOL Disabled(const VEZU::CWmWindow* w) { return !w->GetEnable(); }
inline HWIN HandleOf(const VEZU::CWmWindow* w) { return w != nullptr ? w->GetHandle() : -1; }
inline void Focus(const VEZU::CWmWindow* w) {
  if (w != nullptr && w->GetEnable()) Mgr()->_SetFocusWindow(w->GetHandle(), __FILE__, __LINE__);
}

// Window w's absolute rectangle: its window rectangle moved by (x0, y0);
// its client rectangle: the window rectangle's size less the borders.
inline void PlaceAt(VEZU::CWmWindow* w, int x0, int y0) {
  const WmRect& r = w->GetWindowRect();
  w->SetAbsRect({x0 + r.x, y0 + r.y, r.w, r.h});
  WmRect cr = w->GetClientRect();
  cr.w = r.w - w->GetLeftBorder() - w->GetRightBorder();
  cr.h = r.h - w->GetTopBorder() - w->GetBottomBorder();
  w->SetClientRect(cr);
}

// Passes event on to window w's next listener; a failure there is printed
// as failText (FALSE).
BOOL PassOn(VEZU::CWmWindow* w, WmState* pState, const WmEvent& event, const char* failText);

// The end of a key release in either dialog, once its long-press timer is
// gone: the long-press flag is cleared; the release of a key that moved
// the focus is used up (the focus-change flag cleared, TRUE); any other
// goes on to window w's next listener, whose failure is printed as
// failText (FALSE).
BOOL EndKeyRelease(VEZU::CWmWindow* w, WmState* pState, const WmEvent& event, BOOL& bLongPressed,
                   BOOL& bFocusChange, const char* failText);

// Whether key pressed on pDest moves a dialog's focus: only in a dialog of
// more than one item (bManyItems), and not while an edit area's cursor
// can still move that way inside it.
BOOL KeyMovesFocus(VEZU::CWmWindow* pDest, UINT16 key, BOOL bManyItems);

// The first-made child of window w: the last of its child list, which
// holds the newest child first; null without children.
VEZU::CWmWindow* FirstMadeChild(VEZU::CWmWindow* w);

// Draws window hWin, then each child's tree, keeping the z-order.
BOOL DrawItemTree(HWIN hWin);

// Delivers a focus event (gained when bFocused) for window w to its first
// listener; a failure there is printed as failText (FALSE).
BOOL SendFocusEvent(VEZU::CWmWindow* w, BOOL bFocused, const char* failText);

// One page of the flick-and-hold slide of dialog d: the picture before the
// move is captured, scroll() moves and redraws the content by scrollH
// (negative: the content above comes in from the top), the strip that came
// into view (barW narrower than the dialog, leaving the scroll bar's
// column) is captured from the frame buffer, and the two pictures slide
// over the dialog in 20-pixel frames, each shown, the last one at the full
// distance; the scroll bar hScroll stays drawn on top. FALSE (failText
// printed) when no GC can be made; the content is then not moved.
BOOL SlidePage(VEZU::CWmWindow* d, int scrollH, int barW, HWIN hScroll, const char* failText,
               const std::function<void()>& scroll);

}  // namespace wsdialognav

template <class D>
struct WsDialogNav {
  using W_t = VEZU::CWmWindow;

  static W_t* Win(HWIN h) { return h == -1 ? nullptr : wsdialognav::Mgr()->GetWindow(h); }
  static int H(D* d) { return d->GetWindowRect().h; }
  static int C(D* d) { return d->GetClientRect().h; }
  static BOOL Taller(D* d) {
    W_t* first = Win(d->m_hWinFirstItem);
    W_t* last = Win(d->m_hWinLastItem);
    return first != nullptr && last != nullptr &&
           wsdialognav::Bottom(last) - wsdialognav::Top(first) > H(d);
  }

  static BOOL Up(D* d, W_t* pDest) {
    using namespace wsdialognav;
    W_t* F = nullptr;
    W_t* V = Win(d->m_hWinVirtualFocus);
    if (V != nullptr) {
      W_t* W = V;
      while (W != nullptr && ((Disabled(W) && Top(W) > 0) || Hidden(W)))
        W = d->GetPrevFocusOrder(W);
      F = W != nullptr ? d->GetPrevFocusOrder(W) : nullptr;
    } else {
      W_t* base = pDest == static_cast<W_t*>(d) ? Win(d->m_hWinCurrentFocus) : pDest;
      F = base != nullptr ? d->GetPrevFocusOrder(base) : nullptr;
    }
    while (F != nullptr && Disabled(F) && Top(F) >= 0) F = d->GetPrevFocusOrder(F);
    if (F != nullptr && Disabled(F)) {
      d->m_hWinVirtualFocus = F->GetHandle();
      d->SetScrollHeight(Top(F));
      d->RedrawDialog();
    } else if (F != nullptr) {
      d->m_bFocusChange = TRUE;
      Focus(F);
      if (Top(F) < 0) {
        d->SetScrollHeight(Top(F));
        d->RedrawDialog();
      } else {
        d->DrawItem(pDest->GetHandle());
        d->DrawItem(F->GetHandle());
      }
    } else {
      F = Win(d->m_hWinLastItem);
      if (F != nullptr) d->SetItemPosition(F->GetHandle());
      while (F != nullptr && Disabled(F) && Top(F) > 0) F = d->GetPrevFocusOrder(F);
      d->m_bFocusChange = TRUE;
      d->m_hWinVirtualFocus = HandleOf(F);
      if (F != nullptr && F->GetEnable()) d->SetFocusItemWindow(F);
      d->RedrawDialog();
    }
    d->FinishKeyMove(pDest, F);
    return TRUE;
  }

  static BOOL Down(D* d, W_t* pDest) {
    using namespace wsdialognav;
    W_t* F = nullptr;
    W_t* V = Win(d->m_hWinVirtualFocus);
    if (V != nullptr) {
      W_t* W = V;
      while (W != nullptr && ((Disabled(W) && Bottom(W) < H(d)) || Hidden(W))) {
        W = d->GetNextFocusOrder(W);
        if (!REQUIRE_TEXT(W != nullptr, "pWinFocus")) return TRUE;
      }
      F = d->GetNextFocusOrder(W);
    } else {
      W_t* base = pDest == static_cast<W_t*>(d) ? Win(d->m_hWinCurrentFocus) : pDest;
      F = base != nullptr ? d->GetNextFocusOrder(base) : nullptr;
    }
    while (F != nullptr && Disabled(F) && Bottom(F) <= H(d)) F = d->GetNextFocusOrder(F);
    if (F != nullptr && Disabled(F)) {
      d->m_hWinVirtualFocus = F->GetHandle();
      d->SetScrollHeight(Bottom(F) - H(d));
      d->RedrawDialog();
    } else if (F != nullptr) {
      d->m_bFocusChange = TRUE;
      Focus(F);
      if (C(d) >= Bottom(F)) {
        d->DrawItem(pDest->GetHandle());
        d->DrawItem(F->GetHandle());
      } else {
        d->SetScrollHeight(Bottom(F) - H(d));
        d->RedrawDialog();
      }
    } else {
      F = Win(d->m_hWinFirstItem);
      if (F != nullptr) d->SetItemPosition(F->GetHandle());
      while (F != nullptr && Disabled(F) && Bottom(F) <= H(d)) F = d->GetNextFocusOrder(F);
      d->m_bFocusChange = TRUE;
      d->m_hWinVirtualFocus = HandleOf(F);
      if (F != nullptr && F->GetEnable()) d->SetFocusItemWindow(F);
      d->RedrawDialog();
    }
    d->FinishKeyMove(pDest, F);
    return TRUE;
  }

  // Steps from W while `cond(W)` holds, forward or back; stops on the last
  // item reached when the chain ends, and the page move's target F is
  // then none.
  template <class Cond>
  static W_t* Walk(D* d, W_t* W, BOOL bForward, Cond cond, W_t*& F) {
    while (W != nullptr && cond(W)) {
      W_t* n = bForward ? d->GetNextFocusOrder(W) : d->GetPrevFocusOrder(W);
      if (n == nullptr) {
        F = nullptr;
        break;
      }
      W = n;
    }
    return W;
  }

  // Page up: the target F is the item before the navigation position (as
  // for Up); W walks to where the view is scrolled: a page up, or to the
  // very top when less than a page is left. F takes the focus; without
  // one (no earlier item, or a walk ran off the chain) the first item.
  static BOOL SideUp(D* d) {
    using namespace wsdialognav;
    W_t* first = Win(d->m_hWinFirstItem);
    W_t* last = Win(d->m_hWinLastItem);
    if (!ASSERT_TEXT(first != nullptr, "pWinFirst") || !ASSERT_TEXT(last != nullptr, "pWinLast"))
      return TRUE;
    const int h = H(d);
    auto skipForward = [&](W_t* w) { return (Disabled(w) && Bottom(w) < h) || Hidden(w); };
    W_t* F = nullptr;
    W_t* W = nullptr;
    W_t* V = Win(d->m_hWinVirtualFocus);
    if (V != nullptr && (F = d->GetPrevFocusOrder(V)) != nullptr) {
      W = Walk(
          d, F, FALSE, [&](W_t* w) { return (Disabled(w) && Top(w) >= 0) || Hidden(w); }, F);
      if (F != nullptr) F = W;
    }
    if (F == nullptr) {
      if (Taller(d)) d->SetScrollHeight(Bottom(last) - h);
      W = F = last;
      W = Walk(
          d, W, FALSE, [&](W_t* w) { return (Disabled(w) && Top(w) > 0) || Hidden(w); }, F);
    } else if (Top(F) < 0) {
      W = Walk(
          d, F, FALSE, [&](W_t* w) { return Top(w) > -h || Hidden(w); }, F);
      if (Taller(d)) d->SetScrollHeight(-Top(first) < h ? Top(first) : Top(W));
      W = Walk(d, W, TRUE, skipForward, F);
    } else {
      W = Walk(
          d, F, FALSE, [&](W_t* w) { return Top(w) > 0 || Hidden(w); }, F);
      W = Walk(d, W, TRUE, skipForward, F);
    }
    if (Taller(d) && Top(W) < 0) d->SetScrollHeight(Top(W));
    FinishPage(d, F != nullptr ? F : first);
    return TRUE;
  }

  // Page down, the mirror image: the target F is the item after the
  // navigation position (past disabled ones in view); W walks to where the
  // view is scrolled. F takes the focus; without one the last item.
  static BOOL SideDown(D* d) {
    using namespace wsdialognav;
    W_t* first = Win(d->m_hWinFirstItem);
    W_t* last = Win(d->m_hWinLastItem);
    if (!ASSERT_TEXT(first != nullptr, "pWinFirst") || !ASSERT_TEXT(last != nullptr, "pWinLast"))
      return TRUE;
    const int h = H(d);
    auto toBottom = [&](W_t* w) { return Bottom(w) < h || Hidden(w); };
    auto skipBack = [&](W_t* w) { return (Disabled(w) && Top(w) > 0) || Hidden(w); };
    W_t* F = nullptr;
    W_t* W = nullptr;
    W_t* V = Win(d->m_hWinVirtualFocus);
    if (V != nullptr && (F = d->GetNextFocusOrder(V)) != nullptr) {
      W = Walk(
          d, F, TRUE, [&](W_t* w) { return (Disabled(w) && Bottom(w) <= h) || Hidden(w); }, F);
      if (Disabled(W) && F != last) F = d->GetNextFocusOrder(W);
    }
    if (F == nullptr) {
      if (Taller(d)) d->SetScrollHeight(Top(first));
      W = F = first;
      W = Walk(
          d, W, TRUE, [&](W_t* w) { return (Disabled(w) && Bottom(w) < h) || Hidden(w); }, F);
    } else if (Bottom(W) > h) {
      W = Walk(d, W, TRUE, toBottom, F);
      if (Taller(d)) {
        if (F == nullptr || Top(last) - Top(W) < h) {
          d->SetScrollHeight(Bottom(last) - h);
        } else {
          W = F;
          d->SetScrollHeight(Top(W));
        }
      }
      W = Walk(d, W, TRUE, toBottom, F);
      W = Walk(d, W, FALSE, skipBack, F);
    } else {
      W = Walk(d, W, TRUE, toBottom, F);
      W = Walk(d, W, FALSE, skipBack, F);
    }
    if (Taller(d) && Bottom(W) > h) d->SetScrollHeight(Bottom(W) - h);
    FinishPage(d, F != nullptr ? F : last);
    return TRUE;
  }

  // The end of a page move: the target takes the focus (a disabled one
  // only the navigation position); redraw and show.
  static void FinishPage(D* d, W_t* target) {
    if (D::kPageSwallowsRelease) d->m_bFocusChange = TRUE;
    wsdialognav::Focus(target);
    d->m_hWinVirtualFocus = wsdialognav::HandleOf(target);
    d->RedrawDialog();
    d->ShowDialog();
  }
};
