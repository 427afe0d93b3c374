// The input-method engine's handwriting recogniser (a demand-paged service
// on the target) as the editors and the handwriting keypads call it: the
// writing area and recognition mode of an engine state, the ink of the
// strokes being written, the pen drawing on the ink window, the
// recognition timer that calls the editor back once the pen has stayed up,
// and the recognisers that turn the ink into characters.
//
// Ink: WmImeAddTouchPoint adds a point; WmImeProcessPressKeyEventWithKeyCode
// (key 0) reports the pen on the glass (a point added while the pen was up
// starts a new stroke) and stops a pending recognition;
// WmImeProcessKeyEventWithKeyCode (key 0, WmIme.h) reports the pen lifted,
// which ends the stroke and starts the recognition timer. When it expires
// the callback given to WmImeSetHWRTimerCallback is called with the timer
// and the window last given to WmImeUpdateHWin.
//
// Recognition compares the ink, scaled to its own box and resampled, with
// a built-in set of stroke templates (digits, Latin letters, a few
// symbols, a handful of Chinese characters with their look-alikes); the
// templates a recogniser may answer depend on the recogniser. The ink is
// used up by a recognition.
//
// The pen drawing (WmImeHwrDraw...) is the engine's single pen: one ink
// window at a time, drawn through the graphics context last handed over
// with WmImeHwrSetGC.
//
// Relies on the graphics core (pen drawing) and the event manager's timers.
#pragma once

#include "SysTypes.h"

struct tagWMBITMAP;

// Engine recognition modes (wmImeSetHwrRecognizationMode). Plain values 0
// to 8 select the recogniser family of the editor's calls; the named ones
// restrict a single-character recogniser.
constexpr INT32 WMHWR_SINGLE_UPPER_ENG = 0x2000;
constexpr INT32 WMHWR_SINGLE_NUMBER_SYMBOL = 0x6000;
constexpr INT32 WMHWR_SINGLE_SIMP_CHN = 0x7000;
constexpr INT32 WMHWR_SINGLE_PINYIN = 0x9000;
constexpr INT32 WMHWR_SINGLE_THAI = 0xA000;
constexpr INT32 WMHWR_SINGLE_VIETNAMESE = 0xB000;
constexpr INT32 WMHWR_DEFAULT = 0xFFFF;

constexpr INT32 WM_IME_HWR_CAND_MAX = 12;         // candidates of one result record
constexpr INT32 WM_IME_HWR_RESULT_BYTES = 3124;   // the result buffer callers pass
constexpr INT32 WM_IME_HWR_INK_MAX = 1024;        // ink points kept
constexpr INT32 WM_IME_HWR_STROKE_MAX = 64;       // strokes kept
constexpr UINT32 WM_IME_HWR_RECOG_TIME_MS = 800;  // pen-up time before recognition

// One recognised character: its candidates, best first, and their count.
struct WmImeHwrResult {
  UINT16 cand[WM_IME_HWR_CAND_MAX];
  INT32 nCand;
};
constexpr INT32 WM_IME_HWR_RESULT_MAX =
    WM_IME_HWR_RESULT_BYTES / (INT32)sizeof(WmImeHwrResult);  // records of a buffer

// The recognition timer's callback: the timer and the window given to
// WmImeUpdateHWin.
typedef BOOL (*WmImeHwrTimerCallback)(HTimer hTimer, ULONG hDestWin);

// ---- Set-up of a state -----------------------------------------------------------------------
// Every call answers FALSE for a NULL state.
BOOL WmImeHWRModuleInit(void* pState);  // forgets the ink, stops the timer
BOOL WmImeHWRSetArea(void* pState, INT32 x, INT32 y, INT32 w, INT32 h);
BOOL WmImeHWRGetArea(void* pState, INT32* pX, INT32* pY, INT32* pW, INT32* pH);
// The area the symbol recogniser writes into (left, top, right, bottom)
// and its margin; all zero: none.
BOOL WmImeHwrSetWritingArea(void* pState, INT32 left, INT32 top, INT32 right, INT32 bottom,
                            INT32 margin);
BOOL wmImeSetHwrRecognizationMode(void* pState, INT32 mode);
INT32 WmImeHwrGetRecognizationMode(void* pState);  // -1 for a NULL state
BOOL WmImeSetHWRTimerCallback(void* pState, WmImeHwrTimerCallback callback);
BOOL WmImeUpdateHWin(void* pState, INT32 hWin);
BOOL WmImeHwrSetEnableCR(void* pState, BOOL bEnable);
BOOL WmImeHwrIsEnabledCR(void* pState);
BOOL WmImeHwrGetBgSize(void* pState, INT32* pW, INT32* pH);
// The canvas background the editor captured (16-bit), NULL for none. Not
// kept: the engine notes its size (the keypad draws the picture itself).
BOOL WmImeHwrSetBgBitmap(void* pState, const tagWMBITMAP* pBitmap);

