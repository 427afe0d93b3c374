// Real-time clock of the host board, with the alarm that switches the phone
// on.
//
// The clock holds UTC as seconds from 1900-01-01 00:00:00 and advances with
// the kernel's clock (ticks of 1/1024 s), so in virtual time days pass in
// milliseconds. It keeps a time zone in quarter hours (signed) and one
// power-on alarm (a time record, disabled / enabled). The chip kit's calls
// are modelled: convert seconds to the clock's time record and back, read and
// set the time, set the time zone, disable, set and enable the alarm. Every
// call is recorded for tests. With a board directory the state is kept in
// "rtc.bin" (16 bytes, little-endian: seconds, zone, alarm enabled, alarm
// seconds) and read back at the first use after the directory is opened.
//
// Relies on the host kernel (KnGetTicks) and the board directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The clock's time record: calendar fields, month and day from 1.
struct BoardRtcTime {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
};

// Conversions between seconds from 1900 and the time record (Gregorian).
void BoardRtcSecondsToTime(uint32_t seconds, BoardRtcTime* pTime);
uint32_t BoardRtcTimeToSeconds(const BoardRtcTime& time);

// Current UTC seconds, and the milliseconds within that second.
uint32_t BoardRtcGetSeconds();
uint32_t BoardRtcGetMilliseconds();
void BoardRtcGetTime(BoardRtcTime* pTime);
void BoardRtcSetSeconds(uint32_t seconds);
void BoardRtcSetTime(const BoardRtcTime& time);

// Time zone in quarter hours.
void BoardRtcSetTimeZone(int8_t quarterHours);
int8_t BoardRtcGetTimeZone();

// Power-on alarm.
void BoardRtcAlarmDisable();
void BoardRtcAlarmSet(const BoardRtcTime& time);
void BoardRtcAlarmEnable();
bool BoardRtcAlarmEnabled();
uint32_t BoardRtcAlarmSeconds();  // the alarm time set last (UTC seconds)

// The clock's once-a-second interrupt: `routine` runs in interrupt context
// each time the clock's second changes. It is a background source (it keeps
// no run from ending). One routine at a time; NULL stops it. Setting the
// time starts a new second, so the next interrupt comes one second after
// the set. Call from a task or interrupt of a running kernel.
typedef void (*BoardRtcSecondRoutine)();
void BoardRtcSetSecondInterrupt(BoardRtcSecondRoutine routine);

// Every call as a line ("SetSeconds 123", "AlarmSet 456", "AlarmEnable" ...).
std::vector<std::string> BoardRtcCalls();
void BoardRtcClearCalls();
// Byte-exact image of "rtc.bin".
std::vector<uint8_t> BoardRtcEncode();
// Back to the power-on state of a fresh board (tests): time 0, zone 0, no alarm.
void BoardRtcReset();
