// Tests of the vector-animation window against the media engine's
// recording stand-in (paged/WmePlayer.h): creation by extension, also a
// protected file's real one (a table), the player's creation flags and
// registrations, the play rules (focus, popup main windows), pause,
// resume and stop, the focus pause, key and touch forwarding (list
// style), the held-key repeat, the forwarded settings for both content
// types (a table), and the content exchange:
// interface sounds and vibrations (a table), launch and engine
// notifications, the replies, HTTP requests, texts handed to the content
// and their encodings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CWsFlash.h"
#include "CWsMain.h"
#include "CWsSimple.h"
#include "DevPhoneStatus.h"
#include "FileMgr.h"
#include "MemTestHooks.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WsTestRig.h"
#include "drm/DrmFiles.h"
#include "paged/WmePlayer.h"

namespace {

using namespace wstest;

KnStopReason VectorAniRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    StandInWmeReset();
    body();
  });
}

// Widens byte by byte without decoding, so it suits plain ASCII texts only. Expected texts with
// other characters are written as u"" literals instead, as in Encodings.
std::u16string VectorAniU(const char* s) { return std::u16string(s, s + strlen(s)); }

// Gives a zero-terminated text in writable memory, because calls such as SetString and
// InitInputText are handed its data() pointer. The vector has to stay alive for as long as that
// pointer is in use.
std::vector<MCHAR> VectorAniW(const char* s) {
  std::vector<MCHAR> w(s, s + strlen(s));
  w.push_back(0);
  return w;
}

// A main window (drawn and shown) with one vector-animation window whose
// notifications the spy sees first.
struct OneFlash {
  // The window gets a pointer to this spy as a listener. The destructor body destroys the main
  // window before any member goes, so the spy outlives the windows that notify it.
  NotifySpy spy;
  // Stays -1 when no main window could be made, and the destructor then has nothing to destroy.
  HWIN main = -1;
  // Null when the window was refused. Several tests expect just that; the others check it before
  // use, since Player(), State() and the direct calls all go through this pointer.
  CWsFlash* flash = nullptr;
  HWIN h = -1;

  // The file need not exist: most tests name paths that nothing has written and still get a
  // window. A constructor cannot use the ASSERT macros, so a failed step leaves the members at
  // their empty values for the test to check.
  explicit OneFlash(const char* file = "/Media/Other files/intro.swf",
                    INT32 style = FLASH_STYLE_NORMAL, INT32 mainStyle = MAIN_STYLE_NORMAL) {
    CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, mainStyle | MAIN_STYLE_DISPLAY_DIRECTION,
                                 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    // The main window is drawn and shown before its child exists, so the vector-animation window
    // itself starts undrawn. Tests that depend on a drawn window call Draw() themselves;
    // TextsHandedToTheContent relies on the difference.
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
    WsListenerVector app;
    app.push_back(&spy);
    // The window is asked for at y 20, 240 wide and 200 high inside the 240 x 320 main window. It
    // therefore does not cover its main window, which the overlay clearing test needs, and leaves
    // room below for the second control of the focus tests.
    flash = CWsFlash::Create(main, style, 0, 20, 240, 200, file, nullptr, &app);
    if (flash != nullptr) h = flash->GetHandle();
  }
  ~OneFlash() {
    // Destroying the main window takes the child window and its player along, so flash is never
    // released separately. The validity check covers a main window that is already gone.
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  int32_t Player() const { return flash->GetPlayerHandle(); }
  // Returns a copy of the player's record, so a saved result does not follow later changes and
  // tests call State() again after each action. The pointer from WmeGetFlashInfo, by contrast,
  // shows later changes.
  StandInWmePlayer State() const { return StandInWmePlayerOf(Player()); }
  // The ASSERT returns from Focus() only. A refused focus is reported as a failure, but the
  // calling test goes on with its next line.
  void Focus() { ASSERT_TRUE(Mgr()->_SetFocusWindow(h, __FILE__, __LINE__)); }
  // Redraws from the main window down, so the child's Draw listener runs as it would on screen.
  // That listener also delivers a pending layout change to the content, which DrawImage() alone
  // does not do.
  void Draw() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  // The window's FLASH_NOTIFY_* codes, in order.
  std::vector<NotifyRecord> Notes() const {
    // The spy records whatever passes it, so only window notifications addressed to this window
    // are kept. The order of arrival is preserved, as the launch test compares entries by index.
    std::vector<NotifyRecord> n;
    for (const NotifyRecord& r : spy.records)
      if (r.hDest == h && r.code == EM_NOTIFY_FOR_WINDOW) n.push_back(r);
    return n;
  }
};

// ---- Creation ----------------------------------------------------------------------------

struct ExtensionCase {
  const char* file;
  WsFlashContentType type;  // FLASH_CONTENT_TYPE_INVALID: no window
  // The exact flags expected at the player's creation. Rows without a window carry 0, which is
  // never compared because the loop moves on before that check.
  uint32_t flags;
  // A protected file written first with this real extension in its header
  // ("" writes a plain file of that name); null writes nothing.
  const char* protectedExt = nullptr;
};

// The type follows the last extension of the file name, in any letter case. So "/Media/a.swf.txt"
// is refused for its final "txt", "/Media/swf" has no extension at all, and the dot in
// "/Media.svg/readme" belongs to a folder and does not count.
TEST(WsVectorAni, ContentTypeFromTheExtension) {
  const ExtensionCase cases[] = {
      {"/Media/a.swf", FLASH_CONTENT_TYPE_FLASH, 0x2001},
      {"/Media/a.SWF", FLASH_CONTENT_TYPE_FLASH, 0x2001},
      {"/Media/a.imswf", FLASH_CONTENT_TYPE_FLASH, 0x2001},
      {"/Media/a.svg", FLASH_CONTENT_TYPE_SVG, 1},
      {"/Media/a.SvgZ", FLASH_CONTENT_TYPE_SVG, 1},
      {"/Media/a.gif", FLASH_CONTENT_TYPE_INVALID, 0},
      {"/Media/a.swf.txt", FLASH_CONTENT_TYPE_INVALID, 0},
      {"/Media/swf", FLASH_CONTENT_TYPE_INVALID, 0},
      {"/Media.svg/readme", FLASH_CONTENT_TYPE_INVALID, 0},
      // A protected file plays by the real extension its header names; a
      // ".dcf" file without a protection header is no vector animation.
      {"/Media/p.dcf", FLASH_CONTENT_TYPE_FLASH, 0x2001, "swf"},
      {"/Media/q.DCF", FLASH_CONTENT_TYPE_SVG, 1, "SVG"},
      {"/Media/r.dcf", FLASH_CONTENT_TYPE_INVALID, 0, "mp3"},
      {"/Media/s.dcf", FLASH_CONTENT_TYPE_INVALID, 0, ""},
  };
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([&] {
              // The same four bytes (three letters and the terminator) go into each written file,
              // including the one expected to play as SVG. This shows that the type comes from the
              // name or the protection header and not from the content.
              const char movie[] = "FWS";
              for (const ExtensionCase& c : cases) {
                SCOPED_TRACE(c.file);
                // protectedExt has three states: a real extension writes a protected file, an
                // empty text writes a plain file under the ".dcf" name, and null writes nothing.
                // The empty text must be told from null here, or the case of a ".dcf" without a
                // header would never be set up.
                if (c.protectedExt != nullptr && c.protectedExt[0] != '\0') {
                  TASK_ASSERT(ASSERT_TRUE(
                      DrmWriteProtectedFile(c.file, c.protectedExt, movie, sizeof movie)));
                } else if (c.protectedExt != nullptr) {
                  const HFile h = FmOpenFile(c.file, FM_CREATE | FM_WRITE);
                  TASK_ASSERT(ASSERT_NE(h, (HFile)-1));
                  FmWriteFile(h, movie, sizeof movie);
                  FmCloseFile(h);
                }
                // Emptied for each row, so that the check for no players below speaks of this
                // row's window alone.
                StandInWmeReset();
                OneFlash f(c.file);
                if (c.type == FLASH_CONTENT_TYPE_INVALID) {
                  EXPECT_EQ(f.flash, nullptr);
                  // A refused name must be turned down before a player is created, or one would be
                  // left in the engine with no window to destroy it.
                  EXPECT_TRUE(StandInWmePlayers().empty());
                  continue;
                }
                ASSERT_NE(f.flash, nullptr);
                EXPECT_EQ(f.flash->GetWindowType(), WINDOW_FLASH);
                EXPECT_STREQ(f.flash->GetClassName(), "CWsFlash");
                EXPECT_EQ(f.flash->GetContentType(), c.type);
                const StandInWmePlayer p = f.State();
                EXPECT_TRUE(p.exists);
                EXPECT_EQ(p.kind, c.type == FLASH_CONTENT_TYPE_FLASH ? STAND_IN_WME_FLASH
                                                                     : STAND_IN_WME_SVG);
                EXPECT_EQ(p.flags, c.flags);
                // The player is handed the path as given, also for a protected file:
                // "/Media/p.dcf" stays that path although its real extension decided the player's
                // kind.
                EXPECT_EQ(p.path, c.file);
                // Creating the window does not start playback; that takes a separate Play.
                EXPECT_EQ(p.state, STAND_IN_WME_STOP);
                EXPECT_TRUE(f.flash->IsFlashFirstDepth());
              }
            }));
}

