// The JPEG wrapper of the image middleware (Image_JPEG.h).
//
// Decoding asks the hardware first; only when it refuses the stream (a
// progressive picture, or the engine is off) does the software line decoder
// run, at a reduction of 1/1 to 1/8 chosen from the paint, with the
// wrapper's own scaling through fractional scale maps.
#include "Image_JPEG.h"

#include <cstring>

#include "Image_JPEG_Exif.h"
#include "Image_Util.h"
#include "MemMgr.h"
#include "SysBase.h"
#include "jpegcodec/JpegCodec.h"

namespace {

// Read at the start of each encode, so a new value takes effect from the next Image_JPEG_Encode
// call, including the one inside Image_JPEG_Transcoding.
INT32 Quality = IMAGE_JPEG_DEFAULT_QUALITY;

// A stream that puts the EXIF segment right after the start marker of the
// picture the encoder writes through it.
struct ExifInsert {
  // Borrowed, like the segment: both must outlive the encoder call that writes through this
  // object.
  const IMAGE_STREAM_FUNC_T* stream;
  const UINT8* segment;
  UINT32 length;
  bool done;
  static int32_t Write(void* data, uint8_t* buffer, int32_t count) {
    ExifInsert* x = static_cast<ExifInsert*>(data);
    // The split needs the two marker bytes in one write, so a shorter write passes through and
    // leaves the insertion pending.
    if (x->done || count < 2) return x->stream->write_fn(x->stream->data, buffer, count);
    // Set before the writes, so a failed insertion is not tried again.
    x->done = true;
    if (x->stream->write_fn(x->stream->data, buffer, 2) != 2) return -1;
    if (x->stream->write_fn(x->stream->data, const_cast<UINT8*>(x->segment), (INT32)x->length) !=
        (INT32)x->length)
      return -1;
    if (count > 2 && x->stream->write_fn(x->stream->data, buffer + 2, count - 2) != count - 2)
      return -1;
    // Reports just the encoder's own bytes, since any other count would look like a failed write.
    // The segment's length is therefore missing from the encoder's total, and Image_JPEG_Encode
    // adds it.
    return count;
  }
};

// The caller's stream as the codec takes it.
struct StreamInput {
  // input.pStream may point at this member, so a copied StreamInput would still refer to the
  // original. Keep the object in place for as long as a decoder uses it.
  JPEG_STREAM_T stream;
  JPEG_INPUT_T input;
};

void MakeInput(const UINT8* data, UINT32 length, const IMAGE_STREAM_FUNC_T* s, StreamInput* out) {
  std::memset(out, 0, sizeof *out);
  out->input.pData = data;
  out->input.nLength = length;
  out->input.bWhole = 1;
  // With no stream, pStream stays null from the memset and the input is the memory block alone.
  if (s != nullptr) {
    out->stream.data = s->data;
    out->stream.read_fn = s->read_fn;
    out->stream.seek_fn = s->seek_fn;
    out->stream.write_fn = s->write_fn;
    out->input.pStream = &out->stream;
  }
}

// Output codes of the hardware and of the software decoder; -1 when none.
int HardwareCode(IMAGE_TYPE_t kind) {
  switch (kind) {
    case IMAGE_TYPE_COLOR_555:
      return JPEG_HW_OUT_555;
    case IMAGE_TYPE_COLOR_565:
      return JPEG_HW_OUT_565;
    case IMAGE_TYPE_COLOR_ARGB:
      return JPEG_HW_OUT_ARGB;
    case IMAGE_TYPE_YUV_SEMIPLANAR_420:
      return JPEG_HW_OUT_YUV_SP420;
    default:
      return -1;
  }
}

int SoftwareCode(IMAGE_TYPE_t kind) {
  switch (kind) {
    case IMAGE_TYPE_COLOR_444:
      return JPEG_SW_OUT_444;
    case IMAGE_TYPE_COLOR_555:
      return JPEG_SW_OUT_555;
    case IMAGE_TYPE_COLOR_565:
      return JPEG_SW_OUT_565;
    case IMAGE_TYPE_COLOR_888:
      return JPEG_SW_OUT_888;
    case IMAGE_TYPE_COLOR_ARGB:
      return JPEG_SW_OUT_ARGB;
    // Both YUV kinds decode to the same rows of Y, U, V byte triples; RowByRow then spreads them
    // over the planes.
    case IMAGE_TYPE_COLOR_YUV:
    case IMAGE_TYPE_YUV_SEMIPLANAR_420:
      return JPEG_SW_OUT_YUV;
    default:
      return -1;
  }
}

bool IsYuv(IMAGE_TYPE_t kind) {
  return kind == IMAGE_TYPE_COLOR_YUV || kind == IMAGE_TYPE_YUV_SEMIPLANAR_420;
}

// Bytes of one destination pixel (luma for the YUV outputs).
int OutputBytes(IMAGE_TYPE_t kind) { return IsYuv(kind) ? 1 : Image_DefaultBytesPerPixel(kind); }

// Fields of a 16-bit output: shift and mask of each channel.
struct Fields {
  UINT32 shift[3];
  UINT32 mask[3];
};
// The default is the 565 layout. Kinds that are not 16-bit get it too, but their branches do not
// use it.
Fields FieldsOf(IMAGE_TYPE_t kind) {
  switch (kind) {
    case IMAGE_TYPE_COLOR_444:
      return {{8, 4, 0}, {15, 15, 15}};
    case IMAGE_TYPE_COLOR_555:
      return {{10, 5, 0}, {31, 31, 31}};
    default:
      return {{11, 5, 0}, {31, 63, 31}};
  }
}

// Blends in sixteenths and rounds down; f must be 0 to 15, as the low four bits of a map entry
// are. For a = 10, b = 20, f = 4: (120 + 80) / 16 = 12.
inline UINT32 Lerp(UINT32 a, UINT32 b, UINT32 f) { return (a * (16 - f) + b * f) / 16; }

// Channels are blended one by one so that no carry runs into a neighbour. At f = 0 the pixel comes
// back whole, with any bits outside the masks; otherwise those bits become 0.
inline UINT16 Lerp16(const Fields& fl, UINT16 a, UINT16 b, UINT32 f) {
  if (f == 0) return a;
  UINT32 v = 0;
  for (int k = 0; k < 3; ++k)
    v |= Lerp((a >> fl.shift[k]) & fl.mask[k], (b >> fl.shift[k]) & fl.mask[k], f) << fl.shift[k];
  return (UINT16)v;
}

// Copies the bytes rather than casting the pointer, so the row needs no 16-bit alignment.
inline UINT16 Load16(const UINT8* row, INT32 x) {
  UINT16 v;
  std::memcpy(&v, row + 2 * (size_t)x, 2);
  return v;
}

// Decodes one picture into one paint. An object is good for a single Run, which overwrites the
// owning pointers without freeing them, and it must not be copied, since both copies would free
// the same blocks.
class SoftwareDecode {
 public:
  SoftwareDecode(const PAINT_PARM_t& p, IMAGE_TYPE_t kind, UINT8* pDst)
      : p_(p), kind_(kind), dst_(pDst) {}
  // Cleans up for every return path of Run; after an early return some of these pointers are still
  // null.
  ~SoftwareDecode() {
    JpegDecoderDestroy(decoder_);
    MemFree(maps_);
    MemFree(rows_);
  }

