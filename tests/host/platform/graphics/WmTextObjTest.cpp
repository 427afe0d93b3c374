// Tests of the text objects over the real font metrics: word wrap and wrap
// tables checked against a greedy reference built from the font's text
// extents, cut-short pictures against the text the rule names (first n - 2
// characters and U+20AD), slide steps and passes, line, range and cursor
// queries, embedded objects, copies, marks, the disguise font, a text
// changed after a draw against a new one, text cut by clips against the
// unclipped text, and one golden picture of the display forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "Golden.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "graphics/WmGrpCore.h"
#include "graphics/WmTextObj.h"
#include "panel/Panel.h"

namespace {

constexpr COLOR kBlack = 0x0000, kWhite = 0xFFFF, kRed = 0xF800, kBlue = 0x001F;

void RunCore(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    capture::Install();
    PanelReset();
    TASK_ASSERT(ASSERT_TRUE(_WmGrpInitGraphics()));
    body();
    EXPECT_TRUE(_WmGrpDestroyGraphics());
  });
}

std::u16string U(const char* s) {
  std::u16string out;
  for (; *s; ++s) out.push_back((char16_t)(unsigned char)*s);
  return out;
}
const MCHAR* M(const std::u16string& s) { return reinterpret_cast<const MCHAR*>(s.c_str()); }

INT32 Width(HFNT f, const std::u16string& s, INT32 from, INT32 n) {
  INT32 w = 0, h = 0;
  EXPECT_TRUE(WmGetTextExtentN(f, M(s) + from, n, &w, &h));
  return w;
}

HTEXT Make(const std::u16string& s, INT32 w, INT32 h, INT32 wrap, INT32 action = 0) {
  const HTEXT t = _WmTextCreate(M(s), (INT32)s.size(), WM_SRC_UNKNOW, __FILE__, __LINE__);
  EXPECT_NE(t, -1);
  const WmRect r{0, 0, w, h};
  EXPECT_TRUE(WmTextSetRect(t, &r));
  EXPECT_TRUE(WmTextSetFont(t, WmGetDefaultFont()));
  EXPECT_TRUE(WmTextSetWrap(t, wrap));
  EXPECT_TRUE(WmTextSetAction(t, action));
  EXPECT_TRUE(WmTextMakeInfo(t));
  return t;
}

std::vector<std::pair<INT32, INT32>> Lines(HTEXT t) {
  std::vector<std::pair<INT32, INT32>> out;
  for (INT32 l = 0; l < WmTextLineGetNbLines(t); ++l) {
    INT32 s = 0, n = 0;
    EXPECT_TRUE(WmTextLineGetRange(t, l, &s, &n));
    out.push_back({s, n});
  }
  return out;
}

// Greedy reference over the font's extents: wrap breaks before the first
// character that overflows; word wrap after the last space before it (a
// space that overflows hangs on its line), by character inside a long word.
std::vector<std::pair<INT32, INT32>> Reference(HFNT f, const std::u16string& s, INT32 width,
                                               bool word) {
  std::vector<std::pair<INT32, INT32>> out;
  INT32 start = 0;
  const INT32 n = (INT32)s.size();
  while (start < n) {
    INT32 e = start + 1;
    while (e < n && Width(f, s, start, e + 1 - start) <= width) ++e;
    if (e < n && word) {
      if (s[e] == u' ') {
        ++e;
      } else {
        INT32 sp = e - 1;
        while (sp >= start && s[sp] != u' ') --sp;
        if (sp >= start) e = sp + 1;
      }
    }
    out.push_back({start, e - start});
    start = e;
  }
  if (out.empty()) out.push_back({0, 0});
  return out;
}

std::vector<COLOR> Pixels(HGC g, INT32 w, INT32 h) {
  std::vector<COLOR> out;
  for (INT32 y = 0; y < h; ++y)
    for (INT32 x = 0; x < w; ++x) {
      COLOR32 c = 0;
      WmGetPixel(g, x, y, &c);
      out.push_back((COLOR)c);
    }
  return out;
}

HGC MemGC(INT32 w, INT32 h) {
  const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, w, h, __FILE__, __LINE__);
  EXPECT_NE(g, -1);
  WmSetBgColor(g, kBlack);
  WmClearGC(g);
  WmSetFgColor(g, kWhite);
  return g;
}

TEST(WmTextObj, WrapAndWordWrapFollowTheFontMetrics) {
  RunCore([] {
    const HFNT f = WmGetDefaultFont();
    const std::u16string texts[] = {
        U("The quick brown fox jumps over the lazy dog"),
        U("aaa bbb ccc ddd"),
        U("Supercalifragilistic expialidocious"),
        U("iiii WWWW iiii WWWW mmmm"),
        U("x"),
    };
    const INT32 widths[] = {30, 45, 60, 77, 100, 160};
    for (const auto& s : texts)
      for (INT32 w : widths)
        for (bool word : {false, true}) {
          const HTEXT t = Make(s, w, 200, word ? WM_WRAP_WORDWRAP : WM_WRAP_WRAP);
          EXPECT_EQ(Lines(t), Reference(f, s, w, word)) << (word ? "word " : "char ") << w << " px";
          EXPECT_EQ(WmTextLineGetTotalHeight(t), WmTextLineGetNbLines(t) * WmGetFontMaxHeight(f));
          WmTextDestroy(t);
        }
    // The exact width keeps a line whole; one pixel less breaks it.
    const std::u16string s = U("aaa bbb ccc");
    const INT32 all = Width(f, s, 0, 11), two = Width(f, s, 0, 7);
    HTEXT t = Make(s, all, 100, WM_WRAP_WORDWRAP);
    EXPECT_EQ(WmTextLineGetNbLines(t), 1);
    WmTextDestroy(t);
    t = Make(s, all - 1, 100, WM_WRAP_WORDWRAP);
    EXPECT_EQ(Lines(t), (std::vector<std::pair<INT32, INT32>>{{0, 8}, {8, 3}}));
    WmTextDestroy(t);
    t = Make(s, two, 100, WM_WRAP_WORDWRAP);
    EXPECT_EQ(Lines(t), (std::vector<std::pair<INT32, INT32>>{{0, 8}, {8, 3}}));
    WmTextDestroy(t);
    // No wrap: one line whatever the width.
    t = Make(s, 10, 100, WM_WRAP_NONE);
    EXPECT_EQ(WmTextLineGetNbLines(t), 1);
    WmTextDestroy(t);
  });
}

