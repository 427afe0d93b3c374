// The input-method engine's Chinese input (WmImeChn.h): the keys typed, the
// spellings and strokes they match in a small built-in table, the candidate
// pages, the tone, and the commit into the edited buffer.
//
// The table is deliberately small (a few dozen common syllables, phrases
// and characters): it gives the front end real spellings and candidates to
// show and choose without a dictionary service.
//
// Relies on the C library and the engine's editing (WmIme.h).
#include "wmtext/WmImeChn.h"

#include <cstring>

#include "WmImeState.h"
#include "wmtext/WmIme.h"

namespace {

// The cast checks nothing, so callers turn a null state away first.
ImeState* St(void* p) { return static_cast<ImeState*>(p); }

// A syllable (or, with spaces, a phrase) with its tone (0: a phrase, any
// tone) and its characters: each one a candidate, or the whole text one
// candidate for a phrase.
struct PinyinRow {
  const char* spelling;
  INT32 tone;
  const char16_t* text;
};

// Row order is the order in which spellings and candidates are offered. A syllable with several
// tones has one row per tone, which lets the tone filter pick whole rows.
constexpr PinyinRow kPinyin[] = {
    {"a", 1, u"啊阿"},      {"ai", 4, u"爱"},          {"an", 1, u"安"},
    {"ang", 2, u"昂"},      {"ba", 1, u"八巴"},        {"ba", 3, u"把"},
    {"ba", 4, u"爸"},       {"bu", 4, u"不布"},        {"da", 4, u"大"},
    {"de", 5, u"的"},       {"de", 2, u"得德"},        {"dian", 4, u"电店"},
    {"ge", 4, u"个"},       {"guo", 2, u"国"},         {"guo", 4, u"过"},
    {"guo", 3, u"果"},      {"hao", 3, u"好"},         {"hao", 4, u"号"},
    {"he", 2, u"和河"},     {"hen", 3, u"很"},         {"hua", 4, u"话"},
    {"ji", 1, u"机"},       {"ma", 5, u"吗"},          {"ma", 1, u"妈"},
    {"ma", 3, u"马"},       {"men", 5, u"们"},         {"men", 2, u"门"},
    {"mi", 3, u"米"},       {"ni", 3, u"你"},          {"ren", 2, u"人"},
    {"ren", 4, u"认"},      {"shi", 4, u"是事市"},     {"shi", 2, u"时十"},
    {"shou", 3, u"手"},     {"ta", 1, u"他她它"},      {"wen", 2, u"文"},
    {"wen", 4, u"问"},      {"wo", 3, u"我"},          {"xie", 4, u"谢"},
    {"xin", 1, u"心"},      {"yi", 1, u"一"},          {"you", 3, u"有友"},
    {"zai", 4, u"在再"},    {"zhong", 1, u"中钟"},     {"zhong", 4, u"重众"},
    {"zhong", 3, u"种"},    {"zhong guo", 0, u"中国"}, {"zhong wen", 0, u"中文"},
    {"ni hao", 0, u"你好"}, {"xie xie", 0, u"谢谢"},   {"shou ji", 0, u"手机"},
    {"wo men", 0, u"我们"}, {"dian hua", 0, u"电话"},
};

// A character and its stroke order ('1' horizontal, '2' vertical, '3'
// falling left, '4' dot or falling right, '5' turning).
struct StrokeRow {
  char16_t ch;
  const char* strokes;
};

// Rebuild offers shorter characters first and follows this order among equals. It looks at lengths
// 1 to 8, so a longer stroke string would not be found.
constexpr StrokeRow kStroke[] = {
    {u'一', "1"},    {u'二', "11"},   {u'十', "12"},   {u'人', "34"},   {u'八', "34"},
    {u'了', "52"},   {u'三', "111"},  {u'大', "134"},  {u'土', "121"},  {u'工', "121"},
    {u'口', "251"},  {u'山', "252"},  {u'小', "234"},  {u'女', "531"},  {u'子', "521"},
    {u'天', "1134"}, {u'木', "1234"}, {u'王', "1121"}, {u'日', "2511"}, {u'中', "2512"},
    {u'水', "2534"}, {u'火', "4334"}, {u'心', "4544"},
};

// Phrases that usually follow a committed character.
struct FollowRow {
  char16_t ch;
  const char16_t* next;  // single characters, each one a candidate
};

constexpr FollowRow kFollow[] = {
    {u'中', u"国文心"}, {u'你', u"好们"}, {u'我', u"们的"},
    {u'手', u"机"},     {u'电', u"话"},   {u'谢', u"谢"},
};

// Maps a letter to its key on the phone pad: "h" is the eighth letter and gives '4'. Anything else
// gives 0, which equals no key.
char KeyOfLetter(char c) {
  static const char kKeys[] = "22233344455566677778889999";
  return c >= 'a' && c <= 'z' ? kKeys[c - 'a'] : 0;
}

BOOL IsStrokeState(const ImeState* s) {
  // The group is the second byte of the mode: 0x0601 belongs to group 6.
  const INT32 group = (s->mode >> 8) & 0xFF;
  return group == 0x06 || group == 0x07;
}

// How many characters of `spelling` the keys cover (spaces between
// syllables included), -1 when they do not match its start. A delimiter
// key must meet a syllable boundary; a boundary may be passed without one.
INT32 MatchSpelling(const char* keys, INT32 keyLen, const char* spelling) {
  const INT32 len = (INT32)strlen(spelling);
  INT32 j = 0;
  // Keys "94" against "zhong guo" pass "z" and "h" and give 2. With "946644" the sixth key meets
  // the space, steps over it, matches the "g" of "guo" and gives 7.
  for (INT32 i = 0; i < keyLen; i++) {
    const char k = keys[i];
    if (j >= len) return -1;
    if (k == WM_IME_CHN_DELIMITER) {
      if (spelling[j] != ' ') return -1;
      j++;
      continue;
    }
    if (spelling[j] == ' ') j++;
    if (j >= len) return -1;
    const char c = spelling[j];
    if (k >= '2' && k <= '9') {
      if (KeyOfLetter(c) != k) return -1;
    } else if (k != c) {
      return -1;
    }
    j++;
  }
  return j;
}

// Like MatchSpelling, accepts strokes that only begin the character. Key '6' stands for any
// stroke: "16" fits both "11" and "12". Delimiters are ignored.
BOOL StrokesMatch(const ImeChnState& c, const char* strokes) {
  const INT32 len = (INT32)strlen(strokes);
  INT32 j = 0;
  for (INT32 i = 0; i < c.keyLen; i++) {
    if (c.keys[i] == WM_IME_CHN_DELIMITER) continue;
    if (j >= len) return FALSE;
    if (c.keys[i] != '6' && c.keys[i] != strokes[j]) return FALSE;
    j++;
  }
  return TRUE;
}

void AddCandidate(ImeChnState& c, const char16_t* text, INT32 n) {
  // A full list drops further candidates silently. The length must stay below
  // WM_IME_CHN_PHRASE_MAX to leave room for the terminator.
  if (c.candCount >= WM_IME_CHN_CAND_MAX || n <= 0 || n >= WM_IME_CHN_PHRASE_MAX) return;
  for (INT32 i = 0; i < c.candCount; i++) {
    INT32 k = 0;
    while (k < n && c.cand[i][k] == (WCHAR)text[k]) k++;
    // The end is checked as well, or a single character would count as offered because a phrase
    // begins with it.
    if (k == n && c.cand[i][n] == 0) return;  // already offered
  }
  for (INT32 k = 0; k < n; k++) c.cand[c.candCount][k] = (WCHAR)text[k];
  c.cand[c.candCount][n] = 0;
  c.candCount++;
}

INT32 Len16(const char16_t* p) {
  INT32 n = 0;
  while (p[n] != 0) n++;
  return n;
}

// Candidates of the active spelling under the tone (a phrase only without
// a tone).
void LoadPinyinCandidates(ImeChnState& c) {
  // The page goes back to the first because its number would mean nothing in the new list.
  c.candCount = 0;
  c.page = 0;
  if (c.spellCount == 0) return;
  const char* active = c.spells[c.activeSpell];
  for (const PinyinRow& row : kPinyin) {
    // A row counts when the keys cover exactly the active spelling in it. With "zh" active all
    // "zhong" rows qualify, and the phrases beginning with it do too.
    const INT32 n = MatchSpelling(c.keys, c.keyLen, row.spelling);
    if (n < 0 || (INT32)strlen(active) != n || strncmp(active, row.spelling, (size_t)n) != 0)
      continue;
    const BOOL bPhrase = strchr(row.spelling, ' ') != nullptr;
    if (c.tone != 0 && (bPhrase || row.tone != c.tone)) continue;
    // The non-predictive input (its phrase controls set) offers single
    // characters only.
    if (bPhrase && c.controls != 0) continue;
    if (bPhrase) {
      AddCandidate(c, row.text, Len16(row.text));
    } else {
      for (INT32 k = 0; row.text[k] != 0; k++) AddCandidate(c, &row.text[k], 1);
    }
  }
}

// The spellings the keys match: the covered start of every table row,
// complete ones first, each once.
INT32 CollectSpellings(const char* keys, INT32 keyLen, char (*out)[WM_IME_CHN_SPELL_LEN]) {
  INT32 count = 0;
  for (int pass = 0; pass < 2; pass++) {
    for (const PinyinRow& row : kPinyin) {
      const INT32 n = MatchSpelling(keys, keyLen, row.spelling);
      if (n <= 0) continue;
      const BOOL bWhole = n == (INT32)strlen(row.spelling);
      if (bWhole != (pass == 0)) continue;
      char text[WM_IME_CHN_SPELL_LEN];
      // A start too long for a row of out is cut to leave room for the terminator.
      const INT32 m = n < WM_IME_CHN_SPELL_LEN - 1 ? n : WM_IME_CHN_SPELL_LEN - 1;
      memcpy(text, row.spelling, (size_t)m);
      text[m] = 0;
      BOOL bSeen = FALSE;
      for (INT32 i = 0; i < count && !bSeen; i++) bSeen = strcmp(out[i], text) == 0;
      if (bSeen || count >= WM_IME_CHN_SPELL_MAX) continue;
      if (out != nullptr) strcpy(out[count], text);
      count++;
    }
  }
  return count;
}

// Derives spellings and candidates afresh from the keys alone, so it must run after each change to
// them. The tone and a spelling choice still in range are kept; callers that want them gone reset
// them first.
void Rebuild(ImeChnState& c, BOOL bStroke) {
  c.candCount = 0;
  c.page = 0;
  if (c.keyLen == 0) {
    c.spellCount = 0;
    c.activeSpell = 0;
    return;
  }
  if (bStroke) {
    c.spellCount = 0;
    for (INT32 len = 1; len <= 8; len++)
      for (const StrokeRow& row : kStroke)
        if ((INT32)strlen(row.strokes) == len && StrokesMatch(c, row.strokes))
          AddCandidate(c, &row.ch, 1);
    return;
  }
  c.spellCount = CollectSpellings(c.keys, c.keyLen, c.spells);
  if (c.activeSpell >= c.spellCount) c.activeSpell = 0;
  LoadPinyinCandidates(c);
}

// Keeps `key` when the table still matches with it.
INT32 PushKey(ImeState* s, char key) {
  ImeChnState& c = s->chn;
  if (c.keyLen >= WM_IME_CHN_KEY_MAX) return 0;
  // A delimiter cannot come first or follow another, since each must close a syllable.
  if (key == WM_IME_CHN_DELIMITER &&
      (c.keyLen == 0 || c.keys[c.keyLen - 1] == WM_IME_CHN_DELIMITER))
    return 0;
  const BOOL bStroke = IsStrokeState(s);
  // The key goes into the buffer before the test, and is taken out again if no row matches: after
  // "94" a '9' is refused, as none of "yi", "xi" and "zh" goes on with one of its letters. The
  // terminator needs a place beyond the last key.
  c.keys[c.keyLen] = key;
  c.keys[c.keyLen + 1] = 0;
  if (!bStroke && key != WM_IME_CHN_DELIMITER &&
      CollectSpellings(c.keys, c.keyLen + 1, c.spells) == 0) {
    c.keys[c.keyLen] = 0;
    Rebuild(c, bStroke);  // the spellings of the keys kept
    return 0;
  }
  c.keyLen++;
  // Tone and chosen spelling belonged to the shorter key sequence, so a new key clears both.
  c.tone = 0;
  c.activeSpell = 0;
  c.bFollow = FALSE;
  Rebuild(c, bStroke);
  return 1;
}

INT32 PageMax(const ImeChnState& c) { return c.pageMax > 0 ? c.pageMax : WM_IME_CHN_PAGE_DEFAULT; }

INT32 PageIndex(const ImeChnState& c, INT32 i) {
  // With five per page, place 2 of page 1 is candidate 1 * 5 + 2 = 7. Places outside the page or
  // past the last candidate give -1.
  const INT32 n = c.page * PageMax(c) + i;
  return i >= 0 && i < PageMax(c) && n < c.candCount ? n : -1;
}

// Clears the input only: page size, phrase controls and the symbol flag are settings and stay.
void DropKeys(ImeChnState& c) {
  c.keyLen = 0;
  c.keys[0] = 0;
  c.tone = 0;
  c.activeSpell = 0;
  c.spellCount = 0;
  c.candCount = 0;
  c.page = 0;
  c.bFollow = FALSE;
}

// Writes the spellings of the key sequence into pBuf (size bytes, always
// terminated; what does not fit is cut) and gives the length: the
// spellings apart by sep, a space inside a spelling written as spaceAs,
// and a tone, when there is one, after the active spelling as
// toneBase + tone.
INT32 PutSpells(void* pState, char* pBuf, INT32 size, char sep, char spaceAs, char toneBase) {
  if (pBuf == nullptr || size <= 0) return 0;
  pBuf[0] = 0;
  if (pState == nullptr) return 0;
  const ImeChnState& c = St(pState)->chn;
  INT32 n = 0;
  auto put = [&](char ch) {
    // One byte is held back for the terminator; once the buffer is full, further characters are
    // ignored.
    if (n < size - 1) pBuf[n++] = ch;
  };
  for (INT32 i = 0; i < c.spellCount; i++) {
    if (i > 0) put(sep);
    for (const char* p = c.spells[i]; *p != 0; p++) put(*p == ' ' ? spaceAs : *p);
    // Keys "94" with tone 1 on the first spelling come out of WmImeGetSpellBuffer as "yi1 xi zh".
    if (i == c.activeSpell && c.tone != 0) put((char)(toneBase + c.tone));
  }
  pBuf[n] = 0;
  return n;
}

}  // namespace