  // Works in coordinates of the reduced picture: the caller has already divided the source
  // rectangle by factor. The output format is set before the start, and the picture size is read
  // after it. Codec results are cast straight to IMAGE_ERROR_t, so the two sets of codes have to
  // agree.
  IMAGE_ERROR_t Run(const JPEG_INPUT_T* in, int factor) {
    int result = JPEG_OK;
    decoder_ = JpegDecoderCreate(in, factor, &result);
    if (decoder_ == nullptr) return (IMAGE_ERROR_t)result;
    const int rowBytes = JpegDecoderSetOutput(decoder_, SoftwareCode(kind_));
    if (rowBytes < 0) return (IMAGE_ERROR_t)rowBytes;
    result = JpegDecoderStart(decoder_);
    if (result != JPEG_OK) return (IMAGE_ERROR_t)result;
    width_ = JpegDecoderOutputWidth(decoder_);
    height_ = JpegDecoderOutputHeight(decoder_);
    if (!Image_PaintFitsPicture(&p_, width_, height_, OutputBytes(kind_)))
      return IMAGE_ERR_INVALID_INPUT;
    maps_ = (INT16*)MemAlloc(((size_t)p_.dst_w + (size_t)p_.dst_h) * sizeof(INT16));
    // Two rows are enough: bilinear scaling needs a row and the one below it, and ReadUntil
    // overwrites the older of the two.
    rows_ = (UINT8*)MemAlloc(2 * (size_t)rowBytes);
    if (maps_ == nullptr || rows_ == nullptr) return IMAGE_ERR_OUT_OF_MEMORY;
    rowBytes_ = rowBytes;
    // The maps count from the source rectangle's origin, which is added
    // back per pixel: their 16-bit entries in sixteenths reach 2048 pixels,
    // so a rectangle far into a large picture (a zoomed view of its right
    // or lower part) would wrap them if they counted from the picture's.
    PAINT_PARM_t fromOrigin = p_;
    fromOrigin.src_x = fromOrigin.src_y = 0;
    Image_SetScaleMapWithFraction(&fromOrigin, maps_, &colMap_, &rowMap_);
    // Decided before any row is read, because DirectRows sends the decoder's rows straight to the
    // destination and they cannot be read again.
    if (WholeRows()) return DirectRows();
    // Integer division makes this true for any shrink below 2 as well: 300 onto 200 gives 1.
    // Enlarging gives 0 (200 onto 300) and goes to RowByRow.
    const bool oneToOne =
        kind_ == IMAGE_TYPE_COLOR_565 && p_.src_w / p_.dst_w == 1 && p_.src_h / p_.dst_h == 1;
    return oneToOne ? Bilinear() : RowByRow();
  }

