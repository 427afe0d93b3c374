// The blog client of the handset program against the gateway of
// tools/blog-gateway.py, through the screens a user goes through: the
// data-account picker the client opens at its first start, the question
// whether to choose sites, the disclaimer, the site list fetched from the
// gateway and a site checked in it, the upload editor with a short text
// typed on the on-screen keypad, the login screen (the password typed on the
// handset's own keys), and the upload; then a power-off and a new boot that
// find the site and the account chosen. The same post written with the
// slide open, on the turned screens and the slide's keyboard. The gateway
// answering 500, dropping the connection and refusing the password each
// end the wait with a failure on the screen.
//
// Each case runs its own gateway (on a port it picks) and its own board,
// whose trust/ folder holds the gateway's root. The phone's virtual clock
// is held while the gateway owes it an answer, so the scripted steps after
// a request find its answer in; the test reads the gateway's log as it
// comes and waits for its lines, never for a span of time. Pictures are
// compared with goldens beside this file (HANDSET_UPDATE_GOLDEN=1 rewrites
// them).
//
// Relies on the program itself, the shared scratch directory and command
// runner, the golden comparison and the gateway peer (python3, openssl).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BlogGatewayPeer.h"
#include "Golden.h"
#include "HandsetRun.h"
#include "HostTools.h"

namespace handsetblog {

using handsetrun::RunHandset;
using hosttools::CmdResult;
using hosttools::TempDir;

std::string Golden(const char* name) { return std::string(GOLDEN_DIR) + "/" + name + ".png"; }

// A board of its own made by the program (the factory download and the
// first boot), trusting the gateway's root.
void MakeBoard(const std::string& board, bloggateway::Peer& gateway) {
  handsetrun::MakeBoard(board);
  ASSERT_EQ(hosttools::RunCmd("mkdir -p '" + board + "/trust' && cp '" + gateway.rootDer() + "' '" +
                              board + "/trust/'")
                .status,
            0);
}

// Runs `script` on the board for `seconds`, with `options` added; the log.
std::string RunScript(const std::string& board, const std::string& script, int seconds,
                      const std::vector<std::string>& options = {}) {
  const std::string path = board + "/in.txt";
  std::ofstream(path) << script;
  std::vector<std::string> args = {
      "--board", board, "--seconds", std::to_string(seconds), "--time", "2021-06-15 09:41:00",
      "--input", path};
  args.insert(args.end(), options.begin(), options.end());
  CmdResult r = RunHandset(args);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ASSERTION_"), std::string::npos) << r.out;
  return r.out;
}

// The steps of a script at growing times.
class Script {
 public:
  explicit Script(int startMs = 1500) : at_(startMs) {}
  // A step at the current time; the next one `afterMs` later.
  Script& Step(const std::string& step, int afterMs) {
    text_ += std::to_string(at_) + " " + step + "\n";
    at_ += afterMs;
    return *this;
  }
  Script& Tap(int x, int y, int afterMs) {
    return Step("tap " + std::to_string(x) + " " + std::to_string(y), afterMs);
  }
  Script& Shot(const std::string& name) { return Step("shot " + name, 500); }
  // Nothing for `ms`.
  Script& Wait(int ms) {
    at_ += ms;
    return *this;
  }
  // Lower-case letters typed on the text input's on-screen keypad: each
  // letter's key tapped as many times as its place on the key, and a
  // pause that ends the letter before the next.
  Script& Type(const std::string& word) {
    return MultiTap(word, [this](int digit) {
      // Keys 2 to 9 of the 3-by-3 digit block.
      const int cell = digit - 1;
      Tap(35 + 65 * (cell % 3), 138 + 40 * (cell / 3), 200);
    });
  }
  // The same letters typed on the handset's own keys: each letter's digit
  // key pressed as many times as its place on the key.
  Script& Keys(const std::string& word) {
    return MultiTap(word, [this](int digit) { Step("press " + std::to_string(digit), 200); });
  }
  int at() const { return at_; }
  const std::string& text() const { return text_; }

