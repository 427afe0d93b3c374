// Recording stand-in of the media engine's vector-animation players (see
// paged/WmePlayer.h): a table of player records, a call log and the test
// drivers that call the registered callbacks.
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "paged/WmePlayer.h"

namespace {
constexpr int32_t kFirstHandle = 1001;

// Guards every table below. It is not recursive, so code that holds it works through Live and
// Record and must not call a public function that locks again.
std::mutex gLock;
// Destroyed players stay here with exists cleared, so their records can still be read until the
// reset.
std::map<int32_t, StandInWmePlayer> gPlayers;
// Callers receive pointers into this map. Its entries do not move when others are added, so such a
// pointer holds until StandInWmeReset clears the map.
std::map<int32_t, WmeFlashInfo> gInfo;
// The last frame of each player that drew one (the records point into it).
std::map<int32_t, std::vector<uint16_t>> gFrames;
// Keyed by handle, then by setting name without the WmeSet or WmeGet prefix.
std::map<int32_t, std::map<std::string, int>> gSettings;
// Handles in creation order; destroying a player does not take its handle out.
std::vector<int32_t> gOrder;
std::vector<std::string> gCalls;
int32_t gNext = kFirstHandle;
bool gRefuseNext = false;

// The caller must hold gLock.
void Record(const std::string& line) { gCalls.push_back(line); }

// Puts a space before each value, so the result can follow a handle directly: {10, 20} gives " 10
// 20" and an empty list gives nothing.
std::string Args(std::initializer_list<long long> values) {
  std::string s;
  for (long long v : values) s += " " + std::to_string(v);
  return s;
}

// The live player of a handle, or null (the lock is held).
StandInWmePlayer* Live(int32_t h) {
  auto it = gPlayers.find(h);
  return it != gPlayers.end() && it->second.exists ? &it->second : nullptr;
}

// Shared by both kinds of player, which differ here only in the recorded kind and the name in the
// log. A success fills three tables under the new handle: the player, its info and the creation
// order.
int32_t Create(int kind, int32_t hGC, int x, int y, int w, int h, uint32_t flags,
               const char* path) {
  std::lock_guard<std::mutex> g(gLock);
  const char* name = kind == STAND_IN_WME_FLASH ? "WmeCreateFlash" : "WmeCreateSVG";
  // A refusal uses up no handle. It also clears a pending refusal request, even when the missing
  // or empty path alone would have caused it.
  if (gRefuseNext || path == nullptr || path[0] == '\0') {
    gRefuseNext = false;
    Record(std::string(name) + " refused");
    return -1;
  }
  const int32_t hp = gNext++;
  StandInWmePlayer p;
  p.exists = true;
  p.kind = kind;
  p.path = path;
  p.flags = flags;
  p.hGC = hGC;
  p.x = x;
  p.y = y;
  p.w = w;
  p.h = h;
  gPlayers[hp] = p;
  WmeFlashInfo info = {};
  info.hFlash = hp;
  info.hBgFlash = info.hFgFlash = -1;
  info.hFirstUserGC = info.hUserGC = hGC;
  info.bgBmpX = info.bgBmpY = -1;
  info.bgBmpKind = 255;
  gInfo[hp] = info;
  gOrder.push_back(hp);
  // The longest text, 0xFFFFFFFF, takes 11 characters with its terminator, so it fits.
  char flagText[16];
  snprintf(flagText, sizeof flagText, "0x%X", flags);
  Record(std::string(name) + " " + std::to_string(hp) + Args({hGC, x, y, w, h}) + " " + flagText +
         " " + path);
  return hp;
}

// A call on a live player: recorded, then `apply` runs on its record.
template <class Apply>
int On(const char* name, int32_t h, std::initializer_list<long long> args, Apply apply) {
  std::lock_guard<std::mutex> g(gLock);
  Record(std::string(name) + " " + std::to_string(h) + Args(args));
  StandInWmePlayer* p = Live(h);
  if (p == nullptr) return 0;
  apply(*p);
  return 1;
}

// Logs under the call's name but stores under the setting's, so different calls can share one
// value. The setting survives the player's destruction, though Load then refuses to read it.
int Store(const char* call, const char* setting, int32_t h, int v) {
  std::lock_guard<std::mutex> g(gLock);
  Record(std::string(call) + " " + std::to_string(h) + Args({v}));
  if (Live(h) == nullptr) return 0;
  gSettings[h][setting] = v;
  return 1;
}

int Load(const char* setting, int32_t h, int* pV) {
  std::lock_guard<std::mutex> g(gLock);
  if (Live(h) == nullptr || pV == nullptr) return 0;
  // A setting that was not stored reads as 0 and still counts as success; StandInWmeSetting
  // reports -1 for the same case.
  auto it = gSettings[h].find(setting);
  *pV = it != gSettings[h].end() ? it->second : 0;
  return 1;
}

// Copies up to the terminating zero; null gives an empty string, the same as empty text.
std::u16string Text16(const uint16_t* t) {
  std::u16string s;
  if (t != nullptr)
    for (; *t != 0; ++t) s.push_back((char16_t)*t);
  return s;
}
}  // namespace