 private:
  // Reads rows until source row `wanted` is in buffer (wanted & 1).
  IMAGE_ERROR_t ReadUntil(INT32 wanted) {
    // A request past the bottom edge becomes the last row, so callers may ask for sy + 1 without a
    // check.
    if (wanted >= height_) wanted = height_ - 1;
    // Rows come forward only. After a read up to row 5, slot 1 holds row 5 and slot 0 row 4;
    // anything earlier is gone, so callers must ask in rising order. A wanted row of -1 reads
    // nothing.
    while (read_ <= wanted) {
      const int result = JpegDecoderReadScanline(decoder_, rows_ + (size_t)(read_ & 1) * rowBytes_);
      if (result != JPEG_OK) return (IMAGE_ERROR_t)result;
      ++read_;
    }
    return IMAGE_NO_ERROR;
  }
  // Clamps as ReadUntil does, so the row below the last is the last row again. It decodes nothing:
  // call ReadUntil for the row first.
  const UINT8* RowAt(INT32 y) const {
    if (y >= height_) y = height_ - 1;
    return rows_ + (size_t)(y & 1) * rowBytes_;
  }
  // True when every destination column takes the source column at the same
  // distance from the rectangles' starts, with no fraction: a row is then
  // the source row's span as it stands (interpolating at fraction 0 gives
  // the first pixel back).
  bool IdentityColumns() const {
    // Maps are indexed by absolute destination column and count sixteenths, so the column 3 past
    // dst_x must hold 48.
    for (INT32 c = p_.dst_x; c < p_.dst_x + p_.dst_w; ++c)
      if (colMap_[c] != (INT16)((c - p_.dst_x) * 16)) return false;
    return true;
  }

  // True when each destination row is a whole decoded row as it stands:
  // the maps are identities, the rectangle spans the full width, and the
  // rows are taken in order without repeats. The decoder can then write
  // its rows straight into the destination.
  bool WholeRows() const {
    // The decoder writes a full row, so a narrower rectangle would be overrun on its right. YUV is
    // excluded because its decoded triples do not match the destination planes.
    if (IsYuv(kind_) || p_.src_x != 0 || p_.dst_w != width_) return false;
    // DirectRows reads one new row per destination row and has no clamp at the bottom, so all of
    // them must exist.
    if ((INT32)p_.src_y + p_.dst_h > height_ || !IdentityColumns()) return false;
    for (INT32 r = p_.dst_y; r < p_.dst_y + p_.dst_h; ++r)
      if (rowMap_[r] != (INT16)((r - p_.dst_y) * 16)) return false;
    return true;
  }

  IMAGE_ERROR_t DirectRows() {
    // Rows above the source rectangle go through the scratch rows.
    IMAGE_ERROR_t e = ReadUntil(p_.src_y - 1);
    if (e != IMAGE_NO_ERROR) return e;
    const size_t bpp = (size_t)OutputBytes(kind_);
    // read_ advances together with r, so it still counts every row taken from the decoder.
    for (INT32 r = p_.dst_y; r < p_.dst_y + p_.dst_h; ++r, ++read_) {
      UINT8* out = dst_ + (INT64)r * p_.dst_stride + bpp * (size_t)p_.dst_x;
      const int result = JpegDecoderReadScanline(decoder_, out);
      if (result != JPEG_OK) return (IMAGE_ERROR_t)result;
    }
    return IMAGE_NO_ERROR;
  }

