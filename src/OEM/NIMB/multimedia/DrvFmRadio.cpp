// The FM driver glue (OemAvRadio.h): the receiver's enabling sequence,
// tune and RDS mode requests with their one-deep queue, seek and automatic
// scan, the FM profile's events and RDS events, signal strength, the debug
// history, and the factory test mode of the test commands.
//
// Relies on the FM profile and the Bluetooth device manager's FM device
// (host/hw/fmprofile), the port's semaphores, the OS layer's sleep and the
// audio manager's FM path and volume.
#include <cstring>

#include "GL_Record.h"
#include "OemAvPlayer.h"
#include "OemAvRadio.h"
#include "TimeMgr.h"
#include "haud_api.h"
#include "haud_gain.h"

DrvFmRadioDbgEntry gDrvFmRadioDbg[DRV_FM_DBG_MAX];
UINT8 RSSI = 0;
UINT8 tSNR = 0;
BOOL bRSSI_Mode = FALSE;
BOOL bFM_ON = FALSE;
BOOL gbIsPaused = FALSE;
BOOL bSearching = FALSE;
UINT8 gFM_AutoSearchPTYType = 0;
UINT16 guiPiInfo = 0;
char gszUiPsData[9];
char gszUiRtData[65];
char gszUiPtyData[9];
char gszUiPtynData[9];
UINT8 bTestRadioEnable = 0;
UINT8 bTestRadioTune = 0;
BOOL bRadioTestMode = FALSE;
tBTA_FM gTestRadioAudData{};

namespace {

constexpr UINT8 kStateIdle = 1, kStateTuning = 2, kStateRdsChange = 3;
constexpr UINT8 kPendingTune = 0x01, kPendingRds = 0x02;
constexpr UINT16 kBandLow = 8750, kBandHigh = 10800, kStep = 10;
constexpr UINT8 kScanUp = 0x80, kScanDown = 0x00;
constexpr UINT8 kSearchBusy = 10;  // a search completion while the receiver was busy

// An FM-radio recording held by a seek, so that the search's sweep is not
// recorded; the completion of the search lets it go on.
BOOL gbFmRecordHeld = FALSE;

OemFmRadioCb _gFmRadioCb = nullptr;
OemFmRadioRdsCb gFmRadioRdsCb = nullptr;
int gDbgIndex = -1;

void Report(UINT8 event, UINT16 frequency = 0, UINT8 status = 0, INT8 rssi = 0) {
  if (_gFmRadioCb != nullptr) _gFmRadioCb(event, frequency, status, rssi);
}

void ReportRds(UINT8 event, const FM_RDS_Info& info) {
  if (gFmRadioRdsCb != nullptr) gFmRadioRdsCb(event, info);
}

void ClearRdsDecoderState() { OemRadio_InitRdsInfo(); }

void DrvFmBtemEnableDeviceNotifCback(BOOL) {
  OemBluetoothBtemCbFuncRegister(OEM_BTEM_FM_SLOT, OemFmRadioEventCb);
}
void DrvFmBtemDisableDeviceNotifCback(BOOL) { OemBluetoothBtemCbFuncDeregister(OEM_BTEM_FM_SLOT); }

// Takes a semaphore the port created; without one the request goes on
// unserialised.
struct Hold {
  HSemaphore* sema;
  bool held;
  explicit Hold(HSemaphore* s)
      : sema(s), held(*s != INVALID_HOBJ && OemAvSemaAcquire(s, ULONG(-1))) {}
  ~Hold() {
    if (held) OemAvSemaRelease(sema);
  }
};

// The first step of the enabling sequence: the receiver is on, not yet
// tuned; its stereo blend and soft mute are configured next.
void ReceiverOn() {
  btc_fm_cb.enabled = TRUE;
  btc_fm_cb.is_tuned = FALSE;
  BTC_FmCfgBlendMute();
}

void FirstTuneRouting() {
  if (btc_fm_cb.is_tuned) return;
  BTC_FmRouteAudio(1, 0);
  OSTASK_Sleep(50);
}

// ---- Factory test mode
constexpr UINT16 kTestBandLow = kBandLow / 10, kTestBandHigh = kBandHigh / 10;
constexpr UINT32 kHaudFmRadio = 25;  // the audio manager's FM radio sound type
constexpr UINT32 kOutLoudspeaker = 1, kOutHeadset = 4;

void TestNoIndication(UINT8, UINT16, UINT8, INT8) {}
void TestEnableNotif(BOOL) {
  OemBluetoothBtemCbFuncRegister(OEM_BTEM_FM_SLOT, Testmode_OemRadio_cback);
}

// Sleeps a tick at a time until flag equals want; false when the receiver
// has not answered within the bound.
bool WaitFlag(const UINT8& flag, UINT8 want, const char* pollLog) {
  for (UINT32 t = 0; flag != want; ++t) {
    if (t == TESTMODE_RADIO_WAIT_TICKS) {
      SysDebugPrintf(AV_CODE, "[FM RADIO] no answer of the receiver after %u ticks", unsigned(t));
      return false;
    }
    if (pollLog != nullptr) SysDebugPrintf(AV_CODE, pollLog, flag);
    OSTASK_Sleep(1);
  }
  return true;
}

}  // namespace

