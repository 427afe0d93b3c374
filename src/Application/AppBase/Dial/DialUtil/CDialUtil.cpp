// The dialler's checks, language codes, boxes and balloon (CDialUtil.h).
//
// Relies on the widgets' message boxes, popups, labels and main windows,
// the event timers, the SIM device, the locale service, the boot manager,
// the application sound service, the phone status and the NV items.
#include "CDialUtil.h"

#include <cstring>

#include "BootMgr.h"
#include "DevSIM.h"
#include "DialWm.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WsLabelCIF.h"
#include "WsMainCIF.h"
#include "WsMessageBoxCIF.h"
#include "WsPopupCIF.h"
#include "appsnd/AppSnd.h"
#include "locale/LocMgr.h"

CDialUtil* CDialUtil::s_pInstance = nullptr;

namespace {

// The hidden language codes, compared with the whole input.
const DialLanguageRow kLanguageCodes[DIAL_LANGUAGE_CODE_COUNT] = {
    {"*#7381#", 1},  {"*#7382#", 1}, {"*#7383#", 2},  {"*#7384#", 2},  {"*#7385", 2},
    {"*#7386#", 4},  {"*#7387#", 3}, {"*#7388#", 6},  {"*#7389#", 9},  {"*#7391#", 5},
    {"*#7392#", 12}, {"*#7393#", 7}, {"*#7394#", 13}, {"*#7395#", 46}, {"*#7396#", 45},
    {"*#7397#", 47}, {"*#7398#", 1}, {"*#7399#", 1},  {"*#7412#", 44}, {"*#7413#", 31},
    {"*#7414#", 0},
};

// Mobile country codes and their languages (type 0 of the language codes).
const DialLanguageRow kCountries[DIAL_COUNTRY_COUNT] = {
    {"202", 12}, {"204", 5},  {"362", 5}, {"208", 3},  {"340", 3},  {"214", 6},  {"216", 14},
    {"222", 4},  {"228", 2},  {"232", 2}, {"262", 2},  {"238", 8},  {"240", 7},  {"242", 11},
    {"244", 10}, {"260", 15}, {"268", 9}, {"286", 13}, {"452", 46}, {"510", 45}, {"520", 47},
    {"206", 1},  {"213", 1},  {"218", 1}, {"219", 1},  {"220", 1},  {"226", 1},  {"230", 1},
    {"231", 1},  {"234", 1},  {"246", 1}, {"247", 1},  {"248", 1},  {"250", 1},  {"255", 1},
    {"257", 1},  {"259", 1},  {"266", 1}, {"270", 1},  {"272", 1},  {"274", 1},  {"276", 1},
    {"278", 1},  {"280", 1},  {"282", 1}, {"283", 1},  {"284", 1},  {"288", 1},  {"290", 1},
    {"293", 1},  {"294", 1},  {"295", 1}, {"302", 1},  {"310", 1},  {"311", 1},  {"334", 1},
    {"338", 1},  {"342", 1},  {"344", 1}, {"346", 1},  {"350", 1},  {"352", 1},  {"356", 1},
    {"358", 1},  {"360", 1},  {"363", 1}, {"364", 1},  {"365", 1},  {"366", 1},  {"368", 1},
    {"370", 1},  {"374", 1},  {"376", 1}, {"400", 1},  {"401", 1},  {"404", 1},  {"410", 1},
    {"412", 1},  {"413", 1},  {"414", 1}, {"415", 1},  {"416", 1},  {"515", 1},  {"525", 1},
    {"502", 1},
};

constexpr int kNvLanguageEnglish = 1;
constexpr COLOR kBalloonText = 0x0000;
constexpr int kBalloonFont = 36;
constexpr int kBalloonPopupStyle = 0x8881;
constexpr int kBalloonLabelStyle = 0x8000;

HWIN TopmostMain() {
  return _WsGetTopmostMainWindowByZOrder(SCREEN_0, TRUE, (char*)__FILE__, __LINE__);
}

}  // namespace

CDialUtil* CDialUtil::Instance() {
  if (s_pInstance == nullptr) s_pInstance = new CDialUtil();
  return s_pInstance;
}

void CDialUtil::Destroy() {
  delete s_pInstance;
  s_pInstance = nullptr;
}

CDialUtil::~CDialUtil() { RemoveBalloon(); }

const DialLanguageRow* CDialUtil::LanguageTable() { return kLanguageCodes; }
const DialLanguageRow* CDialUtil::CountryTable() { return kCountries; }

// ---- Checks ---------------------------------------------------------------------------------

BOOL CDialUtil::IsAvailableCallNumber(const char* pszInput) {
  if (pszInput == nullptr || pszInput[0] == '\0' || pszInput[0] == 'P') return FALSE;
  return std::strpbrk(pszInput, " ?") == nullptr;
}

