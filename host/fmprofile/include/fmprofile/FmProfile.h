// Host layer of the Bluetooth host stack's FM profile (the BTA_Fm and
// BTC_Fm calls, its control block and its buffer pool) and of the
// Bluetooth device manager's FM device calls, as the handset's FM driver
// glue calls them.
//
// Every call is appended with its arguments to one trace, e.g.
// "BTC_FmTuneFreq(9950)", "BTA_FmComboSearch(8750, 10800, 105, 128)", so
// a test sees them in order. The profile's events are not made here: a
// test (standing for the Bluetooth task) hands them to the callback the
// glue registered in the device manager's slot 14 with FmProfileDeliver.
// Results are the documented defaults or what a test set.
//
// Relies on the system base's types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SysBase.h"

// ---- The profile's control block -------------------------------------------------------------
constexpr int BTC_FM_AF_LIST_LEN = 78;
struct tBTC_FM_AF_CB {
  UINT8 af_avail;  // an AF list has come with the station's RDS
  UINT8 af_on;
  UINT16 pi_code;
  UINT8 af_list[BTC_FM_AF_LIST_LEN];
};
static_assert(sizeof(tBTC_FM_AF_CB) == 82, "the AF information is 82 bytes");

struct tBTC_FM_CB {
  BOOL enabled;
  BOOL is_tuned;  // set by the first tune: the audio is routed then
  BOOL rds_on;
  BOOL audio_mute;
  BOOL fm_live_update;
  UINT8 state;       // the glue's busy state: 1 idle, 2 tuning, 3 changing the RDS mode
  UINT8 fm_pending;  // bit 0 a tune waits, bit 1 an RDS mode change waits
  UINT16 pending_freq;
  UINT8 mode;  // audio mode
  UINT16 cur_freq;
  UINT8 rds_mode;
  tBTC_FM_AF_CB af_cb;
  UINT8 nb_station_found;
  UINT8 scan_mode;
  UINT8 nfe_thresh;
};
extern tBTC_FM_CB btc_fm_cb;

// The stack's configuration values the glue uses.
constexpr UINT8 BTC_FM_SCAN_STEP = 0;  // 100 kHz
constexpr UINT8 BTC_FM_SNR_THRESH = 8;
constexpr UINT8 BTC_FM_PRESCAN_QUAL = 10;
constexpr UINT8 BTC_FM_AUDIO_RSSI_THRESH = 105;

// ---- Events (the device manager's slot-14 callback) ------------------------------------------
enum tBTA_FM_EVT : UINT8 {
  BTA_FM_ENABLE_EVT = 0,
  BTA_FM_DISABLE_EVT = 1,
  BTA_FM_TUNE_EVT = 2,
  BTA_FM_SEARCH_EVT = 3,
  BTA_FM_SEARCH_CMPL_EVT = 4,
  BTA_FM_AF_JMP_EVT = 5,
  BTA_FM_AUDIO_MODE_EVT = 6,
  BTA_FM_AUD_DATA_EVT = 7,
  BTA_FM_AUD_PATH_EVT = 8,
  BTA_FM_RDS_UPD_EVT = 9,
  BTA_FM_RDS_MODE_EVT = 10,
  BTA_FM_SET_DEEMPH_EVT = 11,
  BTA_FM_MUTE_AUD_EVT = 12,
  BTA_FM_SCAN_STEP_EVT = 13,
  BTA_FM_NFL_EVT = 15,
  BTA_FM_CFG_BLEND_MUTE_EVT = 17,
};
// One event's values (the fields an event does not carry stay 0).
struct tBTA_FM {
  UINT8 status;
  UINT16 freq;
  INT8 rssi;
  UINT8 snr;
  UINT8 mode;   // audio mode, scan step or de-emphasis of their events
  BOOL rds_on;  // RDS mode event
  BOOL af_on;   // RDS mode event
  BOOL mute;    // mute event
};
typedef void (*tBTA_FM_CBACK)(tBTA_FM_EVT event, const tBTA_FM* data);

// RDS events of the profile and their data.
struct tBTA_FM_RDS {
  UINT16 pi_code;
  UINT8 pty;
  UINT8 flag;     // radio text: 1 when the text is complete
  char name[8];   // programme service or programme type name
  char text[64];  // radio text
  UINT8 af_list[BTC_FM_AF_LIST_LEN];
  UINT8 character_table;
  UINT8 ta_tp;
};
typedef void (*tBTA_FM_RDS_CBACK)(UINT8 event, const tBTA_FM_RDS* data, UINT8 app_id);

// The condition of a preset scan that looks for a programme type.
struct tBTA_FM_SCH_RDS_COND {
  UINT8 cond_type;  // 1 programme type
  UINT8 cond_val;
};
struct tBTA_FM_AF_PARAM {
  UINT16 pi_code;
  UINT8 af_list[BTC_FM_AF_LIST_LEN];
  INT8 af_thresh;
};

// ---- Profile calls ------------------------------------------------------------------------------
void BTC_FmDisable();
void BTC_FmCfgBlendMute();
void BTC_FmSetScanStep(UINT8 step);
void BTC_FmSetSNRThresh(UINT8 thresh);
void BTC_FmSetPreScanQualThresh(UINT8 quality, UINT8 a, UINT8 b, UINT8 c);
void BTC_FmTuneFreq(UINT16 freq);
void BTC_FmRouteAudio(UINT8 path, UINT8 flags);
void BTC_FmMuteAudio(BOOL mute);
void BTC_FmEnableLiveRssi(BOOL on);
BOOL BTC_FmIsEnabled();
void BTC_FmSearchFreq(UINT8 mode);
void BTC_FmScanAbort();
INT8 BTC_FmGetAfThresh();
void BTA_FmReadAudioQuality(BOOL on);
void BTA_FmRDSResetDecoder(UINT8 app_id);
void BTA_FmComboSearch(UINT16 start, UINT16 end, UINT8 rssi, UINT8 direction, UINT8 mode,
                       UINT8 scan_mode, const tBTA_FM_SCH_RDS_COND* cond);
void BTA_FmSearchFreq(UINT8 mode, UINT8 rssi, const tBTA_FM_SCH_RDS_COND* cond);
void BTA_FmSetRDSMode(BOOL rds_on, BOOL af_on, const tBTA_FM_AF_PARAM* af);
void BTA_FmTuneFreq(UINT16 freq);
// The stack's buffer pool (NULL when exhausted).
void* GKI_getbuf(UINT16 size);
void GKI_freebuf(void* buffer);

// ---- The Bluetooth device manager's FM device ---------------------------------------------------
typedef void (*OemBtemNotifCback)(BOOL ok);
// Enables or disables the FM part of the chip; the notification (when
// given) runs before the call returns.
void OemFmRadioEnableDevice(OemBtemNotifCback notify);
void OemFmRadioDisableDevice(OemBtemNotifCback notify);
constexpr int OEM_BTEM_FM_SLOT = 14;
void OemBluetoothBtemCbFuncRegister(int slot, tBTA_FM_CBACK callback);
void OemBluetoothBtemCbFuncDeregister(int slot);

// ---- Test side
// ----------------------------------------------------------------------------------- Hands an
// event to the slot-14 callback; false when none is registered.
bool FmProfileDeliver(tBTA_FM_EVT event, const tBTA_FM& data);
std::vector<std::string> FmProfileCalls(size_t from = 0);
size_t FmProfileMark();
void FmProfileSetBufferPoolEmpty(bool empty);
// Forgets the trace, the control block, the callback and the settings.
void FmProfileReset();