TEST(WmTextObj, CutShortDrawsTheFirstNMinusTwoCharactersAndTheMark) {
  RunCore([] {
    const HFNT f = WmGetDefaultFont();
    const std::u16string s = U("Messages and calls");
    const INT32 full = Width(f, s, 0, (INT32)s.size());
    const INT32 h = WmGetFontMaxHeight(f);
    // Places from very narrow to just too narrow, then wide enough.
    const INT32 places[] = {3, 9, 20, 41, 66, full - 1, full, full + 10};
    for (INT32 place : places) {
      INT32 n = 1;
      while (n <= (INT32)s.size() && Width(f, s, 0, n) <= place) ++n;
      std::u16string want;
      if (n <= (INT32)s.size()) {
        want = s.substr(0, n >= 2 ? n - 2 : 0);
        want.push_back(WM_TEXT_SHORT_MARK);
      } else {
        want = s;
      }
      const HTEXT t = Make(s, place, h, WM_WRAP_NONE, WM_ACTION_CUT_SHORT);
      EXPECT_EQ(WmTextIsActionOn(t), place < full ? TRUE : FALSE) << place;
      const HGC got = MemGC(200, h), ref = MemGC(200, h);
      WmSetClipRect(ref, 0, 0, place, h);
      WmTextSetFontFgColor(t, kWhite);
      ASSERT_TRUE(WmTextDisplay(got, 0, 0, place, h, t));
      WmDrawTextN(ref, 0, 0, M(want), (INT32)want.size());
      EXPECT_EQ(Pixels(got, 200, h), Pixels(ref, 200, h)) << "place " << place << " n " << n;
      __WmDeleteGCA(got, __FILE__, __LINE__);
      __WmDeleteGCA(ref, __FILE__, __LINE__);
      WmTextDestroy(t);
    }
    // Without an action the text is only clipped and the action is off.
    const HTEXT t = Make(s, 20, h, WM_WRAP_NONE, WM_ACTION_NONE);
    EXPECT_FALSE(WmTextIsActionOn(t));
    WmTextDestroy(t);
  });
}

TEST(WmTextObj, WrappedTextThatOverflowsEndsWithTheMark) {
  RunCore([] {
    const HFNT f = WmGetDefaultFont();
    const INT32 h = WmGetFontMaxHeight(f);
    const std::u16string s = U("one two three four five six seven");
    const INT32 w = Width(f, s, 0, 8);  // "one two " on a line
    const HTEXT t = Make(s, w, h * 2, WM_WRAP_WORDWRAP, WM_ACTION_CUT_SHORT);
    ASSERT_GT(WmTextLineGetNbLines(t), 2);
    EXPECT_TRUE(WmTextIsActionOn(t));
    // Line 2 shows the rest of the text cut short to the width.
    INT32 s1 = 0, n1 = 0;
    ASSERT_TRUE(WmTextLineGetRange(t, 1, &s1, &n1));
    const std::u16string rest = s.substr(s1);
    INT32 n = 1;
    while (Width(f, rest, 0, n) <= w) ++n;
    std::u16string want = rest.substr(0, n - 2);
    want.push_back(WM_TEXT_SHORT_MARK);
    WmTextSetFontFgColor(t, kWhite);
    const HGC got = MemGC(w, h * 2), ref = MemGC(w, h * 2);
    ASSERT_TRUE(WmTextDisplay(got, 0, 0, w, h * 2, t));
    WmDrawTextN(ref, 0, 0, M(s), s1);  // line 1 as it is
    WmDrawTextN(ref, 0, h, M(want), (INT32)want.size());
    EXPECT_EQ(Pixels(got, w, h * 2), Pixels(ref, w, h * 2));
    __WmDeleteGCA(got, __FILE__, __LINE__);
    __WmDeleteGCA(ref, __FILE__, __LINE__);
    WmTextDestroy(t);

    // Lines of their own that do not all fit: the last shown one ends with
    // the mark when the rest would fit its width.
    const HTEXT p = Make(U("ab\ncd\nef"), 200, h, WM_WRAP_NONE, WM_ACTION_CUT_SHORT);
    EXPECT_TRUE(WmTextIsActionOn(p));
    WmTextSetFontFgColor(p, kWhite);
    const HGC pg = MemGC(200, h), pr = MemGC(200, h);
    ASSERT_TRUE(WmTextDisplay(pg, 0, 0, 200, h, p));
    std::u16string ab = U("ab");
    ab.push_back(WM_TEXT_SHORT_MARK);
    WmDrawTextN(pr, 0, 0, M(ab), 3);
    EXPECT_EQ(Pixels(pg, 200, h), Pixels(pr, 200, h));
    __WmDeleteGCA(pg, __FILE__, __LINE__);
    __WmDeleteGCA(pr, __FILE__, __LINE__);
    WmTextDestroy(p);
  });
}

