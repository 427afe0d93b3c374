// The resource compilers' files, byte for byte: a string file, a bitmap
// file from a PNG, a menu file, a dialog file and the colour table built
// from small sources and compared with hand-written bytes of the formats
// the resource manager reads; bad sources are refused with their line.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RsrcCompile.h"

namespace {

using Bytes = std::vector<uint8_t>;

void W(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void S(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s) + 1); }

TEST(RsrcFileFormat, StringFileByteForByte) {
  std::vector<rsrcc::StringLanguage> l;
  std::string why;
  ASSERT_TRUE(rsrcc::ParseStrings("# c\nlanguage 1\n0 Hi # not a comment\n2 A\\nB\n", &l, &why))
      << why;
  Bytes e;
  W(e, 0), W(e, 0), W(e, 1), W(e, 0);   // header: language count 1
  W(e, 0), W(e, 32), W(e, 1), W(e, 0);  // entry: block at 32, language 1
  W(e, 3), W(e, 48), W(e, 0);           // block: 3 strings, 48 bytes, reserved
  W(e, 56), W(e, 75), W(e, 76);         // string offsets
  S(e, "Hi # not a comment");
  S(e, "");
  S(e, "A\nB");
  EXPECT_EQ(rsrcc::EncodeStrings(l), e);
}

TEST(RsrcFileFormat, MenuFileByteForByte) {
  std::vector<rsrcc::MenuRecord> m;
  std::string why;
  ASSERT_TRUE(rsrcc::ParseMenus("menu 7\nitem 1 0x50003 44\nend\n", &m, &why)) << why;
  Bytes e;
  W(e, 0), W(e, 0x4), W(e, 1);          // header: menus, one entry
  W(e, 4), W(e, 7), W(e, 28), W(e, 1);  // entry: kind 4, id 7, at 28, 1 item
  W(e, 1), W(e, 0x50003), W(e, 0), W(e, 0), W(e, 44);
  EXPECT_EQ(rsrcc::EncodeResourceFile(m, {}), e);
}

TEST(RsrcFileFormat, DialogFileByteForByte) {
  std::vector<rsrcc::DialogRecord> d;
  std::string why;
  ASSERT_TRUE(rsrcc::ParseDialogs(
      "dialog 2 1 2 3 4 5\ncontrol radio 9 1 10 11 12 13 0xF800 0x001F 3 6 1 -1 77\nend\n", &d,
      &why))
      << why;
  Bytes e;
  W(e, 0), W(e, 0x400), W(e, 2);                // header: dialogs, two entries
  W(e, 0x400), W(e, 2), W(e, 44), W(e, 1);      // the dialog at 44
  W(e, 0x20012), W(e, 9), W(e, 92), W(e, 0);    // its control at 92
  W(e, 1), W(e, 2), W(e, 3), W(e, 4), W(e, 5);  // rect, style
  W(e, 1), W(e, 2), W(e, 3), W(e, 4), W(e, 1);  // largest rect, control count
  W(e, 0x20012), W(e, 9);                       // control reference
  W(e, 0x20012), W(e, 1), W(e, 10), W(e, 11), W(e, 12), W(e, 13);
  e.push_back(0x00), e.push_back(0xF8), e.push_back(0x1F), e.push_back(0x00);
  W(e, 3), W(e, 6), W(e, 1), W(e, 0xFFFFFFFFu), W(e, 77);
  EXPECT_EQ(rsrcc::EncodeResourceFile({}, d), e);
}

