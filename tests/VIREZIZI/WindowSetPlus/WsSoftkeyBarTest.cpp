// The main soft-key bar: its rectangle and its keys' rectangles for each
// bar style in portrait and landscape, the visible-key sets (widths, layout
// class, the set kept), the back-key rules, the key-lock faces, the text
// limits of the keys and the bounded getters, and pictures of the bar
// (goldens in golden/softkey_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsSoftkey.h"
#include "CWsWinSet.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// Every window leaves its entry in the window manager's create and destroy
// history (blocks that live on): each case declares them. The widget
// profile (bitmap file names among it) is written to NV first, as the
// handset's start does.
KnStopReason SkbRunRig(std::function<void()> body) {
  // The body runs inside the rig, and an ASSERT_ in it leaves only that lambda; the stop reason
  // still comes back here, and each test compares it with KN_STOP_IDLE. The profile is written on
  // each call, so NV settings a test changed in it do not need to be put back by hand.
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    body();
  });
}

// Widens each char to one MCHAR and adds the terminator that the text setters need. Callers pass
// data() of the temporary, which lives only until the end of that full expression, so the pointer
// must not be stored for later use.
std::vector<MCHAR> SoftkeyBarW(const std::string& s) {
  std::vector<MCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

// Stops at the first zero unit, so the input must be terminated. Each unit is cut to a char, which
// loses nothing for the plain ASCII texts used here.
std::string SoftkeyBarNarrow(const MCHAR* w) {
  std::string s;
  for (; *w != 0; ++w) s.push_back((char)*w);
  return s;
}

// Reads through the bounded getter with the full key text size. The buffer starts zeroed, so a
// getter that fails without writing gives an empty string next to the failed expectation instead
// of stray memory.
std::string KeyText(CWsMainSoftkey* bar, WsSoftKey k) {
  MCHAR buf[BUTTON_TEXT_LENGTH] = {};
  EXPECT_TRUE(bar->GetMainSoftKeyText(k, buf, BUTTON_TEXT_LENGTH));
  return SoftkeyBarNarrow(buf);
}

// A 240 x 320 main window of the style on the default root; turned to
// landscape when asked.
CWsMain* SkbNewMain(INT32 style, bool landscape = false) {
  // The direction flag is added to whatever style the caller asks for, so portrait-only cases
  // create their window the same way as those that turn.
  CWsMain* m =
      CWsMain::Create(hDefaultMain, SCREEN_0, style | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  // A null window is passed back as it is, so that the caller's ASSERT_NE reports it rather than
  // this helper dereferencing it.
  if (m != nullptr && landscape) {
    EXPECT_TRUE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL));
  }
  return m;
}

void SoftkeyBarDestroyMain(CWsMain* m) {
  // A window that is still in landscape is turned back first, while it exists, so the loops that
  // create one window per case do not destroy one in landscape.
  if (m->GetDisplayDirection() != MAIN_DISPLAY_DIRECTION_VERTICAL) {
    EXPECT_TRUE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_VERTICAL));
  }
  // The bar and its keys belong to this window. Pointers to them taken earlier must not be used
  // once this has run.
  EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), m->GetHandle(), TRUE, FALSE));
}

// Draws the window and then shows it. Tests call this again after changing the lock, the theme or
// the style set, because the bar picks up such changes while drawing; without the redraw the
// getters would still give the earlier look.
void SoftkeyBarDrawAndShow(CWsMain* m) {
  Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(m->GetHandle());
}

// Marks a key that the bar does not have. A negative width cannot be mistaken for a hidden key,
// which does exist and has width 0.
constexpr WmRect kNone = {-1, -1, -1, -1};

