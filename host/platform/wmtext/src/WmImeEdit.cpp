// The input-method engine's editing of a caller's buffer (WmIme.h): the
// buffer, limit, text and cursor, the mode word, caps and alphabet modes,
// the settings an editor hands over, the change bits, the multi-tap
// callback, and the word candidates, predictions and user dictionary.
//
// The text is kept terminated in the caller's buffer at every step, so an
// editor may read the buffer directly. Candidates and predictions come
// from the seeding hooks (the dictionary look-up of the target engine is
// not modelled); the user dictionary is kept per state.
//
// Relies on the C library only.
#include <cstring>

#include "WmImeState.h"
#include "wmtext/WmIme.h"

namespace {

ImeState* St(void* p) { return static_cast<ImeState*>(p); }

// Counts units up to the terminator, or up to max when that comes first. A negative max means no
// bound, so the text must then be terminated. Null counts as empty.
INT32 UnitLen(const WCHAR* p, INT32 max) {
  INT32 n = 0;
  if (p == nullptr) return 0;
  while ((max < 0 || n < max) && p[n] != 0) n++;
  return n;
}

// Writes at buffer[length]. Since length can reach limit, the caller's buffer must hold limit + 1
// units: a limit of 10 needs room for 11.
void Terminate(ImeState* s) {
  if (s->buffer != nullptr) s->buffer[s->length] = 0;
}

// Closes the composition without touching the text: its letters stay in the buffer and merely stop
// being replaceable. The end bit is raised only if a composition was open, so calling this again
// is harmless. The candidates go too, as they belonged to that word.
void EndComposition(ImeState* s) {
  if (s->wordLen > 0) s->stateInfo |= T9STATINFO_COMPOSITION_END;
  s->wordLen = 0;
  s->candCount = 0;
  s->candCurrent = 0;
}

// Cuts the word to fit and returns the units copied, without the terminator. With size 5, a word
// of 8 units gives 4 units plus the terminator and returns 4.
INT32 CopyWord(const WCHAR* src, WCHAR* pBuf, INT32 size) {
  if (pBuf == nullptr || size <= 0) return 0;
  INT32 n = UnitLen(src, -1);
  if (n > size - 1) n = size - 1;
  memcpy(pBuf, src, (size_t)n * sizeof(WCHAR));
  pBuf[n] = 0;
  return n;
}

// All checks come before the first write, so a refused call leaves the old list and its count as
// they were. A count of 0 is accepted even with null words and empties the list.
BOOL SeedWords(WCHAR (*dst)[WM_IME_WORD_MAX], INT32* pCount, const WCHAR* const* words,
               INT32 count) {
  if (count < 0 || count > WM_IME_CAND_MAX || (count > 0 && words == nullptr)) return FALSE;
  for (INT32 i = 0; i < count; i++) CopyWord(words[i], dst[i], WM_IME_WORD_MAX);
  *pCount = count;
  return TRUE;
}

}  // namespace

// Takes over the text already in the buffer instead of clearing it. A limit of 0 is valid and
// still needs one unit for the terminator.
BOOL WmImeInit(void* pState, UINT16 mode, INT32 keyType, const char* szLangCode, INT32 limit,
               WCHAR* pBuffer) {
  if (pState == nullptr || pBuffer == nullptr || limit < 0) return FALSE;
  ImeState* s = St(pState);
  // A language code that is refused falls back to English instead of failing the whole call.
  if (!WmImeChangeLanguage(pState, szLangCode)) WmImeChangeLanguage(pState, "en");
  WmImeSetInputKeyType(pState, keyType);
  s->mode = mode;
  // With both modes equal, a switch to WM_IME_MODE_LAST before any other change stays in the
  // starting mode.
  s->lastMode = mode;
  s->buffer = pBuffer;
  s->limit = limit;
  // The scan stops at limit, so a buffer with no terminator in its first limit units is taken as
  // full, and Terminate then cuts it there.
  s->length = UnitLen(pBuffer, limit);
  s->cursor = s->length;
  s->lastError = IME_ERROR_NONE;
  s->wordLen = 0;
  s->stateInfo = 0;
  Terminate(s);
  return TRUE;
}

BOOL WmImeChangeBuffer(void* pState, WCHAR* pBuffer, INT32 limit) {
  if (pState == nullptr || pBuffer == nullptr || limit < 0) return FALSE;
  ImeState* s = St(pState);
  // The composition is counted in units before the cursor of the old buffer, so it must be closed
  // before the buffer and cursor are replaced. Mode, caps and other settings carry over.
  EndComposition(s);
  s->buffer = pBuffer;
  s->limit = limit;
  s->length = UnitLen(pBuffer, limit);
  s->cursor = s->length;
  Terminate(s);
  return TRUE;
}

