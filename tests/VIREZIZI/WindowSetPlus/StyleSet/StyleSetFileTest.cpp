// Tests of the style-set file (version 4): every field of a saved file at
// its offset, byte for byte; the sizes with and without a preview; a round
// trip that restores the forty items and twenty integers; the preview's
// header and pixels both ways; the preview slot written as 0 without a
// preview; and the refusals (version 3, damaged headers, sizes that do not
// agree with each other or with the file's length), each of which leaves
// the set as it was; a save that fails half-way keeps the previous file.
#include <gtest/gtest.h>

#include <string>

#include "CWsWinSet.h"
#include "FileMgr.h"
#include "StyleSetTestUtil.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace sstest;

constexpr size_t kBackgroundBytes = 240 * 320 * 2;  // 153,600
// The fixed part is 2,860 bytes of record followed by a 40-byte bitmap header, so the background
// pixels begin at 2900 and a file without a preview is 2900 + 153,600 = 156,500 bytes long. A
// preview, when there is one, starts at exactly this offset.
constexpr size_t kPlainFileSize = 2900 + kBackgroundBytes;
const char kPath[] = "/Theme.sst";

// A set whose every field holds a value of its own.
CWsStyleSet* FilledSet() {
  // The caller owns the returned set and deletes it; a failed creation is passed on as null, which
  // is why the tests check the result before using it.
  CWsStyleSet* set =
      CWsStyleSet::Create("Ocean", WS_STYLE_BACKGROUND_NONE, nullptr, __FILE__, __LINE__);
  if (set == nullptr) return nullptr;
  set->SetPredefined(TRUE);
  set->SetFontType(0x01020304);
  for (int i = 0; i < WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT; ++i)
    set->SetAdditionalImagePath(("/User/Theme/a" + std::to_string(i) + ".png").c_str(), i);
  // The formulas keep every item within the ranges a load accepts while making neighbours differ.
  // Item 0 is colour 0xA00000, brightness -20, opacity 100; item 39 is colour 0xC72727, brightness
  // 19, opacity 22. A loader that mixed up two items or two fields would therefore show.
  for (int i = 0; i < WS_STYLE_COUNT; ++i) {
    const CWsStyleSetItem item(0x00A00000u + (COLOR32)i * 0x010101u, i - 20, 100 - i * 2, i + 1,
                               0x00000F00u + (COLOR32)i, 1000 + i);
    set->SetItem((WsStyleID)i, &item);
  }
  // The values run from 0 down to -133, so a sign lost on the way to or from the file would be
  // noticed.
  for (int i = 0; i < WS_STYLE_CUSTOM_DATA_MAX_COUNT; ++i) set->SetCustomData(i, -7 * i);
  // Runs after the items are set, because the saved pixels are expected to show item 0's colour at
  // item 0's brightness.
  set->GenerateBackgroundImage();
  return set;
}

// Returns the raw bytes, embedded zeros included, so that comparing with a zero-padded string
// checks the padding as well as the text. Nothing checks the range: at + size must lie within b,
// so callers assert the file size first.
std::string Field(const Bytes& b, size_t at, size_t size) {
  return std::string(b.begin() + at, b.begin() + at + size);
}

