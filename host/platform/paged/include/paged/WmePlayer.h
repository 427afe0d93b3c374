// Host layer of the demand-paged media engine's vector-animation players
// (Flash and SVG) as the vector-animation window calls them: a recording
// stand-in. A player is a record (content kind, path, creation flags,
// graphics context and rectangle, play state, overlay registration, the
// registered callbacks with their parameters, every setting given) and
// every call appends one line to a log ("WmeSetFlashGC 1001 7", ...); no
// content is decoded or drawn. Handles start at 1001 so that they never
// meet the power-on animation's players (paged/PagedServices.h), whose
// WmePlayFlashByShowFlag and WmeDestroyFlash serve both.
//
// Tests drive the content's side through the StandInWme* functions: fire a
// content event, an engine notification or an HTTP request of a player at
// the callbacks the window registered, refuse the next creation, and read
// a player's record and the call log.
//
// The engine-wide calls (overlay registration, theme background, content
// data kept between runs) and the pictures the players hand out (16-bit
// bitmap records of the graphics core, freed through the engine) are
// recorded the same way.
//
// Plain C++ types, so system code and tests include it alike (bitmaps are
// named by their record's tag only). Relies on the standard library; the
// stand-in also on the graphics core's bitmap record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paged/PagedServices.h"

struct tagWMBITMAP;  // graphics/WmGrpCore.h

// What the engine passes to the window's notify and event callbacks.
struct WmePlayerEvent {
  int32_t hPlayer;
  uint16_t type;
  int32_t dispatch;
  int32_t retVal;
  uint32_t param1;  // argument count
  uint32_t param2;  // the parameter given at registration (the window handle)
  char** pParam3;   // argument strings (8-bit)
  void* pParam4;
  uint32_t param5;
  void* pParam6;
  void* pData;
  int32_t dataCount;
  void* pResult;
};
typedef int (*WmePlayerCallback)(WmePlayerEvent* pEvent);
typedef int (*WmeHttpRequestCallback)(int32_t hPlayer, const char* url);

// The player record the window reads (the named fields only).
struct WmeFlashInfo {
  uint32_t httpRequestParam;
  int32_t bEnableThemeBg;
  int32_t hFlash;
  int32_t hBgFlash;
  int32_t hFgFlash;
  int32_t hFirstUserGC;
  int32_t bPrePause;
  int32_t bTouchPressed;
  int16_t ptTouchX, ptTouchY;
  int32_t hUserGC;
  // The background picture under a foreground player (bgBmpInfo): its
  // place, its kind (1 heap memory, else a bitmap, 255 none) and data.
  int32_t bgBmpX, bgBmpY;
  int32_t bgBmpKind;
  void* pBgBmp;
  // The frame the player drew last: frameW x frameH RGB565 pixels, frameW
  // a row, the player's top-left at its rectangle's; null (and 0 x 0)
  // before its first frame. The engine owns it; it stays valid until the
  // player draws again or is destroyed. Screen transitions lay it under a
  // window whose picture lets the player show through.
  const uint16_t* pFrame;
  int32_t frameW, frameH;
};

// Engine notifications (the notify callback's event type).
constexpr uint16_t WME_FLASH_NOTIFY_GET_DEVICE_TEXT = 0x500;
constexpr uint16_t WME_FLASH_NOTIFY_ERROR_HIGH = 0x508;
constexpr uint16_t WME_FLASH_NOTIFY_ERROR_MEDIUM = 0x509;
constexpr uint16_t WME_FLASH_NOTIFY_ERROR_LOW = 0x50A;

// ---- Players ------------------------------------------------------------------------
// A player drawing into hGC at (x, y, w, h) of it; -1 when the path is
// empty or a creation was refused (StandInWmeRefuseNextCreate).
int32_t WmeCreateFlash(int32_t hGC, int x, int y, int w, int h, uint32_t flags, const char* path,
                       void* renderCallback);
int32_t WmeCreateSVG(int32_t hGC, int x, int y, int w, int h, uint32_t flags, const char* path,
                     void* renderCallback);
// Non-zero when the player existed.
int WmeDestroySVG(int32_t h);

int WmeSetFlashNotifyCallback(int32_t h, WmePlayerCallback cb, uint32_t param);
int WmeSetSvgNotifyCallback(int32_t h, WmePlayerCallback cb, uint32_t param);
int WmeSetFlashEventCallback(int32_t h, WmePlayerCallback cb, uint32_t param);
int WmeSetFlashHttpRequestCallback(int32_t h, WmeHttpRequestCallback cb, uint32_t param);

