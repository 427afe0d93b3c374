// The boot manager's seams towards components that sit above it and
// install themselves as they start (the device manager's boot port, the
// start-up animation's media calls, the start-up's power-off files, the
// diagnostic checkpoints), with the answers given before they are
// installed or after they are gone, the boot manager's own view of the panel, the
// porting layer's flags (low-power and factory-production mode, silent
// boot, alarm application, first flip, key-tone transmit), the
// baseband sleep word with the baseband's deep-sleep vote, the NV readers
// and the lock guards.
//
// Relies on the OS layer (mutex, critical section), the NV manager and the
// system base.
#include <cstring>

#include "BmInternal.h"
#include "NvMgr.h"

namespace {
const BmDevSeam* s_dev = nullptr;
const BmMediaSeam* s_media = nullptr;
const BmFileSeam* s_file = nullptr;
BmCheckpointFn s_checkpoint = nullptr;

BmPanelView s_panel = {TRUE, 0, FALSE, FALSE};
BOOL s_lowPowerMode = FALSE;
BOOL s_factoryMode = FALSE;
BOOL s_silentBoot = FALSE;
BOOL s_alarmApp = FALSE;
BOOL s_firstFlip = FALSE;
BOOL s_tkTransmit = FALSE;
BOOL s_bootByAlarm = FALSE;
BOOL s_holdKeyAwakened = FALSE;
UINT32 s_bootingStart = 0;

template <typename T>
T Dev(T fallback, auto member) {
  if (s_dev == nullptr || s_dev->*member == nullptr) return fallback;
  return (s_dev->*member)();
}
}  // namespace

UINT32 gBmAllowModemSleep = 0;

void _BmSetDevSeam(const BmDevSeam* seam) { s_dev = seam; }
void _BmSetMediaSeam(const BmMediaSeam* seam) { s_media = seam; }
void _BmSetFileSeam(const BmFileSeam* seam) { s_file = seam; }
void _BmSetCheckpointSeam(BmCheckpointFn fn) { s_checkpoint = fn; }
BmPanelView _BmGetPanelView() { return s_panel; }
const BmFileSeam* _BmFileSeam() { return s_file; }

int _BmNvBrightness() { return NvGetInt(BM_NV_LCD_CONTRAST); }
int _BmNvSleep() { return NvGetInt(BM_NV_PHONE_SLEEP); }
int _BmNvDim() { return NvGetInt(BM_NV_PHONE_DIM); }
int _BmNvContinue() { return NvGetInt(BM_NV_CONTINUE_OPERATION); }

BmLock::BmLock() { OsAcquireMutex(bootMgr.hMutex); }
BmLock::~BmLock() { OsReleaseMutex(bootMgr.hMutex); }
BmCritical::BmCritical() { OsEnterCriticalSection(&cs); }
BmCritical::~BmCritical() { OsLeaveCriticalSection(&cs); }