// Pins the on-disk layout with literal offsets instead of the program's own structures, so a
// changed field size or alignment fails here even if saving and loading still agree with each
// other.
TEST(WsStyleSetFile, SavedFileByteForByte) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = FilledSet();
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              TASK_ASSERT(ASSERT_TRUE(set->Save(kPath)));
              const Bytes f = ReadFileBytes(kPath);
              TASK_ASSERT(ASSERT_EQ(f.size(), kPlainFileSize));
              EXPECT_EQ(Le32(f, 0), 4u);  // version
              EXPECT_EQ(Le32(f, 4), 1u);  // predefined
              // The name field is 255 bytes, one less than a path field: 5 letters and 250 zeros.
              // That is why the first path starts at the odd offset 8 + 255 = 263.
              EXPECT_EQ(Field(f, 8, 255), std::string("Ocean") + std::string(250, '\0'));
              EXPECT_EQ(Field(f, 263, 256), std::string(256, '\0'));  // no base image path
              for (int i = 0; i < 5; ++i) {
                const std::string p = "/User/Theme/a" + std::to_string(i) + ".png";
                // The five path fields follow the base path at 263 + 256 = 519. The last one
                // starts at 1543 and ends just before 1799. Each path here is 18 characters,
                // leaving 238 zero bytes that must be written too.
                EXPECT_EQ(Field(f, 519 + 256 * i, 256), p + std::string(256 - p.size(), '\0'));
              }
              // The strings end on an odd offset; this one byte brings the 32-bit fields that
              // follow to 1800, a multiple of four.
              EXPECT_EQ(f[1799], 0);                  // padding
              EXPECT_EQ(Le32(f, 1800), 0u);           // kind
              EXPECT_EQ(Le32(f, 1804), 0x01020304u);  // font type
              for (int i = 0; i < 40; ++i) {
                // Each item is six 32-bit words, 24 bytes. Item 39 starts at 1808 + 936 = 2744 and
                // ends at 2768, where the custom integers begin.
                const size_t at = 1808 + 24 * i;
                EXPECT_EQ(Le32(f, at), 0x00A00000u + (uint32_t)i * 0x010101u) << i;
                EXPECT_EQ((int32_t)Le32(f, at + 4), i - 20) << i;
                EXPECT_EQ(Le32(f, at + 8), (uint32_t)(100 - i * 2)) << i;
                EXPECT_EQ(Le32(f, at + 12), (uint32_t)(i + 1)) << i;
                EXPECT_EQ(Le32(f, at + 16), 0x00000F00u + (uint32_t)i) << i;
                EXPECT_EQ(Le32(f, at + 20), (uint32_t)(1000 + i)) << i;
              }
              for (int i = 0; i < 20; ++i) EXPECT_EQ((int32_t)Le32(f, 2768 + 4 * i), -7 * i) << i;
              // The three slots hold offsets from the start of the file, with 0 meaning absent.
              // The background header directly follows the last slot, hence 2860.
              EXPECT_EQ(Le32(f, 2848), 2860u);  // background header
              EXPECT_EQ(Le32(f, 2852), 0u);     // no preview
              EXPECT_EQ(Le32(f, 2856), 0u);     // base picture never stored
              // Background header.
              EXPECT_EQ(Le32(f, 2860), 0u);                                // type
              EXPECT_EQ(Le32(f, 2864), 0u);                                // no compression
              EXPECT_EQ(Le32(f, 2868), 240u);                              // width
              EXPECT_EQ(Le32(f, 2872), 320u);                              // height
              // The length of 4 is passed explicitly because a string built from the literal alone
              // would stop at its first zero byte. 0x10 is the depth, 16 bits.
              EXPECT_EQ(Field(f, 2876, 4), std::string("\x10\0\0\0", 4));  // depth + padding
              EXPECT_EQ(Le32(f, 2880), 0u);                                // chroma key off
              // The key colour is stored even though the chroma key itself is switched off.
              EXPECT_EQ(Le32(f, 2884), 0xF81Fu);                           // key colour
              EXPECT_EQ(Le32(f, 2888), 0u);                                // replacement off
              EXPECT_EQ(Le32(f, 2892), 0u);                                // replacement colour
              // The pixel offset is also absolute: the header at 2860 plus its 40 bytes.
              EXPECT_EQ(Le32(f, 2896), 2900u);                             // pixels
              // Pixels, little-endian: item 0 (0xA00000 at -20) everywhere.
              const uint16_t c = To555(CWsStyleSetItem::GetRGB32ByBrightness(0xA00000, -20));
              // Mismatches are counted so that a wrong colour gives one failure, not up to 76,800
              // of them.
              int wrong = 0;
              for (size_t i = 0; i < 240 * 320; ++i) wrong += Le16(f, 2900 + 2 * i) != c;
              EXPECT_EQ(wrong, 0);
              delete set;
            }));
}

