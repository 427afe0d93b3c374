// The settings-dialog movie as a content of the Flash player's stand-in
// (paged/StandInSetDlg.h).
//
// Relies on the player stand-in (its test-side calls), the graphics core,
// the event manager's timers and the window core's flat interface.
#include "paged/StandInSetDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "EventMgr.h"
#include "WmEvent.h"
#include "WmGrpInterfaceCIF.h"
#include "WmManager.h"
#include "WmWindowCoreCIF.h"
#include "graphics/WmGrpCore.h"
#include "paged/WmePlayer.h"

namespace {

constexpr const char* kMovie = "FlashWinSetDlg.swf";
constexpr uint16_t kSetData = 0;
constexpr uint16_t kGetData = 1;
constexpr UINT16 kKeyUp = 194;
constexpr UINT16 kKeyDown = 195;
constexpr UINT16 kKeyEnter = 202;
constexpr UINT16 kKeyOk = 1233;
// The content's own picture: a dark ground, light labels, white values,
// the focused row lighter.
constexpr COLOR kGround = 0x10A2;
constexpr COLOR kFocusGround = 0x3A0C;
constexpr COLOR kLine = 0x4A69;
constexpr COLOR kLabelInk = 0xBDF7;
constexpr COLOR kValueInk = 0xFFFF;
constexpr int kLabelFont = 14;
constexpr int kValueFont = 16;
constexpr int kInset = 8;

struct Dialog {
  std::vector<StandInSetDlgRow> rows;
  std::vector<int> combos;              // the step count of each row (0: not a combo)
  std::vector<int> steps;               // a combo's current step
  std::vector<std::u16string> choices;  // a combo's steps' texts, comma-separated
  int focus = -1;
  bool loaded = false;
  HTimer hTimer = INVALID_HOBJ;
};

std::recursive_mutex gLock;
std::map<int32_t, Dialog> gDialogs;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out.push_back((char)c);
    } else if (c < 0x800) {
      out.push_back((char)(0xC0 | (c >> 6)));
      out.push_back((char)(0x80 | (c & 0x3F)));
    } else {
      out.push_back((char)(0xE0 | (c >> 12)));
      out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
      out.push_back((char)(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The value of `name` among the "name=value&..." items of a text, "" when
// absent (a name that ends another name does not match).
std::u16string Item(const std::u16string& text, const std::string& name) {
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = text.find(u'&', at);
    const std::u16string part =
        text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at);
    const size_t eq = part.find(u'=');
    if (eq != std::u16string::npos && Narrow(part.substr(0, eq)) == name)
      return part.substr(eq + 1);
    if (end == std::u16string::npos) break;
    at = end + 1;
  }
  return u"";
}

// The movie's URL coding of a value: every byte outside letters and digits
// as "%" and two hexadecimal digits.
std::string UrlCoded(const std::u16string& value) {
  std::string out;
  for (unsigned char c : Narrow(value)) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      out.push_back((char)c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// The text the application answered last on the player.
std::u16string LastAnswer(int32_t h) {
  const StandInWmePlayer p = StandInWmePlayerOf(h);
  return p.returnedStrings.empty() ? u"" : p.returnedStrings.back();
}

std::u16string Ask(int32_t h, const std::vector<std::string>& args) {
  const size_t before = StandInWmePlayerOf(h).returnedStrings.size();
  StandInWmeFireEvent(h, kGetData, args);
  return StandInWmePlayerOf(h).returnedStrings.size() > before ? LastAnswer(h) : u"";
}

void Redraw(int32_t h) {
  const HWIN hWin = (HWIN)StandInWmePlayerOf(h).eventParam;
  if (hWin <= 0 || !WmIsWindowValid(hWin)) return;
  WmDrawWindow(hWin, TRUE);
  // Shown through its main window: a window's own show is discarded while
  // a window above it in its frame waits for its show.
  const HWIN hMain = VEZU::CWmWindowManager::GetInstance()->GetMainWindowHandle(hWin);
  WmShowWindow(hMain != -1 ? hMain : hWin);
}

// The text of step `at` of a combo's comma-separated steps ("" past the last).
std::u16string StepText(const std::u16string& choices, int at) {
  size_t from = 0;
  for (int k = 0; k < at && from != std::u16string::npos; ++k) {
    from = choices.find(u',', from);
    if (from != std::u16string::npos) ++from;
  }
  if (from == std::u16string::npos) return u"";
  return choices.substr(from, choices.find(u',', from) - from);
}

// The rows and their values, as the application answers them.
void Load(int32_t h) {
  const std::u16string list = Ask(h, {"Settings", "listUp"});
  Dialog d;
  const int count = std::atoi(Narrow(Item(list, "sCnt")).c_str());
  for (int i = 0; i < count && i < 64; ++i) {
    StandInSetDlgRow r;
    r.type = Narrow(Item(list, "idx" + std::to_string(i)));
    r.key = Narrow(Item(list, "uK" + std::to_string(i)));
    const std::u16string a = Ask(h, {"Settings", r.type, r.key});
    r.label = Item(a, "sT");
    r.value = Item(a, "lT");
    if (r.label.empty()) r.label = Item(a, "bT");
    std::u16string step = Item(a, "step");
    int steps = 0;
    if (!step.empty()) {
      steps = 1;
      for (char16_t c : step) steps += c == u',' ? 1 : 0;
      const int at = std::atoi(Narrow(Item(a, "cStep")).c_str());
      const std::u16string text = StepText(step, at);
      if (!text.empty()) r.value = text;
      d.steps.push_back(at);
    } else {
      d.steps.push_back(0);
    }
    d.combos.push_back(steps);
    d.choices.push_back(step);
    d.rows.push_back(r);
  }
  d.loaded = true;
  std::lock_guard<std::recursive_mutex> g(gLock);
  Dialog& cur = gDialogs[h];
  d.hTimer = cur.hTimer;
  cur = d;
}

void TimerDone(HTimer hTimer, ULONG param) {
  const int32_t h = (int32_t)param;
  WmDeleteTimer(hTimer);
  {
    std::lock_guard<std::recursive_mutex> g(gLock);
    auto it = gDialogs.find(h);
    if (it == gDialogs.end()) return;
    it->second.hTimer = INVALID_HOBJ;
  }
  if (!StandInWmePlayerOf(h).exists) return;
  Load(h);
  Redraw(h);
}

// The player with its area in its window's coordinates: the window widget
// gives the area in its context's coordinates when it makes the player and
// as the context's rectangle on the screen when the window moves or turns
// (the context's own origin then), both meaning the whole context.
StandInWmePlayer Placed(int32_t h) {
  StandInWmePlayer p = StandInWmePlayerOf(h);
  WmRect r = {0, 0, 0, 0};
  if (p.hGC != -1 && WmGetGCRect(p.hGC, &r) && r.x == p.x && r.y == p.y && (p.x != 0 || p.y != 0))
    p.x = p.y = 0;
  return p;
}

// The row rectangle in the window: the player's rectangle cut in rows.
void RowRect(const StandInWmePlayer& p, int i, int* x, int* y, int* w, int* hgt) {
  *x = p.x;
  *y = p.y + i * kStandInSetDlgRowHeight;
  *w = p.w;
  *hgt = kStandInSetDlgRowHeight;
}

void Tap(int32_t h, int row) {
  StandInSetDlgRow r;
  std::string params;
  {
    std::lock_guard<std::recursive_mutex> g(gLock);
    Dialog& d = gDialogs[h];
    if (row < 0 || row >= (int)d.rows.size()) return;
    d.focus = row;
    r = d.rows[row];
    const StandInWmePlayer p = Placed(h);
    int x, y, w, hgt;
    RowRect(p, row, &x, &y, &w, &hgt);
    if (r.type == "208") {
      params = "uK=" + r.key + "&btype=3";
    } else if (d.combos[row] > 0) {
      // The movie shows the step it goes to.
      d.steps[row] = (d.steps[row] + 1) % d.combos[row];
      d.rows[row].value = StepText(d.choices[row], d.steps[row]);
      params = "uK=" + r.key + "&stat=" + std::to_string(d.steps[row]);
    } else {
      params = "uK=" + r.key + "&lStr=" + UrlCoded(r.value) + "&x=" + std::to_string(x) +
               "&y=" + std::to_string(y) + "&w=" + std::to_string(w) + "&h=" + std::to_string(hgt);
    }
  }
  StandInWmeFireEvent(h, kSetData, {"Settings", r.type, params});
}

int RowOf(const Dialog& d, const std::string& key) {
  for (size_t i = 0; i < d.rows.size(); ++i)
    if (d.rows[i].key == key) return (int)i;
  return -1;
}

}  // namespace

bool StandInSetDlgIsMovie(const std::string& path) { return EndsWith(path, kMovie); }

std::vector<StandInSetDlgRow> StandInSetDlgRows(int32_t h) {
  std::lock_guard<std::recursive_mutex> g(gLock);
  auto it = gDialogs.find(h);
  return it != gDialogs.end() ? it->second.rows : std::vector<StandInSetDlgRow>{};
}

int StandInSetDlgFocus(int32_t h) {
  std::lock_guard<std::recursive_mutex> g(gLock);
  auto it = gDialogs.find(h);
  return it != gDialogs.end() ? it->second.focus : -1;
}

void _StandInSetDlgOnPlay(int32_t h) {
  if (!StandInSetDlgIsMovie(StandInWmePlayerOf(h).path)) return;
  std::lock_guard<std::recursive_mutex> g(gLock);
  Dialog& d = gDialogs[h];
  if (d.loaded || d.hTimer != INVALID_HOBJ) return;
  // The application gives the player its handle after starting it: the
  // rows are asked for on the next turn of its handler's event loop.
  d.hTimer = WmCreateTimer("SetDlgContent");
  if (d.hTimer == INVALID_HOBJ || !WmStartTimer(d.hTimer, 1, TimerDone, (ULONG)h)) {
    if (d.hTimer != INVALID_HOBJ) WmDeleteTimer(d.hTimer);
    d.hTimer = INVALID_HOBJ;
  }
}

void _StandInSetDlgOnDraw(int32_t h) {
  const StandInWmePlayer p = Placed(h);
  const HWIN hWin = (HWIN)p.eventParam;
  if (!StandInSetDlgIsMovie(p.path) || hWin <= 0 || !WmIsWindowValid(hWin)) return;
  Dialog d;
  {
    std::lock_guard<std::recursive_mutex> g(gLock);
    auto it = gDialogs.find(h);
    if (it == gDialogs.end() || !it->second.loaded) return;
    d = it->second;
  }
  // A context of the window as it lies now: the player's own was made for
  // the window as it lay when the player was made.
  const HGC gc = WmCreateWindowGC(hWin);
  if (gc == -1) return;
  // The window of a player leaves its picture to the player: the content
  // paints every pixel of its rectangle, opaque whatever the window's own
  // opacity.
  WmSetFgOpacityLevel(gc, 100);
  WmSetClipRect(gc, p.x, p.y, p.w, p.h);
  WmDrawFilledRect(gc, kGround, p.x, p.y, p.w, p.h);
  const HFNT label = WmCreateFont(kLabelFont, WM_FONT_REGULAR);
  const HFNT value = WmCreateFont(kValueFont, WM_FONT_REGULAR);
  for (size_t i = 0; i < d.rows.size(); ++i) {
    int x, y, w, hgt;
    RowRect(p, (int)i, &x, &y, &w, &hgt);
    if (y >= p.y + p.h) break;
    const StandInSetDlgRow& r = d.rows[i];
    if ((int)i == d.focus) WmDrawFilledRect(gc, kFocusGround, x, y, w, hgt);
    WmSetFgColor(gc, kLine);
    WmDrawLine(gc, x, y + hgt - 1, x + w - 1, y + hgt - 1);
    std::u16string shown = r.value;
    if (r.type == "207") shown.assign(r.value.size(), u'*');
    std::u16string top = r.label;
    top.push_back(0);
    shown.push_back(0);
    WmSetFont(gc, label);
    WmSetFgColor(gc, kLabelInk);
    WmDrawText(gc, x + kInset, y + 2, reinterpret_cast<const MCHAR*>(top.c_str()));
    WmSetFont(gc, value);
    WmSetFgColor(gc, kValueInk);
    WmDrawText(gc, x + kInset, y + 19, reinterpret_cast<const MCHAR*>(shown.c_str()));
  }
  WmResetClipRect(gc);
  WmDeleteGC(gc);
}

void _StandInSetDlgOnWindowEvent(int32_t h, const void* pEvent, uint32_t size) {
  if (pEvent == nullptr || size < sizeof(WmEvent)) return;
  const StandInWmePlayer p = Placed(h);
  if (!StandInSetDlgIsMovie(p.path)) return;
  WmEvent e;
  std::memcpy(&e, pEvent, sizeof e);
  int row = -1;
  {
    std::lock_guard<std::recursive_mutex> g(gLock);
    auto it = gDialogs.find(h);
    if (it == gDialogs.end() || !it->second.loaded) return;
    Dialog& d = it->second;
    if (e.any.type == EV_TOUCH_RELEASED) {
      const int ty = e.touch.rectY - p.y;
      const int tx = e.touch.rectX - p.x;
      if (tx < 0 || tx >= p.w || ty < 0 || ty >= p.h) return;
      row = ty / kStandInSetDlgRowHeight;
    } else if (e.any.type == EV_KEY_PRESSED) {
      const UINT16 k = e.key.keyCode;
      const int n = (int)d.rows.size();
      if ((k == kKeyUp || k == kKeyDown) && n > 0) {
        d.focus = d.focus < 0 ? 0 : (d.focus + (k == kKeyDown ? 1 : n - 1)) % n;
      } else if (k == kKeyOk || k == kKeyEnter) {
        row = d.focus;
      } else {
        return;
      }
    } else {
      return;
    }
  }
  if (row >= 0) Tap(h, row);
  Redraw(h);
}

void _StandInSetDlgOnAppEvent(int32_t h, const std::string& name,
                              const std::vector<std::u16string>& args) {
  if (!StandInSetDlgIsMovie(StandInWmePlayerOf(h).path)) return;
  {
    std::lock_guard<std::recursive_mutex> g(gLock);
    auto it = gDialogs.find(h);
    if (it == gDialogs.end() || !it->second.loaded) return;
    Dialog& d = it->second;
    const std::string key = args.size() > 1 ? Narrow(args[1]) : "";
    if (name == "settingChangeSet" && args.size() > 2) {
      const int row = RowOf(d, key);
      if (row < 0) return;
      const std::u16string& t = args[2];
      d.rows[row].value = t.compare(0, 3, u"lT=") == 0 ? t.substr(3) : t;
    } else if (name == "settingInsert" && args.size() > 2) {
      StandInSetDlgRow r;
      r.type = Narrow(args[0]);
      r.key = key;
      std::string parent;
      for (size_t i = 2; i < args.size(); ++i) {
        const std::string a = Narrow(args[i]);
        if (a.compare(0, 4, "lUK=") == 0) parent = a.substr(4);
        if (a.compare(0, 3, "sT=") == 0) r.label = args[i].substr(3);
        if (a.compare(0, 3, "lT=") == 0) r.value = args[i].substr(3);
      }
      // After the parent row and the rows already inserted under it.
      int at = RowOf(d, parent);
      at = at < 0 ? (int)d.rows.size() : at + 1;
      while (at < (int)d.rows.size() && d.rows[at].type == r.type) ++at;
      d.rows.insert(d.rows.begin() + at, r);
      d.combos.insert(d.combos.begin() + at, 0);
      d.steps.insert(d.steps.begin() + at, 0);
      d.choices.insert(d.choices.begin() + at, u"");
    } else if (name == "settingDelete") {
      const int row = RowOf(d, key);
      if (row < 0) return;
      d.rows.erase(d.rows.begin() + row);
      d.combos.erase(d.combos.begin() + row);
      d.steps.erase(d.steps.begin() + row);
      d.choices.erase(d.choices.begin() + row);
      if (d.focus >= (int)d.rows.size()) d.focus = (int)d.rows.size() - 1;
    } else if (name == "setFocus") {
      d.focus = RowOf(d, key);
    } else if (name == "setFocusByKey" && !args.empty()) {
      const int n = (int)d.rows.size();
      const std::string k = Narrow(args[0]);
      if (n > 0 && (k == "38" || k == "40"))
        d.focus = d.focus < 0 ? 0 : (d.focus + (k == "40" ? 1 : n - 1)) % n;
    } else {
      return;
    }
  }
  Redraw(h);
}

void _StandInSetDlgOnDestroy(int32_t h) {
  std::lock_guard<std::recursive_mutex> g(gLock);
  auto it = gDialogs.find(h);
  if (it == gDialogs.end()) return;
  if (it->second.hTimer != INVALID_HOBJ) WmDeleteTimer(it->second.hTimer);
  gDialogs.erase(it);
}

void _StandInSetDlgReset() {
  std::lock_guard<std::recursive_mutex> g(gLock);
  gDialogs.clear();
}
