// The drawing operations of the keypad button model
// (CWsVirtualEditLayoutManager.h): one button at a time into a GC the
// caller made (the pad or one of its input modules). A button is a
// background bitmap, a picture, a big caption (mszTitleChar) and a small
// caption (mszInputChar), chosen by the key code, the button's state
// (bSelected, bDisabled) and the pad's input type, mode, language and letter
// mode. A pressed QWERTY key also gets a balloon showing its character over
// the neighbouring keys; after release the covered keys are drawn again.
//
// Bitmaps are loaded from the keypad's bitmap file (NV string item
// NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE) or the Chinese pictures' file, drawn
// and freed within the call. Fonts, colours and shapes are the widget
// library's ids, resolved through the pad window.
//
// Relies on the keypad window (CWsVirtualEditPad), the graphics core, the
// resource manager, the NV store and the UCS-2 string functions.
#include <cstring>

#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditPad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "wmtext/WmText.h"

namespace {

// Holds both the balloon and the pictures shown inside it. The name is fixed, unlike the keypad
// file, whose name is read from NV.
constexpr const char kVeTypingEffectFile[] = "WsRsrcVirtualEdit.rbm";
constexpr const char kVeChineseFile[] = "WsRsrcCHN.rbm";
constexpr int kVeThemeStyleAlt = 4;        // NV_SI_MY_THEME_STYLE with the alternative pressed keys
constexpr int kVeKeyEnter = 202;           // the QWERTY enter key
constexpr int kVeKeyEnterAlt = 1227;       // its second code
constexpr UINT32 kVeCategoryT9 = 1u << 2;  // the pad's category allows predictive input
// Has to be negative, because 0 is a real bitmap id (the clear key's normal picture).
constexpr int kVeNone = -1;                // no bitmap
// Passed to the GC as it is, not looked up through WsGetColor like the other caption colours, so
// the pad's colour ids don't affect it.
constexpr COLOR kVeMarkedCharColor = 0xFFFF;

// Fonts the balloon character and the done key use (theme fonts of the
// widget library: any set of fonts serves).
constexpr INT32 kVeBalloonFont = WS_FONT_VE_BUTTON_TITLE;
// Tried first for the done key; DrawTitleOnlyNormalQwertyButtonText changes to the narrow font
// when the caption fills the key's width.
constexpr INT32 kVeDoneFont = WS_FONT_VE_BUTTON_CAPITAL;
constexpr INT32 kVeDoneNarrowFont = WS_FONT_BUTTON_3_BOLD;

// The values index the three-element id arrays below, so their order must stay normal, selected,
// disabled.
enum VeState { VE_NORMAL = 0, VE_SELECTED = 1, VE_DISABLED = 2 };

// Disabled wins: a key that is both disabled and selected is drawn disabled.
VeState StateOf(const WsVEButtonInfo& b) {
  if (b.bDisabled) return VE_DISABLED;
  return b.bSelected ? VE_SELECTED : VE_NORMAL;
}

// Colour by state: normal, selected, disabled.
INT32 ByState(VeState s, INT32 normal, INT32 selected, INT32 disabled) {
  return s == VE_DISABLED ? disabled : s == VE_SELECTED ? selected : normal;
}

// Reads NV on each call, so a changed theme shows at the next drawing without any cached state to
// refresh.
BOOL IsTheme4() { return NvGetInt(NV_SI_MY_THEME_STYLE) == kVeThemeStyleAlt; }

// Shift and capital lock look the same on the keys, so both count.
BOOL IsShifted(const CWsVirtualEditPad* pPad) {
  return pPad->GetLetterMode() == EDIT_LETTERMODE_SHIFT ||
         pPad->GetLetterMode() == EDIT_LETTERMODE_CAPITAL;
}

BOOL IsThaiVowelPage(const CWsVirtualEditPad* pPad) {
  return pPad->GetThaiInputType() == EDIT_THAI_INPUTTYPE_VOWEL1 ||
         pPad->GetThaiInputType() == EDIT_THAI_INPUTTYPE_VOWEL2;
}

// The second character is read only when the first matches, so an empty string ends the test at
// its terminator.
BOOL IsOneChar(const MCHAR* s, MCHAR c) { return s[0] == c && s[1] == 0; }

// A text's size in a font (0 x 0 for an empty text).
void VeTextSize(HGC hGC, HFNT hFont, const MCHAR* text, INT32* pW, INT32* pH) {
  *pW = 0;
  *pH = 0;
  // The font is selected even for an empty text, and it stays selected in the GC afterwards.
  // Drawing goes through VeDrawText, which selects its own font again.
  WmSetFont(hGC, hFont);
  if (text[0] != 0) WmGetGCTextExtent(hGC, text, pW, pH);
}

// Centred on an axis when smaller than the extent, else at its start.
INT32 CentreOrStart(INT32 start, INT32 extent, INT32 size) {
  // With start 65 and extent 65, a size of 21 gives 65 + 22 = 87. A size of 70 gives 65, so an
  // oversized caption loses its end rather than its beginning.
  return size < extent ? start + (extent - size) / 2 : start;
}

// Sets font and colour each time, so callers needn't care what an earlier measurement left in the
// GC. Nothing is restored afterwards.
void VeDrawText(HGC hGC, HFNT hFont, COLOR color, INT32 x, INT32 y, const MCHAR* text) {
  WmSetFont(hGC, hFont);
  WmSetFgColor(hGC, color);
  WmDrawText(hGC, x, y, text);
}

// Loads, draws at (x, y) and frees one bitmap; FALSE (with the operation's
// line) when it cannot be loaded.
BOOL VeDrawBitmapAt(HGC hGC, const char* pFile, INT32 id, INT32 x, INT32 y, const char* pNullLine) {
  // The bitmap belongs to this call: it is loaded, drawn and freed here, and nothing is kept for
  // the next key.
  WmBitmap* pbm = _RsrcLoadWindowBitmap(pFile, id);
  if (pbm == nullptr) {
    // The line goes through "%s", so a percent sign in it would not be taken as a format.
    SysDebugPrintf(WS_CODE_INFO, "%s", pNullLine);
    return FALSE;
  }
  WmDrawBitmap(hGC, x, y, pbm);
  RsrcFreeBitmap(pbm);
  return TRUE;
}

// The caller supplies the buffer; those here give it NV_STR_LEN_MAX + 1 zeroed characters.
void VeKeypadFile(char* path) { NvGetString(NV_SI_WINSET_VIRTUALEDIT_BITMAP_FILE, path); }

// ---- Backgrounds of the QWERTY keys ----
struct VeQwertyBg {
  int key;
  INT32 normal, selected;
};
// Only the exceptions are listed. A key that isn't here, such as a letter, keeps the defaults 23
// and 29 set in DrawNormalQwertyButtonBG.
constexpr VeQwertyBg kVeQwertyBg[] = {
    {VK_HP_CLEAR, 24, 30},
    {kVeKeyEnter, 24, 30},
    {kVeKeyEnterAlt, 24, 30},
    {WS_VE_CMD_EMOTCHG, 24, 30},
    {WS_VE_CMD_LANCHG, 24, 30},
    {WS_VE_CMD_MODECHG, 24, 30},
    {WS_VE_CMD_CAPSCHG, 24, 30},
    {WS_VE_SYMBOL_1, 24, 30},
    {WS_VE_SYMBOL_2, 24, 30},
    {WS_VE_SYMBOL_3, 24, 30},
    {WS_VE_CMD_ALPHA, 24, 30},
    {WS_VE_CMD_DONE, 24, 30},
    {' ', 28, 32},
    {WS_VE_CMD_SYMCHG, 91, 92},
    {WS_VE_CMD_LAYOUTCHG, 95, 95},
};

// ---- Pictures of the 12-key and QWERTY keys (normal, selected, disabled) ----
struct VePicture {
  INT32 id[3];
  BOOL bChinese;
};
constexpr VePicture kVePictureNone = {{kVeNone, kVeNone, kVeNone}, FALSE};
// The button's veSysbmpID is the position in this table, so entries can't be reordered or dropped;
// the empty ones hold their places. DrawNormalQwertyButtonImage overrides the space and caps
// entries according to the pad's state.
constexpr VePicture kVePictures[] = {
    kVePictureNone,             // 0 none
    {{87, 87, 87}, FALSE},      // 1 on button
    {{88, 88, 88}, FALSE},      // 2 off button
    {{72, 73, 74}, FALSE},      // 3 space (CR: 153 - 155)
    kVePictureNone,             // 4
    {{72, 73, 74}, FALSE},      // 5 space / enter (CR: 153 - 155)
    {{0, 1, 2}, FALSE},         // 6 clear
    {{99, 100, 101}, FALSE},    // 7 cursor move
    kVePictureNone,             // 8
    {{102, 103, 104}, FALSE},   // 9 layout change
    {{58, 59, 58}, FALSE},      // 10 QWERTY clear
    {{60, 61, 60}, FALSE},      // 11 QWERTY enter
    {{75, 76, 77}, FALSE},      // 12 change word
    {{64, 65, 64}, FALSE},      // 13 QWERTY previous
    {{66, 67, 66}, FALSE},      // 14 QWERTY next
    {{68, 69, 68}, FALSE},      // 15 previous
    {{70, 71, 70}, FALSE},      // 16 next
    {{62, 62, 62}, FALSE},      // 17 QWERTY on
    {{63, 63, 63}, FALSE},      // 18 QWERTY off
    {{63, 63, 63}, FALSE},      // 19 caps (62 in shift or capital mode)
    {{89, 90, 89}, FALSE},      // 20 back
    {{53, 55, kVeNone}, TRUE},  // 21 Chinese index
    {{56, 58, kVeNone}, TRUE},  // 22 pinyin
};
// Replaces the space picture when the pad accepts line breaks; indexed by VeState as well.
constexpr INT32 kVeCRPicture[3] = {153, 154, 155};

// Pictures inside the balloon, by picture id.
struct VeBalloonPicture {
  int sysbmp;
  INT32 id;
};
// Searched by picture id, so the order is free. Though the numbers resemble those in kVePictures,
// they refer to the typing effect file. The caps key is missing because its picture depends on the
// letter mode and is chosen in DrawQwertyTypingEffect.
constexpr VeBalloonPicture kVeBalloonPictures[] = {
    {VE_SYSBMP_ID_QWERTY_CLEAR, 58},     {VE_SYSBMP_ID_QWERTY_ENTER, 60},
    {VE_SYSBMP_ID_QWERTY_PREVIOUS, 64},  {VE_SYSBMP_ID_QWERTY_NEXT, 66},
    {VE_SYSBMP_ID_QWERTY_ON_BUTTON, 62}, {VE_SYSBMP_ID_QWERTY_OFF_BUTTON, 63},
    {VE_SYSBMP_ID_QWERTY_BACK, 89},
};

// Command keys whose press shows no balloon.
BOOL IsVeFnKey(int key) {
  // The middle test covers a whole range of command codes and so depends on their numeric order. A
  // new code placed between WS_VE_CMD_EMOTCHG and WS_VE_CMD_RWDSYM would lose its balloon without
  // any change here.
  return key == VK_HP_CLEAR || key == ' ' || key == kVeKeyEnter || key == kVeKeyEnterAlt ||
         (key >= WS_VE_CMD_EMOTCHG && key <= WS_VE_CMD_RWDSYM) || key == WS_VE_CMD_ALPHA ||
         key == WS_VE_CMD_DONE;
}

// Handwriting pictures (normal, selected, disabled).
struct VeHwrPicture {
  int key;
  INT32 fullScreen[3];
  INT32 normal[3];
};
// The layout key has no picture in its second set, since that one depends on the input type and
// comes from kVeLayoutPictures.
constexpr VeHwrPicture kVeHwrPictures[] = {
    {VK_HP_CLEAR, {116, 117, 118}, {0, 1, 2}},
    {WS_VE_CMD_CURSORMOVE, {119, 120, 121}, {99, 100, 101}},
    {WS_VE_CMD_LAYOUTCHG, {113, 114, 115}, {kVeNone, kVeNone, kVeNone}},
};
// The layout key's picture on the other handwriting keypads, by input type.
struct VeLayoutPicture {
  WsEditInputType type;
  INT32 id[3];
};
// An input type that isn't listed leaves the id at kVeNone, and DrawHwrButtonImage then draws
// nothing.
constexpr VeLayoutPicture kVeLayoutPictures[] = {
    {EDIT_INPUTTYPE_NORMAL, {102, 103, 104}},
    {EDIT_INPUTTYPE_HWR, {108, 109, 110}},
    {EDIT_INPUTTYPE_HWR_CONTINUOUS, {105, 106, 107}},
};
// Handwriting areas: one background in every state.
struct VeHwrArea {
  int key;
  INT32 id;
};
constexpr VeHwrArea kVeHwrAreas[] = {
    {WS_VKEY_HWR_BUTTON_AREA1, 44}, {WS_VKEY_HWR_BUTTON_AREA2, 45}, {WS_VKEY_HWR_BUTTON_AREA3, 46},
    {WS_VKEY_HWR_BUTTON_AREA4, 47}, {WS_VKEY_HWR_AREA, 43},
};

}  // namespace