// Saves one set, loads the file into a deliberately different one, compares the two through their
// getters and finally saves the loaded set again to compare whole files.
TEST(WsStyleSetFile, RoundTripRestoresItemsAndIntegers) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        CWsStyleSet* saved = FilledSet();
        TASK_ASSERT(ASSERT_NE(saved, nullptr));
        TASK_ASSERT(ASSERT_TRUE(saved->Save(kPath)));
        // Starts with another name and another background kind, so that agreement afterwards can
        // only come from the file.
        CWsStyleSet* loaded =
            CWsStyleSet::Create("Other", WS_STYLE_BACKGROUND_IMAGE, nullptr, __FILE__, __LINE__);
        TASK_ASSERT(ASSERT_NE(loaded, nullptr));
        const TestBitmap base(4, 4, 16, [](int, int) { return 1u; });
        // Gives the receiving set a base picture that the file does not contain; a successful load
        // has to drop it, which is checked further down.
        loaded->SetBaseImage(&base.bm, __FILE__, __LINE__);
        TASK_ASSERT(ASSERT_TRUE(loaded->Load(kPath, __FILE__, __LINE__)));
        char name[WS_STYLE_SET_NAME_LEN] = {};
        loaded->GetName(name);
        EXPECT_STREQ(name, "Ocean");
        EXPECT_TRUE(loaded->GetPredefined());
        EXPECT_EQ(loaded->GetFontType(), 0x01020304);
        EXPECT_EQ(loaded->GetBackgroundKind(), WS_STYLE_BACKGROUND_NONE);
        for (int i = 0; i < WS_STYLE_COUNT; ++i) {
          const CWsStyleSetItem* a = saved->GetItem((WsStyleID)i);
          const CWsStyleSetItem* b = loaded->GetItem((WsStyleID)i);
          EXPECT_EQ(b->GetColor(), a->GetColor()) << i;
          EXPECT_EQ(b->GetBrightness(), a->GetBrightness()) << i;
          EXPECT_EQ(b->GetOpacity(), a->GetOpacity()) << i;
          EXPECT_EQ(b->GetTextStyle(), a->GetTextStyle()) << i;
          EXPECT_EQ(b->GetOutlineRGB(), a->GetOutlineRGB()) << i;
          EXPECT_EQ(b->GetIntData(), a->GetIntData()) << i;
        }
        for (int i = 0; i < WS_STYLE_CUSTOM_DATA_MAX_COUNT; ++i)
          EXPECT_EQ(loaded->GetCustomData(i), -7 * i) << i;
        // Index 4 is the last of the five paths, the one that shifts furthest if a field size is
        // wrong.
        char path[WS_STYLE_SET_PATH_LEN] = {};
        loaded->GetAdditionalImagePath(path, 4);
        EXPECT_STREQ(path, "/User/Theme/a4.png");
        EXPECT_EQ(Pixels16(loaded->GetBackgroundImage()), Pixels16(saved->GetBackgroundImage()));
        EXPECT_EQ(loaded->GetBaseImage(), nullptr);  // never stored
        EXPECT_EQ(loaded->GetPreviewImage(), nullptr);
        // Saving what was loaded gives the same bytes.
        const Bytes first = ReadFileBytes(kPath);
        // Written to a second path, so the first file stays as it was for the comparison. Equal
        // bytes also cover parts that no getter above reads, such as the padding and the stored
        // offsets.
        TASK_ASSERT(ASSERT_TRUE(loaded->Save("/Again.sst")));
        EXPECT_TRUE(ReadFileBytes("/Again.sst") == first);
        delete loaded;
        delete saved;
      }));
}

