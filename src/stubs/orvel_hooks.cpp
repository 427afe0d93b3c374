// The kit-side board hooks of the start-up glue (orvel_hooks.h).
//
// Relies on the chip kit, the driver kit, the host board, the driver
// settings file, the boot manager's vote word and the OS layer.
#include "orvel_hooks.h"

#include "BootMgr.h"
#include "DriverNV.h"
#include "OsAL.h"
#include "OsALInternal.h"
#include "board/BoardGpio.h"
#include "board/BoardRtc.h"
#include "chipkit/ChipKit.h"
#include "drvkit/BootKit.h"
#include "drvkit/DrvKit.h"
#include "rfcal_factory.h"
#include "simmodem/MsApi.h"

// Configures the board through register writes and driver-kit calls at start-up, on a change of
// communication mode and on the way into low power. The functions are separate entry points joined
// by a few status bytes and the vote word gBmAllowModemSleep. Both the sleep vote and
// ForceToLowPower write BootStatus, and is_Factory_Mode overrides the AT channel that Set_CommMode
// has just chosen. SYS_ClientRun replaces the 255 in sleep_orvel_id with an allocated id, which
// later votes pass to the sleep manager.
UINT8 DMA_enable_flag = 0;
UINT8 BootingStartStatus = 0;
UINT8 sleep_orvel_id = 255;
UINT8 BootStatus = 1;
UINT8 is_Factory_Mode = 0;

namespace {

UINT32 gVideoDecodeCalls = 0;
// The baseband's logging id of the modem up and down lines.
constexpr UINT16 kModemLogId = 269;

// Bits outside the mask go back as they were read, so the GPIO set-up can change one line without
// knowing the rest of the register.
void SetBits(UINT32 reg, UINT32 bits) { BoardRegWrite32(reg, BoardRegRead32(reg) | bits); }
void ClearBits(UINT32 reg, UINT32 bits) { BoardRegWrite32(reg, BoardRegRead32(reg) & ~bits); }

}  // namespace

void Set_CommMode(UINT8 mode) {
  switch (mode) {
    case 0:
      ATC_ConfigSerialDevForATC(0);
      LOGIO_SelectLogIO(9);
      // The range takes in kModemLogId (269), so mode 0 also switches off the id of the modem up
      // and down lines.
      Log_EnableRange(0, 511, false);
      break;
    case 1:
      ATC_ConfigSerialDevForATC(8);
      LOGIO_SelectLogIO(0);
      Log_EnableRange(0, 511, true);
      break;
    case 2:
      ATC_ConfigSerialDevForATC(4);
      LOGIO_SelectLogIO(4);
      Log_EnableRange(0, 511, true);
      break;
    default:
      ATC_ConfigSerialDevForATC(0);
      LOGIO_SelectLogIO(9);
      break;
  }
  // Comes after the switch so that it wins over every mode, but only for AT. Mode 2 in factory
  // mode ends with AT on 8, logs on 4 and the ids enabled.
  if (is_Factory_Mode == 1) ATC_ConfigSerialDevForATC(8);
}

void Load_CommMode() {}

// A setting other than 0 or 1 leaves the port's speed alone.
void CORVANE_UART_INIT() {
  if (uart_baud_rate == 0)
    UART_SetBaudRate(0, 6);
  else if (uart_baud_rate == 1)
    UART_SetBaudRate(0, 10);
}

// Deep sleep is enabled only when the last holder lets go. With boot and app both holding (word
// 3), an allow from boot leaves 2 and the modem stays awake; an allow from app then gives 0 and
// enables it.
void QlOemAllowModemSleep(BOOL bAllow, UINT32 requester) {
  OsCriticalSection cs = 0;
  OsEnterCriticalSection(&cs);
  if (requester == SLEEP_REQ_BOOT) BootStatus = bAllow ? 0 : 1;
  if (bAllow) {
    // An allow while nobody holds the modem awake changes neither the timer nor the sleep manager.
    if (gBmAllowModemSleep != 0) {
      gBmAllowModemSleep &= ~requester;
      if (gBmAllowModemSleep == 0) {
        if (requester != SLEEP_REQ_BOOT) OemOsDisableSoftTimer();
        SLEEP_EnableDeepSleep(sleep_orvel_id);
      }
    }
  } else {
    // Holds are bits, not counts: two holds by one requester are undone by a single allow.
    gBmAllowModemSleep |= requester;
    if (requester != SLEEP_REQ_BOOT) OemOsEnableSoftTimer();
    SLEEP_DisableDeepSleep(sleep_orvel_id);
  }
  OsLeaveCriticalSection(&cs);
}

void CORVANE_RTC_INIT() {
  // Zeroed so that a read which fills in nothing counts as year 0 and leads to the reset.
  BoardRtcTime now{};
  BoardRtcGetTime(&now);
  if (now.year >= 1980) return;
  // A clock that lost its power: 1980-01-01 00:00:00, a Tuesday (week day 6
  // in the kit's numbering).
  BoardRtcSetTime(BoardRtcTime{1980, 1, 1, 0, 0, 0});
}