int32_t WmeCreateFlash(int32_t hGC, int x, int y, int w, int h, uint32_t flags, const char* path,
                       void*) {
  return Create(STAND_IN_WME_FLASH, hGC, x, y, w, h, flags, path);
}

int32_t WmeCreateSVG(int32_t hGC, int x, int y, int w, int h, uint32_t flags, const char* path,
                     void*) {
  return Create(STAND_IN_WME_SVG, hGC, x, y, w, h, flags, path);
}

bool StandInWmeOnDestroyFlash(int32_t h) {
  // Only marks the record. A second destroy of the same handle is logged too, but finds no live
  // player and returns false.
  return On("WmeDestroyFlash", h, {}, [](StandInWmePlayer& p) { p.exists = false; }) != 0;
}

int WmeDestroySVG(int32_t h) {
  return On("WmeDestroySVG", h, {}, [](StandInWmePlayer& p) { p.exists = false; });
}

int WmeSetFlashNotifyCallback(int32_t h, WmePlayerCallback cb, uint32_t param) {
  // The callback is just stored here. StandInWmeFireNotify calls it later and hands param back as
  // the event's param2.
  return On("WmeSetFlashNotifyCallback", h, {param}, [&](StandInWmePlayer& p) {
    p.notifyCallback = cb;
    p.notifyParam = param;
  });
}
int WmeSetSvgNotifyCallback(int32_t h, WmePlayerCallback cb, uint32_t param) {
  return On("WmeSetSvgNotifyCallback", h, {param}, [&](StandInWmePlayer& p) {
    p.notifyCallback = cb;
    p.notifyParam = param;
  });
}
int WmeSetFlashEventCallback(int32_t h, WmePlayerCallback cb, uint32_t param) {
  // Kept apart from the notify callback; StandInWmeFireEvent is what calls this one.
  return On("WmeSetFlashEventCallback", h, {param}, [&](StandInWmePlayer& p) {
    p.eventCallback = cb;
    p.eventParam = param;
  });
}
int WmeSetFlashHttpRequestCallback(int32_t h, WmeHttpRequestCallback cb, uint32_t param) {
  return On("WmeSetFlashHttpRequestCallback", h, {param}, [&](StandInWmePlayer& p) {
    p.httpCallback = cb;
    // This parameter goes into the player's info, not its record, and a caller reads it through
    // WmeGetFlashInfo. On already holds the lock that gInfo needs.
    gInfo[h].httpRequestParam = param;
  });
}

int WmeSetFlashGC(int32_t h, int32_t hGC) {
  return On("WmeSetFlashGC", h, {hGC}, [&](StandInWmePlayer& p) { p.hGC = hGC; });
}
int WmeSetSvgGC(int32_t h, int32_t hGC) {
  return On("WmeSetSvgGC", h, {hGC}, [&](StandInWmePlayer& p) { p.hGC = hGC; });
}
int WmeSetFlashRect(int32_t h, int x, int y, int w, int hgt) {
  return On("WmeSetFlashRect", h, {x, y, w, hgt}, [&](StandInWmePlayer& p) {
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = hgt;
  });
}
int WmeSetSvgRect(int32_t h, int x, int y, int w, int hgt) {
  return On("WmeSetSvgRect", h, {x, y, w, hgt}, [&](StandInWmePlayer& p) {
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = hgt;
  });
}

namespace {
// Shared by play and resume, so `plays` counts both: one play, a pause and one resume give 2.
void Play(StandInWmePlayer& p) {
  p.state = STAND_IN_WME_PLAY;
  ++p.plays;
}
}  // namespace

