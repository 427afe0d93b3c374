// Decode speed of each compact picture format against libpng decoding the
// same picture: a 240 x 320 user-interface picture (flat areas, gradients,
// stripes, a noisy patch) encoded by the test encoders, and the same
// picture as an 8-bit RGB PNG decoded from memory by libpng. Each benchmark
// reports pixels per second ("Mpix/s") and, as bytes, the RGB565 size of
// the pixels decoded (2 bytes a pixel, whatever the format writes), so the
// "bytes_per_second" column reads as MB of pixels per second for every row.
//
//   bench_image_decode --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>

#include "FlashDecoder.h"
#include "ImgEncoders.h"
#include "StartupAni.h"

namespace {

// Each benchmark encodes its input before the timed loop, decodes it over and over into one reused
// buffer, and afterwards compares the last output with the expected pixels. A mismatch marks the
// row as an error, so a wrong decode can't pass as a fast one. Report runs last because it needs
// the final iteration count. Encoding, first use of the shared picture and the comparison all stay
// outside the loop, so they aren't timed.
constexpr int kW = 240, kH = 320, kPixels = kW * kH;

const std::vector<uint16_t>& Picture() {
  static const std::vector<uint16_t> px = imgenc::UiPicture(kW, kH, 2026);
  return px;
}

void Report(benchmark::State& state, size_t encodedBytes) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
  // One frame counts as 76,800 pixels and 153,600 bytes. The product is formed in 64 bits; a
  // signed 32-bit one would overflow after 13,981 frames.
  state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 2);
  // The library multiplies this value by the iterations and divides by the elapsed time: 0.0768 a
  // frame, so 1,000 frames in 0.5 s show as 153.6.
  state.counters["Mpix/s"] =
      benchmark::Counter(double(kPixels) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["encoded_bytes"] = double(encodedBytes);
}

void BM_V_Xor(benchmark::State& state) {
  imgenc::Bytes f = imgenc::EncodeV(Picture(), kW, kH);
  std::vector<uint16_t> out(kPixels);
  for (auto _ : state) {
    UINT32 used =
        Rerovur_Flash_VDecoder_DecodeFrame(f.data(), UINT32(f.size()), out.data(), kPixels * 2);
    benchmark::DoNotOptimize(used);
  }
  if (out != Picture()) state.SkipWithError("V decode differs");
  Report(state, f.size());
}

// The decode call is the same as in BM_V_Xor and gets no mode argument, so the stream itself has
// to tell the two codings apart. Equality is still demanded, so the chosen options must reproduce
// this picture exactly.
void BM_V_Additive(benchmark::State& state) {
  imgenc::VOptions o;
  o.additive = true;
  o.qp = 4;
  imgenc::Bytes f = imgenc::EncodeV(Picture(), kW, kH, o);
  std::vector<uint16_t> out(kPixels);
  for (auto _ : state) {
    UINT32 used =
        Rerovur_Flash_VDecoder_DecodeFrame(f.data(), UINT32(f.size()), out.data(), kPixels * 2);
    benchmark::DoNotOptimize(used);
  }
  if (out != Picture()) state.SkipWithError("V decode differs");
  Report(state, f.size());
}

void BM_W_Runs(benchmark::State& state) {
  const std::vector<uint32_t> px = imgenc::ToArgb(Picture());
  imgenc::Bytes f = imgenc::EncodeW(px, kW, kH);
  std::vector<uint32_t> out(kPixels);
  for (auto _ : state) {
    // The output limit is in bytes here, 307,200 for 32-bit pixels, though Report still counts 2
    // bytes a pixel.
    INT32 n = DaderFlashW_DecodeFrame(f.data(), UINT32(f.size()), out.data(), kPixels * 4);
    benchmark::DoNotOptimize(n);
  }
  if (out != px) state.SkipWithError("W decode differs");
  Report(state, f.size());
}

// Kind 2: the halfword unpacking into a buffer, then the palette runs (what
// DaderFlashWCodec_decode does, with the buffer made once here instead of
// by the component's allocator).
void BM_W_PackedRuns(benchmark::State& state) {
  const std::vector<uint32_t> px = imgenc::ToArgb(Picture());
  imgenc::Bytes runs = imgenc::EncodeWRuns(px, 256);
  imgenc::Bytes packed = imgenc::PackW2nd(runs);
  // Unpacking gives back the run stream, so its size is exactly the room needed.
  std::vector<uint8_t> work(runs.size());
  std::vector<uint32_t> out(kPixels);
  for (auto _ : state) {
    INT32 l = DaderFlashW_2nd_decode(packed.data(), UINT32(packed.size()), work.data(),
                                     UINT32(work.size()));
    // The second stage reads only the l bytes the first one produced. Its output size is passed as
    // a pixel count with a separate 4, not as one byte total.
    INT32 n = DaderFlashW_1st_decode(work.data(), UINT32(l), out.data(), kPixels, 4);
    benchmark::DoNotOptimize(n);
  }
  if (out != px) state.SkipWithError("W packed decode differs");
  Report(state, packed.size() + 12);
}

