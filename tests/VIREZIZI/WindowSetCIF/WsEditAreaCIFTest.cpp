// Tests of the edit area's flat functions: every function's answer to a
// dead handle and to a window of another kind (with the frame's reports,
// the editor-only functions that also serve an edit field, the verified
// and quiet variants and the functions that check nothing), creation by
// handle and in a layout form, the range checks, fixed answers and
// conversions of the wrappers, pages, text and cursor driven through
// handles, the GSM test of the text, the popups and the user dictionary,
// the hooks of the input front end, fonts, modes and colours of ranges and
// pages, objects found and focused, and the composer's remaining text.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "CWsEditAddWordPopup.h"
#include "CWsEditField.h"
#include "CWsEditMatchWordPopup.h"
#include "CWsSimple.h"
#include "Config/WsSystemForms.h"
#include "DevKeypad.h"
#include "WsCifTestSupport.h"
#include "WsEditAreaCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// The tests compare this text character for character with the expression of a captured report,
// spaces and the == included. Reword the check in the wrappers and this constant has to change
// with it, or the other-kind and edit-field tests fail.
constexpr char kEditAreaCifType[] = "pEditAreaWin->GetWindowType() == WINDOW_EDITAREA";
// The dead-handle checks hold only while no test creates a window that is given this number. It is
// kept apart from -1, the mark the rig below uses for a window it did not make.
constexpr HWIN kEditAreaCifDead = 998;  // in range, no window

// Builds a terminated, writable buffer for the flat functions. The vector is one longer than the
// string and starts as zeros, so the last element stays 0: u"abc" gives four elements, 'a', 'b',
// 'c', 0. The code units are copied one by one without conversion. Callers keep the vector in a
// named variable and pass data(), so the memory outlives the call.
std::vector<MCHAR> EditAreaCifText(const std::u16string& s) {
  std::vector<MCHAR> out(s.size() + 1, 0);
  for (size_t i = 0; i < s.size(); ++i) out[i] = (MCHAR)s[i];
  return out;
}

// Collects the text of the whole area up to its first zero, across page borders: pages "hello",
// "abc" and "xy" read as "helloabcxy". WsGetEditAreaText, by contrast, gives the current page
// alone, so tests use this helper to see what happened to the other pages. The handle must belong
// to a live edit area, because the result of FromHandle is used without a check.
std::u16string EditAreaCifWhole(HWIN h) {
  std::u16string out;
  for (const MCHAR* t = CWsEditArea::FromHandle(h)->GetText(); *t != 0; ++t) out += (char16_t)*t;
  return out;
}

// The notifications an event map's callback saw, by code.
std::vector<UINT16> gEditAreaCifNotified;
// Codes are stored in order of arrival in a global, since a plain function in an event map has no
// place for a rig pointer. The rig's constructor empties the list, and a test that wants to count
// from a later moment clears it by hand.
BOOL EditAreaCifOnNotify(WmState*, WmEvent* pEvent) {
  gEditAreaCifNotified.push_back(pEvent->notify.nType);
  return TRUE;
}
// The creating function receives no entry count, so the last row, 0xFFFF with no callback, has to
// mark the end of the table. New entries belong in front of it.
WmEventMapEntry gEditAreaCifMap[] = {{EV_NOTIFY, EV_NOTIFY, EditAreaCifOnNotify},
                                     {0xFFFF, 0, nullptr}};
// Adds one for each equal code: after codes A, B, A it answers 2 for A and 0 for a code that never
// came. Tests use the exact count to tell "asked once" from "asked again" or "not asked".
size_t EditAreaCifSeen(UINT16 code) {
  size_t n = 0;
  for (UINT16 c : gEditAreaCifNotified) n += c == code;
  return n;
}

// A main window with an edit area made by its flat function (the map's
// callback listening), focused and, unless asked not to, drawn once (which
// starts its editor).
struct EditAreaCifRig {
  // -1 stands for "not created" here and in the two New helpers. The destructor tests for it
  // before it asks the window manager about the handle.
  HWIN main = -1;
  HWIN h = -1;
  CWsEditArea* a = nullptr;
  // With start set to false the area exists but has neither focus nor a first drawing, which is
  // enough for tests of handles and stored settings. Tests that type keys, move the cursor or look
  // at the input engine need the started form. If creation fails, a stays null and the constructor
  // returns early, so the user of the rig has to test a before anything else.
  explicit EditAreaCifRig(bool start = true, INT32 style = 0) {
    // The list outlives a test, so without this clearing the codes of an earlier test would be
    // counted in this one. It happens before the area is created, so notifications sent during
    // creation are kept.
    gEditAreaCifNotified.clear();
    main = wswidgettest::WidgetNewMain();
    // The area starts at y 40 and is 120 high, so it ends at 160. Tests that add a second area to
    // the same main window put it at y 170, below this one.
    h = WsCreateEditArea(main, style, 0, 40, 240, 120, gEditAreaCifMap);
    a = CWsEditArea::FromHandle(h);
    if (a == nullptr || !start) return;
    Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  }
  // One call on the main window takes down what the tests hang under it: the area, edit fields,
  // simple windows and further areas are not destroyed one by one. The validity test skips the
  // call if the main window has already gone during the body.
  ~EditAreaCifRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  // Gives the handle of a new edit field, or -1 if it could not be made. An edit field has an
  // editor of its own but is not an edit area, which makes it the right subject for functions that
  // only need an editor.
  HWIN NewField() const {
    CWsEditField* f = CWsEditField::Create(main, 0, 0, 200, 240, 40);
    return f != nullptr ? f->GetHandle() : -1;
  }
  // Makes a window without an editor, used as the "other kind" in the refusal tests and as a place
  // to move the focus away from the area. It answers -1 on failure, which callers check before
  // use.
  HWIN NewSimple() const {
    CWsSimple* s = CWsSimple::Create(main, 0, 250, 50, 30);
    return s != nullptr ? s->GetHandle() : -1;
  }
};

// One case's run on a started edit area, the heap expected back as it was
// at its end.
KnStopReason EditAreaCifRun(const std::function<void(EditAreaCifRig& r)>& body) {
  // The stop reason is returned, not judged here, so each test wraps this call in an EXPECT_EQ
  // with KN_STOP_IDLE. A body that blocks or stops in another way then shows up as a failure of
  // that test.
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    // The rig is a local of this inner function, so its destructor removes the windows before the
    // run ends. Were it created outside, the windows' memory would still be held when the heap is
    // compared.
    EditAreaCifRig r;
    // The bodies use r.a and r.h without testing them, so a rig whose area was not created must
    // not reach the body.
    TASK_ASSERT(ASSERT_NE(r.a, nullptr));
    body(r);
  });
}

// ---- The frame ----------------------------------------------------------------------------

enum class EditAreaCifFrame {
  kArea,      // handle report, then type report
  // The difference from kArea shows only with an edit field. The table test offers a dead handle
  // and a simple window, and there both kinds of row are judged alike; the edit field has its own
  // test further down, with two of these functions as samples.
  kEditor,    // as kArea, but an edit field reaches its own editor
  // Only the dead handle's expression differs from kArea. For a live window of another kind the
  // same type report is expected.
  kVerified,  // instance-check report, then type report
  kQuiet,     // failure value without a report
  kNone,      // TRUE whatever the handle
};

// One function with its extra arguments already bound, so that the test can call it with nothing
// but a handle. The answer is widened to long long to let BOOLs, counts, positions and pointers
// sit in one table. The value in fail is expected for both the dead handle and the wrong kind of
// window, and name labels the failure output.
struct EditAreaCifRow {
  const char* name;
  std::function<long long(HWIN)> call;
  long long fail;
  EditAreaCifFrame frame;
};

// Turns a function name into a table row: the name is both stringized for messages and called with
// the handle in front of the listed arguments. The ## before __VA_ARGS__ drops the comma when
// there are none, so WsGetEditAreaLanguage becomes a call with h alone. The lambda captures
// nothing, so arguments can be constants or static variables but not ordinary locals.
#define EDITAREACIF_ROW(fail, frame, name, ...)                                    \
  EditAreaCifRow {                                                                 \
    #name, [](HWIN h) { return WsCifNumber(name(h, ##__VA_ARGS__)); }, fail, frame \
  }

