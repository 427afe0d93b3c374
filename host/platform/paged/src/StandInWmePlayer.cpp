// Recording stand-in of the media engine's vector-animation players (see
// paged/WmePlayer.h): a table of player records, a call log and the test
// drivers that call the registered callbacks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "graphics/WmGrpCore.h"
#include "paged/StandInSetDlg.h"
#include "paged/WmePlayer.h"

namespace {
// Handles run 1001, 1002 and so on, and StandInWmeReset starts the count over here. A refused
// create returns -1 and uses up no handle.
constexpr int32_t kFirstHandle = 1001;

// Guards the tables and counters below. It is not recursive, so a function that holds it must not
// call another that takes it. The _StandInSetDlg hooks and the registered callbacks are therefore
// called with it released.
std::mutex gLock;
// A destroyed player keeps its record with exists set to false until StandInWmeReset, so a test
// can still look at what it was given.
std::map<int32_t, StandInWmePlayer> gPlayers;
// WmeGetFlashInfo and WmeGetSvgInfo hand out pointers into this map. Map nodes do not move when
// other players are added, and entries go only in StandInWmeReset, so such a pointer stays valid
// until then.
std::map<int32_t, WmeFlashInfo> gInfo;
// The last frame of each player that drew one (the records point into it).
std::map<int32_t, std::vector<uint16_t>> gFrames;
// Keyed by handle, then by setting name. An absent name means it was never set: Load reports that
// as 0, StandInWmeSetting as -1.
std::map<int32_t, std::map<std::string, int>> gSettings;
// Handles in order of creation, with destroyed players still listed.
std::vector<int32_t> gOrder;
std::vector<std::string> gCalls;
int32_t gNext = kFirstHandle;
// One shot: the next create of either kind clears it.
bool gRefuseNext = false;
// Engine-wide state and what the players were given.
WmBitmap* gThemeBitmap = nullptr;
int gOverlayRegistrations = 0;
int gPersistentCleanings = 0;
// Holds the caller's pointer only; the bitmap is neither copied nor freed here.
std::map<int32_t, StandInWmeBgBitmap> gBgBitmaps;
std::map<int32_t, std::vector<StandInWmeStreamData>> gStreams;
// The bitmaps the engine made and has not freed, by kind (captures and
// frames are freed through their own calls).
std::map<WmBitmap*, bool> gBitmaps;  // true: a capture

// Takes no lock itself; the caller must already hold gLock.
void Record(const std::string& line) { gCalls.push_back(line); }

// Puts a space before each value, so the result can be appended straight to a name or handle: {3,
// -1} gives " 3 -1" and an empty list gives nothing. The long long elements hold both signed and
// unsigned 32-bit arguments without changing their value.
std::string Args(std::initializer_list<long long> values) {
  std::string s;
  for (long long v : values) {
    s += ' ';
    s += std::to_string(v);
  }
  return s;
}

// The live player of a handle, or null (the lock is held).
StandInWmePlayer* Live(int32_t h) {
  auto it = gPlayers.find(h);
  return it != gPlayers.end() && it->second.exists ? &it->second : nullptr;
}

int32_t Create(int kind, int32_t hGC, int x, int y, int w, int h, uint32_t flags,
               const char* path) {
  std::lock_guard<std::mutex> g(gLock);
  const char* name = kind == STAND_IN_WME_FLASH ? "WmeCreateFlash" : "WmeCreateSVG";
  // A null or empty path is refused just like a requested refusal. If both apply at once, the one
  // refusal uses up the request too.
  if (gRefuseNext || path == nullptr || path[0] == '\0') {
    gRefuseNext = false;
    Record(std::string(name) + " refused");
    return -1;
  }
  const int32_t hp = gNext++;
  // Fields not assigned below keep the defaults of StandInWmePlayer.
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
  // Both start as the creating GC. The GC setters change only hUserGC, so hFirstUserGC goes on
  // naming the one given at creation.
  info.hFirstUserGC = info.hUserGC = hGC;
  info.bgBmpX = info.bgBmpY = -1;
  info.bgBmpKind = 255;
  gInfo[hp] = info;
  gOrder.push_back(hp);
  char flagText[16];
  snprintf(flagText, sizeof flagText, "0x%X", flags);
  // Logs handle, GC, rectangle, flags in hex and path, for example "WmeCreateFlash 1001 5 0 0 640
  // 480 0x10 a.swf".
  Record(std::string(name) + " " + std::to_string(hp) + Args({hGC, x, y, w, h}) + " " + flagText +
         " " + path);
  return hp;
}

// A call on a live player: recorded, then `apply` runs on its record.
template <class Apply>
int On(const char* name, int32_t h, std::initializer_list<long long> args, Apply apply) {
  std::lock_guard<std::mutex> g(gLock);
  // Logged before the handle is checked, so a call on an unknown or destroyed player shows in the
  // log although it returns 0.
  Record(std::string(name) + " " + std::to_string(h) + Args(args));
  StandInWmePlayer* p = Live(h);
  if (p == nullptr) return 0;
  // Runs with gLock held: it may touch the tables directly but must not call a function that
  // locks.
  apply(*p);
  return 1;
}

// The logged call name and the setting key are separate because different calls can share a key:
// both sound switches write "Sound". A call on a dead handle is logged but stores nothing.
int Store(const char* call, const char* setting, int32_t h, int v) {
  std::lock_guard<std::mutex> g(gLock);
  Record(std::string(call) + " " + std::to_string(h) + Args({v}));
  if (Live(h) == nullptr) return 0;
  gSettings[h][setting] = v;
  return 1;
}

// Queries leave no line in the log. A setting never stored still succeeds and reads as 0; only a
// dead handle or a null pV returns 0 and leaves the output untouched.
int Load(const char* setting, int32_t h, int* pV) {
  std::lock_guard<std::mutex> g(gLock);
  if (Live(h) == nullptr || pV == nullptr) return 0;
  auto it = gSettings[h].find(setting);
  *pV = it != gSettings[h].end() ? it->second : 0;
  return 1;
}

// Copies up to the terminating zero, so the caller's buffer need not outlive the call. A null
// pointer gives an empty string, the same as an empty text.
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
  // Runs first, while the record is still live and the lock is free. It is called even for a
  // handle that On then rejects.
  _StandInSetDlgOnDestroy(h);
  // Only the flag changes; info, settings, streams and the last frame stay. A second destroy finds
  // no live player and returns false.
  return On("WmeDestroyFlash", h, {}, [](StandInWmePlayer& p) { p.exists = false; }) != 0;
}

