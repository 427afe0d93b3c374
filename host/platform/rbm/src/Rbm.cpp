// The recording request broker (Rbm.h).
#include "rbm/Rbm.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>

namespace {

struct State {
  std::vector<std::string> calls;
  bool pfsKnown = true;
  // A known size of 0 is the default answer, which differs from an unknown size, where the query
  // returns 0.
  uint64_t pfsSize = 0;
  std::vector<std::string> profiles;
  int profilesResult = 1;
  int profileDataResult = 1;
  bool devConOk = true;
  std::string devCon;
  int lcdW = 240, lcdH = 320;
};
std::mutex gLock;
State& S() {
  static auto* s = new State();
  return *s;
}
// Takes gLock itself, and std::mutex is not recursive, so it must not be called with the lock
// held.
void Record(const std::string& line) {
  std::lock_guard<std::mutex> lk(gLock);
  S().calls.push_back(line);
}
// Building a std::string from a null pointer is undefined, so null arguments are recorded as a
// visible marker instead.
std::string Text(const char* p) { return p != nullptr ? p : "<null>"; }

// "<name> <word> <word> ..." (appended piece by piece).
std::string Words(const char* name, std::initializer_list<std::string> words) {
  // For example, the name SimpleTestSetCheckpoint with the words KEYPAD and 1 gives
  // "SimpleTestSetCheckpoint KEYPAD 1".
  std::string line = name;
  for (const std::string& w : words) {
    line += ' ';
    line += w;
  }
  return line;
}

}  // namespace

int __RbmCHPFSSizeCheck(uint64_t* pSize) {
  Record("PFSSizeCheck");
  // When the size is unknown the call is still recorded, but *pSize is left untouched.
  if (!S().pfsKnown) return 0;
  *pSize = S().pfsSize;
  return 1;
}

int __RbCHSendProfileNames(AT_CmdId_t cmdId, UInt8 chan, UInt8 accessType, const char* parm) {
  Record(Words("SendProfileNames", {AT_GetCmdName(cmdId), std::to_string(chan),
                                    std::to_string(accessType), Text(parm)}));
  // The names go out whatever profilesResult is, so a test can combine written lines with a
  // failing result.
  for (const std::string& n : S().profiles) {
    std::string line = AT_GetCmdName(cmdId);
    line += ':';
    line += n;
    AT_OutputStr(chan, line.c_str());
  }
  return S().profilesResult;
}

int __RbCHSendProfileData(const char* data) {
  Record(Words("SendProfileData", {Text(data)}));
  return S().profileDataResult;
}

int __RbmCHReadDevConItemInfo(char* text) {
  Record("ReadDevConItemInfo");
  if (!S().devConOk) return 0;
  // Cuts the text to 199 characters plus the terminating zero, the size of the caller's buffer.
  // The "%s" format keeps percent signs in the text from being read as conversions.
  std::snprintf(text, 200, "%s", S().devCon.c_str());
  return 1;
}

int _RbmSimpleTestSetCheckpointEx(const char* source, int on) {
  Record(Words("SimpleTestSetCheckpoint", {Text(source), std::to_string(on)}));
  return 1;
}

int _RbmCHTouchSimulate(int count, const char* const* texts) {
  std::string line = Words("TouchSimulate", {std::to_string(count)});
  // count must match the entries in texts; with 0 the array is not read and only the count is
  // recorded.
  for (int i = 0; i < count; ++i) {
    line += ' ';
    line += Text(texts[i]);
  }
  Record(line);
  return 1;
}

int _RbmSimpleTestInitScreen() {
  Record("SimpleTestInitScreen");
  return 1;
}

// The two size queries answer from the state without adding a line to the call list.
int __RbmCHGetLCDWidth() { return S().lcdW; }
int __RbmCHGetLCDHeight() { return S().lcdH; }

std::vector<std::string> RbmCalls() {
  std::lock_guard<std::mutex> lk(gLock);
  return S().calls;
}
// Replaces the whole state, so the recorded calls go and every answer returns to its default, such
// as the 240 x 320 display.
void RbmReset() { S() = State(); }
void RbmSetPfsSize(bool known, uint64_t size) {
  S().pfsKnown = known;
  S().pfsSize = size;
}
void RbmSetProfiles(const std::vector<std::string>& names, int result) {
  S().profiles = names;
  S().profilesResult = result;
}
void RbmSetProfileDataResult(int result) { S().profileDataResult = result; }
void RbmSetDevConInfo(bool ok, const std::string& text) {
  S().devConOk = ok;
  S().devCon = text;
}
void RbmSetLcdSize(int width, int height) {
  S().lcdW = width;
  S().lcdH = height;
}