using LM = CWsVirtualEditLayoutManager;

// ---- Checks and geometry -----------------------------------------------------------------

BOOL LM::CheckDrawGC(HGC hGC, const char* pOperation) {
  // A bad GC is recorded and asserted first; if execution goes on after the assertion, the FALSE
  // makes the caller return before it draws.
  if (WmVerifyGC(hGC)) return TRUE;
  _SysSaveAssertMsg("CWsVirtualEditLayoutManager::%s : invalid GC handler = %d\n", pOperation,
                    (int)hGC);
  REQUIRE_TEXT(FALSE, "WmVerifyGC(hGC)");
  return FALSE;
}

// Tests against VIRTUALEDIT_KEYPAD_MAX, not against the number of keys in the current layout. A
// caller that computes neighbours must check nTotalButton itself, as
// DrawQwertyTypingEffectedButtons does.
BOOL LM::CheckDrawIndex(int index, const char* pOperation) {
  if (index >= 0 && index < VIRTUALEDIT_KEYPAD_MAX) return TRUE;
  _SysSaveAssertMsg("CWsVirtualEditLayoutManager::%s : Invalid index\n", pOperation);
  REQUIRE_TEXT(FALSE, "index<VIRTUALEDIT_KEYPAD_MAX");
  return FALSE;
}

WmRect LM::ButtonDrawRect(int index) const {
  // Works on a copy, so the stored rectangle stays relative to the keypad. With a keypad at y 160,
  // a key at y 40 is drawn at 200. On the full-screen handwriting pad the stored position is used
  // unchanged.
  WmRect rc = m_pCurKeypadInfo->buttonInfo[index].rcUnSelected;
  if (m_pVirtualEditPad->GetInputType() != EDIT_INPUTTYPE_HWR_FULLSCREEN) {
    rc.x += m_pVirtualEditPad->GetKeypadRect().x;
    rc.y += m_pVirtualEditPad->GetKeypadRect().y;
  }
  return rc;
}

// ---- 12-key and QWERTY buttons -------------------------------------------------------------

