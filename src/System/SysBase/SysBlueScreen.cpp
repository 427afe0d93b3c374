// The crash-report screen: its frame buffer, the text lines drawn with the
// built-in font through the porting layer's clipped glyph drawer, the page
// (head, content from the current line, tail), paging and the key loop, the
// report built through the debug print's screen-buffer output, and the
// information screen.
//
// The screen draws only while the debug level is above 0 or the low-log
// switch is on. Each drawn line's 12-pixel band goes to the main display
// right after it is drawn, so a report that stops half-way still shows
// what was drawn. Relies on the crash port (display, keys, delays, reset),
// the debug print's screen buffer and the system configuration.
#include <cstdio>
#include <cstring>

#include "SysConfig.h"
#include "SysCrashInternal.h"
#include "SysDebugInternal.h"

SysBlueScreen gSysBlueScreen;

namespace {

constexpr UINT32 EXC = MID_EXCEPTION;
// Busy-wait of one key-read round: 1000 steps, 1000 times.
constexpr UINT32 kRoundDelaySteps = 1000;
constexpr int kRoundDelayRepeats = 1000;

const SysCrashPort* Port() { return _SysGetCrashPort(); }

void Kick() {
  if (Port() != nullptr && Port()->kickWatchdog != nullptr) Port()->kickWatchdog();
}

int LineY(int row) { return SYS_FATAL_MARGIN + SYS_FATAL_LINE_PITCH * row; }

// Copies rows [y, y + rows) of the drawn area to the main display.
void CopyBand(int y, int rows) {
  const SysBlueScreen& s = gSysBlueScreen;
  if (y >= s.height) return;
  if (y + rows > s.height) rows = s.height - y;
  if (rows <= 0 || s.width <= 0) return;
  if (Port() != nullptr && Port()->mainUpdate != nullptr)
    Port()->mainUpdate(s.frameBuffer, SYS_FATAL_FB_WIDTH, y, 0, rows, s.width, y, 0);
}

const UINT8* Glyph(unsigned char c) {
  int index = (c >= 32 && c <= 126) ? c - 32 : SYS_FATAL_FONT_FALLBACK;
  return SysCrash::emergency_font[index];
}

// Draws the text up to its next line feed (cut to the characters per line)
// on the given row, then copies the row's band; an empty line draws
// nothing. Returns the text after the line feed (NULL at the text's end).
const char* DrawLine(int row, const char* text, UINT16 color) {
  SysBlueScreen& s = gSysBlueScreen;
  const char* nl = std::strchr(text, '\n');
  int len = nl != nullptr ? (int)(nl - text) : (int)std::strlen(text);
  int n = len < s.charsPerLine ? len : s.charsPerLine;
  if (n > 0) {
    const int y = LineY(row);
    for (int i = 0; i < n; ++i) {
      if (Port() != nullptr && Port()->drawClipText != nullptr)
        Port()->drawClipText(SYS_FATAL_MARGIN + SYS_FATAL_FONT_W * i, y, SYS_FATAL_FONT_W,
                             SYS_FATAL_FONT_H, 8, Glyph((unsigned char)text[i]), 0, 0, s.width,
                             s.height, color, s.frameBuffer, SYS_FATAL_FB_WIDTH,
                             SYS_FATAL_FB_HEIGHT);
    }
    CopyBand(y, SYS_FATAL_FONT_H);
  }
  return nl != nullptr ? nl + 1 : nullptr;
}

// Draws up to `count` lines of text from row `row`.
void DrawLines(int row, int count, const char* text, UINT16 color) {
  for (int i = 0; i < count && text != nullptr; ++i) text = DrawLine(row + i, text, color);
}

void Fill(UINT16 color) {
  SysBlueScreen& s = gSysBlueScreen;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.frameBuffer[y * SYS_FATAL_FB_WIDTH + x] = color;
}

int CountLineFeeds(const char* text) {
  int n = 0;
  for (const char* p = text; *p; ++p) n += *p == '\n';
  return n;
}

void AppendLineFeeds(int n) {
  SysBlueScreen& s = gSysBlueScreen;
  size_t used = std::strlen(s.content);
  while (n-- > 0 && used + 1 < sizeof s.content) s.content[used++] = '\n';
  s.content[used] = '\0';
}

BOOL HasNextPage() {
  const SysBlueScreen& s = gSysBlueScreen;
  return s.lineIndex + s.contentLinesPerPage - 1 < s.contentLines ? TRUE : FALSE;
}
BOOL HasPrevPage() { return gSysBlueScreen.lineIndex >= 2 ? TRUE : FALSE; }

// One read of the key loop: up to 15 rounds; a round without a key waits,
// kicks the watchdog and asks again. BS_NONE_KEY after the last round.
int ReadKey() {
  for (int round = 0; round < SYS_FATAL_KEY_ROUNDS;) {
    Kick();
    if (Port() != nullptr && Port()->delay != nullptr)
      for (int i = 0; i < kRoundDelayRepeats; ++i) Port()->delay(kRoundDelaySteps);
    int key = (Port() != nullptr && Port()->checkKey != nullptr) ? Port()->checkKey() : BS_NONE_KEY;
    if (key == BS_EXIT_KEY || key == BS_PREV_KEY || key == BS_NEXT_KEY) return key;
    if (key == BS_NONE_KEY) ++round;
  }
  return BS_NONE_KEY;
}

}  // namespace

