// The video decoder modules: the MPEG-4/H.263 decoder ("Hantro 7170
// MPEG-4 video decoder") with its deblocking post-processor, the H.264
// decoder, the WMV (VC-1) decoder and the RealVideo table that refuses.
//
// Each instance copies its input into a 96000-byte buffer of its own,
// decodes it under the codec lock and hands back the kit's picture (or,
// with deblocking on, the post-processor's output buffer). The hardware
// memory of this host is coherent, so the cache maintenance around the
// kit's reads and writes has nothing to do here.
#include <cstring>
#include <vector>

#include "OMX_OSAL.h"
#include "video_codec_module.h"
#include "videocodec/VideoCodecKit.h"
#include "videokit/PpKit.h"

namespace {

// Lets callers pass a null status when they do not want the result.
void SetStatus(codec_status_t* status, codec_status_t value) {
  if (status != nullptr) *status = value;
}

// An input buffer of VDEC_INPUT_BUFFER bytes, 8-byte aligned.
struct InputBuffer {
  // "block" is the address the allocator returned and the one that must be freed; "data" is the
  // aligned address inside it that the decoder reads from.
  OMX_U8* block = nullptr;
  OMX_U8* data = nullptr;
  OMX_U32 phys = 0;
  bool Allocate() {
    block = static_cast<OMX_U8*>(OMX_OSAL_MallocPhys(VDEC_INPUT_BUFFER + 8, &phys));
    if (block == nullptr) return false;
    // Moves up to the next multiple of 8. An address ending in 4 moves by 4, and one already
    // aligned moves by 0 thanks to the outer mask. The 8 extra bytes cover the largest move, 7.
    data = block + ((8 - (reinterpret_cast<uintptr_t>(block) & 7)) & 7);
    return true;
  }
  void Free() {
    if (block != nullptr) OMX_OSAL_FreePhys(block, nullptr);
    // Clearing both pointers makes a second Free do nothing.
    block = data = nullptr;
  }
};

// Copies the input into `buffer`, as much as fits, saying when it is cut.
OMX_U32 FillInput(InputBuffer& buffer, const OMX_U8* data, OMX_U32 length) {
  // The surplus is dropped from this call, not stored. The MPEG-4 and H.264 frame calls report
  // only the bytes the kit used, so the caller can present the rest again. The WMV frame call
  // refuses such input before it gets here.
  if (length > VDEC_INPUT_BUFFER) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "Not enough input buffer: %d > %d\n", (int)length,
                   (int)VDEC_INPUT_BUFFER);
    length = VDEC_INPUT_BUFFER;
  }
  // With a length of 0 the source is not touched, so it may be null then.
  if (length != 0) std::memcpy(buffer.data, data, length);
  return length;
}

// Hands out the picture of `p`.
void GivePicture(const VcPicture& p, const OMX_U8* data, OMX_U8** picture, OMX_U32* width,
                 OMX_U32* height, OMX_U32* key) {
  // Only the address is handed over, no pixels are copied. It is passed apart from the picture
  // record because a deblocked picture lies in another buffer but keeps the size and key flag of
  // the decoded one. Output fields the caller left null are skipped.
  if (picture != nullptr) *picture = const_cast<OMX_U8*>(data);
  if (width != nullptr) *width = p.width;
  if (height != nullptr) *height = p.height;
  if (key != nullptr) *key = p.intra ? 1 : 0;
}

// A slot table of instance pointers.
template <typename T, int N>
struct Slots {
  // A null entry is a free slot, so the size N is the limit on instances open at once.
  T* slot[N] = {};
  // Takes the lowest free slot and returns its index, or -1 when all are in use.
  int Take(T* instance) {
    for (int i = 0; i < N; ++i)
      if (slot[i] == nullptr) {
        slot[i] = instance;
        return i;
      }
    return -1;
  }
  void Give(int i) {
    // Accepts an index outside the table, such as the -1 of a failed Take, and ignores it.
    if (i >= 0 && i < N) slot[i] = nullptr;
  }
  bool Empty() const {
    for (T* s : slot)
      if (s != nullptr) return false;
    return true;
  }
  void Clear() {
    for (T*& s : slot) s = nullptr;
  }
};