INT32 WmImeCHNHandleTxtInputKey(void* pState, INT32 key) {
  if (pState == nullptr || key < '2' || key > '9') return 0;
  return PushKey(St(pState), (char)key);
}

INT32 WmImeCHNHandleQwertyInputKey(void* pState, INT32 key) {
  if (pState == nullptr) return 0;
  if (key == WM_IME_CHN_DELIMITER) return WmImeCPSetDelimiter(pState) ? 1 : 0;
  if (key < 'A' || key > 'Z') return 0;
  // Stored in lower case, like the spellings. MatchSpelling then compares the letter exactly,
  // where a digit stands for several letters.
  return PushKey(St(pState), (char)(key - 'A' + 'a'));
}

INT32 WmImeCHNHandleQwertyStorkeInputKey(void* pState, INT32 key) {
  if (pState == nullptr) return 0;
  if (key == WM_IME_CHN_DELIMITER) return WmImeCPSetDelimiter(pState) ? 1 : 0;
  return WmImeCHNHandleLogicalKey(pState, key);
}

INT32 WmImeCHNHandleLogicalKey(void* pState, INT32 key) {
  if (pState == nullptr) return 0;
  ImeState* s = St(pState);
  ImeChnState& c = s->chn;
  const BOOL bStroke = IsStrokeState(s);
  switch (key) {
    case WM_IME_CHN_KEY_CLEAR:
      // Clearing goes back one step at a time: first the tone, then the last key, and with no keys
      // left the follow-up candidates. 0 tells the caller that there was nothing to clear.
      if (c.keyLen > 0) {
        if (c.tone != 0) {
          c.tone = 0;
          LoadPinyinCandidates(c);
          return 1;
        }
        c.keys[--c.keyLen] = 0;
        c.activeSpell = 0;
        Rebuild(c, bStroke);
        return 1;
      }
      if (c.candCount > 0) {
        DropKeys(c);
        return 1;
      }
      return 0;
    case WM_IME_CHN_KEY_UP:
      if (c.page == 0) return 0;
      c.page--;
      return 1;
    case WM_IME_CHN_KEY_DOWN:
      if (!_WmImeCHNCandidateCanMoveNext(pState)) return 0;
      c.page++;
      return 1;
    case WM_IME_CHN_KEY_LEFT:
    case WM_IME_CHN_KEY_RIGHT: {
      // There is no wrap-around: a step before the first or past the last spelling gives 0. Moving
      // drops the tone, which was set for the spelling left behind.
      const INT32 next = c.activeSpell + (key == WM_IME_CHN_KEY_LEFT ? -1 : 1);
      if (bStroke || next < 0 || next >= c.spellCount) return 0;
      c.activeSpell = next;
      c.tone = 0;
      LoadPinyinCandidates(c);
      return 1;
    }
    // Reported as handled but changes nothing here; a candidate is entered through
    // _WmImeCHNExtSpell.
    case WM_IME_CHN_KEY_OK:
      return 1;
    default:
      break;
  }
  // The stroke is added first and judged by the candidates it leaves. The second Rebuild brings
  // the former list back, at its first page.
  if (bStroke && key >= '1' && key <= '6') {
    if (c.keyLen >= WM_IME_CHN_KEY_MAX) return 0;
    c.keys[c.keyLen++] = (char)key;
    c.keys[c.keyLen] = 0;
    c.bFollow = FALSE;
    Rebuild(c, TRUE);
    if (c.candCount == 0) {  // no character starts so: the stroke is refused
      c.keys[--c.keyLen] = 0;
      Rebuild(c, TRUE);
      return 0;
    }
    return 1;
  }
  return 0;
}

