// Damaged resource files are refused without a read outside the file: the
// mapped files (strings, bitmaps of the image road) are handed to the
// manager as exact-size host buffers, so AddressSanitizer stops any read
// past their end; the files read through the file manager (menus, dialogs,
// bitmaps of the file road) lie on the RAM volume. Cases: every truncation
// of a good file, counts far larger than the file, offsets and sizes that
// overflow, a dialog of 81 controls; then a seeded fuzz run over all of
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "Capture.h"
#include "Harness.h"
#include "LfsImage.h"
#include "RsrcCompile.h"
#include "RsrcTestEnv.h"

using namespace rsrctest;

namespace {

void Put32(Bytes& b, size_t at, UINT32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = UINT8(v >> (8 * i));
}

Bytes GoodStrings() {
  return rsrcc::EncodeStrings({{1, {"zero", "one", "two"}}, {0, {"nul", "hana"}}});
}

// Hands `file` to the manager as the string file of module 5 (CallRecords,
// row 7); the buffer must outlive the lookups.
void UseStringFile(std::vector<UINT8>& file) {
  RsrcPath& p = _RsrcGetManager()->stringPath[7];
  p.bUsed = TRUE;
  p.addr = file.data();
  p.size = (UINT32)file.size();
}

// Looks up strings 0..3 of module 5 in both languages; each result is NULL
// or the good text.
void LookUpAll() {
  const char* const good[2][4] = {{"nul", "hana", nullptr, nullptr},
                                  {"zero", "one", "two", nullptr}};
  for (INT32 lang : {0, 1})
    for (INT32 k = 0; k < 4; ++k) {
      const char* t = RsrcLoadStringByLanguageEx(lang, 0x00050000 | k);
      if (t != nullptr) {
        ASSERT_NE(good[lang][k], nullptr) << lang << " " << k;
        EXPECT_STREQ(t, good[lang][k]);
      }
    }
}

TEST_F(RsrcBoard, EveryTruncationOfAStringFileIsRefusedInside) {
  capture::ExpectReports(ASSERTION_ASSERT, "szText");
  Run([] {
    const Bytes good = GoodStrings();
    for (size_t n = 0; n < good.size(); ++n) {
      std::vector<UINT8> cut(good.begin(), good.begin() + n);
      UseStringFile(cut);
      LookUpAll();
    }
    std::vector<UINT8> whole(good);
    UseStringFile(whole);
    EXPECT_STREQ(RsrcLoadStringByLanguageEx(1, 0x00050002), "two");
  });
}

TEST_F(RsrcBoard, StringFileWithOversizedCountsAndOffsetsIsRefused) {
  capture::ExpectReports(ASSERTION_ASSERT, "szText");
  Run([] {
    const Bytes good = GoodStrings();
    const UINT32 block = good[20] | (good[21] << 8);  // language 1's block
    struct Damage {
      const char* what;
      size_t at;
      UINT32 value;
    };
    const Damage kDamage[] = {
        {"language count", 8, 0xFFFFFFFFu},
        {"block offset", 20, 0xFFFFFFF0u},
        {"block offset at the end", 20, (UINT32)good.size() - 2},
        {"string count", block, 0x40000000u},
        {"string offset", block + 12, 0xFFFFFFFFu},
        {"string offset at the last byte", block + 12, (UINT32)good.size() - 1},
    };
    for (const Damage& d : kDamage) {
      std::vector<UINT8> bad(good);
      Put32(bad, d.at, d.value);
      UseStringFile(bad);
      for (INT32 k = 0; k < 3; ++k) {
        const char* t = RsrcLoadStringByLanguageEx(1, 0x00050000 | k);
        if (t != nullptr) {
          EXPECT_LT((const UINT8*)t, bad.data() + bad.size()) << d.what;
        }
      }
    }
    // A text without its zero byte at the end of the file.
    std::vector<UINT8> open(good);
    open.pop_back();
    open[open.size() - 1] = 'x';
    UseStringFile(open);
    EXPECT_EQ(RsrcLoadStringByLanguageEx(0, 0x00050001), nullptr);
  });
}

rsrcc::BitmapRecord Record(INT32 id, INT32 w, INT32 h, UINT8 bpp) {
  rsrcc::BitmapRecord r;
  r.id = id;
  r.w = w;
  r.h = h;
  r.bpp = bpp;
  r.pixels.assign(size_t(w) * h * (bpp / 8), UINT8(id));
  return r;
}

Bytes GoodBitmaps() {
  return rsrcc::EncodeBitmaps({Record(1, 4, 3, 16), Record(2, 2, 2, 32), Record(3, 5, 1, 16)});
}

// Hands `file` to the image road as "Damaged.rbm" of the bitmap folder.
void UseBitmapFile(std::vector<UINT8>& file) {
  _RsrcInitBitmap();
  RsrcPath& p = _RsrcGetManager()->bitmapPath[0];
  p.bUsed = TRUE;
  std::snprintf(p.szFileName, sizeof(p.szFileName), "%sDamaged.rbm", kBitmapFolder);
  p.addr = file.data();
  p.size = (UINT32)file.size();
}

// Loads bitmaps 1..3 through the road in use; a loaded one's pixels lie in
// the file (image road) and are freed again.
void LoadAllBitmaps(const std::vector<UINT8>& file, bool imageRoad) {
  for (INT32 id = 1; id <= 3; ++id) {
    WmBitmap* b = RsrcLoadBitmap("Damaged.rbm", id);
    if (b == nullptr) continue;
    EXPECT_GT(b->rectW, 0);
    EXPECT_GT(b->rectH, 0);
    if (imageRoad && b->compressType == COMPRESS_NONE) {
      const UINT8* p = static_cast<const UINT8*>(b->pBits);
      const size_t bytes = size_t(b->rectW) * b->rectH * (b->bitsPerPixel / 8);
      EXPECT_GE(p, file.data());
      EXPECT_LE(p + bytes, file.data() + file.size());
    }
    EXPECT_TRUE(RsrcFreeBitmap(b));
  }
}

struct BitmapDamage {
  const char* what;
  UINT32 recordField;  // offset in record 1 (0: the file header word at `at`)
  size_t at;
  UINT32 value;
};

const BitmapDamage kBitmapDamage[] = {
    {"bitmap count", 0, 8, 0x7FFFFFFFu},
    {"record offset", 0, 20, 0xFFFFFFF0u},
    {"record offset near the end", 0, 20, 0},  // set to size - 8 below
    {"width overflowing", 16, 0, 0x7FFFFFFFu},
    {"height overflowing", 20, 0, 0x7FFFFFFFu},
    {"width and height overflowing 32 bits", 16, 0, 0x10000u},
    {"larger than the file", 20, 0, 1000},
    {"unknown depth", 24, 0, 7},
    {"unknown compression", 12, 0, 99},
};

Bytes Damaged(const BitmapDamage& d) {
  Bytes bad = GoodBitmaps();
  const UINT32 rec = bad[20] | (bad[21] << 8) | (bad[22] << 16);
  if (d.recordField == 0) {
    Put32(
        bad, d.at,
        std::strcmp(d.what, "record offset near the end") == 0 ? (UINT32)bad.size() - 8 : d.value);
  } else if (d.recordField == 24) {
    bad[rec + 24] = UINT8(d.value);
  } else {
    Put32(bad, rec + d.recordField, d.value);
    if (std::strcmp(d.what, "width and height overflowing 32 bits") == 0)
      Put32(bad, rec + 20, 0x10000u);
  }
  return bad;
}

TEST_F(RsrcBoard, DamagedBitmapFilesAreRefusedOnBothRoads) {
  Run([] {
    for (const BitmapDamage& d : kBitmapDamage) {
      std::vector<UINT8> bad = Damaged(d);
      // The damage hits bitmap 1, or (the count) the search for an id the
      // file does not hold.
      const INT32 hit = d.recordField == 0 && d.at == 8 ? 9 : 1;
      UseBitmapFile(bad);
      EXPECT_EQ(RsrcLoadBitmap("Damaged.rbm", hit), nullptr) << d.what;
      LoadAllBitmaps(bad, true);
      WriteRamFile("/Theme/Blue/Damaged.rbm", bad);
      RsrcSetBitmapLoc(RSRC_BMP_FS);
      EXPECT_EQ(RsrcLoadBitmap("Damaged.rbm", hit), nullptr) << d.what << " (file road)";
      LoadAllBitmaps(bad, false);
      RsrcSetBitmapLoc(RSRC_BMP_LFS);
    }
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);
    // Every truncation on the image road.
    const Bytes good = GoodBitmaps();
    for (size_t n = 0; n < good.size(); ++n) {
      std::vector<UINT8> cut(good.begin(), good.begin() + n);
      UseBitmapFile(cut);
      LoadAllBitmaps(cut, true);
    }
    std::vector<UINT8> whole(good);
    UseBitmapFile(whole);
    WmBitmap* b = RsrcLoadBitmap("Damaged.rbm", 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->rectW, 5);
    EXPECT_TRUE(RsrcFreeBitmap(b));
  });
}

