// The flat window interface as one table: every entry point of the
// interface's library, run with a handle that names no window (and the
// forwarded ones that test the handle also with a live window), checked for
// its handle test, its failure value, the manager call it forwards to (seen
// by a call spy, which answers in the manager's place), and the fixed
// answers and traces of the retired entries. The table is compared with the
// functions the library exports (read with nm), so an entry point without
// a row fails.
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "WmTestEnv.h"
#include "WmWinCore.h"

using namespace wmtest;

namespace {

enum class Check { TESTED, SILENT, MANAGER, NONE, ASSERTED, RETIRED, STUB, EVENT };
enum class Result { RET_FWD, RET_TRUE, RET_VOID, FIXED, ANY };

constexpr INT64 kCanned = 42;  // the spy's answer in the manager's place
constexpr HWIN kBadHandle = 5;

struct SpyCall {
  const void* member;
  std::vector<INT64> words;
};
std::vector<SpyCall>& Calls() {
  static std::vector<SpyCall> calls;
  return calls;
}
BOOL Spy(const void* member, const INT64* args, int nArgs, INT64* pResult) {
  Calls().push_back(SpyCall{member, std::vector<INT64>(args, args + nArgs)});
  *pResult = kCanned;
  return TRUE;
}

// Arguments: the handle first, distinct small values after it, pointers
// into a zeroed scratch area, a fixed rectangle.
alignas(16) unsigned char gScratch[8192];

template <class T>
T ArgFor(size_t i, HWIN h) {
  if constexpr (std::is_same_v<T, const char*>)
    return "caller.cpp";
  else if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>)
    return nullptr;
  else if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(gScratch + 256 * i);
  else if constexpr (std::is_same_v<T, WmRect>)
    return WmRect{1, 2, 3, 4};
  else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
    return i == 0 ? static_cast<T>(h) : static_cast<T>(0x10 + i);
}

struct Outcome {
  bool hasResult = false;
  INT64 result = 0;
  bool hasWords = false;
  std::vector<INT64> words;  // what the forwarded call should carry
};

template <class... A>
std::vector<INT64> Words(A&&... a) {
  return {VEZU::cif::SpyWord(a)...};
}

template <class R, class... P, size_t... I>
Outcome RunWith(R (*fn)(P...), [[maybe_unused]] HWIN h,
                std::function<std::vector<INT64>(P...)> expect, std::index_sequence<I...>) {
  std::tuple<P...> args{ArgFor<P>(I, h)...};
  Outcome o;
  if (expect) {
    o.hasWords = true;
    o.words = std::apply(expect, args);
  }
  if constexpr (std::is_void_v<R>) {
    std::apply(fn, args);
  } else {
    o.hasResult = true;
    o.result = VEZU::cif::SpyWord(std::apply(fn, args));
  }
  return o;
}

template <class R, class... P>
std::function<Outcome(HWIN)> Runner(R (*fn)(P...),
                                    std::function<std::vector<INT64>(P...)> expect = nullptr) {
  return [fn, expect](HWIN h) { return RunWith(fn, h, expect, std::index_sequence_for<P...>{}); };
}

struct Entry {
  std::string name;
  Check check;
  Result result;
  INT64 value;         // failure value, or the fixed answer
  const void* member;  // the forwarded manager call; NULL for none
  std::function<Outcome(HWIN)> run;
  std::string memberText = "";  // the row's member column as written
};

template <class T>
INT64 Word(T v) {
  return VEZU::cif::SpyWord(v);
}
inline INT64 Word(std::nullptr_t) { return 0; }

template <auto M>
const void* Tag() {
  return &VEZU::cif::MemberTag<M>;
}
template <>
const void* Tag<nullptr>() {
  return nullptr;
}