  // Blends across in the two source rows around each destination row, then between the two
  // results. ReadUntil(sy + 1) leaves exactly these two rows in the buffer.
  IMAGE_ERROR_t Bilinear() {
    const Fields fl = FieldsOf(kind_);
    const bool identity = IdentityColumns();
    for (INT32 r = p_.dst_y; r < p_.dst_y + p_.dst_h; ++r) {
      // The upper bits are the whole row and the low four the fraction: an entry of 24 means row 1
      // and 8/16 of the way to row 2.
      const INT32 sy = p_.src_y + (rowMap_[r] >> 4);
      const UINT32 fy = (UINT32)rowMap_[r] & 15;
      const IMAGE_ERROR_t e = ReadUntil(sy + 1);
      if (e != IMAGE_NO_ERROR) return e;
      const UINT8* top = RowAt(sy);
      const UINT8* bottom = RowAt(sy + 1);
      UINT8* out = dst_ + (INT64)r * p_.dst_stride + (INT64)p_.dst_x * 2;
      // Tested per row, since the row map can have fractions even when the columns are identical.
      if (identity && fy == 0) {
        std::memcpy(out, top + 2 * (size_t)p_.src_x, 2 * (size_t)p_.dst_w);
        continue;
      }
      for (INT32 c = p_.dst_x; c < p_.dst_x + p_.dst_w; ++c, out += 2) {
        const INT32 sx = p_.src_x + (colMap_[c] >> 4);
        // The limit is the picture's edge, not the rectangle's, so the last column may blend with
        // a pixel just right of the source rectangle.
        const INT32 sx1 = sx + 1 < width_ ? sx + 1 : sx;
        const UINT32 fx = (UINT32)colMap_[c] & 15;
        const UINT16 a = Lerp16(fl, Load16(top, sx), Load16(top, sx1), fx);
        const UINT16 b = Lerp16(fl, Load16(bottom, sx), Load16(bottom, sx1), fx);
        const UINT16 v = Lerp16(fl, a, b, fy);
        std::memcpy(out, &v, 2);
      }
    }
    return IMAGE_NO_ERROR;
  }

