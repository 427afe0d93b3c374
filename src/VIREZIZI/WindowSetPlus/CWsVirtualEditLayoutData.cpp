// The keypad layouts and symbol pages of CWsVirtualEditLayoutManager
// (CWsVirtualEditLayoutManager.h), built at compile time from their
// geometry and their key and symbol lists. Coordinates are x, y, w, h
// relative to the keypad rectangle; every table ends with its terminator
// row (-1).
//
// 12-key pads: a 3 x 4 grid of 65 x 40 keys and a command column of
// 45 x 40 keys at x 195. QWERTY pads: 10 columns of 80 x 78 keys in four
// rows; the space key (34) is two keys wide and the four keys after it
// move right (the layout manager lays them out within the keypad in these
// proportions). Handwriting pads: the writing boxes and a command column (or
// a command row on the full-screen pad).
//
// Relies on the key codes of the keypad device and the record types of the
// layout manager.
#include <array>

#include "CWsVirtualEditLayoutManager.h"

namespace {

using Layout = WsVirtualEditButtonLayoutInfo;
using SymRow = WsVirtualEditSymbolCharInfo;

// Terminator value. Real indices and page numbers count up from 0, so a negative number can't be
// mistaken for a table row.
constexpr int kEnd = -1;

// Fills the record by position, so it depends on the field order index, key, rectangle, rectangle.
// Both rectangles get the same area, so a key keeps its place and size whichever of the two is
// read.
constexpr Layout Button(int index, int key, int x, int y, int w, int h) {
  return Layout{index, key, WmRect{x, y, w, h}, WmRect{x, y, w, h}};
}
// Carries -1 in the rectangles as well as in index and key, so no field of the end row looks like
// a usable key.
constexpr Layout kEndRow = {kEnd, kEnd, WmRect{kEnd, kEnd, kEnd, kEnd},
                            WmRect{kEnd, kEnd, kEnd, kEnd}};

// ---- 12-key pads ----
constexpr int kNormalCommands[4] = {VK_HP_CLEAR, WS_VE_CMD_CURSORMOVE, WS_VE_CMD_MODECHG,
                                    WS_VE_CMD_LAYOUTCHG};

// Builds one 12-key table of 17 rows: 12 grid keys, 4 command keys and the terminator. The pads
// differ only in the bottom row (k9, k10, k11) and in whether the first nine keys carry digits or
// the shared symbol code.
constexpr std::array<Layout, 17> NormalLayout(int k9, int k10, int k11, bool symbols) {
  std::array<Layout, 17> t{};
  for (int i = 0; i < 12; i++) {
    // For i below 9 the digit is '1' + i, so i = 7 gives '8'. With symbols set, all nine keys
    // carry WS_VE_SYMBOL, and what tells them apart is the button number, which NormalSymbols also
    // uses (0 to 8 on each page).
    int key = (i < 9) ? (symbols ? WS_VE_SYMBOL : '1' + i) : (i == 9 ? k9 : i == 10 ? k10 : k11);
    // Column is i % 3 and row is i / 3: key 7 lands at x 65, y 80.
    t[i] = Button(i, key, 65 * (i % 3), 40 * (i / 3), 65, 40);
  }
  // The command column starts at 195 = 3 * 65, directly right of the grid, and makes the pad 240
  // wide. Its rows have the grid's height of 40, so both parts end at y 160.
  for (int i = 0; i < 4; i++) t[12 + i] = Button(12 + i, kNormalCommands[i], 195, 40 * i, 45, 40);
  t[16] = kEndRow;
  return t;
}

// Shared by the multi-tap and the ambiguous input pads, whose pointers below both name this table.
// A change here alters both.
constexpr auto kNormalMTap = NormalLayout(WS_VE_CMD_T9, '0', ' ', false);
// Also serves as the pinyin and stroke pads through the pointers below, so its keys can't be
// changed for number entry alone.
constexpr auto kNormalNum = NormalLayout('*', '0', '#', false);
// Passing true replaces the digits by symbol cells. The bottom row then pages through the symbols
// instead of typing.
constexpr auto kNormalSym =
    NormalLayout(WS_VE_CMD_UPSYM, WS_VE_CMD_SYMPAGE, WS_VE_CMD_DOWNSYM, true);

// ---- QWERTY pads ----
constexpr int kQwertyBottom[9] = {
    WS_VE_CMD_DONE, WS_VE_CMD_MODECHG, WS_VE_CMD_ALPHA, WS_VE_CMD_LANCHG, ' ',
    WS_VE_SYMBOL_1, WS_VE_SYMBOL_2,    WS_VE_SYMBOL_3,  VK_HP_RIGHTEASY};

// keys: the 30 keys of rows 0 to 2.
constexpr std::array<Layout, 40> QwertyLayout(const std::array<int, 30>& keys) {
  // 39 keys and the terminator. Indices 0 to 29 are three full rows of ten; 30 to 38 are the nine
  // keys of the bottom row.
  std::array<Layout, 40> t{};
  // Key 23, for example, is column 3 of row 2 and gets x 240, y 156.
  for (int i = 0; i < 30; i++) t[i] = Button(i, keys[i], 80 * (i % 10), 78 * (i / 10), 80, 78);
  for (int i = 30; i < 39; i++) {
    const int col = i - 30;
    // Nine keys fill ten columns because the space key is 160 wide. Keys 30 to 33 sit at 0 to 240,
    // key 34 covers 320 to 480, and key 35 resumes at 480. Key 38 then starts at 720 and ends at
    // 800, level with the rows above.
    const int x = (i < 34) ? 80 * col : (i == 34 ? 320 : 480 + 80 * (i - 35));
    t[i] = Button(i, kQwertyBottom[col], x, 234, i == 34 ? 160 : 80, 78);
  }
  t[39] = kEndRow;
  return t;
}

// Read row by row, ten per row: the position in this list is the button index. Entry 19 ends the
// second row and entry 20 starts the third, so inserting a key would move each one after it.
constexpr std::array<int, 30> kEngKeys = {'Q',
                                          'W',
                                          'E',
                                          'R',
                                          'T',
                                          'Y',
                                          'U',
                                          'I',
                                          'O',
                                          'P',
                                          'A',
                                          'S',
                                          'D',
                                          'F',
                                          'G',
                                          'H',
                                          'J',
                                          'K',
                                          'L',
                                          WS_VE_SYMBOL_4,
                                          WS_VE_CMD_SYMCHG,
                                          'Z',
                                          'X',
                                          'C',
                                          'V',
                                          'B',
                                          'N',
                                          'M',
                                          VK_HP_ENTER,
                                          VK_HP_CLEAR};
// M takes the last cell of the second row here, so WS_VE_SYMBOL_4, which holds index 19 in the
// English list, moves to index 27. The command keys at 20, 28 and 29 stay where they are in the
// other lists.
constexpr std::array<int, 30> kFrenchKeys = {
    'A',         'Z',        'E', 'R', 'T', 'Y', 'U',
    'I',         'O',        'P', 'Q', 'S', 'D', 'F',
    'G',         'H',        'J', 'K', 'L', 'M', WS_VE_CMD_SYMCHG,
    'W',         'X',        'C', 'V', 'B', 'N', WS_VE_SYMBOL_4,
    VK_HP_ENTER, VK_HP_CLEAR};
// The English list with Y and Z exchanged: Z is at index 5 and Y at index 21.
constexpr std::array<int, 30> kGermanKeys = {'Q',
                                             'W',
                                             'E',
                                             'R',
                                             'T',
                                             'Z',
                                             'U',
                                             'I',
                                             'O',
                                             'P',
                                             'A',
                                             'S',
                                             'D',
                                             'F',
                                             'G',
                                             'H',
                                             'J',
                                             'K',
                                             'L',
                                             WS_VE_SYMBOL_4,
                                             WS_VE_CMD_SYMCHG,
                                             'Y',
                                             'X',
                                             'C',
                                             'V',
                                             'B',
                                             'N',
                                             'M',
                                             VK_HP_ENTER,
                                             VK_HP_CLEAR};

// Key codes for the number and symbol pads. The command positions 10, 18, 19, 20, 28 and 29 must
// agree with kQwertyCommandCells, which writes the same codes at the same buttons on each symbol
// page.
constexpr std::array<int, 30> QwertySymbolKeys(bool digits) {
  std::array<int, 30> k{};
  // Digits run '1' to '9' and then '0', so index 9 needs its own case; '1' + 9 would be ':'.
  for (int i = 0; i < 10; i++) k[i] = digits ? (i < 9 ? '1' + i : '0') : WS_VE_SYMBOL;
  k[10] = WS_VE_CMD_RWDSYM;
  for (int i = 11; i < 18; i++) k[i] = WS_VE_SYMBOL;
  k[18] = WS_VE_CMD_SYMPAGE;
  k[19] = WS_VE_CMD_FWDSYM;
  k[20] = WS_VE_CMD_SYMCHG;
  for (int i = 21; i < 28; i++) k[i] = WS_VE_SYMBOL;
  k[28] = VK_HP_ENTER;
  k[29] = VK_HP_CLEAR;
  return k;
}

constexpr auto kQwertyEng = QwertyLayout(kEngKeys);
constexpr auto kQwertyFrench = QwertyLayout(kFrenchKeys);
constexpr auto kQwertyGerman = QwertyLayout(kGermanKeys);
constexpr auto kQwertyNum = QwertyLayout(QwertySymbolKeys(true));
// The lambda runs at once, so the copy can be patched while the result stays a compile-time
// constant. Key 35 becomes an ordinary symbol key instead of WS_VE_SYMBOL_1.
// DrawNormalQwertyButtonBG has a case for exactly this index and code.
constexpr auto kQwertySym = [] {
  auto t = QwertyLayout(QwertySymbolKeys(false));
  t[35].retKeyEvent = WS_VE_SYMBOL;
  return t;
}();

// ---- Handwriting pads ----
constexpr std::array<Layout, 9> kHwrMTap = {Button(0, WS_VKEY_HWR_BUTTON_AREA1, 0, 0, 98, 84),
                                            Button(1, WS_VKEY_HWR_BUTTON_AREA2, 98, 0, 97, 84),
                                            Button(2, WS_VKEY_HWR_BUTTON_AREA3, 0, 84, 98, 84),
                                            Button(3, WS_VKEY_HWR_BUTTON_AREA4, 98, 84, 97, 84),
                                            Button(4, VK_HP_CLEAR, 195, 0, 45, 40),
                                            Button(5, WS_VE_CMD_CURSORMOVE, 195, 40, 45, 40),
                                            Button(6, WS_VE_CMD_MODECHG, 195, 80, 45, 40),
                                            Button(7, WS_VE_CMD_LAYOUTCHG, 195, 120, 45, 40),
                                            kEndRow};
// One writing area in place of the four boxes. It is 195 wide, so it ends where the command column
// begins.
constexpr std::array<Layout, 6> kHwrContinuous = {
    Button(0, WS_VKEY_HWR_AREA, 0, 0, 195, 180),      Button(1, VK_HP_CLEAR, 195, 0, 45, 40),
    Button(2, WS_VE_CMD_CURSORMOVE, 195, 40, 45, 40), Button(3, WS_VE_CMD_MODECHG, 195, 80, 45, 40),
    Button(4, WS_VE_CMD_LAYOUTCHG, 195, 120, 45, 40), kEndRow};
// Four keys of 60 make up the 240 width. There is no writing-area row here, and ButtonDrawRect
// adds no keypad origin for the full-screen input type.
constexpr std::array<Layout, 5> kHwrFullScreen = {
    Button(0, VK_HP_CLEAR, 0, 213, 60, 40), Button(1, WS_VE_CMD_CURSORMOVE, 60, 213, 60, 40),
    Button(2, WS_VE_CMD_MODECHG, 120, 213, 60, 40),
    Button(3, WS_VE_CMD_LAYOUTCHG, 180, 213, 60, 40), kEndRow};

// ---- Symbol pages ----
constexpr SymRow Sym(int page, int button, int key, const char16_t* text) {
  // The empty braces zero the whole string, so whatever the loop copies is already terminated.
  SymRow r{page, button, key, {}};
  // Stops one short of VIRTUALEDIT_SYMCHAR_MAX to keep the final zero; a longer text would be cut
  // without notice. An empty text copies nothing. The text must not be null, because text[0] is
  // read.
  for (int i = 0; i < VIRTUALEDIT_SYMCHAR_MAX - 1 && text[i] != 0; i++)
    r.symString[i] = (MCHAR)text[i];
  return r;
}
constexpr SymRow kSymEnd = {kEnd, kEnd, kEnd, {}};

// Pages of nine cells of the 12-key symbol pad.
template <size_t N>
constexpr std::array<SymRow, N + 1> NormalSymbols(const char16_t* const (&cells)[N]) {
  // One row more than there are cells, for the terminator.
  std::array<SymRow, N + 1> t{};
  // Nine cells make a page: cell 20 becomes page 2, button 2. A count that isn't a multiple of
  // nine would leave the last page with missing rows.
  for (size_t i = 0; i < N; i++) t[i] = Sym((int)(i / 9), (int)(i % 9), WS_VE_SYMBOL, cells[i]);
  t[N] = kSymEnd;
  return t;
}

// Position decides page and button, so inserting a symbol shifts all that follow. The 54 cells
// make six pages; entry 8, the blank, is the last button of page 0, and entry 9 opens page 1.
constexpr const char16_t* kNormalSymbolCells[54] = {
    u".",      u",",      u"-",      u"!",      u"?",      u"@",      u"\u3002", u"\u3001",
    u" ",      u"\u20AF", u"^",      u"~",      u"_",      u":",      u";",      u"(",
    u")",      u"/",      u"#",      u"%",      u"\u2018", u"\u2019", u"\u201C", u"\u201D",
    u"*",      u"<",      u">",      u"+",      u"=",      u"\"",     u"'",      u"\\",
    u"&",      u"{",      u"}",      u"[",      u"]",      u"|",      u"\u300A", u"\u300B",
    u"\u2026", u"\u2022", u"\u300E", u"\u300F", u"\u3010", u"\u3011", u"\u00A7", u"\u203B",
    u"\u00B0", u"\u20A9", u"\u00A5", u"$",      u"\u20AC", u"\u00A3"};
// Four pages of nine. The longest entry has five characters, so VIRTUALEDIT_SYMCHAR_MAX must be at
// least 6 to hold it uncut. A short list would leave null cells, which Sym can't read, and the
// build would stop.
constexpr const char16_t* kNormalEmoticonCells[36] = {
    u":-)",   u":-))", u":->", u":-]",  u":-D",  u":-(",  u":-((", u":-<",  u":-[",
    u":-C",   u":C",   u":<",  u";-)",  u"XD",   u":-y",  u":-*",  u":-X",  u":-9",
    u":-P",   u":'-C", u":-O", u":-V",  u":-@",  u":-{",  u"@>--", u"(_)3", u"\\\\_/",
    u"(|0|)", u"_@/",  u":^)", u"+:-)", u"O></", u"7:^|", u":-)8", u">:-(", u":-Q"};

// The array size sets N, giving 55 rows here and 37 for the emoticons, terminators included.
constexpr auto kNormalSymbols = NormalSymbols(kNormalSymbolCells);
constexpr auto kNormalEmoticons = NormalSymbols(kNormalEmoticonCells);

// A QWERTY symbol page: its 24 content cells (buttons 0-9, 11-17, 21-27;
// NULL is a blank cell) around the fixed command keys.
constexpr int kQwertyContentButtons[24] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12,
                                           13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27};
