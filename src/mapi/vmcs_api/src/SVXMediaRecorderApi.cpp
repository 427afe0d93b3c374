// The media API's recording functions (SVXMediaRecorderApi.h): the
// conversions, the one client record with its recorder, the encoding
// records built from the callers' choices, the synchronous calls that wait
// for the recorder's acknowledgement, and the callback bridge.
//
// A synchronous call marks itself waiting before it posts; the recorder's
// answer (an acknowledgement, or the stop that ends a refused request)
// sets the sync event only while someone waits, so a stop nobody waits
// for cannot release a later call early.
#include "SVXMediaRecorderApi.h"

#include <atomic>
#include <cstring>

namespace {

// The single client record, shared by the API calls on the caller's thread and by the recorder,
// which gets its address at creation and hands it back with each message. It is null before
// SVX_MR_Create and after SVX_MR_Destroy. No lock guards it, so callers must not let a create or
// destroy overlap another call.
MRClientDataStruct_t* curMRClientData = nullptr;

// Gives the current recorder, or null after logging `who`. The caller decides what null means:
// most functions answer VC_ERR_BAD_CMD, while stop, suspend and restore treat it as nothing to do.
// A non-null answer also proves that curMRClientData is non-null, which the code after the check
// relies on.
SVXRecorder_t* Recorder(const char* who) {
  if (curMRClientData != nullptr && curMRClientData->hRecorder != nullptr)
    return curMRClientData->hRecorder;
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s() no client data\r\n", who);
  return nullptr;
}

// Views the plain 32-bit flag in the record as an atomic, because the calling thread raises it and
// the recorder's callback clears it. The record itself stays a plain struct that can be zeroed
// with memset; the assertion guards the size this view depends on.
std::atomic<uint32_t>& Waiting(MRClientDataStruct_t* c) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  return *reinterpret_cast<std::atomic<uint32_t>*>(&c->bSyncWaiting);
}

// Posts through `post` and waits for the recorder's answer.
template <typename Post>
VC_ERR_T Sync(Post post) {
  // The record has one flag, one result and one event, so only one synchronous call may be in
  // progress at a time. The wait has no time limit, so the call must not be made from the context
  // that delivers the recorder's messages: the answer could then never arrive.
  MRClientDataStruct_t* c = curMRClientData;
  c->nSyncResult = 0;
  // Raised before posting because the answer may come before `post` returns. Release then sets the
  // event early and the wait below ends at once; with the flag raised later, that answer would be
  // dropped and the wait would not end.
  Waiting(c).store(1);
  OMX_ERRORTYPE err = post();
  if (err != OMX_ErrorNone) {
    // A request that was not accepted gets no answer, so the mark is withdrawn and the wait
    // skipped. Left at 1, it would let an unrelated stop set the event and end the next
    // synchronous call too soon.
    Waiting(c).store(0);
    return MRConvertErrorCode(err);
  }
  OMX_OSAL_EventWait(c->hSyncEvent, OMX_OSAL_WAIT_FOREVER, nullptr);
  // The event is cleared by hand after each wait, otherwise the next synchronous call would find
  // it still set and return without its answer.
  OMX_OSAL_EventReset(c->hSyncEvent);
  return MRConvertErrorCode((OMX_ERRORTYPE)c->nSyncResult);
}

// Hands the recorder's answer to the waiting call. `result` is a raw OpenMAX code; the waiting
// side converts it.
void Release(MRClientDataStruct_t* c, OMX_U32 result, const char* trace) {
  // The exchange tests and claims the wait in one step: if a stop and a finish both arrive for one
  // waiting call, only the first gets past this line and the second leaves the event alone.
  if (Waiting(c).exchange(0) == 0) return;
  // Stored before the event is set, since the waiter reads it as soon as it wakes.
  c->nSyncResult = result;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "%s", trace);
  OMX_OSAL_EventSet(c->hSyncEvent);
}

// Looks for an exact width and height pair, so orientation matters: 240 x 320 is found only if the
// table has its own row for it beside 320 x 240. `n` must equal the number of rows in the table.
bool OneOf(uint32_t w, uint32_t h, const uint32_t (*sizes)[2], size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (sizes[i][0] == w && sizes[i][1] == h) return true;
  return false;
}