TEST(WmTextObj, SlidesMoveOneStepPerDisplayAndReportPasses) {
  RunCore([] {
    const HFNT f = WmGetDefaultFont();
    const INT32 h = WmGetFontMaxHeight(f);
    const std::u16string s = U("A long sliding title");
    const INT32 tw = Width(f, s, 0, (INT32)s.size());
    const INT32 place = 50;
    const HGC g = MemGC(place, h);

    // Slide left: 0, 4, 8, ... and a pass when it wraps at width + gap.
    HTEXT t = Make(s, place, h, WM_WRAP_NONE, WM_ACTION_SLIDE_LEFT);
    ASSERT_TRUE(WmTextIsActionOn(t));
    ASSERT_TRUE(WmTextDisplay(g, 0, 0, place, h, t));
    EXPECT_EQ(WmTextGetSlidingPosition(t), 0);
    EXPECT_TRUE(WmTextIsDisplayedAtStartPosition(t));
    const INT32 period = tw + WM_TEXT_SLIDE_GAP;
    INT32 steps = 0, result = 0;
    for (; steps < 1000 && result != 2; ++steps) {
      result = WmTextChange(g, t);
      if (result == 1) {
        EXPECT_EQ(WmTextGetSlidingPosition(t), (steps + 1) * WM_TEXT_SLIDE_STEP);
      }
    }
    EXPECT_EQ(steps, (period + WM_TEXT_SLIDE_STEP - 1) / WM_TEXT_SLIDE_STEP);
    EXPECT_EQ(WmTextGetSlidingPosition(t), steps * WM_TEXT_SLIDE_STEP - period);
    // The picture at a position is the text drawn that far left.
    WmTextSetFontFgColor(t, kWhite);
    WmTextSetSlidingStartPosition(t, 12);
    WmClearGC(g);
    WmTextDisplay(g, 0, 0, place, h, t);
    const HGC ref = MemGC(place, h);
    WmDrawText(ref, -12, 0, M(s));
    EXPECT_EQ(Pixels(g, place, h), Pixels(ref, place, h));
    __WmDeleteGCA(ref, __FILE__, __LINE__);
    // A step set to 1 pixel.
    EXPECT_TRUE(WmTextSetSlideStep(t, 1));
    EXPECT_FALSE(WmTextSetSlideStep(t, 0));
    WmTextChange(g, t);
    EXPECT_EQ(WmTextGetSlidingPosition(t), 13);
    WmTextDestroy(t);

    // Back and forth: up to width - place, then back; the pass ends at 0.
    t = Make(s, place, h, WM_WRAP_NONE, WM_ACTION_SLIDE_BACK_FORTH);
    WmTextDisplay(g, 0, 0, place, h, t);
    std::vector<INT32> seen;
    for (INT32 k = 0; k < 1000; ++k) {
      const INT32 r = WmTextChange(g, t);
      seen.push_back(WmTextGetSlidingPosition(t));
      EXPECT_EQ(WmTextIsDisplayedAtEndPosition(t), seen.back() == tw - place ? TRUE : FALSE);
      if (r == 2) break;
    }
    const INT32 max = tw - place;
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), max);
    EXPECT_EQ(seen.back(), 0);
    EXPECT_EQ(seen[0], WM_TEXT_SLIDE_STEP);
    EXPECT_EQ((INT32)seen.size(), 2 * ((max + WM_TEXT_SLIDE_STEP - 1) / WM_TEXT_SLIDE_STEP));
    WmTextDestroy(t);

    // Slide up: wrapped lines in a one-line place.
    t = Make(U("first line of it second line of it third line"), 60, h, WM_WRAP_WORDWRAP,
             WM_ACTION_SLIDE_UP);
    ASSERT_TRUE(WmTextIsActionOn(t));
    const INT32 total = WmTextLineGetTotalHeight(t);
    WmTextDisplay(g, 0, 0, 60, h, t);
    INT32 k = 0;
    while (WmTextChange(g, t) != 2 && k < 1000) ++k;
    EXPECT_EQ(k + 1, (total + WM_TEXT_SLIDE_GAP + WM_TEXT_SLIDE_STEP - 1) / WM_TEXT_SLIDE_STEP);
    // A change of text starts the slide again.
    WmTextChange(g, t);
    EXPECT_NE(WmTextGetSlidingPosition(t), 0);
    WmTextInit(t, M(U("short")), 5, WM_SRC_UNKNOW);
    EXPECT_EQ(WmTextGetSlidingPosition(t), 0);
    EXPECT_FALSE(WmTextIsActionOn(t));  // fits now
    WmTextDisplay(g, 0, 0, 60, h, t);
    EXPECT_EQ(WmTextChange(g, t), 1);
    EXPECT_EQ(WmTextGetSlidingPosition(t), 0);  // nothing moves when it fits
    WmTextDestroy(t);
    EXPECT_EQ(WmTextChange(g, t), 0);
    __WmDeleteGCA(g, __FILE__, __LINE__);
  });
}

