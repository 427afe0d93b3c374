// The V format's tables: the two residual tables of the additive mode and
// the 16-to-32-bit output conversion table.
//
// Each residual table starts with the sixteen deltas every coder of the
// format shares and goes on with RGB565 deltas in order of growing size, so
// the small classes (which address the low entries) carry the most frequent
// deltas: unit steps of red, green and blue for the original table, red and
// blue steps of 2 and green steps of 4 (the "1-2-1" grid) for the second.
// A delta is added to a pixel as a 16-bit sum, so a negative green step may
// borrow from red, as on the target. Entries repeat no earlier value, so an
// encoder finds one entry per delta. All three tables are built at compile
// time.
//
// Relies on FlashDecoder.h only.
#include "FlashDecoder.h"

namespace {

struct DeltaTable {
  INT32 v[RVD_DELTA_TABLE_SIZE];
};

constexpr INT32 Abs(INT32 x) { return x < 0 ? -x : x; }

// Fills the table after its given head with deltas (dr * rs) << 11 |
// (dg * gs) << 5 | (db * bs) by growing cost |dr| + |db| + |dg| / 2 (rounded
// up), each value once.
constexpr DeltaTable MakeDeltaTable(const INT32 (&head)[16], INT32 rs, INT32 gs, INT32 bs) {
  DeltaTable t{};
  UINT32 n = 0;
  for (; n < 16; ++n) t.v[n] = head[n];
  for (INT32 cost = 1; n < RVD_DELTA_TABLE_SIZE && cost < 64; ++cost) {
    for (INT32 dr = -8; dr <= 8 && n < RVD_DELTA_TABLE_SIZE; ++dr)
      for (INT32 dg = -16; dg <= 16 && n < RVD_DELTA_TABLE_SIZE; ++dg)
        for (INT32 db = -8; db <= 8 && n < RVD_DELTA_TABLE_SIZE; ++db) {
          if (Abs(dr) + Abs(db) + (Abs(dg) + 1) / 2 != cost) continue;
          INT32 d = dr * rs * 0x800 + dg * gs * 0x20 + db * bs;
          bool seen = false;
          for (UINT32 i = 2; i < n && !seen; ++i) seen = t.v[i] == d;
          if (!seen) t.v[n++] = d;
        }
  }
  return t;
}

constexpr INT32 kOriHead[16] = {0x20, 0x20,  -1,    -0x820, -0x800, -0x21, 1,      0x800,
                                0x21, 0x820, 0x841, -0x841, -0x821, 0x821, -0x840, -0x41};
constexpr INT32 kRgb121Head[16] = {2,     -2,   -0x1000, 0x1082, 0x1000, -0x1082, -0x80,   0x80,
                                   -0x82, 0x82, -0x1080, 0x1080, -0x40,  0x1002,  -0x1002, 0x1084};

constexpr DeltaTable kOri = MakeDeltaTable(kOriHead, 1, 1, 1);
constexpr DeltaTable kRgb121 = MakeDeltaTable(kRgb121Head, 2, 4, 2);

struct ConvertTable {
  UINT32 v[65536];
};
constexpr ConvertTable MakeConvertTable() {
  ConvertTable t{};
  for (UINT32 p = 0; p < 65536; ++p) {
    UINT32 r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
    t.v[p] = r << 19 | g << 10 | b << 3;
  }
  return t;
}
constexpr ConvertTable kConvert = MakeConvertTable();

static_assert(kOri.v[RVD_DELTA_TABLE_SIZE - 1] != 0 && kRgb121.v[RVD_DELTA_TABLE_SIZE - 1] != 0,
              "the residual tables are full");

}  // namespace

const INT32 (&flash_ori_deltaRGB)[RVD_DELTA_TABLE_SIZE] = kOri.v;
const INT32 (&flash_deltaRGB_RGB121)[RVD_DELTA_TABLE_SIZE] = kRgb121.v;
const UINT32 (&flash_convertT)[65536] = kConvert.v;
