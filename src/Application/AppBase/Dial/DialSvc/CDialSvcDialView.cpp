// The dialled number, its font list and a pad's drawing context
// (CDialSvcDialView.h).
//
// Relies on the idle shell's formatter, the text converter, the graphics
// core, the window core, the widgets' simple window, the NV items and the
// phone status.
#include "CDialSvcDialView.h"

#include <cstring>

#include "DialWm.h"
#include "NvMgr.h"
#include "SysConfig.h"
#include "WmGrpInterfaceCIF.h"
#include "WsSimpleCIF.h"
#include "idleshell/PshParse.h"
#include "wmtext/WmText.h"

namespace {

// Keeps the number being typed, picks a font that suits its length and supplies the context a pad
// draws in. A key enters through InputDialKey, which edits the typed string, has the displayed
// string rebuilt from it, moves the cursor, selects the font by the displayed length and last
// calls the UpdateDialKey hook, where a derived pad draws. The font list has to be filled before
// that, or no font is current. The drawing context is independent of the number: it is made on
// request for a window and dropped with its object.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The keys that put a character into the number; VK_HP_Z counts because it is entered as '+'.
bool IsEntryKey(UINT16 key) {
  return key == VK_HP_SHARP || key == VK_HP_ASTERISK || key == VK_HP_PLUS || key == VK_HP_Z ||
         (key >= VK_HP_0 && key <= VK_HP_9);
}

}  // namespace

// ---- Font list ------------------------------------------------------------------------------

CDialSvcDialFont::CDialSvcDialFont()
    : m_pFontInfoCurrent(nullptr), m_nFontInfo(0), m_nStyleCurrent(0), m_pFontInfoList() {}

CDialSvcDialFont::~CDialSvcDialFont() { ClearFontDial(); }

// Appends to what the list already holds; ClearFontDial comes first when a fresh list is wanted.
// With 10 fonts held, two more rows fit and a third ends the loop. A table needs a row with id -1
// unless it really has all the rows the loop may read.
void CDialSvcDialFont::SetFontDial(const DialSvcDialFontInfo* pTable) {
  if (pTable == nullptr) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcDialFont::SetFontDial: no table\n");
    return;
  }
  // Taken before the loop because the count grows in it; it only chooses which message is logged.
  const BOOL bFullAtStart = m_nFontInfo >= DIAL_FONT_LIST_MAX;
  for (int row = 1; row <= DIAL_FONT_TABLE_ROWS && pTable[row].id != -1; ++row) {
    if (m_nFontInfo >= DIAL_FONT_LIST_MAX) {
      SysDebugPrintf(DIAL_DBG, bFullAtStart
                                   ? "CDialSvcDialFont::SetFontDial: m_nFontInfo MAX\n"
                                   : "CDialSvcDialFont::SetFontDial: register max counts\n");
      break;
    }
    DialSvcDialFontInfo* copy = static_cast<DialSvcDialFontInfo*>(MemAlloc(sizeof *copy));
    if (copy == nullptr) {
      SysDebugPrintf(DIAL_DBG, "CDialSvcDialFont::SetFontDial: no memory\n");
      break;
    }
    *copy = pTable[row];
    // Works on the copy, so the caller's table keeps its own handle and sizes.
    _SetFontSize(copy);
    m_pFontInfoList[m_nFontInfo++] = copy;
  }
  // Reached after an early break too, so a partly filled list still gets a current font.
  __SetIniFont();
}

BOOL CDialSvcDialFont::AddFontDial(const DialSvcDialFontInfo* pInfo) {
  if (pInfo == nullptr) return FALSE;
  if (m_nFontInfo >= DIAL_FONT_LIST_MAX) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcDialFont::AddFontDial: m_nFontInfo MAX\n");
    return FALSE;
  }
  DialSvcDialFontInfo* copy = static_cast<DialSvcDialFontInfo*>(MemAlloc(sizeof *copy));
  if (copy == nullptr) return FALSE;
  *copy = *pInfo;
  _SetFontSize(copy);
  m_pFontInfoList[m_nFontInfo++] = copy;
  // Unlike SetFontDial, adding one font leaves an existing selection alone.
  if (m_pFontInfoCurrent == nullptr) __SetIniFont();
  return TRUE;
}