UINT16 WmImeGetMode(void* pState) { return pState == nullptr ? 0 : St(pState)->mode; }

// Modes A then B leave A as the last mode, so WM_IME_MODE_LAST goes back to A and makes B the last
// one. Repeating it toggles between the two.
BOOL WmImeChangeMode(void* pState, UINT16 mode) {
  if (pState == nullptr) return FALSE;
  ImeState* s = St(pState);
  const UINT16 next = mode == WM_IME_MODE_LAST ? s->lastMode : mode;
  // The high byte is the mode's group and must lie in 1 to 7; key handling branches on it. The
  // check also covers a remembered last mode and runs before anything is altered.
  if ((next >> 8) < 0x01 || (next >> 8) > 0x07) return FALSE;
  // The composition closes even when the requested mode is the current one, but the mode-changed
  // bit is then not raised.
  EndComposition(s);
  if (next != s->mode) {
    s->lastMode = s->mode;
    s->mode = next;
    s->stateInfo |= T9STATINFO_MODE_CHANGED;
  }
  return TRUE;
}

BOOL WmImeSetInputCode(void* pState, INT32 code) {
  if (pState == nullptr || (code != INPUTCODE_UNICODE && code != INPUTCODE_GSM)) return FALSE;
  St(pState)->inputCode = code;
  return TRUE;
}
INT32 WmImeGetInputCode(void* pState) { return pState == nullptr ? -1 : St(pState)->inputCode; }

BOOL WmImeSetCapsMode(void* pState, UINT16 caps) {
  if (pState == nullptr) return FALSE;
  ImeState* s = St(pState);
  // Compared before storing, so that setting the same caps word again reports no change.
  if (s->capsMode != caps) s->stateInfo |= T9STATINFO_CAPSMODE_CHANGED;
  s->capsMode = caps;
  return TRUE;
}
UINT16 WmImeGetCapsMode(void* pState) { return pState == nullptr ? 0 : St(pState)->capsMode; }

BOOL WmImeSetAlphabetMode(void* pState, INT32 mode) {
  if (pState == nullptr || mode < 0 || mode > 2) return FALSE;
  ImeState* s = St(pState);
  // Only the low four bits of the caps word hold the alphabet mode; the rest is kept. With 0x0101
  // stored, mode 2 gives 0x0102. Going through WmImeSetCapsMode raises the change bit when needed.
  return WmImeSetCapsMode(pState, (UINT16)((s->capsMode & ~0x0Fu) | (UINT16)mode));
}
INT32 WmImeGetAlphabetMode(void* pState) {
  return pState == nullptr ? 0 : (INT32)(St(pState)->capsMode & 0x0F);
}

BOOL WmImeSetGSMTableSpec(void* pState, INT32 lockType, INT32 singleType) {
  // Both values are checked before either is stored, so a refused call cannot leave a half-changed
  // pair.
  if (pState == nullptr || lockType < 0 || lockType > 3 || singleType < 0 || singleType > 3)
    return FALSE;
  St(pState)->lockType = lockType;
  St(pState)->singleType = singleType;
  return TRUE;
}
BOOL WmImeGetGSMTableSpec(void* pState, INT32* pLockType, INT32* pSingleType) {
  if (pState == nullptr || pLockType == nullptr || pSingleType == nullptr) return FALSE;
  *pLockType = St(pState)->lockType;
  *pSingleType = St(pState)->singleType;
  return TRUE;
}

BOOL WmImeSetModeFlag(void* pState, INT32 flag, BOOL bOn) {
  // Flag numbers start at 1, so 0 is refused here, unlike the input types below, which start at 0.
  if (pState == nullptr || flag < 1 || flag >= T9MODES_MAX) return FALSE;
  St(pState)->modeFlags[flag] = bOn ? TRUE : FALSE;
  return TRUE;
}
BOOL WmImeGetModeFlag(void* pState, INT32 flag) {
  if (pState == nullptr || flag < 1 || flag >= T9MODES_MAX) return FALSE;
  return St(pState)->modeFlags[flag];
}
BOOL WmImeSetAmbiguousModeFlag(void* pState, BOOL bOn) {
  return WmImeSetModeFlag(pState, T9MODES_ENABLE_AMBIGUOS_MODE, bOn);
}
BOOL WmImeSetInputTypeFlag(void* pState, INT32 type, BOOL bOn) {
  if (pState == nullptr || type < 0 || type >= T9INPUTTYPE_MAX) return FALSE;
  St(pState)->inputTypeFlags[type] = bOn ? TRUE : FALSE;
  return TRUE;
}
BOOL WmImeGetInputTypeFlag(void* pState, INT32 type) {
  if (pState == nullptr || type < 0 || type >= T9INPUTTYPE_MAX) return FALSE;
  return St(pState)->inputTypeFlags[type];
}

