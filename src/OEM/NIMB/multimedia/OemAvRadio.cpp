// The radio port (OemAvRadio.h): the OemAv entries of the AV radio
// manager and the translation of the FM driver's events and RDS data into
// radio indications.
//
// Relies on the AV manager's radio records and indications, the sound
// device, the FM driver glue, the NV items and the port's semaphores.
#include "OemAvRadio.h"

#include <cstring>

#include "MemMgr.h"
#include "NvMgr.h"
#include "OemAvPlayer.h"

// Stations found by a search. The SEARCHED indication carries the address of an entry here, so its
// contents last only until a later result lands in the same slot.
AvRadioChannelInfo channelInfo[AV_RADIO_CHANNEL_MAX];
// Results since the radio was created or an auto seek was begun. It keeps growing past the table
// size; only the index derived from it wraps.
UINT32 channelCount = 0;
// The radio that driver events are reported to, since the driver callbacks carry no radio handle;
// -1 when there is none.
HAvRadio hCurRadio = -1;
HSemaphore ghAvRadioSemaRDS = INVALID_HOBJ;
HSemaphore ghAvRadioSemaTune = INVALID_HOBJ;

namespace {

constexpr UINT32 kTunedDelayMs = 120;  // TUNED goes out this long after the event

AvRadioInfo* Radio(HAvRadio h) { return h >= 0 && h < AV_RADIO_MAX ? avRadioInfo[h] : nullptr; }

// Sends to the current radio. With none, the event is dropped silently, which covers driver events
// arriving after deletion.
void Indicate(UINT16 status, ULONG param = 0) {
  const AvRadioInfo* r = Radio(hCurRadio);
  if (r == nullptr) return;
  AvSendRadioAppEvent(hCurRadio, r->hEH, status, param);
}

// Builds the channel from the radio's record, so volume, path and mute set while no channel
// existed take effect here. It overwrites hSndChannel without deleting an older channel; callers
// must have dropped that first.
bool NewChannel(AvRadioInfo* r) {
  SndInputParam in{};
  in.type = SndPathType(r->sndPathType);
  in.volume.leftVolume = r->volumeLevel.left;
  in.volume.presetID = r->volumeLevel.presetID;
  in.sndOutDevPath = SndOutDevPath(r->inputRadio.sndOutDevPath);
  in.hAvPlayer = -1;
  in.sndMute.inDevMute = TRUE;
  in.sndMute.outDevMute = r->mute.outDevMute;
  r->hSndChannel = SndCreateChannel(in);
  return r->hSndChannel != SND_INVALID_CHANNEL;
}

// Having no channel counts as success. When deletion fails the handle is kept, so a later call can
// try again.
bool DropChannel(AvRadioInfo* r) {
  if (r->hSndChannel == SND_INVALID_CHANNEL) return true;
  if (!SndDeleteChannel(r->hSndChannel)) return false;
  r->hSndChannel = SND_INVALID_CHANNEL;
  return true;
}

// A fixed-length text field: up to `n` characters, not terminated when full.
void CopyText(char* to, const char* from, size_t n) {
  // The terminator is not copied, so a short text ends properly only because the target record was
  // zeroed beforehand. A null source leaves the field as it is.
  if (from != nullptr) std::memcpy(to, from, strnlen(from, n));
}

}  // namespace

BOOL OemAvCreateRadio(HAvRadio h) {
  // Must be set before the CREATED indication below, which goes to hCurRadio.
  hCurRadio = h;
  channelCount = 0;
  OemRadio_cb_func_register(__OemAvRadioCallBack, __OemAvRadioRdsCallBack);
  // Both semaphores live until OemAvDeleteRadio. Creating one that exists is reported as an
  // assertion, so creations and deletions must pair up.
  OemAvSemaCreate(&ghAvRadioSemaRDS, "AvRadioSemaRDS");
  OemAvSemaCreate(&ghAvRadioSemaTune, "AvRadioSemaTune");
  Indicate(AV_RADIO_STATE_CREATED);
  return TRUE;
}

// TRUE means only that the channel exists and the driver was asked to enable; STARTED follows from
// BT_FM_ENABLE_EVT. If the channel cannot be made, the driver is not touched.
BOOL OemAvStartRadio(HAvRadio h, UINT16) {
  AvRadioInfo* r = Radio(h);
  if (r == nullptr) return FALSE;
  if (!NewChannel(r)) {
    SysDebugPrintf(AV_CODE, "OemAvStartRadio: avRadio Failed on SndCreateChannel()");
    return FALSE;
  }
  OemRadio_Enable();
  return TRUE;
}

BOOL OemAvStopRadio(HAvRadio h) {
  AvRadioInfo* r = Radio(h);
  if (r == nullptr) return FALSE;
  // Muting comes first, while the channel still exists. It also records the mute, so the next
  // channel starts with its output muted until OemAvSetMuteRadio clears it.
  OemAvSetMuteRadio(h, TRUE);
  OemRadio_Disable();
  return DropChannel(r);
}

