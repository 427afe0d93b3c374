// Shared pieces of the flat-function tests of the widget set: the table row
// of a flat function called with a given handle, the rig that runs a body
// beside a fresh main window, the rig that writes the library's profile
// first, a shown main window with soft keys, and the edit field the Chinese
// input tests type into.
//
// Relies on the widget test rig (WsTestRig.h), the widget main window
// (WsWidgetTestSupport.h), the edit field and its flat functions.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsWinSet.h"
#include "WsEditChnCommonCIF.h"
#include "WsEditFieldCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace wsciftest {

// One flat function called with the handle given and empty arguments, and
// its answer for a refused handle.
struct WsCifCall {
  const char* name;
  std::function<long(HWIN)> call;
  long failure;
};

// Runs body on the widget rig beside a fresh widget main window, which it
// destroys afterwards if the body left it; heap blocks may be left behind.
inline KnStopReason WsCifMainRig(std::function<void(HWIN main)> body) {
  return wstest::RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    const HWIN main = wswidgettest::WidgetNewMain();
    ASSERT_NE(main, -1);
    body(main);
    if (wstest::Mgr()->IsWindowValid(main))
      wstest::Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
  });
}

// Runs body on the widget rig after writing the library's profile; heap
// blocks may be left behind (the window core keeps the records of its first
// windows, and main windows leave posted events).
inline KnStopReason WsCifDefaultsRun(const std::function<void()>& body) {
  return wstest::RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    body();
  });
}

// A shown application main window with soft keys on screen 0.
inline HWIN WsCifNewSoftKeyMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_SOFTKEY | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  wstest::Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  wstest::Mgr()->ShowWindow(m->GetHandle());
  wstest::AdvanceMs(10);
  return m->GetHandle();
}

// Destroys a window if it is still there.
inline void WsCifDestroy(HWIN h) {
  if (h != -1 && wstest::Mgr()->IsWindowValid(h))
    WmManagerDestroyWindow(wstest::Mgr(), h, TRUE, FALSE);
}

// Destroys a window that must be there.
inline void WsCifDestroyLive(HWIN h) {
  EXPECT_TRUE(WmManagerDestroyWindow(wstest::Mgr(), h, TRUE, FALSE));
}

// Any answer as a number (pointers by their address).
template <class T>
long long WsCifNumber(T v) {
  if constexpr (std::is_pointer_v<T>)
    return (long long)reinterpret_cast<std::intptr_t>(v);
  else
    return (long long)v;
}

// A zero-ended wide copy of an ASCII text.
inline std::vector<MCHAR> WsCifW(const std::string& s) {
  std::vector<MCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

// A zero-ended wide copy of a text, byte by byte.
inline std::vector<MCHAR> WsCifWide(const std::string& s) {
  std::vector<MCHAR> t;
  for (char ch : s) t.push_back((MCHAR)(unsigned char)ch);
  t.push_back(0);
  return t;
}

// The ASCII text of a zero-ended wide text (empty for none).
inline std::string WsCifA(const MCHAR* w) {
  std::string s;
  for (; w != nullptr && *w != 0; ++w) s += (char)*w;
  return s;
}

// Calls f with the handle and every other argument zero (null, FALSE, 0)
// and gives its answer as a number (0 for a function without one).
template <class R, class... A>
std::function<long long(HWIN)> WsCifZeroCall(R (*f)(HWIN, A...)) {
  return [f](HWIN h) -> long long {
    if constexpr (std::is_void_v<R>) {
      f(h, A{}...);
      return 0;
    } else {
      const R r = f(h, A{}...);
      if constexpr (std::is_pointer_v<R>)
        return (long long)reinterpret_cast<std::intptr_t>(r);
      else
        return (long long)r;
    }
  };
}

// ---- Flat-function tables (WsCifTable.h) ----

// One row of a family's table as its test sees it: the function's name, the
// row's check column ("FIXED" for a fixed answer), its failure value (or
// fixed answer), and the function called with the handle given and
// scratch arguments.
struct WsCifTableRow {
  std::string name;
  std::string check;
  long long value;
  std::function<long long(HWIN)> call;
};

// Arguments after the handle: pointers into a zeroed scratch area (an empty
// text, a null bitmap, ...), so that an out-pointer check never stands in
// front of the handle check; zero for numbers, null for callbacks, empty
// records.
alignas(16) inline unsigned char gWsCifScratch[16 * 256];
template <class T>
T WsCifScratchArg(size_t i) {
  if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>)
    return nullptr;
  else if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(gWsCifScratch + 256 * (i % 16));
  else
    return T{};
}
template <class R, class... P, size_t... I>
long long WsCifScratchCall(R (*f)(HWIN, P...), HWIN h, std::index_sequence<I...>) {
  memset(gWsCifScratch, 0, sizeof(gWsCifScratch));
  if constexpr (std::is_void_v<R>) {
    f(h, WsCifScratchArg<P>(I)...);
    return 0;
  } else {
    return WsCifNumber(f(h, WsCifScratchArg<P>(I)...));
  }
}
template <class R, class... P>
std::function<long long(HWIN)> WsCifScratchCaller(R (*f)(HWIN, P...)) {
  return [f](HWIN h) { return WsCifScratchCall(f, h, std::index_sequence_for<P...>{}); };
}