BOOL WmImeSetNumericModeType(void* pState, INT32 type) {
  if (pState == nullptr || type < 0 || type > 4) return FALSE;
  St(pState)->numericModeType = type;
  return TRUE;
}
INT32 WmImeGetNumericModeType(void* pState) {
  return pState == nullptr ? 0 : St(pState)->numericModeType;
}
BOOL WmImeSetInputOption(void* pState, INT32 option) {
  if (pState == nullptr || option < 0 || option > 3) return FALSE;
  St(pState)->inputOption = option;
  return TRUE;
}
INT32 WmImeGetInputOption(void* pState) { return pState == nullptr ? 0 : St(pState)->inputOption; }

BOOL WmImeSetQwertyFlag(void* pState, INT32 flag, INT32 value) {
  if (pState == nullptr || flag < 0 || flag >= WM_IME_QWERTY_FLAG_MAX) return FALSE;
  St(pState)->qwertyFlags[flag] = value;
  return TRUE;
}
INT32 WmImeGetQwertyFlag(void* pState, INT32 flag) {
  if (pState == nullptr || flag < 0 || flag >= WM_IME_QWERTY_FLAG_MAX) return 0;
  return St(pState)->qwertyFlags[flag];
}

INT32 WmImeGetLastModule(void* pState) { return pState == nullptr ? -1 : St(pState)->lastModule; }
BOOL WmImeSetLastModule(void* pState, INT32 module) {
  if (pState == nullptr) return FALSE;
  St(pState)->lastModule = module;
  return TRUE;
}
BOOL WmImeSetUserSelctedLangeInfo(void* pState, const char* szLangCode) {
  if (pState == nullptr || szLangCode == nullptr) return FALSE;
  char* dst = St(pState)->userLang;
  strncpy(dst, szLangCode, sizeof(St(pState)->userLang) - 1);
  // strncpy writes no terminator when the code fills the space, so the last byte is set by hand.
  // Longer codes are cut.
  dst[sizeof(St(pState)->userLang) - 1] = 0;
  return TRUE;
}
// The pointer leads into the state itself: the next set call overwrites the text behind it, and it
// must not outlive the state.
const char* WmImeGetUserSelctedLangeInfo(void* pState) {
  return pState == nullptr ? "" : St(pState)->userLang;
}

BOOL WmImeCPSetInputMode(void* pState, INT32 mode) {
  if (pState == nullptr) return FALSE;
  St(pState)->cpInputMode = mode;
  return TRUE;
}
INT32 WmImeCPGetInputMode(void* pState) { return pState == nullptr ? -1 : St(pState)->cpInputMode; }
INT32 WmImeCHNGetUdbValue(void* pState) { return pState == nullptr ? 0 : St(pState)->chnUdbValue; }
BOOL WmImeCHNCtrlPhAmbig(void* pState, INT32 value) {
  if (pState == nullptr) return FALSE;
  St(pState)->chnPhAmbig = value;
  return TRUE;
}

// ---- Text and cursor ----------------------------------------------------------------------

const WCHAR* WmImeGetText(void* pState) { return pState == nullptr ? nullptr : St(pState)->buffer; }
INT32 WmImeGetTextLength(void* pState) { return pState == nullptr ? 0 : St(pState)->length; }
INT32 WmImeGetMaxLength(void* pState) { return pState == nullptr ? 0 : St(pState)->limit; }

// Replaces the whole text and puts the cursor at its end. Null text counts as empty and clears the
// buffer. Text over the limit is cut and reported through the last error, while the call still
// returns TRUE.
BOOL WmImeSetText(void* pState, const WCHAR* pText, INT32 length) {
  if (pState == nullptr || St(pState)->buffer == nullptr) return FALSE;
  ImeState* s = St(pState);
  INT32 n = UnitLen(pText, length);
  s->lastError = IME_ERROR_NONE;
  if (n > s->limit) {
    n = s->limit;
    s->lastError = IME_ERROR_FULL;
  }
  EndComposition(s);
  // memmove allows the new text to be a part of this same buffer. The test on n keeps a null pText
  // away from the call.
  if (n > 0) memmove(s->buffer, pText, (size_t)n * sizeof(WCHAR));
  s->length = n;
  s->cursor = n;
  Terminate(s);
  s->stateInfo |= T9STATINFO_BUFFER_CHANGED | T9STATINFO_CURSOR_MOVED;
  return TRUE;
}

