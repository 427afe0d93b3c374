// The Flash pad (CDialSvcFlashPadView.h).
//
// Relies on the widgets' vector-animation window and its flat functions,
// the text converter, the telephony service, the phone status and the NV
// items.
#include "CDialSvcFlashPadView.h"

#include <cstdio>
#include <cstring>

#include "DialWm.h"
#include "NvMgr.h"
#include "WsFlashCIF.h"
#include "telsvc/TapiService.h"
#include "wmtext/WmText.h"

// Runs the dial pad as a Flash movie in its own window. The movie's path is set first, then
// CreatePad opens the window, shares its handle with the base class and installs the callback. Key
// presses go to the movie through UpdateDialKey after the base has edited the number; the movie in
// turn asks for the number, orientation or country, and Answer replies with text. The callback is
// static and finds its pad through this pointer, so the pad created last is the one that answers.
CDialSvcFlashPadView* CDialSvcFlashPadView::s_pLive = nullptr;

namespace {

struct DialMovie {
  int fontType;
  const char* name;  // as the logs name it
  const char* path;
};
// MovieOf searches this by font type; a type without a row gets a null path.
const DialMovie kMovies[] = {
    {DIAL_PAD_HANDWRITING, "HANDWRITING", "/System/Rsrc/Flash/Dial/HandWrite.swf"},
    {DIAL_PAD_POSTIT, "POSTIT", "/System/Rsrc/Flash/Dial/PostIt.swf"},
    {DIAL_PAD_LIVING_WORLD, "Living world", "/System/Rsrc/Flash/LivingWorld/LivingWorld_Dial.swf"},
    {DIAL_PAD_UCS_THEME_1, "UCS_THEME_1", "/SystemFS/MediaSet/UCS/Dial/Spazio.swf"},
    {DIAL_PAD_UCS_THEME_2, "UCS_THEME_2", "/SystemFS/MediaSet/UCS/Dial/Metal.swf"},
    {DIAL_PAD_UCS_THEME_3, "UCS_THEME_3", "/SystemFS/MediaSet/UCS/Dial/Led.swf"},
};

// The movie's render callback: the pad draws nothing of its own.
int DialFlashRender(void*) { return 1; }

// An 8-bit text as UCS-2 for the movie.
BOOL ReturnText(HWIN hWin, const char* text) {
  MCHAR wide[2 * DIAL_INPUT_BUF_SIZE + 32];
  std::memset(wide, 0, sizeof wide);
  WmConvert2PCode(wide, (INT32)sizeof wide, text);
  return WsReturnFlashString(hWin, wide);
}

}  // namespace

CDialSvcFlashPadView::CDialSvcFlashPadView() : m_szSwfPath(), m_hWinFlash(-1) {}

CDialSvcFlashPadView::~CDialSvcFlashPadView() {
  // Cleared before the window goes, so a question from the movie during the destruction finds no
  // pad. Another pad that has registered since is left in place.
  if (s_pLive == this) s_pLive = nullptr;
  CDialSvcFlashPadView::DestroyPad();
}

const char* CDialSvcFlashPadView::MovieOf(int fontType) {
  for (const DialMovie& m : kMovies)
    if (m.fontType == fontType) {
      SysDebugPrintf(DIAL_DBG, "CDialSvcFlashPadView::MovieOf: %s\n", m.name);
      return m.path;
    }
  return nullptr;
}

void CDialSvcFlashPadView::SetFlashSwfFile(const char* pszPath) {
  // A null path is stored as an empty one, and a path longer than the buffer is cut.
  std::snprintf(m_szSwfPath, sizeof m_szSwfPath, "%s", pszPath != nullptr ? pszPath : "");
}

BOOL CDialSvcFlashPadView::CreatePad(int hWinParent, int app, int form, int item,
                                     WmEventMapEntry* pEventMap) {
  // An existing movie counts as success here, whereas the base class returns FALSE for an existing
  // pad.
  if (dialwm::IsWindowValid(m_hWinFlash)) return TRUE;
  const HWIN h = WsCreateFlashForm(hWinParent, DIAL_FLASH_PAD_STYLE, app, form, item, m_szSwfPath,
                                   reinterpret_cast<void*>(&DialFlashRender), pEventMap);
  if (h == -1) {
    SysDebugPrintf(DIAL_DBG,
                   "CDialSvcFlashPadView::CreatePad: failed to create  Flash paste editor \n");
    return FALSE;
  }
  m_hWinFlash = h;
  SetWndDialPad(h);
  SetWndParent(hWinParent);
  // Set before the callback is installed, so that the movie's first question already finds the
  // pad.
  s_pLive = this;
  WsSetFlashEventCallback(h, reinterpret_cast<void*>(&CDialSvcFlashPadView::__OnFlashMMICallback));
  return TRUE;
}

void CDialSvcFlashPadView::DestroyPad() {
  if (dialwm::IsWindowValid(m_hWinFlash)) dialwm::DestroyWindow(m_hWinFlash);
  m_hWinFlash = -1;
  // The base class holds the same handle; with -1 there, its destructor does not destroy the
  // window again.
  SetWndDialPad(-1);
}

void CDialSvcFlashPadView::ShowFlashFirst() {
  if (!dialwm::IsWindowValid(m_hWinFlash)) return;
  WsPlayFlashByShowFlag(m_hWinFlash, FALSE);
  // The movie is told of a number only when one was entered before it started to play.
  if (GetInputLength() > 0) {
    char frame[] = "str_frame";
    WsSendFlashEventEx(m_hWinFlash, frame, 0, nullptr, TRUE);
  }
}

