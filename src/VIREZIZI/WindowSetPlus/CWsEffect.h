// The effect framework every screen transition shares: the effect kinds,
// the effect objects and their handles (CWsEffectManager, CWsEffect), the
// element list of one effect (CWsEffectElement: captured RGB565 pictures
// with a start point, an end point and a component type), the capture of
// those pictures from a main window's merged surfaces, from a bitmap or
// from the last picture the screen showed, the pause between frames and
// the debug dump of captured pixels.
//
// Everything runs synchronously on the caller's task ("Orvel"): ShowEffect
// returns after the last frame is on the screen. A caller builds an effect
// in this order: create the handle; capture the source and the target
// picture; give the source component 0 and add it; add the target; set
// start and end points; ShowEffect; delete the elements; delete the handle.
//
// Relies on the window core (windows, merged surfaces, last shown screen),
// the graphics core (copies of frame-buffer rectangles), the NV manager
// (dump switch), the file manager (dumps), the system configuration (LCD
// size) and the kernel's CPU-time model (the pause).
#pragma once

#include "WsWidget.h"

// ---- Kinds -------------------------------------------------------------------------------
enum WsEffect : INT8 {
  WINDOW_EFFECT_INVALID = -1,
  WINDOW_EFFECT_V_SLIDE = 0,
  WINDOW_EFFECT_H_SLIDE_UP = 1,
  WINDOW_EFFECT_H_SLIDE_DOWN = 2,
  WINDOW_EFFECT_H_SLIDE_OPEN = 3,
  WINDOW_EFFECT_H_BARWIPE_UP = 4,
  WINDOW_EFFECT_H_BARWIPE_DOWN = 5,
  WINDOW_EFFECT_H_BARNDOOR = 6,
  WINDOW_EFFECT_RANDOMBLOCK = 7,
  WINDOW_EFFECT_FADE = 8,
  WINDOW_EFFECT_ZOOMIN = 9,
  WINDOW_EFFECT_SPREAD = 10,
  WINDOW_EFFECT_R_SLIDING = 11,
  WINDOW_EFFECT_L_SLIDING = 12,
  WINDOW_EFFECT_H_SLICE = 13,
  WINDOW_EFFECT_H_PAGES = 14,
  WINDOW_EFFECT_FADE_IN = 15,
  WINDOW_EFFECT_V_SLIDE_LINKED = 16,
  WINDOW_EFFECT_V_TRANSFORM = 17,
  WINDOW_EFFECT_H_WHITE_SILIDE_LINKED = 18,
  WINDOW_EFFECT_R_SLIDE_3D = 19,
  WINDOW_EFFECT_L_SLIDE_3D = 20,
  WINDOW_EFFECT_R_FLIP_3D = 21,
  WINDOW_EFFECT_L_FLIP_3D = 22,
  WINDOW_EFFECT_U_FLIP_3D = 23,
  WINDOW_EFFECT_D_FLIP_3D = 24,
  WINDOW_EFFECT_ZOOMOUT_3D = 25,
  WINDOW_EFFECT_TML_01 = 26,
  WINDOW_EFFECT_FROM_MAIN_MENU = 27,
  WINDOW_EFFECT_TO_MAIN_MENU = 28,
  WINDOW_EFFECT_FROM_APP_MENU = 29,
  WINDOW_EFFECT_TO_APP_MENU = 30,
  WINDOW_EFFECT_UNLOCK = 31,
  WINDOW_EFFECT_MENUBOX = 32,
  WINDOW_EFFECT_POP_UP = 33,
  WINDOW_EFFECT_ROTATE = 34,
  WINDOW_EFFECT_END_KEY = 35,
  WINDOW_EFFECT_3_ELEMENT_KEYPAD_UP = 36,
  WINDOW_EFFECT_3_ELEMENT_KEYPAD_DOWN = 37,
  WINDOW_EFFECT_2_ELEMENT_KEYPAD_UP = 38,
  WINDOW_EFFECT_2_ELEMENT_KEYPAD_DOWN = 39,
  WINDOW_EFFECT_MAX = 40,
};

enum WsEffectStatus : UINT8 {
  EFFECT_STATUS_NA = 0,
  EFFECT_STATUS_START = 1,
  EFFECT_STATUS_CLOSE = 2,
  EFFECT_START_LEFT_UP = 3,
  EFFECT_START_LEFT_MIDDLE_UP = 4,
  EFFECT_START_RIGHT_UP = 5,
  EFFECT_START_RIGHT_MIDDLE_UP = 6,
  EFFECT_START_CENTER_UP = 7,
  EFFECT_START_CENTER_MIDDLE_UP = 8,
  EFFECT_START_CENTER_MIDDLE_DOWN = 9,
  EFFECT_START_CENTER_DOWN = 10,
  EFFECT_START_LEFT_DOWN = 11,
  EFFECT_START_LEFT_MIDDLE_DOWN = 12,
  EFFECT_START_RIGHT_DOWN = 13,
  EFFECT_START_RIGHT_MIDDLE_DOWN = 14,
};

