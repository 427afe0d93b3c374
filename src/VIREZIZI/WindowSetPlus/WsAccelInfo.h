// Eased steps: a distance split into at most 20 frame distances that
// follow the sine curve from 0 to 90 degrees, large first steps and small
// last ones, so that scrolling and the overscroll effect slow down towards
// the end. One shared state (accelInfo): every CWsLibInitAccelInfo
// restarts it, so one eased movement runs at a time ("Orvel" task).
//
// The distances always add up to the whole height: a frame whose eased
// step is 0 moves 0, and the last frame takes what the others left.
//
// Relies on nothing but the system base (debug lines).
#pragma once

#include "SysTypes.h"

constexpr int WS_ACCEL_FRAME_MAX = 20;  // frames one movement is split into at most
constexpr int WS_SIN_TABLE_SIZE = 91;   // entries 0..90 degrees

struct tagACCELERATIONINFO {
  int coef;  // effectHeight / effectFrame
  int prevY;
  int currentY;
  int frameCount;  // the next frame to hand out, from 1
  int effectGap[WS_ACCEL_FRAME_MAX];
};
typedef tagACCELERATIONINFO WsAccelInfo;

// Entry i = 65535 x sin(i degrees), rounded down.
extern const UINT16 FixedSinTable[WS_SIN_TABLE_SIZE];

// Prepares the distances of effectFrame frames (at most 20) covering
// effectHeight pixels (its magnitude); flickFlag is only logged. FALSE, and
// the state kept, for a frame count below 1.
BOOL CWsLibInitAccelInfo(int effectHeight, int effectFrame, int flickFlag);
// The next frame's distance in *effectGap and TRUE, or FALSE once
// effectFrame (at most 20) distances were handed out.
BOOL CWsLibCalcEffectGap(int effectHeight, int effectFrame, int* effectGap);
// The shared state, for the overscroll effect and tests.
const WsAccelInfo& CWsLibGetAccelInfo();