// `qvgaInCif`: an H.263 picture of 320 x 240 travels in a CIF frame; the
// recorder's task changes the sizes when it takes the start up.
VC_ERR_T Start(SVXRecorder_t* r, const char* path, MediaRecorderCallback callback,
               bool qvgaInCif = false) {
  // The callback is stored before the start is posted, so that the first message of the new
  // recording already goes to it. The return value only tells whether the request was accepted;
  // later progress and errors come through the callback.
  curMRClientData->pfnCallback = callback;
  return MRConvertErrorCode(
      SVXRecorderStart(r, path, &curMRClientData->sEncoding, qvgaInCif ? OMX_TRUE : OMX_FALSE));
}

// The encoding of a sound-only recording.
void SoundOnly(SVXRecorderEncoding_t& e, OMX_U32 coding, OMX_U32 rate) {
  // Overwrites the record in place. The video profile, video level and audio rate control are not
  // touched, so a rate control chosen through SVX_MR_SetEncParam still holds for an MP3 recording.
  // The intra period is cleared and must be set again before a later video recording that needs
  // it.
  e.fMaxFileSize = 0;
  e.fAudioCoding = coding;
  e.fAudioBitRate = rate;
  e.fVideoCoding = 0;
  e.fVideoBitRate = 0;
  e.fFrameRate = 0;
  e.fIntraPeriod = 0;
}

}  // namespace

// Reduces OpenMAX errors to the few codes of this API. What is not listed becomes VC_ERR_UNKNOWN
// (9999), and the original number survives only in the trace. The input must be an OpenMAX code:
// passing an already converted one through again loses its meaning.
VC_ERR_T MRConvertErrorCode(OMX_ERRORTYPE e) {
  // The write failure is compared as a plain 32-bit number ahead of the switch and reported as
  // lack of space, whatever made the write fail.
  if (static_cast<OMX_U32>(e) == static_cast<OMX_U32>(OMX_ErrorFileWriteFailed)) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "MRConvertErrorCode() OMX_ErrorFileWriteFailed!\r\n");
    return VC_ERR_NO_SPACE;
  }
  switch (e) {
    case OMX_ErrorNone:
      return VC_ERR_NONE;
    case OMX_ErrorInsufficientResources:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "MRConvertErrorCode() OMX_ErrorInsufficientResources!\r\n");
      return VC_ERR_NO_MEMORY;
    case OMX_ErrorBadParameter:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "MRConvertErrorCode() OMX_ErrorBadParameter!\r\n");
      return VC_ERR_BAD_PARAMS;
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "MRConvertErrorCode() Error %x!\r\n", (unsigned)e);
      return VC_ERR_UNKNOWN;
  }
}

// Maps the recorder's messages to the client's. An unlisted message gives MR_CBMSG_TOTAL, and
// MRRecorderCallback still delivers that to the client, so a new recorder message needs a case
// here or an early return there.
MR_CBMSG_t MRConvertSVXMsg(OMX_U32 m) {
  switch (m) {
    case SVX_RECORDER_MSG_VF_STARTED:
      return MR_CBMSG_READY;
    case SVX_RECORDER_MSG_STARTED:
      return MR_CBMSG_START;
    case SVX_RECORDER_MSG_STOP:
      return MR_CBMSG_STOP;
    case SVX_RECORDER_MSG_FINISH:
      return MR_CBMSG_FINISH;
    case SVX_RECORDER_MSG_PAUSED:
      return MR_CBMSG_PAUSE;
    case SVX_RECORDER_MSG_RESUMED:
      return MR_CBMSG_RESUME;
    case SVX_RECORDER_MSG_TIME_ELAPSED:
      return MR_CBMSG_TIME_ELAPSED;
    case SVX_RECORDER_MSG_CAPTURE_DONE:
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "MRRecorderCallback() capture OK\r\n");
      return MR_CBMSG_CAPTURE_DONE;
    case SVX_RECORDER_MSG_MULTI_CAPTURE_DONE:
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "MRRecorderCallback() multi capture OK\r\n");
      return MR_CBMSG_MULTI_CAPTURE_DONE;
    case SVX_RECORDER_MSG_ERROR:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "MRRecorderCallback() SVX_RECORDER_MSG_ERROR!\r\n");
      return MR_CBMSG_ERROR;
    case SVX_RECORDER_MSG_PAUSE_RECORD:
      return MR_CBMSG_PAUSE_RECORD;
    default:
      return MR_CBMSG_TOTAL;
  }
}