// A Flash player is told the window handle with every callback, loops,
// plays at medium quality with transparency 0 and its theme background on.
TEST(WsVectorAni, FlashPlayerRegistrations) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              const StandInWmePlayer p = f.State();
              EXPECT_NE(p.notifyCallback, nullptr);
              EXPECT_NE(p.eventCallback, nullptr);
              EXPECT_NE(p.httpCallback, nullptr);
              // The callbacks carry the window's handle rather than a pointer to the object, and
              // the same handle is expected for notifications, events and HTTP requests. A
              // callback registered with another value could not be traced back to its window.
              EXPECT_EQ(p.notifyParam, (uint32_t)f.h);
              EXPECT_EQ(p.eventParam, (uint32_t)f.h);
              EXPECT_EQ(WmeGetFlashInfo(f.Player())->httpRequestParam, (uint32_t)f.h);
              EXPECT_TRUE(WmeGetFlashInfo(f.Player())->bEnableThemeBg);
              EXPECT_EQ(StandInWmeSetting(f.Player(), "FlashRepeatMode"), FLASH_REPEAT_LOOP);
              EXPECT_EQ(StandInWmeSetting(f.Player(), "FlashQuality"), FLASH_QUALITY_MEDIUM);
              EXPECT_EQ(StandInWmeSetting(f.Player(), "FlashTransparentLevel"), 0);
              // Quality and repeat mode read 255 until the application sets them.
              WsFlashQuality q = FLASH_QUALITY_INVALID;
              // The getter succeeds with 255 although the player was found at medium quality just
              // above. What the window reports and what the player was given differ until
              // SetQuality is called, so 255 must not be taken for a failure.
              EXPECT_TRUE(f.flash->GetQuality(&q));
              EXPECT_EQ((int)q, 255);
              EXPECT_TRUE(f.flash->SetQuality(FLASH_QUALITY_HIGH));
              EXPECT_TRUE(f.flash->GetQuality(&q));
              EXPECT_EQ(q, FLASH_QUALITY_HIGH);
              // The player draws into a context of the window's size.
              EXPECT_EQ(p.w, 240);
              EXPECT_EQ(p.h, 200);
            }));
}

TEST(WsVectorAni, StyleBitsMakeTheCreationFlags) {
  struct FlagCase {
    INT32 style;
    uint32_t flags;
  };
  // Each style adds its bits to the plain Flash value 0x2001 of the extension test:
  // FLASH_STYLE_VIDEO adds 0x80, FLASH_STYLE_RENDER_CALLBACK 0x40, FLASH_STYLE_NOCHECK_FILEPATH
  // 0x4000 and FLASH_STYLE_LIST 0x10000. The row with two styles adds 0xC00 for both together.
  const FlagCase cases[] = {
      {FLASH_STYLE_NORMAL | FLASH_STYLE_VIDEO, 0x2081},
      {FLASH_STYLE_NORMAL | FLASH_STYLE_RENDER_CALLBACK, 0x2041},
      {FLASH_STYLE_NORMAL | FLASH_STYLE_SET_CALLBACK_SYNC | FLASH_STYLE_RENDERER_HW, 0x2C01},
      {FLASH_STYLE_NORMAL | FLASH_STYLE_NOCHECK_FILEPATH, 0x6001},
      {FLASH_STYLE_NORMAL | FLASH_STYLE_LIST, 0x12001},
  };
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([&] {
              for (const FlagCase& c : cases) {
                SCOPED_TRACE(c.style);
                OneFlash f("/Media/a.swf", c.style);
                ASSERT_NE(f.flash, nullptr);
                EXPECT_EQ(f.State().flags, c.flags);
              }
              // SVG players have their own flag layout. The render callback style that adds 0x40
              // for Flash adds 8 here, on top of the plain SVG value 1, which makes 9.
              OneFlash svg("/Media/a.svg", FLASH_STYLE_NORMAL | FLASH_STYLE_RENDER_CALLBACK);
              ASSERT_NE(svg.flash, nullptr);
              EXPECT_EQ(svg.State().flags, 9u);
            }));
}

TEST(WsVectorAni, RefusedPlayerOrLongNameMakesNoWindow) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              // The refusal holds for one creation. The first window uses it up, so the later
              // window with a fitting name can be created normally.
              StandInWmeRefuseNextCreate();
              OneFlash refused;
              EXPECT_EQ(refused.flash, nullptr);
              EXPECT_EQ(WsLines("initialize: WmeCreateFlash() is failed!").size(), 1u);
              // The limit is on the whole path: 7 characters of folder, 245 of name and 4 of
              // extension make 256, which is refused. One character less makes 255, the longest
              // path accepted.
              const std::string longName = "/Media/" + std::string(245, 'x') + ".swf";
              ASSERT_EQ(longName.size(), 256u);
              OneFlash tooLong(longName.c_str());
              EXPECT_EQ(tooLong.flash, nullptr);
              const std::string fits = "/Media/" + std::string(244, 'x') + ".swf";
              OneFlash ok(fits.c_str());
              EXPECT_NE(ok.flash, nullptr);
            }));
}

TEST(WsVectorAni, DestructionDestroysThePlayer) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              // The player numbers are kept outside the scope because the window objects are gone
              // after it. They are the only way left to ask the engine about the players.
              int32_t flashPlayer = -1, svgPlayer = -1;
              {
                OneFlash f;
                OneFlash s("/Media/b.svg");
                ASSERT_NE(f.flash, nullptr);
                ASSERT_NE(s.flash, nullptr);
                flashPlayer = f.Player();
                svgPlayer = s.Player();
              }
              EXPECT_FALSE(StandInWmePlayerOf(flashPlayer).exists);
              EXPECT_FALSE(StandInWmePlayerOf(svgPlayer).exists);
              // Finding the players gone is not enough: each one has to be destroyed through the
              // call of its own kind, so the Flash and SVG calls are looked up by name and player
              // number.
              const std::vector<std::string> calls = StandInWmeCalls();
              EXPECT_NE(std::find(calls.begin(), calls.end(),
                                  "WmeDestroyFlash " + std::to_string(flashPlayer)),
                        calls.end());
              EXPECT_NE(std::find(calls.begin(), calls.end(),
                                  "WmeDestroySVG " + std::to_string(svgPlayer)),
                        calls.end());
            }));
}

// A file of the file system (its folders made first).
void MakeFile(const std::string& path) {
  // Makes each parent folder from the top down. For "/Media/Ani/menu.swf" the search starts after
  // the leading slash and creates "/Media", then "/Media/Ani". The results are ignored because a
  // folder often exists already from an earlier call.
  for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    FmCreateDir(path.substr(0, at).c_str());
  const HFile h = FmOpenFile(path.c_str(), FM_CREATE | FM_WRITE);
  ASSERT_NE(h, (HFile)-1);
  const char movie[] = "FWS";
  FmWriteFile(h, movie, sizeof movie);
  FmCloseFile(h);
}

// Landscape: the same name in the folder "Horizontal" when it exists, the
// given file otherwise; portrait: out of "Horizontal" when the parent holds
// the file. SVG content keeps its name.
TEST(WsVectorAni, FileOfTheDisplayOrientation) {
  struct Case {
    UINT32 lcd;
    const char* given;
    const char* played;
  };
  // The rows pair with the files made below. "only.swf" exists only in the parent folder and
  // "wide.swf" only in "Horizontal", so both keep their given path in the orientation that would
  // otherwise move them. A file already in the wanted folder stays as it is, without a second
  // "Horizontal" being added.
  const Case cases[] = {
      {PHS_LCD_HORIZONTAL, "/Media/Ani/menu.swf", "/Media/Ani/Horizontal/menu.swf"},
      {PHS_LCD_HORIZONTAL, "/Media/Ani/only.swf", "/Media/Ani/only.swf"},
      {PHS_LCD_HORIZONTAL, "/Media/Ani/Horizontal/menu.swf", "/Media/Ani/Horizontal/menu.swf"},
      {PHS_LCD_VERTICAL, "/Media/Ani/Horizontal/menu.swf", "/Media/Ani/menu.swf"},
      {PHS_LCD_VERTICAL, "/Media/Ani/Horizontal/wide.swf", "/Media/Ani/Horizontal/wide.swf"},
      {PHS_LCD_VERTICAL, "/Media/Ani/menu.swf", "/Media/Ani/menu.swf"},
      {PHS_LCD_HORIZONTAL, "/Media/Ani/menu.svg", "/Media/Ani/menu.svg"},
  };
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([&] {
              MakeFile("/Media/Ani/menu.swf");
              MakeFile("/Media/Ani/only.swf");
              MakeFile("/Media/Ani/Horizontal/menu.swf");
              MakeFile("/Media/Ani/Horizontal/wide.swf");
              // The landscape copy of the SVG file does exist, so the row that keeps
              // "/Media/Ani/menu.svg" proves a rule about the content type and not just the
              // absence of a landscape file.
              MakeFile("/Media/Ani/Horizontal/menu.svg");
              for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.given) + (c.lcd ? " landscape" : " portrait"));
                // Set before the window is created, because the file for the orientation is chosen
                // during creation.
                PhsSetStatus(PS_LCDTYPE, c.lcd);
                OneFlash f(c.given);
                ASSERT_NE(f.flash, nullptr);
                // The window's own file name and the path given to the player must agree, so that
                // whoever asks the window learns which file really plays.
                EXPECT_STREQ(f.flash->GetFilename(), c.played);
                EXPECT_EQ(f.State().path, c.played);
              }
              // Put back to portrait, since other tests open their windows without setting an
              // orientation first.
              PhsSetStatus(PS_LCDTYPE, PHS_LCD_VERTICAL);
            }));
}