void CDialSvcDialFont::ClearFontDial() {
  for (int i = 0; i < m_nFontInfo; ++i) {
    MemFree(m_pFontInfoList[i]);
    m_pFontInfoList[i] = nullptr;
  }
  m_nFontInfo = 0;
  // The current font points at one of the rows just freed, so it must be dropped with them.
  m_pFontInfoCurrent = nullptr;
}

void CDialSvcDialFont::SetCurrentFont(const MCHAR* pmszShown) {
  // The search starts at the first font of the orientation and not at the current one, so a number
  // that gets shorter returns to an earlier font.
  const int start = _GetIndexFontInfoByHandle();
  if (start < 0) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcDialFont::SetCurrentFont: no font\n");
    return;
  }
  int length = 0;
  while (pmszShown != nullptr && pmszShown[length] != 0) ++length;
  Select(_GetIndexFontInfoByLength(start, length));
}

HFNT CDialSvcDialFont::GetFontHandlerCurrent() const {
  return m_pFontInfoCurrent != nullptr ? (HFNT)m_pFontInfoCurrent->font : 0;
}

void CDialSvcDialFont::_SetFontSize(DialSvcDialFontInfo* pInfo) {
  // A handle of the table names a pseudo font made at load time; the core
  // keeps its fonts, so an earlier handle needs no release.
  pInfo->font = (INT32)WmCreatePseudoFontEx(pInfo->size, DIAL_PSEUDO_FONT_KIND);
  const MCHAR sharp[] = {'#', 0};
  INT32 w = 0, h = 0;
  WmGetTextExtentN((HFNT)pInfo->font, sharp, 1, &w, &h);
  // For the font types 0 to 2 the stored width is one pixel less than the measured one.
  const INT32 fontType = NvGetInt(NV_SI_FONT_TYPE);
  if (fontType == 0 || fontType == 1 || fontType == 2)
    --w;
  else
    NEVER_GET_HERE();
  pInfo->oneCharWidth = w;
  pInfo->charHeight = h;
  // Orientation 1 is landscape, where a line of text runs along the LCD's height.
  const int screenW = pInfo->orientation == 1 ? SysGetLcdHeight(0) : SysGetLcdWidth(0);
  // A row that is too wide is only logged and stays in the list: 13 characters of 20 pixels make
  // 260, which is reported on a 240 pixel line.
  if (w * pInfo->nCharPerLine > screenW)
    SysDebugPrintf(DIAL_DBG,
                   "CDialSvcDialFont::_SetFontSize: %d characters of %d pixels exceed %d\n",
                   (int)pInfo->nCharPerLine, (int)w, screenW);
}

int CDialSvcDialFont::_GetIndexFontInfoByHandle() const {
  if (m_nFontInfo == 0) return -1;
  const int orientation = DialIsLandscape() ? 1 : 0;
  for (int i = 0; i < m_nFontInfo; ++i)
    if (m_pFontInfoList[i]->orientation == orientation) return i;
  return 0;
}

// Takes the first font whose lines times characters per line hold the length. With capacities 10
// and 24, a length of 15 gives the second font; a length of 40 also gives the second, as the last
// of its run. This needs the fonts of one orientation to stand together in the list, in order of
// growing capacity.
int CDialSvcDialFont::_GetIndexFontInfoByLength(int start, int length) const {
  const int orientation = DialIsLandscape() ? 1 : 0;
  auto capacity = [&](int i) {
    const DialSvcDialFontInfo* f = m_pFontInfoList[i];
    // A font of the other orientation counts as capacity 0, which is what marks the end of a run
    // below.
    return f->orientation == orientation ? f->lines * f->nCharPerLine : 0;
  };
  for (int i = start; i >= 0 && i < m_nFontInfo; ++i) {
    const int c = capacity(i);
    const int next = i + 1 < m_nFontInfo ? capacity(i + 1) : 0;
    if (c > 0 && (c >= length || next < 1)) return i;
    if (c > 0 && next >= length) return i + 1;
  }
  SysDebugPrintf(DIAL_DBG, "CDialSvcDialFont::_GetIndexFontInfoByLength: no font for %d\n", length);
  return 0;
}