void __SysSetupBlueScreen() {
  SysBlueScreen& s = gSysBlueScreen;
  int w = SysGetLcdWidth(0);
  int h = SysGetLcdHeight(0);
  s.width = w < 0 ? 0 : (w > SYS_FATAL_FB_WIDTH ? SYS_FATAL_FB_WIDTH : w);
  s.height = h < 0 ? 0 : (h > SYS_FATAL_FB_HEIGHT ? SYS_FATAL_FB_HEIGHT : h);
  s.charsPerLine = s.width / SYS_FATAL_CHAR_PITCH;
  s.linesPerPage = s.height / SYS_FATAL_LINE_PITCH;
  s.headLines = SYS_FATAL_HEAD_LINES;
  s.tailLines = SYS_FATAL_TAIL_LINES;
  int content = s.linesPerPage - s.headLines - s.tailLines;
  s.contentLinesPerPage = content > 0 ? content : 0;
  s.bgColor = SysRgb24To565(_SysGetFatalBgColor());
  s.content[0] = s.head[0] = s.tail[0] = '\0';
  s.pHead = s.head;
  s.pTail = s.tail;
  s.pContent = s.content;
  s.headColor = SYS_FATAL_HEAD_COLOR;
  s.tailColor = SYS_FATAL_TAIL_COLOR;
  s.contentColor = SYS_FATAL_CONTENT_COLOR;
  s.contentLines = 0;
  s.lineIndex = 1;
  s.bCapture = FALSE;
}

void __SysRemoveTrailingLineFeeds() {
  SysBlueScreen& s = gSysBlueScreen;
  size_t n = std::strlen(s.content);
  while (n > 0 && s.content[n - 1] == '\n') s.content[--n] = '\0';
}

int __SysCountContentLines() {
  const char* text = gSysBlueScreen.pContent;
  if (text == nullptr || text[0] == '\0') return 0;
  return CountLineFeeds(text) + 1;
}

void __SysBlueScreenNewPage() {
  SysBlueScreen& s = gSysBlueScreen;
  if (s.contentLinesPerPage <= 0) return;
  __SysRemoveTrailingLineFeeds();
  int lines = CountLineFeeds(s.content) + 1;
  int r = lines % s.contentLinesPerPage;
  AppendLineFeeds(r != 0 ? s.contentLinesPerPage - r + 1 : 1);
}