TEST(WmTextObj, LinesCursorAndRangeQueries) {
  RunCore([] {
    const HFNT f = WmGetDefaultFont();
    const INT32 lh = WmGetFontMaxHeight(f);
    std::u16string s = U("ab\ncd");
    s.push_back(WM_TEXT_LINE_FEED);
    s += U("efg\n");  // 10 characters, four lines, the last one empty
    const HTEXT t = Make(s, 100, lh * 2, WM_WRAP_WORDWRAP);
    ASSERT_EQ(WmTextGetLength(t), 10);
    EXPECT_EQ(Lines(t), (std::vector<std::pair<INT32, INT32>>{{0, 3}, {3, 3}, {6, 4}, {10, 0}}));
    EXPECT_EQ(WmTextLineGetTotalHeight(t), 4 * lh);
    struct Case {
      INT32 index, line;
    };
    const Case cases[] = {{0, 0},
                          {2, 0},
                          {3, 1},
                          {5, 1},
                          {6, 2},
                          {9, 2},
                          {10, 3},
                          {11, WM_TEXT_NO_LINE},
                          {-1, WM_TEXT_NO_LINE}};
    for (const Case& c : cases) EXPECT_EQ(WmTextLineGetIndex(t, c.index), c.line) << c.index;

    // First display line and pixel scrolling within the place (two lines shown).
    EXPECT_TRUE(WmSetFirstDisplayLineFromIndex(t, 7));
    EXPECT_EQ(WmTextLineGetCurLine(t), 2);
    EXPECT_EQ(WmTextLineGetIndexFromY(t, 0), 2);
    EXPECT_TRUE(WmTextScrollByPixel(t, WM_SCROLL_UP, lh + 3));
    EXPECT_EQ(WmTextGetScrollY(t), lh - 3);
    EXPECT_TRUE(WmTextScrollByPixel(t, WM_SCROLL_DOWN, 1000));
    EXPECT_EQ(WmTextGetScrollY(t), 2 * lh);  // total - place
    EXPECT_FALSE(WmTextScrollByPixel(t, WM_SCROLL_DOWN, 1));
    EXPECT_TRUE(WmTextLineSetCurLine(t, 0));
    EXPECT_FALSE(WmTextLineSetCurLine(t, 4));
    EXPECT_FALSE(WmTextScrollByLine(t, WM_SCROLL_UP));
    EXPECT_TRUE(WmTextScrollByLine(t, WM_SCROLL_DOWN));
    EXPECT_EQ(WmTextLineGetCurLine(t), 1);
    EXPECT_TRUE(WmTextLineSetFirstDisplayY(t, 5));
    EXPECT_EQ(WmTextGetScrollY(t), 5);
    EXPECT_TRUE(WmTextLineSetFirstDisplayY(t, 1000));
    EXPECT_EQ(WmTextGetScrollY(t), 2 * lh);
    WmTextLineSetCurLine(t, 0);

    // Cursor rectangle: after "ef" on line 2, shown only while line 2 is.
    ASSERT_TRUE(WmTextSetCurIndex(t, 8));
    WmRect r;
    ASSERT_TRUE(WmTextGetCurRect(t, &r));
    EXPECT_EQ(r.x, Width(f, s, 6, 2));
    EXPECT_EQ(r.y, 2 * lh);
    EXPECT_EQ(r.h, 0);  // lines 0 and 1 are shown
    WmTextLineSetCurLine(t, 1);
    ASSERT_TRUE(WmTextGetCurRect(t, &r));
    EXPECT_EQ(r.y, lh);
    EXPECT_EQ(r.h, lh);
    EXPECT_FALSE(WmTextSetCurIndex(t, 11));

    // Range rectangles: within a line, and over three lines.
    INT32 w = 0, h = 0;
    ASSERT_TRUE(WmTextGetRangeRect(t, 6, 3, &w, &h));
    EXPECT_EQ(w, Width(f, s, 6, 3));
    EXPECT_EQ(h, lh);
    ASSERT_TRUE(WmTextGetRangeRect(t, 1, 7, &w, &h));
    EXPECT_EQ(w, std::max(Width(f, s, 1, 1), std::max(Width(f, s, 3, 2), Width(f, s, 6, 2))));
    EXPECT_EQ(h, 3 * lh);
    EXPECT_FALSE(WmTextGetRangeRect(t, 8, 5, &w, &h));

    // Index from a position: the nearest character edge.
    WmTextLineSetCurLine(t, 0);
    EXPECT_EQ(WmTextGetIndexFromPosition(t, 0, 1), 0);
    EXPECT_EQ(WmTextGetIndexFromPosition(t, Width(f, s, 3, 1) + 1, lh + 1), 4);
    EXPECT_EQ(WmTextGetIndexFromPosition(t, 500, 1), 2);  // before the line feed
    WmTextDestroy(t);
  });
}