// Opens a decoder instance of a slot table: the record, its slot, the
// kit's decoder and the input buffer; null with status 2 (or 1 when the
// record cannot be had) when any of them fails.
template <typename T, int N>
T* OpenSlotted(Slots<T, N>& slots, VcCodec codec, codec_status_t* status) {
  T* d = static_cast<T*>(OMX_OSAL_Malloc(sizeof(T)));
  if (d == nullptr) {
    SetStatus(status, CODEC_NO_MEMORY);
    return nullptr;
  }
  *d = {};
  // The slot is taken before the decoder and buffer are created, so an instance beyond the limit
  // is turned away without opening the kit. With four slots, the fifth open stops here.
  d->slot = slots.Take(d);
  if (d->slot < 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "Number of instances exceeded maximum supported\n");
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "Can not find a slot\n");
    // No slot, decoder or buffer is held yet, so only the record is given back.
    OMX_OSAL_Free(d);
    SetStatus(status, CODEC_FAILED);
    return nullptr;
  }
  d->kit = VcDecOpen(codec, nullptr, 0);
  if (d->kit == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "Failed to initialize the decoder. Error code: %8i\n", -1);
  } else if (!d->input.Allocate()) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "Can not allocate input buffer for Hw decoder\n");
  } else {
    SetStatus(status, CODEC_SUCCESS);
    return d;
  }
  // Only the two failure branches above reach this point. The input buffer needs no release,
  // because either it was never requested or its allocation failed.
  VcDecClose(d->kit);
  slots.Give(d->slot);
  OMX_OSAL_Free(d);
  SetStatus(status, CODEC_FAILED);
  return nullptr;
}

// Gives back what OpenSlotted took.
template <typename T, int N>
void CloseSlotted(Slots<T, N>& slots, T* d) {
  // The slot is given up before the record is freed, since its index is read from the record.
  VcDecClose(d->kit);
  d->input.Free();
  slots.Give(d->slot);
  OMX_OSAL_Free(d);
}

// ---- MPEG-4 / H.263 ----------------------------------------------------------------------------

struct mp4_dec_t {
  int slot;
  VcDecoder* kit;
  InputBuffer input;
  // Position and number of bytes not yet decoded in the input buffer. Both are set again at each
  // frame call, so undecoded bytes do not carry over to the next one.
  OMX_U32 readPos, remaining;
  VcPicture out;
  // The deblocking post-processor and its two output buffers, used in turn.
  PPInst* pp;
  // Invariant: true exactly while "pp" holds an initialised post-processor. DeblockingOn and
  // DeblockingOff change the two together.
  bool ppEnabled;
  OMX_U8* ppBlock[2];
  OMX_U32 ppPhys[2];
  // Picture bytes each of the two buffers can hold, without the 8 alignment bytes; 0 means there
  // are no buffers.
  OMX_U32 ppSize;
  // Index of the buffer the next deblocked picture goes to, 0 or 1.
  int ppCurrent;
};

Slots<mp4_dec_t, VDEC_MAX_MPEG4> gMp4Slots;
int gMp4Users = 0;

// Works on a half-finished pair too, which set_pp_pars relies on when the second allocation fails.
// The size goes to 0 so that the next request allocates again.
void FreePpBuffers(mp4_dec_t* d) {
  for (int i = 0; i < 2; ++i) {
    if (d->ppBlock[i] != nullptr) OMX_OSAL_FreePhys(d->ppBlock[i], nullptr);
    d->ppBlock[i] = nullptr;
  }
  d->ppSize = 0;
}

// Returns the 8-byte aligned start of buffer i, which must have been allocated. The alignment is
// worked out on each call, and ppBlock keeps the address to free.
OMX_U8* PpBuffer(mp4_dec_t* d, int i) {
  OMX_U8* b = d->ppBlock[i];
  return b + ((8 - (reinterpret_cast<uintptr_t>(b) & 7)) & 7);
}