int __SysBlueScreenTotalPages() {
  const SysBlueScreen& s = gSysBlueScreen;
  if (s.contentLinesPerPage <= 0) return 1;
  int pages = (s.contentLines + s.contentLinesPerPage - 1) / s.contentLinesPerPage;
  return pages > 0 ? pages : 1;
}

int __SysBlueScreenCurrentPage() {
  const SysBlueScreen& s = gSysBlueScreen;
  if (s.contentLinesPerPage <= 0) return 1;
  return s.lineIndex / s.contentLinesPerPage + 1;
}

void __SysSetPageHead() {
  SysBlueScreen& s = gSysBlueScreen;
  int page = __SysBlueScreenCurrentPage();
  std::snprintf(s.head, sizeof s.head, page == 1 ? "Page:%d/%d  <Pic #>" : "Page:%d/%d  <* #>",
                page, __SysBlueScreenTotalPages());
  s.pHead = s.head;
}

void __SysTakeContent() {
  SysBlueScreen& s = gSysBlueScreen;
  s.pContent = s.content;
  s.contentColor = SYS_FATAL_CONTENT_COLOR;
  s.contentLines = __SysCountContentLines();
  s.lineIndex = 1;
}

void __SysUpdateBlueScreen() {
  SysBlueScreen& s = gSysBlueScreen;
  if (!__SysIsScreenAvailable() || s.contentLinesPerPage <= 0) return;
  Fill(s.bgColor);
  CopyBand(0, s.height);
  if (s.pHead != nullptr) DrawLines(0, s.headLines, s.pHead, s.headColor);
  if (s.pTail != nullptr)
    DrawLines(s.linesPerPage - s.tailLines, s.tailLines, s.pTail, s.tailColor);
  const char* text = s.pContent;
  for (int skip = 1; text != nullptr && skip < s.lineIndex; ++skip) {
    const char* nl = std::strchr(text, '\n');
    text = nl != nullptr ? nl + 1 : nullptr;
  }
  if (text != nullptr) DrawLines(1, s.contentLinesPerPage, text, s.contentColor);
}

BOOL __SysBlueScreenHandleKey(int key) {
  SysBlueScreen& s = gSysBlueScreen;
  switch (key) {
    case BS_EXIT_KEY:
      return FALSE;
    case BS_PREV_KEY:
      if (HasPrevPage()) {
        s.lineIndex -= s.contentLinesPerPage;
        if (s.lineIndex < 1) s.lineIndex = 1;
        __SysSetPageHead();
        __SysUpdateBlueScreen();
      } else if (!s.bCapture) {
        s.bCapture = TRUE;
        if (Port() != nullptr && Port()->showCapture != nullptr) Port()->showCapture();
      }
      return TRUE;
    case BS_NEXT_KEY:
      if (s.bCapture) {
        s.bCapture = FALSE;
        __SysUpdateBlueScreen();
      } else if (HasNextPage()) {
        s.lineIndex += s.contentLinesPerPage;
        if (s.lineIndex > s.contentLines) s.lineIndex = s.contentLines;
        __SysSetPageHead();
        __SysUpdateBlueScreen();
      }
      return TRUE;
    default:
      return TRUE;
  }
}

void __SysRunKeyLoop() {
  for (;;) {
    int key = ReadKey();
    if (key == BS_NONE_KEY) {
      // Nobody is looking: save what there is and reset.
      const SysCrashPort* p = Port();
      if (p != nullptr && p->earlyResetSetting != nullptr) p->earlyResetSetting();
      if (p != nullptr && p->adspDump != nullptr) p->adspDump(1);
      if (p != nullptr && p->hwReset != nullptr) p->hwReset(nullptr);
      return;
    }
    if (!__SysBlueScreenHandleKey(key)) return;
  }
}

