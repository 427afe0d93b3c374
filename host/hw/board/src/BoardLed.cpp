// The board's LED model (board/BoardLed.h): requests recorded in order, the
// last one kept per LED. A mutex guards the record because tests may read it
// from the host thread.
#include "board/BoardLed.h"

#include <cstdio>
#include <mutex>

namespace {

// Keeps a history of LED requests and the newest state text of each LED, so a test can check both.
// The blink and clear calls append a line to the history and then overwrite the LED's state under
// one hold of the lock, while a flash names no LED and goes into the history only.
std::mutex gLedLock;
std::vector<std::string>* gCalls;
std::string* gState;  // BOARD_LED_COUNT entries

void RecordLocked(const std::string& line) {
  if (gCalls == nullptr) gCalls = new std::vector<std::string>();
  gCalls->push_back(line);
}

void SetStateLocked(int led, const std::string& state) {
  // An LED number out of range changes no state, though its request is already in the history by
  // then.
  if (led < 0 || led >= BOARD_LED_COUNT) return;
  if (gState == nullptr) gState = new std::string[BOARD_LED_COUNT];
  gState[led] = state;
}

}  // namespace

void BoardLedBlink(int led, uint32_t color, uint32_t onMs, uint32_t offMs, int count) {
  char state[96];
  std::snprintf(state, sizeof state, "blink color=0x%x on=%u off=%u count=%d", color, onMs, offMs,
                count);
  std::lock_guard<std::mutex> lk(gLedLock);
  // Dropping the five letters of "blink" lets the LED number go in between: for LED 2 the line
  // reads "blink 2 color=0xff on=100 ...".
  RecordLocked("blink " + std::to_string(led) + std::string(state).substr(5));
  SetStateLocked(led, state);
}

void BoardLedClear(int led) {
  std::lock_guard<std::mutex> lk(gLedLock);
  RecordLocked("clear " + std::to_string(led));
  SetStateLocked(led, "clear");
}

void BoardLedFlash(uint32_t color, int level) {
  char line[64];
  std::snprintf(line, sizeof line, "flash color=0x%x level=%d", color, level);
  std::lock_guard<std::mutex> lk(gLedLock);
  RecordLocked(line);
}

std::string BoardLedState(int led) {
  std::lock_guard<std::mutex> lk(gLedLock);
  if (led < 0 || led >= BOARD_LED_COUNT || gState == nullptr) return "";
  return gState[led];
}

std::vector<std::string> BoardLedCalls() {
  std::lock_guard<std::mutex> lk(gLedLock);
  return gCalls != nullptr ? *gCalls : std::vector<std::string>();
}

void BoardLedClearCalls() {
  std::lock_guard<std::mutex> lk(gLedLock);
  if (gCalls != nullptr) gCalls->clear();
}
