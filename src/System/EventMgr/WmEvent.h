// The event record of the event manager and the event-type numbers.
//
// Every event queue of the platform carries a WmEvent by value. On the
// target the record is 40 bytes; on this LP64 host the views that hold
// pointers or unsigned longs grow, so the record has exactly the size of one
// OS message (OS_MSG_SIZE of the OS layer) and events still travel through
// the OS message queues unchanged. Each view is its own struct that begins
// with the common header (type, id, destination) and is checked at compile
// time to fit the record. Relies on SysTypes.h and the OS layer's message
// size and timer callback type.
#pragma once

#include "OsAL.h"
#include "SysTypes.h"

typedef HObj HEventHandler;
typedef HObj HEHGroup;
typedef HObj HWindow;

// Size of one event record on this host: one OS message.
constexpr size_t EM_EVENT_SIZE = OS_MSG_SIZE;
// Bytes after the common header (type, id, destination).
constexpr size_t EM_DATA_SIZE = EM_EVENT_SIZE - 2 - 2 - 4;
// Bytes after the header and the AV handle.
constexpr size_t EM_AVMS_DATA_SIZE = EM_DATA_SIZE - 4;

// Destinations that fan out.
constexpr UINT32 ALL_EVENT_HANDLERS = 0xFFFF;       // every live event handler
constexpr UINT32 ALL_MAIN_EVENT_HANDLERS = 0xFFFE;  // the main handler of every group
constexpr UINT16 EM_INVALID_EVENT = 0xFFFF;

// ---- Event-type ranges ------------------------------------------------------
constexpr UINT16 EVGRP_SYS_BEGIN = 0x0000, EVGRP_SYS_END = 0x01FF;
constexpr UINT16 EVGRP_VEZU_BEGIN = 0x0200, EVGRP_VEZU_END = 0x02FF;
constexpr UINT16 EVGRP_TAPI_BEGIN = 0x0300, EVGRP_TAPI_END = 0x03FF;
constexpr UINT16 EVGRP_PROTO_BEGIN = 0x0400, EVGRP_PROTO_END = 0x04FF;
constexpr UINT16 EVGRP_SIM_BEGIN = 0x0500, EVGRP_SIM_END = 0x05FF;
constexpr UINT16 EVGRP_H32X_BEGIN = 0x0600, EVGRP_H32X_END = 0x06FF;
constexpr UINT16 EVGRP_TOOLKIT_BEGIN = 0x0700, EVGRP_TOOLKIT_END = 0x07FF;
constexpr UINT16 EVGRP_AVMS_BEGIN = 0x0800, EVGRP_AVMS_END = 0x08FF;
constexpr UINT16 EVGRP_IMS_BEGIN = 0x0A00, EVGRP_IMS_END = 0x0AFF;
constexpr UINT16 EVGRP_DRMAGENT_BEGIN = 0x0C00, EVGRP_DRMAGENT_END = 0x0CFF;
constexpr UINT16 EVGRP_LBS_BEGIN = 0x0D00, EVGRP_LBS_END = 0x0DFF;
constexpr UINT16 EVGRP_IMS_SVC_BEGIN = 0x0E00, EVGRP_IMS_SVC_END = 0x0EFF;
constexpr UINT16 EVGRP_DVBSVCRM_BEGIN = 0x0F00, EVGRP_DVBSVCRM_END = 0x0FFF;
constexpr UINT16 EVGRP_USER_BEGIN = 0xF000, EVGRP_USER_END = 0xFFF0;

// Indexes the per-group event printers.
enum WmEventGroup {
  EVGRP_SYS = 0,
  EVGRP_VEZU = 1,
  EVGRP_TAPI = 2,
  EVGRP_PROTO = 3,
  EVGRP_SIM = 4,
  EVGRP_CALSRV = 5,
  EVGRP_H32X = 6,
  EVGRP_IMS = 7,
  EVGRP_LBS = 8,
  EVGRP_USER = 9,
  EVGRP_MAX = 10,
};