// Run-length and LZ records: their stream's length word says how far the
// graphics core decodes, so it must fit the file. Record 1 is 4x3 red
// pixels in one run, record 2 a 2x2 picture of literal bytes.
rsrcc::BitmapRecord Compressed(INT32 id, INT32 compress, INT32 w, INT32 h, const Bytes& payload) {
  rsrcc::BitmapRecord r;
  r.id = id;
  r.compress = compress;
  r.w = w;
  r.h = h;
  r.bpp = 16;
  r.pixels.assign(4 + payload.size(), 0);
  Put32(r.pixels, 0, (UINT32)payload.size());
  std::copy(payload.begin(), payload.end(), r.pixels.begin() + 4);
  return r;
}

Bytes GoodCompressedBitmaps() {
  return rsrcc::EncodeBitmaps(
      {Compressed(1, COMPRESS_RLE, 4, 3, {0x8B, 0x00, 0xF8}),
       Compressed(2, COMPRESS_LZ, 2, 2, {0x00, 0x1F, 0x00, 0xE0, 0x07, 0x00, 0xF8, 0xFF, 0xFF})});
}

// Both roads load `file`'s bitmap `id` (or refuse it); a loaded one is
// decoded as drawing would, and freed.
WmBitmap* LoadDecoded(std::vector<UINT8>& file, INT32 id, bool imageRoad) {
  WmBitmap* decoded = nullptr;
  if (imageRoad) {
    UseBitmapFile(file);
  } else {
    WriteRamFile("/Theme/Blue/Damaged.rbm", file);
    RsrcSetBitmapLoc(RSRC_BMP_FS);
  }
  if (WmBitmap* b = RsrcLoadBitmap("Damaged.rbm", id)) {
    decoded = WmGet16BitsBitmapEx(b, 0, __FILE__, __LINE__);
    EXPECT_TRUE(RsrcFreeBitmap(b));
    if (decoded == nullptr) {
      ADD_FAILURE() << "bitmap " << id << " loaded but does not decode";
    }
  }
  RsrcSetBitmapLoc(RSRC_BMP_LFS);
  return decoded;
}