BOOL _BmFlipIsOpened() { return Dev<BOOL>(TRUE, &BmDevSeam::flipIsOpened); }
BOOL _BmKeypadLocked() {
  return Dev<BOOL>(FALSE, &BmDevSeam::keyGetLockStatus) ||
         Dev<BOOL>(FALSE, &BmDevSeam::keyGetHoldKeyLockStatus);
}
BOOL _BmKeyIsOn() { return Dev<BOOL>(FALSE, &BmDevSeam::keyIsOn); }
BOOL _BmTouchIsOn() { return Dev<BOOL>(FALSE, &BmDevSeam::touchIsOn); }
BOOL _BmIsLowBattery() { return Dev<BOOL>(FALSE, &BmDevSeam::isLowBattery); }
BOOL _BmSlideIsUp() { return Dev<BOOL>(FALSE, &BmDevSeam::slideIsUp); }
void _BmSlideUpInd() {
  if (s_dev != nullptr && s_dev->slideUpInd != nullptr) s_dev->slideUpInd();
}
int _BmBattLevel() { return Dev<int>(100, &BmDevSeam::getBattLevel); }
UINT32 _BmBootStatus() { return Dev<UINT32>(0, &BmDevSeam::getBootStatus); }
BOOL _BmHoldKeyAwakened() {
  if (s_dev != nullptr && s_dev->keyGetHoldKeyAwakened != nullptr)
    return s_dev->keyGetHoldKeyAwakened();
  return s_holdKeyAwakened;
}
void _BmSetHoldKeyAwakened(BOOL b) {
  s_holdKeyAwakened = b;
  if (s_dev != nullptr && s_dev->keySetHoldKeyAwakened != nullptr) s_dev->keySetHoldKeyAwakened(b);
}
BOOL _BmLcdGetStatus(int kind) {
  if (s_dev != nullptr && s_dev->lcdGetStatus != nullptr) return s_dev->lcdGetStatus(kind);
  return kind == BM_LCD_MAIN ? s_panel.mainOn : FALSE;
}
void _BmLcdSetStatus(int kind, BOOL bOn) {
  if (kind == BM_LCD_MAIN) s_panel.mainOn = bOn;
  if (s_dev != nullptr && s_dev->lcdSetStatus != nullptr) s_dev->lcdSetStatus(kind, bOn);
}
void _BmSetBrightness(int percent, const char* file, int line) {
  s_panel.brightness = percent;
  if (s_dev != nullptr && s_dev->lcdSetBrightness != nullptr)
    s_dev->lcdSetBrightness(BM_LCD_MAIN, percent, file, line);
}
void _BmSetFullBrightness(const char* file, int line) {
  _BmSetBrightness(10 * _BmNvBrightness(), file, line);
}
void _BmKeySetBacklight(BOOL bOn) {
  // Switching on is refused in the power-off state.
  if (bOn && _BmIsPowerOffState()) return;
  s_panel.keyBacklight = bOn;
  if (s_dev != nullptr && s_dev->keySetBacklight != nullptr) s_dev->keySetBacklight(bOn);
}
void _BmDisplaySleep() {
  s_panel.asleep = TRUE;
  if (s_dev != nullptr && s_dev->displaySleep != nullptr) s_dev->displaySleep();
}
void _BmDisplayWake() {
  s_panel.asleep = FALSE;
  if (s_dev != nullptr && s_dev->displayWake != nullptr) s_dev->displayWake();
}
void _BmDisplayOff() {
  s_panel.brightness = 0;
  s_panel.mainOn = FALSE;
  if (s_dev != nullptr && s_dev->displayOff != nullptr) s_dev->displayOff();
}
void _BmVibratorStop() {
  if (s_dev != nullptr && s_dev->vibratorStop != nullptr) s_dev->vibratorStop();
}
BOOL _BmKeyDelete() { return Dev<BOOL>(FALSE, &BmDevSeam::keyDelete); }
void _BmGetKeyHistory(int driveAct[BM_KEY_HISTORY_COUNT], int oemAct[BM_KEY_HISTORY_COUNT],
                      int* pIndex) {
  for (int i = 0; i < BM_KEY_HISTORY_COUNT; ++i) driveAct[i] = oemAct[i] = 0;
  *pIndex = 0;
  if (s_dev != nullptr && s_dev->getKeyHistory != nullptr)
    s_dev->getKeyHistory(driveAct, oemAct, pIndex);
}
void _BmClearScreens(UINT16 colour) {
  if (s_dev != nullptr && s_dev->clearScreens != nullptr) s_dev->clearScreens(colour);
}
void _BmSendBootComplete() {
  if (s_dev != nullptr && s_dev->sendBootComplete != nullptr) s_dev->sendBootComplete();
}
namespace {
BOOL (*s_pfIsIncomingCallPopup)() = nullptr;
}  // namespace
void _BmSetIncomingCallScreenSeam(BOOL (*isIncomingCallPopup)()) {
  s_pfIsIncomingCallPopup = isIncomingCallPopup;
}
BOOL BmIsIncomingCallPopupState() {
  return s_pfIsIncomingCallPopup != nullptr ? s_pfIsIncomingCallPopup() : FALSE;
}

void _BmMediaCleanup() {
  if (s_media == nullptr) return;
  if (s_media->cleanupPlayer != nullptr) s_media->cleanupPlayer();
  if (s_media->cleanupRecorder != nullptr) s_media->cleanupRecorder();
}
void _BmResumeAnimationTask() {
  if (s_media != nullptr && s_media->resumeAnimationTask != nullptr) s_media->resumeAnimationTask();
}
BOOL _BmPowerOffMelodyPlaying() {
  return s_media != nullptr && s_media->isPowerOffMelodyPlaying != nullptr &&
         s_media->isPowerOffMelodyPlaying();
}

void _BmCheckpoint(UINT32 mid, const char* text) {
  if (s_checkpoint != nullptr) s_checkpoint(mid, text);
}