// A key that has the same button, code and caption on each QWERTY symbol page.
struct QwertyCommandCell {
  int button;
  int key;
  const char16_t* text;
};
// These 15 buttons and the 24 content buttons together cover 0 to 38 exactly once. Keep it so: a
// button in neither list would leave a zeroed row, which reads as page 0, button 0.
constexpr QwertyCommandCell kQwertyCommandCells[15] = {{10, WS_VE_CMD_RWDSYM, u""},
                                                       {18, WS_VE_CMD_SYMPAGE, u""},
                                                       {19, WS_VE_CMD_FWDSYM, u""},
                                                       {20, WS_VE_CMD_SYMCHG, u""},
                                                       {28, VK_HP_ENTER, u"\u20AF"},
                                                       {29, VK_HP_CLEAR, u""},
                                                       {30, WS_VE_CMD_RET2INPUT, u""},
                                                       {31, WS_VE_CMD_MODECHG, u""},
                                                       {32, WS_VE_CMD_ALPHA, u""},
                                                       {33, WS_VE_CMD_LANCHG, u""},
                                                       {34, ' ', u" "},
                                                       {35, WS_VE_SYMBOL_1, u","},
                                                       {36, WS_VE_SYMBOL_2, u"."},
                                                       {37, WS_VE_SYMBOL_3, u"?"},
                                                       {38, VK_HP_RIGHTEASY, u""}};