// A layout reload in landscape moves a Flash player to the landscape file
// and tells the content the LCD type on the next drawing; a rotation tells
// it at once. SVG content refuses the reload.
TEST(WsVectorAni, LayoutReloadAndRotationReachTheContent) {
  EXPECT_EQ(
      KN_STOP_IDLE, VectorAniRunRig([] {
        MakeFile("/Media/Ani/menu.swf");
        MakeFile("/Media/Ani/Horizontal/menu.swf");
        OneFlash f("/Media/Ani/menu.swf");
        ASSERT_NE(f.flash, nullptr);
        f.Draw();
        // Changing the status alone does nothing to the window; the reload below is what makes it
        // look at the orientation again.
        PhsSetStatus(PS_LCDTYPE, PHS_LCD_HORIZONTAL);
        EXPECT_TRUE(f.flash->OnReloadLayout());
        EXPECT_EQ(f.State().path, "/Media/Ani/Horizontal/menu.swf");
        // The reload swaps the file at once but only marks the LCD type as still to be told. The
        // content hears of it with the next drawing, which is why the list is empty here and has
        // one entry after Draw().
        EXPECT_TRUE(f.State().sentEvents.empty());
        f.Draw();
        ASSERT_EQ(f.State().sentEvents.size(), 1u);
        EXPECT_EQ(f.State().sentEvents[0].name, "changeLcdType");
        EXPECT_EQ(f.State().sentEvents[0].args, (std::vector<std::u16string>{VectorAniU("1")}));
        f.Draw();  // told once
        EXPECT_EQ(f.State().sentEvents.size(), 1u);
        PhsSetStatus(PS_LCDTYPE, PHS_LCD_VERTICAL);
        // Events are cleared completely before their fields are set, as the record is shared by
        // all event kinds and leftover bytes would be read as part of this event.
        WmEvent e;
        memset(&e, 0, sizeof e);
        e.rotate.type = EV_ROTATE;
        e.rotate.hDestWindow = f.h;
        // Called directly and without a Draw() after it: the second message must already be there
        // when Rotate returns. Its argument "0" stands for portrait, as "1" did for landscape.
        EXPECT_TRUE(f.flash->Rotate(WindowSetState(), e));
        ASSERT_EQ(f.State().sentEvents.size(), 2u);
        EXPECT_EQ(f.State().sentEvents[1].args, (std::vector<std::u16string>{VectorAniU("0")}));
        OneFlash s("/Media/Ani/menu.svg");
        ASSERT_NE(s.flash, nullptr);
        EXPECT_FALSE(s.flash->OnReloadLayout());
        EXPECT_EQ(WsLines("rotate: not support!").size(), 1u);
      }));
}

// A full-screen window covers its main window's furniture.
TEST(WsVectorAni, FullScreenCoversTheFurniture) {
  struct Case {
    INT32 mainStyle;
    int y;
  };
  // With an indicator the window starts at -21, whether or not there is a title as well; with a
  // title alone it starts at -50, and with neither at 0. The position and height asked for by
  // OneFlash (y 20, height 200) are overridden, and the height is the main window's 320 in each
  // case.
  const Case cases[] = {
      {MAIN_STYLE_INDICATOR, -21},
      {MAIN_STYLE_INDICATOR | MAIN_STYLE_TITLE, -21},
      {MAIN_STYLE_TITLE, -50},
      {MAIN_STYLE_NORMAL, 0},
  };
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([&] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.mainStyle);
                OneFlash f("/Media/full.swf", FLASH_STYLE_NORMAL | FLASH_STYLE_FULLSCREEN,
                           c.mainStyle);
                ASSERT_NE(f.flash, nullptr);
                EXPECT_EQ(f.flash->GetWindowRect().y, c.y);
                EXPECT_EQ(f.flash->GetWindowRect().h, 320);
              }
            }));
}

// ---- Playing -------------------------------------------------------------------------------

TEST(WsVectorAni, PlayNeedsTheFocusUnlessTheStyleSaysOtherwise) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              // Without the focus, Play answers FALSE, logs, and never reaches the engine: the
              // count of plays stays 0. The same call succeeds once the window is focused.
              EXPECT_FALSE(f.flash->Play());
              EXPECT_EQ(WsLines("WsPlayFlash: Cannot play animation!").size(), 1u);
              EXPECT_EQ(f.State().plays, 0);
              f.Focus();
              EXPECT_TRUE(f.flash->Play());
              EXPECT_EQ(f.State().state, STAND_IN_WME_PLAY);
              EXPECT_TRUE(f.flash->IsPlayRequested());
              OneFlash free("/Media/c.svg", FLASH_STYLE_NORMAL | FLASH_STYLE_NOFOCUS_ANIMATION);
              ASSERT_NE(free.flash, nullptr);
              // This window never receives the focus; its style alone lets it play. The show flag
              // given here must arrive at the engine unchanged, as the trailing 0 of the recorded
              // call.
              EXPECT_TRUE(free.flash->PlayByShowFlag(FALSE));
              EXPECT_EQ(free.State().state, STAND_IN_WME_PLAY);
              const std::vector<std::string> calls = StandInWmeCalls();
              EXPECT_NE(std::find(calls.begin(), calls.end(),
                                  "WmePlaySVG " + std::to_string(free.Player()) + " 0"),
                        calls.end());
            }));
}

TEST(WsVectorAni, PauseResumeStop) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              f.Focus();
              // Nothing to resume before playing.
              EXPECT_TRUE(f.flash->Resume());
              EXPECT_EQ(f.State().plays, 0);
              ASSERT_TRUE(f.flash->Play());
              EXPECT_TRUE(f.flash->Pause());
              EXPECT_EQ(f.State().state, STAND_IN_WME_PAUSE);
              EXPECT_TRUE(f.flash->IsPausedByApplication());
              EXPECT_TRUE(f.flash->Resume());
              EXPECT_EQ(f.State().state, STAND_IN_WME_PLAY);
              EXPECT_FALSE(f.flash->IsPausedByApplication());
              // Resuming goes through the engine's play call and is counted there: one for Play
              // and one for Resume.
              EXPECT_EQ(f.State().plays, 2);
              EXPECT_TRUE(f.flash->Stop());
              EXPECT_EQ(f.State().state, STAND_IN_WME_STOP);
              EXPECT_FALSE(f.flash->IsPlayRequested());
              // Starts at a value that is not expected back, so the check proves that GetPlayState
              // wrote the result.
              int state = -1;
              EXPECT_TRUE(f.flash->GetPlayState(&state));
              EXPECT_EQ(state, FLASH_STATE_STOP);
            }));
}

// While a vector-animation window lives in a popup main window, only such
// windows play: another one's Play logs and answers TRUE without playing.
TEST(WsVectorAni, OnlyThePopupsWindowsPlay) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash below;
              ASSERT_NE(below.flash, nullptr);
              below.Focus();
              // The count is shared by the whole class, not held per window, so it has to be 0
              // before the popup appears and return to 0 with its window. A count left too high
              // would keep ordinary windows from playing afterwards.
              EXPECT_EQ(CWsFlash::GetPopupCount(), 0);
              {
                // The popup's window has not played yet. Its existence alone is enough to hold
                // back the window below.
                OneFlash popup("/Media/p.swf", FLASH_STYLE_NORMAL, MAIN_STYLE_POPUP);
                ASSERT_NE(popup.flash, nullptr);
                EXPECT_EQ(CWsFlash::GetPopupCount(), 1);
                // TRUE here does not mean that the animation runs. The play count and the log line
                // tell this case from a real start.
                EXPECT_TRUE(below.flash->Play());
                EXPECT_EQ(below.State().plays, 0);
                EXPECT_EQ(WsLines("WsPlayFlash: This isn't the top of the flash.").size(), 1u);
                popup.Focus();
                EXPECT_TRUE(popup.flash->Play());
                EXPECT_EQ(popup.State().state, STAND_IN_WME_PLAY);
              }
              EXPECT_EQ(CWsFlash::GetPopupCount(), 0);
              // The popup took the focus, so the lower window needs it back before Play can
              // succeed.
              below.Focus();
              EXPECT_TRUE(below.flash->Play());
              EXPECT_EQ(below.State().plays, 1);
            }));
}

// Losing the focus pauses a playing window; the focus back plays it again
// (without showing while it was not drawn since).
TEST(WsVectorAni, FocusPauseAndBack) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              // A second control in the same main window, placed under the animation, gives the
              // focus somewhere to go. It belongs to the main window and goes with it.
              CWsSimple* other = CWsSimple::Create(f.main, 0, 230, 240, 40);
              ASSERT_NE(other, nullptr);
              f.Focus();
              ASSERT_TRUE(f.flash->Play());
              // Drawing while playing registers the overlay. It also makes the window a drawn one,
              // so the later 0 in the play call comes from the pause and not from a window that
              // was never drawn.
              f.Draw();
              EXPECT_TRUE(f.State().overlayRegistered);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__));
              EXPECT_EQ(f.State().state, STAND_IN_WME_PAUSE);
              EXPECT_TRUE(f.flash->IsPausedByFocus());
              // The two reasons for a pause are kept apart, because only a pause made by the focus
              // is lifted when the focus returns.
              EXPECT_FALSE(f.flash->IsPausedByApplication());
              f.Focus();
              EXPECT_EQ(f.State().state, STAND_IN_WME_PLAY);
              EXPECT_FALSE(f.flash->IsPausedByFocus());
              const std::vector<std::string> calls = StandInWmeCalls();
              // The last engine call has to be the one with show flag 0: nothing was drawn between
              // the pause and the return of the focus.
              EXPECT_EQ(calls.back(),
                        "WmePlayFlashByShowFlag " + std::to_string(f.Player()) + " 0");
              // Paused by the application: the focus does not resume it.
              EXPECT_TRUE(f.flash->Pause());
              ASSERT_TRUE(Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__));
              f.Focus();
              EXPECT_EQ(f.State().state, STAND_IN_WME_PAUSE);
            }));
}

