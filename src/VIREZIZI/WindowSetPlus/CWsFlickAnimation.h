// CWsFlickAnimation: the velocity-and-friction model that turns a flick
// gesture into per-frame scroll distances at 42 frames a second. Its owner
// (the list view, the icon list) starts a flick with InitFlickAmount, asks
// CalcNextMove once per frame of its own timer and stops when it answers 0.
//
// Velocities are in 1/42 pixel per frame. A flick slower than the top speed
// (two thirds of a sixth of the screen height, times 35) slows down
// linearly by 1/42 of its start velocity per frame, then in a slow tail,
// then crawls one pixel a frame for at most 42 frames; faster flicks start
// at the top speed with less friction, and very fast ones add whole
// alignment units per frame between frames 8 and 19.
//
// Relies on nothing but the class allocator.
#pragma once

#include "MemMgr.h"
#include "SysTypes.h"

constexpr int FLICK_ANIMATION_FPS = 42;
constexpr int FLICK_ANIMATION_FPS_REF = 35;
constexpr int FLK_ANI_TIME_MIN = 42;   // 1,000 ms at 42 frames a second
constexpr int FLK_ANI_TIME_MAX = 126;  // 3,000 ms
constexpr int FLK_ANI_OVERSPEED_START_CNT = 7;
constexpr int FLK_ANI_OVERSPEED_END_CNT = 20;
constexpr int FLK_REF_RESOL_PXL_H = 800;
constexpr int FLK_ANI_DEFAULT_ALIGN_RATIO = 6;
constexpr int FLK_ANI_DEFAULT_FRICTION = 6;
constexpr int FLK_ANI_DEFAULT_FRICTION_MIN = 3;
constexpr int FLK_ANI_SLOW_STOP_MAX = 42;  // one-pixel frames of the final crawl at most

class CWsFlickAnimation {
 public:
  MEM_DECLARE_OPERATORS()
  CWsFlickAnimation();
  virtual ~CWsFlickAnimation();

  // Screen size in pixels and millimetres; the alignment unit becomes a
  // sixth of the pixel size when none is set yet.
  void SetSizeInfo(int nResW, int nResH, int nMmW, int nMmH);
  // The alignment unit in pixels (a list flicks in units of its item
  // height); a unit below 1 keeps the current one.
  void SetAlignUnit(int nAlignW, int nAlignH);
  // Starts a flick (the sign gives the direction); 0 stops.
  void InitFlickAmount(int nVel);
  // Pixels to scroll in this frame; 0 once the flick has ended.
  int CalcNextMove();
  // The start velocity that makes a flick travel nTotalDist pixels.
  int EstimateInitVelocity(int nTotalDist);

  // State for the owner and tests.
  int GetVelocity() const { return m_nVel; }
  int GetFriction() const { return m_nFriction; }
  int GetFrictionMin() const { return m_nFrictionMin; }
  int GetVelocityMin() const { return m_nVelMin; }
  int GetAccel() const { return m_nAccel; }
  int GetDrawCount() const { return m_nDrawCnt; }
  int GetSlowStopCount() const { return m_nSlowStopCnt; }
  int GetAlignH() const { return m_nAlignH; }
  int GetDirection() const { return m_nDir; }
  // Top speed: (alignment x 2 / 3) x 35.
  int GetMaxVelocity() const;

 private:
  int m_nResW;
  int m_nResH;
  int m_nMmW;
  int m_nMmH;
  int m_nAlignW;
  int m_nAlignH;
  int m_nDir;
  int m_nFriction;
  int m_nVel;
  int m_nFrictionMin;
  int m_nVelMin;
  int m_nAccel;
  int m_nDrawCnt;
  int m_nSlowStopCnt;
};
