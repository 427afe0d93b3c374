// The screen-transition dispatcher of the widget library: a window is
// shown with an effect kind and a status; the picture the screen showed
// before ("previous") and the picture the window makes ("next") are taken
// into RGB565 frame buffers, the effect routine of the kind plays from one
// to the other over the window's rectangle on a screen context, and the
// window is then shown as usual. Touch screens take the touch path, which
// also knows the scripted effect sets chosen by NV item 1147; key-only
// screens the key path. The frame buffers kept between calls, the effect
// sets, the search for a vector-animation window whose frame shows through
// the window, and the key path's dispatcher from kind to screen routine.
//
// Everything runs on the caller's task ("Orvel") and returns after the last
// frame. Buffers are blocks of the traced heap, null when not held.
//
// Relies on the graphics core (contexts, overlay drawing, copies), the
// window core (windows, merged surfaces, show), the window core's merged
// and last shown screen pictures (wmpaged), the media engine's player
// record (vector-animation frames), the NV manager and the screen routines
// (WsScreenEffects.h).
#pragma once

#include "CWsEffect.h"
#include "graphics/WmGrpCore.h"

// ---- Frame buffers ----------------------------------------------------------------------
extern COLOR* gpPrevFrameBuffer;    // previous picture, whole screen
extern COLOR* gpNextFrameBuffer;    // next picture (screen or window rectangle)
extern COLOR* gpNextFrameBufferEx;  // next picture merged with an overlay or a vector animation
extern UINT32 gEffectBufferSize;    // bytes of a screen buffer, fixed at first use

// ---- State of the dispatcher --------------------------------------------------------------
// Bytes of each script name of an effect set (with its terminator).
constexpr int WS_EFFECT_SET_NAME_SIZE = 30;
// The NV effect-set types: 0 and 1 are the plain sets, 2 and 3 name scripts.
constexpr int WS_EFFECT_SET_PLAIN_0 = 0;
constexpr int WS_EFFECT_SET_PLAIN_1 = 1;
constexpr int WS_EFFECT_SET_SCRIPT_1 = 2;
constexpr int WS_EFFECT_SET_SCRIPT_2 = 3;

// The script names of the current effect set, empty when none.
struct _WsEffectSetName {
  char idleMainMenu[WS_EFFECT_SET_NAME_SIZE];
  char MainMenuidle[WS_EFFECT_SET_NAME_SIZE];
  char fromMainMenu[WS_EFFECT_SET_NAME_SIZE];
  char toMainMenu[WS_EFFECT_SET_NAME_SIZE];
  char fromAppMenu[WS_EFFECT_SET_NAME_SIZE];
  char toAppMenu[WS_EFFECT_SET_NAME_SIZE];
  char unlock[WS_EFFECT_SET_NAME_SIZE];
  char menuBox[WS_EFFECT_SET_NAME_SIZE];
  char popUp[WS_EFFECT_SET_NAME_SIZE];
  char rotate[WS_EFFECT_SET_NAME_SIZE];
  char endKey[WS_EFFECT_SET_NAME_SIZE];
};
typedef _WsEffectSetName WsEffectSetName;

extern BOOL gbWindowEffectDisable;  // skip the effect of the next call once
extern int gEffectSetType;          // effect-set type last taken from NV, -1 before
extern BOOL gbChangeEffectType;     // the type changed: the names are to be reloaded
extern int giFrameBufferW;          // the window's screen rectangle during a key-path call
extern int giFrameBufferH;
extern HWIN ghFlash;                        // vector-animation window found, -1 none
extern BOOL bGetFlash;                      // it was found as a child
extern WmScreenMetrics gPrevScreenMatrics;  // recorded screen size
extern WmScreenMetrics gScreenMatrics;      // current screen size
extern WsEffectSetName gEffectSetName;

// ---- Showing a window with an effect ------------------------------------------------------
// The touch path on a touch screen, else the key path; TRUE.
BOOL CWsLibShowEffectWindow(HWIN hWin, WsEffect effect, WsEffectStatus status);
// The touch path: the effect set of NV item 1147 decides; the routine's
// result when one ran, TRUE when the effect was skipped, FALSE when a
// picture or the context could not be had. The window is shown in the end
// on every path (an invalid handle is a REQUIRE failure and FALSE).
BOOL CWsLibShowEffectWindowEx(HWIN hWin, WsEffect effect, WsEffectStatus status, void* pOverlayImg);
// The key path: TRUE once the effect ran; FALSE (the window still shown)
// when skipped once or when a picture or the context could not be had, and
// FALSE without showing it for an invisible window. pOverlayImg, when
// given, is a screen of RGB565 pixels laid under the next picture, which
// lets it through where it holds the key colour 0xF83F.
BOOL CWsLibShowEffectWindowNormalEx(HWIN hWin, WsEffect effect, WsEffectStatus status,
                                    void* pOverlayImg);
