// The motion codec layer's video chains (GL_motion_api.h): decode and show
// one access unit at a time through the video decoder and the display, and
// code one picture at a time through the video encoder with the picture
// shown on the display; and the decoder and encoder options kept for the
// callers.
//
// Both chains own their data buffers: the decoder's output buffer is also
// the display's input buffer, the encoder's input buffer also the display's.
// The display is told not to keep a buffer (it copies the picture), since
// the next frame reuses the one buffer at once.
//
// Relies on the OpenMAX core, the video decoder, encoder and display
// components, the media OS layer and the platform's debug print.
#include <algorithm>
#include <cstring>

#include "GL_motion_chain.h"
#include "SVXDisplay.h"

using namespace motion;

namespace {

// ---- Video decode state -----------------------------------------------------------------------
MotionEvents videoDecData = {};
MotionEvents dispData = {};
OMX_HANDLETYPE pVideoDecComp = nullptr;
OMX_HANDLETYPE pDispComp = nullptr;
OMX_BUFFERHEADERTYPE* pVideoDecInBufHdr = nullptr;
OMX_BUFFERHEADERTYPE* pVideoDecOutBufHdr = nullptr;
OMX_BUFFERHEADERTYPE* pDispInBufHdr = nullptr;
OMX_U8* pVideoDecInBuf = nullptr;
OMX_U8* pVideoDecOutBuf = nullptr;
OMX_U32 nVideoDecInPort = 0;  // the decoder's first video port; output is the next
bool videoDecCore = false;    // the chain holds the OpenMAX core
// A unit of at most MOTION_VIDEO_HEADER_SIZE bytes waits here and is put in front of the next
// longer unit. videoHeaderNum is the length held, 0 when nothing waits.
UInt8 videoHeader[MOTION_VIDEO_HEADER_SIZE];
UInt32 videoHeaderNum = 0;
// Kept for Motion_VideoDecode_Config only; the open does not read it. When rotate90 is set, dx and
// dy are stored exchanged and are exchanged back on reading.
MP4_DEC_OPTION_TYPE video_dec_param = {};

// ---- Video encode state -----------------------------------------------------------------------
MotionEvents videoEncAppDataEncoder = {};
MotionEvents videoEncAppDataDisplay = {};
OMX_HANDLETYPE pVideoEncComp = nullptr;
OMX_HANDLETYPE pVideoEncDispComp = nullptr;
OMX_BUFFERHEADERTYPE* pVideoEncInBufHdr = nullptr;
OMX_BUFFERHEADERTYPE* pVideoEncOutBufHdr = nullptr;
OMX_BUFFERHEADERTYPE* pVideoEncDispInBufHdr = nullptr;
// The encoder wants two input buffers; the second header, over the same
// data, only populates the port.
OMX_BUFFERHEADERTYPE* pVideoEncInBufSpareHdr = nullptr;
// Taken from the encoder's input port when the chain opens, and then 1 or 2. It decides whether
// the spare header is registered.
OMX_U32 nVideoEncInBuffers = 1;
OMX_U8* pVideoEncInBuf = nullptr;
OMX_U8* pVideoEncOutBuf = nullptr;
// This can be less than the allocated input buffer, which is sized for the larger of two ports.
// Each frame copies exactly this many bytes from the caller.
OMX_U32 nVideoEncPictureSize = 0;  // bytes of one input picture
bool videoEncCore = false;
MP4_ENC_OPTION_TYPE video_enc_param = {};

// These tables hold the addresses of the handle and event variables, not their values. They can
// therefore be constant and still reach a handle that is filled in when the chain opens.
const MotionComp kVideoDec = {"video_decoder", &pVideoDecComp, &videoDecData};
const MotionComp kDisp = {"display", &pDispComp, &dispData};
const MotionComp kDecChain[2] = {kVideoDec, kDisp};
const MotionComp kVideoEnc = {"video_encoder", &pVideoEncComp, &videoEncAppDataEncoder};
const MotionComp kEncDisp = {"display", &pVideoEncDispComp, &videoEncAppDataDisplay};
const MotionComp kEncChain[2] = {kVideoEnc, kEncDisp};

constexpr OMX_INDEXTYPE kRegionIndex = static_cast<OMX_INDEXTYPE>(OMX_IndexConfigDisplayRegion);
constexpr RECT_STRUCT kDefaultRect = {0, 15, 240, 320};
// The limits are inclusive: sx = 240 passes and sx = 241 does not.
constexpr UInt32 kMaxRectX = 240, kMaxRectY = 320;

// ---- Callbacks --------------------------------------------------------------------------------
constexpr auto* video_decoder_EventHandler = &OnEvent<&videoDecData>;
constexpr auto* video_decoder_EmptyBufferDone = &OnEmptyDone<&videoDecData>;
constexpr auto* video_decoder_FillBufferDone = &OnFillDone<&videoDecData>;
constexpr auto* display_EventHandler = &OnEvent<&dispData>;
constexpr auto* display_EmptyBufferDone = &OnEmptyDone<&dispData>;
constexpr auto* video_encoder_EventHandler = &OnEvent<&videoEncAppDataEncoder>;
constexpr auto* video_encoder_EmptyBufferDone = &OnEmptyDone<&videoEncAppDataEncoder>;
constexpr auto* video_encoder_FillBufferDone = &OnFillDone<&videoEncAppDataEncoder>;
constexpr auto* video_display_EventHandler = &OnEvent<&videoEncAppDataDisplay>;
constexpr auto* video_display_EmptyBufferDone = &OnEmptyDone<&videoEncAppDataDisplay>;

OMX_CALLBACKTYPE VideoDecCallback = {video_decoder_EventHandler, video_decoder_EmptyBufferDone,
                                     video_decoder_FillBufferDone};
// The display has only an input port in this chain and is never asked to fill a buffer, so it
// needs no fill callback.
OMX_CALLBACKTYPE DispCallback = {display_EventHandler, display_EmptyBufferDone, nullptr};
OMX_CALLBACKTYPE VideoEncCallback = {video_encoder_EventHandler, video_encoder_EmptyBufferDone,
                                     video_encoder_FillBufferDone};
OMX_CALLBACKTYPE VideoEncDispCallback = {video_display_EventHandler, video_display_EmptyBufferDone,
                                         nullptr};

// ---- Helpers ----------------------------------------------------------------------------------
OMX_ERRORTYPE WriteConfig(const MotionComp& c, OMX_INDEXTYPE index, OMX_PTR record) {
  // The handle is read through the table at call time, so the component must have been obtained
  // before this is used. The same holds for ReadConfig.
  return Check(c.role, "OMX_SetConfig()", OMX_SetConfig(*c.handle, index, record));
}
OMX_ERRORTYPE ReadConfig(const MotionComp& c, OMX_INDEXTYPE index, OMX_PTR record) {
  return Check(c.role, "OMX_GetConfig()", OMX_GetConfig(*c.handle, index, record));
}

// Fetches the port's current definition into a freshly initialised record. Callers change a few
// fields and write the record back, so whatever they leave alone keeps the component's own values.
OMX_ERRORTYPE PortDef(const MotionComp& c, OMX_U32 port, OMX_PARAM_PORTDEFINITIONTYPE* def) {
  *def = Record<OMX_PARAM_PORTDEFINITIONTYPE>(port);
  return GetParameter(c, OMX_IndexParamPortDefinition, def);
}

// Sets the display's input port to pictures of width x height in `colour`
// and its region: the display takes no buffer to keep, and the mask bits
// and values of `r` beyond that.
OMX_ERRORTYPE SetDisplay(const MotionComp& c, OMX_U32 width, OMX_U32 height, OMX_S32 stride,
                         OMX_COLOR_FORMATTYPE colour, OMX_CONFIG_DISPLAYREGIONTYPE r) {
  OMX_PARAM_PORTDEFINITIONTYPE def;
  if (OMX_ERRORTYPE e = PortDef(c, 0, &def); e != OMX_ErrorNone) return e;
  // Only the size, stride and colour format are replaced. The buffer count and the other port
  // fields go back as they were read.
  def.format.video.nFrameWidth = width;
  def.format.video.nFrameHeight = height;
  def.format.video.nStride = stride;
  def.format.video.eColorFormat = colour;
  if (OMX_ERRORTYPE e = SetParameter(c, OMX_IndexParamPortDefinition, &def); e != OMX_ErrorNone)
    return e;
  OMX_CONFIG_DISPLAYREGIONTYPE now = {};
  now.nSize = sizeof now;
  now.set = r.set;
  if (OMX_ERRORTYPE e = ReadConfig(c, kRegionIndex, &now); e != OMX_ErrorNone) return e;
  r.nSize = sizeof r;
  // r is a copy, so this extra bit stays out of the caller's record. Without the bit in the mask
  // the keepBuffer value below would not be taken up.
  r.set |= OMX_DISPLAY_SET_KEEPBUFFER;
  r.keepBuffer = 0;
  return WriteConfig(c, kRegionIndex, &r);
}

// A display rectangle the screen holds, or the default one written back to
// the caller's record with a warning.
void CheckRect(RECT_STRUCT* rect, const char* who) {
  // Each of the four values is compared on its own, and one value beyond its limit replaces the
  // whole rectangle, not just that value.
  if (rect->sx <= kMaxRectX && rect->sy <= kMaxRectY && rect->dx <= kMaxRectX &&
      rect->dy <= kMaxRectY)
    return;
  *rect = kDefaultRect;
  SysDebugPrintf(Multimedia_log_id, "Warning! %s: sx=%lu, sy=%lu, dx=%lu, dy=%lu\n", who,
                 static_cast<unsigned long>(rect->sx), static_cast<unsigned long>(rect->sy),
                 static_cast<unsigned long>(rect->dx), static_cast<unsigned long>(rect->dy));
}

void TraceRect(const RECT_STRUCT& rect, const char* who) {
  SysDebugPrintf(Multimedia_log_id, "%s: sx=%lu, sy=%lu, dx=%lu, dy=%lu\n", who,
                 static_cast<unsigned long>(rect.sx), static_cast<unsigned long>(rect.sy),
                 static_cast<unsigned long>(rect.dx), static_cast<unsigned long>(rect.dy));
}

// The display's transform for a rotation of the picture.
OMX_U8 TransformOf(ROTATE_TYPE_T rotate) {
  // The rotation is used directly as the index, so it must be 0 to 3; a value of 1 gives transform
  // 6. Motion_VideoDecode_Open refuses anything above ROTATETYPE_270 before this is reached.
  constexpr OMX_U8 kTransforms[4] = {0, 6, 3, 5};
  return kTransforms[rotate];
}

// Codec type 0 is H.263, 1 is MPEG-4 and 2 is AVC. There is no range check here;
// Motion_VideoDecode_Open has refused other values beforehand.
OMX_VIDEO_CODINGTYPE CodingOf(int codecType) {
  constexpr OMX_VIDEO_CODINGTYPE kCodings[3] = {OMX_VIDEO_CodingH263, OMX_VIDEO_CodingMPEG4,
                                                OMX_VIDEO_CodingAVC};
  return kCodings[codecType];
}

// Brings the decode chain from nothing to executing. The order matters: core, events, handles,
// port settings, the request for idle, buffers, and only then the waits. A failing step returns at
// once without undoing the earlier ones; their results stay in the file's variables, where
// Motion_VideoDecode_Close finds them.
UInt32 DecodeOpen(const VIDEO_PARAM_T& video, const DISP_PARAM_T& disp) {
  if (OpenMAX_Init() != OMX_ErrorNone) return MOTION_FAIL;
  // Set before any later step can fail, so that the close knows there is a core to give back. It
  // also makes a further open be refused while this chain is held.
  videoDecCore = true;
  // The events come before the handles because the callbacks signal them, and a component may call
  // back as soon as it exists.
  if (CreateEvents(kVideoDec, true, true) != OMX_ErrorNone ||
      CreateEvents(kDisp, false, true) != OMX_ErrorNone ||
      GetHandle(kVideoDec, "OMX.zoze.video_decoder", &VideoDecCallback) != OMX_ErrorNone ||
      GetHandle(kDisp, "OMX.zoze.display", &DispCallback) != OMX_ErrorNone)
    return MOTION_FAIL;

  OMX_PORT_PARAM_TYPE ports = {};
  ports.nSize = sizeof ports;
  if (GetParameter(kVideoDec, OMX_IndexParamVideoInit, &ports) != OMX_ErrorNone) return MOTION_FAIL;
  // Port numbers are asked for rather than assumed. If the component reports 130 as its first
  // video port, input is 130 and output 131.
  nVideoDecInPort = ports.nStartPortNumber;
  const OMX_U32 in = nVideoDecInPort, out = nVideoDecInPort + 1;

  auto format = Record<OMX_VIDEO_PARAM_PORTFORMATTYPE>(in);
  format.nIndex = 0;
  if (GetParameter(kVideoDec, OMX_IndexParamVideoPortFormat, &format) != OMX_ErrorNone)
    return MOTION_FAIL;
  // The record was read first, so only the compression format changes and the rest of the entry
  // goes back as the component gave it.
  format.eCompressionFormat = CodingOf(video.codec_type);
  if (SetParameter(kVideoDec, OMX_IndexParamVideoPortFormat, &format) != OMX_ErrorNone)
    return MOTION_FAIL;

  const OMX_U32 width = OMX_U32(video.width), height = OMX_U32(video.height);
  OMX_PARAM_PORTDEFINITIONTYPE def;
  if (PortDef(kVideoDec, in, &def) != OMX_ErrorNone) return MOTION_FAIL;
  def.format.video.nFrameWidth = width;
  def.format.video.nFrameHeight = height;
  if (SetParameter(kVideoDec, OMX_IndexParamPortDefinition, &def) != OMX_ErrorNone)
    return MOTION_FAIL;
  if (PortDef(kVideoDec, out, &def) != OMX_ErrorNone) return MOTION_FAIL;
  def.format.video.nFrameWidth = width;
  def.format.video.nFrameHeight = height;
  def.format.video.eColorFormat = OMX_COLOR_FormatYUV420Planar;
  if (SetParameter(kVideoDec, OMX_IndexParamPortDefinition, &def) != OMX_ErrorNone)
    return MOTION_FAIL;

  OMX_CONFIG_DISPLAYREGIONTYPE region = {};
  // The mask names the fields that are to count. A value filled in below without its bit here
  // would be ignored by the display.
  region.set = OMX_DISPLAY_SET_TRANSFORM | OMX_DISPLAY_SET_DEST_RECT | OMX_DISPLAY_SET_SRC_RECT;
  region.transform = TransformOf(disp.rotate_type);
  region.dest_rect = {OMX_S16(disp.start_x), OMX_S16(disp.start_y), OMX_S16(disp.width),
                      OMX_S16(disp.height)};
  // The source is the whole decoded picture while the destination is the caller's rectangle, so
  // the two may differ in size. A 176 x 144 stream can be given a 240 x 180 area.
  region.src_rect = {0, 0, OMX_S16(video.width), OMX_S16(video.height)};
  if (SetDisplay(kDisp, width, height, OMX_S32(width), OMX_COLOR_FormatYUV420SemiPlanar, region) !=
      OMX_ErrorNone)
    return MOTION_FAIL;

  // This only asks for the idle state. An OpenMAX component completes the move from loaded to idle
  // once all buffers of its enabled ports are supplied, so waiting here, before the UseBuffer
  // calls, would never end.
  if (Command(kVideoDec, OMX_StateIdle) != OMX_ErrorNone ||
      Command(kDisp, OMX_StateIdle) != OMX_ErrorNone)
    return MOTION_FAIL;
  pVideoDecInBuf =
      Allocate(MOTION_VIDEO_IN_BUF_SIZE, "video_decoder: cannot allocate input buffer\n");
  if (pVideoDecInBuf == nullptr ||
      UseBuffer(kVideoDec, &pVideoDecInBufHdr, in, MOTION_VIDEO_IN_BUF_SIZE, pVideoDecInBuf) !=
          OMX_ErrorNone)
    return MOTION_FAIL;
  pVideoDecOutBuf =
      Allocate(MOTION_VIDEO_OUT_BUF_SIZE, "video_decoder: cannot allocate output buffer\n");
  // The same memory is registered twice, once as the decoder's output and once as the display's
  // input. Both registrations must give the same size and pointer, or the display would read
  // something other than the decoded picture.
  if (pVideoDecOutBuf == nullptr ||
      UseBuffer(kVideoDec, &pVideoDecOutBufHdr, out, MOTION_VIDEO_OUT_BUF_SIZE, pVideoDecOutBuf) !=
          OMX_ErrorNone ||
      UseBuffer(kDisp, &pDispInBufHdr, 0, MOTION_VIDEO_OUT_BUF_SIZE, pVideoDecOutBuf) !=
          OMX_ErrorNone)
    return MOTION_FAIL;
  // Both components must have reached idle before executing is requested, since OpenMAX does not
  // allow going straight from loaded to executing.
  if (WaitStates(kDecChain, 2) != OMX_ErrorNone ||
      ChainState(kDecChain, 2, OMX_StateExecuting) != OMX_ErrorNone)
    return MOTION_FAIL;
  return MOTION_OK;
}

}  // namespace

