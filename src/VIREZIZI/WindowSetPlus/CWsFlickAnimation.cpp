// The flick model (CWsFlickAnimation.h): start velocity and friction from
// the flick's speed, the per-frame distance with the fast flick's extra
// units, the slow tail and the one-pixel crawl, and the start velocity for a
// wanted distance.
//
// Two guards keep every flick finite: the slow tail's friction is at least
// 1 (it is the only thing that stops a velocity held at the tail speed),
// and a crawl that has used its 42 frames ends the flick.
//
// Relies on nothing but the class allocator.
#include "CWsFlickAnimation.h"

namespace {
int Abs(int v) { return v < 0 ? -v : v; }
int Sign(int v) { return v < 0 ? -1 : 1; }
}  // namespace

CWsFlickAnimation::CWsFlickAnimation()
    : m_nResW(0),
      m_nResH(0),
      m_nMmW(0),
      m_nMmH(0),
      m_nAlignW(0),
      m_nAlignH(0),
      m_nDir(1),
      m_nFriction(FLK_ANI_DEFAULT_FRICTION),
      m_nVel(0),
      m_nFrictionMin(FLK_ANI_DEFAULT_FRICTION_MIN),
      m_nVelMin(0),
      m_nAccel(0),
      m_nDrawCnt(0),
      m_nSlowStopCnt(0) {}

CWsFlickAnimation::~CWsFlickAnimation() {}

void CWsFlickAnimation::SetSizeInfo(int nResW, int nResH, int nMmW, int nMmH) {
  m_nResW = nResW;
  m_nResH = nResH;
  m_nMmW = nMmW;
  m_nMmH = nMmH;
  if (m_nAlignW == 0 && m_nAlignH == 0) {
    m_nAlignW = nResW / FLK_ANI_DEFAULT_ALIGN_RATIO;
    m_nAlignH = nResH / FLK_ANI_DEFAULT_ALIGN_RATIO;
  }
}

void CWsFlickAnimation::SetAlignUnit(int nAlignW, int nAlignH) {
  if (nAlignW >= 1) m_nAlignW = nAlignW;
  if (nAlignH >= 1) m_nAlignH = nAlignH;
}

int CWsFlickAnimation::GetMaxVelocity() const {
  return (m_nAlignH * 2 / 3) * FLICK_ANIMATION_FPS_REF;
}

void CWsFlickAnimation::InitFlickAmount(int nVel) {
  if (nVel == 0) {
    m_nVel = 0;
    return;
  }
  m_nAccel = 0;
  m_nDrawCnt = 0;
  m_nSlowStopCnt = 0;
  const int vmax = GetMaxVelocity();
  const int a = Abs(nVel);
  // Without a size there is no top speed: every flick slows down linearly.
  if (vmax <= 0 || a < vmax) {
    m_nFriction = a / FLICK_ANIMATION_FPS;
    m_nVel = nVel;
  } else if (a < 2 * vmax) {
    m_nFriction = vmax / (a * 84 / vmax - 42);
    m_nVel = Sign(nVel) * vmax;
  } else {
    m_nAccel = nVel / vmax;
    m_nFriction = vmax / 126;
    m_nVel = Sign(nVel) * vmax;
  }
  m_nVelMin = (m_nResH * 9 / FLK_REF_RESOL_PXL_H) * FLICK_ANIMATION_FPS;
  m_nFrictionMin = (vmax / 126) * 2 / 3;
  if (m_nFriction < m_nFrictionMin) m_nFrictionMin = m_nFriction;
  if (m_nFriction == 0) m_nFriction = 1;
  if (m_nFrictionMin < 1) m_nFrictionMin = 1;
}

int CWsFlickAnimation::CalcNextMove() {
  if (m_nVel == 0) return 0;
  int step = m_nVel / FLICK_ANIMATION_FPS;
  if (m_nDrawCnt > FLK_ANI_OVERSPEED_START_CNT && m_nDrawCnt < FLK_ANI_OVERSPEED_END_CNT &&
      m_nAccel != 0)
    step += m_nAccel * m_nAlignH;
  m_nDrawCnt += 1;
  if (Abs(step) == 1) {
    if (m_nSlowStopCnt < FLK_ANI_SLOW_STOP_MAX) {
      m_nSlowStopCnt += 1;
      return step;
    }
    m_nVel = 0;
    return 0;
  }
  // The speed falls towards 0 the same way in both directions.
  const int sign = Sign(m_nVel);
  int v = Abs(m_nVel);
  if (v > m_nFriction + m_nVelMin) {
    v -= m_nFriction;
  } else if (v > m_nVelMin) {
    v = m_nVelMin;
    m_nFriction = m_nFrictionMin;
  } else {
    v = v > m_nFriction ? v - m_nFriction : 0;
  }
  m_nVel = sign * v;
  return step;
}

int CWsFlickAnimation::EstimateInitVelocity(int nTotalDist) {
  const int dmax = (m_nAlignH * 2 / 3) * FLICK_ANIMATION_FPS_REF / FLICK_ANIMATION_FPS;
  if (dmax == 0) return 0;
  const int v = dmax * FLICK_ANIMATION_FPS;
  const int d = Abs(nTotalDist);
  if (d < v / 2) return nTotalDist * 84 / 42;
  const int sign = nTotalDist < 1 ? -1 : 1;
  if (d < dmax * 126 / 2) {
    const int k = 2 * d / dmax;
    return sign * (v * (k + 42) / 84);
  }
  const int u = m_nAlignH * 12;
  if (u == 0) return 0;
  const int n = (d + u / 2 - dmax * 126 / 2) / u;
  return sign * (n > 1 ? n * v : v);
}