int WmeSetFlashGC(int32_t h, int32_t hGC);
int WmeSetSvgGC(int32_t h, int32_t hGC);
int WmeSetFlashRect(int32_t h, int x, int y, int w, int hgt);
int WmeSetSvgRect(int32_t h, int x, int y, int w, int hgt);

// WmePlayFlashByShowFlag (paged/PagedServices.h) plays a Flash player too.
int WmePlaySVG(int32_t h, int bShow);
int WmeResumeSVG(int32_t h, int bShow);
int WmePauseFlash(int32_t h, int flag);
int WmePauseSVG(int32_t h, int flag);
int WmeStopFlash(int32_t h);
int WmeStopSVG(int32_t h);
int WmeDrawFlash(int32_t h);
int WmeDrawSVG(int32_t h);
int WmeShowFlash(int32_t h);
int WmeShowSVG(int32_t h);
int WmeRegisterOverlayByPlayer(int32_t h, int kind);
int WmeUnregisterOverlay(int32_t h, int kind);

// A window event (keys and touches, the 40-byte record) for the content.
int WmeSendFlashKeyEvent(int32_t h, const void* pEvent, uint32_t size);
int WmeSendSvgKeyEvent(int32_t h, const void* pEvent, uint32_t size);
// Runs the content's handler of the event name with UCS-2 arguments.
int WmeSendFlashEventEx(int32_t h, const char* name, int argc, const uint16_t* const* argv,
                        int bShow);
// 0 while the main window is invisible during a synchronous event, 1
// afterwards.
int WmeSetOverlayStartFlag(int32_t h, int unused, int flag);
// The player goes on with another file.
int WmeChangeFlashFile(int32_t h, const char* path);
// The answer to the content's last request.
int WmeReturnFlashString(int32_t h, const uint16_t* text);

// The answer to the content's last request, already escaped.
int WmeReturnFlashEncodedString(int32_t h, const uint16_t* text);
// One key for the content, as a character.
int WmeSendFlashKeyEventByString(int32_t h, char c);
// The content's text field: preset; its limit in characters (<= 0: no
// input); its text (at most size - 1 characters and the terminator) and
// style flags; the stroke colour of its text.
int WmeInitFlashDeviceText(int32_t h, const uint16_t* text);
int WmeGetFlashDeviceTextMaxLength(int32_t h);
int WmeGetFlashDeviceText(int32_t h, uint16_t* buf, int size, uint32_t* pStyle);
int WmeSetFlashDeviceTextStrokeColor(int32_t h, uint32_t color);
// The user's answer to the content's request for text: the field takes
// the text; or the request is cancelled and the field keeps its text. The
// title the content gives its request: its length in characters (0 for
// none) and its text (at most size - 1 characters and the terminator).
int WmeSetFlashDeviceText(int32_t h, const uint16_t* text);
int WmeCancelFlashDeviceText(int32_t h);
int WmeGetFlashDeviceTitleTextLength(int32_t h);
int WmeGetFlashDeviceTitleText(int32_t h, uint16_t* buf, int size);
// The clipping rectangle of the player's drawing.
int WmeSetFlashClipRect(int32_t h, int x, int y, int w, int hgt);
int WmeGetFlashClipRect(int32_t h, int* pX, int* pY, int* pW, int* pH);
int WmeSetSvgClipRect(int32_t h, int x, int y, int w, int hgt);
int WmeGetSvgClipRect(int32_t h, int* pX, int* pY, int* pW, int* pH);

WmeFlashInfo* WmeGetFlashInfo(int32_t h);
WmeFlashInfo* WmeGetSvgInfo(int32_t h);
// 1 when the timing of callbacks is wanted (never here).
int WmeGetFlashPerfTestStatus();

// Settings: each stores its value for the player (non-zero when the player
// exists); the getters read it back (0 when never set).
// clang-format off
#define WME_STAND_IN_SETTINGS(X) \
  X(FlashQuality)                \
  X(SvgQuality)                  \
  X(FlashRepeatMode)             \
  X(SvgRepeatMode)               \
  X(FlashFullUpdate)             \
  X(FlashSoundPriority)          \
  X(FlashInterrupt)              \
  X(FlashBgColor)                \
  X(FlashTransparentLevel)       \
  X(FlashSlowAnimation)          \
  X(FlashShowState)              \
  X(SvgShowState)                \
  X(FlashVolumeLevel)            \
  X(FlashImgDrawState)           \
  X(FlashProtoAccount)           \
  X(FlashVideoWinHandle)         \
  X(FlashSoundPath)
