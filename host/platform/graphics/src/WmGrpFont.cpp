// Fonts and text of the graphics core over FreeType and the build's DejaVu
// fonts (fonts-dejavu-core): a table of WM_FONT_COUNT_MAX open fonts by
// pixel height and style, text extents, and UCS-2 text drawn in a GC's font
// and foreground colour, turned by the GC's text rotation, and the measures
// and runs the text objects use. A character the DejaVu face lacks (the
// Chinese ones) comes from the CJK face of fonts-wqy-microhei at the same
// pixel height, when that has it. Glyphs are rendered unhinted and
// anti-aliased with 8-bit coverage and placed at whole pixels (pen
// positions rounded), so a text always gives the same pixels with the same
// FreeType; each font keeps the glyphs it has rendered, narrowed to their
// visible rows and columns. Unturned text into RGB565 is blended row by
// row, each glyph cut to the clip once; other cases go pixel by pixel.
// U+20AD, the phone's mark of a shortened text, is three close dots.
//
// Relies on FreeType, the core's GC records and targets (GrpInternal.h).
#include <ft2build.h>
#include FT_FREETYPE_H

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "GrpInternal.h"

namespace grp {

namespace {

constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",       // WM_FONT_REGULAR
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",  // WM_FONT_BOLD
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",   // WM_FONT_MONO
};
// The face of the characters the DejaVu faces lack.
constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr INT32 kMinPixels = 6;
constexpr INT32 kMaxPixels = 96;
constexpr INT32 kDefaultPixels = 16;

// A character rendered once: FreeType's coverage bitmap narrowed to its
// visible part (the rows and columns where some coverage is not zero), and
// the place of that part; a glyph with nothing visible keeps no pixels.
struct RenderedGlyph {
  bool ok = false;          // false: the face has no glyph for it
  INT32 left = 0, top = 0;  // of the visible part, as FreeType gives them
  UINT32 width = 0, rows = 0;
  std::vector<UINT8> coverage;  // rows x width, row after row
};

struct Font {
  bool used;
  INT32 pixels;
  WmFontStyle style;
  FT_Face face;
  FT_Face fallback;    // opened on the first character the face lacks
  bool fallbackTried;  // ... whether or not that succeeded
  INT32 ascent;        // pixels above the baseline
  INT32 descent;       // pixels below it
  INT32 maxAdvance;
  std::vector<INT16> advances;  // per UCS-2 unit, -1 until measured
  // By UCS-2 unit, once drawn: rendering is the dearest part of drawing
  // text, and the same characters are drawn again and again.
  std::unordered_map<MCHAR, RenderedGlyph> glyphs;
};

FT_Library gFt = nullptr;
Font gFonts[WM_FONT_COUNT_MAX + 1];  // handles 1..WM_FONT_COUNT_MAX

Font* FontOf(HFNT h) {
  if (h < 1 || h > WM_FONT_COUNT_MAX || !gFonts[h].used) return nullptr;
  return &gFonts[h];
}

// The face that draws ch: the font's own, or for a character it lacks the
// fallback face at the font's pixel height when that has the character.
FT_Face FaceFor(Font* f, MCHAR ch) {
  if (FT_Get_Char_Index(f->face, ch) != 0) return f->face;
  if (!f->fallbackTried) {
    f->fallbackTried = true;
    if (FT_New_Face(gFt, kFallbackFontFile, 0, &f->fallback) != 0) {
      f->fallback = nullptr;
    } else if (FT_Set_Pixel_Sizes(f->fallback, 0, (FT_UInt)f->pixels) != 0) {
      FT_Done_Face(f->fallback);
      f->fallback = nullptr;
    }
  }
  return f->fallback != nullptr && FT_Get_Char_Index(f->fallback, ch) != 0 ? f->fallback : f->face;
}

INT32 Round26_6(FT_Pos v) { return (INT32)((v + 32) >> 6); }
INT32 Ceil26_6(FT_Pos v) { return (INT32)((v + 63) >> 6); }

// The visible part of a w x h coverage bitmap (pitch bytes a row): its
// first column and row and its size, all 0 when every pixel is 0.
void VisiblePart(const UINT8* buf, INT32 pitch, UINT32 w, UINT32 h, UINT32* c0, UINT32* r0,
                 UINT32* cw, UINT32* rh) {
  UINT32 x0 = w, x1 = 0, y0 = h, y1 = 0;
  for (UINT32 r = 0; r < h; ++r) {
    const UINT8* row = buf + (ptrdiff_t)r * pitch;
    for (UINT32 c = 0; c < w; ++c) {
      if (row[c] == 0) continue;
      x0 = std::min(x0, c);
      x1 = std::max(x1, c + 1);
      y0 = std::min(y0, r);
      y1 = r + 1;
    }
  }
  if (x1 == 0) x0 = y0 = 0;
  *c0 = x0;
  *r0 = y0;
  *cw = x1 - x0;
  *rh = y1 - y0;
}

// ch rendered by FreeType into slot, narrowed to its visible part; false
// when the face has no glyph for it.
bool RenderChar(Font* f, MCHAR ch, RenderedGlyph* slot) {
  const FT_Face face = FaceFor(f, ch);
  if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_NORMAL) != 0)
    return false;
  const FT_GlyphSlot g = face->glyph;
  const FT_Bitmap& b = g->bitmap;
  UINT32 c0 = 0, r0 = 0;
  VisiblePart(b.buffer, b.pitch, b.width, b.rows, &c0, &r0, &slot->width, &slot->rows);
  slot->ok = true;
  slot->left = g->bitmap_left + (INT32)c0;
  slot->top = g->bitmap_top - (INT32)r0;
  slot->coverage.resize((size_t)slot->width * slot->rows);
  for (UINT32 r = 0; r < slot->rows; ++r) {
    const UINT8* from = b.buffer + (ptrdiff_t)(r0 + r) * b.pitch + c0;
    std::copy(from, from + slot->width, slot->coverage.begin() + (ptrdiff_t)r * slot->width);
  }
  return true;
}