BOOL LM::DrawNormalQwertyButton(HGC hGC, int index) {
  if (!CheckDrawGC(hGC, "drawNormalQwertyButton")) return FALSE;
  // -1 means no button and is refused quietly. The test must come before CheckDrawIndex, which
  // would raise an assertion for it.
  if (index == -1) return FALSE;
  if (!CheckDrawIndex(index, "drawNormalQwertyButton")) return FALSE;
  const WmRect rc = ButtonDrawRect(index);
  // 12-key pads are drawn without a clip of their own; only QWERTY keys need the steps below.
  if (m_pVirtualEditPad->GetInputType() != EDIT_INPUTTYPE_QWERTY)
    return DrawNormalQwertyButtonIn(hGC, index, rc);
  // A QWERTY key laid out within the panel is narrower than some of its
  // captions: what it draws stays on the key (whose background lies one
  // line lower than its rectangle).
  WmRect clip = {};
  // Remembers the caller's clip and whether there was one, so that either case can be put back
  // after drawing.
  const BOOL bClip = WmGetClipRect(hGC, &clip);
  WmSetClipRect(hGC, rc.x, rc.y, rc.w, rc.h + 1);
  const BOOL bResult = DrawNormalQwertyButtonIn(hGC, index, rc);
  // Without this, whatever the caller draws next would be confined to this key.
  if (bClip)
    WmSetClipRect(hGC, clip.x, clip.y, clip.w, clip.h);
  else
    WmResetClipRect(hGC);
  return bResult;
}

BOOL LM::DrawNormalQwertyButtonIn(HGC hGC, int index, const WmRect& rc) {
  const CWsVirtualEditPad* pPad = m_pVirtualEditPad;
  const WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  // Background, picture, captions: each step paints over the one before, so the order matters. The
  // first two results are ignored, so a missing bitmap still leaves a key with its caption.
  DrawNormalQwertyButtonBG(hGC, index, rc);
  DrawNormalQwertyButtonImage(hGC, index, rc);
  // A key with both captions empty also goes this way; its empty title measures 0 x 0 and draws
  // nothing visible.
  if (b.mszInputChar[0] == 0) return DrawTitleOnlyNormalQwertyButtonText(hGC, index, rc);
  if (b.mszTitleChar[0] == 0) return DrawInputOnlyNormalQwertyButtonText(hGC, index, rc);

  const VeState s = StateOf(b);
  const BOOL bThai = pPad->GetLanguageID() == LOC_LANG_THAI;
  // True for a title of exactly one digit, and for '*' in Thai. Such a title is placed by the
  // theme's shapes, while other titles sit 8 pixels below the key's top.
  const BOOL bDigit =
      b.mszTitleChar[1] == 0 && ((b.mszTitleChar[0] >= '0' && b.mszTitleChar[0] <= '9') ||
                                 (bThai && b.mszTitleChar[0] == '*'));
  const INT32 topMargin = WsGetShape(pPad, WS_SHAPE_VKEYPAD_BUTTON_TITLETEXT_TOP_MARGIN);
  INT32 tw = 0, th = 0, tx = 0, ty = 0;
  if (bDigit) {
    VeTextSize(hGC, WsGetFont(pPad, WS_FONT_VE_BUTTON_TITLE), b.mszTitleChar, &tw, &th);
    // Centred without a check on the width, unlike the branch below: a single digit is expected to
    // fit.
    tx = rc.x + (rc.w - tw) / 2;
    ty = rc.y + topMargin + WsGetShape(pPad, WS_SHAPE_VKEYPAD_BUTTON_TITLETEXT_HEIGHT);
  } else {
    VeTextSize(hGC, WsGetFont(pPad, WS_FONT_VE_BUTTON_INPUT), b.mszTitleChar, &tw, &th);
    tx = CentreOrStart(rc.x, rc.w, tw);
    ty = rc.y + 8;
  }
  const INT32 titleFont =
      s == VE_SELECTED ? WS_FONT_VE_BUTTON_TITLE_FOCUSED : WS_FONT_VE_BUTTON_TITLE;
  // Only the normal colour depends on the kind of title; a selected or disabled key uses one
  // colour for both kinds.
  const INT32 titleColor = ByState(
      s,
      bDigit ? WS_COLOR_VE_UNSELECTED_BUTTON_TITLE_TEXT : WS_COLOR_VE_UNSELECTED_BUTTON_INPUT_TEXT,
      WS_COLOR_VE_SELECTED_BUTTON_TITLE_TEXT, WS_COLOR_VE_DISABLED_BUTTON_INPUT_TEXT);
  VeDrawText(hGC, WsGetFont(pPad, titleFont), WsGetColor(pPad, titleColor), tx, ty, b.mszTitleChar);

  // Chosen in steps: shift gives the capital font, a selected key takes the focused form of
  // either, and only an unselected key in Thai alphabet mode is changed by the Thai rule.
  // Selection therefore beats the Thai fonts.
  INT32 inputFont = IsShifted(pPad) ? WS_FONT_VE_BUTTON_CAPITAL : WS_FONT_VE_BUTTON_INPUT;
  if (s == VE_SELECTED) {
    inputFont =
        IsShifted(pPad) ? WS_FONT_VE_BUTTON_CAPITAL_FOCUSED : WS_FONT_VE_BUTTON_INPUT_FOCUSED;
  } else if (bThai && pPad->GetInputMode() == EDIT_INPUTMODE_ALPHA) {
    inputFont = IsThaiVowelPage(pPad) ? WS_FONT_VE_EDIT_TITLE_FOCUSED : WS_FONT_VE_BUTTON_CAPITAL;
  }
  const HFNT hInput = WsGetFont(pPad, inputFont);
  INT32 iw = 0, ih = 0;
  VeTextSize(hGC, hInput, b.mszInputChar, &iw, &ih);
  // On the two Thai vowel pages keys 5 and 6 start 2 pixels below the top edge instead of at the
  // theme's margin.
  const INT32 iy =
      (bThai && IsThaiVowelPage(pPad) && (index == 5 || index == 6)) ? rc.y + 2 : rc.y + topMargin;
  VeDrawText(hGC, hInput,
             WsGetColor(pPad, ByState(s, WS_COLOR_VE_UNSELECTED_BUTTON_INPUT_TEXT,
                                      WS_COLOR_VE_SELECTED_BUTTON_INPUT_TEXT,
                                      WS_COLOR_VE_DISABLED_BUTTON_INPUT_TEXT)),
             CentreOrStart(rc.x, rc.w, iw), iy, b.mszInputChar);
  return TRUE;
}

