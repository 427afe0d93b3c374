// Layout forms and integer tables: every value command (2 to 13) and plain
// numbers evaluated over a table of cases in portrait and in landscape,
// items measured as rectangles, the portrait/landscape fallback, forms out
// of index order, registration limits, integer tables per orientation.
// Forms are registered with no parent window (handle -1): client sizes are
// then the screen's configured ones.
#include <gtest/gtest.h>

#include <string>

#include "Capture.h"
#include "Harness.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "PlatformTask.h"
#include "RsrcMgr.h"
#include "SysConfig.h"

// FormSample.frm.txt, compiled into this program at build time.
void FormSampleFormInit();

namespace {

constexpr INT32 kMid = 40;

INT32 Shape(INT32 index) { return index * 10; }

// Runs body with the form registries made and screen 0 at 240 x 320 in the
// wanted orientation.
void RunForms(BOOL bLandscape, const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    _RsrcFormMgrCreate();
    SysSetLcdHorizontal(0, FALSE);
    gConfigParams.lcd[0].width = 240;
    gConfigParams.lcd[0].height = 320;
    SysSetLcdHorizontal(0, bLandscape);
    body();
    SysSetLcdHorizontal(0, FALSE);
  });
}

struct ValueCase {
  const char* name;
  RsrcFormSeq_t word;
  INT32 portrait;
  INT32 landscape;
};