// Entry point for the recorder's messages. Stop and finish both release a waiting call and go on
// to the client; acknowledgements release the waiting call and end here; everything else only goes
// to the client. An error message releases nobody, so a synchronous call keeps waiting for its
// acknowledgement or for a stop.
void MRRecorderCallback(void* record, OMX_U32 event, OMX_U32 p1, OMX_U32 p2) {
  auto* c = static_cast<MRClientDataStruct_t*>(record);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "MRRecorderCallback() event = %d  inParam2 = %u\r\n",
                 (int)event, (unsigned)p2);
  switch (event) {
    case SVX_RECORDER_MSG_STOP:
    case SVX_RECORDER_MSG_FINISH:
      // A stop at the size limit also ends a stop that was waiting for it.
      Release(c, event == SVX_RECORDER_MSG_STOP ? p1 : 0,
              "MRRecorderCallback() SVX_RECORDER_MSG_STOP set sync event\r\n");
      // Converted only after Release has taken the raw code, because Sync converts it again. In
      // the other order OMX_ErrorBadParameter would become 2 here and then, as 2 is no OpenMAX
      // error, 9999 in Sync. A finish releases with 0, and its p1 reaches the client unchanged.
      if (event == SVX_RECORDER_MSG_STOP) p1 = MRConvertErrorCode((OMX_ERRORTYPE)p1);
      break;
    case SVX_RECORDER_MSG_ERROR:
      p1 = MRConvertErrorCode((OMX_ERRORTYPE)p1);
      break;
    case SVX_RECORDER_MSG_SET_REGION_DONE:
    case SVX_RECORDER_MSG_SET_RES_DONE:
    case SVX_RECORDER_MSG_SET_CAM_RES_DONE:
    case SVX_RECORDER_MSG_SET_VF_RES_DONE:
    case SVX_RECORDER_MSG_SET_CAPTURE_RES_DONE:
    case SVX_RECORDER_MSG_SET_TRANSFORM_DONE:
    case SVX_RECORDER_MSG_FILE_PROPERTY_DONE:
    case SVX_RECORDER_MSG_LAST_PREVIEW_DONE:
    case SVX_RECORDER_MSG_VP_CALLBACK_DONE:
    case SVX_RECORDER_MSG_COLOR_FORMAT_DONE:
    case SVX_RECORDER_MSG_SCREEN_MANAGER_DONE:
    case SVX_RECORDER_MSG_ERROR_HANDLING_DONE:
    case SVX_RECORDER_MSG_SOURCE_TYPE_DONE:
      // The acknowledgement is not matched to the request that waits: whichever call is waiting
      // gets this p1 as its result. A new synchronous request needs its own acknowledgement added
      // to this list, or its caller would not be released by it.
      Release(c, p1, "MRRecorderCallback() set sync event\r\n");
      return;
    default:
      break;
  }
  if (c->pfnCallback != nullptr) c->pfnCallback(c->hClient, MRConvertSVXMsg(event), p1, p2);
}

// Bridge between the recorder's picture callback and the client's: it swaps the record for the
// user value given at registration and converts the error code. A null record or an absent client
// callback makes it do nothing.
void MRRecorderVPCallback(void* record, OMX_ERRORTYPE error, OMX_U8* data, uint32_t length,
                          uint32_t value) {
  auto* c = static_cast<MRClientDataStruct_t*>(record);
  if (c == nullptr || c->pfnVPCallback == nullptr) return;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "MRRecorderVPCallback() pBuf 0x%x len %d\r\n",
                 (unsigned)reinterpret_cast<uintptr_t>(data), (int)length);
  c->pfnVPCallback(c->nVPUser, MRConvertErrorCode(error), data, length, value);
}

// Builds the record, its event and then the recorder. If the memory or the event cannot be had,
// nothing is left behind. If creating the recorder fails, the record stays current, so
// SVX_MR_Destroy has to be called before another create, which would otherwise answer
// VC_ERR_BAD_CMD.
VC_ERR_T SVX_MR_Create(MRHANDLE handle) {
  if (curMRClientData != nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_Create() client data already exists!\r\n");
    return VC_ERR_BAD_CMD;
  }
  auto* c = static_cast<MRClientDataStruct_t*>(OMX_OSAL_Malloc(sizeof(MRClientDataStruct_t)));
  if (c == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_Create() unable to allocate client data!\r\n");
    return VC_ERR_NO_MEMORY;
  }
  // The zeros matter as starting values: nobody waiting, no recorder, no callbacks, and an
  // encoding record whose fields are all 0 until a start function or SVX_MR_SetEncParam fills
  // them.
  std::memset(c, 0, sizeof *c);
  if (OMX_OSAL_EventCreate(&c->hSyncEvent) != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_Create() unable to create sync event!\r\n");
    OMX_OSAL_Free(c);
    return VC_ERR_NO_MEMORY;
  }
  // Puts the event in the unset state that Sync expects on entry, whatever state it was created
  // in.
  OMX_OSAL_EventReset(c->hSyncEvent);
  c->hClient = handle;
  curMRClientData = c;
  SVXRecorderSetAudioPathHook(SVX_AP_SetRecorder);
  OMX_ERRORTYPE err = SVXRecorderCreate(MRRecorderCallback, c, &c->hRecorder);
  c->bCreated = 1;
  return MRConvertErrorCode(err);
}