// Chooses a bitmap by input type, then by selection, key position and key code. It handles the
// 12-key and QWERTY pads only; the handwriting pads use DrawHwrButtonBG.
BOOL LM::DrawNormalQwertyButtonBG(HGC hGC, int index, const WmRect& rc) {
  if (!CheckDrawGC(hGC, "drawNormalQwertyButtonBG")) return FALSE;
  if (!CheckDrawIndex(index, "drawNormalQwertyButtonBG")) return FALSE;
  const WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  const int key = b.buttonEventType;
  char path[NV_STR_LEN_MAX + 1] = {};
  VeKeypadFile(path);
  const char* kNull =
      "CWsVirtualEditLayoutManager::drawNormalQwertyButtonBG : pbmVeButtonBG Bitmap Pointer is "
      "Null\n";

  const WsEditInputType type = m_pVirtualEditPad->GetInputType();
  if (type == EDIT_INPUTTYPE_NORMAL) {
    INT32 id = 0;
    if (b.bSelected) {
      // Indices below 12 are the grid keys and the rest the command column, which are of different
      // widths and so need separate bitmaps. The alternative theme changes only the pressed look.
      id = IsTheme4() ? (index < 12 ? 122 : 123) : (index < 12 ? 12 : 13);
    } else if (index < 12) {
      // index / 3 is the grid row, so keys 0 to 2 get 9 and keys 3 to 11 get 8.
      id = index / 3 == 0 ? 9 : 8;
    } else {
      id = key == VK_HP_CLEAR ? 11 : 10;
    }
    return VeDrawBitmapAt(hGC, path, id, rc.x, rc.y, kNull);
  }
  if (type == EDIT_INPUTTYPE_QWERTY) {
    // Defaults for keys that neither branch below changes.
    INT32 id = b.bSelected ? 29 : 23;
    // Symbol and page keys skip the table. The one exception is key 35, next to the space bar,
    // which on the normal symbol pages looks like the command keys (24) until it is pressed.
    if (key == WS_VE_SYMBOL || key == WS_VE_CMD_SYMPAGE) {
      if (!b.bSelected && index == 35 &&
          m_pVirtualEditPad->GetInputMode() == EDIT_INPUTMODE_SYMBOL &&
          m_pVirtualEditPad->GetSymbolType() == EDIT_SYMBOLMODE_NORMAL)
        id = 24;
    } else {
      // A key without a row keeps the default id. Key codes occur once in the table, so the
      // missing break makes no difference.
      for (const VeQwertyBg& row : kVeQwertyBg) {
        if (row.key == key) id = b.bSelected ? row.selected : row.normal;
      }
    }
    // Loaded here rather than through VeDrawBitmapAt, because the bitmap's width is needed to cut
    // out a part of it.
    WmBitmap* pbm = _RsrcLoadWindowBitmap(path, id);
    if (pbm == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "%s", kNull);
      return FALSE;
    }
    // A bitmap wider than the key is cropped on its left, which keeps its right edge. For a bitmap
    // of 80 on a key of 24, sx is 56 and columns 56 to 79 are shown. A bitmap no wider than the
    // key starts at column 0.
    const INT32 sx = pbm->rectW > rc.w ? pbm->rectW - rc.w : 0;
    WmDrawSubBitmap(hGC, rc.x, rc.y + 1, pbm, sx, 0, rc.w, rc.h);
    RsrcFreeBitmap(pbm);
    return TRUE;
  }
  // Reached by the input types that aren't 12-key or QWERTY, which shouldn't be sent to this
  // method.
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsVirtualEditLayoutManager::drawNormalQwertyButtonBG : Invalid Input Type!\n");
  NEVER_GET_HERE();
  return FALSE;
}

BOOL LM::DrawNormalQwertyButtonImage(HGC hGC, int index, const WmRect& rc) {
  if (!CheckDrawGC(hGC, "drawNormalQwertyButtonImage")) return FALSE;
  if (!CheckDrawIndex(index, "drawNormalQwertyButtonImage")) return FALSE;
  const WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  const int sysbmp = b.veSysbmpID;
  // Most caption keys have no picture, so this counts as success and isn't logged.
  if (sysbmp == VE_SYSBMP_ID_NONE) return TRUE;
  const VeState s = StateOf(b);
  const int count = (int)(sizeof(kVePictures) / sizeof(kVePictures[0]));
  // An id past the end of the table is treated like an entry without a picture, not read from
  // beyond the array.
  const VePicture pic = sysbmp < count ? kVePictures[sysbmp] : kVePictureNone;
  INT32 id = pic.id[s];
  if (sysbmp == VE_SYSBMP_ID_NORMAL_SPACE || sysbmp == VE_SYSBMP_ID_NORMAL_SPACE_ENTER) {
    // For the two space pictures the line-break setting decides between the table's set and
    // kVeCRPicture.
    BOOL bCR = m_pVirtualEditPad->IsEnabledCR();
    // The plain space key keeps its own picture on layout sub-type 3
    // (except in the disabled look).
    if (sysbmp == VE_SYSBMP_ID_NORMAL_SPACE && s != VE_DISABLED &&
        m_pVirtualEditPad->GetLayoutSubType() == 3)
      bCR = FALSE;
    if (bCR) id = kVeCRPicture[s];
  } else if (sysbmp == VE_SYSBMP_ID_QWERTY_CAPS_BUTTON) {
    // The caps key shows the letter mode, not the key's state: pressed or disabled, the picture is
    // the same.
    id = IsShifted(m_pVirtualEditPad) ? 62 : 63;
  }
  // Tested after the overrides, so they can supply a picture too. A missing picture is logged but
  // still returns TRUE; only a bitmap that fails to load returns FALSE.
  if (id == kVeNone) {
    SysDebugPrintf(WS_CODE_INFO, s == VE_NORMAL
                                     ? "CWsVirtualEditLayoutManager::drawNormalQwertyButtonImage : "
                                       "veSysbmpID is Error\n"
                                     : "CWsVirtualEditLayoutManager::drawNormalQwertyButtonImage : "
                                       "veKeySysBmpID is Error\n");
    return TRUE;
  }
  char path[NV_STR_LEN_MAX + 1] = {};
  // The Chinese ids are valid only in their own file, so the file has to follow the table entry.
  if (pic.bChinese) {
    strcpy(path, kVeChineseFile);
  } else {
    VeKeypadFile(path);
  }
  WmBitmap* pbm = _RsrcLoadWindowBitmap(path, id);
  if (pbm == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditLayoutManager::drawNormalQwertyButtonImage : pbmVeButton Bitmap "
                   "Pointer is Null\n");
    return FALSE;
  }
  // Centred both ways. For a picture larger than the key the offset turns negative and it
  // overhangs on both sides; on a QWERTY pad the key's clip cuts that off.
  WmDrawBitmap(hGC, rc.x + (rc.w - pbm->rectW) / 2, rc.y + (rc.h - pbm->rectH) / 2, pbm);
  RsrcFreeBitmap(pbm);
  return TRUE;
}

// Picks a font by key code, measures the caption, falls back to smaller print if needed and
// centres the result. Keys with no branch of their own keep the input font.
BOOL LM::DrawTitleOnlyNormalQwertyButtonText(HGC hGC, int index, const WmRect& rc) {
  if (!CheckDrawGC(hGC, "drawTitleOnlyNormalQwertyButtonText")) return FALSE;
  if (!CheckDrawIndex(index, "drawTitleOnlyNormalQwertyButtonText")) return FALSE;
  const CWsVirtualEditPad* pPad = m_pVirtualEditPad;
  const WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  const VeState s = StateOf(b);
  const int key = b.buttonEventType;
  const int len = WmStrlen(b.mszTitleChar);
  INT32 color =
      ByState(s, WS_COLOR_VE_UNSELECTED_BUTTON_TITLE_TEXT, WS_COLOR_VE_SELECTED_BUTTON_TITLE_TEXT,
              WS_COLOR_VE_DISABLED_BUTTON_TITLE_TEXT);
  HFNT hFont = WsGetFont(pPad, WS_FONT_VE_BUTTON_INPUT);
  INT32 tw = 0, th = 0;
  if (key == WS_VE_CMD_EMOTCHG || key == WS_VE_CMD_SYMCHG || key == WS_VE_CMD_LANCHG ||
      key == WS_VE_CMD_MODECHG || key == WS_VE_CMD_CAPSCHG || key == WS_VE_CMD_ALPHA) {
    // The focused font is used only for captions of up to three characters. Longer ones keep the
    // normal font when pressed.
    const INT32 font =
        (s == VE_SELECTED && len < 4) ? WS_FONT_VE_FN_BUTTON_FOCUSED : WS_FONT_VE_FN_BUTTON;
    hFont = WsGetFont(pPad, font);
    // While predictive input is on, the mode key's caption takes a colour of its own, but not when
    // the key is pressed or disabled.
    if (s == VE_NORMAL && key == WS_VE_CMD_MODECHG && pPad->GetInputMode() == EDIT_INPUTMODE_T9)
      color = WS_COLOR_VE_WORD_COMPLETION_INDEX_TEXT;
  } else if (key == WS_VE_SYMBOL) {
    // The later tests override the first. A 12-key pad uses the symbol font for any length; on
    // other pads emoticons take the small font, and only what remains is chosen by length, one
    // character large and longer texts smaller.
    INT32 font = len == 1 ? WS_FONT_VE_BUTTON_TITLE : WS_FONT_VE_BUTTON_INPUT;
    if (pPad->GetInputType() == EDIT_INPUTTYPE_NORMAL) {
      font = WS_FONT_VE_BUTTON_SYMBOL;
    } else if (pPad->GetSymbolType() == EDIT_SYMBOLMODE_TEXTEMOTICON) {
      font = WS_FONT_VE_FN_BUTTON;
    }
    hFont = WsGetFont(pPad, font);
  } else if (key == WS_VE_CMD_DONE) {
    // Measures with the preferred font first and changes to the narrow one if the caption would
    // reach both edges of the key.
    hFont = WsGetFont(pPad, kVeDoneFont);
    VeTextSize(hGC, hFont, b.mszTitleChar, &tw, &th);
    if (tw >= rc.w) hFont = WsGetFont(pPad, kVeDoneNarrowFont);
  }
  // Measured again because the branches above may have changed the font; the centring below needs
  // the final size.
  VeTextSize(hGC, hFont, b.mszTitleChar, &tw, &th);
  // Applies to any QWERTY key, whatever font was chosen above. A caption exactly as wide as the
  // key stays as it is.
  if (tw > rc.w && pPad->GetInputType() == EDIT_INPUTTYPE_QWERTY) {
    // A caption wider than its key takes the small print.
    hFont = WsGetFont(pPad, WS_FONT_VE_FN_BUTTON);
    VeTextSize(hGC, hFont, b.mszTitleChar, &tw, &th);
  }
  VeDrawText(hGC, hFont, WsGetColor(pPad, color), CentreOrStart(rc.x, rc.w, tw),
             CentreOrStart(rc.y, rc.h, th), b.mszTitleChar);
  return TRUE;
}