// The plain file of FilledSet with a preview of w x h at bpp appended.
Bytes WithPreview(Bytes f, int w, int h, int bpp) {
  // The preview header goes where the plain file ends, so the size is taken before anything is
  // appended. The bytes were passed by value and the caller's copy stays plain.
  const uint32_t at = (uint32_t)f.size();
  PutLe32(f, 2852, at);
  // Same 40-byte layout as the background header: width at 8, height at 12, depth at 16, chroma
  // key switch at 20, key colour at 24, pixel offset at 36. Type, compression and replacement stay
  // zero.
  Bytes header(40, 0);
  PutLe32(header, 8, (uint32_t)w);
  PutLe32(header, 12, (uint32_t)h);
  header[16] = (uint8_t)bpp;
  PutLe32(header, 20, 1);
  PutLe32(header, 24, 0xF81F);
  PutLe32(header, 36, at + 40);
  f.insert(f.end(), header.begin(), header.end());
  // A 12 x 5 preview takes 120 bytes at 16 bits and 240 at 32. The pattern starts 5, 18, 31 and
  // wraps modulo 256, for example byte 20 is 265 - 256 = 9, so shifted or reordered pixels are
  // noticed.
  for (int i = 0; i < w * h * bpp / 8; ++i) f.push_back((uint8_t)(i * 13 + 5));
  return f;
}

TEST(WsStyleSetFile, PreviewIsReadAndWrittenAfterTheBackground) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = FilledSet();
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              TASK_ASSERT(ASSERT_TRUE(set->Save(kPath)));
              const Bytes plain = ReadFileBytes(kPath);
              // Both depths go through the same set, so the second pass also replaces a preview
              // that is already there with one of another depth.
              for (int bpp : {16, 32}) {
                const Bytes crafted = WithPreview(plain, 12, 5, bpp);
                TASK_ASSERT(ASSERT_TRUE(WriteFileBytes("/Preview.sst", crafted)));
                TASK_ASSERT(ASSERT_TRUE(set->Load("/Preview.sst", __FILE__, __LINE__)));
                const WmBitmap* preview = set->GetPreviewImage();
                TASK_ASSERT(ASSERT_NE(preview, nullptr));
                EXPECT_EQ(preview->rectW, 12);
                EXPECT_EQ(preview->rectH, 5);
                EXPECT_EQ(preview->bitsPerPixel, bpp);
                EXPECT_TRUE(preview->bUseChromakey);
                const uint8_t* px = static_cast<const uint8_t*>(preview->pBits);
                EXPECT_EQ(px[0], 5);   // first pixel's low byte
                EXPECT_EQ(px[1], 18);  // its next byte
                TASK_ASSERT(ASSERT_TRUE(set->Save("/Resaved.sst")));
                const Bytes resaved = ReadFileBytes("/Resaved.sst");
                // 156,660 bytes for the 16-bit preview and 156,780 for the 32-bit one.
                EXPECT_EQ(resaved.size(), kPlainFileSize + 40 + 12 * 5 * bpp / 8);
                EXPECT_EQ(Le32(resaved, 2852), (uint32_t)kPlainFileSize);
                EXPECT_EQ(Le32(resaved, kPlainFileSize + 36), (uint32_t)kPlainFileSize + 40);
                // The crafted file was built from this set's own saved bytes, so load followed by
                // save must give back the whole file, with record, background, preview header and
                // pixels unchanged.
                EXPECT_TRUE(resaved == crafted) << bpp;
              }
              // Loading a file without a preview drops it; saving then
              // writes 0 in the preview slot.
              TASK_ASSERT(ASSERT_TRUE(set->Load(kPath, __FILE__, __LINE__)));
              EXPECT_EQ(set->GetPreviewImage(), nullptr);
              TASK_ASSERT(ASSERT_TRUE(set->Save("/Resaved.sst")));
              const Bytes again = ReadFileBytes("/Resaved.sst");
              EXPECT_EQ(again.size(), kPlainFileSize);
              EXPECT_EQ(Le32(again, 2852), 0u);
              delete set;
            }));
}

