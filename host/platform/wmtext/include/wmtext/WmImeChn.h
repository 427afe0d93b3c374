// The input-method engine's Chinese input (a demand-paged service on the
// target), as the Chinese input front end of the edit widgets calls it: the
// keys typed, the spellings (pinyin) or strokes they stand for, the pages of
// candidate characters and phrases, the tone, and the commit of a candidate
// into the edited text (WmIme.h).
//
// Pinyin keys are the phone pad's digits '2' to '9' (each standing for its
// letters), the letters 'A' to 'Z' of a full keyboard and the syllable
// delimiter (the apostrophe, 39). The spellings are those of the engine's
// small built-in syllable and phrase table that begin with the keys typed;
// one of them is active and its candidates are paged. Stroke keys are '1'
// to '5' (horizontal, vertical, falling left, dot, turning) and '6' (any
// stroke); the candidates are the table's characters whose stroke order
// begins with the strokes typed. After a commit the engine offers the
// phrases that usually follow the committed character (no keys typed).
// Whether a state spells pinyin or strokes follows its mode word: groups
// 0x06 and 0x07 are strokes, every other group phonetic: pinyin, or
// bopomofo while the state's Chinese input mode (WmImeCPSetInputMode) is
// WM_IME_CP_MODE_BOPOMOFO.
//
// Bopomofo keys are the digits '0' to '9', each standing for its symbols:
// '1' the labials b p m f, '2' d t n l, '3' g k h, '4' j q x, '5' zh ch sh
// r, '6' z c s, '7' the vowels a o e eh, '8' ai ei ao ou, '9' an en ang eng
// er, '0' the medials i u yu. Bopomofo spellings are written in the
// engine's one-byte codes: the initials U+3105 to U+3119 as 192 to 212,
// the finals and medials U+311A to U+3129 as 149 to 164.
//
// The user phrase dictionary is one for all states (the user's own
// phrases, kept while the engine runs): a phrase is saved through a
// dictionary edit of a state and offered first among the pinyin
// candidates of its spelling, which the engine makes from the readings of
// its characters.
//
// Relies on the C library only.
#pragma once

#include "SysTypes.h"

constexpr INT32 WM_IME_CHN_KEY_MAX = 32;         // keys (or strokes) kept
constexpr INT32 WM_IME_CHN_SPELL_MAX = 16;       // spellings kept
constexpr INT32 WM_IME_CHN_CAND_MAX = 48;        // candidates kept
constexpr INT32 WM_IME_CHN_PHRASE_MAX = 16;      // units of a candidate, terminator included
constexpr INT32 WM_IME_CHN_PAGE_DEFAULT = 6;     // candidates a page unless set
constexpr INT32 WM_IME_CHN_DELIMITER = 39;       // the syllable delimiter key
constexpr INT32 WM_IME_CHN_TONE_CODE_BASE = 26;  // tone n is shown as code 26 + n
constexpr INT32 WM_IME_CP_MODE_PINYIN = 0;       // Chinese input modes (WmImeCPSetInputMode)
constexpr INT32 WM_IME_CP_MODE_BOPOMOFO = 1;
constexpr INT32 WM_IME_CP_MODE_STROKE = 2;
constexpr INT32 WM_IME_UDB_MAX = 32;  // phrases of the user phrase dictionary

// Keys of the logical-key operation (the platform's key codes).
constexpr INT32 WM_IME_CHN_KEY_CLEAR = 8;
constexpr INT32 WM_IME_CHN_KEY_LEFT = 193;
constexpr INT32 WM_IME_CHN_KEY_UP = 194;
constexpr INT32 WM_IME_CHN_KEY_DOWN = 195;
constexpr INT32 WM_IME_CHN_KEY_RIGHT = 196;
constexpr INT32 WM_IME_CHN_KEY_OK = 1233;