BOOL WmImeClearText(void* pState) {
  if (pState == nullptr || St(pState)->buffer == nullptr) return FALSE;
  ImeState* s = St(pState);
  EndComposition(s);
  s->length = 0;
  s->cursor = 0;
  Terminate(s);
  s->lastError = IME_ERROR_NONE;
  s->stateInfo |= T9STATINFO_BUFFER_CHANGED | T9STATINFO_CURSOR_MOVED;
  return TRUE;
}

// Returns the units that went in, which may be fewer than asked. With limit 10 and length 8, five
// units are cut to two and the last error becomes IME_ERROR_FULL. The composition length is left
// alone, so callers close or set it themselves.
INT32 WmImeInsertText(void* pState, const WCHAR* pText, INT32 length) {
  if (pState == nullptr || St(pState)->buffer == nullptr || pText == nullptr) return 0;
  ImeState* s = St(pState);
  INT32 n = UnitLen(pText, length);
  s->lastError = IME_ERROR_NONE;
  if (n > s->limit - s->length) {
    n = s->limit - s->length;
    s->lastError = IME_ERROR_FULL;
  }
  if (n <= 0) return 0;
  // Opens a gap by shifting the tail, which overlaps itself and so needs memmove. Inserting "XY"
  // into "abcd" at cursor 1 moves "bcd" from index 1 to 3 and gives "aXYbcd" with the cursor at 3.
  // The terminator is not moved but written afresh below.
  memmove(&s->buffer[s->cursor + n], &s->buffer[s->cursor],
          (size_t)(s->length - s->cursor) * sizeof(WCHAR));
  // memcpy requires that pText does not overlap the buffer, whose tail has just been shifted.
  memcpy(&s->buffer[s->cursor], pText, (size_t)n * sizeof(WCHAR));
  s->length += n;
  s->cursor += n;
  Terminate(s);
  s->stateInfo |= T9STATINFO_BUFFER_CHANGED | T9STATINFO_CURSOR_MOVED;
  return n;
}

// Deletes backwards from the cursor. A count beyond the start is cut to what is there, and
// deleting nothing succeeds without raising change bits.
BOOL WmImeDeleteText(void* pState, INT32 count) {
  if (pState == nullptr || St(pState)->buffer == nullptr || count < 0) return FALSE;
  ImeState* s = St(pState);
  if (count > s->cursor) count = s->cursor;
  if (count == 0) return TRUE;
  // Closes the gap over the deleted units. In "abcdef" with the cursor at 4, a count of 2 moves
  // "ef" to index 2 and leaves "abef" with the cursor at 2.
  memmove(&s->buffer[s->cursor - count], &s->buffer[s->cursor],
          (size_t)(s->length - s->cursor) * sizeof(WCHAR));
  s->length -= count;
  s->cursor -= count;
  // The composition lies directly before the cursor, so it can never be longer than the cursor
  // position.
  if (s->wordLen > s->cursor) s->wordLen = s->cursor;
  Terminate(s);
  s->stateInfo |= T9STATINFO_BUFFER_CHANGED | T9STATINFO_CURSOR_MOVED;
  return TRUE;
}

BOOL WmImeClearCharAtCursor(void* pState) {
  if (pState == nullptr || St(pState)->buffer == nullptr || St(pState)->cursor == 0) return FALSE;
  ImeState* s = St(pState);
  // The composition ends at the cursor, so the character removed is its last one and the word
  // shrinks with it. WmImeDeleteText only caps the word length and would not do this.
  if (s->wordLen > 0) s->wordLen--;
  const BOOL ok = WmImeDeleteText(pState, 1);
  s->lastError = IME_ERROR_NONE;
  return ok;
}

BOOL WmImeExplicitSymbol(void* pState, WCHAR symbol) {
  if (pState == nullptr || symbol == 0) return FALSE;
  EndComposition(St(pState));
  // The symbol is a single unit with no terminator after it, so the length of 1 is what stops the
  // scan.
  return WmImeInsertText(pState, &symbol, 1) == 1;
}

