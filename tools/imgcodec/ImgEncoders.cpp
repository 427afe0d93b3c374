// Test-only encoders of the compact picture formats (see ImgEncoders.h).
#include "ImgEncoders.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "DaderCodec.h"
#include "DaderPack.h"
#include "FlashDecoder.h"

namespace imgenc {

namespace {

// Turns pixel vectors into the byte layouts of several picture formats and also makes the pictures
// to feed them. For V, EncodeV walks the picture in blocks, VEnc prices the possible codings of a
// block and appends the cheapest to separate bit, byte and word streams, and EncodeV joins these
// behind a header once the last block is done. For W, runs become palette codes, and PackW2nd can
// repack the output of PackCodePage with a differently coded start. The frame encoders are
// independent of both: a run-length coder, and two LZ coders that share one greedy planner and
// differ in how they write its plan.
void Le16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Le32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void SetLe16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

class BitWriter {
 public:
  // Writes the low n bits of v, highest bit first, so Put(1, 2) gives 0 then 1. Bits of v above n
  // are ignored, and n = 0 writes nothing.
  void Put(uint32_t v, uint32_t n) {
    for (int i = int(n) - 1; i >= 0; --i) {
      cur_ = uint8_t(cur_ << 1 | ((v >> i) & 1));
      if (++fill_ == 8) {
        out_.push_back(cur_);
        cur_ = 0;
        fill_ = 0;
      }
    }
  }
  size_t BitCount() const { return out_.size() * 8 + fill_; }
  // Works on a copy, so the writer itself stays unpadded. A partial byte is filled with zeros at
  // its low end: the three bits 101 come out as 0xA0.
  Bytes Finish() {
    Bytes out = out_;
    if (fill_ > 0) out.push_back(uint8_t(cur_ << (8 - fill_)));
    return out;
  }

 private:
  Bytes out_;
  uint8_t cur_ = 0;
  uint32_t fill_ = 0;
};

// Code of each XOR difference of the shared table (-1: none).
const std::vector<int>& DiffCodes() {
  static const std::vector<int>* codes = [] {
    auto* c = new std::vector<int>(65536, -1);
    // Inverts diffTable on first use. Counting down lets the lowest code win if a difference
    // occurs twice.
    for (int i = 255; i >= 0; --i) (*c)[diffTable[i]] = i;
    return c;
  }();
  return *codes;
}

// Entry (2..511) of each 16-bit delta in a residual table (-1: none).
const std::vector<int>& DeltaIndex(bool rgb121) {
  // Each of the two tables is inverted the first time it is asked for and then kept for the life
  // of the program.
  static const std::vector<int>* idx[2] = {nullptr, nullptr};
  if (idx[rgb121] == nullptr) {
    auto* v = new std::vector<int>(65536, -1);
    const INT32* t = rgb121 ? flash_deltaRGB_RGB121 : flash_ori_deltaRGB;
    // Entries 0 and 1 are left out because the class coding starts at 2. The cast wraps negative
    // deltas to 16 bits, matching the wrapped v - ref that Plan looks up.
    for (int i = int(RVD_DELTA_TABLE_SIZE) - 1; i >= 2; --i) (*v)[uint16_t(t[i])] = i;
    idx[rgb121] = v;
  }
  return *idx[rgb121];
}

// Splits an entry into a class g and a remainder of g + 1 bits. Entry 13 gives g = 2, since 8 <=
// 13 < 16, and remainder 13 - 8 = 5. Entries up to 511 give g up to 7, which fits the three class
// bits; entries below 2 have no class.
int ClassOf(int entry) {  // entry = 2^(G+1) + v
  int g = 0;
  while ((2 << (g + 1)) <= entry) ++g;
  return g;
}

// ---- V ---------------------------------------------------------------------------------
// The encoder follows the decoder's block order and codes every pixel
// exactly, so any pixel decoded before holds its source value.
struct VEnc {
  int W, H, S, H4;
  VOptions opt;
  const std::vector<uint16_t>* px;
  BitWriter bits;
  BitWriter classes;  // additive classes after the reader's 8 zero bits
  Bytes bytes;        // XOR codes
  Bytes words;
  size_t classBits = 0;  // class-reader bits used so far, counting the 8 zero ones