BOOL LM::DrawInputOnlyNormalQwertyButtonText(HGC hGC, int index, const WmRect& rc) {
  if (!CheckDrawGC(hGC, "drawInputOnlyNormalQwertyButtonText")) return FALSE;
  if (!CheckDrawIndex(index, "drawInputOnlyNormalQwertyButtonText")) return FALSE;
  const CWsVirtualEditPad* pPad = m_pVirtualEditPad;
  // Not const, unlike in the other drawing methods: the predictive-input key may be switched to
  // disabled below.
  WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  const int key = b.buttonEventType;
  // The colour for keys that no later branch recolours, such as '*' and '#' or any QWERTY key but
  // the page key.
  const INT32 plain =
      ByState(StateOf(b), WS_COLOR_VE_UNSELECTED_BUTTON_TITLE_TEXT,
              WS_COLOR_VE_SELECTED_BUTTON_TITLE_TEXT, WS_COLOR_VE_DISABLED_BUTTON_TITLE_TEXT);
  INT32 font = WS_FONT_VE_BUTTON_INPUT;
  INT32 color = plain;
  // The page indicator has one colour in every state. It is tested before the input type, so this
  // holds on both kinds of pad.
  if (key == WS_VE_CMD_SYMPAGE) {
    font = WS_FONT_VE_FN_BUTTON;
    color = WS_COLOR_VE_SYMPAGE_BUTTON_TEXT;
  } else if (pPad->GetInputType() == EDIT_INPUTTYPE_QWERTY) {
    // font 44, colour by state
  } else if (key == '*' || key == '#' || key == WS_VE_USER_DEFINE) {
    font = WS_FONT_VE_BUTTON_SYMBOL;
  } else if (key == WS_VE_CMD_T9 || key == WS_VE_CMD_ALPHA || key == ' ') {
    if (key == WS_VE_CMD_T9) {
      const WsEditInputMode mode = pPad->GetInputMode();
      const BOOL bPredictiveMode = mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9 ||
                                   mode == EDIT_INPUTMODE_ALPHA_SEA ||
                                   mode == EDIT_INPUTMODE_T9_SEA;
      // The key is switched off in Korean. It is also switched off when the pad's category lacks
      // the predictive bit while an alphabet or predictive mode is active, except in Thai. The
      // flag is written to the shared button model and outlasts this drawing; nothing here clears
      // it.
      if (pPad->GetLanguageID() == LOC_LANG_KOREAN ||
          ((pPad->GetCategory() & kVeCategoryT9) == 0 && bPredictiveMode &&
           pPad->GetLanguageID() != LOC_LANG_THAI))
        b.bDisabled = TRUE;
    }
    // The state must be taken after the flag may have been set, so the key shows its disabled look
    // in this same drawing.
    const VeState s = StateOf(b);
    font = s == VE_SELECTED ? WS_FONT_VE_FN_BUTTON_FOCUSED : WS_FONT_VE_FN_BUTTON;
    color = ByState(s, WS_COLOR_VE_UNSELECTED_FN_BUTTON_TEXT, WS_COLOR_VE_SELECTED_FN_BUTTON_TEXT,
                    WS_COLOR_VE_DISABLED_FN_BUTTON_TEXT);
  } else {
    const VeState s = StateOf(b);
    // A lone full stop gets the focused font even when the key isn't pressed. Other captions get
    // it only when selected.
    font = s == VE_SELECTED                        ? WS_FONT_VE_BUTTON_CAPITAL_FOCUSED
           : s == VE_DISABLED                      ? WS_FONT_VE_BUTTON_CAPITAL
           : IsOneChar(b.mszInputChar, (MCHAR)'.') ? WS_FONT_VE_BUTTON_CAPITAL_FOCUSED
                                                   : WS_FONT_VE_BUTTON_CAPITAL;
    color =
        ByState(s, WS_COLOR_VE_UNSELECTED_TOOLBAR_BUTTON_TEXT,
                WS_COLOR_VE_SELECTED_TOOLBAR_BUTTON_TEXT, WS_COLOR_VE_DISABLED_TOOLBAR_BUTTON_TEXT);
  }
  const HFNT hFont = WsGetFont(pPad, font);
  INT32 tw = 0, th = 0;
  VeTextSize(hGC, hFont, b.mszInputChar, &tw, &th);
  // Across, an oversized caption starts at the key's left edge. Downwards it is centred whatever
  // its height, so a text taller than the key begins above it.
  VeDrawText(hGC, hFont, WsGetColor(pPad, color), CentreOrStart(rc.x, rc.w, tw),
             rc.y + (rc.h - th) / 2, b.mszInputChar);
  return TRUE;
}

// ---- Multi-tap captions --------------------------------------------------------------------

BOOL LM::DrawMTapString(HGC hGC, int index, const WmRect& rc, INT32 normalColor,
                        INT32 disabledColor) {
  // Draws the letters of a multi-tap key, starting a third of the way in so the digit keeps its
  // place at the left. On a pressed key the first character is drawn apart from the others, as the
  // marked one. Both MTap methods share this and differ only in the colours they pass.
  const CWsVirtualEditPad* pPad = m_pVirtualEditPad;
  const WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  const BOOL bShift = IsShifted(pPad);
  const HFNT hFont = WsGetFont(pPad, bShift ? WS_FONT_VE_BUTTON_TITLE : WS_FONT_VE_BUTTON_INPUT);
  const HFNT hFocused =
      WsGetFont(pPad, bShift ? WS_FONT_VE_BUTTON_TITLE_FOCUSED : WS_FONT_VE_BUTTON_INPUT_FOCUSED);
  // Moves the text down a little from the centre, further for the larger shifted font.
  const INT32 margin = bShift ? 3 : 1;
  const MCHAR* text = b.mszInputChar;
  const int len = WmStrlen(text);
  if (len == 0) return TRUE;
  // Three-letter captions start 4 pixels further right than others.
  const INT32 inset =
      WsGetShape(pPad, WS_SHAPE_VKEYPAD_BUTTON_INPUTCHAR_MARGIN) + (len == 3 ? 4 : 0);
  INT32 tw = 0, th = 0;
  VeTextSize(hGC, hFont, text, &tw, &th);
  const INT32 y = rc.y + margin + (rc.h - th) / 2;
  if (b.bSelected) {
    // The GC draws whole strings, so the marked character needs a terminated copy of its own.
    const MCHAR first[2] = {text[0], 0};
    INT32 w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    VeTextSize(hGC, hFocused, first, &w1, &h1);
    if (len > 2) VeTextSize(hGC, hFont, text + 2, &w2, &h2);
    const INT32 x = w1 + w2 < rc.w ? rc.x + rc.w / 3 + inset : rc.x;
    VeDrawText(hGC, hFocused, kVeMarkedCharColor, x, y, first);
    // Starts where the marked character ends. Its width was measured in the focused font, the font
    // it was drawn in, so the two parts join without overlap.
    VeDrawText(hGC, hFont,
               WsGetColor(pPad, b.bDisabled ? WS_COLOR_VE_DISABLED_BUTTON_INPUT_TEXT
                                            : WS_COLOR_VE_SELECTED_BUTTON_COMPOSITION_CHAR),
               x + w1, y, text + 1);
    return TRUE;
  }
  // On a key of width 65 the text starts 21 pixels plus the inset from the left. Text as wide as
  // the key or wider starts at the edge.
  const INT32 x = tw < rc.w ? rc.x + rc.w / 3 + inset : rc.x;
  VeDrawText(hGC, hFont, WsGetColor(pPad, b.bDisabled ? disabledColor : normalColor), x, y, text);
  return TRUE;
}