// Having no record counts as success, so a second destroy does no harm to the caller's flow. If
// both the recorder and the event report an error, the event's is the one returned.
VC_ERR_T SVX_MR_Destroy() {
  MRClientDataStruct_t* c = curMRClientData;
  if (c == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_Destroy() no client data\r\n");
    return VC_ERR_NONE;
  }
  VC_ERR_T result = VC_ERR_NONE;
  // The recorder goes first, since its messages use the record and the event released below. It is
  // null when its creation failed, and then only the event and the record remain to be released.
  if (c->hRecorder != nullptr) result = MRConvertErrorCode(SVXRecorderDestroy(c->hRecorder));
  OMX_ERRORTYPE err = OMX_OSAL_EventDestroy(c->hSyncEvent);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_Destroy() error in OMX_OSAL_EventDestroy rtn 0x%x\r\n",
                   (unsigned)err);
    result = MRConvertErrorCode(err);
  }
  OMX_OSAL_Free(c);
  curMRClientData = nullptr;
  return result;
}

VC_ERR_T SVX_MR_SetRegion(uint32_t display, uint32_t srcX, uint32_t srcY, uint32_t srcW,
                          uint32_t srcH, uint32_t dstX, uint32_t dstY, uint32_t dstW, uint32_t dstH,
                          uint32_t pixelX, uint32_t pixelY, uint32_t mode, uint32_t transform,
                          uint32_t layer) {
  SVXRecorder_t* r = Recorder("SVX_MR_SetRegion");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  // Checked before the conversions, whose results are narrowed to 8 bits below. Displays 0 to 2,
  // modes 0 and 1 and transforms 0 to 7 pass; the rectangles are not judged here but go to the
  // recorder as given.
  if (display > 2 || mode > 1 || transform > 7) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_SetRegion() invalid parameters %d, %d, %d\r\n",
                   (int)display, (int)mode, (int)transform);
    return VC_ERR_BAD_PARAMS;
  }
  const SVXRecorderRegion_t region = {(OMX_U8)ConvertVmcsDisplayID(display),
                                      srcX,
                                      srcY,
                                      srcW,
                                      srcH,
                                      dstX,
                                      dstY,
                                      dstW,
                                      dstH,
                                      pixelX,
                                      pixelY,
                                      (OMX_U8)ConvertVmcsDisplayMode(mode),
                                      (OMX_U8)ConvertVmcsTransformType(transform),
                                      layer};
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVX_MR_SetRegion() wait for set region to complete\r\n");
  // `region` lives on this stack frame. It stays valid while the recorder handles the request,
  // because Sync does not return before the answer once the request is accepted.
  VC_ERR_T result = Sync([&] { return SVXRecorderSetRegion(r, &region); });
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVX_MR_SetRegion() set region complete\r\n");
  return result;
}

VC_ERR_T SVX_MR_SetRes(uint32_t width, uint32_t height) {
  static const uint32_t kSizes[][2] = {{176, 144}, {320, 240}, {240, 320}, {640, 480}};
  SVXRecorder_t* r = Recorder("SVX_MR_SetRes");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  // The row count is written by hand and must change together with the table. 144 x 176, for
  // example, is refused, because only 176 x 144 is listed.
  if (!OneOf(width, height, kSizes, 4)) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_SetRes() invalid height %d, width %d\r\n", (int)height,
                   (int)width);
    return VC_ERR_BAD_PARAMS;
  }
  return Sync([&] { return SVXRecorderSetRes(r, width, height); });
}

VC_ERR_T SVX_MR_SetCamRes(uint32_t width, uint32_t height) {
  static const uint32_t kSizes[][2] = {{176, 144}, {320, 240},  {240, 320},  {640, 480},
                                       {800, 600}, {1024, 768}, {2048, 1536}};
  SVXRecorder_t* r = Recorder("SVX_MR_SetCamRes");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  // Accepts the sizes of SVX_MR_SetRes and three larger ones; again the 7 must follow the table.
  if (!OneOf(width, height, kSizes, 7)) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_SetCamRes() invalid height %d, width %d\r\n",
                   (int)height, (int)width);
    return VC_ERR_BAD_PARAMS;
  }
  return Sync([&] { return SVXRecorderSetCamRes(r, width, height); });
}

