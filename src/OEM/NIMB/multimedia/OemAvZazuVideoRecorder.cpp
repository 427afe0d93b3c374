// Camcorder recording over the GL recorder layer (OemAvRecorder.h): the
// manager's video profile becomes the layer's encoding size and bit rate;
// the layer's messages become the manager's indications, and the second
// ticks enforce the time and size limits and the clip's share of the free
// space (15 MiB on a FAT12 card).
//
// Relies on the GL recorder layer, the player port's output mute, the
// sound device, the file manager, the phone status and the card driver.
#include <cstdio>
#include <cstring>

#include "DevPhoneStatus.h"
#include "FileMgr.h"
#include "GL_Display.h"
#include "Kelda4MmcCommand.h"
#include "OemAvPlayer.h"
#include "OemAvRecorder.h"
#include "SysBase.h"
#include "TimeMgr.h"
#include "haud_msg.h"

// Drives one camcorder recording at a time through file-level state. Create resets that state,
// turns the profile into a limit, an encoding setup and a space quota, and stores the handle last;
// later calls compare their handle with it. Start, pause, resume, stop and cancel change the state
// at once and pass the request to the layer, whose answers arrive in OemMmeRecordCB and produce
// the result indications. The recording clock is kept here, while the layer's second ticks drive
// the limits. A new recording needs a new create, as start accepts no state but NONE.
const char* const szVidRecState[7] = {"NONE", "START",  "PAUSE", "RESUME",
                                      "STOP", "CANCEL", "ERROR"};
OemAvVideoRecorderStatus gOemAvVidRecState = OEMAVVIDREC_STS_NONE;
// -1 means no recorder; a create stores the handle only once it can no longer fail.
HAvRecorder ghCurAvVidRecorder = -1;
HSndChannel ghVideoRecorderChannel = SND_INVALID_CHANNEL;
OemAvVidRecCameraInfo gOemAvVideoRecInfo;
OemAvVidRecLimitInfo gVidRecLimitInfo;
char gVRFileNameWithoutExtfs[256];
// The clip's directory with its trailing slash, kept apart from the full name because the quota is
// asked for a directory.
char gVRPathWithoutExtfs[256];
// Filled by a cancel and emptied by DeleteClip, so it names a file only while a deletion is due.
char gszLastMediaFile[256];
// In bytes, whereas gVRmarginforMF below is in kilobytes and gLastVRCheckTime in seconds.
UINT32 gQuataAvailableSizeForVR = 0;
UINT32 gVRmarginforMF = 600;
UINT32 gLastVRCheckTime = 0;
// Seconds, fixed when the stop is requested; the stop answer arrives later and still needs the
// value.
UINT32 gendTimeOfVideoRecording = 0;
UINT32 gCurGetVidSizeUsingQCT = 0, gLastGetVidSizeUsingQCT = 0;
// FALSE from the layer's pause answer to its resume answer; DurationSeconds then counts up to the
// start of the pause instead of the present.
BOOL gbAfterPauseIsResumeCalled = TRUE;
BOOL gbCancelInProgress = FALSE;
BOOL gbTflashFAT12LimitOn = FALSE;
BOOL baudioOnOff = FALSE;