bool SoftkeyBarSameRect(const WmRect& a, const WmRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Gives "(x, y, w, h)" for failure messages, since the rectangle comparison itself yields only
// true or false.
std::string Str(const WmRect& r) {
  return std::string("(").append(std::to_string(r.x)) + ", " + std::to_string(r.y) + ", " +
         std::to_string(r.w) + ", " + std::to_string(r.h) + ")";
}

// ---- Geometry --------------------------------------------------------------------------------

struct GeometryCase {
  const char* name;
  INT32 style;
  bool landscape;
  // A strip sits at the bottom of the client area: 320 - 46 = 274 in portrait, 240 - 46 = 194 in
  // landscape. With indicator and title the client area is 71 rows shorter, which gives 203 and
  // 123. The landscape-only column seen in portrait has width 0 at x 240, though its keys are laid
  // out as a strip.
  WmRect bar;      // relative to the main window's client area
  // Indexed by WsSoftKey: left, mid, right, fourth. In a column the left key is at the bottom, so
  // in portrait index 2 covers rows 0 to 119, index 1 rows 120 to 199 and index 0 rows 200 to 319.
  WmRect keys[4];  // relative to the bar; kNone: no such key
};

// 240 x 320: soft keys 46 high (42 over the keypad, 50 for the wizard),
// the four keys of the full set 60 wide each; the column 30 wide with
// keys of 120 / 80 / 120 from the top (right, mid, left). 320 x 240: the
// full set 80 wide each, the column 100 / 40 / 100.
const GeometryCase kGeometry[] = {
    {"portrait strip",
     MAIN_STYLE_SOFTKEY,
     false,
     {0, 274, 240, 46},
     {{0, 0, 60, 46}, {60, 0, 60, 46}, {120, 0, 60, 46}, {180, 0, 60, 46}}},
    {"portrait strip under indicator and title",
     MAIN_STYLE_SOFTKEY | MAIN_STYLE_INDICATOR | MAIN_STYLE_TITLE,
     false,
     {0, 203, 240, 46},
     {{0, 0, 60, 46}, {60, 0, 60, 46}, {120, 0, 60, 46}, {180, 0, 60, 46}}},
    {"portrait over the keypad",
     MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD,
     false,
     {0, 278, 240, 42},
     {{0, 0, 60, 42}, {60, 0, 60, 42}, {120, 0, 60, 42}, {180, 0, 60, 42}}},
    {"portrait column",
     MAIN_STYLE_SOFTKEY_VERTICAL,
     false,
     {210, 0, 30, 320},
     {{0, 200, 30, 120}, {0, 120, 30, 80}, {0, 0, 30, 120}, kNone}},
    {"portrait landscape-only column is a strip",
     MAIN_STYLE_SOFTKEY_VERTICAL2,
     false,
     {240, 0, 0, 320},
     {{0, 0, 60, 46}, {60, 0, 60, 46}, {120, 0, 60, 46}, {180, 0, 60, 46}}},
    {"portrait wizard",
     MAIN_STYLE_SETUP_WIZARD,
     false,
     {0, 218, 240, 50},
     {{0, 0, 60, 50}, {60, 0, 60, 50}, {120, 0, 60, 50}, {180, 0, 60, 50}}},
    {"landscape strip",
     MAIN_STYLE_SOFTKEY,
     true,
     {0, 194, 320, 46},
     {{0, 0, 80, 46}, {80, 0, 80, 46}, {160, 0, 80, 46}, {240, 0, 80, 46}}},
    {"landscape strip under indicator and title",
     MAIN_STYLE_SOFTKEY | MAIN_STYLE_INDICATOR | MAIN_STYLE_TITLE,
     true,
     {0, 123, 320, 46},
     {{0, 0, 80, 46}, {80, 0, 80, 46}, {160, 0, 80, 46}, {240, 0, 80, 46}}},
    {"landscape column",
     MAIN_STYLE_SOFTKEY_VERTICAL,
     true,
     {290, 0, 30, 240},
     {{0, 140, 30, 100}, {0, 100, 30, 40}, {0, 0, 30, 100}, kNone}},
};

// Builds one window for the case and checks bar and keys as created, before any reshape or draw. A
// failed ASSERT_ returns from this function only, so the caller's loop goes on with the next case.
void ExpectGeometry(const GeometryCase& c) {
  SCOPED_TRACE(c.name);
  CWsMain* m = SkbNewMain(c.style, c.landscape);
  ASSERT_NE(m, nullptr);
  CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
  ASSERT_NE(bar, nullptr);
  EXPECT_STREQ(bar->GetClassName(), "CWsMainSoftkey");
  EXPECT_TRUE(SoftkeyBarSameRect(bar->GetWindowRect(), c.bar)) << Str(bar->GetWindowRect());
  for (int k = 0; k < MAIN_SOFTKEY_COUNT_MAX; ++k) {
    CWsSoftkey* key = bar->GetSoftkey((WsSoftKey)k);
    // A column has three keys; the getter has to answer null for the fourth rather than give a key
    // of no size.
    if (SoftkeyBarSameRect(c.keys[k], kNone)) {
      EXPECT_EQ(key, nullptr) << "key " << k;
      continue;
    }
    ASSERT_NE(key, nullptr) << "key " << k;
    EXPECT_TRUE(SoftkeyBarSameRect(key->GetWindowRect(), c.keys[k]))
        << "key " << k << " " << Str(key->GetWindowRect());
    EXPECT_EQ(key->GetSoftkeyType(), (WsSoftKey)k);
    // The key codes are consecutive from VK_HP_BUTTON1, so a key's index alone fixes the code it
    // stands for. Reordering WsSoftKey would change which code each position has.
    EXPECT_EQ(key->GetKeyCode(), VK_HP_BUTTON1 + k);
    EXPECT_EQ(bar->GetMainSoftKeyButtonWindow((WsSoftKey)k), key->GetHandle());
  }
  // One bit per key, 1 + 2 + 4 + 8. A fresh bar reports the full mask even in a column, where the
  // fourth key does not exist.
  EXPECT_EQ(bar->GetEnabledSoftkey(), 15);
  // Despite its name this getter gives the layout class, not a number of keys: 0 is the class of
  // the full four-key layout.
  EXPECT_EQ(bar->GetSoftkeyCount(), 0);
  SoftkeyBarDestroyMain(m);
}

TEST(WsSoftkeyBar, GeometryPortraitAndLandscape) {
  EXPECT_EQ(KN_STOP_IDLE, SkbRunRig([] {
              for (const GeometryCase& c : kGeometry) ExpectGeometry(c);
            }));
}

// A bar follows its main window into landscape and back.
TEST(WsSoftkeyBar, TurnsWithItsMainWindow) {
  EXPECT_EQ(KN_STOP_IDLE, SkbRunRig([] {
              CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY);
              ASSERT_NE(m, nullptr);
              // Fetched once and used after both turns, so the test also relies on the bar object
              // staying the same across a change of direction. The keys are fetched anew each
              // time.
              CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
              ASSERT_TRUE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL));
              // The width follows the turned window, 320 instead of 240, while the height stays
              // 46. The fourth key then starts at 3 * 80 = 240, and back in portrait at 3 * 60 =
              // 180.
              EXPECT_TRUE(SoftkeyBarSameRect(bar->GetWindowRect(), {0, 194, 320, 46}));
              EXPECT_TRUE(SoftkeyBarSameRect(
                  bar->GetSoftkey(MAIN_RIGHT_MOST_SOFT_KEY)->GetWindowRect(), {240, 0, 80, 46}));
              ASSERT_TRUE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_VERTICAL));
              EXPECT_TRUE(SoftkeyBarSameRect(bar->GetWindowRect(), {0, 274, 240, 46}));
              EXPECT_TRUE(SoftkeyBarSameRect(
                  bar->GetSoftkey(MAIN_RIGHT_MOST_SOFT_KEY)->GetWindowRect(), {180, 0, 60, 46}));
              SoftkeyBarDestroyMain(m);
            }));
}