int WmeDestroySVG(int32_t h) {
  return On("WmeDestroySVG", h, {}, [](StandInWmePlayer& p) { p.exists = false; });
}

// The param is kept beside the callback and comes back to it as param2 of the event that
// StandInWmeFireNotify builds.
int WmeSetFlashNotifyCallback(int32_t h, WmePlayerCallback cb, uint32_t param) {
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
  return On("WmeSetFlashEventCallback", h, {param}, [&](StandInWmePlayer& p) {
    p.eventCallback = cb;
    p.eventParam = param;
  });
}
int WmeSetFlashHttpRequestCallback(int32_t h, WmeHttpRequestCallback cb, uint32_t param) {
  return On("WmeSetFlashHttpRequestCallback", h, {param}, [&](StandInWmePlayer& p) {
    p.httpCallback = cb;
    // The param goes to the player's info only; the HTTP callback itself is called with just the
    // handle and the URL.
    gInfo[h].httpRequestParam = param;
  });
}

// The GC is kept twice, in the record for tests and in the info block that callers read, so both
// must change together.
int WmeSetFlashGC(int32_t h, int32_t hGC) {
  return On("WmeSetFlashGC", h, {hGC}, [&](StandInWmePlayer& p) {
    p.hGC = hGC;
    gInfo[h].hUserGC = hGC;
  });
}
int WmeSetSvgGC(int32_t h, int32_t hGC) {
  return On("WmeSetSvgGC", h, {hGC}, [&](StandInWmePlayer& p) {
    p.hGC = hGC;
    gInfo[h].hUserGC = hGC;
  });
}
// Only the record changes. The width and height set here are what WmeGetFlashDimension reports
// afterwards.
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
// Needs gLock held. It also serves WmeResumeSVG, so play, pause, resume leaves plays at 2.
void Play(StandInWmePlayer& p) {
  p.state = STAND_IN_WME_PLAY;
  ++p.plays;
}
}  // namespace

bool StandInWmeOnPlayFlash(int32_t h, int bShow) {
  {
    // The inner block ends the lock before the hook below, which leaves the hook free to call
    // functions here that lock; with the mutex still held such a call would deadlock.
    std::lock_guard<std::mutex> g(gLock);
    StandInWmePlayer* p = Live(h);
    if (p == nullptr) return false;
    // Comes after the live check, so unlike calls made through On, a play on a dead handle leaves
    // no trace in the log.
    Record("WmePlayFlashByShowFlag " + std::to_string(h) + Args({bShow}));
    Play(*p);
  }
  // The content of a movie the stand-in knows starts playing.
  _StandInSetDlgOnPlay(h);
  return true;
}