TEST(WmTextObj, ObjectsCopiesMarksAndDisguise) {
  RunCore([] {
    const HFNT f = WmGetDefaultFont();
    const std::u16string s = U("Hi there");
    const HTEXT t = Make(s, 200, 40, WM_WRAP_NONE);
    HCOBJ name = WmCTextObjectCreate(M(U("Bob")), -1);
    HCOBJ pic = WmCObjectCreate(WM_OBJECT_IMAGE);
    ASSERT_TRUE(WmTextInsertObject(t, 3, name));
    ASSERT_TRUE(WmTextInsertObject(t, 0, pic));
    EXPECT_FALSE(WmTextInsertObject(t, 0, name));  // already held
    EXPECT_EQ(WmTextGetLength(t), 10);             // each object counts one
    EXPECT_EQ(WmTextGetObjectCount(t), 2);
    EXPECT_EQ(WmTextGetObject(t, 0), pic);
    EXPECT_EQ(WmTextGetObject(t, 1), name);
    EXPECT_EQ(WmTextGetObject(t, 2), nullptr);
    INT32 start = -1, number = -1;
    EXPECT_EQ(WmTextGetObjectFromIndex(t, 4, &start, &number), name);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(WmTextGetObjectFromIndex(t, 5, &start, &number), nullptr);
    EXPECT_EQ(WmCObjectGetType(name), WM_OBJECT_TEXT);
    EXPECT_EQ(WmCObjectGetType(pic), WM_OBJECT_IMAGE);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(WmCTextObjectGetText(name))),
              U("Bob"));
    EXPECT_EQ(WmCTextObjectGetText(pic), nullptr);
    EXPECT_EQ(WmCObjectGetLength(name), 3);
    EXPECT_EQ(WmCObjectGetLength(pic), 1);
    EXPECT_FALSE(WmCObjectDestroy(name));  // the text holds it
    EXPECT_EQ(WmTextGetString(t)[0], WM_TEXT_OBJECT_CHAR);

    // The embedded text is measured as its characters; the image takes none.
    INT32 w = 0, h = 0;
    ASSERT_TRUE(WmTextGetRangeRect(t, 0, 10, &w, &h));
    EXPECT_EQ(w, Width(f, U("Hi Bobthere"), 0, 11));
    WmCObjectSetHide(name, TRUE);
    ASSERT_TRUE(WmTextGetRangeRect(t, 0, 10, &w, &h));
    EXPECT_EQ(w, Width(f, s, 0, 8));
    WmCObjectSetHide(name, FALSE);
    EXPECT_TRUE(WmCObjectSetFocus(name, TRUE));
    EXPECT_TRUE(WmCObjectIsFocused(name));
    EXPECT_FALSE(WmCObjectIsFocused(pic));

    // A copy of a range takes its own objects and the settings.
    WmTextSetFontFgColor(t, kRed);
    const HTEXT c = WmTextCreateCopyText(t, 3, 4);  // "␣", Bob, "th"
    ASSERT_NE(c, -1);
    EXPECT_EQ(WmTextGetLength(c), 4);
    EXPECT_EQ(WmTextGetObjectCount(c), 1);
    EXPECT_NE(WmTextGetObject(c, 0), name);
    COLOR col = 0;
    EXPECT_TRUE(WmTextGetFontFgColor(c, 0, &col));
    EXPECT_EQ(col, kRed);
    MCHAR buf[8];
    EXPECT_EQ(WmTextStrncpy(c, buf, 7), 4);
    EXPECT_EQ(buf[4], 0);
    EXPECT_EQ(WmTextCreateCopyText(t, 11, 1), -1);

    // Colours of a range.
    EXPECT_TRUE(WmTextSetRange(t, 5, 2));
    EXPECT_TRUE(WmTextSetFontFgColor(t, kBlue));
    EXPECT_TRUE(WmTextGetFontFgColor(t, 5, &col));
    EXPECT_EQ(col, kBlue);
    EXPECT_TRUE(WmTextGetFontFgColor(t, 7, &col));
    EXPECT_EQ(col, kRed);
    EXPECT_TRUE(WmTextGetFontFgColor(t, 10, &col));  // the end: the whole text's
    EXPECT_EQ(col, kRed);
    EXPECT_FALSE(WmTextGetFontFgColor(t, 11, &col));

    // Marks and the disguise font.
    EXPECT_TRUE(WmTextSetRange(t, 1, 3));
    EXPECT_FALSE(WmTextSetRange(t, 8, 3));
    EXPECT_TRUE(WmTextSetBlock(t, TRUE));
    EXPECT_TRUE(WmTextIsBlock(t));
    EXPECT_TRUE(WmTextSetHCursor(t, TRUE));
    EXPECT_TRUE(WmTextIsHCursor(t));
    EXPECT_FALSE(WmTextGetFontDisguiseFgColor(t, &col));
    EXPECT_TRUE(WmTextSetFontDisguiseFgColor(t, kBlue));
    EXPECT_TRUE(WmTextGetFontDisguiseFgColor(t, &col));
    EXPECT_EQ(col, kBlue);
    const HFNT big = WmCreateFont(24, WM_FONT_BOLD);
    EXPECT_TRUE(WmTextSetDisguiseFont(t, big));
    EXPECT_EQ(WmTextLineGetHeight(t), WmGetFontMaxHeight(f));  // off until the flag is set
    EXPECT_TRUE(WmTextSetDisplayFontDisguiseFlag(t, TRUE));
    EXPECT_TRUE(WmTextIsSetDisplayFontDisguiseFlag(t));
    EXPECT_EQ(WmTextLineGetHeight(t), WmGetFontMaxHeight(big));

    // Defaults of new objects, and a dead handle.
    WmTextSysDefaults d{};
    ASSERT_TRUE(_WmTextGetSysDefaults(&d));
    d.fgColor = 0x1234;
    ASSERT_TRUE(_WmTextSetSysDefaults(&d));
    const HTEXT n = WmTextCreate(nullptr, 0, WM_SRC_STATIC);
    EXPECT_EQ(WmTextGetLength(n), 0);
    EXPECT_EQ(WmTextLineGetNbLines(n), 1);
    EXPECT_TRUE(WmTextGetFontFgColor(n, 0, &col));
    EXPECT_EQ(col, 0x1234);
    EXPECT_TRUE(WmTextDestroy(n));
    EXPECT_FALSE(WmTextDestroy(n));
    EXPECT_FALSE(WmTextIsValid(n));
    d.fgColor = 0x0000;
    _WmTextSetSysDefaults(&d);
    EXPECT_EQ(WmTextGetString(n), nullptr);
    EXPECT_EQ(WmTextLineGetIndex(n, 0), WM_TEXT_NO_LINE);

    HCOBJ loose = WmCObjectCopyCreate(name);
    EXPECT_TRUE(WmTextRemoveAll(c));  // its object goes with its text
    EXPECT_EQ(WmTextGetLength(c), 0);
    EXPECT_EQ(WmTextGetObjectCount(c), 0);
    EXPECT_TRUE(WmCObjectDestroy(loose));
    WmTextDestroy(c);
    WmTextDestroy(t);  // frees the objects it holds
  });
}

TEST(WmTextObj, RangeColoursDrawPerCharacter) {
  RunCore([] {
    const HFNT f = WmGetDefaultFont();
    const INT32 h = WmGetFontMaxHeight(f);
    const std::u16string s = U("abcdef");
    const HTEXT t = Make(s, 100, h, WM_WRAP_NONE);
    WmTextSetFontFgColor(t, kWhite);
    ASSERT_TRUE(WmTextSetRange(t, 2, 3));
    ASSERT_TRUE(WmTextSetFontFgColor(t, kRed));
    const HGC got = MemGC(100, h), ref = MemGC(100, h);
    ASSERT_TRUE(WmTextDisplay(got, 0, 0, 100, h, t));
    WmDrawTextN(ref, 0, 0, M(s), 2);
    WmSetFgColor(ref, kRed);
    WmDrawTextN(ref, Width(f, s, 0, 2), 0, M(s) + 2, 3);
    WmSetFgColor(ref, kWhite);
    WmDrawTextN(ref, Width(f, s, 0, 5), 0, M(s) + 5, 1);
    EXPECT_EQ(Pixels(got, 100, h), Pixels(ref, 100, h));
    __WmDeleteGCA(got, __FILE__, __LINE__);
    __WmDeleteGCA(ref, __FILE__, __LINE__);
    WmTextDestroy(t);
  });
}