TEST(WsSoftkeyBar, CreateRefusesAParentThatIsNotAMainWindow) {
  EXPECT_EQ(KN_STOP_IDLE, SkbRunRig([] {
              CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY);
              ASSERT_NE(m, nullptr);
              // The bar's own handle serves as the wrong parent: it is a live window, so the
              // refusal comes from its kind and not from a bad handle.
              const HWIN hBar = m->GetMainSoftkeyWindow()->GetHandle();
              EXPECT_EQ(CWsMainSoftkey::Create(hBar, MAIN_STYLE_SOFTKEY), nullptr);
              // Left unset on purpose of the checks below: both calls must return FALSE, and the
              // rectangle is not read afterwards.
              WmRect r;
              EXPECT_FALSE(CWsMainSoftkey::CalcMainSoftkeyWindowRect(
                  MAIN_STYLE_SOFTKEY, m->GetMainSoftkeyWindow(), &r));
              // Here the window is a proper main window, but the style asks for no soft keys, so
              // there is no rectangle to work out.
              EXPECT_FALSE(CWsMainSoftkey::CalcMainSoftkeyWindowRect(MAIN_STYLE_NORMAL, m, &r));
              SoftkeyBarDestroyMain(m);
            }));
}

// ---- Visible-key sets ----------------------------------------------------------------------

struct ReshapeCase {
  const char* name;
  bool landscape;
  // Shows the fourth key as the system's back key. It then keeps a width of its own, 60 in
  // portrait and 56 in landscape, and the application's keys share the rest: two keys in portrait
  // get (240 - 60) / 2 = 90 each.
  bool backKey;
  // Bit k asks for key k, so 5 is left and right and 10 is mid and fourth.
  UINT8 set;
  // Equal to the requested set unless the back key is on, which clears bit 8: 15 becomes 7, and 8
  // becomes 0.
  UINT8 enabledAfter;
  // Class 0 is the full row, 1 three keys, 2 two keys, 3 one key and 4 none. The back key counts
  // only towards the full row: set 7 with it is class 0, but set 5 with it is still class 2
  // although three keys are visible.
  UINT8 layoutClass;
  // A key left out of the set keeps the x of its quarter of the bar, k * 60 or k * 80, and only
  // its width goes to 0. That is why hidden keys have positions that overlap visible ones.
  int x[4];  // x of each key
  // Widths are whole pixels. Three keys across 320 get 320 / 3 = 106 each, so they end at 318 and
  // the last two columns belong to no key. With the back key, (320 - 56) / 3 = 88 comes out even.
  int w[4];  // width of each key
};

const ReshapeCase kReshape[] = {
    {"all four", false, false, 15, 15, 0, {0, 60, 120, 180}, {60, 60, 60, 60}},
    {"left and right share the fourth's width",
     false,
     false,
     5,
     5,
     2,
     {0, 60, 120, 180},
     {120, 0, 120, 0}},
    {"left alone", false, false, 1, 1, 3, {0, 60, 120, 180}, {240, 0, 0, 0}},
    {"three keys", false, false, 7, 7, 1, {0, 80, 160, 180}, {80, 80, 80, 0}},
    {"mid and fourth", false, false, 10, 10, 2, {0, 0, 120, 120}, {0, 120, 0, 120}},
    {"none", false, false, 0, 0, 4, {0, 60, 120, 180}, {0, 0, 0, 0}},
    {"back key: three keys keep their widths",
     false,
     true,
     7,
     7,
     0,
     {0, 60, 120, 180},
     {60, 60, 60, 60}},
    {"back key: the fourth bit is dropped",
     false,
     true,
     15,
     7,
     0,
     {0, 60, 120, 180},
     {60, 60, 60, 60}},
    {"back key alone", false, true, 8, 0, 4, {0, 60, 120, 180}, {0, 0, 0, 60}},
    {"back key with two keys", false, true, 5, 5, 2, {0, 60, 90, 180}, {90, 0, 90, 60}},
    {"landscape: one key takes the whole width",
     true,
     false,
     1,
     1,
     3,
     {0, 80, 160, 240},
     {320, 0, 0, 0}},
    {"landscape: two keys", true, false, 5, 5, 2, {0, 80, 160, 240}, {160, 0, 160, 0}},
    {"landscape: three keys", true, false, 7, 7, 1, {0, 106, 212, 240}, {106, 106, 106, 0}},
    {"landscape: back key", true, true, 15, 7, 0, {0, 88, 176, 264}, {88, 88, 88, 56}},
};