namespace {

constexpr UINT32 kFat12Cap = 0xF00000;  // 15 MiB
constexpr UINT32 VIDEO_FMT_MP4 = 1;
constexpr UINT32 VIDEO_FMT_BRAND_3GP = 1;
constexpr UINT32 VIDEO_FMT_STREAM_VIDEO_MPEG4 = 1;
constexpr UINT32 VIDEO_FMT_STREAM_VIDEO_H263 = 2;
constexpr UINT32 VIDEO_FMT_STREAM_AUDIO_NONE = 0;
constexpr UINT32 VIDEO_FMT_STREAM_AUDIO_AMR = 1;

// Cut to 32 bits: differences of two such values stay right across a wrap as long as the
// arithmetic is unsigned.
UINT32 VideoNow() { return UINT32(TmGetElapsedTime()); }

void SendVideo(AvRecStatus status, UINT32 p1 = 0, UINT32 p2 = 0) {
  __AvCallbackForIndications(ghCurAvVidRecorder, status, p1, p2);
}

// The states in which there is nothing to stop or cancel. A failed start ends in ERROR and so
// counts as idle too.
bool Idle(OemAvVideoRecorderStatus s) {
  return s == OEMAVVIDREC_STS_NONE || s == OEMAVVIDREC_STS_STOP || s == OEMAVVIDREC_STS_CANCEL ||
         s == OEMAVVIDREC_STS_ERROR;
}

void DropChannel() {
  if (ghVideoRecorderChannel != SND_INVALID_CHANNEL) {
    SndDeleteChannel(ghVideoRecorderChannel);
    // Forgetting the handle keeps a second call from deleting the same channel again.
    ghVideoRecorderChannel = SND_INVALID_CHANNEL;
  }
  __OemAvOutputMute(ghCurAvVidRecorder);
}

// Seconds recorded, without the pauses.
UINT32 DurationSeconds() {
  const OemAvVidRecLimitInfo& l = gVidRecLimitInfo;
  // A start time of 0 marks a clock that is not running, the condition ClearTimes restores.
  if (l.startRecTime == 0) return 0;
  // Example in ms: start at 1000, pause at 5000, resume at 8000 gives elapsedPauseTime 3000, so at
  // 10000 the result is 10000 - 1000 - 3000 = 6000, or 6 s. Asked during that pause, it is 5000 -
  // 1000 = 4 s, since the running pause is not yet in elapsedPauseTime.
  const UINT32 end = gbAfterPauseIsResumeCalled ? VideoNow() : l.startPauseTime;
  const UINT32 ms = end - l.startRecTime - l.elapsedPauseTime;
  return ms / 1000;
}

// Clears the clock only; the limit type and value stay until the next OemAvVideoRecorderInit.
void ClearTimes() {
  gVidRecLimitInfo.startRecTime = 0;
  gVidRecLimitInfo.startPauseTime = 0;
  gVidRecLimitInfo.elapsedPauseTime = 0;
}

void EncodingOf(const AvVideoProfile& v) {
  RECORD_CONFIG_TYPE cfg{};
  if (Record_GetHandler() == nullptr) Record_Init(176, 144);
  // The current configuration is read first and written back whole, so settings other than the
  // three video fields changed below keep their values.
  Record_GetConfiguration(&cfg);
  static const UINT32 kSmall[4] = {160000, 128000, 96000, 64000};
  static const UINT32 kQvga[4] = {400000, 320000, 256000, 192000};
  // Guards the table lookups: a quality beyond POOR gets the rate of entry 2 instead, 96000 for
  // the small sizes and 256000 for QVGA.
  const bool known = v.quality <= AV_REC_QUALITY_POOR;
  switch (v.recordingResolution) {
    case AV_PICTURE_FORMAT_SQCIF:
    case AV_PICTURE_FORMAT_QCIF:
      cfg.Video.encodeWidth = v.recordingResolution == AV_PICTURE_FORMAT_SQCIF ? 128 : 176;
      cfg.Video.encodeHeight = v.recordingResolution == AV_PICTURE_FORMAT_SQCIF ? 96 : 144;
      cfg.Video.videoBitRate = known ? kSmall[v.quality] : 96000;
      break;
    case AV_PICTURE_FORMAT_QVGA:
      cfg.Video.encodeWidth = 320, cfg.Video.encodeHeight = 240;
      cfg.Video.videoBitRate = known ? kQvga[v.quality] : 256000;
      break;
    // Other resolutions fall back to 176x144 at a fixed rate, whatever the quality.
    default:
      cfg.Video.encodeWidth = 176, cfg.Video.encodeHeight = 144;
      cfg.Video.videoBitRate = 128000;
      break;
  }
  Record_Configuration(&cfg);
}

void DeleteClip() {
  if (gszLastMediaFile[0] == '\0') {
    SysDebugPrintf(AV_CODE, "_OemAvVideoRecDeleteFile : no file\n");
  } else if (FmRemoveFile(gszLastMediaFile)) {
    SysDebugPrintf(AV_CODE, "_OemAvVideoRecDeleteFile : Video File [%s] is deleted\n",
                   gszLastMediaFile);
  } else {
    SysDebugPrintf(AV_CODE,
                   "_OemAvVideoRecDeleteFile : Video File [%s] is NOT found OR NOT deleted\n",
                   gszLastMediaFile);
  }
  // Emptied whether or not the removal worked, so a repeated cancel answer finds no file and does
  // not try again.
  gszLastMediaFile[0] = '\0';
}

// The clip's size in kilobytes, rounded to the nearest; 0 when it cannot
// be opened.
UINT32 ClipKilobytes() {
  HFile f = FmOpenFile(gVRFileNameWithoutExtfs, FM_READ);
  if (f == INVALID_HOBJ) return 0;
  FmFileAttribute attr{};
  const bool known = FmGetFileAttributes(gVRFileNameWithoutExtfs, &attr);
  FmCloseFile(f);
  // Adding half a kilobyte before dividing rounds: 1535 bytes give 2047 / 1024 = 1, 1536 bytes
  // give 2048 / 1024 = 2, and a clip under 512 bytes gives 0.
  return known ? (attr.fileSize + 512) / 1024 : 0;
}

// The margin (KB) kept free below the clip's quota.
UINT32 MemoryMargin(UINT32 elapsed) {
  switch (gVidRecLimitInfo.limitType) {
    case OEMAVVIDREC_LIMIT_TIME:
      // For a time limit the margin grows with the seconds recorded: 300 s still gives 300 KB, 301
      // s gives 450 and 601 s gives 600.
      return elapsed <= 300 ? 300 : elapsed <= 600 ? 450 : 600;
    case OEMAVVIDREC_LIMIT_FILESIZE:
      return 300;
    default:
      return 600;
  }
}

// Checks the clip's own limit first, then sends the progress, then compares with the free space.
// Both checks end in a stop and return at once, so no progress follows the stop for that tick.
void SecondTick() {
  const UINT32 size = Record_RecordGetSize();
  const UINT32 elapsed = Record_SendTickCount();
  const bool card = mmc_detection() != 0;
  OemAvVidRecLimitInfo& l = gVidRecLimitInfo;
  bool hit = false;
  if (l.limitType == OEMAVVIDREC_LIMIT_TIME && elapsed >= l.maxRecLimit) {
    AvSendRecorderEvent(ghCurAvVidRecorder, AV_REC_IND_LIMIT_DURATION_DONE, 0, 0);
    hit = true;
  } else if (l.limitType == OEMAVVIDREC_LIMIT_FILESIZE) {
    // The stop comes early by a margin that grows with the limit. A limit of 300000 takes 20 *
    // 1024 = 20480, so recording ends once the size passes 279520. If the margin is not smaller
    // than the limit the threshold becomes 0, because the unsigned subtraction would wrap to a
    // huge value.
    const UINT32 margin = l.maxRecLimit >= 565001   ? 25 * 1024
                          : l.maxRecLimit >= 250001 ? 20 * 1024
                                                    : 15 * 1024;
    if (size > (l.maxRecLimit > margin ? l.maxRecLimit - margin : 0)) {
      AvSendRecorderEvent(ghCurAvVidRecorder, AV_REC_IND_LIMIT_FILESIZE_DONE, 0, 0);
      gLastVRCheckTime = elapsed;
      hit = true;
    }
  }
  if (hit) {
    SysDebugPrintf(AV_CODE, "MSG_MV_CAMCORDER_CB_SEC_TICK: Hit Recording Limit\n");
    // The limit event goes out before this call, so the manager learns the reason ahead of the
    // saving indication that the stop sends.
    OemAvStopVideoRecorder(ghCurAvVidRecorder);
    return;
  }
  // Several ticks within the same second send one progress indication. The stored time starts at
  // 0, so nothing is sent during second 0.
  if (elapsed != l.lastProgressIndTime) {
    l.lastProgressIndTime = elapsed;
    // A missing card is reported again with each new second, but does not end the recording here.
    if (gOemAvVideoRecInfo.destination == AV_REC_MEDIA_EXTERNAL && !card)
      SendVideo(AV_REC_IND_MMC_ERROR);
    SendVideo(AV_REC_IND_PROGRESS, size, elapsed * 1000);
  }
  // The space is compared again only after the clip has grown beyond the last size that passed.
  if (size > gLastGetVidSizeUsingQCT) {
    // Runs at most once, as the body sets the check time to the present second; the margin is thus
    // renewed no more than once a second.
    while (gLastVRCheckTime < elapsed) {
      gVRmarginforMF = MemoryMargin(elapsed);
      gLastVRCheckTime = elapsed;
    }
    const UINT64 margin = UINT64(gVRmarginforMF) * 1024;
    // Added in 64 bits so that a large size cannot overflow the sum. With the 15728640 byte cap
    // and a 600 KB margin (614400), recording ends above 15114240 bytes. A quota of 0 ends it as
    // soon as the clip has any size.
    if (UINT64(gQuataAvailableSizeForVR) < margin + size) {
      SendVideo(
          gbTflashFAT12LimitOn ? AV_REC_IND_FAT12_LIMIT_REACHED : AV_REC_IND_NO_SPACE_ON_DEVICE,
          size, elapsed * 1000);
      OemAvStopVideoRecorder(ghCurAvVidRecorder);
      return;
    }
    gLastGetVidSizeUsingQCT = size;
  }
  gCurGetVidSizeUsingQCT = size;
}

}  // namespace

