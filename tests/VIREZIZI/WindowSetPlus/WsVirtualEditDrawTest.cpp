// Tests of the keypad button drawing (CWsVirtualEditLayoutManager): the
// 12-key and QWERTY key backgrounds by key, state and theme, the placement
// of a key's two captions, the pictures (and the Chinese pictures that have
// no disabled look), the typing balloon of a pressed QWERTY key and the
// redraw of the keys it covered, the handwriting keys, and the refusal of a
// bad GC, index or input type. Two goldens show a whole 12-key pad and a
// QWERTY pad with a balloon.
#include <gtest/gtest.h>

#include <vector>

#include "NvItemIds.h"
#include "NvMgr.h"
#include "WsVirtualEditTestSupport.h"

namespace {

using namespace vktest;

constexpr int kVkDrawTwelveW = 240, kVkDrawTwelveH = 160;
constexpr int kVkDrawQwertyW = 800, kVkDrawQwertyH = 312;

constexpr COLOR VkDrawRgb(int r, int g, int b) {
  return (COLOR)(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
// Fill colours of the placeholder key backgrounds (tools/rsrcc/art_vkeypad.py).
constexpr COLOR kVkKey = VkDrawRgb(58, 64, 78);
constexpr COLOR kVkTop = VkDrawRgb(74, 82, 98);
constexpr COLOR kVkCmd = VkDrawRgb(40, 44, 54);
constexpr COLOR kVkClear = VkDrawRgb(90, 40, 40);
constexpr COLOR kVkPressed = VkDrawRgb(250, 190, 60);
constexpr COLOR kVkTheme4 = VkDrawRgb(230, 110, 170);
constexpr COLOR kVkQwertyCmdPressed = VkDrawRgb(220, 160, 40);
constexpr COLOR kVkSpace = VkDrawRgb(50, 56, 70);
constexpr COLOR kVkSymChg = VkDrawRgb(40, 70, 60);
constexpr COLOR kVkGround = 0x0841;

HGC VkDrawGC(int w, int h) {
  const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, w, h, __FILE__, __LINE__);
  if (g != -1) WmDrawFilledRect(g, kVkGround, 0, 0, w, h);
  return g;
}

COLOR VkDrawPx(HGC g, int x, int y) {
  COLOR32 c = 0;
  WmGetPixel(g, x, y, &c);
  return (COLOR)c;
}

// Every pixel of two GCs of the same size; the first differing point, or
// (-1, -1).
std::pair<int, int> VkDrawFirstDiff(HGC a, HGC b, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (VkDrawPx(a, x, y) != VkDrawPx(b, x, y)) return {x, y};
  return {-1, -1};
}

void VkDrawAll(VkRig& rig, HGC g) {
  for (int i = 0; i < rig.pad->Info()->nTotalButton; ++i)
    rig.pad->Lm()->DrawNormalQwertyButton(g, i);
}

// Rows of a rectangle holding a colour: the first such row, -1 when none.
int VkDrawFirstRowOf(HGC g, const WmRect& r, COLOR c) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (VkDrawPx(g, x, y) == c) return y;
  return -1;
}

void VkDrawTwelveKey(VkRig& rig, WsEditInputMode mode = EDIT_INPUTMODE_ALPHA) {
  rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 0, mode);
  rig.pad->PutKeypadRect(WmRect{0, 0, kVkDrawTwelveW, kVkDrawTwelveH});
  rig.pad->StartModule();
}

void VkDrawQwerty(VkRig& rig, WsEditInputMode mode = EDIT_INPUTMODE_ALPHA) {
  rig.pad->Put(EDIT_INPUTTYPE_QWERTY, 0, mode);
  rig.pad->PutKeypadRect(WmRect{0, 0, kVkDrawQwertyW, kVkDrawQwertyH});
  rig.pad->StartModule();
}

}  // namespace

