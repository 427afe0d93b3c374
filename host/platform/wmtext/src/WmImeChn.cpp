// The input-method engine's Chinese input (WmImeChn.h): the keys typed, the
// spellings (pinyin or bopomofo) and strokes they match in small built-in
// tables, the candidate pages, the tone, the commit into the edited buffer,
// and the user phrase dictionary, kept in a file of the phone's volume.
//
// The tables are deliberately small (a few dozen common syllables, phrases
// and characters each): they give the front end real spellings and
// candidates to show and choose without a dictionary service. The user
// phrase dictionary is one file-static list for every state, spelt from
// the reading table of the text engine.
//
// Relies on the C library, the engine's editing (WmIme.h) and the text
// engine's readings (WmText.h).
#include "wmtext/WmImeChn.h"

#include <cstring>

#include "WmImeState.h"
#include "WmImeUdbFile.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeHwr.h"
#include "wmtext/WmText.h"

namespace {

ImeState* St(void* p) { return static_cast<ImeState*>(p); }

// A syllable (or, with spaces, a phrase) with its tone (0: a phrase, any
// tone) and its characters: each one a candidate, or the whole text one
// candidate for a phrase.
struct PinyinRow {
  const char* spelling;
  INT32 tone;
  const char16_t* text;
};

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

// Bopomofo syllables and phrases (spelt with the bopomofo letters; the
// tone 0 marks a phrase), traditional characters.
struct BpmfRow {
  const char16_t* spelling;
  INT32 tone;
  const char16_t* text;
};

constexpr BpmfRow kBopomofo[] = {
    {u"ㄅㄚ", 1, u"八巴"},
    {u"ㄅㄚ", 3, u"把"},
    {u"ㄅㄚ", 4, u"爸"},
    {u"ㄆㄚ", 4, u"怕"},
    {u"ㄇㄚ", 1, u"媽"},
    {u"ㄇㄚ", 3, u"馬"},
    {u"ㄇㄚ", 5, u"嗎"},
    {u"ㄅㄨ", 4, u"不布"},
    {u"ㄇㄣ", 2, u"門"},
    {u"ㄇㄣ", 5, u"們"},
    {u"ㄈㄣ", 1, u"分"},
    {u"ㄉㄚ", 4, u"大"},
    {u"ㄉㄜ", 5, u"的"},
    {u"ㄊㄚ", 1, u"他她它"},
    {u"ㄋㄧ", 3, u"你"},
    {u"ㄌㄞ", 2, u"來"},
    {u"ㄉㄧㄢ", 4, u"電店"},
    {u"ㄍㄜ", 4, u"個"},
    {u"ㄎㄜ", 3, u"可"},
    {u"ㄍㄨㄛ", 2, u"國"},
    {u"ㄏㄨㄚ", 4, u"話"},
    {u"ㄏㄠ", 3, u"好"},
    {u"ㄏㄠ", 4, u"號"},
    {u"ㄐㄧ", 1, u"機"},
    {u"ㄑㄧ", 4, u"氣"},
    {u"ㄒㄧㄝ", 4, u"謝"},
    {u"ㄒㄧㄣ", 1, u"心"},
    {u"ㄓㄨㄥ", 1, u"中鐘"},
    {u"ㄓㄨㄥ", 4, u"重眾"},
    {u"ㄕ", 4, u"是事市"},
    {u"ㄕ", 2, u"時十"},
    {u"ㄕㄡ", 3, u"手"},
    {u"ㄖㄣ", 2, u"人"},
    {u"ㄗㄞ", 4, u"在再"},
    {u"ㄙㄢ", 1, u"三"},
    {u"ㄞ", 4, u"愛"},
    {u"ㄢ", 1, u"安"},
    {u"ㄦ", 2, u"兒"},
    {u"ㄧ", 1, u"一"},
    {u"ㄧㄡ", 3, u"有友"},
    {u"ㄨㄛ", 3, u"我"},
    {u"ㄨㄣ", 2, u"文"},
    {u"ㄨㄣ", 4, u"問"},
    {u"ㄩ", 3, u"雨"},
    {u"ㄋㄧ ㄏㄠ", 0, u"你好"},
    {u"ㄓㄨㄥ ㄍㄨㄛ", 0, u"中國"},
    {u"ㄓㄨㄥ ㄨㄣ", 0, u"中文"},
    {u"ㄒㄧㄝ ㄒㄧㄝ", 0, u"謝謝"},
    {u"ㄕㄡ ㄐㄧ", 0, u"手機"},
    {u"ㄨㄛ ㄇㄣ", 0, u"我們"},
    {u"ㄉㄧㄢ ㄏㄨㄚ", 0, u"電話"},
    {u"ㄊㄚ ㄇㄣ", 0, u"他們"},
};
constexpr INT32 kBpmfRows = (INT32)(sizeof(kBopomofo) / sizeof(kBopomofo[0]));

// The keys of the 37 bopomofo letters U+3105 (b) to U+3129 (yu).
constexpr char kBpmfKeys[] = "1111222233344455556667777888899999000";
static_assert(sizeof(kBpmfKeys) == 38);

// The engine's one-byte code of a bopomofo letter (0 for another
// character) and the key of a code.
unsigned char BpmfCode(char16_t ch) {
  if (ch < 0x3105 || ch > 0x3129) return 0;
  const int u = ch - 0x3105;
  return (unsigned char)(u < 21 ? 192 + u : 149 + (u - 21));
}

char KeyOfBpmfCode(unsigned char code) {
  if (code >= 192 && code <= 212) return kBpmfKeys[code - 192];
  if (code >= 149 && code <= 164) return kBpmfKeys[21 + code - 149];
  return 0;
}

// The bopomofo rows with their spellings in the engine's codes, made once.
const PinyinRow* BpmfRows() {
  static char spellings[kBpmfRows][WM_IME_CHN_SPELL_LEN];
  static PinyinRow rows[kBpmfRows];
  static bool bMade = false;
  if (!bMade) {
    for (INT32 i = 0; i < kBpmfRows; i++) {
      INT32 n = 0;
      for (const char16_t* p = kBopomofo[i].spelling; *p != 0 && n < WM_IME_CHN_SPELL_LEN - 1; p++)
        spellings[i][n++] = *p == u' ' ? ' ' : (char)BpmfCode(*p);
      spellings[i][n] = 0;
      rows[i] = PinyinRow{spellings[i], kBopomofo[i].tone, kBopomofo[i].text};
    }
    bMade = true;
  }
  return rows;
}

// The user phrase dictionary: each phrase with its pinyin spelling, as
// read from its file (WmImeUdbFile.h) when the dictionary is first used
// while a state lives, and written to it again after every change.
struct UdbRow {
  WCHAR text[WM_IME_CHN_PHRASE_MAX];
  char spelling[WM_IME_CHN_SPELL_LEN];
};
UdbRow gUdb[WM_IME_UDB_MAX];
INT32 gUdbCount = 0;
BOOL gUdbOpen = FALSE;

// The pinyin spelling of a phrase from the readings of its characters
// into spelling[WM_IME_CHN_SPELL_LEN]; FALSE when a character has none or
// the spelling does not fit.
BOOL SpellPhrase(const WCHAR* text, INT32 length, char* spelling) {
  INT32 n = 0;
  for (INT32 i = 0; i < length; i++) {
    if (text[i] == 0) return FALSE;
    const char* syllable = WmImeGetSpelling(text[i]);
    if (syllable == nullptr) return FALSE;
    const INT32 len = (INT32)strlen(syllable);
    if (n + len + (i > 0 ? 1 : 0) > WM_IME_CHN_SPELL_LEN - 1) return FALSE;
    if (i > 0) spelling[n++] = ' ';
    memcpy(&spelling[n], syllable, (size_t)len);
    n += len;
  }
  spelling[n] = 0;
  return TRUE;
}

// A phrase appended to the dictionary with its spelling; FALSE when the
// dictionary is full or the phrase cannot be spelt.
BOOL AddUdbRow(const WCHAR* text) {
  INT32 length = 0;
  while (text[length] != 0) length++;
  if (gUdbCount >= WM_IME_UDB_MAX || length <= 0 || length > WM_IME_CHN_PHRASE_MAX - 1)
    return FALSE;
  UdbRow& row = gUdb[gUdbCount];
  if (!SpellPhrase(text, length, row.spelling)) return FALSE;
  memset(row.text, 0, sizeof(row.text));
  memcpy(row.text, text, sizeof(WCHAR) * (size_t)length);
  gUdbCount++;
  return TRUE;
}

// The dictionary as its file holds it, read on its first use.
void OpenUdb() {
  if (gUdbOpen) return;
  gUdbOpen = TRUE;
  gUdbCount = 0;
  WmImeUdbFileRead([](const WCHAR* phrase, void*) { AddUdbRow(phrase); }, nullptr);
}

// The dictionary written to its file after a change.
void StoreUdb() {
  const WCHAR* phrases[WM_IME_UDB_MAX];
  for (INT32 i = 0; i < gUdbCount; i++) phrases[i] = gUdb[i].text;
  WmImeUdbFileWrite(phrases, gUdbCount);
}

BOOL SameText(const WCHAR* a, const WCHAR* b) {
  INT32 k = 0;
  while (a[k] != 0 && a[k] == b[k]) k++;
  return a[k] == b[k];
}

INT32 FindUdb(const WCHAR* text) {
  OpenUdb();
  for (INT32 i = 0; i < gUdbCount; i++)
    if (SameText(gUdb[i].text, text)) return i;
  return -1;
}

// A character and its stroke order ('1' horizontal, '2' vertical, '3'
// falling left, '4' dot or falling right, '5' turning).
struct StrokeRow {
  char16_t ch;
  const char* strokes;
};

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
    {u'中', u"国文心"}, {u'你', u"好们"},   {u'我', u"们的"}, {u'手', u"机"},   {u'电', u"话"},
    {u'谢', u"谢"},     {u'十', u"分月年"}, {u'千', u"万米"}, {u'大', u"家学"},
};