  // Drops the row fraction and takes the upper source row. Across, the 16-bit kinds and luma are
  // interpolated, while 888, ARGB and chroma take the left pixel.
  IMAGE_ERROR_t RowByRow() {
    const Fields fl = FieldsOf(kind_);
    const INT32 stride = p_.dst_stride;
    UINT8* chroma = nullptr;
    INT32 chromaStride = stride;
    INT64 quarter = 0;
    if (IsYuv(kind_)) {
      // Chroma starts after the luma rows rounded up to a multiple of 16. With dst_y 0, dst_h 120
      // and stride 160 that is 128 rows, an offset of 20480. Image_JPEG_Transcoding computes the
      // same offset.
      const INT64 lumaRows = ((INT64)p_.dst_y + p_.dst_h + 15) & ~(INT64)15;
      chroma = dst_ + lumaRows * stride;
      // The planar kind has U and then V at half the stride: in that example V lies 80 x 64 = 5120
      // bytes after U. The semi-planar kind interleaves U and V at the full stride.
      if (kind_ == IMAGE_TYPE_COLOR_YUV) {
        chromaStride = stride / 2;
        quarter = (INT64)chromaStride * (lumaRows / 2);
      }
    }
    // Rows may still repeat or be skipped here; identical columns are enough to copy each span
    // whole.
    const bool copyRows = !IsYuv(kind_) && IdentityColumns();
    const size_t bpp = (size_t)OutputBytes(kind_);
    for (INT32 r = p_.dst_y; r < p_.dst_y + p_.dst_h; ++r) {
      const INT32 sy = p_.src_y + (rowMap_[r] >> 4);
      const IMAGE_ERROR_t e = ReadUntil(sy);
      if (e != IMAGE_NO_ERROR) return e;
      const UINT8* row = RowAt(sy);
      UINT8* out = dst_ + (INT64)r * stride;
      if (copyRows) {
        std::memcpy(out + bpp * (size_t)p_.dst_x, row + bpp * (size_t)p_.src_x,
                    bpp * (size_t)p_.dst_w);
        continue;
      }
      // Two destination rows share a chroma row: the first stores its values and the second
      // averages into them, so rows must be written in order. The last row of an odd height keeps
      // its values unaveraged.
      const bool secondOfPair = ((r - p_.dst_y) & 1) != 0;
      // Pairs count from dst_y: with dst_y 10, row 13 goes to chroma row 3 / 2 + 5 = 6.
      const INT64 chromaRow = (INT64)((r - p_.dst_y) / 2 + p_.dst_y / 2);
      for (INT32 c = p_.dst_x; c < p_.dst_x + p_.dst_w; ++c) {
        const INT32 sx = p_.src_x + (colMap_[c] >> 4);
        const INT32 sx1 = sx + 1 < width_ ? sx + 1 : sx;
        const UINT32 fx = (UINT32)colMap_[c] & 15;
        switch (kind_) {
          case IMAGE_TYPE_COLOR_444:
          case IMAGE_TYPE_COLOR_555:
          case IMAGE_TYPE_COLOR_565: {
            const UINT16 v = Lerp16(fl, Load16(row, sx), Load16(row, sx1), fx);
            std::memcpy(out + 2 * (INT64)c, &v, 2);
            break;
          }
          case IMAGE_TYPE_COLOR_888:
            std::memcpy(out + 3 * (INT64)c, row + 3 * (size_t)sx, 3);
            break;
          case IMAGE_TYPE_COLOR_ARGB:
            std::memcpy(out + 4 * (INT64)c, row + 4 * (size_t)sx, 4);
            break;
          default: {  // YUV: luma interpolated, chroma on every second column
            out[c] = (UINT8)Lerp(row[3 * sx], row[3 * sx1], fx);
            // Leaves the switch, not the column loop: odd columns write luma alone.
            if (((c - p_.dst_x) & 1) != 0) break;
            // With dst_x 4, column 8 goes to chroma column 2 + 2 = 4.
            const INT64 cc = (c - p_.dst_x) / 2 + p_.dst_x / 2;
            UINT8* u;
            UINT8* v;
            if (kind_ == IMAGE_TYPE_COLOR_YUV) {
              u = chroma + chromaRow * chromaStride + cc;
              v = u + quarter;
            } else {
              u = chroma + chromaRow * chromaStride + 2 * cc;
              v = u + 1;
            }
            const UINT8 nu = row[3 * sx + 1], nv = row[3 * sx + 2];
            *u = secondOfPair ? (UINT8)((*u + nu) >> 1) : nu;
            *v = secondOfPair ? (UINT8)((*v + nv) >> 1) : nv;
            break;
          }
        }
      }
    }
    return IMAGE_NO_ERROR;
  }

  // A copy, with the source rectangle in reduced-picture pixels and the destination in the
  // caller's.
  PAINT_PARM_t p_;
  IMAGE_TYPE_t kind_;
  UINT8* dst_;
  JpegDecoder* decoder_ = nullptr;
  // One block for both maps; colMap_ and rowMap_ are views set by the scale-map call and are not
  // freed themselves.
  INT16* maps_ = nullptr;
  UINT8* rows_ = nullptr;
  INT16* colMap_ = nullptr;
  INT16* rowMap_ = nullptr;
  INT32 rowBytes_ = 0;
  // Size of the picture after reduction, known once the decoder has started.
  INT32 width_ = 0, height_ = 0;
  // Rows decoded so far, which is also the index of the next one.
  INT32 read_ = 0;
};

// The most source pixels a fractional scale map spans: its entries are
// signed 16-bit sixteenths.
constexpr INT32 kMapSpan = 2048;

// The reduction of the software decoder: the caller's when valid, else the
// largest of 1/2/4/8 that the paint's scale allows.
int ReductionFactor(ULONG factor, const PAINT_PARM_t& p) {
  // Any other value, such as the 0 that Image_JPEG_Transcoding passes, selects the automatic
  // choice.
  if (factor == 1 || factor == 2 || factor == 4 || factor == 8) return (int)factor;
  const INT32 gx = p.src_w / p.dst_w, gy = p.src_h / p.dst_h;
  // The smaller ratio decides, so neither axis is reduced below the destination size. For
  // 1600x1200 onto 320x200 the ratios are 5 and 6, which gives 1/4 and leaves 400x300 to scale.
  const INT32 g = gx < gy ? gx : gy;
  return g > 7 ? 8 : g > 3 ? 4 : g < 2 ? 1 : 2;
}

}  // namespace