// ---- Ink --------------------------------------------------------------------------------------
BOOL WmImeAddTouchPoint(void* pState, INT32 x, INT32 y);
// Key 0: the pen is on the glass. Other keys are not handwriting: 0.
INT32 WmImeProcessPressKeyEventWithKeyCode(void* pState, INT32 key);
// The pen was lifted (what WmImeProcessKeyEventWithKeyCode does with key
// 0): the stroke ends and the recognition timer starts. 1 when a stroke
// was open, else 0.
INT32 WmImeHwrPenUp(void* pState);
INT32 WmImeHwrGetInkCount(void* pState);
BOOL WmImeHwrGetInkPoint(void* pState, INT32 index, INT32* pX, INT32* pY);
INT32 WmImeHwrGetStrokeCount(void* pState);
// Points of the last stroke (0 without ink).
INT32 WmImeHwrGetStrokePointCount(void* pState);
// Stops a pending recognition timer: TRUE when one was pending.
BOOL WmImeHwrCancelTimer(void* pState);
BOOL WmImeHwrIsTimerPending(void* pState);
// Frees what a state's handwriting holds (its timer); called when the
// state is destroyed.
void WmImeHwrRelease(void* pState);

// ---- Recognisers --------------------------------------------------------------------------------
// Each fills the caller's result buffer (WM_IME_HWR_RESULT_BYTES, zeroed
// first) and uses the ink up. Single-character recognisers answer the
// number of candidates of the one character (record 0); the others answer
// the number of characters (one record each, left to right). 0: nothing
// recognised. `caps` is the engine's caps state (CAPSMODE_SHIFT or
// CAPSMODE_CAPITAL make letters capital, else small); `langID` the
// platform language number of the text.
INT32 WmImeHwrRecognizeSingleChar(void* pState, void* pResult, INT32 caps, INT32 langID);
INT32 WmImeHwrRecognizeSingleNumber(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeSingleSymbol(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeSingleNumSym(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeSinglePinyin(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeSingleSimpChn(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeSingleThai(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeSingleVietnamese(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeSentence(void* pState, void* pResult, INT32 caps, INT32 langID);
INT32 WmImeHwrRecognizeNumbers(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeSymbols(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizePinyin(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeSimpChn(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeThai(void* pState, void* pResult, INT32 caps);
INT32 WmImeHwrRecognizeVietnamese(void* pState, void* pResult, INT32 caps);

// ---- Entering what was recognised ---------------------------------------------------------------
// While on, a key given to WmImeProcessKeyEventWithKeyCode (other than 0
// and the editing keys clear, left, right and the composition end) is a
// recognised character and is entered as itself, whatever the mode and
// key type (the editor brackets the delivery of its recognised
// characters with it).
BOOL WmImeHwrSetCharEntry(void* pState, BOOL bOn);
BOOL WmImeHwrIsCharEntry(void* pState);
// The recognised-character entry of a key: 1 when entered (also when a
// full buffer took nothing: last error IME_ERROR_FULL), 0 when the key is
// not one.
INT32 WmImeHwrEnterChar(void* pState, INT32 key);

// ---- Phrases predicted after a handwritten Chinese character ---------------------------------
// Once a recognised candidate was entered the engine offers the phrases
// that follow it as its candidate page (the follow-up phrases of the last
// character entered). Phrase i of them into pBuf (size units, terminated);
// its length, 0 when there is no such phrase, for a NULL state or buffer.
INT32 WmImeHwrChnGetPhrase(void* pState, INT32 i, WCHAR* pBuf, INT32 size);
// The editor entered pText (terminated) from handwriting, or its cursor
// stands after it: the engine forgets what was spelled and offers the
// phrases that follow its last character as the candidate page (an empty
// page when none follow). The text is not inserted. FALSE for a NULL
// state and a NULL or empty text, else TRUE.
BOOL WmImeHwrChnExplicitSymbol(void* pState, const WCHAR* pText);

// ---- GSM forms of recognised characters -----------------------------------------------------
// 1 with the GSM 7-bit form of a character the default alphabet lacks in
// *pOut (a Latin letter with a diacritic becomes its base letter), 0 when
// the character is in the alphabet or has no such form.
INT32 WmImeConvertChar(void* pState, WCHAR c, WCHAR* pOut);
// Whether the recogniser of a language (platform language number) writes
// a character outside the GSM alphabet on purpose (its own letters).
BOOL WmImeHwrSupportNonGSMChar(INT32 langID, WCHAR c);

// ---- The pen ----------------------------------------------------------------------------------
// The graphics context the pen draws through (a window's client context);
// -1: none. Drawing without a valid context draws nothing.
BOOL WmImeHwrSetGC(INT32 hGC);
INT32 WmImeHwrGetGC();
BOOL WmImeHwrDrawInit(INT16 left, INT16 top, INT16 right, INT16 bottom);
BOOL WmImeHwrDrawTouchPressed(INT32 x, INT32 y);
BOOL WmImeHwrDrawTouchMoved(INT32 x, INT32 y);
BOOL WmImeHwrDrawTouchReleased();
BOOL WmImeHwrDrawTerminate();
BOOL WmImeHwrIsDrawing();
