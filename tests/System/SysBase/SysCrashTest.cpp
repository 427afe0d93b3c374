// Crash handling of the system base over a stand-in crash port: the screen's
// geometry, pages and head forms, the keys of the key loop, the new-page
// rule, glyphs of characters outside the font, the screen at debug level 0,
// the symbol look-up over a table in its image form, the stack walk over
// synthetic target memory, and the report sections of the call stacks.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Capture.h"
#include "SysCrashInternal.h"
#include "SysDebugInternal.h"

namespace {

// ---- A stand-in crash port ----------------------------------------------------------------------
struct FakeBoard {
  // Pixels lie row by row, 240 to a row, so pixel (x, y) is display[y * 240 + x].
  std::vector<UINT16> display = std::vector<UINT16>(240 * 320, 0);
  int updates = 0;
  int captures = 0;
  std::vector<int> keys;           // scripted, BS_NONE_KEY when empty
  // One entry per byte. An address without an entry counts as unreadable and makes ReadTarget
  // fail.
  std::map<UINT32, UINT8> memory;  // target memory for the stack walk
  SysCallStackContext current{}, orvel{};
  const char* taskName = "Worker";
  bool hasOrvel = true;
};
// The port entries are plain functions without a user argument, so they reach the board of the
// running test through this pointer. The fixtures set it before they register the port and clear
// it after they take the port away; a port call outside that span would go through null.
FakeBoard* gBoard = nullptr;

// Copies a rectangle from a buffer of srcWidth pixels a row into the 240-wide display. The two
// strides differ, so source and target offsets are worked out separately. There is no clipping
// here: the caller must keep the rectangle inside 240 x 320.
void MainUpdate(const UINT16* pBuf, int srcWidth, int srcRow, int srcColumn, int rows, int columns,
                int dstRow, int dstColumn) {
  ++gBoard->updates;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      gBoard->display[(dstRow + r) * 240 + dstColumn + c] =
          pBuf[(srcRow + r) * srcWidth + srcColumn + c];
}

// Draws one glyph from one byte per row, bit 7 being the leftmost pixel, so width can be 8 at
// most. Clear bits leave the buffer as it is, which is why the background has to be filled before
// the text.
BOOL DrawClip(int x, int y, int width, int height, int, const UINT8* pGlyph, int clipX, int clipY,
              int clipWidth, int clipHeight, UINT16 color, UINT16* pFb, int bufferWidth, int) {
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const int px = x + c, py = y + r;
      // The clip rectangle is half open: the column clipX + clipWidth and the row clipY +
      // clipHeight are already outside.
      if (px < clipX || py < clipY || px >= clipX + clipWidth || py >= clipY + clipHeight) continue;
      if (pGlyph[r] & (0x80 >> c)) pFb[py * bufferWidth + px] = color;
    }
  return TRUE;
}

void ShowCapture() { ++gBoard->captures; }
// Hands out the scripted keys in order, one per call. An empty script answers BS_NONE_KEY at once
// instead of waiting.
int CheckKey() {
  if (gBoard->keys.empty()) return BS_NONE_KEY;
  int k = gBoard->keys.front();
  gBoard->keys.erase(gBoard->keys.begin());
  return k;
}

// A pattern is written from the highest bit down, with x for a bit that doesn't matter, next to
// the instruction's size in bytes: 32 characters go with 4 and 16 with 2. For example 0xEB000010
// starts with the bits 1110 1011 and so fits the second pattern.
const SysBranchInstruction kPatterns[6] = {{"xxxx0001001011111111111100x1xxxx", 4},
                                           {"xxxx1011xxxxxxxxxxxxxxxxxxxxxxxx", 4},
                                           {"1111101xxxxxxxxxxxxxxxxxxxxxxxxx", 4},
                                           {"010001111xxxx000", 2},
                                           {"11101xxxxxxxxxx0", 2},
                                           {"11111xxxxxxxxxxx", 2}};