VC_ERR_T SVX_MR_SetViewFinderRes(uint32_t width, uint32_t height) {
  SVXRecorder_t* r = Recorder("SVX_MR_SetViewFinderRes");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  return Sync([&] { return SVXRecorderSetViewFinderRes(r, width, height); });
}

VC_ERR_T SVX_MR_SetCaptureRes(uint32_t width, uint32_t height) {
  SVXRecorder_t* r = Recorder("SVX_MR_SetCaptureRes");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  return Sync([&] { return SVXRecorderSetCaptureRes(r, width, height); });
}

VC_ERR_T SVX_MR_CamTransform(uint32_t transform) {
  SVXRecorder_t* r = Recorder("SVX_MR_CamTransform");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  return Sync([&] { return SVXRecorderSetSrcTransform(r, transform); });
}

VC_ERR_T SVX_MR_Start(const char* path, MediaRecorderCallback callback) {
  SVXRecorder_t* r = Recorder("SVX_MR_Start");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  // Fills the stored record directly, as no choice of the caller can be refused here. The intra
  // period and the audio rate control keep what earlier calls left in them.
  SVXRecorderEncoding_t& e = curMRClientData->sEncoding;
  e.fMaxFileSize = 0;
  e.fAudioCoding = OMX_AUDIO_CodingAMR;
  e.fAudioBitRate = 12200;
  e.fVideoCoding = OMX_VIDEO_CodingH263;
  e.fVideoProfile = OMX_VIDEO_H263ProfileBaseline;
  e.fVideoLevel = OMX_VIDEO_H263Level50;
  e.fVideoBitRate = 128000;
  e.fFrameRate = 15;
  return Start(r, path, callback, true);
}

VC_ERR_T SVX_MR_StartEx(const char* path, const char* handler, uint32_t maxFileSize,
                        const char* videoCoding, uint32_t videoBitRate, const char* audioCoding,
                        uint32_t audioBitRate, uint32_t frameRate, MediaRecorderCallback callback) {
  static const char* const kHandlers[] = {"3gp", "mp4", "amr", "awb", "aac", "wav", "mp3", "pcm"};
  SVXRecorder_t* r = Recorder("SVX_MR_StartEx");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  if (path == nullptr || handler == nullptr || videoCoding == nullptr || audioCoding == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_StartEx() null pointer\r\n");
    return VC_ERR_BAD_PARAMS;
  }
  bool known = false;
  // The comparison is exact and case-sensitive: "mp4" passes, "MP4" is refused.
  for (const char* h : kHandlers) known = known || std::strcmp(h, handler) == 0;
  if (!known) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_StartEx() unsupported handler %s\r\n", handler);
    return VC_ERR_BAD_PARAMS;
  }
  // Works on a copy, so a refusal further down leaves the stored settings as they were. With
  // "h264" and an unknown audio name, the video fields have already changed in the copy, but
  // nothing reaches the record.
  SVXRecorderEncoding_t e = curMRClientData->sEncoding;
  e.fMaxFileSize = maxFileSize;
  bool h263 = false;
  if (std::strcmp(videoCoding, "h263") == 0) {
    // The sizes are read here (the synchronous settings have been handled)
    // and changed only on the recorder's task.
    const bool qvga = r->fCaptureWidth == 320 && r->fCaptureHeight == 240;
    e.fVideoCoding = OMX_VIDEO_CodingH263;
    e.fVideoProfile = OMX_VIDEO_H263ProfileBaseline;
    // A capture size of 320 x 240 gets level 50 and any other size, such as 176 x 144, level 70.
    e.fVideoLevel = qvga ? OMX_VIDEO_H263Level50 : OMX_VIDEO_H263Level70;
    // Set for H.263 at every size, not just 320 x 240; whether the picture goes into a CIF frame
    // is left to the recorder's task.
    h263 = true;
  } else if (std::strcmp(videoCoding, "mpeg4") == 0) {
    e.fVideoCoding = OMX_VIDEO_CodingMPEG4;
    e.fVideoProfile = OMX_VIDEO_MPEG4ProfileSimple;
    e.fVideoLevel = OMX_VIDEO_MPEG4Level5;
  } else if (std::strcmp(videoCoding, "h264") == 0) {
    e.fVideoCoding = OMX_VIDEO_CodingAVC;
    e.fVideoProfile = OMX_VIDEO_AVCProfileBaseline;
    e.fVideoLevel = OMX_VIDEO_AVCLevel3;
  } else if (std::strcmp(videoCoding, "none") == 0) {
    e.fVideoCoding = 0;
  } else {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_StartEx() bad video coding type\r\n");
    return VC_ERR_BAD_PARAMS;
  }
  e.fVideoBitRate = videoBitRate;
  // Both AMR names give the same coding, so in the encoding record only the bit rate can tell
  // narrowband from wideband.
  if (std::strcmp(audioCoding, "amr-nb") == 0 || std::strcmp(audioCoding, "amr-wb") == 0) {
    e.fAudioCoding = OMX_AUDIO_CodingAMR;
  } else if (std::strcmp(audioCoding, "aac-lc") == 0) {
    e.fAudioCoding = OMX_AUDIO_CodingAAC;
  } else if (std::strcmp(audioCoding, "pcm-16b-mono-8k") == 0) {
    e.fAudioCoding = OMX_AUDIO_CodingPCM;
  } else if (std::strcmp(audioCoding, "mp3") == 0) {
    e.fAudioCoding = OMX_AUDIO_CodingMP3;
  } else if (std::strcmp(audioCoding, "none") == 0) {
    e.fAudioCoding = 0;
  } else {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_StartEx() bad audio coding type\r\n");
    return VC_ERR_BAD_PARAMS;
  }
  e.fAudioBitRate = audioBitRate;
  e.fFrameRate = frameRate;
  curMRClientData->sEncoding = e;
  return Start(r, path, callback, h263);
}