// Fonts and font modes of ranges: a taller font makes the line that tall
// and the other characters stand on its bottom; underline and reverse
// draw per character; bad ranges and modes are refused; copies keep them.
TEST(WmTextObj, RangeFontsAndModesDrawPerCharacter) {
  RunCore([] {
    const HFNT f = WmGetDefaultFont();
    const HFNT big = WmCreateFont(24, WM_FONT_BOLD);
    ASSERT_NE(big, 0);
    const INT32 h = WmGetFontMaxHeight(f), bh = WmGetFontMaxHeight(big);
    ASSERT_GT(bh, h);
    const std::u16string s = U("abcdef");
    const HTEXT t = Make(s, 160, bh, WM_WRAP_NONE);
    WmTextSetFontFgColor(t, kWhite);
    WmTextSetFontBgColor(t, kBlack);
    EXPECT_EQ(WmTextLineGetHeight(t), h);
    // Refused: beyond the text, a negative start, a mode the text lacks.
    EXPECT_FALSE(WmTextSetRangeFont(t, 5, 2, big));
    EXPECT_FALSE(WmTextSetRangeFont(t, -1, 1, big));
    EXPECT_FALSE(WmTextSetRangeFontMode(t, 0, 1, 9));
    EXPECT_EQ(WmTextGetFontModeAt(t, 0), WM_FONT_MODE_NORMAL);
    ASSERT_TRUE(WmTextSetRangeFont(t, 0, 2, big));
    ASSERT_TRUE(WmTextSetRangeFontMode(t, 2, 2, WM_FONT_MODE_UNDERLINE));
    ASSERT_TRUE(WmTextSetRangeFontMode(t, 4, 2, WM_FONT_MODE_REVERSE));
    EXPECT_TRUE(WmTextMakeInfo(t));
    EXPECT_EQ(WmTextLineGetHeight(t), bh);
    EXPECT_EQ(WmTextGetFontAt(t, 1), big);
    EXPECT_EQ(WmTextGetFontAt(t, 2), f);
    EXPECT_EQ(WmTextGetFontModeAt(t, 3), WM_FONT_MODE_UNDERLINE);
    EXPECT_EQ(WmTextGetFontModeAt(t, 99), -1);
    const HGC got = MemGC(160, bh), ref = MemGC(160, bh);
    ASSERT_TRUE(WmTextDisplay(got, 0, 0, 160, bh, t));
    INT32 bw = 0, dummy = 0;
    ASSERT_TRUE(WmGetTextExtentN(big, M(s), 2, &bw, &dummy));
    WmSetFont(ref, big);
    WmDrawTextN(ref, 0, 0, M(s), 2);
    WmSetFont(ref, f);
    const INT32 uw = Width(f, s, 2, 2), rw = Width(f, s, 4, 2);
    WmDrawTextN(ref, bw, bh - h, M(s) + 2, 2);
    WmDrawFilledRect(ref, kWhite, bw, bh - 1, uw, 1);
    WmDrawFilledRect(ref, kWhite, bw + uw, 0, rw, bh);
    WmSetFgColor(ref, kBlack);
    WmDrawTextN(ref, bw + uw, bh - h, M(s) + 4, 2);
    EXPECT_EQ(Pixels(got, 160, bh), Pixels(ref, 160, bh));
    // A copy keeps them; a font of 0 and a mode of -1 give a range back.
    const HTEXT c = WmTextCreateCopyText(t, 1, 4);
    ASSERT_NE(c, -1);
    EXPECT_EQ(WmTextGetFontAt(c, 0), big);
    EXPECT_EQ(WmTextGetFontModeAt(c, 3), WM_FONT_MODE_REVERSE);
    EXPECT_TRUE(WmTextSetRangeFont(t, 0, 6, 0));
    EXPECT_TRUE(WmTextSetRangeFontMode(t, 0, 6, -1));
    EXPECT_TRUE(WmTextMakeInfo(t));
    EXPECT_EQ(WmTextLineGetHeight(t), h);
    EXPECT_EQ(WmTextGetFontModeAt(t, 4), WM_FONT_MODE_NORMAL);
    __WmDeleteGCA(got, __FILE__, __LINE__);
    __WmDeleteGCA(ref, __FILE__, __LINE__);
    WmTextDestroy(c);
    WmTextDestroy(t);
  });
}

