// One layout-and-draw pass of the general list view over two-line items,
// as many as its 300-pixel client area holds with each line box as tall as
// the list's font, on the booted widget library: the view lays the list
// out, creates its window context, clears the background and draws every
// item's two text lines with the list's font and its division line, then
// updates the scroll bar. Each item keeps its two text objects between
// passes, as the library's own list items do. Also the pass followed by the
// show that puts the list on the panel. A second row draws one of the
// phone's list screens as the phone builds them: the message inbox (the
// main window with its title, indicator bar and soft keys over a widget
// list of one-line 40-pixel rows, the rows cut short by the list where they
// do not fit), a pass being the list window's draw.
//
// Beside it in the same run, the peer: FreeType's cache subsystem (its
// character-map and small-bitmap caches, from the same font file at the
// same pixel size with the graphics core's load flags) drawing the very
// same lines into an RGB565 surface of the list's size: each pass clears
// the surface to the list's background and blends every glyph's coverage
// in the text colour at the place the list view draws it, clipped to its
// line, with the core's 8-bit blend. Both sides keep the glyphs they have
// rendered. Before the run the peer's pixels are compared with ours, line by
// line: each line as our pass leaves it must equal the peer's glyphs
// blended into the pixels our pass had there before the line was drawn, or
// the program stops (the division lines and the scroll bar are ours only).
// For the inbox the peer starts from the list as our pass draws it with
// blank rows and blends each row's line in the font and colour of the
// row's text object; before the run each line's place, its characters as
// drawn (whole, or cut short to a part and the mark) and its clip are found
// as the ones that give our row exactly, and then the peer's whole list
// must equal ours.
// After the run the pass is printed against the 16.7 ms frame budget of 60
// frames a second and both glyph rates side by side.
//
// The platform is booted as the widget tests boot it (the widget test rig);
// the whole benchmark run happens on its "Orvel" task.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "CWsListView.h"
#include "CWsMain.h"
#include "WmGrpInterfaceCIF.h"
#include "WsListExCIF.h"
#include "WsMainCIF.h"
#include "WsTestRig.h"
#include "graphics/WmTextObj.h"