// Table of the flat functions with the answer expected for a bad handle. A new function with the
// usual checks is covered by adding one row; the frame chosen decides which report the test looks
// for. The rows are made anew on each call, but the variables they point to are shared.
std::vector<EditAreaCifRow> EditAreaCifRows() {
  using F = EditAreaCifFrame;
  // These variables are static for two reasons: the lambdas in the rows have no captures, and they
  // run after this function has returned, when ordinary locals would be gone. Since the calls are
  // expected to be refused, the contents matter little; the variables only supply valid pointers,
  // so that the handle is the one thing wrong.
  static MCHAR text[4] = {'a', 'b', 'c', 0};
  // The rows ask for at most 31 characters, which leaves one of the 32 elements for the
  // terminator.
  static MCHAR buf[32];
  static int i;
  static BOOL b;
  static WsEditInputMode mode;
  static WsEditInputType type;
  static WsEditNumericModeType numeric;
  static WsEditCategory category;
  static WsEditInputTypeCategory typeCategory;
  static WsEditCharacterMode charMode;
  static GsmLockingShiftType lock;
  static GsmSingleShiftType single;
  static WsEditLetterMode caps;
  static WsEditAreaLetterMode letter;
  static WsEditAreaLimitLengthType limitType;
  static WmRect rect;
  static WmAction action;
  static WmEvent touch;
  // A failure value of -1 is used for answers such as a cursor position or a page offset, where 0
  // is a real result. Some functions still answer 0 where 0 also has a meaning:
  // WsGetEditAreaCurrentPage gives 0 for a bad handle and for the first page. There the report,
  // not the value, tells the two apart.
  return {
      EDITAREACIF_ROW(0, F::kEditor, WsSetEditAreaInputMode, EDIT_INPUTMODE_NUMERIC),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaInputMode, &mode),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaInputType, &type),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaNumericModeType, EDIT_NUMERICMODE_NORMAL),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaNumericModeType, &numeric),
      EDITAREACIF_ROW(0, F::kEditor, WsSetEditAreaCategory, EDITAREA_CATEGORY_NUMERIC, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaCategory, &category),
      EDITAREACIF_ROW(0, F::kEditor, WsSetEditAreaInputTypeCategory, 1, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaInputTypeCategory, &typeCategory),
      EDITAREACIF_ROW(-1, F::kArea, WsGetEditAreaLanguage),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaCharacterMode, EDIT_CHARACTER_UNICODE),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaCharacterMode, &charMode),
      EDITAREACIF_ROW(0, F::kVerified, WsSetEditAreaGSMTableSpec, GSM_LOCKINGTBL_DEFAULT,
                      GSM_SINGLETBL_DEFAULT),
      EDITAREACIF_ROW(0, F::kVerified, WsGetEditAreaGSMTableSpec, &lock, &single),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaInputAlphabetMode, &caps),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaLetterMode, EDITAREA_LETTERMODE_SMALL),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaLetterMode, &letter),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaLetterModeLock, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaLetterModeLock),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaLimitLength, 10),
      EDITAREACIF_ROW(-1, F::kArea, WsGetEditAreaLimitLength),
      EDITAREACIF_ROW(-1, F::kArea, WsGetEditAreaRemainLength),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaRemainLength, 3),
      EDITAREACIF_ROW(-1, F::kArea, WsSetEditAreaRemainCallback, nullptr, 0),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaLimitLengthType, EDITAREA_LIMITLENGTH_SIM),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaLimitLengthType, &limitType),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaText, text),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaText, buf, 31),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaTextBuffer, &i),
      EDITAREACIF_ROW(0, F::kArea, WsAppendEditAreaText, text),
      EDITAREACIF_ROW(0, F::kArea, WsInsertEditAreaText, text),
      EDITAREACIF_ROW(0, F::kArea, WsInsertEditAreaTextByOffset, text, 0),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaDeleteText, 0, 1),
      EDITAREACIF_ROW(1, F::kNone, WsRemoveEditAreaText, 0, 1),
      EDITAREACIF_ROW(0, F::kArea, WsClearEditAreaText),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaTextLength),
      EDITAREACIF_ROW(0, F::kArea, WsSelectAllEditAreaText),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaIndex),
      EDITAREACIF_ROW(0, F::kArea, WsIsEditAreaAllGSMText),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaTextCountByLine, &i),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaInitialText, text),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaReverseText, text),
      EDITAREACIF_ROW(1, F::kNone, WsEnableEditAreaInitialText, TRUE),
      EDITAREACIF_ROW(0, F::kEditor, WsSetEditAreaInitialTextDisplayType,
                      EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaTextComponent),
      EDITAREACIF_ROW(0, F::kArea, _WsGetEditAreaTextObject),
      EDITAREACIF_ROW(-1, F::kArea, WsGetEditAreaCursorPos),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaCursorPos, 0),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaCursorMove, EDITAREA_CURSOR_MOVE_LEFT),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaCursorIsInFirstLine),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaCursorIsInLastLine),
      EditAreaCifRow{"WsGetEditAreaCursorPosByTouchEvent",
                     [](HWIN h) {
                       // This function finds its window through the event's hDestWindow and takes
                       // no handle, so the macro cannot build the row. The event is reset on each
                       // call, because the static variable still holds the values of the call
                       // before.
                       touch = WmEvent{};
                       touch.touch.type = EV_TOUCH_RELEASED;
                       touch.touch.hDestWindow = h;
                       return WsCifNumber(WsGetEditAreaCursorPosByTouchEvent(&touch, &i, nullptr));
                     },
                     0, F::kEditor},
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaGetTotalEditedLinesHeight),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaGetTextComponentHeight),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaLineCount),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaOneLineHeight),
      EDITAREACIF_ROW(1, F::kNone, WsSetEditAreaOneLineHeight, 30),
      EDITAREACIF_ROW(1, F::kNone, WsEditAreaSetMaximumFlexibleHeight, 90),
      EDITAREACIF_ROW(1, F::kNone, WsEditAreaSetMaximumFlexibleLineNumber, 3),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaTextRect, &rect),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaScrollHandler),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaTensionEffectEnable, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsIsEditAreaLongPressed),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaLongPressFlag, TRUE),
      EDITAREACIF_ROW(0, F::kArea, _WsSetEditAreaNoCursorFlag, TRUE),
      EDITAREACIF_ROW(0, F::kArea, _WsEditAreaRestartCursorTimer),
      EDITAREACIF_ROW(0, F::kArea, __WsEditAreaSetInitialRect),
      EDITAREACIF_ROW(0, F::kQuiet, __WsEditAreaKeyProc, WindowSetState(), &touch),
      EDITAREACIF_ROW(0, F::kQuiet, __WsEditAreaDeleteText, 0, 1),
      EDITAREACIF_ROW(0, F::kQuiet, __WsEditAreaCursorMove, EV_KEY_RELEASED, EDITAREA_KEY_LEFT, &b),
      EDITAREACIF_ROW(0, F::kArea, _WsGetEditAreaCompositionCharInAlphaMode, buf),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaCompositionCharInAlphaMode, buf),
      EDITAREACIF_ROW(0, F::kArea, _WsSetEditAreaVirtualKeyPadEditStateInfo),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaAddNewPage, FALSE),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaAppendNewPage, FALSE),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaInsertNewPage, 0, FALSE),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaDeletePage, 0),
      EDITAREACIF_ROW(-1, F::kArea, WsSetEditAreaCurrentPage, 0),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaCurrentPage),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaCurrentPageOffset),
      EDITAREACIF_ROW(-1, F::kArea, WsGetEditAreaPageOffset, 0),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaPageLength, 0),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaPageCount),
      EDITAREACIF_ROW(0, F::kArea, WsMakePageLineNumberInfo),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaPageOff),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaPage, 1, 2),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaPageNumber, 1),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaPageNumber),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaInsertObject, 0, nullptr),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaTitle, text),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaTitle, buf),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaTitleTextSlidingAction, WM_ACTION_SLIDING_LEFT),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaTitleTextSlidingAction, &action),
      EDITAREACIF_ROW(0, F::kArea, WsEnableEditAreaSoftKey, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsIsEditAreaSoftKeyEnabled, &b),
      EDITAREACIF_ROW(0, F::kArea, WsIsEditAreaSoftKeyIsBack),
      EDITAREACIF_ROW(0, F::kEditor, WsCheckEditAreaBlockPos),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaIsBlocked),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaBlock),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaUnblock),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaCopy),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaCut),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaPaste),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaRemove),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaIsCliped),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaDeleteClipedText),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaPasteEx, 0),
      EDITAREACIF_ROW(0, F::kArea, WsEnableEditAreaBlockTextOnly, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsIsEditAreaBlockTextOnlyEnabled),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaClipTextStyle, 3, 0x1234),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaBgColor, 0x1234),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaFont, 3),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaFontMode, WM_FONTMODE_UNDERLINE),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaFontColor, 0xF800),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaPageFont, 3, 0xFFFF),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaPageFontColor, 0xF800, 0xFFFF),
      EDITAREACIF_ROW(0, F::kArea, WsFindEditAreaObject, 0, WM_OBJECT_IMAGE, &i),
      EDITAREACIF_ROW(0, F::kArea, WsFindEditAreaObjectInPage, 0, 0, WM_OBJECT_IMAGE, &i),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaCurrentObject, nullptr),
      EDITAREACIF_ROW(-1, F::kArea, WsGetEditAreaCurrentObjectOffset),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaSetFocusObject, 0, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsEditAreaIsObjectFocused, 0),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaUCRemainByteText, text),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaUCRemainByteText, buf, 8),
      EDITAREACIF_ROW(0, F::kArea, WsEnableEditAreaDrawUCRemainByteTextFlag, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsIsEditAreaDrawUCRemainByteTextFlagEnabled),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaUCAttatchBitmap, nullptr, nullptr),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaUCMessageBitmap, nullptr, nullptr),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaInputType, EDIT_INPUTTYPE_NORMAL),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaLanguage, LOC_LANG_ENGLISH),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaInputAlphabetMode, EDIT_LETTERMODE_SMALL),
      EDITAREACIF_ROW(0, F::kArea, WsSetEditAreaTitleBitmap, nullptr, nullptr, nullptr, nullptr),
      EDITAREACIF_ROW(0, F::kArea, WsIsEditAreaMatchWordEnabled),
      EDITAREACIF_ROW(0, F::kArea, WsCreateEditAreaAddWord),
      EDITAREACIF_ROW(0, F::kArea, WsCreateEditAreaMatchWord),
      EDITAREACIF_ROW(0, F::kArea, WsCreateEditAreaBmpEmoticon),
      EDITAREACIF_ROW(0, F::kArea, WsEnableEditAreaBmpEmoticonIndex, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsEnableEditAreaSymbolIndex, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsGetEditAreaSymbolWindow),
      EDITAREACIF_ROW(-1, F::kArea, WsUseEditAreaOldSymbol, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsEnableEditAreaUDB, TRUE),
      EDITAREACIF_ROW(0, F::kArea, WsIsEditAreaUdbEnabled, &b),
      EDITAREACIF_ROW(0, F::kArea, WsIsEditAreaUdbUpdateEnabled),
  };
}
#undef EDITAREACIF_ROW

