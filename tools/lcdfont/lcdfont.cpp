// lcdfont: rasterises the LCD device's built-in emergency font from a
// TrueType font with FreeType, once, at build time, into the C++ table the
// device reads: 96 glyphs for the character codes 32 to 127, each 12 rows of
// one byte (most significant bit leftmost, 6 columns used).
//
//   lcdfont --font FILE.ttf --out FILE.cpp [--pixels N] [--baseline ROW]
//
// The rendering is pinned so that the table, and every picture drawn with
// it, is the same on every build: 1-bit rendering (no anti-aliasing) with
// the TrueType bytecode hinter at interpreter version 40, no auto-hinter,
// no transformation, a fixed pixel size and a fixed baseline row. Each
// glyph is placed in its 6 x 12 cell at FreeType's left bearing (kept
// within the cell) and the baseline; what falls outside the cell is cut.
// Code 127 (delete) has no glyph of its own and is drawn as an outlined
// box, the usual mark of an unprintable character.
//
// Exit codes: 0 written, 1 the font cannot be used or the file not
// written, 2 usage.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kCellW = 6;
constexpr int kCellH = 12;
constexpr int kFirst = 32;
constexpr int kCount = 96;

const char* kUsage =
    "usage: lcdfont --font FILE.ttf --out FILE.cpp [--pixels N] [--baseline ROW]\n"
    "  --pixels N      pixel size of the em (default 10)\n"
    "  --baseline ROW  cell row the baseline lies under (default 9)\n";

bool ParseInt(const char* s, int lo, int hi, int* out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0' || v < lo || v > hi) return false;
  *out = (int)v;
  return true;
}

// Renders one character into its cell; false when FreeType fails.
bool RenderGlyph(FT_Face face, int code, int baseline, uint8_t cell[kCellH]) {
  std::memset(cell, 0, kCellH);
  if (code == 127) {
    for (int r = 2; r <= 9; ++r) cell[r] = (r == 2 || r == 9) ? 0xF8 : 0x88;
    return true;
  }
  FT_UInt index = FT_Get_Char_Index(face, (FT_ULong)code);
  if (FT_Load_Glyph(
          face, index,
          FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME | FT_LOAD_NO_AUTOHINT) != 0)
    return false;
  const FT_GlyphSlot g = face->glyph;
  if (g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO && g->bitmap.rows != 0) return false;
  int left = g->bitmap_left;
  if (left < 0) left = 0;
  if (left + (int)g->bitmap.width > kCellW) left = kCellW - (int)g->bitmap.width;
  if (left < 0) left = 0;
  const int top = baseline - g->bitmap_top;
  for (unsigned r = 0; r < g->bitmap.rows; ++r) {
    const int row = top + (int)r;
    if (row < 0 || row >= kCellH) continue;
    const uint8_t* src = g->bitmap.buffer + (ptrdiff_t)r * g->bitmap.pitch;
    for (unsigned c = 0; c < g->bitmap.width; ++c) {
      const int col = left + (int)c;
      if (col >= kCellW) continue;
      if (src[c >> 3] & (0x80 >> (c & 7))) cell[row] |= (uint8_t)(0x80 >> col);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string fontPath, outPath;
  int pixels = 10, baseline = 9;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    const char* v = argv[++i];
    if (a == "--font") {
      fontPath = v;
    } else if (a == "--out") {
      outPath = v;
    } else if (a == "--pixels") {
      if (!ParseInt(v, 4, 24, &pixels)) {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } else if (a == "--baseline") {
      if (!ParseInt(v, 1, kCellH - 1, &baseline)) {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (fontPath.empty() || outPath.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    std::fprintf(stderr, "lcdfont: FreeType cannot start\n");
    return 1;
  }
  FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
  FT_Property_Set(lib, "truetype", "interpreter-version", &interpreter);
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixels) != 0) {
    std::fprintf(stderr, "lcdfont: %s is not a usable font\n", fontPath.c_str());
    return 1;
  }

  uint8_t glyphs[kCount][kCellH];
  for (int i = 0; i < kCount; ++i) {
    if (!RenderGlyph(face, kFirst + i, baseline, glyphs[i])) {
      std::fprintf(stderr, "lcdfont: character %d cannot be rendered\n", kFirst + i);
      return 1;
    }
  }
  std::string family = face->family_name != nullptr ? face->family_name : "";
  std::string style = face->style_name != nullptr ? face->style_name : "";
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(lib, &major, &minor, &patch);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  std::string tmp = outPath + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (f == nullptr) {
    std::fprintf(stderr, "lcdfont: cannot write %s\n", tmp.c_str());
    return 1;
  }
  std::fprintf(f,
               "// Generated by tools/lcdfont at build time: the LCD device's 6 x 12 emergency\n"
               "// font, %s %s at %d pixels, baseline row %d, 1-bit, hinted (FreeType %d.%d.%d,\n"
               "// interpreter 40). Do not edit.\n"
               "#include \"DevLCD.h\"\n\n"
               "const UINT8 emergency_font[LCD_EMERGENCY_FONT_COUNT][LCD_EMERGENCY_FONT_H] = {\n",
               family.c_str(), style.c_str(), pixels, baseline, major, minor, patch);
  for (int i = 0; i < kCount; ++i) {
    std::fprintf(f, "    {");
    for (int r = 0; r < kCellH; ++r)
      std::fprintf(f, "0x%02X%s", glyphs[i][r], r + 1 < kCellH ? ", " : "");
    const int code = kFirst + i;
    if (code >= 33 && code <= 126 && code != '\\')
      std::fprintf(f, "},  // '%c'\n", code);
    else
      std::fprintf(f, "},  // %d\n", code);
  }
  std::fprintf(f, "};\n");
  if (std::fclose(f) != 0 || std::rename(tmp.c_str(), outPath.c_str()) != 0) {
    std::fprintf(stderr, "lcdfont: cannot write %s\n", outPath.c_str());
    return 1;
  }
  return 0;
}