// The next call shows its window without effect; the second call undoes
// the first. Both TRUE.
BOOL CWsLibDisableEffectWindowOnce();
BOOL CWsLibEnableEffectWindow();
// Nothing to set up; TRUE.
BOOL CWsLibSetScreenEffect();
BOOL CWsLibSetScreenEffectEx(HWIN hWin);
BOOL CWsLibSetScreenEffectEx2(HWIN hWin);

// ---- Buffers -----------------------------------------------------------------------------
// Free one buffer each and null it.
void CWsLibClearPrevBufferForEffect();
void CWsLibClearNextBufferForEffect();
void CWsLibClearNextBufferExForEffect();
// Frees the previous picture; TRUE.
BOOL CWsLibRemoveScreenEffect();
// Frees every buffer still held (the library's stop).
void CWsLibFreeEffectBuffers();
// Records the window's screen size, fixes the buffer size when not fixed
// yet and allocates the previous picture (zeroed) when absent; FALSE when
// it cannot be had or the fixed size is too small for this screen.
BOOL CWsLibInitPrevBufferForEffect(HWIN hWin);
// Allocates the merged buffer (zeroed) when absent; FALSE when it cannot.
BOOL CWsLibInitNextBufferForEffect();
COLOR* CWsLibGetPrevBufferForEffect();
void CWsLibSetPrevBufferScreenMatrics(const WmScreenMetrics& metrics);

// ---- Captures -------------------------------------------------------------------------------
// Each describes its buffer in *pBitmap (16 bits, key colour 0xF83F on, no
// compression) or zeroes the record and answers FALSE.
// The previous picture: what the screen last showed.
BOOL CWsLibGetPrevMainBufferForEffect(HWIN hWin, const WmScreenMetrics& metrics,
                                      VEZU::CWmWindow* pWindow, WmBitmap* pBitmap);
// The next picture: the rectangle (screen coordinates) of the window's
// main frame buffer, rect-sized.
BOOL CWsLibGeNextPartialBufferForEffect(const WmScreenMetrics& metrics, VEZU::CWmWindow* pWindow,
                                        const WmRect& rect, WmBitmap* pBitmap);
// The next picture: the merged surfaces of the window's main window.
BOOL CWsLibGetNextMainBufferForEffect(HWIN hWin, const WmScreenMetrics& metrics,
                                      VEZU::CWmWindow* pWindow, void* pOverlayImg,
                                      WmBitmap* pBitmap);
// Every pixel of frameBuffer that is not the key colour 0xF83F is copied
// into image at the same place (w x h pixels each); TRUE.
BOOL CWmLibMergeImageAndFrameBuffer(COLOR* image, const COLOR* frameBuffer, int w, int h);
// Searches the window and its creation-order descendants for a
// vector-animation window (ghFlash, bGetFlash); TRUE, FALSE for an invalid
// handle (a REQUIRE failure).
BOOL CWmLibGetFlashHandleRecursive(HWIN hWin);

// ---- Effect sets ----------------------------------------------------------------------------
// A type other than the one held is stored and the names marked for
// reloading (TRUE); the same type is answered as it is.
int CWsLibSetNvEffectType(int type);
// Reloads the names once after a change (types 2 and 3 name scripts; other
// types leave the names as they are); the type held.
int CWsLibGetNvEffectSet(WsEffectSetName* pNames);

// ---- Key path dispatcher -------------------------------------------------------------------
// Runs the screen routine of the kind (WsScreenEffects.h) on hGC from prev
// to next over prcRect; bStart is the opening status of the slides, status
// the raw status (the spread's start corner), pFrameBuf the window's frame
// buffer for the whole-screen kinds. Kinds 19 and above run nothing and
// give 0.
BOOL CWmLibSpecialEffects(INT8 effect, int hGC, WmBitmap* prev, WmBitmap* next, WmRect* prcRect,
                          int bStart, int status, void* pFrameBuf);