void CDialSvcDialFont::__SetIniFont() {
  const int i = _GetIndexFontInfoByHandle();
  if (i < 0) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcDialFont::__SetIniFont: no font\n");
    return;
  }
  Select(i);
}

void CDialSvcDialFont::Select(int index) {
  // An index outside the list leaves the current font and style as they were.
  if (index < 0 || index >= m_nFontInfo) return;
  m_pFontInfoCurrent = m_pFontInfoList[index];
  m_nStyleCurrent = m_pFontInfoCurrent->style;
}

// ---- The dialled number ----------------------------------------------------------------------

CDialSvcDialView::CDialSvcDialView()
    : m_hWinParent(-1),
      m_hWinDialPad(-1),
      m_szInput(),
      m_mszShow(),
      m_nCursorPos(0),
      m_nClientW(0),
      m_nClientH(0) {}

// The call is qualified because a derived pad's part is already gone here. A pad that has
// destroyed its window and set the handle to -1 leaves nothing to do.
CDialSvcDialView::~CDialSvcDialView() { CDialSvcDialView::DestroyPad(); }

BOOL CDialSvcDialView::CreatePad(int hWinParent, int app, int form, int item,
                                 WmEventMapEntry* pEventMap) {
  if (dialwm::IsWindowValid(m_hWinDialPad) || !dialwm::IsWindowValid(hWinParent)) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcDialView::CreatePad: pad %d, parent %d\n", m_hWinDialPad,
                   hWinParent);
    return FALSE;
  }
  m_hWinParent = hWinParent;
  const HWIN h = WsCreateSimpleForm(hWinParent, app, form, item, pEventMap);
  if (h == -1) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcDialView::CreatePad: WsCreateSimpleForm failed\n");
    return FALSE;
  }
  m_hWinDialPad = h;
  WmRect r = {0, 0, 0, 0};
  dialwm::GetWindowClientRect(h, &r);
  // The size is read once, at creation; it does not follow later changes of the window.
  SetClientSize(r.w, r.h);
  return TRUE;
}

void CDialSvcDialView::DestroyPad() {
  if (dialwm::IsWindowValid(m_hWinDialPad)) dialwm::DestroyWindow(m_hWinDialPad);
  // Reset even when the window was no longer valid, so that CreatePad can make a new one and a
  // second call does nothing.
  m_hWinDialPad = -1;
}

void CDialSvcDialView::ReFresh() {
  if (!dialwm::IsWindowValid(m_hWinDialPad)) return;
  dialwm::DrawWindow(m_hWinDialPad, TRUE);
  dialwm::ShowWindow(m_hWinDialPad);
}

void CDialSvcDialView::ResumeDialPad() {}
void CDialSvcDialView::StopDialPad() {}
void CDialSvcDialView::UpdateDialKey(UINT16, UINT16) {}
void CDialSvcDialView::DisplayView() {}
void CDialSvcDialView::MoveDialCursorAcess() {}

// The move methods and the single edits set the cursor through here, which keeps it between 0 and
// the typed length. The length is measured at the call, so an edit must change the string first.
// The hook runs even when the position stays the same.
void CDialSvcDialView::SetCursor(int pos) {
  m_nCursorPos = Clamp(pos, 0, GetInputLength());
  MoveDialCursorAcess();
}