// ---- Video decode and show --------------------------------------------------------------------

Int32 Motion_VideoDecode_Open(VIDEO_PARAM_T* video, DISP_PARAM_T* disp) {
  // Unusable arguments give -1. A second open or a failing OpenMAX step gives MOTION_FAIL cast to
  // Int32 instead, so callers should test for success rather than for one failure value.
  if (video == nullptr || disp == nullptr) return -1;
  SysDebugPrintf(Multimedia_log_id, "video_decoder: OpenMAX_Init() : %d, %d, %d, %d, %d\n",
                 video->codec_type, video->width, video->height, disp->width, disp->height);
  // This range check protects the table lookup in CodingOf.
  if (video->codec_type < 0 || video->codec_type > 2) {
    SysDebugPrintf(Multimedia_log_id, "video_decoder: unsupported type\n");
    return -1;
  }
  if (disp->rotate_type > ROTATETYPE_270) return -1;
  // A second open would lose the first client's components.
  if (pVideoDecComp != nullptr || videoDecCore) return Int32(MOTION_FAIL);
  // A short unit left over from an earlier stream must not be put in front of the first frame of
  // this one.
  videoHeaderNum = 0;
  return Int32(DecodeOpen(*video, *disp));
}

// Runs one unit through decoder and display and returns only when both have handed their buffers
// back, so the caller's data is free again on return. The chain must be open; missing headers are
// answered with MOTION_FAIL.
UInt32 Motion_VideoDecode_Frame(const UInt8* data, UInt32 length, Int32* consumed) {
  if (data == nullptr || consumed == nullptr || pVideoDecInBufHdr == nullptr ||
      pVideoDecOutBufHdr == nullptr || pDispInBufHdr == nullptr)
    return MOTION_FAIL;
  // A short unit is taken to be stream configuration: it is kept, nothing is decoded, and
  // *consumed is left as it was. A second short unit replaces the first instead of being added to
  // it, and a length of 0 drops what was held.
  if (length <= MOTION_VIDEO_HEADER_SIZE) {
    std::memcpy(videoHeader, data, length);
    videoHeaderNum = length;
    return MOTION_OK;
  }
  // The held bytes are subtracted from the capacity instead of being added to length, so a huge
  // length cannot wrap round and pass. With a capacity of 1000 and 20 bytes held, 980 fits and 981
  // is refused. A refused unit leaves the held bytes waiting for the next one.
  if (length > MOTION_VIDEO_IN_BUF_SIZE - videoHeaderNum) {
    SysDebugPrintf(Multimedia_log_id, "video_decoder: unit of %u bytes does not fit\n",
                   unsigned(length));
    return MOTION_FAIL;
  }
  OMX_BUFFERHEADERTYPE* in = pVideoDecInBufHdr;
  // The held bytes go first, so the decoder sees configuration and frame as one continuous unit.
  std::memcpy(pVideoDecInBuf, videoHeader, videoHeaderNum);
  std::memcpy(pVideoDecInBuf + videoHeaderNum, data, length);
  in->nFilledLen = length + videoHeaderNum;
  in->nOffset = 0;
  in->nFlags = 0;
  // Cleared before the decode is started, so the held bytes are sent once even if the decode then
  // fails.
  videoHeaderNum = 0;
  pVideoDecOutBufHdr->nFilledLen = 0;
  pVideoDecOutBufHdr->nOffset = 0;
  // Input and output are both handed over before either wait. The decoder may need somewhere to
  // write before it can finish its input, so waiting for the input first could block.
  if (EmptyBuffer(kVideoDec, in) != OMX_ErrorNone ||
      FillBuffer(kVideoDec, pVideoDecOutBufHdr) != OMX_ErrorNone ||
      Wait(kVideoDec, videoDecData.empty) != OMX_ErrorNone ||
      Wait(kVideoDec, videoDecData.fill) != OMX_ErrorNone)
    return MOTION_FAIL;
  *consumed = Int32(length) - Int32(in->nFilledLen);
  // The two headers describe the same memory, so no picture bytes have to move; only the
  // description of what is in the buffer has to reach the display.
  CopyFill(pDispInBufHdr, pVideoDecOutBufHdr);
  // The wait is what allows the single buffer to be reused: once the display has returned it, the
  // next call may let the decoder write over it.
  if (EmptyBuffer(kDisp, pDispInBufHdr) != OMX_ErrorNone ||
      Wait(kDisp, dispData.empty) != OMX_ErrorNone)
    return MOTION_FAIL;
  return MOTION_OK;
}

