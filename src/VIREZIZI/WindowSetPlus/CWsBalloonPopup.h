// CWsBalloonPopup: a popup (CWsPopup, window type WINDOW_POPUP, class name
// "CWsBalloonPopup") drawn as a speech balloon: a rounded bitmap frame with
// a tail on one of its twelve sides-and-ends, pointing at what it talks
// about. Title, content, buttons, keys, showing and closing are the
// popup's; this class replaces only the touch-screen frame
// (DrawBitmapFrame). With POPUP_STYLE_BALLOON the popup leaves out border,
// dimming and touch blocking, and Create keeps the caller's rectangle.
//
// Relies on the popup, the configuration tables, the resource manager's
// window bitmaps and the NV store (the bitmap file's name).
#pragma once

#include "CWsPopup.h"

enum WsPopupBalloonPosition : UINT8 {
  POPUP_BALLOON_TOP_LEFT = 0,
  POPUP_BALLOON_TOP_MID = 1,
  POPUP_BALLOON_TOP_RIGHT = 2,
  POPUP_BALLOON_BOTTOM_LEFT = 3,
  POPUP_BALLOON_BOTTOM_MID = 4,
  POPUP_BALLOON_BOTTOM_RIGHT = 5,
  POPUP_BALLOON_LEFT_TOP = 6,
  POPUP_BALLOON_LEFT_MID = 7,
  POPUP_BALLOON_LEFT_BOTTOM = 8,
  POPUP_BALLOON_RIGHT_TOP = 9,
  POPUP_BALLOON_RIGHT_MID = 10,
  POPUP_BALLOON_RIGHT_BOTTOM = 11,
};

// Pictures of the popup bitmap file: the body pieces (corners and
// one-pixel edges) and the first of the twelve tails, in position order.
enum WsBalloonBitmap : INT32 {
  IDB_BALLOON_TOP_LEFT = 84,
  IDB_BALLOON_TOP = 85,
  IDB_BALLOON_TOP_RIGHT = 86,
  IDB_BALLOON_LEFT = 87,
  IDB_BALLOON_RIGHT = 88,
  IDB_BALLOON_BOTTOM_LEFT = 89,
  IDB_BALLOON_BOTTOM = 90,
  IDB_BALLOON_BOTTOM_RIGHT = 91,
  IDB_BALLOON_TAIL_FIRST = 92,
  IDB_BALLOON_LAST = 103,
};
// How far a tail overlaps the body: 3 pixels, 2 at the bottom.
constexpr INT32 BALLOON_TAIL_OVERLAP = 3;
constexpr INT32 BALLOON_TAIL_OVERLAP_BOTTOM = 2;

class CWsBalloonPopup : public CWsPopup {
 public:
  MEM_DECLARE_OPERATORS()
  // Null (REQUIRE report) for a parent that is no live window or a
  // negative size, and when the window or its listeners cannot be made.
  static CWsBalloonPopup* Create(int hWinParent, int style, int rectX, int rectY, int rectW,
                                 int rectH, WsListenerVector* pWinListeners = nullptr);
  static CWsBalloonPopup* CreateInForm(int hWinParent, int style, int did, int form, int item,
                                       WsListenerVector* pWinListeners = nullptr);

  CWsBalloonPopup(int windowType, WmScreen screen, int hParentWin, int style, const WmRect& rcWin);
  ~CWsBalloonPopup() override;

  BOOL SetBalloonPos(WsPopupBalloonPosition pos);
  BOOL SetBalloonTailPos(int pos);
  WsPopupBalloonPosition GetBalloonPos() const { return m_BalloonPos; }
  int GetBalloonTailPos() const { return m_iBalloonTailPos; }

  // The balloon frame on a touch screen without POPUP_STYLE_FLAT (else
  // FALSE, nothing drawn); *pRcFrm is moved and shrunk to leave room for
  // the tail and, with pOutClient, copied there. TRUE also when a body
  // picture is missing (then nothing is drawn).
  BOOL DrawBitmapFrame(HGC hGC, WmRect* pRcFrm, WmRect* pOutClient) override;

 private:
  WsPopupBalloonPosition m_BalloonPos;
  int m_iBalloonTailPos;  // offset of the tail along its side; below 1 centred
};