BOOL WmImeCPSetDelimiter(void* pState) {
  if (pState == nullptr) return FALSE;
  return PushKey(St(pState), (char)WM_IME_CHN_DELIMITER) == 1;
}

BOOL WmImeCPSetTone(void* pState) {
  if (pState == nullptr) return FALSE;
  ImeChnState& c = St(pState)->chn;
  if (c.keyLen == 0 || IsStrokeState(St(pState))) return FALSE;
  // Steps through 1 to 5 and back to 0, any tone: (5 + 1) % 6 = 0. A tone that no row has leaves
  // the list empty but keeps the keys.
  c.tone = (c.tone + 1) % 6;
  LoadPinyinCandidates(c);
  return TRUE;
}

BOOL WmImeCPSetActiveSpell(void* pState, INT32 key) {
  if (pState == nullptr) return FALSE;
  ImeChnState& c = St(pState)->chn;
  if (c.spellCount == 0) return FALSE;
  // Jumps to an end of the list: the left key picks the first spelling, any other key the last.
  c.activeSpell = key == WM_IME_CHN_KEY_LEFT ? 0 : c.spellCount - 1;
  c.tone = 0;
  LoadPinyinCandidates(c);
  return TRUE;
}

INT32 WmImeCPGetIsSpellActiveMode(void* pState) {
  // Tells only whether keys are typed, so it is 1 for strokes too.
  return pState != nullptr && St(pState)->chn.keyLen > 0 ? 1 : 0;
}