OemAvVideoRecorderStatus _OemAvVideoRecorderGetState() { return gOemAvVidRecState; }

// Returns the bookkeeping to its initial values without calling the layer or the sound device. A
// channel still held would merely be forgotten, so stop or cancel, which release it, have to come
// first.
BOOL OemAvVideoRecorderInit() {
  gOemAvVidRecState = OEMAVVIDREC_STS_NONE;
  ghCurAvVidRecorder = -1;
  ghVideoRecorderChannel = SND_INVALID_CHANNEL;
  gOemAvVideoRecInfo = OemAvVidRecCameraInfo{};
  gVidRecLimitInfo = OemAvVidRecLimitInfo{};
  gVRFileNameWithoutExtfs[0] = gVRPathWithoutExtfs[0] = gszLastMediaFile[0] = '\0';
  gQuataAvailableSizeForVR = 0;
  gVRmarginforMF = 600;
  gLastVRCheckTime = 0;
  gCurGetVidSizeUsingQCT = gLastGetVidSizeUsingQCT = 0;
  gbAfterPauseIsResumeCalled = TRUE;
  gbCancelInProgress = FALSE;
  gbTflashFAT12LimitOn = FALSE;
  baudioOnOff = FALSE;
  return TRUE;
}

BOOL OemAvCreateVideoRecorder(HAvRecorder h, AvVideoRecorderInfo* info) {
  // The reset precedes the argument check, so even a refused create leaves no current recorder.
  OemAvVideoRecorderInit();
  if (!REQUIRE_TEXT(info != nullptr && info->pVideoProfile != nullptr, "pVideoRecorderInfo"))
    return FALSE;
  const AvVideoProfile& v = *info->pVideoProfile;
  gOemAvVideoRecInfo.VideoProfile = v;
  gOemAvVideoRecInfo.mode = info->mode;
  gOemAvVideoRecInfo.inputMedium = info->inputMedium;
  gOemAvVideoRecInfo.destination = v.recordingMedia;
  gOemAvVideoRecInfo.callback = info->pCallbackIndicationHandler;
  OemAvVidRecLimitInfo& l = gVidRecLimitInfo;
  // A limit counts only when it is the sole one given: both set or both 0 means none. Time arrives
  // in ms and is kept in whole seconds, so 90500 becomes 90.
  if (v.recordingTimeLimit != 0 && v.recordingSize == 0) {
    l.limitType = OEMAVVIDREC_LIMIT_TIME, l.maxRecLimit = UINT32(v.recordingTimeLimit / 1000);
  } else if (v.recordingSize != 0 && v.recordingTimeLimit == 0) {
    l.limitType = OEMAVVIDREC_LIMIT_FILESIZE, l.maxRecLimit = UINT32(v.recordingSize);
  } else {
    l.limitType = OEMAVVIDREC_LIMIT_NONE, l.maxRecLimit = 0xFFFFFFF;
  }
  gOemAvVideoRecInfo.file_format = VIDEO_FMT_MP4;
  gOemAvVideoRecInfo.video_brand = VIDEO_FMT_BRAND_3GP;
  gOemAvVideoRecInfo.short_header = 0;
  // The choice depends on the limit: clips limited by size use H.263, the others MPEG-4.
  gOemAvVideoRecInfo.video_format = l.limitType == OEMAVVIDREC_LIMIT_FILESIZE
                                        ? VIDEO_FMT_STREAM_VIDEO_H263
                                        : VIDEO_FMT_STREAM_VIDEO_MPEG4;
  if (info->mode == AV_REC_MODE_VIDEO_ONLY) {
    gOemAvVideoRecInfo.audio_format = VIDEO_FMT_STREAM_AUDIO_NONE;
    // Without the video-only mode an AMR audio profile is required. Anything else is refused, and
    // the state is reset again so that no half-filled record remains.
    baudioOnOff = FALSE;
  } else if (info->pAudioProfile != nullptr && info->pAudioProfile->type == AV_CODEC_AUDIO_AMR) {
    gOemAvVideoRecInfo.audio_format = VIDEO_FMT_STREAM_AUDIO_AMR;
    baudioOnOff = TRUE;
  } else {
    SysDebugPrintf(AV_CODE,
                   "OemAvCreateVideoRecorder : Fail to set Video Recorder Basic Information at "
                   "__OemAvVideoRecSetCameraInfo() \n");
    OemAvVideoRecorderInit();
    return FALSE;
  }
  EncodingOf(v);
  std::snprintf(gVRFileNameWithoutExtfs, sizeof gVRFileNameWithoutExtfs, "%s", info->szMediaFile);
  std::snprintf(gVRPathWithoutExtfs, sizeof gVRPathWithoutExtfs, "%s", info->szMediaFile);
  char* slash = std::strrchr(gVRPathWithoutExtfs, '/');
  // Cuts behind the last slash, so "/a/b/clip" becomes "/a/b/"; a name without a slash is queried
  // as it stands.
  if (slash != nullptr) slash[1] = '\0';
  FmQuotaStat q{};
  if (FmGetQuotaStat(gVRPathWithoutExtfs, FM_DIR_TYPE, &q)) {
    const UINT64 usable =
        q.availableSize > OEMAV_REC_RESERVE ? q.availableSize - OEMAV_REC_RESERVE : 0;
    // Free space beyond what 32 bits hold is clamped, as plain truncation could turn a large space
    // into a tiny quota.
    gQuataAvailableSizeForVR = usable > 0xFFFFFFFFu ? 0xFFFFFFFFu : UINT32(usable);
    // The cap is compared with the space before the reserve is taken off and then replaces the
    // quota entirely: 20 MiB free gives exactly 15 MiB. The flag later selects the FAT12
    // indication instead of the general one.
    if (v.recordingMedia == AV_REC_MEDIA_EXTERNAL && PhsGetStatus(PS_EXTSTORAGETYPE) == 1 &&
        q.availableSize > kFat12Cap) {
      gQuataAvailableSizeForVR = kFat12Cap;
      gbTflashFAT12LimitOn = TRUE;
    }
  } else {
    SysDebugPrintf(AV_CODE, "Fail to get Quota State.\n");
  }
  // A failed quota query does not prevent creation; the quota then stays 0.
  ghCurAvVidRecorder = h;
  return TRUE;
}

