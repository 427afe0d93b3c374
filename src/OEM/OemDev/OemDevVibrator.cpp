// The vibrator's board port (OemDevVibrator.h).
//
// Relies on the haptics kit, the chip kit's timers, the board hooks' sleep
// vote and the file manager.
#include "OemDevVibrator.h"

#include <array>

#include "DevVibrator.h"
#include "FileMgr.h"
#include "chipkit/ChipKit.h"
#include "drvkit/VibeKit.h"
#include "orvel_hooks.h"

// Plays either a plain on/off pattern, which the timer replays sweep by sweep, or a stored effect,
// which the kit repeats by itself. One timer serves both, and gTimerUse tells its routine whether
// to play the next sweep or just give up the modem vote. Starts set strength, play, arm the timer
// and take the vote; stops cancel the timer and give the vote back. The pattern's level, periods
// and count are globals that the timer routine reads at each expiry, so a new start changes what a
// running pattern plays next.
UINT8 testmode_motor_status = 0;
BOOL gbIsTestMode = FALSE;
int gVibLevel = 0;
UINT32 gVibOnPeriod = 0;
UINT32 gVibOffPeriod = 0;
int gVibCount = 0;

namespace {

int ghVibeDevice = 0;
// Handle of the latest pattern sweep, zero until one has played; OemVibStop needs it to cut that
// sweep short.
int hOldVib = 0;
Timer_t ghVibTimer = nullptr;
bool gbVibTimerCreated = false;
bool gbHoldsModem = false;
// Holds one effect file at a time; each OemVibEffectStartEx that gets as far as reading overwrites
// it.
UINT8 gEffectFile[VIB_EFFECT_FILE_MAX];

// Which routine the next expiry runs.
enum class TimerUse { Pattern, Effect };
TimerUse gTimerUse = TimerUse::Pattern;

// The kit's stored-effect format: 'I', 'V', the number of effects, the
// first effect's duration in ms (16 bits, little-endian), its pattern.
template <size_t N>
constexpr std::array<UINT8, N> Effect(UINT16 durationMs, UINT8 seed) {
  std::array<UINT8, N> e{};
  e[0] = 'I';
  e[1] = 'V';
  e[2] = 1;
  e[3] = (UINT8)(durationMs & 0xFF);
  e[4] = (UINT8)(durationMs >> 8);
  for (size_t i = 5; i < N; ++i) e[i] = (UINT8)(seed + i * 13);
  return e;
}

constexpr auto kTouchPress = Effect<38>(20, 1);
constexpr auto kTouchDrop = Effect<52>(30, 2);
constexpr auto kTouchSlide = Effect<46>(25, 3);
constexpr auto kPowerOn = Effect<238>(600, 4);
constexpr auto kPowerOff = Effect<282>(700, 5);
constexpr std::array<std::array<UINT8, 250>, 5> kManner = {
    Effect<250>(1000, 6), Effect<250>(1100, 7), Effect<250>(1200, 8), Effect<250>(1300, 9),
    Effect<250>(1400, 10)};
constexpr std::array<std::array<UINT8, 250>, 4> kMessage = {
    Effect<250>(800, 11), Effect<250>(900, 12), Effect<250>(1000, 13), Effect<250>(1100, 14)};

// The product is taken in 64 bits so that long effects do not overflow. 500 ms gives 512 ticks,
// and 0 ms is raised to one tick so the timer never gets a zero period.
Ticks_t MsToTicks(UINT64 ms) {
  UINT64 ticks = ms * 1024u / 1000u;
  return (Ticks_t)(ticks == 0 ? 1 : ticks);
}

void HoldModem() {
  gbHoldsModem = true;
  QlOemAllowModemSleep(FALSE, SLEEP_REQ_VIBRATOR);
}

void ReleaseModem() {
  gbHoldsModem = false;
  QlOemAllowModemSleep(TRUE, SLEEP_REQ_VIBRATOR);
}

// A failed play leaves hOldVib at the previous handle. The level is scaled by 100 here because the
// sweep takes a magnitude.
void PlayOnPeriod() {
  int h = 0;
  int status = VibeKit_PlayMagSweep(ghVibeDevice, (int)gVibOnPeriod, gVibLevel * 100, 1, 0, 0, &h);
  if (!ASSERT_TEXT(status == VIBE_S_SUCCESS, "VibeKit_PlayMagSweep")) return;
  hOldVib = h;
}

// gVibCount holds the sweeps still to start. A start with count 3 plays once and leaves 2; two
// expiries play the others, and the third finds 0 and releases the vote. The vote thus lasts
// through the whole last period.
void TimerRoutine(UInt32) {
  if (gTimerUse == TimerUse::Effect) {
    SysDebugPrintf(VIB_CODE, "__OemVibTimerEffectCallback: clear modem voting\n");
    ReleaseModem();
    return;
  }
  if (gVibCount == VIB_INFINITE || gVibCount > 0) {
    // An endless pattern stays at VIB_INFINITE; only a positive count runs down.
    if (gVibCount > 0) --gVibCount;
    PlayOnPeriod();
    ASSERT_TEXT(OSTIMER_Reset(ghVibTimer, MsToTicks((UINT64)gVibOnPeriod + gVibOffPeriod), 0) ==
                    OSSTATUS_SUCCESS,
                "OSTIMER_Reset");
    return;
  }
  SysDebugPrintf(VIB_CODE, "__OemVibTimerNormalCallback: Vibration stop bcos of count=0\n");
  ReleaseModem();
}

// The flag is set only when creation succeeded, so a failed attempt is repeated at the next
// arming.
void CreateTimerOnce() {
  if (gbVibTimerCreated) return;
  ghVibTimer = OSTIMER_CreateDebug("VibTm", TimerRoutine, 0, 1, 0, __FILE__, __LINE__);
  gbVibTimerCreated = ASSERT_TEXT(ghVibTimer != nullptr, "OSTIMER_Create") != 0;
}

void StopTimer() {
  if (gbVibTimerCreated) ASSERT_TEXT(OSTIMER_Stop(ghVibTimer) == OSSTATUS_SUCCESS, "OSTIMER_Stop");
}

void ArmTimer(TimerUse use, UINT64 ms) {
  CreateTimerOnce();
  if (!gbVibTimerCreated) return;
  // The old run is stopped before gTimerUse changes, so that an expiry meant for a pattern is not
  // handled as the end of an effect, or the reverse.
  StopTimer();
  gTimerUse = use;
  ASSERT_TEXT(OSTIMER_Reset(ghVibTimer, MsToTicks(ms), 0) == OSSTATUS_SUCCESS, "OSTIMER_Reset");
}

// The count rule of the effects: 1 to 255, or endless.
bool CountValid(int count) {
  return REQUIRE_TEXT((count > 0 && count <= VIBE_REPEAT_COUNT_INFINITE) || count == VIB_INFINITE,
                      "(count > 0 && count <= VIBE_REPEAT_COUNT_INFINITE) || count == INFINITE") !=
         0;
}

// The kit counts repeats after the first play, callers count plays: 1 becomes 0 and 255 becomes
// 254. That leaves VIBE_REPEAT_COUNT_INFINITE free to mean endless.
int RepeatValue(int count) {
  return count == VIB_INFINITE ? VIBE_REPEAT_COUNT_INFINITE : count - 1;
}

}  // namespace