// The main window's hide and expose events reach the window through its
// adaptor on the main window: hidden, a playing window pauses; exposed, it
// plays again (without showing, as it was not drawn since).
TEST(WsVectorAni, MainWindowHideAndExpose) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              f.Focus();
              ASSERT_TRUE(f.flash->Play());
              f.Draw();
              VEZU::CWmWindow* main = Mgr()->GetWindow(f.main);
              WmEvent e;
              memset(&e, 0, sizeof e);
              e.hide.type = EV_HIDE;
              e.hide.hDestWindow = f.main;
              // The event goes to the main window, not to the animation window, which must learn
              // of it through its adaptor there. The focus does not move in this test, yet the
              // pause is recorded as one by the focus, so the expose below is allowed to lift it.
              main->CallFirstListener(WindowSetState(), e);
              EXPECT_EQ(f.State().state, STAND_IN_WME_PAUSE);
              EXPECT_TRUE(f.flash->IsPausedByFocus());
              memset(&e, 0, sizeof e);
              e.expose.type = EV_EXPOSE;
              e.expose.hDestWindow = f.main;
              main->CallFirstListener(WindowSetState(), e);
              EXPECT_EQ(f.State().state, STAND_IN_WME_PLAY);
              EXPECT_FALSE(f.flash->IsPausedByFocus());
              EXPECT_EQ(StandInWmeCalls().back(),
                        "WmePlayFlashByShowFlag " + std::to_string(f.Player()) + " 0");
            }));
}

// A layout reload not yet drawn by the Draw listener: an expose resumes a
// window drawn since its pause (showing), a focus regained plays it
// without showing.
TEST(WsVectorAni, AfterALayoutReloadExposeResumesAndFocusPlaysUnshown) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              CWsSimple* other = CWsSimple::Create(f.main, 0, 230, 240, 40);
              ASSERT_NE(other, nullptr);
              f.Focus();
              ASSERT_TRUE(f.flash->Play());
              f.Draw();
              VEZU::CWmWindow* main = Mgr()->GetWindow(f.main);
              const std::string player = std::to_string(f.Player());
              // Leaves the new layout waiting to be told to the content. That pending state is
              // what sets this test apart from FocusPauseAndBack and MainWindowHideAndExpose, and
              // a call to Draw() here would end it.
              ASSERT_TRUE(f.flash->OnReloadLayout());
              WmEvent e;
              memset(&e, 0, sizeof e);
              e.hide.type = EV_HIDE;
              e.hide.hDestWindow = f.main;
              main->CallFirstListener(WindowSetState(), e);
              ASSERT_TRUE(f.flash->IsPausedByFocus());
              // DrawImage() marks the window as drawn since its pause without going through the
              // Draw listener. The expose can then resume it with show flag 1, while the layout
              // change stays pending.
              ASSERT_TRUE(f.flash->DrawImage());  // drawn again, layout not yet told
              memset(&e, 0, sizeof e);
              e.expose.type = EV_EXPOSE;
              e.expose.hDestWindow = f.main;
              main->CallFirstListener(WindowSetState(), e);
              EXPECT_FALSE(f.flash->IsPausedByFocus());
              EXPECT_EQ(f.State().state, STAND_IN_WME_PLAY);
              EXPECT_EQ(StandInWmeCalls().back(), "WmePlayFlashByShowFlag " + player + " 1");
              // The same picture through the focus: played without showing.
              ASSERT_TRUE(Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__));
              ASSERT_TRUE(f.flash->IsPausedByFocus());
              ASSERT_TRUE(f.flash->DrawImage());
              f.Focus();
              EXPECT_FALSE(f.flash->IsPausedByFocus());
              EXPECT_EQ(StandInWmeCalls().back(), "WmePlayFlashByShowFlag " + player + " 0");
            }));
}

// An overlay window draws through its overlay surface's context, which
// goes with the window.
TEST(WsVectorAni, OverlayWindowTakesTheOverlayContext) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f("/Media/o.swf", FLASH_STYLE_NORMAL | FLASH_STYLE_OVERLAY);
              ASSERT_NE(f.flash, nullptr);
              // The overlay style adds 0x1000 to the plain Flash flags 0x2001. For the SVG window
              // below it adds 4 to the plain 1, giving 5.
              EXPECT_EQ(f.State().flags, 0x3001u);
              EXPECT_EQ(f.flash->GetOverlayState(), WINDOW_STATE_OVERLAY_ENABLE);
              // The player must draw into the overlay's context. With the window's ordinary
              // context its pictures would not land on the overlay surface.
              EXPECT_EQ(f.State().hGC, f.flash->GetOverlayGC());
              OneFlash s("/Media/o.svg", FLASH_STYLE_NORMAL | FLASH_STYLE_OVERLAY);
              ASSERT_NE(s.flash, nullptr);
              EXPECT_EQ(s.State().flags, 5u);
            }));
}

// DrawImage draws as the Draw listener does: an overlay window that does
// not cover its main window clears its window before the player draws.
TEST(WsVectorAni, DrawImageClearsAnOverlayWindowFirst) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f("/Media/o.swf", FLASH_STYLE_NORMAL | FLASH_STYLE_OVERLAY);
              ASSERT_NE(f.flash, nullptr);
              // Its contexts clear with the window's own background colour.
              f.flash->SetUseTransparentBgForGC(FALSE);
              // A context of the test's own on the same window, used to paint it and read it back.
              // It has to be deleted by the test.
              const HGC g = WmCreateWindowGC(f.h);
              ASSERT_NE(g, -1);
              WmDrawFilledRect(g, 0xF800, 0, 0, 240, 200);
              COLOR32 c = 0;
              WmGetPixel(g, 10, 10, &c);
              // Confirms that the paint arrived. Otherwise the background colour found after
              // DrawImage() could have been there from the start and would prove nothing.
              EXPECT_EQ(c, 0xF800u);
              EXPECT_TRUE(f.flash->DrawImage());
              WmGetPixel(g, 10, 10, &c);
              EXPECT_EQ(c, (COLOR32)f.flash->GetBgColor());
              WmDeleteGC(g);
            }));
}

// A background animation: a second Flash player without context under
// the window's player, played without showing; sized, paused, resumed and
// deleted through the window, and gone with it.
TEST(WsVectorAni, BackgroundAnimation) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              // Without a background animation, sizing and deleting answer FALSE, and sizing logs
              // why. Neither may reach for a player that is not there.
              EXPECT_FALSE(f.flash->SetBgAnimationRect(0, 0, 10, 10));
              EXPECT_EQ(WsLines("SetBgAnimationRect : there is no bg animation!").size(), 1u);
              EXPECT_FALSE(f.flash->DeleteBgAnimation());
              StandInWmeRefuseNextCreate();
              EXPECT_FALSE(f.flash->LoadBgAnimation("/Media/bg.swf", 5, 6, 100, 80));
              EXPECT_EQ(WsLines("WmeCreateFlash Failed for Flash Wallpaper").size(), 1u);
              ASSERT_TRUE(f.flash->LoadBgAnimation("/Media/bg.swf", 5, 6, 100, 80));
              // This pointer is read again after each step below and shows the current values,
              // while the copy taken of the background player stays as it was at loading.
              WmeFlashInfo* fg = WmeGetFlashInfo(f.Player());
              const int32_t bg = fg->hBgFlash;
              ASSERT_NE(bg, -1);
              const StandInWmePlayer b = StandInWmePlayerOf(bg);
              EXPECT_EQ(b.hGC, 0);
              EXPECT_EQ(b.flags, 0x8000u);
              EXPECT_EQ(b.w, 100);
              EXPECT_EQ(b.state, STAND_IN_WME_PLAY);
              // The two players refer to each other: hBgFlash in the window's player and hFgFlash
              // in the background one. Both links have to be set, or one player would not know of
              // the other.
              EXPECT_EQ(WmeGetFlashInfo(bg)->hFgFlash, f.Player());
              EXPECT_EQ(fg->bgBmpX, 5);
              EXPECT_EQ(fg->bgBmpY, 6);
              EXPECT_TRUE(f.flash->SetBgAnimationRect(7, 8, 120, 90));
              // Sizing changes the background player itself and asks it for a full update, while
              // its position is kept in the window's player as bgBmpX and bgBmpY.
              EXPECT_EQ(StandInWmePlayerOf(bg).w, 120);
              EXPECT_EQ(StandInWmeSetting(bg, "FlashFullUpdate"), 1);
              EXPECT_EQ(fg->bgBmpX, 7);
              EXPECT_TRUE(f.flash->PauseBgAnimation());
              EXPECT_EQ(StandInWmePlayerOf(bg).state, STAND_IN_WME_PAUSE);
              EXPECT_TRUE(f.flash->ResumeBgAnimation());
              EXPECT_EQ(StandInWmePlayerOf(bg).state, STAND_IN_WME_PLAY);
              EXPECT_TRUE(f.flash->DeleteBgAnimation());
              EXPECT_FALSE(StandInWmePlayerOf(bg).exists);
              // Deleting also returns the window's player to its state without a background: link
              // and position at -1, the kind at 255 and the transparency level at 255. A link left
              // behind would still name the destroyed player.
              EXPECT_EQ(fg->hBgFlash, -1);
              EXPECT_EQ(fg->bgBmpX, -1);
              EXPECT_EQ(fg->bgBmpKind, 255);
              EXPECT_EQ(StandInWmeSetting(f.Player(), "FlashTransparentLevel"), 255);
              // Loaded again, it goes with the window.
              ASSERT_TRUE(f.flash->LoadBgAnimation("/Media/bg.swf", 0, 0, 50, 50));
              // Read before the window is destroyed, since the window's player cannot be asked for
              // it afterwards. Only the animation window is destroyed here; the main window is
              // left to the OneFlash destructor.
              const int32_t bg2 = WmeGetFlashInfo(f.Player())->hBgFlash;
              WmManagerDestroyWindow(Mgr(), f.h, TRUE, FALSE);
              EXPECT_FALSE(StandInWmePlayerOf(bg2).exists);
              // SVG content has no background animation.
              OneFlash s("/Media/s.svg");
              ASSERT_NE(s.flash, nullptr);
              EXPECT_FALSE(s.flash->LoadBgAnimation("/Media/bg.swf", 0, 0, 50, 50));
            }));
}

// ---- Keys and touches ------------------------------------------------------------------------

// A key event straight to the window's key listener.
void VaKey(OneFlash& f, const WmEvent& e) {
  // The window has a ProcessEvent for each listener kind, so the cast picks the key listener's.
  // The call skips the window manager's own routing, which makes the result depend on this window
  // alone.
  static_cast<VEZU::CWmKeyListener*>(f.flash)->ProcessEvent(WindowSetState(), e);
}