TEST(EditAreaCifFrame, EveryFunctionRefusesADeadHandleAndAnotherKindOfWindow) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // The area is not started, since refusals depend on the handle alone. It is still
              // needed: its main window is the parent of the simple window, and the last part of
              // the test calls the unchecked functions on it.
              EditAreaCifRig r(false);
              const HWIN hSimple = r.NewSimple();
              TASK_ASSERT(ASSERT_NE(hSimple, -1));
              // These three announcements cover the reports that the table can produce: a dead
              // handle in its usual and its verified form, and the wrong kind of window.
              // Announcing does not prove that a report came; the loop below checks that for each
              // row.
              capture::ExpectReports(ASSERTION_REQUIRE, "WmIsWindowValid(hWin)");
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWin)");
              capture::ExpectReports(ASSERTION_REQUIRE, kEditAreaCifType);
              // Spells out the message a wrong kind of window must give, with a space on both
              // sides of the tab. For a handle 5 it reads "handle = 5", space, tab, space, "type =
              // " and the number of WINDOW_SIMPLE, then a line end.
              const std::string otherKind = "handle = " + std::to_string(hSimple) +
                                            " \t type = " + std::to_string(WINDOW_SIMPLE) + "\n";
              for (const EditAreaCifRow& row : EditAreaCifRows()) {
                SCOPED_TRACE(row.name);
                // Rows of kNone and kQuiet are alike in giving no report and differ only in the
                // answer: 1 for the functions that check nothing, 0 for the quiet ones. The answer
                // is compared for every row, the report only for the others.
                const bool none = row.frame == EditAreaCifFrame::kNone;
                const bool quiet = row.frame == EditAreaCifFrame::kQuiet;
                // A dead handle.
                capture::Reset();
                // The captured reports were cleared just before, so whatever is found now belongs
                // to this one call. Exactly one report is expected, which also shows that the
                // function stops at its first failed check and does not go on to test the type of
                // a window that does not exist.
                EXPECT_EQ(row.call(kEditAreaCifDead), row.fail);
                std::vector<capture::Report> reports = capture::Reports();
                if (none || quiet) {
                  EXPECT_TRUE(reports.empty());
                } else if (reports.size() == 1u) {
                  EXPECT_EQ(reports[0].kind, ASSERTION_REQUIRE);
                  EXPECT_EQ(reports[0].expression, row.frame == EditAreaCifFrame::kVerified
                                                       ? "__WsVerifyWindow(hWin)"
                                                       : "WmIsWindowValid(hWin)");
                  EXPECT_EQ(reports[0].message,
                            "hWin = " + std::to_string(kEditAreaCifDead) + "\n");
                  // The report must come from the flat function's own source file. One from a
                  // deeper layer would mean that the wrapper had let the bad handle through.
                  EXPECT_NE(reports[0].file.find("WsEditAreaCIF.cpp"), std::string::npos);
                } else {
                  // A wrong number of reports is recorded without leaving the loop, so one run
                  // lists all the rows that fail. The branch also keeps reports[0] from being read
                  // when the list is empty.
                  ADD_FAILURE() << reports.size() << " reports";
                }
                // A live window of another kind.
                capture::Reset();
                EXPECT_EQ(row.call(hSimple), row.fail);
                reports = capture::Reports();
                if (none || quiet) {
                  EXPECT_TRUE(reports.empty());
                } else if (reports.size() == 1u) {
                  // The verified functions are held to the same expression here as the others,
                  // because this handle is live and passes the first check in both forms.
                  EXPECT_EQ(reports[0].expression, kEditAreaCifType);
                  EXPECT_EQ(reports[0].message, otherKind);
                } else {
                  ADD_FAILURE() << reports.size() << " reports";
                }
              }
              // The functions that check nothing do nothing to a live area.
              capture::Reset();
              EXPECT_TRUE(WsRemoveEditAreaText(r.h, 0, 5));
              EXPECT_TRUE(WsSetEditAreaOneLineHeight(r.h, 40));
              // The setter has just answered TRUE for a height of 40, yet the height still reads
              // 25. A TRUE from a kNone function therefore says nothing about an effect.
              EXPECT_EQ(WsGetEditAreaOneLineHeight(r.h), 25);
              EXPECT_TRUE(capture::Reports().empty());
            }));
}

TEST(EditAreaCifFrame, EditorOnlyFunctionsServeAnEditFieldAndTheRestRefuseIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EditAreaCifRig r(false);
              const HWIN hField = r.NewField();
              TASK_ASSERT(ASSERT_NE(hField, -1));
              WsEditWindowInfo info;
              // Fetches the field's own editor, so that the test can look at the object the area's
              // functions are expected to reach and need not trust their return value alone.
              TASK_ASSERT(ASSERT_TRUE(CWsEdit::GetEditWindowInfo(hField, info)));
              capture::Reset();
              EXPECT_TRUE(WsSetEditAreaInputMode(hField, EDIT_INPUTMODE_NUMERIC));
              // The mode is read from the field's editor directly. The area's getter could not be
              // used for it, since it refuses an edit field, as the end of this test shows.
              EXPECT_EQ(info.pEdit->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              EXPECT_TRUE(WsSetEditAreaInitialTextDisplayType(
                  hField, EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT));
              EXPECT_EQ(WsGetEditAreaInitialTextDisplayType(hField),
                        EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT);
              EXPECT_TRUE(capture::Reports().empty());
              // A function of the area alone refuses the field.
              capture::ExpectReports(ASSERTION_REQUIRE, kEditAreaCifType);
              // EDIT_INPUTMODE_MAX serves as a mark: if the refused getter wrote to the variable
              // after all, the value would no longer be the same.
              WsEditInputMode mode = EDIT_INPUTMODE_MAX;
              EXPECT_FALSE(WsGetEditAreaInputMode(hField, &mode));
              EXPECT_EQ(mode, EDIT_INPUTMODE_MAX);
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, kEditAreaCifType).size(), 1u);
              // The display-type getter reports a dead handle as a caller
              // error and answers no type.
              capture::ExpectReports(ASSERTION_ASSERT, "WmIsWindowValid(hWin)");
              EXPECT_EQ(WsGetEditAreaInitialTextDisplayType(kEditAreaCifDead),
                        EDIT_INITGUIDETEXT_DISPLAY_MAX);
              EXPECT_EQ(ReportsWith(ASSERTION_ASSERT, "WmIsWindowValid(hWin)").size(), 1u);
            }));
}

// ---- Creation -------------------------------------------------------------------------------

TEST(EditAreaCif, CreationByHandleAndInAForm) {
  EXPECT_EQ(KN_STOP_IDLE, EditAreaCifRun([](EditAreaCifRig& r) {
              EXPECT_EQ(r.a->GetWindowType(), WINDOW_EDITAREA);
              EXPECT_EQ(r.a->GetWindowRect().y, 40);
              // The map's callback listens in front of the area's own.
              WsEditAreaCursorMove(r.h, EDITAREA_CURSOR_MOVE_LEFT_LONG);
              // The area is still empty, so the cursor has nowhere to go, and the notification
              // arrives all the same. It is sent before the move is tried and does not prove that
              // the cursor moved.
              EXPECT_EQ(EditAreaCifSeen(EDIT_NOTIFY_PRE_CURSOR_MOVE), 1u);
              // A refused creation leaves no adaptor of the map behind.
              capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              // Counted after the rig is complete, so that only the two refused calls lie between
              // this number and the comparison. Each fails for one reason: the first has a width
              // of 0 with a good parent, the second a good size with -1 as its parent.
              const int blocks = LiveHeapBlocks();
              EXPECT_EQ(WsCreateEditArea(r.main, 0, 0, 0, 0, 50, gEditAreaCifMap), -1);
              EXPECT_EQ(WsCreateEditArea(-1, 0, 0, 0, 100, 50, gEditAreaCifMap), -1);
              EXPECT_EQ(LiveHeapBlocks(), blocks);
              // Without a map.
              const HWIN hPlain = WsCreateEditArea(r.main, 0, 0, 170, 240, 60, nullptr);
              EXPECT_NE(CWsEditArea::FromHandle(hPlain), nullptr);
              // In a form: the form's rectangle, and the window bound to it.
              WmRect expected = {0, 0, 0, 0};
              // The expected rectangle is measured from the same form, window and client numbers
              // that the creation uses. The test thus stays right if the form's layout changes,
              // where fixed numbers would not.
              TASK_ASSERT(ASSERT_TRUE(
                  RsrcFormMeasureWindowRect(r.main, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                                            WS_SYSFORM_MAIN_CLIENT, &expected)));
              const HWIN hForm =
                  WsCreateEditAreaForm(r.main, 0, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                                       WS_SYSFORM_MAIN_CLIENT, gEditAreaCifMap);
              CWsEditArea* pForm = CWsEditArea::FromHandle(hForm);
              TASK_ASSERT(ASSERT_NE(pForm, nullptr));
              EXPECT_EQ(pForm->GetWindowRect().h, expected.h);
              EXPECT_EQ(pForm->GetWindowRect().y, expected.y);
              EXPECT_TRUE(RsrcFormWindowHasForm(hForm));
              // A form variant that makes no edit area answers 0.
              EXPECT_EQ(WsCreateEditAreaForm(-1, 0, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                                             WS_SYSFORM_MAIN_CLIENT, nullptr),
                        0);
            }));
}