TEST(WsVirtualEditDraw, BackgroundByKeyStateAndTheme) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              const struct {
                WsEditInputType type;
                int index;
                BOOL selected;
                int theme;
                COLOR fill;
              } cases[] = {
                  {EDIT_INPUTTYPE_NORMAL, 0, FALSE, 0, kVkTop},
                  {EDIT_INPUTTYPE_NORMAL, 4, FALSE, 0, kVkKey},
                  {EDIT_INPUTTYPE_NORMAL, 12, FALSE, 0, kVkClear},  // CLEAR
                  {EDIT_INPUTTYPE_NORMAL, 13, FALSE, 0, kVkCmd},
                  {EDIT_INPUTTYPE_NORMAL, 1, TRUE, 0, kVkPressed},
                  {EDIT_INPUTTYPE_NORMAL, 13, TRUE, 0, kVkPressed},
                  {EDIT_INPUTTYPE_NORMAL, 1, TRUE, 4, kVkTheme4},
                  {EDIT_INPUTTYPE_NORMAL, 13, TRUE, 4, kVkTheme4},
                  {EDIT_INPUTTYPE_NORMAL, 4, FALSE, 4, kVkKey},
                  {EDIT_INPUTTYPE_QWERTY, 0, FALSE, 0, kVkKey},  // a letter
                  {EDIT_INPUTTYPE_QWERTY, 0, TRUE, 0, kVkPressed},
                  {EDIT_INPUTTYPE_QWERTY, 30, FALSE, 0, kVkCmd},              // done
                  {EDIT_INPUTTYPE_QWERTY, 29, TRUE, 0, kVkQwertyCmdPressed},  // clear
                  {EDIT_INPUTTYPE_QWERTY, 34, FALSE, 0, kVkSpace},
                  {EDIT_INPUTTYPE_QWERTY, 20, FALSE, 0, kVkSymChg},
              };
              for (const auto& c : cases) {
                NvSetInt(NV_SI_MY_THEME_STYLE, c.theme);
                VkRig rig;
                if (c.type == EDIT_INPUTTYPE_NORMAL)
                  VkDrawTwelveKey(rig);
                else
                  VkDrawQwerty(rig);
                WsVEButtonInfo& b = rig.pad->Info()->buttonInfo[c.index];
                b.bSelected = c.selected;
                const HGC g = VkDrawGC(kVkDrawQwertyW, kVkDrawQwertyH);
                TASK_ASSERT(ASSERT_NE(g, -1));
                EXPECT_TRUE(rig.pad->Lm()->DrawNormalQwertyButtonBG(g, c.index, b.rcUnSelected));
                EXPECT_EQ(VkDrawPx(g, b.rcUnSelected.x + 5, b.rcUnSelected.y + 8), c.fill)
                    << "type " << (int)c.type << " index " << c.index << " theme " << c.theme;
                __WmDeleteGCA(g, __FILE__, __LINE__);
              }
              NvSetInt(NV_SI_MY_THEME_STYLE, 0);
            }));
}

TEST(WsVirtualEditDraw, TwelveKeyLettersAboveTheDigit) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              VkDrawTwelveKey(rig);
              WsVEButtonInfo& b = rig.pad->Info()->buttonInfo[1];
              b.mszTitleChar[0] = '2';
              b.mszTitleChar[1] = 0;
              ASSERT_EQ(VkText(b.mszInputChar), u"abc");
              const HGC g = VkDrawGC(kVkDrawTwelveW, kVkDrawTwelveH);
              TASK_ASSERT(ASSERT_NE(g, -1));
              EXPECT_TRUE(rig.pad->Lm()->DrawNormalQwertyButton(g, 1));
              const COLOR digit = WsGetColor(rig.pad, WS_COLOR_VE_UNSELECTED_BUTTON_TITLE_TEXT);
              const COLOR letters = WsGetColor(rig.pad, WS_COLOR_VE_UNSELECTED_BUTTON_INPUT_TEXT);
              const int digitTop = VkDrawFirstRowOf(g, b.rcUnSelected, digit);
              const int lettersTop = VkDrawFirstRowOf(g, b.rcUnSelected, letters);
              ASSERT_GE(digitTop, 0);
              ASSERT_GE(lettersTop, 0);
              EXPECT_LT(lettersTop, digitTop);
              // The digit starts below the letters' line: top margin + line height.
              EXPECT_GE(digitTop,
                        b.rcUnSelected.y +
                            WsGetShape(rig.pad, WS_SHAPE_VKEYPAD_BUTTON_TITLETEXT_TOP_MARGIN) +
                            WsGetShape(rig.pad, WS_SHAPE_VKEYPAD_BUTTON_TITLETEXT_HEIGHT));
              __WmDeleteGCA(g, __FILE__, __LINE__);
            }));
}