// The phone's fonts hold the mark of a shortened text at U+20AD, a code the
// system's texts use for nothing else: three dots, set close so that the
// mark is no wider than the two characters a shortened text gives up for
// it. DejaVu has the kip sign there, so the mark is made here from the
// font's full stop: three copies of its visible dot, one gap of half a dot
// (at least a pixel) apart, with a pixel of room on each side.
constexpr MCHAR kShortenedTextMark = 0x20AD;

bool RenderMark(Font* f, RenderedGlyph* slot) {
  RenderedGlyph dot;
  if (!RenderChar(f, '.', &dot)) return false;
  const UINT32 gap = std::max<UINT32>(1, dot.width / 2);
  slot->ok = true;
  slot->left = 1;
  slot->top = dot.top;
  slot->rows = dot.rows;
  slot->width = dot.width == 0 ? 0 : 3 * dot.width + 2 * gap;
  slot->coverage.assign((size_t)slot->width * slot->rows, 0);
  for (UINT32 k = 0; k < 3 && dot.width > 0; ++k)
    for (UINT32 r = 0; r < dot.rows; ++r)
      std::copy(dot.coverage.begin() + (ptrdiff_t)(r * dot.width),
                dot.coverage.begin() + (ptrdiff_t)((r + 1) * dot.width),
                slot->coverage.begin() + (ptrdiff_t)(r * slot->width + k * (dot.width + gap)));
  return true;
}

// One character rendered (its first use renders it); null when the face
// has no glyph for it.
const RenderedGlyph* Render(Font* f, MCHAR ch) {
  auto [it, added] = f->glyphs.try_emplace(ch);
  RenderedGlyph* slot = &it->second;
  if (added) {
    if (ch == kShortenedTextMark)
      RenderMark(f, slot);
    else
      RenderChar(f, ch, slot);
  }
  return slot->ok ? slot : nullptr;
}

INT32 Advance(Font* f, MCHAR ch) {
  if (f->advances.empty()) f->advances.assign(0x10000, -1);
  INT16& a = f->advances[ch];
  if (a < 0) {
    if (ch == kShortenedTextMark) {
      const RenderedGlyph* mark = Render(f, ch);
      a = mark == nullptr ? 0 : (INT16)(mark->width + 2);
    } else {
      const FT_Face face = FaceFor(f, ch);
      a = FT_Load_Char(face, ch, FT_LOAD_NO_HINTING | FT_LOAD_TARGET_NORMAL) != 0
              ? 0
              : (INT16)Round26_6(face->glyph->advance.x);
    }
  }
  return a;
}

INT32 Length(const MCHAR* text, INT32 count) {
  INT32 n = 0;
  while ((count < 0 || n < count) && text[n] != 0) ++n;
  return n;
}

