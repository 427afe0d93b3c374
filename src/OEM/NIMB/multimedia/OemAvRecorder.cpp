// The audio-recorder entries, the recorder semaphore and the available
// recording time (OemAvRecorder.h).
//
// Relies on the voice recorder, the file manager's quotas and the OS
// layer's semaphores.
#include "OemAvRecorder.h"

#include "FileMgr.h"
#include "OemAvPlayer.h"
#include "OsAL.h"
#include "SysBase.h"

HSemaphore ghAvRecorderSema = INVALID_HOBJ;

namespace {

// Bytes a second of a recording, for BEST, GOOD, NORMAL and POOR.
struct Rates {
  UINT32 rate[4];
  UINT64 minimum;
};

bool RatesOf(AvPictureFormat resolution, AvRecorderFPS mode, Rates* out) {
  switch (resolution) {
    case AV_PICTURE_FORMAT_QCIF:
      if (mode == AV_REC_FPS_15 || mode == AV_REC_FPS_MMS)
        *out = {{10000, 10000, 10000, 10000}, 614400};
      else
        *out = {{14000, 10000, 6000, 14000}, 614400};
      return true;
    case AV_PICTURE_FORMAT_QVGA:
      if (mode == AV_REC_FPS_120 || mode == AV_REC_FPS_SLOWMOTION)
        *out = {{370000, 300000, 260000, 370000}, 614400};
      else
        *out = {{49600, 41700, 33800, 49600}, 614400};
      return true;
    case AV_PICTURE_FORMAT_VGA:
      *out = {{341000, 321000, 260000, 341000}, 1048576};
      return true;
    case AV_PICTURE_FORMAT_D1:
      *out = {{370000, 342000, 320000, 370000}, 1048576};
      return true;
    case AV_PICTURE_FORMAT_1280x720:
      *out = {{500000, 450000, 400000, 500000}, 1048576};
      return true;
    default:
      return false;
  }
}

}  // namespace

HSndChannel OemAvNewRecorderChannel() {
  SndInputParam in{};
  in.type = SND_TYPE_RECORD_AMR;
  in.volume.leftVolume = 0;
  in.sndOutDevPath = SND_OUT_DEFAULT;
  in.hAvPlayer = -1;
  in.sndMute.inDevMute = FALSE;
  in.sndMute.outDevMute = TRUE;
  return SndCreateChannel(in);
}

// ---- Semaphore ----------------------------------------------------------------------------------

BOOL OemAvRecorderCreateSema() {
  if (!REQUIRE_TEXT(ghAvRecorderSema == INVALID_HOBJ, "ghAvRecorderSema == INVALID_HOBJ"))
    return FALSE;
  ghAvRecorderSema = OsCreateSemaphore("AvRecorderSema", 1);
  return ghAvRecorderSema != INVALID_HOBJ;
}

BOOL OemAvRecorderAcquireSema() {
  if (!REQUIRE_TEXT(ghAvRecorderSema != INVALID_HOBJ, "ghAvRecorderSema != INVALID_HOBJ"))
    return FALSE;
  return OsAcquireSemaphore(ghAvRecorderSema, ULONG(-1));
}

BOOL OemAvRecorderReleaseSema() {
  if (!REQUIRE_TEXT(ghAvRecorderSema != INVALID_HOBJ, "ghAvRecorderSema != INVALID_HOBJ"))
    return FALSE;
  return OsReleaseSemaphore(ghAvRecorderSema);
}

BOOL OemAvRecorderDeleteSema() {
  if (!REQUIRE_TEXT(ghAvRecorderSema != INVALID_HOBJ, "ghAvRecorderSema != INVALID_HOBJ"))
    return FALSE;
  OsDeleteSemaphore(ghAvRecorderSema);
  ghAvRecorderSema = INVALID_HOBJ;
  return TRUE;
}

// ---- Entries ------------------------------------------------------------------------------------