using QwertyPage = const char16_t* const[24];

// Writes 39 rows per page in button order, so button b of page p is at p * 39 + b. Content cells
// are spread over their buttons first, then the command cells fill the gaps.
template <size_t P>
constexpr std::array<SymRow, P * 39 + 1> QwertySymbols(const QwertyPage* const (&pages)[P]) {
  std::array<SymRow, P * 39 + 1> t{};
  for (size_t p = 0; p < P; p++) {
    SymRow* page = &t[p * 39];
    for (int c = 0; c < 24; c++) {
      const int b = kQwertyContentButtons[c];
      const char16_t* text = (*pages[p])[c];
      // A null cell becomes WS_VE_BLANK. On page 0 the first ten buttons get digit codes by
      // position, not from their text: button 3 gives '4' and button 9 gives '0'. On later pages
      // the same buttons are plain symbols.
      const int key = text == nullptr      ? WS_VE_BLANK
                      : (p == 0 && b < 10) ? (b < 9 ? '1' + b : '0')
                                           : WS_VE_SYMBOL;
      // A null text is swapped for an empty one because Sym reads the first character.
      page[b] = Sym((int)p, b, key, text == nullptr ? u"" : text);
    }
    for (const QwertyCommandCell& c : kQwertyCommandCells)
      page[c.button] = Sym((int)p, c.button, c.key, c.text);
  }
  t[P * 39] = kSymEnd;
  return t;
}

