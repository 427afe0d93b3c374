// The window system's input-method engine (a demand-paged service on the
// target) as far as the on-screen keypads call it: one engine state per
// editor or keypad, its language and key type, the composing word, and the
// multi-tap character lists per key that the keypads show as captions.
//
// Languages are two-letter engine codes ("en", "fr", "de", "el", ...). The
// multi-tap lists follow the state's key type: the 12-key pad (key type 0)
// fills row key - '0' for the keys '0' to '9'; the QWERTY pad (key type 1)
// fills row key - '@' for the letters 'A' to 'Z'. Every list is at most
// WM_IME_MTAP_CHAR_MAX - 1 characters and zero-terminated; rows the key
// type does not use are left empty.
//
// Relies on the C library only.
#pragma once

#include "SysTypes.h"

constexpr INT32 WM_IME_MTAP_ROW_MAX = 40;   // rows of a multi-tap list table
constexpr INT32 WM_IME_MTAP_CHAR_MAX = 20;  // characters of one row, terminator included
constexpr INT32 WM_IME_KEYTYPE_NORMAL = 0;  // 12-key phone pad
constexpr INT32 WM_IME_KEYTYPE_QWERTY = 1;  // full keyboard

// A new engine state in the platform heap (English, 12-key pad, no
// composing word, no buffer);
// NULL when no memory is left. The size is the working memory the caller
// grants the state (the engine here needs none beyond the state itself).
// WmImeDestroy frees it (NULL is ignored; FALSE then).
void* WmImeCreate(INT32 workSize = 0);
BOOL WmImeDestroy(void* pState);

// ---- Editing a buffer -------------------------------------------------------------------
// From WmImeInit on the engine edits the caller's buffer of limit + 1 UCS-2
// units in place (text always terminated). The mode word's high byte is the
// group (0x01 number, 0x02 symbol, 0x03 letters, 0x04 qwerty, 0x05 pinyin,
// 0x06 / 0x07 simplified / traditional stroke), its low byte the sub-mode
// (letters: 1 predictive, 2 multi-tap). An unknown language falls back to
// "en". FALSE for a NULL state or buffer or a negative limit.
BOOL WmImeInit(void* pState, UINT16 mode, INT32 keyType, const char* szLangCode, INT32 limit,
               WCHAR* pBuffer);
// Swaps the buffer (its text is kept as it is; the cursor goes to its end).
BOOL WmImeChangeBuffer(void* pState, WCHAR* pBuffer, INT32 limit);

constexpr UINT16 WM_IME_MODE_LAST = 0xF000;  // WmImeChangeMode: back to the last active mode
UINT16 WmImeGetMode(void* pState);
BOOL WmImeChangeMode(void* pState, UINT16 mode);

