// The texts of the phone's screens read against what is behind them: on the
// goldens of the idle screen, the dialler and its option menu, the call
// screens, the main menu, the blog client (its first screen, its settings
// list and its site selection) and a factory screen, each label's text
// stands out from its ground by a contrast
// of at least 4.5:1 (the relative luminance of WCAG 2: the sRGB
// channels linearised, 0.2126 R + 0.7152 G + 0.0722 B, and the ratio
// (lighter + 0.05) / (darker + 0.05)); and the main menu and the blog's
// settings list mark their focused row apart from the others. The
// pictures are the screen as seen (the backlight's level applied), as a
// user looks at it.
//
// In a label's rectangle the ground is the colour most of its pixels have;
// the text is every pixel whose contrast against the ground is the
// largest of the colours that make up more than a few pixels (its
// smoothed edges are mixtures and do not count).
//
// Relies on the goldens beside this file (made by the other cases of the
// handset program) and the panel's PNG reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "panel/Panel.h"

namespace handsetlegibility {

struct Picture {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

Picture Golden(const std::string& name) {
  Picture p;
  const std::string path = std::string(GOLDEN_DIR) + "/" + name + ".png";
  if (!PanelReadPngFile(path, &p.rgb, &p.w, &p.h)) p.w = p.h = 0;
  return p;
}

double Linear(uint32_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t rgb) {
  return 0.2126 * Linear(rgb >> 16 & 0xFF) + 0.7152 * Linear(rgb >> 8 & 0xFF) +
         0.0722 * Linear(rgb & 0xFF);
}

double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Rect {
  int x, y, w, h;
};

// The ground of a rectangle: its most frequent colour.
uint32_t Ground(const Picture& p, const Rect& r) {
  std::map<uint32_t, int> count;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) ++count[p.At(x, y)];
  uint32_t best = 0;
  int most = -1;
  for (const auto& [c, n] : count)
    if (n > most) most = n, best = c;
  return best;
}

// A colour needs this many pixels in a label to count as its text.
constexpr int kTextPixels = 6;

// The contrast of a label's text against its ground: the largest of the
// colours of at least kTextPixels pixels; 1 when there is no text.
double TextContrast(const Picture& p, const Rect& r, int* textPixels) {
  const uint32_t ground = Ground(p, r);
  std::map<uint32_t, int> count;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) ++count[p.At(x, y)];
  double best = 1;
  *textPixels = 0;
  for (const auto& [c, n] : count) {
    if (c == ground || n < kTextPixels) continue;
    const double k = Contrast(c, ground);
    if (k > best) best = k, *textPixels = n;
  }
  return best;
}

struct Label {
  const char* golden;
  const char* text;
  Rect r;
};

void PrintTo(const Label& l, std::ostream* os) { *os << l.golden << " \"" << l.text << "\""; }

// Rectangles around each text of the screens, in panel pixels.
constexpr Rect kTitle = {40, 32, 160, 28};
constexpr Rect kLeftSoftKey = {8, 282, 104, 30};
constexpr Rect kRightSoftKey = {128, 282, 104, 30};
// The texts of the blog client's first two list rows.
constexpr Rect kBlogRow0 = {0, 82, 200, 30};
constexpr Rect kBlogRow1 = {0, 132, 200, 30};