// ---- What the wrappers decide ------------------------------------------------------------------

TEST(EditAreaCif, RangeChecksFixedAnswersAndConversions) {
  EXPECT_EQ(
      KN_STOP_IDLE, EditAreaCifRun([](EditAreaCifRig& r) {
        // Numeric mode: 0 to 4.
        const char* kNumeric = "!( numericMode >= EDIT_NUMERICMODE_MAX || numericMode < 0 )";
        capture::ExpectReports(ASSERTION_REQUIRE, kNumeric);
        // PHONENUM_EX is the last accepted value, 4, and MAX the first refused, so the two calls
        // sit on either side of the limit. The getter below still returns PHONENUM_EX, which shows
        // that the refused call did not disturb the stored mode.
        EXPECT_TRUE(WsSetEditAreaNumericModeType(r.h, EDIT_NUMERICMODE_PHONENUM_EX));
        EXPECT_FALSE(WsSetEditAreaNumericModeType(r.h, EDIT_NUMERICMODE_MAX));
        EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, kNumeric).size(), 1u);
        WsEditNumericModeType numeric = EDIT_NUMERICMODE_NORMAL;
        EXPECT_TRUE(WsGetEditAreaNumericModeType(r.h, &numeric));
        EXPECT_EQ(numeric, EDIT_NUMERICMODE_PHONENUM_EX);
        // Guide-text display type: 0 or 1, checked before the handle.
        const char* kDisplay =
            "(displayType>=EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT)&&(displayType<EDIT_"
            "INITGUIDETEXT_DISPLAY_MAX)";
        capture::ExpectReports(ASSERTION_REQUIRE, kDisplay);
        capture::Reset();
        // Handle and type are both wrong here. A single report, about the type, proves that the
        // type is tested first and that the function returns before it looks at the handle.
        EXPECT_FALSE(
            WsSetEditAreaInitialTextDisplayType(kEditAreaCifDead, EDIT_INITGUIDETEXT_DISPLAY_MAX));
        std::vector<capture::Report> reports = capture::Reports();
        TASK_ASSERT(ASSERT_EQ(reports.size(), 1u));
        EXPECT_EQ(reports[0].expression, kDisplay);
        EXPECT_EQ(reports[0].message,
                  "WsSetEditAreaInitialTextDisplayType: input parameter2 error!\n");
        EXPECT_TRUE(
            WsSetEditAreaInitialTextDisplayType(r.h, EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT));
        EXPECT_EQ(WsGetEditAreaInitialTextDisplayType(r.h),
                  EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT);
        // The limit-length type is never stored: always bytes.
        EXPECT_TRUE(WsSetEditAreaLimitLengthType(r.h, EDITAREA_LIMITLENGTH_SIM));
        // Starts as SIM, the value just passed to the setter, so BYTE can only come from the
        // getter writing it. Callers that set SIM get TRUE and still read BYTE.
        WsEditAreaLimitLengthType limitType = EDITAREA_LIMITLENGTH_SIM;
        EXPECT_TRUE(WsGetEditAreaLimitLengthType(r.h, &limitType));
        EXPECT_EQ(limitType, EDITAREA_LIMITLENGTH_BYTE);
        // The old symbol popup is the symbol mode with an edit field.
        EXPECT_TRUE(WsUseEditAreaOldSymbol(r.h, TRUE));
        EXPECT_EQ(r.a->GetSymbolModeType(), EDIT_SYMBOLMODE_WITH_EDITFIELD);
        EXPECT_TRUE(WsUseEditAreaOldSymbol(r.h, FALSE));
        EXPECT_EQ(r.a->GetSymbolModeType(), EDIT_SYMBOLMODE_NORMAL);
        // Letter modes for applications, and the soft-key state.
        EXPECT_TRUE(WsSetEditAreaLetterMode(r.h, EDITAREA_LETTERMODE_CAPITAL));
        WsEditAreaLetterMode letter = EDITAREA_LETTERMODE_NORMAL;
        EXPECT_TRUE(WsGetEditAreaLetterMode(r.h, &letter));
        EXPECT_EQ(letter, EDITAREA_LETTERMODE_CAPITAL);
        // No call in this test has switched the lock on by name, and after the letter mode was set
        // to CAPITAL it reads TRUE.
        EXPECT_TRUE(WsGetEditAreaLetterModeLock(r.h));
        // Starts at 2, neither TRUE nor FALSE, so the comparison below fails if the function
        // returns without writing its answer.
        BOOL enabled = 2;
        EXPECT_TRUE(WsIsEditAreaSoftKeyEnabled(r.h, &enabled));
        EXPECT_EQ(enabled, r.a->IsIndicatorEnabled());
        WmRect rect = {0, 0, 0, 0};
        EXPECT_TRUE(WsGetEditAreaTextRect(r.h, &rect));
        EXPECT_EQ(rect.w, r.a->GetDisplayTextRect().w);
        EXPECT_EQ(rect.y, r.a->GetDisplayTextRect().y);
        EXPECT_EQ(WsGetEditAreaScrollHandler(r.h), r.a->GetScrollHandle());
        // A missing out-place is refused, not written.
        struct NullRow {
          // The expression is used twice, to announce the report and to compare it, so it must
          // match the wrapper's check exactly, as in "pCapsMode !=NULL" with its uneven spacing.
          // The kind differs between rows too: two of them are ASSERTION_ASSERT, the others
          // ASSERTION_REQUIRE.
          const char* expression;
          std::function<BOOL()> call;
          Assertion kind;
        };
        // The handle is good in these rows, apart from the touch function, which takes none; the
        // missing pointer is the only fault. The GSM getter has two out-places and gets two rows,
        // each with one pointer missing and the other valid, so that each check is seen on its
        // own. The lambdas refer to r and must not outlive this body.
        const std::vector<NullRow> nulls = {
            {"pInputMode", [&] { return WsGetEditAreaInputMode(r.h, nullptr); }, ASSERTION_REQUIRE},
            {"pInputType", [&] { return WsGetEditAreaInputType(r.h, nullptr); }, ASSERTION_REQUIRE},
            {"pNumericMode", [&] { return WsGetEditAreaNumericModeType(r.h, nullptr); },
             ASSERTION_REQUIRE},
            {"pCategory", [&] { return WsGetEditAreaCategory(r.h, nullptr); }, ASSERTION_REQUIRE},
            {"pInputTypeCategory", [&] { return WsGetEditAreaInputTypeCategory(r.h, nullptr); },
             ASSERTION_REQUIRE},
            {"pCharacterMode", [&] { return WsGetEditAreaCharacterMode(r.h, nullptr); },
             ASSERTION_REQUIRE},
            {"pLockType",
             [&] {
               GsmSingleShiftType s;
               return WsGetEditAreaGSMTableSpec(r.h, nullptr, &s);
             },
             ASSERTION_REQUIRE},
            {"pSingleType",
             [&] {
               GsmLockingShiftType l;
               return WsGetEditAreaGSMTableSpec(r.h, &l, nullptr);
             },
             ASSERTION_REQUIRE},
            {"pCapsMode !=NULL", [&] { return WsGetEditAreaInputAlphabetMode(r.h, nullptr); },
             ASSERTION_ASSERT},
            {"pLetterMode", [&] { return WsGetEditAreaLetterMode(r.h, nullptr); },
             ASSERTION_REQUIRE},
            {"limitLengthType", [&] { return WsGetEditAreaLimitLengthType(r.h, nullptr); },
             ASSERTION_REQUIRE},
            {"pRect != NULL", [&] { return WsGetEditAreaTextRect(r.h, nullptr); },
             ASSERTION_REQUIRE},
            {"pAction", [&] { return WsGetEditAreaTitleTextSlidingAction(r.h, nullptr); },
             ASSERTION_REQUIRE},
            {"pbEnable", [&] { return WsIsEditAreaSoftKeyEnabled(r.h, nullptr); },
             ASSERTION_REQUIRE},
            {"pEvent",
             [&] { return WsGetEditAreaCursorPosByTouchEvent(nullptr, nullptr, nullptr); },
             ASSERTION_ASSERT},
        };
        for (const NullRow& n : nulls) {
          capture::ExpectReports(n.kind, n.expression);
          capture::Reset();
          EXPECT_FALSE(n.call()) << n.expression;
          reports = capture::Reports();
          ASSERT_EQ(reports.size(), 1u) << n.expression;
          EXPECT_EQ(reports[0].kind, n.kind) << n.expression;
          EXPECT_EQ(reports[0].expression, n.expression);
        }
        // This function's check has the same expression as the soft-key row above. Here just the
        // FALSE is tested, not the number of reports.
        capture::ExpectReports(ASSERTION_REQUIRE, "pbEnable");
        EXPECT_FALSE(WsIsEditAreaUdbEnabled(r.h, nullptr));
      }));
}

// ---- Pages, text and cursor through handles ----------------------------------------------