UINT16 TypeOf(const std::vector<uint8_t>& raw) {
  // Each event kind keeps its type in the same place, so any.type can be read before the kind is
  // known. The bytes are copied into a real event rather than cast, because a byte buffer need not
  // be aligned for one.
  WmEvent e;
  memcpy(&e, raw.data(), sizeof e);
  return e.any.type;
}

TEST(WsVectorAni, KeysAndTouchesReachTheContent) {
  struct Case {
    INT32 style;
    std::vector<UINT16> forwarded;
  };
  // Both styles get the same events in the same order, and the lists name those that come through.
  // A long press of the touch is sent too but appears in neither list. The plain style drops the
  // UI-activated touch, the list style drops the pressed one.
  const Case cases[] = {
      {FLASH_STYLE_NORMAL,
       {EV_KEY_PRESSED, EV_KEY_RELEASED, EV_TOUCH_PRESSED, EV_TOUCH_MOVE, EV_TOUCH_RELEASED}},
      // A list window takes its touches as UI-activated ones only.
      {FLASH_STYLE_NORMAL | FLASH_STYLE_LIST,
       {EV_KEY_PRESSED, EV_KEY_RELEASED, EV_TOUCH_MOVE, EV_TOUCH_RELEASED, EV_TOUCH_UI_ACTIVATED}},
  };
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([&] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                OneFlash f("/Media/k.swf", c.style);
                ASSERT_NE(f.flash, nullptr);
                f.Focus();
                WmEvent e;
                memset(&e, 0, sizeof e);
                e.key.hDestWindow = f.h;
                e.key.keyCode = VK_HP_OK;
                for (UINT16 t : {EV_KEY_PRESSED, EV_KEY_RELEASED}) {
                  e.key.type = t;
                  static_cast<VEZU::CWmKeyListener*>(f.flash)->ProcessEvent(WindowSetState(), e);
                }
                // Cleared again before it is used for touches, so that no key fields remain in the
                // touch events.
                memset(&e, 0, sizeof e);
                e.touch.hDestWindow = f.h;
                e.touch.rectX = 12;
                e.touch.rectY = 34;
                for (UINT16 t : {EV_TOUCH_PRESSED, EV_TOUCH_MOVE, EV_TOUCH_LONGPRESSED,
                                 EV_TOUCH_RELEASED, EV_TOUCH_UI_ACTIVATED}) {
                  e.touch.type = t;
                  static_cast<VEZU::CWmTouchListener*>(f.flash)->ProcessEvent(WindowSetState(), e);
                }
                std::vector<UINT16> got;
                for (const auto& raw : f.State().keyEvents) got.push_back(TypeOf(raw));
                EXPECT_EQ(got, c.forwarded);
                // The record reaches the content unchanged.
                WmEvent last;
                // The last event is a touch in both rows, the release or the UI-activated one, so
                // its coordinates can be checked the same way.
                memcpy(&last, f.State().keyEvents.back().data(), sizeof last);
                EXPECT_EQ(last.touch.rectX, 12);
                EXPECT_EQ(last.touch.rectY, 34);
              }
            }));
}

// A touch the window system cancelled reaches a touched player as a
// release at its last point; the focus-mode change as the key, both framed
// by the player's pre-pause flag.
TEST(WsVectorAni, CancelledTouchAndFocusModeChange) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              WmEvent n;
              memset(&n, 0, sizeof n);
              n.notify.type = EV_NOTIFY;
              n.notify.hDestWindow = f.h;
              n.notify.nType = WINCORE_NOTIFY_TOUCH_CANCELED;
              // The notification is answered TRUE even when it is ignored. The player has not been
              // touched, so there is no press to end and nothing is forwarded.
              EXPECT_TRUE(f.flash->Notify(WindowSetState(), n));
              EXPECT_TRUE(f.State().keyEvents.empty());  // not touched
              WmeFlashInfo* info = WmeGetFlashInfo(f.Player());
              // Puts the engine's player into the touched state directly. The point stored here,
              // not one in the notification, is where the release below has to happen.
              info->bTouchPressed = TRUE;
              info->ptTouchX = 40;
              info->ptTouchY = 50;
              EXPECT_TRUE(f.flash->Notify(WindowSetState(), n));
              n.notify.nType = WINCORE_NOTIFY_FOCUS_MODE_CHANGE;
              // For a change of focus mode, param2 carries the key code that is passed on as a key
              // press.
              n.notify.param2 = VK_HP_DOWN;
              EXPECT_TRUE(f.flash->Notify(WindowSetState(), n));
              const auto events = f.State().keyEvents;
              ASSERT_EQ(events.size(), 2u);
              WmEvent a, b;
              memcpy(&a, events[0].data(), sizeof a);
              memcpy(&b, events[1].data(), sizeof b);
              EXPECT_EQ(a.touch.type, EV_TOUCH_RELEASED);
              EXPECT_EQ(a.touch.rectX, 40);
              EXPECT_EQ(a.touch.rectY, 50);
              EXPECT_EQ(b.key.type, EV_KEY_PRESSED);
              EXPECT_EQ(b.key.keyCode, VK_HP_DOWN);
              EXPECT_FALSE(info->bPrePause);  // restored
            }));
}

// A held arrow key repeats as a key press every 90 ms while long-press
// repeat is on, until the key is released.
TEST(WsVectorAni, HeldKeyRepeatsEvery90Ms) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              f.Focus();
              WmEvent e;
              memset(&e, 0, sizeof e);
              e.key.hDestWindow = f.h;
              e.key.keyCode = VK_HP_LEFT;
              e.key.type = EV_KEY_LONGPRESSED;
              // Off by default.
              VaKey(f, e);
              AdvanceMs(200);
              EXPECT_TRUE(f.State().keyEvents.empty());
              f.flash->EnableLongPressCallback(TRUE);
              VaKey(f, e);
              // Repeats fall at 90, 180, 270, 360 and 450 ms, which makes five. The next would
              // come at 540, so 455 leaves a small margin after the fifth.
              AdvanceMs(455);
              const std::vector<std::vector<uint8_t>> repeats = f.State().keyEvents;
              ASSERT_EQ(repeats.size(), 5u);
              for (const auto& raw : repeats) {
                WmEvent r;
                memcpy(&r, raw.data(), sizeof r);
                EXPECT_EQ(r.key.type, EV_KEY_PRESSED);
                EXPECT_EQ(r.key.keyCode, VK_HP_LEFT);
                EXPECT_EQ(r.key.hDestWindow, f.h);
              }
              // The release is forwarded and also ends the repeating. The following 300 ms would
              // have brought three more presses, so a count of six means the five repeats and the
              // release.
              e.key.type = EV_KEY_RELEASED;
              VaKey(f, e);
              AdvanceMs(300);
              EXPECT_EQ(f.State().keyEvents.size(), 6u);  // the release only
              // Keys outside the arrows and side keys do not repeat.
              e.key.type = EV_KEY_LONGPRESSED;
              e.key.keyCode = VK_HP_OK;
              VaKey(f, e);
              AdvanceMs(300);
              EXPECT_EQ(f.State().keyEvents.size(), 6u);
            }));
}

// ---- Forwarded settings ------------------------------------------------------------------------

struct SettingCase {
  const char* name;
  std::function<BOOL(CWsFlash*)> call;
  const char* flashSetting;  // the stand-in's setting, or null
  int value;
  // The result of the same call on an SVG window. It is listed separately from the log text
  // because the two are independent: the video window setting answers TRUE and still logs that it
  // is not supported.
  BOOL svgResult;
  const char* svgLog;  // "" for none
};

TEST(WsVectorAni, SettingsGoToThePlayerOfTheirKind) {
  const SettingCase cases[] = {
      {"full update", [](CWsFlash* f) { return f->SetFullUpdate(1); }, "FlashFullUpdate", 1, FALSE,
       "WsSetFlashFullUpdate: not support!"},
      {"interrupt", [](CWsFlash* f) { return f->SetInterrupt(1); }, "FlashInterrupt", 1, FALSE,
       "WsSetFlashInterrupt: not support!"},
      {"bg colour", [](CWsFlash* f) { return f->SetFlashBgColor(0x1234); }, "FlashBgColor", 0x1234,
       FALSE, "WsSetFlashBgColor: not support!"},
      {"transparency", [](CWsFlash* f) { return f->SetTransparentLevel(30); },
       "FlashTransparentLevel", 30, FALSE, "WsSetFlashTransparentLevel: not support!"},
      {"slow", [](CWsFlash* f) { return f->SetSlowAnimation(1); }, "FlashSlowAnimation", 1, FALSE,
       "WsSetFlashSlowAnimation: not support!"},
      {"show state", [](CWsFlash* f) { return f->SetShowState(1); }, "FlashShowState", 1, TRUE, ""},
      {"volume", [](CWsFlash* f) { return f->SetVolumeLevel(5); }, "FlashVolumeLevel", 5, FALSE,
       ""},
      {"account", [](CWsFlash* f) { return f->SetProtoAccount(7); }, "FlashProtoAccount", 7, FALSE,
       "WsSetProtoAccount: SVG not suppor!"},
      {"image drawing", [](CWsFlash* f) { return f->SetImgDrawState(1); }, "FlashImgDrawState", 1,
       FALSE, "setImgDrawState: not support!"},
      {"video window", [](CWsFlash* f) { return f->SetVideoWinHandle(9); }, "FlashVideoWinHandle",
       9, TRUE, "SetFlashVideoWinHandle: FLASH_CONTENT_TYPE_SVG not support!"},
      {"repeat", [](CWsFlash* f) { return f->SetRepeatMode(FLASH_REPEAT_NORMAL); },
       "FlashRepeatMode", 0, TRUE, ""},
      {"frames", [](CWsFlash* f) { return f->PassFrame(3); }, nullptr, 0, FALSE,
       "WsPassFlashFrame: not support!"},
  };
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([&] {
              // Both windows exist at once, so each call is tried on a Flash and an SVG player
              // side by side.
              OneFlash fl("/Media/s.swf");
              OneFlash sv("/Media/s.svg");
              ASSERT_NE(fl.flash, nullptr);
              ASSERT_NE(sv.flash, nullptr);
              for (const SettingCase& c : cases) {
                SCOPED_TRACE(c.name);
                EXPECT_TRUE(c.call(fl.flash));
                if (c.flashSetting != nullptr) {
                  EXPECT_EQ(StandInWmeSetting(fl.Player(), c.flashSetting), c.value);
                }
                // Lines of the log add up over the test, so the count is taken before the call and
                // must grow by exactly one.
                const size_t before = c.svgLog[0] != 0 ? WsLines(c.svgLog).size() : 0;
                EXPECT_EQ(c.call(sv.flash), c.svgResult);
                if (c.svgLog[0] != 0) {
                  EXPECT_EQ(WsLines(c.svgLog).size(), before + 1);
                }
              }
              // The SVG player takes its own show state and repeat mode.
              EXPECT_EQ(StandInWmeSetting(sv.Player(), "SvgShowState"), 1);
              EXPECT_EQ(StandInWmeSetting(sv.Player(), "SvgRepeatMode"), 0);
              int v = -1;
              EXPECT_TRUE(fl.flash->GetVolumeLevel(&v));
              EXPECT_EQ(v, 5);
              EXPECT_FALSE(sv.flash->GetInterrupt(&v));
              int w = 0, hgt = 0;
              EXPECT_TRUE(sv.flash->GetDimension(&w, &hgt));
              EXPECT_EQ(w, 240);
            }));
}