// Returns 1 or 0 rather than an error code; on 0 the outputs are left untouched.
INT32 Image_JPEG_GetInfo(const UINT8* data, UINT32 length, INT32* pWidth, INT32* pHeight,
                         const IMAGE_STREAM_FUNC_T* stream) {
  StreamInput in;
  MakeInput(data, length, stream, &in);
  JpegDecoder* h = nullptr;
  JPEG_INFO_T info;
  const int result = JpegDecoderGetInfo(&in.input, &h, &info);
  // Runs before the result is looked at, so a handle created by a failed call is released too.
  JpegDecoderDestroy(h);
  if (result != JPEG_OK) return 0;
  if (pWidth != nullptr) *pWidth = info.width;
  if (pHeight != nullptr) *pHeight = info.height;
  return 1;
}

IMAGE_ERROR_t Image_JPEG_Decode(const UINT8* data, UINT32 length, UINT8* pDst, IMAGE_TYPE_t kind,
                                const PAINT_PARM_t* pPaint, ULONG factor, INT32 reserved,
                                const IMAGE_STREAM_FUNC_T* stream) {
  (void)reserved;
  if (pDst == nullptr || pPaint == nullptr) return IMAGE_ERR_INVALID_INPUT;
  StreamInput in;
  MakeInput(data, length, stream, &in);
  const PAINT_PARM_t& p = *pPaint;

  JPEG_INFO_T info;
  int result = JPEG_Hantro_DecHeader(&in.input, &info);
  if (result == JPEG_OK) {
    const int code = HardwareCode(kind);
    // Once the hardware accepts the header, an output kind it has no code for ends the call; the
    // software decoder is not tried.
    if (code < 0) return IMAGE_ERR_NOT_SUPPORTED;
    const int bpp = OutputBytes(kind);
    // Checks the destination alone, because the source rectangle is not handed to the engine. The
    // stride must hold the right edge of the rectangle, in bytes of luma for YUV.
    if (p.dst_w <= 0 || p.dst_h <= 0 || p.dst_x < 0 || p.dst_y < 0 ||
        p.dst_stride < ((INT32)p.dst_x + p.dst_w) * bpp)
      return IMAGE_ERR_INVALID_INPUT;
    result = JPEG_Hantro_DecDecode(&in.input,
                                   pDst + (INT64)p.dst_y * p.dst_stride + (INT64)p.dst_x * bpp,
                                   (UINT32)p.dst_stride * (UINT32)p.dst_h, p.dst_w, p.dst_h, code);
    // Success and real errors both end here; a refusal during decoding falls through to software
    // just as one at the header does.
    if (result != JPEG_ERR_NOT_SUPPORTED) return (IMAGE_ERROR_t)result;
  } else if (result != JPEG_ERR_NOT_SUPPORTED) {
    return (IMAGE_ERROR_t)result;
  }

  SysDebugPrintf(SYS_DEBUG_CODE(DEBUG_INFO, MID_IMGCODEC),
                 "-> Image_JPEG_Decode: Start Software Decoding ... \r\n");
  if (SoftwareCode(kind) < 0) return IMAGE_ERR_NOT_SUPPORTED;
  // Must come before ReductionFactor, which divides by the destination size.
  if (p.dst_w <= 0 || p.dst_h <= 0 || p.src_w <= 0 || p.src_h <= 0) return IMAGE_ERR_INVALID_INPUT;
  int reduction = ReductionFactor(factor, p);
  // A source rectangle the scale maps cannot span at this reduction is
  // decoded at the next larger one; beyond the largest it is refused.
  while (reduction < 8 && (p.src_w / reduction > kMapSpan || p.src_h / reduction > kMapSpan))
    reduction *= 2;
  // The loop overrides even a factor the caller chose. A source width of 5000 at 1/1 ends at 1/4
  // (1250), while 20000 is still 2500 at 1/8 and is refused.
  if (p.src_w / reduction > kMapSpan || p.src_h / reduction > kMapSpan)
    return IMAGE_ERR_INVALID_INPUT;
  // The source rectangle alone is divided, rounding down; the destination keeps its size and the
  // scale maps make up the rest.
  PAINT_PARM_t reduced = p;
  reduced.src_x = (INT16)(p.src_x / reduction);
  reduced.src_y = (INT16)(p.src_y / reduction);
  reduced.src_w = (INT16)(p.src_w / reduction);
  reduced.src_h = (INT16)(p.src_h / reduction);
  SoftwareDecode decode(reduced, kind, pDst);
  return decode.Run(&in.input, reduction);
}