TEST(EditAreaCif, PagesTextAndCursorDrivenByHandle) {
  EXPECT_EQ(KN_STOP_IDLE, EditAreaCifRun([](EditAreaCifRig& r) {
              std::vector<MCHAR> hello = EditAreaCifText(u"hello");
              std::vector<MCHAR> abc = EditAreaCifText(u"abc");
              std::vector<MCHAR> xy = EditAreaCifText(u"xy");
              // Appending goes to the current page, and each new page is made current (TRUE), so
              // the three texts land on three pages. In the whole text "hello" takes 0 to 4, "abc"
              // 5 to 7 and "xy" 8 to 9. The figures below follow from this: page 1 starts at 5,
              // page 2 at 5 + 3 = 8, and the cursor after "xy" stands at 8 + 2 = 10.
              EXPECT_TRUE(WsAppendEditAreaText(r.h, hello.data()));
              EXPECT_TRUE(WsEditAreaAppendNewPage(r.h, TRUE));
              EXPECT_TRUE(WsAppendEditAreaText(r.h, abc.data()));
              EXPECT_TRUE(WsEditAreaAppendNewPage(r.h, TRUE));
              EXPECT_TRUE(WsAppendEditAreaText(r.h, xy.data()));
              EXPECT_EQ(EditAreaCifWhole(r.h), u"helloabcxy");
              EXPECT_EQ(WsGetEditAreaPageCount(r.h), 3);
              EXPECT_EQ(WsGetEditAreaCurrentPage(r.h), 2);
              EXPECT_EQ(WsGetEditAreaCurrentPageOffset(r.h), 8);
              EXPECT_EQ(WsGetEditAreaPageOffset(r.h, 1), 5);
              EXPECT_EQ(WsGetEditAreaPageLength(r.h, 1), 3);
              // On page 2 the cursor counts the lengths of pages 0 and 1.
              EXPECT_EQ(WsGetEditAreaCursorPos(r.h), 10);
              // The current page's text and length only.
              EXPECT_EQ(WsGetEditAreaTextLength(r.h), 2);
              // Sixteen zeroed elements with a limit of 15 leave at least one zero at the end, so
              // the string built from the buffer always finds its terminator.
              MCHAR buf[16] = {};
              EXPECT_TRUE(WsGetEditAreaText(r.h, buf, 15));
              EXPECT_EQ(std::u16string((const char16_t*)buf), u"xy");
              int length = -1;
              const MCHAR* live = WsGetEditAreaTextBuffer(r.h, &length);
              TASK_ASSERT(ASSERT_NE(live, nullptr));
              EXPECT_EQ(length, 2);
              // Page choice: a page that does not exist leaves the current
              // one; 0xFFFF is the last page.
              EXPECT_FALSE(WsSetEditAreaCurrentPage(r.h, 7));
              EXPECT_EQ(WsGetEditAreaCurrentPage(r.h), 2);
              EXPECT_TRUE(WsSetEditAreaCurrentPage(r.h, 0));
              EXPECT_EQ(WsGetEditAreaCurrentPage(r.h), 0);
              EXPECT_TRUE(WsSetEditAreaCurrentPage(r.h, EDITAREA_NO_PAGE));
              EXPECT_EQ(WsGetEditAreaCurrentPage(r.h), 2);
              // Deleting the current page takes its text; the cursor goes to
              // the start of the page then current.
              EXPECT_TRUE(WsEditAreaDeletePage(r.h, EDITAREA_NO_PAGE));
              EXPECT_EQ(WsGetEditAreaPageCount(r.h), 2);
              EXPECT_EQ(EditAreaCifWhole(r.h), u"helloabc");
              // Written without a fixed page number, because the test does not settle which page
              // becomes current after the deletion. It only asks that the cursor stand at that
              // page's first position.
              EXPECT_EQ(WsGetEditAreaCursorPos(r.h),
                        WsGetEditAreaPageOffset(r.h, WsGetEditAreaCurrentPage(r.h)));
              // The cursor moved into page 0 makes it current.
              EXPECT_TRUE(WsSetEditAreaCursorPos(r.h, 2));
              // Position 2 lies within page 0, which covers 0 to 4. Cursor positions count from
              // the start of the whole text, so setting one can change the page, and the next line
              // checks this.
              EXPECT_EQ(WsGetEditAreaCursorPos(r.h), 2);
              EXPECT_EQ(WsGetEditAreaCurrentPage(r.h), 0);
              EXPECT_TRUE(WsEditAreaCursorIsInFirstLine(r.h));
              EXPECT_EQ(WsGetEditAreaLineCount(r.h), r.a->GetTextLineCount());
              // Insert and delete by position of the whole text.
              std::vector<MCHAR> dash = EditAreaCifText(u"-");
              // Position 5 is both the end of page 0 and the start of page 1. The whole text
              // becomes "hello-abc" in either case, so the test does not fix which of the two
              // pages receives the dash.
              EXPECT_TRUE(WsInsertEditAreaTextByOffset(r.h, dash.data(), 5));
              EXPECT_EQ(EditAreaCifWhole(r.h), u"hello-abc");
              // The second number is an end, not a length, and is itself left out: 5 to 6 removes
              // the single character at 5.
              EXPECT_TRUE(WsEditAreaDeleteText(r.h, 5, 6));
              EXPECT_EQ(EditAreaCifWhole(r.h), u"helloabc");
              // The cursor keys of the application ask first, then move.
              const int before = WsGetEditAreaCursorPos(r.h);
              EXPECT_TRUE(WsEditAreaCursorMove(r.h, EDITAREA_CURSOR_MOVE_RIGHT));
              EXPECT_EQ(WsGetEditAreaCursorPos(r.h), before + 1);
              EXPECT_GE(EditAreaCifSeen(EDIT_NOTIFY_PRE_CURSOR_MOVE), 1u);
              EXPECT_TRUE(WsClearEditAreaText(r.h));
              // This looks at the current page's length alone and does not show what happened to
              // the text of the other page.
              EXPECT_EQ(WsGetEditAreaTextLength(r.h), 0);
            }));
}

// New pages at the front, after the current page and at the end, and a page
// colour given to the current page only.
TEST(EditAreaCif, NewPagesGoWhereAskedAndTheCurrentPageFollowsItsText) {
  EXPECT_EQ(KN_STOP_IDLE, EditAreaCifRun([](EditAreaCifRig& r) {
              std::vector<MCHAR> hello = EditAreaCifText(u"hello");
              std::vector<MCHAR> xy = EditAreaCifText(u"xy");
              // The starting point is page 0 with "hello" and page 1 with "xy", page 1 being
              // current. The lengths 5 and 2 make each page easy to recognise after it has moved.
              EXPECT_TRUE(WsAppendEditAreaText(r.h, hello.data()));
              EXPECT_TRUE(WsEditAreaAppendNewPage(r.h, TRUE));
              EXPECT_TRUE(WsAppendEditAreaText(r.h, xy.data()));
              // 0xFFFF as the page: the current page's text only.
              EXPECT_TRUE(WsSetEditAreaPageFontColor(r.h, 0x001F, EDITAREA_NO_PAGE));
              const HTEXT hText = WsGetEditAreaTextComponent(r.h);
              COLOR colour = 0;
              // Seven characters, 5 + 2. Comparing the two conditions with each other checks both
              // directions at once: 0 to 4 must not have the colour, 5 and 6 must have it.
              for (int i = 0; i < 7; i++) {
                EXPECT_TRUE(WmTextGetFontFgColor(hText, i, &colour));
                EXPECT_EQ(colour == 0x001F, i >= 5) << i;
              }
              // At the front, not made current: the current page keeps its
              // text and moves up by one.
              EXPECT_TRUE(WsEditAreaAddNewPage(r.h, FALSE));
              // The pages are now empty, "hello", "xy". The current page is still "xy" and its
              // number goes from 1 to 2, but its offset stays 5, since the empty page in front
              // adds nothing.
              EXPECT_EQ(WsGetEditAreaPageCount(r.h), 3);
              EXPECT_EQ(WsGetEditAreaCurrentPage(r.h), 2);
              EXPECT_EQ(WsGetEditAreaPageLength(r.h, 0), 0);
              EXPECT_EQ(WsGetEditAreaPageLength(r.h, 2), 2);
              EXPECT_EQ(WsGetEditAreaCurrentPageOffset(r.h), 5);
              // After the current page (0xFFFF), made current.
              EXPECT_TRUE(WsSetEditAreaCurrentPage(r.h, 1));
              // The current page is 1, "hello", so the new page gets number 2 and "xy" moves on to
              // 3: empty, "hello", empty, "xy". The new page starts at 0 + 5 = 5, the same offset
              // as "xy" behind it, so an offset alone does not identify a page when empty ones are
              // present.
              EXPECT_TRUE(WsEditAreaInsertNewPage(r.h, EDITAREA_NO_PAGE, TRUE));
              EXPECT_EQ(WsGetEditAreaPageCount(r.h), 4);
              EXPECT_EQ(WsGetEditAreaCurrentPage(r.h), 2);
              EXPECT_EQ(WsGetEditAreaPageLength(r.h, 1), 5);
              EXPECT_EQ(WsGetEditAreaPageLength(r.h, 2), 0);
              EXPECT_EQ(WsGetEditAreaPageLength(r.h, 3), 2);
              EXPECT_EQ(WsGetEditAreaCurrentPageOffset(r.h), 5);
              // At the front, made current; a place past the end is refused.
              EXPECT_TRUE(WsEditAreaAddNewPage(r.h, TRUE));
              EXPECT_EQ(WsGetEditAreaCurrentPage(r.h), 0);
              // There are five pages, so 9 is well past the end. The count after it is still 5,
              // which shows that the refusal adds no page, and the text is untouched by all these
              // insertions because the new pages are empty.
              EXPECT_FALSE(WsEditAreaInsertNewPage(r.h, 9, FALSE));
              EXPECT_EQ(WsGetEditAreaPageCount(r.h), 5);
              EXPECT_EQ(EditAreaCifWhole(r.h), u"helloxy");
            }));
}

