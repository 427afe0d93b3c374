// Board hooks of the platform start-up glue that the baseband and the
// board's drivers call at fixed points, as far as they reach only the chip
// kit: the AT and log channel selection, the deep-sleep vote, the real-time
// clock check, the debug UART speed, the GPIO set-ups, the power-off calls,
// and the empty hooks this handset does not use.
//
// The deep-sleep vote keeps the set of requester bits that hold the modem
// awake in the boot manager's gBmAllowModemSleep (one word for the boot
// manager's own holds and the board's votes); its read-modify-write and the
// sleep call that follows run inside one critical section, so votes from
// different tasks do not interleave.
//
// Relies on the chip kit, the driver kit (AT/log routing, sleep manager,
// UART, power), the host board (RTC, GPIO registers), the driver settings
// file, the boot manager's vote word and the OS layer's soft timer.
#pragma once

#include "SysBase.h"

extern UINT8 DMA_enable_flag;
extern UINT8 BootingStartStatus;
extern UINT8 sleep_orvel_id;  // 255 until allocated
extern UINT8 BootStatus;
extern UINT8 is_Factory_Mode;  // the factory status word (1 in factory mode)

// Requester bits of the deep-sleep vote.
constexpr UINT32 SLEEP_REQ_BOOT = 1;
constexpr UINT32 SLEEP_REQ_APP = 2;
constexpr UINT32 SLEEP_REQ_PSM = 8;
constexpr UINT32 SLEEP_REQ_VIBRATOR = 128;

// AT device, log device and logging ids per communication mode (0, 1, 2;
// any other value: AT 0, log 9, ids unchanged); factory mode forces AT 8.
void Set_CommMode(UINT8 mode);
void Load_CommMode();
void CORVANE_UART_INIT();
void QlOemAllowModemSleep(BOOL bAllow, UINT32 requester);
void CORVANE_RTC_INIT();
void SetToGpioLowPower();
void MS_GPIOStartupInit();
void BOemShutDown();
void BOemPowerOff();
// The factory sleep-current state: the calibration station's acknowledge,
// the AT interpreter's sleep flag, LCD and touch screen asleep, the
// Bluetooth regulator pulsed, the GPIO outputs released.
void ForceToLowPower();
// The LCD driver's start unless the power-up mode (PUMR_REG) is 2 or 5.
void fastboot();
void cal_fastboot();
UINT32 MEDIA_Decode_Video();
BOOL SdOemUsbIsMscModeEnabled();

// The board's GPIO configuration registers.
constexpr UINT32 IOCR0_REG = 0x088CE100u;
constexpr UINT32 IOTR0_REG = 0x088CE110u;
constexpr UINT32 IOTR1_REG = 0x088CE114u;
constexpr UINT32 IOTR2_REG = 0x088CE118u;
constexpr UINT32 IOTR3_REG = 0x088CE11Cu;
constexpr UINT32 GPOR0_REG = 0x088CE000u;
constexpr UINT32 GPOR1_REG = 0x088CE004u;
constexpr UINT32 GPIPS0_REG = 0x088CE040u;
constexpr UINT32 GPIPS1_REG = 0x088CE044u;
constexpr UINT32 GPIPEN0_REG = 0x088CE050u;
constexpr UINT32 GPIPEN1_REG = 0x088CE054u;
constexpr UINT32 GPIPUD0_REG = 0x088CE060u;
constexpr UINT32 GPIPUD1_REG = 0x088CE064u;
constexpr UINT32 SPCR_REG = 0x088CE200u;  // serial-port block
constexpr UINT32 PUMR_REG = 0x08810010u;  // the power-up mode of the last start

// Hooks that return at once (with the constant shown where there is one).
BOOL CheckIsCalling();  // FALSE
void MSG_VT_PutToModem();
void MSG_VT_GetFromModem();
void VT_TimerHdr();
UINT32 GetVTStartId();
void SetVTStartId(UINT32 id);
void SYS_ClientCallAtRadioOn();
BOOL SYS_UARTShutdownAllowed();  // FALSE
int NvSettingsReadReq();         // 0
void NvSettingsModifyReq();
int MmsSetupReadReq();  // 0
void MmsSetupModifyReq();
void WapSetupReadReq();
void WapSetupModifyReq();
int EmailSetupReadReq();  // 0
void EmailSetupModifyReq();
int SmsSetupReadReq();  // 0
void SmsSetupModifyReq();
void MpSetupReadReq();
void MpSetupModifyReq();
void BookmarkReadReq();
void BookmarkModifyReq();
void BookmarkResetReq();
void SdOemUsbDefaultModeFromMsc();
void SdOemUsbMMCDriverUpdate();
void SOUND_DRV_ForceSoundVolume();
void SOUND_DRV_PwrCtrlAllocID();
void Phrase_SetVolume();
void HxMp3EndReq();
void MVMp3Init();
void MVMp3End();
void MVMP3GetTime();
BOOL CC_MuteDTMFTone();              // FALSE
BOOL SYSINFO_CallModeInfo();         // TRUE
BOOL SYSINFO_CallConnectModeInfo();  // TRUE
UINT8 SYSINFO_IsCallMode();          // the baseband's in-call flag
void SYS_ModemUp();                  // logs "SYS_ModemUp:Modem UP"
void SYS_ModemDown();                // logs "SYS_ModemDown:Modem Down"