// Text cut by a clip anywhere (through its glyphs, off the context's
// edges), opaque and half see-through: inside the clip the pixels of the
// text drawn unclipped, outside it the ground.
TEST(WmTextObj, ClippedTextKeepsTheUnclippedPixelsInsideTheClip) {
  RunCore([] {
    const INT32 w = 80, h = 30;
    const std::u16string s = U("Wgjy|Q");
    const WmRect clips[] = {{0, 0, w, h},    {5, 3, 9, 7},     {0, 10, w, 4}, {17, 0, 1, h},
                            {30, 5, 50, 25}, {-5, -5, 20, 20}, {2, 0, 3, 2}};
    for (const INT32 opacity : {100, 50}) {
      for (const WmRect& c : clips) {
        SCOPED_TRACE(testing::Message() << "opacity " << opacity << " clip " << c.x << "," << c.y
                                        << " " << c.w << "x" << c.h);
        const HGC got = MemGC(w, h), ref = MemGC(w, h);
        for (const HGC g : {got, ref}) {
          WmSetBgColor(g, kBlue);
          WmClearGC(g);
          WmSetFgOpacityLevel(g, opacity);
        }
        WmSetClipRect(got, c.x, c.y, c.w, c.h);
        ASSERT_TRUE(WmDrawText(got, -3, -4, M(s)));
        ASSERT_TRUE(WmDrawText(ref, -3, -4, M(s)));
        WmSetClipRect(got, 0, 0, w, h);
        const std::vector<COLOR> a = Pixels(got, w, h), b = Pixels(ref, w, h);
        INT32 wrong = 0;
        for (INT32 y = 0; y < h; ++y)
          for (INT32 x = 0; x < w; ++x) {
            const bool in = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
            wrong += a[y * w + x] != (in ? b[y * w + x] : kBlue);
          }
        EXPECT_EQ(wrong, 0);
        __WmDeleteGCA(got, __FILE__, __LINE__);
        __WmDeleteGCA(ref, __FILE__, __LINE__);
      }
    }
  });
}

// A text drawn once and then changed draws as a new text made with the
// change: what a display keeps of the laid-out lines goes with the change.
TEST(WmTextObj, ATextChangedAfterADrawDrawsAsANewOne) {
  RunCore([] {
    const HFNT big = WmCreateFont(24, WM_FONT_BOLD);
    ASSERT_NE(big, 0);
    const INT32 w = 200, h = 60;
    const std::u16string s = U("Wide glyphs go\nto two lines");
    struct Case {
      const char* name;
      std::function<void(HTEXT)> change;
    };
    const Case cases[] = {
        {"range font", [&](HTEXT t) { WmTextSetRangeFont(t, 1, 3, big); }},
        {"new text", [&](HTEXT t) { WmTextInit(t, M(U("other\ntext")), -1, WM_SRC_UNKNOW); }},
        {"hidden object",
         [&](HTEXT t) {
           const HCOBJ o = WmCTextObjectCreate(M(U("OBJ")), -1);
           WmTextInsertObject(t, 2, o);
           WmTextMakeInfo(t);
           WmCObjectSetHide(o, TRUE);
         }},
        {"disguise font",
         [&](HTEXT t) {
           WmTextSetDisguiseFont(t, big);
           WmTextSetDisplayFontDisguiseFlag(t, TRUE);
         }},
        {"wrap", [&](HTEXT t) { WmTextSetWrap(t, WM_WRAP_WORDWRAP); }},
        {"colour", [&](HTEXT t) { WmTextSetFontFgColor(t, kRed); }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const HTEXT drawn = Make(s, 90, h, WM_WRAP_NONE), fresh = Make(s, 90, h, WM_WRAP_NONE);
      const HGC got = MemGC(w, h), ref = MemGC(w, h);
      ASSERT_TRUE(WmTextDisplay(got, 0, 0, 90, h, drawn));
      c.change(drawn);
      c.change(fresh);
      WmClearGC(got);
      ASSERT_TRUE(WmTextDisplay(got, 0, 0, 90, h, drawn));
      ASSERT_TRUE(WmTextDisplay(ref, 0, 0, 90, h, fresh));
      EXPECT_EQ(Pixels(got, w, h), Pixels(ref, w, h));
      __WmDeleteGCA(got, __FILE__, __LINE__);
      __WmDeleteGCA(ref, __FILE__, __LINE__);
      WmTextDestroy(drawn);
      WmTextDestroy(fresh);
    }
  });
}

TEST(WmTextObj, AFullTableIsAFailedCreate) {
  RunCore([] {
    std::vector<HTEXT> all;
    for (HTEXT h; (h = WmTextCreate(nullptr, 0, WM_SRC_STATIC)) != -1;) all.push_back(h);
    EXPECT_EQ((INT32)all.size(), WM_TEXT_COUNT_MAX);
    EXPECT_TRUE(WmTextDestroy(all[5]));
    EXPECT_EQ(WmTextCreate(nullptr, 0, WM_SRC_STATIC), all[5]);
    // The core's end destroys whatever is left (the harness checks the heap).
  });
}

TEST(WmTextObj, DisplayFormsMatchTheGoldenPicture) {
  RunCore([] {
    constexpr int kW = 240, kH = 320;
    WmSetBgColor(0, 0xFFFF);
    WmClearGC(0);
    const HGC g = 0;
    const HFNT f = WmGetDefaultFont();
    const INT32 lh = WmGetFontMaxHeight(f);
    auto frame = [&](INT32 x, INT32 y, INT32 w, INT32 h) {
      WmSetFgColor(g, 0xC618);
      WmDrawRect(g, x - 1, y - 1, w + 2, h + 2);
    };
    auto show = [&](const char* text, INT32 x, INT32 y, INT32 w, INT32 h, INT32 wrap, INT32 align,
                    INT32 action, COLOR fg) {
      const HTEXT t = Make(U(text), w, h, wrap, action);
      WmTextSetAlign(t, align);
      WmTextSetFontFgColor(t, fg);
      frame(x, y, w, h);
      EXPECT_TRUE(WmTextDisplay(g, x, y, w, h, t));
      return t;
    };
    WmTextDestroy(
        show("Left top", 10, 10, 100, 2 * lh, 0, WM_ALIGN_LEFT | WM_ALIGN_TOP, 0, kBlack));
    WmTextDestroy(
        show("Centre", 130, 10, 100, 2 * lh, 0, WM_ALIGN_CENTER | WM_ALIGN_MIDDLE, 0, kBlue));
    WmTextDestroy(show("Right", 10, 60, 100, 2 * lh, 0, WM_ALIGN_RIGHT | WM_ALIGN_BOTTOM, 0, kRed));
    WmTextDestroy(show("Shortened when too long", 130, 60, 100, lh, 0, WM_ALIGN_LEFT,
                       WM_ACTION_CUT_SHORT, kBlack));
    WmTextDestroy(show("Word wrap keeps words whole on lines", 10, 100, 100, 4 * lh,
                       WM_WRAP_WORDWRAP, WM_ALIGN_LEFT, 0, kBlack));
    WmTextDestroy(show("Centred wrapped words", 130, 100, 100, 4 * lh, WM_WRAP_WORDWRAP,
                       WM_ALIGN_CENTER, 0, kBlue));
    // Block range and composing mark, outline and background modes.
    HTEXT t = show("Block and cursor", 10, 190, 150, lh, 0, WM_ALIGN_LEFT, 0, kBlack);
    WmTextSetRange(t, 6, 3);
    WmTextSetBlock(t, TRUE);
    WmTextSetCurIndex(t, 14);
    WmTextSetHCursor(t, TRUE);
    WmTextSetFontBgColor(t, 0xFFFF);
    EXPECT_TRUE(WmTextDisplay(g, 10, 190, 150, lh, t));
    WmTextDestroy(t);
    t = show("", 10, 220, 150, lh, 0, WM_ALIGN_LEFT, 0, 0xFFE0);
    WmTextInit(t, M(U("Outlined")), -1, WM_SRC_UNKNOW);
    WmTextSetFontOutlineColor(t, kBlack);
    WmTextSetFontMode(t, WM_FONT_MODE_OUTLINE);
    EXPECT_TRUE(WmTextDisplay(g, 10, 220, 150, lh, t));
    WmTextInit(t, M(U("On its background")), -1, WM_SRC_UNKNOW);
    WmTextSetFontFgColor(t, 0xFFFF);
    WmTextSetFontBgColor(t, 0x0410);
    WmTextSetFontMode(t, WM_FONT_MODE_BG);
    frame(10, 250, 150, lh);
    EXPECT_TRUE(WmTextDisplay(g, 10, 250, 150, lh, t));
    WmTextDestroy(t);
    // Turned text beside them.
    WmSetFgColor(g, kBlack);
    WmSetTextRotate(g, 90);
    WmDrawText(g, 200, 190, M(U("Turned")));
    WmSetTextRotate(g, 0);
    ASSERT_TRUE(__WmShowGC(0));
    EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/text_objects.png", PanelFrameData(), kW, kH));
  });
}

}  // namespace

