// CWsProgressView and CWsProgressViewTouch: the painters of a progress bar
// (CWsProgress.h). The view owns the bar pictures of the progress bitmap
// file (string NV item NV_SI_WINSET_PROGRESS_BITMAP_FILE) and the copy of
// the screen under a transparent bar; the touch view draws the track, the
// fill and the texts.
//
// The fill is the share of the track that the position's distance from the
// minimum makes of the range, held inside 0..track width: an empty range
// has no fill and a position outside the range never draws past the track.
//
// Relies on the resource manager's window bitmaps, the graphics core, the
// configuration tables and the NV copy of the system colour table.
#pragma once

#include "CWsProgress.h"

class CWsProgressControl;

// Bitmap indexes in the progress bitmap file.
enum WsProgressBitmap : INT32 {
  WS_PROGRESS_BMP_MEDIA_BG = 0,
  WS_PROGRESS_BMP_LEFT = 1,
  WS_PROGRESS_BMP_RIGHT = 2,
  WS_PROGRESS_BMP_BG = 5,
  WS_PROGRESS_BMP_BAR = 6,
  WS_PROGRESS_BMP_BG_LEFT = 7,
  WS_PROGRESS_BMP_BG_RIGHT = 8,
};

// Columns of the fill for a track of `trackW` columns: 0 for an empty or
// inverted range, trackW at or above the maximum, else
// ((pos - min) * 100 / (max - min)) * trackW / 100, never below 0.
INT32 WsProgressFillWidth(INT32 posMin, INT32 posMax, INT32 pos, INT32 trackW);

class CWsProgressView {
 public:
  MEM_DECLARE_OPERATORS()
  CWsProgressView(CWsProgressControl* pControl, CWsProgress* pWindow);
  virtual ~CWsProgressView();
  virtual BOOL DrawProc(HGC hGC);

 protected:
  CWsProgressControl* m_pControl;
  CWsProgress* m_pWindow;
  BOOL m_bCenterText;
  WmBitmap* m_pbmTransparentBg;  // owned
  WmBitmap* m_pbmRight;          // owned
  WmBitmap* m_pbmLeft;
  WmBitmap* m_pbmBg;
  WmBitmap* m_pbmBar;
  WmBitmap* m_pbmBgRight;
  WmBitmap* m_pbmBgLeft;
};

class CWsProgressViewTouch : public CWsProgressView {
 public:
  MEM_DECLARE_OPERATORS()
  CWsProgressViewTouch(CWsProgressControl* pControl, CWsProgress* pWindow);
  ~CWsProgressViewTouch() override;
  BOOL DrawProc(HGC hGC) override;

 private:
  BOOL DrawBackground(HGC hGC, const WmRect& rect);
  BOOL DrawText(HGC hGC, INT32 y);
  // Draws `text` cut to `half` columns (first k - 2 characters and U+20AD);
  // its width as placed (the whole text, or its first k characters).
  void DrawCutText(HGC hGC, const MCHAR* text, INT32 half, BOOL bRight, INT32 left, INT32 gcW,
                   INT32 row);
};
