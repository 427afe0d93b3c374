// The LED's board port (OEM/OemDevLED): blink, clear and flash requests,
// which this board only logs (and records on the board's LED model), and a
// timed table of 15 LED patterns.
//
// Relies on the system base and the host board's LEDs.
#pragma once

#include "SysBase.h"

void OemLedBlink(int iLED, UINT32 color, UINT32 onPeriod, UINT32 offPeriod, int count);
void OemLedClear(int iLED);
void OemLedFlash(UINT32 color, int level);

// The timed pattern table: 15 entries; pattern number 0 marks a free entry.
constexpr int LED_PATTERN_MAX = 15;
constexpr UINT32 LED_DURATION_FOREVER = 0xFFFFFFFFu;  // a pattern that never ends
struct PatternLED {
  int iptNum;  // pattern number, 0 free
  int iptType;
  UINT32 uEndTime;  // millisecond tick when it ends; 0xFFFFFFFF never
  UINT32 nColor;
  UINT32 uFootPrint;  // order of starting
};
extern PatternLED ptLED[LED_PATTERN_MAX];
extern UINT32 uFootCount;  // last footprint given
extern int iCurrIdx;       // entry in force, -1 none

// Starts (or restarts) pattern ptNum for iduration seconds; no free entry:
// nothing happens. The entry becomes the one in force.
void OemLedEffectStart(int ptNum, int ptType, UINT32 nColor, UINT32 iduration);
void OemLedEffectStop(int ptNum);
// Keeps the entry in force when it runs for more than a second yet; else
// clears every ended entry and puts the newest running one in force.
void OemLedLoopCheck();
void _OemLedEffectClean();
