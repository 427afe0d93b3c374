// Text objects of the graphics core (WmTextObj.h): the table of text
// objects, their embedded objects, line layout over the font advances,
// cut-short, slide and scroll state, the line, range and cursor queries,
// and display into a GC.
//
// A text record lives on the platform heap (recorded with its creator's
// file and line); its text, per-character object slots and lines are kept
// in standard containers inside it. Layout is measured again lazily: every
// change marks the record, and the next call that needs lines lays it out
// for the width of its place (its rectangle, else the last display
// rectangle); the glyphs of each line are kept with the layout, and plain
// characters in one font and colour are drawn as one run.
//
// Relies on the core's fonts and pixel drawing (GrpInternal.h) and the
// memory manager.
#include "graphics/WmTextObj.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "GrpInternal.h"
#include "MemMgr.h"

// Lives on the platform heap: NewCObj builds it there with placement new and FreeCObj takes it
// down again. Once WmTextInsertObject has put it into a text, that text owns and frees it.
struct WmCObject {
  INT32 type;
  std::vector<MCHAR> text;  // a text object's characters, terminated
  // A hidden object keeps its character position in the text but measures 0 pixels and draws
  // nothing of its own.
  bool hidden;
  // Stored and handed back; neither layout nor drawing reads it.
  bool focused;
};