TEST(WsSoftkeyBar, VisibleKeySets) {
  EXPECT_EQ(KN_STOP_IDLE, SkbRunRig([] {
              for (const ReshapeCase& c : kReshape) {
                SCOPED_TRACE(c.name);
                CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY, c.landscape);
                ASSERT_NE(m, nullptr);
                CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
                // Must come before the reshape, which reads this flag to decide whether the fourth
                // bit is dropped and how much width is left to share.
                bar->SetBackSoftkeyVisible(c.backKey);
                // TRUE is expected for each set in the table, also for the empty one and for those
                // whose fourth bit is dropped. A caller learns what was kept from
                // GetEnabledSoftkey, not from this result.
                EXPECT_TRUE(bar->ReshapeSoftkey(c.set));
                EXPECT_EQ(bar->GetEnabledSoftkey(), c.enabledAfter);
                EXPECT_EQ(bar->GetSoftkeyCount(), c.layoutClass);
                for (int k = 0; k < 4; ++k) {
                  const WmRect r = bar->GetSoftkey((WsSoftKey)k)->GetWindowRect();
                  EXPECT_EQ(r.x, c.x[k]) << "key " << k;
                  EXPECT_EQ(r.w, c.w[k]) << "key " << k;
                  // The sets only divide the bar's width; each key keeps the full strip height,
                  // hidden ones too.
                  EXPECT_EQ(r.y, 0);
                  EXPECT_EQ(r.h, 46);
                }
                // A resize keeps the chosen set.
                EXPECT_TRUE(bar->Resize());
                EXPECT_EQ(bar->GetEnabledSoftkey(), c.enabledAfter);
                for (int k = 0; k < 4; ++k)
                  EXPECT_EQ(bar->GetSoftkey((WsSoftKey)k)->GetWindowRect().w, c.w[k]);
                SoftkeyBarDestroyMain(m);
              }
            }));
}

// ---- Back key ----------------------------------------------------------------------------------

TEST(WsSoftkeyBar, BackKeyRules) {
  EXPECT_EQ(
      KN_STOP_IDLE, SkbRunRig([] {
        CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY);
        ASSERT_NE(m, nullptr);
        CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
        EXPECT_FALSE(bar->GetBackSoftkeyVisible());
        // Set while the key still belongs to the application. Once the back key is on the same
        // call is refused, and this text is what must survive the refusal.
        EXPECT_TRUE(bar->SetMainSoftKeyText(MAIN_RIGHT_MOST_SOFT_KEY, SoftkeyBarW("Back").data()));
        EXPECT_TRUE(bar->SetBackSoftkeyVisible(TRUE));
        // The fourth key's texts are the system's now.
        EXPECT_FALSE(bar->SetMainSoftKeyText(MAIN_RIGHT_MOST_SOFT_KEY, SoftkeyBarW("Exit").data()));
        EXPECT_EQ(KeyText(bar, MAIN_RIGHT_MOST_SOFT_KEY), "Back");
        // Each setter logs under its own name, so the two refusals are counted apart, and one
        // refused call must give exactly one line.
        EXPECT_EQ(WsLines("WsSetMainSoftKeyText:  button4 can be used as BACK KEY!!!!\n").size(),
                  1u);
        EXPECT_FALSE(
            bar->SetMainSoftKeyReservedText(MAIN_RIGHT_MOST_SOFT_KEY, SoftkeyBarW("Exit").data()));
        EXPECT_EQ(WsLines("SetMainSoftKeyReservedText:  button4 can be used as BACK KEY").size(),
                  1u);
        // The other keys are the application's.
        EXPECT_TRUE(bar->SetMainSoftKeyText(MAIN_RIGHT_SOFT_KEY, SoftkeyBarW("Done").data()));
        EXPECT_EQ(KeyText(bar, MAIN_RIGHT_SOFT_KEY), "Done");
        // Asking for the fourth key is refused with a line, and it
        // stays at the right edge.
        EXPECT_TRUE(
            bar->ReshapeSoftkey(MAIN_LEFT_SOFT_KEY_ENABLE | MAIN_RIGHT_MOST_SOFT_KEY_ENABLE));
        // The reshape succeeds with the fourth bit removed: 1 + 8 leaves 1. The key is still on
        // screen, so this mask describes the application's keys and not what is visible.
        EXPECT_EQ(bar->GetEnabledSoftkey(), MAIN_LEFT_SOFT_KEY_ENABLE);
        // Only the presence of the line is required, since a single reshape may log it more than
        // once.
        EXPECT_GE(WsLines("APP should not set the fourth softkey").size(), 1u);
        EXPECT_TRUE(SoftkeyBarSameRect(bar->GetSoftkey(MAIN_RIGHT_MOST_SOFT_KEY)->GetWindowRect(),
                                       {180, 0, 60, 46}));
        // The default layout clears the flags and enables every key.
        bar->SetSupportExpandedBackKeyTouchArea(TRUE);
        EXPECT_TRUE(bar->EnableMainSoftKey(MAIN_MID_SOFT_KEY, FALSE));
        EXPECT_FALSE(bar->IsMainSoftKeyEnabled(MAIN_MID_SOFT_KEY));
        EXPECT_TRUE(bar->InitializeSoftkeyForReshaping(TRUE));
        EXPECT_FALSE(bar->GetBackSoftkeyVisible());
        EXPECT_FALSE(bar->GetSupportExpandedBackKeyTouchArea());
        EXPECT_TRUE(bar->IsMainSoftKeyEnabled(MAIN_MID_SOFT_KEY));
        // The reset does not bring back the set of keys: the mask is still the one from the last
        // reshape. Being enabled, checked just above for the mid key, is a separate state from
        // being in the set.
        EXPECT_EQ(bar->GetEnabledSoftkey(), MAIN_LEFT_SOFT_KEY_ENABLE);
        // The call that was refused earlier now succeeds, which shows that the refusal hangs on
        // the back-key flag and not on the key's position.
        EXPECT_TRUE(bar->SetMainSoftKeyText(MAIN_RIGHT_MOST_SOFT_KEY, SoftkeyBarW("Exit").data()));
        EXPECT_EQ(KeyText(bar, MAIN_RIGHT_MOST_SOFT_KEY), "Exit");
        SoftkeyBarDestroyMain(m);
      }));
}