Int32 Motion_VideoDecode_Close() {
  // Each header is listed with the component and port it was registered on, which OpenMAX needs to
  // free it. There are three headers but only two buffers, because the decoder's output and the
  // display's input share one. Listing that memory twice in bufs would release it twice.
  const MotionHeader hdrs[3] = {{&kDecChain[0], nVideoDecInPort, &pVideoDecInBufHdr},
                                {&kDecChain[0], nVideoDecInPort + 1, &pVideoDecOutBufHdr},
                                {&kDecChain[1], 0, &pDispInBufHdr}};
  OMX_U8** const bufs[2] = {&pVideoDecInBuf, &pVideoDecOutBuf};
  videoHeaderNum = 0;
  return CloseChain(kDecChain, 2, hdrs, 3, bufs, 2, &videoDecCore) == OMX_ErrorNone ? 0 : -1;
}

// Reads the kept options into opt, or stores them from it when set is true. A null opt is accepted
// and does nothing.
Boolean Motion_VideoDecode_Config(MP4_DEC_OPTION_TYPE* opt, Boolean set) {
  if (opt == nullptr) return true;
  if (!set) {
    *opt = video_dec_param;
    // Undoes the exchange made when storing. A rectangle set with dx = 240, dy = 180 and rotate90
    // is kept as 180 by 240 and reads back as 240 by 180.
    if (opt->rotate90) std::swap(opt->dispRect.dx, opt->dispRect.dy);
    return true;
  }
  // The check runs on the caller's record, before the copy and the exchange. The caller therefore
  // sees a replaced rectangle too, and the limits apply to dx and dy as the caller gave them.
  CheckRect(&opt->dispRect, "Motion_VideoDecode_Config");
  TraceRect(opt->dispRect, "Motion_VideoDecode_Config");
  video_dec_param = *opt;
  if (video_dec_param.rotate90) std::swap(video_dec_param.dispRect.dx, video_dec_param.dispRect.dy);
  return true;
}