  // Bands are the rows of blocks: four pixel rows each, with the one to three rows left at the
  // bottom forming the last band. With H = 10, H4 is 8 and rows 8 and 9 are band 2.
  int BandOf(int row) const { return row < H4 ? row / 4 : H4 / 4; }
  // The decoder's rule: q is a pixel of the picture decoded before (r, c).
  bool Decoded(long q, int r, int c, int bx, int by, int bw) const {
    if (q < 0) return false;
    int qr = int(q / S), qc = int(q % S);
    if (qc >= W || qr >= H) return false;
    // An earlier band is complete and a later one untouched. Within the band, blocks to the left
    // are complete over their full height, blocks to the right are not begun, and inside the
    // current block pixels go row by row.
    int qb = BandOf(qr), pb = BandOf(by);
    if (qb != pb) return qb < pb;
    if (qc < bx) return true;
    if (qc >= bx + bw) return false;
    return qr < r || (qr == r && qc < c);
  }
  uint16_t Src(int r, int c) const { return (*px)[size_t(r) * W + size_t(c)]; }
  uint16_t At(long q) const { return Src(int(q / S), int(q % S)); }
  // A class code may start at bit position `at` of the class reader when its
  // bits inside the 8 zero bits are zero.
  static bool ClassFits(size_t at, int g) {
    // Class codes are three bits, highest first, and the reader's first 8 bits are fixed at zero.
    // At positions 0 and 3 just class 0 fits, at 6 classes 0 and 1 fit, and from 8 on any class
    // does.
    for (int i = 0; i < 3; ++i)
      if (at + size_t(i) < 8 && ((g >> (2 - i)) & 1)) return false;
    return true;
  }

  struct PixelPlan {
    int kind;  // 0 copy, 1 literal, 2 XOR code or residual entry
    int code;
  };

  // Cost in bits of mode m with table t; -1 when the mode cannot code the block.
  long Plan(int m, int t, int bx, int by, int bw, int bh, std::vector<PixelPlan>* plan) const {
    // The plan holds one entry per pixel in row order. For mode 3 it stays empty, which is fine
    // because Block returns before reading it.
    plan->clear();
    // Mode 3 repeats, in each row, the pixel just left of the block across the whole row. It has
    // no mask and no residuals, so a single differing pixel rules it out, and its cost is the two
    // mode bits.
    if (m == 3) {
      for (int r = 0; r < bh; ++r) {
        long q = long(by + r) * S + bx - 1;
        if (!Decoded(q, by + r, bx, bx, by, bw)) return -1;
        for (int c = 0; c < bw; ++c)
          if (Src(by + r, bx + c) != At(q)) return -1;
      }
      return 2;
    }
    // Positions count in units of the stride S, so these offsets mean left, above, and above left.
    // At column 0 the left offset lands at the end of the previous stride row: in padding if S
    // exceeds W, which Decoded rejects, or on that row's last pixel if S equals W.
    const long off = m == 0 ? -1 : m == 1 ? -long(S) : -long(S) - 1;
    // Fixed cost of a predicted block: two mode bits, the table bit when qp is non-zero, and the
    // 16-bit copy mask.
    long cost = 2 + (opt.qp != 0 ? 1 : 0) + 16;
    // A trial cursor over the class bits. It starts where the committed blocks ended and moves
    // with each planned residual, so ClassFits sees the same positions Block will write to.
    size_t cb = classBits;
    for (int r = 0; r < bh; ++r)
      for (int c = 0; c < bw; ++c) {
        const long p = long(by + r) * S + bx + c;
        const uint16_t v = Src(by + r, bx + c);
        // A literal is the fallback whenever the reference is not yet decoded, the difference has
        // no table entry, or its class does not fit. That is why modes 0 to 2 can code any block.
        PixelPlan pp{1, 0};
        if (Decoded(p + off, by + r, bx + c, bx, by, bw)) {
          const uint16_t ref = At(p + off);
          if (ref == v) {
            pp = {0, 0};
          } else if (!opt.additive) {
            int code = DiffCodes()[uint16_t(v ^ ref)];
            if (code >= 0) pp = {2, code};
          } else {
            int e = DeltaIndex(t == 1)[uint16_t(v - ref)];
            if (e >= 0 && ClassFits(cb, ClassOf(e))) {
              pp = {2, e};
              cb += 3;
            }
          }
        }
        // A copy costs nothing beyond its mask bit. A literal is a flag plus 16 bits, an XOR code
        // a flag plus 8, and a residual a flag, three class bits and g + 1 remainder bits, which
        // makes 5 + g.
        cost += pp.kind == 0 ? 0 : pp.kind == 1 ? 17 : opt.additive ? 5 + ClassOf(pp.code) : 9;
        plan->push_back(pp);
      }
    return cost;
  }