// Counts the keys typed, delimiters included, and not the letters of a spelling.
INT32 _WmImeCHNGetSpellLen(void* pState) { return pState != nullptr ? St(pState)->chn.keyLen : 0; }
INT32 _WmImeCHNGetKeyBufLen(void* pState) { return _WmImeCHNGetSpellLen(pState); }
INT32 WmImeGetKeyBufferLenght(void* pState) { return _WmImeCHNGetSpellLen(pState); }

const char* WmImeGetKeyBuffer(void* pState) {
  // Points into the state itself, so the text changes with the next key and the caller must not
  // free it.
  return pState != nullptr ? St(pState)->chn.keys : "";
}

const char* _WmImeCHNGetSpellBuf(void* pState) {
  // Spelling input gives an empty text here; only the stroke groups show their keys this way.
  if (pState == nullptr || !IsStrokeState(St(pState))) return "";
  return St(pState)->chn.keys;
}

INT32 _WmImeCHNnGetSpellBuf(void* pState, INT32 i) {
  const char* p = _WmImeCHNGetSpellBuf(pState);
  return i >= 0 && i < (INT32)strlen(p) ? p[i] : 0;
}

INT32 WmImeGetCPSyllableDelimiter(void*) { return WM_IME_CHN_DELIMITER; }