const ValueCase kValueCases[] = {
    {"plain 100", 100, 100, 100},
    {"plain -1", -1, -1, -1},
    {"plain -7", -7, -7, -7},
    {"command 0 is a plain number", (RsrcFormSeq_t)0x00000005, 5, 5},
    {"command 1 has no function", FORM_MAKE_VALUE(1, 9), 9, 9},
    {"command 14 has no function", FORM_MAKE_VALUE(14, 9), 9, 9},
    {"client width - 10", FORM_CLIENT_W(-10), 230, 310},
    {"client height", FORM_CLIENT_H(0), 320, 240},
    {"screen width - 3", FORM_SCREEN_W(-3), 237, 317},
    {"screen width - 3 as a raw word", (4 << 16) | 0xFFFD, 237, 317},
    {"screen height + 2", FORM_SCREEN_H(2), 322, 242},
    {"left 5", FORM_LEFT_X(5), 5, 5},
    {"centre x + 5", FORM_CENTER_X(5), 125, 165},
    {"centre x - 1", FORM_CENTER_X(-1), 119, 159},
    {"right - 20", FORM_RIGHT_X(-20), 220, 300},
    {"top 7", FORM_TOP_Y(7), 7, 7},
    {"centre y", FORM_CENTER_Y(0), 160, 120},
    {"bottom - 1", FORM_BOTTOM_Y(-1), 319, 239},
    {"NV integer item", FORM_GET_NV_INT(NV_SI_QUICK_ACCESS_SLIDER), 42, 42},
    {"shape 3", FORM_GET_GSHAPE(3), 30, 30},
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class FormValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormValues, EvaluateInBothOrientations) {
  const ValueCase& c = GetParam();
  for (BOOL land : {FALSE, TRUE}) {
    RunForms(land, [&] {
      _NvTestOverrideInt(NV_SI_QUICK_ACCESS_SLIDER, 42);
      RsrcFormRegisterShapeCallback(Shape);
      const RsrcFormSeq_t item[] = {FORM_ITEM_0, NB_PARAM_ITEM, c.word, 0, 0, 0};
      const INT32 d = RsrcFormGetLayoutDirection(-1, SCREEN_MAIN);
      EXPECT_EQ(d, land ? 1 : 0);
      EXPECT_EQ(__RsrcFormCalcValue(-1, item, FORM_PARAM_XPOS, SCREEN_MAIN, d),
                land ? c.landscape : c.portrait)
          << c.name << (land ? " landscape" : " portrait");
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, FormValues, ::testing::ValuesIn(kValueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& i) {
                           std::string n;
                           for (const char* p = i.param.name; *p; ++p)
                             n += std::isalnum((unsigned char)*p) ? *p : '_';
                           return n;
                         });

TEST(RsrcForm, ShapeCommandWithoutCallbackIsARequirement) {
  capture::ExpectReports(ASSERTION_REQUIRE, "fp_global_shape");
  RunForms(FALSE, [] {
    const RsrcFormSeq_t item[] = {FORM_ITEM_0, NB_PARAM_ITEM, FORM_GET_GSHAPE(4), 0, 0, 0};
    EXPECT_EQ(__RsrcFormCalcValue(-1, item, FORM_PARAM_XPOS, SCREEN_MAIN, 0), 4);
  });
}

// A module's forms: portrait and landscape tables, the second form of the
// landscape table listed out of index order.
FORM_DEFINE(kMainForm, P)
FORM_LAYOUT_RECT(0, 0, FORM_SCREEN_W(0), FORM_SCREEN_H(0))
FORM_ITEM(0, FORM_LEFT_X(4), FORM_TOP_Y(30), FORM_CLIENT_W(-8), 40)
FORM_ITEM(1, FORM_CENTER_X(-50), FORM_BOTTOM_Y(-60), 100, 40)
FORM_DATA8(0, 1, 2, 3, 4, 5, 6, 7, 8)
FORM_DEFINE_END
FORM_DEFINE(kMainForm, L)
FORM_LAYOUT_RECT(0, 0, FORM_SCREEN_W(0), FORM_SCREEN_H(0))
FORM_ITEM(0, FORM_LEFT_X(10), FORM_TOP_Y(20), FORM_CLIENT_W(-20), 30)
FORM_DEFINE_END
FORM_DEFINE(kPopupForm, P)
FORM_ITEM(0, FORM_CENTER_X(-60), FORM_CENTER_Y(-40), 120, 80)
FORM_DEFINE_END

const RsrcForm_t kPortrait[] = {
    FORM_FIRST, {1, "MAIN", kMainForm_P}, {2, "POPUP", kPopupForm_P}, FORM_LAST};
const RsrcForm_t kLandscape[] = {
    FORM_FIRST, {2, "POPUP", kPopupForm_P}, {1, "MAIN", kMainForm_L}, FORM_LAST};

TEST(RsrcForm, ItemsMeasureForTheScreenInBothOrientations) {
  capture::ExpectReports(ASSERTION_ASSERT, "iLayoutDir == FORM_SCR_HORIZONTAL");
  RunForms(FALSE, [] {
    RsrcFormInit(kMid, "Test", kPortrait, kLandscape, SCREEN_MAIN);
    EXPECT_EQ(_RsrcFormGetScreen(kMid), SCREEN_MAIN);
    EXPECT_STREQ(_RsrcFormGetScreenName(kMid), "Test");
    EXPECT_STREQ(_RsrcFormGetFormName(kMid, 2), "POPUP");
    EXPECT_STREQ(_RsrcFormGetFormName(kMid, 9), "Invalid");
    WmRect r;
    ASSERT_TRUE(RsrcFormMeasureWindowRect(-1, kMid, 1, FORM_ITEM_0, &r));
    EXPECT_EQ((std::vector<INT32>{r.x, r.y, r.w, r.h}), (std::vector<INT32>{4, 30, 232, 40}));
    ASSERT_TRUE(RsrcFormMeasureWindowRect(-1, kMid, 1, FORM_ITEM_0 + 1, &r));
    EXPECT_EQ((std::vector<INT32>{r.x, r.y, r.w, r.h}), (std::vector<INT32>{70, 260, 100, 40}));
    ASSERT_TRUE(RsrcFormMeasureWindowRect(-1, kMid, 1, FORM_LAYOUT, &r));
    EXPECT_EQ((std::vector<INT32>{r.x, r.y, r.w, r.h}), (std::vector<INT32>{0, 0, 240, 320}));
    // Raw words: a command word yields its margin.
    EXPECT_EQ(FORM_ITEM_GET_W(kMid, 1, FORM_ITEM_0), -8);
    EXPECT_EQ(FORM_DATA8_GET(kMid, 1, FORM_DATA8_0, 3), 4);
    // By direction: landscape figures from the same (portrait) item.
    ASSERT_TRUE(RsrcFormMeasureWindowRectByDireciton(-1, 1, kMid, 1, FORM_ITEM_0 + 1, &r));
    EXPECT_EQ(r.x, 110);
    ASSERT_TRUE(RsrcFormMeasureWindowRectByDireciton(-1, 5, kMid, 1, FORM_ITEM_0 + 1, &r));
    EXPECT_EQ(r.x, 70);  // a bad direction falls back to the computed one
    SysSetLcdHorizontal(0, TRUE);
    ASSERT_TRUE(RsrcFormMeasureWindowRect(-1, kMid, 1, FORM_ITEM_0, &r));
    EXPECT_EQ((std::vector<INT32>{r.x, r.y, r.w, r.h}), (std::vector<INT32>{10, 20, 300, 30}));
    // The landscape table lacks item 1 of form 1: not found there, then the
    // portrait table serves it.
    ASSERT_TRUE(RsrcFormMeasureWindowRect(-1, kMid, 1, FORM_ITEM_0 + 1, &r));
    EXPECT_EQ((std::vector<INT32>{r.x, r.y, r.w, r.h}), (std::vector<INT32>{110, 180, 100, 40}));
    // Form 2 is row 1 of the landscape table: found by the search.
    ASSERT_TRUE(RsrcFormMeasureWindowRect(-1, kMid, 2, FORM_ITEM_0, &r));
    EXPECT_EQ((std::vector<INT32>{r.x, r.y, r.w, r.h}), (std::vector<INT32>{100, 80, 120, 80}));
    RsrcFormRelease(kMid);
    EXPECT_EQ(RsrcFormGetItem(kMid, 1, FORM_ITEM_0), nullptr);
  });
}

TEST(RsrcForm, LandscapeOnlyModuleServesPortraitFromItsLandscapeTable) {
  RunForms(FALSE, [] {
    RsrcFormInit(kMid, "LandOnly", nullptr, kLandscape, SCREEN_MAIN);
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_RSRCMGR].debugCases = 0xFF;
    capture::Reset();
    const RsrcFormSeq_t* p = RsrcFormGetItem(kMid, 1, FORM_ITEM_0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(FORM_GET_VAL(p[2]), 10);
    // The portrait table is looked in first and says it is missing; form 1
    // stands in row 2 of the landscape table.
    std::vector<std::string> lines;
    for (const auto& l : capture::DebugLines()) lines.push_back(l.message);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "_RsrcFormGetEx: LandOnly HORIZONTAL is not valid \n",
                         "_RsrcFormGetItemEx Error:pForm is NULL\n",
                         "_RsrcFormGetEx: Table[LandOnly(40)] and iForm[1] were mismatched \n"}));
  });
}