TEST_F(RsrcBoard, CompressedRecordsWhoseStreamRunsPastTheFileAreRefused) {
  Run([] {
    const Bytes good = GoodCompressedBitmaps();
    auto recordAt = [&](INT32 k) { return (size_t)(good[20 + 16 * k] | (good[21 + 16 * k] << 8)); };
    // Room after each record's length word, to the end of the file.
    const size_t room2 = good.size() - (recordAt(1) + 40 + 4);
    struct Case {
      const char* what;
      INT32 id;
      size_t cut;     // file length (0: whole)
      UINT32 length;  // the record's length word
    };
    const Case cases[] = {
        {"run-length stream far past the file", 1, 0, 0x1000},
        {"run-length stream of 4 GiB", 1, 0, 0xFFFFFFFFu},
        {"LZ stream one byte past the file", 2, 0, (UINT32)room2 + 1},
        {"LZ record cut inside its length word", 2, recordAt(1) + 40 + 2, 9},
    };
    for (bool imageRoad : {true, false}) {
      for (const Case& c : cases) {
        std::vector<UINT8> bad(good);
        const size_t word = recordAt(c.id - 1) + 40;
        if (word + 4 <= bad.size()) Put32(bad, word, c.length);
        if (c.cut != 0) bad.resize(c.cut);
        WmBitmap* d = LoadDecoded(bad, c.id, imageRoad);
        EXPECT_EQ(d, nullptr) << c.what << (imageRoad ? "" : " (file road)");
        if (d != nullptr) _WmFreeBitmap(d);
      }
      // The good records load and decode on both roads.
      std::vector<UINT8> whole(good);
      WmBitmap* red = LoadDecoded(whole, 1, imageRoad);
      TASK_ASSERT(ASSERT_NE(red, nullptr));
      EXPECT_EQ(red->rectW, 4);
      EXPECT_EQ(static_cast<const UINT16*>(red->pBits)[11], 0xF800);
      _WmFreeBitmap(red);
      WmBitmap* four = LoadDecoded(whole, 2, imageRoad);
      TASK_ASSERT(ASSERT_NE(four, nullptr));
      EXPECT_EQ(static_cast<const UINT16*>(four->pBits)[3], 0xFFFF);
      _WmFreeBitmap(four);
    }
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);
  });
}

