// Basic types of the OpenMAX IL 1.1 interface that the media framework's
// core, components and clients share: fixed-width integers, the boolean,
// handles, the version word and the 64-bit media time.
//
// The host is LP64: pointers and handles are 8 bytes, so records that the
// interface gives fixed sizes for on the target are larger here; their
// nSize is always sizeof of the record.
#pragma once

#include <cstdint>

typedef uint8_t OMX_U8;
typedef int8_t OMX_S8;
typedef uint16_t OMX_U16;
typedef int16_t OMX_S16;
typedef uint32_t OMX_U32;
typedef int32_t OMX_S32;
typedef uint64_t OMX_U64;
typedef int64_t OMX_S64;

typedef enum OMX_BOOL { OMX_FALSE = 0, OMX_TRUE = 1, OMX_BOOL_MAX = 0x7FFFFFFF } OMX_BOOL;

typedef void* OMX_PTR;
typedef char* OMX_STRING;
typedef unsigned char OMX_BYTE_TYPE;
typedef OMX_BYTE_TYPE* OMX_BYTE;
typedef void* OMX_HANDLETYPE;
typedef void* OMX_NATIVE_DEVICETYPE;
typedef void* OMX_NATIVE_WINDOWTYPE;

// Time stamps in microseconds.
typedef OMX_S64 OMX_TICKS;

constexpr OMX_U32 OMX_MAX_STRINGNAME_SIZE = 128;
typedef unsigned char OMX_UUIDTYPE[128];

// Port index meaning "every port" in commands.
constexpr OMX_U32 OMX_ALL = 0xFFFFFFFFu;

typedef union OMX_VERSIONTYPE {
  struct {
    OMX_U8 nVersionMajor;
    OMX_U8 nVersionMinor;
    OMX_U8 nRevision;
    OMX_U8 nStep;
  } s;
  OMX_U32 nVersion;
} OMX_VERSIONTYPE;

typedef enum OMX_DIRTYPE {
  OMX_DirInput = 0,
  OMX_DirOutput = 1,
  OMX_DirMax = 0x7FFFFFFF
} OMX_DIRTYPE;

typedef enum OMX_ENDIANTYPE {
  OMX_EndianBig = 0,
  OMX_EndianLittle = 1,
  OMX_EndianMax = 0x7FFFFFFF
} OMX_ENDIANTYPE;

typedef enum OMX_NUMERICALDATATYPE {
  OMX_NumericalDataSigned = 0,
  OMX_NumericalDataUnsigned = 1,
  OMX_NumercialDataMax = 0x7FFFFFFF
} OMX_NUMERICALDATATYPE;

// Bounded values (value with its range).
typedef struct OMX_BU32 {
  OMX_U32 nValue;
  OMX_U32 nMin;
  OMX_U32 nMax;
} OMX_BU32;

typedef struct OMX_BS32 {
  OMX_S32 nValue;
  OMX_S32 nMin;
  OMX_S32 nMax;
} OMX_BS32;