INT32 WmImeGetCursorPos(void* pState) { return pState == nullptr ? 0 : St(pState)->cursor; }

BOOL WmImeSetCursorPos(void* pState, INT32 pos) {
  // A position equal to the length is valid: it is the place after the last character.
  if (pState == nullptr || pos < 0 || pos > St(pState)->length) return FALSE;
  ImeState* s = St(pState);
  // wordLen counts back from the cursor. If it stayed open across a move, a later word change
  // would delete unrelated text.
  EndComposition(s);
  if (s->cursor != pos) s->stateInfo |= T9STATINFO_CURSOR_MOVED;
  s->cursor = pos;
  return TRUE;
}

BOOL WmImeMoveCursor(void* pState, INT32 direction) {
  if (pState == nullptr) return FALSE;
  ImeState* s = St(pState);
  // Moving right out of an open composition only closes it.
  if (direction == IME_CURSOR_RIGHT && s->wordLen > 0) {
    EndComposition(s);
    return TRUE;
  }
  switch (direction) {
    case IME_CURSOR_LEFT:
      // At the start of the text this returns FALSE, so the caller can tell that the cursor did
      // not move.
      return s->cursor > 0 && WmImeSetCursorPos(pState, s->cursor - 1);
    case IME_CURSOR_RIGHT:
      return s->cursor < s->length && WmImeSetCursorPos(pState, s->cursor + 1);
    case IME_CURSOR_END:
      return WmImeSetCursorPos(pState, s->length);
    default:
      return FALSE;
  }
}

BOOL WmImeResetCursor(void* pState) {
  if (pState == nullptr) return FALSE;
  EndComposition(St(pState));
  return TRUE;
}

INT32 WmImeGetLastError(void* pState) { return pState == nullptr ? 0 : St(pState)->lastError; }

BOOL WmImeSetABCTimerCallback(void* pState, WmImeABCTimerCallback callback, INT32 hWinEdit) {
  if (pState == nullptr) return FALSE;
  St(pState)->abcCallback = callback;
  St(pState)->abcWindow = hWinEdit;
  return TRUE;
}
WmImeABCTimerCallback WmImeGetABCTimerCallback(void* pState) {
  return pState == nullptr ? nullptr : St(pState)->abcCallback;
}
BOOL WmImeMultiTapTimeOut(void* pState) {
  if (pState == nullptr) return FALSE;
  ImeState* s = St(pState);
  // Closed before the callback runs, so the editor already finds the letter settled. The result is
  // the callback's own, or FALSE when none is set.
  EndComposition(s);
  return s->abcCallback != nullptr ? s->abcCallback(s->abcWindow) : FALSE;
}

// ---- Words -----------------------------------------------------------------------------------

INT32 WmImeGetWordCounts(void* pState) { return pState == nullptr ? 0 : St(pState)->candCount; }
INT32 WmImeGetWordCount(void* pState) { return pState == nullptr ? 0 : St(pState)->candCurrent; }

INT32 WmImeGetMatchWord(void* pState, INT32 i, WCHAR* pBuf, INT32 size) {
  if (pState == nullptr || i < 0 || i >= St(pState)->candCount) {
    if (pBuf != nullptr && size > 0) pBuf[0] = 0;
    return 0;
  }
  return CopyWord(St(pState)->cand[i], pBuf, size);
}

INT32 WmImeGetNextWord(void* pState, WCHAR* pBuf, INT32 size) {
  if (pState == nullptr || St(pState)->candCount == 0) return 0;
  ImeState* s = St(pState);
  // The 1-based current number, taken as a 0-based index, already points at the following word.
  // With 3 candidates, current 1 gives index 1, the second word, and current 3 wraps to index 0.
  // The current number itself is not advanced.
  const INT32 next = s->candCurrent % s->candCount;  // current counts from 1
  return CopyWord(s->cand[next], pBuf, size);
}

INT32 WmImeGetWordCompLen(void* pState) { return WmImeGetWordLen(pState); }
BOOL WmImeIsMultiCharKey(void* pState) {
  return pState != nullptr && (St(pState)->mode & 0xFF) == 0x02 && St(pState)->wordLen > 0;
}