BOOL OemAvPauseRadio(HAvRadio h) {
  AvRadioInfo* r = Radio(h);
  if (r == nullptr) return FALSE;
  OemRadio_Pause();
  return DropChannel(r);
}

BOOL OemAvResumeRadio(HAvRadio h) {
  AvRadioInfo* r = Radio(h);
  return r != nullptr && NewChannel(r);
}

BOOL OemAvDeleteRadio(HAvRadio h) {
  AvRadioInfo* r = Radio(h);
  if (r != nullptr && !DropChannel(r))
    SysDebugPrintf(AV_CODE, "OemAvDeleteRadio: hRadio(%d) failed to delete its sound channel", h);
  OemAvSemaDelete(&ghAvRadioSemaRDS);
  OemAvSemaDelete(&ghAvRadioSemaTune);
  // The deletion still reaches the application of this radio.
  if (r != nullptr) AvSendRadioAppEvent(h, r->hEH, AV_RADIO_STATE_DELETED, 0);
  // From here on both driver callbacks find no radio and their events go nowhere.
  hCurRadio = -1;
  return TRUE;
}

BOOL OemAvTuneRadio(HAvRadio, UINT16 frequency) {
  OemRadio_TuneFreq(frequency);
  return TRUE;
}

// Results do not come back through the channel argument: each station arrives as SEARCHED and the
// end as SEEK_COMPLETED, both from the driver callback.
BOOL OemAvSeekRadio(HAvRadio, UINT8 direction, AvRadioChannelInfo*) {
  OemRadio_Search(direction);
  return TRUE;
}

BOOL OemAvAutoSeekRadio(HAvRadio, AvRadioChannelInfo*) {
  OemRadio_Autoseek();
  channelCount = 0;
  return TRUE;
}

BOOL OemAvStopAutoSeekRadio(HAvRadio) {
  OemRadio_StopAutoseek();
  return TRUE;
}

BOOL OemAvSetVolumeLevelRadio(HAvRadio h, AvAudioVolume volume) {
  AvRadioInfo* r = Radio(h);
  if (r == nullptr) return FALSE;
  // Without a channel the level is only recorded, for NewChannel to apply.
  if (r->hSndChannel == SND_INVALID_CHANNEL) {
    r->volumeLevel.channelCount = volume.channelCount;
    r->volumeLevel.left = volume.left;
    return TRUE;
  }
  return SndSetVolume(r->hSndChannel, SndVolume{volume.left, volume.right, volume.presetID});
}

INT32 OemAvGetVolumeLevelRadio(HAvRadio h) {
  const AvRadioInfo* r = Radio(h);
  return r != nullptr ? r->volumeLevel.left : 0;
}

BOOL OemAvSetMuteRadio(HAvRadio h, BOOL mute) {
  AvRadioInfo* r = Radio(h);
  if (r == nullptr) return FALSE;
  // Recorded before the channel check, so even when this returns FALSE for want of a channel, the
  // next one is created with this output mute.
  r->mute = AvMutePlayerInfo{TRUE, mute};
  if (r->hSndChannel == SND_INVALID_CHANNEL) return FALSE;
  return SndSetMute(r->hSndChannel, SndMute{TRUE, mute});
}

// Asks the sound device, not the record. FALSE can mean unmuted, no such radio or a failed query.
BOOL OemAvGetMuteRadio(HAvRadio h) {
  const AvRadioInfo* r = Radio(h);
  SndMute m{};
  if (r == nullptr || !SndGetMute(r->hSndChannel, &m)) return FALSE;
  return m.outDevMute;
}

BOOL OemAvSetRadioSoundPath(HAvRadio h, SndOutDevPath path) {
  AvRadioInfo* r = Radio(h);
  if (r == nullptr) return FALSE;
  // The device goes first: if it refuses, the recorded path stays the old one.
  if (r->hSndChannel != SND_INVALID_CHANNEL && !SndSetDevPathEx(r->hSndChannel, path)) return FALSE;
  r->inputRadio.sndOutDevPath = UINT16(path);
  return TRUE;
}

BOOL OemAvSetRadioOption(HAvRadio, AvRadioOption option) {
  SysDebugPrintf(AV_CODE, "STUB code f:%s l:%d", __func__, __LINE__);
  // RDS is worth 2 and AF 1: both on gives 3, RDS alone 2, AF alone 1. Only the exact value 1
  // counts as on.
  OemRadio_Set_RDS_mode(UINT8(2 * (option.bRdsOn == 1) + (option.bAFOn == 1)));
  return TRUE;
}

