// Tests of the pad frame and the two pads: the pad the dialling-font
// setting chooses (none for an unknown value, the dialler still opening),
// the native pad's page of shown characters with its ellipsis, scrolling
// back by a line, the cursor moved by a touch, the digit colours, the
// cursor blink that lapses without the focus; the Flash pad's movie, the
// edits it is sent and its answers to the movie's requests; the soft-key
// tables and the third soft button's mapping; a full application list
// leaving the dialler without window or pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CDialSvcFlashPadView.h"
#include "CDialTouchKeypad.h"
#include "Capture.h"
#include "DevPhoneStatus.h"
#include "DialTestSupport.h"
#include "DialWm.h"
#include "NvMgr.h"
#include "WsFlashCIF.h"
#include "WsMainCIF.h"
#include "appmgr/AppMgr.h"
#include "paged/WmePlayer.h"
#include "telsvc/TapiService.h"

namespace {

using namespace dialtest;

// The colour most pixels of the cell of shown character n have besides
// the background (the glyph's full-coverage colour; 0 for an empty cell).
COLOR PadCellColour(int n) {
  CDialSvcNativePadView* pad = NativePad();
  const DialSvcDialFontInfo* f = pad->GetCurrentFontInfo();
  const HGC g = dialwm::GetOverlayWindowGC(pad->GetWndDialPad());
  WmRect r{};
  WmGetGCRect(g, &r);
  const int x0 = (r.w - f->oneCharWidth * f->nCharPerLine) / 2;
  const int col = n % f->nCharPerLine, line = n / f->nCharPerLine;
  const int y0 = f->top - 3 + line * (f->charHeight + f->lineGap);
  std::map<COLOR, int> counts;
  for (int y = std::max(0, y0); y < y0 + f->charHeight && y < r.h; ++y)
    for (int x = x0 + col * f->oneCharWidth + 1; x < x0 + (col + 1) * f->oneCharWidth - 1; ++x) {
      COLOR32 c = 0;
      if (WmGetPixel(g, x, y, &c) && (COLOR)c != 0xFFFF) ++counts[(COLOR)c];
    }
  COLOR best = 0;
  int most = 0;
  for (const auto& [c, k] : counts)
    if (k > most) {
      best = c;
      most = k;
    }
  return best;
}

TEST(DialPad, TheDiallingFontSettingChoosesThePad) {
  RigOptions o;
  o.padType = 1;
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                Open("12");
                                ASSERT_NE(NativePad(), nullptr);
                                EXPECT_EQ(PadFrame()->GetFlashPad(), nullptr);
                              },
                              o));
}

TEST(DialPad, AFlashSettingMakesTheMoviePad) {
  RigOptions o;
  o.padType = DIAL_PAD_LIVING_WORLD;
  EXPECT_EQ(KN_STOP_IDLE,
            DialRig(
                [] {
                  Open("12");
                  EXPECT_EQ(NativePad(), nullptr);
                  CDialSvcFlashPadView* f = PadFrame()->GetFlashPad();
                  ASSERT_NE(f, nullptr);
                  EXPECT_STREQ(f->GetFlashSwfFile(),
                               "/System/Rsrc/Flash/LivingWorld/LivingWorld_Dial.swf");
                  EXPECT_TRUE(wstest::Mgr()->IsWindowValid(f->GetFlashWindow()));
                  EXPECT_EQ(Digits(), "12");
                  // The main form takes the Flash style.
                  EXPECT_EQ(RsrcInt32GetItem(DIAL_RSRC_APP, RINT_DIAL_MAIN_FLASH_STYLE), 0x80C0);
                },
                o));
}

TEST(DialPad, AnUnknownSettingBuildsNoPadAndTheDiallerStillOpens) {
  RigOptions o;
  o.padType = 9;
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                Open("12");
                                EXPECT_EQ(NativePad(), nullptr);
                                EXPECT_EQ(PadFrame()->GetFlashPad(), nullptr);
                                EXPECT_FALSE(Lines("Invalid  Dialing Font type").empty());
                                char buf[8] = {};
                                EXPECT_EQ(PadFrame()->GetDialInputString(buf, sizeof buf), 0);
                                EXPECT_EQ(PadFrame()->GetCursorPos(), 0);
                                EXPECT_FALSE(PadFrame()->IsDialMaxInputString());
                                // The keypad and the soft keys are there.
                                EXPECT_TRUE(wstest::Mgr()->IsWindowValid(
                                    View()->GetTouchKeypad()->GetKeypad()->GetWindow()));
                                EXPECT_EQ(PadFrame()->GetSoftkey()->GetEntryCount(), 3);
                                Tap(VK_HP_SEND);
                                EXPECT_TRUE(Calls().empty());
                              },
                              o));
}

