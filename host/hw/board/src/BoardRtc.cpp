// The board's real-time clock model (board/BoardRtc.h): UTC seconds that
// advance with the kernel's ticks, a quarter-hour time zone and one power-on
// alarm, every call recorded, the state kept in the board directory, and
// the host's time for a clock set from it. The reading stops at the last
// second of the range; a background timer tells the program when it gets
// there. Plain statics that touch nothing at construction; a mutex guards
// them because tests may read the call record from the host thread.
#include "board/BoardRtc.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <mutex>

#include "board/Board.h"
#include "kernel/Kernel.h"

namespace {

std::mutex gRtcLock;
uint32_t gBaseSeconds;  // UTC seconds at gBaseTick
KnTick gBaseTick;
int8_t gZone;
bool gAlarmEnabled;
uint32_t gAlarmSeconds;
std::vector<std::string>* gCalls;
std::string* gLoadedDir;
KnTimer* gSecondTimer;  // the once-a-second interrupt, NULL until asked for
BoardRtcSecondRoutine gSecondRoutine;
bool gOwnTime;       // set to a time of its own, not the host's
KnTimer* gEndTimer;  // the end-of-range watch, NULL until asked for
BoardRtcEndRoutine gEndNotice;
bool gEndNoticed;  // the notice was given for the clock's current setting

const char* kRtcFile = "rtc.bin";

void Record(const std::string& line) {
  if (gCalls == nullptr) gCalls = new std::vector<std::string>();
  gCalls->push_back(line);
}

void PutLE(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The clock's reading: it counts from where it was set and stops at the
// last second of its range (a clock set past that stays where it was set).
uint32_t ReadingLocked() {
  const uint64_t t = uint64_t(gBaseSeconds) + (KnGetTicks() - gBaseTick) / KN_TICKS_PER_SECOND;
  const uint64_t last = std::max<uint64_t>(gBaseSeconds, BOARD_RTC_LAST_SECOND);
  return static_cast<uint32_t>(std::min(t, last));
}

bool StoppedLocked() {
  return ReadingLocked() >= std::max<uint32_t>(gBaseSeconds, BOARD_RTC_LAST_SECOND);
}

std::vector<uint8_t> EncodeLocked() {
  std::vector<uint8_t> out;
  PutLE(out, ReadingLocked());
  PutLE(out, static_cast<uint32_t>(static_cast<int32_t>(gZone)));
  PutLE(out, gAlarmEnabled ? 1u : 0u);
  PutLE(out, gAlarmSeconds);
  PutLE(out, gOwnTime ? 1u : 0u);
  return out;
}

void SaveLocked() {
  std::string dir = BoardDirectory();
  if (dir.empty()) return;
  std::vector<uint8_t> bytes = EncodeLocked();
  std::ofstream f(dir + "/" + kRtcFile, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the saved state of `dir`; false when there is none.
bool LoadLocked(const std::string& dir) {
  if (gLoadedDir == nullptr) gLoadedDir = new std::string();
  *gLoadedDir = dir;
  std::ifstream f(dir + "/" + kRtcFile, std::ios::binary);
  uint8_t b[20] = {};
  if (!f.read(reinterpret_cast<char*>(b), 16)) return false;
  // An older board's file ends here: no flags, a clock that follows the host.
  f.read(reinterpret_cast<char*>(b + 16), 4);
  auto le = [&](int at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
  };
  gBaseSeconds = le(0);
  gBaseTick = KnGetTicks();
  gZone = static_cast<int8_t>(static_cast<int32_t>(le(4)));
  gAlarmEnabled = le(8) != 0;
  gAlarmSeconds = le(12);
  gOwnTime = (le(16) & 1u) != 0;
  return true;
}

// Reads the saved state once per opened board directory.
void LoadIfNeededLocked() {
  std::string dir = BoardDirectory();
  if (dir.empty() || (gLoadedDir != nullptr && dir == *gLoadedDir)) return;
  LoadLocked(dir);
}

uint32_t NowLocked() {
  LoadIfNeededLocked();
  return ReadingLocked();
}

void SecondExpired(unsigned long /*id*/) {
  BoardRtcSecondRoutine routine;
  {
    std::lock_guard<std::mutex> lk(gRtcLock);
    routine = gSecondRoutine;
  }
  if (routine != nullptr) routine();
}

// Arms the second interrupt `first` ticks from now, then every second.
void ArmSecondTimer(KnTick first) {
  if (gSecondTimer == nullptr) {
    gSecondTimer = KnCreateTimer("RTC second", SecondExpired, 0, first, KN_TICKS_PER_SECOND, true);
    if (gSecondTimer != nullptr) KnSetTimerBackground(gSecondTimer, true);
  } else {
    KnResetTimer(gSecondTimer, SecondExpired, first, KN_TICKS_PER_SECOND, true);
  }
}

// The end-of-range watch: fires when the clock reaches its last second (a
// kernel timer reaches at most 2^30 ticks ahead, so a farther end is
// checked again then). What to do is worked out under the lock; the timer
// is armed and the notice given outside it (a kernel call may switch tasks,
// and another task may want the lock).
constexpr KnTick kEndWatchMaxTicks = KnTick(1) << 30;

struct EndStep {
  BoardRtcEndRoutine notice = nullptr;  // give the notice now, with `at`
  uint32_t at = 0;
  KnTick wait = 0;  // else arm the watch this far ahead (0: nothing to arm)
};

EndStep EndStepLocked() {
  EndStep step;
  if (gEndNotice == nullptr || gEndNoticed) return step;
  if (StoppedLocked()) {
    gEndNoticed = true;
    step.notice = gEndNotice;
    step.at = ReadingLocked();
    return step;
  }
  const uint64_t last = std::max<uint32_t>(gBaseSeconds, BOARD_RTC_LAST_SECOND);
  const uint64_t endTick =
      uint64_t(gBaseTick) + (last - gBaseSeconds) * uint64_t(KN_TICKS_PER_SECOND);
  const uint64_t now = KnGetTicks();
  step.wait = KnTick(std::min<uint64_t>(endTick > now ? endTick - now : 1, kEndWatchMaxTicks));
  return step;
}

void EndExpired(unsigned long id);

void RunEndStep(const EndStep& step) {
  if (step.notice != nullptr) {
    step.notice(step.at);
  } else if (step.wait != 0) {
    if (gEndTimer == nullptr) {
      gEndTimer = KnCreateTimer("RTC end", EndExpired, 0, step.wait, 0, true);
      if (gEndTimer != nullptr) KnSetTimerBackground(gEndTimer, true);
    } else {
      KnResetTimer(gEndTimer, EndExpired, step.wait, 0, true);
    }
  }
}

void EndExpired(unsigned long /*id*/) {
  EndStep step;
  {
    std::lock_guard<std::mutex> lk(gRtcLock);
    step = EndStepLocked();
  }
  RunEndStep(step);
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

const int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

void BoardRtcSecondsToTime(uint32_t seconds, BoardRtcTime* pTime) {
  uint32_t days = seconds / 86400, rest = seconds % 86400;
  int year = 1900;
  for (;;) {
    uint32_t n = IsLeap(year) ? 366 : 365;
    if (days < n) break;
    days -= n;
    ++year;
  }
  int month = 0;
  for (;;) {
    uint32_t n = static_cast<uint32_t>(kDaysInMonth[month] + (month == 1 && IsLeap(year) ? 1 : 0));
    if (days < n) break;
    days -= n;
    ++month;
  }
  pTime->year = year;
  pTime->month = month + 1;
  pTime->day = static_cast<int>(days) + 1;
  pTime->hour = static_cast<int>(rest / 3600);
  pTime->minute = static_cast<int>(rest / 60 % 60);
  pTime->second = static_cast<int>(rest % 60);
}

uint32_t BoardRtcTimeToSeconds(const BoardRtcTime& t) {
  uint32_t days = 0;
  for (int y = 1900; y < t.year; ++y) days += IsLeap(y) ? 366 : 365;
  for (int m = 1; m < t.month && m <= 12; ++m)
    days += static_cast<uint32_t>(kDaysInMonth[m - 1] + (m == 2 && IsLeap(t.year) ? 1 : 0));
  days += static_cast<uint32_t>(t.day - 1);
  return days * 86400u + static_cast<uint32_t>(t.hour * 3600 + t.minute * 60 + t.second);
}

uint32_t BoardRtcGetSeconds() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  return NowLocked();
}

uint32_t BoardRtcGetMilliseconds() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  if (StoppedLocked()) return 0;
  return (KnGetTicks() - gBaseTick) % KN_TICKS_PER_SECOND * 1000 / KN_TICKS_PER_SECOND;
}

void BoardRtcGetTime(BoardRtcTime* pTime) { BoardRtcSecondsToTime(BoardRtcGetSeconds(), pTime); }

void BoardRtcSetSeconds(uint32_t seconds) {
  bool second = false;
  EndStep end;
  {
    std::lock_guard<std::mutex> lk(gRtcLock);
    LoadIfNeededLocked();
    gBaseSeconds = seconds;
    gBaseTick = KnGetTicks();
    gOwnTime = true;
    Record("SetSeconds " + std::to_string(seconds));
    SaveLocked();
    second = gSecondRoutine != nullptr;
    gEndNoticed = false;
    end = EndStepLocked();
  }
  if (second) ArmSecondTimer(KN_TICKS_PER_SECOND);
  RunEndStep(end);
}

void BoardRtcWatchEnd(BoardRtcEndRoutine notice) {
  EndStep end;
  {
    std::lock_guard<std::mutex> lk(gRtcLock);
    LoadIfNeededLocked();
    gEndNotice = notice;
    gEndNoticed = false;
    end = EndStepLocked();
  }
  if (notice == nullptr && gEndTimer != nullptr) KnControlTimer(gEndTimer, false);
  RunEndStep(end);
}

void BoardRtcSetSecondInterrupt(BoardRtcSecondRoutine routine) {
  KnTick first;
  {
    std::lock_guard<std::mutex> lk(gRtcLock);
    LoadIfNeededLocked();
    gSecondRoutine = routine;
    first = KN_TICKS_PER_SECOND - (KnGetTicks() - gBaseTick) % KN_TICKS_PER_SECOND;
  }
  if (routine != nullptr)
    ArmSecondTimer(first);
  else if (gSecondTimer != nullptr)
    KnControlTimer(gSecondTimer, false);
}

void BoardRtcSetTime(const BoardRtcTime& time) { BoardRtcSetSeconds(BoardRtcTimeToSeconds(time)); }

void BoardRtcSetTimeZone(int8_t quarterHours) {
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  gZone = quarterHours;
  Record("SetTimeZone " + std::to_string(quarterHours));
  SaveLocked();
}

int8_t BoardRtcGetTimeZone() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  return gZone;
}

void BoardRtcAlarmDisable() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  gAlarmEnabled = false;
  Record("AlarmDisable");
  SaveLocked();
}

void BoardRtcAlarmSet(const BoardRtcTime& time) {
  uint32_t s = BoardRtcTimeToSeconds(time);
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  gAlarmSeconds = s;
  Record("AlarmSet " + std::to_string(s));
  SaveLocked();
}

void BoardRtcAlarmEnable() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  gAlarmEnabled = true;
  Record("AlarmEnable");
  SaveLocked();
}