// Component 0 marks the source picture of an effect.
enum WsEffectElementType : INT8 {
  ELEMENT_COMPONENT_INVALD = -1,
  ELEMENT_COMPONENT_0 = 0,
  ELEMENT_COMPONENT_1 = 1,
  ELEMENT_COMPONENT_2 = 2,
  ELEMENT_COMPONENT_3 = 3,
  ELEMENT_COMPONENT_4 = 4,
  ELEMENT_COMPONENT_5 = 5,
  ELEMENT_COMPONENT_6 = 6,
  ELEMENT_COMPONENT_7 = 7,
  ELEMENT_COMPONENT_8 = 8,
  ELEMENT_COMPONENT_9 = 9,
  ELEMENT_COMPONENT_10 = 10,
  ELEMENT_COMPONENT_MAX = 11,
};

typedef int HEffect;

// ---- Tunables ----------------------------------------------------------------------------
constexpr HEffect WS_EFFECT_HANDLE_MAX = 99;    // handles 1..99, then wrap
constexpr int WS_EFFECT_ELEMENT_MAX = 16;       // elements one effect's list holds
constexpr int WS_EFFECT_DEFAULT_FRAMES = 6;     // frames of every effect
constexpr int WS_EFFECT_FRAME_DELAY = 12;       // pause units effects wait between frames
constexpr UINT32 WS_EFFECT_DELAY_LOOPS = 5000;  // busy-loop turns of one pause unit
// Busy-loop turns the target runs in one millisecond: the pause burns
// (units x 5000) / this many milliseconds of CPU time.
constexpr UINT32 WS_EFFECT_LOOPS_PER_MS = 50000;
constexpr COLOR WS_EFFECT_CHROMA_KEY = 0xF83F;  // key colour of captured pictures
constexpr int WS_EFFECT_ERROR_ELEMENT = 16;     // m_EffectError after a failed element check
// Dumps of captured pictures are a developer's tool: they are written only
// while NV item 261 holds exactly this value (a zeroed or defaulted NV never
// does), at most WS_EFFECT_DUMP_MAX_FILES per start, into the debug folder,
// which is not exported over USB.
constexpr INT32 WS_EFFECT_DUMP_NV_VALUE = 0x5EFF;
constexpr int WS_EFFECT_DUMP_MAX_FILES = 16;
constexpr const char* WS_EFFECT_DUMP_FOLDER = "/Debug/";
constexpr const char* WS_EFFECT_DUMP_DIR = "/Debug";
constexpr int WS_EFFECT_DUMP_PATH_MAX = 256;

// ---- One captured picture ------------------------------------------------------------------
struct _WsEffectElement {
  int elementIndex;   // serial number of the capture within its list, from 0
  WmBitmap* pBitmap;  // owned, with its pixels: 16 bits, chroma key 0xF83F, uncompressed
  WmPoint startPoint;
  WmPoint endPoint;
  WsEffectElementType ElementType;
};
typedef _WsEffectElement WsEffectElement;

// ---- Element list of one effect -------------------------------------------------------------
class CWsEffectElement {
 public:
  MEM_DECLARE_OPERATORS()
  CWsEffectElement();
  virtual ~CWsEffectElement();

  // Captures absRect (screen coordinates) from the merged picture of the
  // main window that holds hWin; null on failure.
  WsEffectElement* CreateEffectElement(HWIN hWin, const WmRect& absRect);
  // Captures absRect from pBitmap (16 bits, uncompressed), or from the last
  // picture the screen showed when pBitmap is null; null on failure.
  WsEffectElement* CreateEffectElementEx(const WmBitmap* pBitmap, const WmRect& absRect);
  // FALSE for null or a full list.
  BOOL AddEffectElement(const WsEffectElement* pElement);
  BOOL RemoveEffectElement(const WsEffectElement* pElement);
  // Takes the element out of the list when it is there and frees it; frees
  // the capture buffers too.
  void DeleteEffectElement(const WsEffectElement* pElement);
  BOOL SetEffectElementStartPosition(int elementIndex, const WmPoint& point);
  BOOL SetEffectElementEndPosition(int elementIndex, const WmPoint& point);
  BOOL SetEffectElementType(WsEffectElement* pElement, WsEffectElementType type);
  WsEffectElementType GetEffectElementType(const WsEffectElement* pElement);
  // The first listed element with that index, else the last listed one,
  // null for an empty list.
  WsEffectElement* GetEffectElement(int elementIndex);
  int GetEffectElementStartIndex() const { return m_EffectElementStartIndex; }
  int GetEffectElementLastIndex() const { return m_EffectElemenIndex - 1; }
  int GetEffectElementCount() const { return m_nElements; }

