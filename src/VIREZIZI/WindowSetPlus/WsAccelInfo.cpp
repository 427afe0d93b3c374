// Eased steps over the fixed sine table (WsAccelInfo.h).
//
// The step of frame i is the rise of h x sin(90 x (i + 1) / F degrees)
// over the previous frame, in whole pixels; the first step gains the pixel
// that rounding down at 90 degrees loses. The last frame takes the rest of
// the height, so a short movement over many frames never adds up to more
// than its height (a frame whose step rounds to 0 simply waits).
//
// Relies on the system base (debug lines).
#include "WsAccelInfo.h"

#include "SysBase.h"
#include "WsDefine.h"

const UINT16 FixedSinTable[WS_SIN_TABLE_SIZE] = {
    0,     1143,  2287,  3429,  4571,  5711,  6850,  7986,  9120,  10251, 11380, 12504, 13625,
    14742, 15854, 16961, 18063, 19160, 20251, 21336, 22414, 23485, 24549, 25606, 26655, 27696,
    28728, 29752, 30766, 31771, 32767, 33753, 34728, 35692, 36646, 37589, 38520, 39439, 40347,
    41242, 42125, 42994, 43851, 44694, 45524, 46340, 47141, 47929, 48701, 49459, 50202, 50930,
    51642, 52338, 53018, 53683, 54330, 54962, 55576, 56174, 56754, 57318, 57863, 58392, 58902,
    59394, 59869, 60325, 60762, 61182, 61582, 61964, 62327, 62671, 62996, 63301, 63588, 63855,
    64102, 64330, 64539, 64728, 64897, 65046, 65175, 65285, 65375, 65445, 65495, 65525, 65535,
};

namespace {
WsAccelInfo accelInfo = {};
}  // namespace

BOOL CWsLibInitAccelInfo(int effectHeight, int effectFrame, int flickFlag) {
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsLibInitAccelInfo : effectHeight(%d), effectFrame(%d), flickFlag(%d) \n",
                 effectHeight, effectFrame, flickFlag);
  if (effectFrame < 1) return FALSE;
  // The steps are magnitudes: a negative height eases the same distance.
  const INT64 h = effectHeight < 0 ? -(INT64)effectHeight : (INT64)effectHeight;
  accelInfo.coef = effectHeight / effectFrame;
  accelInfo.prevY = 0;
  accelInfo.currentY = 0;
  accelInfo.frameCount = 1;
  for (int& g : accelInfo.effectGap) g = 0;

  const int frames = effectFrame < WS_ACCEL_FRAME_MAX ? effectFrame : WS_ACCEL_FRAME_MAX;
  for (int i = 0; i < frames; ++i) {
    accelInfo.prevY = accelInfo.currentY;
    const int index = (90 * i + 90) / frames;
    accelInfo.currentY = (int)(h * FixedSinTable[index] / 65536);
    const int gap = accelInfo.currentY - accelInfo.prevY;
    accelInfo.effectGap[i] = gap < 0 ? -gap : gap;
  }
  // The table stops one pixel short of the height at 90 degrees; the first
  // step takes that pixel, and the last one whatever the others leave.
  if (h > 0) accelInfo.effectGap[0] += 1;
  INT64 before = 0;
  for (int i = 0; i < frames - 1; ++i) before += accelInfo.effectGap[i];
  const INT64 rest = h - before;
  if (frames > 1) accelInfo.effectGap[frames - 1] = rest > 0 ? (int)rest : 0;
  return TRUE;
}

BOOL CWsLibCalcEffectGap(int effectHeight, int effectFrame, int* effectGap) {
  (void)effectHeight;
  if (!REQUIRE_TEXT(effectGap != nullptr, "effectGap != NULL")) return FALSE;
  const int frames = effectFrame < WS_ACCEL_FRAME_MAX ? effectFrame : WS_ACCEL_FRAME_MAX;
  if (frames < accelInfo.frameCount || accelInfo.frameCount < 1) return FALSE;
  *effectGap = accelInfo.effectGap[accelInfo.frameCount - 1];
  accelInfo.frameCount += 1;
  return TRUE;
}

const WsAccelInfo& CWsLibGetAccelInfo() { return accelInfo; }
