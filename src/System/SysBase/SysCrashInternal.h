// Private links between the crash-handling files of the system base (state,
// screen, report sections, call stacks, symbols) and the views their tests
// read. Not for other components.
#pragma once

#include "SysCrash.h"

namespace SysCrash {
extern const UINT8 emergency_font[SYS_FATAL_FONT_COUNT][SYS_FATAL_FONT_H];
}  // namespace SysCrash

// ---- The screen ----------------------------------------------------------------------------
struct SysBlueScreen {
  UINT16 frameBuffer[SYS_FATAL_FB_WIDTH * SYS_FATAL_FB_HEIGHT];
  int width;  // the drawn area: the main display's size cut to the buffer
  int height;
  int charsPerLine;
  int linesPerPage;
  int headLines;
  int tailLines;
  int contentLinesPerPage;
  UINT16 bgColor;
  char content[SYS_FATAL_CONTENT_SIZE];
  char head[SYS_FATAL_HEADTAIL_SIZE];
  char tail[SYS_FATAL_HEADTAIL_SIZE];
  const char* pHead;  // NULL: no head (and no tail) drawn
  const char* pTail;
  const char* pContent;
  UINT16 headColor;
  UINT16 tailColor;
  UINT16 contentColor;
  int contentLines;
  int lineIndex;  // 1-based: the first content line shown
  BOOL bCapture;  // the last frame before the crash is shown
};
extern SysBlueScreen gSysBlueScreen;

// Step 2 of the crash entry: geometry from the main display's size, the
// background, empty texts, head 1 line, tail 2 lines (the display is not
// touched).
void __SysSetupBlueScreen();
// The content ends on a whole page: trailing line feeds removed, then line
// feeds up to the first line of the next page.
void __SysBlueScreenNewPage();
void __SysRemoveTrailingLineFeeds();
// Lines of the content: one more than its line feeds (0 for no content).
int __SysCountContentLines();
int __SysBlueScreenTotalPages();
int __SysBlueScreenCurrentPage();
// Sets the head to "Page:%d/%d  <Pic #>" on page 1, "Page:%d/%d  <* #>"
// on other pages.
void __SysSetPageHead();
// Uses the content buffer as the report (counts its lines, first page).
void __SysTakeContent();
// One key of the key loop: FALSE when the loop ends (exit).
BOOL __SysBlueScreenHandleKey(int key);
// Reads keys until exit; after 15 rounds without a key resets (never
// returns then).
void __SysRunKeyLoop();
// Builds the report with the title and shows its first page.
void __SysShowBlueScreen(const char* title);
// TRUE while the screens may draw (debug level above 0 or the low-log switch).
BOOL __SysIsScreenAvailable();

// ---- Call stacks --------------------------------------------------------------------------
extern SysCallStackInfoContext gSysCallStackInfoContext;
// Walks the stack memory from start to start + used for up to max return
// addresses (bit 0 cleared) into pList; returns the count. Only in the
// exception state.
int __SysGetCallStackInfo(UINT32 stackStart, UINT32 usedStackSize, SysCallStackInfo* pList,
                          int max);
// TRUE when the instruction before a return address matches one of the
// porting layer's branch-with-link patterns.
BOOL __SysIsReturnAddress(UINT32 word);
// The context (interrupt, current, main task lists, type, PC and LR) and
// the symbol names, as the first print does them.
void __SysGatherCallStackContext();
void __SysFillCallStackSymbols();
// The symbol names of a context, looked up in one CPU's table (an address
// without a symbol is named by its value).
void __SysFillCallStackSymbolsOf(SysCallStackInfoContext* pContext, int cpuType);
// Forgets the gathered context and the loaded tables (tests).
void __SysResetCallStackState();

// ---- Symbols ------------------------------------------------------------------------------
// The table of a CPU (host pointer to the image form, entry count); loaded
// once through the porting layer.
BOOL __SysLoadCallStackInfo(int cpuType);
void __SysSetSymbolTable(int cpuType, const UINT8* pTable, UINT32 count);
// Look-up in one CPU's table.
BOOL __SysConvertAddrToSymbolEx(int cpuType, UINT32 addr, char* name);