void DrvFmRadioDebugHistory(DRV_FM_DBG_CMD cmd, UINT8 event) {
  gDbgIndex = (gDbgIndex + 1) % DRV_FM_DBG_MAX;
  gDrvFmRadioDbg[gDbgIndex] = {UINT32(TmGetElapsedTime()), cmd, event};
}

void OemRadio_cb_func_register(OemFmRadioCb fm, OemFmRadioRdsCb rds) {
  _gFmRadioCb = fm;
  gFmRadioRdsCb = rds;
}

UINT8* DrvFmRadioCbFuncRegister(OemFmRadioCb fm, OemFmRadioRdsCb rds) {
  OemRadio_cb_func_register(fm, rds);
  return &RSSI;
}

void OemRadio_Enable() {
  DrvFmRadioDebugHistory(DRV_FM_ENABLE, DRV_FM_EVENT_NONE);
  OemFmRadioEnableDevice(DrvFmBtemEnableDeviceNotifCback);
}

void OemRadio_Disable() {
  OemFmRadioSetMute(1);
  if (bRSSI_Mode) {
    BTA_FmReadAudioQuality(FALSE);
    bRSSI_Mode = FALSE;
    RSSI = 0;
    OSTASK_Sleep(10);
  }
  DrvFmRadioDebugHistory(DRV_FM_DISABLE, DRV_FM_EVENT_NONE);
  BTC_FmDisable();
}

void OemRadio_Pause() {
  gbIsPaused = TRUE;
  OemRadio_Disable();
}

void OemRadio_TuneFreq(UINT16 frequency) {
  Hold hold(&ghAvRadioSemaTune);
  if (btc_fm_cb.state == kStateIdle) {
    btc_fm_cb.fm_pending &= UINT8(~kPendingTune);
    btc_fm_cb.state = kStateTuning;
    DrvFmRadioDebugHistory(DRV_FM_TUNE, DRV_FM_EVENT_NONE);
    BTC_FmTuneFreq(frequency);
    return;
  }
  SysDebugPrintf(AV_CODE, "OemRadio_TuneFreq busy delay request for freq %d", frequency);
  DrvFmRadioDebugHistory(DRV_FM_TUNE, DRV_FM_EVENT_QUEUED);
  btc_fm_cb.fm_pending |= kPendingTune;
  btc_fm_cb.pending_freq = frequency;
}

void OemRadio_Set_RDS_mode(UINT8 mode) {
  if (!btc_fm_cb.is_tuned) return;  // no station yet
  OemRadio_clear_af_info();
  OemRadio_Set_RDS_mode_Internal(mode);
}

