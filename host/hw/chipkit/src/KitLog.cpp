// The kit's logging (ChipKit.h): logging ids handed out in order, every line
// recorded with its id, and the ids of enabled ranges printed to the log
// port (stderr of the host program).
//
// Relies on the host kernel only through the kit's object guard.
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "KitInternal.h"

namespace {

constexpr UInt16 kLogIdCount = 512;

std::mutex gLogLock;
std::vector<KitLogLine>* gLines;
std::vector<std::string>* gNames;  // index: logging id
bool gEnabled[kLogIdCount];

std::vector<KitLogLine>& Lines() {
  if (gLines == nullptr) gLines = new std::vector<KitLogLine>();
  return *gLines;
}
std::vector<std::string>& Names() {
  if (gNames == nullptr) gNames = new std::vector<std::string>(1, "");  // id 0: none
  return *gNames;
}

void Record(UInt16 logId, const std::string& text) {
  std::lock_guard<std::mutex> lk(gLogLock);
  std::vector<std::string>& names = Names();
  std::string name = logId < names.size() ? names[logId] : "";
  if (logId < kLogIdCount && gEnabled[logId])
    std::fprintf(stderr, "[%s %u] %s\n", name.c_str(), logId, text.c_str());
  Lines().push_back(KitLogLine{logId, name, text});
}

}  // namespace

UInt16 Log_GetLoggingID(const char* name) {
  std::lock_guard<std::mutex> lk(gLogLock);
  std::vector<std::string>& names = Names();
  names.emplace_back(name != nullptr ? name : "");
  return static_cast<UInt16>(names.size() - 1);
}

void Log_DebugOutputValue(UInt16 logId, const char* text) {
  Record(logId, text != nullptr ? text : "");
}

void Log_DebugPrintf(UInt16 logId, const char* format, ...) {
  if (format == nullptr) {
    Record(logId, "");
    return;
  }
  char buffer[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buffer, sizeof buffer, format, ap);
  va_end(ap);
  Record(logId, buffer);
}

void LOG_TimeStringToLoggingPort(const char* text) {
  static UInt16 id = Log_GetLoggingID("LOGPORT");
  Log_DebugOutputValue(id, text);
}

void Log_EnableRange(UInt16 first, UInt16 last, bool enable) {
  std::lock_guard<std::mutex> lk(gLogLock);
  for (UInt32 id = first; id <= last && id < kLogIdCount; ++id) gEnabled[id] = enable;
}

std::vector<KitLogLine> KitLogLines() {
  std::lock_guard<std::mutex> lk(gLogLock);
  return Lines();
}

void KitLogClear() {
  std::lock_guard<std::mutex> lk(gLogLock);
  Lines().clear();
}

bool KitLogEnabled(UInt16 logId) {
  std::lock_guard<std::mutex> lk(gLogLock);
  return logId < kLogIdCount && gEnabled[logId];
}