TEST(WsVirtualEditDraw, PicturesByStateAndChinesePicturesWithoutDisabledLook) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              const struct {
                WsVESysBmpID id;
                BOOL selected, disabled;
                BOOL drawn;
              } cases[] = {
                  {VE_SYSBMP_ID_NORMAL_BG_INDEX, FALSE, FALSE, TRUE},
                  {VE_SYSBMP_ID_NORMAL_BG_INDEX, TRUE, FALSE, TRUE},
                  {VE_SYSBMP_ID_NORMAL_BG_INDEX, FALSE, TRUE, FALSE},
                  {VE_SYSBMP_ID_NORMAL_BG_PINYIN, FALSE, TRUE, FALSE},
                  {VE_SYSBMP_ID_NORMAL_CLEAR, FALSE, TRUE, TRUE},
                  {VE_SYSBMP_ID_NORMAL_ENTER, FALSE, FALSE, FALSE},  // no picture of its own
                  {VE_SYSBMP_ID_QWERTY_CAPS_BUTTON, FALSE, FALSE, TRUE},
              };
              for (const auto& c : cases) {
                VkRig rig;
                VkDrawTwelveKey(rig);
                WsVEButtonInfo& b = rig.pad->Info()->buttonInfo[4];
                b.veSysbmpID = c.id;
                b.bSelected = c.selected;
                b.bDisabled = c.disabled;
                const HGC g = VkDrawGC(kVkDrawTwelveW, kVkDrawTwelveH);
                TASK_ASSERT(ASSERT_NE(g, -1));
                EXPECT_TRUE(rig.pad->Lm()->DrawNormalQwertyButtonImage(g, 4, b.rcUnSelected));
                int changed = 0;
                for (int y = b.rcUnSelected.y; y < b.rcUnSelected.y + b.rcUnSelected.h; ++y)
                  for (int x = b.rcUnSelected.x; x < b.rcUnSelected.x + b.rcUnSelected.w; ++x)
                    changed += VkDrawPx(g, x, y) != kVkGround;
                EXPECT_EQ(changed > 0, c.drawn) << "picture " << (int)c.id << " selected "
                                                << c.selected << " disabled " << c.disabled;
                __WmDeleteGCA(g, __FILE__, __LINE__);
              }
            }));
}

TEST(WsVirtualEditDraw, TwelveKeyPadGolden) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              VkDrawTwelveKey(rig);
              // Digits over the letters, as the numeric captions show them.
              for (int i = 0; i < 9; ++i) {
                rig.pad->Info()->buttonInfo[i].mszTitleChar[0] = (MCHAR)('1' + i);
                rig.pad->Info()->buttonInfo[i].mszTitleChar[1] = 0;
              }
              rig.pad->Info()->buttonInfo[4].bSelected = TRUE;
              rig.pad->Info()->buttonInfo[8].bDisabled = TRUE;
              const HGC g = VkDrawGC(kVkDrawTwelveW, kVkDrawTwelveH);
              TASK_ASSERT(ASSERT_NE(g, -1));
              VkDrawAll(rig, g);
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/vkeypad_twelvekey.png", g, kVkDrawTwelveW,
                                    kVkDrawTwelveH));
              __WmDeleteGCA(g, __FILE__, __LINE__);
            }));
}