// With the application list full the main window is not made: the open
// goes on, the pad frame reports the missing parent and builds no pad, no
// keypad window is made, and the dialler still runs.
TEST(DialPad, AFullApplicationListLeavesTheDiallerWithoutWindowOrPad) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              int aid = 100;
              while (AmAddMainAppToAppList(aid, (AmEventHandler)(5000 + aid), nullptr, 0)) ++aid;
              capture::ExpectReports(ASSERTION_REQUIRE, "hWinParent != INVALID_HOBJ");
              Open("12");
              EXPECT_EQ(View()->GetWndHandle(), -1);
              EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
              EXPECT_EQ(NativePad(), nullptr);
              EXPECT_EQ(PadFrame()->GetFlashPad(), nullptr);
              EXPECT_EQ(View()->GetTouchKeypad()->GetKeypad()->GetWindow(), -1);
              EXPECT_EQ(Digits(), "");
              EXPECT_TRUE(Running());
            }));
}

TEST(DialPad, ALongNumberShowsItsLastPageWithAnEllipsisAndScrollsBackALine) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              const std::string forty = "1234567890123456789012345678901234567890";
              Open(forty.c_str());
              ArmArrows();
              CDialSvcNativePadView* pad = NativePad();
              // The third portrait font: 2 lines of 14.
              EXPECT_EQ(pad->GetCurrentFontInfo()->id, 3);
              EXPECT_EQ(pad->GetFirstShowIndex(), 14);
              EXPECT_EQ(pad->GetLastShowIndex(), 39);
              for (int i = 0; i < 25; ++i) Tap(VK_HP_LEFT);
              EXPECT_EQ(Cursor(), 15);
              EXPECT_EQ(pad->GetFirstShowIndex(), 14);
              Tap(VK_HP_LEFT);
              EXPECT_EQ(Cursor(), 14);
              EXPECT_EQ(pad->GetFirstShowIndex(), 0);
              EXPECT_EQ(pad->GetLastShowIndex(), 27);
              // Back to the end: the last page again.
              LongPress(VK_HP_RIGHT);
              EXPECT_EQ(pad->GetFirstShowIndex(), 14);
              EXPECT_EQ(pad->GetLastShowIndex(), 39);
            }));
}

TEST(DialPad, ATouchMovesTheCursorToTheTouchedCharacter) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0123456789");
              CDialSvcNativePadView* pad = NativePad();
              const DialSvcDialFontInfo* f = pad->GetCurrentFontInfo();
              const int x0 = (pad->GetClientWidth() - f->oneCharWidth * f->nCharPerLine) / 2;
              WmRect padAbs{};
              ASSERT_TRUE(dialwm::GetWindowAbsRect(pad->GetWndDialPad(), &padAbs));
              const int y = padAbs.y + f->top + 5;
              auto touch = [&](int x, int yy) { FingerTap(padAbs.x + x, yy); };
              touch(x0 + 3 * f->oneCharWidth + 2, y);
              EXPECT_EQ(Cursor(), 3);
              // Right of the last character of the line: the line's end.
              touch(x0 + 12 * f->oneCharWidth, y);
              EXPECT_EQ(Cursor(), 10);
              touch(x0 + 1, y);
              EXPECT_EQ(Cursor(), 0);
              // Below the text: nothing.
              touch(x0 + 5 * f->oneCharWidth, padAbs.y + f->top + f->charHeight + 10);
              EXPECT_EQ(Cursor(), 0);
            }));
}