 private:
  // Each letter of `word` as presses of its digit key (2 to 9), as many as
  // its place on the key, then a pause that ends the letter.
  template <typename Press>
  Script& MultiTap(const std::string& word, Press press) {
    static const char* const kLetters[] = {"abc", "def",  "ghi", "jkl",
                                           "mno", "pqrs", "tuv", "wxyz"};
    for (char ch : word)
      for (int key = 0; key < 8; ++key)
        for (int place = 0; kLetters[key][place] != 0; ++place)
          if (kLetters[key][place] == ch) {
            for (int i = 0; i <= place; ++i) press(key + 2);
            at_ += 2300;
          }
    return *this;
  }
  int at_;
  std::string text_;
};

// The screens' places: the main menu's blog row, the soft keys, the rows
// of the lists and forms.
constexpr int kMenuBlogY = 130;
constexpr int kSoftY = 300;
constexpr int kLeftSoftX = 35;
constexpr int kRightSoftX = 220;
constexpr int kFirstRowY = 100;

// From the idle screen to the site list fetched from the gateway: the
// blog client from the main menu, the host network chosen in the picker
// it opens, "Yes" to choosing sites now and the disclaimer accepted.
void ToTheSiteList(Script& s, int afterMs = 3500) {
  s.Step("press LSK", 1000)
      .Tap(120, kMenuBlogY, 2000)
      .Shot("picker")
      .Step("press LSK", 1500)  // "Select": the host network
      .Tap(72, 210, 1500)       // "Yes": choose sites now
      .Shot("disclaimer")
      .Step("press LSK", afterMs);  // "Accept": the site list is fetched
}

// From the fetched site list to the editor with its text: the site
// checked and saved, the client left and started again, "Upload", the
// site chosen, the text typed on the on-screen keypad.
void ToTheEditor(Script& s) {
  s.Shot("sitelist")
      .Tap(120, kFirstRowY, 1500)  // the site's check box
      .Step("press LSK", 5000)     // "Done": the site list again
      .Shot("done")
      .Step("press RIGHTEASY", 2500)
      .Step("press LSK", 1000)
      .Tap(120, kMenuBlogY, 2000)
      .Shot("sites")
      .Step("press LSK", 1500)     // "Upload"
      .Tap(120, kFirstRowY, 2000)  // the site
      .Tap(120, 160, 2000)         // "Text"
      .Type("hi")
      .Tap(kLeftSoftX, kSoftY, 1500)  // "Done"
      .Shot("editor");
}

// From the editor to the upload: the upload asked for, the login screen
// filled in and sent: the user name on the on-screen keypad, the password
// on the handset's keys.
void LogIn(Script& s, const std::string& user, const std::string& password) {
  s.Tap(kRightSoftX, kSoftY, 2000)  // "Upload": the login check fails
      .Shot("login")
      .Tap(120, 95, 2000)  // "User name"
      .Type(user)
      .Tap(kLeftSoftX, kSoftY, 1500)
      .Tap(120, 135, 2000)  // "Password", typed on the handset's keys
      .Keys(password)
      .Tap(kLeftSoftX, kSoftY, 1500)
      .Step("press RSK", 1500);  // "Log in"
}

void ToTheUpload(Script& s, const std::string& user, const std::string& password) {
  ToTheEditor(s);
  LogIn(s, user, password);
}

// The whole road, the post received with its fields, and a new boot that
// finds the site and the account chosen: the client opens on its site
// list without the account picker, and the gateway it was given.
TEST(HandsetBlog, PostsThroughTheGatewayAndANewBootKeepsSiteAndAccount) {
  TempDir tmp("handsetblog");
  bloggateway::Peer gateway(tmp.Path("gateway"), {});
  ASSERT_TRUE(gateway.ok()) << gateway.Log();
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board, gateway));

  Script s;
  ToTheSiteList(s);
  ToTheUpload(s, "demo", "demo");
  s.Step("shot loggedin", 5000).Shot("posted");
  RunScript(board, s.text(), s.at() / 1000 + 2, {"--blog-gateway", gateway.address()});

  ASSERT_TRUE(gateway.Settle()) << gateway.Log();
  EXPECT_EQ(gateway.Lines("stored post 1 ").size(), 1u) << gateway.Log();
  EXPECT_FALSE(gateway.Lines("GET /mblog/v4/sites").empty()) << gateway.Log();
  const std::vector<std::string> login = gateway.Lines("POST /mblog/v1/auth/login ");
  ASSERT_EQ(login.size(), 1u) << gateway.Log();
  EXPECT_NE(login[0].find("\"password\": \"***\", \"site\": \"hostblog\", \"userId\": \"demo\""),
            std::string::npos)
      << login[0];
  const std::vector<std::string> upload = gateway.Lines("POST /mblog/v1/upload ");
  ASSERT_EQ(upload.size(), 1u) << gateway.Log();
  for (const char* field : {"\"content\": \"Hi\"", "\"site\": \"hostblog\"", "\"type\": \"B\"",
                            "\"privacy\": \"false\""})
    EXPECT_NE(upload[0].find(field), std::string::npos) << field << "\n" << upload[0];
  // The multipart form as the gateway kept it.
  const std::string post = hosttools::ReadText(tmp.Path("gateway/posts/0001/post.json"));
  EXPECT_NE(post.find("\"content\": \"Hi\""), std::string::npos) << post;
  EXPECT_NE(post.find("\"site\": \"hostblog\""), std::string::npos) << post;

  EXPECT_TRUE(golden::MatchPng(Golden("blog_account_picker"), board + "/picker.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_disclaimer"), board + "/disclaimer.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_sites"), board + "/sites.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_editor"), board + "/editor.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_login"), board + "/login.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_choose_sites"), board + "/sitelist.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_sites"), board + "/done.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_logged_in"), board + "/loggedin.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_posted"), board + "/posted.png"));

  // The new boot, without the gateway option: the client opens on the
  // kept site with no account asked for, and a second post goes to the
  // kept gateway with the login the gateway still holds.
  Script again;
  again.Step("press LSK", 1000)
      .Tap(120, kMenuBlogY, 2000)
      .Shot("again")
      .Step("press LSK", 1500)     // "Upload"
      .Tap(120, kFirstRowY, 2000)  // the site
      .Tap(kRightSoftX, kSoftY, 3000);
  RunScript(board, again.text(), again.at() / 1000 + 2);
  EXPECT_TRUE(golden::MatchPng(Golden("blog_sites"), board + "/again.png"));
  ASSERT_TRUE(gateway.Settle()) << gateway.Log();
  EXPECT_EQ(gateway.Lines("GET /mblog/v1/auth/logincheck").size(), 2u) << gateway.Log();
  EXPECT_EQ(gateway.Lines("stored post 2 ").size(), 1u) << gateway.Log();
}

