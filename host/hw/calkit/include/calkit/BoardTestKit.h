// The board-support calls of the kit that the maker's factory AT commands
// make: the keypad driver's held-key check, the LCD driver's register read,
// the power-management unit's mirror registers and charging, the battery
// manager's level and voltage, and the baseband's forced sleep.
//
// Recording models: every call appends one line to BoardTestKitCalls();
// the answers are what a test sets.
//
// Relies on the host board's battery readings.
#pragma once

#include <string>
#include <vector>

#include "chipkit/ChipKit.h"

// Non-zero while a key is held down.
int ReleaseKeyCheck();
// Reads `length` bytes of LCD driver register `reg`.
void Read_LCD_Reg(UInt8 reg, UInt8* buffer, UInt32 length);
// The mirror byte of a PMU register and its write-through.
UInt8* PMU_GetMirroReg(UInt8 reg);
void PMU_Write(UInt8 reg, UInt8 count, const UInt8* data);
void PMU_StopCharging();
// Battery level (1 to 5, from the board's bar percentage) and voltage.
int CurrentBattLevel();
int GetBatVoltage();
void ZozeForceSleep_for_AT();

// ---- For tests -----------------------------------------------------------------------------
std::vector<std::string> BoardTestKitCalls();
void BoardTestKitReset();
void BoardTestKitSetKeyHeld(bool held);
void BoardTestKitSetLcdReg(UInt8 reg, const std::vector<UInt8>& bytes);
UInt8 BoardTestKitPmuRegister(UInt8 reg);  // as last written