BOOL LM::DrawNormalQwertyMTapButton(HGC hGC, int index, const WmRect& rc) {
  if (!CheckDrawGC(hGC, "drawNormalQwertyMTapButton")) return FALSE;
  if (!CheckDrawIndex(index, "drawNormalQwertyMTapButton")) return FALSE;
  if (index > m_pCurKeypadInfo->nTotalButton) return FALSE;
  // Passes the input-caption colours; DrawHwrMTapButton passes the title colours.
  return DrawMTapString(hGC, index, rc, WS_COLOR_VE_UNSELECTED_BUTTON_INPUT_TEXT,
                        WS_COLOR_VE_DISABLED_BUTTON_INPUT_TEXT);
}

BOOL LM::DrawHwrMTapButton(HGC hGC, int index, const WmRect& rc) {
  if (!CheckDrawGC(hGC, "drawHwrMTapButton")) return FALSE;
  if (!CheckDrawIndex(index, "drawHwrMTapButton")) return FALSE;
  return DrawMTapString(hGC, index, rc, WS_COLOR_VE_UNSELECTED_BUTTON_TITLE_TEXT,
                        WS_COLOR_VE_DISABLED_BUTTON_TITLE_TEXT);
}

// ---- Typing effect -------------------------------------------------------------------------

BOOL LM::DrawQwertyTypingEffect(HGC hGC, int index) {
  if (!CheckDrawGC(hGC, "drawQwertyTypingEffect")) return FALSE;
  if (index == -1) return FALSE;
  if (!CheckDrawIndex(index, "drawQwertyTypingEffect")) return FALSE;
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  const CWsVirtualEditPad* pPad = m_pVirtualEditPad;
  const WsVEButtonInfo& b = k->buttonInfo[index];
  // These flags outlive the call. DrawQwertyTypingEffectedButtons reads bFnButton after release to
  // learn whether there was a balloon to remove.
  k->bIsTypingEffect = TRUE;
  k->bFnButton = FALSE;
  // Function keys show the press on the key itself. No balloon is drawn and buttonEffectRect isn't
  // updated.
  if (IsVeFnKey(b.buttonEventType)) {
    k->bFnButton = TRUE;
    return DrawNormalQwertyButton(hGC, index);
  }

  const WmRect& kp = pPad->GetKeypadRect();
  const WmRect& rb = b.rcUnSelected;
  // Key positions are relative to the keypad, so they are compared with half its width and not
  // with a screen position. A balloon for a left-half key extends to the right, any other to the
  // left, which keeps it over the pad.
  const BOOL bLeft = rb.x < kp.w / 2;
  // The balloon's shapes measure the QWERTY table: they are laid out
  // within the keypad as its keys are.
  const INT32 charW = FitQwertyX(WsGetShape(pPad, WS_SHAPE_VIRTUALEDIT_CHAR_BUTTON_WIDTH));
  const WsEditInputMode mode = pPad->GetInputMode();
  WmRect balloon = {0, 0, 0, 0};
  INT32 bmpId = kVeNone;
  // Letter, predictive and number modes use the narrow balloon, and so does any key of character
  // width, whatever the mode. Only wider keys in other modes go on to the emoticon test.
  if (mode == EDIT_INPUTMODE_ALPHA || mode == EDIT_INPUTMODE_T9 || mode == EDIT_INPUTMODE_NUMERIC ||
      rb.w == charW) {
    bmpId = 81;
    balloon.w = FitQwertyX(WsGetShape(pPad, WS_SHAPE_VIRTUALEDIT_CHAR_BUTTON_TYPING_EFFECT_WIDTH));
    // On the left the balloon starts at the key's left edge. On the right its right edge meets the
    // key's right edge: a key at x 640 with charW 80 and a balloon of 160 starts at 560.
    balloon.x = bLeft ? kp.x + rb.x : kp.x + rb.x + charW - balloon.w;
  } else if (mode == EDIT_INPUTMODE_SYMBOL &&
             pPad->GetSymbolType() == EDIT_SYMBOLMODE_TEXTEMOTICON) {
    bmpId = 82;
    balloon.w =
        FitQwertyX(WsGetShape(pPad, WS_SHAPE_VIRTUALEDIT_EMOTICON_BUTTON_TYPING_EFFECT_WIDTH));
    balloon.x = bLeft
                    ? kp.x + rb.x + FitQwertyX(13)
                    : kp.x + rb.x -
                          FitQwertyX(WsGetShape(pPad, WS_SHAPE_VIRTUALEDIT_EMOTICON_BUTTON_WIDTH)) +
                          FitQwertyX(7);
  } else {
    // No balloon fits this mode and key width. The call ends before buttonEffectRect is set, so
    // that still holds the earlier balloon.
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditLayoutManager::drawQwertyTypingEffect : pbmVeButtonTypingEffect "
                   "Bitmap Pointer is Null\n");
    return FALSE;
  }
  // One line below the key's rectangle, matching the offset of the QWERTY backgrounds.
  balloon.y = kp.y + rb.y + 1;
  balloon.h = FitQwertyY(WsGetShape(pPad, WS_SHAPE_VIRTUALEDIT_BUTTON_TYPING_EFFECT_HEIGHT));
  // Stored before the bitmap is loaded, so the area is known even if the balloon picture can't be
  // drawn.
  k->buttonEffectRect = balloon;
  // The balloon's picture is drawn up for the table's keys as well.
  WmBitmap* pbmBalloon = _RsrcLoadWindowBitmap(kVeTypingEffectFile, bmpId);
  WmBitmap* pbmFitted =
      pbmBalloon != nullptr ? WmGetScaledBitmapEx(pbmBalloon, balloon.w, balloon.h) : nullptr;
  // Covers both a failed load and a failed scaling. The picture and character are still drawn
  // afterwards, just without the balloon behind them.
  if (pbmFitted == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditLayoutManager::drawQwertyTypingEffect : pbmVeButton Bitmap "
                   "Pointer is Null\n");
  } else {
    WmDrawBitmap(hGC, balloon.x, balloon.y, pbmFitted);
    // The scaled copy and the loaded resource are separate bitmaps with different release
    // functions: this one for the copy, RsrcFreeBitmap for the resource.
    _WmFreeBitmap(pbmFitted);
  }
  // Outside the branch above, so the resource is released even when scaling failed.
  if (pbmBalloon != nullptr) RsrcFreeBitmap(pbmBalloon);

  const INT32 keyW = rb.w;
  if (b.veSysbmpID != VE_SYSBMP_ID_NONE) {
    INT32 picId = kVeNone;
    // The caps key isn't in kVeBalloonPictures, so the loop below leaves this choice alone.
    if (b.veSysbmpID == VE_SYSBMP_ID_QWERTY_CAPS_BUTTON) picId = IsShifted(pPad) ? 62 : 63;
    for (const VeBalloonPicture& row : kVeBalloonPictures) {
      if (row.sysbmp == b.veSysbmpID) picId = row.id;
    }
    if (picId == kVeNone) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsVirtualEditLayoutManager::drawQwertyTypingEffect : veSysbmpID is Error\n");
    } else {
      WmBitmap* pbm = _RsrcLoadWindowBitmap(kVeTypingEffectFile, picId);
      if (pbm == nullptr) {
        SysDebugPrintf(WS_CODE_INFO,
                       "CWsVirtualEditLayoutManager::drawQwertyTypingEffect : pbmVeButton Bitmap "
                       "Pointer is Null\n");
      } else {
        // The picture is centred in a strip one key wide at the balloon's far end: the right end
        // for a left-half key, the left end otherwise. That puts it beside the pressed key, not on
        // top of it.
        const INT32 inKey = (keyW - pbm->rectW) / 2;
        const INT32 px = bLeft ? balloon.x + balloon.w - keyW + inKey : balloon.x + inKey;
        WmDrawBitmap(hGC, px, balloon.y + (balloon.h - pbm->rectH) / 2, pbm);
        RsrcFreeBitmap(pbm);
      }
    }
  }

  const MCHAR* text = nullptr;
  // The balloon shows a character only if the key has a single caption. With both filled, text
  // stays null and the method ends after the balloon and any picture.
  if (b.mszTitleChar[0] == 0) {
    text = b.mszInputChar;
  } else if (b.mszInputChar[0] == 0) {
    text = b.mszTitleChar;
  }
  if (text == nullptr || text[0] == 0) return TRUE;
  const HFNT hFont = WsGetFont(pPad, kVeBalloonFont);
  INT32 t = 0, th = 0;
  VeTextSize(hGC, hFont, text, &t, &th);
  const INT32 bw = balloon.w;
  INT32 x = 0;
  // Three placements, tried in turn. First the text is centred in the part beyond the pressed key:
  // with bw 160, keyW 80 and t 20, 60 pixels remain, so x is balloon.x + 110 on the left half. If
  // 4 pixels or fewer remain, it is centred in the key-wide strip at the far end. If that is too
  // tight too, it is set 5 pixels from the far edge.
  if (bw - keyW - t > 4) {
    x = bLeft ? balloon.x + keyW + (bw - keyW - t) / 2 : balloon.x + (bw - keyW - t) / 2;
  } else if (keyW - t > 4) {
    x = bLeft ? balloon.x + bw - keyW + (keyW - t) / 2 : balloon.x + (keyW - t) / 2;
  } else {
    x = bLeft ? balloon.x + bw - t - 5 : balloon.x + 5;
  }
  VeDrawText(hGC, hFont, WsGetColor(pPad, WS_COLOR_VE_TYPING_EFFECT_TEXT), x,
             balloon.y + FitQwertyY(6), text);
  return TRUE;
}