int Patterns(const SysBranchInstruction** pp) {
  *pp = kPatterns;
  return 6;
}
// The lowest address accepted is four bytes above 0x80100000, so a 4-byte instruction in front of
// it still starts inside the region.
BOOL InCode(UINT32 a) { return a >= 0x80100004u && a < 0x80F00000u; }
// Returns TRUE only if the whole range is mapped. On FALSE the bytes before the first gap have
// already been copied, so the output must not be used then.
BOOL ReadTarget(UINT32 addr, void* out, UINT32 n) {
  UINT8* o = static_cast<UINT8*>(out);
  for (UINT32 i = 0; i < n; ++i) {
    auto it = gBoard->memory.find(addr + i);
    if (it == gBoard->memory.end()) return FALSE;
    o[i] = it->second;
  }
  return TRUE;
}
// A kind other than the Orvel one gets the context of the running task.
void Context(int kind, SysCallStackContext* p) {
  *p = kind == SYS_ORVEL_TASK_CALLSTACK_CONTEXT ? gBoard->orvel : gBoard->current;
}
const char* TaskName() { return gBoard->taskName; }
BOOL HasOrvel() { return gBoard->hasOrvel; }

// The entries not assigned here stay null, among them the watchdog pair and getSubCpuDebugInfo.
// Tests that need those fill them in port_ after SetUp; this takes effect because the port is
// registered by address.
SysCrashPort MakePort() {
  SysCrashPort p{};
  p.mainUpdate = MainUpdate;
  p.drawClipText = DrawClip;
  p.showCapture = ShowCapture;
  p.checkKey = CheckKey;
  p.getBranchInstructionPattern = Patterns;
  p.codeValidRangeCheck = InCode;
  p.readTarget = ReadTarget;
  p.getCallStackContext = Context;
  p.getCurrentTaskName = TaskName;
  p.hasOrvelTask = HasOrvel;
  return p;
}

class SysCrashScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    gBoard = &board_;
    port_ = MakePort();
    _SysSetCrashPort(&port_);
    // At level 0 nothing is drawn, so the fixture raises the level; the test for level 0 lowers it
    // again itself.
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    __SysSetupBlueScreen();
  }
  void TearDown() override {
    // The port goes first, while board_ and port_ still exist, so no registered pointer is left to
    // a destroyed fixture.
    _SysSetCrashPort(nullptr);
    gBoard = nullptr;
  }
  // Sets the content and shows its first page as the report does.
  void Show(const std::string& text) {
    // Text longer than the content buffer is cut here and stays terminated.
    std::snprintf(gSysBlueScreen.content, sizeof gSysBlueScreen.content, "%s", text.c_str());
    // The order matters: the line count taken from the content decides the number of pages, the
    // head text shows that number, and the update draws both.
    __SysTakeContent();
    __SysSetPageHead();
    __SysUpdateBlueScreen();
  }
  // Lines are joined by line feeds with none at the end, so Lines(1, 14) is exactly 14 lines. If
  // first is greater than last, the result is empty.
  static std::string Lines(int first, int last) {
    std::string s;
    for (int i = first; i <= last; ++i) {
      char line[24];  // a line break, "Line " and any int
      std::snprintf(line, sizeof line, "%sLine %02d", i > first ? "\n" : "", i);
      s += line;
    }
    return s;
  }
  FakeBoard board_;
  SysCrashPort port_{};
};

// A null head has to be replaced, since a std::string must not be built from a null pointer.
std::string Head() { return gSysBlueScreen.pHead != nullptr ? gSysBlueScreen.pHead : "<none>"; }

// The 12-pixel band of a text row in the display, columns 0..175.
std::vector<UINT16> Band(int row) {
  std::vector<UINT16> band;
  // Text rows are 13 pixels apart below a margin of 5, so row 1, the first content row, covers y =
  // 18 to 29.
  for (int y = 5 + 13 * row; y < 5 + 13 * row + 12; ++y)
    for (int x = 0; x < 176; ++x) band.push_back(gBoard->display[y * 240 + x]);
  return band;
}

}  // namespace