// A Flash setting the player refuses logs its failure with the window's
// handle and answers FALSE.
TEST(WsVectorAni, RefusedFlashSettingsLogTheirFailure) {
  struct Refused {
    std::function<BOOL(CWsFlash*)> call;
    const char* log;
  };
  // The texts stop at the opening bracket, as the window's handle that follows is known only once
  // the window exists.
  const Refused cases[] = {
      {[](CWsFlash* f) { return f->SetVolumeLevel(3); },
       "WsSetFlashAudioVolumeLevel: WsSetFlashAudioVolumeLevel is failed! ["},
      {[](CWsFlash* f) {
         int v = 0;
         return f->GetVolumeLevel(&v);
       },
       "WsSetFlashAudioVolumeLevel: WsSetFlashAudioVolumeLevel is failed! ["},
      {[](CWsFlash* f) { return f->SetImgDrawState(1); },
       "setImgDrawState: WmeSetFlashImgDrawState is failed! ["},
      {[](CWsFlash* f) { return f->SetProtoAccount(7); },
       "WsSetProtoAccount: WmeSetFlashProtoAccount is failed! ["},
  };
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([&] {
              OneFlash fl("/Media/s.swf");
              ASSERT_NE(fl.flash, nullptr);
              // The complete line is built from the text without its last character plus the
              // handle in brackets, so a log with another window's handle does not count.
              const std::string handle = "[" + std::to_string((int)fl.h) + "]\n";
              // The engine has lost the player: it refuses every call.
              ASSERT_TRUE(WmeDestroyFlash(fl.Player()));
              for (const Refused& c : cases) {
                SCOPED_TRACE(c.log);
                const std::string line = std::string(c.log).substr(0, strlen(c.log) - 1) + handle;
                // Setting and reading the volume log the same line, so by the second row one is
                // already there. Counting from before the call keeps the rows independent.
                const size_t before = WsLines(line).size();
                EXPECT_FALSE(c.call(fl.flash));
                EXPECT_EQ(WsLines(line).size(), before + 1);
              }
            }));
}

// ---- Exchange ------------------------------------------------------------------------------

struct SoundVibCase {
  const char* state;
  const char* type;
  bool handled;                        // FALSE goes on to the application's callback
  std::vector<AppSndRecord> expected;  // call, arg0, bVibration (other fields ignored)
};

// Fills only the fields that the test compares and leaves the rest zero. The second argument says
// whether the sound call itself asks for vibration, which is different from a separate vibration
// call made by Vib().
AppSndRecord Snd(INT32 id, BOOL vib) {
  AppSndRecord r = {};
  r.call = APP_SND_CALL_PLAY_EFFECT_SOUND;
  r.arg0 = id;
  r.bVibration = vib;
  return r;
}
AppSndRecord Vib(INT32 id) {
  AppSndRecord r = {};
  r.call = APP_SND_CALL_PLAY_VIB;
  r.arg0 = id;
  return r;
}

// The callback is a plain function without a context of its own, so what it sees is kept in
// globals. Tests set the counter to 0 before the events they count.
int gAppEvents = 0;
std::vector<std::string> gAppArgs;
BOOL AppEventCallback(WmState*, WsFlashEvent* e) {
  ++gAppEvents;
  gAppArgs.clear();
  // param1 holds the number of arguments and pParam3 the array of texts. The texts are copied, so
  // tests can compare them after the event is over, and clearing first means that only the latest
  // event's arguments remain.
  char** argv = static_cast<char**>(e->pParam3);
  for (ULONG i = 0; i < e->param1; ++i) gAppArgs.push_back(argv[i]);
  return TRUE;
}

TEST(WsVectorAni, InterfaceSoundsAndVibrations) {
  // The state picks the kinds asked for, the type the effect. Type "1" plays sound 46 with
  // vibration in one call for "SoundVib", without it for "Sound", and only vibration 0 for "Vib".
  // Types "11" and "12" use separate sound and vibration calls. Some types ignore the state:
  // "Sound" with "4" vibrates. An empty list can still count as handled, as for "Sound" with "2".
  const SoundVibCase cases[] = {
      {"SoundVib", "1", true, {Snd(46, TRUE)}},
      {"Sound", "1", true, {Snd(46, FALSE)}},
      {"Vib", "1", true, {Vib(0)}},
      {"Sound", "4", true, {Vib(4)}},
      {"Vib", "5", true, {Vib(10)}},
      {"Vib", "6", true, {Vib(6)}},
      {"Sound", "9", true, {Snd(67, FALSE)}},
      {"SoundVib", "10", true, {}},
      {"Vib", "10", false, {}},
      {"SoundVib", "11", true, {Snd(83, FALSE), Vib(4)}},
      {"SoundVib", "12", true, {Snd(55, FALSE), Vib(6)}},
      {"Vib", "13", false, {}},
      {"Sound", "2", true, {}},
      {"Sound", "99", false, {}},
      {"SoundLoud", "1", true, {}},  // an unknown state: nothing, handled
  };
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([&] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              // The application's callback is registered so that it can be seen not being called:
              // a handled request must stop in the window.
              ASSERT_TRUE(f.flash->SetEventCallback(AppEventCallback));
              for (const SoundVibCase& c : cases) {
                SCOPED_TRACE(std::string(c.state) + " " + c.type);
                AppSndRecordClear();
                gAppEvents = 0;
                // The state is the first argument and the type the third. The one between them is
                // filled with "x", which has no effect on the outcome.
                StandInWmeFireEvent(f.Player(), FLASH_EVENT_SET_DATA, {c.state, "x", c.type});
                const std::vector<AppSndRecord> s = Sounds();
                // An ASSERT, because the loop below uses one index for both lists and must not run
                // past the shorter one.
                ASSERT_EQ(s.size(), c.expected.size());
                for (size_t i = 0; i < s.size(); ++i) {
                  EXPECT_EQ(s[i].call, c.expected[i].call);
                  EXPECT_EQ(s[i].arg0, c.expected[i].arg0);
                  if (s[i].call == APP_SND_CALL_PLAY_EFFECT_SOUND) {
                    EXPECT_EQ(s[i].bVibration, c.expected[i].bVibration);
                  }
                }
                EXPECT_EQ(gAppEvents, c.handled ? 0 : 1);
              }
              // A request without its type argument plays nothing and goes
              // to the application (nothing read beyond the arguments).
              AppSndRecordClear();
              gAppEvents = 0;
              StandInWmeFireEvent(f.Player(), FLASH_EVENT_SET_DATA, {"Sound"});
              EXPECT_TRUE(Sounds().empty());
              EXPECT_EQ(gAppEvents, 1);
              EXPECT_EQ(gAppArgs, (std::vector<std::string>{"Sound"}));
            }));
}

TEST(WsVectorAni, ContentEventsAndReplies) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              // Without an application callback other events find no taker.
              EXPECT_EQ(StandInWmeFireEvent(f.Player(), FLASH_EVENT_COMMAND, {"go"}), FALSE);
              ASSERT_TRUE(f.flash->SetEventCallback(AppEventCallback));
              gAppEvents = 0;
              // The callback's own answer, TRUE, is what the content gets back. The same kind of
              // event answered FALSE above while nobody was registered.
              EXPECT_EQ(StandInWmeFireEvent(f.Player(), FLASH_EVENT_COMMAND, {"go", "now"}), TRUE);
              EXPECT_EQ(gAppEvents, 1);
              EXPECT_EQ(gAppArgs, (std::vector<std::string>{"go", "now"}));
              // The drop-down depth.
              StandInWmeFireEvent(f.Player(), FLASH_EVENT_SET_DATA, {"DropdownPopup", "", "1"});
              EXPECT_FALSE(f.flash->IsFlashFirstDepth());
              StandInWmeFireEvent(f.Player(), FLASH_EVENT_SET_DATA, {"DropdownPopup", "", "0"});
              EXPECT_TRUE(f.flash->IsFlashFirstDepth());
              EXPECT_EQ(gAppEvents, 1);
              // The LCD type, as decimal text.
              PhsSetStatus(PS_LCDTYPE, PHS_LCD_HORIZONTAL);
              // The answer reaches the content as a returned text and not through the event's
              // result, so it is read from the player's list. This request too is kept from the
              // application.
              StandInWmeFireEvent(f.Player(), FLASH_EVENT_GET_DATA, {"Common", "lcdType"});
              PhsSetStatus(PS_LCDTYPE, PHS_LCD_VERTICAL);
              ASSERT_EQ(f.State().returnedStrings.size(), 1u);
              EXPECT_EQ(f.State().returnedStrings[0], VectorAniU("1"));
              EXPECT_EQ(gAppEvents, 1);
            }));
}

