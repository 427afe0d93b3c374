// The OpenMAX IL "other" domain: its formats and port definition, the
// time types of the clock (media time, scale, clock state, reference
// clocks, requests, positions and seek modes) and extra data appended to
// buffers.
#pragma once

#include "OMX_Core.h"
#include "OMX_Types.h"

// Declares the data that clients and a clock component exchange, with no code of its own. A client
// sets the clock's state, scale and reference clock through the configuration records, and may
// file a media time request. The clock answers in OMX_TIME_MEDIATIMETYPE records, whose update
// type tells a fulfilled request from a change of scale or state. Time stamps are signed 64-bit
// microseconds.
typedef enum OMX_OTHER_FORMATTYPE {
  OMX_OTHER_FormatTime = 0,
  OMX_OTHER_FormatPower = 1,
  OMX_OTHER_FormatStats = 2,
  OMX_OTHER_FormatBinary = 3,
  OMX_OTHER_FormatMax = 0x7FFFFFFF
} OMX_OTHER_FORMATTYPE;

typedef struct OMX_OTHER_PORTDEFINITIONTYPE {
  OMX_OTHER_FORMATTYPE eFormat;
} OMX_OTHER_PORTDEFINITIONTYPE;

typedef struct OMX_OTHER_PARAM_PORTFORMATTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_U32 nIndex;
  OMX_OTHER_FORMATTYPE eFormat;
} OMX_OTHER_PARAM_PORTFORMATTYPE;

// ---- Time -------------------------------------------------------------------------------
typedef enum OMX_TIME_UPDATETYPE {
  OMX_TIME_UpdateRequestFulfillment = 0,
  OMX_TIME_UpdateScaleChanged = 1,
  OMX_TIME_UpdateClockStateChanged = 2,
  OMX_TIME_UpdateMax = 0x7FFFFFFF
} OMX_TIME_UPDATETYPE;

typedef enum OMX_TIME_REFCLOCKTYPE {
  OMX_TIME_RefClockNone = 0,
  OMX_TIME_RefClockAudio = 1,
  OMX_TIME_RefClockVideo = 2,
  OMX_TIME_RefClockMax = 0x7FFFFFFF
} OMX_TIME_REFCLOCKTYPE;

typedef enum OMX_TIME_CLOCKSTATE {
  OMX_TIME_ClockStateRunning = 0,
  OMX_TIME_ClockStateWaitingForStartTime = 1,
  OMX_TIME_ClockStateStopped = 2,
  OMX_TIME_ClockStateMax = 0x7FFFFFFF
} OMX_TIME_CLOCKSTATE;

typedef enum OMX_TIME_SEEKMODETYPE {
  OMX_TIME_SeekModeFast = 0,
  OMX_TIME_SeekModeAccurate = 1,
  OMX_TIME_SeekModeMax = 0x7FFFFFFF
} OMX_TIME_SEEKMODETYPE;

// What a client buffer of the clock carries back.
typedef struct OMX_TIME_MEDIATIMETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_PTR nClientPrivate;  // pointer-wide here: it carries a request's pClientPrivate
  // Read this first: it tells which of the later fields matter. A state change is reported in
  // eState, a scale change in xScale, and a fulfilled request in the time fields and
  // nClientPrivate.
  OMX_TIME_UPDATETYPE eUpdateType;
  OMX_TICKS nMediaTimestamp;
  OMX_TICKS nOffset;
  OMX_TICKS nWallTimeAtMediaTime;
  OMX_S32 xScale;  // Q16
  OMX_TIME_CLOCKSTATE eState;
} OMX_TIME_MEDIATIMETYPE;

typedef struct OMX_TIME_CONFIG_TIMESTAMPTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_TICKS nTimestamp;
} OMX_TIME_CONFIG_TIMESTAMPTYPE;

typedef struct OMX_TIME_CONFIG_SCALETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  // 0x10000 is normal speed, 0x8000 half speed and 0x20000 double speed; 0 holds media time still
  // and a negative value runs it backwards.
  OMX_S32 xScale;  // Q16
} OMX_TIME_CONFIG_SCALETYPE;

typedef struct OMX_TIME_CONFIG_CLOCKSTATETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_TIME_CLOCKSTATE eState;
  OMX_TICKS nStartTime;
  OMX_TICKS nOffset;
  // One bit per clock port whose start time must arrive before the clock leaves the waiting state:
  // 0x3 waits for ports 0 and 1.
  OMX_U32 nWaitMask;
} OMX_TIME_CONFIG_CLOCKSTATETYPE;

typedef struct OMX_TIME_CONFIG_ACTIVEREFCLOCKTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_TIME_REFCLOCKTYPE eClock;
} OMX_TIME_CONFIG_ACTIVEREFCLOCKTYPE;

typedef struct OMX_TIME_CONFIG_MEDIATIMEREQUESTTYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_PTR pClientPrivate;
  OMX_TICKS nMediaTimestamp;
  // Wall time by which the answer should come early. At normal speed a request for 2000000 with an
  // offset of 20000 is due when media time reaches 1980000.
  OMX_TICKS nOffset;
} OMX_TIME_CONFIG_MEDIATIMEREQUESTTYPE;

typedef struct OMX_TIME_CONFIG_SEEKMODETYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_TIME_SEEKMODETYPE eType;
} OMX_TIME_CONFIG_SEEKMODETYPE;

// ---- Extra data -------------------------------------------------------------------------
typedef enum OMX_EXTRADATATYPE {
  OMX_ExtraDataNone = 0,
  OMX_ExtraDataQuantization = 1,
  OMX_ExtraDataCodecHeader = 2,  // the buffer begins with a codec header of nDataSize bytes
  OMX_ExtraDataMax = 0x7FFFFFFF
} OMX_EXTRADATATYPE;

typedef struct OMX_OTHER_EXTRADATATYPE {
  OMX_U32 nSize;
  OMX_VERSIONTYPE nVersion;
  OMX_U32 nPortIndex;
  OMX_EXTRADATATYPE eType;
  OMX_U32 nDataSize;
  // First byte of a payload of nDataSize bytes, so sizeof does not cover it. Here data starts at
  // offset 20 and sizeof is 24, while a 100-byte payload runs to offset 120.
  OMX_U8 data[1];
} OMX_OTHER_EXTRADATATYPE;