// The raw, RLE and LZ files all go through this one call. The expected picture is a parameter
// because the LZ case starts from altered pixels.
void FrameBench(benchmark::State& state, const imgenc::Bytes& file,
                const std::vector<uint16_t>& want) {
  std::vector<uint16_t> out(kPixels);
  for (auto _ : state) {
    INT32 n = __DecodeImage(out.data(), kPixels, file.data(), UINT32(file.size()), kW, kH);
    benchmark::DoNotOptimize(n);
  }
  if (out != want) state.SkipWithError("frame decode differs");
  Report(state, file.size());
}

// Clears the lowest green bit, so 0xFFFF becomes 0xFFDF. BM_Frame_Lz both encodes this picture and
// compares against it, so that bit plays no part in its check.
std::vector<uint16_t> Bit5Clear() {
  std::vector<uint16_t> px = Picture();
  for (auto& p : px) p &= uint16_t(~0x20);
  return px;
}

void BM_Frame_Raw(benchmark::State& state) {
  FrameBench(state, imgenc::EncodeRaw(Picture()), Picture());
}
void BM_Frame_Rle(benchmark::State& state) {
  FrameBench(state, imgenc::FrameFile("compress RLE", imgenc::EncodeRle(Picture())), Picture());
}
void BM_Frame_Lz(benchmark::State& state) {
  const std::vector<uint16_t> px = Bit5Clear();
  FrameBench(state, imgenc::FrameFile("compress LZ", imgenc::EncodeLz(px, false)), px);
}
void BM_Frame_Lz24(benchmark::State& state) {
  FrameBench(state, imgenc::FrameFile("compress LZ_24", imgenc::EncodeLz32(Picture())), Picture());
}

// libpng: the same picture as 8-bit RGB, decoded from memory.
struct Mem {
  // Read cursor over the PNG bytes: p advances by as much as left shrinks, so p + left stays at
  // the end of the data.
  const uint8_t* p;
  size_t left;
};
void ReadMem(png_structp png, png_bytep out, png_size_t n) {
  Mem* m = static_cast<Mem*>(png_get_io_ptr(png));
  // png_error doesn't return: it jumps to the setjmp in BM_Libpng, so the copy below never runs
  // past the end.
  if (n > m->left) png_error(png, "short");
  std::memcpy(out, m->p, n);
  m->p += n;
  m->left -= n;
}
void WriteMem(png_structp png, png_bytep data, png_size_t n) {
  auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  v->insert(v->end(), data, data + n);
}
// Deliberately empty: with a null flush callback libpng would install its default, which treats
// the io pointer as a FILE.
void FlushMem(png_structp) {}

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Errors in the calls below land here and yield an empty vector. Reading that back fails in
  // ReadMem, so the benchmark reports an error.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, WriteMem, FlushMem);
  png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kH; ++y)
    png_write_row(png, const_cast<uint8_t*>(rgb.data() + size_t(y) * kW * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void BM_Libpng(benchmark::State& state) {
  std::vector<uint8_t> rgb;
  for (uint16_t p : Picture()) {
    // Channels are shifted up with zero low bits, so 0xFFFF becomes 248, 252, 248. PNG is
    // lossless, so the decoded bytes must match these exactly.
    rgb.push_back(uint8_t((p >> 11) << 3));
    rgb.push_back(uint8_t(((p >> 5) & 0x3F) << 2));
    rgb.push_back(uint8_t((p & 0x1F) << 3));
  }
  const std::vector<uint8_t> file = EncodePng(rgb);
  std::vector<uint8_t> out(size_t(kPixels) * 3);
  std::vector<png_bytep> rows(kH);
  // The row pointers lie 720 bytes apart inside out, so libpng writes straight into it; out must
  // not be resized after this.
  for (int y = 0; y < kH; ++y) rows[size_t(y)] = out.data() + size_t(y) * kW * 3;
  for (auto _ : state) {
    // A libpng read struct serves a single image, so creating and destroying it belongs to the
    // timed cost of each decode.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A new cursor every time starts the read at the first byte again.
    Mem m{file.data(), file.size()};
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_read_struct(&png, &info, nullptr);
      state.SkipWithError("libpng failed");
      // SkipWithError doesn't leave a range-for loop by itself, and the read struct is already
      // destroyed here.
      break;
    }
    png_set_read_fn(png, &m, ReadMem);
    png_read_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
  }
  if (out != rgb) state.SkipWithError("libpng decode differs");
  Report(state, file.size());
}

}  // namespace

BENCHMARK(BM_V_Xor);
BENCHMARK(BM_V_Additive);
BENCHMARK(BM_W_Runs);
BENCHMARK(BM_W_PackedRuns);
BENCHMARK(BM_Frame_Raw);
BENCHMARK(BM_Frame_Rle);
BENCHMARK(BM_Frame_Lz);
BENCHMARK(BM_Frame_Lz24);
BENCHMARK(BM_Libpng);
BENCHMARK_MAIN();