// ---- Keys ----------------------------------------------------------------------------------
// A pinyin key of the phone pad ('2' to '9'; in bopomofo '0' to '9'): kept
// when some spelling of the table begins with the keys so far; 1 kept, 0
// refused (nothing changes). The active spelling becomes the first, the
// page the first.
INT32 WmImeCHNHandleTxtInputKey(void* pState, INT32 key);
// A letter 'A' to 'Z' of a full keyboard (pinyin only), or the delimiter
// (39): as above.
INT32 WmImeCHNHandleQwertyInputKey(void* pState, INT32 key);
// The delimiter (39) or a stroke key of a full keyboard in the stroke
// modes: as the logical stroke keys below.
INT32 WmImeCHNHandleQwertyStorkeInputKey(void* pState, INT32 key);
// Clear: the tone if one is set, else the last key, else the follow-up
// phrases; up / down: the previous / next page; left / right: the previous
// / next spelling; OK: accepted without effect; in the stroke modes '1' to
// '6' add a stroke (kept when some character matches). 1 handled, 0 not.
INT32 WmImeCHNHandleLogicalKey(void* pState, INT32 key);
// The syllable delimiter after the keys typed (not twice, not first).
BOOL WmImeCPSetDelimiter(void* pState);
// The next tone of the active spelling: none, 1, 2, 3, 4, 5, none...
BOOL WmImeCPSetTone(void* pState);
// The first (left key) or last (right key) spelling becomes active.
BOOL WmImeCPSetActiveSpell(void* pState, INT32 key);

// ---- What is typed -------------------------------------------------------------------------
// 1 while keys are typed (a spelling or strokes are being entered), else 0.
INT32 WmImeCPGetIsSpellActiveMode(void* pState);
// Keys typed (strokes in the stroke modes), delimiters included.
INT32 _WmImeCHNGetSpellLen(void* pState);
INT32 _WmImeCHNGetKeyBufLen(void* pState);
INT32 WmImeGetKeyBufferLenght(void* pState);
// The keys typed as characters ('2'..'9', 'a'..'z', '1'..'6', 39),
// zero-terminated; "" for a NULL state.
const char* WmImeGetKeyBuffer(void* pState);
// The strokes typed (stroke modes; "" in pinyin) and stroke i (0 first; 0
// beyond the end).
const char* _WmImeCHNGetSpellBuf(void* pState);
INT32 _WmImeCHNnGetSpellBuf(void* pState, INT32 i);
// The key that separates syllables (and stroke groups).
INT32 WmImeGetCPSyllableDelimiter(void* pState);
// The spellings, '|' between two, ' ' between the syllables of one; the
// active one ends with its tone code (27 to 31; in bopomofo the digit '1'
// to '5') when a tone is set. At most size - 1 bytes and a terminator are
// written; the length written.
INT32 WmImeCPGetSpellBuffer(void* pState, char* pBuf, INT32 size);
INT32 _WmImeCHNGetActiveSpell(void* pState);
INT32 _WmImeCHNGetNumSpell(void* pState);
INT32 WmImeGetTone(void* pState);

// ---- Candidates ----------------------------------------------------------------------------
// Candidates a page (WM_IME_CHN_PAGE_DEFAULT until set; 1 to 16); a new
// size starts at the first page, the same size keeps the page.
BOOL _WmImeCHNSetSelectPageMax(void* pState, INT32 n);
// Candidates on the current page, the page (0 first), whether there is a
// page before / after it.
INT32 _WmImeCHNGetnPerPage(void* pState);
INT32 _WmImeCHNGetCurPage(void* pState);
BOOL _WmImeCHNCandidateCanMovePrev(void* pState);
BOOL _WmImeCHNCandidateCanMoveNext(void* pState);
// Candidate i of the page into size units (terminated); its length, 0 when
// there is none.
INT32 _WmImeCHNGetPhraseofPage(void* pState, INT32 i, WCHAR* pBuf, INT32 size);
INT32 _WmImeCHNGetPhraseLenofPage(void* pState, INT32 i);
// The page as one string of single characters (the first unit of each
// candidate) and its length.
INT32 WmImeGetSelectionBuffer(void* pState, WCHAR* pBuf, INT32 size);
INT32 WmImeGetSelectPageLen(void* pState);

// Commits: 32 enters a space; 0 to 31 the candidate of that index on the
// page; a character (0x80 and above) itself. The keys typed are dropped
// and the follow-up phrases of the last character offered. 1 done; 0 when
// there is no such candidate or the text has no room for all of it
// (nothing entered then).
INT32 _WmImeCHNExtSpell(void* pState, INT32 value);