bool Extent(HFNT hFont, const MCHAR* text, INT32 count, INT32* pW, INT32* pH) {
  Font* f = FontOf(hFont);
  if (f == nullptr || text == nullptr) return false;
  const INT32 n = Length(text, count);
  INT32 w = 0;
  for (INT32 i = 0; i < n; ++i) w += Advance(f, text[i]);
  if (pW != nullptr) *pW = w;
  if (pH != nullptr) *pH = f->ascent + f->descent;
  return true;
}

HFNT FontOfGc(const WmGC* gc) { return ResolveFont(gc->attrib.hFont); }

bool DrawRun(WmGC* gc, INT32 x, INT32 y, const MCHAR* text, INT32 count, UINT32 rgb) {
  return DrawRunFont(gc, FontOfGc(gc), x, y, text, count, rgb);
}

}  // namespace

HFNT ResolveFont(HFNT hFont) { return FontOf(hFont) != nullptr ? hFont : WmGetDefaultFont(); }

INT32 CharAdvance(HFNT hFont, MCHAR ch) {
  Font* f = FontOf(hFont);
  return f != nullptr ? Advance(f, ch) : 0;
}

namespace {

// Blends n pixels of row towards s by their coverage (scaled by opacity
// below 255), with Blend565's arithmetic. That arithmetic gives d itself at
// 0 and s itself at 255, so every pixel goes through the same sums: eight
// at a time in 16-bit lanes where SSE2 is there (no sum exceeds 65,280).
void BlendRow565(COLOR* row, const UINT8* cov, INT32 n, COLOR s, INT32 opacity) {
  INT32 c = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255);
  const __m128i op = _mm_set1_epi16((short)opacity);
  const __m128i sr = _mm_set1_epi16((short)((s >> 11) << 3));
  const __m128i sg = _mm_set1_epi16((short)(((s >> 5) & 0x3F) << 2));
  const __m128i sb = _mm_set1_epi16((short)((s & 0x1F) << 3));
  const __m128i m6 = _mm_set1_epi16(0x3F), m5 = _mm_set1_epi16(0x1F);
  for (; c + 8 <= n; c += 8) {
    __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cov + c)), zero);
    if (opacity < 255) a = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, op), k255), 8);
    const __m128i ia = _mm_sub_epi16(k255, a);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c));
    const __m128i dr = _mm_slli_epi16(_mm_srli_epi16(d, 11), 3);
    const __m128i dg = _mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(d, 5), m6), 2);
    const __m128i db = _mm_slli_epi16(_mm_and_si128(d, m5), 3);
    auto mix = [&](__m128i dc, __m128i sc) {
      return _mm_srli_epi16(
          _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(dc, ia), _mm_mullo_epi16(sc, a)), k255), 8);
    };
    const __m128i r = mix(dr, sr), g = mix(dg, sg), b = mix(db, sb);
    const __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_srli_epi16(r, 3), 11),
                                                  _mm_slli_epi16(_mm_srli_epi16(g, 2), 5)),
                                     _mm_srli_epi16(b, 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + c), out);
  }
#endif
  for (; c < n; ++c) {
    if (cov[c] == 0) continue;
    const INT32 a = opacity >= 255 ? cov[c] : (cov[c] * opacity + 255) >> 8;
    row[c] = Blend565(row[c], s, a);
  }
}

// The common case: unturned text into an RGB565 buffer. Each glyph's
// visible part is cut to the clip once, and its rows are blended straight
// into the buffer with the core's 8-bit blend (what Plot does per pixel).
void DrawRun565(const Target& t, Font* f, INT32 x, INT32 y, const MCHAR* text, INT32 n, UINT32 rgb,
                INT32 opacity) {
  const COLOR s = Pack565(rgb);
  // The baseline's buffer row and the pen's buffer column.
  const INT32 baseY = t.oy + y + f->ascent;
  INT32 penX = t.ox + x;
  for (INT32 i = 0; i < n; ++i) {
    const RenderedGlyph* g = Render(f, text[i]);
    if (g != nullptr) {
      const INT32 gx = penX + g->left, gy = baseY - g->top;
      const INT32 c0 = std::max(0, t.cx0 - gx), c1 = std::min((INT32)g->width, t.cx1 - gx);
      const INT32 r0 = std::max(0, t.cy0 - gy), r1 = std::min((INT32)g->rows, t.cy1 - gy);
      for (INT32 r = r0; r < r1 && c0 < c1; ++r) {
        const UINT8* cov = g->coverage.data() + (size_t)r * g->width;
        COLOR* row = reinterpret_cast<COLOR*>(t.pixels) + (size_t)(gy + r) * t.stride + gx;
        BlendRow565(row + c0, cov + c0, c1 - c0, s, opacity);
      }
    }
    penX += Advance(f, text[i]);
  }
}

}  // namespace