TEST(EditAreaCif, TheGsmTestReadsEveryPageUnderTheEditorsTables) {
  EXPECT_EQ(
      KN_STOP_IDLE, EditAreaCifRun([](EditAreaCifRig& r) {
        // No characters means nothing that lacks a code, so an empty area counts as GSM text.
        EXPECT_TRUE(WsIsEditAreaAllGSMText(r.h));  // empty
        // Default table, an extension character, the stored line break
        // and an object are all fine.
        std::vector<MCHAR> gsm = EditAreaCifText(u"Hi @ 5\u20AC\u20AFok");
        EXPECT_TRUE(WsInsertEditAreaTextByOffset(r.h, gsm.data(), 0));
        // The area takes over the object with this call, so the test keeps no pointer and frees
        // nothing. An object takes up a place in the text but has no character code to look up,
        // and the answer must stay TRUE.
        EXPECT_TRUE(WsEditAreaInsertObject(r.h, EDITAREA_NO_PAGE,
                                           CObjectInfo::CreateObject(WM_OBJECT_IMAGE)));
        EXPECT_TRUE(WsIsEditAreaAllGSMText(r.h));
        // A character without a code, on a page that is not current.
        std::vector<MCHAR> han = EditAreaCifText(u"\u4E2D");
        // The character goes in at 0 on page 0, and the next call makes a new, empty page current.
        // If the test read the current page only, it would find nothing wrong and answer TRUE;
        // FALSE shows that the other page was read as well.
        EXPECT_TRUE(WsInsertEditAreaTextByOffset(r.h, han.data(), 0));
        EXPECT_TRUE(WsEditAreaAppendNewPage(r.h, TRUE));
        EXPECT_EQ(WsGetEditAreaCurrentPage(r.h), 1);
        EXPECT_FALSE(WsIsEditAreaAllGSMText(r.h));
        // Positions count over the whole text, so 0 to 1 removes the character from page 0
        // although page 1 is current. The TRUE that follows shows it was the one obstacle.
        EXPECT_TRUE(WsEditAreaDeleteText(r.h, 0, 1));
        EXPECT_TRUE(WsIsEditAreaAllGSMText(r.h));
        // A Turkish letter has a code only under the Turkish tables.
        std::vector<MCHAR> turkish = EditAreaCifText(u"\u011F");
        // The same text is tested before and after the change of tables, so the tables alone
        // account for the different answers.
        EXPECT_TRUE(WsInsertEditAreaTextByOffset(r.h, turkish.data(), 0));
        EXPECT_FALSE(WsIsEditAreaAllGSMText(r.h));
        EXPECT_TRUE(WsSetEditAreaGSMTableSpec(r.h, GSM_LOCKINGTBL_TURKISH, GSM_SINGLETBL_TURKISH));
        // Both variables start with the default tables, which differ from the ones just set, so
        // the comparisons show that the getter wrote them.
        GsmLockingShiftType lock = GSM_LOCKINGTBL_DEFAULT;
        GsmSingleShiftType single = GSM_SINGLETBL_DEFAULT;
        EXPECT_TRUE(WsGetEditAreaGSMTableSpec(r.h, &lock, &single));
        EXPECT_EQ(lock, GSM_LOCKINGTBL_TURKISH);
        EXPECT_EQ(single, GSM_SINGLETBL_TURKISH);
        EXPECT_TRUE(WsIsEditAreaAllGSMText(r.h));
      }));
}

// ---- Popups and the user dictionary ------------------------------------------------------

TEST(EditAreaCif, PopupsCheckTheEditorsStateFirst) {
  EXPECT_EQ(KN_STOP_IDLE, EditAreaCifRun([](EditAreaCifRig& r) {
              // Match words: the T9 mode is asked for before the words are.
              const char* kT9 = "pEditAreaWin->GetInputMode() == EDIT_INPUTMODE_T9";
              const char* kWords = "pEditAreaWin->IsMatchWordEnabled()";
              capture::ExpectReports(ASSERTION_REQUIRE, kT9);
              capture::ExpectReports(ASSERTION_REQUIRE, kWords);
              // In this mode the area fails the first condition, and the single report shows that
              // the second, about the words, is then not tried.
              TASK_ASSERT(ASSERT_TRUE(WsSetEditAreaInputMode(r.h, EDIT_INPUTMODE_ALPHA)));
              capture::Reset();
              EXPECT_FALSE(WsCreateEditAreaMatchWord(r.h));
              std::vector<capture::Report> reports = capture::Reports();
              TASK_ASSERT(ASSERT_EQ(reports.size(), 1u));
              EXPECT_EQ(reports[0].expression, kT9);
              EXPECT_EQ(reports[0].message,
                        "Input mode is wrong in creation of match word list window");
              // With T9 selected the first condition holds. Nothing has been typed, so there are
              // no match words and the second condition is the one that refuses.
              TASK_ASSERT(ASSERT_TRUE(WsSetEditAreaInputMode(r.h, EDIT_INPUTMODE_T9)));
              EXPECT_FALSE(WsIsEditAreaMatchWordEnabled(r.h));
              capture::Reset();
              EXPECT_FALSE(WsCreateEditAreaMatchWord(r.h));
              reports = capture::Reports();
              TASK_ASSERT(ASSERT_EQ(reports.size(), 1u));
              EXPECT_EQ(reports[0].expression, kWords);
              // Neither refused call may leave a popup behind. GetInstance is the sign used here:
              // null means that no such popup is open.
              EXPECT_EQ(CWsEditMatchWordPopup::GetInstance(), nullptr);
              // Add word: the dictionary is switched on first and stays on
              // after the popup has closed.
              BOOL udb = TRUE;
              // The dictionary is switched off and read back first. Otherwise the TRUE at the end
              // could be the earlier state and would not prove that opening the popup switched it
              // on.
              EXPECT_TRUE(WsEnableEditAreaUDB(r.h, FALSE));
              EXPECT_TRUE(WsIsEditAreaUdbEnabled(r.h, &udb));
              EXPECT_FALSE(udb);
              EXPECT_TRUE(WsCreateEditAreaAddWord(r.h));
              // The instance must exist before the keys are sent, or the clear key would go to the
              // area behind and the later check for null would pass for the wrong reason.
              TASK_ASSERT(ASSERT_NE(CWsEditAddWordPopup::GetInstance(), nullptr));
              Key(EV_KEY_PRESSED, VK_HP_CLEAR);
              Key(EV_KEY_RELEASED, VK_HP_CLEAR);  // on the empty word: closes
              EXPECT_EQ(CWsEditAddWordPopup::GetInstance(), nullptr);
              EXPECT_TRUE(WsIsEditAreaUdbEnabled(r.h, &udb));
              EXPECT_TRUE(udb);
            }));
}

// ---- Hooks of the input front end -----------------------------------------------------------