BOOL OemAvInitRecorder() { return OemAvRecorderCreateSema(); }
BOOL OemAvDeInitRecorder() { return OemAvRecorderDeleteSema(); }
BOOL OemAvRecorderInit() { return _OemAvZazuRecorderInit(); }

BOOL OemAvCreateRecorder(HAvRecorder h, AvRecorderAppInterfaceInfo info, const char* szFileName,
                         AvCallbackForIndications callback) {
  return OemAvZazuCreateRecorder(h, info, szFileName, callback);
}

BOOL OemAvStartAudioRecorder(HAvRecorder h) { return OemAvZazuStartAudioRecorder(h); }
BOOL OemAvPauseAudioRecorder(HAvRecorder h) { return OemAvZazuPauseAudioRecorder(h); }
BOOL OemAvResumeAudioRecorder(HAvRecorder h) { return OemAvZazuResumeAudioRecorder(h); }
BOOL OemAvMuteRecorder(HAvRecorder h) { return OemAvZazuMuteRecorder(h); }
BOOL OemAvUnMuteRecorder(HAvRecorder h) { return OemAvZazuUnMuteRecorder(h); }
BOOL OemAvGetTotalRecTime(HAvRecorder h, ULONG* pDur) { return OemAvZazuGetTotalRecTime(h, pDur); }
UINT32 OemAvGetCurrentRecTime(HAvRecorder h) { return OemAvZazuGetCurrentRecTime(h); }
BOOL OemAvSetRecordingLevel(int level) { return OemAvZazuSetRecordingLevel(level); }

BOOL OemAvStopAudioRecorder(HAvRecorder h) {
  if (!OemAvRecorderAcquireSema()) return FALSE;
  const BOOL ok = OemAvZazuStopAudioRecorder(h);
  OemAvRecorderReleaseSema();
  return ok;
}

BOOL OemAvDeleteRecorder(HAvRecorder h) {
  if (!OemAvRecorderAcquireSema()) return FALSE;
  const BOOL ok = OemAvZazuDeleteRecorder(h);
  OemAvRecorderReleaseSema();
  if (ok && h >= 0 && h < AV_RECORDER_MAX) {
    avRecorderInfo[h].audioProfile.type = 0;
    avRecorderInfo[h].audioProfile.inputType = AV_REC_AUDIO_MIC;
  }
  return ok;
}

UINT64 OemAvMediaRecorderGetAvailableTime(AvPictureFormat resolution, AvRecordingQuality quality,
                                          AvRecorderInputMedia storage, AvRecorderFPS mode) {
  FmQuotaStat q{};
  const char* path = storage == AV_REC_MEDIA_EXTERNAL ? "/Mount/Mmc/Videos" : "/Media";
  if (!FmGetQuotaStat(path, FM_DIR_TYPE, &q)) {
    SysDebugPrintf(AV_CODE, "OemAvMediaRecorderAvailableTime: Freespace fetch failed.\n");
    REQUIRE_TEXT(FALSE, "FmGetQuotaStat");
    return 0;
  }
  const UINT64 usable =
      q.availableSize > OEMAV_REC_RESERVE ? q.availableSize - OEMAV_REC_RESERVE : 0;
  Rates r{};
  if (!RatesOf(resolution, mode, &r)) {
    if (mode > AV_REC_FPS_120)
      SysDebugPrintf(AV_CODE, "OemAvMediaRecorderAvailableTime: Audio rec.\n");
    SysDebugPrintf(AV_CODE, "OemAvMediaRecorderAvailableTime: divisor is zero.\n");
    REQUIRE_TEXT(FALSE, "divisor != 0");
    return 0;
  }
  if (usable < r.minimum) {
    SysDebugPrintf(AV_CODE,
                   "OemAvMediaRecorderGetAvailableTime: Freespace is too small. Returns 0 sec.\n");
    return 0;
  }
  const UINT32 rate = r.rate[quality <= AV_REC_QUALITY_POOR ? quality : AV_REC_QUALITY_NORMAL];
  return (usable / rate) * 1000;
}