// The first ten cells must stay 1 to 9 and 0, since QwertySymbols assigns digit codes to these
// places whatever the text says. Cell 10, the minus sign, goes to button 11, as button 10 is a
// command key.
constexpr QwertyPage kQwertyPage0 = {u"1", u"2", u"3",  u"4", u"5", u"6", u"7", u"8",
                                     u"9", u"0", u"-",  u"!", u"@", u"~", u"_", u"\\",
                                     u"/", u"&", u"\"", u"'", u";", u"^", u"|", u":"};
constexpr QwertyPage kQwertyPage1 = {
    u"(", u")",      u"<",      u">",      u"{",      u"}",      u"[",      u"]",
    u"=", u"\u20AC", u"$",      u"\u00A3", u"\u00A7", u"%",      u"\u00A5", u"*",
    u"+", u"#",      u"\u00BF", u"\u00A1", u"\u00A4", u"\u00A2", u"\u00AB", u"\u00BB"};
// Only three cells are given. The language sets the other 21 pointers to null, and they become
// blank keys.
constexpr QwertyPage kQwertyPage2 = {u"\u00AE", u"\u00A9", u"\u00B0"};
// Starts with the three signs of kQwertyPage2 so they aren't lost when emoticons replace that
// page. The 21 emoticons after them continue on the next page.
constexpr QwertyPage kQwertyEmoticonPage2 = {
    u"\u00AE", u"\u00A9", u"\u00B0", u":-)", u":-))", u":->", u":-]",  u":-D",
    u":-(",    u":-((",   u":-<",    u":-[", u":-C",  u":C",  u":<",   u";-)",
    u"XD",     u":-y",    u":-*",    u":-X", u":-9",  u":-P", u":'-C", u":-O"};
