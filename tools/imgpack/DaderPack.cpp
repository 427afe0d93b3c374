// Compressors matching the handset's decompressors and the code image
// builder (see DaderPack.h).
#include "DaderPack.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "DaderCodec.h"

namespace daderpack {

// Compresses data by describing 16-byte units as copies from a distance back, with small XOR codes
// or plain values where a copy fails. PackCodePage does this on halfwords with fixed-width
// distances; PackImrcBlock does it at byte distances with widths from ImrcParams, and PackImrc
// wraps its blocks in a container. Both price a unit before writing it and keep the current
// distance from unit to unit, so units must be coded in order. BuildCodeImage uses PackCodePage to
// place regions in an image, filling in the header as it goes and copying it in near the end.
void PutLe32(Bytes& b, size_t at, uint32_t v) {
  // Grows the buffer with zeros when needed, so writing at b.size() appends.
  if (b.size() < at + 4) b.resize(at + 4, 0);
  for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}
void PutLe16(Bytes& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2, 0);
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
uint32_t GetLe32(const Bytes& b, size_t at) {
  // The top byte is widened to unsigned first, so the shift cannot run into the sign bit of an
  // int. The caller must make sure that four bytes exist at this place.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

namespace {

// Code of each table difference (-1: not in the table).
struct DiffIndex {
  int code[65536];
  DiffIndex() {
    std::fill(code, code + 65536, -1);
    // Counting up lets the highest code win if a difference occurs twice in the table.
    for (int i = 0; i < 256; i++) code[diffTable[i]] = i;
  }
};
const DiffIndex& Diffs() {
  static const DiffIndex* d = new DiffIndex();
  return *d;
}

class BitWriter {
 public:
  void Put(uint32_t v, uint32_t n) {
    for (int i = int(n) - 1; i >= 0; i--) {
      cur_ = uint8_t((cur_ << 1) | ((v >> i) & 1));
      if (++fill_ == 8) {
        out_.push_back(cur_);
        cur_ = 0;
        fill_ = 0;
      }
    }
  }
  // Pads the writer itself to a whole byte and then adds padBytes zero bytes, so it belongs after
  // the last Put.
  Bytes Finish(uint32_t padBytes) {
    if (fill_ > 0) Put(0, 8 - fill_);
    for (uint32_t i = 0; i < padBytes; i++) out_.push_back(0);
    return out_;
  }

 private:
  Bytes out_;
  uint8_t cur_ = 0;
  uint32_t fill_ = 0;
};

inline uint16_t Hw(const uint8_t* d, uint32_t byteAt) {
  return uint16_t(d[byteAt] | (d[byteAt + 1] << 8));
}

// ---- Code-page codec -----------------------------------------------------------------

// Cost in bits of a halfword at halfword index q coded against distance h.
int HalfCost(const uint8_t* d, uint32_t q, uint32_t h) {
  // Needs 1 <= h <= q. A copy is free here because its mask bit is already in the unit's fixed
  // cost; otherwise a flag bit plus an 8-bit code or a 16-bit literal makes 9 or 17.
  uint16_t v = Hw(d, 2 * q), r = Hw(d, 2 * (q - h));
  if (v == r) return 0;
  return Diffs().code[v ^ r] >= 0 ? 9 : 17;
}

}  // namespace

// Bits hold the decisions, bytes hold masks, short distances and XOR codes, and halves hold long
// distances and literals. The three are filled side by side and must be read in that same order.
// Distances count halfwords.
Bytes PackCodePage(const uint8_t* d, uint32_t L) {
  BitWriter bits;
  Bytes bytes, halves;
  auto lit16 = [&](uint32_t byteAt) { halves.insert(halves.end(), d + byteAt, d + byteAt + 16); };
  const uint32_t units = L / 16;
  uint32_t h = 1;
  std::unordered_map<uint16_t, std::vector<uint32_t>> seen;  // halfword value -> indexes
  auto remember = [&](uint32_t q) { seen[Hw(d, 2 * q)].push_back(q); };
  for (uint32_t u = 0; u < units; u++) {
    const uint32_t q0 = u * 8;
    // The first unit has nothing to copy from, so it goes out plain and without any bits.
    if (u == 0) {
      lit16(0);
      for (uint32_t k = 0; k < 8; k++) remember(k);
      continue;
    }
    // A full copy means the current distance reproduces all eight halfwords, for the price of two
    // bits. The test of h against q0 keeps the comparison from reading before the data; a distance
    // below 8 lets the unit copy from itself.
    bool full = h <= q0;
    for (uint32_t k = 0; k < 8 && full; k++) full = Hw(d, 2 * (q0 + k)) == Hw(d, 2 * (q0 + k - h));
    if (full) {
      bits.Put(0, 1);
      bits.Put(1, 1);
    } else {
      // Mixed unit, planned pair by pair.
      struct PairPlan {
        uint32_t h;
        int kind;  // 0 keep, 1 byte, 2 halfword
      } plan[4];
      // One bit says the unit is mixed, and eight more are its copy mask.
      int cost = 1 + 8;
      uint32_t hh = h;
      for (uint32_t pr = 0; pr < 4; pr++) {
        const uint32_t qp = q0 + 2 * pr;
        std::vector<uint32_t> cands;
        // Short distances, then the last places the pair's values were seen.
        for (uint32_t c = 1; c <= std::min<uint32_t>(24, qp); c++) cands.push_back(c);
        for (uint32_t k = 0; k < 2; k++) {
          auto it = seen.find(Hw(d, 2 * (qp + k)));
          if (it == seen.end()) continue;
          const auto& v = it->second;
          // Takes up to four of the most recent places where this value was seen.
          for (size_t j = v.size(), n = 0; j > 0 && n < 4; j--, n++) {
            uint32_t dist = qp + k - v[j - 1];
            // The distance must suit both halfwords of the pair, so it may not exceed qp. A match
            // of the second halfword with halfword 0 would be qp + 1 and put the first before the
            // data.
            if (dist >= 1 && dist <= qp && dist <= 0xFFFF) cands.push_back(dist);
          }
        }
        int best = 1 << 30;
        PairPlan bp{hh, 0};
        if (hh >= 1 && hh <= qp) {
          best = 1 + HalfCost(d, qp, hh) + HalfCost(d, qp + 1, hh);
        }
        for (uint32_t c : cands) {
          // A new distance takes two selector bits plus a byte, or a halfword when above 255,
          // while keeping the old one takes a single bit.
          int dc = c <= 255 ? 2 + 8 : 2 + 16;
          int cc = dc + HalfCost(d, qp, c) + HalfCost(d, qp + 1, c);
          // Being strict, this keeps the current distance on a tie, and otherwise the candidate
          // tried first.
          if (cc < best) {
            best = cc;
            bp = PairPlan{c, c <= 255 ? 1 : 2};
          }
        }
        plan[pr] = bp;
        // The next pair is priced against this pair's distance, since that is what "keep" will
        // refer to when the unit is written.
        hh = bp.h;
        cost += best + 0;
      }
      // A plain unit costs two bits plus 128, and wins ties. Four kept distances with eight
      // literals would cost 9 + 4 + 8 * 17 = 149, so such a unit goes out plain. Then h stays as
      // it was before planning, as hh was just a trial value.
      if (cost >= 2 + 128) {
        bits.Put(0, 1);
        bits.Put(0, 1);
        lit16(2 * q0);
      } else {
        bits.Put(1, 1);
        uint8_t mask = 0;
        for (uint32_t k = 0; k < 8; k++)
          if (Hw(d, 2 * (q0 + k)) == Hw(d, 2 * (q0 + k - plan[k / 2].h)))
            mask |= uint8_t(0x80 >> k);
        // The mask goes before the unit's distances and codes in the same stream. Its highest bit
        // stands for the first halfword, and a set bit means copy.
        bytes.push_back(mask);
        for (uint32_t pr = 0; pr < 4; pr++) {
          const PairPlan& p = plan[pr];
          if (p.kind == 0) {
            bits.Put(1, 1);
          } else if (p.kind == 1) {
            bits.Put(0, 1);
            bits.Put(1, 1);
            bytes.push_back(uint8_t(p.h));
          } else {
            bits.Put(0, 1);
            bits.Put(0, 1);
            halves.push_back(uint8_t(p.h));
            halves.push_back(uint8_t(p.h >> 8));
          }
          // Has to be set before the pair's halfwords, whose XOR codes are taken against the new
          // distance. The last pair's distance carries over to the next unit.
          h = p.h;
          for (uint32_t k = 2 * pr; k < 2 * pr + 2; k++) {
            if (mask & (0x80 >> k)) continue;
            uint16_t v = Hw(d, 2 * (q0 + k)), r = Hw(d, 2 * (q0 + k - h));
            int code = Diffs().code[uint16_t(v ^ r)];
            if (code >= 0) {
              bits.Put(0, 1);
              bytes.push_back(uint8_t(code));
            } else {
              bits.Put(1, 1);
              halves.push_back(uint8_t(v));
              halves.push_back(uint8_t(v >> 8));
            }
          }
        }
      }
    }
    // Positions are indexed after the unit is done, so repeats inside a unit are found through the
    // short distances rather than this index.
    for (uint32_t k = 0; k < 8; k++) remember(q0 + k);
  }
  // The tail of fewer than 16 bytes is stored plain: with L = 40 there are two units and 8 tail
  // bytes.
  bytes.insert(bytes.end(), d + units * 16, d + L);
  // The two extra zero bytes are counted in the stored size of the bit stream.
  Bytes bitBytes = bits.Finish(2);
  Bytes out;
  PutLe32(out, 0, L);
  PutLe32(out, 4, uint32_t(bitBytes.size()));
  PutLe32(out, 8, uint32_t(bytes.size()));
  out.insert(out.end(), bitBytes.begin(), bitBytes.end());
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.insert(out.end(), halves.begin(), halves.end());
  return out;
}

// ---- IMRC block codec -----------------------------------------------------------------

namespace {

// Holds the state of one block. Unlike the code-page codec, positions and distances count bytes,
// so odd distances are possible, and literals share the byte stream with the codes. The data and
// the parameters are referenced, not copied, and must outlive the writer.
struct ImrcBlockWriter {
  const uint8_t* d;
  const ImrcParams& p;
  BitWriter bits;
  Bytes bytes;
  uint32_t a = 0;
  std::unordered_map<uint16_t, std::vector<uint32_t>> seen;  // 2-byte value -> byte positions

  ImrcBlockWriter(const uint8_t* data, const ImrcParams& params) : d(data), p(params) {}

  bool Copyable(uint32_t pos, uint32_t dist) const {
    return dist >= 1 && dist <= pos && d[pos] == d[pos - dist] && d[pos + 1] == d[pos + 1 - dist];
  }
  int XorCode(uint32_t pos, uint32_t dist) const {
    // Does not check the distance itself; callers must pass one no larger than pos.
    uint16_t x = uint16_t((d[pos] ^ d[pos - dist]) | ((d[pos + 1] ^ d[pos + 1 - dist]) << 8));
    return Diffs().code[x];
  }
  // Bits of a halfword under distance dist; first-unit coding when `first`.
  int HalfBits(uint32_t pos, uint32_t dist, bool first) const {
    // In the first unit there is no mask, so a copy costs a bit of its own and the other two forms
    // need one bit more than later on. A difference without a code gets a huge cost, so the
    // literal wins the minimum.
    if (Copyable(pos, dist)) return first ? 1 : 0;
    int lit = first ? 2 + 16 : 1 + 16;
    int xr = XorCode(pos, dist) >= 0 ? (first ? 2 + 8 : 1 + 8) : 1 << 20;
    return std::min(lit, xr);
  }
  int DistBits(uint32_t dist) const {
    // Keeping the distance costs one bit. Otherwise two selector bits precede a field of midDist
    // or maxDist bits: with midDist 8, distance 200 costs 10. Distances too large for either field
    // are priced out.
    if (dist == a) return 1;
    if (dist < (1u << p.midDist)) return 2 + int(p.midDist);
    if (dist < (1u << p.maxDist)) return 2 + int(p.maxDist);
    return 1 << 20;
  }
  std::vector<uint32_t> Candidates(uint32_t pos) {
    std::vector<uint32_t> c;
    // Tries 1 to 8 singly and then even distances up to 64. Longer ones, and odd ones above 7, can
    // come from the index of earlier values.
    for (uint32_t s = 1; s <= std::min<uint32_t>(pos, 64); s += (s < 8 ? 1 : 2)) c.push_back(s);
    for (uint32_t k = 0; k < 4; k += 2) {
      auto it = seen.find(uint16_t(d[pos + k] | (d[pos + k + 1] << 8)));
      if (it == seen.end()) continue;
      const auto& v = it->second;
      for (size_t j = v.size(), n = 0; j > 0 && n < 4; j--, n++) {
        uint32_t dist = pos + k - v[j - 1];
        if (dist <= pos) c.push_back(dist);
      }
    }
    // The current distance is added even if it is far away, because keeping it is so cheap.
    if (a >= 1 && a <= pos) c.push_back(a);
    return c;
  }
  void Remember(uint32_t from, uint32_t to) {
    // Indexes every byte position whose two bytes both lie before the end, not just even ones.
    for (uint32_t i = from; i + 1 < to; i++) seen[uint16_t(d[i] | (d[i + 1] << 8))].push_back(i);
  }
  uint32_t BestDistance(uint32_t pos, bool first) {
    uint32_t best = a;
    int bestCost = 1 << 30;
    for (uint32_t c : Candidates(pos)) {
      int cost = DistBits(c) + HalfBits(pos, c, first) + HalfBits(pos + 2, c, first);
      // On equal cost the current distance wins, although it may come last in the list.
      if (cost < bestCost || (cost == bestCost && c == a)) {
        bestCost = cost;
        best = c;
      }
    }
    return best;
  }
  // Must come before the PutHalf calls of its four bytes, which read the distance from a.
  void PutDistance(uint32_t dist) {
    if (dist == a) {
      bits.Put(1, 1);
      return;
    }
    bits.Put(0, 1);
    if (dist < (1u << p.midDist)) {
      bits.Put(1, 1);
      bits.Put(dist, p.midDist);
    } else {
      bits.Put(0, 1);
      bits.Put(dist, p.maxDist);
    }
    a = dist;
  }
  void PutHalf(uint32_t pos, bool first, bool masked) {
    // In the first unit a set bit means copy and a clear one leads to the code or literal below.
    // In later units the mask has already said so, and a copied halfword writes nothing.
    if (first && Copyable(pos, a)) {
      bits.Put(1, 1);
      return;
    }
    if (masked) return;
    int code = XorCode(pos, a);
    if (first) bits.Put(0, 1);
    if (code >= 0) {
      bits.Put(0, 1);
      bytes.push_back(uint8_t(code));
    } else {
      bits.Put(1, 1);
      bytes.push_back(d[pos]);
      bytes.push_back(d[pos + 1]);
    }
  }
};

}  // namespace

// Returns false, leaving the outputs alone, when the block is under 16 bytes or does not get
// smaller. The caller then stores it plain.
bool PackImrcBlock(const uint8_t* d, uint32_t P, const ImrcParams& p, Bytes* bitsOut,
                   Bytes* bytesOut) {
  if (P < 16) return false;
  ImrcBlockWriter w(d, p);
  const uint32_t units = P / 16;
  // First unit: 4 literal bytes, a first distance (1 means 4), six halfwords.
  w.bytes.insert(w.bytes.end(), d, d + 4);
  w.Remember(0, 4);
  {
    uint32_t best = 4;
    int bestCost = 1 << 30;
    for (uint32_t c = 1; c <= 4; c++) {
      // Distance 4 has a one-bit form here, and the smaller ones go through the short field. The
      // largest value written that way is 3, so midDist must be at least 2.
      int db = c == 4 ? 1 : 2 + int(p.midDist);
      int cost = db + w.HalfBits(4, c, true) + w.HalfBits(6, c, true);
      if (cost < bestCost) {
        bestCost = cost;
        best = c;
      }
    }
    if (best == 4) {
      w.bits.Put(1, 1);
    } else {
      w.bits.Put(0, 1);
      w.bits.Put(1, 1);
      w.bits.Put(best, p.midDist);
    }
    w.a = best;
    w.PutHalf(4, true, false);
    w.PutHalf(6, true, false);
    // The index must grow before each search, so that the next four bytes can find what was just
    // coded.
    w.Remember(0, 8);
    for (uint32_t pos = 8; pos < 16; pos += 4) {
      w.PutDistance(w.BestDistance(pos, true));
      w.PutHalf(pos, true, false);
      w.PutHalf(pos + 2, true, false);
      w.Remember(0, pos + 4);
    }
  }
  for (uint32_t u = 1; u < units; u++) {
    const uint32_t pos0 = u * 16;
    bool full = w.a >= 1 && w.a <= pos0;
    for (uint32_t i = 0; i < 16 && full; i++) full = d[pos0 + i] == d[pos0 + i - w.a];
    if (full) {
      w.bits.Put(0, 1);
      w.bits.Put(1, 1);
    } else {
      // Plan the mixed unit on a copy of the writer's distance, then decide.
      uint32_t saveA = w.a;
      uint32_t dists[4];
      int cost = 1 + 8;
      for (uint32_t k = 0; k < 4; k++) {
        uint32_t pos = pos0 + 4 * k;
        dists[k] = w.BestDistance(pos, false);
        cost += w.DistBits(dists[k]) + w.HalfBits(pos, dists[k], false) +
                w.HalfBits(pos + 2, dists[k], false);
        w.a = dists[k];
      }
      w.a = saveA;
      if (cost >= 2 + 128) {
        w.bits.Put(0, 1);
        w.bits.Put(0, 1);
        w.bytes.insert(w.bytes.end(), d + pos0, d + pos0 + 16);
      } else {
        w.bits.Put(1, 1);
        uint8_t mask = 0;
        for (uint32_t j = 0; j < 8; j++)
          if (w.Copyable(pos0 + 2 * j, dists[j / 2])) mask |= uint8_t(0x80 >> j);
        w.bytes.push_back(mask);
        for (uint32_t k = 0; k < 4; k++) {
          w.PutDistance(dists[k]);
          for (uint32_t j = 2 * k; j < 2 * k + 2; j++)
            w.PutHalf(pos0 + 2 * j, false, (mask & (0x80 >> j)) != 0);
        }
      }
    }
    // Starts one byte early to index the byte pair that crosses from the previous unit into this
    // one.
    w.Remember(pos0 >= 1 ? pos0 - 1 : 0, pos0 + 16);
  }
  w.bytes.insert(w.bytes.end(), d + units * 16, d + P);
  // Adds zero bytes that grow with the widest distance field: maxDist 16 gives (16 + 13) / 8 = 3
  // bytes. They count in the size test below.
  Bytes b = w.bits.Finish((p.maxDist + 6 + 7) / 8);
  if (b.size() + w.bytes.size() >= P) return false;
  *bitsOut = std::move(b);
  *bytesOut = std::move(w.bytes);
  return true;
}

Bytes PackImrc(const Bytes& data, const ImrcParams& p) {
  const uint32_t len = uint32_t(data.size());
  // Rounds up, so the last block may be short: 10000 bytes in blocks of 4096 make three, the last
  // of 1808 bytes. The block size must not be zero.
  const uint32_t n = (len + p.blockSize - 1) / p.blockSize;
  // A 28-byte header and one pair of sizes per block come first. The block data is appended behind
  // them, so the table needs its full size from the start.
  Bytes out(28 + 8 * size_t(n), 0);
  std::memcpy(out.data(), DADER_IMRC_ID, 4);
  out[4] = p.free;
  out[5] = p.fix;
  out[6] = p.minor;
  out[7] = p.major;
  PutLe32(out, 8, p.blockSize);
  PutLe32(out, 12, p.maxDist);
  PutLe32(out, 16, p.midDist);
  PutLe32(out, 20, len);
  PutLe32(out, 24, n);
  for (uint32_t i = 0; i < n; i++) {
    const uint32_t P = std::min(p.blockSize, len - i * p.blockSize);
    const uint8_t* blk = data.data() + size_t(i) * p.blockSize;
    Bytes bits, bytes;
    if (PackImrcBlock(blk, P, p, &bits, &bytes)) {
      PutLe32(out, 28 + 8 * i, uint32_t(bits.size()));
      PutLe32(out, 32 + 8 * i, uint32_t(bytes.size()));
      out.insert(out.end(), bits.begin(), bits.end());
      out.insert(out.end(), bytes.begin(), bytes.end());
    } else {
      // A bit size of zero marks a plain block. It cannot be mistaken for a packed one, which has
      // at least the bits of its first unit.
      PutLe32(out, 28 + 8 * i, 0);
      PutLe32(out, 32 + 8 * i, P);
      out.insert(out.end(), blk, blk + P);
    }
  }
  return out;
}

// ---- Code images ----------------------------------------------------------------------

CodeImage BuildCodeImage(const CodeImageLayout& layout) {
  CodeImage img;
  Bytes& im = img.bytes;
  im.assign(layout.storeFrom, 0xFF);
  Bytes& hdr = img.header;
  hdr.assign(0x4000u, 0);
  std::memcpy(hdr.data(), "IMGH", 4);
  PutLe32(hdr, 4, 0x4000u);
  hdr[8] = 1;  // version 1.0.0
  uint32_t cursor = layout.storeFrom;
  // Writes at the cursor, fills any gap with 0xFF, moves the cursor on and returns where the data
  // went.
  auto place = [&](const Bytes& b) {
    uint32_t at = cursor;
    if (im.size() < at + b.size()) im.resize(at + b.size(), 0xFF);
    std::copy(b.begin(), b.end(), im.begin() + at);
    cursor += uint32_t(b.size());
    return at;
  };
  auto sblkRow = [&](uint32_t s, uint8_t mode, uint32_t compsize, uint32_t nandpos) {
    // One 12-byte row per 128 KB of original address space, starting at offset 256 of the header.
    size_t at = 256 + 12 * size_t(s);
    hdr[at] = mode;
    PutLe32(hdr, at + 4, compsize);
    PutLe32(hdr, at + 8, nandpos);
  };
  std::vector<std::pair<uint32_t, Bytes>> tables;  // (first page index, position bytes)
  for (size_t r = 0; r < layout.regions.size(); r++) {
    const Region& rg = layout.regions[r];
    const uint32_t size = uint32_t(rg.content.size());
    // Region rows take 16 bytes from offset 128, so eight fit before the super-block rows begin.
    size_t at = 128 + 16 * r;
    hdr[at] = rg.comp;
    PutLe32(hdr, at + 4, rg.orgAddr);
    PutLe32(hdr, at + 8, rg.dramAddr);
    PutLe32(hdr, at + 12, size);
    if (rg.comp == 8) {
      Bytes pos;
      uint32_t pages = size / 4096;
      uint32_t sbStart = cursor;
      for (uint32_t pg = 0; pg < pages; pg++) {
        const uint8_t* src = rg.content.data() + size_t(pg) * 4096;
        Bytes packed = PackCodePage(src, 4096);
        // A page that does not shrink is stored as its plain 4096 bytes. No flag records this; it
        // shows in the page's stored size, the distance to the next position or to the end given
        // by the row.
        Bytes page = (rg.storeRaw || packed.size() >= 4096) ? Bytes(src, src + 4096) : packed;
        uint32_t p = place(page);
        img.pagePos.push_back(p);
        PutLe32(pos, pos.size(), p);
        const uint32_t absPage = rg.orgAddr / 4096 + pg;
        // Super-blocks follow absolute page numbers, 32 pages each, so a region starting at page
        // 30 closes its first row after two pages. The region's last page closes one as well.
        if (absPage % 32 == 31 || pg + 1 == pages) {
          sblkRow(absPage / 32, 1, cursor - sbStart, sbStart);
          // A gap after each super-block's pages, as an aligning packer
          // leaves: the last page's size must come from the row.
          place(Bytes(16, 0xFF));
          // Taken after the gap, so that the next row starts at its own first page.
          sbStart = cursor;
        }
      }
      tables.push_back({rg.orgAddr / 4096, pos});
    } else {
      // Other regions are packed in pieces of 128 KB, with mode 1 for packed and 0 for plain.
      for (uint32_t off = 0; off < size; off += 0x20000) {
        const uint8_t* src = rg.content.data() + off;
        uint32_t n = std::min<uint32_t>(0x20000, size - off);
        Bytes packed = PackCodePage(src, n);
        uint32_t s = (rg.orgAddr + off) / 0x20000;
        if (rg.storeRaw || packed.size() >= n) {
          uint32_t p = place(Bytes(src, src + n));
          sblkRow(s, 0, n, p);
        } else {
          uint32_t p = place(packed);
          sblkRow(s, 1, uint32_t(packed.size()), p);
        }
      }
    }
  }
  // Without a given address the plain data goes to the next multiple of 4096: a cursor of 5000
  // gives 8192.
  img.dataNandAddr = layout.dataNandAddr ? layout.dataNandAddr : ((cursor + 4095) & ~4095u);
  PutLe32(hdr, 16, layout.dataAddr);
  PutLe32(hdr, 20, img.dataNandAddr);
  PutLe32(hdr, 24, uint32_t(layout.plainData.size()));
  PutLe32(hdr, 76, 0x20000);
  PutLe32(hdr, 80, 0x20000);
  PutLe32(hdr, 84, 2048);
  if (!layout.plainData.empty()) {
    cursor = img.dataNandAddr;
    place(layout.plainData);
  }
  // Header and position tables over whatever lies below them.
  if (im.size() < 0x20000 + hdr.size()) im.resize(0x20000 + hdr.size(), 0xFF);
  // The header is copied in this late because its rows were filled while the regions were placed.
  // It overwrites what is there, as do the tables below, so stored content must lie clear of both.
  std::copy(hdr.begin(), hdr.end(), im.begin() + 0x20000);
  for (auto& t : tables) {
    // The tables start right behind the 16 KB header and are indexed by absolute page, so all
    // regions share one array. Page 10 has its position at 0x24028.
    size_t at = 0x24000 + 4 * size_t(t.first);
    if (im.size() < at + t.second.size()) im.resize(at + t.second.size(), 0xFF);
    std::copy(t.second.begin(), t.second.end(), im.begin() + at);
  }
  return img;
}

Bytes CodeLike(size_t n, uint32_t seed) {
  Bytes out(n);
  uint32_t s = seed * 2654435761u + 1;
  auto rnd = [&]() {
    s = s * 1103515245u + 12345u;
    // Drops the low bits, which repeat quickly in a generator of this kind.
    return s >> 8;
  };
  static const uint16_t ops[] = {0x4770, 0xB500, 0xBD00, 0x2000, 0x6800, 0x6008, 0x1C40, 0xF000,
                                 0xF800, 0x4601, 0x4618, 0xE7FE, 0x3001, 0x2800, 0xD100, 0x9000};
  size_t i = 0;
  while (i + 1 < n) {
    uint32_t r = rnd();
    uint16_t v;
    if (r % 47 == 0) {
      v = uint16_t(rnd());  // literal pool noise
    } else if (r % 5 == 0 && i >= 8) {
      v = uint16_t(out[i - 8] | (out[i - 7] << 8));  // a repeat of the instruction 4 back
    } else {
      v = uint16_t(ops[r % 16] | ((r >> 4) % 4 == 0 ? rnd() % 8 : 0));  // a register field varies
    }
    out[i] = uint8_t(v);
    out[i + 1] = uint8_t(v >> 8);
    i += 2;
  }
  // An odd size leaves one byte that no halfword covers.
  if (i < n) out[i] = 0x5A;
  return out;
}

Bytes Random(size_t n, uint32_t seed) {
  Bytes out(n);
  // The forced low bit keeps the state from being zero, where it would stay. Seeds 2 and 3
  // therefore give the same bytes.
  uint32_t s = seed | 1;
  for (auto& b : out) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    b = uint8_t(s);
  }
  return out;
}

}  // namespace daderpack