bool StandInWmeOnPlayFlash(int32_t h, int bShow) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  // The check comes before Record here, unlike in On: a handle with no live player leaves no line
  // in the log. The result tells the caller whether the handle belongs to this table.
  if (p == nullptr) return false;
  Record("WmePlayFlashByShowFlag " + std::to_string(h) + Args({bShow}));
  Play(*p);
  return true;
}

int WmePlaySVG(int32_t h, int bShow) { return On("WmePlaySVG", h, {bShow}, Play); }
int WmeResumeSVG(int32_t h, int bShow) { return On("WmeResumeSVG", h, {bShow}, Play); }
int WmePauseFlash(int32_t h, int flag) {
  return On("WmePauseFlash", h, {flag}, [](StandInWmePlayer& p) { p.state = STAND_IN_WME_PAUSE; });
}
int WmePauseSVG(int32_t h, int flag) {
  return On("WmePauseSVG", h, {flag}, [](StandInWmePlayer& p) { p.state = STAND_IN_WME_PAUSE; });
}
int WmeStopFlash(int32_t h) {
  return On("WmeStopFlash", h, {}, [](StandInWmePlayer& p) { p.state = STAND_IN_WME_STOP; });
}
int WmeStopSVG(int32_t h) {
  return On("WmeStopSVG", h, {}, [](StandInWmePlayer& p) { p.state = STAND_IN_WME_STOP; });
}
int WmeDrawFlash(int32_t h) {
  // Drawing and showing change nothing in the record; the log line is their only trace, and the
  // result tells whether the player is live.
  return On("WmeDrawFlash", h, {}, [](StandInWmePlayer&) {});
}
int WmeDrawSVG(int32_t h) {
  return On("WmeDrawSVG", h, {}, [](StandInWmePlayer&) {});
}
int WmeShowFlash(int32_t h) {
  return On("WmeShowFlash", h, {}, [](StandInWmePlayer&) {});
}
int WmeShowSVG(int32_t h) {
  return On("WmeShowSVG", h, {}, [](StandInWmePlayer&) {});
}
int WmeRegisterOverlayByPlayer(int32_t h, int kind) {
  // The kind appears in the log only; the record keeps a single flag, whatever kinds are
  // registered or unregistered.
  return On("WmeRegisterOverlayByPlayer", h, {kind},
            [](StandInWmePlayer& p) { p.overlayRegistered = true; });
}
int WmeUnregisterOverlay(int32_t h, int kind) {
  return On("WmeUnregisterOverlay", h, {kind},
            [](StandInWmePlayer& p) { p.overlayRegistered = false; });
}

namespace {
int KeyEvent(const char* name, int32_t h, const void* pEvent, uint32_t size) {
  std::lock_guard<std::mutex> g(gLock);
  // A key or touch record: its type (the first 16 bits) in the log.
  uint16_t type = 0;
  // memcpy reads the type without asking for alignment of the caller's buffer. A null or shorter
  // record is logged with type 0.
  if (pEvent != nullptr && size >= 2) memcpy(&type, pEvent, 2);
  Record(std::string(name) + " " + std::to_string(h) + Args({type}));
  StandInWmePlayer* p = Live(h);
  if (p == nullptr || pEvent == nullptr) return 0;
  const uint8_t* b = static_cast<const uint8_t*>(pEvent);
  // Keeps a copy of all `size` bytes, so the caller may reuse its buffer after the call.
  p->keyEvents.emplace_back(b, b + size);
  return 1;
}
}  // namespace

int WmeSendFlashKeyEvent(int32_t h, const void* pEvent, uint32_t size) {
  return KeyEvent("WmeSendFlashKeyEvent", h, pEvent, size);
}
int WmeSendSvgKeyEvent(int32_t h, const void* pEvent, uint32_t size) {
  return KeyEvent("WmeSendSvgKeyEvent", h, pEvent, size);
}

int WmeSendFlashEventEx(int32_t h, const char* name, int argc, const uint16_t* const* argv,
                        int bShow) {
  std::lock_guard<std::mutex> g(gLock);
  Record("WmeSendFlashEventEx " + std::to_string(h) + " " + (name != nullptr ? name : "") +
         Args({argc, bShow}));
  StandInWmePlayer* p = Live(h);
  if (p == nullptr || name == nullptr) return 0;
  StandInWmeSentEvent e;
  e.name = name;
  e.bShow = bShow;
  // A null argv gives no arguments, even though the log shows argc as passed; a null entry within
  // argv becomes an empty string.
  for (int i = 0; i < argc && argv != nullptr; ++i) e.args.push_back(Text16(argv[i]));
  p->sentEvents.push_back(e);
  return 1;
}