// Fifteen entries, the rest blank. With the 21 of the page before they make the same 36 emoticons,
// in the same order, as kNormalEmoticonCells.
constexpr QwertyPage kQwertyEmoticonPage3 = {u":-V",    u":-@",   u":-{",  u"@>--", u"(_)3",
                                             u"\\\\_/", u"(|0|)", u"_@/",  u":^)",  u"+:-)",
                                             u"O></",   u"7:^|",  u":-)8", u">:-(", u":-Q"};

// The order here is the page number. kQwertyPage0 must stay first because of its digit codes.
constexpr const QwertyPage* kQwertySymbolPages[3] = {&kQwertyPage0, &kQwertyPage1, &kQwertyPage2};
constexpr const QwertyPage* kQwertyEmoticonPages[4] = {
    &kQwertyPage0, &kQwertyPage1, &kQwertyEmoticonPage2, &kQwertyEmoticonPage3};
// 3 * 39 + 1 = 118 rows; the emoticon table has 157.
constexpr auto kQwertySymbols = QwertySymbols(kQwertySymbolPages);
constexpr auto kQwertyEmoticons = QwertySymbols(kQwertyEmoticonPages);

// Stop the build if a change moves a terminator away from the end of its table.
static_assert(kNormalMTap[16].index == -1 && kQwertyEng[39].index == -1);
// Guards the wide space key and the shift of the key after it.
static_assert(kQwertyEng[34].rcUnSelectedButton.w == 160 &&
              kQwertyEng[35].rcUnSelectedButton.x == 480);