// The meaning of `rate` depends on the format: an index into a table for AMR, the bit rate itself
// for PCM and MP3, and ignored for AAC. Narrowband 7 gives 12200 and wideband 2 gives 12650.
// Format and rate are checked before the recorder is looked up, so a bad argument is reported even
// when no recorder exists.
VC_ERR_T SVX_MR_RecordAudio(const char* path, uint32_t format, uint32_t rate,
                            MediaRecorderCallback callback) {
  static const uint32_t kNb[] = {4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};
  static const uint32_t kWb[] = {6600, 8850, 12650, 14250, 15850, 18250, 19850, 23050, 23850};
  OMX_U32 coding = 0, bitRate = 0;
  switch (format) {
    case MR_AUDIO_FORMAT_AMR_NB:
      // The limits here and in the wideband case are the lengths of the two tables and keep the
      // index inside them.
      if (rate >= 8) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_RecordAudio() invalid AMR-NB bitrate %d\r\n",
                       (int)rate);
        return VC_ERR_BAD_PARAMS;
      }
      coding = OMX_AUDIO_CodingAMR;
      bitRate = kNb[rate];
      break;
    case MR_AUDIO_FORMAT_AMR_WB:
      if (rate >= 9) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_RecordAudio() invalid AMR-WB bitrate %d\r\n",
                       (int)rate);
        return VC_ERR_BAD_PARAMS;
      }
      coding = OMX_AUDIO_CodingAMR;
      bitRate = kWb[rate];
      break;
    case MR_AUDIO_FORMAT_PCM:
      coding = OMX_AUDIO_CodingPCM;
      bitRate = rate;
      break;
    case MR_AUDIO_FORMAT_MP3:
      coding = OMX_AUDIO_CodingMP3;
      bitRate = rate;
      break;
    case MR_AUDIO_FORMAT_AAC:
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "SVX_MR_RecordAudio() AAC bitrate hardcoded to 48000\r\n");
      coding = OMX_AUDIO_CodingAAC;
      bitRate = 48000;
      break;
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_RecordAudio() invalid audio format %d\r\n",
                     (int)format);
      return VC_ERR_BAD_PARAMS;
  }
  SVXRecorder_t* r = Recorder("SVX_MR_RecordAudio");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  SoundOnly(curMRClientData->sEncoding, coding, bitRate);
  return Start(r, path, callback);
}

VC_ERR_T SVX_MR_ViewFinder(MediaRecorderCallback callback) {
  SVXRecorder_t* r = Recorder("SVX_MR_ViewFinder");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  // The callback slot is shared by the view finder, captures and recordings. Each of these calls
  // replaces it, so later messages, including those of work already under way, go to the newest
  // callback.
  curMRClientData->pfnCallback = callback;
  return MRConvertErrorCode(SVXRecorderStartViewFinder(r));
}

VC_ERR_T SVX_MR_Capture(const MR_CAPTURE_PARAMETERS_t* params, MediaRecorderCallback callback) {
  SVXRecorder_t* r = Recorder("SVX_MR_Capture");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  curMRClientData->pfnCallback = callback;
  return MRConvertErrorCode(SVXRecorderCapture(r, params));
}