// Makes both output buffers hold a w x h picture; false when they cannot.
bool set_pp_pars(mp4_dec_t* d, OMX_U32 w, OMX_U32 h) {
  // A 4:2:0 picture takes one and a half bytes a pixel: 176 x 144 needs 38016 bytes.
  const OMX_U32 need = w * h * 3 / 2;
  // The buffers only grow. A smaller picture reuses them, while a larger one frees both first,
  // which ends the life of any deblocked picture handed out earlier.
  if (need <= d->ppSize) return true;
  FreePpBuffers(d);
  for (int i = 0; i < 2; ++i) {
    d->ppBlock[i] = static_cast<OMX_U8*>(OMX_OSAL_MallocPhys(need + 8, &d->ppPhys[i]));
    if (d->ppBlock[i] == nullptr) {
      FreePpBuffers(d);
      return false;
    }
  }
  d->ppSize = need;
  return true;
}

// Runs the decoded picture through the post-processor into its current
// buffer; null when it cannot (the kit's own picture is used then).
const OMX_U8* Deblock(mp4_dec_t* d, const VcPicture& p) {
  // Sizes are checked for each picture, so deblocking switched on in mid-stream works without
  // waiting for new headers. The caller must hold the codec lock, because the post-processor runs
  // below.
  if (!set_pp_pars(d, p.width, p.height)) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "PP configuration failed %d\n", (int)PP_MEMORY_FAIL);
    return nullptr;
  }
  OMX_U8* outBuf = PpBuffer(d, d->ppCurrent);
  PPConfig c{};
  c.in.format = PP_PIX_FMT_YCBCR_4_2_0_SEMIPLANAR;
  c.in.width = p.width;
  c.in.height = p.height;
  c.in.luma = p.data;
  // In the semi-planar layout the CbCr pairs follow directly after the luma plane.
  c.in.chroma = p.data + p.width * p.height;
  c.out.format = PP_PIX_FMT_YCBCR_4_2_0_SEMIPLANAR;
  c.out.buffer = outBuf;
  c.out.bufferWidth = c.out.frameWidth = p.width;
  c.out.bufferHeight = c.out.frameHeight = p.height;
  c.rotation = PP_ROTATE_NONE;
  PPResult r = PPSetConfig(d->pp, &c);
  if (r == PP_OK) r = PPGetResult(d->pp);
  if (r != PP_OK) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "PP configuration failed %d\n", (int)r);
    return nullptr;
  }
  // The buffers swap only after a successful run, so the next picture does not overwrite the one
  // just handed out. After a failure the same buffer is tried again.
  d->ppCurrent ^= 1;
  return outBuf;
}

// Can be called in any state, and closing an instance does so whether or not deblocking was ever
// on. The post-processor is released before the buffers it writes to. Deblocked pictures handed
// out earlier are gone afterwards.
void DeblockingOff(mp4_dec_t* d) {
  if (d->pp != nullptr) PPRelease(d->pp);
  d->pp = nullptr;
  d->ppEnabled = false;
  FreePpBuffers(d);
}

bool DeblockingOn(mp4_dec_t* d) {
  // Switching on twice keeps the existing post-processor; a second PPInit would overwrite its
  // handle and lose it.
  if (d->ppEnabled) return true;
  if (PPInit(&d->pp) != PP_OK) {
    d->pp = nullptr;
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "PP configuration failed %d\n", (int)PP_MEMORY_FAIL);
    return false;
  }
  // No buffers are made yet, as the picture size may still be unknown. They come with the next
  // headers or the first picture.
  d->ppEnabled = true;
  d->ppCurrent = 0;
  return true;
}

int mp4_module_open() {
  if (gMp4Slots.Empty()) gMp4Slots.Clear();
  return codec_module_ref(&gMp4Users, 1);
}
int mp4_module_close() { return codec_module_ref(&gMp4Users, -1); }
const char* mp4_text_info() { return "Hantro 7170 MPEG-4 video decoder"; }

