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

// A new engine state (English, 12-key pad, no composing word); NULL when no
// memory is left. WmImeDestroy frees it (NULL is ignored).
void* WmImeCreate();
void WmImeDestroy(void* pState);

// Switches the engine language by its code; FALSE (language unchanged) for
// a NULL state or a code the engine does not know.
BOOL WmImeChangeLanguage(void* pState, const char* szLangCode);
// The current language code ("" for a NULL state).
const char* WmImeGetLanguage(void* pState);
// The key type (WM_IME_KEYTYPE_...); FALSE for a NULL state or another value.
BOOL WmImeSetInputKeyType(void* pState, INT32 keyType);
INT32 WmImeGetInputKeyType(void* pState);

// Change bits of the engine's last operation (T9STATINFO_BIT; 0 none) and
// their reset.
UINT16 WmImeGetCurrentStateInfo(void* pState);
void WmImeResetStateInfo(void* pState);

// Characters of the word being composed (0: none, also for a NULL state).
INT32 WmImeGetWordLen(void* pState);
// Vietnamese tone marks: the position in the composing word of the letter
// that can carry a tone mark (a vowel body, or an accent letter), -1 when
// none (always -1 without a composing word).
INT32 WmImeIsCombBodyFontofVietnamese(void* pState);
INT32 WmImeIsCombAccentFontofVietnamese(void* pState);

// The handwriting recogniser's European language, by engine code; FALSE
// for a NULL state or an unknown code.
BOOL WmImeHwrSetEuroLanguage(void* pState, const char* szLangCode);
const char* WmImeHwrGetEuroLanguage(void* pState);

// Fills both case tables with the multi-tap lists of the current language
// and key type (rows as above, all other rows empty); FALSE for a NULL
// state or table.
BOOL WmImeGetXT9MultipTapSymbols(void* pState, WCHAR (*pUpper)[WM_IME_MTAP_CHAR_MAX],
                                 WCHAR (*pLower)[WM_IME_MTAP_CHAR_MAX]);