TEST(EditAreaCif, FrontEndHooksReachTheFocusedArea) {
  EXPECT_EQ(
      KN_STOP_IDLE, EditAreaCifRun([](EditAreaCifRig& r) {
        // In numeric mode a digit key gives its digit at once, so the text after two keys can be
        // foretold: "78".
        TASK_ASSERT(ASSERT_TRUE(WsSetEditAreaInputMode(r.h, EDIT_INPUTMODE_NUMERIC)));
        // A key handed over by a hook is typed as if it came in.
        WmEvent key = {};
        key.key.type = EV_KEY_RELEASED;
        key.key.keyCode = '7';
        key.key.hDestWindow = r.h;
        EXPECT_TRUE(__WsEditAreaKeyProc(r.h, WindowSetState(), &key));
        key.key.keyCode = '8';
        EXPECT_TRUE(__WsEditAreaKeyProc(r.h, WindowSetState(), &key));
        EXPECT_EQ(EditAreaCifWhole(r.h), u"78");
        // A missing event is answered with FALSE and no report is announced for it, in keeping
        // with the quiet row this function has in the table.
        EXPECT_FALSE(__WsEditAreaKeyProc(r.h, WindowSetState(), nullptr));
        // A cursor key: moved without asking the application, and
        // taken; any other key is taken without a move.
        gEditAreaCifNotified.clear();
        BOOL consumed = FALSE;
        // The text is "78" with the cursor behind it at 2, so one step left gives 1. The list of
        // notifications was emptied just before; the count of 0 below is the difference from
        // WsEditAreaCursorMove, which does notify before it moves.
        EXPECT_TRUE(__WsEditAreaCursorMove(r.h, EV_KEY_RELEASED, EDITAREA_KEY_LEFT, &consumed));
        EXPECT_TRUE(consumed);
        EXPECT_EQ(WsGetEditAreaCursorPos(r.h), 1);
        EXPECT_EQ(EditAreaCifSeen(EDIT_NOTIFY_PRE_CURSOR_MOVE), 0u);
        consumed = FALSE;
        EXPECT_TRUE(__WsEditAreaCursorMove(r.h, EV_KEY_RELEASED, '5', &consumed));
        EXPECT_TRUE(consumed);
        EXPECT_EQ(WsGetEditAreaCursorPos(r.h), 1);
        // The pointer for the consumed answer may be null. From 1 the cursor goes to 2, which is
        // both one step and the end of the text, so this does not tell how far a long press to the
        // right would go in a longer text.
        EXPECT_TRUE(__WsEditAreaCursorMove(r.h, EV_KEY_LONGPRESSED, EDITAREA_KEY_RIGHT, nullptr));
        EXPECT_EQ(WsGetEditAreaCursorPos(r.h), 2);
        EXPECT_TRUE(__WsEditAreaDeleteText(r.h, 0, 1));
        EXPECT_EQ(EditAreaCifWhole(r.h), u"8");
        // A touch is answered by the area the event is for: at the right
        // end of the only line, the place after its one character.
        const WmRect t = r.a->GetDisplayTextRect();
        WmEvent touch = {};
        touch.touch.type = EV_TOUCH_RELEASED;
        touch.touch.hDestWindow = r.h;
        // Two pixels inside the right edge and two below the top: still within the text rectangle,
        // but far to the right of the single "8". The nearest place is then the one after the
        // character, position 1. pos starts at -1 and type as an image, so both results must have
        // been written.
        touch.touch.rectX = (INT16)(t.x + t.w - 2);
        touch.touch.rectY = (INT16)(t.y + 2);
        int pos = -1;
        WmObjectType type = WM_OBJECT_IMAGE;
        EXPECT_TRUE(WsGetEditAreaCursorPosByTouchEvent(&touch, &pos, &type));
        EXPECT_EQ(pos, 1);
        EXPECT_EQ(type, WM_OBJECT_TEXT);
        // The multi-tap time-out goes to the editor with the focus.
        EXPECT_TRUE(_WsEditAreaABCTimeOut(nullptr, r.h));
        EXPECT_EQ(EditAreaCifSeen(EDITAREA_NOTIFY_TIMEOUT), 1u);
        const HWIN hSimple = r.NewSimple();
        // The focus moves to a window without an editor while the call below still passes the
        // area's handle. FALSE and an unchanged count of 1 show that the focus decides, not the
        // handle.
        Mgr()->_SetFocusWindow(hSimple, __FILE__, __LINE__);
        EXPECT_FALSE(_WsEditAreaABCTimeOut(nullptr, r.h));
        EXPECT_EQ(EditAreaCifSeen(EDITAREA_NOTIFY_TIMEOUT), 1u);
      }));
}

// ---- Modes, language, title bitmap, colours and pasting through handles -------------------

TEST(EditAreaCif, ModesLanguageTitleBitmapAndColoursReachTheArea) {
  EXPECT_EQ(KN_STOP_IDLE, EditAreaCifRun([](EditAreaCifRig& r) {
              // The engine must be running, because the test looks through GetImeState to see
              // whether settings arrive there and are not merely stored in the area.
              TASK_ASSERT(ASSERT_TRUE(r.a->IsInitiaized()));
              // Input type: 0 to 6, checked by the wrapper; the engine follows.
              const char* kType = "!( inputType >= EDIT_INPUTTYPE_MAX|| inputType < 0 )";
              capture::ExpectReports(ASSERTION_REQUIRE, kType);
              EXPECT_FALSE(WsSetEditAreaInputType(r.h, EDIT_INPUTTYPE_MAX));
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, kType).size(), 1u);
              EXPECT_TRUE(WsSetEditAreaInputType(r.h, EDIT_INPUTTYPE_QWERTY));
              WsEditInputType type = EDIT_INPUTTYPE_NORMAL;
              EXPECT_TRUE(WsGetEditAreaInputType(r.h, &type));
              EXPECT_EQ(type, EDIT_INPUTTYPE_QWERTY);
              // The area and the engine number their key types differently, so the expected value
              // goes through the same conversion the editor offers.
              EXPECT_EQ(WmImeGetInputKeyType(r.a->GetImeState()),
                        CWsEdit::ConvertImeInputType(EDIT_INPUTTYPE_QWERTY));
              // Letter mode: reaches the started engine.
              EXPECT_TRUE(WsSetEditAreaInputAlphabetMode(r.h, EDIT_LETTERMODE_CAPITAL));
              WsEditLetterMode caps = EDIT_LETTERMODE_SMALL;
              EXPECT_TRUE(WsGetEditAreaInputAlphabetMode(r.h, &caps));
              EXPECT_EQ(caps, EDIT_LETTERMODE_CAPITAL);
              EXPECT_FALSE(WsSetEditAreaInputAlphabetMode(r.h, (WsEditLetterMode)7));
              // Language: the engine's language changes; the one left behind is
              // kept; Chinese picks pinyin and any other language the alphabet.
              const char* kLang = "(language>=LOC_KOREAN&&language<LOC_MAX)";
              capture::ExpectReports(ASSERTION_REQUIRE, kLang);
              // Tries both sides of the range: LOC_LANG_MAX, the first value past the end, and -1.
              // Each must give its own report, hence the count of 2.
              EXPECT_FALSE(WsSetEditAreaLanguage(r.h, LOC_LANG_MAX));
              EXPECT_FALSE(WsSetEditAreaLanguage(r.h, -1));
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, kLang).size(), 2u);
              const int before = WsGetEditAreaLanguage(r.h);
              EXPECT_TRUE(WsSetEditAreaLanguage(r.h, LOC_LANG_MALAY));
              EXPECT_EQ(WsGetEditAreaLanguage(r.h), LOC_LANG_MALAY);
              // The previous language is asked of the class, not of this area, so it is shared
              // between editors. It reaches one step back: after the change from Malay to Chinese
              // below it is Malay and no longer the language the test began with.
              EXPECT_EQ(CWsEdit::GetPreviousLanguage(), before);
              EXPECT_TRUE(WsSetEditAreaLanguage(r.h, LOC_LANG_CHINESE_S));
              WsEditInputMode mode = EDIT_INPUTMODE_NUMERIC;
              EXPECT_TRUE(WsGetEditAreaInputMode(r.h, &mode));
              EXPECT_EQ(mode, EDIT_INPUTMODE_CHINESE_Pinyin);
              EXPECT_EQ(CWsEdit::GetPreviousLanguage(), LOC_LANG_MALAY);
              EXPECT_TRUE(WsSetEditAreaLanguage(r.h, LOC_LANG_VIETNAMESE));
              EXPECT_TRUE(WsGetEditAreaInputMode(r.h, &mode));
              EXPECT_EQ(mode, EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(WsGetEditAreaLanguage(r.h), LOC_LANG_VIETNAMESE);
              // Title bitmaps need the title style.
              const char* kTitle = "(GetWindowStyle() & EDITAREA_STYLE_TITLE_TOP)";
              capture::ExpectReports(ASSERTION_REQUIRE, kTitle);
              WmBitmap bmNormal = {};
              WmBitmap bmFocused = {};
              // The rig creates its area with style 0, without a title, so there is nothing for
              // the bitmap to belong to and the call is refused. The same arguments succeed on the
              // titled area made next.
              EXPECT_FALSE(WsSetEditAreaTitleBitmap(r.h, nullptr, &bmNormal, nullptr, nullptr));
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, kTitle).size(), 1u);
              const HWIN hTitled =
                  WsCreateEditArea(r.main, EDITAREA_STYLE_TITLE_TOP, 0, 170, 240, 80, nullptr);
              CWsEditArea* titled = CWsEditArea::FromHandle(hTitled);
              TASK_ASSERT(ASSERT_NE(titled, nullptr));
              WmBitmap* gotNormal = nullptr;
              WmBitmap* gotFocused = nullptr;
              EXPECT_TRUE(WsSetEditAreaTitleBitmap(hTitled, nullptr, &bmNormal, nullptr, nullptr));
              titled->GetTitleBitmaps(&gotNormal, &gotFocused);
              // The addresses are compared, not the contents: the area holds on to the caller's
              // bitmaps and makes no copy of them.
              EXPECT_EQ(gotNormal, &bmNormal);
              EXPECT_EQ(gotFocused, &bmNormal);  // no focused one: the normal one
              WmPoint pt = {3, 4};
              EXPECT_TRUE(WsSetEditAreaTitleBitmap(hTitled, &pt, &bmNormal, &pt, &bmFocused));
              titled->GetTitleBitmaps(&gotNormal, &gotFocused);
              EXPECT_EQ(gotFocused, &bmFocused);
              // Background colour: the window's and the whole text's.
              EXPECT_TRUE(WsSetEditAreaBgColor(r.h, 0x1234));
              EXPECT_EQ(r.a->GetBgColor(), 0x1234);
              // Pasting a text object: a plain run, then an embedded text object.
              std::vector<MCHAR> ab = EditAreaCifText(u"ab");
              EXPECT_TRUE(WsAppendEditAreaText(r.h, ab.data()));
              const std::u16string run = u"xy";
              const std::u16string inner = u"zz";
              // Text creation is given the number of characters, 2, and does not depend on a
              // terminator. The embedded object then goes in at position 2, straight after "xy",
              // so the clip holds both kinds of content that a paste has to handle.
              const HTEXT clip = _WmTextCreate(reinterpret_cast<const MCHAR*>(run.c_str()), 2,
                                               WM_SRC_UNKNOW, __FILE__, __LINE__);
              HCOBJ obj = WmCTextObjectCreate(reinterpret_cast<const MCHAR*>(inner.c_str()), 2);
              TASK_ASSERT(ASSERT_TRUE(WmTextInsertObject(clip, 2, obj)));
              EXPECT_FALSE(WsEditAreaPasteEx(r.h, -1));
              EXPECT_TRUE(WsEditAreaPasteEx(r.h, clip));
              // "zz" appears as ordinary characters in the area's text, so the content of the
              // embedded text object was carried over along with the plain run.
              EXPECT_EQ(EditAreaCifWhole(r.h), u"abxyzz");
              // The clipboard: no clip text, no style; then the clip's paste
              // goes through the area's own items as well.
              EXPECT_FALSE(WsSetEditAreaClipTextStyle(r.h, 3, 0x00F8));
              TASK_ASSERT(ASSERT_TRUE(r.a->SetClippedText(clip)));
              EXPECT_TRUE(WsSetEditAreaClipTextStyle(r.h, 3, 0x00F8));
              // The font is read through the handle passed to SetClippedText, which shows that the
              // clipboard works on that very text and not on a copy.
              EXPECT_EQ(WmTextGetFont(clip), 3);
              EXPECT_TRUE(WsSetEditAreaClipTextStyle(r.h, 0xFFFF, 0xFFFF));  // both kept
              EXPECT_EQ(WmTextGetFont(clip), 3);
              EXPECT_TRUE(WsEditAreaPaste(r.h));
              // The cursor was left behind the first paste, so the second one follows it: "abxyzz"
              // and then "xyzz" once more.
              EXPECT_EQ(EditAreaCifWhole(r.h), u"abxyzzxyzz");
            }));
}