void OemRadio_Set_RDS_mode_Internal(UINT8 mode) {
  Hold hold(&ghAvRadioSemaRDS);
  btc_fm_cb.rds_mode = mode;
  if (btc_fm_cb.state != kStateIdle) {
    SysDebugPrintf(AV_CODE, "OemRadio_Set_RDS_mode_Internal busy delay request for rds_mode %d",
                   mode);
    DrvFmRadioDebugHistory(DRV_FM_RDSCHG, DRV_FM_EVENT_QUEUED);
    btc_fm_cb.fm_pending |= kPendingRds;
    return;
  }
  btc_fm_cb.fm_pending &= UINT8(~kPendingRds);
  btc_fm_cb.state = kStateRdsChange;
  const bool rdsOn = mode == 2 || mode == 3;
  const bool afOn = mode == 1 || mode == 3;
  tBTA_FM_AF_PARAM* af = nullptr;
  if (afOn && btc_fm_cb.af_cb.af_avail) {
    af = static_cast<tBTA_FM_AF_PARAM*>(GKI_getbuf(sizeof(tBTA_FM_AF_PARAM)));
    if (af == nullptr) {
      SysDebugPrintf(AV_CODE, "OemRadio_Set_RDS_mode_Internal: Not enough memory!!!");
    } else {
      af->pi_code = btc_fm_cb.af_cb.pi_code;
      std::memcpy(af->af_list, btc_fm_cb.af_cb.af_list, sizeof af->af_list);
      af->af_thresh = BTC_FmGetAfThresh();
    }
  }
  DrvFmRadioDebugHistory(DRV_FM_RDSCHG, DRV_FM_EVENT_NONE);
  BTA_FmSetRDSMode(rdsOn, afOn, af);
  if (af != nullptr) GKI_freebuf(af);
}

void OemRadio_handle_pending_evt() {
  btc_fm_cb.state = kStateIdle;
  if (btc_fm_cb.fm_pending & kPendingTune)
    OemRadio_TuneFreq(btc_fm_cb.pending_freq);
  else if (btc_fm_cb.fm_pending & kPendingRds)
    OemRadio_Set_RDS_mode_Internal(btc_fm_cb.rds_mode);
}

void OemRadio_Search(UINT8 direction) {
  btc_fm_cb.nb_station_found = 0;
  if (ghRadioRecord != nullptr && Record_RecordStatus() == MM_REC_STATE_RECORD)
    gbFmRecordHeld = Record_FMRadioRecordPause() == RECORD_RC_SUCCESS;
  else
    gbFmRecordHeld = FALSE;
  DrvFmRadioDebugHistory(DRV_FM_SEARCH, DRV_FM_EVENT_NONE);
  const UINT16 cur = btc_fm_cb.cur_freq;
  UINT16 start;
  UINT8 scan;
  if (direction != 0) {
    scan = kScanUp;
    start = cur >= kBandHigh ? kBandLow : UINT16(cur + kStep);
  } else {
    scan = kScanDown;
    start = cur <= kBandLow ? kBandHigh : UINT16(cur - kStep);
  }
  BTA_FmComboSearch(start, cur, BTC_FM_AUDIO_RSSI_THRESH, scan, 0, 0, nullptr);
  ClearRdsDecoderState();
  bSearching = TRUE;
}

void OemRadio_Autoseek() {
  btc_fm_cb.nb_station_found = 0;
  DrvFmRadioDebugHistory(DRV_FM_AUTOSEEK, DRV_FM_EVENT_NONE);
  if (gFM_AutoSearchPTYType == 0) {
    BTA_FmSearchFreq(0x81, BTC_FM_AUDIO_RSSI_THRESH, nullptr);
  } else {
    const tBTA_FM_SCH_RDS_COND cond{1, gFM_AutoSearchPTYType};
    BTA_FmSearchFreq(0x82, BTC_FM_AUDIO_RSSI_THRESH, &cond);
  }
  ClearRdsDecoderState();
}

void OemRadio_rds_search(UINT8 scanMode, const tBTA_FM_SCH_RDS_COND* cond) {
  btc_fm_cb.nb_station_found = 0;
  DrvFmRadioDebugHistory(DRV_FM_AUTOSEEK, DRV_FM_EVENT_NONE);
  BTA_FmSearchFreq(scanMode, BTC_FM_AUDIO_RSSI_THRESH, cond);
  ClearRdsDecoderState();
}

void OemRadio_StopAutoseek() {
  DrvFmRadioDebugHistory(DRV_FM_STOPAUTOSEEK, DRV_FM_EVENT_NONE);
  BTC_FmScanAbort();
}

void OemRadio_set_audio_quality(BOOL on) { BTC_FmEnableLiveRssi(on); }
void OemFmRadioSetMute(UINT8 mute) { BTC_FmMuteAudio(mute != 0); }

UINT8 OemRadio_Get_RSSI() {
  if (!bRSSI_Mode && bFM_ON) {
    BTA_FmReadAudioQuality(TRUE);
    bRSSI_Mode = TRUE;
    return 0;
  }
  return RSSI;
}