TEST(RsrcFileFormat, ColourTableLayout) {
  rsrcc::ColorTable t;
  std::string why;
  std::string src;
  for (int s = 0; s < 11; ++s)
    src += "scheme " + std::to_string(s) + " " + std::to_string(s) + "\n";
  src += "570 0xBEEF\n";
  ASSERT_TRUE(rsrcc::ParseColors(src, &t, &why)) << why;
  const Bytes b = rsrcc::EncodeColorTable(t);
  ASSERT_EQ(b.size(), 12u + 1154u * 11);
  const size_t s10 = 12 + 1154 * 10;
  EXPECT_EQ(b[s10 + 12], 10);              // colour 0 of scheme 10
  EXPECT_EQ(b[s10 + 12 + 2 * 570], 0xEF);  // its last colour
  EXPECT_EQ(b[s10 + 12 + 2 * 570 + 1], 0xBE);
  EXPECT_EQ(b[12 + 1154 * 3 + 12 + 2 * 7], 3);
  EXPECT_FALSE(rsrcc::ParseColors("scheme 0 1\n", &t, &why));  // schemes missing
  EXPECT_FALSE(rsrcc::ParseColors("scheme 11 1\n", &t, &why));
}

TEST(RsrcFileFormat, BitmapFileFromAPng) {
  // A 2 x 1 picture: red, then the key colour.
  const std::string dir = ::testing::TempDir();
  const std::string png = dir + "/rsrc_two.png";
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  img.width = 2;
  img.height = 1;
  img.format = PNG_FORMAT_RGBA;
  const uint8_t px[] = {255, 0, 0, 255, 255, 0, 255, 255};
  ASSERT_TRUE(png_image_write_to_file(&img, png.c_str(), 0, px, 0, nullptr));
  std::vector<rsrcc::BitmapRecord> r;
  std::string why;
  ASSERT_TRUE(rsrcc::ParseBitmaps("5 rsrc_two.png 16 key FF00FF\n", dir, &r, &why)) << why;
  Bytes e = {'R', 'S', 'R', 'C', 'B', 'M', 'P', '1'};
  W(e, 1), W(e, 0);                     // one bitmap
  W(e, 5), W(e, 32), W(e, 4), W(e, 0);  // id 5 at 32, 4 pixel bytes
  W(e, 0), W(e, 0), W(e, 0);            // record header
  W(e, 0), W(e, 2), W(e, 1);            // no compression, 2 x 1
  W(e, 16);                             // 16 bits per pixel
  W(e, 1), W(e, 0xF81F), W(e, 0);       // key on, RGB565 magenta
  e.push_back(0x00), e.push_back(0xF8), e.push_back(0x1F), e.push_back(0xF8);
  EXPECT_EQ(rsrcc::EncodeBitmaps(r), e);
  std::remove(png.c_str());
}

TEST(RsrcFileFormat, BadSourcesAreRefusedWithTheirLine) {
  std::string why;
  std::vector<rsrcc::StringLanguage> l;
  EXPECT_FALSE(rsrcc::ParseStrings("0 before any language\n", &l, &why));
  EXPECT_EQ(why.rfind("line 1:", 0), 0u) << why;
  std::vector<rsrcc::MenuRecord> m;
  EXPECT_FALSE(rsrcc::ParseMenus("menu 1\nitem 1 2\nend\n", &m, &why));
  EXPECT_EQ(why.rfind("line 2:", 0), 0u) << why;
  std::vector<rsrcc::DialogRecord> d;
  std::string many = "dialog 1 0 0 1 1 0\n";
  for (int i = 0; i < 81; ++i) many += "control button 1 0 0 0 1 1 0 0 0 0 0 -1\n";
  EXPECT_FALSE(rsrcc::ParseDialogs(many + "end\n", &d, &why));
  EXPECT_NE(why.find("more than 80"), std::string::npos) << why;
  rsrcc::FormModule f;
  EXPECT_FALSE(
      rsrcc::ParseForms("module 1 M\nportrait\nform 1 A\nitem 45 0 0 1 1\nend\n", &f, &why));
  EXPECT_EQ(why.rfind("line 4:", 0), 0u) << why;
  EXPECT_FALSE(rsrcc::ParseForms("module 1 M\nportrait\nform 1 A\nitem 0 left(9) up(1) 1 1\nend\n",
                                 &f, &why));
  EXPECT_NE(why.find("up(1)"), std::string::npos) << why;
}

}  // namespace