int WmeSetOverlayStartFlag(int32_t h, int unused, int flag) {
  // The product adds 0, so `unused` has no effect and is not logged; the stored value is `flag`.
  return Store("WmeSetOverlayStartFlag", "OverlayStartFlag", h, flag + 0 * unused);
}

int WmeChangeFlashFile(int32_t h, const char* path) {
  std::lock_guard<std::mutex> g(gLock);
  Record("WmeChangeFlashFile " + std::to_string(h) + " " + (path != nullptr ? path : ""));
  StandInWmePlayer* p = Live(h);
  // A null path leaves the current one in place. An empty path is accepted here, while Create
  // refuses it.
  if (p == nullptr || path == nullptr) return 0;
  p->path = path;
  return 1;
}

int WmeReturnFlashString(int32_t h, const uint16_t* text) {
  std::lock_guard<std::mutex> g(gLock);
  // The text is not logged; it is found in the player's returnedStrings.
  Record("WmeReturnFlashString " + std::to_string(h));
  StandInWmePlayer* p = Live(h);
  if (p == nullptr) return 0;
  p->returnedStrings.push_back(Text16(text));
  return 1;
}

int WmeReturnFlashEncodedString(int32_t h, const uint16_t* text) {
  return On("WmeReturnFlashEncodedString", h, {},
            [&](StandInWmePlayer& p) { p.encodedStrings.push_back(Text16(text)); });
}

int WmeSendFlashKeyEventByString(int32_t h, char c) {
  // The character is logged as its number, so 'A' appears as 65, while keyChars keeps the
  // character itself.
  return On("WmeSendFlashKeyEventByString", h, {c},
            [&](StandInWmePlayer& p) { p.keyChars.push_back(c); });
}

int WmeInitFlashDeviceText(int32_t h, const uint16_t* text) {
  return On("WmeInitFlashDeviceText", h, {},
            [&](StandInWmePlayer& p) { p.deviceText = Text16(text); });
}

int WmeGetFlashDeviceTextMaxLength(int32_t h) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  return p != nullptr ? p->deviceTextMax : 0;
}

int WmeGetFlashDeviceText(int32_t h, uint16_t* buf, int size, uint32_t* pStyle) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  if (p == nullptr || buf == nullptr || size <= 0) return 0;
  int n = 0;
  // One place is kept for the terminator. With size 4 and a text of five characters, three are
  // copied and buf[3] becomes 0; the cut is not reported.
  for (; n < size - 1 && n < (int)p->deviceText.size(); ++n) buf[n] = p->deviceText[n];
  buf[n] = 0;
  if (pStyle != nullptr) *pStyle = p->deviceTextStyle;
  return 1;
}

int WmeSetFlashDeviceTextStrokeColor(int32_t h, uint32_t color) {
  // Settings are held as int, so a colour with the top bit set is logged and read back as
  // negative: 0xFF000000 becomes -16777216.
  return Store("WmeSetFlashDeviceTextStrokeColor", "DeviceTextStrokeColor", h, (int)color);
}

namespace {
int SetClip(const char* name, int32_t h, int x, int y, int w, int hgt) {
  return On(name, h, {x, y, w, hgt}, [&](StandInWmePlayer& p) {
    p.clipX = x;
    p.clipY = y;
    p.clipW = w;
    p.clipH = hgt;
  });
}
int GetClip(int32_t h, int* pX, int* pY, int* pW, int* pH) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  // All four pointers are required; if one is null, none of the others is written.
  if (p == nullptr || pX == nullptr || pY == nullptr || pW == nullptr || pH == nullptr) return 0;
  *pX = p->clipX;
  *pY = p->clipY;
  *pW = p->clipW;
  *pH = p->clipH;
  return 1;
}
}  // namespace

int WmeSetFlashClipRect(int32_t h, int x, int y, int w, int hgt) {
  return SetClip("WmeSetFlashClipRect", h, x, y, w, hgt);
}
int WmeGetFlashClipRect(int32_t h, int* pX, int* pY, int* pW, int* pH) {
  return GetClip(h, pX, pY, pW, pH);
}
int WmeSetSvgClipRect(int32_t h, int x, int y, int w, int hgt) {
  return SetClip("WmeSetSvgClipRect", h, x, y, w, hgt);
}
int WmeGetSvgClipRect(int32_t h, int* pX, int* pY, int* pW, int* pH) {
  return GetClip(h, pX, pY, pW, pH);
}

