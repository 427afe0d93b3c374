// The dialler's checks and small screen operations: whether a string may
// be called, whether it is a dial-by-position string, whether the SIM is a
// factory test SIM, the hidden language codes and the language change they
// make, the long-press call test, the pad kind, the warning boxes and the
// balloon popup.
//
// One instance holds the balloon popup (its window, label and timer); the
// checks are static.
//
// Relies on the widgets' message boxes, popups and labels, the event
// timers, the SIM device, the locale service, the boot manager, the
// application sound service, the phone status and the NV items.
#pragma once

#include "DialDefs.h"
#include "appfw/CMApp.h"
#include "graphics/WmGrpCore.h"

constexpr ULONG DIAL_MESSAGE_BOX_MS = 2000;
constexpr ULONG DIAL_BALLOON_MS = 2000;
constexpr int DIAL_LANGUAGE_CODE_COUNT = 21;
constexpr int DIAL_COUNTRY_COUNT = 85;
constexpr int DIAL_SAVE_LENGTH_MAX = 40;  // characters of a number to save ('+' allows 41)

// One row of the language or country table: a code in a 12-byte field and
// a language type (0: the SIM's country chooses).
struct DialLanguageRow {
  char code[12];
  INT32 languageType;
};

class CDialUtil : public CMObject {
 public:
  static CDialUtil* Instance();
  static CDialUtil* GetInstance() { return s_pInstance; }
  static void Destroy();
  ~CDialUtil() override;

  // ---- Checks ----
  static BOOL IsAvailableCallNumber(const char* pszInput);
  // At least 2 characters, all but the last the digits '0' to '9'.
  static BOOL IsOnlyDigitsInput(const char* pszInput);
  // The SIM's IMSI reads mobile country code 999 and network code 99.
  static BOOL IsFactoryTestSIM();
  static BOOL IsAvailableChangeLangByString(const char* pszInput);
  // 0 (logged) for a string that is no language code.
  static BOOL SetChangeLangByString(const char* pszInput);
  // At least 3 characters, the cursor at their end, no '*' or '#', no '+'
  // after the first position, and for the key '0' not beginning with 'P'.
  static BOOL IsLongKeyPressedCall(int cursor, const char* pszDigits, int key);
  // The dialling-font setting, read as a signed byte, is neither 0 nor 1.
  static BOOL IsFlashDialView();
  // The whole string is decimal digits (and not empty); its value.
  static BOOL ReadsAsValue(const char* pszDigits, int* pValue);
  // At most 40 characters, or exactly 41 beginning with '+'.
  static BOOL IsSavableLength(const char* pszDigits);
  // The key-sound class the dialling-font setting selects.
  static int KeySoundClassOfPad();
  static const DialLanguageRow* LanguageTable();
  static const DialLanguageRow* CountryTable();

  // ---- Boxes and popups ----
  // A warning over the topmost main window, closing after 2 seconds.
  static void CreateMessageBox(int stringId);
  static void CreateMessageBoxString(MCHAR* pmszText);
  static void CreateBalloonPopup(int stringId, WmRect rect, int tailPos, int pos);
  static void DestroyBalloonPopup();
  static void DrawDialMainView();
  static void __SetSoundReturnKeytone();
  static int __GetSoundAsteriskCount(const char* pszInput);
  static void SetSoundPasswordKeyTone(const char* pszInput);

  int GetBalloonWindow() const { return m_hWinPopup; }

 private:
  CDialUtil() : m_hWinPopup(-1), m_hWinLabel(-1), m_hTimerBallon(INVALID_HOBJ) {}
  static CDialUtil* s_pInstance;
  static BOOL __SetChangeLangByLangType(int languageType);
  static BOOL __SetChangeLang2Automatic();
  static void BalloonTimerCallback(HTimer hTimer, ULONG param);
  void RemoveBalloon();

  int m_hWinPopup;
  int m_hWinLabel;
  HTimer m_hTimerBallon;
};