int WmePlaySVG(int32_t h, int bShow) { return On("WmePlaySVG", h, {bShow}, Play); }
int WmeResumeSVG(int32_t h, int bShow) { return On("WmeResumeSVG", h, {bShow}, Play); }
// The flag is only logged; whatever its value, the state becomes paused.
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
  const int r = On("WmeDrawFlash", h, {}, [](StandInWmePlayer&) {});
  // The hook is told of draws on live players only, and after On has released the lock. The draw
  // itself changes neither the record nor the stored frame.
  if (r != 0) _StandInSetDlgOnDraw(h);
  return r;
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
// Sets a flag on one player; the engine-wide WmeRegisterOverlay keeps a separate count.
int WmeRegisterOverlayByPlayer(int32_t h, int kind) {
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
  // memcpy reads the type without assuming that pEvent is aligned. A null event or one under two
  // bytes is logged with type 0.
  if (pEvent != nullptr && size >= 2) memcpy(&type, pEvent, 2);
  Record(std::string(name) + " " + std::to_string(h) + Args({type}));
  StandInWmePlayer* p = Live(h);
  if (p == nullptr || pEvent == nullptr) return 0;
  const uint8_t* b = static_cast<const uint8_t*>(pEvent);
  // Stores a copy of the whole record, so the caller may reuse its buffer. A non-null event of
  // size 0 is accepted and stored as an empty record.
  p->keyEvents.emplace_back(b, b + size);
  return 1;
}
}  // namespace

int WmeSendFlashKeyEvent(int32_t h, const void* pEvent, uint32_t size) {
  const int r = KeyEvent("WmeSendFlashKeyEvent", h, pEvent, size);
  // Only an event that was accepted goes on to the hook, and by then KeyEvent has released the
  // lock.
  if (r != 0) _StandInSetDlgOnWindowEvent(h, pEvent, size);
  return r;
}
int WmeSendSvgKeyEvent(int32_t h, const void* pEvent, uint32_t size) {
  return KeyEvent("WmeSendSvgKeyEvent", h, pEvent, size);
}

int WmeSendFlashEventEx(int32_t h, const char* name, int argc, const uint16_t* const* argv,
                        int bShow) {
  // Declared outside the locked block because the hook needs the name and arguments after the lock
  // is gone.
  StandInWmeSentEvent e;
  {
    std::lock_guard<std::mutex> g(gLock);
    Record("WmeSendFlashEventEx " + std::to_string(h) + " " + (name != nullptr ? name : "") +
           Args({argc, bShow}));
    StandInWmePlayer* p = Live(h);
    if (p == nullptr || name == nullptr) return 0;
    e.name = name;
    e.bShow = bShow;
    // A null argv gives no arguments whatever argc says, and a null entry within it becomes an
    // empty string, which keeps the later arguments in their positions.
    for (int i = 0; i < argc && argv != nullptr; ++i) e.args.push_back(Text16(argv[i]));
    p->sentEvents.push_back(e);
  }
  _StandInSetDlgOnAppEvent(h, e.name, e.args);
  return 1;
}

int WmeSetOverlayStartFlag(int32_t h, int unused, int flag) {
  // The zero product adds nothing: the value stored and logged is flag alone.
  return Store("WmeSetOverlayStartFlag", "OverlayStartFlag", h, flag + 0 * unused);
}

int WmeChangeFlashFile(int32_t h, const char* path) {
  std::lock_guard<std::mutex> g(gLock);
  Record("WmeChangeFlashFile " + std::to_string(h) + " " + (path != nullptr ? path : ""));
  StandInWmePlayer* p = Live(h);
  if (p == nullptr || path == nullptr) return 0;
  // Only the path is replaced; play state, settings and last frame carry over. An empty path is
  // accepted here, unlike at creation.
  p->path = path;
  return 1;
}

int WmeReturnFlashString(int32_t h, const uint16_t* text) {
  std::lock_guard<std::mutex> g(gLock);
  Record("WmeReturnFlashString " + std::to_string(h));
  StandInWmePlayer* p = Live(h);
  if (p == nullptr) return 0;
  // A null text is kept as an empty string, so the number of entries still matches the number of
  // accepted calls.
  p->returnedStrings.push_back(Text16(text));
  return 1;
}

int WmeReturnFlashEncodedString(int32_t h, const uint16_t* text) {
  return On("WmeReturnFlashEncodedString", h, {},
            [&](StandInWmePlayer& p) { p.encodedStrings.push_back(Text16(text)); });
}

int WmeSendFlashKeyEventByString(int32_t h, char c) {
  // The character is logged as its number: 'A' appears as 65.
  return On("WmeSendFlashKeyEventByString", h, {c},
            [&](StandInWmePlayer& p) { p.keyChars.push_back(c); });
}

// Replaces the text without counting an answer; WmeSetFlashDeviceText does both.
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
  // size counts 16-bit units including the closing zero. Longer text is cut and the call still
  // returns 1: "hello" with size 4 gives "hel".
  for (; n < size - 1 && n < (int)p->deviceText.size(); ++n) buf[n] = p->deviceText[n];
  buf[n] = 0;
  if (pStyle != nullptr) *pStyle = p->deviceTextStyle;
  return 1;
}

int WmeSetFlashDeviceTextStrokeColor(int32_t h, uint32_t color) {
  // The colour is stored as a signed int, so 0xFF000000 is logged and read back as -16777216.
  return Store("WmeSetFlashDeviceTextStrokeColor", "DeviceTextStrokeColor", h, (int)color);
}