// ---- Key texts and argument checks ------------------------------------------------------------

TEST(WsSoftkeyBar, TextsAreBoundedBothWays) {
  EXPECT_EQ(
      KN_STOP_IDLE, SkbRunRig([] {
        CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY);
        ASSERT_NE(m, nullptr);
        CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
        // The two sides of the limit: 29 characters are the longest text accepted, 30 are refused.
        const std::string t29(29, 'a'), t30(30, 'b');
        EXPECT_TRUE(bar->SetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, SoftkeyBarW(t29).data()));
        EXPECT_FALSE(bar->SetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, SoftkeyBarW(t30).data()));
        // The refused text must leave the former one whole, not cut the new one to fit.
        EXPECT_EQ(KeyText(bar, MAIN_LEFT_SOFT_KEY), t29);
        // A small buffer gets a cut, terminated copy and nothing past it.
        MCHAR small[6];
        // Fills the buffer with a value that none of the texts contains, so a write past the
        // stated size shows up.
        for (MCHAR& c : small) c = 0x7777;
        // The size counts the terminator: 5 gives four letters and the zero in small[4]. The array
        // has six units, so small[5] must keep the filler.
        EXPECT_TRUE(bar->GetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, small, 5));
        EXPECT_EQ(SoftkeyBarNarrow(small), "aaaa");
        EXPECT_EQ(small[5], 0x7777);
        EXPECT_TRUE(bar->SetMainSoftKeyReservedText(MAIN_MID_SOFT_KEY, SoftkeyBarW("Hold").data()));
        EXPECT_TRUE(bar->GetMainSoftKeyReservedText(MAIN_MID_SOFT_KEY, small, 3));
        EXPECT_EQ(SoftkeyBarNarrow(small), "Ho");
        // A key outside 0..3 is the REQUIRE report and FALSE.
        capture::ExpectReports(ASSERTION_REQUIRE, "softkey>=0 && softkey<MAIN_SOFTKEY_COUNT_MAX");
        EXPECT_FALSE(bar->SetMainSoftKeyText((WsSoftKey)4, SoftkeyBarW("x").data()));
        // This getter returns a style, so its answer for a bad key is the invalid style instead of
        // FALSE.
        EXPECT_EQ(bar->GetMainSoftKeyStyle((WsSoftKey)4), MAIN_SOFTKEY_STYLE_INVALID);
        EXPECT_EQ(
            ReportsWith(ASSERTION_REQUIRE, "softkey>=0 && softkey<MAIN_SOFTKEY_COUNT_MAX").size(),
            2u);
        SoftkeyBarDestroyMain(m);
      }));
}