// ---- Video encode with preview ----------------------------------------------------------------

namespace {

// One output buffer; the display takes the encoder's input pictures; one
// buffer big enough for both input ports.
UInt32 EncodePorts(OMX_U32* bufferSize) {
  OMX_PARAM_PORTDEFINITIONTYPE in, out;
  if (PortDef(kVideoEnc, 0, &in) != OMX_ErrorNone || PortDef(kVideoEnc, 1, &out) != OMX_ErrorNone)
    return MOTION_FAIL;
  // Motion_VideoEncode_Frame works with a single output header, and EncodeOpen registers just one,
  // so a larger count would leave the port unpopulated and idle out of reach.
  if (out.nBufferCountActual != 1) {
    out.nBufferCountActual = 1;
    if (SetParameter(kVideoEnc, OMX_IndexParamPortDefinition, &out) != OMX_ErrorNone)
      return MOTION_FAIL;
  }
  // The input count is accepted as the encoder has it, but only one main and one spare header
  // exist. Any other count could not be populated, so it fails here instead of hanging in the
  // later wait for idle.
  nVideoEncInBuffers = in.nBufferCountActual;
  if (nVideoEncInBuffers < 1 || nVideoEncInBuffers > 2) {
    SysDebugPrintf(Multimedia_log_id, "video_encoder: %u input buffers wanted\n",
                   unsigned(nVideoEncInBuffers));
    return MOTION_FAIL;
  }
  // The encoder's own port definition supplies the picture's size, stride and colour format. The
  // display is set to match it, as both read the same bytes.
  const OMX_VIDEO_PORTDEFINITIONTYPE& v = in.format.video;
  OMX_CONFIG_DISPLAYREGIONTYPE region = {};
  region.set = OMX_DISPLAY_SET_SRC_RECT;
  region.src_rect = {0, 0, OMX_S16(v.nFrameWidth), OMX_S16(v.nFrameHeight)};
  if (SetDisplay(kEncDisp, v.nFrameWidth, v.nFrameHeight, v.nStride, v.eColorFormat, region) !=
      OMX_ErrorNone)
    return MOTION_FAIL;
  OMX_PARAM_PORTDEFINITIONTYPE disp;
  if (PortDef(kEncDisp, 0, &disp) != OMX_ErrorNone) return MOTION_FAIL;
  nVideoEncPictureSize = in.nBufferSize;
  // The shared buffer must satisfy both input ports. If the encoder asks for 115200 bytes and the
  // display for 120000, then 120000 are allocated while the picture size stays 115200.
  bufferSize[0] = std::max(in.nBufferSize, disp.nBufferSize);
  bufferSize[1] = out.nBufferSize;
  return MOTION_OK;
}

// Follows the same order of steps as DecodeOpen, and a failure likewise leaves the finished steps
// for Motion_VideoEncode_Close to undo. Here the buffer sizes come from the ports, so EncodePorts
// must run before the allocations.
UInt32 EncodeOpen() {
  if (OpenMAX_Init() != OMX_ErrorNone) return MOTION_FAIL;
  videoEncCore = true;
  if (CreateEvents(kVideoEnc, true, true) != OMX_ErrorNone ||
      CreateEvents(kEncDisp, false, true) != OMX_ErrorNone ||
      GetHandle(kVideoEnc, "OMX.zoze.video_encoder", &VideoEncCallback) != OMX_ErrorNone ||
      GetHandle(kEncDisp, "OMX.zoze.display", &VideoEncDispCallback) != OMX_ErrorNone)
    return MOTION_FAIL;
  OMX_U32 size[2] = {};
  if (EncodePorts(size) != MOTION_OK) return MOTION_FAIL;
  if (Command(kVideoEnc, OMX_StateIdle) != OMX_ErrorNone ||
      Command(kEncDisp, OMX_StateIdle) != OMX_ErrorNone)
    return MOTION_FAIL;
  pVideoEncInBuf = Allocate(size[0], "video_encoder: cannot allocate input buffer\n");
  pVideoEncOutBuf = Allocate(size[1], "video_encoder: cannot allocate output buffer\n");
  // The terms run from left to right and stop at the first failure. The spare header is registered
  // only when the encoder wants two input buffers; Motion_VideoEncode_Frame never submits it.
  if (pVideoEncInBuf == nullptr || pVideoEncOutBuf == nullptr ||
      UseBuffer(kVideoEnc, &pVideoEncInBufHdr, 0, size[0], pVideoEncInBuf) != OMX_ErrorNone ||
      (nVideoEncInBuffers == 2 && UseBuffer(kVideoEnc, &pVideoEncInBufSpareHdr, 0, size[0],
                                            pVideoEncInBuf) != OMX_ErrorNone) ||
      UseBuffer(kVideoEnc, &pVideoEncOutBufHdr, 1, size[1], pVideoEncOutBuf) != OMX_ErrorNone ||
      UseBuffer(kEncDisp, &pVideoEncDispInBufHdr, 0, size[0], pVideoEncInBuf) != OMX_ErrorNone)
    return MOTION_FAIL;
  if (WaitStates(kEncChain, 2) != OMX_ErrorNone ||
      ChainState(kEncChain, 2, OMX_StateExecuting) != OMX_ErrorNone)
    return MOTION_FAIL;
  return MOTION_OK;
}

}  // namespace

