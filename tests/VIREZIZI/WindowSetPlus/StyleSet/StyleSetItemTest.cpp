// Tests of the style-set items: the brightness table (values worked out by
// hand from T[i] = round(i x 255 / 100)), its refusal beyond -100..100,
// the derived colours of the four methods with the examples -40 by 50
// (further: -70, reverse: +30), the checked setters and the rounded
// percentage of the opacity.
#include <gtest/gtest.h>

#include "StyleSetTestUtil.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// The test compares this text with the condition carried by a report, so it has to follow the
// spelling of the checked expression, brackets and spaces included.
const char kBrightnessCheck[] =
    "((STYLE_BRIGHTNESS_LOWER_LIMIT <= brightness) && (brightness <= "
    "STYLE_BRIGHTNESS_UPPER_LIMIT))";
const char kOpacityCheck[] =
    "((STYLE_OPACITY_LOWER_LIMIT <= opacity) && (opacity <= STYLE_OPACITY_UPPER_LIMIT))";

// Colours are packed 0xRRGGBB. The same brightness acts on each channel separately, so one row
// with three different channels checks three sums at once.
struct BrightnessCase {
  COLOR32 color;
  int brightness;
  COLOR32 expected;
};
// A positive brightness b adds (T[b] x (255 - channel) x 4) >> 10 to a channel. A negative one
// scales the channel by T[100 + b]: 0xFF at -50 gives (255 x 128 x 4) >> 10 = 127 = 0x7F. The
// shift divides by 256 and drops the fraction, so 0x80 at 100 stops at 0xFE, one short of white.
const BrightnessCase kBrightness[] = {
    {0x808080, 100, 0xFEFEFE},   // 128 + (255 x 127 x 4 >> 10) = 254
    {0x808080, -100, 0x000000},  // T[0] = 0
    {0x808080, 0, 0x808080},     // T[0] = 0 added
    {0x000000, 100, 0xFEFEFE},   // a channel of 0 reaches 254
    {0xFFFFFF, 100, 0xFFFFFF},   // nothing left to add
    {0xFFFFFF, -50, 0x7F7F7F},   // T[50] = 128 (127.5 rounded up)
    {0x804020, 30, 0xA67963},    // T[30] = 77: 128+38, 64+57, 32+67
    {0x808080, -1, 0x7E7E7E},    // T[99] = 252
    {0x123456, 1, 0x143657},     // T[1] = 3
    {0x11BBFF, -70, 0x05384C},  {0x11BBFF, 30, 0x58CFFF},
};

TEST(WsStyleSetItem, BrightnessTable) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              for (const BrightnessCase& c : kBrightness)
                EXPECT_EQ(CWsStyleSetItem::GetRGB32ByBrightness(c.color, c.brightness), c.expected)
                    << std::hex << c.color << std::dec << " at " << c.brightness;
              // The table includes -100 and 100, so an empty report list also proves that both
              // limits belong to the permitted range.
              EXPECT_TRUE(capture::Reports().empty());
            }));
}

TEST(WsStyleSetItem, BrightnessBeyondTheRangeAnswersZeroAfterARequireReport) {
  capture::ExpectReports(ASSERTION_REQUIRE, kBrightnessCheck);
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // 101 and -101 are the nearest values outside the range. Since 0 is also the correct
              // answer for black, the count of reports below is what tells a refusal from a
              // result.
              EXPECT_EQ(CWsStyleSetItem::GetRGB32ByBrightness(0x808080, 101), 0u);
              EXPECT_EQ(CWsStyleSetItem::GetRGB32ByBrightness(0x808080, -101), 0u);
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, kBrightnessCheck).size(), 2u);
            }));
}

struct DerivationCase {
  int brightness;
  WsColorDerivationMethod method;
  int val;
  COLOR32 expected;  // of 0x11BBFF
};
// Plain derivation moves away from 0 by |val| x (100 - |brightness|) / 100, and reverse moves back
// by |val| x (100 + |brightness|) / 100. By these sums a val of 100 ends exactly on a limit: 40 +
// 60 = 100 and -40 + 140 = 100. Overlay is two passes, not a sum: red 0x11 falls to 10 at -40,
// then 10 + (51 x 245 x 4 >> 10) = 58 = 0x3A.
const DerivationCase kDerivations[] = {
    {-40, WS_COLOR_DERIVATION_NONE, 50, 0x0A6F98},                // brightness -40 as it is
    {-40, WS_COLOR_DERIVATION_BRIGHTNESS, 50, 0x05384C},          // 50 x 60 / 100 = 30 further: -70
    {-40, WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE, 50, 0x58CFFF},  // 50 x 140 / 100 = 70 back: +30
    {40, WS_COLOR_DERIVATION_BRIGHTNESS, 50, 0xB7EAFF},           // +70
    {40, WS_COLOR_DERIVATION_BRIGHTNESS_REVERSE, 50, 0x0B82B2},   // -30
    {-40, WS_COLOR_DERIVATION_BRIGHTNESS, -50, 0x05384C},         // |val|
    {-40, WS_COLOR_DERIVATION_OVERLAY, 20, 0x3A8BAC},             // -40, then +20 on that
    {-40, WS_COLOR_DERIVATION_OVERLAY, 0, 0x0A6F98},              // -40 alone
};