TEST(WsSoftkeyBar, WholeBarSettingsReachEveryKey) {
  EXPECT_EQ(KN_STOP_IDLE, SkbRunRig([] {
              CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY);
              ASSERT_NE(m, nullptr);
              CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
              EXPECT_TRUE(bar->SetMainSoftKeyBgColor(0x1234));
              // Starts at a value other than the one expected, so a getter that returns TRUE
              // without writing cannot pass.
              COLOR c = 0;
              EXPECT_TRUE(bar->GetMainSoftKeyBgColor(&c));
              EXPECT_EQ(c, 0x1234);
              EXPECT_TRUE(bar->SetMainSoftKeyBgStyle(MAIN_SOFTKEY_BGSTYLE_COLOR));
              EXPECT_EQ(bar->GetMainSoftKeyBgStyle(), MAIN_SOFTKEY_BGSTYLE_COLOR);
              EXPECT_TRUE(bar->GetDrawSoftkeyBorderLine());
              EXPECT_TRUE(bar->SetDrawSoftkeyBorderLine(FALSE));
              EXPECT_FALSE(bar->GetDrawSoftkeyBorderLine());
              EXPECT_TRUE(bar->SetSendKeyEventForTouchReleased(FALSE));
              // The setters above were called once on the bar; here each key is asked in turn, as
              // a setter that only stored the value in the bar would satisfy the bar's own
              // getters.
              for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(bar->GetSoftkey((WsSoftKey)k)->GetBgColor(), 0x1234);
                EXPECT_FALSE(bar->GetSendKeyEventForTouchReleased((WsSoftKey)k));
              }
              // User state and style, unlike the settings above, are kept per key and take the key
              // as an argument.
              EXPECT_TRUE(bar->SetMainSoftkeyUserState(MAIN_RIGHT_SOFT_KEY, 42));
              EXPECT_EQ(bar->GetMainSoftkeyUserState(MAIN_RIGHT_SOFT_KEY), 42);
              EXPECT_TRUE(bar->SetMainSoftKeyStyle(MAIN_MID_SOFT_KEY, MAIN_SOFTKEY_STYLE_POPUP));
              EXPECT_EQ(bar->GetMainSoftKeyStyle(MAIN_MID_SOFT_KEY), MAIN_SOFTKEY_STYLE_POPUP);
              EXPECT_EQ(bar->GetMainSoftKeyShowState(), WINDOW_STATE_SHOW);
              SoftkeyBarDestroyMain(m);
            }));
}

// ---- Key-lock faces ----------------------------------------------------------------------------

struct LockCase {
  const char* name;
  int lock;  // what the library reports: the key lock wins over the touch cover's
  // The two inputs set through the keypad. In the third case both are 1, and the outcome must
  // match the second case, where only the key lock is set.
  KeyLockStatus keyLock, touchCoverLock;
  // Text of each key while locked, in index order. The touch lock puts "Unlock" on the mid key,
  // the key lock puts it on the left key with "OK" on the mid one.
  const char* text[4];
  // Only keys that take part in unlocking stay enabled: mid alone for the touch lock, left and mid
  // for the key lock. The others show "OK" but are disabled.
  BOOL enabled[4];
};

// String 0 is "OK" and 113 "Unlock" in the system strings.
const LockCase kLock[] = {
    {"touch keys locked",
     WS_KEYLOCK_TOUCHKEY,
     0,
     1,
     {"OK", "Unlock", "OK", "OK"},
     {FALSE, TRUE, FALSE, FALSE}},
    {"keys locked", WS_KEYLOCK_KEY, 1, 0, {"Unlock", "OK", "OK", "OK"}, {TRUE, TRUE, FALSE, FALSE}},
    {"both locked", WS_KEYLOCK_KEY, 1, 1, {"Unlock", "OK", "OK", "OK"}, {TRUE, TRUE, FALSE, FALSE}},
};

TEST(WsSoftkeyBar, LockFaces) {
  EXPECT_EQ(
      KN_STOP_IDLE, SkbRunRig([] {
        // The picture and its pixels are locals declared outside the loop, so they outlive each
        // window whose keys are given pointers to them.
        WmBitmap icon = {};
        COLOR px[4] = {0xF800, 0xF800, 0xF800, 0xF800};
        icon.rectW = icon.rectH = 2;
        icon.bitsPerPixel = 16;
        icon.pBits = px;
        for (const LockCase& c : kLock) {
          SCOPED_TRACE(c.name);
          CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY);
          ASSERT_NE(m, nullptr);
          CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
          const char* texts[4] = {"Menu", "Select", "Back", "Exit"};
          for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(bar->SetMainSoftKeyText((WsSoftKey)k, SoftkeyBarW(texts[k]).data()));
            ASSERT_TRUE(bar->SetMainSoftKeyBitmap((WsSoftKey)k, nullptr, &icon, nullptr, &icon));
          }
          // Unlocked: the application's faces stay.
          SoftkeyBarDrawAndShow(m);
          EXPECT_EQ(KeyText(bar, MAIN_MID_SOFT_KEY), "Select");
          // The log goes on growing through the loop, so the test compares with the count taken
          // just before the lock and not with a fixed number.
          const size_t linesBefore = WsLines("setMainSoftkeyLockSettings\n").size();
          // Both statuses are set before the library is told of the lock. The same argument 1 is
          // passed in each case, yet the reported lock differs, so it is derived from these
          // statuses.
          KeySetLockStatus(c.keyLock);
          KeySetTouchCoverLockStatus(c.touchCoverLock);
          CWsLibSetKeypadLock(1);
          ASSERT_EQ(CWsLibGetKeypadLock(), c.lock);
          // The locked faces are put on by this draw, which replaces the application's texts and
          // pictures and logs one line for the whole bar, not one per key.
          SoftkeyBarDrawAndShow(m);
          EXPECT_EQ(WsLines("setMainSoftkeyLockSettings\n").size(), linesBefore + 1);
          for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(KeyText(bar, (WsSoftKey)k), c.text[k]) << "key " << k;
            EXPECT_EQ(bar->IsMainSoftKeyEnabled((WsSoftKey)k), c.enabled[k]) << "key " << k;
            WmPoint p1, p2;
            // Both pointers start at the icon, so the null expected below has to be written by the
            // getter.
            WmBitmap *b1 = &icon, *b2 = &icon;
            ASSERT_TRUE(bar->GetMainSoftkeyBitmap((WsSoftKey)k, &p1, &b1, &p2, &b2));
            EXPECT_EQ(b1, nullptr) << "key " << k;
            EXPECT_EQ(b2, nullptr) << "key " << k;
          }
          if (c.lock == WS_KEYLOCK_TOUCHKEY) {
            EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/softkey_lock_touchkey.png"));
            SnapPanel("softkey_lock_touchkey");
          }
          // The lock is global and not part of the window. Left set, it would make the next case's
          // first draw show locked faces, and its check for "Select" would fail.
          KeySetLockStatus(0);
          KeySetTouchCoverLockStatus(0);
          CWsLibSetKeypadLock(WS_KEYLOCK_NONE);
          SoftkeyBarDestroyMain(m);
        }
      }));
}

