// The input-method engine's states, languages and multi-tap lists (WmIme.h).
//
// The lists are the engine's own data: per language the letters of each
// phone key in the order a multi-tap cycles through them, and per letter
// of the full keyboard the letter with its accented forms. Text is written
// here in UTF-8 and turned into UCS-2 when a table is filled.
//
// Relies on the C library, the memory manager (the state lives in the
// platform heap) and the UTF-8 conversion of WmText.h.
#include "wmtext/WmIme.h"

#include <cstring>

#include "MemMgr.h"
#include "WmImeState.h"
#include "wmtext/WmText.h"

namespace {

// Multi-tap lists of one language: the 12-key rows '0' to '9' in both
// cases, and the accented forms that follow a letter on the full keyboard.
struct ImeLanguage {
  const char* code;
  const char* lowerKeys[10];
  const char* upperKeys[10];
  const char* qwertyExtraLower[26];  // after the plain letter; NULL none
  const char* qwertyExtraUpper[26];
};

const ImeLanguage kLanguages[] = {
    {"en",
     {" 0", ".,?!1@'-", "abc2", "def3", "ghi4", "jkl5", "mno6", "pqrs7", "tuv8", "wxyz9"},
     {" 0", ".,?!1@'-", "ABC2", "DEF3", "GHI4", "JKL5", "MNO6", "PQRS7", "TUV8", "WXYZ9"},
     {},
     {}},
    {"fr",
     {" 0", ".,?!1@'-", "abcàâç2", "deféèêë3", "ghiîï4", "jkl5", "mnoô6", "pqrs7", "tuvùû8",
      "wxyz9"},
     {" 0", ".,?!1@'-", "ABCÀÂÇ2", "DEFÉÈÊË3", "GHIÎÏ4", "JKL5", "MNOÔ6", "PQRS7", "TUVÙÛ8",
      "WXYZ9"},
     {"àâ",    nullptr, "ç",     nullptr, "éèêë",  nullptr, nullptr,
      nullptr, "îï",    nullptr, nullptr, nullptr, nullptr, nullptr,
      "ô",     nullptr, nullptr, nullptr, nullptr, nullptr, "ùû"},
     {"ÀÂ",    nullptr, "Ç",     nullptr, "ÉÈÊË",  nullptr, nullptr,
      nullptr, "ÎÏ",    nullptr, nullptr, nullptr, nullptr, nullptr,
      "Ô",     nullptr, nullptr, nullptr, nullptr, nullptr, "ÙÛ"}},
    {"de",
     {" 0", ".,?!1@'-", "abcä2", "def3", "ghi4", "jkl5", "mnoö6", "pqrsß7", "tuvü8", "wxyz9"},
     {" 0", ".,?!1@'-", "ABCÄ2", "DEF3", "GHI4", "JKL5", "MNOÖ6", "PQRSß7", "TUVÜ8", "WXYZ9"},
     {"ä",     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      "ö",     nullptr, nullptr, nullptr, "ß",     nullptr, "ü"},
     {"Ä",     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      "Ö",     nullptr, nullptr, nullptr, "ß",     nullptr, "Ü"}},
    {"el",
     {" 0", ".,?!1@'-", "αβγ2", "δεζ3", "ηθι4", "κλμ5", "νξο6", "πρσς7", "τυφ8", "χψω9"},
     {" 0", ".,?!1@'-", "ΑΒΓ2", "ΔΕΖ3", "ΗΘΙ4", "ΚΛΜ5", "ΝΞΟ6", "ΠΡΣ7", "ΤΥΦ8", "ΧΨΩ9"},
     {},
     {}},
    // Languages whose keypad letters are the Latin ones of the engine.
    {"ko", {}, {}, {}, {}},
    {"zh_si", {}, {}, {}, {}},
    {"in", {}, {}, {}, {}},
    {"ms", {}, {}, {}, {}},
    {"vi", {}, {}, {}, {}},
    {"th", {}, {}, {}, {}},
};

const ImeLanguage* FindLanguage(const char* code) {
  for (const ImeLanguage& l : kLanguages)
    if (strcmp(l.code, code) == 0) return &l;
  return nullptr;
}

void PutRow(WCHAR* row, const char* a, const char* b) {
  char text[64] = {};
  strncpy(text, a != nullptr ? a : "", sizeof(text) - 1);
  if (b != nullptr) strncat(text, b, sizeof(text) - strlen(text) - 1);
  WmConvert2PCode(row, WM_IME_MTAP_CHAR_MAX * (INT32)sizeof(WCHAR), text);
}

// The states alive; the last one's end closes the user phrase dictionary.
INT32 gLiveStates = 0;

}  // namespace

void* WmImeCreate(INT32 /*workSize*/) {
  // The state lives in the platform heap, as the engine's memory does on
  // the target.
  ImeState* s =
      static_cast<ImeState*>(MemCallocTraceEx(HEAP_APP, 1, sizeof(ImeState), __FILE__, __LINE__));
  if (s == nullptr) return nullptr;
  gLiveStates++;
  strcpy(s->lang, "en");
  strcpy(s->hwrLang, "en");
  s->keyType = WM_IME_KEYTYPE_NORMAL;
  s->mode = 0x0302;
  s->lastMode = 0x0302;
  s->abcWindow = -1;
  for (BOOL& f : s->modeFlags) f = TRUE;
  s->inputTypeFlags[0] = TRUE;
  return s;
}