TEST(DialPad, DigitColoursFollowTheColourMode) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              for (int i = 0; i < DIAL_RAINBOW_COUNT; ++i)
                NvWriteInt(NV_DIAL_RAINBOW_FIRST + i, 0x0841 * (i + 1));
              NvWriteInt(NV_SI_DIALING_FONT_COLOR_TYPE, 3);
              Open("1111111111111111");
              EXPECT_EQ(PadCellColour(0), 0x0841);
              EXPECT_EQ(PadCellColour(1), 0x0841 * 2);
              EXPECT_EQ(PadCellColour(13), 0x0841);
              // A gradient between the colours two items name.
              NvWriteInt(700, 0xF800);
              NvWriteInt(701, 0x001F);
              NvWriteInt(NV_SI_DIALING_FONT_COLOR_GRADATION_START, 700);
              NvWriteInt(NV_SI_DIALING_FONT_COLOR_GRADATION_END, 701);
              NvWriteInt(NV_SI_DIALING_FONT_COLOR_TYPE, 2);
              NativePad()->DisplayView();
              EXPECT_EQ(PadCellColour(0), 0xF800);
              EXPECT_EQ(PadCellColour(12), 0x001F);
              EXPECT_EQ(PadCellColour(13), 0xF800);
              // Any other mode: black.
              NvWriteInt(NV_SI_DIALING_FONT_COLOR_TYPE, 0);
              NativePad()->DisplayView();
              EXPECT_EQ(PadCellColour(5), 0x0000);
            }));
}

TEST(DialPad, TheCursorBlinksWhileTheDiallerHasTheFocus) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("12");
              CDialSvcNativePadView* pad = NativePad();
              EXPECT_TRUE(pad->IsCursorTimerRunning());
              const BOOL shown = pad->IsCursorShown();
              Advance(510);
              EXPECT_NE(pad->IsCursorShown(), shown);
              Advance(500);
              EXPECT_EQ(pad->IsCursorShown(), shown);
              // Another window takes the focus: the blink lapses at its next turn.
              dialwm::SetFocusWindow(View()->GetTouchKeypad()->GetKeypad()->GetWindow());
              Advance(510);
              EXPECT_FALSE(pad->IsCursorTimerRunning());
              pad->ResumeDialPad();
              EXPECT_TRUE(pad->IsCursorTimerRunning());
            }));
}

TEST(DialPad, TheFlashPadSendsEditsAndAnswersTheMoviesRequests) {
  RigOptions o;
  o.padType = DIAL_PAD_LIVING_WORLD;
  EXPECT_EQ(KN_STOP_IDLE,
            DialRig(
                [] {
                  Open("12");
                  CDialSvcFlashPadView* f = PadFrame()->GetFlashPad();
                  ASSERT_NE(f, nullptr);
                  const int32_t h = WsGetFlashPlayerHandle(f->GetFlashWindow());
                  // Digits as key strings; the clear key as a key event.
                  Type("34");
                  Tap(VK_HP_CLEAR);
                  StandInWmePlayer p = StandInWmePlayerOf(h);
                  EXPECT_EQ(p.keyChars, "34");
                  EXPECT_EQ(p.keyEvents.size(), 1u);
                  // A long '0' that makes '+' sends the '+'.
                  Open("");
                  Press('0');
                  LongPress('0');
                  EXPECT_EQ(StandInWmePlayerOf(h).keyChars, "340+");
                  Open("0301");
                  auto ask = [&](std::vector<std::string> args) {
                    const size_t before = StandInWmePlayerOf(h).returnedStrings.size();
                    StandInWmeFireEvent(h, FLASH_EVENT_GET_DATA, args);
                    const StandInWmePlayer q = StandInWmePlayerOf(h);
                    return q.returnedStrings.size() > before ? q.returnedStrings.back() : u"(none)";
                  };
                  EXPECT_EQ(ask({"init_key"}), u"key=0301&key_count=4");
                  EXPECT_EQ(ask({"dial", "dialString"}), u"0301");
                  EXPECT_EQ(ask({"x", "horizontal"}), u"v");
                  PhsSetStatus(PS_LCDTYPE, 1);
                  EXPECT_EQ(ask({"x", "horizontal"}), u"h");
                  PhsSetStatus(PS_LCDTYPE, 0);
                  EXPECT_EQ(ask({"x", "currentCountry"}), u"1");
                  TapiNetworkInfo info{};
                  info.serviceLevel = TAPI_SERVICE_LEVEL_FULL;
                  info.systemId.systemId = (262u << 16) | 1u;
                  TapiSelectNetworkInd(&info);
                  EXPECT_EQ(ask({"x", "currentCountry"}), u"262");
                  EXPECT_EQ(ask({"dial", "other"}), u"(none)");
                  // Only the living-world movie asks for the country.
                  NvWriteInt(NV_SI_DIALING_FONT_TYPE, DIAL_PAD_UCS_THEME_1);
                  EXPECT_EQ(ask({"x", "currentCountry"}), u"(none)");
                },
                o));
}