void CDialSvcDialView::MoveDialCursorFist() { SetCursor(0); }
void CDialSvcDialView::MoveDialCursorPrev() { SetCursor(m_nCursorPos - 1); }
void CDialSvcDialView::MoveDialCursorNext() {
  SetCursor(m_nCursorPos + 1 > DIAL_INPUT_LEN_MAX ? DIAL_INPUT_LEN_MAX : m_nCursorPos + 1);
}
void CDialSvcDialView::MoveDialCursorLast() { SetCursor(GetInputLength()); }
// Moves by one line of the current font and stops at the start: from position 5 with 12 characters
// per line, -7 becomes 0.
void CDialSvcDialView::MoveDialCursorUp() { SetCursor(m_nCursorPos - CharsPerLine()); }
void CDialSvcDialView::MoveDialCursorDown() { SetCursor(m_nCursorPos + CharsPerLine()); }
void CDialSvcDialView::MoveDialCursorPos(int pos) { SetCursor(pos); }

int CDialSvcDialView::CharsPerLine() const {
  const DialSvcDialFontInfo* f = GetCurrentFontInfo();
  return f != nullptr && f->nCharPerLine > 0 ? f->nCharPerLine : 1;
}

int CDialSvcDialView::GetInputLength() const { return (int)std::strlen(m_szInput); }

void CDialSvcDialView::RebuildShow() {
  char shown[DIAL_INPUT_BUF_SIZE];
  PshParseSetOutStrByPaser(m_szInput, shown, sizeof shown);
  // Cleared first so that nothing of a longer earlier number stays behind the new one; the size
  // passed to the converter below is in bytes, not characters.
  std::memset(m_mszShow, 0, sizeof m_mszShow);
  WmConvert2PCode(m_mszShow, (INT32)sizeof m_mszShow, shown);
}

void CDialSvcDialView::InputDialKey(UINT16 type, UINT16 key) {
  if (type == EV_KEY_PRESSED)
    __InputDialShortKey(key);
  else if (type == EV_KEY_LONGPRESSED)
    __InputDialLongKey(key);
  else
    SysDebugPrintf(DIAL_DBG, "CDialSvcDialView::InputDialKey: event type 0x%04X\n", type);
  // The font is chosen before the hook so that the pad draws with the right one. Both steps run
  // even when the key changed nothing.
  SetCurrentFont(m_mszShow);
  UpdateDialKey(type, key);
}

void CDialSvcDialView::__InputDialShortKey(UINT16 key) {
  // Deleting is handled before the check for a full input, so a full number can still be
  // shortened.
  if (key == VK_HP_CLEAR || key == VK_HP_BACKSPACE) {
    if (m_nCursorPos == 0 || GetInputLength() == 0)
      SysDebugPrintf(DIAL_DBG, "CDialSvcDialView::__InputDialShortKey: nothing to delete\n");
    else
      ClearDialKey();
    return;
  }
  if (IsEntryKey(key)) {
    if (IsMaxInput()) {
      SysDebugPrintf(DIAL_DBG, "CDialSvcDialView::__InputDialShortKey: the input is full\n");
      return;
    }
    // The codes of the digits, star and sharp are stored as characters directly; only VK_HP_Z and
    // VK_HP_PLUS are translated.
    const char c = key == VK_HP_Z || key == VK_HP_PLUS ? '+' : (char)key;
    AddDialKeyByPos(c, m_nCursorPos);
    return;
  }
  switch (key) {
    case VK_HP_LEFT:
      MoveDialCursorPrev();
      break;
    case VK_HP_RIGHT:
      MoveDialCursorNext();
      break;
    case VK_HP_UP:
      MoveDialCursorUp();
      break;
    case VK_HP_DOWN:
      MoveDialCursorDown();
      break;
    default:
      SysDebugPrintf(DIAL_DBG, "CDialSvcDialView::__InputDialShortKey: key %d\n", key);
      break;
  }
}

// Tells whether a held 0 may become '+'. It may in a number of up to two characters, with the
// cursor before the end, or once the number holds '*', '#' or a '+' after its first character.
// With "0100" and the cursor at the end the answer is FALSE; the search from the second character
// makes "+820" FALSE as well.
BOOL CDialSvcDialView::__IsAvailablePlusKey() const {
  const int n = GetInputLength();
  if (n <= 2 || m_nCursorPos != n) return TRUE;
  if (std::strchr(m_szInput, '*') != nullptr || std::strchr(m_szInput, '#') != nullptr) return TRUE;
  return std::strchr(m_szInput + 1, '+') != nullptr;
}