TEST(EditAreaCif, FontsModesAndColoursGoToTheSelectionOrToWhatIsTypedNext) {
  EXPECT_EQ(KN_STOP_IDLE, EditAreaCifRun([](EditAreaCifRig& r) {
              const HFNT big = WmCreateFont(24, WM_FONT_BOLD);
              TASK_ASSERT(ASSERT_NE(big, 0));
              std::vector<MCHAR> plain = EditAreaCifText(u"plain ");
              std::vector<MCHAR> red = EditAreaCifText(u"red");
              EXPECT_TRUE(WsAppendEditAreaText(r.h, plain.data()));
              // No selection: the text stays, what comes next at the cursor
              // takes the colour and the mode.
              EXPECT_TRUE(WsSetEditAreaFontColor(r.h, 0xF800));
              EXPECT_TRUE(WsSetEditAreaFontMode(r.h, WM_FONTMODE_UNDERLINE));
              // The refused mode must not undo the underline set just before; the characters
              // inserted next are checked for it below.
              EXPECT_FALSE(WsSetEditAreaFontMode(r.h, (WmFontMode)WM_FONTMODE_MAX));
              EXPECT_TRUE(WsInsertEditAreaText(r.h, red.data()));
              EXPECT_EQ(EditAreaCifWhole(r.h), u"plain red");
              const HTEXT hText = WsGetEditAreaTextComponent(r.h);
              COLOR colour = 0;
              EXPECT_TRUE(WmTextGetFontFgColor(hText, 0, &colour));
              EXPECT_NE(colour, 0xF800);
              // "plain " has six characters with its space, so "red" takes 6 to 8. Position 5, the
              // space, is checked afterwards as the last character typed before the change.
              for (int i = 6; i < 9; i++) {
                EXPECT_TRUE(WmTextGetFontFgColor(hText, i, &colour));
                EXPECT_EQ(colour, 0xF800) << i;
                EXPECT_EQ(WmTextGetFontModeAt(hText, i), WM_FONT_MODE_UNDERLINE) << i;
              }
              EXPECT_EQ(WmTextGetFontModeAt(hText, 5), WM_FONT_MODE_NORMAL);
              // A selection takes the font; the rest keeps the window's.
              EXPECT_TRUE(WsSetEditAreaCursorPos(r.h, 0));
              // The order matters: the selection begins where the cursor stands when it is
              // started, at 0, and the move to 5 stretches it over 0 to 4. The font is then
              // checked on both sides of the border, at 4 and at 5.
              EXPECT_TRUE(WsEditAreaBlock(r.h));
              EXPECT_TRUE(WsSetEditAreaCursorPos(r.h, 5));
              EXPECT_TRUE(WsSetEditAreaFont(r.h, big));
              EXPECT_EQ(WmTextGetFontAt(hText, 4), big);
              EXPECT_NE(WmTextGetFontAt(hText, 5), big);
              // Pages: 0xFFFF is the current page; a missing page is refused.
              EXPECT_TRUE(WsSetEditAreaPageFontColor(r.h, 0x001F, 0xFFFF));
              EXPECT_TRUE(WmTextGetFontFgColor(hText, 0, &colour));
              EXPECT_EQ(colour, 0x001F);
              EXPECT_FALSE(WsSetEditAreaPageFont(r.h, big, 5));
              EXPECT_FALSE(WsSetEditAreaPageFontColor(r.h, 0x001F, 5));
              EXPECT_TRUE(WsSetEditAreaPageFont(r.h, big, 0));
              // Position 8 lay outside the selection that took this font earlier, so finding it
              // here shows that the page call covers text that was not selected. Page 5 was
              // refused before because the area has just page 0.
              EXPECT_EQ(WmTextGetFontAt(hText, 8), big);
            }));
}

TEST(EditAreaCif, ObjectsAndTheComposersTextByHandle) {
  EXPECT_EQ(KN_STOP_IDLE, EditAreaCifRun([](EditAreaCifRig& r) {
              std::vector<MCHAR> ab = EditAreaCifText(u"ab");
              EXPECT_TRUE(WsAppendEditAreaText(r.h, ab.data()));
              CObjectInfo* pImage = CObjectInfo::CreateObject(WM_OBJECT_IMAGE);
              // The number is a tag: when the search returns an object, the 7 shows that it is the
              // one inserted here.
              pImage->SetUserParam(7);
              // Position 1 lies between 'a' and 'b', so the object takes place 1 and 'b' moves to
              // 2. The area owns the object from here on, and the test must not free it.
              EXPECT_TRUE(WsEditAreaInsertObject(r.h, 1, pImage));  // taken over
              int offset = -1;
              CObjectInfo* found = WsFindEditAreaObject(r.h, 0, WM_OBJECT_IMAGE, &offset);
              TASK_ASSERT(ASSERT_NE(found, nullptr));
              EXPECT_EQ(found->GetUserParam(), 7u);
              EXPECT_EQ(offset, 1);
              EXPECT_EQ(WsFindEditAreaObjectInPage(r.h, 0xFFFF, 0, WM_OBJECT_IMAGE, &offset),
                        found);
              // An image is present, but the search is for another type. Null shows that the type
              // is compared and that the search does not settle for the first object it meets.
              EXPECT_EQ(WsFindEditAreaObject(r.h, 0, WM_OBJECT_THUMBNAIL, &offset), nullptr);
              // Focus by position; the current object and its offset follow.
              EXPECT_TRUE(WsEditAreaSetFocusObject(r.h, 1, TRUE));
              EXPECT_TRUE(WsEditAreaIsObjectFocused(r.h, 1));
              WmObjectType type = WM_OBJECT_TEXT;
              EXPECT_EQ(WsGetEditAreaCurrentObject(r.h, &type), found);
              EXPECT_EQ(type, WM_OBJECT_IMAGE);
              // Here a null pointer for the type is accepted and the object is still returned,
              // unlike the getters that refuse a missing out-place.
              EXPECT_EQ(WsGetEditAreaCurrentObject(r.h, nullptr), found);
              EXPECT_EQ(WsGetEditAreaCurrentObjectOffset(r.h), 1);
              EXPECT_TRUE(WsSetEditAreaCursorPos(r.h, 0));
              // With the cursor back at 0 no object is current. The type is still written, with
              // WM_MAX_OBJECT as the mark for none, so a caller does not read an old value, and
              // the offset becomes -1 because 0 would be a real position.
              EXPECT_EQ(WsGetEditAreaCurrentObject(r.h, &type), nullptr);
              EXPECT_EQ(type, (WmObjectType)WM_MAX_OBJECT);
              EXPECT_EQ(WsGetEditAreaCurrentObjectOffset(r.h), -1);
              // The composer's own remaining text.
              std::vector<MCHAR> left = EditAreaCifText(u"3 SMS");
              EXPECT_TRUE(WsSetEditAreaUCRemainByteText(r.h, left.data()));
              MCHAR got[8] = {};
              // The limit counts characters: three of "3 SMS" give "3 S". The buffer starts as
              // zeros, so the shortened text is terminated whether or not the function adds a
              // zero.
              EXPECT_TRUE(WsGetEditAreaUCRemainByteText(r.h, got, 3));
              EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(got)), u"3 S");
              // Setting the text does not switch on its drawing. The flag is separate and is still
              // off at this point, so a composer has to make both calls.
              EXPECT_FALSE(WsIsEditAreaDrawUCRemainByteTextFlagEnabled(r.h));
              EXPECT_TRUE(WsEnableEditAreaDrawUCRemainByteTextFlag(r.h, TRUE));
              EXPECT_TRUE(WsIsEditAreaDrawUCRemainByteTextFlagEnabled(r.h));
            }));
}

}  // namespace