// Here the preview comes from a window's frame buffer instead of a file, which makes it
// screen-sized.
TEST(WsStyleSetFile, CapturedPreviewMakesTheFileLonger) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = FilledSet();
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              // The window core keeps records of the window it destroys.
              harness::ExpectHeapBlocksLeft("LR");
              harness::ExpectHeapBlocksLeft("MemStlAllocator");
              VEZU::CWmWindow* main =
                  new VEZU::CWmWindow(WINDOW_MAIN, SCREEN_0, hDefaultMain, "Main");
              TASK_ASSERT(ASSERT_NE(main, nullptr));
              // One known value fills the whole frame, so the first and last preview pixels in the
              // file can be checked without knowing anything else about the window. The buffer
              // must outlive its use by the window, which is detached from it before being
              // destroyed.
              std::vector<COLOR> frame(240 * 320, 0x1234);
              main->SetMainGraphicBuffer(frame.data());
              TASK_ASSERT(ASSERT_TRUE(set->SetPreviewImage(main->GetHandle())));
              main->SetMainGraphicBuffer(nullptr);
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), main->GetHandle(), TRUE, FALSE));
              // The save comes after the window is gone, so the captured preview must not depend
              // on it.
              TASK_ASSERT(ASSERT_TRUE(set->Save(kPath)));
              const Bytes f = ReadFileBytes(kPath);
              // The preview adds a 40-byte header and another full screen of 16-bit pixels:
              // 156,500 + 40 + 153,600 = 310,140 bytes.
              TASK_ASSERT(ASSERT_EQ(f.size(), kPlainFileSize + 40 + kBackgroundBytes));
              EXPECT_EQ(Le32(f, 2852), (uint32_t)kPlainFileSize);
              EXPECT_EQ(Le32(f, kPlainFileSize + 8), 240u);
              EXPECT_EQ(Le32(f, kPlainFileSize + 12), 320u);
              EXPECT_EQ(f[kPlainFileSize + 16], 16);
              EXPECT_EQ(Le32(f, kPlainFileSize + 36), (uint32_t)kPlainFileSize + 40);
              EXPECT_EQ(Le16(f, kPlainFileSize + 40), 0x1234);
              EXPECT_EQ(Le16(f, f.size() - 2), 0x1234);
              delete set;
            }));
}

// What a refused load must leave alone.
struct Snapshot {
  // The background is kept as a copy of its pixels, while preview and base picture are kept as
  // addresses: a refused load may not even exchange those bitmaps for equal ones. The addresses
  // are only compared, never followed.
  std::string name;
  COLOR32 color5;
  int custom3;
  std::vector<uint16_t> background;
  const WmBitmap* preview;
  const WmBitmap* base;
};
// The values are listed in the order of the structure's members; a member added or moved there
// must be added or moved here as well.
Snapshot Take(CWsStyleSet* s) {
  char name[WS_STYLE_SET_NAME_LEN] = {};
  s->GetName(name);
  return {name,
          s->GetItem(WS_STYLE_TITLE_BG)->GetColor(),
          s->GetCustomData(3),
          Pixels16(s->GetBackgroundImage()),
          s->GetPreviewImage(),
          s->GetBaseImage()};
}
// The text names the case in the failure message, which matters where one loop runs many damages.
void ExpectSame(const Snapshot& a, const Snapshot& b, const std::string& what) {
  EXPECT_EQ(a.name, b.name) << what;
  EXPECT_EQ(a.color5, b.color5) << what;
  EXPECT_EQ(a.custom3, b.custom3) << what;
  EXPECT_TRUE(a.background == b.background) << what;
  EXPECT_EQ(a.preview, b.preview) << what;
  EXPECT_EQ(a.base, b.base) << what;
}

// A second set that receives the refused files.
CWsStyleSet* Receiver() {
  // Its values differ from those in the refused files: colour 0x445566 for the title background,
  // 99 instead of -21 in custom integer 3, and a base picture where the file has none. A load that
  // changed the set before finishing its checks would show in the snapshot.
  CWsStyleSet* s =
      CWsStyleSet::Create("Receiver", WS_STYLE_BACKGROUND_IMAGE, nullptr, __FILE__, __LINE__);
  if (s == nullptr) return nullptr;
  const CWsStyleSetItem item(0x445566, 0, 50, 0, 0, 0);
  s->SetItem(WS_STYLE_TITLE_BG, &item);
  s->SetCustomData(3, 99);
  const TestBitmap base(6, 6, 16, [](int x, int y) { return (uint32_t)(x + y); });
  s->SetBaseImage(&base.bm, __FILE__, __LINE__);
  return s;
}

