// Tests of the style sets and their manager: a new set, names, paths, the
// index checks of paths, custom integers and items, the prime set made on
// the first GetCurrent with the forty items of its table, changing the
// current set, destroying the current set (the manager falls back to the
// prime set and never answers the freed one), and deep copies. The prime
// set hands its background to the window core as the theme picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "StyleSetTestUtil.h"
#include "WsTestRig.h"
#include "wmpaged/WmPaged.h"

namespace {

using namespace wstest;
using namespace sstest;

std::string NameOf(const CWsStyleSet* set) {
  char buf[WS_STYLE_SET_NAME_LEN] = {};
  set->GetName(buf);
  return buf;
}

TEST(WsStyleSet, NewSetIsClearedWithABlankScreenSizeBackground) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = CWsStyleSet::Create("Mine", WS_STYLE_BACKGROUND_PATTERN, nullptr,
                                                     __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              EXPECT_EQ(NameOf(set), "Mine");
              EXPECT_EQ(set->GetBackgroundKind(), WS_STYLE_BACKGROUND_PATTERN);
              EXPECT_FALSE(set->GetPredefined());
              for (int i = 0; i < WS_STYLE_COUNT; ++i) {
                const CWsStyleSetItem* item = set->GetItem((WsStyleID)i);
                EXPECT_EQ(item->GetColor() | (COLOR32)item->GetBrightness() |
                              (COLOR32)item->GetOpacity() | (COLOR32)item->GetTextStyle() |
                              item->GetOutlineRGB() | (COLOR32)item->GetIntData(),
                          0u)
                    << i;
              }
              for (int i = 0; i < WS_STYLE_CUSTOM_DATA_MAX_COUNT; ++i)
                EXPECT_EQ(set->GetCustomData(i), 0);
              char path[WS_STYLE_SET_PATH_LEN] = "x";
              EXPECT_TRUE(set->GetBaseImagePath(path));
              EXPECT_STREQ(path, "");
              EXPECT_EQ(set->GetBaseImage(), nullptr);
              EXPECT_EQ(set->GetPreviewImage(), nullptr);
              const WmBitmap* bg = set->GetBackgroundImage();
              TASK_ASSERT(ASSERT_NE(bg, nullptr));
              EXPECT_EQ(bg->rectW, 240);
              EXPECT_EQ(bg->rectH, 320);
              EXPECT_EQ(bg->bitsPerPixel, 16);
              EXPECT_EQ(bg->compressType, COMPRESS_NONE);
              EXPECT_FALSE(bg->bUseChromakey);
              EXPECT_EQ(bg->colorChromakey, 0xF81Fu);
              EXPECT_EQ(Pixels16(bg), std::vector<uint16_t>(240 * 320, 0));
              EXPECT_EQ(WsLines("CWsStyleSet::CWsStyleSet : Create OK\n").size(), 1u);
              delete set;
              EXPECT_EQ(WsLines("CWsStyleSet::~CWsStyleSet : Finished\n").size(), 1u);
            }));
}

TEST(WsStyleSet, NamesAndPathsKeepTheirBounds) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set =
                  CWsStyleSet::Create("", WS_STYLE_BACKGROUND_NONE, "", __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              EXPECT_EQ(NameOf(set), "");
              const std::string longName(300, 'n');
              EXPECT_TRUE(set->SetName(longName.c_str()));
              EXPECT_EQ(NameOf(set), std::string(254, 'n'));
              EXPECT_FALSE(set->SetName(""));
              EXPECT_EQ(NameOf(set), "");
              EXPECT_TRUE(set->SetName("Again"));
              EXPECT_FALSE(set->SetName(nullptr));
              EXPECT_EQ(NameOf(set), "");

              const std::string longPath(400, 'p');
              char buf[WS_STYLE_SET_PATH_LEN] = {};
              for (int i = 0; i < WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT; ++i) {
                const std::string p = "/User/Theme/extra" + std::to_string(i) + ".png";
                EXPECT_TRUE(set->SetAdditionalImagePath(p.c_str(), i));
                EXPECT_TRUE(set->GetAdditionalImagePath(buf, i));
                EXPECT_EQ(std::string(buf), p);
              }
              EXPECT_TRUE(set->SetAdditionalImagePath(longPath.c_str(), 2));
              EXPECT_TRUE(set->GetAdditionalImagePath(buf, 2));
              EXPECT_EQ(std::string(buf), std::string(255, 'p'));
              EXPECT_TRUE(set->SetAdditionalImagePath(nullptr, 2));
              EXPECT_TRUE(set->GetAdditionalImagePath(buf, 2));
              EXPECT_STREQ(buf, "");
              EXPECT_TRUE(set->GetAdditionalImagePath(buf, 3));
              EXPECT_STREQ(buf, "/User/Theme/extra3.png");
              delete set;
            }));
}