TEST_F(SysCrashScreen, GeometryOfTheDefaultDisplayIsCutToTheBuffer) {
  EXPECT_EQ(gSysBlueScreen.width, 176);
  EXPECT_EQ(gSysBlueScreen.height, 220);
  // The rows fit because 5 + 13 * 16 = 213 is within the 220 pixels, while a 17th row would run
  // past them. The content gets three rows fewer than the page has.
  EXPECT_EQ(gSysBlueScreen.charsPerLine, 25);
  EXPECT_EQ(gSysBlueScreen.linesPerPage, 16);
  EXPECT_EQ(gSysBlueScreen.contentLinesPerPage, 13);
  // 0x0BEBFD keeps the top 5, 6 and 5 bits of each channel.
  EXPECT_EQ(gSysBlueScreen.bgColor, SysRgb24To565(0x0BEBFD));
  // Worked out: 0x0B >> 3 = 1, 0xEB >> 2 = 58 and 0xFD >> 3 = 31, which together give 0x0F5F.
  EXPECT_EQ(SysRgb24To565(0x0BEBFD), (UINT16)((0x0B >> 3) << 11 | (0xEB >> 2) << 5 | (0xFD >> 3)));
  EXPECT_EQ(SysRgb24To565(SYS_FATAL_BG_COLOR_RED), 0xF800);
}

// With 13 content lines a page, 14 lines is the smallest text that needs a second page. lineIndex
// is the 1-based number of the first line shown, so it moves from 1 to 14 and back.
TEST_F(SysCrashScreen, FourteenLinesPageWithBothHeadFormsAndNextStopsAtTheEnd) {
  Show(Lines(1, 14));
  EXPECT_EQ(gSysBlueScreen.contentLines, 14);
  EXPECT_EQ(__SysBlueScreenTotalPages(), 2);
  EXPECT_EQ(Head(), "Page:1/2  <Pic #>");
  // Kept to prove two things later: that page 2 shows something else in this row, and that going
  // back restores the same pixels.
  const std::vector<UINT16> firstLineOnPage1 = Band(1);
  EXPECT_TRUE(__SysBlueScreenHandleKey(BS_NEXT_KEY));
  EXPECT_EQ(gSysBlueScreen.lineIndex, 14);
  EXPECT_EQ(Head(), "Page:2/2  <* #>");
  // Line 14 is drawn on the first content row, and nothing below it.
  EXPECT_NE(Band(1), firstLineOnPage1);
  const std::vector<UINT16> empty = Band(3);
  for (UINT16 px : empty) ASSERT_EQ(px, gSysBlueScreen.bgColor);
  // The update count shows that a key without effect doesn't even redraw. The handler still
  // returns TRUE, as the loop is to go on.
  const int updates = gBoard->updates;
  EXPECT_TRUE(__SysBlueScreenHandleKey(BS_NEXT_KEY));  // no further page: nothing happens
  EXPECT_EQ(gSysBlueScreen.lineIndex, 14);
  EXPECT_EQ(gBoard->updates, updates);
  EXPECT_TRUE(__SysBlueScreenHandleKey(BS_PREV_KEY));
  EXPECT_EQ(gSysBlueScreen.lineIndex, 1);
  EXPECT_EQ(Head(), "Page:1/2  <Pic #>");
  EXPECT_EQ(Band(1), firstLineOnPage1);
  // FALSE is the signal to leave the key loop.
  EXPECT_FALSE(__SysBlueScreenHandleKey(BS_EXIT_KEY));
}

// Page 1 has no page before it, so the previous key switches to the captured screen instead.
// bCapture remembers that state: it keeps a second press from showing the capture again and makes
// the next key return to the same page rather than turn one.
TEST_F(SysCrashScreen, PreviousOnThePageOneShowsTheLastScreenOnceAndNextComesBack) {
  Show(Lines(1, 3));
  const std::vector<UINT16> page = gBoard->display;
  EXPECT_TRUE(__SysBlueScreenHandleKey(BS_PREV_KEY));
  EXPECT_TRUE(gSysBlueScreen.bCapture);
  EXPECT_EQ(gBoard->captures, 1);
  EXPECT_TRUE(__SysBlueScreenHandleKey(BS_PREV_KEY));  // once
  EXPECT_EQ(gBoard->captures, 1);
  std::fill(gBoard->display.begin(), gBoard->display.end(), 0x1234);  // the capture shown
  EXPECT_TRUE(__SysBlueScreenHandleKey(BS_NEXT_KEY));
  EXPECT_FALSE(gSysBlueScreen.bCapture);
  // The drawn area (176 x 220) shows the page again.
  for (int y = 0; y < 220; ++y)
    for (int x = 0; x < 176; ++x) ASSERT_EQ(gBoard->display[y * 240 + x], page[y * 240 + x]);
}