// Swaps the composing word, the wordLen units before the cursor, for the given text. With no
// composition open it simply inserts. pText must lie outside the buffer, because the deletion
// shifts the text there.
BOOL WmImeChangeWord(void* pState, const WCHAR* pText, INT32 length) {
  if (pState == nullptr || St(pState)->buffer == nullptr || pText == nullptr) return FALSE;
  ImeState* s = St(pState);
  WmImeDeleteText(pState, s->wordLen);
  s->wordLen = 0;
  const INT32 n = UnitLen(pText, length);
  const INT32 put = WmImeInsertText(pState, pText, n);
  s->candCount = 0;
  s->candCurrent = 0;
  s->stateInfo |= T9STATINFO_COMPOSITION_END;
  // FALSE here means that the text did not fit whole; the old word is gone by then and the part
  // that fitted is in the buffer.
  return put == n;
}

BOOL WmImeSelectWord(void* pState, INT32 i, INT32 /*key*/) {
  if (pState == nullptr || i < 0 || i >= St(pState)->candCount) return FALSE;
  WCHAR word[WM_IME_WORD_MAX];
  // Works from a copy of the candidate, since WmImeChangeWord drops the candidate list along the
  // way.
  CopyWord(St(pState)->cand[i], word, WM_IME_WORD_MAX);
  return WmImeChangeWord(pState, word, -1);
}

INT32 WmImeGetNumberPredictedWords(void* pState) {
  return pState == nullptr ? 0 : St(pState)->predCount;
}
INT32 WmImeGetNextPredictedWord(void* pState, INT32 i, WCHAR* pBuf, INT32 size) {
  if (pState == nullptr || i < 0 || i >= St(pState)->predCount) {
    if (pBuf != nullptr && size > 0) pBuf[0] = 0;
    return 0;
  }
  return CopyWord(St(pState)->pred[i], pBuf, size);
}
BOOL WmImeSelectPredictedWord(void* pState, INT32 i, INT32 /*key*/) {
  if (pState == nullptr || i < 0 || i >= St(pState)->predCount) return FALSE;
  ImeState* s = St(pState);
  WCHAR word[WM_IME_WORD_MAX];
  const INT32 n = CopyWord(s->pred[i], word, WM_IME_WORD_MAX);
  // The predictions are used up by one choice, even if the word then fits only in part. Unlike a
  // candidate, a predicted word is added at the cursor and replaces nothing.
  s->predCount = 0;
  return WmImeInsertText(pState, word, n) == n;
}

BOOL WmImeAddDictionary(void* pState, const WCHAR* pText, INT32 length) {
  if (pState == nullptr || pText == nullptr) return FALSE;
  ImeState* s = St(pState);
  const INT32 n = UnitLen(pText, length);
  // One unit of each entry is kept for the terminator, so the longest word is WM_IME_WORD_MAX - 1
  // units. Longer words are refused, not cut.
  if (n == 0 || n > WM_IME_WORD_MAX - 1 || s->dictCount >= WM_IME_DICT_MAX) return FALSE;
  // Duplicates are found by exact comparison, so words that differ only in case are separate
  // entries. Lengths are compared first, which keeps a word from matching a longer one that starts
  // with it.
  for (INT32 i = 0; i < s->dictCount; i++)
    if (UnitLen(s->dict[i], -1) == n && memcmp(s->dict[i], pText, (size_t)n * sizeof(WCHAR)) == 0)
      return FALSE;
  memcpy(s->dict[s->dictCount], pText, (size_t)n * sizeof(WCHAR));
  s->dict[s->dictCount][n] = 0;
  s->dictCount++;
  return TRUE;
}
INT32 WmImeGetDictionaryCount(void* pState) {
  return pState == nullptr ? 0 : St(pState)->dictCount;
}

BOOL WmImeTestSetComposition(void* pState, INT32 wordLen) {
  // The composition covers units before the cursor, so it cannot be longer than the cursor
  // position.
  if (pState == nullptr || wordLen < 0 || wordLen > St(pState)->cursor) return FALSE;
  ImeState* s = St(pState);
  if (wordLen > 0 && s->wordLen == 0) s->stateInfo |= T9STATINFO_COMPOSITION_BEGIN;
  s->wordLen = wordLen;
  return TRUE;
}
BOOL WmImeTestSetCandidates(void* pState, const WCHAR* const* words, INT32 count, INT32 current) {
  // current counts from 1 up to count, with 0 for no current word.
  if (pState == nullptr || current < 0 || current > count) return FALSE;
  if (!SeedWords(St(pState)->cand, &St(pState)->candCount, words, count)) return FALSE;
  St(pState)->candCurrent = current;
  return TRUE;
}
BOOL WmImeTestSetPredictions(void* pState, const WCHAR* const* words, INT32 count) {
  if (pState == nullptr) return FALSE;
  return SeedWords(St(pState)->pred, &St(pState)->predCount, words, count);
}

