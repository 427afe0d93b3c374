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
// Written in plain C++ types (the board's BOOL is an int: 1 true, 0 false),
// so the model needs nothing of the system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- The profile's control block -------------------------------------------------------------
constexpr int BTC_FM_AF_LIST_LEN = 78;
struct tBTC_FM_AF_CB {
  uint8_t af_avail;  // an AF list has come with the station's RDS
  uint8_t af_on;
  uint16_t pi_code;
  uint8_t af_list[BTC_FM_AF_LIST_LEN];
};
static_assert(sizeof(tBTC_FM_AF_CB) == 82, "the AF information is 82 bytes");

struct tBTC_FM_CB {
  int enabled;
  int is_tuned;  // set by the first tune: the audio is routed then
  int rds_on;
  int audio_mute;
  int fm_live_update;
  uint8_t state;       // the glue's busy state: 1 idle, 2 tuning, 3 changing the RDS mode
  uint8_t fm_pending;  // bit 0 a tune waits, bit 1 an RDS mode change waits
  uint16_t pending_freq;
  uint8_t mode;  // audio mode
  uint16_t cur_freq;
  uint8_t rds_mode;
  tBTC_FM_AF_CB af_cb;
  uint8_t nb_station_found;
  uint8_t scan_mode;
  uint8_t nfe_thresh;
};
extern tBTC_FM_CB btc_fm_cb;

// The stack's configuration values the glue uses.
constexpr uint8_t BTC_FM_SCAN_STEP = 0;  // 100 kHz
constexpr uint8_t BTC_FM_SNR_THRESH = 8;
constexpr uint8_t BTC_FM_PRESCAN_QUAL = 10;
constexpr uint8_t BTC_FM_AUDIO_RSSI_THRESH = 105;

// ---- Events (the device manager's slot-14 callback) ------------------------------------------
enum tBTA_FM_EVT : uint8_t {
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
  uint8_t status;
  uint16_t freq;
  int8_t rssi;
  uint8_t snr;
  uint8_t mode;  // audio mode, scan step or de-emphasis of their events
  int rds_on;    // RDS mode event
  int af_on;     // RDS mode event
  int mute;      // mute event
};
typedef void (*tBTA_FM_CBACK)(tBTA_FM_EVT event, const tBTA_FM* data);

// RDS events of the profile and their data.
struct tBTA_FM_RDS {
  uint16_t pi_code;
  uint8_t pty;
  uint8_t flag;   // radio text: 1 when the text is complete; MS: 1 music, 0 speech
  char name[8];   // programme service or programme type name
  char text[64];  // radio text
  uint8_t af_list[BTC_FM_AF_LIST_LEN];
  uint8_t character_table;
  uint8_t ta_tp;
};
typedef void (*tBTA_FM_RDS_CBACK)(uint8_t event, const tBTA_FM_RDS* data, uint8_t app_id);

// The condition of a preset scan that looks for a programme type.
struct tBTA_FM_SCH_RDS_COND {
  uint8_t cond_type;  // 1 programme type
  uint8_t cond_val;
};
struct tBTA_FM_AF_PARAM {
  uint16_t pi_code;
  uint8_t af_list[BTC_FM_AF_LIST_LEN];
  int8_t af_thresh;
};

// ---- Profile calls ------------------------------------------------------------------------------
void BTC_FmDisable();
void BTC_FmCfgBlendMute();
void BTC_FmSetScanStep(uint8_t step);
void BTC_FmSetSNRThresh(uint8_t thresh);
void BTC_FmSetPreScanQualThresh(uint8_t quality, uint8_t a, uint8_t b, uint8_t c);
void BTC_FmTuneFreq(uint16_t freq);
void BTC_FmRouteAudio(uint8_t path, uint8_t flags);
void BTC_FmMuteAudio(int mute);
void BTC_FmEnableLiveRssi(int on);
int BTC_FmIsEnabled();
void BTC_FmSearchFreq(uint8_t mode);
void BTC_FmScanAbort();
int8_t BTC_FmGetAfThresh();
void BTA_FmReadAudioQuality(int on);
void BTA_FmRDSResetDecoder(uint8_t app_id);
void BTA_FmComboSearch(uint16_t start, uint16_t end, uint8_t rssi, uint8_t direction, uint8_t mode,
                       uint8_t scan_mode, const tBTA_FM_SCH_RDS_COND* cond);
void BTA_FmSearchFreq(uint8_t mode, uint8_t rssi, const tBTA_FM_SCH_RDS_COND* cond);
void BTA_FmSetRDSMode(int rds_on, int af_on, const tBTA_FM_AF_PARAM* af);
void BTA_FmTuneFreq(uint16_t freq);
// The stack's buffer pool (nullptr when exhausted).
void* GKI_getbuf(uint16_t size);
void GKI_freebuf(void* buffer);

// ---- The Bluetooth device manager's FM device ---------------------------------------------------
typedef void (*OemBtemNotifCback)(int ok);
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