TEST_F(SysCrashScreen, NewPageStartsTheNextTextOnTheFirstLineOfAPage) {
  struct Case {
    int lines;
    int nextLine;  // 1-based line of the text after the new page
  };
  for (const Case c : {Case{3, 14}, Case{13, 14}, Case{14, 27}, Case{26, 27}}) {
    std::string text = Lines(1, c.lines) + "\n\n";  // trailing line feeds go first
    std::snprintf(gSysBlueScreen.content, sizeof gSysBlueScreen.content, "%s", text.c_str());
    __SysBlueScreenNewPage();
    // NEXT is a single line at the very end, so the count of content lines equals the number of
    // the line it stands on.
    std::strcat(gSysBlueScreen.content, "NEXT");
    __SysTakeContent();
    EXPECT_EQ(gSysBlueScreen.contentLines, c.nextLine) << c.lines;
  }
}

// One character stands on each line, so whole bands can be compared. The A on the last line is the
// counter-check: it shows that bands of different characters do differ.
TEST_F(SysCrashScreen, CharactersOutsideTheFontAreDrawnAsTheQuestionMark) {
  Show("?\n\x7f\n\xa0\nA");
  EXPECT_EQ(Band(2), Band(1));
  EXPECT_EQ(Band(3), Band(1));
  EXPECT_NE(Band(4), Band(1));
}

TEST_F(SysCrashScreen, NothingIsDrawnAtDebugLevelZero) {
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_LOW);
  Show(Lines(1, 5));
  // The double-fault and information screens draw by calls of their own, so the level has to be
  // checked for them as well as for the report.
  __SysShowDoubleFaultMessage();
  __SysPrintScreenInfo("text");
  EXPECT_EQ(gBoard->updates, 0);
}

// The information screen holds the software watchdog off while it draws,
// and resumes it only when it found it running.
TEST_F(SysCrashScreen, InformationScreenPausesTheWatchdogWhileItDraws) {
  // Both variables are static because the port takes plain function pointers, and a lambda
  // converts to one only without captures. Static values outlive a run of the test, hence the
  // clear.
  static std::vector<std::string> calls;
  static BOOL running;
  calls.clear();
  port_.pauseWatchdog = [] {
    // Each call is logged with the number of updates so far. "pause@0" therefore means before the
    // first drawing, and a resume with the final count means after the last one.
    calls.push_back("pause@" + std::to_string(gBoard->updates));
    // The result tells the caller whether the watchdog was running, which decides if it is
    // resumed.
    return running;
  };
  port_.resumeWatchdog = [] { calls.push_back("resume@" + std::to_string(gBoard->updates)); };
  running = TRUE;
  __SysPrintScreenInfo("text");
  ASSERT_GT(gBoard->updates, 0);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"pause@0", "resume@" + std::to_string(gBoard->updates)}));
  calls.clear();
  running = FALSE;  // already held off by someone else: left so
  const int before = gBoard->updates;
  __SysPrintScreenInfo("text");
  EXPECT_EQ(calls, (std::vector<std::string>{"pause@" + std::to_string(before)}));
}

TEST_F(SysCrashScreen, LongLinesAreCutToTheLineWidth) {
  Show("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");  // 30 characters, 25 fit
  // The 26th character's cell (x = 5 + 6 * 25 = 155) stays background.
  for (int y = 18; y < 30; ++y)
    for (int x = 155; x < 161; ++x) ASSERT_EQ(gBoard->display[y * 240 + x], gSysBlueScreen.bgColor);
  // The 25th character covers x = 149 to 154. Finding ink there shows the line was cut after it,
  // not left out as a whole.
  bool drawn = false;
  for (int y = 18; y < 30; ++y)
    for (int x = 149; x < 155; ++x) drawn |= gBoard->display[y * 240 + x] != gSysBlueScreen.bgColor;
  EXPECT_TRUE(drawn);
}