const UINT8* _OemVibEffectData(int kind, UINT32* pSize) {
  const UINT8* data = nullptr;
  UINT32 size = 0;
  // Generic because the tables are arrays of different lengths, hence of different types.
  auto pick = [&](const auto& table) {
    data = table.data();
    size = (UINT32)table.size();
  };
  switch (kind) {
    case VIB_EFFECT_TOUCH_PRESS:
      pick(kTouchPress);
      break;
    case VIB_EFFECT_TOUCH_DROP:
      pick(kTouchDrop);
      break;
    case VIB_EFFECT_TOUCH_SLIDE:
      pick(kTouchSlide);
      break;
    case VIB_EFFECT_POWER_ON:
      pick(kPowerOn);
      break;
    case VIB_EFFECT_POWER_OFF:
      pick(kPowerOff);
      break;
    // Manner and message kinds index their tables by distance from the first kind: 8 picks
    // kManner[2], 13 picks kMessage[2]. VIB_EFFECT_NONE and values out of range leave the pointer
    // null and the size 0.
    default:
      if (kind >= VIB_EFFECT_MANNER_1 && kind < VIB_EFFECT_MESSAGE_1)
        pick(kManner[(size_t)(kind - VIB_EFFECT_MANNER_1)]);
      else if (kind >= VIB_EFFECT_MESSAGE_1 && kind < VIB_EFFECT_KINDS)
        pick(kMessage[(size_t)(kind - VIB_EFFECT_MESSAGE_1)]);
      break;
  }
  if (pSize != nullptr) *pSize = size;
  return data;
}

BOOL _OemVibHoldsModem() { return gbHoldsModem; }

BOOL OemVibInit() {
  // A zero handle means the device is not open, so repeated calls do not open it twice.
  if (ghVibeDevice == 0)
    ASSERT_TEXT(VibeKit_OpenDevice(&ghVibeDevice) == VIBE_S_SUCCESS, "VibeKit_OpenDevice");
  return TRUE;
}

void OemVibStart(int level, UINT32 onPeriod, UINT32 offPeriod, int count) {
  if (testmode_motor_status) {
    if (gbIsTestMode) {
      SysDebugPrintf(VIB_CODE, "OemVibStart: TESTMODE!! Vibrator is not started!.\n");
      return;
    }
    // Marks the one start let through during the factory test; the flag is cleared by an
    // OemVibStop outside the test.
    gbIsTestMode = TRUE;
  }
  HoldModem();
  // Strength goes to the maximum because the pattern's level is already in the sweep's magnitude.
  // Effects carry no level of their own, so their starts set the strength from it instead.
  ASSERT_TEXT(VibeKit_SetStrength(ghVibeDevice, VIBE_MAX_MAGNITUDE) == VIBE_S_SUCCESS,
              "VibeKit_SetStrength");
  gVibOnPeriod = onPeriod;
  gVibOffPeriod = offPeriod;
  gVibLevel = level;
  PlayOnPeriod();
  gVibCount = count == VIB_INFINITE ? VIB_INFINITE : count - 1;
  ArmTimer(TimerUse::Pattern, (UINT64)onPeriod + offPeriod);
}