BOOL LM::DrawQwertyTypingEffectedButtons(HGC hGC, int index) {
  if (!CheckDrawGC(hGC, "drawQwertyTypingEffectedButtons")) return FALSE;
  if (!CheckDrawIndex(index, "drawQwertyTypingEffectedButtons")) return FALSE;
  WsVEKeypadInfo* k = m_pCurKeypadInfo;
  k->bIsTypingEffect = TRUE;
  // A function key had no balloon, so no neighbour was covered and redrawing the key is enough.
  if (k->bFnButton) return DrawNormalQwertyButton(hGC, index);
  // Guards the division below against a layout with no column count.
  const int column = k->column > 0 ? k->column : 1;
  const int row = index / column;
  // The same test as bLeft in DrawQwertyTypingEffect: a key in the left half had its balloon
  // extending to the right. The two must stay in step, or the wrong neighbours are redrawn.
  const BOOL bRight =
      k->buttonInfo[index].rcUnSelected.x < m_pVirtualEditPad->GetKeypadRect().w / 2;
  k->bIsEffectToRight = bRight;
  // Unused places stay -1 and are skipped by the loop.
  int redraw[5] = {-1, -1, -1, -1, -1};
  // Row 3 is the bottom row of a QWERTY pad, with no keys below it, so only the key and the
  // neighbour on the balloon's side are redrawn. This branch takes the key from iCurrentButton
  // rather than from index.
  if (row > 2) {
    redraw[0] = k->iCurrentButton;
    redraw[1] = bRight ? index + 1 : index - 1;
  } else {
    redraw[0] = index;
    // The balloon reaches into the row below, so keys there are redrawn too. With ten columns, key
    // 14 in the left half gives 14, 24, 15 and 25.
    redraw[1] = index + column;
    if (bRight) {
      redraw[2] = index + 1;
      redraw[3] = index + column + 1;
    } else {
      redraw[2] = index - 1;
      redraw[3] = index + column - 1;
      // The wide space key shifts the bottom row, so index + column isn't directly below in the
      // right half. Key 27 is at x 560, above key 36 and not 37, and its left neighbour 26 is
      // above key 35. Hence this third key: 27 + 10 - 2 = 35.
      if (row == 2) redraw[4] = index + column - 2;
    }
  }
  // Neighbours outside the layout (a key at the keypad's edge) have nothing
  // to redraw.
  BOOL bOk = TRUE;
  for (int i : redraw) {
    // The call stands before bOk, so the remaining keys are still redrawn after one has failed.
    // With the operands exchanged, the first failure would skip the rest.
    if (i >= 0 && i < k->nTotalButton) bOk = DrawNormalQwertyButton(hGC, i) && bOk;
  }
  return bOk;
}

// ---- Handwriting keypads -------------------------------------------------------------------