WmeFlashInfo* WmeGetFlashInfo(int32_t h) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  // A live handle of the other kind also gives null. The pointer leads into the table itself, so
  // later changes, such as a new frame, show through it.
  return p != nullptr && p->kind == STAND_IN_WME_FLASH ? &gInfo[h] : nullptr;
}
WmeFlashInfo* WmeGetSvgInfo(int32_t h) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  return p != nullptr && p->kind == STAND_IN_WME_SVG ? &gInfo[h] : nullptr;
}
int WmeGetFlashPerfTestStatus() { return 0; }

// Makes a setter and getter pair for each listed setting. For a name Foo, WmeSetFoo logs under
// "WmeSetFoo", and both functions use the key "Foo", which is also the name StandInWmeSetting
// takes.
#define WME_STAND_IN_SETTER_DEF_(name)                                              \
  int WmeSet##name(int32_t h, int v) { return Store("WmeSet" #name, #name, h, v); } \
  int WmeGet##name(int32_t h, int* pV) { return Load(#name, h, pV); }
WME_STAND_IN_SETTINGS(WME_STAND_IN_SETTER_DEF_)
#undef WME_STAND_IN_SETTER_DEF_

int WmeEnableFlashSound(int32_t h, int b) { return Store("WmeEnableFlashSound", "Sound", h, b); }
// Returns the value directly, so sound switched off, sound not yet set and a dead handle all read
// as 0.
int WmeIsFlashSoundEnabled(int32_t h) {
  int v = 0;
  return Load("Sound", h, &v) != 0 ? v : 0;
}
int WmeEnableSvgSound(int32_t h, int b) { return Store("WmeEnableSvgSound", "Sound", h, b); }
// Both kinds store under "Sound" and Load does not look at the kind, so the Flash reader serves
// here too.
int WmeIsSvgSoundEnabled(int32_t h) { return WmeIsFlashSoundEnabled(h); }
int WmeMuteFlashSound(int32_t h, int b) { return Store("WmeMuteFlashSound", "Mute", h, b); }
int WmePassFlashFrame(int32_t h, int n) { return Store("WmePassFlashFrame", "PassFrame", h, n); }

int WmeGetFlashPlayState(int32_t h, int* pState) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  if (p == nullptr || pState == nullptr) return 0;
  *pState = p->state;
  return 1;
}
int WmeGetSvgPlayState(int32_t h, int* pState) { return WmeGetFlashPlayState(h, pState); }
// Reports the size of the player's rectangle, so it follows WmeSetFlashRect and WmeSetSvgRect; the
// clip rectangle has no influence.
int WmeGetFlashDimension(int32_t h, int* pW, int* pH) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  if (p == nullptr || pW == nullptr || pH == nullptr) return 0;
  *pW = p->w;
  *pH = p->h;
  return 1;
}
int WmeGetSvgDimension(int32_t h, int* pW, int* pH) { return WmeGetFlashDimension(h, pW, pH); }
int WmeGetFlashFrameCount(int32_t h, int* pCount) {
  std::lock_guard<std::mutex> g(gLock);
  if (Live(h) == nullptr || pCount == nullptr) return 0;
  *pCount = 1;  // content of no length
  return 1;
}

// ---- Test side ---------------------------------------------------------------------------

StandInWmePlayer StandInWmePlayerOf(int32_t h) {
  std::lock_guard<std::mutex> g(gLock);
  // Searches without Live, so a destroyed player's record can still be examined. An unknown handle
  // gives a default record.
  auto it = gPlayers.find(h);
  return it != gPlayers.end() ? it->second : StandInWmePlayer{};
}

std::vector<int32_t> StandInWmePlayers() {
  std::lock_guard<std::mutex> g(gLock);
  return gOrder;
}

int StandInWmeSetting(int32_t h, const std::string& name) {
  std::lock_guard<std::mutex> g(gLock);
  // Does not ask for a live player, so settings can be checked after a destroy. A stored -1 looks
  // the same as a setting that was not stored.
  auto it = gSettings[h].find(name);
  return it != gSettings[h].end() ? it->second : -1;
}

namespace {
// Calls cb outside the lock (the window calls back into the engine).
int Fire(WmePlayerCallback cb, WmePlayerEvent& e) { return cb != nullptr ? cb(&e) : 0; }
}  // namespace