BOOL OemAvSetRadioScanSetp(HAvRadio h, UINT32 scanStep) {
  SysDebugPrintf(AV_CODE, "OemAvSetRadioScanSetp : hRadio(%d) set scan_step size with(%d)KHz ", h,
                 scanStep);
  return TRUE;
}

UINT16 OemAvGetRadioRssi(HAvRadio) { return UINT16(OemRadio_Get_RSSI()); }

// Turns the stored operator country number into a mobile country code, for example 46 into 525; an
// unlisted number gives 450.
UINT16 read_MCC_code_byOEMlayer() {
  switch (NvGetInt(NV_SI_OPERATOR_COUNTRY)) {
    case 46:
      return 525;
    case 47:
      return 502;
    case 52:
      return 515;
    case 67:
      return 510;
    case 68:
      return 520;
    case 69:
      return 452;
    default:
      return 450;
  }
}

void __OemAvRadioCallBack(UINT8 event, UINT16 frequency, UINT8, INT8 rssi) {
  switch (event) {
    case BT_FM_ENABLE_EVT:
      Indicate(AV_RADIO_STATE_STARTED);
      break;
    case BT_FM_DISABLE_EVT:
      Indicate(AV_RADIO_STATE_STOPPED);
      break;
    case BT_FM_TUNE_EVT:
      // Blocks the task that delivers the callback for the whole delay.
      OSTASK_Sleep(kTunedDelayMs);
      Indicate(AV_RADIO_STATE_TUNED);
      break;
    case BT_FM_SEARCH_EVT: {
      // Once the table is full the oldest entry is overwritten: with channelCount equal to
      // AV_RADIO_CHANNEL_MAX the index is 0 again.
      AvRadioChannelInfo& c = channelInfo[channelCount % AV_RADIO_CHANNEL_MAX];
      c.Frequency = float(frequency);
      c.rssi = rssi;
      ++channelCount;
      Indicate(AV_RADIO_STATE_SEARCHED, ULONG(reinterpret_cast<uintptr_t>(&c)));
      break;
    }
    case BT_FM_SEARCH_CMPL_EVT:
      Indicate(AV_RADIO_STATE_SEEK_COMPLETED, frequency);
      break;
    case BT_FM_AF_JMP_EVT:
      Indicate(AV_RADIO_STATE_GET_AUTOFREQUENCY_INFO, frequency);
      break;
    default:
      break;
  }
}

void __OemAvRadioRdsCallBack(UINT8 event, FM_RDS_Info info) {
  if (Radio(hCurRadio) == nullptr) return;  // no radio to take the record
  // Each event gets its own heap record. After a successful send this function neither keeps nor
  // frees it, so the address in the indication is the only reference left.
  auto* rds = static_cast<AvRadioRdsInfo*>(MemAlloc(sizeof(AvRadioRdsInfo)));
  if (rds == nullptr) return;
  std::memset(rds, 0, sizeof *rds);
  switch (event) {
    case BT_RDS_PI_EVT:
      rds->rdsEvType = AV_RADIO_RDS_EV_TYPE_PI;
      rds->pi = info.pi_code;
      break;
    case BT_RDS_PS_EVT:
      rds->rdsEvType = AV_RADIO_RDS_EV_TYPE_PS;
      CopyText(rds->ps, info.pdata, sizeof rds->ps);
      break;
    case BT_RDS_PTY_EVT:
      rds->rdsEvType = AV_RADIO_RDS_EV_TYPE_PTY;
      CopyText(rds->pty, info.pdata, sizeof rds->pty);
      break;
    case BT_RDS_TP_EVT:
      rds->rdsEvType = AV_RADIO_RDS_EV_TYPE_TP_TA;
      // The value is only logged; the record carries just the event type.
      SysDebugPrintf(AV_CODE, "__OemAvRadioRdsCallBack: TP/TA %d", info.ta_tp);
      break;
    case BT_RDS_RT_EVT:
      rds->rdsEvType = AV_RADIO_RDS_EV_TYPE_RADIO_TEXT;
      CopyText(rds->radioText, info.pdata, sizeof rds->radioText);
      break;
    case BT_RDS_RPTOR_EVT:
      rds->rdsEvType = AV_RADIO_RDS_EV_TYPE_RPTOR;
      // Tables 0 to 2 convert directly to the enum; 3, for example, becomes
      // AV_RADIO_RPTOR_UNKNOWN.
      rds->charactertable = info.character_table <= 2 ? AvRadioRptorType(info.character_table)
                                                      : AV_RADIO_RPTOR_UNKNOWN;
      break;
    default:
      // Nothing is sent for an unknown event, so the record must be released here.
      MemFree(rds);
      SysDebugPrintf(AV_CODE, "__OemAvRadioRdsCallBack: UnKnown Event is received!!! ");
      return;
  }
  Indicate(AV_RADIO_STATE_GET_RDS_DATA, ULONG(reinterpret_cast<uintptr_t>(rds)));
}