INT32 WmImeCPGetSpellBuffer(void* pState, char* pBuf, INT32 size) {
  // Spellings are parted by "|" and keep their spaces. WmImeGetSpellBuffer swaps the two marks and
  // writes the tone as a digit.
  return PutSpells(pState, pBuf, size, '|', ' ', (char)WM_IME_CHN_TONE_CODE_BASE);
}

INT32 _WmImeCHNGetActiveSpell(void* pState) {
  return pState != nullptr ? St(pState)->chn.activeSpell : 0;
}
INT32 _WmImeCHNGetNumSpell(void* pState) {
  return pState != nullptr ? St(pState)->chn.spellCount : 0;
}
INT32 WmImeGetTone(void* pState) { return pState != nullptr ? St(pState)->chn.tone : 0; }

BOOL _WmImeCHNSetSelectPageMax(void* pState, INT32 n) {
  // The upper limit of 16 matches the 17-place buffer in WmImeGetSelectPageLen.
  if (pState == nullptr || n < 1 || n > 16) return FALSE;
  // The same size again keeps the page (the non-predictive input sets it
  // before every key).
  if (St(pState)->chn.pageMax == n) return TRUE;
  St(pState)->chn.pageMax = n;
  // The page number counts pages of the old size, so it cannot be kept.
  St(pState)->chn.page = 0;
  return TRUE;
}