TEST(WsVirtualEditDraw, BalloonOpensAwayFromTheEdgeAndRedrawCoversIt) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              const struct {
                int index;
                BOOL toRight;
              } cases[] = {{1, TRUE}, {8, FALSE}, {21, TRUE}, {27, FALSE}};
              for (const auto& c : cases) {
                VkRig rig;
                VkDrawQwerty(rig);
                CWsVirtualEditLayoutManager* lm = rig.pad->Lm();
                WsVEKeypadInfo* k = rig.pad->Info();
                const WmRect key = k->buttonInfo[c.index].rcUnSelected;
                const int charW = WsGetShape(rig.pad, WS_SHAPE_VIRTUALEDIT_CHAR_BUTTON_WIDTH);
                const int balloonW =
                    WsGetShape(rig.pad, WS_SHAPE_VIRTUALEDIT_CHAR_BUTTON_TYPING_EFFECT_WIDTH);
                ASSERT_EQ(key.w, charW);
                const HGC plain = VkDrawGC(kVkDrawQwertyW, kVkDrawQwertyH);
                const HGC g = VkDrawGC(kVkDrawQwertyW, kVkDrawQwertyH);
                TASK_ASSERT(ASSERT_NE(plain, -1));
                TASK_ASSERT(ASSERT_NE(g, -1));
                VkDrawAll(rig, plain);
                VkDrawAll(rig, g);

                EXPECT_TRUE(lm->DrawQwertyTypingEffect(g, c.index));
                EXPECT_TRUE(k->bIsTypingEffect);
                EXPECT_FALSE(k->bFnButton);
                const WmRect r = k->buttonEffectRect;
                EXPECT_EQ(r.x, c.toRight ? key.x : key.x + charW - balloonW) << c.index;
                EXPECT_EQ(r.y, key.y + 1);
                EXPECT_EQ(r.w, balloonW);
                EXPECT_EQ(r.h,
                          WsGetShape(rig.pad, WS_SHAPE_VIRTUALEDIT_BUTTON_TYPING_EFFECT_HEIGHT));
                EXPECT_NE(VkDrawFirstDiff(g, plain, kVkDrawQwertyW, kVkDrawQwertyH),
                          std::make_pair(-1, -1));

                k->iCurrentButton = c.index;
                EXPECT_TRUE(lm->DrawQwertyTypingEffectedButtons(g, c.index));
                EXPECT_EQ(k->bIsEffectToRight, c.toRight);
                EXPECT_EQ(VkDrawFirstDiff(g, plain, kVkDrawQwertyW, kVkDrawQwertyH),
                          std::make_pair(-1, -1))
                    << "key " << c.index;
                __WmDeleteGCA(plain, __FILE__, __LINE__);
                __WmDeleteGCA(g, __FILE__, __LINE__);
              }
            }));
}

TEST(WsVirtualEditDraw, CommandKeysShowNoBalloon) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              for (int index : {29, 30, 34}) {  // clear, done, space
                VkRig rig;
                VkDrawQwerty(rig);
                WsVEKeypadInfo* k = rig.pad->Info();
                k->buttonEffectRect = WmRect{7, 7, 7, 7};
                const HGC g = VkDrawGC(kVkDrawQwertyW, kVkDrawQwertyH);
                TASK_ASSERT(ASSERT_NE(g, -1));
                EXPECT_TRUE(rig.pad->Lm()->DrawQwertyTypingEffect(g, index));
                EXPECT_TRUE(k->bFnButton) << index;
                EXPECT_EQ(k->buttonEffectRect.x, 7);
                EXPECT_EQ(k->buttonEffectRect.w, 7);
                __WmDeleteGCA(g, __FILE__, __LINE__);
              }
            }));
}

TEST(WsVirtualEditDraw, QwertyBalloonGolden) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              VkDrawQwerty(rig);
              rig.pad->Info()->buttonInfo[1].bSelected = TRUE;
              const HGC g = VkDrawGC(kVkDrawQwertyW, kVkDrawQwertyH);
              TASK_ASSERT(ASSERT_NE(g, -1));
              VkDrawAll(rig, g);
              EXPECT_TRUE(rig.pad->Lm()->DrawQwertyTypingEffect(g, 1));
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/vkeypad_qwerty_balloon.png", g, kVkDrawQwertyW,
                                    kVkDrawQwertyH));
              __WmDeleteGCA(g, __FILE__, __LINE__);
            }));
}