// A file of one bitmap (id 1, 2x2) whose record lies at `at`, behind pad
// bytes: the offset a damaged entry can give.
Bytes BitmapAt(size_t at, UINT8 bpp) {
  Bytes b(at + 40, 0);
  std::memcpy(b.data(), "RSRCBMP1", 8);
  Put32(b, 8, 1);
  Put32(b, 16, 1);
  Put32(b, 20, (UINT32)at);
  Put32(b, at + 16, 2);
  Put32(b, at + 20, 2);
  b[at + 24] = bpp;
  b.resize(at + 40 + 4 * (bpp / 8), 0x5A);
  return b;
}

// The pixels stay in the image and are read in place as 16- or 32-bit
// words: a record whose pixels would not be aligned to them is refused.
TEST_F(RsrcBoard, BitmapRecordsWithMisalignedPixelsAreRefused) {
  Run([] {
    struct Case {
      size_t at;
      UINT8 bpp;
      bool loads;
    };
    const Case cases[] = {{33, 16, false}, {34, 16, true}, {34, 32, false},
                          {35, 32, false}, {36, 32, true}, {33, 8, true}};
    for (const Case& c : cases) {
      std::vector<UINT8> file = BitmapAt(c.at, c.bpp);
      UseBitmapFile(file);
      WmBitmap* b = RsrcLoadBitmap("Damaged.rbm", 1);
      EXPECT_EQ(b != nullptr, c.loads) << c.at << " " << int(c.bpp);
      if (b == nullptr) continue;
      EXPECT_EQ(b->pBits, file.data() + c.at + 40);
      if (WmBitmap* copy = WmGet16BitsBitmapEx(b, 0, __FILE__, __LINE__)) {
        EXPECT_EQ(copy->rectW, 2);
        _WmFreeBitmap(copy);
      }
      EXPECT_TRUE(RsrcFreeBitmap(b));
    }
  });
}

Bytes GoodMenus() {
  rsrcc::MenuRecord m{3, {{0, 0x10, 1}, {1, 0x11, 2}}};
  return rsrcc::EncodeResourceFile({m}, {});
}

