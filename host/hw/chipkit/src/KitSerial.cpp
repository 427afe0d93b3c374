// The kit's serial trace output (KitSerial.h): lines recorded in order and,
// with echo on, printed to stderr.
//
// Relies on nothing but the host's standard library.
#include "chipkit/KitSerial.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex gSerialLock;
std::vector<std::string>* gLines;  // allocated on first use, never freed
bool gEcho = false;

std::vector<std::string>& Lines() {
  if (gLines == nullptr) gLines = new std::vector<std::string>();
  return *gLines;
}

}  // namespace

void SERIAL_TraceOutput(const char* text) {
  if (text == nullptr) return;
  std::lock_guard<std::mutex> lk(gSerialLock);
  Lines().emplace_back(text);
  if (gEcho) std::fputs(text, stderr);
}

void SERIAL_TracePrintf(const char* format, ...) {
  if (format == nullptr) return;
  char buffer[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buffer, sizeof buffer, format, ap);
  va_end(ap);
  SERIAL_TraceOutput(buffer);
}

std::vector<std::string> KitSerialLines() {
  std::lock_guard<std::mutex> lk(gSerialLock);
  return Lines();
}

void KitSerialClear() {
  std::lock_guard<std::mutex> lk(gSerialLock);
  Lines().clear();
}

void KitSerialEcho(bool on) {
  std::lock_guard<std::mutex> lk(gSerialLock);
  gEcho = on;
}