TEST(WsStyleSetFile, VersionThreeIsRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* saved = FilledSet();
              CWsStyleSet* target = Receiver();
              TASK_ASSERT(ASSERT_TRUE(saved != nullptr && target != nullptr));
              TASK_ASSERT(ASSERT_TRUE(saved->Save(kPath)));
              Bytes f = ReadFileBytes(kPath);
              // Only the version word changes, so nothing else in the file can be the cause of the
              // refusal.
              PutLe32(f, 0, 3);
              TASK_ASSERT(ASSERT_TRUE(WriteFileBytes(kPath, f)));
              const Snapshot before = Take(target);
              EXPECT_FALSE(target->Load(kPath, __FILE__, __LINE__));
              ExpectSame(before, Take(target), "version 3");
              // A wrong version has a log line of its own, distinct from the one for damaged
              // headers.
              EXPECT_EQ(WsLines("CWsStyleSet::load : file version mismatch!\n").size(), 1u);
              delete target;
              delete saved;
            }));
}

// A damage to a good file with a 10 x 10 16-bit preview and what it is.
struct Damage {
  // Names the case in failure messages.
  const char* what;
  // Changes a fresh copy of the good file in place; it may overwrite bytes or alter the length.
  std::function<void(Bytes&)> apply;
};

// Applies each damage to its own copy of a good file and expects the load to fail, the receiving
// set to stay untouched and one log line to appear.
TEST(WsStyleSetFile, DamagedHeadersAreRefusedAndChangeNothing) {
  // As a compile-time constant it can be used inside the lambdas without being captured.
  constexpr size_t P = kPlainFileSize;  // the preview header
  // Many cases sit just past a limit. A cut at 2860 removes exactly the background header and what
  // follows; width 241 is one column too many; 0xFFFFFF10 read as signed is -240; one byte more or
  // less at the end breaks the exact length. Clearing the preview slot leaves the preview's bytes
  // unaccounted for. With four bytes the version is still right, so that file is refused for its
  // header and not for its version.
  const Damage damages[] = {
      {"empty file", [](Bytes& f) { f.clear(); }},
      {"only the version", [](Bytes& f) { f.resize(4); }},
      {"record cut short", [](Bytes& f) { f.resize(2000); }},
      {"no background header", [](Bytes& f) { f.resize(2860); }},
      {"background pixels cut short", [](Bytes& f) { f.resize(2900 + 1000); }},
      {"background slot moved", [](Bytes& f) { PutLe32(f, 2848, 2864); }},
      {"background pixel offset moved", [](Bytes& f) { PutLe32(f, 2896, 2904); }},
      {"background wider than the screen buffer", [](Bytes& f) { PutLe32(f, 2868, 241); }},
      {"background of 32 bits", [](Bytes& f) { f[2876] = 32; }},
      {"background compressed", [](Bytes& f) { PutLe32(f, 2864, 1); }},
      {"background of negative width", [](Bytes& f) { PutLe32(f, 2868, 0xFFFFFF10u); }},
      {"background of huge size",
       [](Bytes& f) {
         // The product of the two sides is 2 to the 60th, whose low 32 bits are zero. A size
         // calculated in 32 bits would look harmlessly small, so this case needs a check that does
         // not wrap.
         PutLe32(f, 2868, 0x40000000u);
         PutLe32(f, 2872, 0x40000000u);
       }},
      {"unknown background kind", [](Bytes& f) { PutLe32(f, 1800, 3); }},
      {"item brightness 101", [](Bytes& f) { PutLe32(f, 1808 + 24 * 7 + 4, 101); }},
      {"item opacity -1", [](Bytes& f) { PutLe32(f, 1808 + 24 * 39 + 8, 0xFFFFFFFFu); }},
      {"partial preview header", [](Bytes& f) { f.resize(P + 20); }},
      {"preview pixels cut short", [](Bytes& f) { f.resize(f.size() - 1); }},
      {"preview pixels too long", [](Bytes& f) { f.push_back(0); }},
      {"preview larger than the file", [](Bytes& f) { PutLe32(f, P + 12, 100000); }},
      {"preview of huge size",
       [](Bytes& f) {
         // Squaring 0x7FFFFFFF leaves 1 in the low 32 bits, so a wrapped calculation would ask for
         // only two bytes of 16-bit pixels.
         PutLe32(f, P + 8, 0x7FFFFFFFu);
         PutLe32(f, P + 12, 0x7FFFFFFFu);
       }},
      {"preview of 8 bits", [](Bytes& f) { f[P + 16] = 8; }},
      {"preview compressed", [](Bytes& f) { PutLe32(f, P + 4, 2); }},
      {"preview slot elsewhere", [](Bytes& f) { PutLe32(f, 2852, 0); }},
      {"preview pixel offset elsewhere", [](Bytes& f) { PutLe32(f, P + 36, 0); }},
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&damages] {
              CWsStyleSet* saved = FilledSet();
              CWsStyleSet* target = Receiver();
              TASK_ASSERT(ASSERT_TRUE(saved != nullptr && target != nullptr));
              TASK_ASSERT(ASSERT_TRUE(saved->Save(kPath)));
              const Bytes good = WithPreview(ReadFileBytes(kPath), 10, 10, 16);
              // The undamaged file loads.
              TASK_ASSERT(ASSERT_TRUE(WriteFileBytes("/Good.sst", good)));
              // Loaded into the other set, not the receiving one, which has to keep its own values
              // for the snapshot. Success here shows that the refusals below come from the damage
              // and not from the crafted preview.
              TASK_ASSERT(ASSERT_TRUE(saved->Load("/Good.sst", __FILE__, __LINE__)));
              // One snapshot serves all cases, since no load into this set is meant to succeed.
              const Snapshot before = Take(target);
              for (const Damage& d : damages) {
                Bytes f = good;
                d.apply(f);
                TASK_ASSERT(ASSERT_TRUE(WriteFileBytes("/Bad.sst", f)));
                // Clears the captured log so that the single line expected below belongs to this
                // case.
                capture::Reset();
                EXPECT_FALSE(target->Load("/Bad.sst", __FILE__, __LINE__)) << d.what;
                ExpectSame(before, Take(target), d.what);
                EXPECT_EQ(WsLines("CWsStyleSet::load : file header not valid!\n").size(), 1u)
                    << d.what;
              }
              // Damaged input is refused with a log line, not with an assertion report.
              EXPECT_TRUE(capture::Reports().empty());
              delete target;
              delete saved;
            }));
}