namespace grp {

namespace {

// Lines follow each other without gaps: one starts where the one before it ended, and together
// they cover the whole text. "AB", a line feed and "C" give start 0, len 3 and then start 3, len
// 1. The last line may have len 0.
struct Line {
  INT32 start;
  INT32 len;    // characters, a closing line feed included
  INT32 width;  // pixels of what is drawn (hidden trailing spaces and line feeds excluded)
  INT32 x;      // left edge of the line's free span (subtracted rectangles)
  INT32 avail;  // width of that span
};

// One character or run of what a line draws.
struct Glyph {
  MCHAR ch;  // 0 for an object drawn as nothing
  const WmCObject* obj;
  INT32 index;  // character index in the text, -1 for the mark
  // Measured when the glyph is made; DrawGlyphs moves its pen by this value, so the drawn
  // positions agree with the layout.
  INT32 width;
};

// objAt, fgAt, fontAt and modeAt hold Len(t) entries, one fewer than text with its terminator.
// Code that adds or removes characters has to change all five together. The layout keeps no
// colours, modes or alignment, so the setters of those need not mark the record dirty.
struct TextRec {
  std::vector<MCHAR> text;        // terminated
  std::vector<WmCObject*> objAt;  // per character, NULL when not an object
  std::vector<COLOR> fgAt;        // per character foreground colour
  std::vector<HFNT> fontAt;       // per character font, 0: the text's font
  std::vector<INT8> modeAt;       // per character font mode, -1: the text's mode
  INT32 srcType = WM_SRC_UNKNOW;
  WmRect rect{0, 0, 0, 0};
  HFNT hFont = 0;
  COLOR fg = 0, bg = 0, outline = 0;  // fg: of the whole text and of new characters
  INT32 fontMode = WM_FONT_MODE_NORMAL;
  INT32 align = WM_ALIGN_LEFT | WM_ALIGN_TOP;
  INT32 wrap = WM_WRAP_NONE;
  INT32 action = WM_ACTION_NONE;
  bool hideRear = false;
  INT32 cur = 0;
  // WmTextSetRange keeps the pair inside the text, and SetText clears it. A length of 0 means
  // there is no range, whatever the start is.
  INT32 rangeStart = 0, rangeLen = 0;
  bool block = false, hcursor = false;
  bool disguise = false;
  HFNT disguiseFont = 0;
  COLOR disguiseFg = 0;
  bool disguiseFgSet = false;
  // Layout.
  bool dirty = true;
  // The width and font the present lines were made for. Layout compares them with the current
  // ones, so a new place width is noticed even when dirty is false.
  INT32 layoutWidth = -1;
  HFNT layoutFont = 0;
  std::vector<Line> lines;
  // The glyphs of each line as the layout left it (an empty list until the
  // line is first drawn): a text drawn again unchanged is not measured again.
  std::vector<std::vector<Glyph>> lineGlyphs;
  std::vector<WmRect> subtracted;  // areas the lines flow around (text coordinates)
  INT32 lineH = 0;
  INT32 scrollY = 0;
  // Slide.
  INT32 slideStep = WM_TEXT_SLIDE_STEP;
  // Pixels the text has moved left, or up for WM_ACTION_SLIDE_UP. DisplayStep moves it on and
  // Display subtracts it from the drawing position.
  INT32 slidePos = 0;
  INT32 slideDir = 1;
  // False until the text has been displayed since the last slide reset. It keeps the first display
  // at the start position instead of one step further.
  bool shown = false;
  // All zero until the first display. A text without a rectangle of its own therefore has width 0
  // until then and is laid out unwrapped.
  WmRect lastRect{0, 0, 0, 0};
};

// Slot 0 stays empty, so 0 is not a valid handle.
TextRec* gTexts[WM_TEXT_COUNT_MAX + 1];  // handles 1..WM_TEXT_COUNT_MAX
// NewText copies these into the record it makes; changing them affects later texts and leaves
// existing ones alone.
WmTextSysDefaults gDefaults = {0x0000, 0xFFFF, 0xFFFF, 0, WM_FONT_MODE_NORMAL};

// The range check comes before the table access, so 0, negative handles and the -1 of a failed
// creation give nullptr, as an empty slot does.
TextRec* Rec(HTEXT h) { return h >= 1 && h <= WM_TEXT_COUNT_MAX ? gTexts[h] : nullptr; }

// The terminator is not counted. A record fresh from NewText has no terminator yet and would give
// -1, which is why its creators call SetText before anything else.
INT32 Len(const TextRec* t) { return (INT32)t->text.size() - 1; }

bool IsBreak(MCHAR c) { return c == 0x000A || c == WM_TEXT_LINE_FEED; }

// The disguise font takes over only when the flag is on and a font has been set; with the flag
// alone the text keeps its own font.
HFNT DrawFont(const TextRec* t) {
  return ResolveFont(t->disguise && t->disguiseFont != 0 ? t->disguiseFont : t->hFont);
}

// A negative length copies up to the terminating zero; otherwise length is an upper limit. "ABCD"
// with length 2 gives "AB", and with length 9 it gives "ABCD".
WmCObject* NewCObj(INT32 type, const MCHAR* text, INT32 length) {
  void* mem = MemAllocTraceEx(HEAP_APP, sizeof(WmCObject), __FILE__, __LINE__);
  if (mem == nullptr) return nullptr;
  WmCObject* o = new (mem) WmCObject{type, {}, false, false};
  if (text != nullptr)
    for (INT32 i = 0; (length < 0 || i < length) && text[i] != 0; ++i) o->text.push_back(text[i]);
  // Added even when there is no text, so text.size() - 1 is a valid count for objects of other
  // types too.
  o->text.push_back(0);
  return o;
}

void FreeCObj(WmCObject* o) {
  if (o == nullptr) return;
  // The memory did not come from operator new, so the destructor has to be called by hand; without
  // it the vector's own buffer would be lost.
  o->~WmCObject();
  MemFree(o);
}

// The font character i is drawn in: its own font unless the disguise
// font covers the whole text, else f (the text's font).
HFNT FontAt(const TextRec* t, HFNT f, INT32 i) {
  // The index check lets the mark's -1 and the position just past the last character fall back to
  // the text's font.
  if (i < 0 || i >= (INT32)t->fontAt.size() || t->fontAt[i] == 0) return f;
  if (t->disguise && t->disguiseFont != 0) return f;
  return ResolveFont(t->fontAt[i]);
}

INT32 ModeAt(const TextRec* t, INT32 i) {
  // Indexes outside the text take the text's mode, as do characters holding -1.
  // WmTextGetFontModeAt relies on this for the end position.
  if (i < 0 || i >= (INT32)t->modeAt.size() || t->modeAt[i] < 0) return t->fontMode;
  return t->modeAt[i];
}

// Width of character i of the text (an embedded text object is its
// characters; other objects and line feeds take none).
INT32 CharW(const TextRec* t, HFNT f, INT32 i) {
  // An embedded text object is measured in the font of the character that holds its place, and
  // DrawGlyphs draws it in the same one.
  f = FontAt(t, f, i);
  const WmCObject* o = t->objAt[i];
  if (o != nullptr) {
    if (o->type != WM_OBJECT_TEXT || o->hidden) return 0;
    INT32 w = 0;
    // The k + 1 leaves out the terminator at the end of the object's text.
    for (size_t k = 0; k + 1 < o->text.size(); ++k) w += CharAdvance(f, o->text[k]);
    return w;
  }
  if (IsBreak(t->text[i])) return 0;
  return CharAdvance(f, t->text[i]);
}

INT32 Place(const TextRec* t, bool width) {
  // The text's own rectangle counts only when both sides are positive. With a width but no height,
  // both values come from the last display rectangle, so width and height belong to the same
  // place.
  if (t->rect.w > 0 && t->rect.h > 0) return width ? t->rect.w : t->rect.h;
  return width ? t->lastRect.w : t->lastRect.h;
}

// The drawn width of a line: trailing line feeds, and trailing spaces when
// they are hidden, take none.
INT32 LineWidth(const TextRec* t, HFNT f, INT32 s, INT32 e) {
  INT32 end = e;
  while (end > s && IsBreak(t->text[end - 1])) --end;
  // Runs after the line feeds are dropped, since a space before a closing feed is trailing as
  // well. "AB", two spaces and a feed at 10 pixels a character give 20 with hiding on and 40 with
  // it off. A character that holds an object ends the search.
  if (t->hideRear)
    while (end > s && t->text[end - 1] == 0x20 && t->objAt[end - 1] == nullptr) --end;
  INT32 w = 0;
  for (INT32 i = s; i < end; ++i) w += CharW(t, f, i);
  return w;
}

// The free span of line `line` across a text `width` wide: rectangles
// meeting the line's rows cut it from the side they are nearer to.
void FreeSpan(const TextRec* t, INT32 line, INT32 width, INT32* pX, INT32* pW) {
  INT32 x0 = 0, x1 = width;
  // Rows are counted from the top of the text, not of the display, so lineH must be final before
  // this is called, and scrolling does not change the result.
  const INT32 top = line * t->lineH, bottom = top + t->lineH;
  for (const WmRect& r : t->subtracted) {
    if (r.w <= 0 || r.h <= 0 || r.y >= bottom || r.y + r.h <= top) continue;
    // Nearness is measured against the span left by the rectangles before it, and a tie cuts from
    // the left. In a width of 100, a rectangle at x 0, 30 wide, compares 0 with 70 and leaves 30
    // to 100; one at x 70, 30 wide, compares 70 with 0 and leaves 0 to 70.
    if (r.x - x0 <= x1 - (r.x + r.w))
      x0 = std::max(x0, r.x + r.w);
    else
      x1 = std::min(x1, r.x);
  }
  *pX = x0;
  *pW = std::max(0, x1 - x0);
}

// Brings lines, lineH and scrollY up to date, and returns at once if nothing they depend on has
// changed. Callers can therefore ask freely before each use of the lines. A new layout drops the
// stored glyphs too.
void Layout(TextRec* t) {
  const INT32 fullWidth = Place(t, true);
  const HFNT f = DrawFont(t);
  if (!t->dirty && t->layoutWidth == fullWidth && t->layoutFont == f) return;
  t->dirty = false;
  t->layoutWidth = fullWidth;
  t->layoutFont = f;
  // Every line is as high as the tallest font the text uses.
  t->lineH = WmGetFontMaxHeight(f);
  // A character's own font can make all lines taller but not lower. FontAt returns f while a
  // disguise font covers the text, so hidden fonts do not add height then.
  for (INT32 i = 0; i < (INT32)t->fontAt.size(); ++i)
    if (t->fontAt[i] != 0) t->lineH = std::max(t->lineH, WmGetFontMaxHeight(FontAt(t, f, i)));
  t->lines.clear();
  t->lineGlyphs.clear();
  const INT32 n = Len(t);
  // With no known width there is nothing to wrap against, so lines break at line feeds alone.
  const bool wrap = t->wrap != WM_WRAP_NONE && fullWidth > 0;
  INT32 s = 0, w = 0, lineX = 0, width = fullWidth;
  FreeSpan(t, 0, fullWidth, &lineX, &width);
  // Ends the current line before character e and starts the next one there. The free span is
  // fetched again because the next line may meet other subtracted rectangles.
  auto close = [&](INT32 e) {
    t->lines.push_back(Line{s, e - s, LineWidth(t, f, s, e), lineX, width});
    s = e;
    w = 0;
    FreeSpan(t, (INT32)t->lines.size(), fullWidth, &lineX, &width);
  };
  // The loop has no step of its own: a branch either accepts character i or closes a line and
  // continues from the new start.
  for (INT32 i = 0; i < n;) {
    const MCHAR c = t->text[i];
    if (IsBreak(c) && t->objAt[i] == nullptr) {
      // The line feed belongs to the line it ends, so indexes stay continuous; LineWidth gives it
      // no pixels.
      close(i + 1);
      i = s;
      continue;
    }
    const INT32 cw = CharW(t, f, i);
    // The i > s test puts at least one character on a line even when it is wider than the span or
    // the span is 0. Without it such a character would close empty lines forever.
    if (wrap && i > s && w + cw > width) {
      if (t->wrap == WM_WRAP_WORDWRAP) {
        if (c == 0x20 && t->objAt[i] == nullptr) {
          // A space hangs at the end of the line it does not fit.
          close(i + 1);
          i = s;
          continue;
        }
        // Looks back for the last space on this line. With 10 pixel characters and a width of 50,
        // "AB CDE" overflows at E; the space at 2 is found, the line closes as "AB " and the word
        // is measured again from C.
        INT32 sp = i - 1;
        while (sp >= s && !(t->text[sp] == 0x20 && t->objAt[sp] == nullptr)) --sp;
        if (sp >= s) {
          close(sp + 1);
          i = s;  // measure the word again on the new line
          continue;
        }
      }
      // Reached in plain wrapping, or when a word is longer than the line. The index stays put:
      // the character is tried again as the first of the new line, where it is accepted.
      close(i);
      continue;
    }
    w += cw;
    ++i;
  }
  // A last line always exists (empty for an empty text or after a line feed).
  if (s < n || t->lines.empty() || IsBreak(t->text[n - 1])) close(n);
  const INT32 total = (INT32)t->lines.size() * t->lineH;
  // The text may have become shorter or its place taller, so an old offset could point past the
  // end. With 10 lines of 16 in a height of 64 the limit is 96; a text that fits goes back to 0.
  t->scrollY = std::clamp(t->scrollY, 0, std::max(0, total - std::max(Place(t, false), 0)));
}

INT32 Total(TextRec* t) {
  Layout(t);
  return (INT32)t->lines.size() * t->lineH;
}

INT32 WidestLine(TextRec* t) {
  Layout(t);
  INT32 w = 0;
  for (const Line& l : t->lines) w = std::max(w, l.width);
  return w;
}

// Tells whether the action has anything to do, which is when the text does not fit its place.
// Slide up looks at the height, the sideways slides at the widest line, and cutting short at
// either one.
bool ActionOn(TextRec* t) {
  if (t->action == WM_ACTION_NONE) return false;
  const INT32 pw = Place(t, true), ph = Place(t, false);
  // Without a width nothing can be said to overflow, so the action stays off until the text has a
  // place.
  if (pw <= 0) return false;
  if (t->action == WM_ACTION_SLIDE_UP) return Total(t) > ph;
  if (t->action == WM_ACTION_CUT_SHORT && Total(t) > ph && ph > 0) return true;
  return WidestLine(t) > pw;
}

void ResetSlide(TextRec* t) {
  t->slidePos = 0;
  t->slideDir = 1;
  t->shown = false;
}

// For changes that affect measuring. Lines are not rebuilt here, so several settings in a row cost
// one layout; the slide starts over because its old position belonged to the old widths.
void Changed(TextRec* t) {
  t->dirty = true;
  ResetSlide(t);
}

INT32 LineOf(TextRec* t, INT32 index) {
  // Laying out first also means callers may read t->lines right after this call.
  Layout(t);
  const INT32 n = Len(t);
  if (index < 0 || index > n) return WM_TEXT_NO_LINE;
  for (INT32 l = 0; l < (INT32)t->lines.size(); ++l) {
    const Line& ln = t->lines[l];
    if (index >= ln.start && index < ln.start + ln.len) return l;
  }
  return (INT32)t->lines.size() - 1;  // the end of the text
}

// The slide period of the current action: text width or height plus the gap.
INT32 SlideSpan(TextRec* t) { return t->action == WM_ACTION_SLIDE_UP ? Total(t) : WidestLine(t); }

// Moves the slide on by one step; true when that step completed a pass
// (the text is back at its start).
bool Advance(TextRec* t) {
  // The bare size of the text; the gap is added further down, for the slides that run in a circle.
  const INT32 span = SlideSpan(t);
  const INT32 place = t->action == WM_ACTION_SLIDE_UP ? Place(t, false) : Place(t, true);
  if (t->action == WM_ACTION_SLIDE_BACK_FORTH) {
    // The furthest offset, at which the end of the text meets the edge of the place. Text 150 wide
    // in a place of 100 with steps of 8 goes 8, 16 and so on to 48, stops at 50, and comes back by
    // 42 to 2 and then 0, where the pass is complete.
    const INT32 max = std::max(0, span - place);
    t->slidePos += t->slideDir * t->slideStep;
    if (t->slidePos >= max) {
      t->slidePos = max;
      t->slideDir = -1;
    } else if (t->slidePos <= 0) {
      t->slidePos = 0;
      t->slideDir = 1;
      return true;
    }
    return false;
  }
  // Equals the distance at which Display draws the second copy, so stepping back by one period
  // shows the same picture and no jump is seen.
  const INT32 period = span + WM_TEXT_SLIDE_GAP;
  t->slidePos += t->slideStep;
  if (t->slidePos >= period) {
    // The remainder is kept instead of starting at 0, which keeps the speed even: with a period of
    // 120 and steps of 8, position 116 moves on to 4.
    t->slidePos -= period;
    return true;
  }
  return false;
}

// The glyphs of characters [s, e); line feeds are left out, or stand as
// spaces when breaksAsSpace (a shortened rest of several lines).
void LineGlyphs(const TextRec* t, HFNT f, INT32 s, INT32 e, std::vector<Glyph>* out,
                bool breaksAsSpace = false) {
  for (INT32 i = s; i < e; ++i) {
    if (IsBreak(t->text[i]) && t->objAt[i] == nullptr) {
      // The space keeps the character index of the line feed, so it takes that character's colour
      // and mode. A feed at the very end of the stretch is left out, as nothing follows it.
      if (breaksAsSpace && i + 1 < e) out->push_back(Glyph{0x20, nullptr, i, CharAdvance(f, 0x20)});
      continue;
    }
    out->push_back(
        Glyph{t->objAt[i] != nullptr ? (MCHAR)0 : t->text[i], t->objAt[i], i, CharW(t, f, i)});
  }
}

// The glyphs of laid-out line l (kept with the layout once made).
const std::vector<Glyph>& LaidOutGlyphs(TextRec* t, HFNT f, INT32 l) {
  // Layout empties the outer list, so a differing count means new lines and the slots are set up
  // afresh.
  if (t->lineGlyphs.size() != t->lines.size()) t->lineGlyphs.assign(t->lines.size(), {});
  std::vector<Glyph>& g = t->lineGlyphs[l];
  const Line& ln = t->lines[l];
  // A line holding nothing but a line feed stays empty here and is simply tried again on the next
  // drawing.
  if (g.empty() && ln.len > 0) LineGlyphs(t, f, ln.start, ln.start + ln.len, &g);
  return g;
}

// Shortens glyphs wider than place: the first n - 2 and the mark, n the
// smallest count whose width exceeds the place.
bool CutShort(HFNT f, INT32 place, std::vector<Glyph>* g) {
  // With 10 pixel glyphs and a place of 50, the sum passes the place at the sixth glyph, so four
  // are kept and the mark follows. Five glyphs reach exactly 50, count as fitting and are left
  // alone.
  INT32 w = 0;
  size_t n = 0;
  while (n < g->size() && w <= place) w += (*g)[n++].width;
  if (w <= place) return false;
  g->resize(n >= 2 ? n - 2 : 0);
  g->push_back(Glyph{WM_TEXT_SHORT_MARK, nullptr, -1, CharAdvance(f, WM_TEXT_SHORT_MARK)});
  return true;
}

INT32 GlyphsWidth(const std::vector<Glyph>& g) {
  INT32 w = 0;
  for (const Glyph& x : g) w += x.width;
  return w;
}

// Draws one line from its top left corner in glyph order. Runs of plain characters are collected
// and drawn together; anything with a fill, outline, rule or object is drawn alone, after the
// waiting run has been flushed.
void DrawGlyphs(WmGC* gc, HGC hGC, const TextRec* t, HFNT f, INT32 x, INT32 y,
                const std::vector<Glyph>& g) {
  const bool disguised = t->disguise && t->disguiseFgSet;
  const INT32 lh = std::max(WmGetFontMaxHeight(f), t->lineH);
  const bool blockOn = t->block && t->rangeLen > 0;
  INT32 pen = x;
  // In background mode the whole line is filled once, before any character, so single characters
  // need no fill and can still be joined into runs.
  if (t->fontMode == WM_FONT_MODE_BG) WmDrawFilledRect(hGC, t->bg, x, y, GlyphsWidth(g), lh);
  // Plain characters (nothing drawn around them) that follow each other in
  // one font and colour are drawn in one call, at the pens they have here.
  constexpr INT32 kRunMax = 64;
  MCHAR run[kRunMax];
  // A run remembers the pen and row of its first character, since the pen has moved on by the time
  // it is flushed.
  INT32 runLen = 0, runX = 0, runY = 0;
  HFNT runFont = 0;
  UINT32 runRgb = 0;
  auto flush = [&] {
    if (runLen > 0) DrawRunFont(gc, runFont, runX, runY, run, runLen, runRgb);
    runLen = 0;
  };
  for (const Glyph& gl : g) {
    // The mark (no index) takes the colour of the whole text.
    const COLOR fg = disguised ? t->disguiseFg : gl.index >= 0 ? t->fgAt[gl.index] : t->fg;
    const INT32 mode = gl.index >= 0 ? ModeAt(t, gl.index) : t->fontMode;
    // A character in a smaller font than the line's stands on its bottom.
    const HFNT gf = gl.index >= 0 ? FontAt(t, f, gl.index) : f;
    const INT32 gh = WmGetFontMaxHeight(gf);
    const INT32 gy = y + (lh > gh ? lh - gh : 0);
    const bool inBlock =
        blockOn && gl.index >= t->rangeStart && gl.index < t->rangeStart + t->rangeLen;
    // The block turns the state round: a normal character inside it is drawn reversed, while one
    // already in reverse mode is drawn normally and so still stands out.
    const bool reverse = inBlock != (mode == WM_FONT_MODE_REVERSE);
    // The width test matters because a run is placed by the font's own advances. A line feed shown
    // as a space was measured in the text's font and may differ from its own font; drawn in a run,
    // it would shift the characters after it.
    const bool plain = gl.obj == nullptr && !reverse &&
                       (mode == WM_FONT_MODE_NORMAL ||
                        (mode == WM_FONT_MODE_BG && t->fontMode == WM_FONT_MODE_BG)) &&
                       !(t->hcursor && gl.index == t->cur) && gl.width == CharAdvance(gf, gl.ch);
    if (plain) {
      const UINT32 rgb = Expand565(fg);
      // A run has one font, colour and row and holds kRunMax characters at most; any difference
      // draws what has been collected and starts a new run at this pen.
      if (runLen > 0 && (runFont != gf || runRgb != rgb || runY != gy || runLen == kRunMax))
        flush();
      if (runLen == 0) {
        runX = pen;
        runY = gy;
        runFont = gf;
        runRgb = rgb;
      }
      run[runLen++] = gl.ch;
      pen += gl.width;
      continue;
    }
    // The run has to end here: a later plain character added to it would be placed as though this
    // glyph had no width.
    flush();
    // Covers a character set to background mode by itself; when the whole text has that mode, the
    // line is already filled.
    if (mode == WM_FONT_MODE_BG && t->fontMode != WM_FONT_MODE_BG)
      WmDrawFilledRect(hGC, t->bg, pen, y, gl.width, lh);
    if (reverse) WmDrawFilledRect(hGC, fg, pen, y, gl.width, lh);
    const UINT32 rgb = Expand565(reverse ? t->bg : fg);
    // This pointer hides the run array of the outer block. It stays nullptr for objects without
    // visible text, which then draw no characters.
    const MCHAR* run = nullptr;
    INT32 count = 0;
    if (gl.obj != nullptr) {
      if (gl.obj->type == WM_OBJECT_TEXT && !gl.obj->hidden) {
        run = gl.obj->text.data();
        count = (INT32)gl.obj->text.size() - 1;
      }
    } else {
      run = &gl.ch;
      count = 1;
    }
    if (run != nullptr && count > 0) {
      if (mode == WM_FONT_MODE_OUTLINE) {
        const UINT32 o = Expand565(t->outline);
        // The eight neighbouring positions, one pixel away, are drawn in the outline colour first,
        // so the character drawn on top leaves a rim around itself.
        for (INT32 dy = -1; dy <= 1; ++dy)
          for (INT32 dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) DrawRunFont(gc, gf, pen + dx, gy + dy, run, count, o);
      }
      DrawRunFont(gc, gf, pen, gy, run, count, rgb);
    }
    const COLOR lineColour = reverse ? t->bg : fg;
    // The underline lies on the bottom row of the line, which keeps it level across characters of
    // different fonts; the strikethrough below goes by the character's own height.
    if (mode == WM_FONT_MODE_UNDERLINE)
      WmDrawFilledRect(hGC, lineColour, pen, y + lh - 1, gl.width, 1);
    if (mode == WM_FONT_MODE_STRIKETHROUGH)
      WmDrawFilledRect(hGC, lineColour, pen, gy + gh / 2, gl.width, 1);
    // A cursor at the end of the text matches no glyph, so nothing is underlined for it.
    if (t->hcursor && gl.index == t->cur) WmDrawFilledRect(hGC, fg, pen, y + lh - 1, gl.width, 1);
    pen += gl.width;
  }
  flush();
}

INT32 AlignX(INT32 align, INT32 x, INT32 w, INT32 lw) {
  // A line as wide as its span or wider starts at the left edge whatever the alignment, so its
  // beginning stays visible. Otherwise, for a span of 100 and a line of 40, centring adds 30 and
  // right alignment adds 60; centring wins when both bits are set.
  if (lw >= w) return x;
  if (align & WM_ALIGN_CENTER) return x + (w - lw) / 2;
  if (align & WM_ALIGN_RIGHT) return x + w - lw;
  return x;
}

// Draws the text into the display rectangle d (GC coordinates).
void Display(WmGC* gc, HGC hGC, TextRec* t, const WmRect& d) {
  // Comes first since everything below reads the lines. The references to stored glyphs further
  // down stay valid because the later calls find the layout current and do not rebuild it.
  Layout(t);
  const HFNT f = DrawFont(t);
  const INT32 lh = t->lineH;
  const INT32 nLines = (INT32)t->lines.size();
  const INT32 total = nLines * lh;
  const bool on = ActionOn(t);
  const bool hSlide =
      on && (t->action == WM_ACTION_SLIDE_LEFT || t->action == WM_ACTION_SLIDE_BACK_FORTH);
  const bool vSlide = on && t->action == WM_ACTION_SLIDE_UP;
  const bool cut = on && t->action == WM_ACTION_CUT_SHORT;
  // Vertical start.
  INT32 y0;
  // Vertical alignment applies only to a text that fits the height; a taller one starts at the
  // top, moved up by the scroll offset. A text sliding up uses its slide position and ignores
  // both.
  if (vSlide)
    y0 = d.y - t->slidePos;
  else if (total <= d.h)
    y0 = (t->align & WM_ALIGN_MIDDLE)   ? d.y + (d.h - total) / 2
         : (t->align & WM_ALIGN_BOTTOM) ? d.y + d.h - total
                                        : d.y;
  else
    y0 = d.y - t->scrollY;
  // Lines that fit wholly, for shortening the last one.
  const INT32 fitLines = lh > 0 ? std::max(1, d.h / lh) : 1;
  std::vector<Glyph> g;
  const INT32 copies = (hSlide && t->action == WM_ACTION_SLIDE_LEFT) || vSlide ? 2 : 1;
  for (INT32 copy = 0; copy < copies; ++copy) {
    const INT32 yc = y0 + copy * (total + WM_TEXT_SLIDE_GAP);
    for (INT32 l = 0; l < nLines; ++l) {
      const INT32 y = yc + l * lh;
      // Skips lines wholly outside the rectangle; those partly inside are drawn and cut by the
      // clip DisplayStep has set.
      if (y + lh <= d.y || y >= d.y + d.h) continue;
      const Line& ln = t->lines[l];
      g.clear();
      bool lastShortened = false;
      // Applies to an unscrolled text with more lines than fit. Once scrolled, lines are shortened
      // one by one for their own width.
      if (cut && nLines > fitLines && l == fitLines - 1 && !vSlide && t->scrollY == 0) {
        // The last line that fits stands for the rest of the text.
        LineGlyphs(t, f, ln.start, Len(t), &g, true);
        // The rest of the text, joined with spaces, may be narrow enough to fit. The line is then
        // drawn by itself with the mark added, because there are still lines below that are not
        // shown.
        if (!CutShort(f, d.w, &g)) {
          g.clear();
          LineGlyphs(t, f, ln.start, ln.start + ln.len, &g);
          g.push_back(Glyph{WM_TEXT_SHORT_MARK, nullptr, -1, CharAdvance(f, WM_TEXT_SHORT_MARK)});
          if (GlyphsWidth(g) > d.w) {
            g.pop_back();
            // The mark did not fit behind the line, and a limit one pixel below the line's own
            // width makes CutShort act. Five glyphs of 10 and a mark of 10 need 60 in a width of
            // 55; the limit becomes 49, so three glyphs and the mark remain, 40 in all.
            CutShort(f, GlyphsWidth(g) - 1, &g);
          }
        }
        lastShortened = true;
      } else if (cut) {
        // Works on a copy, so the stored glyphs stay whole for a later drawing without shortening.
        g = LaidOutGlyphs(t, f, l);
        CutShort(f, d.w, &g);
      }
      const std::vector<Glyph>& drawn = lastShortened || cut ? g : LaidOutGlyphs(t, f, l);
      const INT32 lw = lastShortened || cut ? GlyphsWidth(g) : ln.width;
      // A sliding line starts at the left edge of the rectangle and ignores the alignment; the
      // slide position alone decides where it stands.
      if (hSlide) {
        const INT32 x = d.x - t->slidePos;
        DrawGlyphs(gc, hGC, t, f, x, y, drawn);
        if (t->action == WM_ACTION_SLIDE_LEFT)
          DrawGlyphs(gc, hGC, t, f, x + WidestLine(t) + WM_TEXT_SLIDE_GAP, y, drawn);
      } else {
        // A line narrowed by subtracted rectangles is aligned inside its free span; any other uses
        // the whole display width.
        const INT32 span = ln.avail < t->layoutWidth ? ln.avail : d.w;
        DrawGlyphs(gc, hGC, t, f, AlignX(t->align, d.x + ln.x, span, lw), y, drawn);
      }
      // The mark already stands for the lines below, so they are not drawn.
      if (lastShortened) break;
    }
  }
}

// Draws and moves the slide: 2 when a pass completed, 1 otherwise, 0 on failure.
INT32 DisplayStep(HGC hGC, TextRec* t, WmRect d) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || t == nullptr) return 0;
  // An empty rectangle means the text's own one; if that is empty too, nothing is drawn and the
  // slide does not move.
  if (d.w <= 0 || d.h <= 0) d = t->rect;
  if (d.w <= 0 || d.h <= 0) return 0;
  if (d.w != t->lastRect.w || d.h != t->lastRect.h) {
    // Layout notices a new width by itself but not a new height, and the scroll limit depends on
    // the height. With a rectangle of its own, the text's place has not changed.
    if (t->rect.w <= 0 || t->rect.h <= 0) t->dirty = true;  // the place changed
  }
  t->lastRect = d;
  INT32 result = 1;
  // The slide moves before drawing, so the picture matches the position the queries report
  // afterwards. The first display is left out and shows the start. Cutting short has no position
  // to move.
  if (t->shown && ActionOn(t) && t->action != WM_ACTION_CUT_SHORT && Advance(t)) result = 2;
  t->shown = true;
  // Clip to the display rectangle for the time of the drawing.
  const WmRect saved = gc->clipRect;
  WmRect c{0, 0, 0, 0};
  // The rectangle is intersected with the caller's clip, so a text cannot draw outside what was
  // already allowed. If nothing is left, drawing is skipped, but the slide has moved all the same.
  WmIntersectRect(&c, &saved, &d);
  gc->clipRect = c;
  if (c.w > 0 && c.h > 0) Display(gc, hGC, t, d);
  // Put back so that later drawing into the same GC is not limited to this text.
  gc->clipRect = saved;
  return result;
}

