// The video post-processor module ("Hantro 7170 Video Post Processor"):
// the kit's stand-alone post-processor behind the post-processor table.
// The properties build one kit configuration (sizes and placement, the
// geometry with its crop, formats, rotation, colour adjustment); a frame
// call runs it over one picture under the codec lock.
#include <cstring>

#include "OMX_OSAL.h"
#include "video_codec_module.h"
#include "videokit/PpKit.h"

namespace {

// One post-processor instance: the kit's handle and the configuration that property calls build up
// piece by piece. "configured" becomes true once a sizes or zoom record has been stored; the frame
// call refuses to run before that.
struct hxvpd_t {
  PPInst* pp;
  PPConfig config;
  bool configured;
};

int gPpUsers = 0;

void SetStatus(codec_status_t* status, codec_status_t value) {
  if (status != nullptr) *status = value;
}

// The kit's format of a post-processing library format code; 0 for none.
uint32_t InputFormat(OMX_U8 code) {
  switch (code) {
    case 6:
      return PP_PIX_FMT_YCBCR_4_2_0_PLANAR;
    case 7:
      return PP_PIX_FMT_YCBCR_4_2_0_SEMIPLANAR;
    case 8:
      return PP_PIX_FMT_YCBCR_4_2_2_INTERLEAVED;
    default:
      return 0;
  }
}
// RGB codes are known only here, so they can be outputs but not inputs. Code 3 gives RGB32, while
// code 2 falls through to InputFormat and comes back as 0.
uint32_t OutputFormat(OMX_U8 code) {
  switch (code) {
    case 1:
      return PP_PIX_FMT_RGB16_5_6_5;
    case 3:
      return PP_PIX_FMT_RGB32;
    case 4:
      return PP_PIX_FMT_RGB16_5_5_5;
    default:
      return InputFormat(code);  // the YUV layouts, also as output
  }
}

inline OMX_S32 Clamp(OMX_S32 v, OMX_S32 lo, OMX_S32 hi) { return v < lo ? lo : v > hi ? hi : v; }
// Rounds down to a multiple of 16 by clearing the low four bits: 1080 becomes 1072, and 1088 stays
// 1088.
inline OMX_U32 Down16(OMX_S32 v) { return (OMX_U32)(v & ~15); }

// Open and close pass the same counter to codec_module_ref, with +1 and -1, so they must be called
// in pairs.
int hxvpd_module_open() { return codec_module_ref(&gPpUsers, 1); }
int hxvpd_module_close() { return codec_module_ref(&gPpUsers, -1); }
const char* hxvpd_text_info() { return "Hantro 7170 Video Post Processor"; }

void* hxvpd_pp_open(void*, codec_status_t* status) {
  hxvpd_t* pp = static_cast<hxvpd_t*>(OMX_OSAL_Malloc(sizeof(hxvpd_t)));
  // The short circuit keeps PPInit from touching a null record. The record is freed here only when
  // it was obtained and PPInit then failed.
  if (pp == nullptr || PPInit(&pp->pp) != PP_OK) {
    if (pp != nullptr) OMX_OSAL_Free(pp);
    SetStatus(status, CODEC_NO_MEMORY);
    return nullptr;
  }
  SetStatus(status, CODEC_SUCCESS);
  return pp;
}

// The result is 0 on success as well, so a caller learns the outcome from the status alone.
int hxvpd_pp_close(void* instance, codec_status_t* status) {
  hxvpd_t* pp = static_cast<hxvpd_t*>(instance);
  if (pp == nullptr) {
    SetStatus(status, CODEC_INVALID_HANDLE);
    return 0;
  }
  PPRelease(pp->pp);
  OMX_OSAL_Free(pp);
  SetStatus(status, CODEC_SUCCESS);
  return 0;
}

// Changes the stored configuration only; the kit sees it at the next frame call. "data" must point
// to the record that belongs to "kind". Unlike close, this returns 1 for success and 0 for
// failure.
int hxvpd_property(void* instance, int kind, const void* data, codec_status_t* status) {
  hxvpd_t* pp = static_cast<hxvpd_t*>(instance);
  if (pp == nullptr) {
    SetStatus(status, CODEC_INVALID_HANDLE);
    return 0;
  }
  PPConfig& c = pp->config;
  codec_status_t s = CODEC_SUCCESS;
  switch (kind) {
    case PP_PROP_ACCEPT:
      break;
    case PP_PROP_SIZES: {
      const PP_SIZES_T* z = static_cast<const PP_SIZES_T*>(data);
      c.in.width = (OMX_U32)z->in_width, c.in.height = (OMX_U32)z->in_height;
      // A sizes record always means the whole input picture, so a crop left by an earlier zoom
      // record is switched off. The output buffer and frame get the same size.
      c.in.crop = false;
      c.out.frameWidth = (OMX_U32)z->out_width, c.out.frameHeight = (OMX_U32)z->out_height;
      c.out.bufferWidth = (OMX_U32)z->out_width, c.out.bufferHeight = (OMX_U32)z->out_height;
      c.out.x = (OMX_U32)z->out_x, c.out.y = (OMX_U32)z->out_y;
      pp->configured = true;
      break;
    }
    case PP_PROP_ZOOM: {
      const PP_ZOOM_T* z = static_cast<const PP_ZOOM_T*>(data);
      // The check comes before any assignment, so a refused zoom record leaves the previous
      // geometry in force.
      if (z->src_buffer_width % 16 != 0 || z->src_buffer_height % 16 != 0) {
        s = CODEC_FAILED;
        break;
      }
      c.in.width = (OMX_U32)z->src_buffer_width, c.in.height = (OMX_U32)z->src_buffer_height;
      // Only the part the frame names is used when it is not the whole picture.
      c.in.crop = z->src_frame_width != z->src_buffer_width ||
                  z->src_frame_height != z->src_buffer_height || z->src_x != 0 || z->src_y != 0;
      // The crop is cut to whole 16-pixel blocks. A 1080-line frame in a 1088-line buffer turns
      // cropping on and uses 1072 lines.
      c.in.cropX = Down16(z->src_x), c.in.cropY = Down16(z->src_y);
      c.in.cropWidth = Down16(z->src_frame_width), c.in.cropHeight = Down16(z->src_frame_height);
      c.out.bufferWidth = (OMX_U32)z->dst_buffer_width;
      c.out.bufferHeight = (OMX_U32)z->dst_buffer_height;
      c.out.frameWidth = (OMX_U32)z->dst_frame_width;
      c.out.frameHeight = (OMX_U32)z->dst_frame_height;
      c.out.x = (OMX_U32)z->dst_x, c.out.y = (OMX_U32)z->dst_y;
      pp->configured = true;
      break;
    }
    case PP_PROP_FORMAT: {
      const PP_FORMAT_T* f = static_cast<const PP_FORMAT_T*>(data);
      const uint32_t in = InputFormat(f->input), out = OutputFormat(f->output);
      // Both codes are resolved first, so an unknown output cannot leave a new input format paired
      // with the old output.
      if (in == 0 || out == 0) {
        s = CODEC_FAILED;
        break;
      }
      c.in.format = in;
      c.out.format = out;
      if (f->rotation != PP_ROT_KEEP) c.rotation = f->rotation;
      break;
    }
    case PP_PROP_PLACEMENT: {
      const PP_PLACEMENT_T* p = static_cast<const PP_PLACEMENT_T*>(data);
      c.out.x = (OMX_U32)p->x, c.out.y = (OMX_U32)p->y;
      break;
    }
    case PP_PROP_ADJUST: {
      const PP_ADJUST_T* a = static_cast<const PP_ADJUST_T*>(data);
      c.adjust.dither = a->dither_enable != 0;
      // Out-of-range values are pulled to the nearest limit rather than refused: a contrast of 100
      // is stored as 64, a brightness of -200 as -128.
      c.adjust.contrast = Clamp(a->contrast, -64, 64);
      c.adjust.brightness = Clamp(a->brightness, -128, 127);
      c.adjust.saturation = Clamp(a->saturation, -64, 128);
      break;
    }
    case PP_PROP_ROTATION:
      c.rotation = *static_cast<const OMX_U8*>(data);
      break;
    default:
      s = CODEC_NO_MEMORY;  // an unknown kind answers status 1
      break;
  }
  SetStatus(status, s);
  return s == CODEC_SUCCESS ? 1 : 0;
}

int hxvpd_pp_frame(void* instance, const OMX_U8* input, OMX_U8* output, codec_status_t* status) {
  hxvpd_t* pp = static_cast<hxvpd_t*>(instance);
  if (pp == nullptr) {
    SetStatus(status, CODEC_INVALID_HANDLE);
    return 0;
  }
  if (!pp->configured) {
    SetStatus(status, CODEC_FAILED);
    return 0;
  }
  PPConfig& c = pp->config;
  // The planes are taken to follow each other without gaps. For 176 x 144 the luma is 25344 bytes,
  // so chroma starts at 25344 and the second chroma plane of a planar picture at 31680.
  const size_t luma = (size_t)c.in.width * c.in.height;
  c.in.luma = input;
  c.in.chroma = input + luma;
  c.in.cr = input + luma * 5 / 4;
  c.out.buffer = output;
  CODEC_Lock();
  // Setting the configuration and running it share one hold of the lock, so no other holder can
  // use the hardware in between. The run is skipped when the configuration is refused, and both
  // outcomes reach the unlock.
  const bool ok = PPSetConfig(pp->pp, &c) == PP_OK && PPGetResult(pp->pp) == PP_OK;
  CODEC_Unlock();
  SetStatus(status, ok ? CODEC_SUCCESS : CODEC_NO_MEMORY);
  return ok ? 1 : 0;
}

// The entries are positional and must follow the order of video_pp_func_table_t. Module open and
// close have the same type, so swapping them would still compile.
constexpr video_pp_func_table_t kTable = {
    hxvpd_module_open, hxvpd_module_close, hxvpd_text_info, hxvpd_pp_open,
    hxvpd_pp_close,    hxvpd_pp_frame,     hxvpd_property,
};

}  // namespace

const video_pp_func_table_t* get_video_pp_func_table() { return &kTable; }
