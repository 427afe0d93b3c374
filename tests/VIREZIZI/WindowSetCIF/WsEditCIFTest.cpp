// Tests of the flat functions both edit widgets share: the saved input
// mode (its setters' ranges, save with its refusals and its normalisation
// by language, load into the next editor and its on-screen keypad), the
// editor functions over either widget with their checks, the deletion
// before the cursor, the line-break conversion and the fixed answers of the
// older keypad interface.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "NvMgr.h"
#include "Registry.h"
#include "WsEditCIF.h"
#include "WsEditDeprecated.h"
#include "WsEditFieldCIF.h"
#include "WsEditSymbolPopupCIF.h"
#include "WsSystemForms.h"
#include "WsTestRig.h"
#include "WsVirtualEditPadCIF.h"
#include "WsWidgetTestSupport.h"
#include "locale/LocMgr.h"

namespace {

using namespace wstest;

std::u16string EditCifU(const MCHAR* p) {
  std::u16string s;
  while (p != nullptr && *p != 0) s.push_back((char16_t)*p++);
  return s;
}

// A main window with two edit fields (the second unfocused) and an edit
// area, drawn, so that every editor is started; the first field focused.
struct EditCifRig {
  HWIN main = -1;
  HWIN first = -1;
  HWIN second = -1;
  HWIN area = -1;
  explicit EditCifRig(int firstStyle = EDITFIELD_STYLE_NORMAL) {
    main = wswidgettest::WidgetNewMain();
    first = WsCreateEditField(main, firstStyle, 0, 40, 240, 44, nullptr);
    second = WsCreateEditField(main, EDITFIELD_STYLE_NORMAL, 0, 90, 240, 44, nullptr);
    CWsEditArea* a = CWsEditArea::Create(main, 0, 0, 140, 240, 80);
    if (a != nullptr) area = a->GetHandle();
    if (first != -1) Mgr()->_SetFocusWindow(first, __FILE__, __LINE__);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  }
  ~EditCifRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  static CWsEdit* Editor(HWIN h) {
    WsEditWindowInfo info = {};
    return CWsEdit::GetEditWindowInfo(h, info) ? info.edit : nullptr;
  }
};

KnStopReason EditCifRun(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();  // the main window's first-use blocks, the registry file
    RegDispatch(DLL_CREATE, 0, 0, nullptr);
    body();
  });
}