BOOL OemRadio_is_enabled() { return BTC_FmIsEnabled(); }
BOOL OemRadio_is_audio_quality_on() { return btc_fm_cb.fm_live_update; }
BOOL OemRadio_is_rds_on() { return btc_fm_cb.rds_on; }
BOOL OemRadio_is_fm_audio_muted() { return btc_fm_cb.audio_mute; }

void OemRadio_InitRdsInfo() {
  std::memset(gszUiRtData, 0, sizeof gszUiRtData);
  std::memset(gszUiPsData, 0, sizeof gszUiPsData);
  guiPiInfo = 0;
}

void OemRadio_clear_af_info() { std::memset(&btc_fm_cb.af_cb, 0, sizeof btc_fm_cb.af_cb); }

void DrvFmRadioBtEnable() {
  DrvFmRadioDebugHistory(DRV_FM_BT_ENABLE, DRV_FM_EVENT_NONE);
  OemFmRadioEnableDevice(nullptr);
}

void DrvFmRadioBtDisable() {
  DrvFmRadioDebugHistory(DRV_FM_BT_DISABLE, DRV_FM_EVENT_NONE);
  OemFmRadioDisableDevice(DrvFmBtemDisableDeviceNotifCback);
}

void DrvFmRadioInternalPath(UINT8 path) { BTC_FmRouteAudio(path, 0); }
void DrvFmRadioBtStatus() {}
void FmRadioTest() {}

void OemFmRadioEventCb(tBTA_FM_EVT event, const tBTA_FM* data) {
  static const tBTA_FM kNone{};
  const tBTA_FM& d = data != nullptr ? *data : kNone;
  DrvFmRadioDebugHistory(DRV_FM_EVENT_TOP, event);
  switch (event) {
    case BTA_FM_ENABLE_EVT:
      btc_fm_cb.mode = 0;
      btc_fm_cb.state = kStateIdle;
      ReceiverOn();
      break;
    case BTA_FM_CFG_BLEND_MUTE_EVT:
      BTC_FmSetScanStep(BTC_FM_SCAN_STEP);
      break;
    case BTA_FM_SCAN_STEP_EVT:
      SysDebugPrintf(AV_CODE, d.mode == 16 ? "[FM]scan step is 50khz" : "[FM]scan step is 100khz");
      BTC_FmSetSNRThresh(BTC_FM_SNR_THRESH);
      BTC_FmSetPreScanQualThresh(BTC_FM_PRESCAN_QUAL, 0, 0, 24);
      bFM_ON = TRUE;
      Report(BT_FM_ENABLE_EVT);
      break;
    case BTA_FM_DISABLE_EVT:
      if (d.status == 0) btc_fm_cb.enabled = FALSE;
      gbIsPaused = FALSE;
      bFM_ON = FALSE;
      Report(BT_FM_DISABLE_EVT, 0, d.status);
      DrvFmRadioBtDisable();
      break;
    case BTA_FM_TUNE_EVT:
      FirstTuneRouting();
      btc_fm_cb.is_tuned = TRUE;
      btc_fm_cb.cur_freq = d.freq;
      OemRadio_clear_af_info();
      if (btc_fm_cb.rds_on) BTA_FmRDSResetDecoder(2);
      Report(BT_FM_TUNE_EVT, d.freq, d.status, d.rssi);
      OemRadio_handle_pending_evt();
      break;
    case BTA_FM_SEARCH_EVT:
      // Two frequencies the receiver reports in a scan without a station
      // on them; a seek that stops there is believed.
      if (!bSearching && (d.freq == 10400 || d.freq == 9950)) break;
      if (btc_fm_cb.scan_mode != 0 && btc_fm_cb.scan_mode != 0x80) ++btc_fm_cb.nb_station_found;
      btc_fm_cb.cur_freq = d.freq;
      Report(BT_FM_SEARCH_EVT, d.freq, UINT8(d.rssi), d.rssi);
      break;
    case BTA_FM_SEARCH_CMPL_EVT:
      if (d.status == kSearchBusy) {
        SysDebugPrintf(AV_CODE, "S-FREQ BUSY ==> Retry after 30ms");
        OSTASK_Sleep(30);
        BTC_FmSearchFreq(3);
        return;
      }
      if (gbFmRecordHeld && ghRadioRecord != nullptr) Record_FMRadioRecordResume();
      gbFmRecordHeld = FALSE;
      Report(BT_FM_SEARCH_CMPL_EVT, d.freq, d.status);
      if (bSearching) {
        btc_fm_cb.cur_freq = d.freq;
        Report(BT_FM_TUNE_EVT, d.freq, d.status, d.rssi);
        bSearching = FALSE;
      }
      OemRadio_handle_pending_evt();
      break;
    case BTA_FM_AF_JMP_EVT:
      Report(BT_FM_AF_JMP_EVT, d.freq, d.status, d.rssi);
      break;
    case BTA_FM_AUDIO_MODE_EVT:
      btc_fm_cb.mode = d.mode;
      break;
    case BTA_FM_AUD_DATA_EVT:
      RSSI = UINT8(d.rssi);
      tSNR = d.snr;
      gTestRadioAudData = d;
      break;
    case BTA_FM_AUD_PATH_EVT:
    case BTA_FM_RDS_UPD_EVT:
      SysDebugPrintf(AV_CODE, "[FM]OemFmRadioEventCb:: event(%d)", event);
      break;
    case BTA_FM_SET_DEEMPH_EVT:
      SysDebugPrintf(AV_CODE, d.mode == 0 ? "[FM]de-emphasis 50 us" : "[FM]de-emphasis 75 us");
      break;
    case BTA_FM_RDS_MODE_EVT:
      btc_fm_cb.af_cb.af_on = UINT8(d.af_on);
      if (btc_fm_cb.rds_on != d.rds_on) {
        btc_fm_cb.rds_on = d.rds_on;
        ClearRdsDecoderState();
      }
      OemRadio_handle_pending_evt();
      break;
    case BTA_FM_MUTE_AUD_EVT:
      btc_fm_cb.audio_mute = d.mute;
      break;
    case BTA_FM_NFL_EVT:
      btc_fm_cb.nfe_thresh = d.status;
      break;
    default:
      SysDebugPrintf(AV_CODE, "[FM]OemFmRadioEventCb:: Unknown event(%d) Return to ignore it.",
                     event);
      return;
  }
  DrvFmRadioDebugHistory(DRV_FM_EVENT_BOTTOM, event);
}

