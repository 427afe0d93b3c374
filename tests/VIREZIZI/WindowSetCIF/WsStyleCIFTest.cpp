// Tests of the style-set, system-bitmap and effect flat functions: the C
// records read as the objects they are, the null-pointer refusals of every
// set and item function, the item defaults and range checks, the current
// set's fallback to the prime set, the per-window sets that are not kept;
// the system bitmaps (loaded, freed, and a missing picture freeing its whole
// group and naming its global); the effect handles and their elements with
// their log lines, the
// overscroll forwarders, and the icon effects with a handle (their checks,
// context, timer, settings and table limit).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "CWsMain.h"
#include "FileMgr.h"
#include "NvMgr.h"
#include "Rsrc/WsRsrcSystemBitmapCIF.h"
#include "RsrcMgr.h"
#include "StyleSet/WsStyleSetCIF.h"
#include "StyleSet/WsStyleSetItemCIF.h"
#include "StyleSet/WsStyleSetManagerCIF.h"
#include "WmGrpInterfaceCIF.h"
#include "WsCifTestSupport.h"
#include "WsEffectCIF.h"
#include "WsTestRig.h"
#include "WsVgEffectCIF.h"
#include "WsVgEffectDacpCIF.h"
#include "WsVgEffectZa5CIF.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// The body must return void, because a failed ASSERT leaves it with a plain return. The answer is
// the rig's stop reason, which the tests compare with KN_STOP_IDLE.
KnStopReason StyleCifRun(const std::function<void()>& body) {
  return RunWidgetRig([&] {
    // The prime style set and main windows stay behind.
    harness::ExpectHeapBlocksLeft();
    // The heap allowance is stated before the body runs, so it still holds when a failed ASSERT
    // ends the body early.
    body();
  });
}

// The log lines of the icon effects (MID_VGE) that hold `text`.
std::vector<std::string> StyleCifVgLines(const std::string& text) {
  // The match is by substring and the result keeps the log's order. A text that ends in its
  // bracketed handle and line break stays exact: "destroyed. [1]\n" does not match a line for
  // handle 11.
  std::vector<std::string> out;
  for (const capture::DebugLine& l : capture::DebugLines())
    if (l.module == MID_VGE && l.message.find(text) != std::string::npos) out.push_back(l.message);
  return out;
}

// One row of a refusal table: the call to make and its source text, which is printed when the
// check on that row fails.
struct StyleCifRow {
  const char* call;
  // One wide integer type for every row, so functions that answer BOOL, a number or a pointer can
  // share a table and one comparison with 0.
  std::function<long long()> fn;
};
// Builds a row from a call written once: #call keeps its text and the lambda puts the call off
// until fn runs. The lambda captures by reference, so the locals named in the call must outlive
// the table. Commas inside the call's own parentheses do not split the macro argument.
#define STYLECIF_ROW(call)                     \
  StyleCifRow {                                \
    #call, [&]() { return WsCifNumber(call); } \
  }

// ---- Items -----------------------------------------------------------------------------------