// A post of a text alone is the success it is: the result says the upload
// is complete with no count of files, and its details and the settings'
// upload status say it was sent, with the same look.
TEST(HandsetBlog, ATextPostIsReportedAsSent) {
  TempDir tmp("handsetblog");
  bloggateway::Peer gateway(tmp.Path("gateway"), {});
  ASSERT_TRUE(gateway.ok()) << gateway.Log();
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board, gateway));
  Script s;
  ToTheSiteList(s);
  ToTheUpload(s, "demo", "demo");
  s.Wait(5000)
      .Shot("posted")
      .Step("press RIGHTEASY", 1500)  // "Details"
      .Shot("details")
      .Step("press OK", 1500)         // "Select": the editor again
      .Step("press RIGHTEASY", 1500)  // the site list
      .Step("press RSK", 1500)        // "Settings"
      .Shot("settings")
      .Tap(120, 100, 1500)  // "Upload status"
      .Shot("status");
  RunScript(board, s.text(), s.at() / 1000 + 2, {"--blog-gateway", gateway.address()});
  ASSERT_TRUE(gateway.Settle()) << gateway.Log();
  EXPECT_EQ(gateway.Lines("stored post 1 ").size(), 1u) << gateway.Log();
  EXPECT_TRUE(golden::MatchPng(Golden("blog_posted"), board + "/posted.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_text_sent"), board + "/details.png"));
  // "Select" closed the details: the keys after it reached the client's
  // screens, up to the settings with "Upload status" offered.
  EXPECT_TRUE(golden::MatchPng(Golden("blog_settings_posted"), board + "/settings.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_text_sent"), board + "/status.png"));
}