// One index check: the call, the REQUIRE expression and the saved message.
struct IndexCheck {
  const char* what;
  std::function<bool(CWsStyleSet*)> call;  // true when the answer is the failure value
  const char* expression;
  const char* message;
};

TEST(WsStyleSet, IndexesOutOfRangeAreRefused) {
  const IndexCheck checks[] = {
      {"SetAdditionalImagePath 5",
       [](CWsStyleSet* s) { return !s->SetAdditionalImagePath("/a", 5); },
       "((0 <= itemIndex) && (itemIndex < WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT))",
       "CWsStyleSet::setAdditionalImagePath : itemIndex out of rage.\n"},
      {"GetAdditionalImagePath -1",
       [](CWsStyleSet* s) {
         char b[WS_STYLE_SET_PATH_LEN];
         return !s->GetAdditionalImagePath(b, -1);
       },
       "((0 <= itemIndex) && (itemIndex < WS_STYLE_ADDITIONAL_IMAGE_MAX_COUNT))",
       "CWsStyleSet::getAdditionalImagePath : itemIndex out of rage.\n"},
      {"SetCustomData 20", [](CWsStyleSet* s) { return !s->SetCustomData(20, 1); },
       "((0 <= id) && (id < WS_STYLE_CUSTOM_DATA_MAX_COUNT))",
       "CWsStyleSet::setCustomData : id out of rage.\n"},
      {"GetCustomData 20", [](CWsStyleSet* s) { return s->GetCustomData(20) == 0; },
       "((0 <= id) && (id < WS_STYLE_CUSTOM_DATA_MAX_COUNT))",
       "CWsStyleSet::getCustomData: id out of rage.\n"},
      {"SetItem 40",
       [](CWsStyleSet* s) {
         CWsStyleSetItem item;
         return !s->SetItem(WS_STYLE_COUNT, &item);
       },
       "((0 <= styleIndex) && (styleIndex < WS_STYLE_COUNT))",
       "CWsStyleSet::SetItem : styleIndex out of rage.\n"},
      {"GetItemData 40",
       [](CWsStyleSet* s) {
         CWsStyleSetItem item;
         return !s->GetItemData(WS_STYLE_COUNT, &item);
       },
       "((0 <= styleIndex) && (styleIndex < WS_STYLE_COUNT))",
       "CWsStyleSet::getItemData : styleIndex out of rage.\n"},
      {"GetItem 40", [](CWsStyleSet* s) { return s->GetItem(WS_STYLE_COUNT) == nullptr; },
       "((0 <= styleIndex) && (styleIndex < WS_STYLE_COUNT))",
       "CWsStyleSet::getItem :  styleIndex out of rage.\n"},
  };
  capture::ExpectReports(ASSERTION_REQUIRE);
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&checks] {
              CWsStyleSet* set = CWsStyleSet::Create("Mine", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                     __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              EXPECT_TRUE(set->SetCustomData(19, 77));
              for (const IndexCheck& c : checks) {
                capture::Reset();
                EXPECT_TRUE(c.call(set)) << c.what;
                const std::vector<capture::Report> r = capture::Reports();
                TASK_ASSERT(ASSERT_EQ(r.size(), 1u) << c.what);
                EXPECT_EQ(r[0].kind, ASSERTION_REQUIRE) << c.what;
                EXPECT_EQ(r[0].expression, c.expression) << c.what;
                EXPECT_EQ(r[0].message, c.message) << c.what;
              }
              EXPECT_EQ(set->GetCustomData(19), 77);
              delete set;
            }));
}

