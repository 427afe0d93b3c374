// The kit's calibration console and its kit calls (CalKit.h).
#include "calkit/CalKit.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct State {
  const CalCmd_t* table = nullptr;
  int rows = 0;
  std::string output;
  UInt8 band = 0;
  UInt16 temp[8] = {};
  UInt32 tempSum = 0, tempCount = 0;
  std::string conversions;
};
std::mutex gLock;
State& S() {
  static auto* s = new State();
  return *s;
}

bool ParseNumber(const std::string& t, Int32* out) {
  const char* s = t.c_str();
  char* end = nullptr;
  long v = 0;
  if (t.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    v = std::strtol(s + 2, &end, 16);
  else
    v = std::strtol(s, &end, 10);
  if (end == nullptr || *end != 0 || end == s) return false;
  *out = static_cast<Int32>(v);
  return true;
}

void Out(const char* text) {
  std::lock_guard<std::mutex> lk(gLock);
  S().output += text;
}

}  // namespace

void CALCON_SetTable(const CalCmd_t* table, int rows) {
  S().table = table;
  S().rows = rows;
}

void CAL_Printf(const char* format, ...) {
  char text[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  Out(text);
}

void CALCON_ProcessLine(const char* line) {
  if (line == nullptr) return;
  std::vector<std::string> words;
  std::string cur;
  for (const char* c = line;; ++c) {
    if (*c == 0 || std::isspace(static_cast<unsigned char>(*c))) {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
      if (*c == 0) break;
      continue;
    }
    cur += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  if (words.empty()) return;
  const CalCmd_t* row = nullptr;
  for (int i = 0; i < S().rows && row == nullptr; ++i)
    if (words[0] == S().table[i].name) row = &S().table[i];
  if (row == nullptr || row->handler == nullptr) {
    Out(CAL_MSG_UNKNOWN);
    return;
  }
  const Int32 argc = static_cast<Int32>(words.size() - 1);
  if (argc > CAL_MAX_ARGS || (row->argc != CAL_ARGS_ANY && argc != row->argc)) {
    Out(CAL_MSG_PARAMETER);
    return;
  }
  Int32 argv[CAL_MAX_ARGS] = {};
  for (Int32 i = 0; i < argc; ++i)
    if (!ParseNumber(words[i + 1], &argv[i])) {
      Out(CAL_MSG_NUMBER_FORMAT);
      return;
    }
  const Int32 code = row->handler(argc, argv);
  if (code == CAL_CMD_NUMBER_FORMAT) Out(CAL_MSG_NUMBER_FORMAT);
  if (code == CAL_CMD_PARAMETER) Out(CAL_MSG_PARAMETER);
}

UInt8 RFCAL_GetBandIndex() { return S().band; }

void ADC_StartTempConversion(UInt8 channel) {
  State& s = S();
  s.conversions += std::to_string(channel) + " ";
  s.tempSum += s.temp[channel % 8];
  ++s.tempCount;
}

UInt16 ADC_GetTempAverage() {
  State& s = S();
  UInt16 avg = s.tempCount != 0 ? static_cast<UInt16>(s.tempSum / s.tempCount) : 0;
  s.tempSum = s.tempCount = 0;
  return avg;
}

Int16 SYSPARM_ConvertTempADC(UInt16 reading) {
  return static_cast<Int16>((static_cast<Int32>(reading) - 500) * 10 / 4);
}

std::string CalConsoleOutput() {
  std::lock_guard<std::mutex> lk(gLock);
  return S().output;
}
void CalConsoleClear() {
  std::lock_guard<std::mutex> lk(gLock);
  S().output.clear();
}
void CalKitSetBandIndex(UInt8 band) { S().band = band; }
void CalKitSetTempReading(UInt8 channel, UInt16 reading) { S().temp[channel % 8] = reading; }
std::string CalKitAdcConversions() { return S().conversions; }
void CalKitReset() { S() = State(); }