TEST(RsrcForm, MissingFormIsARequirement) {
  capture::ExpectReports(ASSERTION_REQUIRE, "iForm is in the table");
  RunForms(FALSE, [] {
    RsrcFormInit(kMid, "Test", kPortrait, nullptr, SCREEN_MAIN);
    EXPECT_EQ(RsrcFormGetItem(kMid, 7, FORM_ITEM_0), nullptr);
    EXPECT_NE(capture::Reports().at(0).message.find("Test(40) or iForm(7) is not valid"),
              std::string::npos);
  });
}

TEST(RsrcForm, RegistryRefusesTheTwoHundredFirstModule) {
  capture::ExpectReports(ASSERTION_ASSERT, "RsrcFormInit: the screen list has a free entry");
  RunForms(FALSE, [] {
    for (int m = 0; m < RSRC_FORM_SCREEN_LIST_MAX; ++m)
      RsrcFormInit(1000 + m, "M", kPortrait, nullptr, SCREEN_MAIN);
    EXPECT_EQ(capture::Reports().size(), 0u);
    RsrcFormInit(5000, "Late", kPortrait, nullptr, SCREEN_MAIN);
    EXPECT_EQ(_RsrcFormGetScreen(5000), -1);
    // The same module again overwrites its entry (no new one).
    RsrcFormInit(1000, "Again", kPortrait, nullptr, SCREEN_COVER);
    EXPECT_EQ(_RsrcFormGetScreen(1000), SCREEN_COVER);
  });
}