int WmeSetFlashDeviceText(int32_t h, const uint16_t* text) {
  return On("WmeSetFlashDeviceText", h, {}, [&](StandInWmePlayer& p) {
    // A null text clears the field, and the call still counts as an answer.
    p.deviceText = text != nullptr ? Text16(text) : std::u16string();
    ++p.deviceTextAnswers;
  });
}

int WmeCancelFlashDeviceText(int32_t h) {
  return On("WmeCancelFlashDeviceText", h, {}, [&](StandInWmePlayer& p) { ++p.deviceTextCancels; });
}

int WmeGetFlashDeviceTitleTextLength(int32_t h) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  // Leaves out the closing zero: for a title of 4 units WmeGetFlashDeviceTitleText needs a size of
  // 5 to return it whole.
  return p != nullptr ? (int)p->deviceTitle.size() : 0;
}

int WmeGetFlashDeviceTitleText(int32_t h, uint16_t* buf, int size) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  if (p == nullptr || buf == nullptr || size <= 0) return 0;
  int n = 0;
  for (; n < size - 1 && n < (int)p->deviceTitle.size(); ++n) buf[n] = p->deviceTitle[n];
  buf[n] = 0;
  return 1;
}

namespace {
// The clip is remembered for GetClip only; captures and frame bitmaps are not cut by it.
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
  // The four outputs are required together; if one is null, none is written.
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
  // The kind must match, so an SVG handle gets null here. The pointer refers to the live entry: a
  // later StandInWmeSetFrame or GC change shows through it.
  return p != nullptr && p->kind == STAND_IN_WME_FLASH ? &gInfo[h] : nullptr;
}
WmeFlashInfo* WmeGetSvgInfo(int32_t h) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  return p != nullptr && p->kind == STAND_IN_WME_SVG ? &gInfo[h] : nullptr;
}
int WmeGetFlashPerfTestStatus() { return 0; }

// For each name in the list this defines a WmeSet and a WmeGet function that share the bare name
// as key. A name X gives WmeSetX, logged as "WmeSetX 1001 5", and a test reads the value with
// StandInWmeSetting(h, "X").
#define WME_STAND_IN_SETTER_DEF_(name)                                              \
  int WmeSet##name(int32_t h, int v) { return Store("WmeSet" #name, #name, h, v); } \
  int WmeGet##name(int32_t h, int* pV) { return Load(#name, h, pV); }
WME_STAND_IN_SETTINGS(WME_STAND_IN_SETTER_DEF_)
#undef WME_STAND_IN_SETTER_DEF_

int WmeEnableFlashSound(int32_t h, int b) { return Store("WmeEnableFlashSound", "Sound", h, b); }
// A dead handle and a sound setting never stored both read as 0, so the result cannot tell them
// apart.
int WmeIsFlashSoundEnabled(int32_t h) {
  int v = 0;
  return Load("Sound", h, &v) != 0 ? v : 0;
}
int WmeEnableSvgSound(int32_t h, int b) { return Store("WmeEnableSvgSound", "Sound", h, b); }
// Can share the Flash query because Load does not check the kind and both enable calls write the
// same key.
int WmeIsSvgSoundEnabled(int32_t h) { return WmeIsFlashSoundEnabled(h); }
// Kept apart from "Sound", so muting leaves the answer of WmeIsFlashSoundEnabled unchanged.
int WmeMuteFlashSound(int32_t h, int b) { return Store("WmeMuteFlashSound", "Mute", h, b); }
int WmePassFlashFrame(int32_t h, int n) { return Store("WmePassFlashFrame", "PassFrame", h, n); }

int WmeGetFlashPlayState(int32_t h, int* pState) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  if (p == nullptr || pState == nullptr) return 0;
  *pState = p->state;
  return 1;
}
// The Flash version looks only for a live player, not for its kind, so it answers for SVG handles
// too.
int WmeGetSvgPlayState(int32_t h, int* pState) { return WmeGetFlashPlayState(h, pState); }
// Reports the size of the rectangle the player was placed in, not a size read from the content.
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
  // The count is the same for every live player, in step with the frame calls, which accept index
  // 0 only.
  if (Live(h) == nullptr || pCount == nullptr) return 0;
  *pCount = 1;  // content of no length
  return 1;
}

// ---- Background, data, pictures and texts ---------------------------------------------

int WmeSetFlashBgBitmap(int32_t h, int x, int y, WmBitmap* pBitmap) {
  return On("WmeSetFlashBgBitmap", h, {x, y}, [&](StandInWmePlayer&) {
    // A later call replaces the earlier entry. The bitmap pointer is not part of the log line, so
    // a test reads it through StandInWmeBgBitmapOf.
    gBgBitmaps[h] = StandInWmeBgBitmap{x, y, pBitmap};
  });
}

int WmeSetAllFlashBgThemeBitmap(WmBitmap* pBitmap) {
  std::lock_guard<std::mutex> g(gLock);
  // Logs only whether a bitmap was given, as an address would differ from run to run. Passing null
  // takes the theme bitmap away.
  Record(std::string("WmeSetAllFlashBgThemeBitmap") + (pBitmap != nullptr ? " set" : " none"));
  gThemeBitmap = pBitmap;
  return 1;
}