BOOL OemAvStartVideoRecorder(HAvRecorder h) {
  if (!REQUIRE_TEXT(
          _OemAvVideoRecorderGetState() == OEMAVVIDREC_STS_NONE && ghCurAvVidRecorder == h,
          "( (_OemAvVideoRecorderGetState( ) == OEMAVVIDREC_STS_NONE) && (ghCurAvVidRecorder == "
          "hRecorder) )"))
    return FALSE;
  OsSleep(20);
  gOemAvVidRecState = OEMAVVIDREC_STS_START;
  const bool withAudio = gOemAvVideoRecInfo.mode == AV_REC_MODE_VIDEO_WITH_AUDIO;
  if (withAudio) {
    ghVideoRecorderChannel = OemAvNewRecorderChannel();
    if (ghVideoRecorderChannel == SND_INVALID_CHANNEL) return FALSE;
  }
  // A refusal by the layer reaches the manager as START_FAIL, while the call itself still returns
  // TRUE.
  if (Record_VideoRecordStart(withAudio ? 1 : 0, gVRFileNameWithoutExtfs, 0) != RECORD_RC_SUCCESS) {
    gOemAvVidRecState = OEMAVVIDREC_STS_ERROR;
    SendVideo(AV_REC_IND_START_FAIL);
  }
  // The clock starts with the request and not with the layer's start answer.
  gVidRecLimitInfo.startRecTime = VideoNow();
  gVidRecLimitInfo.startPauseTime = 0;
  gVidRecLimitInfo.elapsedPauseTime = 0;
  gbAfterPauseIsResumeCalled = TRUE;
  return TRUE;
}