// ---- Symbols ---------------------------------------------------------------------------------
namespace {

// Builds the image form of a symbol table, 36 bytes an entry: 28 bytes of name, then start and end
// address, lowest byte first. Entries keep the order given and aren't sorted here; the tests list
// them by rising address.
std::vector<UINT8> Table(const std::vector<std::tuple<std::string, UINT32, UINT32>>& entries) {
  std::vector<UINT8> t;
  for (const auto& [name, start, end] : entries) {
    UINT8 e[36] = {};
    // A shorter name is padded with zeros. One of 28 or more characters fills the field without a
    // terminator, so the reader has to end it itself.
    std::memcpy(e, name.data(), name.size() < 28 ? name.size() : 28);
    for (int i = 0; i < 4; ++i) {
      e[28 + i] = (UINT8)(start >> (8 * i));
      e[32 + i] = (UINT8)(end >> (8 * i));
    }
    t.insert(t.end(), e, e + 36);
  }
  return t;
}

class SysSymbols : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 100; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Function%03d", i);
      // Functions start 0x100 apart but cover only 0x80 bytes, which leaves gaps: Function026
      // spans 0x80101A00 to 0x80101A7F, and 0x80101A80 belongs to no symbol.
      entries_.emplace_back(name, 0x80100000u + 0x100u * i, 0x80100000u + 0x100u * i + 0x7Fu);
    }
    entries_.emplace_back("AVeryLongFunctionNameThatIsCutAtTwentySeven", 0x80200000u, 0x80200010u);
    // The table is a member so that its bytes live as long as it is registered; TearDown takes it
    // away before they are freed.
    table_ = Table(entries_);
    __SysSetSymbolTable(SYS_CSI_FOR_MAIN_CPU, table_.data(), (UINT32)entries_.size());
    // Look-ups are answered in the exception state only.
    _SysSetExceptionState(TRUE);
  }
  void TearDown() override {
    _SysSetExceptionState(FALSE);
    __SysSetSymbolTable(SYS_CSI_FOR_MAIN_CPU, nullptr, 0);
  }
  std::vector<std::tuple<std::string, UINT32, UINT32>> entries_;
  std::vector<UINT8> table_;
};

std::string Name(UINT32 addr, BOOL* pFound = nullptr) {
  char name[SYS_SYMBOL_NAME_SIZE];
  // Filled with a visible character so that a look-up which leaves the name unwritten or
  // unterminated can't pass by finding a zero already there.
  std::memset(name, 'x', sizeof name);
  BOOL found = _SysConvertAddrToSymbol(addr, name);
  if (pFound != nullptr) *pFound = found;
  return name;
}

}  // namespace

TEST_F(SysSymbols, AnAddressAtASymbolsEndResolvesToThatSymbol) {
  struct Case {
    UINT32 addr;
    const char* name;
    BOOL found;
  };
  // Both limits of a symbol belong to it. Addresses in a gap, past the last symbol or below the
  // first give "No Symbol" and FALSE, while the 0x0E addresses come back as their own hex text and
  // count as found.
  const Case cases[] = {
      {0x80100000u, "Function000", TRUE},
      {0x8010007Fu, "Function000", TRUE},
      {0x80101A7Fu, "Function026", TRUE},
      {0x80101A80u, "No Symbol", FALSE},
      {0x80106300u, "Function099", TRUE},
      {0x8010637Fu, "Function099", TRUE},
      {0x80200010u, "AVeryLongFunctionNameThatIs", TRUE},  // 27 characters
      {0x80200011u, "No Symbol", FALSE},
      {0x800FFFFFu, "No Symbol", FALSE},
      {0x0E000010u, "0x0e000010", TRUE},
      {0x0EFFFFFFu, "0x0effffff", TRUE},
  };
  for (const Case& c : cases) {
    BOOL found = FALSE;
    EXPECT_EQ(Name(c.addr, &found), c.name) << std::hex << c.addr;
    EXPECT_EQ(found, c.found) << std::hex << c.addr;
  }
}