// A site whose id is not ASCII ("blög") goes the whole road: the phone
// sends the id back in the login form and the upload as the gateway gave
// it (UTF-8, the form percent-encoded), so the login finds the site, the
// session holds and the post is stored for it.
TEST(HandsetBlog, ASiteIdBeyondAsciiReachesTheGatewayAsItWasGiven) {
  TempDir tmp("handsetblog");
  bloggateway::Peer gateway(tmp.Path("gateway"), {"--site", "bl\xC3\xB6g:Bl\xC3\xB6g"});
  ASSERT_TRUE(gateway.ok()) << gateway.Log();
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board, gateway));
  Script s;
  ToTheSiteList(s);
  ToTheUpload(s, "demo", "demo");
  s.Wait(5000);
  RunScript(board, s.text(), s.at() / 1000 + 2, {"--blog-gateway", gateway.address()});
  ASSERT_TRUE(gateway.Settle()) << gateway.Log();
  const std::vector<std::string> login = gateway.Lines("POST /mblog/v1/auth/login ");
  ASSERT_EQ(login.size(), 1u) << gateway.Log();
  EXPECT_NE(login[0].find("\"site\": \"bl\\u00f6g\""), std::string::npos) << login[0];
  EXPECT_TRUE(gateway.Lines("Unknown site").empty()) << gateway.Log();
  EXPECT_EQ(gateway.Lines("stored post 1 ").size(), 1u) << gateway.Log();
  const std::string post = hosttools::ReadText(tmp.Path("gateway/posts/0001/post.json"));
  EXPECT_NE(post.find("\"site\": \"bl\xC3\xB6g\""), std::string::npos) << post;
}

// Closing "Choose sites" (Settings, "My sites", "Edit", "Done") gives the
// screen beneath its own title and soft keys back, upright and with the
// slide open; so does going back from there to the settings.
TEST(HandsetBlog, TheScreenBeneathChooseSitesDrawsItsOwnFrame) {
  TempDir tmp("handsetblog");
  bloggateway::Peer gateway(tmp.Path("gateway"), {});
  ASSERT_TRUE(gateway.ok()) << gateway.Log();
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board, gateway));
  Script s;
  ToTheSiteList(s);
  s.Tap(120, kFirstRowY, 1500)  // the site's check box
      .Step("press LSK", 5000)  // "Done": the site list
      .Step("press RSK", 1500)  // "Settings"
      .Tap(120, 150, 1500)      // "My sites"
      .Step("press LSK", 1500)  // "Edit": "Choose sites"
      .Step("press LSK", 3000)  // "Done"
      .Shot("mysites")
      .Step("press RIGHTEASY", 1500)
      .Shot("settings")
      .Step("slide up", 2000)
      .Tap(120, 150, 1500)      // "My sites" (the turned screen's point)
      .Step("press LSK", 1500)  // "Edit"
      .Step("press LSK", 3000)  // "Done"
      .Shot("turned")
      .Step("press RIGHTEASY", 1500)
      .Shot("turnedsettings");
  RunScript(board, s.text(), s.at() / 1000 + 2, {"--blog-gateway", gateway.address()});
  EXPECT_TRUE(golden::MatchPng(Golden("blog_my_sites"), board + "/mysites.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_settings_again"), board + "/settings.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_turned_my_sites"), board + "/turned.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_turned_settings"), board + "/turnedsettings.png"));
}