void OemRadio_rds_cback(UINT8 event, const tBTA_FM_RDS* data, UINT8) {
  if (data == nullptr || event > 20) {
    SysDebugPrintf(AV_CODE, "OemRadio_rds_cback: unknown event %d", event);
    return;
  }
  FM_RDS_Info info{};
  switch (event) {
    case BT_RDS_PI_EVT:
      if (data->pi_code == guiPiInfo) return;
      guiPiInfo = data->pi_code;
      btc_fm_cb.af_cb.pi_code = data->pi_code;
      info.pi_code = data->pi_code;
      ReportRds(BT_RDS_PI_EVT, info);
      return;
    case 6:  // AF list
      btc_fm_cb.af_cb.af_avail = 1;
      std::memcpy(btc_fm_cb.af_cb.af_list, data->af_list, sizeof data->af_list);
      if (btc_fm_cb.af_cb.af_on) OemRadio_Set_RDS_mode_Internal(3);
      return;
    case BT_RDS_PTY_EVT:
      // A programme type up to 30 with a name keeps the name; none is reported.
      if (data->pty <= 30 && data->name[0] != 0) std::memcpy(gszUiPtyData, data->name, 8);
      SysDebugPrintf(AV_CODE, "OemRadio_rds_cback: PTY %d", data->pty);
      return;
    case 5:  // MS: the station's music/speech switch
      SysDebugPrintf(AV_CODE, "OemRadio_rds_cback: MS %s", data->flag != 0 ? "Music" : "Speech");
      return;
    case 8:  // PTYN
      std::memcpy(gszUiPtynData, data->name, 8);
      return;
    case BT_RDS_PS_EVT: {
      char ps[9] = {};
      std::memcpy(ps, data->name, 8);
      if (std::strcmp(ps, gszUiPsData) == 0) {
        SysDebugPrintf(AV_CODE, "PS is not changed");
        return;
      }
      std::memcpy(gszUiPsData, ps, sizeof ps);
      info.pdata = gszUiPsData;
      ReportRds(BT_RDS_PS_EVT, info);
      return;
    }
    case BT_RDS_RT_EVT: {
      char rt[65] = {};
      std::memcpy(rt, data->text, 64);
      if (data->flag != 1 || std::strcmp(rt, gszUiRtData) == 0) return;
      std::memcpy(gszUiRtData, rt, sizeof rt);
      info.pdata = gszUiRtData;
      ReportRds(BT_RDS_RT_EVT, info);
      return;
    }
    default:
      SysDebugPrintf(AV_CODE, "OemRadio_rds_cback: event %d", event);
      return;
  }
}