TEST_F(SysSymbols, LookUpIsRefusedOutsideTheExceptionState) {
  // The address used below lies in Function000, so the refusal can come only from the state.
  _SysSetExceptionState(FALSE);
  // Starts as TRUE so that the FALSE checked below must have been written by the call.
  BOOL found = TRUE;
  EXPECT_EQ(Name(0x80100010u, &found), "AddrToSymbol()IsNotAllowed");
  EXPECT_FALSE(found);
}

TEST(SysSymbolTable, EntriesDecodeFromTheirThirtySixByteImageForm) {
  const UINT8 entry[36] = {'M', 'a', 'i', 'n', 0,    0,    0,    0,    0,    0,    0,    0,
                           0,   0,   0,   0,   0,    0,    0,    0,    0,    0,    0,    0,
                           0,   0,   0,   0,   0x10, 0x20, 0x30, 0x80, 0xFF, 0x20, 0x30, 0x80};
  SysSymbolEntry e;
  // The index 0 picks the first entry. The bytes 10 20 30 80 read lowest first make 0x80302010.
  _SysDecodeSymbolEntry(entry, 0, &e);
  EXPECT_STREQ(e.szName, "Main");
  EXPECT_EQ(e.startAddr, 0x80302010u);
  EXPECT_EQ(e.endAddr, 0x803020FFu);
}

// ---- The stack walk -------------------------------------------------------------------------
namespace {

// Stores the value lowest byte first, the order in which the walk reads target memory.
void Put32(std::map<UINT32, UINT8>& m, UINT32 a, UINT32 v) {
  for (int i = 0; i < 4; ++i) m[a + i] = (UINT8)(v >> (8 * i));
}
void Put16(std::map<UINT32, UINT8>& m, UINT32 a, UINT16 v) {
  m[a] = (UINT8)v;
  m[a + 1] = (UINT8)(v >> 8);
}

class SysCallStackWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    gBoard = &board_;
    port_ = MakePort();
    _SysSetCrashPort(&port_);
    auto& m = board_.memory;
    Put32(m, 0x80100100u, 0xEB000010u);  // BL: 0x80100104 is a return address
    Put32(m, 0x80100200u, 0xE1A00000u);  // MOV: 0x80100204 is not
    Put16(m, 0x801002FEu, 0xF800u);      // Thumb BL second half: 0x80100301 returns to 0x80100300
    Put32(m, 0x80100400u, 0xE12FFF33u);  // BLX r3: 0x80100404
    // The words cover the ways to fail: 0x12345678 and 0x90000000 lie outside the code range, and
    // 0x80100204 lies inside but follows a MOV. The first word comes again at the end to show that
    // repeats are kept.
    const UINT32 words[] = {0x80100104u, 0x12345678u, 0x80100204u, 0x80100301u,
                            0x90000000u, 0x80100404u, 0x80100104u};
    for (UINT32 i = 0; i < 7; ++i) Put32(m, 0x83100000u + 4 * i, words[i]);
    _SysSetExceptionState(TRUE);
  }
  void TearDown() override {
    _SysSetExceptionState(FALSE);
    _SysSetCrashPort(nullptr);
    // Clears what a walk leaves behind, so that the next test starts from the same state.
    __SysResetCallStackState();
    gBoard = nullptr;
  }
  FakeBoard board_;
  SysCrashPort port_{};
};

}  // namespace

TEST_F(SysCallStackWalk, WordsAfterBranchWithLinkInstructionsAreReturnAddresses) {
  SysCallStackInfo list[SYS_CALL_STACK_DEPTH_MAX];
  // The size is given in bytes, here seven words. Results come in stack order, from the lowest
  // address up.
  const int n = __SysGetCallStackInfo(0x83100000u, 7 * 4, list, SYS_CALL_STACK_DEPTH_MAX);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(list[0].address, 0x80100104u);
  EXPECT_EQ(list[1].address, 0x80100300u);  // bit 0 cleared
  EXPECT_EQ(list[2].address, 0x80100404u);
  EXPECT_EQ(list[3].address, 0x80100104u);
  // The list's bound holds.
  EXPECT_EQ(__SysGetCallStackInfo(0x83100000u, 7 * 4, list, 2), 2);
}