constexpr INT32 INPUTCODE_UNICODE = 0;
constexpr INT32 INPUTCODE_GSM = 1;
BOOL WmImeSetInputCode(void* pState, INT32 code);
INT32 WmImeGetInputCode(void* pState);
// Caps mode flags (CAPSMODE_...).
BOOL WmImeSetCapsMode(void* pState, UINT16 caps);
UINT16 WmImeGetCapsMode(void* pState);
// Alphabet mode: 0 small, 1 shift, 2 capital (in the low four bits of the
// getter); the caps mode's case bits follow it.
BOOL WmImeSetAlphabetMode(void* pState, INT32 mode);
INT32 WmImeGetAlphabetMode(void* pState);
// National GSM tables (locking, single shift), 0..3 each.
BOOL WmImeSetGSMTableSpec(void* pState, INT32 lockType, INT32 singleType);
BOOL WmImeGetGSMTableSpec(void* pState, INT32* pLockType, INT32* pSingleType);
// Mode flags (tagT9MODES) and input-type flags (tagT9INPUTTYPE).
enum tagT9MODES : INT32 {
  T9MODES_ENABLE_AMBIGUOS_MODE = 1,
  T9MODES_ENABLE_SPELL_MODE = 2,
  T9MODES_ENABLE_SYMBOL_MODE = 3,
  T9MODES_ENABLE_NUMBER_MODE = 4,
  T9MODES_ENABLE_UDB = 5,
  T9MODES_MAX = 6,
};
enum tagT9INPUTTYPE : INT32 {
  T9INPUTTYPE_NORMAL = 0,
  T9INPUTTYPE_FULLQWERTY = 1,
  T9INPUTTYPE_HANDWRITING = 2,
  T9INPUTTYPE_MAX = 3,
};
BOOL WmImeSetModeFlag(void* pState, INT32 flag, BOOL bOn);
BOOL WmImeGetModeFlag(void* pState, INT32 flag);
BOOL WmImeSetAmbiguousModeFlag(void* pState, BOOL bOn);
BOOL WmImeSetInputTypeFlag(void* pState, INT32 type, BOOL bOn);
BOOL WmImeGetInputTypeFlag(void* pState, INT32 type);
// Numeric mode type (0 normal, 1 phone number, 2 SAT, 3 DTMF, 4 phone
// number extended) and input option (0 normal, 1 file name, 2 volume name,
// 3 e-mail address).
BOOL WmImeSetNumericModeType(void* pState, INT32 type);
INT32 WmImeGetNumericModeType(void* pState);
BOOL WmImeSetInputOption(void* pState, INT32 option);
INT32 WmImeGetInputOption(void* pState);
// Qwerty flags: values kept per flag number (0..15); flag 12 holds the
// key code of the pending composition key (0 none).
constexpr INT32 T9QWERTY_ON_FN_KEY = 6;
constexpr INT32 T9QWERTY_ON_FN_LOCK = 9;
constexpr INT32 T9QWERTY_ON_QWERTY_COMPOSITION_KEY = 12;
BOOL WmImeSetQwertyFlag(void* pState, INT32 flag, INT32 value);
INT32 WmImeGetQwertyFlag(void* pState, INT32 flag);
// The module that handles the current language (kept across a language
// change by the editor) and the user's own language choice.
INT32 WmImeGetLastModule(void* pState);
BOOL WmImeSetLastModule(void* pState, INT32 module);
BOOL WmImeSetUserSelctedLangeInfo(void* pState, const char* szLangCode);
const char* WmImeGetUserSelctedLangeInfo(void* pState);
// Chinese input mode (0 pinyin, 2 stroke), its user-dictionary value and
// the phrase ambiguity control.
BOOL WmImeCPSetInputMode(void* pState, INT32 mode);
INT32 WmImeCPGetInputMode(void* pState);
INT32 WmImeCHNGetUdbValue(void* pState);
BOOL WmImeCHNCtrlPhAmbig(void* pState, INT32 value);

// Text and cursor. Every change that alters the text sets the state bit
// "buffer changed"; a cursor move sets "cursor moved" (and ends a
// composition).
constexpr INT32 IME_ERROR_NONE = 0;
constexpr INT32 IME_ERROR_FULL = 2;
constexpr INT32 IME_CURSOR_LEFT = 0;
constexpr INT32 IME_CURSOR_RIGHT = 1;
constexpr INT32 IME_CURSOR_END = 7;
const WCHAR* WmImeGetText(void* pState);  // the buffer; NULL without one
INT32 WmImeGetTextLength(void* pState);
INT32 WmImeGetMaxLength(void* pState);
// Replaces the text (cut to the limit; error "full" when cut); the cursor
// goes to the end.
BOOL WmImeSetText(void* pState, const WCHAR* pText, INT32 length);
BOOL WmImeClearText(void* pState);
// Inserts at the cursor as much as fits; the units inserted, 0 when none
// fit (last error IME_ERROR_FULL, also after a partial insert).
INT32 WmImeInsertText(void* pState, const WCHAR* pText, INT32 length);
// Deletes count characters before the cursor (fewer at the text start).
BOOL WmImeDeleteText(void* pState, INT32 count);
// Clears the character before the cursor (the clear key); FALSE at 0.
BOOL WmImeClearCharAtCursor(void* pState);
// Enters one symbol character at the cursor, ending a composition.
BOOL WmImeExplicitSymbol(void* pState, WCHAR symbol);
INT32 WmImeGetCursorPos(void* pState);
BOOL WmImeSetCursorPos(void* pState, INT32 pos);
BOOL WmImeMoveCursor(void* pState, INT32 direction);
// Ends the composition without moving the cursor.
BOOL WmImeResetCursor(void* pState);
INT32 WmImeGetLastError(void* pState);
// The multi-tap timer's callback with the edit window as argument.
typedef BOOL (*WmImeABCTimerCallback)(INT32 hWinEdit);
BOOL WmImeSetABCTimerCallback(void* pState, WmImeABCTimerCallback callback, INT32 hWinEdit);
WmImeABCTimerCallback WmImeGetABCTimerCallback(void* pState);
// Fires the multi-tap time-out: ends the composition and calls the
// callback; its answer (FALSE without one).
BOOL WmImeMultiTapTimeOut(void* pState);