// ---- The event manager's own event types ------------------------------------
constexpr UINT16 EV_ALARM = 0x0001;
constexpr UINT16 EV_CREATE = 0x0200;
constexpr UINT16 EV_DESTROY = 0x0201;
constexpr UINT16 EV_START = 0x0202;
constexpr UINT16 EV_STOP = 0x0203;
constexpr UINT16 EV_REQUEST = 0x0204;
constexpr UINT16 EV_RESPONSE = 0x0205;
constexpr UINT16 EV_HIDE = 0x0206;
constexpr UINT16 EV_EXPOSE = 0x0207;
constexpr UINT16 EV_TIMER = 0x0208;
constexpr UINT16 EV_EHGROUP_DESTROY = 0x0209;
constexpr UINT16 EV_KEY_PRESSED = 0x0210;
constexpr UINT16 EV_KEY_RELEASED = 0x0211;
constexpr UINT16 EV_KEY_LONGPRESSED = 0x0212;
constexpr UINT16 EV_KEY_TIMEOUT = 0x0213;
constexpr UINT16 EV_NOTIFY = 0x0214;
constexpr UINT16 EV_SHOW = 0x0215;
constexpr UINT16 EV_FOCUS = 0x0216;
constexpr UINT16 EV_DRAW = 0x0217;
constexpr UINT16 EV_RESIZE = 0x0218;
constexpr UINT16 EV_ROTATE = 0x0219;
constexpr UINT16 EV_TOUCH_IND = 0x021A;
constexpr UINT16 EV_TOUCH_PRESSED = 0x021B;
constexpr UINT16 EV_TOUCH_LONGPRESSED = 0x021C;
constexpr UINT16 EV_TOUCH_DB_PRESSED = 0x021D;
constexpr UINT16 EV_TOUCH_RELEASED = 0x021F;  // 0x021E is not used
constexpr UINT16 EV_TOUCH_MOVE = 0x0220;
constexpr UINT16 EV_TOUCH_FOCUS_IN = 0x0221;
constexpr UINT16 EV_TOUCH_FOCUS_OUT = 0x0222;
constexpr UINT16 EV_TOUCH_FLICK = 0x0223;
constexpr UINT16 EV_TOUCH_FLICK_HOLD = 0x0224;
constexpr UINT16 EV_TOUCH_DRAG = 0x0225;
constexpr UINT16 EV_TOUCH_DROP = 0x0226;
constexpr UINT16 EV_KEY_DOUBLEPRESSED = 0x0227;
constexpr UINT16 EV_TOUCH_HALF_LONGPRESSED = 0x0228;
constexpr UINT16 EV_TOUCH_UI_ACTIVATED = 0x0229;
constexpr UINT16 EV_TOUCH_INNERBOUND_MOVE = 0x022A;
constexpr UINT16 EV_ANYTYPE = 0x02FF;
constexpr UINT16 EV_FLASHMMI = EV_ANYTYPE + 1;
constexpr UINT16 EV_USER_VT_DISPLAY_FRAME = 0xF001;

// ---- Notify kinds the event manager itself looks at --------------------------
constexpr UINT16 FLIP_ROTATED = 0x1E;
constexpr UINT16 CAMERA_ACTIVATED = 0x26;
constexpr UINT16 CAMERA_DEACTIVATED = 0x27;
constexpr UINT16 EXT_STORAGE_INSERTED = 0x2E;
constexpr UINT16 EXT_STORAGE_REMOVED = 0x2F;
constexpr UINT16 EM_NOTIFY_SLIDE_UP = 0x49;
constexpr UINT16 EM_NOTIFY_SLIDE_DOWN = 0x4A;
constexpr UINT16 EM_NOTIFY_HOLD_KEY_LOCK = 0x87;
constexpr UINT16 EM_NOTIFY_HOLD_KEY_UNLOCK = 0x88;
constexpr UINT16 EM_NOTIFY_MODE_SWITCH_CHANGED = 0x109;
constexpr UINT16 EM_NOTIFY_CAMERA_MODE_KEY_PRESSED = 0x146;

// Kinds of a timer event (cbType) are the OS layer's OsTimerEventKind:
// TIMER_EXPIRE, TIMER_BIND_NOTIFY, TIMER_BIND_START, TIMER_BIND_EXPIRE.

typedef void (*WmAlarmCallback)(HObj hAlarm, ULONG param, BOOL bPowerOff, ULONG alarmCount);

// ---- Views of the event record -------------------------------------------------
// Every view starts with these three fields.
#define WM_EVENT_HEADER \
  UINT16 type;          \
  UINT16 id;            \
  HEventHandler hDestEventHandler

struct WmEventHeader {
  WM_EVENT_HEADER;
};

struct WmControlEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  UINT32 action;
  HEventHandler hSrcEventHandler;
  ULONG param1;
  ULONG param2;
  void* pParam3;
  int retCode;
};