TEST(StyleCif, ItemsStartAtTheirDefaultsAndCheckTheirRanges) {
  // Set by the last statement of the body. A failed ASSERT returns from the lambda only and the
  // test function goes on, so this flag tells a body that ran to its end from one that was cut
  // short.
  bool done = false;
  KnStopReason r = StyleCifRun([&] {
    WsStyleItem item;
    // Fills the record with a pattern that is no default, so a field the initialiser skipped would
    // show: an untouched 32-bit field would read 0x5A5A5A5A instead of 0.
    std::memset(&item, 0x5A, sizeof item);
    EXPECT_TRUE(WsInitializeStyleItem(&item));
    EXPECT_EQ(item.color, 0xFFFFFFu);
    EXPECT_EQ(item.brightness, 0);
    EXPECT_EQ(item.opacity, 100);
    EXPECT_EQ(item.textStyle, 0);
    EXPECT_EQ(item.outlineRGB, 0u);
    EXPECT_EQ(item.intData, 0);

    // Field by field, read back from the record itself.
    EXPECT_TRUE(WsSetStyleItemColor(&item, 0x123456));
    EXPECT_TRUE(WsSetStyleItemBrightness(&item, -40));
    EXPECT_TRUE(WsSetStyleItemOpacity(&item, 50));
    EXPECT_TRUE(WsSetStyleItemTextStyle(&item, WS_TEXT_STYLE_BOLD));
    EXPECT_TRUE(WsSetStyleItemOutlineRGB(&item, 0xABCDEF));
    EXPECT_TRUE(WsSetStyleItemIntData(&item, 9));
    EXPECT_EQ(item.color, 0x123456u);
    EXPECT_EQ(item.brightness, -40);
    EXPECT_EQ(item.outlineRGB, 0xABCDEFu);
    EXPECT_EQ(WsGetStyleItemOpacity(&item), 50);
    EXPECT_EQ(WsGetStyleItemTextStyle(&item), WS_TEXT_STYLE_BOLD);
    EXPECT_EQ(WsGetStyleItemIntData(&item), 9);
    // With 100 as the second argument the item's own opacity of 50 comes back unchanged.
    EXPECT_EQ(WsGetStyleItemPercentOpacity(&item, 100), 50);
    // The item functions are compared with the free functions given the same colour and
    // brightness, so no shade is written into the test. Only two points are fixed, further down:
    // brightness 0 leaves 0x123456 as it is and -100 gives black.
    EXPECT_EQ(WsGetStyleItemColorWithBrightness(&item), WsGetRGB32ByBrightness(0x123456, -40));
    EXPECT_EQ(WsGetStyleItemDerivativeColor(&item, WS_COLOR_DERIVATION_NONE, 0),
              WsGetDerivativeColor(0x123456, -40, WS_COLOR_DERIVATION_NONE, 0));
    EXPECT_EQ(WsGetRGB32ByBrightness(0x123456, 0), 0x123456u);
    EXPECT_EQ(WsGetRGB32ByBrightness(0x123456, -100), 0u);

    // Out of range: refused, reported, nothing changed.
    capture::ExpectReports(ASSERTION_REQUIRE);
    // Clears what was captured so far, so the check for reports below can be met only by the
    // refused calls.
    capture::Reset();
    // A copy of the last good state (colour 0x123456, brightness -40, opacity 50), against which
    // all three refusals are compared at once.
    const WsStyleItem before = item;
    EXPECT_FALSE(WsSetStyleItemBrightness(&item, 101));
    EXPECT_FALSE(WsSetStyleItemOpacity(&item, -1));
    // Only the opacity of 101 is out of range here. The colour 0x111111 comes before it in the
    // argument list and must not be stored either, so the values have to be checked before the
    // first one is written.
    EXPECT_FALSE(WsSetStyleItem(&item, 0x111111, 0, 101, 0, 0, 0));
    EXPECT_EQ(std::memcmp(&before, &item, sizeof item), 0);
    EXPECT_FALSE(capture::Reports().empty());
    // Brightness, opacity, text style and int data get four different numbers (10, 20, 2, 3), and
    // the two colours differ as well, so values stored in each other's fields can be told apart.
    EXPECT_TRUE(WsSetStyleItem(&item, 0x111111, 10, 20, 2, 0x222222, 3));
    EXPECT_EQ(WsGetStyleItemColor(&item), 0x111111u);
    EXPECT_EQ(WsGetStyleItemBrightness(&item), 10);
    EXPECT_EQ(WsGetStyleItemOutlineRGB(&item), 0x222222);

    // A null item: FALSE or 0, nothing else.
    capture::Reset();
    const std::vector<StyleCifRow> rows = {
        STYLECIF_ROW(WsInitializeStyleItem(nullptr)),
        STYLECIF_ROW(WsSetStyleItem(nullptr, 1, 0, 100, 0, 0, 0)),
        STYLECIF_ROW(WsSetStyleItemColor(nullptr, 1)),
        STYLECIF_ROW(WsSetStyleItemBrightness(nullptr, 1)),
        STYLECIF_ROW(WsSetStyleItemOpacity(nullptr, 1)),
        STYLECIF_ROW(WsSetStyleItemTextStyle(nullptr, 1)),
        STYLECIF_ROW(WsSetStyleItemOutlineRGB(nullptr, 1)),
        STYLECIF_ROW(WsSetStyleItemIntData(nullptr, 1)),
        STYLECIF_ROW(WsGetStyleItemColor(nullptr)),
        STYLECIF_ROW(WsGetStyleItemBrightness(nullptr)),
        STYLECIF_ROW(WsGetStyleItemOpacity(nullptr)),
        STYLECIF_ROW(WsGetStyleItemTextStyle(nullptr)),
        STYLECIF_ROW(WsGetStyleItemOutlineRGB(nullptr)),
        STYLECIF_ROW(WsGetStyleItemIntData(nullptr)),
        STYLECIF_ROW(WsGetStyleItemColorWithBrightness(nullptr)),
        STYLECIF_ROW(WsGetStyleItemDerivativeColor(nullptr, WS_COLOR_DERIVATION_OVERLAY, 5)),
        STYLECIF_ROW(WsGetStyleItemPercentOpacity(nullptr, 100)),
    };
    // The calls run here and not while the table is built, after the reset above, so the check for
    // no reports covers every one of them.
    for (const StyleCifRow& row : rows) EXPECT_EQ(row.fn(), 0) << row.call;
    EXPECT_TRUE(capture::Reports().empty());
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Sets ------------------------------------------------------------------------------------

TEST(StyleCif, ARecordIsTheSetAndTheManagerFallsBackToThePrimeSet) {
  bool done = false;
  KnStopReason r = StyleCifRun([&] {
    WsStyleSet* pSet = WsCreateStyleSet("Ocean", WS_STYLE_BACKGROUND_NONE, nullptr);
    ASSERT_NE(pSet, nullptr);
    // The creation logs the size of the C record and of the class. The expected text is built from
    // sizeof, so it follows the types when a field is added to them.
    EXPECT_EQ(WsLines("\n sizeof(WsStyleSet)=" + std::to_string(sizeof(WsStyleSet)) +
                      " \n sizeof(CWsStyleSet)=" + std::to_string(sizeof(CWsStyleSet)))
                  .size(),
              1u);
    // The record's fields are the set's.
    EXPECT_STREQ(pSet->name, "Ocean");
    // Each value is written through a function and then read from the record's own field. This
    // shows that the pointer handed to C code is the set itself and that no second copy has to be
    // kept in step.
    EXPECT_TRUE(WsSetStyleSetName(pSet, "Forest"));
    EXPECT_STREQ(pSet->name, "Forest");
    char name[WS_STYLE_SET_NAME_LEN] = {};
    EXPECT_TRUE(WsGetStyleSetName(pSet, name));
    EXPECT_STREQ(name, "Forest");
    EXPECT_TRUE(WsSetStyleSetPredefined(pSet, TRUE));
    EXPECT_TRUE(pSet->bPredefined);
    EXPECT_TRUE(WsSetStyleSetBackgroundKind(pSet, WS_STYLE_BACKGROUND_PATTERN));
    EXPECT_EQ(pSet->backgroundKind, WS_STYLE_BACKGROUND_PATTERN);
    EXPECT_EQ(WsGetStyleSetBackgroundKind(pSet), WS_STYLE_BACKGROUND_PATTERN);
    EXPECT_TRUE(WsSetStyleSetCustomData(pSet, 3, 77));
    EXPECT_EQ(pSet->customData[3], 77);
    EXPECT_EQ(WsGetStyleSetCustomData(pSet, 3), 77);
    // The last argument picks the slot: 1 here, so the path is looked for in
    // additionalImagePath[1].
    EXPECT_TRUE(WsSetStyleSetAdditionalImagePath(pSet, "/Theme/idle.png", 1));
    EXPECT_STREQ(pSet->additionalImagePath[1], "/Theme/idle.png");
    // Starts at a value the set does not hold, so the kind read below must have been written by
    // the call. The same variable is used again in the null-set table.
    int kind = -1;
    char path[WS_STYLE_SET_PATH_LEN] = {'x', 0};
    EXPECT_TRUE(WsGetStyleSetBackgroundKindAndBaseImagePath(pSet, &kind, path));
    EXPECT_EQ(kind, WS_STYLE_BACKGROUND_PATTERN);

    // Items: set, read, and the item inside the record; a null item is
    // refused and changes nothing.
    WsStyleItem item;
    // The local item has no initial values; this call gives it all its fields before it is copied
    // into the set.
    WsSetStyleItem(&item, 0x00FF00, 20, 80, 0, 0, 5);
    EXPECT_TRUE(WsSetStyleSetItem(pSet, (WsStyleID)7, &item));
    EXPECT_EQ(pSet->itemTable[7].color, 0x00FF00u);
    EXPECT_EQ(pSet->itemTable[7].opacity, 80);
    // The answer is the address of the entry inside the record, not a copy. It is good only while
    // the set lives, and writing through it would change the set.
    EXPECT_EQ(WsGetStyleSetItem(pSet, (WsStyleID)7), &pSet->itemTable[7]);
    WsStyleItem read;
    // The data variant fills an item that belongs to the caller, which therefore does not depend
    // on the set's lifetime.
    EXPECT_TRUE(WsGetStyleSetItemData(pSet, (WsStyleID)7, &read));
    EXPECT_EQ(std::memcmp(&read, &item, sizeof item), 0);
    // Kept so that both null-item calls can be checked against the entry as it was: colour
    // 0x00FF00, opacity 80.
    const WsStyleItem kept = pSet->itemTable[7];
    EXPECT_FALSE(WsSetStyleSetItem(pSet, (WsStyleID)7, nullptr));
    EXPECT_FALSE(WsGetStyleSetItemData(pSet, (WsStyleID)7, nullptr));
    EXPECT_EQ(std::memcmp(&kept, &pSet->itemTable[7], sizeof kept), 0);

    // A clone is a set of its own with the same fields.
    WsStyleSet* pClone = WsCloneStyleSet(pSet);
    ASSERT_NE(pClone, nullptr);
    EXPECT_NE(pClone, pSet);
    EXPECT_STREQ(pClone->name, "Forest");
    EXPECT_EQ(pClone->itemTable[7].color, 0x00FF00u);

    // The manager: the record, the current set, the fallback, no local sets.
    EXPECT_EQ(WsCreateStyleManager(), CWsStyleSet::GetManager());
    // The manager can still be used after this call: the next line gets a current set from it, and
    // GetManager is read again further down.
    EXPECT_TRUE(WsDestroyStyleManager());
    WsStyleSet* pPrime = WsGetCurrentStyleSet();
    ASSERT_NE(pPrime, nullptr);
    // Setting the current set answers the one it replaces: first the prime set, then pSet when
    // null is set below. A caller can use that answer to put the old set back.
    EXPECT_EQ(WsSetAsCurrentStyleSet(pSet), pPrime);
    EXPECT_EQ(WsGetCurrentStyleSet(), pSet);
    // Null clears the manager's pointer, and the prime set is then found by the getter, not
    // stored: the field reads null while WsGetCurrentStyleSet answers pPrime. This also takes pSet
    // out of use before it is destroyed.
    EXPECT_EQ(WsSetAsCurrentStyleSet(nullptr), pSet);
    EXPECT_EQ(CWsStyleSet::GetManager()->pCurrentStyleSet, nullptr);
    EXPECT_EQ(WsGetCurrentStyleSet(), pPrime);
    // The answer is null although the window and the set are both real, and reading it back gives
    // null too, so a caller cannot tell from the result that the set was not kept.
    EXPECT_EQ(WsSetLocalStyleSet(hDefaultMain, pSet), nullptr);
    EXPECT_EQ(WsGetLocalStyleSet(hDefaultMain), nullptr);

    EXPECT_TRUE(WsDestroyStyleSet(pClone));
    EXPECT_TRUE(WsDestroyStyleSet(pSet));
    // Destroying null answers TRUE, unlike the null-set calls in the table below, which all answer
    // 0. That is why it is checked apart from them.
    EXPECT_TRUE(WsDestroyStyleSet(nullptr));

    // A null set: FALSE, 0 or null, without a report.
    capture::Reset();
    // A typed null pointer, so the rows pass a WsStyleSet* like a real caller and their printed
    // text reads clearly.
    WsStyleSet* none = nullptr;
    char buf[WS_STYLE_SET_PATH_LEN] = {};
    const std::vector<StyleCifRow> rows = {
        STYLECIF_ROW(WsCloneStyleSet(none)),
        STYLECIF_ROW(WsSetStyleSetPredefined(none, TRUE)),
        STYLECIF_ROW(WsGetStyleSetPredefined(none)),
        STYLECIF_ROW(WsSetStyleSetName(none, "x")),
        STYLECIF_ROW(WsGetStyleSetName(none, buf)),
        STYLECIF_ROW(WsSetStyleSetBackgroundKind(none, 1)),
        STYLECIF_ROW(WsGetStyleSetBackgroundKind(none)),
        STYLECIF_ROW(WsSetStyleSetBaseImagePath(none, "/a.png")),
        STYLECIF_ROW(WsGetStyleSetBaseImagePath(none, buf)),
        STYLECIF_ROW(WsSetStyleSetBackgroundKindAndBaseImagePath(none, 1, "/a.png")),
        STYLECIF_ROW(WsGetStyleSetBackgroundKindAndBaseImagePath(none, &kind, buf)),
        STYLECIF_ROW(WsSetStyleSetBaseImage(none, nullptr)),
        STYLECIF_ROW(WsSetStyleSetBackgroundKindAndBaseImage(none, 1, nullptr)),
        STYLECIF_ROW(WsSetStyleSetAdditionalImagePath(none, "/a.png", 0)),
        STYLECIF_ROW(WsGetStyleSetAdditionalImagePath(none, buf, 0)),
        STYLECIF_ROW(WsSetStyleSetCustomData(none, 0, 1)),
        STYLECIF_ROW(WsGetStyleSetCustomData(none, 0)),
        STYLECIF_ROW(WsSetStyleSetItem(none, (WsStyleID)0, &item)),
        STYLECIF_ROW(WsGetStyleSetItemData(none, (WsStyleID)0, &read)),
        STYLECIF_ROW(WsGetStyleSetItem(none, (WsStyleID)0)),
        STYLECIF_ROW(WsGenerateStyleSetBackgroundImage(none)),
        STYLECIF_ROW(WsGetStyleSetBackgroundImage(none)),
        STYLECIF_ROW(WsSetStyleSetPreviewImage(none, hDefaultMain)),
        STYLECIF_ROW(WsGetStyleSetPreviewImage(none)),
        STYLECIF_ROW(WsSaveStyleSet(none, "/a.sty")),
        STYLECIF_ROW(WsLoadStyleSet(none, "/a.sty")),
        STYLECIF_ROW(WsSetLocalStyleSet(hDefaultMain, none)),
    };
    for (const StyleCifRow& row : rows) EXPECT_EQ(row.fn(), 0) << row.call;
    // One refused row was given &kind to write to. The pattern kind read earlier must still be
    // there, so a refusal leaves the caller's output alone.
    EXPECT_EQ(kind, WS_STYLE_BACKGROUND_PATTERN);
    EXPECT_TRUE(capture::Reports().empty());
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Effects ---------------------------------------------------------------------------------

TEST(StyleCif, EffectHandlesAndElementsLogWhatTheyDo) {
  bool done = false;
  KnStopReason r = StyleCifRun([&] {
    const HEffect h = WsCreateEffectHandle(WINDOW_EFFECT_FADE);
    ASSERT_NE(h, -1);
    EXPECT_EQ(WsLines(" WsCreateEffect (" + std::to_string((int)WINDOW_EFFECT_FADE) +
                      ") return hEffect(" + std::to_string(h) + ")\n")
                  .size(),
              1u);
    // A handle whose kind has no effect object, and one never made.
    const HEffect hNone = WsCreateEffectHandle(WINDOW_EFFECT_ROTATE);
    // The creation succeeds even for a kind without an effect object, so a handle other than -1
    // does not yet mean that elements can be added to it.
    ASSERT_NE(hNone, -1);
    WmRect rect = {0, 0, 10, 10};
    WsEffectElement element;
    std::memset(&element, 0, sizeof element);
    // A call and the log line it must leave behind when it refuses. The lines are compared exactly
    // as logged, line breaks and closing characters included.
    struct Refusal {
      std::function<long long()> fn;
      const char* line;
    };
    for (const HEffect bad : {hNone, (HEffect)0, (HEffect)500}) {
      // The table is built anew for each handle, since its lambdas refer to the loop variable.
      // Calls that answer BOOL are cast to the wide type and those that answer an element go
      // through WsCifNumber, so each refusal reads as 0.
      const std::vector<Refusal> refusals = {
          {[&] {
             return (long long)WsSetElementStartPosition(bad, 0, WmPoint{1, 1});
           },
           " WsSetElementStartPosition - pStartPosEffect is null. \n)"},
          {[&] {
             return (long long)WsSetElementEndPosition(bad, 0, WmPoint{1, 1});
           },
           " WsSetElementEndPosition - pEndPosEffect is null. \n)"},
          {[&] { return (long long)WsShowEffect(bad); },
           " WsShowEffect - pShowEffect is null. \n)"},
          {[&] { return WsCifNumber(WsCreateEffectElement(bad, hDefaultMain, &rect)); },
           " WsCreateEffectElement - pEffectElement is null. \n)"},
          {[&] { return WsCifNumber(WsCreateEffectElementEx(bad, nullptr, &rect)); },
           " WsCreateEffectElementBitmap - pEffectElement is NULL. \n)"},
          {[&] { return (long long)WsDeleteEffectElement(bad, &element); },
           " WsDeleteEffectElement : o_pEffectElement is NULL, return FALSE\n)"},
          {[&] { return (long long)WsAddEffectElement(bad, &element); },
           " WsInitializeEffectElement - Initializing is failed. \n)"},
      };
      for (const Refusal& f : refusals) {
        // The log is not cleared between handles, so the lines pile up: by the third handle each
        // text is already there twice and must then be there three times. Hence the count before
        // and after instead of a fixed 1.
        const size_t before = WsLines(f.line).size();
        EXPECT_EQ(f.fn(), 0) << f.line << " handle " << bad;
        EXPECT_EQ(WsLines(f.line).size(), before + 1) << f.line << " handle " << bad;
      }
    }

    // An effect with elements: added, placed, typed, removed.
    EXPECT_TRUE(WsAddEffectElement(h, &element));
    EXPECT_EQ(WsLines("WsInitializeEffectElement - Initializing is successfull \n").size(), 1u);
    EXPECT_TRUE(WsSetElementStartPosition(h, 0, WmPoint{3, 4}));
    EXPECT_TRUE(WsSetElementEndPosition(h, 0, WmPoint{30, 40}));
    EXPECT_EQ(element.startPoint.x, 3);
    EXPECT_EQ(element.endPoint.y, 40);
    EXPECT_EQ(WsLines("WsSetElementStartPosition \n").size(), 1u);
    EXPECT_TRUE(WsSetEffectElementType(h, &element, ELEMENT_COMPONENT_1));
    EXPECT_EQ(element.ElementType, ELEMENT_COMPONENT_1);
    // Taken out while the effect still exists; the handle itself is deleted only at the end.
    EXPECT_TRUE(WsRemoveEffectElement(h, &element));
    EXPECT_TRUE(WsInitializeEffectElement(h, &element));
    // Initialising answers TRUE even for a handle that was never made and a null element, so its
    // result says nothing about either.
    EXPECT_TRUE(WsInitializeEffectElement(500, nullptr));

    // The background: refused for no window, else accepted and not kept.
    EXPECT_FALSE(WsAddBgOfEffect(h, 998, rect));
    EXPECT_EQ(WsLines("CWsEffectElement::CreateEffectElement - pWindow is NULL\n").size(), 1u);
    EXPECT_TRUE(WsAddBgOfEffect(h, hDefaultMain, rect));

    // Deleting: once, then the failure line.
    EXPECT_TRUE(WsDeleteEffectHandle(h));
    EXPECT_EQ(WsLines(" WsDeleteEffectHandle (" + std::to_string(h) + ") \n)").size(), 1u);
    EXPECT_FALSE(WsDeleteEffectHandle(h));
    EXPECT_EQ(WsLines("WsDeleteEffectHandle : Delete Effect Handle Failed! n").size(), 1u);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

TEST(StyleCif, OverscrollAndEasedStepsReachTheLibrary) {
  bool done = false;
  KnStopReason r = StyleCifRun([&] {
    // The flat functions are compared with the library's own answers instead of fixed values. Both
    // sides of this line run the initialisation, so it happens twice.
    EXPECT_EQ(WsTensionInit(), CWsLibTensionInit());
    EXPECT_EQ(WsSetTensionReady(TRUE), TRUE);
    EXPECT_EQ(WsGetTensionReady(), CWsLibGetTensionReady());
    EXPECT_TRUE(WsGetTensionReady());
    // The ready flag and the screen-captured flag are state that stays set between calls; each is
    // tried as TRUE and then put back to FALSE.
    WsSetTensionReady(FALSE);
    EXPECT_FALSE(WsGetTensionReady());
    WsSetTensionScreenCaptured(TRUE);
    EXPECT_TRUE(WsGetTensionScreenCaptured());
    WsSetTensionScreenCaptured(FALSE);
    EXPECT_EQ(WsGetTensionMovingState(), CWsLibGetTensionMovingState());
    EXPECT_EQ(WsGetTensionEffect(), CWsLibGetTensionEffect());
    // Four eased steps over 40 pixels, then none.
    EXPECT_TRUE(WsInitAccelInfo(40, 4, FALSE));
    int total = 0;
    for (int i = 0; i < 4; ++i) {
      int gap = 0;
      EXPECT_TRUE(WsCalcEffectGap(40, 4, &gap, FALSE)) << i;
      // The size of a single step is left open because the steps are eased. What must hold is that
      // the four gaps add up to exactly 40, so that rounding loses no pixel.
      total += gap;
    }
    int gap = 0;
    // The fifth call finds no step left and answers FALSE, which is how a caller's loop learns
    // that it has finished.
    EXPECT_FALSE(WsCalcEffectGap(40, 4, &gap, FALSE));
    EXPECT_EQ(total, 40);
    EXPECT_FALSE(WsInitAccelInfo(40, 0, FALSE));
    WsTensionAllocatedMemoryFree();
    // The icon effects have no bitmaps here.
    EXPECT_FALSE(_WsLoadVgEffectBitmap());
    // Freeing is called although the load has just answered FALSE; a caller need not remember
    // whether it succeeded.
    _WsFreeVgEffectBitmap();
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// ---- Icon effects ------------------------------------------------------------------------------

TEST(StyleCif, IconEffectDrawingsAndBackEndsAreEmptyHere) {
  bool done = false;
  KnStopReason r = StyleCifRun([&] {
    CWsMain* pMain = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
    ASSERT_NE(pMain, nullptr);
    const HGC hGC = pMain->GetMainFrameGC();
    ASSERT_TRUE(WmVerifyGC(hGC));
    // Every style draws (or not) and answers TRUE; a dead context is reported.
    for (int style = 0; style <= 5; ++style)
      EXPECT_TRUE(WsDrawVgImage(hGC, (WsVgEffectStyle)style, nullptr)) << style;
    capture::ExpectReports(ASSERTION_REQUIRE, "WmVerifyGC(hGC)");
    capture::Reset();
    // The null info passes for every style above, so here the handle -1 is the only reason for the
    // refusal.
    EXPECT_FALSE(WsDrawVgImage(-1, VG_EFFECT_STYLE_ZA5_CIRCLE, nullptr));
    EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "WmVerifyGC(hGC)").size(), 1u);
    EXPECT_TRUE(_WsInitVgEffect());
    EXPECT_TRUE(_WsTerminateVgEffect());
    EXPECT_TRUE(__WsDrawVgEffectZa5Circle3D(hGC, nullptr));
    EXPECT_TRUE(__WsDrawVgEffectZa5Circle(hGC, nullptr));
    EXPECT_TRUE(__WsDrawVgEffectZa5Shadow(hGC, nullptr));
    const std::vector<StyleCifRow> backEnd = {
        STYLECIF_ROW(_WsInitVgEffectDacp(0)),
        STYLECIF_ROW(_WsReleaseVgEffectDacp(0)),
        STYLECIF_ROW(_WsPauseVgEffectDacp(0)),
        STYLECIF_ROW(_WsDrawVgEffectDacp(0, TRUE)),
        STYLECIF_ROW(_WsVgEffectDacpTimerCallback(0)),
        STYLECIF_ROW(_WsSetVgEffectDacpIcon(0, 1, nullptr, TRUE)),
        STYLECIF_ROW(_WsSetVgEffectDacpType(0, 1)),
        STYLECIF_ROW(_WsSetVgEffectDacpTransition(0, 1)),
        STYLECIF_ROW(_WsSetVgEffectDacpAnimation(0, TRUE)),
        STYLECIF_ROW(_WsSelectVgEffectDacpIcon(0, 1)),
        STYLECIF_ROW(_WsSetVgEffectDacpIconColor(0, 0xFF0000, TRUE)),
        STYLECIF_ROW(_WsSetVgEffectDacpCircleColor(0, 0xFF0000, TRUE)),
        STYLECIF_ROW(_WsRotateVgEffectDacpIcon(0, TRUE)),
        STYLECIF_ROW(_WsInitializeVgEffectDacp()),
        STYLECIF_ROW(_WsTerminateVgEffectDacp()),
    };
    // Unlike the drawing functions above, which answer TRUE without drawing, every back-end
    // function answers 0, including its initialisation and termination.
    for (const StyleCifRow& row : backEnd) EXPECT_EQ(row.fn(), 0) << row.call;
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), pMain->GetHandle(), TRUE, FALSE));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// Every function of an effect refuses a handle that names no live effect
// with its report; the handle check itself reports nothing.
TEST(StyleCif, IconEffectFunctionsRefuseADeadHandle) {
  bool done = false;
  KnStopReason r = StyleCifRun([&] {
    // Sets sixteen debug cases of MID_VGE, the module whose lines StyleCifVgLines collects; the
    // line checks below depend on its output.
    gSysDebugConfig.diagnoseInfo[MID_VGE].debugCases = 0xFFFF;
    capture::ExpectReports(ASSERTION_REQUIRE, "WsVerifyVgEffect(hVgAni)");
    capture::ExpectReports(ASSERTION_REQUIRE, "WmVerifyGC(hGC)");
    capture::Reset();
    // Both ends of the table from either side: handles run from 0 to 29, so -1 and 30 lie just
    // outside, while 0 and 29 are the end slots with no effect in them.
    for (HVGANI h : {-1, 0, 29, 30}) EXPECT_FALSE(WsVerifyVgEffect(h)) << h;
    EXPECT_TRUE(capture::Reports().empty());
    EXPECT_EQ(_WsGetVgEffectInfo(3), nullptr);
    EXPECT_EQ(StyleCifVgLines("_WsGetVgEffectInfo: Invalid handle! [3]\n").size(), 1u);
    const std::vector<StyleCifRow> rows = {
        STYLECIF_ROW(WsDestroyVgEffect(3)),
        STYLECIF_ROW(WsPlayVgEffect(3, TRUE)),
        STYLECIF_ROW(WsPauseVgEffect(3)),
        STYLECIF_ROW(WsDrawVgEffect(3)),
        STYLECIF_ROW(WsShowVgEffect(3)),
        STYLECIF_ROW(WsSetVgEffectIcon(3, 1, nullptr)),
        STYLECIF_ROW(WsSetVgEffectDefaultIcon(3, 1, nullptr)),
        STYLECIF_ROW(WsSetVgEffectType(3, 1)),
        STYLECIF_ROW(WsSetVgEffectTransition(3, 1)),
        STYLECIF_ROW(WsSetVgEffectAnimation(3, TRUE)),
        STYLECIF_ROW(WsSelectVgEffectIcon(3, 1)),
        STYLECIF_ROW(WsSetVgEffectIconColor(3, 0xFF0000, TRUE)),
        STYLECIF_ROW(WsSetVgEffectCircleColor(3, 0xFF0000, TRUE)),
        STYLECIF_ROW(WsRotateVgEffectIcon(3, TRUE)),
    };
    for (const StyleCifRow& row : rows) EXPECT_EQ(row.fn(), 0) << row.call;
    // Fourteen rows must leave exactly fourteen reports. The number would change if a function
    // left out its check or reported the same handle twice.
    EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "WsVerifyVgEffect(hVgAni)").size(), rows.size());
    // Creation is kept out of the table because it fails with -1: 0 is the handle of the first
    // effect.
    EXPECT_EQ(WsCreateVgEffect(-1, VG_EFFECT_STYLE_DACP_ALERT, 0, 0, 10, 10), -1);
    EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "WmVerifyGC(hGC)").size(), 1u);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// An effect's life: its context in vector mode, its timer (a navigation
// effect draws nothing, so its first tick does not start the timer again),
// its settings through the back end or the "Invalid style" lines, the
// current vector context given back on destruction, and the 31st effect.
TEST(StyleCif, IconEffectsLiveOnTheirContextAndTimer) {
  bool done = false;
  KnStopReason r = StyleCifRun([&] {
    gSysDebugConfig.diagnoseInfo[MID_VGE].debugCases = 0xFFFF;
    CWsMain* pMain = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
    ASSERT_NE(pMain, nullptr);
    const HGC hGC = pMain->GetMainFrameGC();
    // A second context on the same window, so that two effects can each have their own. The test
    // made this one and deletes it at the end, whereas the main frame's context is left to the
    // window.
    const HGC hOther = WmCreateWindowGC(pMain->GetHandle());
    ASSERT_TRUE(WmVerifyGC(hGC));
    ASSERT_TRUE(WmVerifyGC(hOther));

    const HVGANI hNav = WsCreateVgEffect(hGC, VG_EFFECT_STYLE_DACP_NAVIGATION, 0, 0, 10, 10);
    // The first effect gets handle 0. The settings table below writes that 0 out in its calls and
    // in its expected lines.
    ASSERT_EQ(hNav, 0);
    EXPECT_EQ(WmGetGrpType(hGC), 1);
    EXPECT_EQ(StyleCifVgLines("WsCreateVgEffect: Effect is created. [0, 3]\n").size(), 1u);
    // This points at the effect's live record, so the timer and pause checks below see later
    // changes through it. It must not be read once hNav is destroyed.
    const WsVgEffectInfo* pNav = _WsGetVgEffectInfo(hNav);
    ASSERT_NE(pNav, nullptr);
    EXPECT_EQ(pNav->hVgAni, 0);
    EXPECT_EQ(pNav->hGC, hGC);
    EXPECT_EQ(pNav->timerInterval, 50u);
    EXPECT_TRUE(WmVerifyTimer(pNav->hTimer));

    // Playing starts the timer although nothing is drawn; the first tick
    // ends it.
    EXPECT_FALSE(WsPlayVgEffect(hNav, TRUE));
    EXPECT_TRUE(WmIsTimerActive(pNav->hTimer));
    EXPECT_EQ(StyleCifVgLines("WsPlayVgEffect: Effect is playing. [0]\n").size(), 1u);
    // The interval is 50 ms, so 60 ms lets the timer fire once and ends before a second tick would
    // be due at 100 ms.
    AdvanceMs(60);
    EXPECT_FALSE(WmIsTimerActive(pNav->hTimer));
    EXPECT_TRUE(WsDrawVgEffect(hNav));
    EXPECT_TRUE(WsShowVgEffect(hNav));
    // Settings of the navigation style: the back end's answer (FALSE here)
    // or TRUE, each with its line.
    struct Setting {
      const char* line;
      std::function<BOOL()> call;
      // What the call returns. It can be FALSE although the line is logged, so the log line alone
      // does not show that a setting was accepted.
      BOOL answer;
    };
    // Each line names the handle and then the value passed. Colours are logged as unsigned
    // decimals: 0xFF0000FF appears as 4278190335 and 0xFF as 255. The pause is the last row, and
    // its effect on the record is checked after the loop.
    const Setting navigation[] = {
        {"WsSetVgEffectIcon: Set icon [0, 2]\n", [&] { return WsSetVgEffectIcon(0, 2, nullptr); },
         TRUE},
        {"WsSetVgEffectDefaultIcon: Set default icon [0, 2]\n",
         [&] { return WsSetVgEffectDefaultIcon(0, 2, nullptr); }, TRUE},
        {"WsSetVgEffectType: Set effect [0, 4]\n", [&] { return WsSetVgEffectType(0, 4); }, FALSE},
        {"WsSetVgEffectTransition: Set transition [0, 5]\n",
         [&] { return WsSetVgEffectTransition(0, 5); }, TRUE},
        {"WsSetVgEffectAnimation: Set DaCP animation on(1)/off(0) [0, 1]\n",
         [&] { return WsSetVgEffectAnimation(0, TRUE); }, TRUE},
        {"WsSelectVgEffectIcon: Select icon [0, 6]\n", [&] { return WsSelectVgEffectIcon(0, 6); },
         FALSE},
        {"WsSetVgEffectIconColor: Change icon Color [0, 4278190335, 1]\n",
         [&] { return WsSetVgEffectIconColor(0, 0xFF0000FF, TRUE); }, FALSE},
        {"WsSetVgEffectCircleColor: Change circle effect Color [0, 255, 0]\n",
         [&] { return WsSetVgEffectCircleColor(0, 0xFF, FALSE); }, FALSE},
        {"WsPauseVgEffect: Effect is paused. [0]\n", [&] { return WsPauseVgEffect(0); }, TRUE},
    };
    for (const Setting& s : navigation) {
      // The call has to run before its line is counted; a count of one also shows that no earlier
      // step had logged the same text.
      EXPECT_EQ(s.call(), s.answer) << s.line;
      EXPECT_EQ(StyleCifVgLines(s.line).size(), 1u) << s.line;
    }
    EXPECT_FALSE(WsRotateVgEffectIcon(0, TRUE));
    EXPECT_TRUE(pNav->bPause);

    // A circle effect on the other context: no back end for its settings.
    const HVGANI hCircle = WsCreateVgEffect(hOther, VG_EFFECT_STYLE_ZA5_CIRCLE, 0, 0, 10, 10);
    ASSERT_EQ(hCircle, 1);
    // Creating an effect makes its context the current one, so the navigation effect's context is
    // no longer current from here on.
    EXPECT_EQ(WmGetCurrentVGE(), hOther);
    EXPECT_FALSE(WsSetVgEffectIcon(hCircle, 2, nullptr));
    EXPECT_FALSE(WsRotateVgEffectIcon(hCircle, TRUE));
    EXPECT_FALSE(WsPauseVgEffect(hCircle));
    for (const char* line :
         {"WsSetVgEffectIcon: Invalid style [1]\n", "WsRotateVgEffectIcon: Invalid style [1]\n",
          "WsPauseVgEffect: Invalid style [1]\n"})
      EXPECT_EQ(WsLines(line).size(), 1u) << line;
    EXPECT_FALSE(WsPlayVgEffect(hCircle, FALSE));
    // The timer runs for this style too although playing answered FALSE: its callback finds no
    // drawing for the style and logs that once in these 60 ms.
    AdvanceMs(60);
    EXPECT_EQ(StyleCifVgLines("__WsVgEffectTimerCallback: Invalid style [1]\n").size(), 1u);

    // Destruction makes the effect's context current, ends vector mode
    // there and gives the current context back.
    ASSERT_TRUE(WmSetCurrentVGE(hGC));
    EXPECT_TRUE(WsDestroyVgEffect(hCircle));
    EXPECT_EQ(WmGetGrpType(hOther), 0);
    EXPECT_EQ(WmGetCurrentVGE(), hGC);
    EXPECT_FALSE(WsVerifyVgEffect(hCircle));
    EXPECT_EQ(StyleCifVgLines("WsDestroyVgEffect: Effect is destroyed. [1]\n").size(), 1u);
    // A context taken out of vector mode cannot be made current: the
    // effect stays.
    ASSERT_TRUE(WmSetGrpType(hGC, 0));
    EXPECT_FALSE(WsDestroyVgEffect(hNav));
    EXPECT_EQ(StyleCifVgLines("WsDestroyVgEffect: MakeCurrent is failed! [0]\n").size(), 1u);
    EXPECT_TRUE(WsVerifyVgEffect(hNav));
    // Vector mode is put back so that the second try can make the context current. Without it hNav
    // would stay alive and keep handle 0, which the filling of the table below expects to be free.
    ASSERT_TRUE(WmSetGrpType(hGC, 1));
    EXPECT_TRUE(WsDestroyVgEffect(hNav));
    // Here the current context was the destroyed effect's own, so there is no other to give back
    // and none is current afterwards.
    EXPECT_EQ(WmGetCurrentVGE(), -1);

    // Thirty effects at most; the lowest free handle is taken again.
    std::vector<HVGANI> all;
    // Both earlier effects are gone, so the table is empty and the handles come out as 0 to 29 in
    // order. All thirty share one context, which the mode checks below rely on.
    for (int i = 0; i < WS_VG_EFFECT_MAX; ++i)
      all.push_back(WsCreateVgEffect(hGC, VG_EFFECT_STYLE_DACP_ALERT, 0, 0, 1, 1));
    EXPECT_EQ(all.front(), 0);
    EXPECT_EQ(all.back(), 29);
    EXPECT_EQ(WsCreateVgEffect(hGC, VG_EFFECT_STYLE_DACP_ALERT, 0, 0, 1, 1), -1);
    EXPECT_EQ(WsLines("WsCreateVgEffect: HVGANI handle overflow!\n").size(), 1u);
    EXPECT_TRUE(WsDestroyVgEffect(7));
    EXPECT_EQ(WmGetGrpType(hGC), 1);  // the others on it still draw in vector mode
    // Handle 7 is the only free slot, so the new effect gets it. The list in all is then right
    // again, and the loop below can destroy each handle exactly once.
    EXPECT_EQ(WsCreateVgEffect(hGC, VG_EFFECT_STYLE_DACP_ALERT, 0, 0, 1, 1), 7);
    for (HVGANI h : all) EXPECT_TRUE(WsDestroyVgEffect(h)) << h;
    // Vector mode ends with the last effect on the context: it was still on after handle 7 alone
    // was destroyed, and is off only now that none is left.
    EXPECT_EQ(WmGetGrpType(hGC), 0);

    WmDeleteGC(hOther);
    EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), pMain->GetHandle(), TRUE, FALSE));
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

#undef STYLECIF_ROW

// ---- System bitmaps ---------------------------------------------------------------------------

// The fifteen scenes of the transmit animations, in load order.
std::vector<WsAniScene*> StyleCifScenes() {
  // Five kinds of three scenes each. The list holds pointers to the global scenes, so the tests
  // can both read them and write to them through it.
  std::vector<WsAniScene*> out;
  for (WsAniScene* kind : {gAniSceneRxtxData, gAniScene3GRxtxData, gAniSceneHRxtxData,
                           gAniSceneEDGERxtxData, gAniSceneGRxtxData})
    for (int i = 0; i < WS_ANI_SCENE_COUNT; ++i) out.push_back(&kind[i]);
  return out;
}
std::vector<WmBitmap**> StyleCifSysBitmaps() {
  // Addresses of the globals, not their values: a list of the values would still hold the old
  // pointers after a load or a free. The page number comes last, as it does in the loading.
  return {&gpbmVeClearNormal, &gpbmVeClearSelect,  &gpbmVeClearDisable, &gpbmVeSpaceNormal,
          &gpbmVeSpaceSelect, &gpbmVeSpaceDisable, &gpbmPageNumber};
}

TEST(StyleCif, SystemBitmapsLoadFromTheirFilesAndAreFreedToNull) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, StyleCifRun([&] {
              // Starts from empty globals, so the pictures found after the load must come from
              // that load and not from an earlier one.
              __WsFreeSysBitmap();
              // Set to 0 so that the 500 read below must have been written by the load and cannot
              // be left over.
              for (WsAniScene* s : StyleCifScenes()) s->duration = 0;
              EXPECT_TRUE(__WsLoadSysBitmap());
              for (WsAniScene* s : StyleCifScenes()) {
                EXPECT_NE(s->pbmScene, nullptr);
                EXPECT_EQ(s->duration, 500u);
              }
              for (WmBitmap** pp : StyleCifSysBitmaps()) EXPECT_NE(*pp, nullptr);
              __WsFreeSysBitmap();
              for (WsAniScene* s : StyleCifScenes()) EXPECT_EQ(s->pbmScene, nullptr);
              for (WmBitmap** pp : StyleCifSysBitmaps()) EXPECT_EQ(*pp, nullptr);
              // A second free finds them empty.
              __WsFreeSysBitmap();
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(StyleCif, AMissingSceneFreesTheAnimationsAndNamesItsGlobal) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, StyleCifRun([&] {
              __WsFreeSysBitmap();
              // The first HSDPA scene is missing: the plain and 3G scenes loaded
              // before it go again.
              InstallFileSystemTheme("WsRsrcIndicator.rbm", 78);
              // The setting names the file that the load will open, so it has to be changed before
              // the load is called.
              NvSetString(NV_SI_WINSET_INDICATOR_BITMAP_FILE, "WsRsrcIndicator.rbm");
              // Drops the lines logged so far; the counts of exactly one below are then about this
              // load only.
              capture::Reset();
              EXPECT_FALSE(__WsLoadUnifiedAniBitmap());
              // The failing scene is the seventh in this list. The six before it had been loaded
              // and must be null again, like the eight that were never reached.
              for (WsAniScene* s : StyleCifScenes()) EXPECT_EQ(s->pbmScene, nullptr);
              EXPECT_EQ(WsLines("__WsLoadUnifiedAniBitmap: fail to load the bitmap"
                                "[gAniSceneHRxtxData[0].pbmScene]\n")
                            .size(),
                        1u);
              // The shorter text would match the failure of any scene, so a count of one shows
              // that the loading stopped at the first missing picture instead of trying the rest.
              EXPECT_EQ(WsLines("fail to load the bitmap").size(), 1u);
              done = true;
            }));
  EXPECT_TRUE(done);
}

TEST(StyleCif, AMissingSystemBitmapFreesTheWholeGroup) {
  bool done = false;
  EXPECT_EQ(KN_STOP_IDLE, StyleCifRun([&] {
              __WsFreeSysBitmap();
              // The page number is the last one loaded; without it nothing stays
              // (the icon-list file has no picture 0).
              NvSetString(NV_SI_WINSET_EDITPAGE_BITMAP_FILE, "WsRsrcIconList.rbm");
              capture::Reset();
              // The failure comes at the very end, when the fifteen scenes and the six clear and
              // space pictures are already loaded, so this run has the most to free again.
              EXPECT_FALSE(__WsLoadSysBitmap());
              for (WsAniScene* s : StyleCifScenes()) EXPECT_EQ(s->pbmScene, nullptr);
              // The picture that failed is in this list too, so its global must be null and not
              // keep an earlier value.
              for (WmBitmap** pp : StyleCifSysBitmaps()) EXPECT_EQ(*pp, nullptr);
              EXPECT_EQ(
                  WsLines("__WsLoadSysBitmap: gpbmPageNumber Bitmap Pointer is Null\n").size(), 1u);
              done = true;
            }));
  EXPECT_TRUE(done);
}

}  // namespace
