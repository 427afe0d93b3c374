// The input-method engine's state record, shared by the engine's sources
// (WmIme.cpp: languages and multi-tap lists; WmImeEdit.cpp: the edited
// buffer, modes, cursor and words).
//
// Relies on the C library only.
#pragma once

#include "SysTypes.h"

constexpr INT32 WM_IME_WORD_MAX = 64;  // units of a candidate, terminator included
constexpr INT32 WM_IME_CAND_MAX = 16;  // candidates / predictions kept
constexpr INT32 WM_IME_DICT_MAX = 32;  // words of the user dictionary
constexpr INT32 WM_IME_QWERTY_FLAG_MAX = 16;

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
};