void* mp4_dec_open(codec_status_t* status) {
  return OpenSlotted(gMp4Slots, VC_CODEC_MPEG4, status);
}

int mp4_dec_close(void* instance, codec_status_t* status) {
  mp4_dec_t* d = static_cast<mp4_dec_t*>(instance);
  if (d == nullptr) {
    SetStatus(status, CODEC_INVALID_HANDLE);
    return 0;
  }
  // Deblocking is shut down first because CloseSlotted frees the record that holds its handles.
  DeblockingOff(d);
  CloseSlotted(gMp4Slots, d);
  SetStatus(status, CODEC_SUCCESS);
  return 0;
}

// Copies the input, then decodes under the lock until there is a picture, the input has nothing
// more to give, or an error occurs. At most one picture is returned per call. The result is the
// number of bytes the kit used, and the caller must present the remainder again.
int mp4_dec_frame(void* instance, const OMX_U8* data, OMX_U32 length, OMX_U8** picture,
                  OMX_U32* width, OMX_U32* height, OMX_U32* key_frame, codec_status_t* status) {
  mp4_dec_t* d = static_cast<mp4_dec_t*>(instance);
  if (d == nullptr) {
    SetStatus(status, CODEC_FAILED);
    return 0;
  }
  d->remaining = FillInput(d->input, data, length);
  d->readPos = 0;
  OMX_U32 consumed = 0;
  // The default answer, kept when the loop ends on headers alone, on input without a picture, or
  // when the kit reports a picture but has none to hand out.
  codec_status_t result = VCODEC_NO_PICTURE;
  CODEC_Lock();
  for (;;) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "Calling Hantro decoder\n");
    size_t used = 0;
    const VcDecResult r = VcDecDecode(d->kit, d->input.data + d->readPos, d->remaining, &used);
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "Hantro decoder returned %d\n", (int)r);
    consumed += (OMX_U32)used;
    // Position, remainder and total move together. If headers take 40 of 1000 bytes, the next pass
    // starts at byte 40 with 960 left.
    d->readPos += (OMX_U32)used;
    d->remaining -= (OMX_U32)used;
    if (r == VC_DEC_PICTURE) {
      if (!VcDecNextPicture(d->kit, &d->out)) break;
      const OMX_U8* pic = d->ppEnabled ? Deblock(d, d->out) : nullptr;
      // A failed deblocking run does not fail the frame: the undeblocked picture is given out
      // instead.
      GivePicture(d->out, pic != nullptr ? pic : d->out.data, picture, width, height, key_frame);
      result = CODEC_SUCCESS;
      break;
    }
    if (r == VC_DEC_HEADERS) {
      if (d->ppEnabled) {
        OMX_U32 w = 0, h = 0;
        VcDecGetInfo(d->kit, &w, &h);
        // Allocating at the headers readies the buffers before the first picture. A failure is
        // only traced, since Deblock tries again and can fall back to the kit's picture.
        if (!set_pp_pars(d, w, h))
          OMX_OSAL_Trace(OMX_TRACE_ERROR, "PP configuration failed %d\n", (int)PP_MEMORY_FAIL);
      }
      if (d->remaining != 0) continue;
      break;  // headers only: consumed without a picture
    }
    if (r == VC_DEC_NO_PICTURE) break;
    if (r == VC_DEC_NO_MEMORY) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "MP4DecDecode out of memory!!\r\n");
      result = CODEC_NO_MEMORY;
      break;
    }
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "Error in decoding %d\n", (int)r);
    result = CODEC_FAILED;
    break;
  }
  // The loop is left only through break, so this one unlock serves success and failure alike.
  CODEC_Unlock();
  SetStatus(status, result);
  return (int)consumed;
}