// ---- Keys -----------------------------------------------------------------------------------

namespace {

constexpr INT32 kKeyClear = 8;
constexpr INT32 kKeyLeft = 193;
constexpr INT32 kKeyRight = 196;
constexpr INT32 kKeyCompositionEnd = 198;
constexpr INT32 kKeyPoint = 203;
constexpr INT32 kKeyComma = 207;

// One character as it stands, ending a composition; handled (1) also when
// the buffer is full and nothing went in (last error IME_ERROR_FULL).
INT32 Literal(ImeState* s, WCHAR c) {
  EndComposition(s);
  // Forgets the last tapped key, so that a following digit key starts a new letter.
  s->tapKey = 0;
  WmImeInsertText(s, &c, 1);
  return 1;
}

// Inserts one character as a new composition of one (a multi-tap letter).
BOOL ComposeOne(ImeState* s, WCHAR c) {
  // The insertion comes first: if the buffer is full, no composition is opened and no begin bit is
  // raised.
  if (WmImeInsertText(s, &c, 1) != 1) return FALSE;
  if (s->wordLen == 0) s->stateInfo |= T9STATINFO_COMPOSITION_BEGIN;
  s->wordLen = 1;
  return TRUE;
}

// A shift applies to one letter, then the case goes back to small.
void AfterLetter(ImeState* s) {
  // Only alphabet mode 1 without bit 0x100 is dropped: 0x0001 becomes 0x0000, while 0x0101 and
  // 0x0002 stay for the next letter.
  if ((s->capsMode & 0x0F) == 1 && (s->capsMode & 0x100) == 0)
    WmImeSetCapsMode(s, (UINT16)(s->capsMode & ~0x0Fu));
}

// key must be '0' to '9', because key - '0' picks the row. Returns 1 when the key was handled and
// 0 when it has no characters, or when a held digit does not fit.
INT32 MultiTap(ImeState* s, INT32 key, BOOL bLong) {
  const WCHAR digit = (WCHAR)key;
  if (bLong) {
    // The held key enters its digit in place of the letter it composed.
    if (s->wordLen > 0 && s->tapKey == key) WmImeDeleteText(s, 1);
    EndComposition(s);
    s->tapKey = 0;
    return WmImeInsertText(s, &digit, 1) == 1 ? 1 : 0;
  }
  WCHAR upper[WM_IME_MTAP_ROW_MAX][WM_IME_MTAP_CHAR_MAX];
  WCHAR lower[WM_IME_MTAP_ROW_MAX][WM_IME_MTAP_CHAR_MAX];
  const INT32 savedType = s->keyType;
  s->keyType = 0;  // the phone keypad's rows
  WmImeGetXT9MultipTapSymbols(s, upper, lower);
  s->keyType = savedType;
  // A repeat needs both the same key and an open composition. After a time-out the composition is
  // closed, so the same key then enters a second letter instead of changing the first.
  const BOOL bRepeat = s->wordLen > 0 && s->tapKey == key && s->cursor > 0;
  // A repeat keeps the case of its first tap. AfterLetter has by then switched a one-letter shift
  // off, so reading the caps word again would turn "A" into "b" instead of "B".
  const BOOL bUpper = bRepeat ? s->tapUpper : (s->capsMode & 0x0F) != 0;
  const WCHAR* row = bUpper ? upper[key - '0'] : lower[key - '0'];
  INT32 n = 0;
  while (n < WM_IME_MTAP_CHAR_MAX && row[n] != 0) n++;
  // A key with an empty row is left to the caller, and an open composition is not disturbed.
  if (n == 0) return 0;
  if (bRepeat) {
    // The same key again: the next character of its list.
    s->tapIndex = (s->tapIndex + 1) % n;
    // Overwrites the composed letter just before the cursor. Length and cursor stay the same, so
    // only the buffer bit is raised. In a row of three characters the index runs 0, 1, 2 and back
    // to 0.
    s->buffer[s->cursor - 1] = row[s->tapIndex];
    s->stateInfo |= T9STATINFO_BUFFER_CHANGED;
    return 1;
  }
  // Pressing another key settles the previous letter, so ComposeOne starts from an empty
  // composition and reports a new beginning.
  EndComposition(s);
  s->tapKey = key;
  s->tapIndex = 0;
  s->tapUpper = bUpper;
  if (!ComposeOne(s, row[0])) return 1;  // full: handled, nothing entered
  AfterLetter(s);
  return 1;
}

}  // namespace