// ---- Theme pictures and style-set looks ------------------------------------------------------

// The white theme takes its own pictures; a bitmap file that cannot be
// read (a long name of the full NV length among them) leaves the keys
// without pictures rather than with the freed ones.
TEST(WsSoftkeyBar, ThemePicturesFollowTheThemeAndAMissingFile) {
  EXPECT_EQ(KN_STOP_IDLE, SkbRunRig([] {
              CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY);
              ASSERT_NE(m, nullptr);
              CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
              SoftkeyBarDrawAndShow(m);
              const WmBitmap* black = bar->GetSoftKeyBgBitmap();
              ASSERT_NE(black, nullptr);
              ASSERT_NE(bar->GetSoftKeyContainerBgBitmap(), nullptr);
              // The pixel is copied out now because a later draw may load other pictures and free
              // this one; from then on only the value is used, not the pointer.
              const COLOR blackTop = static_cast<const COLOR*>(black->pBits)[0];
              // The keys hold the bar's bitmap pointer itself rather than a copy, so they have to
              // be updated whenever the bar loads or drops its pictures.
              for (int k = 0; k < 4; ++k)
                EXPECT_EQ(bar->GetSoftkey((WsSoftKey)k)->GetSoftKeyBg(), black);

              // Changing the setting alone does nothing visible; the next draw reads it and
              // switches the pictures.
              ASSERT_TRUE(NvSetInt(NV_SI_MY_THEME_STYLE, NV_SI_MY_THEME_TYPE_WHITE));
              SoftkeyBarDrawAndShow(m);
              const WmBitmap* white = bar->GetSoftKeyBgBitmap();
              ASSERT_NE(white, nullptr);
              const COLOR whiteTop = static_cast<const COLOR*>(white->pBits)[0];
              EXPECT_NE(whiteTop, blackTop);
              EXPECT_GT(whiteTop & 0x1F, blackTop & 0x1F);  // the white set is lighter
              // Without the theme background the white pictures are not used.
              m->SetMainThemeBgEnable(FALSE);
              SoftkeyBarDrawAndShow(m);
              EXPECT_EQ(static_cast<const COLOR*>(bar->GetSoftKeyBgBitmap()->pBits)[0], blackTop);
              m->SetMainThemeBgEnable(TRUE);
              ASSERT_TRUE(NvSetInt(NV_SI_MY_THEME_STYLE, 0));

              // The longest name that still leaves room for the terminator in an NV string, which
              // also exercises the buffers the name is read into.
              const std::string longName(NV_STR_LEN_MAX - 1, 'n');
              ASSERT_TRUE(NvSetString(NV_SI_WINSET_MAIN_BITMAP_FILE, longName.c_str()));
              SoftkeyBarDrawAndShow(m);
              EXPECT_EQ(bar->GetSoftKeyBgBitmap(), nullptr);
              EXPECT_EQ(bar->GetSoftKeyPressedBitmap(), nullptr);
              EXPECT_EQ(bar->GetSoftKeyContainerBgBitmap(), nullptr);
              // Since keys share the bar's pointers, clearing them in the bar alone would leave
              // each key pointing at a freed bitmap.
              for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(bar->GetSoftkey((WsSoftKey)k)->GetSoftKeyBg(), nullptr);
                EXPECT_EQ(bar->GetSoftkey((WsSoftKey)k)->GetPressedBg(), nullptr);
              }
              SoftkeyBarDestroyMain(m);
            }));
}