// Processes one key (long: held): digits, '*', '#', '+' and the point key
// (203, '.') in number mode and in letter modes of a full keyboard while
// its FN key or FN lock flag is on, a held '0' entering '+'; every printable key
// as itself in symbol mode; multi-tap letters from the current language's
// lists for the keys '0' to '9' in letter modes on a 12-key pad (a
// repeated key cycles the composing character, a long press enters the
// digit, a shift applies to one letter) and space as itself; letters 'A' to 'Z' of a full keyboard
// in the case mode, its point (203) and comma (207) keys and other printable keys as themselves;
// clear (8, long: the whole text), left (193), right (196) and composition end (198: the composing
// letter stays, 0 when none was open). 1 when the key was handled (also when a full buffer took
// nothing: last error IME_ERROR_FULL), 0 when not. The composition also
// ends at WmImeMultiTapTimeOut, which the caller's timer calls.
INT32 WmImeProcessKeyEventWithKeyCode(void* pState, INT32 key, BOOL bLong);

// ---- Words -------------------------------------------------------------------------------
// Candidates of the composing word (WmImeGetWordCounts, current one from 1
// by WmImeGetWordCount), next-word predictions and the user dictionary.
INT32 WmImeGetWordCounts(void* pState);
INT32 WmImeGetWordCount(void* pState);
// Copies candidate i (0 first) into size units (terminated); its length,
// 0 when there is none.
INT32 WmImeGetMatchWord(void* pState, INT32 i, WCHAR* pBuf, INT32 size);
INT32 WmImeGetNextWord(void* pState, WCHAR* pBuf, INT32 size);
INT32 WmImeGetWordCompLen(void* pState);
BOOL WmImeIsMultiCharKey(void* pState);
// Puts candidate i in place of the composing word (ends it).
BOOL WmImeSelectWord(void* pState, INT32 i, INT32 key);
BOOL WmImeChangeWord(void* pState, const WCHAR* pText, INT32 length);
INT32 WmImeGetNumberPredictedWords(void* pState);
INT32 WmImeGetNextPredictedWord(void* pState, INT32 i, WCHAR* pBuf, INT32 size);
BOOL WmImeSelectPredictedWord(void* pState, INT32 i, INT32 key);
// Adds a word to the user dictionary; FALSE when empty, too long (over 63
// units) or already there.
BOOL WmImeAddDictionary(void* pState, const WCHAR* pText, INT32 length);
INT32 WmImeGetDictionaryCount(void* pState);
// Test and simulation hooks: seed the composing word (the last `wordLen`
// characters before the cursor), the candidates (current from 1) and the
// predictions of a state.
BOOL WmImeTestSetComposition(void* pState, INT32 wordLen);
BOOL WmImeTestSetCandidates(void* pState, const WCHAR* const* words, INT32 count, INT32 current);
BOOL WmImeTestSetPredictions(void* pState, const WCHAR* const* words, INT32 count);