// clang-format on
#define WME_STAND_IN_SETTER_(name)    \
  int WmeSet##name(int32_t h, int v); \
  int WmeGet##name(int32_t h, int* pV);
WME_STAND_IN_SETTINGS(WME_STAND_IN_SETTER_)
#undef WME_STAND_IN_SETTER_
int WmeEnableFlashSound(int32_t h, int b);
int WmeIsFlashSoundEnabled(int32_t h);
int WmeEnableSvgSound(int32_t h, int b);
int WmeIsSvgSoundEnabled(int32_t h);
int WmeMuteFlashSound(int32_t h, int b);
int WmePassFlashFrame(int32_t h, int n);
int WmeGetFlashPlayState(int32_t h, int* pState);
int WmeGetSvgPlayState(int32_t h, int* pState);
int WmeGetFlashDimension(int32_t h, int* pW, int* pH);
int WmeGetSvgDimension(int32_t h, int* pW, int* pH);
int WmeGetFlashFrameCount(int32_t h, int* pCount);

// ---- Background, data, pictures and texts ------------------------------------------
// The picture under the player's content at (x, y) of its rectangle (the
// engine keeps the pointer; the caller keeps the bitmap alive).
int WmeSetFlashBgBitmap(int32_t h, int x, int y, tagWMBITMAP* pBitmap);
// The theme background of every Flash player (null: none); non-zero.
int WmeSetAllFlashBgThemeBitmap(tagWMBITMAP* pBitmap);
// Forgets what contents kept between runs (their shared objects); non-zero.
int WmeCleanFlashPersistentData();
// Composes the overlay surface of the players on the screen; non-zero.
int WmeRegisterOverlay();
// Data for one of the content's streams (dataType 0 a BMP file image, 1 a
// WmBitmap); the engine copies `size` bytes. Non-zero when the player
// exists and data is given.
int WmeReturnFlashStreamData(int32_t h, uint16_t streamID, int dataType, const void* pData,
                             uint32_t size);
// Pictures of the player's last frame (16-bit bitmaps of the engine): the
// (x, y, w, h) part of it (what lies outside the frame is black; null for
// an empty rectangle or no frame), the frame of an index (null past the
// content's frames or before the first frame), and that frame turned by
// theta degrees about (cx, cy) (the parts that turn in from outside are
// black). Freed with WmeFreeCapturedFlashBitmap / WmeFreeFlashFrame.
tagWMBITMAP* WmeCaptureFlashBitmap(int32_t h, int x, int y, int w, int hgt);
tagWMBITMAP* WmeGetFlashFrame(int32_t h, int frameIndex);
tagWMBITMAP* WmeGetSvgFrame(int32_t h, int frameIndex);
tagWMBITMAP* WmeGetFlashRotatedFrame(int32_t h, int frameIndex, float theta, float cx, float cy);
// 0 for a bitmap the engine did not make (or made and freed already).
int WmeFreeCapturedFlashBitmap(tagWMBITMAP* pBitmap);
int WmeFreeFlashFrame(tagWMBITMAP* pBitmap);
// Text conversions (source, destination, size of the destination in its
// characters with the terminator); non-zero when the whole text fitted.
// A URL-coded 8-bit text decoded ("%xx" a byte, "+" a space), refused when
// the destination is shorter than the coded source and its terminator (the
// engine sizes the decoding by its source); UCS-2 to the contents'
// multibyte code (UTF-8) and back.
int WmeConvertFlashUrlString(const char* src, char* dst, int size);
int WmeConvertFlashPCode2MBCS(const uint16_t* src, char* dst, int size);
int WmeConvertFlashMbcs2PCode(const char* src, uint16_t* dst, int size);

// What a window sends the engine for an event to run later (an EV_NOTIFY,
// nType WME_FLASH_NOTIFY_SEND_EVENT_ASYNC, pParam3 this record): one block
// of the platform heap holding the copies of the name and the arguments;
// the receiver frees it with MemFree.
constexpr uint16_t WME_FLASH_NOTIFY_SEND_EVENT_ASYNC = 0x516;
struct WmeFlashAsyncEventData {
  int32_t hPlayer;
  char* pszEvent;
  uint16_t argc;
  uint16_t** argv;
  int32_t bShow;
  int32_t bVisibleState;  // the main window was visible
  int32_t bDrawState;     // the window had been drawn
};