// Lines whose rows meet a subtracted rectangle wrap in the span it leaves
// (a greedy reference over that narrower width), the others at the full
// width; the text is drawn in that span; removing the rectangles gives the
// plain layout back.
TEST(WmTextObj, SubtractedRectanglesNarrowTheLinesTheyMeet) {
  RunCore([] {
    const HFNT f = WmGetDefaultFont();
    const INT32 lh = WmGetFontMaxHeight(f);
    const std::u16string s = U("aaa bbb ccc ddd eee fff ggg hhh iii jjj");
    const INT32 W = 90, cut = 40;
    const HTEXT t = Make(s, W, 200, WM_WRAP_WORDWRAP);
    const auto plain = Lines(t);
    struct Case {
      WmRect r;
      const char* name;
    };
    const Case cases[] = {
        {{W - cut, 0, cut, lh + 1}, "right, two rows"},  // meets lines 0 and 1
        {{0, 0, cut, lh + 1}, "left, two rows"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(WmRemoveSubtractedRect(t));
      EXPECT_TRUE(WmSubtractRect(t, &c.r));
      EXPECT_TRUE(WmTextMakeInfo(t));
      const auto got = Lines(t);
      // Reference: two lines at W - cut, then the rest at W.
      std::vector<std::pair<INT32, INT32>> want;
      const auto narrow = Reference(f, s, W - cut, true);
      want.push_back(narrow[0]);
      const INT32 second = narrow[0].second;
      const auto narrow2 = Reference(f, s.substr((size_t)second), W - cut, true);
      want.push_back({second, narrow2[0].second});
      const INT32 rest = second + narrow2[0].second;
      for (auto p : Reference(f, s.substr((size_t)rest), W, true))
        want.push_back({p.first + rest, p.second});
      EXPECT_EQ(got, want);
      EXPECT_EQ(WmTextLineGetTotalHeight(t), (INT32)want.size() * lh);
    }
    // Drawn: with the rectangle at the left nothing lands inside it.
    const HGC g = MemGC(W, 4 * lh);
    WmTextSetAlign(t, WM_ALIGN_LEFT | WM_ALIGN_TOP);
    WmTextSetFontFgColor(t, kWhite);
    EXPECT_TRUE(WmTextDisplay(g, 0, 0, W, 4 * lh, t));
    const auto px = Pixels(g, W, 4 * lh);
    INT32 inside = 0, outside = 0;
    for (INT32 y = 0; y < 2 * lh; ++y)
      for (INT32 x = 0; x < W; ++x)
        if (px[(size_t)(y * W + x)] != kBlack) ++(x < cut ? inside : outside);
    EXPECT_EQ(inside, 0);
    EXPECT_GT(outside, 0);
    __WmDeleteGCA(g, __FILE__, __LINE__);
    // Bad arguments and the way back.
    EXPECT_FALSE(WmSubtractRect(t, nullptr));
    const WmRect empty{0, 0, 0, 5};
    EXPECT_FALSE(WmSubtractRect(t, &empty));
    EXPECT_FALSE(WmSubtractRect(-1, &cases[0].r));
    EXPECT_FALSE(WmRemoveSubtractedRect(-1));
    EXPECT_TRUE(WmRemoveSubtractedRect(t));
    EXPECT_EQ(Lines(t), plain);
    WmTextDestroy(t);
  });
}