// ---- Flags of the porting layer ---------------------------------------------------------
void BmSetSilentBoot(BOOL b) {
  NvWriteInt(BM_NV_SLIENT_BOOT, b);
  s_silentBoot = b;
}
BOOL BmGetSilentBoot() { return s_silentBoot; }

BOOL BmSetLowPowerMode(BOOL b) {
  s_lowPowerMode = b;
  return b ? TRUE : FALSE;
}
BOOL BmGetLowPowerMode() {
  BOOL bLPM = s_lowPowerMode;
  if (bLPM != TRUE && bLPM != FALSE) {
    _SysSaveAssertMsg("BmGetLowPowerMode : LPM flag (%d) corrupted. \n", bLPM);
    REQUIRE_TEXT(FALSE, "(bLPM==TRUE || bLPM==FALSE )");
    return FALSE;
  }
  return bLPM;
}
BOOL BmSetFactoryProductionMode(BOOL b) {
  s_factoryMode = b;
  SysDebugPrintf(BM_CODE, "BmSetFactoryProductionMode: Factory Production mode %s.\n",
                 b ? "Enabled" : "Disabled");
  return b ? TRUE : FALSE;
}
BOOL BmGetFactoryProductionMode() {
  BOOL bFPM = s_factoryMode;
  if (bFPM != TRUE && bFPM != FALSE) {
    _SysSaveAssertMsg("BmGetFactoryProductionMode : FPM flag (%d) corrupted. \n", bFPM);
    REQUIRE_TEXT(FALSE, "(bFPM==TRUE || bFPM==FALSE )");
    return FALSE;
  }
  SysDebugPrintf(BM_CODE, "BmGetFactoryProductionMode: Factory Production mode %s.\n",
                 bFPM ? "Enabled" : "Disabled");
  return bFPM;
}
BOOL BmGetBootMode() { return s_bootByAlarm; }
void _BmSetBootMode(BOOL bAlarmStart) { s_bootByAlarm = bAlarmStart; }
void BmSetAlarmApp(BOOL b) { s_alarmApp = b; }
BOOL BmGetAlarmApp() { return s_alarmApp; }
void BmSetFirstFlipOperation(BOOL b) { s_firstFlip = b; }
BOOL BmGetFirstFlipOperation() { return s_firstFlip; }
void OemBmSetTKTransmit(int value) { s_tkTransmit = (value == 1) ? TRUE : FALSE; }
BOOL OemBmGetTKTransmit() { return s_tkTransmit; }

namespace {
BmModemSleepVoteFn s_modemSleepVote = nullptr;
}  // namespace
void _BmSetModemSleepVote(BmModemSleepVoteFn fn) { s_modemSleepVote = fn; }

void OemBmSetAllowModemSleep(UINT32 bit, BOOL bAllow) {
  if (s_modemSleepVote != nullptr) {
    s_modemSleepVote(bAllow, bit);
    return;
  }
  BmCritical cs;
  if (bAllow)
    gBmAllowModemSleep &= ~bit;
  else
    gBmAllowModemSleep |= bit;
}

void _BmSetBootingStartTime(UINT32 secondsSince1900) { s_bootingStart = secondsSince1900; }
UINT32 _BmGetBootingStartTime() { return s_bootingStart; }

// ---- Co-processor and CPU-resource hooks --------------------------------------------------
BOOL BmIsAwakeCoProc() { return TRUE; }
BOOL BmSetAwakeCoProc() {
  BmLock lock;
  return TRUE;
}
BOOL BmSleepCoProc() {
  BmLock lock;
  return TRUE;
}
BOOL OemDevCpuRegisterForCpuResource() {
  SysDebugPrintf(BM_CODE,
                 "DevCpuRegisterForCpuResource : CLK change is not supported in this model\n");
  return TRUE;
}
BOOL OemDevCpuDeregisterForCpuResource() {
  SysDebugPrintf(BM_CODE,
                 "DevCpuDeregisterForCpuResource : CLK change is not supported in this model\n");
  return TRUE;
}

void BmLcdOn() {
  // Backlight ramp from 0 to level 8.
  for (int level = 0; level <= 8; ++level) _BmSetBrightness(level, __FILE__, __LINE__);
  _BmLcdSetStatus(BM_LCD_MAIN, TRUE);
}
void BmLcdOff() {
  _BmVibratorStop();
  _BmDisplayOff();
  _BmKeySetBacklight(FALSE);
}