bool BoardRtcAlarmEnabled() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  return gAlarmEnabled;
}

uint32_t BoardRtcAlarmSeconds() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  return gAlarmSeconds;
}

bool BoardRtcLoad() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  std::string dir = BoardDirectory();
  if (dir.empty()) return false;
  return LoadLocked(dir);
}

void BoardRtcPowerOnAt(uint32_t seconds, bool hostTime) {
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  gBaseSeconds = seconds;
  gBaseTick = KnGetTicks();
  gOwnTime = !hostTime;
}

bool BoardRtcFollowsHost() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  return !gOwnTime;
}

void BoardRtcSave() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  LoadIfNeededLocked();
  SaveLocked();
}

uint32_t BoardRtcHostSeconds() {
  // Seconds from 1900-01-01 to the host clock's epoch, 1970-01-01.
  constexpr int64_t kEpoch1970 = 2208988800;
  const int64_t lo = BoardRtcTimeToSeconds(BoardRtcTime{1980, 1, 1, 0, 0, 0});
  const int64_t hi = BoardRtcTimeToSeconds(BoardRtcTime{2030, 12, 31, 23, 59, 59});
  int64_t now = static_cast<int64_t>(std::time(nullptr)) + kEpoch1970;
  if (now < lo) now = lo;
  if (now > hi) now = hi;
  return static_cast<uint32_t>(now);
}