INT32 _WmImeCHNGetnPerPage(void* pState) {
  if (pState == nullptr) return 0;
  const ImeChnState& c = St(pState)->chn;
  // The last page may be short: 12 candidates at five per page leave 12 - 2 * 5 = 2 on page 2.
  // This is the number shown now, not the page size.
  const INT32 left = c.candCount - c.page * PageMax(c);
  return left <= 0 ? 0 : (left < PageMax(c) ? left : PageMax(c));
}

INT32 _WmImeCHNGetCurPage(void* pState) { return pState != nullptr ? St(pState)->chn.page : 0; }

BOOL _WmImeCHNCandidateCanMovePrev(void* pState) {
  return pState != nullptr && St(pState)->chn.page > 0;
}

BOOL _WmImeCHNCandidateCanMoveNext(void* pState) {
  if (pState == nullptr) return FALSE;
  const ImeChnState& c = St(pState)->chn;
  // Ten candidates at five per page end with page 1: 2 * 5 < 10 is false.
  return (c.page + 1) * PageMax(c) < c.candCount;
}

INT32 _WmImeCHNGetPhraseofPage(void* pState, INT32 i, WCHAR* pBuf, INT32 size) {
  if (pState == nullptr || pBuf == nullptr || size <= 0) return 0;
  // Terminated before the place is looked up, so a place without a candidate leaves an empty text.
  pBuf[0] = 0;
  const ImeChnState& c = St(pState)->chn;
  const INT32 n = PageIndex(c, i);
  if (n < 0) return 0;
  INT32 k = 0;
  while (k < size - 1 && c.cand[n][k] != 0) {
    pBuf[k] = c.cand[n][k];
    k++;
  }
  pBuf[k] = 0;
  return k;
}

INT32 _WmImeCHNGetPhraseLenofPage(void* pState, INT32 i) {
  WCHAR buf[WM_IME_CHN_PHRASE_MAX];
  return _WmImeCHNGetPhraseofPage(pState, i, buf, WM_IME_CHN_PHRASE_MAX);
}

// Takes just the first character of each candidate, so two phrases beginning alike show the same
// character twice.
INT32 WmImeGetSelectionBuffer(void* pState, WCHAR* pBuf, INT32 size) {
  if (pBuf == nullptr || size <= 0) return 0;
  const INT32 n = _WmImeCHNGetnPerPage(pState);
  INT32 k = 0;
  for (INT32 i = 0; i < n && k < size - 1; i++) {
    WCHAR phrase[WM_IME_CHN_PHRASE_MAX];
    if (_WmImeCHNGetPhraseofPage(pState, i, phrase, WM_IME_CHN_PHRASE_MAX) > 0)
      pBuf[k++] = phrase[0];
  }
  pBuf[k] = 0;
  return k;
}