// ---- Controls ------------------------------------------------------------------------------
// Stroke input starts (keys, tone and candidates dropped).
BOOL _WmImeCHNCtrlStroke(void* pState);
// The phrase controls of the non-predictive pinyin input (kept, read back
// with WmImeCHNGetControl: 0 ambiguity, 1 auto spell, 2 multi). Once one
// is set the pinyin candidates are single characters (no phrases).
BOOL _WmImeCHNCtrlPhAmbig(void* pState);
BOOL _WmImeCHNCtrlAutoSpell(void* pState);
BOOL _WmImeCHNCtrlPhMulti(void* pState);
INT32 WmImeCHNGetControl(void* pState, INT32 which);
// Non-predictive pinyin: the tone (0 none), the spelling by index from 1 (0:
// the first), the key filter (a pinyin key as WmImeCHNHandleTxtInputKey,
// a letter as WmImeCHNHandleQwertyInputKey, clear as one key removed, up /
// down as the page); 1 handled.
BOOL _WmImeCHNSetTone(void* pState, INT32 tone);
BOOL _WmImeCHNSetSpell(void* pState, INT32 index);
INT32 WmImeGetSpellCode(void* pState);
INT32 _WmImeCHNCtrlSpellOpt(void* pState);
INT32 _WmImeCHNPinyinKeyFilter(void* pState, INT32 key);

// ---- Non-predictive input --------------------------------------------------------------------
// Stroke keys of the non-predictive stroke input: '1' to '6' add a stroke,
// clear removes the last one, up / down turn the page; 1 handled.
INT32 _WmImeCHNStrokeKeyFilter(void* pState, INT32 key);
// The tones the active spelling allows: bit k set allows tone k + 1 (0
// when nothing is typed).
INT32 _WmImeCHNCtrlToneOpt(void* pState);
// The active spelling (syllables separated by '|') into size bytes; its
// length.
INT32 __WmImeCHNGetSpell(void* pState, char* pBuf, INT32 size);
// The spellings of the non-predictive input: ' ' between two, '|' between
// the syllables of one; the active one ends with its tone digit ('1' to
// '5') when a tone is set. At most size - 1 bytes and a terminator; the
// length written.
INT32 WmImeGetSpellBuffer(void* pState, char* pBuf, INT32 size);
// Whether symbol entry started from pinyin offers the Chinese symbols.
BOOL _WmImeCHNSetUseChineseSymbol(void* pState, BOOL bUse);
BOOL _WmImeCHNGetUseChineseSymbol(void* pState);
// The active spelling by index (0 first); FALSE beyond the spellings.
BOOL _WmImeCHNSetActiveSpell(void* pState, INT32 index);

// ---- User phrase dictionary --------------------------------------------------------------------
// Whether a dictionary edit runs on the state.
BOOL WmImeCPIsUDBEditActive(void* pState);
// Phrases in the dictionary (0 for a NULL state).
INT32 _WmImeCHNGetUdbValue(void* pState);
// Starts a dictionary edit (a phrase staged before is dropped).
BOOL WmImeStartCPUdbEdit(void* pState);
// 1: a reset of the state's Chinese input (_WmImeCHNCtrlStroke, as when
// the user changes between pinyin and strokes) keeps the edit running; 0:
// such a reset cancels it.
BOOL WmImeT9CPNoClearUDBbit(void* pState, INT32 bKeep);
// Stages the phrase for writing: FALSE (nothing staged) without an edit,
// for an empty phrase, one over WM_IME_CHN_PHRASE_MAX - 1 units, or one with
// a character whose reading the engine does not know.
BOOL WmImeSaveCPUdbEntry(void* pState, const WCHAR* pText, INT32 length);
// Writes the staged phrase into the dictionary and ends the edit: the
// dictionary's phrase count (a phrase already there counts as written), 0
// when nothing was staged or the dictionary is full.
INT32 WmImeCPWriteCUdbData(void* pState);
// Ends the edit without writing.
BOOL WmImeCancelCPUdbEdit(void* pState);
// Chooses the candidate of the current page that WmImeUdbDeleteEntry
// removes (the phrase itself is remembered, so that a page that changes in
// between does not change what is removed); FALSE, the choice kept, when
// the page has none there.
BOOL WmImeUdbSetCurSelectionPos(void* pState, INT32 pos);
// Removes the chosen phrase from the dictionary (the choice is used up)
// and offers the candidates again: 0 removed; 1 when it is no user phrase;
// -1 when none was chosen.
INT32 WmImeUdbDeleteEntry(void* pState);
// Phrase i of the dictionary (0 first) into size units; its length, 0 when
// there is none.
INT32 WmImeUdbGetEntry(INT32 i, WCHAR* pBuf, INT32 size);