namespace {

constexpr int kClientHeight = 300;
int gLineHeight = 0;  // the list font's line box
int gItems = 0;       // the items the client area holds
constexpr double kFrameBudgetNs = 1e9 / 60.0;
constexpr COLOR kTextColour = 0xFFFF;
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string Line1(int i) { return "Contact " + std::to_string(i); }
std::string Line2(int i) { return "+82 10 5550 " + std::to_string(1000 + i * 37); }

std::vector<MCHAR> Wide(const std::string& s) {
  std::vector<MCHAR> out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

// One text line as the pass draws it: its characters and its rectangle in
// the list's window context; for the check, its pixels before and after.
struct DrawnLine {
  std::vector<MCHAR> text;
  WmRect rc;
  std::vector<COLOR> before, after;
  int font = 0;  // the peer's font (gPeerFonts)
  COLOR colour = kTextColour;
};
bool gRecord = false;           // the next pass records its lines
std::vector<DrawnLine> gLines;  // the lines of the recorded pass

// The pixels of rc in the context, row after row; empty when part of it is
// not in the context.
std::vector<COLOR> Capture(HGC hGC, const WmRect& rc) {
  std::vector<COLOR> px;
  WmBitmap* b = WmCaptureBitmapEx(hGC, rc.x, rc.y, rc.w, rc.h);
  if (b == nullptr) return px;
  if (b->rectW == rc.w && b->rectH == rc.h && b->bitsPerPixel == 16) {
    const COLOR* bits = static_cast<const COLOR*>(b->pBits);
    px.assign(bits, bits + (size_t)rc.w * rc.h);
  }
  _WmFreeBitmap(b);
  return px;
}

// A two-line item: each line is a text object in the list's font, made at
// the first draw and kept, drawn into a line box as tall as the font.
class TwoLineItem : public CWsListItemInterface {
 public:
  explicit TwoLineItem(int i) : m_line{Wide(Line1(i)), Wide(Line2(i))} {}
  TwoLineItem(const TwoLineItem& o) : m_line{o.m_line[0], o.m_line[1]} {}
  TwoLineItem& operator=(const TwoLineItem&) = delete;
  ~TwoLineItem() override {
    for (HTEXT h : m_text)
      if (h != -1) WmTextDestroy(h);
  }
  CWsListItemInterface* Clone() override { return new TwoLineItem(*this); }
  BOOL DrawItem(CWsListCtrl* pList, HGC hGC, WmRect& rc, WsListItemState, int) override {
    rc.h = 2 * gLineHeight;
    for (int i = 0; i < 2; i++) {
      if (m_text[i] == -1) {
        m_text[i] = WmTextCreate(m_line[i].data(), -1, WM_SRC_DYNAMIC);
        if (m_text[i] == -1) return FALSE;
        WmTextSetFont(m_text[i], pList->GetFont());
        WmTextSetFontFgColor(m_text[i], kTextColour);
      }
      const WmRect line{rc.x + 4, rc.y + i * gLineHeight, rc.w - 8, gLineHeight};
      DrawnLine* d = nullptr;
      if (gRecord) {
        gLines.push_back(DrawnLine{m_line[i], line, Capture(hGC, line), {}});
        d = &gLines.back();
      }
      WmTextDisplay(hGC, line.x, line.y, line.w, line.h, m_text[i]);
      if (d != nullptr) d->after = Capture(hGC, line);
    }
    return TRUE;
  }
  int GetItemHeight() override { return 2 * gLineHeight; }
  BOOL SetCheckState(WsListExCheckStyle) override { return TRUE; }
  BOOL EnableItem(BOOL) override { return TRUE; }
  BOOL SetDisplayState(BOOL) override { return TRUE; }
  BOOL SetFocusableState(BOOL) override { return TRUE; }
  WsListExCheckStyle GetCheckState() override { return LISTEX_CHECK_OFF; }
  BOOL IsEnabled() override { return TRUE; }
  BOOL IsDisplayable() override { return TRUE; }
  BOOL IsFocusable() override { return TRUE; }
  BOOL SetAppInfo(void*) override { return TRUE; }
  void* GetAppInfo() override { return nullptr; }
  BOOL DeleteBitmapCache() override { return TRUE; }

 private:
  std::vector<MCHAR> m_line[2];
  HTEXT m_text[2] = {-1, -1};
};

CWsListCtrl* gList = nullptr;
CWsListView* gView = nullptr;
FT_Library gFt = nullptr;
std::vector<MCHAR> gGlyphs;  // every character the pass draws, in order
int gFontPixels = 0;

void BM_ListPass(benchmark::State& state) {
  for (auto _ : state) {
    gView->SetStartItem2Draw(0);
    if (!gView->Draw() || gView->GetMaxItemCountInClientRect() != gItems)
      state.SkipWithError("the pass did not draw every item");
  }
  state.counters["glyphs_per_s"] = benchmark::Counter(
      double(state.iterations()) * double(gGlyphs.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListPass)->UseRealTime();

void BM_ListPassAndShow(benchmark::State& state) {
  // The list reaches past its main window's client area, so the window
  // core counts it as not visible: its screen rectangle is shown instead.
  const WmRect& a = gList->GetAbsRect();
  for (auto _ : state) {
    gView->SetStartItem2Draw(0);
    if (!gView->Draw() || !WmShowScreenRectArea(SCREEN_0, a.x, a.y, a.w, a.h))
      state.SkipWithError("pass failed");
  }
}
BENCHMARK(BM_ListPassAndShow)->UseRealTime();

// ---- The peer: FreeType's cache subsystem into an RGB565 surface ----------

FTC_Manager gFtcManager = nullptr;
FTC_CMapCache gFtcCmaps = nullptr;
FTC_SBitCache gFtcBits = nullptr;
// A font of the peer: its face and size, and the pixels above the baseline
// as the core rounds them.
struct PeerFont {
  FTC_ImageTypeRec type;
  int ascent;
};
std::vector<PeerFont> gPeerFonts;

// Face 1 is the regular face, 2 the bold one (the core's two proportional styles).
FT_Error OpenFace(FTC_FaceID id, FT_Library lib, FT_Pointer, FT_Face* face) {
  return FT_New_Face(lib, (FTC_FaceID)2 == id ? kBoldFontFile : kFontFile, 0, face);
}

// The peer's font of a pixel size and face, added on its first use; -1
// when FreeType cannot size it.
int PeerFontOf(int pixels, int faceId) {
  for (size_t i = 0; i < gPeerFonts.size(); ++i)
    if ((int)gPeerFonts[i].type.height == pixels &&
        gPeerFonts[i].type.face_id == (FTC_FaceID)(intptr_t)faceId)
      return (int)i;
  PeerFont f;
  f.type.face_id = (FTC_FaceID)(intptr_t)faceId;
  f.type.width = 0;
  f.type.height = (FT_UInt)pixels;
  f.type.flags = FT_LOAD_RENDER | FT_LOAD_NO_HINTING | FT_LOAD_TARGET_NORMAL;
  FTC_ScalerRec scaler{f.type.face_id, 0, (FT_UInt)pixels, 1, 0, 0};
  FT_Size size = nullptr;
  if (FTC_Manager_LookupSize(gFtcManager, &scaler, &size) != 0) return -1;
  f.ascent = (int)((size->metrics.ascender + 63) >> 6);
  gPeerFonts.push_back(f);
  return (int)gPeerFonts.size() - 1;
}

// d blended towards s at a (0..255), at 8-bit precision: the core's blend,
// written out here rather than taken from the core, so that the pixels
// compared before the timing check the core's blend instead of agreeing
// with it by construction.
inline COLOR Blend(COLOR d, COLOR s, int a) {
  if (a >= 255) return s;
  const int sr = (s >> 11) << 3, sg = ((s >> 5) & 0x3F) << 2, sb = (s & 0x1F) << 3;
  const int dr = (d >> 11) << 3, dg = ((d >> 5) & 0x3F) << 2, db = (d & 0x1F) << 3;
  const int r = (dr * (255 - a) + sr * a + 255) >> 8;
  const int g = (dg * (255 - a) + sg * a + 255) >> 8;
  const int b = (db * (255 - a) + sb * a + 255) >> 8;
  return (COLOR)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Draws a line's glyphs into px (stride pixels a row), its rectangle's
// top-left at (ox, oy) of px and everything clipped to the rectangle:
// left-aligned, the baseline an ascent below the top, pens at whole pixels.
bool PeerLine(const DrawnLine& line, COLOR* px, int stride, int ox, int oy) {
  PeerFont& font = gPeerFonts[line.font];
  int pen = 0;
  for (MCHAR ch : line.text) {
    if (ch == 0) break;
    const FT_UInt glyph = FTC_CMapCache_Lookup(gFtcCmaps, font.type.face_id, -1, ch);
    FTC_SBit b = nullptr;
    if (glyph == 0 || FTC_SBitCache_Lookup(gFtcBits, &font.type, glyph, &b, nullptr) != 0)
      return false;
    const int gx = pen + b->left, gy = font.ascent - b->top;
    const int c0 = std::max(0, -gx), c1 = std::min<int>(b->width, line.rc.w - gx);
    const int r0 = std::max(0, -gy), r1 = std::min<int>(b->height, line.rc.h - gy);
    for (int r = r0; r < r1; ++r) {
      const FT_Byte* cov = b->buffer + (ptrdiff_t)r * b->pitch;
      COLOR* row = px + (ptrdiff_t)(oy + gy + r) * stride + ox + gx;
      for (int c = c0; c < c1; ++c)
        if (cov[c] != 0) row[c] = Blend(row[c], line.colour, cov[c]);
    }
    pen += b->xadvance;
  }
  return true;
}

// The surface of the list's size, and the background the pass clears to.
std::vector<COLOR> gSurface;
int gSurfaceW = 0, gSurfaceH = 0;
COLOR gBackground = 0;

bool PeerPass() {
  std::fill(gSurface.begin(), gSurface.end(), gBackground);
  for (const DrawnLine& l : gLines)
    if (!PeerLine(l, gSurface.data(), gSurfaceW, l.rc.x, l.rc.y)) return false;
  return true;
}

void BM_FreeTypeCacheSameLines(benchmark::State& state) {
  for (auto _ : state) {
    if (!PeerPass()) state.SkipWithError("FreeType failed");
    benchmark::DoNotOptimize(gSurface.data());
  }
  state.counters["glyphs_per_s"] = benchmark::Counter(
      double(state.iterations()) * double(gGlyphs.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FreeTypeCacheSameLines)->UseRealTime();

// Records one pass of ours and sets the peer up on its lines; true when
// every line of ours equals the peer's glyphs blended into what our pass
// had there before.
bool PeerMatchesOurs() {
  gRecord = true;
  gLines.clear();
  gView->SetStartItem2Draw(0);
  const bool passed = gView->Draw();
  gRecord = false;
  if (!passed || gLines.size() != 2 * (size_t)gItems) return false;
  if (FTC_Manager_New(gFt, 2, 4, 0, OpenFace, nullptr, &gFtcManager) != 0 ||
      FTC_CMapCache_New(gFtcManager, &gFtcCmaps) != 0 ||
      FTC_SBitCache_New(gFtcManager, &gFtcBits) != 0 || PeerFontOf(gFontPixels, 1) != 0)
    return false;
  size_t differ = 0, pixels = 0, drawn = 0;
  for (const DrawnLine& l : gLines) {
    if (l.before.empty() || l.after.size() != l.before.size()) return false;
    std::vector<COLOR> peer = l.before;
    if (!PeerLine(l, peer.data(), l.rc.w, 0, 0)) return false;
    for (size_t i = 0; i < peer.size(); ++i) {
      differ += peer[i] != l.after[i];
      drawn += l.before[i] != l.after[i];
    }
    pixels += peer.size();
    gSurfaceW = std::max(gSurfaceW, l.rc.x + l.rc.w);
    gSurfaceH = std::max(gSurfaceH, l.rc.y + l.rc.h);
  }
  gBackground = gLines[0].before[0];
  gSurface.assign((size_t)gSurfaceW * gSurfaceH, gBackground);
  std::printf(
      "text lines, ours against FreeType's cache: %zu of %zu pixels differ (%zu drawn by the "
      "text)\n",
      differ, pixels, drawn);
  return differ == 0 && drawn > 0;
}

// ---- The phone's list screen: a full message inbox -------------------------
// Built as the phone's list screens are: the main window with its title,
// indicator bar and two soft keys, and a widget list of six one-line rows
// 40 pixels high, the text white and the focused row's yellow; each row a
// message as the inbox shows it ("* " when unread, the sender, ": " and the
// text, cut to 22 characters with an ellipsis). A pass draws the list.
constexpr int kInboxRows = 6, kInboxRowHeight = 40;
constexpr size_t kInboxRowChars = 22;
HWIN gInboxList = -1;
int gInboxW = 0, gInboxH = 0;        // the list's size
std::vector<COLOR> gInboxBlank;      // the list as a pass leaves it with blank rows
std::vector<DrawnLine> gInboxLines;  // rectangles in the list
std::vector<COLOR> gInboxSurface;    // the peer's
size_t gInboxGlyphs = 0;
int gInboxShown = 0;  // rows in sight

std::vector<MCHAR> InboxRow(int i) {
  static const char* const kTexts[] = {
      "Kept the table for eight",      "On my way, ten minutes", "Call me back",
      "Photos from Saturday attached", "Your code is 482913",    "See you at the station"};
  std::string row = i < 2 ? "* " : "";
  row += "+4477009001" + std::to_string(23 + i) + ": " + kTexts[i];
  std::vector<MCHAR> out(row.begin(), row.end());
  if (out.size() > kInboxRowChars) {
    out.resize(kInboxRowChars - 1);
    out.push_back(0x2026);
  }
  out.push_back(0);
  return out;
}

bool FillInbox(bool blank) {
  WsDeleteListExAllItem(gInboxList);
  for (int i = 0; i < kInboxRows; i++) {
    std::vector<MCHAR> row = blank ? std::vector<MCHAR>{0x20, 0} : InboxRow(i);
    MCHAR* texts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    texts[0][0] = row.data();
    if (!WsAddListExItem(gInboxList, texts, nullptr, nullptr, 1, i)) return false;
  }
  WsSetListExFocusItem(gInboxList, 1, 0);
  return wstest::Mgr()->_DrawWindow(gInboxList, TRUE, __FILE__, __LINE__) != FALSE;
}

std::vector<COLOR> InboxPixels() {
  const HGC g = WmCreateWindowGC(gInboxList);
  std::vector<COLOR> px = Capture(g, WmRect{0, 0, gInboxW, gInboxH});
  WmDeleteGC(g);
  return px;
}

// The text object that holds the characters, -1 when none does.
HTEXT TextHolding(const std::vector<MCHAR>& text) {
  for (HTEXT h = 1; h <= WM_TEXT_COUNT_MAX; h++) {
    if (!WmTextIsValid(h)) continue;
    const MCHAR* s = WmTextGetString(h);
    if (std::equal(text.begin(), text.end(), s, s + WmTextGetLength(h) + 1)) return h;
  }
  return -1;
}

// The peer's font of a core font: the size and style the core opened it at.
int PeerFontOfCore(HFNT hFont) {
  if (WmGetFontMaxHeight(hFont) <= 0) hFont = WmGetDefaultFont();
  for (int style : {WM_FONT_REGULAR, WM_FONT_BOLD})
    for (int px = 6; px <= 40; px++)
      if (WmCreateFont(px, (WmFontStyle)style) == hFont)
        return PeerFontOf(px, style == WM_FONT_BOLD ? 2 : 1);
  return -1;
}

bool InboxPeerPass() {
  gInboxSurface = gInboxBlank;
  for (const DrawnLine& l : gInboxLines)
    if (!PeerLine(l, gInboxSurface.data(), gInboxW, l.rc.x, l.rc.y)) return false;
  return true;
}

// Builds the screen, draws it with blank rows and with the messages, and
// finds each row's line: the place in its row where the peer's glyphs, in
// the font and colour of the row's text object, blended into the blank
// row give our row; then the peer's whole list must equal ours.
bool InboxMatchesOurs() {
  const HWIN main =
      WsCreateMain(0, 0, 240, 320, MAIN_STYLE_TITLE | MAIN_STYLE_INDICATOR | MAIN_STYLE_SOFTKEY,
                   SCREEN_0, nullptr);
  if (main == -1) return false;
  std::vector<MCHAR> title = Wide("Messages"), select = Wide("Select"), back = Wide("Back");
  WsSetMainTitleText(main, title.data());
  WsReshapeMainSoftkey(
      main, (WsNSoftKeyEnable)(MAIN_SOFTKEY_BUTTON1_VISIBLE | MAIN_SOFTKEY_BUTTON2_VISIBLE));
  WsSetMainSoftKeyText(main, MAIN_SOFTKEY_BUTTON1, select.data());
  WsSetMainSoftKeyText(main, MAIN_SOFTKEY_BUTTON2, back.data());
  const VEZU::CWmWindow* w = wstest::Mgr()->GetWindow(main);
  if (w == nullptr) return false;
  const WmRect c = w->GetClientRect();
  gInboxList = WsCreateListEx(main, 0, kInboxRows, 0, 0, c.w, c.h, nullptr);
  if (gInboxList == -1) return false;
  gInboxW = c.w;
  gInboxH = c.h;
  int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  widths[0][0] = c.w;
  WsSetListExDefaultItemForm(gInboxList, 1, kInboxRowHeight, 1, 0, 0, widths);
  COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN], focused[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  for (int l = 0; l < MAX_LISTEX_LINE; ++l)
    for (int k = 0; k < MAX_LISTEX_COLUMN; ++k) {
      normal[l][k] = 0xFFFF;
      focused[l][k] = 0xFFE0;
    }
  WsSetListExDefaultColumnForm(gInboxList, nullptr, normal, focused);
  WsSetListExDefaultLineHeight(gInboxList, kInboxRowHeight);
  wstest::Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  wstest::Mgr()->ShowWindow(main);
  wstest::Mgr()->_SetFocusWindow(gInboxList, __FILE__, __LINE__);
  if (!FillInbox(true)) return false;
  gInboxBlank = InboxPixels();
  if (!FillInbox(false)) return false;
  const std::vector<COLOR> ours = InboxPixels();
  if (gInboxBlank.size() != (size_t)gInboxW * gInboxH || ours.size() != gInboxBlank.size())
    return false;
  // The rows the list shows whole (the one below them is out of sight).
  gInboxShown = std::min(kInboxRows, gInboxH / kInboxRowHeight);
  for (int i = 0; i < gInboxShown; i++) {
    const std::vector<MCHAR> text = InboxRow(i);
    const HTEXT h = TextHolding(text);
    DrawnLine line{text, {}, {}, {}, -1, 0};
    if (h == -1 || !WmTextGetFontFgColor(h, 0, &line.colour)) return false;
    line.font = PeerFontOfCore(WmTextGetFont(h));
    if (line.font < 0) return false;
    const int lineH = WmGetFontMaxHeight(WmTextGetFont(h)) > 0
                          ? WmGetFontMaxHeight(WmTextGetFont(h))
                          : WmGetFontMaxHeight(WmGetDefaultFont());
    const int top = i * kInboxRowHeight;
    const size_t from = (size_t)top * gInboxW, n = (size_t)kInboxRowHeight * gInboxW;
    const std::vector<COLOR> blank(gInboxBlank.begin() + from, gInboxBlank.begin() + from + n);
    const std::vector<COLOR> want(ours.begin() + from, ours.begin() + from + n);
    // The row's characters as drawn: whole, or cut short to the first keep
    // and the mark.
    bool found = false;
    auto Cut = [&](size_t keep) {
      line.text.assign(text.begin(), text.begin() + keep);
      if (keep < text.size() - 1) line.text.push_back(WM_TEXT_SHORT_MARK);
      line.text.push_back(0);
    };
    size_t bestD = SIZE_MAX;  // the nearest place, for the clip below
    int bestX = 0, bestY = 0;
    for (size_t keep = text.size() - 1; keep > 0 && !found; keep--) {
      Cut(keep);
      for (int dy = 0; dy + lineH <= kInboxRowHeight && !found; dy++)
        for (int dx = 0; dx < 60 && !found; dx++) {
          line.rc = WmRect{dx, top + dy, gInboxW - dx, lineH};
          std::vector<COLOR> peer = blank;
          if (!PeerLine(line, peer.data(), gInboxW, dx, dy)) return false;
          found = peer == want && peer != blank;
          size_t d = 0;
          for (size_t q = 0; q < peer.size(); q++) d += peer[q] != want[q];
          if (d < bestD) {
            bestD = d;
            bestX = dx;
            bestY = dy;
          }
        }
    }
    // A line whose end reaches past its cell is clipped where the cell
    // ends: at the nearest place, each cut with each clip.
    for (size_t keep = text.size() - 1; keep > 0 && !found; keep--) {
      Cut(keep);
      for (int w = gInboxW - bestX - 1; w > gInboxW - bestX - 40 && !found; w--) {
        line.rc = WmRect{bestX, top + bestY, w, lineH};
        std::vector<COLOR> peer = blank;
        if (!PeerLine(line, peer.data(), gInboxW, bestX, bestY)) return false;
        found = peer == want && peer != blank;
      }
    }
    if (!found) {
      std::fprintf(stderr, "inbox row %d: no place of the peer's line gives our row\n", i);
      return false;
    }
    gInboxGlyphs += line.text.size() - 1;
    gInboxLines.push_back(line);
  }
  if (!InboxPeerPass()) return false;
  size_t differ = 0, drawn = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    differ += gInboxSurface[i] != ours[i];
    drawn += gInboxBlank[i] != ours[i];
  }
  std::printf(
      "inbox list, ours against FreeType's cache: %zu of %zu pixels differ (%zu drawn by "
      "the text)\n",
      differ, ours.size(), drawn);
  return differ == 0 && drawn > 0;
}

void BM_InboxPass(benchmark::State& state) {
  for (auto _ : state)
    if (!wstest::Mgr()->_DrawWindow(gInboxList, TRUE, __FILE__, __LINE__))
      state.SkipWithError("the inbox list did not draw");
  state.counters["glyphs_per_s"] = benchmark::Counter(
      double(state.iterations()) * double(gInboxGlyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InboxPass)->UseRealTime();

void BM_FreeTypeCacheInboxLines(benchmark::State& state) {
  for (auto _ : state) {
    if (!InboxPeerPass()) state.SkipWithError("FreeType failed");
    benchmark::DoNotOptimize(gInboxSurface.data());
  }
  state.counters["glyphs_per_s"] = benchmark::Counter(
      double(state.iterations()) * double(gInboxGlyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FreeTypeCacheInboxLines)->UseRealTime();

void PrintFigures(const FigureReporter& r) {
  const double pass = r.Ns("BM_ListPass"), show = r.Ns("BM_ListPassAndShow"),
               ft = r.Ns("BM_FreeTypeCacheSameLines");
  if (pass <= 0 || ft <= 0) return;
  const double n = double(gGlyphs.size());
  std::printf("\nlist view pass, %d two-line items (%zu glyphs, %d px font, %d px lines):\n",
              gItems, gGlyphs.size(), gFontPixels, gLineHeight);
  std::printf("  layout and draw:            %8.1f us  (%.1f %% of the 16.7 ms frame budget)\n",
              pass / 1e3, 100.0 * pass / kFrameBudgetNs);
  if (show > 0)
    std::printf("  layout, draw and show:      %8.1f us  (%.1f %% of the frame budget)\n",
                show / 1e3, 100.0 * show / kFrameBudgetNs);
  std::printf("  FreeType cache, same lines: %8.1f us\n", ft / 1e3);
  std::printf(
      "  glyph rate: pass %.0f glyphs/s, FreeType %.0f glyphs/s (pass / FreeType time "
      "%.2f)\n",
      n * 1e9 / pass, n * 1e9 / ft, pass / ft);
  const double inbox = r.Ns("BM_InboxPass"), inboxFt = r.Ns("BM_FreeTypeCacheInboxLines");
  if (inbox > 0 && inboxFt > 0) {
    std::printf("\nmessage inbox list, %d rows in sight (%zu glyphs drawn):\n", gInboxShown,
                gInboxGlyphs);
    std::printf("  draw:                       %8.1f us  (%.1f %% of the frame budget)\n",
                inbox / 1e3, 100.0 * inbox / kFrameBudgetNs);
    std::printf("  FreeType cache, same lines: %8.1f us  (pass / FreeType time %.2f)\n",
                inboxFt / 1e3, inbox / inboxFt);
  }
}

FigureReporter* gReporter = nullptr;
bool gRan = false;

void Body() {
  CWsLibSetDefaultlValue();
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return;
  wstest::Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  wstest::Mgr()->ShowWindow(m->GetHandle());
  gList = CWsListCtrl::Create(m->GetHandle(), LISTEX_STYLE_NOFOCUS, 0, 10, 240, kClientHeight + 2,
                              nullptr);
  if (gList == nullptr) return;
  // The pixel size of the list's font: the core hands out one handle per size.
  const HFNT hFont = gList->GetFont();
  for (int px = 6; px <= 40 && gFontPixels == 0; px++)
    if (WmCreateFont(px, WM_FONT_REGULAR) == hFont) gFontPixels = px;
  if (gFontPixels == 0 || FT_Init_FreeType(&gFt) != 0) {
    std::fprintf(stderr, "no FreeType for the list font\n");
    return;
  }
  gLineHeight = WmGetFontMaxHeight(hFont);
  gItems = kClientHeight / (2 * gLineHeight);
  gView = new CWsListView(gList);
  gList->RegisterView(gView);
  for (int i = 0; i < gItems; i++) {
    TwoLineItem item(i);
    gList->AddItem(&item);
    for (const std::string& s : {Line1(i), Line2(i)})
      for (char c : s) gGlyphs.push_back((MCHAR)c);
  }
  if (!PeerMatchesOurs()) {
    std::fprintf(stderr, "the peer's lines differ from ours\n");
    return;
  }
  if (!InboxMatchesOurs()) {
    std::fprintf(stderr, "the peer's inbox lines differ from ours\n");
    return;
  }
  benchmark::RunSpecifiedBenchmarks(gReporter);
  gRan = true;
  FTC_Manager_Done(gFtcManager);
  gList->RegisterView(nullptr);
  delete gView;
  FT_Done_FreeType(gFt);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FigureReporter reporter;
  gReporter = &reporter;
  const KnStopReason stop = wstest::RunWidgetRig(Body);
  if (!gRan) {
    std::fprintf(stderr, "the list benchmark did not run (stop %d)\n", (int)stop);
    return 1;
  }
  PrintFigures(reporter);
  benchmark::Shutdown();
  return 0;
}