// The full-screen entries (the post's text, the login's user name and
// password) show their own soft keys, "Done" and the input language, as
// they open, and a first tap on the keypad leaves the bar drawn clean.
TEST(HandsetBlog, TheEntriesShowTheirSoftKeysAsTheyOpen) {
  TempDir tmp("handsetblog");
  bloggateway::Peer gateway(tmp.Path("gateway"), {});
  ASSERT_TRUE(gateway.ok()) << gateway.Log();
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board, gateway));
  Script s;
  ToTheSiteList(s);
  s.Tap(120, kFirstRowY, 1500)  // the site's check box
      .Step("press LSK", 5000)  // "Done"
      .Step("press RIGHTEASY", 2500)
      .Step("press LSK", 1000)
      .Tap(120, kMenuBlogY, 2000)
      .Step("press LSK", 1500)     // "Upload"
      .Tap(120, kFirstRowY, 2000)  // the site
      .Tap(120, 160, 2000)         // "Text"
      .Shot("text")
      .Tap(35, 138, 2500)  // the keypad's "1"
      .Shot("tapped")
      .Tap(kLeftSoftX, kSoftY, 1500)   // "Done"
      .Tap(kRightSoftX, kSoftY, 2000)  // "Upload": the login screen
      .Tap(120, 135, 2000)             // "Password"
      .Shot("password");
  RunScript(board, s.text(), s.at() / 1000 + 2, {"--blog-gateway", gateway.address()});
  EXPECT_TRUE(golden::MatchPng(Golden("blog_text_entry"), board + "/text.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_text_entry_tapped"), board + "/tapped.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_password_entry"), board + "/password.png"));
}

// With the slide open the client's screens turn to landscape and are
// typed on the slide's keyboard in place: the text row of the editor, then
// the login's user name and password, the post received with the text.
// The login screen opened from the editor shows the signal bars, not the
// editor's count of characters left. The pen's points are the glass's,
// which the turned screens see turned: the point (x, y) of a turned screen
// is (239 - y, x) on the glass; the soft-key steps touch the turned bar's
// keys.
TEST(HandsetBlog, TheSlideOpenTurnsTheScreensAndItsKeysType) {
  TempDir tmp("handsetblog");
  bloggateway::Peer gateway(tmp.Path("gateway"), {"--user", "Blank:flash"});
  ASSERT_TRUE(gateway.ok()) << gateway.Log();
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board, gateway));
  auto turnedTap = [](Script& s, int x, int y, int afterMs) -> Script& {
    return s.Tap(239 - y, x, afterMs);
  };
  auto keys = [](Script& s, const std::string& word) {
    for (char ch : word) s.Step(std::string("press ") + ch, 300);
    s.Step("shot typing", 1500);
  };
  Script s;
  ToTheSiteList(s);
  s.Tap(120, kFirstRowY, 1500)  // the site's check box
      .Step("press LSK", 5000)  // "Done"
      .Step("press RIGHTEASY", 2500)
      .Step("press LSK", 1000)
      .Tap(120, kMenuBlogY, 2000)
      .Step("press LSK", 1500)     // "Upload"
      .Tap(120, kFirstRowY, 2000)  // the site
      .Step("slide up", 2000);
  turnedTap(s, 160, 160, 1500);  // "Text"
  keys(s, "HASH");
  s.Shot("editor");
  s.Step("press LSK", 2500);    // "Upload" on the turned bar: the login check fails
  s.Shot("loginopened");        // the signal bars back, no count of the editor left
  turnedTap(s, 160, 81, 1500);  // "User name"
  keys(s, "BLANK");
  turnedTap(s, 160, 121, 1500);  // "Password"
  keys(s, "FLASH");
  s.Shot("login");
  s.Step("press RSK", 6000);  // "Log in", then the upload
  RunScript(board, s.text(), s.at() / 1000 + 2, {"--blog-gateway", gateway.address()});

  ASSERT_TRUE(gateway.Settle()) << gateway.Log();
  const std::vector<std::string> login = gateway.Lines("POST /mblog/v1/auth/login ");
  ASSERT_EQ(login.size(), 1u) << gateway.Log();
  EXPECT_NE(login[0].find("\"userId\": \"Blank\""), std::string::npos) << login[0];
  EXPECT_EQ(gateway.Lines("stored post 1 ").size(), 1u) << gateway.Log();
  const std::string post = hosttools::ReadText(tmp.Path("gateway/posts/0001/post.json"));
  EXPECT_NE(post.find("\"content\": \"hash\""), std::string::npos) << post;
  EXPECT_TRUE(golden::MatchPng(Golden("blog_turned_editor"), board + "/editor.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_turned_login_opened"), board + "/loginopened.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_turned_login"), board + "/login.png"));
}