// Fills every string field to its last byte, loads the file, and checks that the set cuts each
// string short enough to hold a terminator, both in memory and when saved again.
TEST(WsStyleSetFile, StringFieldsAreTerminatedWithinTheirFields) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = FilledSet();
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              TASK_ASSERT(ASSERT_TRUE(set->Save(kPath)));
              Bytes f = ReadFileBytes(kPath);
              // Covers 8 to 1798, the name and all six paths; the padding byte at 1799 and the
              // numbers after it stay valid, so the load still succeeds.
              for (size_t i = 8; i < 1799; ++i) f[i] = 'A';  // name and every path unterminated
              TASK_ASSERT(ASSERT_TRUE(WriteFileBytes(kPath, f)));
              TASK_ASSERT(ASSERT_TRUE(set->Load(kPath, __FILE__, __LINE__)));
              // Eight spare zeroed bytes let a string that is slightly too long show up as a wrong
              // length in the comparison.
              char name[WS_STYLE_SET_NAME_LEN + 8] = {};
              set->GetName(name);
              EXPECT_EQ(std::string(name), std::string(254, 'A'));
              char path[WS_STYLE_SET_PATH_LEN + 8] = {};
              set->GetBaseImagePath(path);
              // The base path comes back with 254 characters, while an additional path from an
              // equally wide field keeps 255; the two limits are not the same.
              EXPECT_EQ(std::string(path), std::string(254, 'A'));
              set->GetAdditionalImagePath(path, 4);
              EXPECT_EQ(std::string(path), std::string(255, 'A'));
              // Saved again, each field ends in its terminator.
              TASK_ASSERT(ASSERT_TRUE(set->Save(kPath)));
              const Bytes g = ReadFileBytes(kPath);
              EXPECT_EQ(g[8 + 254], 0);
              EXPECT_EQ(g[263 + 255], 0);
              EXPECT_EQ(g[519 + 4 * 256 + 255], 0);
              // Only the last byte of the field gave way to the terminator; the character before
              // it survives.
              EXPECT_EQ(g[519 + 4 * 256 + 254], 'A');
              delete set;
            }));
}