// Takes the lowest free handle, so the number of a destroyed text is given out again. The record
// has no text or terminator yet; the caller must run SetText on it before any other use.
HTEXT NewText(const char* file, int line) {
  for (HTEXT h = 1; h <= WM_TEXT_COUNT_MAX; ++h) {
    if (gTexts[h] != nullptr) continue;
    void* mem = MemAllocTraceEx(HEAP_APP, sizeof(TextRec), file, line);
    if (mem == nullptr) return -1;
    TextRec* t = new (mem) TextRec();
    t->fg = gDefaults.fgColor;
    t->bg = gDefaults.bgColor;
    t->outline = gDefaults.outlineColor;
    t->hFont = gDefaults.hFont;
    t->fontMode = gDefaults.fontMode;
    gTexts[h] = t;
    return h;
  }
  SysDebugPrintf(GRP_CODE, "_WmTextCreate: the text table is full (%s %d)\n", file, line);
  return -1;
}

// Empties the slots but leaves the characters that stood for the objects. Its callers go on to
// replace the text or destroy the record.
void DropObjects(TextRec* t) {
  for (WmCObject*& o : t->objAt) {
    FreeCObj(o);
    o = nullptr;
  }
}

// Replaces the text and frees the objects it held. Colours, fonts and modes of single characters
// go back to the text's own, while settings such as wrap, alignment and action stay.
void SetText(TextRec* t, const MCHAR* text, INT32 length) {
  DropObjects(t);
  t->text.clear();
  if (text != nullptr)
    for (INT32 i = 0; (length < 0 || i < length) && text[i] != 0; ++i) t->text.push_back(text[i]);
  t->objAt.assign(t->text.size(), nullptr);
  t->fgAt.assign(t->text.size(), t->fg);
  t->fontAt.assign(t->text.size(), 0);
  t->modeAt.assign(t->text.size(), -1);
  t->text.push_back(0);
  // The cursor stays where it was if the new text is long enough, else it moves to the end; an
  // empty text gives 0.
  t->cur = std::min(t->cur, Len(t));
  t->rangeStart = t->rangeLen = 0;
  t->scrollY = 0;
  Changed(t);
}

}  // namespace

}  // namespace grp