TEST(WsVectorAni, LaunchAndEngineNotificationsReachTheApplication) {
  struct NoteCase {
    uint16_t engine;
    UINT16 code;  // 0: ignored
  };
  // Each engine code has to arrive as its own window notification with the parameter 3 unchanged.
  // The last row is a code the window does not know: it is answered TRUE as well, but nothing is
  // sent.
  const NoteCase notes[] = {
      {WME_FLASH_NOTIFY_GET_DEVICE_TEXT, FLASH_NOTIFY_GET_TEXT_INPUT},
      {WME_FLASH_NOTIFY_ERROR_HIGH, FLASH_NOTIFY_ERROR_HIGH},
      {WME_FLASH_NOTIFY_ERROR_MEDIUM, FLASH_NOTIFY_ERROR_MEDIUM},
      {WME_FLASH_NOTIFY_ERROR_LOW, FLASH_NOTIFY_ERROR_LOW},
      {0x501, 0},
  };
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([&] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              for (const NoteCase& n : notes) {
                f.spy.records.clear();
                EXPECT_EQ(StandInWmeFireNotify(f.Player(), n.engine, 3), TRUE);
                const std::vector<NotifyRecord> got = f.Notes();
                if (n.code == 0) {
                  EXPECT_TRUE(got.empty());
                  continue;
                }
                ASSERT_EQ(got.size(), 1u);
                EXPECT_EQ(got[0].subType, n.code);
                EXPECT_EQ(got[0].param1, 3u);
                EXPECT_EQ(got[0].hSrc, f.h);
              }
              f.spy.records.clear();
              StandInWmeFireEvent(f.Player(), FLASH_EVENT_LAUNCH, {"12"});
              // param1 is the number of arguments. With a single one, param2 is its numeric value,
              // 12. With two, param2 is 0, so a receiver has to look at param1 before using param2
              // as a number.
              StandInWmeFireEvent(f.Player(), FLASH_EVENT_LAUNCH, {"12", "mail"});
              const std::vector<NotifyRecord> got = f.Notes();
              ASSERT_EQ(got.size(), 2u);
              EXPECT_EQ(got[0].subType, FLASH_NOTIFY_LAUNCH);
              EXPECT_EQ(got[0].param1, 1u);
              EXPECT_EQ(got[0].param2, 12u);
              EXPECT_EQ(got[1].param1, 2u);
              EXPECT_EQ(got[1].param2, 0u);
              // With the launch callback style the application's callback
              // takes it instead.
              OneFlash cb("/Media/l.swf", FLASH_STYLE_NORMAL | FLASH_STYLE_LAUNCH_CALLBACK);
              ASSERT_NE(cb.flash, nullptr);
              ASSERT_TRUE(cb.flash->SetEventCallback(AppEventCallback));
              gAppEvents = 0;
              StandInWmeFireEvent(cb.Player(), FLASH_EVENT_LAUNCH, {"12"});
              EXPECT_TRUE(cb.Notes().empty());
              EXPECT_EQ(gAppEvents, 1);
            }));
}

// The theme's line colours: the style name, the two colours as r;g;b of
// their NV items and the opacities; an unknown style answers nothing.
TEST(WsVectorAni, ThemeLineColours) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              // Style 0 takes its colours from items 457 and 465, style 1 takes both of its
              // colours from item 468. Different colours in the three items show which item each
              // answer used.
              ASSERT_TRUE(NvSetInt(457, 0xF800));
              ASSERT_TRUE(NvSetInt(465, 0x07E0));
              ASSERT_TRUE(NvSetInt(468, 0x001F));
              ASSERT_TRUE(NvSetInt(NV_SI_MY_THEME_STYLE, 0));
              StandInWmeFireEvent(f.Player(), FLASH_EVENT_GET_DATA, {"Theme"});
              ASSERT_TRUE(NvSetInt(NV_SI_MY_THEME_STYLE, 1));
              StandInWmeFireEvent(f.Player(), FLASH_EVENT_GET_DATA, {"Theme"});
              ASSERT_TRUE(NvSetInt(NV_SI_MY_THEME_STYLE, 6));
              EXPECT_EQ(StandInWmeFireEvent(f.Player(), FLASH_EVENT_GET_DATA, {"Theme"}), FALSE);
              EXPECT_EQ(WsLines("setThemeLineColor: themeStyle is invalid !").size(), 1u);
              ASSERT_TRUE(NvSetInt(NV_SI_MY_THEME_STYLE, 40));  // counts as 10: invalid
              EXPECT_EQ(StandInWmeFireEvent(f.Player(), FLASH_EVENT_GET_DATA, {"Theme"}), FALSE);
              // Four requests were made but only two texts came back, so an invalid style hands
              // the content nothing at all, not even an empty text.
              const auto texts = f.State().returnedStrings;
              ASSERT_EQ(texts.size(), 2u);
              // The stored colours hold 5, 6 and 5 bits, widened by shifting: 0xF800 has red 31,
              // and 31 x 8 = 248; 0x07E0 has green 63, and 63 x 4 = 252. Full brightness therefore
              // reads 248 or 252 and never 255.
              EXPECT_EQ(texts[0], VectorAniU("Style=green&Line_color1=248;0;0&Line_color2=0;252;0&"
                                             "Line_opacity1=100&Line_opacity2=20"));
              EXPECT_EQ(texts[1], VectorAniU("Style=red&Line_color1=0;0;248&Line_color2=0;0;248&"
                                             "Line_opacity1=100&Line_opacity2=100"));
            }));
}

std::string gUrl;
// Answers FALSE on purpose: without a callback the request is answered TRUE, so FALSE can only be
// the application's own answer passed through.
BOOL AppHttp(HWIN, const char* url) {
  gUrl = url;
  return FALSE;
}

TEST(WsVectorAni, HttpRequestsGoToTheApplicationOnly) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              EXPECT_EQ(StandInWmeFireHttpRequest(f.Player(), "http://example.invalid/a"), TRUE);
              EXPECT_EQ(WsLines("m_httpRequestCallback is not registerd").size(), 1u);
              ASSERT_TRUE(f.flash->SetHttpRequestCallback(AppHttp));
              EXPECT_EQ(StandInWmeFireHttpRequest(f.Player(), "http://example.invalid/b"), FALSE);
              EXPECT_EQ(gUrl, "http://example.invalid/b");
              OneFlash s("/Media/s.svg");
              ASSERT_NE(s.flash, nullptr);
              EXPECT_FALSE(s.flash->SetHttpRequestCallback(AppHttp));
            }));
}

TEST(WsVectorAni, TextsHandedToTheContent) {
  EXPECT_EQ(
      KN_STOP_IDLE, VectorAniRunRig([] {
        OneFlash f;
        ASSERT_NE(f.flash, nullptr);
        char a[] = "a", x[] = "x&y", b[] = "b", empty[] = "";
        // The second entry has an empty value, which must still appear as "b=" and not be left
        // out.
        const WsFlashMmiData entries[] = {{FLASH_CODE_LCODE, a, x}, {FLASH_CODE_LCODE, b, empty}};
        // Entries become name=value pairs joined by "&". Since "&" and "=" structure the text, the
        // "&" inside "x&y" is written as %26; unescaped, the content would see a further entry
        // named "y".
        EXPECT_TRUE(f.flash->SetStringEx(FLASH_CODE_LCODE, 2, entries));
        std::vector<MCHAR> v1 = VectorAniW("50%+"), v2 = VectorAniW("q");
        void* values[] = {v1.data(), v2.data()};
        // SetString sends bare values joined by "&", with the same escaping: "50%+" turns into
        // "50%25%2B".
        EXPECT_TRUE(f.flash->SetString(FLASH_CODE_PCODE, 2, values));
        // An invalid code type answers FALSE, yet the content still receives an empty text. That
        // is the third entry of the list below.
        EXPECT_FALSE(f.flash->SetString(FLASH_CODE_NONE, 2, values));
        EXPECT_EQ(WsLines("WsSetFlashString: codeType is Invalid!").size(), 1u);
        const StandInWmePlayer p = f.State();
        ASSERT_EQ(p.returnedStrings.size(), 3u);
        EXPECT_EQ(p.returnedStrings[0], VectorAniU("a=x%26y&b="));
        EXPECT_EQ(p.returnedStrings[1], VectorAniU("50%25%2B&q"));
        EXPECT_EQ(p.returnedStrings[2], VectorAniU(""));
        // Events: the show flag only once the window was drawn.
        std::vector<MCHAR> arg = VectorAniW("7");
        const MCHAR* argv[] = {arg.data()};
        // The window has not been drawn so far, so this event goes out with show flag 0. The
        // second is sent after Draw() and carries 1.
        EXPECT_TRUE(f.flash->SendEvent("setScore", 1, argv));
        f.Draw();
        EXPECT_TRUE(f.flash->SendEventEx("setScore", 1, argv, TRUE));
        const StandInWmePlayer q = f.State();
        ASSERT_EQ(q.sentEvents.size(), 2u);
        EXPECT_EQ(q.sentEvents[0].name, "setScore");
        EXPECT_EQ(q.sentEvents[0].args, (std::vector<std::u16string>{VectorAniU("7")}));
        EXPECT_EQ(q.sentEvents[0].bShow, 0);
        EXPECT_EQ(q.sentEvents[1].bShow, 1);
        // SVG content takes no texts.
        OneFlash s("/Media/s.svg");
        ASSERT_NE(s.flash, nullptr);
        EXPECT_FALSE(s.flash->SetStringEx(FLASH_CODE_LCODE, 2, entries));
        EXPECT_FALSE(s.flash->SendEvent("x", 1, argv));
        EXPECT_EQ(WsLines("WsSendFlashEvent: not support!").size(), 1u);
      }));
}