UInt32 Motion_VideoEncode_Open() {
  // The second test also catches a chain whose open failed before the encoder's handle was
  // obtained. Opening over it would overwrite variables the close still needs.
  if (pVideoEncComp != nullptr || videoEncCore) return MOTION_FAIL;
  return EncodeOpen();
}

// On entry *size is the room in stream, on success it is the length of the coded frame. Coding and
// preview are both finished when this returns.
UInt32 Motion_VideoEncode_Frame(UInt8* picture, UInt8* stream, Boolean forceIntra, UInt32* size) {
  if (picture == nullptr || stream == nullptr || size == nullptr || pVideoEncInBufHdr == nullptr ||
      pVideoEncOutBufHdr == nullptr || pVideoEncDispInBufHdr == nullptr)
    return MOTION_FAIL;
  auto intra = Record<OMX_CONFIG_INTRAREFRESHVOPTYPE>(1);
  if (ReadConfig(kVideoEnc, OMX_IndexConfigVideoIntraVOPRefresh, &intra) != OMX_ErrorNone)
    return MOTION_FAIL;
  // Written for every picture, also when false, so a request for an intra picture does not carry
  // over to the following ones.
  intra.IntraRefreshVOP = forceIntra ? OMX_TRUE : OMX_FALSE;
  if (WriteConfig(kVideoEnc, OMX_IndexConfigVideoIntraVOPRefresh, &intra) != OMX_ErrorNone)
    return MOTION_FAIL;
  OMX_BUFFERHEADERTYPE* in = pVideoEncInBufHdr;
  OMX_BUFFERHEADERTYPE* out = pVideoEncOutBufHdr;
  // The caller's picture must hold at least nVideoEncPictureSize bytes in the encoder's input
  // layout, since its length is not passed in.
  std::memcpy(pVideoEncInBuf, picture, nVideoEncPictureSize);
  in->nFilledLen = nVideoEncPictureSize;
  in->nOffset = 0;
  in->nFlags = 0;
  out->nFilledLen = 0;
  out->nOffset = 0;
  // As in decoding, both buffers are submitted before the first wait so that the encoder has input
  // and room for output together.
  if (EmptyBuffer(kVideoEnc, in) != OMX_ErrorNone || FillBuffer(kVideoEnc, out) != OMX_ErrorNone ||
      Wait(kVideoEnc, videoEncAppDataEncoder.empty) != OMX_ErrorNone ||
      Wait(kVideoEnc, videoEncAppDataEncoder.fill) != OMX_ErrorNone)
    return MOTION_FAIL;
  // The preview shows the source picture, not the coded result. It starts only after the encoder
  // has given the input back, and the next call may overwrite the picture once the display has
  // returned it.
  pVideoEncDispInBufHdr->nFilledLen = nVideoEncPictureSize;
  pVideoEncDispInBufHdr->nOffset = 0;
  pVideoEncDispInBufHdr->nFlags = 0;
  if (EmptyBuffer(kEncDisp, pVideoEncDispInBufHdr) != OMX_ErrorNone ||
      Wait(kEncDisp, videoEncAppDataDisplay.empty) != OMX_ErrorNone)
    return MOTION_FAIL;
  // The coded frame goes to the caller's stream buffer, its length to *size.
  if (out->nFilledLen > *size) {
    // By now the picture has been coded and shown; only its delivery fails. *size keeps the
    // caller's value and nothing is written to stream.
    SysDebugPrintf(Multimedia_log_id, "video_encoder: frame of %u bytes does not fit %u\n",
                   unsigned(out->nFilledLen), unsigned(*size));
    return MOTION_FAIL;
  }
  std::memcpy(stream, out->pBuffer + out->nOffset, out->nFilledLen);
  *size = out->nFilledLen;
  return MOTION_OK;
}