std::vector<Entry> Table() {
  std::vector<Entry> t;
#define FORWARD(ret, name, params, check, fail, member, args, result)               \
  t.push_back(Entry{#name, Check::check, Result::result, Word(fail), Tag<member>(), \
                    Runner(&name, std::function([] params { return Words args; })), #member});
  WM_CIF_FORWARD_LIST(FORWARD)
#define WINDOW(ret, name, params, check, fail, expr) \
  t.push_back(Entry{#name, Check::check, Result::FIXED, Word(fail), nullptr, Runner(&name)});
  WM_CIF_WINDOW_LIST(WINDOW)
#define RETIRED(ret, name, params, value, traceArg, format) \
  t.push_back(Entry{#name, Check::RETIRED, Result::FIXED, Word(value), nullptr, Runner(&name)});
  WM_CIF_RETIRED_LIST(RETIRED)
#define STUB(ret, name, params, value) \
  t.push_back(Entry{#name, Check::STUB, Result::FIXED, Word(value), nullptr, Runner(&name)});
  WM_CIF_STUB_LIST(STUB)
#define CUSTOM(ret, name, params, check, fail, member)                                             \
  t.push_back(Entry{                                                                               \
      #name, Check::check,                                                                         \
      Check::check == Check::NONE || Check::check == Check::MANAGER ? Result::ANY : Result::FIXED, \
      Word(fail), Tag<member>(), Runner(&name), #member});
  WM_CIF_CUSTOM_LIST(CUSTOM)
#define ELSEWHERE(name, check, fail)                                                       \
  t.push_back(Entry{#name, Check::check,                                                   \
                    Check::check == Check::NONE ? Result::ANY : Result::FIXED, Word(fail), \
                    nullptr, Runner(&name)});
  WM_CIF_ELSEWHERE_LIST(ELSEWHERE)
#define CALLBACK_KIND(kind, type, adaptor, add, hook, first)                                      \
  t.push_back(Entry{"WmSetWindow" #kind "Handler", Check::TESTED, Result::FIXED, FALSE, nullptr,  \
                    Runner(&WmSetWindow##kind##Handler)});                                        \
  t.push_back(Entry{"WmHookWindow" #kind "Handler", Check::TESTED, Result::FIXED, FALSE, nullptr, \
                    Runner(&WmHookWindow##kind##Handler)});                                       \
  t.push_back(Entry{"WmRemoveWindow" #kind "Handler", Check::TESTED, Result::FIXED, FALSE,        \
                    nullptr, Runner(&WmRemoveWindow##kind##Handler)});                            \
  t.push_back(Entry{"WmCallNext" #kind "Handler", Check::EVENT, Result::FIXED, FALSE, nullptr,    \
                    Runner(&WmCallNext##kind##Handler)});                                         \
  t.push_back(Entry{#first, Check::EVENT, Result::FIXED, FALSE, nullptr, Runner(&first)});
  WM_CALLBACK_KIND_LIST(CALLBACK_KIND)
  return t;
}

int NewReports(size_t before, int kind, const char* text) {
  std::vector<capture::Report> all = capture::Reports();
  int n = 0;
  for (size_t i = before; i < all.size(); ++i)
    if (all[i].kind == kind && all[i].expression == text) ++n;
  return (int)(all.size() - before) == n ? n : -1;
}

bool HasLineSince(size_t before, const std::string& text) {
  std::vector<capture::DebugLine> all = capture::DebugLines();
  for (size_t i = before; i < all.size(); ++i)
    if (all[i].message.find(text) != std::string::npos) return true;
  return false;
}

// One entry with one handle: the checks of its row.
void CheckEntry(const Entry& e, HWIN h, bool liveHandle) {
  SCOPED_TRACE(e.name + (liveHandle ? " (live window)" : " (no window)"));
  memset(gScratch, 0, sizeof(gScratch));
  Calls().clear();
  const size_t reports = capture::Reports().size();
  const size_t lines = capture::DebugLines().size();
  const Outcome o = e.run(h);
  const bool failing = !liveHandle && (e.check == Check::TESTED || e.check == Check::SILENT ||
                                       e.check == Check::ASSERTED);
  if (failing) {
    EXPECT_TRUE(Calls().empty()) << "a call went on past the handle test";
    if (e.check == Check::TESTED) {
      EXPECT_EQ(1, NewReports(reports, ASSERTION_REQUIRE, "pgManager->VerifyWindowInstance(hWin)"));
    } else if (e.check == Check::ASSERTED) {
      EXPECT_EQ(1, NewReports(reports, ASSERTION_ASSERT, "pgManager->VerifyWindowInstance(hWin)"));
    } else {
      EXPECT_EQ(0, NewReports(reports, 0, ""));
    }
    if (o.hasResult) {
      EXPECT_EQ(e.value, o.result);
    }
    return;
  }
  EXPECT_EQ(0, NewReports(reports, 0, "")) << "an undeclared report";
  if (e.member != nullptr) {
    ASSERT_FALSE(Calls().empty()) << "no manager call";
    EXPECT_EQ(e.member, Calls()[0].member) << "another manager member was called";
    if (o.hasWords) {
      EXPECT_EQ(o.words, Calls()[0].words);
    }
  } else {
    EXPECT_TRUE(Calls().empty());
  }
  switch (e.result) {
    case Result::RET_FWD:
      if (o.hasResult) {
        EXPECT_EQ(kCanned, o.result) << "the manager's answer was not returned";
      }
      break;
    case Result::RET_TRUE:
      EXPECT_EQ(TRUE, o.result);
      break;
    case Result::FIXED:
      // The value of a row behind a handle test is its failure value.
      if (o.hasResult && !liveHandle) {
        EXPECT_EQ(e.value, o.result);
      }
      break;
    case Result::RET_VOID:
    case Result::ANY:
      break;
  }
  if (e.check == Check::RETIRED) {
    EXPECT_TRUE(HasLineSince(lines, e.name + " : Don't Call this function."))
        << "no retirement trace";
  }
}

// The interface as documented, written down apart from the rows: name,
// handle test (tested: REQUIRE and the failure value; silent: the failure
// value without a report; passes: the handle, if any, goes on to the
// manager; asserted: an ASSERT report; retired: a retirement trace and the
// fixed answer; fixed: the fixed answer alone), the failure value or fixed
// answer (* for none), and the manager member the call goes to (- for
// none: the window object, or nothing).
const char* const kDocumented = R"(
# Windows, roots and trees
WmCreateRootWindow              passes  *  CreateRootWindow
WmCreatePriorRootWindow         passes  *  CreatePriorRootWindow
WmDestroyRootWindow             passes  *  DestroyRootWindow
_WmDestroyRootWindow            passes  *  DestroyRootWindow
_WmDestroyWindow                passes  *  _DestroyWindow
WmIsWindowValid                 passes  *  IsWindowValid
__WmVerifyWindow                passes  *  VerifyWindowInstance
_WmDetachWindow                 passes  *  DetachWindowFromTree
WmMoveMainWindowToRootWindow    passes  *  MoveWindowToAnotherParent
WmSetCurrentRootWindow          passes  *  SetCurrentRootWindow
WmGetCurrentRootWindow          passes  *  GetCurrentRootWindow
WmGetRootWindow                 passes  *  GetRootWindowHandle
WmGetPriorRootWindow            passes  *  GetPriorRootWindow
WmGetLastShownMainWindow        passes  *  GetLastShownMainWindow
_WmWinGetMainWindow             passes  *  GetMainWindowHandle
_WmGetIdleMainWindow            passes  *  GetIdleMainWindowHandle
_WmUnregisterMainWindow         passes  *  UnregisterMainWindow
WmGetEventHandlerByWindow       passes  *  GetEventHandlerByWindowHandle
WmGetParentWindow               tested  0  GetParentWindowHandle
WmGetPrevSibling                tested  -1 GetPrevWindowHandle
WmGetNextSibling                tested  -1 GetNextWindowHandle
WmGetLastCreatedChildWindow     tested  0  GetFirstChildHandle
WmGetChildWindow                passes  *  GetFirstChildHandle
__WmGetBottomWindow             passes  *  GetLastChildHandle
_WmInitWinCore                  passes  *  InitWindowManager
# Focus and z-order
_WmGetFocusWindow               passes  *  GetFocusWindow
_WmSetFocusWindow               passes  *  _SetFocusWindow
WmGetFocusWindowEx              tested  0  -
__WmSetFocusChangeFlag          passes  *  SetFocusChangeFlag
WmIsFocusUIState                passes  *  IsFocusUIState
WmBringWindowToTop              tested  0  MoveWindowToTop
_WmBringWindowToTopInternal     tested  0  MoveWindowToTop
WmSendWindowToBottom            tested  0  MoveWindowToBottom
WmBringWindowToTopByDrawOrder   passes  *  MoveWindowToTop
WmSendWindowToBottomByDrawOrder passes  *  MoveWindowToBottom
WmIsTopMostWindow               passes  *  IsTopMostWindow
WmIsTopMostVisibleWindow        passes  *  IsTopMostVisibleWindow
# Show, draw, hide, resize, notify, visibility
_WmShowWindow                   passes  *  ShowWindow
WmShowWindowRectArea            passes  *  ShowWindowRectArea
_WmHideWindow                   passes  *  _HideWindow
_WmDrawWindow                   passes  *  _DrawWindow
_WmDrawWindowNoChangeZOrder     passes  *  CallDrawWindowNoChangeZOrder
WmInvalidateWindow              passes  *  InvalidateWindow
WmResizeWindow                  passes  *  ResizeWindow
WmCallWindowResizeHandler       passes  *  CallWindowResizeHandler
WmSetShowState                  passes  *  SetShowState
WmGetShowState                  tested  0  -
WmIsVisibleWindow               passes  *  IsVisibleWindow
WmIsVisibleWindow2              passes  *  IsVisibleWindow2
__WmWinIsVisibleClipRect        passes  *  IsVisibleClipRect
__WmWinIsVisibleByZOrder        passes  *  IsVisibleByZOrder
_WmWinNotifyWindow              passes  *  NotifyWindow
_WmWinNotifyWindowEx            passes  *  NotifyWindowEx
_WmGetWindowName                silent  0  -
_WmGetWindowTypeName            silent  0  -
_WmGetWindowEHName              silent  0  -
# Rectangles, borders, coordinates
WmSetWindowRect                 passes  *  SetWindowRect
WmSetWindowPos                  silent  0  -
WmGetWindowRect                 tested  0  -
WmGetWindowClientRect           tested  0  -
WmGetWindowAbsRect              tested  0  -
_WmWinGetWindowAbsRect          silent  0  -
WmGetWindowClientRectX          tested  0  -
WmGetWindowClientRectY          tested  0  -
WmGetWindowClientRectWidth      tested  0  -
WmGetWindowClientRectHeight     tested  0  -
WmGetWindowBorderWidth          tested  -1 -
WmSetWindowBorder               passes  *  SetWindowBorder
WmSetWindowCoordinate           tested  0  -
WmSetWindowCoordinateEx         tested  0  -
WmGetWindowCoordinate           tested  0  -
WmIsHorizontalWindow            passes  *  GetWindowOrientation
WmGetScreenMetrics              passes  *  GetScreenMetrics
# Identity, state pointer, marks
WmGetWindowType                 tested  0  -
WmSetWindowName                 silent  0  -
WmGetWindowState                tested  0  -
WmSetWindowState                tested  0  -
WmGetWindowScreen               tested  -1 -
_WmSetWindowUsedWinSet          tested  0  -
_WmSetWindowInternalStyle       tested  0  -
_WmSetWindowChild               asserted * -
# Colours, font, style, enabling, touch, keys
WmSetWindowBgColor              passes  *  SetWindowBgColor
WmSetWindowFgColor              passes  *  SetWindowFgColor
WmGetWindowBgColor              tested  0  -
WmGetWindowFgColor              tested  0  -
WmSetWindowFont                 passes  *  SetWindowFont
WmGetWindowFont                 tested  0  -
WmSetWindowStyle                passes  *  SetWindowStyle
WmGetWindowStyle                tested  -1 -
WmSetWindowReplacementColor     tested  0  -
WmEnableWindow                  passes  *  EnableWindow
WmIsWindowEnabled               tested  0  -
WmSetTouchEnable                tested  0  -
WmIsTouchEnabled                tested  0  -
WmCheckTouchEnabled             passes  *  CheckTouchEnabled
WmGetWindowKeyReceiveType       tested  0  -
WmSetWindowKeyReceiveType       tested  0  -
# Transparency, opacity, style sets, background bitmaps
WmSetTransparentMode            passes  *  SetUseTransparentBgForGC
WmSetWindowTransparentMode      passes  *  SetWindowTransparentMode
WmGetWindowTransparentMode      tested  0  -
WmSetWindowFgOpacityLevel       passes  *  SetWindowFgOpacityLevel
WmSetWindowBgOpacityLevel       passes  *  SetWindowBgOpacityLevel
WmSetWindowFgOpacityLevelEx     passes  *  SetWindowFgOpacityLevel
WmSetWindowBgOpacityLevelEx     passes  *  SetWindowBgOpacityLevel
WmSetSpecificWindowFgOpacityLevel   tested 0 -
WmSetSpecificWindowBgOpacityLevel   tested 0 -
WmSetSpecificWindowFgOpacityLevelEx tested 0 -
WmSetSpecificWindowBgOpacityLevelEx tested 0 -
WmGetWindowFgOpacityLevel       tested  0  -
WmGetWindowBgOpacityLevel       tested  0  -
WmGetWindowFgOpacityLevelEx     tested  0  -
WmGetWindowBgOpacityLevelEx     tested  0  -
WmSetDefaultFgOpacityLevel      passes  *  SetDefaultFgOpacityLevel
WmSetDefaultBgOpacityLevel      passes  *  SetDefaultBgOpacityLevel
WmGetDefaultFgOpacityLevel      passes  *  GetDefaultFgOpacityLevel
WmGetDefaultBgOpacityLevel      passes  *  GetDefaultBgOpacityLevel
WmSetDefaultLocalStyleSet       passes  *  SetDefaultLocalStyleSet
WmGetDefaultLocalStyleSet       passes  *  GetDefaultLocalStyleSet
WmSetWindowLocalStyleSet        passes  *  SetWindowLocalStyleSet
WmGetWindowLocalStyleSet        tested  0  -
WmSetWindowBgBitmap             tested  0  -
WmGetWindowBgBitmap             tested  0  -
# Form, frame buffer, clipping, overlay, drag and drop
WmGetWindowForm                 tested  0  -
WmSetWindowForm                 tested  0  -
WmGetWindowFrameBuffer          tested  0  -
WmGetMainFrameBuffer            tested  0  -
_WmSetWindowNC                  tested  0  -
WmSetWindowClippingEnable       tested  0  -
WmSetWindowOverlayState         tested  0  -
WmGetWindowOverlayState         tested  0  -
WmSetWindowDropEventInfo        tested  0  -
WmGetWindowDropEventInfo        tested  0  -
# Event blocking and expose control
WmBlockRotateEvent              passes  *  SetBlockRotateEvent
WmIsRotateEventBlocked          passes  *  GetBlockRotateEvent
WmBlockExposeEvent              passes  *  SetBlockExpose
WmBlockAllExposeEvent           passes  *  SetBlockAllExpose
WmIsBlockAllExposeEvent         passes  *  GetBlockAllExpose
WmGetBlockExposeEvent           passes  *  GetBlockExpose
_WmBlockDispatchExpose          passes  *  SetBlockDispatchExpose
_WmSetSendExposeEvent           passes  *  SetSendExposeEvent
_WmGetSendExposeEvent           passes  *  GetSendExposeEvent
WmSetPriorPopupExposeFlag       passes  *  SetPriorPopupExposeFlag
WmGetPriorPopupExposeFlag       passes  *  GetPriorPopupExposeFlag
# Touch areas
WmAddTouchArea                  passes  *  AddTouchArea
WmRemoveTouchArea               passes  *  RemoveTouchArea
WmSetCurrentTouchArea           passes  *  SetCurrentTouchArea
WmGetTouchAreaWindow            passes  *  GetTouchAreaWindow
# TV-out
WmSetWindowTvOutDisplayStyle    tested  0  -
WmGetWindowTvOutDisplayStyle    silent  1  -
WmSetWindowTvOutDisplayExpansion tested 0  -
WmGetWindowTvOutDisplayExpansion silent 0  -
WmRefreshTvOutDisplay           passes  *  RefreshTvOutDisplay
WmStopTvOutDisplay              passes  *  StopTvOutDisplay
WmStartTvOutDisplay             passes  *  -
WmRefreshTvOutDisplayByWindow   fixed   1  -
WmSetTvOutSystemType            fixed   1  -
# Key hook and diagnostics
WmRegisterKeyEventCallback      passes  *  RegisterKeyEventCallback
_WmPrintWindowInfo              passes  *  PrintWindowInfo
_WmPrintAllWindowInfo           passes  *  PrintAllWindowInfo
_WmPrintWindowFocusChangeInfo   passes  *  PrintWindowFocusChangeInfo
__WmPrintWindowDebugInfo        passes  *  PrintCreatedWindowTree
# Stubs
_WmFreeWindowSystemMemory       passes  *  -
WmResizeAllWindow               fixed   1  -
# Retired entry points with their fixed answers
_WmCreateWindow                 retired -1 -
WmIsChildWindow                 retired 0  -
WmSetFakeFocusWindow            retired 0  -
WmGetFakeFocusWindow            retired 0  -
_WmBlockExpose                  retired 0  -
_WmWinGetWindowAbsRect_Old      retired 0  -
_WmSetWindowInfo                retired 0  -
_WmSetWindowTbl                 retired 0  -
_WmInitializeWindow             retired 0  -
_WmAttachChild2Parent           retired 0  -
__WmRestoreFrameBuffer          retired 0  -
_WmConnectCallback              retired 0  -
_WmRaiseWindow2Top              retired 0  -
_WmSetWindowClipRect            retired 0  -
_WmReleaseWindowClipRect        retired 0  -
_WmGetOldFocusWindow            retired 0  -
_WmGetFocusChangeInfoIndex      retired 0  -
_WmSetWindowChangeZOrder        retired 0  -
__WmSetWindowBgBitmapRecursive  retired 0  -
WmSetWindowAlphablendingMode    retired 0  -
WmGetWindowAlphablendingMode    retired 0  -
WmGetWindowDrawnState           retired 0  -
WmRestoreFocusWindow            retired 0  -
WmGetKeyEventCallback           retired 0  -
WmSetWindowShowRecursive        retired 0  -
WmGetWindowShowRecursive        retired 0  -
WmIsVisibleRect                 retired 0  -
WmIsVisibleWindow3              retired 0  -
WmIsWindowEditable              retired 0  -
WmSetWindowEditable             retired 0  -
_WmIsVisibleWindowExposeEvent   retired 0  -
WmSetWindowDragEvent            retired 0  -
WmInitTouchArea                 retired 0  -
WmCheckTouchArea                retired 0  -
WmGetWindowX                    retired 0  -
WmGetWindowY                    retired 0  -
WmGetWindowWidth                retired 0  -
WmGetWindowHeight               retired 0  -
_WmGetWindowTbl                 retired 0  -
_WmGetWindowInfo                retired 0  -
WmGetRootWindowByEventHandler   retired -1 -
WmGetPrevFocusWindow            retired -1 -
_WmSetWindowEventHandler        retired 1  -
_WmSetWindowEventHandlerRecursive retired 1 -
_WmHookNormalEventHandler       retired 1  -
_WmSetNormalEventHandler        retired 1  -
_WmInsertNormalEventHandler     retired 1  -
_WmRemoveKeyPressedHandler      retired 1  -
_WmAlertMessageBox              passes  *  -
# Touch state, rotation and the window procedures of the event loop
_WmEventWatchdog                passes  *  EventWatchdog
_WmWinCoreExposeProc            passes  *  DispatchExposeEventProc
_WmWinCoreProc                  passes  *  DispatchEventProc
WmIsTouching                    passes  *  GetTouched
_WmGetEndLongPressedEventState  passes  *  GetEndLongPressedEvent
WmSetTouchEventIgnore           passes  *  SetTouchEventIgnore
WmCancelTouchEvent              passes  *  CancelTouchEvent
WmSendDropEnd                   passes  *  SendDropEnd
_WmWinFocusChange               passes  *  ChangeFocus
WmSetHorizontalScreen           passes  *  SetHorizontalScreen
WmSetVerticalScreen             passes  *  SetVerticalScreen
WmSetHorizontalReverseScreen    passes  *  SetHorizontalReverseScreen
WmSetVerticalUpsideDownScreen   passes  *  SetVerticalUpsideDownScreen
WmSetHorizontalMainWindow       passes  *  SetHorizontalMainWindow
WmSetVerticalMainWindow         passes  *  SetVerticalMainWindow
WmSetHorizontalScreenForHorizontalApp passes * SetHorizontalScreenForHorizontalApp
WmSetVerticalScreenForHorizontalApp   passes * SetVerticalScreenForHorizontalApp
)";

struct Documented {
  std::string check;
  std::string value;
  std::string member;
};

std::map<std::string, Documented> DocumentedRows() {
  std::map<std::string, Documented> rows;
  std::istringstream in(kDocumented);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string name;
    Documented d;
    f >> name >> d.check >> d.value >> d.member;
    EXPECT_TRUE(rows.emplace(name, d).second) << "documented twice: " << name;
  }
  return rows;
}

// "WM_CIF_M(ShowWindow)" -> "ShowWindow"; the overloaded IsWindowValid is
// named by its handle form.
std::string MemberName(const std::string& text) {
  if (text == "WM_CIF_NO_MEMBER" || text.empty()) return "-";
  if (text.find("kIsWindowValidByHandle") != std::string::npos) return "IsWindowValid";
  const size_t open = text.find('(');
  const size_t close = text.rfind(')');
  return open == std::string::npos ? text : text.substr(open + 1, close - open - 1);
}

const char* CheckName(Check c) {
  switch (c) {
    case Check::TESTED:
      return "tested";
    case Check::SILENT:
      return "silent";
    case Check::MANAGER:
    case Check::NONE:
      return "passes";
    case Check::ASSERTED:
      return "asserted";
    case Check::RETIRED:
      return "retired";
    case Check::STUB:
      return "fixed";
    case Check::EVENT:
      return "event";
  }
  return "?";
}

std::set<std::string> ExportedEntryPoints() {
  std::set<std::string> names;
  const std::string cmd = std::string("nm -C --defined-only '") + WINDOWCIF_LIBRARY + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return names;
  char buf[1024];
  while (fgets(buf, sizeof buf, p) != nullptr) {
    std::string line(buf);
    const size_t t = line.find(" T ");
    if (t == std::string::npos) continue;
    std::string sym = line.substr(t + 3);
    sym = sym.substr(0, sym.find('('));
    if (sym.find("::") != std::string::npos || sym.find('<') != std::string::npos) continue;
    names.insert(sym);
  }
  pclose(p);
  return names;
}

}  // namespace

TEST(WmFlatTable, EveryExportedEntryPointHasExactlyOneRow) {
  std::set<std::string> rows;
  for (const Entry& e : Table()) EXPECT_TRUE(rows.insert(e.name).second) << "twice: " << e.name;
  const std::set<std::string> exported = ExportedEntryPoints();
  ASSERT_GT(exported.size(), 300u) << "nm gave no symbols of " << WINDOWCIF_LIBRARY;
  for (const std::string& s : exported) EXPECT_TRUE(rows.count(s)) << "no row for " << s;
  for (const std::string& r : rows) EXPECT_TRUE(exported.count(r)) << "not exported: " << r;
}

TEST(WmFlatTable, RowsMatchTheDocumentedInterface) {
  std::map<std::string, Documented> documented = DocumentedRows();
  std::set<std::string> seen;
  for (const Entry& e : Table()) {
    // The callback handlers and the entries defined with them have their
    // own tests; every other row is documented.
    if (e.check == Check::EVENT || e.name.find("Handler") != std::string::npos ||
        e.name == "__WmInstallWindowProcs")
      if (!documented.count(e.name)) continue;
    SCOPED_TRACE(e.name);
    auto it = documented.find(e.name);
    ASSERT_NE(documented.end(), it) << "a row the documentation does not have";
    seen.insert(e.name);
    const Documented& d = it->second;
    EXPECT_EQ(d.check, CheckName(e.check));
    if (d.value != "*") {
      EXPECT_EQ(std::stoll(d.value), e.value);
    }
    EXPECT_EQ(d.member, MemberName(e.memberText));
  }
  for (const auto& [name, d] : documented) EXPECT_TRUE(seen.count(name)) << "no row: " << name;
}

TEST(WmFlatTable, HandleTestsFailureValuesForwardedCallsAndRetiredAnswers) {
  EXPECT_EQ(KN_STOP_IDLE, RunOnOrvel([] {
              capture::ExpectReports(ASSERTION_REQUIRE, "pgManager->VerifyWindowInstance(hWin)");
              capture::ExpectReports(ASSERTION_ASSERT, "pgManager->VerifyWindowInstance(hWin)");
              const HWIN root = pgManager->CreateRootWindow(SCREEN_0);
              const HWIN live = NewWindow(root, "Live");
              ASSERT_NE(-1, live);
              ASSERT_EQ(nullptr, pgManager->GetWindow(kBadHandle));
              const std::vector<Entry> table = Table();
              VEZU::cif::SetCallSpy(Spy);
              for (const Entry& e : table) {
                CheckEntry(e, kBadHandle, false);
                // A forwarded call behind a handle test goes on with a live window.
                if (e.check == Check::TESTED && e.member != nullptr) CheckEntry(e, live, true);
              }
              VEZU::cif::SetCallSpy(nullptr);
            }));
}