using namespace grp;

// Looks up the handle, declares the record under the name t and leaves the function with fail if
// there is none. It expands to more than one statement, so it cannot be the body of an if without
// braces.
#define TEXT_OR(t, h, fail) \
  TextRec* t = Rec(h);      \
  if (t == nullptr) return fail

// ---- Defaults and life ---------------------------------------------------------------------
BOOL _WmTextSetSysDefaults(const WmTextSysDefaults* pDefaults) {
  if (pDefaults == nullptr) return FALSE;
  gDefaults = *pDefaults;
  return TRUE;
}

BOOL _WmTextGetSysDefaults(WmTextSysDefaults* pDefaults) {
  if (pDefaults == nullptr) return FALSE;
  *pDefaults = gDefaults;
  return TRUE;
}

// The file and line are the caller's, recorded with the memory of the text.
HTEXT _WmTextCreate(const MCHAR* text, INT32 length, INT32 srcType, const char* file, int line) {
  const HTEXT h = NewText(file, line);
  if (h == -1) return -1;
  gTexts[h]->srcType = srcType;
  SetText(gTexts[h], text, length);
  return h;
}

// The range is cut at the end of the source, so length may be larger than what is left. Subtracted
// rectangles, cursor, range, scroll and slide position are not taken over.
HTEXT WmTextCreateCopyText(HTEXT hText, INT32 start, INT32 length) {
  TEXT_OR(src, hText, -1);
  const INT32 n = Len(src);
  if (start < 0 || start > n || length < 0) return -1;
  length = std::min(length, n - start);
  const HTEXT h = NewText(__FILE__, __LINE__);
  if (h == -1) return -1;
  TextRec* t = gTexts[h];
  // The settings, then the range's characters and objects.
  t->srcType = src->srcType;
  t->rect = src->rect;
  t->hFont = src->hFont;
  t->fg = src->fg;
  t->bg = src->bg;
  t->outline = src->outline;
  t->fontMode = src->fontMode;
  t->align = src->align;
  t->wrap = src->wrap;
  t->action = src->action;
  t->hideRear = src->hideRear;
  t->disguise = src->disguise;
  t->disguiseFont = src->disguiseFont;
  t->disguiseFg = src->disguiseFg;
  t->disguiseFgSet = src->disguiseFgSet;
  t->slideStep = src->slideStep;
  // Has to come before the loop: it sizes the per-character lists and fills them with defaults,
  // which the loop then replaces with the source's values.
  SetText(t, src->text.data() + start, length);
  for (INT32 i = 0; i < length; ++i) {
    // Objects are duplicated, not shared, since either text frees what it holds.
    if (src->objAt[start + i] != nullptr) t->objAt[i] = WmCObjectCopyCreate(src->objAt[start + i]);
    t->fgAt[i] = src->fgAt[start + i];
    t->fontAt[i] = src->fontAt[start + i];
    t->modeAt[i] = src->modeAt[start + i];
  }
  return h;
}

