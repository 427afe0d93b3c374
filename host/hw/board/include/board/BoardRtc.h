// Real-time clock of the host board, with the alarm that switches the phone
// on.
//
// The clock holds UTC as seconds from 1900-01-01 00:00:00 and advances with
// the kernel's clock (ticks of 1/1024 s), so in virtual time days pass in
// milliseconds. It counts up to the last second it can show, 2030-12-31
// 23:59:59 (BOARD_RTC_LAST_SECOND), and stops there: it neither wraps nor
// goes back by itself (a clock set later than that stays where it was set).
// It keeps a time zone in quarter hours (signed) and one power-on alarm (a
// time record, disabled / enabled). The chip kit's calls are modelled:
// convert seconds to the clock's time record and back, read and set the
// time, set the time zone, disable, set and enable the alarm. Every call is
// recorded for tests. With a board directory the state is kept in
// "rtc.bin" (20 bytes, little-endian words: seconds, zone, alarm enabled,
// alarm seconds, flags; bit 0 of the flags: the clock keeps a time of its
// own, set by the user or the phone, rather than the host's; a 16-byte file
// of an older board has no flags word and follows the host) and read back
// at the first use after the directory is opened (or at BoardRtcLoad). The
// clock keeps running while the phone is off or resets: every power-off and
// reset of the board saves its reading (BoardRtcSave), and the next run
// goes on from there. Only the virtual time of the runs moves it, so two
// runs from copies of one board read the same clock.
//
// Relies on the host kernel (KnGetTicks, a background timer for the end of
// the range), the board directory and the host's clock
// (BoardRtcHostSeconds).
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

// The last second the clock can show: 2030-12-31 23:59:59 UTC.
constexpr uint32_t BOARD_RTC_LAST_SECOND = 4133980799u;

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

// The clock before a run of the board (no kernel running yet): loads the
// saved state of the open board directory now, the first tick of the run
// being its moment; false when the board has no saved clock (the clock is
// then left as it is: time 0, zone 0 and no alarm in a fresh program).
bool BoardRtcLoad();
// Sets the clock's seconds as a user does before powering the phone on,
// keeping its zone and alarm; not recorded as a call and not saved until
// the next BoardRtcSave. `hostTime`: the seconds are the host's time, and
// the clock follows the host's from then on (BoardRtcFollowsHost); else the
// clock keeps a time of its own. A set by the phone (BoardRtcSetSeconds,
// BoardRtcSetTime) is a time of its own too.
void BoardRtcPowerOnAt(uint32_t seconds, bool hostTime);
// Whether the clock follows the host's time (never set to a time of its own
// since it last took the host's).
bool BoardRtcFollowsHost();
// Calls `notice` once when the clock reaches BOARD_RTC_LAST_SECOND and stops
// there: at once (in the caller's context) when it is there already, else
// in interrupt context at that moment (a background timer: it keeps no run
// going). A set of the clock arms it again. NULL stops watching. Call from
// a task or interrupt of a running kernel.
typedef void (*BoardRtcEndRoutine)(uint32_t seconds);
void BoardRtcWatchEnd(BoardRtcEndRoutine notice);
// Writes "rtc.bin" with the clock's reading now (nothing when the board is
// memory-only). Call from a task or interrupt of the run, or before it.
void BoardRtcSave();
// The host's time as the clock counts it (UTC seconds from 1900), held to
// the range the clock can show (1980-01-01 to 2030-12-31 23:59:59).
uint32_t BoardRtcHostSeconds();
// Reads "YYYY-MM-DD HH:MM:SS" (exactly that form, a real date from 1980 to
// 2030) as clock seconds; false otherwise.
bool BoardRtcParseTime(const std::string& text, uint32_t* seconds);

// Every call as a line ("SetSeconds 123", "AlarmSet 456", "AlarmEnable" ...).
std::vector<std::string> BoardRtcCalls();
void BoardRtcClearCalls();
// Byte-exact image of "rtc.bin".
std::vector<uint8_t> BoardRtcEncode();
// Back to the power-on state of a fresh board (tests): time 0, zone 0, no alarm.
void BoardRtcReset();