// Expects the short press of the same key to have been handled already, so a character key
// replaces the character before the cursor and adds none: holding star after "12" gives "12*" and
// then "12P".
void CDialSvcDialView::__InputDialLongKey(UINT16 key) {
  switch (key) {
    case VK_HP_CLEAR:
    case VK_HP_BACKSPACE:
      ClearDialKeyAll();
      return;
    case VK_HP_LEFT:
    case VK_HP_UP:
      MoveDialCursorFist();
      return;
    case VK_HP_DOWN:
    case VK_HP_RIGHT:
      MoveDialCursorLast();
      return;
    default:
      break;
  }
  const bool replacing =
      key == VK_HP_ASTERISK || key == VK_HP_SHARP || (key >= VK_HP_0 && key <= VK_HP_9);
  if (!replacing) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcDialView::__InputDialLongKey: key %d\n", key);
    return;
  }
  // At 128 characters the short press was refused: nothing of it to turn.
  if (IsMaxInput()) return;
  if (key == VK_HP_ASTERISK) {
    ReplaceDialKey('P');
  } else if (key == VK_HP_0) {
    // Keeps "10" as typed when the 0 is held, while "20" becomes "2+".
    const bool twoFromOne = GetInputLength() == 2 && m_szInput[0] == '1';
    if (__IsAvailablePlusKey() && !twoFromOne) ReplaceDialKey('+');
  } else {
    ReplaceDialKey((char)key);
  }
}

void CDialSvcDialView::SetDialString(const char* pszString) {
  std::memset(m_szInput, 0, sizeof m_szInput);
  if (pszString != nullptr) {
    // Stops at the limit or at the terminator, whichever comes first; the cleared buffer supplies
    // the final zero. A null pointer leaves the number empty.
    size_t n = 0;
    while (n < (size_t)DIAL_INPUT_LEN_MAX && pszString[n] != '\0') ++n;
    std::memcpy(m_szInput, pszString, n);
  }
  RebuildShow();
  m_nCursorPos = GetInputLength();
  MoveDialCursorAcess();
  // UpdateDialKey is not called on this path, so showing the new number is up to the caller.
  SetCurrentFont(m_mszShow);
}

// Zeroes both strings directly, as there is nothing to format. The font is not chosen here;
// InputDialKey does that after the edit.
void CDialSvcDialView::ClearDialKeyAll() {
  std::memset(m_szInput, 0, sizeof m_szInput);
  std::memset(m_mszShow, 0, sizeof m_mszShow);
  SetCursor(0);
}

void CDialSvcDialView::ClearDialKey() {
  const int n = GetInputLength();
  if (m_nCursorPos <= 0 || n == 0) return;
  // The count includes the terminator: in "0123" with the cursor at 2, three bytes move down by
  // one, giving "023" and the cursor at 1.
  std::memmove(m_szInput + m_nCursorPos - 1, m_szInput + m_nCursorPos,
               (size_t)(n - m_nCursorPos + 1));
  RebuildShow();
  SetCursor(m_nCursorPos - 1);
}

BOOL CDialSvcDialView::AddDialKeyByPos(char key, int pos) {
  const int n = GetInputLength();
  // A position equal to the length is allowed and appends.
  if (n >= DIAL_INPUT_LEN_MAX || pos >= DIAL_INPUT_BUF_SIZE || pos > n || pos < 0) {
    SysDebugPrintf(DIAL_DBG, "CDialSvcDialView::AddDialKeyByPos: %c at %d of %d refused\n", key,
                   pos, n);
    return FALSE;
  }
  // Opens a gap, terminator included: '5' at 2 in "0123" moves three bytes up and gives "01523",
  // with the cursor at 3.
  std::memmove(m_szInput + pos + 1, m_szInput + pos, (size_t)(n - pos + 1));
  m_szInput[pos] = key;
  RebuildShow();
  SetCursor(pos + 1);
  return TRUE;
}