BOOL WmTextInit(HTEXT hText, const MCHAR* text, INT32 length, INT32 srcType) {
  TEXT_OR(t, hText, FALSE);
  t->srcType = srcType;
  SetText(t, text, length);
  return TRUE;
}

BOOL WmTextDestroy(HTEXT hText) {
  TEXT_OR(t, hText, FALSE);
  DropObjects(t);
  // The record was built with placement new, so its containers are released by hand before the
  // memory goes back.
  t->~TextRec();
  MemFree(t);
  gTexts[hText] = nullptr;
  return TRUE;
}

BOOL WmTextRemoveAll(HTEXT hText) {
  TEXT_OR(t, hText, FALSE);
  SetText(t, nullptr, 0);
  return TRUE;
}

BOOL WmTextIsValid(HTEXT hText) { return Rec(hText) != nullptr ? TRUE : FALSE; }

void _WmTextDestroyAll() {
  // Goes through the whole table; for an empty slot WmTextDestroy just returns FALSE.
  for (HTEXT h = 1; h <= WM_TEXT_COUNT_MAX; ++h) WmTextDestroy(h);
}

// ---- Text, cursor, range -------------------------------------------------------------------
INT32 WmTextGetLength(HTEXT hText) {
  TEXT_OR(t, hText, -1);
  return Len(t);
}

const MCHAR* WmTextGetString(HTEXT hText) {
  TEXT_OR(t, hText, nullptr);
  // Points into the record, so it stays good only until the text is changed or destroyed.
  return t->text.data();
}

// The terminator comes on top of n, so pOut needs room for n + 1 characters. Returns the count
// without it.
INT32 WmTextStrncpy(HTEXT hText, MCHAR* pOut, INT32 n) {
  TEXT_OR(t, hText, -1);
  if (pOut == nullptr || n < 0) return -1;
  const INT32 c = std::min(n, Len(t));
  std::memcpy(pOut, t->text.data(), (size_t)c * sizeof(MCHAR));
  pOut[c] = 0;
  return c;
}

INT32 WmTextGetCurIndex(HTEXT hText) {
  TEXT_OR(t, hText, -1);
  return t->cur;
}

BOOL WmTextSetCurIndex(HTEXT hText, INT32 index) {
  TEXT_OR(t, hText, FALSE);
  // The length itself is allowed: it is the position after the last character.
  if (index < 0 || index > Len(t)) return FALSE;
  t->cur = index;
  return TRUE;
}

// Selects the characters for the block display and for WmTextSetFontFgColor. A length of 0 removes
// the range.
BOOL WmTextSetRange(HTEXT hText, INT32 start, INT32 length) {
  TEXT_OR(t, hText, FALSE);
  if (start < 0 || length < 0 || start + length > Len(t)) return FALSE;
  t->rangeStart = start;
  t->rangeLen = length;
  return TRUE;
}

BOOL WmTextGetRange(HTEXT hText, INT32* pStart, INT32* pLength) {
  TEXT_OR(t, hText, FALSE);
  if (pStart == nullptr || pLength == nullptr) return FALSE;
  *pStart = t->rangeStart;
  *pLength = t->rangeLen;
  return TRUE;
}

