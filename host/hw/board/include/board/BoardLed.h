// The LEDs of the host board. The handset's LED port asks for blinks,
// clears and flashes but drives no light on this board; the model keeps
// every request in order and the last one each LED got, so tests and the
// host program can see what the phone asked for.
//
// Relies on nothing else of the board.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int BOARD_LED_COUNT = 5;  // LED ids 0 to 4

void BoardLedBlink(int led, uint32_t color, uint32_t onMs, uint32_t offMs, int count);
void BoardLedClear(int led);
void BoardLedFlash(uint32_t color, int level);

// The last request an LED got: "" (none), "blink color=0x.. on=.. off=.. count=.." or
// "clear". An id outside 0..4 answers "".
std::string BoardLedState(int led);
// Every request as a line: "blink 1 color=0x2 on=500 off=500 count=3",
// "clear 1", "flash color=0x7 level=2".
std::vector<std::string> BoardLedCalls();
void BoardLedClearCalls();