void SetToGpioLowPower() {
  static const struct {
    UINT32 reg, value;
  } kLowPower[] = {
      {IOTR0_REG, 0xA0006000u},   {IOTR1_REG, 0x9522A618u},   {IOTR2_REG, 0x22000A80u},
      {IOTR3_REG, 0x2200u},       {GPOR0_REG, 0x01100000u},   {GPOR1_REG, 0},
      {GPIPS0_REG, 0x333D7F80u},  {GPIPS1_REG, 0x01A6A000u},  {GPIPEN0_REG, 0x8FC0CF4Fu},
      {GPIPEN1_REG, 0xFEDFDFFFu}, {GPIPUD1_REG, 0xFEDFDFFFu}, {GPIPUD0_REG, 0x4F4Fu}};
  // These are whole-register writes, so bits set earlier by MS_GPIOStartupInit do not survive
  // unless the table has them too.
  for (const auto& r : kLowPower) BoardRegWrite32(r.reg, r.value);
}

void MS_GPIOStartupInit() {
  SetBits(IOCR0_REG, 1u << 4);
  SetBits(IOTR2_REG, 1u << 11);
  SetBits(SPCR_REG, 3u);
  auto outputLow = [](int line) { ClearBits(GPOR0_REG, 1u << line); };
  outputLow(19);
  outputLow(23);
  ClearBits(GPIPEN1_REG, 1u << 2);
  ClearBits(GPIPUD1_REG, 1u << 2);
  for (int line : {14, 16, 17, 22, 26, 28, 31}) outputLow(line);
  // Of the seven lines just cleared in GPOR0, only these four lose their GPIPEN0 bit as well; 14,
  // 16 and 17 keep theirs.
  ClearBits(GPIPEN0_REG, (1u << 22) | (1u << 26) | (1u << 28) | (1u << 31));
  for (int line : {27, 29, 30}) outputLow(line);
  SetBits(GPOR0_REG, 1u << 20);
}

void BOemShutDown() { PMU_ClientPowerDown(); }

void BOemPowerOff() {
  SERIAL_Trace("BOemPowerOff\r\n");
  SYS_ProcessPowerDownReq();
}

void ForceToLowPower() {
  // The acknowledge goes out before anything is switched off.
  if (is_CorvaneAck) CAL_PortWrite("SLEEP:CAL ACK \n\r");
  at_sleep = 1;
  BootStatus = 0;
  LCD_DRV_SetBacklight(0);
  LCD_DRV_Sleep();
  TSP_SetCalibrationState();
  OSTASK_Sleep(50);
  TSP_Sleep();
  BT_SetRegulatorControl(1);
  // The regulator stays on for 200 ticks before it is switched off; with the earlier wait, the
  // caller is blocked for at least 250 ticks.
  OSTASK_Sleep(200);
  BT_SetRegulatorControl(0);
  GPIO_ConfigOutput(0);
}

void fastboot() {
  UINT32 mode = BoardRegRead32(PUMR_REG);
  if (mode == 2 || mode == 5) return;
  LCD_DRV_Init();
}

void cal_fastboot() { LCD_DRV_Init(); }

UINT32 MEDIA_Decode_Video() { return ++gVideoDecodeCalls; }
BOOL SdOemUsbIsMscModeEnabled() { return FALSE; }

BOOL CheckIsCalling() { return FALSE; }
void MSG_VT_PutToModem() {}
void MSG_VT_GetFromModem() {}
void VT_TimerHdr() {}
UINT32 GetVTStartId() { return 0; }
void SetVTStartId(UINT32) {}
void SYS_ClientCallAtRadioOn() {}
BOOL SYS_UARTShutdownAllowed() { return FALSE; }
int NvSettingsReadReq() { return 0; }
void NvSettingsModifyReq() {}
int MmsSetupReadReq() { return 0; }
void MmsSetupModifyReq() {}
void WapSetupReadReq() {}
void WapSetupModifyReq() {}
int EmailSetupReadReq() { return 0; }
void EmailSetupModifyReq() {}
int SmsSetupReadReq() { return 0; }
void SmsSetupModifyReq() {}
void MpSetupReadReq() {}
void MpSetupModifyReq() {}
void BookmarkReadReq() {}
void BookmarkModifyReq() {}
void BookmarkResetReq() {}
void SdOemUsbDefaultModeFromMsc() {}
void SdOemUsbMMCDriverUpdate() {}
void SOUND_DRV_ForceSoundVolume() {}
void SOUND_DRV_PwrCtrlAllocID() {}
void Phrase_SetVolume() {}
void HxMp3EndReq() {}
void MVMp3Init() {}
void MVMp3End() {}
void MVMP3GetTime() {}
BOOL CC_MuteDTMFTone() { return FALSE; }
BOOL SYSINFO_CallModeInfo() { return TRUE; }
BOOL SYSINFO_CallConnectModeInfo() { return TRUE; }
// Only the low byte counts: a call mode of 0x100 would be returned as 0.
UINT8 SYSINFO_IsCallMode() { return (UINT8)(_GetCallMode() & 0xFF); }
void SYS_ModemUp() { Log_DebugPrintf(kModemLogId, "SYS_ModemUp:Modem UP"); }
void SYS_ModemDown() { Log_DebugPrintf(kModemLogId, "SYS_ModemDown:Modem Down"); }