// ---- Layout ----------------------------------------------------------------------------------
BOOL WmTextSetRect(HTEXT hText, const WmRect* pRect) {
  TEXT_OR(t, hText, FALSE);
  if (pRect == nullptr || pRect->w < 0 || pRect->h < 0) return FALSE;
  t->rect = *pRect;
  Changed(t);
  return TRUE;
}

BOOL WmTextGetRect(HTEXT hText, WmRect* pRect) {
  TEXT_OR(t, hText, FALSE);
  if (pRect == nullptr) return FALSE;
  *pRect = t->rect;
  return TRUE;
}

BOOL WmTextSetWrap(HTEXT hText, INT32 wrap) {
  TEXT_OR(t, hText, FALSE);
  if (wrap < WM_WRAP_NONE || wrap > WM_WRAP_WORDWRAP) return FALSE;
  t->wrap = wrap;
  Changed(t);
  return TRUE;
}

INT32 WmTextGetWrap(HTEXT hText) {
  TEXT_OR(t, hText, -1);
  return t->wrap;
}

BOOL WmTextSetAlign(HTEXT hText, INT32 align) {
  TEXT_OR(t, hText, FALSE);
  // Alignment is applied while drawing, so the lines remain valid.
  t->align = align;
  return TRUE;
}

INT32 WmTextGetAlign(HTEXT hText) {
  TEXT_OR(t, hText, -1);
  return t->align;
}

BOOL WmTextSetAction(HTEXT hText, INT32 action) {
  TEXT_OR(t, hText, FALSE);
  if (action < WM_ACTION_NONE || action > WM_ACTION_SLIDE_UP) return FALSE;
  t->action = action;
  // A position reached under the old action means nothing to the new one, which may run along the
  // other axis. The lines do not depend on the action and are kept.
  ResetSlide(t);
  return TRUE;
}

INT32 WmTextGetAction(HTEXT hText) {
  TEXT_OR(t, hText, -1);
  return t->action;
}

BOOL WmTextSetSlideStep(HTEXT hText, INT32 pixels) {
  TEXT_OR(t, hText, FALSE);
  if (pixels < 1 || pixels > 64) return FALSE;
  t->slideStep = pixels;
  return TRUE;
}

BOOL WmTextHideRearSpace(HTEXT hText, BOOL bHide) {
  TEXT_OR(t, hText, FALSE);
  t->hideRear = bHide != FALSE;
  Changed(t);
  return TRUE;
}

// The rectangle is in text coordinates and adds to the earlier ones; lines whose rows it meets
// become narrower. WmRemoveSubtractedRect takes all of them away at once.
BOOL WmSubtractRect(HTEXT hText, const WmRect* pRect) {
  TEXT_OR(t, hText, FALSE);
  if (pRect == nullptr || pRect->w <= 0 || pRect->h <= 0) return FALSE;
  t->subtracted.push_back(*pRect);
  Changed(t);
  return TRUE;
}

BOOL WmRemoveSubtractedRect(HTEXT hText) {
  TEXT_OR(t, hText, FALSE);
  t->subtracted.clear();
  Changed(t);
  return TRUE;
}

// Forces a new layout now, even if the record looks current.
BOOL WmTextMakeInfo(HTEXT hText) {
  TEXT_OR(t, hText, FALSE);
  t->dirty = true;
  Layout(t);
  return TRUE;
}

BOOL WmTextSetSlidingStartPosition(HTEXT hText, INT32 position) {
  TEXT_OR(t, hText, FALSE);
  if (position < 0) return FALSE;
  t->slidePos = position;
  t->slideDir = 1;
  // Makes the next display draw at exactly this position; the one after it takes the first step.
  t->shown = false;
  return TRUE;
}

INT32 WmTextGetSlidingPosition(HTEXT hText) {
  TEXT_OR(t, hText, -1);
  return t->slidePos;
}

BOOL WmTextIsDisplayedAtStartPosition(HTEXT hText) {
  TEXT_OR(t, hText, FALSE);
  return t->slidePos == 0 ? TRUE : FALSE;
}

BOOL WmTextIsDisplayedAtEndPosition(HTEXT hText) {
  TEXT_OR(t, hText, FALSE);
  // A text that fits has nothing to wait for and counts as being at its end. One 150 wide in a
  // place of 100 gets there at position 50.
  if (!ActionOn(t)) return TRUE;
  if (t->action == WM_ACTION_SLIDE_UP) return t->slidePos + Place(t, false) >= Total(t);
  return t->slidePos + Place(t, true) >= WidestLine(t) ? TRUE : FALSE;
}

BOOL WmTextIsActionOn(HTEXT hText) {
  TEXT_OR(t, hText, FALSE);
  return ActionOn(t) ? TRUE : FALSE;
}

// ---- Lines -----------------------------------------------------------------------------------
INT32 WmTextLineGetNbLines(HTEXT hText) {
  TEXT_OR(t, hText, 0);
  Layout(t);
  return (INT32)t->lines.size();
}

INT32 WmTextLineGetTotalHeight(HTEXT hText) {
  TEXT_OR(t, hText, 0);
  return Total(t);
}

INT32 WmTextLineGetHeight(HTEXT hText) {
  TEXT_OR(t, hText, 0);
  Layout(t);
  return t->lineH;
}

// The position after the last character belongs to the last line; anything beyond gives
// WM_TEXT_NO_LINE.
INT32 WmTextLineGetIndex(HTEXT hText, INT32 index) {
  TEXT_OR(t, hText, WM_TEXT_NO_LINE);
  return LineOf(t, index);
}

BOOL WmTextLineGetRange(HTEXT hText, INT32 line, INT32* pStart, INT32* pLength) {
  TEXT_OR(t, hText, FALSE);
  Layout(t);
  if (line < 0 || line >= (INT32)t->lines.size() || pStart == nullptr || pLength == nullptr)
    return FALSE;
  *pStart = t->lines[line].start;
  *pLength = t->lines[line].len;
  return TRUE;
}

INT32 WmTextLineGetIndexFromY(HTEXT hText, INT32 y) {
  TEXT_OR(t, hText, WM_TEXT_NO_LINE);
  Layout(t);
  if (t->lineH <= 0) return WM_TEXT_NO_LINE;
  const INT32 l = (y + t->scrollY) / t->lineH;
  // The sign is tested separately because integer division rounds towards 0: -5 / 16 is 0 and
  // would otherwise pass for the first line.
  return y + t->scrollY < 0 || l >= (INT32)t->lines.size() ? WM_TEXT_NO_LINE : l;
}

BOOL WmTextLineSetCurLine(HTEXT hText, INT32 line) {
  TEXT_OR(t, hText, FALSE);
  Layout(t);
  if (line < 0 || line >= (INT32)t->lines.size()) return FALSE;
  // Puts the top of the line at the top of the display.
  t->scrollY = line * t->lineH;
  return TRUE;
}

INT32 WmTextLineGetCurLine(HTEXT hText) {
  TEXT_OR(t, hText, -1);
  Layout(t);
  return t->lineH > 0 ? t->scrollY / t->lineH : 0;
}

BOOL WmSetFirstDisplayLineFromIndex(HTEXT hText, INT32 index) {
  TEXT_OR(t, hText, FALSE);
  const INT32 l = LineOf(t, index);
  return l == WM_TEXT_NO_LINE ? FALSE : WmTextLineSetCurLine(hText, l);
}

// Returns FALSE when the offset did not move, which tells the caller that the end has been
// reached. With a limit of 96, going down 16 from 90 stops at 96 and gives TRUE; the next call
// gives FALSE.
BOOL WmTextScrollByPixel(HTEXT hText, INT32 dir, INT32 pixels) {
  TEXT_OR(t, hText, FALSE);
  if (pixels < 0 || (dir != WM_SCROLL_UP && dir != WM_SCROLL_DOWN)) return FALSE;
  const INT32 max = std::max(0, Total(t) - Place(t, false));
  const INT32 next = std::clamp(t->scrollY + (dir == WM_SCROLL_DOWN ? pixels : -pixels), 0, max);
  if (next == t->scrollY) return FALSE;
  t->scrollY = next;
  return TRUE;
}

BOOL WmTextScrollByLine(HTEXT hText, INT32 dir) {
  TEXT_OR(t, hText, FALSE);
  // Needed so that lineH is current when it is passed on as the distance.
  Layout(t);
  return WmTextScrollByPixel(hText, dir, t->lineH);
}