BOOL WmImeDestroy(void* pState) {
  if (pState == nullptr) return FALSE;
  WmImeHwrRelease(pState);
  MemFreeTraceMultiHeap(pState, __FILE__, __LINE__);
  if (--gLiveStates <= 0) {
    gLiveStates = 0;
    WmImeCloseUdb();
  }
  return TRUE;
}

namespace {

// Stores a language code the engine knows into `field`; FALSE for none or an
// unknown code (nothing changed).
template <size_t N>
BOOL SetLanguageCode(void* pState, char (ImeState::*field)[N], const char* szLangCode) {
  if (pState == nullptr || szLangCode == nullptr || FindLanguage(szLangCode) == nullptr)
    return FALSE;
  char* dst = static_cast<ImeState*>(pState)->*field;
  strncpy(dst, szLangCode, N - 1);
  dst[N - 1] = 0;
  return TRUE;
}

}  // namespace

BOOL WmImeChangeLanguage(void* pState, const char* szLangCode) {
  if (!SetLanguageCode(pState, &ImeState::lang, szLangCode)) return FALSE;
  static_cast<ImeState*>(pState)->stateInfo |= T9STATINFO_LANGUAGE_CHANGED;
  return TRUE;
}

const char* WmImeGetLanguage(void* pState) {
  return pState == nullptr ? "" : static_cast<ImeState*>(pState)->lang;
}

BOOL WmImeSetInputKeyType(void* pState, INT32 keyType) {
  // 0 phone keypad, 1 full keyboard, 2 hard keyboard, 3 to 5 handwriting.
  if (pState == nullptr || keyType < WM_IME_KEYTYPE_NORMAL || keyType > 5) return FALSE;
  static_cast<ImeState*>(pState)->keyType = keyType;
  return TRUE;
}

INT32 WmImeGetInputKeyType(void* pState) {
  return pState == nullptr ? -1 : static_cast<ImeState*>(pState)->keyType;
}

UINT16 WmImeGetCurrentStateInfo(void* pState) {
  return pState == nullptr ? 0 : static_cast<ImeState*>(pState)->stateInfo;
}

void WmImeResetStateInfo(void* pState) {
  if (pState != nullptr) static_cast<ImeState*>(pState)->stateInfo = 0;
}

INT32 WmImeGetWordLen(void* pState) {
  return pState == nullptr ? 0 : static_cast<ImeState*>(pState)->wordLen;
}

INT32 WmImeIsCombBodyFontofVietnamese(void* pState) {
  // Only a composing word has a letter that can take a tone mark.
  return WmImeGetWordLen(pState) > 0 ? WmImeGetWordLen(pState) - 1 : -1;
}

INT32 WmImeIsCombAccentFontofVietnamese(void* pState) {
  return WmImeIsCombBodyFontofVietnamese(pState);
}

INT32 WmImeIsCombAccentFontofThai(void* pState) {
  if (pState == nullptr) return -1;
  const ImeState* s = static_cast<const ImeState*>(pState);
  if (s->buffer == nullptr || s->cursor <= 0 || s->cursor > s->length) return -1;
  const WCHAR c = s->buffer[s->cursor - 1];
  return (c >= 0x0E01 && c <= 0x0E2E) ? s->cursor - 1 : -1;
}

BOOL WmImeHwrSetEuroLanguage(void* pState, const char* szLangCode) {
  return SetLanguageCode(pState, &ImeState::hwrLang, szLangCode);
}

const char* WmImeHwrGetEuroLanguage(void* pState) {
  return pState == nullptr ? "" : static_cast<ImeState*>(pState)->hwrLang;
}

BOOL WmImeGetXT9MultipTapSymbols(void* pState, WCHAR (*pUpper)[WM_IME_MTAP_CHAR_MAX],
                                 WCHAR (*pLower)[WM_IME_MTAP_CHAR_MAX]) {
  if (pState == nullptr || pUpper == nullptr || pLower == nullptr) return FALSE;
  const ImeState* s = static_cast<const ImeState*>(pState);
  const ImeLanguage* lang = FindLanguage(s->lang);
  const ImeLanguage& latin = kLanguages[0];
  if (lang == nullptr || lang->lowerKeys[2] == nullptr) lang = &latin;
  memset(pUpper, 0, sizeof(WCHAR) * WM_IME_MTAP_ROW_MAX * WM_IME_MTAP_CHAR_MAX);
  memset(pLower, 0, sizeof(WCHAR) * WM_IME_MTAP_ROW_MAX * WM_IME_MTAP_CHAR_MAX);
  if (s->keyType == WM_IME_KEYTYPE_NORMAL) {
    for (int k = 0; k < 10; k++) {
      PutRow(pUpper[k], lang->upperKeys[k], nullptr);
      PutRow(pLower[k], lang->lowerKeys[k], nullptr);
    }
    return TRUE;
  }
  for (int i = 0; i < 26; i++) {
    const char upper[2] = {(char)('A' + i), 0};
    const char lower[2] = {(char)('a' + i), 0};
    PutRow(pUpper[i + 1], upper, lang->qwertyExtraUpper[i]);
    PutRow(pLower[i + 1], lower, lang->qwertyExtraLower[i]);
  }
  return TRUE;
}
