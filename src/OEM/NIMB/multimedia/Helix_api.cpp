// The codec shims of the streaming player (Helix_api.h).
//
// Relies on the motion codec layer, the audio manager's "HMEDIA" task, the
// audio-motion output, the LCD driver, the streaming player's frame decode
// and the platform's debug print.
#include "Helix_api.h"

#include <cstring>

#include "GL_motion_api.h"
#include "SysBase.h"
#include "audio_motion.h"
#include "chipkit/KitMsg.h"
#include "haud_msg.h"
#include "lcdkit/LcdKit.h"
#include "orvel_hooks.h"

// Reference point for the watchdog, moved when the video is initialised and when the watchdog
// fires.
UInt32 uiStartTime = 0;
UInt32 uiEndTime = 0;
MMHANDLE hPCMAudio = 0;
// PCM_Audio_Init fills these values and PCM_Audio_Resume opens the output with them, so they must
// outlast a pause.
UInt32 Init_bufsize = 0;
UInt32 Init_channels = 0;
UInt32 Init_sameplerate = 0;
PCM_FILL_CB_t Init_FillCBfp = nullptr;

namespace {

constexpr UINT32 kHelixLog = MID_AVMEDIA;
constexpr UInt32 kShownWidth = 240, kShownHeight = 180;
constexpr UInt32 kMaxPosted = 0xFFFF;  // the message's length field

}  // namespace

UInt32 MPEG4_Video_Init(UInt32 a, UInt32 b, UInt32 c) {
  uiStartTime = TIMER_GetMilliSeconds();
  SetLcdVideoDisplayMode(1);
  MP4_DEC_OPTION_TYPE cfg = {};
  // The options are read first so that fields not touched here survive the write back below.
  Motion_VideoDecode_Config(&cfg, false);
  if (cfg.dispRect.dx == 0) cfg.dispRect.dx = kShownWidth;
  if (cfg.dispRect.dy == 0) cfg.dispRect.dy = kShownHeight;
  cfg.dispRect.sx = a;
  cfg.dispRect.sy = b;
  Motion_VideoDecode_Config(&cfg, true);
  VIDEO_PARAM_T video = {int(a), int(b), int(c)};
  DISP_PARAM_T disp = {0, 0, int(kShownWidth), int(kShownHeight), ROTATETYPE_0};
  const Int32 r = Motion_VideoDecode_Open(&video, &disp);
  if (r != 0) SysDebugPrintf(kHelixLog, "MM_decode_video_init Fail!");
  // A failure of -1 comes out as 4294967295, so callers should test for non-zero, not for a
  // negative value.
  return UInt32(r);
}

void MPEG4_Video_Display(const UInt8* data, UInt32 length) {
  // A null pointer is accepted with a length of 0, which posts an empty message. The upper limit
  // keeps the UInt16 cast below exact: 65536 would otherwise turn into 0.
  if ((data == nullptr && length != 0) || length > kMaxPosted) {
    SysDebugPrintf(kHelixLog, "MPEG4_Video_Display: frame of %u bytes refused", unsigned(length));
    return;
  }
  InterTaskMsg_t* m = AllocInterTaskMsgFromHeap(MSG_MV_MP4_VIDEO_IND, UInt16(length));
  if (length != 0) std::memcpy(m->dataBuf, data, length);
  MediaHandler_PostMsg(m);
}

void MPEG4_Video_Display_Resp(void*, UInt32) {
  const UInt32 now = TIMER_GetMilliSeconds();
  // Unsigned subtraction stays right when the millisecond counter wraps: a start of 4294967290 and
  // a now of 10 give 16. Exactly 20000 does not fire yet. Firing only traces and restarts the
  // time; the frame is decoded either way.
  if (now - uiStartTime > HELIX_WATCHDOG_MS) {
    SysDebugPrintf(kHelixLog, "MPEG4_Video_Display_Resp : WatchDog !!!");
    uiStartTime = now;
  }
  MEDIA_Decode_Video();
}

// Posted instead of closed directly, so the decoder is closed on the task that handles the frames
// and not in the middle of one.
void MPEG4_Video_Close() { MediaHandler_PostMsg(AllocInterTaskMsgFromHeap(MSG_MV_DELETE_IND, 0)); }

void MPEG4_Video_Close_Resp() {
  SysDebugPrintf(kHelixLog, "MPEG4_Video_Close_Resp");
  Motion_VideoDecode_Close();
}

UInt32 YUV_Video_Init() { return MOTION_FAIL; }
void YUV_Video_Display() {}
void YUV_Video_Close() {}

UInt32 AAC_Audio_Init(const UInt8* cfg, UInt32 cfgLength) {
  return Motion_AudioDecode_Open(AUDIOTYPE_AAC, cfg, cfgLength);
}

UInt32 AAC_Audio_Decode(const UInt8* data, UInt8*, UInt32 size) {
  Motion_AudioDecode_Frame(data, size);
  return HELIX_AAC_FRAME_BYTES;
}

UInt32 AAC_Audio_Close() { return Motion_AudioDecode_Close(); }

// Only remembers the values; no output is opened until PCM_Audio_Resume.
UInt32 PCM_Audio_Init(UInt32 bufsize, UInt32 channels, UInt32 samplerate, UInt32,
                      PCM_FILL_CB_t fill) {
  Init_bufsize = bufsize;
  Init_channels = channels;
  Init_sameplerate = samplerate;
  Init_FillCBfp = fill;
  return TRUE;
}

UInt32 PCM_Audio_Resume() {
  // A second resume would open a second output and lose the first.
  if (hPCMAudio != 0) return 1;
  // The sample rate comes before the channel count here, the reverse of PCM_Audio_Init's order.
  const MMHANDLE h = AudioMotion_PlayOpen_NIMB(Init_bufsize, Init_sameplerate, Init_channels);
  if (h == 0) return 0;
  hPCMAudio = h;
  AudioMotion_Play_NIMB(h);
  return 1;
}

// A pause closes the output completely, and the next resume opens a new one. A PCM_Audio_Close
// after it finds the handle 0 and does nothing.
void PCM_Audio_Pause() {
  if (hPCMAudio == 0) return;
  AudioMotion_PlayPause(hPCMAudio);
  AudioMotion_PlayClose(hPCMAudio);
  hPCMAudio = 0;
}

void PCM_Audio_Close() {
  if (hPCMAudio == 0) return;
  AudioMotion_PlayClose(hPCMAudio);
  hPCMAudio = 0;
}