INT32 WmImeGetSelectPageLen(void* pState) {
  WCHAR buf[17];
  return WmImeGetSelectionBuffer(pState, buf, 17);
}

INT32 _WmImeCHNExtSpell(void* pState, INT32 value) {
  if (pState == nullptr || St(pState)->buffer == nullptr) return 0;
  ImeState* s = St(pState);
  ImeChnState& c = s->chn;
  WCHAR text[WM_IME_CHN_PHRASE_MAX];
  INT32 len = 0;
  // The value has three readings: a space, a character code from 0x80 up, or a place on the
  // current page. Page sizes that can be set end at 16, so such a place stays below the space's
  // 32.
  if (value == ' ') {
    text[0] = ' ';
    text[1] = 0;
    len = 1;
  } else if (value >= 0x80) {
    text[0] = (WCHAR)value;
    text[1] = 0;
    len = 1;
  } else {
    len = _WmImeCHNGetPhraseofPage(pState, value, text, WM_IME_CHN_PHRASE_MAX);
    if (len == 0) return 0;
  }
  // Tested before anything is inserted, so a full buffer leaves both the text and the keys as they
  // were.
  if (s->limit - s->length < len) {
    s->lastError = IME_ERROR_FULL;
    return 0;
  }
  if (WmImeInsertText(pState, text, len) != len) return 0;
  // Must come before the follow-ups are added, because it empties the candidate list they go into.
  // It is reached only after the text went in whole.
  DropKeys(c);
  if (value == ' ') return 1;
  // The follow-up phrases of the last character entered.
  for (const FollowRow& row : kFollow) {
    // Only the last character counts: 中 offers 国, 文 and 心, while 你好 ends in 好, which has no row.
    if ((WCHAR)row.ch != text[len - 1]) continue;
    for (INT32 k = 0; row.next[k] != 0; k++) AddCandidate(c, &row.next[k], 1);
    c.bFollow = TRUE;
  }
  return 1;
}

BOOL _WmImeCHNCtrlStroke(void* pState) {
  if (pState == nullptr) return FALSE;
  // Drops the input but does not touch the mode, which alone decides whether keys are strokes.
  DropKeys(St(pState)->chn);
  return TRUE;
}

BOOL _WmImeCHNCtrlPhAmbig(void* pState) {
  if (pState == nullptr) return FALSE;
  // This and the next two functions each set one bit of controls, which WmImeCHNGetControl reads.
  // Any bit makes LoadPinyinCandidates leave phrases out, from the next time it runs.
  St(pState)->chn.controls |= 1;
  return TRUE;
}

BOOL _WmImeCHNCtrlAutoSpell(void* pState) {
  if (pState == nullptr) return FALSE;
  St(pState)->chn.controls |= 2;
  return TRUE;
}

BOOL _WmImeCHNCtrlPhMulti(void* pState) {
  if (pState == nullptr) return FALSE;
  St(pState)->chn.controls |= 4;
  return TRUE;
}

INT32 WmImeCHNGetControl(void* pState, INT32 which) {
  if (pState == nullptr || which < 0 || which > 2) return 0;
  // With controls at 5, controls 0 and 2 read 1 and control 1 reads 0.
  return (St(pState)->chn.controls >> which) & 1;
}

BOOL _WmImeCHNSetTone(void* pState, INT32 tone) {
  if (pState == nullptr || tone < 0 || tone > 5) return FALSE;
  ImeChnState& c = St(pState)->chn;
  // A tone needs keys to apply to. Without any, the reload also empties the list, follow-up
  // characters included.
  c.tone = c.keyLen > 0 ? tone : 0;
  LoadPinyinCandidates(c);
  return TRUE;
}