// Whether one of the pictures `prefix`0.png ... matches the golden; when
// goldens are rewritten, the middle one is taken.
::testing::AssertionResult MatchOneOf(const std::string& goldenPath, const std::string& prefix,
                                      int count) {
  const std::string middle = prefix + std::to_string(count / 2) + ".png";
  const char* update = std::getenv("HANDSET_UPDATE_GOLDEN");
  if (update == nullptr || std::string(update) != "1")
    for (int i = 0; i < count; ++i)
      if (i != count / 2 && golden::MatchPng(goldenPath, prefix + std::to_string(i) + ".png"))
        return ::testing::AssertionSuccess();
  return golden::MatchPng(goldenPath, middle);
}

// The failures a user meets, each ending the waiting box with its own
// words: the gateway answering 500 to each request of the road (the site
// list, the login check, the login, the upload), closing the connection
// instead of answering (the site list, the upload), refusing the password;
// a gateway whose root the phone does not trust, a port that refuses the
// connection and one that never answers.
TEST(HandsetBlog, GatewayFailuresAreShown) {
  enum Stage { kSites, kLoginCheck, kLogin };
  enum Target { kGateway, kRefusing, kSilent };
  struct Case {
    const char* name;
    std::vector<std::string> gatewayArgs;
    Stage stage;          // the request that fails
    Target target;        // where the phone is sent
    bool trusted;         // the board trusts the gateway's root
    int shotAfterMs;      // the picture this long after the last step
    const char* logLine;  // the gateway's line of the failure, if it sees one
  };
  const Case cases[] = {
      {"blog_failure_500", {"--fail", "500"}, kSites, kGateway, true, 1000, "answered 500"},
      {"blog_failure_logincheck_500",
       {"--fail", "500", "--only", "/mblog/v1/auth/logincheck"},
       kLoginCheck,
       kGateway,
       true,
       1500,
       "answered 500"},
      {"blog_failure_login_500",
       {"--fail", "500", "--only", "/mblog/v1/auth/login"},
       kLogin,
       kGateway,
       true,
       0,
       "answered 500"},
      {"blog_failure_upload_500",
       {"--fail", "500", "--only", "/mblog/v1/upload"},
       kLogin,
       kGateway,
       true,
       1500,
       "answered 500"},
      {"blog_failure_dropped",
       {"--drop"},
       kSites,
       kGateway,
       true,
       3500,
       "dropped the connection of /mblog/v4/sites"},
      {"blog_failure_upload_dropped",
       {"--drop", "--only", "/mblog/v1/upload"},
       kLogin,
       kGateway,
       true,
       2500,
       "dropped the connection of /mblog/v1/upload"},
      {"blog_failure_password", {}, kLogin, kGateway, true, 0, "Wrong user name or password"},
      {"blog_failure_untrusted", {}, kSites, kGateway, false, 1500, nullptr},
      {"blog_failure_refused", {}, kSites, kRefusing, true, 3500, nullptr},
      {"blog_failure_timeout", {}, kSites, kSilent, true, 3500, nullptr},
  };
  constexpr int kShots = 5;
  constexpr int kShotSpacingMs = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp("handsetblog");
    bloggateway::Peer gateway(tmp.Path("gateway"), c.gatewayArgs);
    ASSERT_TRUE(gateway.ok()) << gateway.Log();
    bloggateway::MutePort mute(c.target == kSilent ? bloggateway::MutePort::kSilent
                                                   : bloggateway::MutePort::kRefusing);
    ASSERT_TRUE(mute.ok());
    const std::string board = tmp.Path("board");
    if (c.trusted)
      ASSERT_NO_FATAL_FAILURE(MakeBoard(board, gateway));
    else
      ASSERT_NO_FATAL_FAILURE(handsetrun::MakeBoard(board));
    Script s;
    if (c.target == kSilent) {
      // The request's 40 seconds run out in silence; a volume key (which
      // the waiting box lets by) wakes the panel a little before.
      ToTheSiteList(s, 38000);
      s.Step("press VOLDOWN", c.shotAfterMs);
    } else {
      ToTheSiteList(s, c.stage == kSites ? c.shotAfterMs : 3500);
    }
    if (c.stage == kLoginCheck) {
      ToTheEditor(s);
      s.Tap(kRightSoftX, kSoftY, c.shotAfterMs);  // "Upload": the login check
    } else if (c.stage == kLogin) {
      ToTheUpload(s, "demo", c.name == std::string("blog_failure_password") ? "mg" : "demo");
      s.Wait(c.shotAfterMs);
    }
    // The message stays two seconds from a moment the peer's pace sets:
    // pictures around the expected one, of which one is to match.
    s.Wait(-2 * kShotSpacingMs);
    for (int i = 0; i < kShots; ++i) s.Step("shot failure" + std::to_string(i), kShotSpacingMs);
    RunScript(board, s.text(), s.at() / 1000 + 2,
              {"--blog-gateway", c.target == kGateway ? gateway.address() : mute.address()});
    ASSERT_TRUE(gateway.Settle()) << gateway.Log();
    if (c.logLine != nullptr) EXPECT_EQ(gateway.Lines(c.logLine).size(), 1u) << gateway.Log();
    EXPECT_TRUE(gateway.Lines("stored post").empty()) << gateway.Log();
    EXPECT_TRUE(MatchOneOf(Golden(c.name), board + "/failure", kShots));
  }
}

}  // namespace handsetblog