bool DrawRunFont(WmGC* gc, HFNT hFont, INT32 x, INT32 y, const MCHAR* text, INT32 count,
                 UINT32 rgb) {
  Font* f = FontOf(hFont);
  if (f == nullptr || text == nullptr) return false;
  Target t;
  if (!GetTarget(gc, &t)) return true;
  const INT32 opacity = gc->attrib.fgOpacityLevel;
  const INT32 n = Length(text, count);
  const INT32 rot = gc->textRotation;
  if (rot == 0 && t.format == GRP_COLOR_FORMAT_RGB565) {
    DrawRun565(t, f, x, y, text, n, rgb, opacity);
    return true;
  }
  // The line box, for turning: W wide, H high, its top-left at (x, y).
  INT32 W = 0;
  const INT32 H = f->ascent + f->descent;
  if (rot != 0)
    for (INT32 i = 0; i < n; ++i) W += Advance(f, text[i]);
  INT32 pen = 0;
  for (INT32 i = 0; i < n; ++i) {
    const RenderedGlyph* g = Render(f, text[i]);
    const INT32 at = pen;
    pen += Advance(f, text[i]);
    if (g == nullptr) continue;
    // Glyph origin in the unturned line box.
    const INT32 gu = at + g->left, gv = f->ascent - g->top;
    for (UINT32 r = 0; r < g->rows; ++r) {
      const UINT8* cov = g->coverage.data() + (size_t)r * g->width;
      for (UINT32 c = 0; c < g->width; ++c) {
        if (cov[c] == 0) continue;
        const INT32 u = gu + (INT32)c, v = gv + (INT32)r;
        INT32 px = u, py = v;
        if (rot == 90) {
          px = H - 1 - v;
          py = u;
        } else if (rot == 180) {
          px = W - 1 - u;
          py = H - 1 - v;
        } else if (rot == 270) {
          px = v;
          py = W - 1 - u;
        }
        const INT32 bx = t.ox + x + px, by = t.oy + y + py;
        if (bx < t.cx0 || bx >= t.cx1 || by < t.cy0 || by >= t.cy1) continue;
        const INT32 a = opacity >= 255 ? cov[c] : (cov[c] * opacity + 255) >> 8;
        Plot(t, bx, by, rgb, a, ROP_COPY);
      }
    }
  }
  return true;
}

void EndFonts() {
  for (Font& f : gFonts) {
    if (f.used) FT_Done_Face(f.face);
    if (f.fallback != nullptr) FT_Done_Face(f.fallback);
    f = Font{};
  }
  if (gFt != nullptr) FT_Done_FreeType(gFt);
  gFt = nullptr;
}

}  // namespace grp

using namespace grp;

HFNT WmCreateFont(INT32 pixelHeight, WmFontStyle style) {
  if (pixelHeight < kMinPixels || pixelHeight > kMaxPixels || style < WM_FONT_REGULAR ||
      style > WM_FONT_MONO)
    return 0;
  for (HFNT h = 1; h <= WM_FONT_COUNT_MAX; ++h)
    if (gFonts[h].used && gFonts[h].pixels == pixelHeight && gFonts[h].style == style) return h;
  HFNT slot = 0;
  for (HFNT h = 1; h <= WM_FONT_COUNT_MAX && slot == 0; ++h)
    if (!gFonts[h].used) slot = h;
  if (slot == 0) {
    SysDebugPrintf(GRP_CODE, "WmCreateFont: the font table is full\n");
    return 0;
  }
  if (gFt == nullptr && FT_Init_FreeType(&gFt) != 0) {
    gFt = nullptr;
    return 0;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(gFt, kFontFiles[style], 0, &face) != 0) {
    SysDebugPrintf(GRP_CODE, "WmCreateFont: cannot read %s\n", kFontFiles[style]);
    return 0;
  }
  if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixelHeight) != 0) {
    FT_Done_Face(face);
    return 0;
  }
  Font& f = gFonts[slot];
  f.used = true;
  f.pixels = pixelHeight;
  f.style = style;
  f.face = face;
  f.ascent = Ceil26_6(face->size->metrics.ascender);
  f.descent = Ceil26_6(-face->size->metrics.descender);
  f.maxAdvance = Round26_6(face->size->metrics.max_advance);
  return slot;
}