TEST(WsStyleSetItem, DerivedColoursOfEveryMethod) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              for (const DerivationCase& c : kDerivations) {
                EXPECT_EQ(
                    CWsStyleSetItem::GetDerivativeColor(0x11BBFF, c.brightness, c.method, c.val),
                    c.expected)
                    << c.brightness << " method " << c.method << " by " << c.val;
                // The member function must agree with the static one when colour and brightness
                // come from the item. The opacity of 100 plays no part in the expected colour.
                CWsStyleSetItem item(0x11BBFF, c.brightness, 100, 0, 0, 0);
                EXPECT_EQ(item.GetDerivativeColor(c.method, c.val), c.expected);
              }
              // Brightness -70 stored directly gives the same colour as -40 taken 50 further in
              // the table.
              CWsStyleSetItem item(0x11BBFF, -70, 100, 0, 0, 0);
              EXPECT_EQ(item.GetColorWithBrightness(), 0x05384Cu);
              EXPECT_TRUE(capture::Reports().empty());
            }));
}

TEST(WsStyleSetItem, UnknownDerivationMethodAnswersZero) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              EXPECT_EQ(
                  CWsStyleSetItem::GetDerivativeColor(0x11BBFF, 0, (WsColorDerivationMethod)4, 10),
                  0u);
              // One call must leave exactly one log line and one report. The answer 0 alone could
              // be mistaken for black.
              EXPECT_EQ(WsLines("GetDerivativeColor: method unknown\n").size(), 1u);
              EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), 1u);
            }));
}

// Compares the whole item, so that a refused call which had already stored some of its values
// would show.
void ExpectItem(const CWsStyleSetItem& item, COLOR32 color, int brightness, int opacity,
                int textStyle, COLOR32 outline, int intData) {
  EXPECT_EQ(item.GetColor(), color);
  EXPECT_EQ(item.GetBrightness(), brightness);
  EXPECT_EQ(item.GetOpacity(), opacity);
  EXPECT_EQ(item.GetTextStyle(), textStyle);
  EXPECT_EQ(item.GetOutlineRGB(), outline);
  EXPECT_EQ(item.GetIntData(), intData);
}

TEST(WsStyleSetItem, OutOfRangeValuesChangeNothing) {
  capture::ExpectReports(ASSERTION_REQUIRE, kOpacityCheck);
  capture::ExpectReports(ASSERTION_REQUIRE, kBrightnessCheck);
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsStyleSetItem item;
              ExpectItem(item, 0xFFFFFF, 0, 100, 0, 0, 0);
              ASSERT_TRUE(item.SetItem(0x102030, -5, 60, 1, 0x405060, 7));
              // The refused calls carry valid values for the other fields, all different from the
              // stored ones. The range checks must therefore come before the first field is
              // written.
              EXPECT_FALSE(item.SetItem(0xABCDEF, 0, 101, 2, 0, 9));
              EXPECT_FALSE(item.SetItem(0xABCDEF, -101, 50, 2, 0, 9));
              EXPECT_FALSE(item.SetOpacity(-1));
              EXPECT_FALSE(item.SetBrightness(101));
              ExpectItem(item, 0x102030, -5, 60, 1, 0x405060, 7);
              // Opacity was refused twice (101 through SetItem, -1 through SetOpacity), and so was
              // brightness (-101 and 101). The counts are taken before the constructor below, so
              // they cover the setters alone.
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, kOpacityCheck).size(), 2u);
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, kBrightnessCheck).size(), 2u);
              // A constructor given a bad value keeps the default item.
              CWsStyleSetItem bad(0x123456, 0, 101, 3, 0, 0);
              ExpectItem(bad, 0xFFFFFF, 0, 100, 0, 0, 0);
            }));
}

TEST(WsStyleSetItem, PercentOfTheOpacityRoundsToTheNearest) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // Halves go up: 33 x 50 / 100 = 16.5 gives 17 and 50 x 1 / 100 = 0.5 gives 1, while
              // 0.45 gives 0 and 3.3 gives 3. Plain integer division would give 16 and 0 for the
              // first two.
              struct {
                int opacity, percentage, expected;
              } const cases[] = {{70, 50, 35}, {33, 50, 17}, {33, 10, 3}, {100, 100, 100},
                                 {0, 80, 0},   {45, 1, 0},   {50, 1, 1}};
              for (const auto& c : cases) {
                CWsStyleSetItem item(0, 0, c.opacity, 0, 0, 0);
                EXPECT_EQ(item.GetPercentOpacity(c.percentage), c.expected)
                    << c.opacity << "% of " << c.percentage;
              }
            }));
}

}  // namespace