// A save that cannot be written whole (the volume fills up half-way) fails
// and leaves the set saved before byte for byte, with no temporary file
// left beside it; once there is room again the new set replaces it.
TEST(WsStyleSetFile, FailedSaveKeepsThePreviousFile) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = FilledSet();
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              TASK_ASSERT(ASSERT_TRUE(set->Save(kPath)));
              const Bytes before = ReadFileBytes(kPath);
              TASK_ASSERT(ASSERT_EQ(before.size(), kPlainFileSize));

              // Fill the RAM volume until less than a quarter of a set is free.
              const HFile filler = FmCreateFile("/Filler.bin", FM_WRITE | FM_TRUNCATE);
              TASK_ASSERT(ASSERT_NE(filler, INVALID_HOBJ));
              // A chunk is 38,400 bytes. Writing stops at the first chunk that does not fit, which
              // leaves far too little room for the 156,500 bytes of a set.
              const Bytes chunk(kBackgroundBytes / 4, 0x5A);
              int chunks = 0;
              while (FmWriteFile(filler, chunk.data(), (UINT32)chunk.size())) ++chunks;
              FmCloseFile(filler);
              // If not even one chunk was written, the volume was not filled by this loop and the
              // rest of the test would prove nothing.
              TASK_ASSERT(ASSERT_GT(chunks, 0));

              // Makes the new contents differ from the file on disk; otherwise an overwritten file
              // could not be told from a preserved one.
              set->SetFontType(0x0A0B0C0D);
              EXPECT_FALSE(set->Save(kPath));
              // The message is the one for writing, not for creating: the save got as far as
              // opening its output and ran out of room afterwards.
              EXPECT_EQ(WsLines("CWsStyleSet::save : FmWriteFile failed!\n").size(), 1u);
              EXPECT_EQ(ReadFileBytes(kPath), before);
              FmFileAttribute attr;
              // The temporary file carries the target's name with .tmp appended. It must be gone
              // after a failed save, and also after the successful one below.
              EXPECT_FALSE(FmGetFileAttributes("/Theme.sst.tmp", &attr));

              TASK_ASSERT(ASSERT_TRUE(FmRemoveFile("/Filler.bin")));
              TASK_ASSERT(ASSERT_TRUE(set->Save(kPath)));
              const Bytes after = ReadFileBytes(kPath);
              TASK_ASSERT(ASSERT_EQ(after.size(), kPlainFileSize));
              // The changed font type is now in the file, so the second save really replaced the
              // old contents.
              EXPECT_NE(after, before);
              EXPECT_FALSE(FmGetFileAttributes("/Theme.sst.tmp", &attr));
              delete set;
            }));
}

TEST(WsStyleSetFile, MissingFileAndNullPaths) {
  // Announced before the rig starts, because the two null-path calls at the end of the test raise
  // this report on purpose.
  capture::ExpectReports(ASSERTION_ASSERT, "pszfilePath");
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = FilledSet();
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              EXPECT_FALSE(set->Load("/Nowhere.sst", __FILE__, __LINE__));
              EXPECT_EQ(WsLines("CWsStyleSet::load : FmCreateFile failed!\n").size(), 1u);
              // The folder does not exist, so saving already fails when the file is created and
              // logs the creation message.
              EXPECT_FALSE(set->Save("/No/Such/Folder/x.sst"));
              EXPECT_EQ(WsLines("CWsStyleSet::save : FmCreateFile failed!\n").size(), 1u);
              EXPECT_FALSE(set->Load(nullptr, __FILE__, __LINE__));
              EXPECT_FALSE(set->Save(nullptr));
              // One report from the load and one from the save; both also return false.
              EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "pszfilePath").size(), 2u);
              delete set;
            }));
}

}  // namespace