int mp4_property(void* instance, int kind, int value) {
  mp4_dec_t* d = static_cast<mp4_dec_t*>(instance);
  // Only the deblocking kind is known; anything else answers 0. Values other than 0 and 1 change
  // nothing but still answer 1.
  if (d == nullptr || kind != VDEC_PROP_DEBLOCKING) return 0;
  if (value == 1) return DeblockingOn(d) ? 1 : 0;
  if (value == 0) DeblockingOff(d);
  return 1;
}

// The last entry is null because this decoder takes its headers from the stream, so callers must
// test dec_header before using it. The H.264 table does the same.
const video_dec_func_table_t kMp4Table = {mp4_module_open, mp4_module_close, mp4_text_info,
                                          mp4_dec_open,    mp4_dec_close,    mp4_dec_frame,
                                          mp4_property,    nullptr};

// ---- H.264
// ---------------------------------------------------------------------------------------

struct h264_dec_t {
  int slot;
  VcDecoder* kit;
  InputBuffer input;
  OMX_U32 readPos, remaining;
  VcPicture out;
  bool endOfStream;  // property 7: fetches also drain the held-back pictures
  // A value kept for the caller; the decoder itself does not use it.
  OMX_U32 user;      // properties 9 and 8
};

Slots<h264_dec_t, VDEC_MAX_H264> gH264Slots;
int gH264Users = 0;
// Output order given to each new H.264 instance. Opening the module sets it to decoding order, and
// the reorder property changes a single instance without touching this.
bool gH264Reorder = true;

int h264_module_open() {
  if (gH264Slots.Empty()) gH264Slots.Clear();
  gH264Reorder = false;
  return codec_module_ref(&gH264Users, 1);
}
int h264_module_close() { return codec_module_ref(&gH264Users, -1); }
const char* h264_text_info() { return "Hantro 7170 H264 video decoder"; }

void* h264_dec_open(codec_status_t* status) {
  h264_dec_t* d = OpenSlotted(gH264Slots, VC_CODEC_H264, status);
  // The order is set on the kit before the instance is returned, so it is in place for the first
  // frame.
  if (d != nullptr) VcDecSetReorder(d->kit, gH264Reorder);
  return d;
}

int h264_dec_close(void* instance, codec_status_t* status) {
  h264_dec_t* d = static_cast<h264_dec_t*>(instance);
  if (d == nullptr) {
    SetStatus(status, CODEC_INVALID_HANDLE);
    return 0;
  }
  CloseSlotted(gH264Slots, d);
  SetStatus(status, CODEC_SUCCESS);
  return 0;
}

// The next picture in output order into the caller's fields.
bool FetchH264(h264_dec_t* d, OMX_U8** picture, OMX_U32* width, OMX_U32* height, OMX_U32* key) {
  if (!VcDecNextPicture(d->kit, &d->out)) {
    // With the end-of-stream property off, an empty queue simply means that more input is needed.
    // With it on, an empty decode call makes the kit release what it holds back, and the queue is
    // asked once more.
    if (!d->endOfStream) return false;
    size_t used = 0;
    VcDecDecode(d->kit, nullptr, 0, &used);
    if (!VcDecNextPicture(d->kit, &d->out)) return false;
  }
  GivePicture(d->out, d->out.data, picture, width, height, key);
  return true;
}