BOOL OemAvStopVideoRecorder(HAvRecorder h) {
  if (!REQUIRE_TEXT(h == ghCurAvVidRecorder, "hRecorder == ghCurAvVidRecorder")) return FALSE;
  if (Idle(gOemAvVidRecState)) {
    SysDebugPrintf(AV_CODE, "OemAvStopVideoRecorder: STOP Failed, invalid state [%d].\n",
                   int(gOemAvVidRecState));
    // Stopping an idle recorder counts as success, whereas cancelling one returns FALSE.
    return TRUE;
  }
  // Taken now and kept, because both the saving indication and the later stop answer report this
  // duration.
  gendTimeOfVideoRecording = DurationSeconds();
  DropChannel();
  gOemAvVidRecState = OEMAVVIDREC_STS_STOP;
  SendVideo(AV_REC_IND_STOP_SAVING, 0, gendTimeOfVideoRecording * 1000);
  Record_VideoRecordStop();
  return TRUE;
}

BOOL OemAvCancelVideoRecorder(HAvRecorder h) {
  if (!REQUIRE_TEXT(h == ghCurAvVidRecorder, "hRecorder == ghCurAvVidRecorder")) return FALSE;
  if (Idle(gOemAvVidRecState)) return FALSE;
  gOemAvVidRecState = OEMAVVIDREC_STS_CANCEL;
  gbCancelInProgress = TRUE;
  // The file is removed only when the layer answers the cancel, so its name is set aside here for
  // DeleteClip.
  std::snprintf(gszLastMediaFile, sizeof gszLastMediaFile, "%s", gVRFileNameWithoutExtfs);
  DropChannel();
  if (Record_VideoRecordCancel() != RECORD_RC_SUCCESS) gOemAvVidRecState = OEMAVVIDREC_STS_ERROR;
  return TRUE;
}