const RsrcInt32_t kIntP[] = {
    RINT_FIRST, {1, "GAP", 8}, {2, "ROW_H", 40}, {9, "OUT", 90}, RINT_LAST};
const RsrcInt32_t kIntL[] = {RINT_FIRST, {1, "GAP", 6}, {2, "ROW_H", 30}, RINT_LAST};

TEST(RsrcForm, IntegerTablesPerOrientation) {
  capture::ExpectReports(ASSERTION_REQUIRE);
  RunForms(FALSE, [] {
    RsrcInt32Init(kMid, "Ints", kIntP, kIntL, SCREEN_MAIN);
    EXPECT_EQ(RsrcInt32GetItem(kMid, 2), 40);
    EXPECT_EQ(RsrcInt32GetItem(kMid, 9), 90);  // out of order: found by the search
    EXPECT_EQ(RsrcInt32GetItem(kMid, 5), -1);
    SysSetLcdHorizontal(0, TRUE);
    EXPECT_EQ(RsrcInt32GetItem(kMid, 2), 30);
    EXPECT_EQ(RsrcFormCurrentScrDir, 1);
    EXPECT_EQ(RsrcInt32GetItem(77, 1), -1);
    // Without a landscape list: the portrait value, the direction back at 0.
    RsrcInt32Init(kMid + 1, "PortraitOnly", kIntP, nullptr, SCREEN_MAIN);
    EXPECT_EQ(RsrcInt32GetItemEx(kMid + 1, 1, TRUE), 8);
    EXPECT_EQ(RsrcFormCurrentScrDir, 0);
    EXPECT_EQ(RsrcFormSetCurrentScreen(1), 1);
    EXPECT_EQ(RsrcFormSetCurrentScreen(3), 0);
  });
}

TEST(RsrcForm, FormsCompiledFromTheirSourceMeasureAsWritten) {
  RunForms(FALSE, [] {
    FormSampleFormInit();
    EXPECT_STREQ(_RsrcFormGetScreenName(41), "FormSample");
    EXPECT_STREQ(_RsrcFormGetFormName(41, 1), "LIST");
    // The compiled words are those of the authoring macros.
    const RsrcFormSeq_t kItem0[] = {
        FORM_ITEM(0, FORM_LEFT_X(4), FORM_TOP_Y(30), FORM_CLIENT_W(-8), 40) FORM_END};
    const RsrcFormSeq_t* p = RsrcFormGetItem(41, 1, FORM_ITEM_0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<INT32>(p, p + 6), std::vector<INT32>(kItem0, kItem0 + 6));
    WmRect r;
    ASSERT_TRUE(RsrcFormMeasureWindowRect(-1, 41, 1, FORM_ITEM_0 + 1, &r));
    EXPECT_EQ((std::vector<INT32>{r.x, r.y, r.w, r.h}), (std::vector<INT32>{70, 260, 100, 40}));
    EXPECT_EQ(FORM_DATA8_GET(41, 1, FORM_DATA8_0, 7), 8);
    SysSetLcdHorizontal(0, TRUE);
    ASSERT_TRUE(RsrcFormMeasureWindowRect(-1, 41, 1, FORM_ITEM_0, &r));
    EXPECT_EQ((std::vector<INT32>{r.x, r.y, r.w, r.h}), (std::vector<INT32>{10, 20, 300, 30}));
  });
}

TEST(RsrcForm, WindowFormNeedsAValidWindow) {
  RunForms(FALSE, [] {
    EXPECT_FALSE(RsrcFormWindowSetForm(5, kMid, 1, FORM_ITEM_0));
    WmRect r;
    EXPECT_FALSE(RsrcFormWindowGetRect(5, &r));
    EXPECT_FALSE(RsrcFormWindowHasForm(5));
  });
}

}  // namespace