rsrcc::DialogRecord Dialog(int controls) {
  rsrcc::DialogRecord d;
  d.id = 4;
  d.w = 100;
  d.h = 50;
  for (int i = 0; i < controls; ++i) {
    rsrcc::ControlRecord c;
    c.kind = WINDOW_RADIO;
    c.id = 100 + i;
    c.tail = {i};
    d.controls.push_back(c);
  }
  return d;
}

TEST_F(RsrcBoard, DamagedMenuAndDialogFilesAreRefused) {
  Run([] {
    Bytes m = GoodMenus();
    Put32(m, 12 + 12, 0x7FFFFFFFu);  // the menu's item count
    WriteRamFile("/Media/bad.mnu", m);
    INT32 n = -1;
    EXPECT_EQ(RsrcLoadMenu("/Media/bad.mnu", 3, 0, &n), nullptr);
    m = GoodMenus();
    Put32(m, 8, 0x7FFFFFFFu);  // the directory count: the search ends with the file
    WriteRamFile("/Media/bad.mnu", m);
    EXPECT_EQ(RsrcLoadMenu("/Media/bad.mnu", 9, 0, &n), nullptr);
    m = GoodMenus();
    m.resize(m.size() - 1);
    WriteRamFile("/Media/bad.mnu", m);
    EXPECT_EQ(RsrcLoadMenu("/Media/bad.mnu", 3, 0, &n), nullptr);

    // 80 controls load; 81 are refused (the item array holds 80).
    WriteRamFile("/Media/d80.dlg", rsrcc::EncodeResourceFile({}, {Dialog(80)}));
    DlgDialog* d = RsrcLoadDialog("/Media/d80.dlg", 4);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(static_cast<WsCreateRadioStruct*>(d->pItem[79].pCreateStruct)->radioID, 79);
    EXPECT_EQ(d->pItem[80].pCreateStruct, nullptr);
    EXPECT_TRUE(RsrcFreeDialog(d));
    Bytes many = rsrcc::EncodeResourceFile({}, {Dialog(3)});
    const UINT32 rec = many[12 + 8] | (many[12 + 9] << 8);
    Put32(many, rec + 36, 81);
    WriteRamFile("/Media/d81.dlg", many);
    EXPECT_EQ(RsrcLoadDialog("/Media/d81.dlg", 4), nullptr);
    Put32(many, rec + 36, 0xFFFFFFFFu);
    WriteRamFile("/Media/d81.dlg", many);
    EXPECT_EQ(RsrcLoadDialog("/Media/d81.dlg", 4), nullptr);
    Bytes dir = rsrcc::EncodeResourceFile({}, {Dialog(3)});
    Put32(dir, 8, 0x10000000u);
    WriteRamFile("/Media/dir.dlg", dir);
    EXPECT_EQ(RsrcLoadDialog("/Media/dir.dlg", 4), nullptr);
    // A control record past the end of the file.
    Bytes far = rsrcc::EncodeResourceFile({}, {Dialog(3)});
    Put32(far, 12 + 16 + 8, (UINT32)far.size() - 10);
    WriteRamFile("/Media/far.dlg", far);
    EXPECT_EQ(RsrcLoadDialog("/Media/far.dlg", 4), nullptr);
  });
}

TEST_F(RsrcBoard, TruncatedColourTableIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE);
  rsrcc::ColorTable t;
  for (auto& s : t) s.fill(0x1234);
  Bytes colours = rsrcc::EncodeColorTable(t);
  colours.resize(12 + 1154 * 10 + 100);  // scheme 10 cut short
  const lfsimage::Node tree = lfsimage::Dir(
      "", {lfsimage::Dir("Rsrc",
                         {lfsimage::Dir("ColorTbl", {lfsimage::File("ColorTbl.rsb", colours)})})});
  LayImages(lfsimage::BuildImage("System", tree).bytes, BuildImage("SystemQVX"));
  Run([] {
    WsColorTable c;
    EXPECT_TRUE(WsSetColorTable(&c, 9));
    EXPECT_EQ(c.color[570], 0x1234);
    EXPECT_FALSE(WsSetColorTable(&c, 10));
  });
}