BOOL OemAvPauseVideoRecorder(HAvRecorder h) {
  // RESUME is accepted as well, as it lasts from the resume request to the layer's answer, which
  // returns the state to START.
  if (h != ghCurAvVidRecorder ||
      (gOemAvVidRecState != OEMAVVIDREC_STS_START && gOemAvVidRecState != OEMAVVIDREC_STS_RESUME)) {
    SysDebugPrintf(AV_CODE, "OemAvPauseVideoRecorder: invalid state [%s]\n",
                   szVidRecState[gOemAvVidRecState]);
    return FALSE;
  }
  // Only the state changes here; the clock is halted when the pause answer arrives.
  gOemAvVidRecState = OEMAVVIDREC_STS_PAUSE;
  Record_VideoRecordPauseReq();
  return TRUE;
}

BOOL OemAvResumeVideoRecorder(HAvRecorder h) {
  if (h != ghCurAvVidRecorder || gOemAvVidRecState != OEMAVVIDREC_STS_PAUSE) {
    SysDebugPrintf(AV_CODE, "OemAvResumeVideoRecorder: invalid state [%s]\n",
                   szVidRecState[gOemAvVidRecState]);
    return FALSE;
  }
  gOemAvVidRecState = OEMAVVIDREC_STS_RESUME;
  Record_VideoRecordResumeReq();
  return TRUE;
}