char KeyOfLetter(char c) {
  static const char kKeys[] = "22233344455566677778889999";
  return c >= 'a' && c <= 'z' ? kKeys[c - 'a'] : 0;
}

BOOL IsStrokeState(const ImeState* s) {
  const INT32 group = (s->mode >> 8) & 0xFF;
  return group == 0x06 || group == 0x07;
}

BOOL IsBpmfState(const ImeState* s) {
  return !IsStrokeState(s) && s->cpInputMode == WM_IME_CP_MODE_BOPOMOFO;
}

// The phonetic table of the state: its rows and their number.
const PinyinRow* RowsOf(const ImeState* s, INT32* pCount) {
  if (IsBpmfState(s)) {
    *pCount = kBpmfRows;
    return BpmfRows();
  }
  *pCount = (INT32)(sizeof(kPinyin) / sizeof(kPinyin[0]));
  return kPinyin;
}

// How many characters of `spelling` the keys cover (spaces between
// syllables included), -1 when they do not match its start. A delimiter
// key must meet a syllable boundary; a boundary may be passed without one.
INT32 MatchSpelling(const char* keys, INT32 keyLen, const char* spelling, BOOL bBpmf) {
  const INT32 len = (INT32)strlen(spelling);
  INT32 j = 0;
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
    if (bBpmf) {
      if (KeyOfBpmfCode((unsigned char)c) != k) return -1;
    } else if (k >= '2' && k <= '9') {
      if (KeyOfLetter(c) != k) return -1;
    } else if (k != c) {
      return -1;
    }
    j++;
  }
  return j;
}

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
  if (c.candCount >= WM_IME_CHN_CAND_MAX || n <= 0 || n >= WM_IME_CHN_PHRASE_MAX) return;
  for (INT32 i = 0; i < c.candCount; i++) {
    INT32 k = 0;
    while (k < n && c.cand[i][k] == (WCHAR)text[k]) k++;
    if (k == n && c.cand[i][n] == 0) return;  // already offered
  }
  for (INT32 k = 0; k < n; k++) c.cand[c.candCount][k] = (WCHAR)text[k];
  c.cand[c.candCount][n] = 0;
  c.candCount++;
}