BOOL CDialUtil::IsOnlyDigitsInput(const char* pszInput) {
  if (pszInput == nullptr) return FALSE;
  const size_t n = std::strlen(pszInput);
  if (n < 2) return FALSE;
  for (size_t i = 0; i + 1 < n; ++i)
    if (pszInput[i] < '0' || pszInput[i] > '9') return FALSE;
  return TRUE;
}

BOOL CDialUtil::IsFactoryTestSIM() {
  const SimImsiInfo* imsi = SimGetImsiInfo();
  if (imsi == nullptr || !imsi->bValid) return FALSE;
  return std::strncmp(imsi->mcc, "999", 3) == 0 && std::strncmp(imsi->mnc, "99", 2) == 0;
}

BOOL CDialUtil::IsAvailableChangeLangByString(const char* pszInput) {
  if (pszInput == nullptr) return FALSE;
  for (const DialLanguageRow& r : kLanguageCodes)
    if (std::strcmp(pszInput, r.code) == 0) return TRUE;
  return FALSE;
}

BOOL CDialUtil::SetChangeLangByString(const char* pszInput) {
  for (const DialLanguageRow& r : kLanguageCodes) {
    if (pszInput == nullptr || std::strcmp(pszInput, r.code) != 0) continue;
    return r.languageType == 0 ? __SetChangeLang2Automatic()
                               : __SetChangeLangByLangType(r.languageType);
  }
  SysDebugPrintf(DIAL_DBG, "CDialUtil::SetChangeLangByString:  language type error\n");
  return FALSE;
}

BOOL CDialUtil::__SetChangeLangByLangType(int languageType) {
  NvWriteInt(NV_SI_LANGUAGE_AUTOMATIC, 0);
  if (LocGetLocale() == languageType) {
    CreateMessageBox(STR_LANGUAGE_CHANGED);
    return TRUE;
  }
  LocSetLocale(languageType, LocGetRegion());
  CreateMessageBox(STR_LANGUAGE_CHANGED);
  BmReset();
  return TRUE;
}

BOOL CDialUtil::__SetChangeLang2Automatic() {
  int language = kNvLanguageEnglish;
  const SimImsiInfo* imsi = SimGetImsiInfo();
  if (imsi != nullptr && imsi->bValid) {
    // The last row whose code matches over its own length.
    for (const DialLanguageRow& r : kCountries)
      if (std::strncmp(imsi->mcc, r.code, std::strlen(r.code)) == 0) language = r.languageType;
  }
  return __SetChangeLangByLangType(language);
}

BOOL CDialUtil::IsLongKeyPressedCall(int cursor, const char* pszDigits, int key) {
  if (pszDigits == nullptr) return FALSE;
  const int n = (int)std::strlen(pszDigits);
  if (n < 3 || cursor != n) return FALSE;
  if (std::strpbrk(pszDigits, "*#") != nullptr) return FALSE;
  if (std::strchr(pszDigits + 1, '+') != nullptr) return FALSE;
  if (key == VK_HP_0 && pszDigits[0] == 'P') return FALSE;
  return TRUE;
}

BOOL CDialUtil::IsFlashDialView() {
  const INT8 type = (INT8)NvGetInt(NV_SI_DIALING_FONT_TYPE);
  return type != DIAL_PAD_NATIVE_0 && type != DIAL_PAD_NATIVE_1;
}

BOOL CDialUtil::ReadsAsValue(const char* pszDigits, int* pValue) {
  if (pszDigits == nullptr || pszDigits[0] == '\0') return FALSE;
  int v = 0;
  for (const char* p = pszDigits; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || v > 100000) return FALSE;
    v = v * 10 + (*p - '0');
  }
  if (pValue != nullptr) *pValue = v;
  return TRUE;
}

BOOL CDialUtil::IsSavableLength(const char* pszDigits) {
  const size_t n = pszDigits != nullptr ? std::strlen(pszDigits) : 0;
  if (n <= (size_t)DIAL_SAVE_LENGTH_MAX) return TRUE;
  return n == (size_t)DIAL_SAVE_LENGTH_MAX + 1 && pszDigits[0] == '+';
}

int CDialUtil::KeySoundClassOfPad() {
  switch (NvGetInt(NV_SI_DIALING_FONT_TYPE)) {
    case DIAL_PAD_HANDWRITING:
    case DIAL_PAD_LIVING_WORLD:
      return APP_SND_KEY_SOUND_CLASS_FLASH_PEN;
    case DIAL_PAD_POSTIT:
      return APP_SND_KEY_SOUND_CLASS_FLASH_POSTIT;
    default:
      return APP_SND_KEY_SOUND_CLASS_DIALING;
  }
}

// ---- Boxes and popups ----------------------------------------------------------------------

