// Tests of the widget library's module-0 layout forms and integers: the
// tables compiled from their source go through the resource manager and
// answer the authored rows in both orientations; the items measure, with
// the shape table as the forms' shape source, to the main window's areas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RsrcCompile.h"
#include "SysConfig.h"
#include "WmTestEnv.h"
#include "WsConfig.h"
#include "WsSystemForms.h"

namespace {

std::vector<INT32> Words(const RsrcFormSeq_t* p) {
  if (p == nullptr) return {};
  return std::vector<INT32>(p, p + p[1]);
}
std::vector<INT32> V(const WmRect& r) { return {r.x, r.y, r.w, r.h}; }

struct ItemCase {
  INT32 item;
  std::vector<INT32> words;                // the authored row, both orientations alike but client
  std::vector<INT32> portrait, landscape;  // measured rectangles
};

const std::vector<ItemCase>& Items() {
  static const std::vector<ItemCase> k = {
      {FORM_LAYOUT,
       {FORM_LAYOUT, 6, 0, 0, FORM_SCREEN_W(0), FORM_SCREEN_H(0)},
       {0, 0, 240, 320},
       {0, 0, 320, 240}},
      {WS_SYSFORM_MAIN_INDICATOR,
       {WS_SYSFORM_MAIN_INDICATOR, 6, 0, 0, FORM_SCREEN_W(0), FORM_GET_GSHAPE(472)},
       {0, 0, 240, 21},
       {0, 0, 320, 21}},
      {WS_SYSFORM_MAIN_TITLE,
       {WS_SYSFORM_MAIN_TITLE, 6, 0, 21, FORM_SCREEN_W(0), FORM_GET_GSHAPE(451)},
       {0, 21, 240, 50},
       {0, 21, 320, 50}},
      {WS_SYSFORM_MAIN_SOFTKEY,
       {WS_SYSFORM_MAIN_SOFTKEY, 6, 0, FORM_BOTTOM_Y(-46), FORM_SCREEN_W(0), FORM_GET_GSHAPE(454)},
       {0, 274, 240, 46},
       {0, 194, 320, 46}},
      {WS_SYSFORM_MAIN_CLIENT, {}, {0, 71, 240, 203}, {0, 71, 320, 123}},
      {WS_SYSFORM_MAIN_CLIENT_NO_TITLE, {}, {0, 21, 240, 253}, {0, 21, 320, 173}},
  };
  return k;
}

TEST(WsSystemForms, TablesAreTheResourceManagersFormat) {
  // Row 0 and the closing row are the invalid markers; the forms in
  // between in the order they are authored, the same in both orientations.
  const std::vector<INT32> forms = {
      WS_SYSFORM_MAIN_WINDOW, FORM_SYS_LAYOUT_MENU,  FORM_SYS_FRAME_LIST_0,
      FORM_SYS_FRAME_LIST_1,  FORM_SYS_FRAME_LIST_2, FORM_SYS_FRAME_LIST_3,
      FORM_SYS_FRAME_LIST_5,  WS_FORM_VIRTUALEDIT,   WS_FORM_VIRTUALEDITPAD};
  for (const RsrcForm_t* table : {SystemForm240x320, SystemForm320x240}) {
    EXPECT_EQ(INVALID_FORM_INDEX, table[0].id);
    for (size_t i = 0; i < forms.size(); ++i) EXPECT_EQ(forms[i], table[i + 1].id) << i;
    EXPECT_EQ(INVALID_FORM_INDEX, table[forms.size() + 1].id);
  }
  EXPECT_STREQ("MAIN_WINDOW", SystemForm240x320[1].p_name);
  // The whole portrait sequence, word for word, ends with FORM_END.
  const std::vector<INT32> seq = {0,
                                  6,
                                  0,
                                  0,
                                  FORM_SCREEN_W(0),
                                  FORM_SCREEN_H(0),
                                  1,
                                  6,
                                  0,
                                  0,
                                  FORM_SCREEN_W(0),
                                  FORM_GET_GSHAPE(472),
                                  2,
                                  6,
                                  0,
                                  21,
                                  FORM_SCREEN_W(0),
                                  FORM_GET_GSHAPE(451),
                                  3,
                                  6,
                                  0,
                                  FORM_BOTTOM_Y(-46),
                                  FORM_SCREEN_W(0),
                                  FORM_GET_GSHAPE(454),
                                  4,
                                  6,
                                  0,
                                  71,
                                  FORM_SCREEN_W(0),
                                  203,
                                  5,
                                  6,
                                  0,
                                  21,
                                  FORM_SCREEN_W(0),
                                  253,
                                  FORM_END};
  EXPECT_EQ(
      seq, std::vector<INT32>(SystemForm240x320[1].p_seq, SystemForm240x320[1].p_seq + seq.size()));
  // Integer rows sit at their own index.
  for (INT32 i = 1; i <= RINT_SYS_LISTEX_ONELINE_H; ++i) {
    EXPECT_EQ(i, SystemRInt240x320[i].id);
    EXPECT_EQ(i, SystemRInt320x240[i].id);
  }
  EXPECT_EQ(-1, SystemRInt240x320[RINT_SYS_LISTEX_ONELINE_H + 1].id);
  EXPECT_EQ(-1, SystemRInt320x240[RINT_SYS_LISTEX_ONELINE_H + 1].id);
}

// Registered as the library start registers them, the resource manager
// answers the authored rows and integers of the current orientation.
TEST(WsSystemForms, RoundTripThroughTheResourceManagerInBothOrientations) {
  EXPECT_EQ(
      KN_STOP_IDLE, wmtest::RunOnOrvel([] {
        (void)SysGetLcdWidth(0);  // the configuration loaded before it is changed
        const SysConfigLcd saved = gConfigParams.lcd[0];
        _RsrcFormMgrCreate();
        RsrcFormInit(0, "MID_SYSBASE", SystemForm240x320, SystemForm320x240, 0);
        RsrcInt32Init(0, "MID_SYSBASE", SystemRInt240x320, SystemRInt320x240, 0);
        RsrcFormRegisterShapeCallback(CWsShapeConfig::GetGlobalShape);
        struct Orientation {
          UINT32 w, h;
          bool bLandscape;
        };
        for (const Orientation o : {Orientation{240, 320, false}, Orientation{320, 240, true}}) {
          gConfigParams.lcd[0].width = o.w;
          gConfigParams.lcd[0].height = o.h;
          gConfigParams.lcd[0].bHorizontal = o.bLandscape ? TRUE : FALSE;
          for (const ItemCase& c : Items()) {
            const RsrcFormSeq_t* p = RsrcFormGetItem(0, WS_SYSFORM_MAIN_WINDOW, c.item);
            TASK_ASSERT(ASSERT_NE(nullptr, p) << "item " << c.item);
            if (!c.words.empty()) {
              EXPECT_EQ(c.words, Words(p)) << "item " << c.item;
            }
            // The raw words are those of the table of this orientation.
            const RsrcFormSeq_t* own =
                _RsrcFormGetItemEx(0, WS_SYSFORM_MAIN_WINDOW, c.item, o.bLandscape);
            EXPECT_EQ(own, p);
            WmRect r{};
            TASK_ASSERT(
                ASSERT_TRUE(RsrcFormMeasureWindowRect(-1, 0, WS_SYSFORM_MAIN_WINDOW, c.item, &r)));
            EXPECT_EQ(o.bLandscape ? c.landscape : c.portrait, V(r))
                << "item " << c.item << (o.bLandscape ? " landscape" : " portrait");
          }
          const std::vector<INT32> ints = {RsrcInt32GetItem(0, WS_SYSRINT_INDICATOR_HEIGHT),
                                           RsrcInt32GetItem(0, WS_SYSRINT_TITLE_HEIGHT),
                                           RsrcInt32GetItem(0, WS_SYSRINT_SOFTKEY_HEIGHT),
                                           RsrcInt32GetItem(0, WS_SYSRINT_CLIENT_Y),
                                           RsrcInt32GetItem(0, WS_SYSRINT_CLIENT_HEIGHT),
                                           RsrcInt32GetItem(0, WS_SYSRINT_SCREEN_WIDTH),
                                           RsrcInt32GetItem(0, WS_SYSRINT_SCREEN_HEIGHT),
                                           RsrcInt32GetItem(0, WS_SYSRINT_SOFTKEY_Y),
                                           RsrcInt32GetItem(0, WS_SYSRINT_LIST_INDEX_BAR_HEIGHT)};
          EXPECT_EQ(o.bLandscape ? std::vector<INT32>({21, 50, 46, 71, 123, 320, 240, 194, 30})
                                 : std::vector<INT32>({21, 50, 46, 71, 203, 240, 320, 274, 30}),
                    ints);
        }
        // The integers and the measured areas agree with the shapes.
        gConfigParams.lcd[0] = saved;
        RsrcFormRegisterShapeCallback(nullptr);
        RsrcFormRelease(0);
        RsrcInt32Release(0);
      }));
}

// The stored integers repeat the shape table's furniture heights.
TEST(WsSystemForms, IntegersAgreeWithTheShapeTable) {
  RunInKernel([] {
    for (int row = 0; row < 2; ++row) {
      const RsrcInt32_t* t = row == 0 ? SystemRInt240x320 : SystemRInt320x240;
      EXPECT_EQ(t[WS_SYSRINT_INDICATOR_HEIGHT].value,
                CWsShapeConfig::GetGlobalShapeByScreenMode(WS_SHAPE_MAIN_INDICATOR_HEIGHT, row));
      EXPECT_EQ(t[WS_SYSRINT_TITLE_HEIGHT].value,
                CWsShapeConfig::GetGlobalShapeByScreenMode(WS_SHAPE_MAIN_TITLE_HEIGHT, row));
      EXPECT_EQ(t[WS_SYSRINT_SOFTKEY_HEIGHT].value,
                CWsShapeConfig::GetGlobalShapeByScreenMode(WS_SHAPE_MAIN_SOFTKEY_HEIGHT, row));
      EXPECT_EQ(t[WS_SYSRINT_CLIENT_Y].value + t[WS_SYSRINT_CLIENT_HEIGHT].value,
                t[WS_SYSRINT_SOFTKEY_Y].value);
      EXPECT_EQ(t[WS_SYSRINT_SOFTKEY_Y].value + t[WS_SYSRINT_SOFTKEY_HEIGHT].value,
                t[WS_SYSRINT_SCREEN_HEIGHT].value);
    }
  });
}

}  // namespace

