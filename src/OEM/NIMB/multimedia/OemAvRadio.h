// The FM radio: the radio port (the OemAv entries of the platform's AV
// radio manager: the radio's sound channel, volume, mute and output path,
// and the driver's events and RDS data turned into radio indications) and
// the FM driver glue over the Bluetooth host stack's FM profile (enabling
// and disabling the receiver, tuning, seek and automatic scan, RDS and
// alternative-frequency mode with a one-deep queue of requests that arrive
// while the chip is busy, the receiver's events and signal strength).
//
// Frequencies are in units of 10 kHz (8750 is 87.50 MHz); the band is
// 87.50 to 108.00 MHz.
//
// Concurrency: the port's entries run on the AV manager's task; the FM
// profile's events arrive on the Bluetooth task. The tune and RDS
// semaphores serialise tune and RDS mode requests; the busy state and the
// pending bits are shared between the two tasks.
//
// Relies on the AV manager's radio records and indications, the sound
// device, the FM profile and the Bluetooth device manager's FM device
// (host/hw/fmprofile), the NV items and the port's semaphore helpers.
#pragma once

#include "DevSound.h"
#include "avmgr/AvManager.h"
#include "fmprofile/FmProfile.h"

// ---- Radio port
// ----------------------------------------------------------------------------------
constexpr int AV_RADIO_CHANNEL_MAX = 99;
struct AvRadioChannelInfo {
  float Frequency;  // in the driver's 10-kHz units
  int rssi;
  UINT8 RDS[50];
};
extern AvRadioChannelInfo channelInfo[AV_RADIO_CHANNEL_MAX];
extern UINT32 channelCount;  // stations found since the last automatic scan began
extern HAvRadio hCurRadio;   // the radio that receives the driver's events, -1 none
extern HSemaphore ghAvRadioSemaRDS;
extern HSemaphore ghAvRadioSemaTune;

enum AvRadioRdsEvType : UINT32 {
  AV_RADIO_RDS_EV_TYPE_PI = 0,
  AV_RADIO_RDS_EV_TYPE_PS = 1,
  AV_RADIO_RDS_EV_TYPE_PTY = 2,
  AV_RADIO_RDS_EV_TYPE_TP_TA = 3,
  AV_RADIO_RDS_EV_TYPE_RADIO_TEXT = 4,
  AV_RADIO_RDS_EV_TYPE_RPTOR = 5,
  AV_RADIO_RDS_EV_TYPE_NONE = 6,
};
enum AvRadioRdsTpType : UINT8 {
  AV_RADIO_RDS_TP_NONE = 0,
  AV_RADIO_RDS_TP_EON = 1,
  AV_RADIO_RDS_TP_AVAIL = 2,
  AV_RADIO_RDS_TP_ACTIVE = 3,
  AV_RADIO_RDS_TP_INVALID = 4,
};
enum AvRadioRptorType : UINT8 {
  AV_RADIO_RPTOR_SI = 0,
  AV_RADIO_RPTOR_SO = 1,
  AV_RADIO_RPTOR_LS2 = 2,
  AV_RADIO_RPTOR_UNKNOWN = 3,
};
// The parameter of AV_RADIO_STATE_GET_RDS_DATA (the manager frees it).
struct AvRadioRdsInfo {
  AvRadioRdsEvType rdsEvType;
  int pi;
  char ps[8];
  char pty[8];
  char radioText[64];
  AvRadioRdsTpType rdsTpType;
  AvRadioRptorType charactertable;
};
static_assert(sizeof(AvRadioRdsInfo) == 92, "the RDS record is 92 bytes");

struct AvRadioOption {
  BOOL bRdsOn;
  BOOL bAFOn;
};

