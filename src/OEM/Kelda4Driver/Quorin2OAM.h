// Operating-system adaptation of the flash library (OAM_...): the fixed
// allocation pool, memory helpers, the four library semaphores, the time
// base and the debug hook used by the block management and sector
// translation layers.
//
// Relies on the host kernel's semaphores (when the kernel runs tasks) and
// on the OS layer's all-mutex switch, read through _OsIsAllMutexDisabled
// when the OS layer provides it.
#pragma once

#include "SysTypes.h"

constexpr UINT32 OAM_POOL_SIZE = 458752;  // bytes of the one allocation pool
constexpr int OAM_MAX_SM = 4;             // library semaphores
constexpr UINT32 OAM_MAX_BLOCKS = 1024;   // live blocks of the pool

void* OAM_Malloc(UINT32 nSize);
void OAM_Free(void* pMem);
void OAM_Memcpy(void* pDst, const void* pSrc, UINT32 nLen);
void OAM_Memset(void* pDst, UINT8 nVal, UINT32 nLen);
INT32 OAM_Memcmp(const void* pSrc, const void* pDst, UINT32 nLen);
BOOL OAM_CreateSM(UINT32* pHandle);
BOOL OAM_DestroySM(UINT32 nHandle);
BOOL OAM_AcquireSM(UINT32 nHandle);
BOOL OAM_ReleaseSM(UINT32 nHandle);
UINT32 OAM_GetROLockFlag();
UINT32 OAM_Pa2Va(UINT32 nPAddr);
INT32 OAM_ResetTimer();  // 0
// Milliseconds since the last OAM_ResetTimer: the operation queue bounds
// a run in milliseconds, which the clock's seconds could not measure.
UINT32 OAM_GetTime();
void OAM_WaitNMSec(UINT32 nNMSec);
void OAM_Debug(const char* pFmt, ...) SYS_PRINTF_FORMAT(1, 2);
void OAM_InitInt(UINT32 nLogIntId);
void OAM_BindInt(UINT32 nLogIntId, UINT32 nPhyIntId);
void OAM_EnableInt(UINT32 nLogIntId, UINT32 nPhyIntId);
void OAM_DisableInt(UINT32 nLogIntId, UINT32 nPhyIntId);
void OAM_ClearInt(UINT32 nLogIntId, UINT32 nPhyIntId);
void OAM_Idle();

// Extent of the pool in use: the end of the highest live block (for tests
// and statistics).
UINT32 _OamPoolUsed();
// Bytes of the pool held by live blocks.
UINT32 _OamPoolLive();