bool BoardRtcParseTime(const std::string& text, uint32_t* seconds) {
  // Digits at the places of "YYYY-MM-DD HH:MM:SS", the separators between.
  static const char kForm[] = "dddd-dd-dd dd:dd:dd";
  if (text.size() != sizeof kForm - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) return false;
  }
  auto num = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  BoardRtcTime t{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2)};
  if (t.year < 1980 || t.year > 2030 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 ||
      t.minute > 59 || t.second > 59)
    return false;
  const int days = kDaysInMonth[t.month - 1] + (t.month == 2 && IsLeap(t.year) ? 1 : 0);
  if (t.day > days) return false;
  *seconds = BoardRtcTimeToSeconds(t);
  return true;
}

std::vector<std::string> BoardRtcCalls() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  return gCalls ? *gCalls : std::vector<std::string>();
}

void BoardRtcClearCalls() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  if (gCalls) gCalls->clear();
}

std::vector<uint8_t> BoardRtcEncode() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  return EncodeLocked();
}

void BoardRtcReset() {
  std::lock_guard<std::mutex> lk(gRtcLock);
  gBaseSeconds = 0;
  gBaseTick = KnGetTicks();
  gZone = 0;
  gAlarmEnabled = false;
  gAlarmSeconds = 0;
  gOwnTime = false;
  if (gCalls) gCalls->clear();
  if (gLoadedDir) gLoadedDir->clear();
  // A timer of an earlier run is gone with that run.
  gSecondTimer = nullptr;
  gSecondRoutine = nullptr;
  gEndTimer = nullptr;
  gEndNotice = nullptr;
  gEndNoticed = false;
}