#define WS_CIF_TEST_CALL(ret, name, params, check, fail, call) \
  {#name, #check, wsciftest::WsCifNumber(fail), wsciftest::WsCifScratchCaller(&name)},
#define WS_CIF_TEST_OUT(ret, name, params, check, fail, out, value) \
  {#name, #check, wsciftest::WsCifNumber(fail), wsciftest::WsCifScratchCaller(&name)},
#define WS_CIF_TEST_FIXED(ret, name, params, value) \
  {#name, "FIXED", wsciftest::WsCifNumber(value), wsciftest::WsCifScratchCaller(&name)},
#define WS_CIF_TEST_CUSTOM(ret, name, params, check, fail) \
  {#name, #check, wsciftest::WsCifNumber(fail), wsciftest::WsCifScratchCaller(&name)},

// A family's functions as documented apart from its rows: one line
// "name check value" per function (value a number, FALSE or TRUE; '#'
// lines are headings). Every row must
// be documented with its check and value, and every documented function
// must have a row.
inline void WsCifExpectRowsDocumented(const std::vector<WsCifTableRow>& rows,
                                      const char* documented) {
  struct Documented {
    std::string check;
    long long value;
  };
  std::map<std::string, Documented> doc;
  std::istringstream in(documented);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string name, value;
    Documented d;
    f >> name >> d.check >> value;
    d.value = value == "FALSE" ? FALSE : value == "TRUE" ? TRUE : std::stoll(value);
    EXPECT_TRUE(doc.emplace(name, d).second) << "documented twice: " << name;
  }
  std::set<std::string> seen;
  for (const WsCifTableRow& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(seen.insert(r.name).second) << "two rows";
    auto it = doc.find(r.name);
    if (it == doc.end()) {
      ADD_FAILURE() << "a row the documentation does not have";
      continue;
    }
    EXPECT_EQ(it->second.check, r.check);
    EXPECT_EQ(it->second.value, r.value);
  }
  for (const auto& [name, d] : doc) EXPECT_TRUE(seen.count(name)) << "no row: " << name;
}

// A main window with one focused edit field in the input mode given.
struct WsCifChnRig {
  HWIN main = -1;
  HWIN field = -1;
  CWsEditField* edit = nullptr;
  explicit WsCifChnRig(WsEditInputMode mode) {
    main = wswidgettest::WidgetNewMain();
    field = WsCreateEditField(main, EDITFIELD_STYLE_NORMAL, 0, 10, 240, 44, nullptr);
    if (field == -1) return;
    edit = CWsEditField::FromHandle(field);
    wstest::Mgr()->_SetFocusWindow(field, __FILE__, __LINE__);
    wstest::Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    WsSetEditChnCommonInputMode(field, mode, FALSE);
  }
  ~WsCifChnRig() {
    if (main != -1 && wstest::Mgr()->IsWindowValid(main))
      WmManagerDestroyWindow(wstest::Mgr(), main, TRUE, FALSE);
  }
  WsCifChnRig(const WsCifChnRig&) = delete;
  WsCifChnRig& operator=(const WsCifChnRig&) = delete;
  int Sea(WsEditSEAMode m) const {
    INT32 v = 0;
    memcpy(&v, edit->GetSEAMode(m), sizeof(v));
    return v;
  }
  void* Ime() const { return edit->GetImeState(); }
};

// A key pressed and released.
inline void WsCifTap(UINT16 key) {
  wstest::Key(EV_KEY_PRESSED, key);
  wstest::Key(EV_KEY_RELEASED, key);
}

// The edit field's text (at most 63 characters).
inline std::u16string WsCifFieldText(HWIN field) {
  MCHAR buf[64] = {};
  WsGetEditFieldText(field, buf, 63);
  std::u16string out;
  for (int i = 0; buf[i] != 0; i++) out += (char16_t)buf[i];
  return out;
}

}  // namespace wsciftest