VC_ERR_T SVX_MR_Multi_Capture(const MR_CAPTURE_PARAMETERS_t* params,
                              MediaRecorderCallback callback) {
  SVXRecorder_t* r = Recorder("SVX_MR_Multi_Capture");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  curMRClientData->pfnCallback = callback;
  return MRConvertErrorCode(SVXRecorderMultiCapture(r, params));
}

// Makes functions without arguments that post a request and return without waiting. The result
// tells only whether the request was accepted. `#Name` puts the function's own name into the log
// line when there is no recorder.
#define SVX_MR_ASYNC(Name, call, trace)                                 \
  VC_ERR_T Name() {                                                     \
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, trace);                           \
    SVXRecorder_t* r = Recorder(#Name);                                 \
    return r == nullptr ? VC_ERR_BAD_CMD : MRConvertErrorCode(call(r)); \
  }
SVX_MR_ASYNC(SVX_MR_Pause, SVXRecorderPause, "\r\nMR_Pause()\r\n")
SVX_MR_ASYNC(SVX_MR_Resume, SVXRecorderResume, "\r\nMR_Resume()\r\n")
SVX_MR_ASYNC(SVX_MR_PauseRecord, SVXRecorderPauseRecord, "\r\nMR_PauseRecord()\r\n")
SVX_MR_ASYNC(SVX_MR_Cancel, SVXRecorderCancel, "\r\nSVX_MR_Cancel()\r\n")
#undef SVX_MR_ASYNC

VC_ERR_T SVX_MR_Suspend() {
  SVXRecorder_t* r = Recorder("SVX_MR_Suspend");
  // With no recorder there is nothing to suspend, so this counts as success; SVX_MR_Restore
  // answers the same way, which lets callers issue the pair without checking.
  return r == nullptr ? VC_ERR_NONE : MRConvertErrorCode(SVXRecorderSuspend(r));
}

VC_ERR_T SVX_MR_Restore() {
  SVXRecorder_t* r = Recorder("SVX_MR_Restore");
  return r == nullptr ? VC_ERR_NONE : MRConvertErrorCode(SVXRecorderRestore(r));
}

VC_ERR_T SVX_MR_Stop() {
  SVXRecorder_t* r = Recorder("SVX_MR_Stop");
  if (r == nullptr) return VC_ERR_NONE;
  // Waits until the recorder reports a stop or a finish. That message also goes to the client's
  // callback after the wait is released, so this function may return before or after the client
  // has seen it.
  return Sync([&] { return SVXRecorderStop(r); });
}

VC_ERR_T SVX_MR_SetCaptureImageFileProperty(MR_FILE_PROPERTY_CATAGORY_T category,
                                            const char* text) {
  SVXRecorder_t* r = Recorder("SVX_MR_SetCaptureImageFileProperty");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  if (text == nullptr) return VC_ERR_BAD_PARAMS;
  MRClientDataStruct_t* c = curMRClientData;
  // Follows the same order as Sync, but returns the code of the post or of the wait itself;
  // nSyncResult is neither cleared nor read.
  Waiting(c).store(1);
  OMX_ERRORTYPE err = SVXRecordSetFileProperty(r, category, text);
  if (err != OMX_ErrorNone) {
    Waiting(c).store(0);
    return MRConvertErrorCode(err);
  }
  err = OMX_OSAL_EventWait(c->hSyncEvent, OMX_OSAL_WAIT_FOREVER, nullptr);
  OMX_OSAL_EventReset(c->hSyncEvent);
  return MRConvertErrorCode(err);
}

uint32_t SVX_MR_GetRecordSize() {
  SVXRecorder_t* r = Recorder("SVX_MR_GetRecordSize");
  // The return value is a size and has no room for an error, so a missing recorder shows as 0 and
  // in the trace.
  return r == nullptr ? 0 : SVXRecorderGetRecordSize(r);
}

VC_ERR_T SVX_MR_SetLastPreviewBuffer(uint8_t* buffer, uint32_t size) {
  SVXRecorder_t* r = Recorder("SVX_MR_SetLastPreviewBuffer");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  return Sync([&] { return SVXRecorderSetLastPreviewBuffer(r, buffer, size); });
}

VC_ERR_T SVX_MR_SetScreenManagerCallback(void* callback) {
  SVXRecorder_t* r = Recorder("SVX_MR_SetScreenManagerCallback");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  return Sync([&] { return SVXRecorderSetScreenManagerCallback(r, callback); });
}