int WmeCleanFlashPersistentData() {
  std::lock_guard<std::mutex> g(gLock);
  Record("WmeCleanFlashPersistentData");
  ++gPersistentCleanings;
  return 1;
}

int WmeRegisterOverlay() {
  std::lock_guard<std::mutex> g(gLock);
  Record("WmeRegisterOverlay");
  ++gOverlayRegistrations;
  return 1;
}

int WmeReturnFlashStreamData(int32_t h, uint16_t streamID, int dataType, const void* pData,
                             uint32_t size) {
  std::lock_guard<std::mutex> g(gLock);
  Record("WmeReturnFlashStreamData " + std::to_string(h) + Args({streamID, dataType, size}));
  StandInWmePlayer* p = Live(h);
  // Null data is fine when the size is 0 and is kept as an empty entry. A call for an SVG player
  // is logged but stores nothing.
  if (p == nullptr || p->kind != STAND_IN_WME_FLASH || (pData == nullptr && size != 0)) return 0;
  const uint8_t* b = static_cast<const uint8_t*>(pData);
  // Copies the bytes and appends them, so repeated calls for one stream stay separate entries in
  // order of arrival.
  gStreams[h].push_back(StandInWmeStreamData{streamID, dataType, {b, b + size}});
  return 1;
}

namespace {
// A 16-bit bitmap of w x h black pixels in one heap block (the lock is held).
WmBitmap* NewBitmap(int w, int hgt, bool capture) {
  // Header and pixels share one block, so one free releases both. A 4 x 3 bitmap takes the header
  // plus 24 bytes. The casts make the product a size_t before it can overflow an int.
  const size_t bytes = sizeof(WmBitmap) + (size_t)w * (size_t)hgt * sizeof(uint16_t);
  // calloc zeroes the block, which makes the pixels black and leaves header fields not set below
  // at zero.
  WmBitmap* b = static_cast<WmBitmap*>(calloc(1, bytes));
  if (b == nullptr) return nullptr;
  b->type = WM_BITMAP_ALLOC_BY_USER;
  b->compressType = COMPRESS_NONE;
  b->rectW = w;
  b->rectH = hgt;
  b->bitsPerPixel = 16;
  // The pixels start right after the header, so pBits must never be freed by itself.
  b->pBits = b + 1;
  // Registers the bitmap with its kind; FreeBitmap accepts only pointers found here.
  gBitmaps[b] = capture;
  return b;
}

// The pixel (x, y) of a player's last frame; black outside it.
uint16_t FramePixel(const WmeFlashInfo& info, int x, int y) {
  if (info.pFrame == nullptr || x < 0 || y < 0 || x >= info.frameW || y >= info.frameH) return 0;
  // Rows lie end to end with no padding: in a frame 4 wide, pixel (1, 2) is at index 9.
  return info.pFrame[(size_t)y * (size_t)info.frameW + (size_t)x];
}

// The last frame of a live player of `kind` (the lock is held); null when
// it has drawn none.
const WmeFlashInfo* Frame(int32_t h, int kind) {
  StandInWmePlayer* p = Live(h);
  if (p == nullptr || p->kind != kind) return nullptr;
  const WmeFlashInfo& info = gInfo[h];
  // The result points at shared state, so it may be used only while the caller still holds the
  // lock; StandInWmeSetFrame can replace the pixels afterwards.
  return info.pFrame != nullptr ? &info : nullptr;
}

// The content has one frame, the one it drew last.
WmBitmap* FrameBitmap(const char* name, int32_t h, int kind, int frameIndex) {
  std::lock_guard<std::mutex> g(gLock);
  Record(std::string(name) + " " + std::to_string(h) + Args({frameIndex}));
  const WmeFlashInfo* info = Frame(h, kind);
  if (info == nullptr || frameIndex != 0) return nullptr;
  WmBitmap* b = NewBitmap(info->frameW, info->frameH, false);
  // The caller gets its own copy, two bytes per pixel, which a later StandInWmeSetFrame does not
  // alter.
  if (b != nullptr) memcpy(b->pBits, info->pFrame, (size_t)info->frameW * (size_t)info->frameH * 2);
  return b;
}

int FreeBitmap(const char* name, WmBitmap* pBitmap, bool capture) {
  std::lock_guard<std::mutex> g(gLock);
  Record(name);
  // Looks the address up without reading through it, so null and pointers the engine never made
  // are turned down with 0.
  auto it = gBitmaps.find(pBitmap);
  // A capture passed to the frame call, or the reverse, is left allocated and still counts in
  // StandInWmeLiveBitmaps.
  if (it == gBitmaps.end() || it->second != capture) return 0;
  gBitmaps.erase(it);
  free(pBitmap);
  return 1;
}
}  // namespace