int h264_dec_frame(void* instance, const OMX_U8* data, OMX_U32 length, OMX_U8** picture,
                   OMX_U32* width, OMX_U32* height, OMX_U32* key_frame, codec_status_t* status) {
  h264_dec_t* d = static_cast<h264_dec_t*>(instance);
  if (d == nullptr) {
    SetStatus(status, CODEC_FAILED);
    return 0;
  }
  codec_status_t result = VCODEC_NO_PICTURE;
  CODEC_Lock();
  if (data == nullptr || length == 0) {
    // End of the stream: the pictures still held back, one a call.
    size_t used = 0;
    // Null input tells the kit that the stream has ended. The caller repeats this call until the
    // status is VCODEC_NO_PICTURE. Each call consumes 0 bytes, so the return value cannot serve as
    // the end signal.
    VcDecDecode(d->kit, nullptr, 0, &used);
    if (FetchH264(d, picture, width, height, key_frame)) result = CODEC_SUCCESS;
    CODEC_Unlock();
    SetStatus(status, result);
    return 0;
  }
  d->remaining = FillInput(d->input, data, length);
  d->readPos = 0;
  OMX_U32 consumed = 0;
  for (;;) {
    size_t used = 0;
    const VcDecResult r = VcDecDecode(d->kit, d->input.data + d->readPos, d->remaining, &used);
    consumed += (OMX_U32)used;
    d->readPos += (OMX_U32)used;
    d->remaining -= (OMX_U32)used;
    if (r == VC_DEC_PICTURE) {
      // A decoded picture is not necessarily due for output: with reordering on it may be held
      // back, and the status then stays VCODEC_NO_PICTURE although the bytes were consumed.
      if (FetchH264(d, picture, width, height, key_frame)) result = CODEC_SUCCESS;
      break;
    }
    // Headers with bytes behind them are followed at once by another decode call, so headers and a
    // picture in one buffer need only one frame call.
    if (r == VC_DEC_HEADERS && d->remaining != 0) continue;
    if (r == VC_DEC_HEADERS || r == VC_DEC_NO_PICTURE) {
      // A picture held back earlier may be due now.
      if (FetchH264(d, picture, width, height, key_frame)) result = CODEC_SUCCESS;
      break;
    }
    if (r == VC_DEC_NO_MEMORY) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "H264DecDecode out of memory!!\r\n");
      result = CODEC_NO_MEMORY;
      break;
    }
    result = CODEC_FAILED;
    break;
  }
  CODEC_Unlock();
  SetStatus(status, result);
  return (int)consumed;
}

// The result depends on the kind: 1 for a property that was set, the stored value itself for
// VDEC_PROP_GET_USER, and 0 for an unknown kind or a null instance. A stored value of 0 therefore
// looks the same as a refusal.
int h264_property(void* instance, int kind, int value) {
  h264_dec_t* d = static_cast<h264_dec_t*>(instance);
  if (d == nullptr) return 0;
  switch (kind) {
    case VDEC_PROP_REORDER:
      VcDecSetReorder(d->kit, value != 0);
      return 1;
    case VDEC_PROP_END_OF_STREAM:
      d->endOfStream = value != 0;
      return 1;
    case VDEC_PROP_SET_USER:
      d->user = (OMX_U32)value;
      return 1;
    case VDEC_PROP_GET_USER:
      return (int)d->user;
    default:
      return 0;
  }
}

const video_dec_func_table_t kH264Table = {
    h264_module_open, h264_module_close, h264_text_info, h264_dec_open,
    h264_dec_close,   h264_dec_frame,    h264_property,  nullptr};

// ---- WMV (VC-1) --------------------------------------------------------------------------------

// The configuration area a header record comes in: a word, the metadata
// length, the metadata, height and width.
constexpr OMX_U32 kWmvRecordMax = 64;
// Of the 64 bytes, 16 go to the four fixed words, which leaves 48 for metadata.
constexpr OMX_U32 kWmvMetadataMax = kWmvRecordMax - 16;

// Shared by all WMV instances and kept as a copy, so the caller's record need not outlive the call
// that set it. It is read only when a frame arrives at an instance that has no decoder yet.
std::vector<OMX_U8> gLastWmvHeader;
int gWmvUsers = 0;

// Unlike the other decoders, an instance opens without a kit decoder, because the kit needs the
// sequence metadata and picture size first. "kit" stays null until WmvInit succeeds. There is no
// slot table, so this module sets no instance limit of its own.
struct wmv_dec_t {
  VcDecoder* kit;
  InputBuffer input;
  VcPicture out;
  OMX_U32 width, height;
};

// Reads a little-endian word byte by byte, so the address may be unaligned, as it is after
// metadata of odd length. The bytes 40 01 00 00 (hex) give 320.
OMX_U32 ReadU32(const OMX_U8* p) {
  return (OMX_U32)p[0] | (OMX_U32)p[1] << 8 | (OMX_U32)p[2] << 16 | (OMX_U32)p[3] << 24;
}