void AddCandidate(ImeChnState& c, const WCHAR* text, INT32 n) {
  char16_t copy[WM_IME_CHN_PHRASE_MAX];
  if (n <= 0 || n >= WM_IME_CHN_PHRASE_MAX) return;
  for (INT32 k = 0; k < n; k++) copy[k] = (char16_t)text[k];
  AddCandidate(c, copy, n);
}

// Offers the follow-up phrases of ch as the candidate page (none: an
// empty page).
void LoadFollowUps(ImeChnState& c, WCHAR ch) {
  for (const FollowRow& row : kFollow) {
    if ((WCHAR)row.ch != ch) continue;
    for (INT32 k = 0; row.next[k] != 0; k++) AddCandidate(c, &row.next[k], 1);
    c.bFollow = TRUE;
  }
}

INT32 Len16(const char16_t* p) {
  INT32 n = 0;
  while (p[n] != 0) n++;
  return n;
}

// Candidates of the active spelling under the tone (a phrase only without
// a tone): the user's phrases first (pinyin), then the table's.
void LoadPinyinCandidates(ImeState* s) {
  ImeChnState& c = s->chn;
  c.candCount = 0;
  c.page = 0;
  if (c.spellCount == 0) return;
  const BOOL bBpmf = IsBpmfState(s);
  const char* active = c.spells[c.activeSpell];
  if (!bBpmf && c.tone == 0 && c.controls == 0) {
    OpenUdb();
    for (INT32 i = 0; i < gUdbCount; i++) {
      if (strcmp(gUdb[i].spelling, active) != 0) continue;
      INT32 n = 0;
      while (gUdb[i].text[n] != 0) n++;
      AddCandidate(c, gUdb[i].text, n);
    }
  }
  INT32 rowCount = 0;
  const PinyinRow* rows = RowsOf(s, &rowCount);
  for (INT32 r = 0; r < rowCount; r++) {
    const PinyinRow& row = rows[r];
    const INT32 n = MatchSpelling(c.keys, c.keyLen, row.spelling, bBpmf);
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

// The spellings the keys match: the covered start of every table row
// (and of every user phrase in pinyin), complete ones first, each once.
INT32 CollectSpellings(const ImeState* s, const char* keys, INT32 keyLen,
                       char (*out)[WM_IME_CHN_SPELL_LEN]) {
  const BOOL bBpmf = IsBpmfState(s);
  INT32 rowCount = 0;
  const PinyinRow* rows = RowsOf(s, &rowCount);
  if (!bBpmf) OpenUdb();
  const INT32 udb = bBpmf ? 0 : gUdbCount;
  INT32 count = 0;
  for (int pass = 0; pass < 2; pass++) {
    for (INT32 r = 0; r < rowCount + udb; r++) {
      const char* spelling = r < rowCount ? rows[r].spelling : gUdb[r - rowCount].spelling;
      const PinyinRow row{spelling, 0, nullptr};
      const INT32 n = MatchSpelling(keys, keyLen, row.spelling, bBpmf);
      if (n <= 0) continue;
      const BOOL bWhole = n == (INT32)strlen(row.spelling);
      if (bWhole != (pass == 0)) continue;
      char text[WM_IME_CHN_SPELL_LEN];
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

void Rebuild(ImeState* s) {
  ImeChnState& c = s->chn;
  const BOOL bStroke = IsStrokeState(s);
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
  c.spellCount = CollectSpellings(s, c.keys, c.keyLen, c.spells);
  if (c.activeSpell >= c.spellCount) c.activeSpell = 0;
  LoadPinyinCandidates(s);
}

// Keeps `key` when the table still matches with it.
INT32 PushKey(ImeState* s, char key) {
  ImeChnState& c = s->chn;
  if (c.keyLen >= WM_IME_CHN_KEY_MAX) return 0;
  if (key == WM_IME_CHN_DELIMITER &&
      (c.keyLen == 0 || c.keys[c.keyLen - 1] == WM_IME_CHN_DELIMITER))
    return 0;
  const BOOL bStroke = IsStrokeState(s);
  c.keys[c.keyLen] = key;
  c.keys[c.keyLen + 1] = 0;
  if (!bStroke && key != WM_IME_CHN_DELIMITER &&
      CollectSpellings(s, c.keys, c.keyLen + 1, c.spells) == 0) {
    c.keys[c.keyLen] = 0;
    Rebuild(s);  // the spellings of the keys kept
    return 0;
  }
  c.keyLen++;
  c.tone = 0;
  c.activeSpell = 0;
  c.bFollow = FALSE;
  Rebuild(s);
  return 1;
}

INT32 PageMax(const ImeChnState& c) { return c.pageMax > 0 ? c.pageMax : WM_IME_CHN_PAGE_DEFAULT; }

INT32 PageIndex(const ImeChnState& c, INT32 i) {
  const INT32 n = c.page * PageMax(c) + i;
  return i >= 0 && i < PageMax(c) && n < c.candCount ? n : -1;
}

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
INT32 PutSpells(void* pState, char* pBuf, INT32 size, char sep, char spaceAs, INT32 toneBase) {
  if (pBuf == nullptr || size <= 0) return 0;
  pBuf[0] = 0;
  if (pState == nullptr) return 0;
  const ImeChnState& c = St(pState)->chn;
  INT32 n = 0;
  auto put = [&](char ch) {
    if (n < size - 1) pBuf[n++] = ch;
  };
  for (INT32 i = 0; i < c.spellCount; i++) {
    if (i > 0) put(sep);
    for (const char* p = c.spells[i]; *p != 0; p++) put(*p == ' ' ? spaceAs : *p);
    if (i == c.activeSpell && c.tone != 0) put((char)(toneBase + c.tone));
  }
  pBuf[n] = 0;
  return n;
}

}  // namespace

INT32 WmImeCHNHandleTxtInputKey(void* pState, INT32 key) {
  if (pState == nullptr) return 0;
  const INT32 first = IsBpmfState(St(pState)) ? '0' : '2';
  if (key < first || key > '9') return 0;
  return PushKey(St(pState), (char)key);
}

INT32 WmImeCHNHandleQwertyInputKey(void* pState, INT32 key) {
  if (pState == nullptr) return 0;
  if (key == WM_IME_CHN_DELIMITER) return WmImeCPSetDelimiter(pState) ? 1 : 0;
  if (key < 'A' || key > 'Z' || IsBpmfState(St(pState))) return 0;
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
      if (c.keyLen > 0) {
        if (c.tone != 0) {
          c.tone = 0;
          LoadPinyinCandidates(s);
          return 1;
        }
        c.keys[--c.keyLen] = 0;
        c.activeSpell = 0;
        Rebuild(s);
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
      const INT32 next = c.activeSpell + (key == WM_IME_CHN_KEY_LEFT ? -1 : 1);
      if (bStroke || next < 0 || next >= c.spellCount) return 0;
      c.activeSpell = next;
      c.tone = 0;
      LoadPinyinCandidates(s);
      return 1;
    }
    case WM_IME_CHN_KEY_OK:
      return 1;
    default:
      break;
  }
  if (bStroke && key >= '1' && key <= '6') {
    if (c.keyLen >= WM_IME_CHN_KEY_MAX) return 0;
    c.keys[c.keyLen++] = (char)key;
    c.keys[c.keyLen] = 0;
    c.bFollow = FALSE;
    Rebuild(s);
    if (c.candCount == 0) {  // no character starts so: the stroke is refused
      c.keys[--c.keyLen] = 0;
      Rebuild(s);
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
  ImeState* s = St(pState);
  ImeChnState& c = s->chn;
  if (c.keyLen == 0 || IsStrokeState(St(pState))) return FALSE;
  c.tone = (c.tone + 1) % 6;
  LoadPinyinCandidates(s);
  return TRUE;
}

BOOL WmImeCPSetActiveSpell(void* pState, INT32 key) {
  if (pState == nullptr) return FALSE;
  ImeState* s = St(pState);
  ImeChnState& c = s->chn;
  if (c.spellCount == 0) return FALSE;
  c.activeSpell = key == WM_IME_CHN_KEY_LEFT ? 0 : c.spellCount - 1;
  c.tone = 0;
  LoadPinyinCandidates(s);
  return TRUE;
}

INT32 WmImeCPGetIsSpellActiveMode(void* pState) {
  return pState != nullptr && St(pState)->chn.keyLen > 0 ? 1 : 0;
}

INT32 _WmImeCHNGetSpellLen(void* pState) { return pState != nullptr ? St(pState)->chn.keyLen : 0; }
INT32 _WmImeCHNGetKeyBufLen(void* pState) { return _WmImeCHNGetSpellLen(pState); }
INT32 WmImeGetKeyBufferLenght(void* pState) { return _WmImeCHNGetSpellLen(pState); }

const char* WmImeGetKeyBuffer(void* pState) {
  return pState != nullptr ? St(pState)->chn.keys : "";
}

const char* _WmImeCHNGetSpellBuf(void* pState) {
  if (pState == nullptr || !IsStrokeState(St(pState))) return "";
  return St(pState)->chn.keys;
}

INT32 _WmImeCHNnGetSpellBuf(void* pState, INT32 i) {
  const char* p = _WmImeCHNGetSpellBuf(pState);
  return i >= 0 && i < (INT32)strlen(p) ? p[i] : 0;
}

INT32 WmImeGetCPSyllableDelimiter(void*) { return WM_IME_CHN_DELIMITER; }

INT32 WmImeCPGetSpellBuffer(void* pState, char* pBuf, INT32 size) {
  // Bopomofo shows its tone as the digit, pinyin as the tone code.
  const BOOL bBpmf = pState != nullptr && IsBpmfState(St(pState));
  return PutSpells(pState, pBuf, size, '|', ' ', bBpmf ? '0' : WM_IME_CHN_TONE_CODE_BASE);
}

INT32 _WmImeCHNGetActiveSpell(void* pState) {
  return pState != nullptr ? St(pState)->chn.activeSpell : 0;
}
INT32 _WmImeCHNGetNumSpell(void* pState) {
  return pState != nullptr ? St(pState)->chn.spellCount : 0;
}
INT32 WmImeGetTone(void* pState) { return pState != nullptr ? St(pState)->chn.tone : 0; }

BOOL _WmImeCHNSetSelectPageMax(void* pState, INT32 n) {
  if (pState == nullptr || n < 1 || n > 16) return FALSE;
  // The same size again keeps the page (the non-predictive input sets it
  // before every key).
  if (St(pState)->chn.pageMax == n) return TRUE;
  St(pState)->chn.pageMax = n;
  St(pState)->chn.page = 0;
  return TRUE;
}

INT32 _WmImeCHNGetnPerPage(void* pState) {
  if (pState == nullptr) return 0;
  const ImeChnState& c = St(pState)->chn;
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
  return (c.page + 1) * PageMax(c) < c.candCount;
}

INT32 _WmImeCHNGetPhraseofPage(void* pState, INT32 i, WCHAR* pBuf, INT32 size) {
  if (pState == nullptr || pBuf == nullptr || size <= 0) return 0;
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
  if (s->limit - s->length < len) {
    s->lastError = IME_ERROR_FULL;
    return 0;
  }
  if (WmImeInsertText(pState, text, len) != len) return 0;
  DropKeys(c);
  if (value == ' ') return 1;
  // The follow-up phrases of the last character entered.
  LoadFollowUps(c, text[len - 1]);
  return 1;
}

BOOL WmImeHwrChnExplicitSymbol(void* pState, const WCHAR* pText) {
  if (pState == nullptr || pText == nullptr || pText[0] == 0) return FALSE;
  INT32 len = 0;
  while (pText[len] != 0) len++;
  ImeChnState& c = St(pState)->chn;
  DropKeys(c);
  LoadFollowUps(c, pText[len - 1]);
  return TRUE;
}

BOOL _WmImeCHNCtrlStroke(void* pState) {
  if (pState == nullptr) return FALSE;
  ImeChnState& c = St(pState)->chn;
  DropKeys(c);
  // A dictionary edit ends with the reset unless it is to be kept.
  if (!c.bUdbKeep) {
    c.bUdbEdit = FALSE;
    c.udbStaged[0] = 0;
  }
  return TRUE;
}

BOOL _WmImeCHNCtrlPhAmbig(void* pState) {
  if (pState == nullptr) return FALSE;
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
  return (St(pState)->chn.controls >> which) & 1;
}

BOOL _WmImeCHNSetTone(void* pState, INT32 tone) {
  if (pState == nullptr || tone < 0 || tone > 5) return FALSE;
  ImeState* s = St(pState);
  ImeChnState& c = s->chn;
  c.tone = c.keyLen > 0 ? tone : 0;
  LoadPinyinCandidates(s);
  return TRUE;
}

BOOL _WmImeCHNSetSpell(void* pState, INT32 index) {
  if (pState == nullptr) return FALSE;
  ImeState* s = St(pState);
  ImeChnState& c = s->chn;
  const INT32 i = index <= 0 ? 0 : index - 1;
  if (i >= c.spellCount && !(i == 0 && c.spellCount == 0)) return FALSE;
  c.activeSpell = i;
  LoadPinyinCandidates(s);
  return TRUE;
}

INT32 WmImeGetSpellCode(void* pState) {
  return pState != nullptr ? St(pState)->chn.activeSpell + 1 : 0;
}

INT32 _WmImeCHNCtrlSpellOpt(void* pState) {
  if (pState == nullptr) return 0;
  ImeState* s = St(pState);
  Rebuild(s);
  return s->chn.spellCount;
}

INT32 _WmImeCHNPinyinKeyFilter(void* pState, INT32 key) {
  if (pState == nullptr) return 0;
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
  INT32 rowCount = 0;
  const PinyinRow* rows = RowsOf(St(pState), &rowCount);
  for (INT32 r = 0; r < rowCount; r++)
    if (rows[r].tone > 0 && strcmp(rows[r].spelling, active) == 0) mask |= 1 << (rows[r].tone - 1);
  return mask;
}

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
  St(pState)->chn.bChineseSymbol = bUse ? TRUE : FALSE;
  return TRUE;
}

BOOL _WmImeCHNGetUseChineseSymbol(void* pState) {
  return pState != nullptr && St(pState)->chn.bChineseSymbol;
}

BOOL _WmImeCHNSetActiveSpell(void* pState, INT32 index) {
  if (pState == nullptr) return FALSE;
  ImeState* s = St(pState);
  ImeChnState& c = s->chn;
  if (index < 0 || index >= c.spellCount) return FALSE;
  c.activeSpell = index;
  c.tone = 0;
  LoadPinyinCandidates(s);
  return TRUE;
}

// ---- User phrase dictionary -----------------------------------------------------------------

BOOL WmImeCPIsUDBEditActive(void* pState) { return pState != nullptr && St(pState)->chn.bUdbEdit; }

INT32 _WmImeCHNGetUdbValue(void* pState) {
  if (pState == nullptr) return 0;
  OpenUdb();
  return gUdbCount;
}

void WmImeCloseUdb() { gUdbOpen = FALSE; }

// Opens or closes the user-phrase edit; either way nothing is staged.
static BOOL ChnUdbEditSet(void* pState, BOOL bOn) {
  if (pState == nullptr) return FALSE;
  ImeChnState& c = St(pState)->chn;
  c.bUdbEdit = bOn;
  c.udbStaged[0] = 0;
  return TRUE;
}

BOOL WmImeStartCPUdbEdit(void* pState) { return ChnUdbEditSet(pState, TRUE); }

BOOL WmImeT9CPNoClearUDBbit(void* pState, INT32 bKeep) {
  if (pState == nullptr) return FALSE;
  St(pState)->chn.bUdbKeep = bKeep != 0;
  return TRUE;
}

BOOL WmImeSaveCPUdbEntry(void* pState, const WCHAR* pText, INT32 length) {
  if (pState == nullptr || pText == nullptr) return FALSE;
  ImeChnState& c = St(pState)->chn;
  if (!c.bUdbEdit || length <= 0 || length > WM_IME_CHN_PHRASE_MAX - 1) return FALSE;
  // The phrase is spelt from the readings of its characters; a character
  // without one cannot be looked up later, so the phrase is refused.
  char spelling[WM_IME_CHN_SPELL_LEN];
  if (!SpellPhrase(pText, length, spelling)) return FALSE;
  for (INT32 i = 0; i < length; i++) c.udbStaged[i] = pText[i];
  c.udbStaged[length] = 0;
  return TRUE;
}

INT32 WmImeCPWriteCUdbData(void* pState) {
  if (pState == nullptr) return 0;
  ImeChnState& c = St(pState)->chn;
  c.bUdbEdit = FALSE;
  if (c.udbStaged[0] == 0) return 0;
  WCHAR text[WM_IME_CHN_PHRASE_MAX];
  memcpy(text, c.udbStaged, sizeof(text));
  c.udbStaged[0] = 0;
  if (FindUdb(text) >= 0) return gUdbCount;
  if (!AddUdbRow(text)) return 0;
  StoreUdb();
  return gUdbCount;
}

BOOL WmImeCancelCPUdbEdit(void* pState) { return ChnUdbEditSet(pState, FALSE); }

BOOL WmImeUdbSetCurSelectionPos(void* pState, INT32 pos) {
  if (pState == nullptr) return FALSE;
  ImeChnState& c = St(pState)->chn;
  const INT32 n = PageIndex(c, pos);
  if (n < 0) return FALSE;
  memcpy(c.udbChosen, c.cand[n], sizeof(c.udbChosen));
  return TRUE;
}

INT32 WmImeUdbDeleteEntry(void* pState) {
  if (pState == nullptr) return -1;
  ImeState* s = St(pState);
  ImeChnState& c = s->chn;
  if (c.udbChosen[0] == 0) return -1;
  const INT32 at = FindUdb(c.udbChosen);
  c.udbChosen[0] = 0;
  if (at < 0) return 1;
  for (INT32 i = at; i + 1 < gUdbCount; i++) gUdb[i] = gUdb[i + 1];
  gUdbCount--;
  StoreUdb();
  const INT32 page = c.page;
  LoadPinyinCandidates(s);
  if (page * PageMax(c) < c.candCount) c.page = page;
  return 0;
}

INT32 WmImeUdbGetEntry(INT32 i, WCHAR* pBuf, INT32 size) {
  if (pBuf == nullptr || size <= 0) return 0;
  pBuf[0] = 0;
  OpenUdb();
  if (i < 0 || i >= gUdbCount) return 0;
  INT32 k = 0;
  while (k < size - 1 && gUdb[i].text[k] != 0) {
    pBuf[k] = gUdb[i].text[k];
    k++;
  }
  pBuf[k] = 0;
  return k;
}
