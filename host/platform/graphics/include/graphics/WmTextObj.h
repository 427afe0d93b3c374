// Text objects of the graphics core: a displayable UCS-2 text with its
// rectangle, font, colours, wrap, alignment, action, cursor index, current
// range, block and composing marks, disguise font and embedded objects, as
// the widgets and the text editors use them (one engine for both).
//
// The model:
// - A text object (HTEXT 1..WM_TEXT_COUNT_MAX; 0 and -1 are none) holds a
//   copy of its text. An embedded object (HCOBJ) takes one character place,
//   held in the text as U+FFFC; a text object embedded so is measured and
//   drawn as its own characters, the other kinds (emoticon, image,
//   thumbnail, page line) count one character and are drawn as nothing
//   with no width.
// - Layout (WmTextMakeInfo, also done by any call that needs it after a
//   change): lines of the rectangle's width. U+000A and U+20AF (the
//   editors' line feed) always end a line. WM_WRAP_NONE keeps each such
//   paragraph on one line; WM_WRAP_WRAP breaks before the first character
//   that does not fit; WM_WRAP_WORDWRAP breaks after the last space that
//   lets the line fit, and like WM_WRAP_WRAP inside a word longer than the
//   line. A line holds at least one character. Every line is as high as
//   the tallest font the text uses (WmGetFontMaxHeight). Widths are each
//   character's font's advances (the same as WmGetTextExtent), so layout
//   follows the font metrics exactly.
// - Actions, for a text that does not fit its rectangle (WmTextIsActionOn
//   is TRUE then): cut short draws a line wider than the rectangle as its
//   first n - 2 characters and the mark U+20AD, n the smallest character
//   count whose width exceeds the rectangle (for text that needs more
//   lines than the rectangle holds, the last line that fits is cut so,
//   taken with all the text after it, line feeds read as spaces; when all
//   that would fit, the line shows its own characters and the mark); slide
//   left moves the line left and
//   starts it again WM_TEXT_SLIDE_GAP pixels after its end; slide back and
//   forth moves it left until its end reaches the rectangle's right edge,
//   then back; slide up moves the lines up and starts them again
//   WM_TEXT_SLIDE_GAP pixels after the last. The first display of a text
//   shows the start; every further WmTextDisplay or WmTextChange moves it
//   on by the slide step (WM_TEXT_SLIDE_STEP pixels unless set). A change of
//   text, rectangle, font, wrap or action starts it again.
// - Display draws the visible lines into the display rectangle: lines from
//   the first display line (or scrolled by pixels), aligned within the
//   rectangle, in the disguise font and colour while that flag is set; the
//   current range with the block mark set is drawn inverted (background
//   colour on the foreground colour), the character at the cursor with the
//   composing mark set is underlined.
//
// Every call answers TRUE/FALSE (or a value) and FALSE for a bad handle.
//
// Relies on the graphics core's fonts and drawing (WmGrpCore.h).
#pragma once

#include "graphics/WmGrpCore.h"

typedef INT32 HTEXT;
typedef struct WmCObject* HCOBJ;  // an embedded object, NULL none

constexpr INT32 WM_TEXT_COUNT_MAX = 256;
constexpr INT32 WM_TEXT_SLIDE_STEP = 4;  // pixels a slide moves a display
constexpr INT32 WM_TEXT_SLIDE_GAP = 24;  // pixels between the end and the restart
constexpr MCHAR WM_TEXT_SHORT_MARK = 0x20AD;
constexpr MCHAR WM_TEXT_OBJECT_CHAR = 0xFFFC;
constexpr MCHAR WM_TEXT_LINE_FEED = 0x20AF;
constexpr INT32 WM_TEXT_NO_LINE = 0xFFFF;

