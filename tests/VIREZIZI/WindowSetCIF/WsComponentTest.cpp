// Tests of the widget-set component: the function table's layout walked
// from its one list, the component's creation (with the backlight from NV),
// registration and deletion, the NV start-up rule of the widget profile,
// the flat-function frame (bad handle, wrong window kind), the event-map
// conversion of the create functions, the constant answers of the absent
// widgets' functions, and flat functions reached through the registered
// table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CWsMain.h"
#include "CWsSimple.h"
#include "DevPhoneStatus.h"
#include "WsComponent.h"
#include "WsFunctionFrame.h"
#include "WsProfile.h"
#include "WsTestRig.h"
#include "wmpaged/WmPaged.h"

namespace {

using namespace wstest;

// ---- The table, walked from its list ------------------------------------------------------

// The always-null entries, by index.
std::set<size_t> WsComponentEmptyIndexes() {
  // Fourteen single indexes and the run 747 to 803, which is 57 more, make 71 entries that must
  // stay null. Filling one of them, or adding another, also changes the count of 744 expected
  // below.
  std::set<size_t> s = {28, 179, 207, 290, 308, 309, 310, 408, 647, 729, 730, 731, 732, 733};
  for (size_t i = 747; i <= 803; ++i) s.insert(i);
  return s;
}

// The function that fills an entry by the naming rule: "Ws" + entry, with
// the listed exceptions.
std::string WsComponentFillerOf(size_t index, const std::string& entry) {
  // The exact names come first because the general rules would give the wrong answer for them:
  // "CreateMessageBoxEx" would become "WsCreateMessageBoxEx", without its leading underscore.
  if (entry == "AddRef") return "__WsAddRef";
  if (entry == "Release") return "__WsRelease";
  if (entry == "Dispatch") return "WsDispatch";
  if (entry == "CreateMessageBoxEx") return "_WsCreateMessageBoxEx";
  if (entry == "CreatePriorPopup") return "WsCreatePriorPopupByScreen";
  // The underscore stays in front of the prefix: "_GetTopmostMainWindowByZOrder" gives
  // "_WsGetTopmostMainWindowByZOrder".
  if (entry[0] == '_') return "_Ws" + entry.substr(1);
  // These thirteen entries already carry the prefix in their own names, such as "WsCreateKeypad",
  // so they are returned unchanged and not prefixed twice.
  if (index >= 734 && index <= 746) return entry;
  return "Ws" + entry;
}

// Checks the list in two ways: the loop tests each entry's offset, kind and function name against
// rules, and the landmarks then tie known names to fixed indexes. The loop alone would not notice
// two filled entries that had changed places along with their functions.
TEST(WsComponentTable, TheListGivesEveryEntryItsPlaceKindAndFunction) {
  // Has to hold before the loops, which use fixed indexes up to 814.
  ASSERT_EQ(std::size(WsFunctionTableInfo), 815u);
  const std::set<size_t> empty = WsComponentEmptyIndexes();
  size_t filledOrOpen = 0;
  for (size_t i = 0; i < std::size(WsFunctionTableInfo); ++i) {
    const WsTableEntryInfo& e = WsFunctionTableInfo[i];
    // Each entry is one pointer wide with no gap between, so the index alone gives the offset:
    // entry 36 lies at 288 where pointers take 8 bytes. WsComponentSlots relies on this when it
    // reads the table as an array.
    EXPECT_EQ(e.offset, i * sizeof(void*)) << e.entry;
    if (empty.count(i) != 0) {
      EXPECT_EQ(e.kind, WsTableEntryKind::kEmpty) << i << " " << e.entry;
      continue;
    }
    // Counts every entry that is not empty, including those that are neither kEmpty nor kFilled.
    // The naming rule applies to them as well.
    ++filledOrOpen;
    EXPECT_NE(e.kind, WsTableEntryKind::kEmpty) << i << " " << e.entry;
    EXPECT_EQ(e.function, WsComponentFillerOf(i, e.entry)) << i;
  }
  // 815 entries less the 71 empty ones.
  EXPECT_EQ(filledOrOpen, 744u);
  // Landmarks of the order.
  const std::vector<std::pair<size_t, std::string>> marks = {
      {0, "AddRef"},
      {1, "Release"},
      {2, "Dispatch"},
      {3, "SetEditAreaFont"},
      {14, "_GetTopmostMainWindowByZOrder"},
      {36, "CreateCallBox"},
      {73, "GetCallBoxItemID"},
      {289, "GetMainWindow"},
      {290, "GetTopmostMainWindowByZOrder"},
      {387, "CreateMessageBoxEx"},
      {393, "CreatePriorPopup"},
      {520, "CreateComboBox"},
      {734, "WsCreateKeypad"},
      {746, "WsKeypadKeyEnableWindow"},
      {747, "CreateScrollPan"},
      {814, "SetVePadLanguage"},
  };
  // An entry added or lost in the list moves all later ones, and the first landmark that fails
  // shows roughly where. Indexes 14 and 290 have names that differ only by the underscore: 14 is
  // filled and 290 stays null.
  for (const auto& [i, name] : marks) EXPECT_EQ(WsFunctionTableInfo[i].entry, name) << i;
  // The call-box entries are the absent call box's functions, all present.
  for (size_t i = 36; i <= 73; ++i)
    EXPECT_EQ(WsFunctionTableInfo[i].kind, WsTableEntryKind::kFilled) << i;
}

// ---- The component ----------------------------------------------------------------------

KnStopReason WsComponentRunRig(std::function<void()> body, bool startLibrary) {
  // Runs a body in the widget rig. With startLibrary false the library is left for the component's
  // own creation to start, which the tests of DLL_CREATE need; with true the rig has started it
  // and the body can use windows and NV at once.
  RigOptions options;
  options.startLibrary = startLibrary;
  return RunWidgetRig(
      [&] {
        harness::ExpectHeapBlocksLeft();
        body();
      },
      options);
}

// Views the table as a plain array of pointers, so that it can be walked by the same index as
// WsFunctionTableInfo. The slots are only compared with null, not called through this view.
const void* const* WsComponentSlots(const EGWESWinSet* table) {
  return reinterpret_cast<const void* const*>(table);
}

// Follows one component through its whole life: nothing registered, created, looked up, deleted
// and created again. Each step starts from the reference count the one before it left, so a
// look-up added in between needs its own Release.
TEST(WsComponent, CreationRegistersTheFilledTableAndDeletionUnregistersIt) {
  bool done = false;
  KnStopReason r = WsComponentRunRig(
      [&] {
        // Before creation: nothing registered, an all-null table.
        EXPECT_EQ(SysGetInterface(CID_GWESWINSET), nullptr);
        // Needs a table that no creation has touched yet. Deletion leaves the entries filled, as
        // checked further down, so a component created earlier in the same process would fail this
        // unless the table had been cleared.
        for (size_t i = 0; i < 815; ++i) ASSERT_EQ(WsComponentSlots(&vezuWinSetVtbl)[i], nullptr);
        EXPECT_EQ(vezuWinSet.refCount, 0u);

        // The backlight follows the LCD contrast item, in tenths.
        NvSetInt(NV_SI_LCD_CONTRAST, 7);
        // Set to a value other than the NV item's 7, so the 7 read after creation must have been
        // put there by it.
        PanelSetBacklight(0);
        ASSERT_TRUE(WsDispatch(DLL_CREATE, 0, 0, nullptr));
        EXPECT_EQ(PanelGetBacklight(), 7);
        // Looked up by class id, the table comes back (the look-up counts a
        // reference).
        const EGWESWinSet* vt = static_cast<const EGWESWinSet*>(SysGetInterface(CID_GWESWINSET));
        // Stops the test on a mismatch, because the calls below go through this pointer.
        ASSERT_EQ(vt, &vezuWinSetVtbl);
        EXPECT_EQ(vezuWinSet.pVtblEGWESWinSet, &vezuWinSetVtbl);
        // Creation itself holds no reference, so the look-up brings the count from 0 to 1. The
        // next three calls take it to 0, to 1 and to 0 again.
        EXPECT_EQ(vezuWinSet.refCount, 1u);
        EXPECT_EQ(vt->Release(), 0u);
        EXPECT_EQ(vt->AddRef(), 1u);
        EXPECT_EQ(vt->Release(), 0u);
        // The entries hold the flat functions' own addresses, with no wrapper between, so they can
        // be compared directly.
        EXPECT_EQ(vt->Dispatch, &WsDispatch);
        EXPECT_EQ(vt->CreateCallBox, &WsCreateCallBox);
        EXPECT_EQ(vt->GetMainWindow, &WsGetMainWindow);
        // Filled is judged by kFilled alone. An entry of any other kind must be null in the live
        // table, even if the list gives it a function name.
        for (size_t i = 0; i < 815; ++i) {
          const bool filled = WsFunctionTableInfo[i].kind == WsTableEntryKind::kFilled;
          EXPECT_EQ(WsComponentSlots(vt)[i] != nullptr, filled)
              << i << " " << WsFunctionTableInfo[i].entry;
        }
        // An action other than create and delete does nothing.
        EXPECT_FALSE(WsDispatch(DLL_START, 0, 0, nullptr));
        EXPECT_FALSE(WsDispatch(7, 0, 0, nullptr));
        // This look-up answers the component object, where SysGetInterface answers its function
        // table. It also shows that a count of 0 did not unregister the component. The Release
        // after it brings the count back to 0.
        EXPECT_EQ(SysGetInterfaceEx(CID_GWESWINSET), &vezuWinSet);
        EXPECT_EQ(vt->Release(), 0u);

        // Deleted with no reference outstanding; after that a look-up by class id answers null.
        EXPECT_TRUE(WsDispatch(DLL_DELETE, 0, 0, nullptr));
        EXPECT_EQ(SysGetInterface(CID_GWESWINSET), nullptr);
        // The table is left as it was; a new creation registers it again.
        EXPECT_EQ(vezuWinSetVtbl.Dispatch, &WsDispatch);
        // A second creation must work over the table left filled by the first.
        EXPECT_TRUE(WsDispatch(DLL_CREATE, 0, 0, nullptr));
        EXPECT_NE(SysGetInterfaceEx(CID_GWESWINSET), nullptr);
        done = true;
      },
      false);
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// Makes the library's start fail and checks that nothing of the creation's later steps took place:
// no backlight change, no registration and no filled table.
TEST(WsComponent, AFailedLibraryStartRegistersNothing) {
  bool done = false;
  KnStopReason r = WsComponentRunRig(
      [&] {
        // Has to be switched on before the creation, and the body must run without a started
        // library, since otherwise the start that is meant to fail would already be over.
        WmPagedTestSeamFailMutexCreate(TRUE);
        // A marker value: if creation got as far as the backlight, it would be overwritten from
        // NV.
        PanelSetBacklight(3);
        EXPECT_FALSE(WsDispatch(DLL_CREATE, 0, 0, nullptr));
        EXPECT_EQ(PanelGetBacklight(), 3);  // the creation ended before the backlight
        // Switched off as soon as the creation has been tried, so that nothing after it meets the
        // forced failure.
        WmPagedTestSeamFailMutexCreate(FALSE);
        EXPECT_EQ(SysGetInterfaceEx(CID_GWESWINSET), nullptr);
        // A null entry shows that creation ended before the table was filled. Like the all-null
        // check above, it needs a table not filled earlier.
        EXPECT_EQ(vezuWinSetVtbl.Dispatch, nullptr);
        done = true;
      },
      false);
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- The NV start-up rule --------------------------------------------------------------------

constexpr INT32 kWsComponentMark = 7;

// Turns on the debug lines of NV access, keeping the other cases that are set, and then drops what
// has been captured. Call it after the set-up writes and right before the code under test, or the
// set-up's own items are counted as writes.
void WsComponentTraceNv() {
  gSysDebugConfig.diagnoseInfo[MID_NVMGR].debugCases |= (INT32)DBG_NVMGR_ACCESS;
  capture::Reset();
}
// Items written since the trace began, and whether NV was flushed.
std::vector<int> WsComponentNvWrites(bool* pFlushed) {
  std::vector<int> out;
  *pFlushed = false;
  // Writes are recovered from the debug text, so this depends on the exact wording of the NV
  // manager's lines. The ids are kept in the order written, and an item written twice appears
  // twice.
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_NVMGR)) {
    unsigned id = 0;
    // The scan answers 1 only when the prefix matched and a number was read. A line such as
    // "NvSetInt: id(1033)" gives 1033, and a line of another form fails both patterns and is
    // passed over.
    if (std::sscanf(l.message.c_str(), "NvSetInt: id(%u)", &id) == 1 ||
        std::sscanf(l.message.c_str(), "NvSetString: id(%u)", &id) == 1)
      out.push_back((int)id);
    // Compared as a whole, line end included, so other lines that mention a flush do not count.
    if (l.message == "NvFlush\n") *pFlushed = true;
  }
  return out;
}

// One start of the widget profile: what NV holds before it and what must have been written after
// it. In the cases below expectFirst occurs only together with expectProfile, as a changed version
// writes the profile too.
struct WsComponentNvCase {
  // Becomes part of the test's name through the generator at the end, so it may hold only
  // characters that the test library accepts there.
  const char* name;
  INT32 version;       // item 451 before the start
  bool sameLcdType;    // item 1113 equal to the LCD type
  bool expectProfile;  // the profile written
  bool expectFirst;    // skin colour, system colour, version, flush
};

// Carries no state; it only ties the cases to the test.
class WsComponentNv : public ::testing::TestWithParam<WsComponentNvCase> {};

// Plants a recognisable value in each item the rule may write, runs the rule and then tells from
// every item whether it was replaced. The order matters: set-up first, then the trace, then the
// rule, then the reading back.
TEST_P(WsComponentNv, TheStartRuleWritesTheProfileOnlyWhenVersionOrLcdTypeChanged) {
  const WsComponentNvCase c = GetParam();
  bool done = false;
  KnStopReason r = WsComponentRunRig(
      [&] {
        // Read inside the run and used as the base for the stored type, so the case does not
        // depend on which type the rig reports.
        const INT32 lcdType = PhsGetStatus(PS_LCDTYPE);
        NvSetInt(NV_WS_PROFILE_VERSION, c.version);
        // Adding 5 gives a stored type that is sure to differ from the present one, whatever that
        // is.
        NvSetInt(NV_WS_PROFILE_LCD_TYPE, c.sameLcdType ? lcdType : lcdType + 5);
        NvSetInt(NV_SI_SKIN_COLOR, kWsComponentMark);
        // A marker that the profile replaces with another value. One item is enough to tell
        // whether the profile was written.
        NvSetInt(1033, -77);
        // White is the opposite of what a first start sets, so black afterwards is proof of the
        // change.
        CWsLibSetSystemColor(WINDOW_SYSTEM_COLOR_WHITE);
        // Starts after the writes above, which would otherwise appear in the list that has to be
        // empty when nothing changed.
        WsComponentTraceNv();
        // Answers TRUE in all four cases, including the one that writes nothing, so the result
        // does not tell whether a profile was written.
        EXPECT_TRUE(__WsSetResotreResetNV());
        bool flushed = false;
        const std::vector<int> writes = WsComponentNvWrites(&flushed);
        // Only the case without changes pins the writes themselves. Where a profile is expected,
        // the items read back below decide.
        if (!c.expectProfile) {
          EXPECT_TRUE(writes.empty());
        }
        EXPECT_EQ(NvGetInt(1033) != -77, c.expectProfile);
        // The condition groups as (expectProfile or sameLcdType), because the conditional operator
        // binds more loosely. In all four cases it comes out true, so the stored type must equal
        // the present one at the end: either it did from the start or the profile corrected it.
        EXPECT_EQ(NvGetInt(NV_WS_PROFILE_LCD_TYPE),
                  c.expectProfile || c.sameLcdType ? lcdType : lcdType + 5);
        // With version 25 stored, the current version replaces it. In the case where only the LCD
        // type differs, the stored version is already the current one and stays.
        EXPECT_EQ(NvGetInt(NV_WS_PROFILE_VERSION),
                  c.expectFirst ? NV_WINDOWSET_VERSION : c.version);
        // A first start sets 1; in the other cases the planted 7 must survive. A changed LCD type
        // alone therefore leaves the skin colour as it was.
        EXPECT_EQ(NvGetInt(NV_SI_SKIN_COLOR), c.expectFirst ? 1 : kWsComponentMark);
        EXPECT_EQ(CWsLibGetSystemColor(),
                  c.expectFirst ? WINDOW_SYSTEM_COLOR_BLACK : WINDOW_SYSTEM_COLOR_WHITE);
        // Only a changed version flushes. With a changed LCD type alone the profile is written,
        // but no flush is traced.
        EXPECT_EQ(flushed, c.expectFirst);
        done = true;
      },
      true);
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// The first two cases keep the LCD type the same, so the version alone triggers their writes. The
// last two hold the version current and vary only the LCD type, which separates the two
// conditions.
INSTANTIATE_TEST_SUITE_P(
    Starts, WsComponentNv,
    ::testing::Values(WsComponentNvCase{"FirstStart", 0, true, true, true},
                      WsComponentNvCase{"OtherVersion", 25, true, true, true},
                      WsComponentNvCase{"CurrentSameLcd", NV_WINDOWSET_VERSION, true, false, false},
                      WsComponentNvCase{"CurrentOtherLcd", NV_WINDOWSET_VERSION, false, true,
                                        false}),
    [](const ::testing::TestParamInfo<WsComponentNvCase>& info) { return info.param.name; });

// ---- The frame --------------------------------------------------------------------------

HWIN WsComponentNewSimple() {
  // Answers -1 for a failed creation, so callers can test the handle and need not look at the
  // object.
  CWsSimple* p = CWsSimple::Create(hDefaultMain, 0, 0, 100, 80);
  return p != nullptr ? p->GetHandle() : -1;
}

// Runs the three frames over the same windows. The asserting one gives null plus exactly one
// report, while the quiet and look-up ones give null and stay silent.
TEST(WsComponentFrame, ABadHandleAndAWrongKindAreRefusedWithTheirReports) {
  bool done = false;
  KnStopReason r = WsComponentRunRig(
      [&] {
        const HWIN hSimple = WsComponentNewSimple();
        ASSERT_NE(hSimple, -1);
        capture::Reset();
        // The frame reports this text as it was handed over and does not evaluate it. That is why
        // it can speak of an edit field here while the class passed is CWsSimple.
        const char* kText = "pEditFieldWin->GetWindowType() == WINDOW_EDITFIELD";
        // Both reports are announced before the first call that provokes one. The second is the
        // caller's own text, so it must be the same string that is passed to the macro.
        capture::ExpectReports(ASSERTION_REQUIRE, "WmIsWindowValid(hWin)");
        capture::ExpectReports(ASSERTION_REQUIRE, kText);
        // A live window of the right kind passes without a report.
        EXPECT_NE(WS_FRAME_ASSERT(CWsSimple, hSimple, WINDOW_SIMPLE, "unused"), nullptr);
        EXPECT_TRUE(capture::Reports().empty());
        // A dead handle and a handle out of range.
        for (HWIN bad : {(HWIN)-1, (HWIN)998, (HWIN)5000}) {
          // Reset on each pass so that the count of one belongs to this handle alone.
          capture::Reset();
          EXPECT_EQ(WS_FRAME_ASSERT(CWsSimple, bad, WINDOW_SIMPLE, kText), nullptr);
          const std::vector<capture::Report> reports = capture::Reports();
          // Guards the indexing below. It also shows that a dead handle ends the check early: no
          // second report about the window's kind follows.
          ASSERT_EQ(reports.size(), 1u) << bad;
          EXPECT_EQ(reports[0].kind, ASSERTION_REQUIRE);
          EXPECT_EQ(reports[0].expression, "WmIsWindowValid(hWin)");
          // The message carries the handle as a signed number, so the first pass expects "hWin =
          // -1" and the second "hWin = 998", each with a line end.
          EXPECT_EQ(reports[0].message, "hWin = " + std::to_string(bad) + "\n");
          // The report names the file where the macro is used and not the frame's header, so a
          // failure points at the calling function.
          EXPECT_NE(reports[0].file.find("WsComponentTest.cpp"), std::string::npos);
        }
        // A window of another kind.
        capture::Reset();
        // The handle is live and the class fits; only the kind asked for is wrong, so this reaches
        // the second check.
        EXPECT_EQ(WS_FRAME_ASSERT(CWsSimple, hSimple, WINDOW_EDITFIELD, kText), nullptr);
        std::vector<capture::Report> reports = capture::Reports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].kind, ASSERTION_REQUIRE);
        EXPECT_EQ(reports[0].expression, kText);
        // The type in the message is the one the window has, not the one asked for.
        EXPECT_EQ(reports[0].message, "handle = " + std::to_string(hSimple) +
                                          " \t type = " + std::to_string(WINDOW_SIMPLE) + "\n");
        // The quiet and the look-up frames refuse both without a report.
        capture::Reset();
        // These frames take no kind or text: the class in the template argument decides. A live
        // simple window is therefore refused when it is asked for as a CWsMain and returned when
        // asked for as a CWsSimple.
        EXPECT_EQ(WsFrameQuietWindow<CWsSimple>(-1), nullptr);
        EXPECT_EQ(WsFrameQuietWindow<CWsMain>(hSimple), nullptr);
        EXPECT_EQ(WsFrameQuietWindow<CWsSimple>(hSimple)->GetHandle(), hSimple);
        EXPECT_EQ(WsFrameLookupWindow<CWsSimple>(-1), nullptr);
        EXPECT_EQ(WsFrameLookupWindow<CWsMain>(hSimple), nullptr);
        EXPECT_EQ(WsFrameLookupWindow<CWsSimple>(hSimple)->GetHandle(), hSimple);
        EXPECT_TRUE(capture::Reports().empty());
        WmManagerDestroyWindow(Mgr(), hSimple, TRUE, FALSE);
        done = true;
      },
      true);
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Event maps ------------------------------------------------------------------------

BOOL WsComponentCallbackA(WmState*, WmEvent*) { return TRUE; }
// The event-map test compares only the addresses of this function and the one above. Their
// different answers keep the bodies distinct, since a linker may merge functions with identical
// code into one address.
BOOL WsComponentCallbackB(WmState*, WmEvent*) { return FALSE; }

// Keeps the order of the vector, so comparing the result checks the sequence of the adaptors as
// well as their kinds.
std::vector<ENUM_ListenerType> WsComponentKinds(const VEZU::TListenerVector& v) {
  std::vector<ENUM_ListenerType> out;
  for (VEZU::CWmListener* l : v) out.push_back(l->GetType());
  return out;
}
// Needed because no window took these listeners over, which leaves the test as their owner.
// Clearing the vector afterwards drops the dead pointers before the same vector is filled from the
// next map.
void WsComponentFree(VEZU::TListenerVector* v) {
  for (VEZU::CWmListener* l : *v) delete l;
  v->clear();
}

// Converts four maps into the same vector and empties it after each one that adds listeners, so
// every expectation starts from an empty vector.
TEST(WsComponentEventMap, AMapBecomesOneAdaptorPerListenerKindInKindOrder) {
  bool done = false;
  KnStopReason r = WsComponentRunRig(
      [&] {
        VEZU::TListenerVector v;
        // The smallest valid map: just the closing entry 0xFFFF, which every map must have,
        // because the conversion is given no length.
        WmEventMapEntry endOnly[] = {{0xFFFF, 0, nullptr}};
        // A missing map or a missing vector is refused with FALSE. A map without entries is not an
        // error: it answers TRUE and adds nothing.
        EXPECT_FALSE(WsWinSetMakeEventMapToEventLisnter(nullptr, &v));
        EXPECT_FALSE(WsWinSetMakeEventMapToEventLisnter(endOnly, nullptr));
        EXPECT_TRUE(WsWinSetMakeEventMapToEventLisnter(endOnly, &v));
        EXPECT_TRUE(v.empty());

        // Key events only: one key adaptor holding the later callback.
        WmEventMapEntry keys[] = {{EV_KEY_PRESSED, EV_KEY_PRESSED, WsComponentCallbackA},
                                  {EV_KEY_PRESSED, EV_KEY_PRESSED, WsComponentCallbackB},
                                  {0xFFFF, 0, nullptr}};
        EXPECT_TRUE(WsWinSetMakeEventMapToEventLisnter(keys, &v));
        // Two entries of one kind share one adaptor. The test stops here if that fails, because
        // the next check indexes the first element.
        ASSERT_EQ(WsComponentKinds(v), (std::vector<ENUM_ListenerType>{LISTENER_TYPE_KEY}));
        // The adaptor is asked by callback number, so the event is converted first. Both entries
        // name the same event, and the second replaces the first: callback B is found, not A.
        EXPECT_EQ(v[0]->FindEventHandler(Mgr()->ConvertEventToCallback(EV_KEY_PRESSED)),
                  &WsComponentCallbackB);
        WsComponentFree(&v);

        // Touch, window and key events (a null callback still makes its
        // adaptor): window, key, touch.
        WmEventMapEntry mixed[] = {{EV_TOUCH_PRESSED, EV_TOUCH_PRESSED, nullptr},
                                   {EV_CREATE, EV_CREATE, WsComponentCallbackA},
                                   {EV_KEY_PRESSED, EV_KEY_PRESSED, WsComponentCallbackA},
                                   {0xFFFF, 0, nullptr}};
        // The map lists touch, window, key, but the result is window, key, touch, so the order
        // comes from the kinds and not from the entries.
        EXPECT_TRUE(WsWinSetMakeEventMapToEventLisnter(mixed, &v));
        EXPECT_EQ(WsComponentKinds(v),
                  (std::vector<ENUM_ListenerType>{LISTENER_TYPE_WINDOW, LISTENER_TYPE_KEY,
                                                  LISTENER_TYPE_TOUCH}));
        // Makes sure that all three exist before they are indexed.
        ASSERT_EQ(v.size(), 3u);
        // The touch entry had a null callback: its adaptor is made but holds nothing, whereas the
        // window adaptor at index 0 holds callback A.
        EXPECT_TRUE(v[2]->AreYouEmpty());
        EXPECT_FALSE(v[0]->AreYouEmpty());
        WsComponentFree(&v);
        done = true;
      },
      true);
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Functions of absent widgets ------------------------------------------------------------

// Calls f with every argument zero (null, FALSE, 0) and gives its answer
// as a number.
template <class R, class... A>
std::function<long long()> WsComponentStubAnswer(R (*f)(A...)) {
  // Captures the function pointer by value, so the result can be stored in a table and called
  // later. Each parameter type is value-initialized in place. It suits only functions that return
  // something, because the answer is kept in a variable.
  return [f]() -> long long {
    const R r = f(A{}...);
    // Pointers are converted through an integer of pointer size, so that a null answer becomes 0
    // and fits the same column as the numbers. Enumerations and BOOL take the other branch and
    // give their plain value.
    if constexpr (std::is_pointer_v<R>)
      return (long long)reinterpret_cast<std::intptr_t>(r);
    else
      return (long long)r;
  };
}

// One function with its expected constant. Wrapping the call lets functions of quite different
// signatures share one table.
struct WsComponentStubRow {
  const char* name;
  std::function<long long()> call;
  // Signed, so that a refused creation can be written as -1 beside the plain zeros.
  long long expected;
};

// Runs without the rig, as these functions answer with no library started. The constants do not
// follow from the names: WsGetCallBoxItemCount gives -1 but WsGetListItemCount gives 0, and
// WsGetCallBoxCallState and WsSetEditVirtualKeypadInitCallback give 1. A new row needs its value
// looked up, not guessed from its neighbours.
TEST(WsComponentStubs, EveryFunctionOfAnAbsentWidgetAnswersItsConstant) {
  const std::vector<WsComponentStubRow> rows = {
      {"WsSetMessageBoxBgImageFlag", WsComponentStubAnswer(WsSetMessageBoxBgImageFlag), 0},
      {"__WsRestoreMessageBoxFocus", WsComponentStubAnswer(__WsRestoreMessageBoxFocus), 0},
      {"WsSetPopupBgImageFlag", WsComponentStubAnswer(WsSetPopupBgImageFlag), 0},
      {"__WsGetPopupBackGroundImage", WsComponentStubAnswer(__WsGetPopupBackGroundImage), 0},
      {"__WsSetPopupBackGroundImage", WsComponentStubAnswer(__WsSetPopupBackGroundImage), 0},
      {"WsSetTitleBgColor", WsComponentStubAnswer(WsSetTitleBgColor), 0},
      {"WsSetBodyBgColor", WsComponentStubAnswer(WsSetBodyBgColor), 0},
      {"WsSetPopupBgImageRedraw", WsComponentStubAnswer(WsSetPopupBgImageRedraw), 0},
      {"WsCreateCallBox", WsComponentStubAnswer(WsCreateCallBox), -1},
      {"WsCreateCallBoxForm", WsComponentStubAnswer(WsCreateCallBoxForm), -1},
      {"WsAddCallBoxTextItem", WsComponentStubAnswer(WsAddCallBoxTextItem), 0},
      {"WsInsertCallBoxTextItem", WsComponentStubAnswer(WsInsertCallBoxTextItem), 0},
      {"WsDeleteAllCallBoxItems", WsComponentStubAnswer(WsDeleteAllCallBoxItems), 0},
      {"WsDeleteCallBoxItem", WsComponentStubAnswer(WsDeleteCallBoxItem), 0},
      {"WsGetCallBoxItemCount", WsComponentStubAnswer(WsGetCallBoxItemCount), -1},
      {"WsSetCallBoxTextItem", WsComponentStubAnswer(WsSetCallBoxTextItem), 0},
      {"WsGetCallBoxTextItem", WsComponentStubAnswer(WsGetCallBoxTextItem), 0},
      {"WsSetCallBoxTimeTitle", WsComponentStubAnswer(WsSetCallBoxTimeTitle), 0},
      {"WsGetCallBoxTimeTitle", WsComponentStubAnswer(WsGetCallBoxTimeTitle), 0},
      {"WsSetCallBoxMiddleMargin", WsComponentStubAnswer(WsSetCallBoxMiddleMargin), 0},
      {"WsGetCallBoxMiddleMargin", WsComponentStubAnswer(WsGetCallBoxMiddleMargin), -1},
      {"WsSetCallBoxCallState", WsComponentStubAnswer(WsSetCallBoxCallState), 0},
      {"WsGetCallBoxCallState", WsComponentStubAnswer(WsGetCallBoxCallState), 1},
      {"WsSetCallBoxStyle", WsComponentStubAnswer(WsSetCallBoxStyle), 0},
      {"WsGetCallBoxStyle", WsComponentStubAnswer(WsGetCallBoxStyle), -1},
      {"WsSetCallBoxEditArea", WsComponentStubAnswer(WsSetCallBoxEditArea), 0},
      {"WsGetCallBoxEditArea", WsComponentStubAnswer(WsGetCallBoxEditArea), -1},
      {"WsSetCallBoxEditAreaTitle", WsComponentStubAnswer(WsSetCallBoxEditAreaTitle), 0},
      {"WsGetCallBoxEditAreaTitle", WsComponentStubAnswer(WsGetCallBoxEditAreaTitle), 0},
      {"WsSetCallBoxEditAreaText", WsComponentStubAnswer(WsSetCallBoxEditAreaText), 0},
      {"WsGetCallBoxEditAreaText", WsComponentStubAnswer(WsGetCallBoxEditAreaText), 0},
      {"WsSetCallBoxCheck", WsComponentStubAnswer(WsSetCallBoxCheck), 0},
      {"WsGetCallBoxCheck", WsComponentStubAnswer(WsGetCallBoxCheck), 0},
      {"WsSelectCallBoxItem", WsComponentStubAnswer(WsSelectCallBoxItem), 0},
      {"WsGetSelectedCallBoxItemIndex", WsComponentStubAnswer(WsGetSelectedCallBoxItemIndex), 0},
      {"WsSetCallBoxUUSCount", WsComponentStubAnswer(WsSetCallBoxUUSCount), 0},
      {"WsGetCallBoxUUSCount", WsComponentStubAnswer(WsGetCallBoxUUSCount), 0},
      {"WsSetCallBoxUUSIconStyle", WsComponentStubAnswer(WsSetCallBoxUUSIconStyle), 0},
      {"WsGetCallBoxUUSIconStyle", WsComponentStubAnswer(WsGetCallBoxUUSIconStyle), -1},
      {"WsDrawCallBoxTimeTitle", WsComponentStubAnswer(WsDrawCallBoxTimeTitle), 0},
      {"WsDrawCallBoxClippedTimeTitle", WsComponentStubAnswer(WsDrawCallBoxClippedTimeTitle), 0},
      {"WsShowCallBoxItemStyle", WsComponentStubAnswer(WsShowCallBoxItemStyle), 0},
      {"WsSetCallBoxBitmap", WsComponentStubAnswer(WsSetCallBoxBitmap), 0},
      {"WsGetCallBoxBitmap", WsComponentStubAnswer(WsGetCallBoxBitmap), 0},
      {"WsEnableCallBoxTimeTitleSlide", WsComponentStubAnswer(WsEnableCallBoxTimeTitleSlide), 0},
      {"WsSetCallBoxItemID", WsComponentStubAnswer(WsSetCallBoxItemID), 0},
      {"WsGetCallBoxItemID", WsComponentStubAnswer(WsGetCallBoxItemID), 0},
      {"WsDrawCallBoxTimeBitmap", WsComponentStubAnswer(WsDrawCallBoxTimeBitmap), 0},
      {"WsSetCallBoxOtherOneInfo", WsComponentStubAnswer(WsSetCallBoxOtherOneInfo), 0},
      {"WsSetCallboxZa5Number", WsComponentStubAnswer(WsSetCallboxZa5Number), 0},
      {"WsIsCallboxListexRadioFocused", WsComponentStubAnswer(WsIsCallboxListexRadioFocused), 0},
      {"WsCreateSList", WsComponentStubAnswer(WsCreateSList), -1},
      {"WsCreateSListForm", WsComponentStubAnswer(WsCreateSListForm), -1},
      {"WsCreateMList", WsComponentStubAnswer(WsCreateMList), -1},
      {"WsCreateMListForm", WsComponentStubAnswer(WsCreateMListForm), -1},
      {"WsAddSListTextItem", WsComponentStubAnswer(WsAddSListTextItem), 0},
      {"WsInsertSListTextItem", WsComponentStubAnswer(WsInsertSListTextItem), 0},
      {"WsSetSListTextItem", WsComponentStubAnswer(WsSetSListTextItem), 0},
      {"WsAddSListItem", WsComponentStubAnswer(WsAddSListItem), 0},
      {"WsInsertSListItem", WsComponentStubAnswer(WsInsertSListItem), 0},
      {"WsSetSListItem", WsComponentStubAnswer(WsSetSListItem), 0},
      {"WsSetSListItemSwitch", WsComponentStubAnswer(WsSetSListItemSwitch), 0},
      {"WsGetSListItemSwitch", WsComponentStubAnswer(WsGetSListItemSwitch), 0},
      {"WsSetZListItem", WsComponentStubAnswer(WsSetZListItem), 0},
      {"WsDeleteListItem", WsComponentStubAnswer(WsDeleteListItem), 0},
      {"WsDeleteAllListItems", WsComponentStubAnswer(WsDeleteAllListItems), 0},
      {"WsSelectListItemIndex", WsComponentStubAnswer(WsSelectListItemIndex), 0},
      {"WsSelectListTopItemIndex", WsComponentStubAnswer(WsSelectListTopItemIndex), 0},
      {"WsGetSelectedListItemIndex", WsComponentStubAnswer(WsGetSelectedListItemIndex), 0},
      {"WsSetListStartPos", WsComponentStubAnswer(WsSetListStartPos), 0},
      {"WsGetListItemCount", WsComponentStubAnswer(WsGetListItemCount), 0},
      {"WsGetListItemCountInListRect", WsComponentStubAnswer(WsGetListItemCountInListRect), 0},
      {"WsGetListStartPos", WsComponentStubAnswer(WsGetListStartPos), 0},
      {"WsGetSListTextItem", WsComponentStubAnswer(WsGetSListTextItem), 0},
      {"WsGetSListItem", WsComponentStubAnswer(WsGetSListItem), 0},
      {"WsGetListShownItemRange", WsComponentStubAnswer(WsGetListShownItemRange), 0},
      {"WsCheckListItem", WsComponentStubAnswer(WsCheckListItem), 0},
      {"WsGetListChecked", WsComponentStubAnswer(WsGetListChecked), 0},
      {"WsSetListItemRadio", WsComponentStubAnswer(WsSetListItemRadio), 0},
      {"WsGetRadioSetListItemIndex", WsComponentStubAnswer(WsGetRadioSetListItemIndex), 0},
      {"WsEnableListItem", WsComponentStubAnswer(WsEnableListItem), 0},
      {"WsIsListItemEnabled", WsComponentStubAnswer(WsIsListItemEnabled), 0},
      {"WsSetListFocusDisabledItem", WsComponentStubAnswer(WsSetListFocusDisabledItem), 0},
      {"WsIsListFocusDisabledItem", WsComponentStubAnswer(WsIsListFocusDisabledItem), 0},
      {"WsGetListItemRectInfo", WsComponentStubAnswer(WsGetListItemRectInfo), 0},
      {"WsGetListHeightByItemCount", WsComponentStubAnswer(WsGetListHeightByItemCount), 0},
      {"WsGetListStyle", WsComponentStubAnswer(WsGetListStyle), 0},
      {"WsSetListItemHeight", WsComponentStubAnswer(WsSetListItemHeight), 0},
      {"WsAddMListItem", WsComponentStubAnswer(WsAddMListItem), 0},
      {"WsInsertMListItem", WsComponentStubAnswer(WsInsertMListItem), 0},
      {"WsSetMListItem", WsComponentStubAnswer(WsSetMListItem), 0},
      {"WsGetMListTextItem", WsComponentStubAnswer(WsGetMListTextItem), 0},
      {"WsGetMListBitmapItem", WsComponentStubAnswer(WsGetMListBitmapItem), 0},
      {"WsSetMListItemPosition", WsComponentStubAnswer(WsSetMListItemPosition), 0},
      {"WsSetMListColumnFont", WsComponentStubAnswer(WsSetMListColumnFont), 0},
      {"WsSetMListColumnColor", WsComponentStubAnswer(WsSetMListColumnColor), 0},
      {"WsSetListIndexCountAll", WsComponentStubAnswer(WsSetListIndexCountAll), 0},
      {"WsSetListBlankText", WsComponentStubAnswer(WsSetListBlankText), 0},
      {"WsSetListItemSlide", WsComponentStubAnswer(WsSetListItemSlide), 0},
      {"WsSetMListTextItem", WsComponentStubAnswer(WsSetMListTextItem), 0},
      {"WsSetMListBitmapItem", WsComponentStubAnswer(WsSetMListBitmapItem), 0},
      {"WsSetSListMainItem", WsComponentStubAnswer(WsSetSListMainItem), 0},
      {"WsIsSListMainItem", WsComponentStubAnswer(WsIsSListMainItem), 0},
      {"WsSetSListStrikethrough", WsComponentStubAnswer(WsSetSListStrikethrough), 0},
      {"WsSetMListStrikethrough", WsComponentStubAnswer(WsSetMListStrikethrough), 0},
      {"WsSwapSListItem", WsComponentStubAnswer(WsSwapSListItem), 0},
      {"WsSwapMListItem", WsComponentStubAnswer(WsSwapMListItem), 0},
      {"WsEnableListFocus", WsComponentStubAnswer(WsEnableListFocus), 0},
      {"WsIsListFocusEnabled", WsComponentStubAnswer(WsIsListFocusEnabled), 0},
      {"WsSetSListCheckBoxVisibleState", WsComponentStubAnswer(WsSetSListCheckBoxVisibleState), 0},
      {"WsSetMListCheckBoxVisibleState", WsComponentStubAnswer(WsSetMListCheckBoxVisibleState), 0},
      {"WsSetListDiffBgItem", WsComponentStubAnswer(WsSetListDiffBgItem), 0},
      {"WsIsListItemCheckBoxVisible", WsComponentStubAnswer(WsIsListItemCheckBoxVisible), 0},
      {"WsSetListZoomSlideState", WsComponentStubAnswer(WsSetListZoomSlideState), 0},
      {"__WsListSetWindowItem", WsComponentStubAnswer(__WsListSetWindowItem), 0},
      {"__WsListGetWindowItem", WsComponentStubAnswer(__WsListGetWindowItem), 0},
      {"__WsListGetListItemRect", WsComponentStubAnswer(__WsListGetListItemRect), 0},
      {"__WsListSetDefaultItem", WsComponentStubAnswer(__WsListSetDefaultItem), 0},
      {"__WsListGetDefaultItem", WsComponentStubAnswer(__WsListGetDefaultItem), 0},
      {"__WsListDrawSelectedItem", WsComponentStubAnswer(__WsListDrawSelectedItem), 0},
      {"WsSetMListFirstItemBorder", WsComponentStubAnswer(WsSetMListFirstItemBorder), 0},
      {"WsSetMListColumnWidth", WsComponentStubAnswer(WsSetMListColumnWidth), 0},
      {"WsSetMListItemForm", WsComponentStubAnswer(WsSetMListItemForm), 0},
      {"WsCreateSpinList", WsComponentStubAnswer(WsCreateSpinList), -1},
      {"WsCreateSpinListForm", WsComponentStubAnswer(WsCreateSpinListForm), -1},
      {"WsAddSpinListListItem", WsComponentStubAnswer(WsAddSpinListListItem), 0},
      {"WsAddSpinListSpinItem", WsComponentStubAnswer(WsAddSpinListSpinItem), 0},
      {"WsDeleteAllSpinListItems", WsComponentStubAnswer(WsDeleteAllSpinListItems), 0},
      {"WsSelectSpinListListItem", WsComponentStubAnswer(WsSelectSpinListListItem), 0},
      {"WsSelectSpinListTopListItem", WsComponentStubAnswer(WsSelectSpinListTopListItem), 0},
      {"WsSelectSpinListSpinItem", WsComponentStubAnswer(WsSelectSpinListSpinItem), 0},
      {"WsGetSpinListListItem", WsComponentStubAnswer(WsGetSpinListListItem), 0},
      {"WsGetSpinListSpinItem", WsComponentStubAnswer(WsGetSpinListSpinItem), 0},
      {"WsGetSpinListSelectedSpinItem", WsComponentStubAnswer(WsGetSpinListSelectedSpinItem), 0},
      {"WsGetSpinListSelectedSpinItemIndex",
       WsComponentStubAnswer(WsGetSpinListSelectedSpinItemIndex), 0},
      {"WsGetSelectedSpinListItemIndexes", WsComponentStubAnswer(WsGetSelectedSpinListItemIndexes),
       0},
      {"WsGetSpinListItemCount", WsComponentStubAnswer(WsGetSpinListItemCount), 0},
      {"WsGetSpinListSpinItemCount", WsComponentStubAnswer(WsGetSpinListSpinItemCount), 0},
      {"WsGetSpinListSpinFillColorItem", WsComponentStubAnswer(WsGetSpinListSpinFillColorItem), 0},
      {"WsGetSpinListSpinTextColorItem", WsComponentStubAnswer(WsGetSpinListSpinTextColorItem), 0},
      {"WsSetSpinListListItem", WsComponentStubAnswer(WsSetSpinListListItem), 0},
      {"WsSetSpinListSpinItem", WsComponentStubAnswer(WsSetSpinListSpinItem), 0},
      {"WsSetSpinListSpinFillColorItem", WsComponentStubAnswer(WsSetSpinListSpinFillColorItem), 0},
      {"WsSetSpinListSpinTextColorItem", WsComponentStubAnswer(WsSetSpinListSpinTextColorItem), 0},
      {"WsGetSpinListCheck", WsComponentStubAnswer(WsGetSpinListCheck), 0},
      {"WsSetSpinListCheck", WsComponentStubAnswer(WsSetSpinListCheck), 0},
      {"WsEnableSpinListItem", WsComponentStubAnswer(WsEnableSpinListItem), 0},
      {"WsIsSpinListItemEnabled", WsComponentStubAnswer(WsIsSpinListItemEnabled), 0},
      {"WsSetEditVirtualKeypadInitCallback",
       WsComponentStubAnswer(WsSetEditVirtualKeypadInitCallback), 1},
  };
  // Notices a row dropped by accident, which the loop alone would pass over. It has to be raised
  // along with each row added.
  EXPECT_EQ(rows.size(), 149u);
  for (const WsComponentStubRow& row : rows) EXPECT_EQ(row.call(), row.expected) << row.name;
  // Arguments change nothing: a real window handle gets the same answers.
  EXPECT_EQ(WsGetCallBoxCallState(5), CALLBOX_STATE_ACTIVE);
  // A creation with plausible size and position is refused just like the one with all zeros.
  EXPECT_EQ(WsCreateSList(1, 0, 0, 10, 10, 0, nullptr), -1);
}

// ---- Flat functions through the table -----------------------------------------------------

TEST(WsComponent, FlatFunctionsAnswerThroughTheRegisteredTable) {
  // Covers what the comparison of pointers cannot: calls made through the registered table, on
  // real windows, give the results of the flat functions.
  bool done = false;
  KnStopReason r = WsComponentRunRig(
      [&] {
        // Must come before the windows are made, because this run leaves the library for the
        // creation to start.
        ASSERT_TRUE(WsDispatch(DLL_CREATE, 0, 0, nullptr));
        const EGWESWinSet* vt = static_cast<const EGWESWinSet*>(SysGetInterface(CID_GWESWINSET));
        ASSERT_NE(vt, nullptr);
        CWsMain* pMain = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
        ASSERT_NE(pMain, nullptr);
        const HWIN hMain = pMain->GetHandle();
        CWsSimple* pChild = CWsSimple::Create(hMain, 0, 40, 100, 80);
        ASSERT_NE(pChild, nullptr);
        // Given a child, the function answers the main window that holds it; given a bad handle,
        // it answers -1.
        EXPECT_EQ(vt->GetMainWindow(pChild->GetHandle()), hMain);
        EXPECT_EQ(vt->GetMainWindow(-1), -1);
        // Compared with a direct call and not with a fixed value, so it holds whether or not this
        // style brings a soft key. The child just below, being no main window, must give FALSE.
        EXPECT_EQ(vt->HasMainSoftKey(hMain), WsHasMainSoftKey(hMain));
        EXPECT_FALSE(vt->HasMainSoftKey(pChild->GetHandle()));
        EXPECT_TRUE(vt->SetSystemColor(WINDOW_SYSTEM_COLOR_WHITE));
        // Set through the table and read back by the direct function, which shows that both work
        // on the same colour.
        EXPECT_EQ(WsGetSystemColor(), WINDOW_SYSTEM_COLOR_WHITE);
        EXPECT_TRUE(vt->SetScreenEffect());
        // A live parent does not change the absent call box's answers: creation still gives -1,
        // and the state is still the active one.
        EXPECT_EQ(vt->CreateCallBox(hMain, 0, 0, nullptr), -1);
        EXPECT_EQ(vt->GetCallBoxCallState(hMain), CALLBOX_STATE_ACTIVE);
        // Returns the reference taken by the look-up above; 0 shows that the calls in between took
        // none.
        EXPECT_EQ(vt->Release(), 0u);
        WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
        done = true;
      },
      false);
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

}  // namespace