// Changes only the stored encoding record and posts nothing; the values reach the recorder with
// the next start that passes the record on. An intra period from 1 to 128 is accepted, so 0 and
// 129 are refused and leave the old value in place.
VC_ERR_T SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_T type, uint32_t value) {
  SVXRecorder_t* r = Recorder("SVX_MR_SetEncParam");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  SVXRecorderEncoding_t& e = curMRClientData->sEncoding;
  if (type == MR_ENCODE_PARAM_TYPE_INTRA_PERIOD) {
    if (value < 1 || value > 128) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_SetEncParam() invalid intra period value %d\r\n",
                     (int)value);
      return VC_ERR_BAD_PARAMS;
    }
    e.fIntraPeriod = value;
    return VC_ERR_NONE;
  }
  if (type == MR_ENCODE_PARAM_TYPE_RATECONTROL) {
    if (value != MR_ENCODE_RATECONTROL_TYPE_MP3_CBR &&
        value != MR_ENCODE_RATECONTROL_TYPE_MP3_VBR) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_SetEncParam() invalid encode ratecontrol type %d\r\n",
                     (int)value);
      return VC_ERR_BAD_PARAMS;
    }
    e.fAudioRateControl = value;
    return VC_ERR_NONE;
  }
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_SetEncParam() invalid encode parameter type %d\r\n",
                 (int)type);
  return VC_ERR_BAD_PARAMS;
}

VC_ERR_T SVX_MR_RegisterVPCallback(const MR_VIDEO_PROCESSING_PARAMETERS_t* params,
                                   MR_VIDEO_PROCESSING_CALLBACK_T callback, uint32_t user) {
  SVXRecorder_t* r = Recorder("SVX_MR_RegisterVPCallback");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  MRClientDataStruct_t* c = curMRClientData;
  // Stored before the request is posted, so the bridge finds the client's function and user value
  // from its first call. The recorder gets the bridge and the record, not the client's function;
  // with null `params` it gets null for both.
  c->pfnVPCallback = callback;
  c->nVPUser = user;
  return Sync([&] {
    return SVXRecorderRegisterVPCallback(r, params,
                                         params != nullptr ? MRRecorderVPCallback : nullptr,
                                         params != nullptr ? c : nullptr);
  });
}

VC_ERR_T SVX_MR_SetColorFormat(MR_COMP_PATH_TYPE_T path, MR_COLOR_FORMAT_TYPE_T format) {
  SVXRecorder_t* r = Recorder("SVX_MR_SetColorFormat");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  // This check and the next accept every number up to the named constant, so a path or format
  // numbered above it would be refused until the limit is moved.
  if (path > MR_COMP_PATH_TYPE_CAPTURE) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_SetColorFormat() invalid comp path type %d\r\n",
                   (int)path);
    return VC_ERR_BAD_PARAMS;
  }
  if (format > MR_COLOR_FORMAT_TYPE_YUV420_SEMIPLANAR) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_SetColorFormat() invalid color format type %d\r\n",
                   (int)format);
    return VC_ERR_BAD_PARAMS;
  }
  // Each value is valid alone, but the capture path does not take RGB565; the other paths do.
  if (format == MR_COLOR_FORMAT_TYPE_RGB565 && path == MR_COMP_PATH_TYPE_CAPTURE) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "SVX_MR_SetColorFormat() invalid color format type %d on path %d\r\n",
                   (int)format, (int)path);
    return VC_ERR_BAD_PARAMS;
  }
  return Sync([&] { return SVXRecorderSetColorFormat(r, path, format); });
}

VC_ERR_T SVX_MR_SetErrorHandlingType(MR_ERROR_HANDLING_TYPE_T type) {
  SVXRecorder_t* r = Recorder("SVX_MR_SetErrorHandlingType");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  return Sync([&] { return SVXRecorderSetErrorHandlingType(r, type); });
}

VC_ERR_T SVX_MR_SetSourceType(MR_SOURCE_TYPE_T type) {
  SVXRecorder_t* r = Recorder("SVX_MR_SetSourceType");
  if (r == nullptr) return VC_ERR_BAD_CMD;
  // Compares with the two accepted sources one by one instead of using a range, so a further
  // source type must be added here by name.
  if (type != MR_SOURCE_TYPE_AUDIO_MIC && type != MR_SOURCE_TYPE_AUDIO_FM_I2S) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVX_MR_SetSourceType() invalid source type %d\r\n", (int)type);
    return VC_ERR_BAD_PARAMS;
  }
  return Sync([&] { return SVXRecorderSetSourceType(r, type); });
}
