// The input-method engine's state record, shared by the engine's sources
// (WmIme.cpp: languages and multi-tap lists; WmImeEdit.cpp: the edited
// buffer, modes, cursor and words).
//
// Relies on the C library only.
#pragma once

#include "SysTypes.h"
#include "wmtext/WmImeChn.h"

constexpr INT32 WM_IME_WORD_MAX = 64;  // units of a candidate, terminator included
constexpr INT32 WM_IME_CAND_MAX = 16;  // candidates / predictions kept
constexpr INT32 WM_IME_DICT_MAX = 32;  // words of the user dictionary
constexpr INT32 WM_IME_QWERTY_FLAG_MAX = 16;

constexpr INT32 WM_IME_CHN_SPELL_LEN = 40;  // bytes of a spelling, terminator included

// The Chinese input of a state (WmImeChn.cpp): keys typed, the spellings
// they match (one active), the tone, the candidates and their page.
struct ImeChnState {
  char keys[WM_IME_CHN_KEY_MAX + 2];
  INT32 keyLen;
  INT32 tone;
  char spells[WM_IME_CHN_SPELL_MAX][WM_IME_CHN_SPELL_LEN];
  INT32 spellCount;
  INT32 activeSpell;
  WCHAR cand[WM_IME_CHN_CAND_MAX][WM_IME_CHN_PHRASE_MAX];
  INT32 candCount;
  INT32 page;
  INT32 pageMax;        // 0: WM_IME_CHN_PAGE_DEFAULT
  BOOL bFollow;         // the candidates follow a commit
  INT32 controls;       // phrase controls (bit 0 ambiguity, 1 auto spell, 2 multi)
  BOOL bChineseSymbol;  // symbol entry from pinyin offers the Chinese symbols
  // User phrase dictionary: an edit running on this state, whether a reset
  // of the Chinese input keeps it, the phrase staged for writing and the
  // candidate chosen for deletion.
  BOOL bUdbEdit;
  BOOL bUdbKeep;
  WCHAR udbStaged[WM_IME_CHN_PHRASE_MAX];
  WCHAR udbChosen[WM_IME_CHN_PHRASE_MAX];
};

struct ImeState {
  char lang[8];
  char hwrLang[8];
  char userLang[8];
  INT32 keyType;
  INT32 wordLen;
  UINT16 stateInfo;
  // The edited buffer.
  WCHAR* buffer;
  INT32 limit;
  INT32 length;
  INT32 cursor;
  INT32 lastError;
  // Modes.
  UINT16 mode;
  UINT16 lastMode;
  INT32 inputCode;
  UINT16 capsMode;
  INT32 lockType;
  INT32 singleType;
  BOOL modeFlags[6];
  BOOL inputTypeFlags[3];
  INT32 numericModeType;
  INT32 inputOption;
  INT32 qwertyFlags[WM_IME_QWERTY_FLAG_MAX];
  INT32 lastModule;
  INT32 cpInputMode;
  INT32 chnUdbValue;
  INT32 chnPhAmbig;
  // Multi-tap: the key being tapped and how far its list has cycled.
  INT32 tapKey;
  INT32 tapIndex;
  BOOL tapUpper;  // the case the composing letter started in
  BOOL (*abcCallback)(INT32);
  INT32 abcWindow;
  // Words.
  WCHAR cand[WM_IME_CAND_MAX][WM_IME_WORD_MAX];
  INT32 candCount;
  INT32 candCurrent;
  WCHAR pred[WM_IME_CAND_MAX][WM_IME_WORD_MAX];
  INT32 predCount;
  WCHAR dict[WM_IME_DICT_MAX][WM_IME_WORD_MAX];
  INT32 dictCount;
  // Chinese input.
  ImeChnState chn;
  // Handwriting (WmHwrInk.cpp), made on first use.
  struct ImeHwrState* hwr;
};

// The engine's copy of the user phrase dictionary forgotten (WmImeChn.cpp):
// the last state is gone, and the next use reads the dictionary's file
// again.
void WmImeCloseUdb();