void CDialSvcFlashPadView::PauseFlashView() {
  if (!dialwm::IsWindowValid(m_hWinFlash)) return;
  dialwm::SetShowState(m_hWinFlash, WINDOW_STATE_HIDE);
  WsPauseFlash(m_hWinFlash);
}

void CDialSvcFlashPadView::ResumeFlashView() {
  if (!dialwm::IsWindowValid(m_hWinFlash)) return;
  WsPlayFlashByShowFlag(m_hWinFlash, FALSE);
}

void CDialSvcFlashPadView::UpdateDialKey(UINT16 type, UINT16 key) {
  if (!dialwm::IsWindowValid(m_hWinFlash)) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcFlashPadView::UpdateDialKey: no movie (key %d)\n", key);
    return;
  }
  switch (key) {
    case VK_HP_CLEAR:
    case VK_HP_BACKSPACE:
    case VK_HP_LEFT:
    case VK_HP_UP:
    case VK_HP_DOWN:
    // Deleting and cursor keys carry no character, so the movie gets the whole key event with its
    // press type.
    case VK_HP_RIGHT: {
      WmEvent ev;
      std::memset(&ev, 0, sizeof ev);
      ev.key.type = type;
      ev.key.keyCode = key;
      ev.key.hDestWindow = m_hWinFlash;
      WsSendFlashKeyEvent(m_hWinFlash, &ev);
      return;
    }
    default:
      break;
  }
  const bool entry =
      key == VK_HP_SHARP || key == VK_HP_ASTERISK || (key >= VK_HP_0 && key <= VK_HP_9);
  if (!entry) return;
  const MCHAR last = GetLastInputByMChar();
  // A long press is passed on only where it can have changed the character. Holding 5 sends
  // nothing more after the short press, while a held 0 that became '+' sends the '+', and a held
  // star sends what replaced it.
  if (type == EV_KEY_LONGPRESSED && last != '+' && key != VK_HP_ASTERISK) return;
  const MCHAR one[2] = {last, 0};
  char byte[8] = {};
  WmConvert2LCode(byte, (INT32)sizeof byte, one);
  WsSendFlashKeyEventByString(m_hWinFlash, byte[0]);
}

int CDialSvcFlashPadView::__GetCountryCode() {
  TapiNetworkInfo info;
  std::memset(&info, 0, sizeof info);
  UINT16 mcc = 0, mnc = 0;
  // Without network information the answer is 1, so the movie still gets a number.
  if (!TapiGetNetworkInfo(&info) || !TapiGetNetworkCode(&info, &mcc, &mnc)) return 1;
  return mcc;
}

BOOL CDialSvcFlashPadView::__OnFlashMMICallback(WmState*, WsFlashEvent* pEvent) {
  if (pEvent == nullptr || pEvent->type != FLASH_EVENT_GET_DATA) return FALSE;
  CDialSvcFlashPadView* pad = s_pLive;
  char** args = static_cast<char**>(pEvent->pParam3);
  // param1 is the number of arguments: the command comes first, and the variable is read only when
  // there are at least two.
  if (pad == nullptr || args == nullptr || pEvent->param1 < 1 || args[0] == nullptr) return FALSE;
  const char* variable = pEvent->param1 >= 2 ? args[1] : nullptr;
  return pad->Answer(pEvent->hDestWindow, args[0], variable, pEvent->param1);
}

// Answers one question of the movie; FALSE means that it is not known here. One argument asks for
// the start state, two ask for a single variable.
BOOL CDialSvcFlashPadView::Answer(HWIN hWin, const char* pszCommand, const char* pszVariable,
                                  ULONG count) {
  char shown[2 * DIAL_INPUT_BUF_SIZE];
  MCHAR wide[DIAL_INPUT_BUF_SIZE];
  GetShowString(wide, DIAL_INPUT_BUF_SIZE);
  WmConvert2LCode(shown, (INT32)sizeof shown, wide);
  char text[3 * DIAL_INPUT_BUF_SIZE];
  if (count == 1) {
    if (std::strcmp(pszCommand, "init_key") != 0) return FALSE;
    // With 010 typed and displayed this gives "key=010&key_count=3". The count is that of the
    // typed characters, the text is the displayed one.
    std::snprintf(text, sizeof text, "key=%s&key_count=%d", shown, GetInputLength());
    return ReturnText(hWin, text);
  }
  if (count != 2 || pszVariable == nullptr) return FALSE;
  if (std::strcmp(pszCommand, "dial") == 0 && std::strcmp(pszVariable, "dialString") == 0)
    return ReturnText(hWin, shown);
  // Only the variable is compared, so this is answered whatever the command is.
  if (std::strcmp(pszVariable, "horizontal") == 0)
    return ReturnText(hWin, DialIsLandscape() ? "h" : "v");
  // The country is given only while the Living World pad is the selected one in the NV items.
  if (std::strcmp(pszVariable, "currentCountry") == 0 &&
      NvGetInt(NV_SI_DIALING_FONT_TYPE) == DIAL_PAD_LIVING_WORLD) {
    std::snprintf(text, sizeof text, "%d", __GetCountryCode());
    return ReturnText(hWin, text);
  }
  return FALSE;
}
