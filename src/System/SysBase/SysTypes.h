// Basic types of the handset platform, shared by every component.
//
// Fixed-width names are exact. ULONG/LONG follow the host's long, so a
// parameter typed unsigned long can carry a pointer on this LP64 host.
// Handles of OS objects are signed slot numbers with -1 for "none".
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t UINT8;
typedef uint16_t UINT16;
typedef uint32_t UINT32;
typedef uint64_t UINT64;
typedef int8_t INT8;
typedef int16_t INT16;
typedef int32_t INT32;
typedef int64_t INT64;
typedef unsigned char UCHAR;
typedef unsigned short USHORT;
typedef unsigned int UINT;
typedef unsigned long ULONG;
typedef long LONG;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint16_t WCHAR;  // UCS-2 code unit
typedef int BOOL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

// Module number of the code that runs (a loaded module or the resident image).
typedef INT32 DID;
constexpr DID DID_ORVEL_BUILT_IN = 1;
constexpr DID INVALID_DID = -1;

// Handles of OS objects: slot numbers of fixed tables.
typedef int HObj;
typedef HObj HTask;
typedef HObj HMsgQueue;
typedef HObj HSemaphore;
typedef HObj HMutex;
typedef HObj HTimer;
typedef HObj HPartition;
constexpr HObj INVALID_HOBJ = -1;
// A mutex or semaphore handle variable holds this until its object exists;
// every operation on it succeeds at once without effect.
constexpr HObj HOBJ_NOT_CREATED = -2;

// printf-style checking of the platform's formatting functions.
#define SYS_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