// ---- Store sizes (GSM 7-bit and SIM) -------------------------------------------------------
// GSM 7-bit code units of a text under the national locking and single
// shift tables (0 default, 1 Turkish, 2 Spanish, 3 Portuguese): a character
// of the locking table counts 1, one reached through the single shift
// table 2 (escape + code), any other character counts as its replacement
// by WmImeChangeUniToGSMCode. NEx: the first n characters (stopping at a
// terminator).
INT32 WmGSMGetCodeSizeEx(const WCHAR* pText, INT32 lockType, INT32 singleType);
INT32 WmGSMGetCodeSizeNEx(const WCHAR* pText, INT32 n, INT32 lockType, INT32 singleType);
// Whether a character has a code under the tables.
BOOL WmGSMIsGsmChar(WCHAR c, INT32 lockType, INT32 singleType);
// Bytes a text takes as a SIM alpha field: one a unit when every character
// has a default-table code (extension characters two), else the UCS-2 form
// 0x80 followed by two bytes a character. N: the first n characters.
INT32 WmGetSimCodeSize(const WCHAR* pText);
INT32 WmGetSimCodeSizeN(const WCHAR* pText, INT32 n);
// The GSM default alphabet of TS 23.038 as SIM alpha identifiers carry it
// (one code a byte, an extension character as the escape 0x1B and its
// code). Size: bytes of the default-alphabet form, -1 when a character has
// no code. PCode2GSM: at most `count` characters (-1 all) into `size`
// bytes, the terminator included, a character without a code as '?' and
// never half an escape pair; the bytes written. GSM2PCode: `len` bytes (a
// 0xFF ends them) into `size` bytes of UCS-2; the units written.
// SIMCode2PCode: an alpha identifier of `len` bytes in one of the UCS-2
// forms 0x80, 0x81 and 0x82 of TS 11.11 annex B, or else in the default
// alphabet; the units written.
INT32 WmGetGSMCodeSize(const WCHAR* pText);
INT32 WmConvertPCode2GSM(UINT8* pDest, INT32 size, const WCHAR* pSrc, INT32 count);
INT32 WmConvertGSM2PCode(WCHAR* pDest, INT32 size, const UINT8* pSrc, INT32 len);
INT32 WmConvertSIMCode2PCode(WCHAR* pDest, INT32 size, const UINT8* pSrc, INT32 len);
// The text as it can be sent in GSM 7-bit: characters with a code stay,
// Latin letters with a diacritic the tables lack become their base letter,
// everything else '?'. At most `size` units written plus the terminator;
// the number written.
INT32 WmImeChangeUniToGSMCode(WCHAR* pDest, INT32 size, const WCHAR* pSrc, INT32 length,
                              INT32 lockType, INT32 singleType);

// Switches the engine language by its code; FALSE (language unchanged) for
// a NULL state or a code the engine does not know.
BOOL WmImeChangeLanguage(void* pState, const char* szLangCode);
// The current language code ("" for a NULL state).
const char* WmImeGetLanguage(void* pState);
// The key type (WM_IME_KEYTYPE_...); FALSE for a NULL state or another value.
BOOL WmImeSetInputKeyType(void* pState, INT32 keyType);
INT32 WmImeGetInputKeyType(void* pState);

// Change bits of the engine's last operations (T9STATINFO_BIT numbering,
// accumulated until reset; 0 none).
constexpr UINT16 T9STATINFO_BUFFER_CHANGED = 1u << 0;
constexpr UINT16 T9STATINFO_COMPOSITION_BEGIN = 1u << 2;
constexpr UINT16 T9STATINFO_COMPOSITION_END = 1u << 3;
constexpr UINT16 T9STATINFO_MODE_CHANGED = 1u << 4;
constexpr UINT16 T9STATINFO_LANGUAGE_CHANGED = 1u << 5;
constexpr UINT16 T9STATINFO_NO_MATCHWORD = 1u << 6;
constexpr UINT16 T9STATINFO_CURSOR_MOVED = 1u << 7;
constexpr UINT16 T9STATINFO_CAPSMODE_CHANGED = 1u << 8;
UINT16 WmImeGetCurrentStateInfo(void* pState);
void WmImeResetStateInfo(void* pState);

// Characters of the word being composed (0: none, also for a NULL state).
INT32 WmImeGetWordLen(void* pState);
// Vietnamese tone marks: the position in the composing word of the letter
// that can carry a tone mark (a vowel body, or an accent letter), -1 when
// none (always -1 without a composing word).
INT32 WmImeIsCombBodyFontofVietnamese(void* pState);
INT32 WmImeIsCombAccentFontofVietnamese(void* pState);
// Thai: the position of the consonant just before the cursor, which can
// carry an above or below vowel or a tone mark (U+0E01 to U+0E2E), -1 when
// the character before the cursor is none of them (or for a NULL state).
INT32 WmImeIsCombAccentFontofThai(void* pState);

// The handwriting recogniser's European language, by engine code; FALSE
// for a NULL state or an unknown code.
BOOL WmImeHwrSetEuroLanguage(void* pState, const char* szLangCode);
const char* WmImeHwrGetEuroLanguage(void* pState);

// Fills both case tables with the multi-tap lists of the current language
// and key type (rows as above, all other rows empty); FALSE for a NULL
// state or table.
BOOL WmImeGetXT9MultipTapSymbols(void* pState, WCHAR (*pUpper)[WM_IME_MTAP_CHAR_MAX],
                                 WCHAR (*pLower)[WM_IME_MTAP_CHAR_MAX]);

// The handwriting recogniser of a state.
#include "wmtext/WmImeHwr.h"