// Starts the kit from a header record of at most `length` bytes; false
// when it is unusable (metadata longer than the record can hold).
bool WmvInit(wmv_dec_t* d, const OMX_U8* record, OMX_U32 length) {
  if (record == nullptr || length < 16) return false;
  const OMX_U32 n = ReadU32(record + 4);
  // The limit on n is tested before 16 + n is formed, so a huge length cannot wrap around and
  // pass. With n = 4 the record needs 20 bytes: metadata at 8, height at 12, width at 16.
  if (n == 0 || n > kWmvMetadataMax || 16 + n > length) return false;
  const OMX_U32 height = ReadU32(record + 8 + n), width = ReadU32(record + 12 + n);
  VcDecoder* kit = VcDecOpen(VC_CODEC_WMV, record + 8, n, width, height);
  if (kit == nullptr) return false;
  // The old decoder is closed only once the new one exists, so an unusable header leaves a running
  // instance as it was.
  VcDecClose(d->kit);
  d->kit = kit;
  d->height = height;
  d->width = width;
  return true;
}

int wmv_module_open() { return codec_module_ref(&gWmvUsers, 1); }
int wmv_module_close() { return codec_module_ref(&gWmvUsers, -1); }
const char* wmv_text_info() { return "Hantro 7170 VC1 video decoder"; }

void* wmv_dec_open(codec_status_t* status) {
  wmv_dec_t* d = static_cast<wmv_dec_t*>(OMX_OSAL_Malloc(sizeof(wmv_dec_t)));
  if (d == nullptr) {
    SetStatus(status, CODEC_NO_MEMORY);
    return nullptr;
  }
  *d = {};
  if (!d->input.Allocate()) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "Can not allocate input buffer for Hw decoder\n");
    OMX_OSAL_Free(d);
    SetStatus(status, CODEC_NO_MEMORY);
    return nullptr;
  }
  SetStatus(status, CODEC_SUCCESS);
  return d;
}

int wmv_dec_close(void* instance, codec_status_t* status) {
  wmv_dec_t* d = static_cast<wmv_dec_t*>(instance);
  if (d == nullptr) {
    SetStatus(status, CODEC_INVALID_HANDLE);
    return 0;
  }
  VcDecClose(d->kit);
  d->input.Free();
  OMX_OSAL_Free(d);
  SetStatus(status, CODEC_SUCCESS);
  return 0;
}

int wmv_dec_header(void* instance, const OMX_U8* header, OMX_U32 length, OMX_U32* width,
                   OMX_U32* height, codec_status_t* status) {
  wmv_dec_t* d = static_cast<wmv_dec_t*>(instance);
  // Bytes beyond the first 64 are ignored. A null instance and an unusable record both give the
  // same failure status.
  if (d == nullptr || !WmvInit(d, header, length < kWmvRecordMax ? length : kWmvRecordMax)) {
    SetStatus(status, CODEC_FAILED);
    return 0;
  }
  if (width != nullptr) *width = d->width;
  if (height != nullptr) *height = d->height;
  SetStatus(status, CODEC_SUCCESS);
  return 1;
}