namespace handsetblog {

// The client's settings list as the phone shows it: the first screen,
// the list scrolled to its end by the down key and the list with the
// slide open, the focus still on the row it was on; on a new boot (the
// account kept, so no picker), a row under the pen and the tapped row's
// screen (the disclaimer, "My sites" being the row tapped before the
// disclaimer is accepted); back from there to the settings and back again
// to the site list, each drawn again.
TEST(HandsetBlog, TheSettingsList) {
  TempDir tmp("handsetblog");
  bloggateway::Peer gateway(tmp.Path("gateway"), {});
  ASSERT_TRUE(gateway.ok()) << gateway.Log();
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board, gateway));
  Script s;
  s.Step("press LSK", 1000)
      .Tap(120, kMenuBlogY, 2000)
      .Step("press LSK", 1500)  // "Select": the host network
      .Tap(175, 210, 1500)      // "No": no sites now
      .Step("press RSK", 1500)  // "Settings"
      .Shot("first");
  for (int i = 0; i < 7; ++i) s.Step("press DOWN", 300);
  s.Step("shot scrolled", 1000).Step("slide up", 1500).Shot("rotated");
  RunScript(board, s.text(), s.at() / 1000 + 2, {"--blog-gateway", gateway.address()});
  EXPECT_TRUE(golden::MatchPng(Golden("blog_settings_first"), board + "/first.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_settings_scrolled"), board + "/scrolled.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_settings_rotated"), board + "/rotated.png"));

  Script again;
  again.Step("press LSK", 1000)
      .Tap(120, kMenuBlogY, 2000)
      .Tap(175, 210, 1500)         // "No": no sites now
      .Step("press RSK", 1500)     // "Settings"
      .Step("touch 120 150", 500)  // "My sites"
      .Shot("touched")
      .Step("lift", 1500)
      .Shot("tapped")
      .Step("press RSK", 1500)  // "Cancel": the settings again
      .Shot("settings")
      .Step("press RIGHTEASY", 1500)  // back: the site list again
      .Shot("back");
  RunScript(board, again.text(), again.at() / 1000 + 2);
  EXPECT_TRUE(golden::MatchPng(Golden("blog_settings_touched"), board + "/touched.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_disclaimer"), board + "/tapped.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_settings_back"), board + "/settings.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_no_sites"), board + "/back.png"));
  // Nothing of this asks the gateway.
  ASSERT_TRUE(gateway.Settle()) << gateway.Log();
  EXPECT_TRUE(gateway.Lines("GET ").empty()) << gateway.Log();
}

}  // namespace handsetblog