TEST(WsVirtualEditDraw, HandwritingKeysBackgroundAndPicture) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              const struct {
                WsEditInputType type;
                int key;
                BOOL selected;
                COLOR fill;
              } cases[] = {
                  {EDIT_INPUTTYPE_HWR, VK_HP_CLEAR, FALSE, kVkClear},
                  {EDIT_INPUTTYPE_HWR, WS_VE_CMD_MODECHG, FALSE, kVkCmd},
                  {EDIT_INPUTTYPE_HWR, WS_VE_CMD_MODECHG, TRUE, kVkPressed},
                  {EDIT_INPUTTYPE_HWR_FULLSCREEN, WS_VE_CMD_LAYOUTCHG, FALSE, kVkCmd},
                  {EDIT_INPUTTYPE_HWR_FULLSCREEN, WS_VE_CMD_LAYOUTCHG, TRUE, kVkPressed},
              };
              for (const auto& c : cases) {
                VkRig rig;
                rig.pad->Put(c.type, 0, EDIT_INPUTMODE_ALPHA);
                rig.pad->PutKeypadRect(WmRect{0, 0, kVkDrawTwelveW, kVkDrawTwelveH});
                WsVEButtonInfo& b = rig.pad->Info()->buttonInfo[0];
                b.buttonEventType = c.key;
                b.rcUnSelected = WmRect{10, 10, 48, 40};
                b.bSelected = c.selected;
                b.mszTitleChar[0] = 0;
                b.mszInputChar[0] = 0;
                rig.pad->Info()->nTotalButton = 1;
                const HGC g = VkDrawGC(kVkDrawTwelveW, kVkDrawTwelveH);
                TASK_ASSERT(ASSERT_NE(g, -1));
                EXPECT_TRUE(rig.pad->Lm()->DrawHwrTypeButton(g, 0));
                // Full-screen keys stay where the layout puts them; the
                // others move with the keypad rectangle (at 0, 0 here).
                EXPECT_EQ(VkDrawPx(g, 13, 13), c.fill) << "key " << c.key;
                __WmDeleteGCA(g, __FILE__, __LINE__);
              }
            }));
}

TEST(WsVirtualEditDraw, RefusesBadGCIndexAndInputType) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              VkRig rig;
              VkDrawTwelveKey(rig);
              CWsVirtualEditLayoutManager* lm = rig.pad->Lm();
              const HGC g = VkDrawGC(kVkDrawTwelveW, kVkDrawTwelveH);
              TASK_ASSERT(ASSERT_NE(g, -1));
              // No current button: nothing drawn, nothing reported.
              EXPECT_FALSE(lm->DrawNormalQwertyButton(g, -1));
              EXPECT_FALSE(lm->DrawQwertyTypingEffect(g, -1));
              EXPECT_TRUE(capture::Reports().empty());

              capture::ExpectReports(ASSERTION_REQUIRE, "index<VIRTUALEDIT_KEYPAD_MAX");
              EXPECT_FALSE(lm->DrawNormalQwertyButton(g, VIRTUALEDIT_KEYPAD_MAX));
              EXPECT_FALSE(lm->DrawHwrTypeButton(g, VIRTUALEDIT_KEYPAD_MAX));
              capture::ExpectReports(ASSERTION_REQUIRE, "WmVerifyGC(hGC)");
              EXPECT_FALSE(lm->DrawNormalQwertyButton(12345, 0));
              const auto required = capture::ReportsOfKind(ASSERTION_REQUIRE);
              ASSERT_EQ(required.size(), 3u);
              EXPECT_NE(required[0].message.find("drawNormalQwertyButton : Invalid index"),
                        std::string::npos);
              EXPECT_NE(required[1].message.find("drawHwrTypeButton : Invalid index"),
                        std::string::npos);
              EXPECT_NE(required[2].message.find("invalid GC handler = 12345"), std::string::npos);

              capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
              rig.pad->Put(EDIT_INPUTTYPE_HWR, 0, EDIT_INPUTMODE_ALPHA);
              EXPECT_FALSE(lm->DrawNormalQwertyButtonBG(g, 0, WmRect{0, 0, 65, 40}));
              EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
              __WmDeleteGCA(g, __FILE__, __LINE__);
            }));
}