// Keeps the length and the cursor; an empty number has nothing to replace and stays empty.
void CDialSvcDialView::ReplaceDialKey(char key) {
  if (GetInputLength() == 0) return;
  const int at = m_nCursorPos > 0 ? m_nCursorPos - 1 : 0;
  m_szInput[at] = key;
  RebuildShow();
}

int CDialSvcDialView::GetInputString(char* pszOut, int size) const {
  if (pszOut == nullptr || size <= 0) return 0;
  // One byte is kept for the terminator: "01234" into a size of 4 gives "012".
  const int n = GetInputLength() < size - 1 ? GetInputLength() : size - 1;
  std::memcpy(pszOut, m_szInput, (size_t)n);
  pszOut[n] = '\0';
  return 1;
}

int CDialSvcDialView::GetShowString(MCHAR* pmszOut, int count) const {
  if (pmszOut == nullptr || count <= 0) return 0;
  int i = 0;
  for (; i < count - 1 && m_mszShow[i] != 0; ++i) pmszOut[i] = m_mszShow[i];
  pmszOut[i] = 0;
  return 1;
}

// Reads the displayed string at the typed cursor, so it relies on the formatter giving one
// displayed character for each typed one.
MCHAR CDialSvcDialView::GetLastInputByMChar() const {
  return m_nCursorPos > 0 ? m_mszShow[m_nCursorPos - 1] : 0;
}

// ---- Drawing context --------------------------------------------------------------------------

CDialSvcDialGC::CDialSvcDialGC(int hWinParent, BOOL bOverlay)
    : m_hWinParent(hWinParent), m_bOverlay(bOverlay), m_hGC(-1) {}

CDialSvcDialGC::~CDialSvcDialGC() { DeleteDialGC(); }

HGC CDialSvcDialGC::GetDialGC() {
  // A context that is still valid is returned as it is, with its drawing kept; one that has become
  // invalid is forgotten and made again.
  if (m_hGC != -1 && WmIsGCValid(m_hGC)) return m_hGC;
  m_hGC = -1;
  if (!REQUIRE_TEXT(m_hWinParent != -1, "m_hWinParent != INVALID_HOBJ")) return -1;
  if (!dialwm::IsWindowValid(m_hWinParent)) return -1;
  if (m_bOverlay) {
    dialwm::SetWindowBgColor(m_hWinParent, 0xF83F);
    // The overlay state is set before the context is asked for, since the context belongs to the
    // overlay.
    dialwm::SetWindowOverlayState(m_hWinParent, WINDOW_STATE_OVERLAY_ENABLE);
    dialwm::RefreshOverlayWindow(m_hWinParent);
    m_hGC = dialwm::GetOverlayWindowGC(m_hWinParent);
  } else {
    WmRect r = {0, 0, 0, 0};
    dialwm::GetWindowClientRect(m_hWinParent, &r);
    m_hGC = WmCreateClientSubGC(m_hWinParent, 0, 0, r.w, r.h);
  }
  // Zero counts as a failure too and is turned into -1, the one value the other methods test for.
  if (m_hGC <= 0) {
    m_hGC = -1;
    return -1;
  }
  WmClearGC(m_hGC);
  return m_hGC;
}

// Makes no context itself, so GetDialGC has to have succeeded first.
BOOL CDialSvcDialGC::ShowDialGC() {
  if (m_hGC == -1) return FALSE;
  return WmShowGC(m_hGC);
}

void CDialSvcDialGC::DeleteDialGC() {
  if (m_hGC == -1) return;
  // An overlay context belongs to its window: the window gives it up.
  if (m_bOverlay) {
    if (dialwm::IsWindowValid(m_hWinParent)) dialwm::DisableOverlayWindow(m_hWinParent);
  } else if (WmIsGCValid(m_hGC)) {
    WmDeleteGC(m_hGC);
  }
  // Lets a later GetDialGC make a new context and a repeated delete do nothing.
  m_hGC = -1;
}