// With a style set the keys take their text colour and outline and their
// background from its soft-key items before each draw.
TEST(WsSoftkeyBar, StyleSetColoursTheKeys) {
  EXPECT_EQ(KN_STOP_IDLE, SkbRunRig([] {
              CWsStyleSet* set = CWsStyleSet::Create("keys", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                     __FILE__, __LINE__);
              ASSERT_NE(set, nullptr);
              const CWsStyleSetItem text(0x20C040, 0, 100, WS_TEXT_STYLE_OUTLINE_CUSTOM_COLOR,
                                         0x804020, 0);
              // Green 0x66 cut to six bits is 25, an odd number, so dropping its lowest bit gives
              // 24. That makes the narrowed and the exact background colour differ, and the two
              // checks below can tell them apart.
              const CWsStyleSetItem bg(0x3366FF, 0, 60, 0, 0, 0);
              ASSERT_TRUE(set->SetItem(WS_STYLE_SOFTKEY_TEXT, &text));
              ASSERT_TRUE(set->SetItem(WS_STYLE_SOFTKEY_BG, &bg));
              StyleSetManager* manager = CWsStyleSet::GetManager();
              // The current style set is shared by the whole widget library, so the former one is
              // kept here and put back at the end.
              CWsStyleSet* before = manager->pCurrentStyleSet;
              manager->pCurrentStyleSet = set;

              CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY);
              ASSERT_NE(m, nullptr);
              CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
              SoftkeyBarDrawAndShow(m);
              CWsSoftkey* key = bar->GetSoftkey(MAIN_LEFT_SOFT_KEY);
              EXPECT_EQ(key->GetFgColor(), RGB32toRGB555(0x20C040));
              BOOL outline = FALSE;
              COLOR outlineColor = 0;
              ASSERT_TRUE(key->GetTextOutline(&outline, &outlineColor));
              EXPECT_TRUE(outline);
              // The outline colour is the key's own (user) outline colour.
              ASSERT_TRUE(key->GetColor(BUTTON_NORMAL_FG_OUTLINE_COLOR, &outlineColor));
              EXPECT_EQ(outlineColor, RGB32toRGB555(0x804020));
              // Brightness-narrowed colour (lowest green bit dropped), or the
              // exact colour when the set's background is fixed.
              EXPECT_EQ(key->GetBgColor(), RGB32toRGB555(0x3366FF));
              // Marks the set's background as fixed; from the next draw on, the key takes the
              // exact colour.
              ASSERT_TRUE(set->SetCustomData(0, 1));
              SoftkeyBarDrawAndShow(m);
              EXPECT_EQ(key->GetBgColor(), RGB32toRGB565(0x3366FF));
              // Plain text style: no outline.
              CWsStyleSetItem* item = set->GetItem(WS_STYLE_SOFTKEY_TEXT);
              item->SetTextStyle(WS_TEXT_STYLE_BOLD);
              SoftkeyBarDrawAndShow(m);
              ASSERT_TRUE(key->GetTextOutline(&outline, &outlineColor));
              EXPECT_FALSE(outline);
              // The window goes first, then the former set becomes current again, and only then is
              // this set deleted, so the manager does not point at a deleted set.
              SoftkeyBarDestroyMain(m);
              manager->pCurrentStyleSet = before;
              delete set;
            }));
}

// ---- Pictures ----------------------------------------------------------------------------------

void SetTexts(CWsMainSoftkey* bar) {
  const char* texts[4] = {"Menu", "Select", "Back", "Exit"};
  for (int k = 0; k < 4; ++k)
    ASSERT_TRUE(bar->SetMainSoftKeyText((WsSoftKey)k, SoftkeyBarW(texts[k]).data()));
}

TEST(WsSoftkeyBar, GoldenPortraitFourKeys) {
  EXPECT_EQ(KN_STOP_IDLE, SkbRunRig([] {
              CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY | MAIN_STYLE_INDICATOR | MAIN_STYLE_TITLE);
              ASSERT_NE(m, nullptr);
              SetTexts(m->GetMainSoftkeyWindow());
              SoftkeyBarDrawAndShow(m);
              // The theme's pictures of the four-key layout are loaded.
              EXPECT_NE(m->GetMainSoftkeyWindow()->GetSoftKeyBgBitmap(), nullptr);
              EXPECT_NE(m->GetMainSoftkeyWindow()->GetSoftKeyPressedBitmap(), nullptr);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/softkey_bar_portrait.png"));
              SnapPanel("softkey_bar_portrait");
              SoftkeyBarDestroyMain(m);
            }));
}

TEST(WsSoftkeyBar, GoldenTwoKeysUseTheirOwnPictures) {
  EXPECT_EQ(
      KN_STOP_IDLE, SkbRunRig([] {
        CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY);
        ASSERT_NE(m, nullptr);
        CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
        SetTexts(bar);
        // Two keys of 120 each form layout class 2, which has pictures of its own; "Select" and
        // "Exit" are set but sit on keys of width 0.
        ASSERT_TRUE(bar->ReshapeSoftkey(MAIN_LEFT_SOFT_KEY_ENABLE | MAIN_RIGHT_SOFT_KEY_ENABLE));
        SoftkeyBarDrawAndShow(m);
        EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/softkey_bar_two_keys.png"));
        SnapPanel("softkey_bar_two_keys");
        SoftkeyBarDestroyMain(m);
      }));
}

TEST(WsSoftkeyBar, GoldenLandscape) {
  EXPECT_EQ(KN_STOP_IDLE, SkbRunRig([] {
              CWsMain* m = SkbNewMain(MAIN_STYLE_SOFTKEY, true);
              ASSERT_NE(m, nullptr);
              CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
              SetTexts(bar);
              // Bits 1 + 2 + 4: the fourth key is hidden and the other three are 106 wide, so the
              // last two of the 320 columns show the bar without a key.
              ASSERT_TRUE(bar->ReshapeSoftkey(7));
              SoftkeyBarDrawAndShow(m);
              // The landscape picture is compared from the main window's own frame, 320 by 240,
              // and not from the panel as in the portrait tests. A handle of -1 means there is no
              // frame to read, so the test stops here.
              ASSERT_NE(m->GetMainFrameGC(), -1);
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/softkey_bar_landscape.png", m->GetMainFrameGC(),
                                    320, 240));
              SoftkeyBarDestroyMain(m);
            }));
}

}  // namespace