void Motion_VideoEncode_Close() {
  // Four headers stand over two buffers: the main, spare and display headers all describe the
  // input memory. The spare entry is listed whatever the buffer count, and its pointer is null
  // when none was registered.
  const MotionHeader hdrs[4] = {{&kEncChain[0], 0, &pVideoEncInBufHdr},
                                {&kEncChain[0], 0, &pVideoEncInBufSpareHdr},
                                {&kEncChain[0], 1, &pVideoEncOutBufHdr},
                                {&kEncChain[1], 0, &pVideoEncDispInBufHdr}};
  OMX_U8** const bufs[2] = {&pVideoEncInBuf, &pVideoEncOutBuf};
  CloseChain(kEncChain, 2, hdrs, 4, bufs, 2, &videoEncCore);
}

// Works like Motion_VideoDecode_Config but stores the rectangle as given, with no exchange of dx
// and dy.
Boolean Motion_VideoEncode_Config(MP4_ENC_OPTION_TYPE* opt, Boolean set) {
  if (opt == nullptr) return true;
  if (!set) {
    *opt = video_enc_param;
    return true;
  }
  CheckRect(&opt->dispRect, "Motion_VideoEncode_Config");
  TraceRect(opt->dispRect, "Motion_VideoEncode_Config");
  video_enc_param = *opt;
  return true;
}