BOOL WmTextLineSetFirstDisplayY(HTEXT hText, INT32 y) {
  TEXT_OR(t, hText, FALSE);
  t->scrollY = std::clamp(y, 0, std::max(0, Total(t) - Place(t, false)));
  return TRUE;
}

INT32 WmTextGetScrollY(HTEXT hText) {
  TEXT_OR(t, hText, 0);
  return t->scrollY;
}

// ---- Geometry --------------------------------------------------------------------------------
BOOL WmTextGetCurRect(HTEXT hText, WmRect* pRect) {
  TEXT_OR(t, hText, FALSE);
  if (pRect == nullptr) return FALSE;
  // The cursor is kept within the text, so a line is found for it; this call also brings the
  // layout up to date for the lines below.
  const INT32 l = LineOf(t, t->cur);
  const Line& ln = t->lines[l];
  const HFNT f = DrawFont(t);
  INT32 x = 0;
  for (INT32 i = ln.start; i < t->cur; ++i) x += CharW(t, f, i);
  const INT32 pw = Place(t, true);
  x += AlignX(t->align, 0, pw, ln.width);
  const INT32 y = l * t->lineH - t->scrollY;
  // The cursor counts as visible only if its whole line is. Otherwise the position is still filled
  // in and the height is 0. A place lower than one line is treated as one line high.
  const bool visible = y >= 0 && y + t->lineH <= std::max(Place(t, false), t->lineH);
  *pRect = WmRect{x, y, 1, visible ? t->lineH : 0};
  return TRUE;
}

// Gives a size, not a position: the widest part of the range on any of its lines, and the height
// of all lines it touches. Parts of 30 and 50 on two lines of 16 give 50 by 32.
BOOL WmTextGetRangeRect(HTEXT hText, INT32 start, INT32 length, INT32* pW, INT32* pH) {
  TEXT_OR(t, hText, FALSE);
  if (pW == nullptr || pH == nullptr || start < 0 || length < 0 || start + length > Len(t))
    return FALSE;
  Layout(t);
  const HFNT f = DrawFont(t);
  if (length == 0) {
    *pW = 0;
    *pH = t->lineH;
    return TRUE;
  }
  const INT32 l0 = LineOf(t, start), l1 = LineOf(t, start + length - 1);
  INT32 w = 0;
  for (INT32 l = l0; l <= l1; ++l) {
    const Line& ln = t->lines[l];
    // Cuts the range to this line, so the first and last lines count only their share.
    const INT32 s = std::max(start, ln.start), e = std::min(start + length, ln.start + ln.len);
    INT32 lw = 0;
    for (INT32 i = s; i < e; ++i) lw += CharW(t, f, i);
    w = std::max(w, lw);
  }
  *pW = w;
  *pH = (l1 - l0 + 1) * t->lineH;
  return TRUE;
}

INT32 WmTextGetIndexFromPosition(HTEXT hText, INT32 x, INT32 y) {
  TEXT_OR(t, hText, -1);
  Layout(t);
  INT32 l = t->lineH > 0 ? (y + t->scrollY) / t->lineH : 0;
  // Points above or below the text go to the first or last line, so some index is found for any y.
  l = std::clamp(l, 0, (INT32)t->lines.size() - 1);
  const Line& ln = t->lines[l];
  const HFNT f = DrawFont(t);
  INT32 pen = AlignX(t->align, 0, Place(t, true), ln.width);
  INT32 end = ln.start + ln.len;
  // The position before the closing line feed is the last one on this line; after it would already
  // be the next line.
  if (end > ln.start && IsBreak(t->text[end - 1])) --end;
  for (INT32 i = ln.start; i < end; ++i) {
    const INT32 cw = CharW(t, f, i);
    // The nearer edge decides. For a character from 20 to 30, x 24 gives its own index and x 25
    // goes on to the next.
    if (x < pen + cw / 2) return i;
    pen += cw;
  }
  return end;
}

// ---- Attributes ------------------------------------------------------------------------------
BOOL WmTextSetFont(HTEXT hText, HFNT hFont) {
  TEXT_OR(t, hText, FALSE);
  t->hFont = hFont;
  Changed(t);
  return TRUE;
}

HFNT WmTextGetFont(HTEXT hText) {
  TEXT_OR(t, hText, 0);
  return t->hFont;
}

BOOL WmTextSetFontFgColor(HTEXT hText, COLOR color) {
  TEXT_OR(t, hText, FALSE);
  // With a range set, only its characters change, and the colour of the text and of new characters
  // stays as it was. Without one, both the text colour and all characters are set.
  if (t->rangeLen > 0) {
    std::fill(t->fgAt.begin() + t->rangeStart, t->fgAt.begin() + t->rangeStart + t->rangeLen,
              color);
    return TRUE;
  }
  t->fg = color;
  std::fill(t->fgAt.begin(), t->fgAt.end(), color);
  return TRUE;
}

BOOL WmTextGetFontFgColor(HTEXT hText, INT32 index, COLOR* pColor) {
  TEXT_OR(t, hText, FALSE);
  // The length is accepted as an index and gives the text's own colour.
  if (pColor == nullptr || index < 0 || index > Len(t)) return FALSE;
  *pColor = index < Len(t) ? t->fgAt[index] : t->fg;
  return TRUE;
}

BOOL WmTextSetFontBgColor(HTEXT hText, COLOR color) {
  TEXT_OR(t, hText, FALSE);
  t->bg = color;
  return TRUE;
}

BOOL WmTextSetFontOutlineColor(HTEXT hText, COLOR color) {
  TEXT_OR(t, hText, FALSE);
  t->outline = color;
  return TRUE;
}

BOOL WmTextSetFontMode(HTEXT hText, INT32 mode) {
  TEXT_OR(t, hText, FALSE);
  if (mode < WM_FONT_MODE_NORMAL || mode > WM_FONT_MODE_REVERSE) return FALSE;
  t->fontMode = mode;
  return TRUE;
}

// A font of 0 hands the characters back to the text's font. Widths and line height may change, so
// the layout is made again.
BOOL WmTextSetRangeFont(HTEXT hText, INT32 start, INT32 length, HFNT hFont) {
  TEXT_OR(t, hText, FALSE);
  if (start < 0 || length < 0 || start + length > Len(t)) return FALSE;
  std::fill(t->fontAt.begin() + start, t->fontAt.begin() + start + length, hFont);
  Changed(t);
  return TRUE;
}

HFNT WmTextGetFontAt(HTEXT hText, INT32 index) {
  TEXT_OR(t, hText, 0);
  // An index outside the text gives the text's font. The disguise font is not considered here.
  if (index < 0 || index >= Len(t) || t->fontAt[index] == 0) return t->hFont;
  return t->fontAt[index];
}

BOOL WmTextSetRangeFontMode(HTEXT hText, INT32 start, INT32 length, INT32 mode) {
  TEXT_OR(t, hText, FALSE);
  if (start < 0 || length < 0 || start + length > Len(t)) return FALSE;
  // -1 is allowed and makes the characters follow the text's mode again. A mode does not affect
  // widths, so the lines are kept.
  if (mode != -1 && (mode < WM_FONT_MODE_NORMAL || mode > WM_FONT_MODE_REVERSE)) return FALSE;
  std::fill(t->modeAt.begin() + start, t->modeAt.begin() + start + length, (INT8)mode);
  return TRUE;
}

INT32 WmTextGetFontModeAt(HTEXT hText, INT32 index) {
  TEXT_OR(t, hText, -1);
  if (index < 0 || index > Len(t)) return -1;
  return ModeAt(t, index);
}

INT32 WmTextGetFontMode(HTEXT hText) {
  TEXT_OR(t, hText, -1);
  return t->fontMode;
}

BOOL WmTextSetDisplayFontDisguiseFlag(HTEXT hText, BOOL bOn) {
  TEXT_OR(t, hText, FALSE);
  t->disguise = bOn != FALSE;
  // Switching the flag can change the font the whole text is measured in, not just its colour.
  Changed(t);
  return TRUE;
}

BOOL WmTextIsSetDisplayFontDisguiseFlag(HTEXT hText) {
  TEXT_OR(t, hText, FALSE);
  return t->disguise ? TRUE : FALSE;
}