// ---- Seeded fuzz ------------------------------------------------------------------------------

void Mutate(std::mt19937& rng, Bytes& b) {
  if (b.empty()) return;
  const int edits = 1 + int(rng() % 6);
  for (int i = 0; i < edits; ++i) {
    // Half the edits hit the headers and directories, where counts and
    // offsets live; some write whole words of extreme values.
    const size_t span = (rng() & 1) ? std::min<size_t>(b.size(), 64) : b.size();
    const size_t at = rng() % span;
    switch (rng() % 4) {
      case 0:
        b[at] = UINT8(rng());
        break;
      case 1:
        b[at] ^= UINT8(1u << (rng() % 8));
        break;
      default:
        if (at + 4 <= b.size()) {
          const UINT32 words[] = {0,
                                  1,
                                  0x7FFFFFFFu,
                                  0x80000000u,
                                  0xFFFFFFFFu,
                                  (UINT32)b.size(),
                                  (UINT32)b.size() - 1,
                                  0x10000u,
                                  (UINT32)rng()};
          Put32(b, at & ~size_t(3), words[rng() % 9]);
        }
    }
  }
  if (rng() % 3 == 0) b.resize(rng() % (b.size() + 1));
}

TEST_F(RsrcBoard, SeededFuzzOfEveryFileKindReadsNothingOutside) {
  capture::ExpectReports(ASSERTION_ASSERT, "szText");
  capture::ExpectReports(ASSERTION_REQUIRE, "stringID >= 0 && lang >= 0");
  Run([] {
    std::mt19937 rng(39);
    const Bytes strings = BuildFile("SystemQVX/String/CallRecords.rsr");
    const Bytes bitmaps = BuildFile("System/Rsrc/Bmp/Black/System.rbm");
    const Bytes menus = BuildFile("System/Rsrc/Menu/System.mnu");
    const Bytes dialogs = BuildFile("System/Rsrc/Dialog/System.dlg");
    for (int round = 0; round < 300; ++round) {
      std::vector<UINT8> s(strings);
      Mutate(rng, s);
      UseStringFile(s);
      for (INT32 k = 0; k < 6; ++k)
        for (INT32 lang : {0, 1}) RsrcLoadStringByLanguageEx(lang, 0x00050000 | k);

      std::vector<UINT8> b(bitmaps);
      Mutate(rng, b);
      UseBitmapFile(b);
      LoadAllBitmaps(b, true);
      WriteRamFile("/Theme/Blue/Damaged.rbm", b);
      RsrcSetBitmapLoc(RSRC_BMP_FS);
      LoadAllBitmaps(b, false);
      RsrcSetBitmapLoc(RSRC_BMP_LFS);

      Bytes m(menus);
      Mutate(rng, m);
      WriteRamFile("/Media/fuzz.mnu", m);
      for (INT32 id : {1, 2}) {
        INT32 n = 0;
        MenuItem* items = RsrcLoadMenu("/Media/fuzz.mnu", id, 0, &n);
        if (items != nullptr) {
          EXPECT_TRUE(RsrcFreeMenu(items, n));
        }
      }

      Bytes d(dialogs);
      Mutate(rng, d);
      WriteRamFile("/Media/fuzz.dlg", d);
      for (INT32 id : {1, 2}) {
        DlgDialog* dlg = RsrcLoadDialog("/Media/fuzz.dlg", id);
        if (dlg != nullptr) {
          EXPECT_TRUE(RsrcFreeDialog(dlg));
        }
      }
    }
    EXPECT_EQ(_RsrcGetManager()->bitmapTotalCnt, 0);
  });
}

}  // namespace