TEST(WsStyleSet, ItemsAreCopiedInAndOut) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* set = CWsStyleSet::Create("Mine", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                     __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(set, nullptr));
              const CWsStyleSetItem in(0x336699, -40, 80, 1, 0x112233, 5);
              EXPECT_TRUE(set->SetItem(WS_STYLE_TITLE_TEXT, &in));
              CWsStyleSetItem out;
              EXPECT_TRUE(set->GetItemData(WS_STYLE_TITLE_FONT, &out));  // the same item
              EXPECT_EQ(out.GetColor(), 0x336699u);
              EXPECT_EQ(out.GetBrightness(), -40);
              EXPECT_EQ(out.GetOpacity(), 80);
              EXPECT_EQ(out.GetTextStyle(), 1);
              EXPECT_EQ(out.GetOutlineRGB(), 0x112233u);
              EXPECT_EQ(out.GetIntData(), 5);
              set->GetItem(WS_STYLE_TITLE_TEXT)->SetOpacity(30);
              EXPECT_EQ(set->GetItem(WS_STYLE_C204)->GetOpacity(), 30);
              delete set;
            }));
}

// The prime set's table: colour, brightness, opacity of items 0..39.
struct PrimeRow {
  COLOR32 color;
  int brightness, opacity;
};
const PrimeRow kPrime[WS_STYLE_COUNT] = {
    {0x11BBFF, 0, 10},  {0xFF6A00, 0, 50},  {0x0000FF, 70, 70}, {0xFF0000, 50, 70},
    {0xCC99FF, 20, 20}, {0xFF5090, 20, 20}, {0x20FF70, 20, 20}, {0x0000FF, -20, 50},
    {0xA0A0A0, 0, 90},  {0x8080FF, 0, 75},  {0x3030FF, 0, 100}, {0xFFDDDD, 0, 90},
    {0x000080, 0, 90},  {0xFFFFFF, 0, 70},  {0xA8F8F8, 0, 100}, {0xFFFFFF, 0, 70},
    {0xCCFFFF, 0, 100}, {0xFF6387, 0, 100}, {0x7F0070, 0, 70},  {0xDDDDFF, 0, 70},
    {0x8080FF, 0, 75},  {0xA0A0A0, 0, 100}, {0x000000, 0, 100}, {0x3030FF, 60, 90},
    {0xFF8080, 0, 70},  {0xA8F8F8, 0, 70},  {0xFFFFFF, 0, 70},  {0xA8F8F8, 0, 70},
    {0, 0, 100},        {0, 0, 100},        {0, 0, 100},        {0, 0, 100},
    {0, 0, 100},        {0, 0, 100},        {0, 0, 100},        {0, 0, 0},
    {0, 0, 0},          {0, 0, 0},          {0, 0, 0},          {0, 0, 0},
};