BOOL WmTextSetDisguiseFont(HTEXT hText, HFNT hFont) {
  TEXT_OR(t, hText, FALSE);
  t->disguiseFont = hFont;
  Changed(t);
  return TRUE;
}

BOOL WmTextSetFontDisguiseFgColor(HTEXT hText, COLOR color) {
  TEXT_OR(t, hText, FALSE);
  t->disguiseFg = color;
  // Any colour value is valid, so a separate flag tells whether one has been set. The colour shows
  // only while the disguise flag is on.
  t->disguiseFgSet = true;
  return TRUE;
}

BOOL WmTextGetFontDisguiseFgColor(HTEXT hText, COLOR* pColor) {
  TEXT_OR(t, hText, FALSE);
  if (pColor == nullptr || !t->disguiseFgSet) return FALSE;
  *pColor = t->disguiseFg;
  return TRUE;
}

// ---- Marks -----------------------------------------------------------------------------------
BOOL WmTextSetBlock(HTEXT hText, BOOL bBlock) {
  TEXT_OR(t, hText, FALSE);
  t->block = bBlock != FALSE;
  return TRUE;
}

BOOL WmTextIsBlock(HTEXT hText) {
  TEXT_OR(t, hText, FALSE);
  return t->block ? TRUE : FALSE;
}

BOOL WmTextSetHCursor(HTEXT hText, BOOL bOn) {
  TEXT_OR(t, hText, FALSE);
  t->hcursor = bOn != FALSE;
  return TRUE;
}

BOOL WmTextIsHCursor(HTEXT hText) {
  TEXT_OR(t, hText, FALSE);
  return t->hcursor ? TRUE : FALSE;
}

// ---- Embedded objects ------------------------------------------------------------------------
HCOBJ WmCTextObjectCreate(const MCHAR* text, INT32 length) {
  // The new object belongs to the caller until a text takes it in.
  return text != nullptr ? NewCObj(WM_OBJECT_TEXT, text, length) : nullptr;
}

HCOBJ WmCObjectCreate(INT32 type) {
  if (type < WM_OBJECT_TEXT || type > WM_OBJECT_PAGELINE) return nullptr;
  return NewCObj(type, nullptr, 0);
}

HCOBJ WmCObjectCopyCreate(HCOBJ hObj) {
  if (hObj == nullptr) return nullptr;
  // The stored text is terminated for any type, so -1 copies the whole of it. The copy belongs to
  // no text, even if the original does.
  WmCObject* o = NewCObj(hObj->type, hObj->text.data(), -1);
  if (o != nullptr) {
    o->hidden = hObj->hidden;
    o->focused = hObj->focused;
  }
  return o;
}

BOOL WmCObjectDestroy(HCOBJ hObj) {
  if (hObj == nullptr) return FALSE;
  // An object a text holds is the text's to free.
  for (TextRec* t : gTexts)
    if (t != nullptr && std::find(t->objAt.begin(), t->objAt.end(), hObj) != t->objAt.end())
      return FALSE;
  FreeCObj(hObj);
  return TRUE;
}

BOOL WmTextInsertObject(HTEXT hText, INT32 index, HCOBJ hObj) {
  TEXT_OR(t, hText, FALSE);
  if (hObj == nullptr || index < 0 || index > Len(t)) return FALSE;
  // An object may sit in one text at one position only, this text included. Held twice, it would
  // be freed twice when the texts drop their objects.
  for (TextRec* other : gTexts)
    if (other != nullptr &&
        std::find(other->objAt.begin(), other->objAt.end(), hObj) != other->objAt.end())
      return FALSE;  // already held
  // The object takes one character position in the text and in all per-character lists, which must
  // grow at the same index. From here the text owns it.
  t->text.insert(t->text.begin() + index, WM_TEXT_OBJECT_CHAR);
  t->objAt.insert(t->objAt.begin() + index, hObj);
  // Colour, font and mode come from the character in front, or from the text's defaults at the
  // very beginning, so the object matches what it follows.
  t->fgAt.insert(t->fgAt.begin() + index, index > 0 ? t->fgAt[index - 1] : t->fg);
  t->fontAt.insert(t->fontAt.begin() + index, index > 0 ? t->fontAt[index - 1] : 0);
  t->modeAt.insert(t->modeAt.begin() + index, index > 0 ? t->modeAt[index - 1] : (INT8)-1);
  // A cursor at or behind the insertion point stays with the same neighbour; one standing exactly
  // there ends up after the object.
  if (t->cur >= index) ++t->cur;
  Changed(t);
  return TRUE;
}

INT32 WmTextGetObjectCount(HTEXT hText) {
  TEXT_OR(t, hText, 0);
  return (INT32)std::count_if(t->objAt.begin(), t->objAt.end(),
                              [](const WmCObject* o) { return o != nullptr; });
}

HCOBJ WmTextGetObject(HTEXT hText, INT32 i) {
  TEXT_OR(t, hText, nullptr);
  for (WmCObject* o : t->objAt)
    if (o != nullptr && i-- == 0) return o;
  return nullptr;
}

HCOBJ WmTextGetObjectFromIndex(HTEXT hText, INT32 index, INT32* pStart, INT32* pNumber) {
  TEXT_OR(t, hText, nullptr);
  if (index < 0 || index >= Len(t) || t->objAt[index] == nullptr) return nullptr;
  if (pStart != nullptr) *pStart = index;
  // The number of objects in front of this one, which is the i that WmTextGetObject takes for it.
  if (pNumber != nullptr)
    *pNumber = (INT32)std::count_if(t->objAt.begin(), t->objAt.begin() + index,
                                    [](const WmCObject* o) { return o != nullptr; });
  return t->objAt[index];
}

INT32 WmCObjectGetType(HCOBJ hObj) { return hObj != nullptr ? hObj->type : -1; }

INT32 WmCObjectGetLength(HCOBJ hObj) {
  if (hObj == nullptr) return -1;
  // Counts the characters of a text object, whether hidden or not; other types count as 1.
  return hObj->type == WM_OBJECT_TEXT ? (INT32)hObj->text.size() - 1 : 1;
}

const MCHAR* WmCTextObjectGetText(HCOBJ hObj) {
  return hObj != nullptr && hObj->type == WM_OBJECT_TEXT ? hObj->text.data() : nullptr;
}

// Marks the layout alone and leaves the slide position, so a running slide goes on from where it
// is.
static void MarkHolderChanged(HCOBJ hObj) {
  for (TextRec* t : gTexts)
    if (t != nullptr && std::find(t->objAt.begin(), t->objAt.end(), hObj) != t->objAt.end())
      t->dirty = true;
}

BOOL WmCObjectSetHide(HCOBJ hObj, BOOL bHide) {
  if (hObj == nullptr) return FALSE;
  hObj->hidden = bHide != FALSE;
  // Hiding changes the object's width, so the lines of the text holding it have to be made again.
  // An object held by no text needs nothing.
  MarkHolderChanged(hObj);
  return TRUE;
}

BOOL WmCObjectIsHidden(HCOBJ hObj) { return hObj != nullptr && hObj->hidden ? TRUE : FALSE; }

BOOL WmCObjectSetFocus(HCOBJ hObj, BOOL bFocus) {
  if (hObj == nullptr) return FALSE;
  hObj->focused = bFocus != FALSE;
  return TRUE;
}

BOOL WmCObjectIsFocused(HCOBJ hObj) { return hObj != nullptr && hObj->focused ? TRUE : FALSE; }

// ---- Display ---------------------------------------------------------------------------------
BOOL WmTextDisplay(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, HTEXT hText) {
  // Both drawing results, 1 and 2, become TRUE here; a completed pass is reported by WmTextChange
  // alone.
  return DisplayStep(hGC, Rec(hText), WmRect{x, y, w, h}) != 0 ? TRUE : FALSE;
}

BOOL WmTextDisplay(HGC hGC, const WmRect* pRect, HTEXT hText) {
  if (pRect == nullptr) return FALSE;
  return WmTextDisplay(hGC, pRect->x, pRect->y, pRect->w, pRect->h, hText);
}

// Draws again where the text was last shown and moves its slide by one step, so calling it
// repeatedly runs the animation. Returns 2 when a pass is complete. Before the first display the
// last rectangle is empty and DisplayStep uses the text's own.
INT32 WmTextChange(HGC hGC, HTEXT hText) {
  TextRec* t = Rec(hText);
  if (t == nullptr) return 0;
  return DisplayStep(hGC, t, t->lastRect);
}