int wmv_dec_frame(void* instance, const OMX_U8* data, OMX_U32 length, OMX_U8** picture,
                  OMX_U32* width, OMX_U32* height, OMX_U32* key_frame, codec_status_t* status) {
  wmv_dec_t* d = static_cast<wmv_dec_t*>(instance);
  if (d == nullptr) {
    SetStatus(status, CODEC_FAILED);
    return 0;
  }
  // Oversized input is refused whole with -1 instead of being cut, as this call decodes its input
  // in one go and has no loop to take up a remainder.
  if (length > VDEC_INPUT_BUFFER) {
    SetStatus(status, CODEC_FAILED);
    return -1;
  }
  // An instance without a header of its own tries the last stored one. Once a decoder exists, the
  // stored header is not looked at again, even if it changes.
  if (d->kit == nullptr && (gLastWmvHeader.empty() ||
                            !WmvInit(d, gLastWmvHeader.data(), (OMX_U32)gLastWmvHeader.size()))) {
    SetStatus(status, CODEC_FAILED);
    return 0;
  }

  FillInput(d->input, data, length);
  codec_status_t result = CODEC_FAILED;
  CODEC_Lock();
  size_t used = 0;
  const VcDecResult r = VcDecDecode(d->kit, d->input.data, length, &used);
  if (r == VC_DEC_PICTURE && VcDecNextPicture(d->kit, &d->out)) {
    GivePicture(d->out, d->out.data, picture, width, height, key_frame);
    result = CODEC_SUCCESS;
  } else if (r == VC_DEC_NO_PICTURE || r == VC_DEC_HEADERS || r == VC_DEC_PICTURE) {
    result = VCODEC_NO_PICTURE;
  } else if (r == VC_DEC_NO_MEMORY) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "VC1DecDecode out of memory!!\r\n");
    result = CODEC_NO_MEMORY;
  }
  CODEC_Unlock();
  SetStatus(status, result);
  // The whole input counts as consumed whatever the kit used, even after a decoding error, so the
  // caller moves on to its next buffer. Failures show only in the status.
  return (int)length;
}

int wmv_property(void*, int, int) { return 0; }

const video_dec_func_table_t kWmvTable = {wmv_module_open, wmv_module_close, wmv_text_info,
                                          wmv_dec_open,    wmv_dec_close,    wmv_dec_frame,
                                          wmv_property,    wmv_dec_header};

// ---- RealVideo: not offered --------------------------------------------------------------------

int rv_module_open() { return 1; }
int rv_module_close() { return 0; }
const char* rv_text_info() { return "Real Networks video decoder"; }
void* rv_dec_open(codec_status_t* status) {
  SetStatus(status, CODEC_FAILED);
  return nullptr;
}
int rv_dec_close(void*, codec_status_t* status) {
  SetStatus(status, CODEC_FAILED);
  return 0;
}
// Consumes nothing and leaves the picture, size and key fields unset, so they must not be read
// after this call.
int rv_dec_frame(void*, const OMX_U8*, OMX_U32, OMX_U8**, OMX_U32*, OMX_U32*, OMX_U32*,
                 codec_status_t* status) {
  SetStatus(status, CODEC_FAILED);
  return 0;
}
int rv_property(void*, int, int) { return 0; }
int rv_dec_header(void*, const OMX_U8*, OMX_U32, OMX_U32*, OMX_U32*, codec_status_t* status) {
  SetStatus(status, CODEC_FAILED);
  return 0;
}

const video_dec_func_table_t kRvTable = {rv_module_open, rv_module_close, rv_text_info,
                                         rv_dec_open,    rv_dec_close,    rv_dec_frame,
                                         rv_property,    rv_dec_header};

}  // namespace

// The three getters below share one table, and with it one set of four instance slots and one user
// count. MPEG-4 and H.263 streams open at the same time draw on the same limit.
const video_dec_func_table_t* get_mpeg4_dec_func_table() { return &kMp4Table; }
const video_dec_func_table_t* get_h263_dec_func_table() { return &kMp4Table; }
const video_dec_func_table_t* get_vid_dec_func_table() { return &kMp4Table; }
const video_dec_func_table_t* get_h264_dec_func_table() { return &kH264Table; }
const video_dec_func_table_t* get_WMV_dec_func_table() { return &kWmvTable; }
const video_dec_func_table_t* get_rv_dec_func_table() { return &kRvTable; }

// Stores the record without checking it; WmvInit judges it when a decoder needs it. A null or
// empty record forgets the stored one, after which an instance without its own header fails its
// frame calls.
void vcodec_set_last_wmv_header(const OMX_U8* record, OMX_U32 length) {
  if (record == nullptr || length == 0)
    gLastWmvHeader.clear();
  else
    gLastWmvHeader.assign(record, record + length);
}
