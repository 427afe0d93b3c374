// The host board: the state a real handset keeps across power cycles and the
// few hardware services the system base needs at the bottom of the platform.
//
// - Board directory: holds the persistent state (default "var/board" under
//   the working directory, created on first use). Until BoardOpen is called
//   the board lives in memory only, which is what tests want.
// - Debug UART: text written by the debug print; complete lines go to
//   stdout unless muted and are kept in a capture for tests.
// - Power: power-off and reset record their reason in memory, keep the
//   retained words and the real-time clock's reading in the board
//   directory, and end the kernel run (KnStop). They do not return. The
//   power record "power.txt" of the directory is written by the program
//   that runs the board, once the run's state is saved
//   (BoardWritePowerRecord).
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

// One run per board: takes an exclusive advisory lock on the whole of
// "board.lock" in `dir` (created when missing, never written), held by
// this process until it ends; the kernel releases it then, however the
// process ends, so a killed run leaves no stale lock. Such a lock belongs
// to the process: a forked child neither holds it nor can release it.
// False when it is not taken: *holder is then the process id of the
// process holding it (0 when none could be named, with the reason in
// *why).
bool BoardLockDirectory(const std::string& dir, int* holder, std::string* why);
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
std::string BoardUartLastLine();            // the last completed line ("" when none)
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
// Writes the board directory's power record "power.txt": three lines, how
// the run ended ("power-off", "reset", "stopped" for any other end, or
// "running" while it goes on, which a killed or aborted run leaves), the
// reason, and "normal boot: yes" or "normal boot: no" (whether the start-up
// got past its early part on the normal path). False when it cannot be
// written (or the board is memory-only).
bool BoardWritePowerRecord(const std::string& state, const std::string& reason, bool normalBoot);
// The first line of the power record (how the last run ended, "running" when
// it did not end in order); "" when there is none.
std::string BoardReadPowerRecordState();

// ---- Retained words ----
uint32_t BoardGetRetainedWord(int index);
void BoardSetRetainedWord(int index, uint32_t value);
// Byte-exact file image of the retained words (16 little-endian words).
std::vector<uint8_t> BoardEncodeRetained();