enum WmTextSrcType : INT32 {
  WM_SRC_STATIC = 0,
  WM_SRC_DYNAMIC = 1,
  WM_SRC_UNKNOW = 2,
};
enum WmTextWrap : INT32 {
  WM_WRAP_NONE = 0,
  WM_WRAP_WRAP = 1,
  WM_WRAP_WORDWRAP = 2,
};
enum WmTextAlign : INT32 {
  WM_ALIGN_LEFT = 1,
  WM_ALIGN_CENTER = 2,
  WM_ALIGN_RIGHT = 4,
  WM_ALIGN_TOP = 0x100,
  WM_ALIGN_MIDDLE = 0x200,
  WM_ALIGN_BOTTOM = 0x400,
};
enum WmTextAction : INT32 {
  WM_ACTION_NONE = 0,
  WM_ACTION_CUT_SHORT = 1,
  WM_ACTION_SLIDE_LEFT = 2,
  WM_ACTION_SLIDE_BACK_FORTH = 3,
  WM_ACTION_SLIDE_UP = 4,
};
// Font modes: plain, with a one-pixel outline in the outline colour, on
// the background colour, underlined, struck through, or reversed
// (background colour on the foreground colour).
enum WmTextFontMode : INT32 {
  WM_FONT_MODE_NORMAL = 0,
  WM_FONT_MODE_OUTLINE = 1,
  WM_FONT_MODE_BG = 2,
  WM_FONT_MODE_UNDERLINE = 3,
  WM_FONT_MODE_STRIKETHROUGH = 4,
  WM_FONT_MODE_REVERSE = 5,
};
enum WmScrollDir : INT32 {
  WM_SCROLL_UP = 0,
  WM_SCROLL_DOWN = 1,
};
enum WmObjectType : INT32 {
  WM_OBJECT_TEXT = 0,
  WM_OBJECT_EMOTICON = 1,
  WM_OBJECT_IMAGE = 2,
  WM_OBJECT_THUMBNAIL = 3,
  WM_OBJECT_PAGELINE = 4,
};

// Defaults every new text object starts with (colours RGB565). A font that
// is not an open font handle draws in the default font.
struct WmTextSysDefaults {
  COLOR fgColor;
  COLOR bgColor;
  COLOR outlineColor;
  HFNT hFont;
  INT32 fontMode;
};
BOOL _WmTextSetSysDefaults(const WmTextSysDefaults* pDefaults);
BOOL _WmTextGetSysDefaults(WmTextSysDefaults* pDefaults);

// ---- Life ---------------------------------------------------------------------------
// A new object over a copy of length characters of text (length < 0: up to
// the terminator; NULL or 0: empty); -1 when the table or the heap is full.
HTEXT _WmTextCreate(const MCHAR* text, INT32 length, INT32 srcType, const char* file, int line);
#define WmTextCreate(text, length, srcType) _WmTextCreate(text, length, srcType, __FILE__, __LINE__)
// A new object over length characters from start, with the source's
// settings (embedded objects in the range copied).
HTEXT WmTextCreateCopyText(HTEXT hText, INT32 start, INT32 length);
// New text for an object (its settings kept, its objects dropped).
BOOL WmTextInit(HTEXT hText, const MCHAR* text, INT32 length, INT32 srcType);
BOOL WmTextDestroy(HTEXT hText);
// Empties the text (settings kept, objects dropped).
BOOL WmTextRemoveAll(HTEXT hText);
BOOL WmTextIsValid(HTEXT hText);
// Destroys every text object (the core's end).
void _WmTextDestroyAll();

// ---- Text, cursor, range -------------------------------------------------------------
INT32 WmTextGetLength(HTEXT hText);                      // -1 for a bad handle
const MCHAR* WmTextGetString(HTEXT hText);               // terminated; NULL for a bad handle
INT32 WmTextStrncpy(HTEXT hText, MCHAR* pOut, INT32 n);  // at most n units + terminator
INT32 WmTextGetCurIndex(HTEXT hText);
BOOL WmTextSetCurIndex(HTEXT hText, INT32 index);  // 0..length
// The current range: the block mark draws it, and the foreground colour
// set while it holds characters applies to it. A new text empties it.
BOOL WmTextSetRange(HTEXT hText, INT32 start, INT32 length);
BOOL WmTextGetRange(HTEXT hText, INT32* pStart, INT32* pLength);

