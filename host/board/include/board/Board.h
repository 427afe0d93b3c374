// The host board: the state a real handset keeps across power cycles and the
// few hardware services the system base needs at the bottom of the platform.
//
// - Board directory: holds the persistent state (default "var/board" under
//   the working directory, created on first use). Until BoardOpen is called
//   the board lives in memory only, which is what tests want.
// - Debug UART: text written by the debug print; complete lines go to
//   stdout unless muted and are kept in a capture for tests.
// - Power: power-off and reset record their reason (in memory and in the
//   board directory) and end the kernel run (KnStop). They do not return.
// - Retained words: a few 32-bit words that survive a reset (the debug level
//   word lives here); persisted little-endian in the board directory.
//
// Relies on the host kernel (KnStop) only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int BOARD_RETAINED_WORD_COUNT = 16;
// Slot of the system base's debug level word.
constexpr int BOARD_RETAINED_DEBUG_LEVEL = 0;

// Opens (creating it when missing) the board directory and loads the
// retained words from it. Returns false when the directory cannot be made.
bool BoardOpen(const std::string& dir);
// Forgets the directory and resets the in-memory board (tests).
void BoardClose();
// The open directory, "" when the board is memory-only.
std::string BoardDirectory();
// Host path of a file of the board directory ("" when memory-only).
std::string BoardPath(const std::string& name);
std::string BoardDefaultDirectory();  // "var/board"

// ---- Debug UART ----
void BoardUartWrite(const char* text);
void BoardUartSetMuted(bool muted);
bool BoardUartMuted();
std::vector<std::string> BoardUartLines();  // completed lines, without the line feed
std::string BoardUartPending();             // text after the last line feed
void BoardUartClearCapture();
// The UART port's client writes: this handset has no transmit path for
// them, the board keeps each write's bytes per serial device, in order.
void BoardUartClientWrite(int device, const uint8_t* data, size_t len);
std::vector<std::vector<uint8_t>> BoardUartClientWrites(int device);
void BoardUartClearClientWrites();

// ---- Power ----
enum BoardPowerEvent : int { BOARD_POWER_NONE = 0, BOARD_POWER_OFF = 1, BOARD_RESET = 2 };
[[noreturn]] void BoardPowerOff(const char* reason);
[[noreturn]] void BoardReset(const char* reason);
BoardPowerEvent BoardLastPowerEvent();
std::string BoardLastPowerReason();

// ---- Retained words ----
uint32_t BoardGetRetainedWord(int index);
void BoardSetRetainedWord(int index, uint32_t value);
// Byte-exact file image of the retained words (16 little-endian words).
std::vector<uint8_t> BoardEncodeRetained();