namespace {

// The form source's integer lines and table names, as the resource
// compiler reads them.
TEST(WsSystemForms, CompilerReadsIntegerLinesAndTableNames) {
  rsrcc::FormModule m;
  std::string why;
  ASSERT_TRUE(rsrcc::ParseForms(
      "module 0 M\nportrait PF PI\nform 1 F\nitem 0 0 0 1 1\nend\nint 1 A 21\nint 2 B -3\n"
      "landscape LF\nform 1 F\nitem 0 0 0 2 2\nend\n",
      &m, &why))
      << why;
  EXPECT_EQ("PF", m.formTableName[0]);
  EXPECT_EQ("PI", m.intTableName[0]);
  EXPECT_EQ("LF", m.formTableName[1]);
  ASSERT_EQ(2u, m.ints[0].size());
  EXPECT_EQ(-3, m.ints[0][1].value);
  EXPECT_TRUE(m.ints[1].empty());
  const std::string src = rsrcc::FormsSource(m, "M.frm.txt");
  EXPECT_NE(std::string::npos, src.find("const RsrcInt32_t PI[] = {\n    RINT_FIRST,\n"
                                        "    {1, \"A\", 21},\n    {2, \"B\", -3},\n"
                                        "    RINT_LAST};\n"));
  EXPECT_NE(std::string::npos, src.find("  RsrcInt32Init(0, \"M\", PI, NULL, SCREEN_MAIN);\n"));
  EXPECT_NE(std::string::npos, src.find("RsrcFormInit(0, \"M\", PF, LF, SCREEN_MAIN);"));

  // An integer inside a form, or with id 0, is refused with its line.
  EXPECT_FALSE(rsrcc::ParseForms("module 0 M\nportrait\nform 1 F\nint 1 A 2\nend\n", &m, &why));
  EXPECT_NE(std::string::npos, why.find("line 4"));
  EXPECT_FALSE(rsrcc::ParseForms("module 0 M\nportrait\nint 0 A 2\n", &m, &why));
  EXPECT_NE(std::string::npos, why.find("line 3"));
}

}  // namespace