void __SysShowBlueScreen(const char* title) {
  SysBlueScreen& s = gSysBlueScreen;
  SysOutput saved = _SysGetDebugOutput();
  s.content[0] = '\0';
  __SysSetDebugSBufferEx(s.content, sizeof s.content, s.charsPerLine);
  _SysSetDebugOutput(SYS_DEBUG_OUTPUT_SBUFFER);
  const BOOL bSubCpu = _SysIsSubCPUExceptionState();
  if (bSubCpu) _SysPrintSubCpuDebugInfo(SYS_DEBUG_INFO_PRINT_FOR_BS);
  _SysPrintSWVersionInfo(SYS_DEBUG_INFO_PRINT_FOR_BS);
  _SysPrintErrTitleInfo(SYS_DEBUG_INFO_PRINT_FOR_BS, title);
  __SysRemoveTrailingLineFeeds();
  SysDebugPrintf(EXC, "\n");
  _SysPrintCallStackInfo(SYS_DEBUG_INFO_PRINT_FOR_BS);
  __SysBlueScreenNewPage();
  if (bSubCpu && Port() != nullptr && Port()->receiveSubCpuDebugInfo != nullptr)
    Port()->receiveSubCpuDebugInfo(2);
  _SysPrintHWVersionInfo(SYS_DEBUG_INFO_PRINT_FOR_BS);
  _SysPrintStorageInfo(SYS_DEBUG_INFO_PRINT_FOR_BS);
  _SysPrintTaskInfo(SYS_DEBUG_INFO_PRINT_FOR_BS);
  SysDebugPrintf(EXC, "\n");
  _SysPrintCPUInfo(SYS_DEBUG_INFO_PRINT_FOR_BS);
  _SysShowMemoryInfo(SYS_DEBUG_INFO_PRINT_FOR_BS);
  _SysSetDebugOutput(saved);
  __SysTakeContent();
  std::snprintf(s.head, sizeof s.head, "Page:%d/%d  <Pic #>", __SysBlueScreenCurrentPage(),
                __SysBlueScreenTotalPages());
  s.pHead = s.head;
  s.headColor = SYS_FATAL_HEAD_COLOR;
  std::snprintf(s.tail, sizeof s.tail, "To exit\npress Hold-Key for 2sec");
  s.pTail = s.tail;
  s.tailColor = SYS_FATAL_TAIL_COLOR;
  __SysUpdateBlueScreen();
}

void __SysPrintScreenInfo(const char* text) {
  if (!__SysIsScreenAvailable() || text == nullptr) return;
  const SysOsSeam* os = _SysGetOsSeam();
  if (os != nullptr && os->disableAllMutex != nullptr) os->disableAllMutex();
  const BOOL paused = Port() != nullptr && Port()->pauseWatchdog != nullptr &&
                      Port()->resumeWatchdog != nullptr && Port()->pauseWatchdog();
  if (gSysBlueScreen.charsPerLine == 0) __SysSetupBlueScreen();
  if (Port() != nullptr && Port()->turnOnLcd != nullptr) Port()->turnOnLcd();
  SysBlueScreen& s = gSysBlueScreen;
  Fill(SYS_FATAL_INFO_BG);
  CopyBand(0, s.height);
  // The text in lines of the screen's width, from the middle line down.
  int row = s.linesPerPage / 2;
  const int width = s.charsPerLine > 0 ? s.charsPerLine : 1;
  char line[SYS_FATAL_FB_WIDTH / SYS_FATAL_CHAR_PITCH + 1];
  for (const char* p = text; *p != '\0' && row < s.linesPerPage; ++row) {
    int n = 0;
    while (p[n] != '\0' && p[n] != '\n' && n < width) ++n;
    std::memcpy(line, p, (size_t)n);
    line[n] = '\0';
    DrawLine(row, line, SYS_FATAL_HEAD_COLOR);
    p += n;
    if (*p == '\n') ++p;
  }
  if (paused) Port()->resumeWatchdog();
}