// A text to the content that runs out of memory names the piece that could
// not be had, hands nothing to the content and answers FALSE.
TEST(WsVectorAni, TextsOutOfMemoryNameTheirPiece) {
  struct Case {
    bool ex;  // SetStringEx (names and values) or SetString (values)
    // Which allocation of the call is refused, counted from 1. The rows show the order in which
    // memory is taken: name, value and entry for SetStringEx, value and entry for SetString.
    int failing;
    const char* line;
  };
  const Case cases[] = {
      {true, 1, "WsSendFlashStringEx: Memory allocation for pmszName is failed!\n"},
      {true, 2, "WsSendFlashStringEx: Memory allocation for pszValue is failed!\n"},
      {true, 3, "WsSendFlashStringEx: Memory allocation for pmszEntry is failed!\n"},
      {false, 1, "WsSetFlashString: Memory allocation for pszValue is failed!\n"},
      {false, 2, "WsSetFlashString: Memory allocation for pmszEntry is failed!\n"},
  };
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([&] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              char a[] = "a", x[] = "x&y";
              const WsFlashMmiData entries[] = {{FLASH_CODE_LCODE, a, x}};
              std::vector<MCHAR> v = VectorAniW("50%+");
              void* values[] = {v.data()};
              // The memory manager reports each refused allocation.
              capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
              for (const Case& c : cases) {
                SCOPED_TRACE(c.line);
                MemTestFailAllocation(c.failing);
                EXPECT_FALSE(c.ex ? f.flash->SetStringEx(FLASH_CODE_LCODE, 1, entries)
                                  : f.flash->SetString(FLASH_CODE_PCODE, 1, values));
                // Zero ends the refusals, so the checks and the next row start with normal
                // allocation.
                MemTestFailAllocation(0);
                EXPECT_EQ(WsLines(c.line).size(), 1u);
              }
              // Checked once after all rows: a text that could only be built in part must never
              // reach the content.
              EXPECT_TRUE(f.State().returnedStrings.empty());
            }));
}

// The content's text field and the other texts of Flash content; SVG
// content logs that it takes none.
TEST(WsVectorAni, TextFieldKeysAndClipOfTheContent) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              OneFlash f;
              ASSERT_NE(f.flash, nullptr);
              EXPECT_EQ(f.flash->GetInputTextMaxLength(), 0);  // no input asked
              // Gives the content's text field a limit of 8 and a current text of eleven
              // characters, longer than the buffer used below.
              StandInWmeSetDeviceText(f.Player(), 8, VectorAniU("hello world"), 16);
              EXPECT_EQ(f.flash->GetInputTextMaxLength(), 8);
              MCHAR buf[6] = {};
              // The size counts characters including the terminator, so a buffer of 6 takes
              // "hello" and its closing zero.
              EXPECT_TRUE(f.flash->GetInputText(buf, 6));
              EXPECT_EQ(std::u16string((const char16_t*)buf), VectorAniU("hello"));  // bounded
              std::vector<MCHAR> preset = VectorAniW("abc");
              EXPECT_TRUE(f.flash->InitInputText(preset.data()));
              EXPECT_EQ(f.State().deviceText, VectorAniU("abc"));
              EXPECT_TRUE(f.flash->SetDeviceTextStrokeColor(0xF800));
              EXPECT_EQ(StandInWmeSetting(f.Player(), "DeviceTextStrokeColor"), 0xF800);
              EXPECT_TRUE(f.flash->ReturnEncodedString(preset.data()));
              EXPECT_EQ(f.State().encodedStrings, (std::vector<std::u16string>{VectorAniU("abc")}));
              EXPECT_TRUE(f.flash->SendKeyEventByString('5'));
              EXPECT_EQ(f.State().keyChars, "5");
              EXPECT_TRUE(f.flash->SetClipRect(1, 2, 30, 40));
              WmRect clip = {0, 0, 0, 0};
              EXPECT_TRUE(f.flash->GetClipRect(&clip));
              EXPECT_EQ(clip.w, 30);
              EXPECT_EQ(clip.h, 40);
              OneFlash s("/Media/s.svg");
              ASSERT_NE(s.flash, nullptr);
              // The clip rectangle is the one setting in this test that SVG content supports as
              // well; the calls after it are refused.
              EXPECT_TRUE(s.flash->SetClipRect(3, 4, 5, 6));
              EXPECT_TRUE(s.flash->GetClipRect(&clip));
              EXPECT_EQ(clip.x, 3);
              EXPECT_EQ(s.flash->GetInputTextMaxLength(), 0);
              EXPECT_FALSE(s.flash->GetInputText(buf, 6));
              EXPECT_FALSE(s.flash->InitInputText(preset.data()));
              EXPECT_FALSE(s.flash->ReturnEncodedString(preset.data()));
              EXPECT_FALSE(s.flash->SendKeyEventByString('5'));
              // Exactly one line, although the length was also asked of the Flash window while no
              // input was requested. That first 0 was an ordinary answer and must not log.
              EXPECT_EQ(WsLines("getInputTextMaxLength: not support!").size(), 1u);
              EXPECT_EQ(WsLines("WsGetFlashInputText: not support!").size(), 1u);
              EXPECT_EQ(WsLines("WsInitFlashInputText: not support!").size(), 1u);
              EXPECT_EQ(WsLines("WsReturnFlashEncodedString: not support!").size(), 1u);
              EXPECT_EQ(WsLines("WsSendFlashKeyEventByString: not support!").size(), 1u);
            }));
}

TEST(WsVectorAni, Encodings) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              char out8[32];
              // The size is in bytes and covers the terminator. This conversion escapes only the
              // characters with a meaning of their own in the joined texts; digits stay as they
              // are.
              EXPECT_TRUE(CWsFlash::Convert2CodeByLCode("50%+", out8, sizeof out8));
              EXPECT_STREQ(out8, "50%25%2B");
              // Form encoding turns a space into "+" and leaves the full stop alone.
              EXPECT_TRUE(CWsFlash::ConvertLCode2UCode("a b.c", out8, sizeof out8));
              EXPECT_STREQ(out8, "a+b.c");
              // A byte above ASCII and the slash become lower-case %xx, while "@" is kept. The
              // other conversion writes upper-case digits, as in %2B, so the two outputs cannot be
              // compared as text.
              EXPECT_TRUE(CWsFlash::ConvertLCode2UCode("\xE9@x/", out8, sizeof out8));
              EXPECT_STREQ(out8, "%e9@x%2f");
              MCHAR out16[32];
              std::vector<MCHAR> in = VectorAniW("a&b+c%d");
              // For 16-bit texts the sizes are still bytes: sizeof gives 64 for these 32
              // characters. Passing the number of characters would halve the room the conversion
              // believes it has.
              EXPECT_TRUE(CWsFlash::Convert2CodeByPCode(in.data(), out16, sizeof out16));
              EXPECT_EQ(std::u16string((const char16_t*)out16), VectorAniU("a%26b%2Bc%25d"));
              MCHAR back[32];
              // Decodes the text produced just above, so both directions are checked against each
              // other and must return the original.
              EXPECT_TRUE(CWsFlash::ConvertCode2PCode(out16, back, sizeof back));
              EXPECT_EQ(std::u16string((const char16_t*)back), VectorAniU("a&b+c%d"));
              // Form encoding of UCS-2: bytes below 0x100 as %xx, others kept.
              const MCHAR wide[] = {'a', ' ', 0xE9, 0x4E2D, 0};
              EXPECT_TRUE(CWsFlash::ConvertPCode2UCode(wide, out16, sizeof out16));
              EXPECT_EQ(std::u16string((const char16_t*)out16), u"a+%e9\u4E2D");
            }));
}

TEST(WsVectorAni, EncodingsRefuseShortBuffers) {
  EXPECT_EQ(KN_STOP_IDLE, VectorAniRunRig([] {
              // Each refusal also raises an assertion report, and unexpected ones would count
              // against the test. The first two texts differ only by a space before the bracket
              // and are both listed, as the texts are given in full.
              capture::ExpectReports(ASSERTION_REQUIRE, "(outBufSize >= requiredBufSize)");
              capture::ExpectReports(ASSERTION_REQUIRE, "(outBufSize >= requiredBufSize )");
              capture::ExpectReports(ASSERTION_REQUIRE, "mszInCode");
              char out8[8] = "keep";
              // "50%+" needs 3 x 4 + 1 bytes.
              EXPECT_FALSE(CWsFlash::Convert2CodeByLCode("50%+", out8, 12));
              EXPECT_STREQ(out8, "keep");
              // Three characters need 3 x 3 + 1 = 10 bytes, so 9 is refused although "abc" would
              // not grow at all.
              EXPECT_FALSE(CWsFlash::ConvertLCode2UCode("abc", out8, 9));
              MCHAR out16[4] = {};
              const MCHAR in[] = {'a', 'b', 0};
              // In 16-bit characters the worst case for two is (3 x 2 + 1) x 2 = 14 bytes, and 13
              // is refused.
              EXPECT_FALSE(CWsFlash::Convert2CodeByPCode(in, out16, 13));
              // Decoding never makes a text longer, so the need is only the input's own length
              // with its terminator: 3 characters or 6 bytes, one more than given.
              EXPECT_FALSE(CWsFlash::ConvertCode2PCode(in, out16, 5));
              EXPECT_FALSE(CWsFlash::ConvertPCode2UCode(in, out16, 8));
              // A null input is refused with a report of its own and answered FALSE, like a short
              // buffer.
              EXPECT_FALSE(CWsFlash::Convert2CodeByLCode(nullptr, out8, 8));
            }));
}

}  // namespace