// Without a stream the JPEG overwrites the raw picture in pData; with one it goes out through
// write_fn.
IMAGE_ERROR_t Image_JPEG_Encode(UINT8* pData, IMAGE_TYPE_t kind, INT32 width, INT32 height,
                                UINT32* pCompressedSize, INT32 reserved,
                                const IMAGE_STREAM_FUNC_T* stream) {
  (void)reserved;
  if (pCompressedSize != nullptr) *pCompressedSize = 0;
  if (pData == nullptr || width <= 0 || height <= 0) return IMAGE_ERR_UNKNOWN;
  JPEG_ENC_INPUT_T in;
  std::memset(&in, 0, sizeof in);
  in.pLuma = pData;
  in.width = width;
  in.height = height;
  in.quality = Quality;
  // Computed in 64 bits, since the product of two 32-bit sizes can exceed 32. rawBytes doubles as
  // the room for the output when encoding in place.
  const UINT64 pixels = (UINT64)width * (UINT64)height;
  UINT64 rawBytes;
  switch (kind) {
    case IMAGE_TYPE_COLOR_565:
      in.format = JPEG_ENC_IN_565, in.lumaStride = 2 * width, rawBytes = 2 * pixels;
      break;
    case IMAGE_TYPE_COLOR_888:
      in.format = JPEG_ENC_IN_888, in.lumaStride = 3 * width, rawBytes = 3 * pixels;
      break;
    case IMAGE_TYPE_COLOR_YUV:
      // Packed UYVY at two bytes a pixel, unlike the planar layout that SoftwareDecode writes for
      // the same kind.
      in.format = JPEG_ENC_IN_UYVY, in.lumaStride = 2 * width, rawBytes = 2 * pixels;
      break;
    case IMAGE_TYPE_YUV_PLANAR_422:
      in.format = JPEG_ENC_IN_YUV_PLANAR_422, in.lumaStride = width, in.chromaStride = width / 2;
      // At 320x240, U starts at 76800 and V at 115200, for 153600 bytes in all.
      in.pChromaU = pData + pixels, in.pChromaV = pData + pixels + pixels / 2,
      rawBytes = 2 * pixels;
      break;
    case IMAGE_TYPE_YUV_PLANAR_420:
      in.format = JPEG_ENC_IN_YUV_PLANAR_420, in.lumaStride = width, in.chromaStride = width / 2;
      // At 320x240, U starts at 76800 and V at 96000, for 115200 bytes in all.
      in.pChromaU = pData + pixels, in.pChromaV = pData + pixels + pixels / 4,
      rawBytes = pixels * 3 / 2;
      break;
    case IMAGE_TYPE_YUV_SEMIPLANAR_420:
      in.format = JPEG_ENC_IN_YUV_SEMIPLANAR_420, in.lumaStride = width,
      in.chromaStride = width / 2;
      in.pChromaU = pData + pixels, rawBytes = pixels * 3 / 2;
      break;
    default:
      return IMAGE_ERR_NOT_SUPPORTED;
  }
  UINT32 size = 0;
  int result;
  const UINT8* exif = nullptr;
  // A length of 0 means there is no segment to insert, and both paths below then leave the
  // encoder's output as it is.
  const UINT32 exifLength = ImageJpegExifSegment(&exif);
  const UINT32 capacity = rawBytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : (UINT32)rawBytes;
  if (stream != nullptr) {
    // Lives on the stack, which is enough because the encoder finishes within this block.
    ExifInsert insert{stream, exif, exifLength, false};
    JPEG_STREAM_T s{exifLength > 0 ? &insert : stream->data, stream->read_fn, stream->seek_fn,
                    exifLength > 0 ? ExifInsert::Write : stream->write_fn};
    result = JpegEncoder_Hantro(&in, &s, &size);
  } else {
    result = JpegEncoder_Hantro_EX(&in, pData, capacity, &size);
    if (result == JPEG_OK && exifLength > 0) {
      // The segment has to fit in the raw picture's size as well, the only room in pData known to
      // exist.
      if (size < 2 || size + exifLength > capacity) return IMAGE_ERR_UNKNOWN;
      // The ranges overlap, hence memmove, and the tail must move before the segment is written.
      // With 5000 bytes and a 200-byte segment, bytes 2 to 4999 move to 202 and the total is 5200.
      std::memmove(pData + 2 + exifLength, pData + 2, size - 2);
      std::memcpy(pData + 2, exif, exifLength);
    }
  }
  if (result != JPEG_OK) return IMAGE_ERR_UNKNOWN;
  // Neither path has counted the segment yet.
  size += exifLength;
  if (pCompressedSize != nullptr) *pCompressedSize = size;
  return IMAGE_NO_ERROR;
}