// ---- Factory test mode
// ---------------------------------------------------------------------------
BOOL Testmode_OemRadio_Start(UINT8 pwr, UINT8 soundpath, UINT16 frequencey, UINT8 volume) {
  if (pwr != 1) {
    HAUD_SetPath(kHaudFmRadio, 0, 0, 1);
    HAUD_SetVolume(kHaudFmRadio, 0, kOutHeadset, 0, 0, 0);
    HAUD_SetVolume(kHaudFmRadio, 0, kOutLoudspeaker, 0, 0, 0);
    OemRadio_Disable();
    if (!WaitFlag(bTestRadioEnable, 0, nullptr)) return FALSE;
    SysDebugPrintf(AV_CODE,
                   "[FM RADIO] disable complete! - bTestRadioEnable=[%d] - "
                   "Testmode_OemRadio_Enable()",
                   bTestRadioEnable);
    return TRUE;
  }
  // A frequency off the band would never be tuned (nor fit the receiver's
  // 10-kHz units).
  if (frequencey < kTestBandLow || frequencey > kTestBandHigh) {
    SysDebugPrintf(AV_CODE, "[FM RADIO] frequency %u is off the band", unsigned(frequencey));
    return FALSE;
  }
  OemRadio_cb_func_register(TestNoIndication, nullptr);
  if (!bTestRadioEnable) {
    Testmode_OemRadio_Enable();
    if (!WaitFlag(bTestRadioEnable, 1,
                  "[FM RADIO] OSTASK_Sleep - bTestRadioEnable=[%d] - Testmode_OemRadio_Enable()"))
      return FALSE;
    SysDebugPrintf(AV_CODE,
                   "[FM RADIO] Enable complete! bTestRadioEnable=[%d] - Testmode_OemRadio_Enable()",
                   bTestRadioEnable);
  }
  bTestRadioTune = 0;
  Testmode_OemRadio_TuneFreq(UINT16(frequencey * 10));
  if (!WaitFlag(bTestRadioTune, 1, nullptr)) return FALSE;
  const UINT32 out = soundpath != 0 ? kOutLoudspeaker : kOutHeadset;
  HAUD_SetExtPath(out);
  HAUD_SetVolume(kHaudFmRadio, 0, out, volume * 7u, volume * 7u, 0);
  OSTASK_Sleep(10);
  return TRUE;
}

void Testmode_OemRadio_Enable() {
  bRadioTestMode = TRUE;
  OemFmRadioEnableDevice(TestEnableNotif);
  DrvFmRadioDebugHistory(DRV_FM_ENABLE, DRV_FM_EVENT_NONE);
}

void Testmode_OemRadio_TuneFreq(UINT16 freq) {
  ClearRdsDecoderState();
  BTA_FmTuneFreq(freq);
}

void Testmode_OemRadio_cback(tBTA_FM_EVT event, const tBTA_FM* data) {
  static const tBTA_FM kNone{};
  const tBTA_FM& d = data != nullptr ? *data : kNone;
  switch (event) {
    case BTA_FM_ENABLE_EVT:
      bRadioTestMode = FALSE;
      ReceiverOn();
      break;
    case BTA_FM_CFG_BLEND_MUTE_EVT:
      BTC_FmSetScanStep(BTC_FM_SCAN_STEP);
      break;
    case BTA_FM_SCAN_STEP_EVT:
      BTC_FmSetSNRThresh(BTC_FM_SNR_THRESH);
      bTestRadioEnable = 1;
      break;
    case BTA_FM_TUNE_EVT:
      FirstTuneRouting();
      btc_fm_cb.is_tuned = TRUE;
      btc_fm_cb.cur_freq = d.freq;
      bTestRadioTune = 1;
      break;
    case BTA_FM_DISABLE_EVT:
      btc_fm_cb.enabled = FALSE;
      bTestRadioEnable = 0;
      break;
    default:
      SysDebugPrintf(AV_CODE, "[FM]Testmode_OemRadio_cback:: event(%d) ignored", event);
      break;
  }
}