const Label kLabels[] = {
    {"idle", "Host Network", kTitle},
    {"idle", "Menu", kLeftSoftKey},
    {"idle", "Dial", kRightSoftKey},
    {"idle_no_sim", "No SIM card", kTitle},
    {"idle_no_service", "No service", kTitle},
    {"dialler_0123456789", "0123456789", {4, 24, 232, 36}},
    {"dialler_0123456789", "1", {20, 95, 40, 38}},
    {"dialler_0123456789", "#", {180, 233, 40, 38}},
    {"dialler_quick_search_log", "5551234", {16, 56, 150, 30}},
    {"dialler_quick_search_log", "1 (the matches)", {196, 56, 40, 30}},
    {"call_calling", "Call", kTitle},
    {"call_calling", "the number", {40, 98, 160, 32}},
    {"call_calling", "Calling", {40, 202, 160, 32}},
    {"call_calling", "End", kRightSoftKey},
    {"call_connected", "Connected", {10, 202, 220, 32}},
    {"call_ended", "Call ended", {40, 202, 160, 32}},
    {"call_ended", "Normal clearing", {40, 240, 160, 20}},
    {"call_busy", "Busy", {80, 240, 80, 20}},
    {"call_incoming", "Answer", kLeftSoftKey},
    {"call_incoming", "Reject", kRightSoftKey},
    {"menu", "Menu", kTitle},
    {"menu", "Dialler", {0, 76, 240, 32}},
    {"menu", "Blog", {0, 116, 240, 32}},
    {"menu", "Select", kLeftSoftKey},
    {"menu", "Back", kRightSoftKey},
    {"menu_focus", "Blog, focused", {0, 116, 240, 32}},
    {"blog_no_sites", "Blog", kTitle},
    {"blog_no_sites", "No items", {0, 74, 120, 26}},
    {"blog_no_sites", "Settings", kRightSoftKey},
    {"blog_settings_first", "Settings", kTitle},
    {"blog_settings_first", "Upload status (disabled)", kBlogRow0},
    {"blog_settings_first", "My sites", kBlogRow1},
    {"blog_settings_first", "Account manager (disabled)", {0, 282, 200, 30}},
    {"blog_settings_touched", "My sites, focused", kBlogRow1},
    {"blog_settings_scrolled", "Disclaimer, focused", {0, 280, 200, 30}},
    {"blog_choose_sites", "Choose sites", kTitle},
    {"blog_choose_sites", "Host blog", {40, 82, 150, 30}},
    {"blog_choose_sites", "Done", kLeftSoftKey},
    {"blog_choose_sites", "Update list", kRightSoftKey},
    {"test_mode_code_7001", "IMEI not active (a factory screen)", {0, 0, 120, 14}},
    {"dialler_option_menu_focus", "Voice call, focused", {20, 122, 200, 30}},
};

class HandsetLegibility : public ::testing::TestWithParam<Label> {};

TEST_P(HandsetLegibility, TextReadsAgainstItsGround) {
  const Label& l = GetParam();
  const Picture p = Golden(l.golden);
  ASSERT_EQ(p.w, PANEL_WIDTH) << l.golden;
  ASSERT_EQ(p.h, PANEL_HEIGHT) << l.golden;
  int pixels = 0;
  const double k = TextContrast(p, l.r, &pixels);
  EXPECT_GE(k, 4.5) << "\"" << l.text << "\" on " << l.golden << ": " << k << ":1";
  EXPECT_GE(pixels, 10) << "no text in the rectangle of \"" << l.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Goldens, HandsetLegibility, ::testing::ValuesIn(kLabels));

// The main menu's focused row is drawn apart from the other: after the
// arrows, the row of "Blog" has a ground of its own, while the menu
// without a focus draws both rows alike.
TEST(HandsetLegibilityFocus, TheMenuMarksItsFocusedRow) {
  const Picture plain = Golden("menu");
  const Picture focus = Golden("menu_focus");
  ASSERT_EQ(plain.w, PANEL_WIDTH);
  ASSERT_EQ(focus.w, PANEL_WIDTH);
  const Rect dialler = {0, 76, 240, 32}, blog = {0, 116, 240, 32};
  EXPECT_EQ(Ground(plain, dialler), Ground(plain, blog));
  const uint32_t other = Ground(focus, dialler), focused = Ground(focus, blog);
  EXPECT_NE(other, focused);
  EXPECT_GE(Contrast(other, focused), 1.5) << "the focused row's ground hardly differs";
}

// The blog client's settings list marks the row under the pen: the row of
// "My sites" has a ground of its own while touched, and none before.
TEST(HandsetLegibilityFocus, TheBlogSettingsMarkTheTouchedRow) {
  const Picture plain = Golden("blog_settings_first");
  const Picture touched = Golden("blog_settings_touched");
  ASSERT_EQ(plain.w, PANEL_WIDTH);
  ASSERT_EQ(touched.w, PANEL_WIDTH);
  EXPECT_EQ(Ground(plain, kBlogRow0), Ground(plain, kBlogRow1));
  const uint32_t other = Ground(touched, kBlogRow0), focused = Ground(touched, kBlogRow1);
  EXPECT_NE(other, focused);
  EXPECT_GE(Contrast(other, focused), 1.5) << "the touched row's ground hardly differs";
}

}  // namespace handsetlegibility
