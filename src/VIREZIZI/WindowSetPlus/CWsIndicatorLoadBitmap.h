// CWsIndicatorLoadBitmap: which picture of the indicator picture file
// (string NV item 235) an indicator item shows for the current phone
// status. One selector per item kind; each loads the picture by index
// (the caller draws and frees it) and answers FALSE only when a load
// failed, leaving the output untouched when the state needs no picture.
// The signal selector moves the shown level at most one step towards a
// level two or more steps away, so it keeps the shown level between calls.
//
// Relies on the status derivations (WsIndicatorStatus.h), the item model,
// the resource manager (window bitmaps), the NV manager and the window
// manager (touch-screen mode).
#pragma once

#include "CWsIndicatorManager.h"

// Picture index answers of GetMainIndicatorBmpIndex besides real indexes.
constexpr INT32 INDI_BMP_NONE = -1;     // the state shows no picture
constexpr INT32 INDI_BMP_INVALID = -2;  // no item, or a type without pictures

// clang-format off
#define WS_INDICATOR_SELECTOR_LIST(X) \
  X(CSType)        X(Sos)          X(Rssi)        X(WIFI)       X(Roaming) \
  X(Homezone)      X(Sync)         X(Connectivity) X(BTnHeadset) X(IM) \
  X(Divert)        X(MsgFull)      X(MemFull)     X(VoiceMsg)   X(GlobalMsg) \
  X(EmailMsg)      X(BGM)          X(FMRadio)     X(RDJ)        X(MMC) \
  X(ALARM)         X(ALS)          X(DMBRssi)     X(Battery)    X(PSType) \
  X(Profile)
// clang-format on

class CWsIndicatorLoadBitmap {
 public:
  // The item's picture in *ppBitmap; TRUE when it holds one.
  static BOOL GetMainIndicatorBmp(CWsIndicatorItemInfo* pInfo, WmBitmap** ppBitmap);
#define WS_INDICATOR_SELECTOR_DECL_(name) \
  static BOOL GetMainIndicatorBmp##name(CWsIndicatorItemInfo* pInfo, WmBitmap** ppBitmap);
  WS_INDICATOR_SELECTOR_LIST(WS_INDICATOR_SELECTOR_DECL_)
#undef WS_INDICATOR_SELECTOR_DECL_

  // The picture index the item's rule gives now (INDI_BMP_NONE,
  // INDI_BMP_INVALID), without loading it; the signal level is not kept.
  static INT32 GetMainIndicatorBmpIndex(CWsIndicatorItemInfo* pInfo);
  // The signal level shown (0 at start); for tests and the start of a run.
  static INT32 GetShownRssiLevel();
  static void ResetShownRssiLevel();
  // Loads one picture of the indicator picture file; null when missing.
  static WmBitmap* LoadIndicatorBitmap(INT32 index);
};