// x and y are positions in the last frame, and the area may reach beyond it. Capturing 2 x 2 at
// (1, 1) from a 2 x 2 frame gives one frame pixel and three black ones.
WmBitmap* WmeCaptureFlashBitmap(int32_t h, int x, int y, int w, int hgt) {
  std::lock_guard<std::mutex> g(gLock);
  Record("WmeCaptureFlashBitmap " + std::to_string(h) + Args({x, y, w, hgt}));
  const WmeFlashInfo* info = Frame(h, STAND_IN_WME_FLASH);
  // Rejecting sizes of zero or less also protects NewBitmap, where a negative value cast to size_t
  // would become huge.
  if (info == nullptr || w <= 0 || hgt <= 0) return nullptr;
  WmBitmap* b = NewBitmap(w, hgt, true);
  if (b == nullptr) return nullptr;
  uint16_t* px = static_cast<uint16_t*>(b->pBits);
  for (int r = 0; r < hgt; ++r)
    for (int c = 0; c < w; ++c)
      px[(size_t)r * (size_t)w + (size_t)c] = FramePixel(*info, x + c, y + r);
  return b;
}

WmBitmap* WmeGetFlashFrame(int32_t h, int frameIndex) {
  return FrameBitmap("WmeGetFlashFrame", h, STAND_IN_WME_FLASH, frameIndex);
}

WmBitmap* WmeGetSvgFrame(int32_t h, int frameIndex) {
  return FrameBitmap("WmeGetSvgFrame", h, STAND_IN_WME_SVG, frameIndex);
}

WmBitmap* WmeGetFlashRotatedFrame(int32_t h, int frameIndex, float theta, float cx, float cy) {
  std::lock_guard<std::mutex> g(gLock);
  // The log holds whole numbers, so angle and centre are rounded: 89.6 is logged as 90, while the
  // turn below uses the exact value.
  Record("WmeGetFlashRotatedFrame " + std::to_string(h) +
         Args({frameIndex, std::lround(theta), std::lround(cx), std::lround(cy)}));
  const WmeFlashInfo* info = Frame(h, STAND_IN_WME_FLASH);
  if (info == nullptr || frameIndex != 0) return nullptr;
  WmBitmap* b = NewBitmap(info->frameW, info->frameH, false);
  if (b == nullptr) return nullptr;
  // Each output pixel takes the frame's pixel that the turn brings there
  // (the inverse turn of its centre, nearest pixel).
  const double rad = (double)theta * 3.14159265358979323846 / 180.0;
  const double cs = std::cos(rad), sn = std::sin(rad);
  uint16_t* px = static_cast<uint16_t*>(b->pBits);
  for (int r = 0; r < info->frameH; ++r) {
    for (int c = 0; c < info->frameW; ++c) {
      // Adding 0.5 measures from the middle of the pixel.
      const double dx = c + 0.5 - cx, dy = r + 0.5 - cy;
      // With y pointing down, a positive theta turns the picture clockwise. For 90 degrees on a 2
      // x 2 frame about (1, 1), output (0, 0) has dx = dy = -0.5, giving sx = 0.5 and sy = 1.5: it
      // takes frame pixel (0, 1), so the bottom left moves to the top left.
      const double sx = cx + dx * cs + dy * sn, sy = cy - dx * sn + dy * cs;
      // floor matters left of and above the frame: -0.3 becomes -1 and reads as black, where a
      // plain cast would give 0 and repeat the edge. The output keeps the frame's size, so parts
      // turned out of it are lost.
      px[(size_t)r * (size_t)info->frameW + (size_t)c] =
          FramePixel(*info, (int)std::floor(sx), (int)std::floor(sy));
    }
  }
  return b;
}

int WmeFreeCapturedFlashBitmap(WmBitmap* pBitmap) {
  return FreeBitmap("WmeFreeCapturedFlashBitmap", pBitmap, true);
}

// Serves SVG and rotated frames as well, since FrameBitmap and WmeGetFlashRotatedFrame register
// theirs as non-captures.
int WmeFreeFlashFrame(WmBitmap* pBitmap) { return FreeBitmap("WmeFreeFlashFrame", pBitmap, false); }