BOOL LM::DrawHwrTypeButton(HGC hGC, int index) {
  if (!CheckDrawGC(hGC, "drawHwrTypeButton")) return FALSE;
  if (!CheckDrawIndex(index, "drawHwrTypeButton")) return FALSE;
  const CWsVirtualEditPad* pPad = m_pVirtualEditPad;
  const WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  const int key = b.buttonEventType;
  const WmRect rc = ButtonDrawRect(index);
  // As on the other pads, the background goes first and its result is ignored, so the picture and
  // captions are still drawn if it fails.
  DrawHwrButtonBG(hGC, index, rc);
  // Only these keys have rows in kVeHwrPictures; calling it for another key would just log an
  // error.
  if (key == VK_HP_CLEAR || key == WS_VE_CMD_CURSORMOVE || key == WS_VE_CMD_LAYOUTCHG)
    DrawHwrButtonImage(hGC, index, rc);

  const VeState s = StateOf(b);
  const INT32 inputColor =
      ByState(s, WS_COLOR_VE_UNSELECTED_BUTTON_INPUT_TEXT, WS_COLOR_VE_SELECTED_BUTTON_INPUT_TEXT,
              WS_COLOR_VE_DISABLED_BUTTON_INPUT_TEXT);
  // A button without an input caption shows its title alone at the top left, or nothing more if
  // the title is empty too, as for a bare writing area.
  if (b.mszInputChar[0] == 0) {
    if (b.mszTitleChar[0] == 0) return TRUE;
    VeDrawText(
        hGC,
        WsGetFont(pPad, b.mszTitleChar[1] == 0 ? WS_FONT_VE_BUTTON_TITLE : WS_FONT_VE_BUTTON_INPUT),
        WsGetColor(pPad, s == VE_DISABLED ? WS_COLOR_VE_DISABLED_TOOLBAR_BUTTON_TEXT
                                          : WS_COLOR_VE_UNSELECTED_TOOLBAR_BUTTON_TEXT),
        rc.x + 2, rc.y + 4, b.mszTitleChar);
    return TRUE;
  }
  if (b.mszTitleChar[0] == 0) {
    INT32 font = 0, color = 0;
    // The clear key and '#' use the function-key fonts. Other single captions use the input font,
    // except that an unpressed lone full stop gets the larger title font so it stays visible.
    if (key == VK_HP_CLEAR || key == '#') {
      font = s == VE_SELECTED ? WS_FONT_VE_FN_BUTTON_FOCUSED : WS_FONT_VE_FN_BUTTON;
      color = inputColor;
    } else {
      font = s == VE_DISABLED                        ? WS_FONT_VE_BUTTON_INPUT
             : s == VE_SELECTED                      ? WS_FONT_VE_BUTTON_INPUT_FOCUSED
             : IsOneChar(b.mszInputChar, (MCHAR)'.') ? WS_FONT_VE_BUTTON_TITLE
                                                     : WS_FONT_VE_BUTTON_INPUT;
      color = ByState(s, WS_COLOR_VE_UNSELECTED_TOOLBAR_BUTTON_TEXT,
                      WS_COLOR_VE_SELECTED_TOOLBAR_BUTTON_TEXT,
                      WS_COLOR_VE_DISABLED_TOOLBAR_BUTTON_TEXT);
    }
    const HFNT hFont = WsGetFont(pPad, font);
    INT32 tw = 0, th = 0;
    VeTextSize(hGC, hFont, b.mszInputChar, &tw, &th);
    // Centred in the key, unlike captions that share it with a title, which are placed from the
    // top-left corner.
    VeDrawText(hGC, hFont, WsGetColor(pPad, color), CentreOrStart(rc.x, rc.w, tw),
               rc.y + (rc.h - th) / 2, b.mszInputChar);
    return TRUE;
  }
  VeDrawText(
      hGC,
      WsGetFont(pPad, s == VE_SELECTED ? WS_FONT_VE_BUTTON_INPUT_FOCUSED : WS_FONT_VE_BUTTON_INPUT),
      WsGetColor(pPad, inputColor), rc.x + 2, rc.y + 4, b.mszTitleChar);
  // In alphabet mode a digit key's letters are multi-tap choices, so they are drawn with the first
  // one marked when pressed. The title is already drawn at this point; only the letters are left
  // to do.
  if (pPad->GetInputMode() == EDIT_INPUTMODE_ALPHA && b.mszTitleChar[1] == 0 &&
      b.mszTitleChar[0] >= '0' && b.mszTitleChar[0] <= '9')
    return DrawHwrMTapButton(hGC, index, rc);
  // Beside the title: a third of the way in when it fits, else at the left.
  const BOOL bShift = IsShifted(pPad);
  // Shift selects the larger title fonts, and selection the focused form of whichever size
  // applies.
  const INT32 font =
      s == VE_SELECTED
          ? (bShift ? WS_FONT_VE_BUTTON_TITLE_FOCUSED : WS_FONT_VE_BUTTON_INPUT_FOCUSED)
          : (bShift ? WS_FONT_VE_BUTTON_TITLE : WS_FONT_VE_BUTTON_INPUT);
  const HFNT hFont = WsGetFont(pPad, font);
  INT32 tw = 0, th = 0;
  VeTextSize(hGC, hFont, b.mszInputChar, &tw, &th);
  // On a key 45 wide a fitting caption starts 15 pixels plus the theme's margin from the left,
  // which leaves room for the title.
  const INT32 x = tw < rc.w
                      ? rc.x + rc.w / 3 + WsGetShape(pPad, WS_SHAPE_VKEYPAD_BUTTON_INPUTCHAR_MARGIN)
                      : rc.x;
  VeDrawText(hGC, hFont, WsGetColor(pPad, inputColor), x, rc.y + 4, b.mszInputChar);
  return TRUE;
}

BOOL LM::DrawHwrButtonBG(HGC hGC, int index, const WmRect& rc) {
  if (!CheckDrawGC(hGC, "DrawHwrButtonBG")) return FALSE;
  if (!CheckDrawIndex(index, "DrawHwrButtonBG")) return FALSE;
  const WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  const int key = b.buttonEventType;
  INT32 id = kVeNone;
  // The four command keys get a background by pad type and selection. The writing areas fall to
  // the table below, where selection makes no difference.
  if (key == VK_HP_CLEAR || key == WS_VE_CMD_MODECHG || key == WS_VE_CMD_CURSORMOVE ||
      key == WS_VE_CMD_LAYOUTCHG) {
    if (m_pVirtualEditPad->GetInputType() == EDIT_INPUTTYPE_HWR_FULLSCREEN) {
      id = b.bSelected ? (IsTheme4() ? 124 : 112) : 111;
    } else {
      // The same ids as the command column of the 12-key pad in DrawNormalQwertyButtonBG, so a
      // change of artwork there affects these pads as well.
      id = b.bSelected ? (IsTheme4() ? 123 : 13) : (key == VK_HP_CLEAR ? 11 : 10);
    }
  } else {
    for (const VeHwrArea& row : kVeHwrAreas) {
      if (row.key == key) id = row.id;
    }
  }
  // Neither a command key nor a writing area. Nothing is drawn, and the NV read below is skipped.
  if (id == kVeNone) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditLayoutManager::DrawHwrButtonBG : Invalid Button Event Type!\n");
    return FALSE;
  }
  char path[NV_STR_LEN_MAX + 1] = {};
  VeKeypadFile(path);
  return VeDrawBitmapAt(
      hGC, path, id, rc.x, rc.y,
      "CWsVirtualEditLayoutManager::DrawHwrButtonBG : pbmVeButtonBG Bitmap Pointer is Null\n");
}

BOOL LM::DrawHwrButtonImage(HGC hGC, int index, const WmRect& rc) {
  if (!CheckDrawGC(hGC, "DrawHwrButtonImage")) return FALSE;
  if (!CheckDrawIndex(index, "DrawHwrButtonImage")) return FALSE;
  const WsVEButtonInfo& b = m_pCurKeypadInfo->buttonInfo[index];
  const int key = b.buttonEventType;
  const VeState s = StateOf(b);
  const WsEditInputType type = m_pVirtualEditPad->GetInputType();
  const VeHwrPicture* pRow = nullptr;
  for (const VeHwrPicture& row : kVeHwrPictures) {
    if (row.key == key) pRow = &row;
  }
  // DrawHwrTypeButton filters the keys beforehand, so this is reached only if its list and the
  // table no longer agree.
  if (pRow == nullptr) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsVirtualEditLayoutManager::DrawHwrButtonImage : Invalid Button Event "
                   "Type!\n");
    return FALSE;
  }
  // s is used directly as the index into the id arrays, which relies on the value order of
  // VeState.
  INT32 id = type == EDIT_INPUTTYPE_HWR_FULLSCREEN ? pRow->fullScreen[s] : pRow->normal[s];
  // Off the full-screen pad the layout key's picture follows the current input type, so it
  // replaces the empty id from the key's own row.
  if (key == WS_VE_CMD_LAYOUTCHG && type != EDIT_INPUTTYPE_HWR_FULLSCREEN) {
    for (const VeLayoutPicture& row : kVeLayoutPictures) {
      if (row.type == type) id = row.id[s];
    }
  }
  // A layout key on an input type without a picture ends here quietly, before any file is opened.
  if (id == kVeNone) return FALSE;
  char path[NV_STR_LEN_MAX + 1] = {};
  VeKeypadFile(path);
  // Drawn at the key's corner without centring, unlike DrawNormalQwertyButtonImage, so these
  // pictures must carry their own margins.
  return VeDrawBitmapAt(
      hGC, path, id, rc.x, rc.y,
      "CWsVirtualEditLayoutManager::DrawHwrButtonImage : pbmVeButtonBG Bitmap Pointer is Null\n");
}