// The driver's events to the port.
enum BT_FM_EVT : UINT8 {
  BT_FM_ENABLE_EVT = 0,
  BT_FM_DISABLE_EVT = 1,
  BT_FM_TUNE_EVT = 2,
  BT_FM_SEARCH_EVT = 3,
  BT_FM_SEARCH_CMPL_EVT = 4,
  BT_FM_AF_JMP_EVT = 5,
};
enum BT_FM_RDS_EVT : UINT8 {
  BT_RDS_PI_EVT = 1,
  BT_RDS_PTY_EVT = 2,
  BT_RDS_TP_EVT = 3,
  BT_RDS_PS_EVT = 7,
  BT_RDS_RT_EVT = 9,
  BT_RDS_RPTOR_EVT = 16,
};
struct FM_RDS_Info {
  const char* pdata;  // text
  UINT32 pdata1, pdata2, pdata3;
  UINT16 pi_code;
  UINT8 character_table;
  UINT8 ta_tp;
};
typedef void (*OemFmRadioCb)(UINT8 event, UINT16 frequency, UINT8 status, INT8 rssi);
typedef void (*OemFmRadioRdsCb)(UINT8 event, FM_RDS_Info info);

BOOL OemAvCreateRadio(HAvRadio hRadio);
BOOL OemAvStartRadio(HAvRadio hRadio, UINT16 frequency);
BOOL OemAvStopRadio(HAvRadio hRadio);
BOOL OemAvPauseRadio(HAvRadio hRadio);
BOOL OemAvResumeRadio(HAvRadio hRadio);
BOOL OemAvDeleteRadio(HAvRadio hRadio);
BOOL OemAvTuneRadio(HAvRadio hRadio, UINT16 frequency);
BOOL OemAvSeekRadio(HAvRadio hRadio, UINT8 direction, AvRadioChannelInfo* info);
BOOL OemAvAutoSeekRadio(HAvRadio hRadio, AvRadioChannelInfo* info);
BOOL OemAvStopAutoSeekRadio(HAvRadio hRadio);
BOOL OemAvSetVolumeLevelRadio(HAvRadio hRadio, AvAudioVolume volume);
INT32 OemAvGetVolumeLevelRadio(HAvRadio hRadio);
BOOL OemAvSetMuteRadio(HAvRadio hRadio, BOOL mute);
BOOL OemAvGetMuteRadio(HAvRadio hRadio);
BOOL OemAvSetRadioSoundPath(HAvRadio hRadio, SndOutDevPath path);
BOOL OemAvSetRadioOption(HAvRadio hRadio, AvRadioOption option);
BOOL OemAvSetRadioScanSetp(HAvRadio hRadio, UINT32 scanStep);
UINT16 OemAvGetRadioRssi(HAvRadio hRadio);
UINT16 read_MCC_code_byOEMlayer();
void __OemAvRadioCallBack(UINT8 event, UINT16 frequency, UINT8 status, INT8 rssi);
void __OemAvRadioRdsCallBack(UINT8 event, FM_RDS_Info info);

// ---- FM driver glue
// ------------------------------------------------------------------------------
enum DRV_FM_DBG_CMD : UINT8 {
  DRV_FM_NONE = 0,
  DRV_FM_ENABLE = 1,
  DRV_FM_DISABLE = 2,
  DRV_FM_TUNE = 3,
  DRV_FM_SEARCH = 4,
  DRV_FM_AUTOSEEK = 5,
  DRV_FM_STOPSEARCH = 6,
  DRV_FM_STOPAUTOSEEK = 7,
  DRV_FM_SCANSTEP = 8,
  DRV_FM_RDSCHG = 9,
  DRV_FM_EVENT_TOP = 10,
  DRV_FM_EVENT_BOTTOM = 11,
  DRV_FM_BT_ENABLE = 12,
  DRV_FM_BT_DISABLE = 13,
};
constexpr UINT8 DRV_FM_EVENT_NONE = 255;
constexpr UINT8 DRV_FM_EVENT_QUEUED = 238;  // the chip was busy: the request waits
struct DrvFmRadioDbgEntry {
  UINT32 tick;
  DRV_FM_DBG_CMD cmd;
  UINT8 event;
};
constexpr int DRV_FM_DBG_MAX = 50;
extern DrvFmRadioDbgEntry gDrvFmRadioDbg[DRV_FM_DBG_MAX];
extern UINT8 RSSI;
extern UINT8 tSNR;
extern BOOL bRSSI_Mode;
extern BOOL bFM_ON;
extern BOOL gbIsPaused;
extern BOOL bSearching;
extern UINT8 gFM_AutoSearchPTYType;  // programme type an automatic scan looks for, 0 none
extern UINT16 guiPiInfo;
extern char gszUiPsData[9];
extern char gszUiRtData[65];
extern char gszUiPtyData[9];   // last programme type name (types up to 30)
extern char gszUiPtynData[9];  // last programme type name the station gives itself