int WmeConvertFlashUrlString(const char* src, char* dst, int size) {
  if (src == nullptr || dst == nullptr || size <= 0) return 0;
  // Tests the undecoded length, which the result cannot exceed. "a%20b+c" needs a size of 8
  // although "a b c" takes only 6. On failure dst becomes an empty string.
  if ((size_t)size < std::strlen(src) + 1) {
    dst[0] = 0;
    return 0;
  }
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // The terminator also lands here, so for a '%' at the end of the text the test below stops
    // before reading past the zero.
    return -1;
  };
  int o = 0;
  for (const char* p = src; *p != 0; ++p) {
    char c = *p;
    if (c == '+') {
      c = ' ';
    } else if (c == '%' && hex(p[1]) >= 0 && hex(p[2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, the letter A. A '%' without two hex digits after it is copied
      // as it stands.
      c = (char)(hex(p[1]) * 16 + hex(p[2]));
      // Skips the two digits; the loop's own step moves past the '%'.
      p += 2;
    }
    dst[o++] = c;  // never past the source's length, which fits
  }
  dst[o] = 0;
  return 1;
}

// Writes UTF-8, converting each 16-bit unit by itself into one to three bytes. size counts bytes,
// including the closing zero.
int WmeConvertFlashPCode2MBCS(const uint16_t* src, char* dst, int size) {
  if (src == nullptr || dst == nullptr || size <= 0) return 0;
  int o = 0;
  for (const uint16_t* p = src; *p != 0; ++p) {
    const unsigned v = *p;
    char u[3];
    int n;
    if (v < 0x80) {
      u[0] = (char)v;
      n = 1;
    } else if (v < 0x800) {
      // 0xE9 gives 0xC3 from its upper bits and 0xA9 from its lower six.
      u[0] = (char)(0xC0 | (v >> 6));
      u[1] = (char)(0x80 | (v & 0x3F));
      n = 2;
    } else {
      // 0x20AC is split into 4, 6 and 6 bits and gives 0xE2 0x82 0xAC.
      u[0] = (char)(0xE0 | (v >> 12));
      u[1] = (char)(0x80 | ((v >> 6) & 0x3F));
      u[2] = (char)(0x80 | (v & 0x3F));
      n = 3;
    }
    // Using >= keeps a byte for the closing zero: a three-byte character needs a size of 4. When
    // room runs out, dst is emptied, so the caller never sees half a text.
    if (o + n >= size) {
      dst[0] = 0;
      return 0;
    }
    for (int i = 0; i < n; ++i) dst[o++] = u[i];
  }
  dst[o] = 0;
  return 1;
}

// The reverse of WmeConvertFlashPCode2MBCS. Here size counts 16-bit units, and bad input becomes
// replacement characters instead of failing the call.
int WmeConvertFlashMbcs2PCode(const char* src, uint16_t* dst, int size) {
  if (src == nullptr || dst == nullptr || size <= 0) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(src);
  int o = 0;
  while (*p != 0) {
    unsigned v;
    int n;
    if (*p < 0x80) {
      v = *p;
      n = 1;
    } else if ((*p & 0xE0) == 0xC0) {
      // The lead byte tells the length and holds the top bits; the loop below shifts in six more
      // from each following byte.
      v = *p & 0x1Fu;
      n = 2;
    } else if ((*p & 0xF0) == 0xE0) {
      v = *p & 0x0Fu;
      n = 3;
    } else {
      // Covers stray continuation bytes and the lead bytes of four-byte sequences. Such a sequence
      // gives four replacement characters, one for each of its bytes.
      v = 0xFFFD;  // not a sequence of UCS-2 reach
      n = 1;
    }
    int i = 1;
    // The terminating zero is not a continuation byte, so a sequence cut off by the end of the
    // string stops here without reading beyond it.
    for (; i < n && (p[i] & 0xC0) == 0x80; ++i) v = (v << 6) | (p[i] & 0x3Fu);
    if (i < n) v = 0xFFFD;  // a sequence cut short
    // Advances only over the bytes accepted, so the byte that broke a sequence is read again as a
    // new start: 0xC3 0x41 gives 0xFFFD and then 'A'.
    p += i;
    if (o + 1 >= size) {
      dst[0] = 0;
      return 0;
    }
    dst[o++] = (uint16_t)v;
  }
  dst[o] = 0;
  return 1;
}

// ---- Test side ---------------------------------------------------------------------------

StandInWmePlayer StandInWmePlayerOf(int32_t h) {
  std::lock_guard<std::mutex> g(gLock);
  // Searches the table directly instead of through Live, so a destroyed player is still returned,
  // with exists false. An unknown handle gives a default record.
  auto it = gPlayers.find(h);
  return it != gPlayers.end() ? it->second : StandInWmePlayer{};
}

std::vector<int32_t> StandInWmePlayers() {
  std::lock_guard<std::mutex> g(gLock);
  return gOrder;
}

// Returns -1 for a setting never stored, where the engine's getters say 0, so a test can tell "not
// set" from "set to 0". It works for destroyed players too.
int StandInWmeSetting(int32_t h, const std::string& name) {
  std::lock_guard<std::mutex> g(gLock);
  auto it = gSettings[h].find(name);
  return it != gSettings[h].end() ? it->second : -1;
}

namespace {
// Calls cb outside the lock (the window calls back into the engine).
int Fire(WmePlayerCallback cb, WmePlayerEvent& e) { return cb != nullptr ? cb(&e) : 0; }
}  // namespace

int StandInWmeFireEvent(int32_t h, uint16_t type, const std::vector<std::string>& args) {
  WmePlayerCallback cb;
  uint32_t param;
  {
    std::lock_guard<std::mutex> g(gLock);
    StandInWmePlayer* p = Live(h);
    if (p == nullptr) return 0;
    // Callback and param are copied under the lock and used after it is released, so the callback
    // may call back into the engine or even destroy this player.
    cb = p->eventCallback;
    param = p->eventParam;
  }
  // The callback receives char pointers it could write through, so it gets copies and the test's
  // own strings stay as they were.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  // These point into copy, which must not be changed or go away before the callback returns.
  for (std::string& a : copy) argv.push_back(a.data());
  // The closing null is not included in param1: two arguments give param1 = 2 and three array
  // entries.
  argv.push_back(nullptr);
  WmePlayerEvent e = {};
  e.hPlayer = h;
  e.type = type;
  e.param1 = (uint32_t)args.size();
  e.param2 = param;
  e.pParam3 = argv.data();
  return Fire(cb, e);
}

// Here param1 is the test's own value and pParam3 stays null, while param2 again holds the
// registered param.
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
  // Without a registered callback the result is 0, the same as for a dead handle.
  return cb != nullptr ? cb(h, url) : 0;
}