BOOL OemAvDeleteVideoRecorder(HAvRecorder h) {
  if (!REQUIRE_TEXT(h == ghCurAvVidRecorder, "hRecorder == ghCurAvVidRecorder")) return FALSE;
  return OemAvVideoRecorderInit();
}

BOOL OemAvRecosdupdate(BOOL, INT16 srcWidth, INT16 srcSx, INT16 srcSy, INT16 posx, INT16 posy,
                       INT16 Width, INT16 Height, UINT16* pOsdImg, BOOL) {
  DISPLAY_OSD_STRUCT_t osd{};
  osd.osd = OSD_STRUCT_t{1, 0xF800, 3, 0xFFFFFF, 1, OSD_TYPE_t(1)};
  // Height is used twice because the caller passes no separate source height.
  osd.region = RECT_STRUCT_t{srcSx, srcSy, srcWidth, Height, posx, posy, Width, Height};
  GL_Display_OsdUpdate(&osd, pOsdImg);
  return TRUE;
}

// Not a measured count: 0 during the first second and a fixed 20 afterwards.
UINT32 OemAvGetCurrentFrameCount(HAvRecorder) { return Record_SendTickCount() >= 1 ? 20 : 0; }

AvRecorderInputMedia OemAvGetVideoRecordingDestination() {
  return gOemAvVideoRecInfo.VideoProfile.recordingMedia;
}

void OemMmeRecordCB(UInt32 Res, void*) {
  switch (Res) {
    case MSG_MV_CAMCORDER_START_RES:
      SendVideo(AV_REC_IND_START_SUCCESS);
      break;
    case MSG_MV_CAMCORDER_STOP_RES:
      // The size is read back from the file in whole kilobytes and returned to bytes, so a clip of
      // 1536 bytes is reported as 2048.
      SendVideo(AV_REC_IND_STOP_SUCCESS, ClipKilobytes() * 1024, gendTimeOfVideoRecording * 1000);
      ClearTimes();
      break;
    case MSG_MV_CAMCORDER_END_RES: {
      // Size and time are read before the cancel request, so that they describe the recording as
      // it ended.
      const UINT32 size = Record_RecordGetSize();
      const UINT32 elapsed = Record_SendTickCount();
      if (ghCurAvVidRecorder != -1) OemAvCancelVideoRecorder(ghCurAvVidRecorder);
      SendVideo(AV_REC_IND_STOP_FAIL, size, elapsed * 1000);
      break;
    }
    case MSG_MV_CAMCORDER_PAUSE_RES:
      gbAfterPauseIsResumeCalled = FALSE;
      gVidRecLimitInfo.startPauseTime = VideoNow();
      SendVideo(AV_REC_IND_PAUSE_SUCCESS);
      break;
    case MSG_MV_CAMCORDER_RESUME_RES:
      gbAfterPauseIsResumeCalled = TRUE;
      // Added up rather than assigned, so that several pauses count: 3000 ms and then 2000 ms give
      // 5000.
      gVidRecLimitInfo.elapsedPauseTime += VideoNow() - gVidRecLimitInfo.startPauseTime;
      gOemAvVidRecState = OEMAVVIDREC_STS_START;
      SendVideo(AV_REC_IND_RESUME_SUCCESS);
      break;
    case MSG_MV_CAMCORDER_CB_SEC_TICK:
      SecondTick();
      break;
    case MSG_MV_CAMCORDER_CANCEL_RES:
      // Waiting for the cancel answer keeps the file from being removed before the layer has
      // replied.
      DeleteClip();
      ClearTimes();
      break;
    case MSG_MV_CAMCORDER_CB_MEM_END:
      Record_VideoRecordStop();
      break;
    default:
      break;
  }
}