 private:
  int m_EffectElemenIndex;
  int m_EffectElementStartIndex;
  int m_nElements;
  WsEffectElement* m_EffectElements[WS_EFFECT_ELEMENT_MAX];
};

// ---- Effect object ---------------------------------------------------------------------------
class CWsEffect {
 public:
  MEM_DECLARE_OPERATORS()
  CWsEffect();
  virtual ~CWsEffect();
  // Plays the effect; the base draws nothing and answers TRUE.
  virtual BOOL ShowEffect();

  CWsEffectElement* GetEffectElementInstance();
  BOOL SetEffectFrameCount(int count);
  int GetEffectFrameCount();
  void SetEffectError(int error);
  int GetEffectError();
  WsEffect GetEffectType() const { return m_EffectType; }
  // TRUE for a kind in -1..40, else a log line and FALSE.
  BOOL SetEffectType(WsEffect type);
  BOOL SetEffectElementNumber(WsEffect type);
  UINT32 GetEffectElementNumber();

 protected:
  int m_EffectError;
  int m_EffectFrameCount;
  WsEffect m_EffectType;
  UINT32 m_EffectElementNumber;
  CWsEffectElement* m_effectElementInstance;
};

// ---- Handles ---------------------------------------------------------------------------------
// One instance, made on first use and never destroyed; it holds no memory
// of its own (the table is a fixed array of the 99 handles).
class CWsEffectManager {
 public:
  static CWsEffectManager* GetInstance();

  // A handle for a new effect of the kind (its object, or none for kinds
  // without a class); -1 when every handle is in use.
  HEffect CreateEffectHandle(WsEffect type);
  // The next handle not in use after the last one, wrapping from 99 to 1;
  // -1 when all 99 are in use.
  HEffect GetNewEffectHandle();
  // Enters the pair; a handle already in the table keeps its object.
  BOOL RegisterEffectInstance(HEffect hEffect, CWsEffect* pEffect);
  CWsEffect* GetEffectInstance(HEffect hEffect);
  // Removes the handle and deletes its object.
  BOOL UnRegisterEffectInstance(HEffect hEffect, CWsEffect* pEffect);
  // FALSE (and the handle stays) when it holds no object.
  BOOL DeleteEffectHandle(HEffect hEffect);
  BOOL IsEffectHandleUsed(HEffect hEffect) const;

  HEffect GetLastCreatedEffectHandle() const { return m_hEffect; }
  void SetLastCreatedEffectHandle(HEffect h) { m_hEffect = h; }
  int GetTotalHandleCount() const { return m_handleCnt; }
  void SetTotalHandleCount(int n) { m_handleCnt = n; }

 private:
  CWsEffectManager() = default;
  HEffect m_hEffect = 0;
  int m_handleCnt = 0;
  // Index = handle; slot 0 unused.
  BOOL m_bUsed[WS_EFFECT_HANDLE_MAX + 1] = {};
  CWsEffect* m_EffectHandleTbl[WS_EFFECT_HANDLE_MAX + 1] = {};
};

// ---- Pause and dumps -------------------------------------------------------------------------
// The pause between frames: delay x 5,000 busy-loop turns; returns delay.
int CWmLibDelayEffectsAnimation(int delay);
int __WsSetDelayEffectAnimation(int delay);
// TRUE while NV item 261 asks for effect dumps (WS_EFFECT_DUMP_NV_VALUE).
BOOL CWsLibIsEffectDumpEnabled();
// Writes fW x fH 16-bit pixels to "/Debug/<fileindex><fileName>.raw"
// (resp. "/Debug/<fileName>.raw"); FALSE for bad arguments, a failed write
// or once the dump cap is reached.
BOOL CWmLibDispWriteBufferToFile(void* pBuffer, long fW, long fH, const char* fileName,
                                 int fileindex);
BOOL __DispWriteBufferToFile(void* pBuffer, long fW, long fH, const char* fileName);
// Dumps written since start.
int CWsLibGetEffectDumpCount();

// The capture buffers (allocated on first need, freed by
// DeleteEffectElement): the last picture the screen showed, LCD-sized.
extern COLOR* gpCurrentFrameBuffer;
extern UINT32 gCurrentFrameBufferSize;