// ---- Test side ----------------------------------------------------------------------------
enum StandInWmeKind { STAND_IN_WME_FLASH = 1, STAND_IN_WME_SVG = 2 };
// Play states as WmeGet*PlayState answers them.
enum StandInWmePlayState {
  STAND_IN_WME_PLAY = 0,
  STAND_IN_WME_STOP = 1,
  STAND_IN_WME_PAUSE = 2,
};

struct StandInWmeSentEvent {
  std::string name;
  std::vector<std::u16string> args;
  int bShow;
};

struct StandInWmePlayer {
  bool exists = false;
  int kind = 0;
  std::string path;
  uint32_t flags = 0;
  int32_t hGC = -1;
  int x = 0, y = 0, w = 0, h = 0;
  int state = STAND_IN_WME_STOP;
  int plays = 0;  // play and resume calls
  bool overlayRegistered = false;
  WmePlayerCallback notifyCallback = nullptr;
  uint32_t notifyParam = 0;
  WmePlayerCallback eventCallback = nullptr;
  uint32_t eventParam = 0;
  WmeHttpRequestCallback httpCallback = nullptr;
  std::vector<std::vector<uint8_t>> keyEvents;  // raw window events, in order
  std::vector<StandInWmeSentEvent> sentEvents;
  std::vector<std::u16string> returnedStrings;
  std::vector<std::u16string> encodedStrings;
  std::string keyChars;
  // The content's text field (StandInWmeSetDeviceText sets the content's side).
  std::u16string deviceText;
  int deviceTextMax = 0;
  uint32_t deviceTextStyle = 0;
  std::u16string deviceTitle;
  int deviceTextAnswers = 0;  // WmeSetFlashDeviceText calls
  int deviceTextCancels = 0;  // WmeCancelFlashDeviceText calls
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

// The record of a player (exists == false for an unknown handle; a
// destroyed player keeps its record with exists == false).
StandInWmePlayer StandInWmePlayerOf(int32_t h);
// The players made since the last reset, in order.
std::vector<int32_t> StandInWmePlayers();
// A setting's value (WME_STAND_IN_SETTINGS name), -1 when never set.
int StandInWmeSetting(int32_t h, const std::string& name);
// Calls the player's event callback with a content event of `type` and
// 8-bit arguments; the callback's answer (0 without a callback).
int StandInWmeFireEvent(int32_t h, uint16_t type, const std::vector<std::string>& args);
// Calls the player's notify callback with an engine notification.
int StandInWmeFireNotify(int32_t h, uint16_t type, uint32_t param1);
// Calls the player's HTTP request callback with a URL.
int StandInWmeFireHttpRequest(int32_t h, const char* url);
// The content's text field: its limit, text and style flags.
void StandInWmeSetDeviceText(int32_t h, int maxLength, const std::u16string& text, uint32_t style);
// The title of the content's request for text (empty: none).
void StandInWmeSetDeviceTitle(int32_t h, const std::u16string& title);
// The content draws a frame: w x h RGB565 pixels (copied) become the
// player's last frame in its information record (pFrame, frameW, frameH);
// an empty frame (w or h 0, or fewer pixels than w x h) clears it. Nothing
// for an unknown or destroyed player.
void StandInWmeSetFrame(int32_t h, const std::vector<uint16_t>& pixels, int w, int hgt);
// The engine-wide state: the theme background, overlay registrations and
// persistent-data cleanings so far; the players' background pictures and
// stream data; the engine's bitmaps not freed yet.
tagWMBITMAP* StandInWmeThemeBitmap();
int StandInWmeOverlayRegistrations();
int StandInWmePersistentCleanings();
struct StandInWmeBgBitmap {
  int x = 0, y = 0;
  tagWMBITMAP* pBitmap = nullptr;
};
StandInWmeBgBitmap StandInWmeBgBitmapOf(int32_t h);
struct StandInWmeStreamData {
  uint16_t streamID;
  int dataType;
  std::vector<uint8_t> data;
};
std::vector<StandInWmeStreamData> StandInWmeStreamDataOf(int32_t h);
int StandInWmeLiveBitmaps();
// The next WmeCreateFlash / WmeCreateSVG answers -1.
void StandInWmeRefuseNextCreate();
std::vector<std::string> StandInWmeCalls();
void StandInWmeReset();

// Internal: the power-on animation's calls that serve these players too.
bool StandInWmeOnPlayFlash(int32_t h, int bShow);
bool StandInWmeOnDestroyFlash(int32_t h);