// Stores the value as given and returns it; the encoder receives it unchanged.
INT32 Image_JPEG_Encode_Quality_Setting(INT32 quality) {
  Quality = quality;
  return Quality;
}

INT32 Image_JPEG_GetEXIF(const UINT8* data, UINT32 length, EXIF_INFO_t* pExif) {
  if (pExif == nullptr) return IMAGE_ERR_INVALID_INPUT;
  JPEG_EXIF_RECORD_T record;
  std::memset(&record, 0, sizeof record);
  const int result = JpegDecoderGetExifInfo(data, length, &record);
  // Copied whatever the result, so a failure that filled nothing in yields an empty date from the
  // zeroed record. The last byte is forced to 0 to end the string.
  std::memcpy(pExif->tag_DateTime, record.dateTime, EXIF_DATETIME_SIZE);
  pExif->tag_DateTime[EXIF_DATETIME_SIZE - 1] = 0;
  return result;
}

// Decodes to a semi-planar 4:2:0 frame, converts that to UYVY in pDst and encodes it there in
// place. pDst must therefore hold the raw 2 x w x h bytes, not just the JPEG: 153600 for 320x240.
IMAGE_ERROR_t Image_JPEG_Transcoding(const UINT8* data, UINT32 length, INT32 width, INT32 height,
                                     UINT8* pDst, UINT32* pCompressedSize) {
  if (pCompressedSize != nullptr) *pCompressedSize = 0;
  INT32 pw = 0, ph = 0;
  if (pDst == nullptr || Image_JPEG_GetInfo(data, length, &pw, &ph, nullptr) == 0)
    return IMAGE_ERR_INVALID_FORMAT;
  INT32 w = width < IMAGE_JPEG_TRANSCODE_MAX ? width : IMAGE_JPEG_TRANSCODE_MAX;
  INT32 h = height < IMAGE_JPEG_TRANSCODE_MAX ? height : IMAGE_JPEG_TRANSCODE_MAX;
  // Chroma is shared by pairs of columns and rows, so both sizes are made even: 321 becomes 320.
  w &= ~1;
  h &= ~1;
  if (w <= 0 || h <= 0) return IMAGE_ERR_INVALID_INPUT;
  // Refuses to enlarge, comparing with the capped, even size rather than the one asked for.
  if (pw < w || ph < h) return IMAGE_ERR_NOT_SUPPORTED;
  // Matches the rounding in RowByRow, so the chroma pointer passed to the conversion is where the
  // decoder wrote it. For h = 120 the frame holds 128 luma rows and 60 chroma rows.
  const INT32 lumaRows = (h + 15) & ~15;
  UINT8* frame = (UINT8*)MemAlloc((size_t)w * (size_t)lumaRows + (size_t)w * (size_t)h / 2);
  if (frame == nullptr) return IMAGE_ERR_OUT_OF_MEMORY;
  PAINT_PARM_t p;
  // Zeroes both origins, so the whole picture is scaled into the whole frame.
  std::memset(&p, 0, sizeof p);
  p.src_w = (INT16)pw;
  p.src_h = (INT16)ph;
  p.dst_w = (INT16)w;
  p.dst_h = (INT16)h;
  p.dst_stride = (INT16)w;
  IMAGE_ERROR_t result =
      Image_JPEG_Decode(data, length, frame, IMAGE_TYPE_YUV_SEMIPLANAR_420, &p, 0, 0, nullptr);
  if (result == IMAGE_NO_ERROR) {
    ConvertYUV_420ToYUV_422(frame, frame + (size_t)w * (size_t)lumaRows, w, h, pDst);
    result = Image_JPEG_Encode(pDst, IMAGE_TYPE_COLOR_YUV, w, h, pCompressedSize, 0, nullptr);
  }
  MemFree(frame);
  return result;
}