HFNT WmGetDefaultFont() { return WmCreateFont(kDefaultPixels, WM_FONT_REGULAR); }

HFNT WmCreatePseudoFontEx(INT32 size, INT32) {
  // A pseudo font's size is its whole character cell; the face fills four
  // fifths of it, so that a line of cells fits where the cell size says.
  return WmCreateFont(size * 4 / 5, WM_FONT_MONO);
}

INT32 WmGetFontMaxHeight(HFNT hFont) {
  Font* f = FontOf(hFont);
  return f != nullptr ? f->ascent + f->descent : 0;
}

INT32 WmGetFontMaxWidth(HFNT hFont) {
  Font* f = FontOf(hFont);
  return f != nullptr ? f->maxAdvance : 0;
}

BOOL WmGetTextExtent(HFNT hFont, const MCHAR* text, INT32* pW, INT32* pH) {
  return Extent(hFont, text, -1, pW, pH) ? TRUE : FALSE;
}

BOOL WmGetTextExtentN(HFNT hFont, const MCHAR* text, INT32 count, INT32* pW, INT32* pH) {
  if (count < 0) return FALSE;
  return Extent(hFont, text, count, pW, pH) ? TRUE : FALSE;
}

BOOL WmGetGCTextExtent(HGC hGC, const MCHAR* text, INT32* pW, INT32* pH) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  return Extent(FontOfGc(gc), text, -1, pW, pH) ? TRUE : FALSE;
}

BOOL WmGetGCTextExtentN(HGC hGC, const MCHAR* text, INT32 count, INT32* pW, INT32* pH) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || count < 0) return FALSE;
  return Extent(FontOfGc(gc), text, count, pW, pH) ? TRUE : FALSE;
}

INT32 WmGetGCFontMaxHeight(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? WmGetFontMaxHeight(FontOfGc(gc)) : 0;
}

INT32 WmGetGCFontMaxWidth(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? WmGetFontMaxWidth(FontOfGc(gc)) : 0;
}

INT32 WmGetCharCountInWidthN(HFNT hFont, const MCHAR* text, INT32 count, INT32 width,
                             INT32* pWidth) {
  if (pWidth != nullptr) *pWidth = 0;
  Font* f = FontOf(hFont);
  if (f == nullptr || text == nullptr || count < 0) return 0;
  const INT32 n = Length(text, count);
  INT32 w = 0;
  INT32 i = 0;
  for (; i < n; ++i) {
    const INT32 a = Advance(f, text[i]);
    if (w + a > width) break;
    w += a;
  }
  if (pWidth != nullptr) *pWidth = w;
  return i;
}

BOOL WmDrawText(HGC hGC, INT32 x, INT32 y, const MCHAR* text) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  return DrawRun(gc, x, y, text, -1, Expand565(gc->attrib.fgColor)) ? TRUE : FALSE;
}

BOOL WmDrawTextN(HGC hGC, INT32 x, INT32 y, const MCHAR* text, INT32 count) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || count < 0) return FALSE;
  return DrawRun(gc, x, y, text, count, Expand565(gc->attrib.fgColor)) ? TRUE : FALSE;
}

BOOL WmDrawOutlineText(HGC hGC, INT32 x, INT32 y, const MCHAR* text, COLOR outlineColor) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  const UINT32 outline = Expand565(outlineColor);
  for (INT32 dy = -1; dy <= 1; ++dy)
    for (INT32 dx = -1; dx <= 1; ++dx)
      if ((dx != 0 || dy != 0) && !DrawRun(gc, x + dx, y + dy, text, -1, outline)) return FALSE;
  return DrawRun(gc, x, y, text, -1, Expand565(gc->attrib.fgColor)) ? TRUE : FALSE;
}

BOOL WmSetTextRotate(HGC hGC, INT32 degree) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || (degree != 0 && degree != 90 && degree != 180 && degree != 270))
    return FALSE;
  gc->textRotation = degree;
  return TRUE;
}

INT32 WmGetTextRotate(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? gc->textRotation : 0;
}