// Row 117 must be the terminator after three pages. Row 81 is page 2, button 3, whose text ":-)"
// has ')' as its third character; this checks both the row order and the text copy.
static_assert(kQwertySymbols[3 * 39].pageNum == -1 &&
              kQwertyEmoticons[2 * 39 + 3].symString[2] == ')');

}  // namespace

using LM = CWsVirtualEditLayoutManager;

// These pointers carry no length, so a reader has to stop at the -1 row. The tables are
// compile-time constants with static lifetime: the pointers stay valid for the whole run and don't
// depend on initialisation order.
const WsVirtualEditButtonLayoutInfo* const LM::m_normalMTapLayoutInfo = kNormalMTap.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_normalAmbigLayoutInfo = kNormalMTap.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_normalNumLayoutInfo = kNormalNum.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_normalSymLayoutInfo = kNormalSym.data();
// Pinyin and stroke input have no table of their own and use the number pad's keys.
const WsVirtualEditButtonLayoutInfo* const LM::m_normalPinyinLayoutInfo = kNormalNum.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_normalSTstorkeLayoutInfo = kNormalNum.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_qwertyMTapLayoutInfoEng = kQwertyEng.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_qwertyMTapLayoutInfoFrench = kQwertyFrench.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_qwertyMTapLayoutInfoGerman = kQwertyGerman.data();
// The ambiguous QWERTY pads share the multi-tap tables language by language.
const WsVirtualEditButtonLayoutInfo* const LM::m_qwertyAmbigLayoutInfoEng = kQwertyEng.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_qwertyAmbigLayoutInfoFrench = kQwertyFrench.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_qwertyAmbigLayoutInfoGerman = kQwertyGerman.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_qwertyNumLayoutInfo = kQwertyNum.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_qwertySymLayoutInfo = kQwertySym.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_hwrMTapLayoutInfo = kHwrMTap.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_hwrContinuousModeLayoutInfo =
    kHwrContinuous.data();
const WsVirtualEditButtonLayoutInfo* const LM::m_hwrFullScreenModeLayoutInfo =
    kHwrFullScreen.data();
// Symbol rows match layout keys by button number, so a table must be used with the pad it was
// built for: nine buttons a page here, 39 for the QWERTY tables below.
const WsVirtualEditSymbolCharInfo* const LM::m_defaultVENormalSymbol = kNormalSymbols.data();
const WsVirtualEditSymbolCharInfo* const LM::m_defaultVENormalTextEmoticon =
    kNormalEmoticons.data();
const WsVirtualEditSymbolCharInfo* const LM::m_defaultVEQwertySymbol = kQwertySymbols.data();
const WsVirtualEditSymbolCharInfo* const LM::m_defaultVEQwertyTextEmoticon =
    kQwertyEmoticons.data();