TEST_F(SysCallStackWalk, OutsideTheExceptionStateTheWalkRefusesWithAFatalLine) {
  capture::ExpectReports(capture::kFatalPrint,
                         "__SysGetCallStackInfo should not be called in non exception state!!!");
  // SetUp has entered the exception state, so it must be left before the call. The stack itself is
  // good; the count of 0 is due to the state alone.
  _SysSetExceptionState(FALSE);
  SysCallStackInfo list[SYS_CALL_STACK_DEPTH_MAX];
  EXPECT_EQ(__SysGetCallStackInfo(0x83100000u, 7 * 4, list, SYS_CALL_STACK_DEPTH_MAX), 0);
}

TEST_F(SysCallStackWalk, FileAndScreenFormsOfTheRunningTaskAndTheMainTask) {
  board_.current = SysCallStackContext{0x80100104u, 0x80100300u, 0x83100000u, 7 * 4};
  // This stack begins at the fifth word of the same memory, so its three words are 0x90000000,
  // 0x80100404 and 0x80100104, of which the last two are return addresses. Its PC and LR are zero
  // as the report prints those of the running task only.
  board_.orvel = SysCallStackContext{0, 0, 0x83100010u, 3 * 4};
  std::vector<UINT8> table = Table({{"Caller", 0x80100100u, 0x801001FFu},
                                    {"Thumby", 0x80100300u, 0x801003FFu},
                                    {"Blx", 0x80100400u, 0x801004FFu}});
  __SysSetSymbolTable(SYS_CSI_FOR_MAIN_CPU, table.data(), 3);
  char buffer[2048] = {};
  // The width of 200 is wider than any line of the report, so no wrapping gets into the expected
  // text.
  __SysSetDebugSBufferEx(buffer, sizeof buffer, 200);
  _SysSetDebugOutput(SYS_DEBUG_OUTPUT_SBUFFER);
  _SysPrintCallStackInfo(SYS_DEBUG_INFO_PRINT_FOR_FILE);
  _SysPrintCallStackInfo(SYS_DEBUG_INFO_PRINT_FOR_BS);
  // Output and symbol table are both set back before the local buffer and table go out of scope.
  _SysSetDebugOutput(SYS_DEBUG_OUTPUT_UART);
  __SysSetSymbolTable(SYS_CSI_FOR_MAIN_CPU, nullptr, 0);
  // The print ends each line the section leaves open.
  const std::string file =
      "<Callstack information>\n"
      "PC = 80100104 Caller\n"
      "LR = 80100300 Thumby\n"
      "<Running Task(Worker) Callstack>\n"
      "0x80100104  Caller\n"
      "0x80100300  Thumby\n"
      "0x80100404  Blx\n"
      "0x80100104  Caller\n"
      "<Orvel Task Callstack>\n"
      "0x80100404  Blx\n"
      "0x80100104  Caller\n";
  // The screen form leaves out the addresses of the stack entries to save width, but keeps them
  // for PC and LR.
  const std::string screen =
      "<Callstack information>\n"
      "PC = 80100104 Caller\n"
      "LR = 80100300 Thumby\n"
      "<Running Task(Worker) Callstack>\n"
      "Caller\nThumby\nBlx\nCaller\n"
      "<Orvel Task Callstack>\n"
      "Blx\nCaller\n";
  EXPECT_EQ(std::string(buffer), file + screen);
}