int StandInWmeFireEvent(int32_t h, uint16_t type, const std::vector<std::string>& args) {
  // Callback and parameter are copied under the lock, then used after it is released, so the
  // callback is free to call the engine or even destroy this player.
  WmePlayerCallback cb;
  uint32_t param;
  {
    std::lock_guard<std::mutex> g(gLock);
    StandInWmePlayer* p = Live(h);
    if (p == nullptr) return 0;
    cb = p->eventCallback;
    param = p->eventParam;
  }
  // The event carries writable char pointers, so the strings are copied first. The copy is
  // complete before the pointers are taken and outlives the callback, which must not keep them.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  // The closing null is not counted in param1: two arguments make three entries, with param1 equal
  // to 2.
  argv.push_back(nullptr);
  WmePlayerEvent e = {};
  e.hPlayer = h;
  e.type = type;
  e.param1 = (uint32_t)args.size();
  e.param2 = param;
  e.pParam3 = argv.data();
  return Fire(cb, e);
}

int StandInWmeFireNotify(int32_t h, uint16_t type, uint32_t param1) {
  WmePlayerCallback cb;
  uint32_t param;
  {
    std::lock_guard<std::mutex> g(gLock);
    StandInWmePlayer* p = Live(h);
    if (p == nullptr) return 0;
    cb = p->notifyCallback;
    param = p->notifyParam;
  }
  // Unlike StandInWmeFireEvent, param1 comes from the caller and pParam3 stays null.
  WmePlayerEvent e = {};
  e.hPlayer = h;
  e.type = type;
  e.param1 = param1;
  e.param2 = param;
  return Fire(cb, e);
}

int StandInWmeFireHttpRequest(int32_t h, const char* url) {
  WmeHttpRequestCallback cb;
  {
    std::lock_guard<std::mutex> g(gLock);
    StandInWmePlayer* p = Live(h);
    if (p == nullptr) return 0;
    cb = p->httpCallback;
  }
  // Runs outside the lock like the other callbacks, but takes the handle and URL directly instead
  // of an event record. Without a callback the result is 0.
  return cb != nullptr ? cb(h, url) : 0;
}

void StandInWmeSetDeviceText(int32_t h, int maxLength, const std::u16string& text, uint32_t style) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  if (p == nullptr) return;
  // The maximum is only what WmeGetFlashDeviceTextMaxLength reports; a longer text is stored
  // whole.
  p->deviceTextMax = maxLength;
  p->deviceText = text;
  p->deviceTextStyle = style;
}

void StandInWmeSetFrame(int32_t h, const std::vector<uint16_t>& pixels, int w, int hgt) {
  std::lock_guard<std::mutex> g(gLock);
  if (Live(h) == nullptr) return;
  WmeFlashInfo& info = gInfo[h];
  // The signs are tested first, so the casts see positive sizes only. A 2 by 3 frame needs 6
  // pixels; with 5 the call removes the current frame instead of setting one.
  if (w <= 0 || hgt <= 0 || pixels.size() < (size_t)w * (size_t)hgt) {
    gFrames.erase(h);
    // The erase freed the pixels this pointed to, so the pointer has to be cleared with it.
    info.pFrame = nullptr;
    info.frameW = info.frameH = 0;
    return;
  }
  std::vector<uint16_t>& frame = gFrames[h];
  // Pixels beyond w * hgt are dropped. The assignment may move the buffer, so pFrame must be taken
  // again afterwards, and a frame pointer read earlier may no longer hold.
  frame.assign(pixels.begin(), pixels.begin() + (ptrdiff_t)w * hgt);
  info.pFrame = frame.data();
  info.frameW = w;
  info.frameH = hgt;
}

void StandInWmeRefuseNextCreate() {
  std::lock_guard<std::mutex> g(gLock);
  // Stays pending until the next create call of either kind; asking twice still refuses only one.
  gRefuseNext = true;
}

std::vector<std::string> StandInWmeCalls() {
  std::lock_guard<std::mutex> g(gLock);
  return gCalls;
}

void StandInWmeReset() {
  std::lock_guard<std::mutex> g(gLock);
  // Ends the life of every info and frame pointer handed out earlier. Because numbering restarts
  // as well, a handle kept from before the reset can name a new player.
  gPlayers.clear();
  gInfo.clear();
  gFrames.clear();
  gSettings.clear();
  gOrder.clear();
  gCalls.clear();
  gNext = kFirstHandle;
  gRefuseNext = false;
}