namespace handsetblog {

// The site list keeps its focused row when the slide opens and the screen
// turns: the third of three sites, focused with the arrows, is the one
// focused on the turned list.
TEST(HandsetBlog, TheTurnedSiteListKeepsTheFocusedSite) {
  TempDir tmp("handsetblog");
  bloggateway::Peer gateway(tmp.Path("gateway"),
                            {"--site", "b:Second", "--site", "c:Third", "--site", "d:Fourth"});
  ASSERT_TRUE(gateway.ok()) << gateway.Log();
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board, gateway));
  Script s;
  ToTheSiteList(s);
  s.Tap(120, kFirstRowY, 800)          // the first site's check box
      .Tap(120, kFirstRowY + 80, 800)  // the third's
      .Step("press LSK", 5000);        // "Done": the site list
  for (int i = 0; i < 3; ++i) s.Step("press DOWN", 300);
  s.Shot("upright").Step("slide up", 1500).Shot("turned");
  RunScript(board, s.text(), s.at() / 1000 + 2, {"--blog-gateway", gateway.address()});
  EXPECT_TRUE(golden::MatchPng(Golden("blog_sites_third_focused"), board + "/upright.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_turned_sites_third_focused"), board + "/turned.png"));
}

}  // namespace handsetblog

namespace handsetblog {

// The post's privacy is what the editor shows: a tap on the row turns
// "Public" to "Private", and the post is sent private.
TEST(HandsetBlog, ThePrivacyShownIsThePrivacySent) {
  TempDir tmp("handsetblog");
  bloggateway::Peer gateway(tmp.Path("gateway"), {});
  ASSERT_TRUE(gateway.ok()) << gateway.Log();
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board, gateway));
  Script s;
  ToTheSiteList(s);
  s.Tap(120, kFirstRowY, 1500)  // the site's check box
      .Step("press LSK", 5000)  // "Done"
      .Step("press RIGHTEASY", 2500)
      .Step("press LSK", 1000)
      .Tap(120, kMenuBlogY, 2000)
      .Step("press LSK", 1500)     // "Upload"
      .Tap(120, kFirstRowY, 2000)  // the site
      .Tap(120, 200, 1500)         // "Privacy"
      .Tap(120, 160, 2000)         // "Text"
      .Type("hi")
      .Tap(kLeftSoftX, kSoftY, 1500)  // "Done"
      .Shot("private");
  LogIn(s, "demo", "demo");
  s.Wait(5000);
  RunScript(board, s.text(), s.at() / 1000 + 2, {"--blog-gateway", gateway.address()});
  ASSERT_TRUE(gateway.Settle()) << gateway.Log();
  const std::vector<std::string> upload = gateway.Lines("POST /mblog/v1/upload ");
  ASSERT_EQ(upload.size(), 1u) << gateway.Log();
  EXPECT_NE(upload[0].find("\"privacy\": \"true\""), std::string::npos) << upload[0];
  EXPECT_TRUE(golden::MatchPng(Golden("blog_editor_private"), board + "/private.png"));
}

}  // namespace handsetblog