// Returns 1 when the key was used here and 0 when the caller should deal with it. The order
// matters: handwriting gets the key first, then the editing keys, which act alike in all modes,
// and only then the mode decides.
INT32 WmImeProcessKeyEventWithKeyCode(void* pState, INT32 key, BOOL bLong) {
  // Key 0 is the handwriting pen lifted (WmHwrInk.cpp); it needs no buffer.
  if (key == 0) return WmImeHwrPenUp(pState);
  if (WmImeHwrEnterChar(pState, key) != 0) return 1;
  if (pState == nullptr || St(pState)->buffer == nullptr) return 0;
  ImeState* s = St(pState);
  switch (key) {
    case kKeyCompositionEnd: {
      // The caller's multi-tap time-out: the composing letter stays.
      const BOOL bOpen = s->wordLen > 0;
      EndComposition(s);
      s->tapKey = 0;
      // With nothing composing, the time-out is reported as not handled.
      return bOpen ? 1 : 0;
    }
    case kKeyClear:
      // A held clear key empties the whole text, a short press removes one character.
      if (bLong) return WmImeClearText(pState) ? 1 : 0;
      return WmImeClearCharAtCursor(pState) ? 1 : 0;
    case kKeyLeft:
      return WmImeMoveCursor(pState, IME_CURSOR_LEFT) ? 1 : 0;
    case kKeyRight:
      return WmImeMoveCursor(pState, IME_CURSOR_RIGHT) ? 1 : 0;
    default:
      break;
  }
  // The high byte of the mode selects the key handling below; the low byte plays no part here.
  const INT32 group = (s->mode >> 8) & 0xFF;
  const BOOL bDigitKey = key >= '0' && key <= '9';
  // The FN key (or its lock) of a full keyboard turns letter modes into
  // number entry for as long as it is on.
  const BOOL bFn =
      s->keyType != 0 && (group == 0x03 || group == 0x04) &&
      (s->qwertyFlags[T9QWERTY_ON_FN_KEY] != 0 || s->qwertyFlags[T9QWERTY_ON_FN_LOCK] != 0);
  if (group == 0x01 || bFn) {
    // Numbers: a held 0 is the plus of an international number, the point
    // key a decimal point.
    WCHAR c = 0;
    // Other keys, letters included, are refused in number entry, also while FN holds a letter mode
    // in it.
    if (bDigitKey || key == '*' || key == '#' || key == '+')
      c = bLong && key == '0' ? (WCHAR)'+' : (WCHAR)key;
    else if (key == kKeyPoint)
      c = '.';
    else
      return 0;
    return Literal(s, c);
  }
  if (group == 0x02) {
    // Symbols: every printable key is its own character.
    if (key < 32 || key > 126) return 0;
    return Literal(s, (WCHAR)key);
  }
  // The Chinese groups spell through the system's own front end; the one
  // key it hands the engine is the space its "#" becomes with nothing spelled.
  if (group >= 0x05 && group <= 0x07) return key == ' ' ? Literal(s, ' ') : 0;
  if (group != 0x03 && group != 0x04) return 0;
  // On the phone keypad, digits spell letters. On a full keyboard they fall through to the
  // printable keys at the end and enter themselves.
  if (bDigitKey && s->keyType == 0) return MultiTap(s, key, bLong);
  if (key >= 'A' && key <= 'Z' && s->keyType != 0) {
    EndComposition(s);
    // Letter keys arrive as capitals whatever the case wanted, so small letters are derived: 'Q'
    // (81) - 65 + 97 gives 'q' (113).
    const WCHAR c = (s->capsMode & 0x0F) != 0 ? (WCHAR)key : (WCHAR)(key - 'A' + 'a');
    // A full buffer still counts as handled, but the shift is then kept, as no letter has used it.
    if (WmImeInsertText(pState, &c, 1) != 1) return 1;
    AfterLetter(s);
    return 1;
  }
  // The space key; on a full keyboard also the point and comma keys and
  // the other printable keys (digits included).
  if (key == ' ') return Literal(s, ' ');
  // The point and comma keys have codes above 126, outside the printable range, and so need their
  // own tests. On a phone keypad, keys such as '*' and '#' reach the end and go back to the
  // caller.
  if (s->keyType != 0) {
    if (key == kKeyPoint) return Literal(s, '.');
    if (key == kKeyComma) return Literal(s, ',');
    if (key > 32 && key <= 126) return Literal(s, (WCHAR)key);
  }
  return 0;
}