TEST(WsStyleSet, FirstGetCurrentMakesThePrimeSet) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        EXPECT_EQ(CWsStyleSet::GetManager()->pPrimeStyleSet, nullptr);
        EXPECT_EQ(CWsStyleSet::GetManager()->pCurrentStyleSet, nullptr);
        CWsStyleSet* cur = CWsStyleSet::GetCurrent();
        TASK_ASSERT(ASSERT_NE(cur, nullptr));
        EXPECT_EQ(cur, CWsStyleSet::GetManager()->pPrimeStyleSet);
        EXPECT_EQ(NameOf(cur), "Prime style");
        const CWsStyleSetItem* first = cur->GetItem(WS_STYLE_BACKGROUND);
        EXPECT_EQ(first->GetColor(), 0x11BBFFu);
        EXPECT_EQ(first->GetOpacity(), 10);
        for (int i = 0; i < WS_STYLE_COUNT; ++i) {
          const CWsStyleSetItem* item = cur->GetItem((WsStyleID)i);
          EXPECT_EQ(item->GetColor(), kPrime[i].color) << i;
          EXPECT_EQ(item->GetBrightness(), kPrime[i].brightness) << i;
          EXPECT_EQ(item->GetOpacity(), kPrime[i].opacity) << i;
          EXPECT_EQ(item->GetTextStyle() | item->GetIntData() | (int)item->GetOutlineRGB(), 0) << i;
        }
        // The wallpaper is not on this volume: the set keeps its plain
        // background of item 0.
        EXPECT_EQ(cur->GetBackgroundKind(), WS_STYLE_BACKGROUND_NONE);
        EXPECT_EQ(Pixels16(cur->GetBackgroundImage()),
                  std::vector<uint16_t>(240 * 320, To555(0x11BBFF)));
        // The window core has the generated background as its theme picture.
        EXPECT_EQ(WmGetThemeBitmap(), cur->GetBackgroundImage());
        EXPECT_EQ(WsLines("getCurrent: Create pPrimeStyleSet\n").size(), 1u);
        EXPECT_EQ(WsLines("Created prime style set for initial operation or safety\n").size(), 1u);
        EXPECT_EQ(CWsStyleSet::GetCurrent(), cur);
        EXPECT_TRUE(CWsStyleSet::InializePrime());
        EXPECT_EQ(WsLines("CWsStyleSet::inializePrime : pPrimeStyleSet already created\n").size(),
                  1u);
        EXPECT_EQ(WsLines("getCurrent: Create pPrimeStyleSet\n").size(), 1u);
        EXPECT_EQ(CWsStyleSet::GetLocal(1), nullptr);
        EXPECT_EQ(cur->SetLocal(1), nullptr);
        DropPrime();
      }));
}

TEST(WsStyleSet, SetAsCurrentAnswersThePreviousSet) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* mine = CWsStyleSet::Create("Mine", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                      __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(mine, nullptr));
              EXPECT_EQ(mine->SetAsCurrent(), nullptr);
              EXPECT_EQ(CWsStyleSet::GetCurrent(), mine);
              EXPECT_EQ(CWsStyleSet::GetManager()->pPrimeStyleSet, nullptr);
              TASK_ASSERT(ASSERT_TRUE(CWsStyleSet::InializePrime()));
              CWsStyleSet* prime = CWsStyleSet::GetManager()->pPrimeStyleSet;
              EXPECT_EQ(prime->SetAsCurrent(), mine);
              EXPECT_EQ(CWsStyleSet::GetCurrent(), prime);
              const std::vector<std::string> lines = WsLines("setAsCurrent: Changed: ");
              TASK_ASSERT(ASSERT_EQ(lines.size(), 2u));
              EXPECT_EQ(lines[0], "setAsCurrent: Changed: [?] --> [Mine]\n");
              EXPECT_EQ(lines[1], "setAsCurrent: Changed: [Mine] --> [Prime style]\n");
              delete mine;  // not current: no report
              DropPrime();
            }));
}

TEST(WsStyleSet, DestroyingTheCurrentSetFallsBackToThePrimeSet) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* prime = CWsStyleSet::GetCurrent();
              CWsStyleSet* mine = CWsStyleSet::Create("Mine", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                      __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(mine, nullptr));
              mine->SetAsCurrent();
              delete mine;
              EXPECT_EQ(WsLines("CWsStyleSet::~CWsStyleSet : IT MAY BE WRONG OPERATION! - "
                                "Destroying current styleset.\n")
                            .size(),
                        1u);
              EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
              EXPECT_EQ(CWsStyleSet::GetManager()->pCurrentStyleSet, prime);
              CWsStyleSet* cur = CWsStyleSet::GetCurrent();
              EXPECT_EQ(cur, prime);
              EXPECT_EQ(NameOf(cur), "Prime style");  // readable: not the freed set
              DropPrime();
            }));
}