void OemRadio_cb_func_register(OemFmRadioCb fm, OemFmRadioRdsCb rds);
UINT8* DrvFmRadioCbFuncRegister(OemFmRadioCb fm, OemFmRadioRdsCb rds);
void OemRadio_Enable();
void OemRadio_Disable();
void OemRadio_Pause();
void OemRadio_TuneFreq(UINT16 frequency);
void OemRadio_Search(UINT8 direction);
void OemRadio_Autoseek();
void OemRadio_rds_search(UINT8 scanMode, const tBTA_FM_SCH_RDS_COND* cond);
void OemRadio_StopAutoseek();
void OemRadio_Set_RDS_mode(UINT8 mode);
void OemRadio_Set_RDS_mode_Internal(UINT8 mode);
void OemRadio_handle_pending_evt();
void OemRadio_set_audio_quality(BOOL on);
void OemFmRadioSetMute(UINT8 mute);
UINT8 OemRadio_Get_RSSI();
BOOL OemRadio_is_enabled();
BOOL OemRadio_is_audio_quality_on();
BOOL OemRadio_is_rds_on();
BOOL OemRadio_is_fm_audio_muted();
void OemRadio_InitRdsInfo();
void OemRadio_clear_af_info();
void DrvFmRadioBtEnable();
void DrvFmRadioBtDisable();
void DrvFmRadioInternalPath(UINT8 path);
void DrvFmRadioDebugHistory(DRV_FM_DBG_CMD cmd, UINT8 event);
void DrvFmRadioBtStatus();
void FmRadioTest();
// The FM profile's events and RDS events.
void OemFmRadioEventCb(tBTA_FM_EVT event, const tBTA_FM* data);
void OemRadio_rds_cback(UINT8 event, const tBTA_FM_RDS* data, UINT8 appId);

// ---- Factory test mode
// ---------------------------------------------------------------------------
// The test commands drive the receiver without the port: the test mode's
// own event callback answers the enabling sequence and the tune by setting
// bTestRadioEnable and bTestRadioTune; bTestRadioEnable returns to 0 when
// the receiver has been disabled.
extern UINT8 bTestRadioEnable;
extern UINT8 bTestRadioTune;
extern BOOL bRadioTestMode;        // the test-mode enabling runs
extern tBTA_FM gTestRadioAudData;  // the last audio-data event, for the test commands
// The longest wait, in ticks, for each answer of the receiver.
constexpr UINT32 TESTMODE_RADIO_WAIT_TICKS = 3 * 1024;
// pwr 1: the receiver on in test mode, tuned to frequency (in 100-kHz
// units, 875 to 1080), its line input routed to the loudspeaker (soundpath
// not 0) or the headset at volume (0 to 14); any other pwr: the FM path
// closed and the receiver off. FALSE for a frequency outside the band
// (nothing is switched) or when the receiver did not answer in time.
BOOL Testmode_OemRadio_Start(UINT8 pwr, UINT8 soundpath, UINT16 frequencey, UINT8 volume);
void Testmode_OemRadio_Enable();
void Testmode_OemRadio_TuneFreq(UINT16 freq);  // 10-kHz units, the busy state bypassed
void Testmode_OemRadio_cback(tBTA_FM_EVT event, const tBTA_FM* data);