BOOL _WmImeCHNSetSpell(void* pState, INT32 index) {
  if (pState == nullptr) return FALSE;
  ImeChnState& c = St(pState)->chn;
  // Counts from 1, as WmImeGetSpellCode does; 0 and below mean the first. Unlike
  // _WmImeCHNSetActiveSpell, which counts from 0, this keeps the tone.
  const INT32 i = index <= 0 ? 0 : index - 1;
  if (i >= c.spellCount && !(i == 0 && c.spellCount == 0)) return FALSE;
  c.activeSpell = i;
  LoadPinyinCandidates(c);
  return TRUE;
}

INT32 WmImeGetSpellCode(void* pState) {
  return pState != nullptr ? St(pState)->chn.activeSpell + 1 : 0;
}

INT32 _WmImeCHNCtrlSpellOpt(void* pState) {
  if (pState == nullptr) return 0;
  ImeState* s = St(pState);
  // Recomputes the list from the keys, which also returns to the first page.
  Rebuild(s->chn, IsStrokeState(s));
  return s->chn.spellCount;
}

INT32 _WmImeCHNPinyinKeyFilter(void* pState, INT32 key) {
  if (pState == nullptr) return 0;
  // Only these three logical keys pass; the others fall through to the digit handler, which
  // accepts nothing but '2' to '9'.
  if (key == WM_IME_CHN_KEY_CLEAR || key == WM_IME_CHN_KEY_UP || key == WM_IME_CHN_KEY_DOWN)
    return WmImeCHNHandleLogicalKey(pState, key);
  if (key >= 'A' && key <= 'Z') return WmImeCHNHandleQwertyInputKey(pState, key);
  return WmImeCHNHandleTxtInputKey(pState, key);
}

INT32 _WmImeCHNStrokeKeyFilter(void* pState, INT32 key) {
  if (pState == nullptr) return 0;
  if ((key >= '1' && key <= '6') || key == WM_IME_CHN_KEY_CLEAR || key == WM_IME_CHN_KEY_UP ||
      key == WM_IME_CHN_KEY_DOWN)
    return WmImeCHNHandleLogicalKey(pState, key);
  return 0;
}

INT32 _WmImeCHNCtrlToneOpt(void* pState) {
  if (pState == nullptr) return 0;
  const ImeChnState& c = St(pState)->chn;
  if (c.keyLen == 0 || c.spellCount == 0) return 0;
  const char* active = c.spells[c.activeSpell];
  INT32 mask = 0;
  for (const PinyinRow& row : kPinyin)
    if (row.tone > 0 && strcmp(row.spelling, active) == 0) mask |= 1 << (row.tone - 1);
  return mask;
}

// Gives the active spelling alone, without its tone: "ni hao" comes out as "ni|hao".
INT32 __WmImeCHNGetSpell(void* pState, char* pBuf, INT32 size) {
  if (pBuf == nullptr || size <= 0) return 0;
  pBuf[0] = 0;
  if (pState == nullptr) return 0;
  const ImeChnState& c = St(pState)->chn;
  if (c.spellCount == 0) return 0;
  INT32 n = 0;
  for (const char* p = c.spells[c.activeSpell]; *p != 0 && n < size - 1; p++)
    pBuf[n++] = *p == ' ' ? '|' : *p;
  pBuf[n] = 0;
  return n;
}

INT32 WmImeGetSpellBuffer(void* pState, char* pBuf, INT32 size) {
  return PutSpells(pState, pBuf, size, ' ', '|', '0');
}

BOOL _WmImeCHNSetUseChineseSymbol(void* pState, BOOL bUse) {
  if (pState == nullptr) return FALSE;
  // Only kept for the getter; matching and candidates do not depend on it.
  St(pState)->chn.bChineseSymbol = bUse ? TRUE : FALSE;
  return TRUE;
}

BOOL _WmImeCHNGetUseChineseSymbol(void* pState) {
  return pState != nullptr && St(pState)->chn.bChineseSymbol;
}

BOOL _WmImeCHNSetActiveSpell(void* pState, INT32 index) {
  if (pState == nullptr) return FALSE;
  ImeChnState& c = St(pState)->chn;
  // Refuses an index outside the list, so nothing can be chosen while there are no spellings.
  if (index < 0 || index >= c.spellCount) return FALSE;
  c.activeSpell = index;
  c.tone = 0;
  LoadPinyinCandidates(c);
  return TRUE;
}