struct WmTimerEvent {
  WM_EVENT_HEADER;
  HTimer hTimer;
  OsTimerCallback timerCallback;
  DID did;
  ULONG param;
  UINT16 cbType;
  UINT16 startCounter;
};

struct WmAlarmEvent {
  WM_EVENT_HEADER;
  HTimer hTimer;
  WmAlarmCallback alarmCallback;
  DID did;
  ULONG param;
  BOOL bPowerOff;
  ULONG alarmCount;
};

struct WmKeyTimeout {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
};

struct WmKeyEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  UINT16 keyCode;
  UINT16 state;
  int param;
};

struct WmHideEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  HWindow hSrcWindow;
  UINT16 eType;
  UINT16 param1;
};

struct WmExposeEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  HWindow hSrcWindow;
  UINT16 eType;
  UINT16 param1;
  UINT16 param2;
};

struct WmFocusEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  HWindow hPairWindow;
  BOOL bFocus;
};

struct WmNotifyEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  HWindow hSrcWindow;
  UINT16 nType;
  UINT16 nSubType;
  ULONG param1;
  ULONG param2;
  void* pParam3;
  BOOL bRecord;
};

struct WmDrawEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  HObj hGC;
  ULONG param1;
};

struct WmResizeEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
};

struct WmRotateEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
};

struct WmShowEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  UINT16 rectX;
  UINT16 rectY;
  UINT16 rectW;
  UINT16 rectH;
};

struct WmTouchEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  UINT16 tType;
  UINT16 screen;
  UINT16 tSubType;
  INT16 rectX;
  INT16 rectY;
  INT16 startX;
  INT16 startY;
  INT16 prevX;
  INT16 prevY;
  INT16 moveW;
  INT16 moveH;
  // One 16-bit word of six signed 2-bit flags, least significant first.
  INT16 bPressed : 2;
  INT16 bMoved : 2;
  INT16 bLongPress : 2;
  INT16 bDbPress : 2;
  INT16 bFlick : 2;
  INT16 bHalfLongPress : 2;
};

struct WmDropEvent {
  WM_EVENT_HEADER;
  HWindow hDestWindow;
  BOOL bDrop;
  INT16 rectX;
  INT16 rectY;
  ULONG param1;
  ULONG param2;
  void* pParam3;
};

struct WmAnyEvent {
  WM_EVENT_HEADER;
  UINT8 data[EM_DATA_SIZE];
};

struct WmAVMSEvent {
  WM_EVENT_HEADER;
  HObj handle;
  UINT8 data[EM_AVMS_DATA_SIZE];
};

union WmEvent {
  WmAnyEvent any;
  WmControlEvent control;
  WmTimerEvent timer;
  WmAlarmEvent alarm;
  WmKeyTimeout timeout;
  WmKeyEvent key;
  WmHideEvent hide;
  WmExposeEvent expose;
  WmFocusEvent focus;
  WmNotifyEvent notify;
  WmDrawEvent draw;
  WmResizeEvent resize;
  WmRotateEvent rotate;
  WmShowEvent show;
  WmTouchEvent touch;
  WmDropEvent drop;
  WmAVMSEvent avms;
};

// The record is one OS message, and every view fits in it.
static_assert(sizeof(WmEvent) == EM_EVENT_SIZE, "an event is one OS message");
static_assert(sizeof(WmAnyEvent) == EM_EVENT_SIZE);
static_assert(sizeof(WmAVMSEvent) == EM_EVENT_SIZE);
static_assert(sizeof(WmControlEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmTimerEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmAlarmEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmKeyTimeout) <= EM_EVENT_SIZE);
static_assert(sizeof(WmKeyEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmHideEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmExposeEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmFocusEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmNotifyEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmDrawEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmResizeEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmRotateEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmShowEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmTouchEvent) <= EM_EVENT_SIZE);
static_assert(sizeof(WmDropEvent) <= EM_EVENT_SIZE);
// The common header lies at the same place in every view.
static_assert(offsetof(WmNotifyEvent, hDestEventHandler) ==
              offsetof(WmAnyEvent, hDestEventHandler));
static_assert(offsetof(WmTouchEvent, hDestEventHandler) == 4);
// Pointer-carrying fields are pointer-sized.
static_assert(sizeof(WmNotifyEvent::pParam3) == sizeof(void*));
static_assert(sizeof(WmControlEvent::param1) == sizeof(void*));
static_assert(sizeof(WmTimerEvent::timerCallback) == sizeof(void*));
static_assert(sizeof(WmTimerEvent::param) == sizeof(void*));