TEST(EditCif, SavedValueSettersKeepTheirRangesAndDeletionAndLineBreaksWorkInPlace) {
  // The saved values start empty.
  EXPECT_EQ(WsGetSavedLanguageForSEA(), -1);
  EXPECT_EQ(WsGetSavedInputModeForSEA(), -1);
  EXPECT_EQ(WsGetSavedLetterModeForSEA(), -1);
  EXPECT_EQ(WsGetSavedT9ModeForSEA(), FALSE);
  struct Range {
    std::function<BOOL(int)> set;
    int lastGood;
  };
  const Range ranges[] = {
      {[](int v) { return WsSetSavedLanguageForSEA(v); }, NV_SI_LANGUAGE_MAX},
      {[](int v) { return WsSetSavedInputModeForSEA((WsEditInputMode)v); }, EDIT_INPUTMODE_MAX},
      {[](int v) { return WsSetSavedLetterModeForSEA((WsEditLetterMode)v); },
       EDIT_LETTERMODE_CAPITAL},
  };
  for (const Range& r : ranges) {
    EXPECT_EQ(r.set(0), TRUE);
    EXPECT_EQ(r.set(r.lastGood), TRUE);
    EXPECT_EQ(r.set(r.lastGood + 1), FALSE);
  }
  EXPECT_EQ(WsSetSavedLanguageForSEA(-1), FALSE);  // compared unsigned
  EXPECT_EQ(WsGetSavedLanguageForSEA(), NV_SI_LANGUAGE_MAX);
  EXPECT_EQ(WsGetSavedInputModeForSEA(), EDIT_INPUTMODE_MAX);
  EXPECT_EQ(WsGetSavedLetterModeForSEA(), EDIT_LETTERMODE_CAPITAL);
  EXPECT_EQ(WsResetInputModeForSEA(), TRUE);
  EXPECT_EQ(WsGetSavedLanguageForSEA(), -1);
  EXPECT_EQ(WsGetSavedInputModeForSEA(), -1);
  EXPECT_EQ(WsGetSavedLetterModeForSEA(), -1);
  EXPECT_EQ(WsSetSavedT9ModeForSEA(TRUE), TRUE);
  EXPECT_EQ(WsGetSavedT9ModeForSEA(), TRUE);
  EXPECT_EQ(WsSetDuringInitForSEA(TRUE), TRUE);
  EXPECT_EQ(WsGetDuringInitForSEA(), TRUE);

  // The characters before the cursor go; the string stays terminated.
  std::u16string s = u"abcdef";
  EXPECT_EQ(WsDeleteCharacterWithCursorForSEA(reinterpret_cast<MCHAR*>(s.data()), 4, 2), 2);
  EXPECT_EQ(EditCifU(reinterpret_cast<MCHAR*>(s.data())), u"abef");
  std::u16string t = u"abcdef";
  EXPECT_EQ(WsDeleteCharacterWithCursorForSEA(reinterpret_cast<MCHAR*>(t.data()), 1, 2), -1);
  EXPECT_EQ(t, u"abcdef");
  EXPECT_EQ(WsDeleteCharacterWithCursorForSEA(reinterpret_cast<MCHAR*>(t.data()), 9, 1), -1);
  EXPECT_EQ(t, u"abcdef");

  // Line feeds to the stored symbol and back.
  std::u16string lines = u"a\nb\n\u20AFc";
  EXPECT_EQ(WsEditConvertCRtoSymbolChar(reinterpret_cast<MCHAR*>(lines.data())), TRUE);
  EXPECT_EQ(lines, u"a\u20AFb\u20AF\u20AFc");
  EXPECT_EQ(WsEditConvertSymbolChartoCR(reinterpret_cast<MCHAR*>(lines.data())), TRUE);
  EXPECT_EQ(lines, u"a\nb\n\nc");  // a stored symbol also becomes a line feed
  std::u16string round = u"x\ny";
  WsEditConvertCRtoSymbolChar(reinterpret_cast<MCHAR*>(round.data()));
  WsEditConvertSymbolChartoCR(reinterpret_cast<MCHAR*>(round.data()));
  EXPECT_EQ(round, u"x\ny");

  // The older keypad interface: fixed answers whatever the arguments.
  WsEditInputMode mode = EDIT_INPUTMODE_NUMERIC;
  WsEditInfo* info = nullptr;
  const std::vector<std::pair<long, long>> fixed = {
      {WsGetVirtualKeypadTextLength(5), 0},
      {WsGetVirtualKeypadText(5, nullptr, 3), 0},
      {WsEnableVirtualKeypadSoftKey(5, 1, TRUE), 0},
      {WsSetVirtualKeypadCursorPos(5, 1), 0},
      {WsGetVirtualKeypadCursorPos(5), 0},
      {WsGetVirtualKeypadLimitLength(5), 0},
      {WsDisableVirtualKeypadUserButton(5, 1, 1, TRUE), 0},
      {WsSetVirtualKeypadUserButtonChar(5, 1, 1, 'a', nullptr, nullptr, TRUE), 0},
      {WsGetEditAreaVirtualKeypadWindow(5), 0},
      {WsEnableEditAreaUCExternNaviFunction(5, TRUE), 1},
      {_WsSetEditFieldVirtualKeypadWindow(5, 6, TRUE), 1},
      {WsDisableEditFieldVirtualKeypad(5, TRUE), 1},
      {WsEnableEditFieldVirtualKeypadExitPopup(5, TRUE), 1},
      {WsGetVirtualKeypadInputMode(5, &mode), 1},
      {WsSetEditfieldPageOff(5), 1},
      {WsSetEditfieldPage(5, 1, 2), 1},
      {_WsSetEditAreaVirtualKeypadWindow(5, 6, TRUE), 1},
      {WsDisableEditAreaVirtualKeypad(5, TRUE), 1},
      {WsCreateVirtualKeypad(5, 0, 0, 0, 10, 10, nullptr, 6), 1},
      {WsEnableVirtualKeypadUserBottonTouchNotify(5, 1, 1, TRUE, 0), 1},
      {WsSetVirtualKeypadInputMode(5, EDIT_INPUTMODE_T9), 1},
      {WsSetVirtualKepadText2OrgEditFlag(5, TRUE), 1},
      {WsSetVirtualKeypadText(5, nullptr), 1},
      {WsSetVirtualKepadEventMap(5, nullptr), 1},
      {WsClearVirtualKeypadText(5), 1},
      {WsSetVirtualKeypadTitle(5, nullptr), 1},
      {WsSetVirtualKeypadLimitLength(5, 3), 1},
      {WsSetEditAreaDBTouchVKFlag(5, TRUE), 1},
      {WsGetEditAreaDBTouchVKFlag(5), 1},
      {_WsGetEditInfo(5, &info), 1},
      {WsGetEditFieldVirtualKeypadWindow(5), -1},
  };
  for (size_t i = 0; i < fixed.size(); ++i) EXPECT_EQ(fixed[i].first, fixed[i].second) << i;
  EXPECT_EQ(mode, EDIT_INPUTMODE_NUMERIC);  // stores nothing
  EXPECT_EQ(info, nullptr);
}