TEST(WsStyleSet, DestroyingTheCurrentSetBeforeAnyPrimeLeadsToANewPrime) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* mine = CWsStyleSet::Create("Mine", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                      __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(mine, nullptr));
              mine->SetAsCurrent();
              delete mine;
              EXPECT_EQ(CWsStyleSet::GetManager()->pCurrentStyleSet, nullptr);
              CWsStyleSet* cur = CWsStyleSet::GetCurrent();
              TASK_ASSERT(ASSERT_NE(cur, nullptr));
              EXPECT_EQ(cur, CWsStyleSet::GetManager()->pPrimeStyleSet);
              EXPECT_EQ(NameOf(cur), "Prime style");
              DropPrime();
            }));
}

TEST(WsStyleSet, CloneIsADeepCopy) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSet* src = CWsStyleSet::Create("Source", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                     __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(src, nullptr));
              src->SetPredefined(TRUE);
              src->SetFontType(3);
              src->SetAdditionalImagePath("/User/Theme/a.png", 4);
              for (int i = 0; i < WS_STYLE_COUNT; ++i) {
                const CWsStyleSetItem item(0x010203u * (COLOR32)i, i - 20, i * 2, i % 3,
                                           0x00FF00u + (COLOR32)i, -i);
                src->SetItem((WsStyleID)i, &item);
              }
              for (int i = 0; i < WS_STYLE_CUSTOM_DATA_MAX_COUNT; ++i)
                src->SetCustomData(i, i * 11);
              const TestBitmap base(8, 6, 16, [](int x, int y) { return (uint32_t)(x * 7 + y); });
              TASK_ASSERT(ASSERT_TRUE(src->SetBaseImage(&base.bm, __FILE__, __LINE__)));
              TASK_ASSERT(ASSERT_TRUE(src->GenerateBackgroundImage()));

              CWsStyleSet* copy = src->Clone(__FILE__, __LINE__);
              TASK_ASSERT(ASSERT_NE(copy, nullptr));
              EXPECT_EQ(NameOf(copy), "Source");
              EXPECT_TRUE(copy->GetPredefined());
              EXPECT_EQ(copy->GetFontType(), 3);
              char buf[WS_STYLE_SET_PATH_LEN] = {};
              copy->GetAdditionalImagePath(buf, 4);
              EXPECT_STREQ(buf, "/User/Theme/a.png");
              for (int i = 0; i < WS_STYLE_COUNT; ++i) {
                EXPECT_EQ(copy->GetItem((WsStyleID)i)->GetColor(), 0x010203u * (COLOR32)i);
                EXPECT_EQ(copy->GetItem((WsStyleID)i)->GetIntData(), -i);
              }
              for (int i = 0; i < WS_STYLE_CUSTOM_DATA_MAX_COUNT; ++i)
                EXPECT_EQ(copy->GetCustomData(i), i * 11);
              EXPECT_NE(copy->GetBackgroundImage(), src->GetBackgroundImage());
              EXPECT_NE(copy->GetBackgroundImage()->pBits, src->GetBackgroundImage()->pBits);
              EXPECT_EQ(Pixels16(copy->GetBackgroundImage()), Pixels16(src->GetBackgroundImage()));
              TASK_ASSERT(ASSERT_NE(copy->GetBaseImage(), nullptr));
              EXPECT_NE(copy->GetBaseImage()->pBits, src->GetBaseImage()->pBits);
              EXPECT_EQ(Pixels16(copy->GetBaseImage()), base.p16);
              EXPECT_EQ(copy->GetPreviewImage(), nullptr);
              copy->GetItem(WS_STYLE_BACKGROUND)->SetColor(0xABCDEF);
              EXPECT_EQ(src->GetItem(WS_STYLE_BACKGROUND)->GetColor(), 0u);
              delete copy;
              delete src;
            }));
}

}  // namespace