TEST(WsVirtualEditDraw, PredictiveKeyDisabledWhereItCannotWork) {
  EXPECT_EQ(
      KN_STOP_IDLE, VkRunRig([] {
        const struct {
          int language;
          UINT32 category;
          WsEditInputMode mode;
          BOOL disabled;
        } cases[] = {
            {LOC_LANG_KOREAN, 1u << 2, EDIT_INPUTMODE_NUMERIC, TRUE},
            {LOC_LANG_ENGLISH, 0, EDIT_INPUTMODE_T9, TRUE},
            {LOC_LANG_ENGLISH, 0, EDIT_INPUTMODE_ALPHA, TRUE},
            {LOC_LANG_ENGLISH, 1u << 2, EDIT_INPUTMODE_T9, FALSE},
            {LOC_LANG_THAI, 0, EDIT_INPUTMODE_ALPHA, FALSE},
            {LOC_LANG_ENGLISH, 0, EDIT_INPUTMODE_NUMERIC, FALSE},
        };
        for (const auto& c : cases) {
          VkRig rig;
          VkDrawTwelveKey(rig);
          rig.pad->Put(EDIT_INPUTTYPE_NORMAL, 0, c.mode, EDIT_LETTERMODE_SMALL, c.language);
          rig.pad->PutCategory(c.category);
          WsVEButtonInfo& b = rig.pad->Info()->buttonInfo[9];
          ASSERT_EQ(b.buttonEventType, WS_VE_CMD_T9);
          b.bDisabled = FALSE;
          b.mszTitleChar[0] = 0;
          b.mszInputChar[0] = 'T';
          b.mszInputChar[1] = '9';
          b.mszInputChar[2] = 0;
          const HGC g = VkDrawGC(kVkDrawTwelveW, kVkDrawTwelveH);
          TASK_ASSERT(ASSERT_NE(g, -1));
          EXPECT_TRUE(rig.pad->Lm()->DrawInputOnlyNormalQwertyButtonText(g, 9, b.rcUnSelected));
          EXPECT_EQ(b.bDisabled, c.disabled)
              << "language " << c.language << " category " << c.category << " mode " << (int)c.mode;
          const COLOR expect =
              WsGetColor(rig.pad, c.disabled ? WS_COLOR_VE_DISABLED_FN_BUTTON_TEXT
                                             : WS_COLOR_VE_UNSELECTED_FN_BUTTON_TEXT);
          EXPECT_GE(VkDrawFirstRowOf(g, b.rcUnSelected, expect), 0);
          __WmDeleteGCA(g, __FILE__, __LINE__);
        }
      }));
}