TEST(DialPad, ShowingTheFlashPadFirstPlaysItAndSendsTheFrameWithDigits) {
  RigOptions o;
  o.padType = DIAL_PAD_POSTIT;
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                Open("7");
                                CDialSvcFlashPadView* f = PadFrame()->GetFlashPad();
                                ASSERT_NE(f, nullptr);
                                const StandInWmePlayer p =
                                    StandInWmePlayerOf(WsGetFlashPlayerHandle(f->GetFlashWindow()));
                                EXPECT_EQ(p.path, "/System/Rsrc/Flash/Dial/PostIt.swf");
                                EXPECT_GE(p.plays, 1);
                                ASSERT_FALSE(p.sentEvents.empty());
                                EXPECT_EQ(p.sentEvents.back().name, "str_frame");
                              },
                              o));
}

TEST(DialPad, SoftKeyTablesApplyOnceAndRotationReplacesThem) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              CDialSvcSoftkey* sk = PadFrame()->GetSoftkey();
              EXPECT_EQ(sk->GetTableId(), 2);
              ASSERT_EQ(sk->GetEntryCount(), 3);
              EXPECT_EQ(sk->GetEntry(0)->normalBitmap, 24);
              EXPECT_NE(sk->GetEntry(0)->pbmNormal, nullptr);
              const WmBitmap* loaded = sk->GetEntry(0)->pbmNormal;
              sk->SetSoftkeyInfo(View()->GetWndHandle(), __menu__IDM_DIAL_SOFTKEY_TOUCH3_NORMAL());
              EXPECT_EQ(sk->GetEntry(0)->pbmNormal, loaded);
              sk->SetSoftkeyInfo(View()->GetWndHandle(),
                                 __menu__IDM_DIAL_SOFTKEY_TOUCH3_HORIZONTAL());
              EXPECT_EQ(sk->GetTableId(), 3);
              EXPECT_EQ(sk->GetEntry(0)->stringId, 1471);
              EXPECT_EQ(sk->GetEntry(0)->pbmNormal, nullptr);
              sk->DrawSoftkey();
              MCHAR text[32] = {};
              WsGetMainSoftKeyText(View()->GetWndHandle(), (WsSoftKey)1, text);
              EXPECT_EQ(text[0], 'P');
              EXPECT_EQ(text[1], 0);
              sk->SetSoftkeyInfo(View()->GetWndHandle(), __menu__IDM_DIAL_SOFTKEY_DEFAULT_NORMAL());
              EXPECT_EQ(sk->GetEntryCount(), 2);
            }));
}

TEST(DialPad, TheThirdSoftButtonActsAsClearInPortraitUntilHideRotationOrEnd) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              CDialMainController* c = View()->GetMainController();
              WmEvent ev{};
              ev.any.type = EV_ROTATE;
              ev.rotate.hDestWindow = View()->GetWndHandle();
              c->OnWinRotate(&ev);
              EXPECT_EQ(AmGetMappedKey(VK_HP_BUTTON3), VK_HP_CLEAR);
              ev.any.type = EV_HIDE;
              c->OnWinHide(&ev);
              EXPECT_EQ(AmGetMappedKey(VK_HP_BUTTON3), VK_HP_BUTTON3);
              ev.any.type = EV_ROTATE;
              c->OnWinRotate(&ev);
              PhsSetStatus(PS_LCDTYPE, 1);
              c->OnWinRotate(&ev);
              EXPECT_EQ(AmGetMappedKey(VK_HP_BUTTON3), VK_HP_BUTTON3);
              PhsSetStatus(PS_LCDTYPE, 0);
              c->OnWinRotate(&ev);
              EXPECT_EQ(AmGetMappedKey(VK_HP_BUTTON3), VK_HP_CLEAR);
              Dispatch(DIAL_DISPATCH_DESTROY);
              EXPECT_EQ(AmGetMappedKey(VK_HP_BUTTON3), VK_HP_BUTTON3);
            }));
}

}  // namespace