// ---- Layout ----------------------------------------------------------------------------
BOOL WmTextSetRect(HTEXT hText, const WmRect* pRect);
BOOL WmTextGetRect(HTEXT hText, WmRect* pRect);
BOOL WmTextSetWrap(HTEXT hText, INT32 wrap);
INT32 WmTextGetWrap(HTEXT hText);
BOOL WmTextSetAlign(HTEXT hText, INT32 align);
INT32 WmTextGetAlign(HTEXT hText);
BOOL WmTextSetAction(HTEXT hText, INT32 action);
INT32 WmTextGetAction(HTEXT hText);
BOOL WmTextSetSlideStep(HTEXT hText, INT32 pixels);  // 1..64
// Spaces at the end of a line take no width while set.
BOOL WmTextHideRearSpace(HTEXT hText, BOOL bHide);
// Subtracted rectangles (text coordinates, the text's top-left at 0, 0):
// a line whose rows meet one is laid out and drawn in the span the
// rectangle leaves, cut from the side the rectangle is nearer to; the
// lines keep their height. A new text keeps them.
BOOL WmSubtractRect(HTEXT hText, const WmRect* pRect);
BOOL WmRemoveSubtractedRect(HTEXT hText);
BOOL WmTextMakeInfo(HTEXT hText);
// The slide position (pixels from the start; 0 starts again).
BOOL WmTextSetSlidingStartPosition(HTEXT hText, INT32 position);
INT32 WmTextGetSlidingPosition(HTEXT hText);
BOOL WmTextIsDisplayedAtStartPosition(HTEXT hText);
// TRUE when the slide has shown the text's end (one pass done).
BOOL WmTextIsDisplayedAtEndPosition(HTEXT hText);
// TRUE while an action is set and the text does not fit its rectangle.
BOOL WmTextIsActionOn(HTEXT hText);

// ---- Lines -------------------------------------------------------------------------------
INT32 WmTextLineGetNbLines(HTEXT hText);
INT32 WmTextLineGetTotalHeight(HTEXT hText);
INT32 WmTextLineGetHeight(HTEXT hText);
// The line holding index, WM_TEXT_NO_LINE beyond the text (the index equal
// to the length belongs to the last line).
INT32 WmTextLineGetIndex(HTEXT hText, INT32 index);
BOOL WmTextLineGetRange(HTEXT hText, INT32 line, INT32* pStart, INT32* pLength);
// The line at y pixels below the text's top (with the current scroll).
INT32 WmTextLineGetIndexFromY(HTEXT hText, INT32 y);
// The first displayed line.
BOOL WmTextLineSetCurLine(HTEXT hText, INT32 line);
INT32 WmTextLineGetCurLine(HTEXT hText);
BOOL WmSetFirstDisplayLineFromIndex(HTEXT hText, INT32 index);
// Scrolls by pixels within 0..(total height - rectangle height); FALSE
// when it cannot move.
BOOL WmTextScrollByPixel(HTEXT hText, INT32 dir, INT32 pixels);
// One line height in the direction (the same bounds).
BOOL WmTextScrollByLine(HTEXT hText, INT32 dir);
// The scroll as pixels from the text's top (held within the same bounds).
BOOL WmTextLineSetFirstDisplayY(HTEXT hText, INT32 y);
INT32 WmTextGetScrollY(HTEXT hText);

// ---- Geometry ------------------------------------------------------------------------
// The cursor's rectangle relative to the text rectangle (width 1, height 0
// when the cursor's line is not displayed).
BOOL WmTextGetCurRect(HTEXT hText, WmRect* pRect);
// Width of the range on its widest line and height of the lines it covers.
BOOL WmTextGetRangeRect(HTEXT hText, INT32 start, INT32 length, INT32* pW, INT32* pH);
// The index nearest to (x, y) of the text rectangle.
INT32 WmTextGetIndexFromPosition(HTEXT hText, INT32 x, INT32 y);