void CDialUtil::CreateMessageBoxString(MCHAR* pmszText) {
  const HWIN hParent = TopmostMain();
  if (hParent == -1) {
    SysDebugPrintf(DIAL_DBG, "CDialUtil::CreateMessageBox: no main window\n");
    return;
  }
  WsCreateModalMessageBoxEx(hParent, MESSAGEBOX_ICON_WARNING, DIAL_MESSAGE_BOX_MS, nullptr,
                            pmszText, nullptr, nullptr, nullptr);
}

void CDialUtil::CreateMessageBox(int stringId) {
  SysDebugPrintf(DIAL_DBG, "CDialUtil::CreateMessageBox: string 0x%X\n", (unsigned)stringId);
  CreateMessageBoxString(RsrcLoadString(stringId));
}

void CDialUtil::RemoveBalloon() {
  if (m_hTimerBallon != INVALID_HOBJ) {
    WmDeleteTimer(m_hTimerBallon);
    m_hTimerBallon = INVALID_HOBJ;
  }
  if (dialwm::IsWindowValid(m_hWinLabel)) dialwm::DestroyWindow(m_hWinLabel);
  if (dialwm::IsWindowValid(m_hWinPopup)) dialwm::DestroyWindow(m_hWinPopup);
  m_hWinLabel = m_hWinPopup = -1;
}

void CDialUtil::BalloonTimerCallback(HTimer, ULONG) { DestroyBalloonPopup(); }

void CDialUtil::CreateBalloonPopup(int stringId, WmRect rect, int tailPos, int pos) {
  CDialUtil* u = Instance();
  if (u == nullptr) return;
  if (dialwm::IsWindowValid(u->m_hWinPopup) && u->m_hTimerBallon != INVALID_HOBJ &&
      WmIsTimerActive(u->m_hTimerBallon))
    return;
  u->RemoveBalloon();
  const HWIN hParent = TopmostMain();
  if (hParent == -1) {
    SysDebugPrintf(DIAL_DBG, "CDialUtil::CreateBalloonPopup: no main window\n");
    return;
  }
  u->m_hWinPopup =
      WsCreatePopup(hParent, kBalloonPopupStyle, rect.x, rect.y, rect.w, rect.h, nullptr);
  if (u->m_hWinPopup == -1) return;
  WsSetPopupBalloonTailPos(u->m_hWinPopup, tailPos);
  WsSetPopupBalloonPos(u->m_hWinPopup, pos);
  u->m_hWinLabel =
      WsCreateLabel(u->m_hWinPopup, kBalloonLabelStyle, 8, 9, rect.w - 16, rect.h - 58, nullptr);
  if (u->m_hWinLabel != -1) {
    WsSetLabelAlign(u->m_hWinLabel, LABEL_ALIGN_CENTER, LABEL_ALIGN_MIDDLE);
    dialwm::SetWindowBgColor(u->m_hWinLabel, (COLOR)NvGetInt(NV_DIAL_BALLOON_BG_COLOR));
    dialwm::SetWindowFgColor(u->m_hWinLabel, kBalloonText);
    dialwm::SetWindowFont(u->m_hWinLabel, DialFontOfSize(kBalloonFont));
    WsSetLabelText(u->m_hWinLabel, RsrcLoadString(stringId));
  }
  dialwm::DrawWindow(u->m_hWinPopup, TRUE);
  dialwm::ShowWindow(u->m_hWinPopup);
  u->m_hTimerBallon = WmCreateTimer("DialTimerBalloonPopup");
  if (u->m_hTimerBallon != INVALID_HOBJ)
    WmStartTimer(u->m_hTimerBallon, DIAL_BALLOON_MS, BalloonTimerCallback, 0);
}

void CDialUtil::DestroyBalloonPopup() {
  if (s_pInstance != nullptr) s_pInstance->RemoveBalloon();
}

void CDialUtil::DrawDialMainView() {
  const HWIN h = TopmostMain();
  if (h == -1) return;
  dialwm::DrawWindow(h, TRUE);
  dialwm::ShowWindow(h);
}

void CDialUtil::__SetSoundReturnKeytone() {
  const int type = NvGetInt(NV_SI_DIALING_FONT_TYPE);
  if (type == DIAL_PAD_HANDWRITING || type == DIAL_PAD_LIVING_WORLD || type == DIAL_PAD_POSTIT)
    __AppSndSetKeySoundClass(APP_SND_KEY_TYPE_CLASS_NUM | APP_SND_KEY_TYPE_CLASS_SYMBOL,
                             KeySoundClassOfPad(), __FILE__, __LINE__);
  else
    __AppSndSetKeySoundClass(APP_SND_KEY_TYPE_CLASS_NUM, APP_SND_KEY_SOUND_CLASS_NORMAL, __FILE__,
                             __LINE__);
}

int CDialUtil::__GetSoundAsteriskCount(const char* pszInput) {
  int n = 0;
  for (const char* p = pszInput; p != nullptr && *p != '\0'; ++p)
    if (*p == '*') ++n;
  return n;
}

void CDialUtil::SetSoundPasswordKeyTone(const char*) {}