// The modem CPU's section from the record it shares: its texts as written,
// its call stacks named from its own table (the record left as it is), the
// file's detailed texts and recent-message ring, the screen's new pages.
TEST_F(SysCallStackWalk, ModemSectionPrintsItsRecordInFileAndScreenForms) {
  // Static, as the lambda given to the port below has no captures and returns the record's
  // address.
  static SysSubCPUDebugInfo record;
  std::memset(&record, 0, sizeof record);
  auto put = [](char* field, size_t size, const char* text) {
    std::snprintf(field, size, "%s", text);
  };
// Passing the field by name lets sizeof see the array, so each text is cut to its own field.
#define PUT(field, text) put(record.field, sizeof record.field, text)
  PUT(szSubCpuVerInfo, "Modem V1\n");
  PUT(szErrorTitle, "Data abort\n\n");
  PUT(szTaskInfo, "Tasks\n");
  PUT(szCpuInfo, "CPU short\n");
  PUT(szCpuDetailInfo, "CPU detail\n");
  PUT(szMemoryInfo, "Memory\n");
  PUT(szAllTaskDetailInfo, "All tasks\n");
  PUT(szProcessedEventInfo, "Events\n");
  PUT(szsEventHandlerInfo, "Handlers\n");
  PUT(szTimerInfo, "Timers\n");
#undef PUT
  // The ring: the newest line before the write position, an older one after.
  std::memcpy(record.szRecentDebugMsgInfo, "newest\n", 7);
  // Byte 7, the write position, stays zero between the two pieces. The replay starts behind the
  // position and wraps to the front, leaving out zero bytes, so "oldest" comes before "newest".
  std::memcpy(record.szRecentDebugMsgInfo + 8, "oldest\n", 7);
  record.uRecentDebugMsgCurPos = 7;
  SysCallStackInfoContext& c = record.callStackInfoContext;
  c.callStackType = SYS_CALL_STACK_TYPE_CURRENT_TASK;
  // Only addresses are filled in. The names in the report must come from the table registered for
  // the modem CPU, where 0x40000010 is in ModemMain and 0x40000110 in ModemTask.
  c.PC = 0x40000010u;
  c.LR = 0x40000020u;
  c.CurrentTaskCallStackInfo[0].address = 0x40000110u;
  c.CurrentTaskCallStackCount = 1;
  std::snprintf(c.szCurrentTaskName, sizeof c.szCurrentTaskName, "L1");
  port_.getSubCpuDebugInfo = []() -> const SysSubCPUDebugInfo* { return &record; };
  std::vector<UINT8> table =
      Table({{"ModemMain", 0x40000000u, 0x400000FFu}, {"ModemTask", 0x40000100u, 0x400001FFu}});
  __SysSetSymbolTable(SYS_CSI_FOR_SUB_CPU, table.data(), 2);

  char buffer[2048] = {};
  __SysSetDebugSBufferEx(buffer, sizeof buffer, 200);
  _SysSetDebugOutput(SYS_DEBUG_OUTPUT_SBUFFER);
  _SysPrintSubCpuDebugInfo(SYS_DEBUG_INFO_PRINT_FOR_FILE);
  __SysSetupBlueScreen();  // 13 content lines a page
  // The print now goes straight into the screen's content, the same text the new-page rule
  // measures and pads.
  __SysSetDebugSBufferEx(gSysBlueScreen.content, sizeof gSysBlueScreen.content, 200);
  _SysPrintSubCpuDebugInfo(SYS_DEBUG_INFO_PRINT_FOR_BS);
  _SysSetDebugOutput(SYS_DEBUG_OUTPUT_UART);
  __SysSetSymbolTable(SYS_CSI_FOR_SUB_CPU, nullptr, 0);

  const std::string stacks =
      "<Callstack information>\n"
      "PC = 40000010 ModemMain\n"
      "LR = 40000020 ModemMain\n"
      "<Running Task(L1) Callstack>\n";
  EXPECT_EQ(std::string(buffer),
            "<SUB_CPU BLUESCREEN>\n\nModem V1\nData abort\n\n\n" + stacks +
                "0x40000110  ModemTask\n"
                "Tasks\n\nCPU detail\nMemory\nAll tasks\nEvents\nHandlers\nTimers\n"
                "oldest\nnewest\n"
                "\n\n < Main CPU Debug Information>\n");
  // Nine lines on page 1 and three on page 2, each page filled up to its
  // last line before the next part.
  EXPECT_EQ(std::string(gSysBlueScreen.content),
            "<SUB_CPU BLUESCREEN>\n\nModem V1\nData abort\n" + stacks + "ModemTask" +
                std::string(5, '\n') + "Tasks\nCPU short\nMemory" + std::string(11, '\n') +
                "\n\n < Main CPU Debug Information>\n");
  EXPECT_EQ(record.callStackInfoContext.szPCSymbol[0], '\0') << "the shared record is not written";
}