void OemVibStop() {
  if (testmode_motor_status) {
    SysDebugPrintf(VIB_CODE, "OemVibStop: TESTMODE!! Vibrator is not stopped!.\n");
    return;
  }
  gbIsTestMode = FALSE;
  StopTimer();
  if (hOldVib != 0) VibeKit_StopEffect(ghVibeDevice, hOldVib);
  ReleaseModem();
}

void OemVibEffectStart(int kind, int level, int count) {
  if (testmode_motor_status) return;
  if (!CountValid(count)) return;
  UINT32 size = 0;
  const UINT8* data = _OemVibEffectData(kind, &size);
  ASSERT_TEXT(VibeKit_SetStrength(ghVibeDevice, level * 100) == VIBE_S_SUCCESS,
              "VibeKit_SetStrength");
  // Kinds without data play nothing, so nothing holds the baseband awake.
  if (data == nullptr) return;
  int h = 0;
  if (!ASSERT_TEXT(VibeKit_PlayIVT(ghVibeDevice, data, 0, RepeatValue(count), &h) == VIBE_S_SUCCESS,
                   "VibeKit_PlayIVT"))
    return;
  // The kit plays all repeats, so the timer only marks their end: three plays of 20 ms arm it for
  // 60 ms. An endless effect has no end to time and keeps the vote until a stop.
  if (count != VIB_INFINITE) {
    int duration = 0;
    ASSERT_TEXT(VibeKit_GetIVTDuration(data, 0, &duration) == VIBE_S_SUCCESS,
                "VibeKit_GetIVTDuration");
    ArmTimer(TimerUse::Effect, (UINT64)count * (UINT64)duration);
    SysDebugPrintf(VIB_CODE, "OemVibEffectStart: nEffectDuration=%d\n", duration);
  }
  HoldModem();
}

int OemVibEffectStartEx(const char* pszFileName, int level, int count) {
  if (testmode_motor_status) return 0;
  if (!CountValid(count)) return -1;
  ASSERT_TEXT(VibeKit_SetStrength(ghVibeDevice, level * 100) == VIBE_S_SUCCESS,
              "VibeKit_SetStrength");
  FmFileAttribute attr{};
  // The size is checked before reading because it is also the read length, which must fit
  // gEffectFile.
  if (pszFileName == nullptr || !FmGetFileAttributes(pszFileName, &attr) ||
      attr.fileSize > VIB_EFFECT_FILE_MAX || attr.fileSize == 0)
    return 0;
  HFile h = FmOpenFile(pszFileName, FM_READ);
  if (h == INVALID_HOBJ) return 0;
  UINT32 got = 0;
  BOOL ok = FmReadFile(h, gEffectFile, attr.fileSize, &got);
  FmCloseFile(h);
  if (!ok || got != attr.fileSize) return 0;
  int duration = 0;
  if (VibeKit_GetIVTDuration(gEffectFile, 0, &duration) != VIBE_S_SUCCESS) {
    _SysSaveAssertMsg("status=%d", VIBE_E_FAIL);
    return -1;
  }
  // Timer and vote are set up before playing, so a refused play has to undo both below.
  if (count != VIB_INFINITE) ArmTimer(TimerUse::Effect, (UINT64)count * (UINT64)duration);
  HoldModem();
  int hEffect = 0;
  int status = VibeKit_PlayIVT(ghVibeDevice, gEffectFile, 0, RepeatValue(count), &hEffect);
  if (status != VIBE_S_SUCCESS) {
    _SysSaveAssertMsg("status=%d", status);
    StopTimer();
    ReleaseModem();
    return -1;
  }
  SysDebugPrintf(VIB_CODE, "OemVibEffectStartEx: handle=0x%X returned\n", (unsigned)hEffect);
  return hEffect;
}

void OemVibEffectStop() {
  if (testmode_motor_status) return;
  // Stops whatever the kit is playing, whereas OemVibEffectStopEx ends one handle; both cancel the
  // shared timer and the vote.
  VibeKit_StopAll(ghVibeDevice);
  StopTimer();
  ReleaseModem();
}

void OemVibEffectStopEx(int hVib) {
  if (testmode_motor_status) return;
  SysDebugPrintf(VIB_CODE, "OemVibEffectStopEx: handle=0x%X\n", (unsigned)hVib);
  VibeKit_StopEffect(ghVibeDevice, hVib);
  StopTimer();
  ReleaseModem();
}