// Sets what the device text getters will return, without a log line or a counted answer.
void StandInWmeSetDeviceText(int32_t h, int maxLength, const std::u16string& text, uint32_t style) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  if (p == nullptr) return;
  p->deviceTextMax = maxLength;
  p->deviceText = text;
  p->deviceTextStyle = style;
}

void StandInWmeSetDeviceTitle(int32_t h, const std::u16string& title) {
  std::lock_guard<std::mutex> g(gLock);
  StandInWmePlayer* p = Live(h);
  if (p != nullptr) p->deviceTitle = title;
}

void StandInWmeSetFrame(int32_t h, const std::vector<uint16_t>& pixels, int w, int hgt) {
  std::lock_guard<std::mutex> g(gLock);
  if (Live(h) == nullptr) return;
  WmeFlashInfo& info = gInfo[h];
  // An unusable size or too few pixels removes the frame, so passing an empty vector is a way to
  // clear it.
  if (w <= 0 || hgt <= 0 || pixels.size() < (size_t)w * (size_t)hgt) {
    gFrames.erase(h);
    // Must go along with the erase above, or the info would point at freed pixels.
    info.pFrame = nullptr;
    info.frameW = info.frameH = 0;
    return;
  }
  std::vector<uint16_t>& frame = gFrames[h];
  // Takes the first w * hgt pixels and ignores the rest: for 2 x 2 out of a vector of 6, the last
  // two are dropped.
  frame.assign(pixels.begin(), pixels.begin() + (ptrdiff_t)w * hgt);
  // Read after assign, which may have moved the storage.
  info.pFrame = frame.data();
  info.frameW = w;
  info.frameH = hgt;
}

WmBitmap* StandInWmeThemeBitmap() {
  std::lock_guard<std::mutex> g(gLock);
  return gThemeBitmap;
}
int StandInWmeOverlayRegistrations() {
  std::lock_guard<std::mutex> g(gLock);
  return gOverlayRegistrations;
}
int StandInWmePersistentCleanings() {
  std::lock_guard<std::mutex> g(gLock);
  return gPersistentCleanings;
}
StandInWmeBgBitmap StandInWmeBgBitmapOf(int32_t h) {
  std::lock_guard<std::mutex> g(gLock);
  auto it = gBgBitmaps.find(h);
  return it != gBgBitmaps.end() ? it->second : StandInWmeBgBitmap{};
}
std::vector<StandInWmeStreamData> StandInWmeStreamDataOf(int32_t h) {
  std::lock_guard<std::mutex> g(gLock);
  auto it = gStreams.find(h);
  return it != gStreams.end() ? it->second : std::vector<StandInWmeStreamData>{};
}
// Counts captures and frames handed out and not yet freed, so a test can check that its code gave
// them all back.
int StandInWmeLiveBitmaps() {
  std::lock_guard<std::mutex> g(gLock);
  return (int)gBitmaps.size();
}

void StandInWmeRefuseNextCreate() {
  std::lock_guard<std::mutex> g(gLock);
  gRefuseNext = true;
}

std::vector<std::string> StandInWmeCalls() {
  std::lock_guard<std::mutex> g(gLock);
  return gCalls;
}

void StandInWmeReset() {
  // Called before the lock is taken, like the other hooks.
  _StandInSetDlgReset();
  std::lock_guard<std::mutex> g(gLock);
  gPlayers.clear();
  gInfo.clear();
  gFrames.clear();
  gSettings.clear();
  gOrder.clear();
  gCalls.clear();
  gNext = kFirstHandle;
  gRefuseNext = false;
  gThemeBitmap = nullptr;
  gOverlayRegistrations = gPersistentCleanings = 0;
  gBgBitmaps.clear();
  gStreams.clear();
  // The map holds bare pointers, so the blocks must be freed before it is cleared. Bitmaps and
  // info pointers a test still holds are invalid from here on.
  for (auto& b : gBitmaps) free(b.first);
  gBitmaps.clear();
}