TEST(WsVirtualEditDraw, ModeKeyCaptionColourShowsPredictiveInput) {
  EXPECT_EQ(
      KN_STOP_IDLE, VkRunRig([] {
        const struct {
          WsEditInputMode mode;
          BOOL selected;
          INT32 color;
        } cases[] = {
            {EDIT_INPUTMODE_T9, FALSE, WS_COLOR_VE_WORD_COMPLETION_INDEX_TEXT},
            {EDIT_INPUTMODE_ALPHA, FALSE, WS_COLOR_VE_UNSELECTED_BUTTON_TITLE_TEXT},
            {EDIT_INPUTMODE_T9, TRUE, WS_COLOR_VE_SELECTED_BUTTON_TITLE_TEXT},
        };
        for (const auto& c : cases) {
          VkRig rig;
          VkDrawTwelveKey(rig, c.mode);
          WsVEButtonInfo& b = rig.pad->Info()->buttonInfo[14];
          ASSERT_EQ(b.buttonEventType, WS_VE_CMD_MODECHG);
          b.bSelected = c.selected;
          const char* kCaption = "Abc";
          for (int i = 0; i < 4; ++i) b.mszTitleChar[i] = (MCHAR)kCaption[i];
          b.mszInputChar[0] = 0;
          const HGC g = VkDrawGC(kVkDrawTwelveW, kVkDrawTwelveH);
          TASK_ASSERT(ASSERT_NE(g, -1));
          EXPECT_TRUE(rig.pad->Lm()->DrawTitleOnlyNormalQwertyButtonText(g, 14, b.rcUnSelected));
          EXPECT_GE(VkDrawFirstRowOf(g, b.rcUnSelected, WsGetColor(rig.pad, c.color)), 0)
              << "mode " << (int)c.mode << " selected " << c.selected;
          __WmDeleteGCA(g, __FILE__, __LINE__);
        }
      }));
}

TEST(WsVirtualEditDraw, MultiTapCaptionMarksTheOfferedCharacter) {
  EXPECT_EQ(KN_STOP_IDLE, VkRunRig([] {
              const struct {
                BOOL selected, disabled;
                BOOL hwr;
                COLOR marked;  // the first character's colour (0: not marked)
                INT32 rest;    // the other characters' colour id
              } cases[] = {
                  {TRUE, FALSE, FALSE, 0xFFFF, WS_COLOR_VE_SELECTED_BUTTON_COMPOSITION_CHAR},
                  {TRUE, TRUE, TRUE, 0xFFFF, WS_COLOR_VE_DISABLED_BUTTON_INPUT_TEXT},
                  {FALSE, FALSE, FALSE, 0, WS_COLOR_VE_UNSELECTED_BUTTON_INPUT_TEXT},
                  {FALSE, TRUE, FALSE, 0, WS_COLOR_VE_DISABLED_BUTTON_INPUT_TEXT},
                  {FALSE, FALSE, TRUE, 0, WS_COLOR_VE_UNSELECTED_BUTTON_TITLE_TEXT},
                  {FALSE, TRUE, TRUE, 0, WS_COLOR_VE_DISABLED_BUTTON_TITLE_TEXT},
              };
              for (const auto& c : cases) {
                VkRig rig;
                VkDrawTwelveKey(rig);
                WsVEButtonInfo& b = rig.pad->Info()->buttonInfo[1];
                ASSERT_EQ(VkText(b.mszInputChar), u"abc");
                b.bSelected = c.selected;
                b.bDisabled = c.disabled;
                const HGC g = VkDrawGC(kVkDrawTwelveW, kVkDrawTwelveH);
                TASK_ASSERT(ASSERT_NE(g, -1));
                CWsVirtualEditLayoutManager* lm = rig.pad->Lm();
                EXPECT_TRUE(c.hwr ? lm->DrawHwrMTapButton(g, 1, b.rcUnSelected)
                                  : lm->DrawNormalQwertyMTapButton(g, 1, b.rcUnSelected));
                const WmRect& r = b.rcUnSelected;
                const int restRow = VkDrawFirstRowOf(g, r, WsGetColor(rig.pad, c.rest));
                EXPECT_GE(restRow, 0) << "selected " << c.selected << " disabled " << c.disabled;
                if (c.marked != 0) {
                  // The marked character comes first: left of every other one.
                  int markedX = -1, restX = -1;
                  for (int x = r.x; x < r.x + r.w && (markedX < 0 || restX < 0); ++x)
                    for (int y = r.y; y < r.y + r.h; ++y) {
                      const COLOR p = VkDrawPx(g, x, y);
                      if (markedX < 0 && p == c.marked) markedX = x;
                      if (restX < 0 && p == WsGetColor(rig.pad, c.rest)) restX = x;
                    }
                  EXPECT_GE(markedX, 0);
                  EXPECT_LT(markedX, restX);
                }
                __WmDeleteGCA(g, __FILE__, __LINE__);
              }
            }));
}