TEST(EditCif, SaveCarriesTheModeToTheNextEditorAndRefusesWhatItMustNot) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, EditCifRun([&] {
              EditCifRig r;
              TASK_ASSERT(ASSERT_TRUE(r.first != -1 && r.second != -1 && r.area != -1));
              CWsEdit* first = EditCifRig::Editor(r.first);
              CWsEdit* second = EditCifRig::Editor(r.second);
              TASK_ASSERT(ASSERT_TRUE(first->IsInitiaized()));
              NvSetInt(NV_SI_LOCALE_INPUT_LANGUAGE, LOC_LANG_ENGLISH);
              WsSetEditFieldLanguage(r.first, LOC_LANG_ENGLISH);
              WsSetEditFieldLanguage(r.second, LOC_LANG_ENGLISH);
              WsSetEditFieldInputMode(r.second, EDIT_INPUTMODE_ALPHA);

              // English, predictive: saved as it is, with the T9 flag.
              WsSetEditFieldInputMode(r.first, EDIT_INPUTMODE_T9);
              EXPECT_EQ(WsSaveInputModeForSEA(r.first), TRUE);
              EXPECT_EQ(WsGetSavedLanguageForSEA(), LOC_LANG_ENGLISH);
              EXPECT_EQ(WsGetSavedInputModeForSEA(), EDIT_INPUTMODE_T9);
              EXPECT_EQ(WsGetSavedT9ModeForSEA(), TRUE);
              EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_EDITAREA), EDIT_INPUTMODE_T9);
              // Nothing changed: the second save refuses.
              EXPECT_EQ(WsSaveInputModeForSEA(r.first), FALSE);

              // The next editor to load takes the mode.
              EXPECT_EQ(WsLoadInputModeForSEA(r.second), TRUE);
              WsEditInputMode mode = EDIT_INPUTMODE_MAX;
              EXPECT_EQ(WsGetEditFieldInputMode(r.second, &mode), TRUE);
              EXPECT_EQ(mode, EDIT_INPUTMODE_T9);
              EXPECT_EQ(second->GetInputMode(), EDIT_INPUTMODE_T9);
              // ... and an edit area too, through its own editor.
              CWsEdit* area = EditCifRig::Editor(r.area);
              area->ChangeInputModeAndIndicator(EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(WsLoadInputModeForSEA(r.area), TRUE);
              EXPECT_EQ(area->GetInputMode(), EDIT_INPUTMODE_T9);

              // Numeric in English is saved as the alphabet mode and written
              // so; the T9 flag stays.
              WsSetEditFieldInputMode(r.first, EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(WsSaveInputModeForSEA(r.first), TRUE);
              EXPECT_EQ(WsGetSavedInputModeForSEA(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(WsGetSavedT9ModeForSEA(), TRUE);
              EXPECT_EQ(CWsEdit::ReadInputModeConfig(WINDOW_EDITAREA), EDIT_INPUTMODE_ALPHA);
              // Loading into an editor in numeric or symbol mode does nothing.
              WsSetEditFieldInputMode(r.second, EDIT_INPUTMODE_SYMBOL);
              EXPECT_EQ(WsLoadInputModeForSEA(r.second), FALSE);
              EXPECT_EQ(second->GetInputMode(), EDIT_INPUTMODE_SYMBOL);

              // English typed from Thai is saved as its own mode, T9 flag off;
              // an editor that does not allow the alphabet mode takes nothing.
              UINT8 fromThai = SEA_ENG_FROM_THAI;
              first->SetSEAMode(SEAM_nSEAEngMode, &fromThai);
              WsSetEditFieldInputMode(r.first, EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(WsGetEngModeFrom3rdLang(r.first), TRUE);
              EXPECT_EQ(WsSaveInputModeForSEA(r.first), TRUE);
              EXPECT_EQ(WsGetSavedInputModeForSEA(), EDIT_INPUTMODE_ALPHA_SEA);
              EXPECT_EQ(WsGetSavedT9ModeForSEA(), FALSE);
              WsSetEditFieldInputMode(r.second, EDIT_INPUTMODE_T9);
              second->SetCategory(second->GetCategory() & ~1u);
              EXPECT_EQ(WsLoadInputModeForSEA(r.second), FALSE);
              EXPECT_EQ(second->GetInputMode(), EDIT_INPUTMODE_T9);

              // The editor's own switches stop saving and loading.
              UINT8 none = SEA_ENG_NULL;
              first->SetSEAMode(SEAM_nSEAEngMode, &none);
              WsSetEditFieldInputMode(r.first, EDIT_INPUTMODE_T9);
              EXPECT_EQ(WsSetSkipSaveMode(r.first, TRUE), TRUE);
              EXPECT_EQ(WsGetSkipSaveMode(r.first), TRUE);
              EXPECT_EQ(WsSaveInputModeForSEA(r.first), FALSE);
              EXPECT_EQ(WsLoadInputModeForSEA(r.first), FALSE);
              EXPECT_EQ(WsSetSkipSaveMode(r.first, FALSE), TRUE);
              EXPECT_EQ(WsSetVKNoLangChange(r.first, TRUE), TRUE);
              EXPECT_EQ(WsGetVKNoLangChange(r.first), TRUE);
              EXPECT_EQ(WsSaveInputModeForSEA(r.first), FALSE);
              EXPECT_EQ(WsSetVKNoLangChange(r.first, FALSE), TRUE);
              // So do an editor's initialisation.
              WsSetDuringInitForSEA(TRUE);
              EXPECT_EQ(WsSaveInputModeForSEA(r.first), FALSE);
              WsSetDuringInitForSEA(FALSE);
              EXPECT_EQ(WsGetSavedInputModeForSEA(), EDIT_INPUTMODE_ALPHA_SEA);
              EXPECT_EQ(WsSaveInputModeForSEA(r.first), TRUE);
              EXPECT_EQ(WsGetSavedInputModeForSEA(), EDIT_INPUTMODE_T9);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(EditCif, APasswordFieldNeitherSavesNorLoadsAndAStrokeModeBringsItsLanguage) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, EditCifRun([&] {
              EditCifRig r(EDITFIELD_STYLE_PASSWORD);
              TASK_ASSERT(ASSERT_TRUE(r.first != -1 && r.second != -1));
              NvSetInt(NV_SI_LOCALE_INPUT_LANGUAGE, LOC_LANG_ENGLISH);
              EXPECT_EQ(_WsIsPasswordField(r.first), TRUE);
              EXPECT_EQ(_WsIsPasswordField(r.second), FALSE);
              EXPECT_EQ(_WsIsPasswordField(r.area), FALSE);
              WsSetEditFieldInputMode(r.first, EDIT_INPUTMODE_T9);
              EXPECT_EQ(WsSaveInputModeForSEA(r.first), FALSE);
              EXPECT_EQ(WsGetSavedInputModeForSEA(), -1);
              EXPECT_EQ(WsLoadInputModeForSEA(r.first), FALSE);

              // A saved simplified-Chinese stroke mode brings its language
              // along and switches an English editor that allows it to stroke.
              CWsEdit* second = EditCifRig::Editor(r.second);
              WsSetEditFieldLanguage(r.second, LOC_LANG_ENGLISH);
              WsSetEditFieldInputMode(r.second, EDIT_INPUTMODE_ALPHA);
              second->SetCategory(second->GetCategory() | (1u << EDIT_INPUTMODE_CHINESE_S_Stroke));
              EXPECT_EQ(WsSetSavedLanguageForSEA(LOC_LANG_ENGLISH), TRUE);
              EXPECT_EQ(WsSetSavedInputModeForSEA(EDIT_INPUTMODE_CHINESE_S_Stroke), TRUE);
              EXPECT_EQ(WsLoadInputModeForSEA(r.second), TRUE);
              EXPECT_EQ(WsGetSavedLanguageForSEA(), LOC_LANG_CHINESE_S);
              EXPECT_EQ(second->GetInputMode(), EDIT_INPUTMODE_CHINESE_S_Stroke);
              // Saving the numeric mode of a simplified-Chinese editor keeps
              // pinyin, and hands Chinese to the phone's input language.
              second->SetLanguageByCompute(LOC_LANG_CHINESE_S);
              int lang = -1;
              second->GetLanguageByCompute(&lang);
              EXPECT_EQ(lang, LOC_LANG_CHINESE_S);
              WsSetEditFieldInputMode(r.second, EDIT_INPUTMODE_NUMERIC);
              EXPECT_EQ(WsSaveInputModeForSEA(r.second), TRUE);
              EXPECT_EQ(WsGetSavedInputModeForSEA(), EDIT_INPUTMODE_CHINESE_Pinyin);
              EXPECT_EQ(NvGetInt(NV_SI_LOCALE_INPUT_LANGUAGE), LOC_LANG_CHINESE_S);
              done = true;
            }));
  EXPECT_TRUE(done);
}

// An editor on an on-screen keypad takes the saved mode, its keypad follows
// and the main window is shown again; the saved language comes from the
// phone's input language while nothing is saved.
TEST(EditCif, LoadIntoAnEditorOnAKeypadSwitchesTheKeypadToo) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, EditCifRun([&] {
        const HWIN main = wswidgettest::WidgetNewMain();
        TASK_ASSERT(ASSERT_NE(main, -1));
        const HWIN field = WsCreateEditField(main, EDITFIELD_STYLE_NORMAL, 0, 30, 240, 44, nullptr);
        const HWIN pad = WsCreateVirtualEditPadForm(main, 1, 0, WS_FORM_VIRTUALEDITPAD, 0, nullptr);
        TASK_ASSERT(ASSERT_TRUE(field != -1 && pad != -1));
        TASK_ASSERT(ASSERT_TRUE(WsSetVePadEditWindow(pad, field)));
        Mgr()->_SetFocusWindow(field, __FILE__, __LINE__);
        Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
        WsSetEditFieldLanguage(field, LOC_LANG_ENGLISH);
        TASK_ASSERT(ASSERT_TRUE(WsSetVePadInputMode(pad, EDIT_INPUTMODE_ALPHA)));
        CWsEdit* editor = EditCifRig::Editor(field);
        TASK_ASSERT(ASSERT_TRUE(editor->IsLinkedToVirtualKeyPad()));

        WsResetInputModeForSEA();
        TASK_ASSERT(ASSERT_TRUE(LocSetInputLanguage(LOC_LANG_ENGLISH)));
        EXPECT_EQ(LocGetInputLanguage(0), LOC_LANG_ENGLISH);
        CWsEdit::WriteInputModeConfig(EDIT_INPUTMODE_T9, WINDOW_EDITAREA);
        ClearPanelLog();
        EXPECT_EQ(WsLoadInputModeForSEA(field), TRUE);
        EXPECT_EQ(WsGetSavedLanguageForSEA(), LOC_LANG_ENGLISH);
        EXPECT_EQ(editor->GetInputMode(), EDIT_INPUTMODE_T9);
        // The main window with the editor and its keypad is shown again.
        EXPECT_FALSE(PanelLog().empty());
        // Nothing left to change: the next load refuses.
        EXPECT_EQ(WsLoadInputModeForSEA(field), FALSE);
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
        done = true;
      }));
  EXPECT_TRUE(done);
}

TEST(EditCif, EditorFunctionsServeEitherWidgetAndCheckTheirHandles) {
  bool done = false;
  EXPECT_EQ(
      KN_STOP_IDLE, EditCifRun([&] {
        EditCifRig r;
        TASK_ASSERT(ASSERT_TRUE(r.first != -1 && r.area != -1));
        // A dead handle: the handle and verify checks report, each with
        // its saved message.
        struct Dead {
          const char* expression;
          const char* message;
          std::function<long()> call;
          long failure;
        };
        BOOL b = FALSE;
        WsEditInputOption option = EDIT_INPUTOPTION_NORMAL;
        const char* H = "WmIsWindowValid(hWin)";
        const char* V = "__WsVerifyWindow(hWinEdit)";
        const Dead dead[] = {
            {H, "hWin = 998\n", [&] { return (long)WsGetEditInputOption(998, &option); }, FALSE},
            {H, "hWin = 998\n", [] { return (long)WsGetEditRemainUserParam(998); }, 0},
            {H, "hWin = 998\n", [] { return (long)WsRegisterEditSoundCallBack(998); }, FALSE},
            {H, "hWin = 998\n", [] { return (long)WsSetEditSymbolModeFlag(998, TRUE); }, FALSE},
            {H, "", [] { return (long)WsResetEditUdbState(998); }, FALSE},
            {H, "WsGetEditSymbolTextEmotIcons: Appl Error!: Invalid pram1. hWin = 998\n",
             [&] { return (long)WsGetEditSymbolTextEmotIcons(998, &b); }, FALSE},
            {H, "WsSetEditSymbolTextEmotIcons: Appl Error!: Invalid pram1. hWin = 998\n",
             [] { return (long)WsSetEditSymbolTextEmotIcons(998, TRUE); }, FALSE},
            {H, "WsSetEditExtensionEmoticon: Appl Error!: Invalid pram1. hWin = 998\n",
             [] { return (long)WsSetEditExtensionEmoticon(998, nullptr, 0); }, FALSE},
            {H, "", [] { return (long)_WsSetEditVirtualKeypadKeyEventFlag(998, TRUE); }, FALSE},
            {H, "hWin = 998\n", [] { return (long)WsGetEditAddWordWindow(998); }, 0},
            {V, "hWin = 998\n", [] { return (long)WsSetSkipSaveMode(998, TRUE); }, FALSE},
            {V, "hWin = 998\n", [] { return (long)WsGetSkipSaveMode(998); }, FALSE},
            {V, "hWin = 998\n", [] { return (long)WsSetVKNoLangChange(998, TRUE); }, FALSE},
            {V, "hWin = 998\n", [] { return (long)WsGetVKNoLangChange(998); }, FALSE},
            {V, "hWin = 998\n", [] { return (long)WsGetEngModeFrom3rdLang(998); }, FALSE},
            {V, "hWin = 998\n", [] { return (long)WsLoadInputModeForSEA(998); }, FALSE},
        };
        capture::ExpectReports(ASSERTION_REQUIRE, H);
        capture::ExpectReports(ASSERTION_REQUIRE, V);
        for (const Dead& d : dead) {
          capture::Reset();
          EXPECT_EQ(d.call(), d.failure) << d.message;
          const std::vector<capture::Report> reports = capture::Reports();
          ASSERT_EQ(reports.size(), 1u) << d.message;
          EXPECT_EQ(reports[0].expression, d.expression);
          // A report without a saved message of its own carries whatever
          // was saved last; only the saved ones are compared.
          if (*d.message != 0) {
            EXPECT_EQ(reports[0].message, d.message);
          }
          EXPECT_NE(reports[0].file.find("WsEditCIF.cpp"), std::string::npos);
        }
        // The multi-tap time-out says why it does nothing.
        EXPECT_EQ(_WsEditABCTimeOut(-1), FALSE);
        EXPECT_EQ(_WsEditABCTimeOut(998), FALSE);
        EXPECT_EQ(WsLines("_WsEditABCTimeOut:  hWinEdit handle is Invialid").size(), 1u);
        EXPECT_EQ(WsLines("_WsEditABCTimeOut:  hWinEdit isn't valid window handle").size(), 1u);

        // The range checks of the two enumerations.
        capture::Reset();
        capture::ExpectReports(ASSERTION_REQUIRE, "smartLetterMode>=EDIT_SMART_LETTERMODE_NONE");
        capture::ExpectReports(ASSERTION_REQUIRE, "inputOption>=EDIT_INPUTOPTION_NORMAL");
        EXPECT_EQ(WsSetEditSmartLetterMode(r.area, EDIT_SMART_LETTERMODE_END), FALSE);
        EXPECT_EQ(WsSetEditInputOption(r.first, EDIT_INPUTOPTION_MAX), FALSE);
        ASSERT_EQ(capture::Reports().size(), 2u);
        EXPECT_EQ(capture::Reports()[0].message,
                  "WsSetEditSmartLetterMode: 2nd parameter is wrong!!3\n");
        EXPECT_EQ(capture::Reports()[1].message,
                  "WsSetEditInputOption: 2nd parameter is wrong!!4\n");

        // Either widget: the same operations reach its editor.
        for (HWIN h : {r.first, r.area}) {
          CWsEdit* e = EditCifRig::Editor(h);
          EXPECT_EQ(WsSetEditSmartLetterMode(h, EDIT_SMART_LETTERMODE_WORD), TRUE) << h;
          EXPECT_EQ(WsGetEditSmartLetterMode(h), EDIT_SMART_LETTERMODE_WORD);
          EXPECT_EQ(WsSetEditInputOption(h, EDIT_INPUTOPTION_EMAILADDRESS), TRUE);
          EXPECT_EQ(WsGetEditInputOption(h, &option), TRUE);
          EXPECT_EQ(option, EDIT_INPUTOPTION_EMAILADDRESS);
          EXPECT_EQ(WsSetEditSymbolTextEmotIcons(h, TRUE), TRUE);
          EXPECT_EQ(WsGetEditSymbolTextEmotIcons(h, &b), TRUE);
          EXPECT_EQ(b, TRUE);
          EXPECT_EQ(WsEnableEditKeyAccelerator(h, TRUE), TRUE);
          EXPECT_EQ(WsIsEditKeyAcceleratorEnabled(h), TRUE);
          EXPECT_EQ(WsGetEditTextData(h), e->GetTextBuffer());
          EXPECT_EQ(WsGetEditSymbolModeType(h), e->GetSymbolModeType());
          EXPECT_EQ(WsSetEditSymbolModeFlag(h, TRUE), TRUE);
          EXPECT_EQ(e->IsSymbolModeEnabled(), TRUE);
          EXPECT_EQ(_WsSetEditVirtualKeypadKeyEventFlag(h, TRUE), TRUE);
          EXPECT_EQ(e->IsVirtualKeypadKeyEvent(), TRUE);
          WsEditInfo info = {h};
          EXPECT_EQ(_WsGetEditLetterMode(&info), e->GetLetterModeByCompute());
          EXPECT_EQ(_WsGetEditInputMode(&info), e->GetInputModeByCompute());
          int lang = -1;
          EXPECT_EQ(_WsGetEditCurrentLanguage(&info, &lang), TRUE);
          EXPECT_NE(lang, -1);
        }
        // The remaining-length user parameter is the field's capacity.
        WsSetEditFieldRemainCallback(r.first, WsGetEditRemainUnicodeByteLength, 40);
        EXPECT_EQ(WsGetEditRemainUserParam(r.first), 40u);
        // Another kind of window: nothing found, nothing reported.
        capture::Reset();
        EXPECT_EQ(WsSetEditSmartLetterMode(r.main, EDIT_SMART_LETTERMODE_WORD), FALSE);
        EXPECT_EQ(WsGetEditTextData(r.main), nullptr);
        EXPECT_EQ(WsGetEditSymbolTextEmotIcons(r.main, &b), FALSE);
        EXPECT_TRUE(capture::Reports().empty());
        // The four standard calculators answer what the editor's do,
        // for a text that fits and one that does not.
        typedef int (*Calc)(HWIN, const MCHAR*, int, ULONG, int*);
        const std::pair<Calc, Calc> calcs[] = {
            {WsGetEditRemainGSMByteLength, CWsEdit::GetRemainLengthByGSMByte},
            {WsGetEditRemainUnicodeByteLength, CWsEdit::GetRemainLengthByUnicode},
            {WsGetEditRemainSimByteLength, CWsEdit::GetRemainLengthBySimByte},
            {WsGetEditRemainLCodeByteLength, CWsEdit::GetRemainLengthByLCodeByte},
        };
        std::u16string abcd = u"abcd";
        const MCHAR* text = reinterpret_cast<const MCHAR*>(abcd.c_str());
        for (const auto& c : calcs) {
          for (ULONG capacity : {20ul, 3ul}) {
            int flat = -7, direct = -7;
            EXPECT_EQ(c.first(r.first, text, 4, capacity, &flat),
                      c.second(r.first, text, 4, capacity, &direct))
                << capacity;
            EXPECT_EQ(flat, direct) << capacity;
          }
        }
        done = true;
      }));
  EXPECT_TRUE(done);
}

}  // namespace