// ---- Attributes -----------------------------------------------------------------------
BOOL WmTextSetFont(HTEXT hText, HFNT hFont);
HFNT WmTextGetFont(HTEXT hText);
// The foreground colour of the current range when it holds characters,
// else of the whole text (and of characters added later).
BOOL WmTextSetFontFgColor(HTEXT hText, COLOR color);
// The colour of the character at index (the whole text's at the end).
BOOL WmTextGetFontFgColor(HTEXT hText, INT32 index, COLOR* pColor);
BOOL WmTextSetFontBgColor(HTEXT hText, COLOR color);
BOOL WmTextSetFontOutlineColor(HTEXT hText, COLOR color);
BOOL WmTextSetFontMode(HTEXT hText, INT32 mode);
INT32 WmTextGetFontMode(HTEXT hText);
// Fonts and font modes of ranges of characters (a font of 0 and a mode of
// -1 give the range back to the text's own). A range in a font taller
// than the text's makes every line that tall; smaller characters stand on
// the line's bottom. A new text drops them.
BOOL WmTextSetRangeFont(HTEXT hText, INT32 start, INT32 length, HFNT hFont);
HFNT WmTextGetFontAt(HTEXT hText, INT32 index);  // the text's font beyond the text
BOOL WmTextSetRangeFontMode(HTEXT hText, INT32 start, INT32 length, INT32 mode);
INT32 WmTextGetFontModeAt(HTEXT hText, INT32 index);  // -1 for a bad handle or index
BOOL WmTextSetDisplayFontDisguiseFlag(HTEXT hText, BOOL bOn);
BOOL WmTextIsSetDisplayFontDisguiseFlag(HTEXT hText);
BOOL WmTextSetDisguiseFont(HTEXT hText, HFNT hFont);
BOOL WmTextSetFontDisguiseFgColor(HTEXT hText, COLOR color);
BOOL WmTextGetFontDisguiseFgColor(HTEXT hText, COLOR* pColor);  // FALSE when none is set

// ---- Marks ---------------------------------------------------------------------------
BOOL WmTextSetBlock(HTEXT hText, BOOL bBlock);
BOOL WmTextIsBlock(HTEXT hText);
BOOL WmTextSetHCursor(HTEXT hText, BOOL bOn);
BOOL WmTextIsHCursor(HTEXT hText);

// ---- Embedded objects -----------------------------------------------------------------
// A text object to embed (a copy of length characters, < 0 to the end).
HCOBJ WmCTextObjectCreate(const MCHAR* text, INT32 length);
// An object of another kind (emoticon, image, thumbnail, page line).
HCOBJ WmCObjectCreate(INT32 type);
HCOBJ WmCObjectCopyCreate(HCOBJ hObj);
// Frees an object no text holds.
BOOL WmCObjectDestroy(HCOBJ hObj);
// Puts the object at index (0..length); the text owns it from then on.
BOOL WmTextInsertObject(HTEXT hText, INT32 index, HCOBJ hObj);
INT32 WmTextGetObjectCount(HTEXT hText);
HCOBJ WmTextGetObject(HTEXT hText, INT32 i);  // i-th in text order
// The object at index (NULL when none), its index and number.
HCOBJ WmTextGetObjectFromIndex(HTEXT hText, INT32 index, INT32* pStart, INT32* pNumber);
INT32 WmCObjectGetType(HCOBJ hObj);             // -1 for NULL
INT32 WmCObjectGetLength(HCOBJ hObj);           // characters of a text object, 1 for others
const MCHAR* WmCTextObjectGetText(HCOBJ hObj);  // NULL for other kinds
BOOL WmCObjectSetHide(HCOBJ hObj, BOOL bHide);
BOOL WmCObjectIsHidden(HCOBJ hObj);
BOOL WmCObjectSetFocus(HCOBJ hObj, BOOL bFocus);
BOOL WmCObjectIsFocused(HCOBJ hObj);

// ---- Display ---------------------------------------------------------------------------
// Draws the text into (x, y, w, h) of the GC (w or h 0: the object's own
// rectangle), clipped to it; moves a running slide on by one step after.
BOOL WmTextDisplay(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, HTEXT hText);
BOOL WmTextDisplay(HGC hGC, const WmRect* pRect, HTEXT hText);
// Draws the text again where it was last displayed (one slide step on):
// 2 when that step completed a pass, 1 otherwise, 0 on failure.
INT32 WmTextChange(HGC hGC, HTEXT hText);