  void Block(int bx, int by, int bw, int bh) {
    long best = -1;
    int bestMode = 0, bestTable = 0;
    std::vector<PixelPlan> bestPlan, plan;
    // Mode 3 can refuse a block, so if no predicted mode is allowed, mode 0 is added. This
    // guarantees that some plan is found below.
    const unsigned modes = (opt.modes & 7) ? opt.modes : (opt.modes | 1);
    for (int m = 0; m < 4; ++m) {
      if (!(modes & (1u << m))) continue;
      const int tables = opt.qp != 0 && m != 3 ? 2 : 1;
      for (int t = 0; t < tables; ++t) {
        long c = Plan(m, t, bx, by, bw, bh, &plan);
        // The strict comparison keeps the first of equal costs, meaning the lower mode and then
        // the lower table, so the output is deterministic.
        if (c >= 0 && (best < 0 || c < best)) {
          best = c;
          bestMode = m;
          bestTable = t;
          bestPlan = plan;
        }
      }
    }
    bits.Put(uint32_t(bestMode), 2);
    if (bestMode == 3) return;
    if (opt.qp != 0) bits.Put(uint32_t(bestTable), 1);
    // Bit k of the mask stands for pixel k in row order, counted with the block's own width. In a
    // block 3 wide, row 1 column 2 is bit 5. Narrow or low blocks leave the upper bits zero.
    uint32_t mask = 0;
    for (size_t k = 0; k < bestPlan.size(); ++k)
      if (bestPlan[k].kind == 0) mask |= 1u << k;
    Le16(words, mask);
    for (int r = 0, k = 0; r < bh; ++r)
      for (int c = 0; c < bw; ++c, ++k) {
        const PixelPlan& pp = bestPlan[size_t(k)];
        if (pp.kind == 0) continue;
        if (pp.kind == 1) {
          bits.Put(1, 1);
          Le16(words, Src(by + r, bx + c));
        } else if (!opt.additive) {
          bits.Put(0, 1);
          bytes.push_back(uint8_t(pp.code));
        } else {
          const int g = ClassOf(pp.code);
          bits.Put(0, 1);
          // Class bits falling on the reader's 8 zero bits are skipped, since ClassFits ensured
          // they are zero. A class 1 code at position 6 writes just its last bit, and classBits
          // still advances by the full three.
          for (int i = 0; i < 3; ++i)
            if (classBits + size_t(i) >= 8) classes.Put(uint32_t((g >> (2 - i)) & 1), 1);
          classBits += 3;
          // Writes the remainder within the class: entry 13 in class 2 is 13 - 8 = 5 in three
          // bits.
          bits.Put(uint32_t(pp.code - (2 << g)), uint32_t(g + 1));
        }
      }
  }
};

}  // namespace

Bytes EncodeV(const std::vector<uint16_t>& pixels, int w, int h, const VOptions& opt) {
  VEnc e;
  e.W = w;
  e.H = h;
  // The stride has to be set before any block is coded, because it decides which references at the
  // left edge land on pixels and which in padding.
  e.S = opt.output32 ? w : int(RerovurVStride16(uint32_t(w)));
  e.H4 = h & ~3;
  e.opt = opt;
  e.px = &pixels;
  // Sizes that are not multiples of 4 end in narrower and lower blocks. A 10 by 6 picture has
  // blocks of widths 4, 4 and 2, first 4 rows high and then 2, in the order Decoded relies on.
  const int W4 = w & ~3, cw = w & 3, ch = h & 3;
  for (int by = 0; by < e.H4; by += 4) {
    for (int bx = 0; bx < W4; bx += 4) e.Block(bx, by, 4, 4);
    if (cw > 0) e.Block(W4, by, cw, 4);
  }
  if (ch > 0) {
    for (int bx = 0; bx < W4; bx += 4) e.Block(bx, e.H4, 4, ch);
    if (cw > 0) e.Block(W4, e.H4, cw, ch);
  }
  Bytes f;
  f.push_back(RVD_ID0);
  f.push_back(RVD_ID1);
  Le16(f, uint32_t(w));
  Le16(f, uint32_t(h));
  f.push_back(uint8_t((opt.additive ? RVD_FLAG_ADDITIVE : 0) |
                      (opt.output32 ? RVD_FLAG_OUTPUT32 : 0) | (opt.qp & RVD_FLAG_QP_MASK)));
  f.push_back(RVD_VERSION);
  Le16(f, 0);  // byte-stream offset, set below
  Le16(f, 0);  // word-stream offset
  // The bit stream starts at byte 12, straight after the header. The later sections start at
  // multiples of 4, no earlier than byte 16, because their offsets are stored in 4-byte units: a
  // 5-byte bit stream ends at 17, is padded to 20, and the next offset is 5.
  Bytes bitBytes = e.bits.Finish();
  f.insert(f.end(), bitBytes.begin(), bitBytes.end());
  while (f.size() < 16 || f.size() % 4 != 0) f.push_back(0);
  SetLe16(f, 8, uint32_t(f.size() / 4));
  // XOR codes and class bits share this section, as a picture uses one kind of residual
  // throughout.
  Bytes second = opt.additive ? e.classes.Finish() : e.bytes;
  f.insert(f.end(), second.begin(), second.end());
  while (f.size() % 4 != 0) f.push_back(0);
  SetLe16(f, 10, uint32_t(f.size() / 4));
  f.insert(f.end(), e.words.begin(), e.words.end());
  while (f.size() % 4 != 0) f.push_back(0);
  return f;
}

// ---- W ---------------------------------------------------------------------------------
namespace {
// A byte of 255 means more follows, so the number ends with a byte below 255: 600 becomes 255,
// 255, 90, and 255 itself becomes 255, 0.
void PutNumber(Bytes& b, uint32_t n) {
  while (n >= 255) {
    b.push_back(255);
    n -= 255;
  }
  b.push_back(uint8_t(n));
}
}  // namespace

Bytes EncodeWRuns(const std::vector<uint32_t>& pixels, uint32_t maxPalette) {
  // Palette: the colours of runs of two or more, most frequent first.
  std::map<uint32_t, size_t> freq;
  for (size_t i = 0; i < pixels.size();) {
    size_t j = i;
    while (j < pixels.size() && pixels[j] == pixels[i]) ++j;
    // Counts pixels rather than runs, so one long run outweighs several short ones. Single pixels
    // do not bring a colour into the palette.
    if (j - i >= 2) freq[pixels[i]] += j - i;
    i = j;
  }
  std::vector<std::pair<size_t, uint32_t>> order;
  for (auto& kv : freq) order.push_back({kv.second, kv.first});
  // The map delivers colours in ascending order and the sort is stable, so equally frequent
  // colours keep that order and the output is reproducible.
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<uint32_t> palette;
  std::unordered_map<uint32_t, uint32_t> index;
  for (auto& o : order) {
    if (palette.size() >= maxPalette) break;
    index[o.second] = uint32_t(palette.size());
    palette.push_back(o.second);
  }
  Bytes codes, runs, lits;
  for (size_t i = 0; i < pixels.size();) {
    size_t j = i;
    while (j < pixels.size() && pixels[j] == pixels[i]) ++j;
    auto it = index.find(pixels[i]);
    // Once a colour is in the palette, even a single pixel of it uses the palette code, with a run
    // count of 0. Code 0 is reserved for literals, hence index + 1, and the run stream stores the
    // pixels after the first.
    if (it != index.end()) {
      PutNumber(codes, it->second + 1);
      PutNumber(runs, uint32_t(j - i - 1));
    } else {
      for (size_t k = i; k < j; ++k) {
        codes.push_back(0);
        Le32(lits, pixels[k]);
      }
    }
    i = j;
  }
  while ((codes.size() + runs.size()) % 4 != 0) runs.push_back(0);
  // The run stream has been padded by now, so its stored size includes the padding and the
  // literals start at a multiple of 4. Three pixels of colour A and one B give codes 1, 0, runs 2,
  // 0 and the literal B.
  Bytes d;
  Le32(d, uint32_t(palette.size()));
  Le32(d, uint32_t(codes.size()));
  Le32(d, uint32_t(runs.size()));
  Le32(d, 0);
  for (uint32_t p : palette) Le32(d, p);
  d.insert(d.end(), codes.begin(), codes.end());
  d.insert(d.end(), runs.begin(), runs.end());
  d.insert(d.end(), lits.begin(), lits.end());
  return d;
}

Bytes PackW2nd(const Bytes& data) {
  Bytes cp = daderpack::PackCodePage(data.data(), uint32_t(data.size()));
  // Below 16 bytes PackCodePage puts the whole input into its byte stream, leaving no first unit
  // to recode.
  if (data.size() < 16) return cp;  // no unit: the formats agree
  const uint32_t A = daderpack::GetLe32(cp, 4), B = daderpack::GetLe32(cp, 8);
  // PackCodePage stores three sizes, then bits, bytes and halfwords. Its first unit is 16 plain
  // bytes at the start of the halfwords and has no bits, so the old bit and byte streams belong
  // entirely to what follows that unit.
  const uint8_t* oldBits = cp.data() + 12;
  const uint8_t* oldBytes = oldBits + A;
  const uint8_t* oldHalves = oldBytes + B;
  const size_t oldHalvesLen = cp.size() - 12 - A - B;

  auto half = [&](uint32_t q) { return uint16_t(data[2 * q] | data[2 * q + 1] << 8); };
  BitWriter bits;
  // The first two halfwords stay plain, so pair 1 already has something to copy from.
  Bytes bytes, halves(data.begin(), data.begin() + 4);
  uint32_t h = 1;
  // Pairs 1 and 2 take the distance with the most copies (kept, or a byte);
  // pair 3 returns to distance 1 (as a halfword when it changes), which the
  // code-page coding of the later units starts from.
  for (uint32_t pair = 1; pair < 4; ++pair) {
    const uint32_t q = 2 * pair;
    uint32_t best = 1;
    if (pair < 3) {
      int bestCopies = -1;
      // Distances count halfwords. Stopping at q keeps q - d from going below zero.
      for (uint32_t d = 1; d <= q; ++d) {
        int copies = (half(q) == half(q - d)) + (half(q + 1) == half(q + 1 - d));
        if (copies > bestCopies) {
          bestCopies = copies;
          best = d;
        }
      }
    }
    if (best == h) {
      bits.Put(1, 1);
    } else if (pair == 3) {
      bits.Put(0, 2);  // 00: the distance as a halfword
      halves.push_back(uint8_t(best));
      halves.push_back(uint8_t(best >> 8));
    } else {
      bits.Put(1, 2);  // 01: the distance as a byte
      bytes.push_back(uint8_t(best));
    }
    h = best;
    for (uint32_t k = q; k < q + 2; ++k) {
      uint16_t v = half(k), r = half(k - h);
      int code = DiffCodes()[uint16_t(v ^ r)];
      if (v == r) {
        bits.Put(1, 1);
      } else if (code >= 0) {
        bits.Put(0, 2);
        bytes.push_back(uint8_t(code));
      } else {
        bits.Put(1, 2);
        halves.push_back(uint8_t(v));
        halves.push_back(uint8_t(v >> 8));
      }
    }
  }
  // The new first unit need not end on a byte boundary, so the old bits are shifted in byte by
  // byte. They decode correctly because pair 3 has put the distance back to 1.
  for (size_t i = 0; i < A; ++i) bits.Put(oldBits[i], 8);
  bytes.insert(bytes.end(), oldBytes, oldBytes + B);
  // Skips the 16 plain bytes of the old first unit, which has just been recoded.
  halves.insert(halves.end(), oldHalves + 16, oldHalves + oldHalvesLen);
  Bytes bitBytes = bits.Finish();
  Bytes out;
  Le32(out, uint32_t(data.size()));
  Le32(out, uint32_t(bitBytes.size()));
  Le32(out, uint32_t(bytes.size()));
  out.insert(out.end(), bitBytes.begin(), bitBytes.end());
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.insert(out.end(), halves.begin(), halves.end());
  return out;
}

Bytes EncodeW(const std::vector<uint32_t>& pixels, int w, int h, const WOptions& opt) {
  Bytes f;
  Le32(f, uint32_t(w));
  Le32(f, uint32_t(h));
  Le32(f, uint32_t(opt.kind));
  Bytes runs = EncodeWRuns(pixels, opt.maxPalette);
  Bytes body = opt.kind == 2 ? PackW2nd(runs) : runs;
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// ---- Animation frames -------------------------------------------------------------------
Bytes FrameHeader(const std::string& name) {
  Bytes b(kFrameHeaderSize, 0);
  // The name is cut at 15 characters, so at least one zero byte ends it.
  for (size_t i = 0; i < name.size() && i < kFrameHeaderSize - 1; ++i) b[i] = uint8_t(name[i]);
  return b;
}

Bytes FrameFile(const std::string& name, const Bytes& body) {
  Bytes f = FrameHeader(name);
  f.reserve(f.size() + body.size());
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

Bytes EncodeRaw(const std::vector<uint16_t>& pixels) {
  Bytes b;
  for (uint16_t p : pixels) Le16(b, p);
  return b;
}

Bytes EncodeRle(const std::vector<uint16_t>& pixels) {
  Bytes b;
  for (size_t i = 0; i < pixels.size();) {
    size_t j = i;
    while (j < pixels.size() && pixels[j] == pixels[i] && j - i < 1023) ++j;
    size_t n = j - i;
    // Bit 5 marks a count word, so a lone pixel with that bit set must be written as a run of one.
    // The count sits in bits 6 to 15, hence the limit of 1023: three pixels of 0x1234 become
    // 0x00E0, 0x1234.
    if (n == 1 && !(pixels[i] & 0x20)) {
      Le16(b, pixels[i]);
    } else {
      Le16(b, uint32_t(n << 6 | 0x20));
      Le16(b, pixels[i]);
    }
    i = j;
  }
  return b;
}

namespace {

// Greedy matches for the two LZ codings: the longest copy of up to maxLen
// pixels from up to maxDist back (at least 2 pixels to be worth a pair).
size_t Match(const std::vector<uint16_t>& px, size_t n, size_t end, size_t maxLen, size_t maxDist,
             size_t* pDist) {
  size_t best = 0;
  // Near distances are tried first and win ties. The source may overlap the pixels being copied,
  // so a flat area matches at distance 1 over its full length. The distance is meaningful just
  // when the result is non-zero.
  for (size_t d = 1; d <= maxDist && d <= n; ++d) {
    size_t l = 0;
    while (l < maxLen && n + l < end && px[n + l] == px[n + l - d]) ++l;
    if (l > best) {
      best = l;
      *pDist = d;
      if (l == maxLen) break;
    }
  }
  return best >= 2 ? best : 0;
}

// The first run opens the picture, and each pair with litFollows set takes the next one, so there
// is one more run than there are such pairs.
struct LzPlan {
  struct Pair {
    size_t count, dist;
    bool litFollows;
  };
  std::vector<std::vector<uint16_t>> runs;  // literal runs in order (first one first)
  std::vector<Pair> pairs;
};

LzPlan PlanLz(const std::vector<uint16_t>& px, size_t end, size_t maxLen, size_t maxDist) {
  LzPlan plan;
  size_t n = 0;
  auto literalRun = [&]() {
    std::vector<uint16_t> run;
    size_t d = 0;
    // The first pixel is taken without a search: either the picture starts here or the caller has
    // just found no match at n.
    do {
      run.push_back(px[n++]);
    } while (n < end && Match(px, n, end, maxLen, maxDist, &d) == 0);
    plan.runs.push_back(run);
  };
  if (end == 0) return plan;
  literalRun();
  while (n < end) {
    size_t d = 1;
    size_t l = Match(px, n, end, maxLen, maxDist, &d);
    // Saves the distance before the next search, because Match overwrites d.
    LzPlan::Pair p{l, l ? d : 1, false};
    n += l;
    if (l == 0 || (n < end && Match(px, n, end, maxLen, maxDist, &d) == 0)) {
      p.litFollows = n < end;
      plan.pairs.push_back(p);
      if (p.litFollows) literalRun();
    } else {
      plan.pairs.push_back(p);
    }
  }
  return plan;
}

}  // namespace

Bytes EncodeLz(const std::vector<uint16_t>& pixels, bool oddForm) {
  // The odd form codes every pixel with bit 5 clear and then replaces the
  // last one by its fix-up word.
  const size_t end = pixels.size();
  std::vector<uint16_t> px(pixels);
  // Planning uses the last pixel with bit 5 cleared, so it can be matched or end a run like the
  // others. Its true value follows in the last word.
  if (oddForm && !px.empty()) px.back() &= uint16_t(~0x20);
  LzPlan plan = PlanLz(px, end, 15, 2047);
  Bytes match, lits;
  for (const auto& p : plan.pairs) {
    // Four bits of count, the literal flag and eleven bits of distance, hence the limits 15 and
    // 2047. Count 5, distance 300 and literals next give 0x59, 0x2C.
    match.push_back(uint8_t(p.count << 4 | (p.litFollows ? 8 : 0) | (p.dist >> 8)));
    match.push_back(uint8_t(p.dist));
  }
  for (const auto& run : plan.runs)
    for (size_t i = 0; i < run.size(); ++i)
      Le16(lits, i + 1 == run.size() ? (run[i] | 0x20) : run[i]);
  Bytes b;
  const uint32_t L = uint32_t(match.size());
  if (!oddForm) {
    b.push_back(uint8_t(L >> 8));
    b.push_back(uint8_t(L));
  } else {
    // Pairs take two bytes, so L is even and its lowest bit is free to mark the odd form. The
    // length is split 7 bits above the low byte, then from bit 15 up: L = 40000 gives 0x1C, 0x41,
    // 0x01, 0x00.
    b.push_back(uint8_t((L >> 8) & 0x7F));
    b.push_back(uint8_t(L | 1));
    b.push_back(uint8_t(L >> 15));
    b.push_back(uint8_t(L >> 23));
  }
  b.insert(b.end(), match.begin(), match.end());
  b.insert(b.end(), lits.begin(), lits.end());
  if (oddForm && !pixels.empty()) Le16(b, pixels.back());
  return b;
}

Bytes EncodeLz32(const std::vector<uint16_t>& pixels) {
  LzPlan plan = PlanLz(pixels, pixels.size(), 63, 255);
  Bytes match, lits, flags;
  for (const auto& p : plan.pairs) {
    match.push_back(uint8_t(p.count << 1 | (p.litFollows ? 0x80 : 0)));
    match.push_back(uint8_t(p.dist));
  }
  size_t k = 0;
  // Two bits per literal word, four words to a byte from the low end, with the lower bit set at
  // the end of a run. Word 5 uses bit 2 of byte 1. Keeping the mark here leaves the pixel values
  // untouched.
  auto flag = [&](bool last) {
    if (k / 4 >= flags.size()) flags.push_back(0);
    if (last) flags[k / 4] |= uint8_t(1u << (2 * (k % 4)));
    ++k;
  };
  for (const auto& run : plan.runs)
    for (size_t i = 0; i < run.size(); ++i) {
      Le16(lits, run[i]);
      flag(i + 1 == run.size());
    }
  if (!pixels.empty()) {
    Le16(lits, pixels.back());  // fix-up word of the last pixel
    flag(false);
  }
  const uint32_t L = uint32_t(match.size()), F = uint32_t(lits.size());
  Bytes b = {uint8_t((L >> 8) & 0x7F), uint8_t(L), uint8_t(L >> 15), 0,
             uint8_t((F >> 8) & 0x7F), uint8_t(F), uint8_t(F >> 15), 0};
  b.reserve(b.size() + match.size() + lits.size() + flags.size());
  b.insert(b.end(), match.begin(), match.end());
  b.insert(b.end(), lits.begin(), lits.end());
  b.insert(b.end(), flags.begin(), flags.end());
  return b;
}

Bytes EncodeNo32(const std::vector<uint32_t>& pixels) {
  Bytes b;
  for (uint32_t p : pixels) Le32(b, p);
  return b;
}

// ---- Pictures ---------------------------------------------------------------------------
namespace {
struct Rng {
  // The state must not be zero, as xorshift would then stay at zero. The constants added by the
  // callers keep seed 0 usable.
  uint32_t s;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};
}  // namespace

std::vector<uint16_t> UiPicture(int w, int h, uint32_t seed) {
  Rng rng{seed * 2654435761u + 0x9E3779B9u};
  std::vector<uint16_t> px(size_t(w) * size_t(h));
  const uint16_t base = uint16_t(rng.Next());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = base;
  // Rectangles of flat colour, gradients, stripes and a noisy patch.
  for (int k = 0; k < 6; ++k) {
    // Width and height must be positive because of the remainders. The far corner lies at least
    // one pixel beyond the near one and is clipped to the picture, so no rectangle is empty.
    int x0 = int(rng.Next() % uint32_t(w)), y0 = int(rng.Next() % uint32_t(h));
    int x1 = std::min(w, x0 + 1 + int(rng.Next() % uint32_t(w))),
        y1 = std::min(h, y0 + 1 + int(rng.Next() % uint32_t(h)));
    uint16_t c = uint16_t(rng.Next());
    int kind = int(rng.Next() % 4);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint16_t v = c;
        if (kind == 1) v = uint16_t((((x - x0) & 31) << 11) | (((y - y0) & 63) << 5) | (c & 31));
        if (kind == 2) v = ((x / 2 + y) & 1) ? c : uint16_t(~c);
        // Draws once per pixel, so the size of a noisy patch also changes the rectangles that come
        // after it.
        if (kind == 3) v = uint16_t(c + (rng.Next() % 5) * 0x21);
        px[size_t(y) * w + x] = v;
      }
  }
  return px;
}

std::vector<uint16_t> NoisePicture(int w, int h, uint32_t seed) {
  Rng rng{seed * 2246822519u + 1};
  std::vector<uint16_t> px(size_t(w) * size_t(h));
  for (auto& p : px) p = uint16_t(rng.Next());
  return px;
}

std::vector<uint32_t> ToArgb(const std::vector<uint16_t>& pixels) {
  std::vector<uint32_t> out;
  out.reserve(pixels.size());
  for (uint16_t p : pixels) out.push_back(flash_convertT[p]);
  return out;
}

}  // namespace imgenc
