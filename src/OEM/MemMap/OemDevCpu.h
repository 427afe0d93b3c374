// CPU, cache and TLB services: the platform's only way to the system
// control coprocessor of the application core (here the host CPU model,
// cpu/CpuModel.h).
//
// Every public operation exists twice: the privileged routine (suffix
// "Internal", or the CpuArm... name) that works the coprocessor, and the
// public function, which calls the privileged routine directly when the
// caller runs in a privileged mode and otherwise raises the software
// interrupt whose number names the operation (DEV_CPU_SWI_BASE + offset).
// OemDevCpuSwiWrapper dispatches those numbers to the privileged routines;
// the services install it as the model's software-interrupt handler the
// first time a user-mode caller raises one. Platform tasks run in
// privileged modes and take the direct path.
//
// Cache operations by address take (address, length) and act on the
// 32-byte line that holds the address (also for a length of 0), then on
// every following line that starts below address + length. Range operations
// take (start, end) and are the coprocessor's block operations. On this
// host the caches hold no data of their own; the CPU model records every
// operation (CpuOpLog), and its TLB obeys the TLB operations.
//
// The routines take no lock; callers that change shared tables hold the
// critical section. A second, older set of register accessors and cache
// routines serves the board code (ReadMMU_..., MMU_...).
//
// Relies on the host CPU model and the system base's assertion reports.
#pragma once

#include "SysBase.h"

// ---- Cache geometry ----------------------------------------------------------
constexpr UINT32 DEV_CPU_DCACHE_SIZE = 16384;
constexpr UINT32 DEV_CPU_DCACHE_SETASSOCIATIBITY = 4;
constexpr UINT32 DEV_CPU_DCACHE_LINELEN = 32;
constexpr UINT32 DEV_CPU_DCACHE_SETS =
    DEV_CPU_DCACHE_SIZE / DEV_CPU_DCACHE_SETASSOCIATIBITY / DEV_CPU_DCACHE_LINELEN;  // 128
constexpr UINT32 DEV_CPU_ICACHE_SIZE = 16384;
constexpr UINT32 DEV_CPU_ICACHE_LINELEN = 32;

// ---- Processor modes ---------------------------------------------------------
enum DevCpuMode : UINT8 {
  DEV_CPU_MODE_USER = 0,
  DEV_CPU_MODE_SYSTEM = 1,
  DEV_CPU_MODE_SERVICE = 2,
  DEV_CPU_MODE_IRQ = 3,
  DEV_CPU_MODE_FIQ = 4,
  DEV_CPU_MODE_ABORT = 5,
  DEV_CPU_MODE_UNDEFINED = 6,
  DEV_CPU_MODE_RESET = 7,
  DEV_CPU_MODE_ERROR = 8,
};

struct CpuInitParams {
  UINT32* pVectorTablePhysicalAddr;
  UINT32* pNIMBBridgeHandlerAddrTable;
};

// ---- Software-interrupt numbers ---------------------------------------------------
// Arguments pass in the first two argument registers, the result in the first.
#define DEV_CPU_SWI_NUMBERS(X)                                   \
  X(DEV_CPU_SWI_GET_MODE, 0x00) /* reserved */                   \
  X(DEV_CPU_SWI_DRAIN_WRITE_BUFFER, 0x01)                        \
  X(DEV_CPU_SWI_FLUSH_D_CACHE, 0x02)              /* reserved */ \
  X(DEV_CPU_SWI_FLUSH_D_CACHE_ALL, 0x03)          /* reserved */ \
  X(DEV_CPU_SWI_FLUSH_N_INVALIDATE_D_CACHE, 0x04) /* reserved */ \
  X(DEV_CPU_SWI_INVALIDATE_I_CACHE, 0x05)         /* reserved */ \
  X(DEV_CPU_SWI_INVALIDATE_D_CACHE, 0x06)         /* reserved */ \
  X(DEV_CPU_SWI_FLUSH_ID_TLB, 0x07)               /* reserved */ \
  X(DEV_CPU_SWI_FLUSH_I_TLB, 0x08)                /* reserved */ \
  X(DEV_CPU_SWI_FLUSH_D_TLB, 0x09)                /* reserved */ \
  X(DEV_CPU_SWI_SET_CPSR, 0x0A)                   /* reserved */ \
  X(DEV_CPU_SWI_INVALIDATE_ALL_TLB, 0x0B)                        \
  X(DEV_CPU_SWI_INVALIDATE_I_TLB, 0x0C)                          \
  X(DEV_CPU_SWI_INVALIDATE_D_TLB, 0x0D)                          \
  X(DEV_CPU_SWI_INVALIDATE_U_TLB, 0x0F)                          \
  X(DEV_CPU_SWI_SET_DOMAIN_ACCESS, 0x10)                         \
  X(DEV_CPU_SWI_GET_DOMAIN_ACCESS, 0x11)                         \
  X(DEV_CPU_SWI_JAZELLE_CACHE_FLUSH, 0x12)                       \
  X(DEV_CPU_READ_FAULT_ADDRESS, 0x13)                            \
  X(DEV_CPU_READ_FAULT_STATUS, 0x14)                             \
  X(DEV_CPU_SWI_CLEAN_D_CACHE_BY_MVA, 0x15)                      \
  X(DEV_CPU_SWI_INVALIDATE_U_TLB_BY_MVA, 0x16)                   \
  X(DEV_CPU_SWI_INVALIDATE_I_CACHE_BY_MVA, 0x17)                 \
  X(DEV_CPU_SWI_INVALIDATE_D_CACHE_BY_MVA, 0x18)                 \
  X(DEV_CPU_SWI_CLEAN_N_INVALIDATE_DCACHE_BY_MVA, 0x19)          \
  X(DEV_CPU_SWI_DUMP_ADSP, 0x1A) /* reserved */                  \
  X(DEV_CPU_SWI_FLUSH_PREFETCH_BUFFER, 0x1B)                     \
  X(DEV_CPU_SWI_FLUSH_BRANCH_TARGET_CACHE, 0x1C)                 \
  X(DEV_CPU_SWI_FLUSH_BRANCH_TARGET_CACHE_BY_MVA, 0x1D)          \
  X(DEV_CPU_SWI_INVALIDATE_I_CACHE_RANGE, 0x1E)                  \
  X(DEV_CPU_SWI_INVALIDATE_D_CACHE_RANGE, 0x1F)                  \
  X(DEV_CPU_SWI_CLEAN_D_CACHE_RANGE, 0x20)                       \
  X(DEV_CPU_SWI_CLEAN_AND_INVALIDATE_D_CACHE_RANGE, 0x21)        \
  X(DEV_CPU_SWI_LOCK_DOWN_TLB, 0x22)                             \
  X(DEV_CPU_SWI_VA_TO_PA, 0x23)

constexpr UINT32 DEV_CPU_SWI_BASE = 0xCAFE00;
#define DEV_CPU_SWI_ENUM_(name, offset) name = DEV_CPU_SWI_BASE + (offset),
enum DevCpuSwiNumber : UINT32 { DEV_CPU_SWI_NUMBERS(DEV_CPU_SWI_ENUM_) };
#undef DEV_CPU_SWI_ENUM_

// ---- Public functions (software interrupt in user mode) ---------------------------
void OemDevCpuDrainWriteBuffer();
void OemDevCpuInvalidateAllTLB();  // instruction, data and unified TLB in turn
void OemDevCpuInvalidateITLB();
void OemDevCpuInvalidateDTLB();
void OemDevCpuInvalidateUTLB();
void OemDevCpuSetDomainAccess(UINT32 value);
UINT32 OemDevCpuGetDomainAccess();
UINT32 OemDevCpuReadFaultAddress();
UINT32 OemDevCpuReadFaultStatus();
void OemDevCpuCleanDCacheByMVA(UINT32 address, UINT32 length);
void OemDevCpuInvalidateUTLBByMVA(UINT32 address);
void OemDevCpuInvalidateICacheByMVA(UINT32 address, UINT32 length);
void OemDevCpuInvalidateDCacheByMVA(UINT32 address, UINT32 length);
void OemDevCpuCleanNinvalidateDCacheByMVA(UINT32 address, UINT32 length);
void OemDevCpuFlushPrefetchBuffer();
void OemDevCpuFlushBranchTargetCacheAll();
void OemDevCpuFlushBranchTargetCacheByMVA(UINT32 address);
void OemDevCpuInvalidateICacheRange(UINT32 start, UINT32 end);
void OemDevCpuInvalidateDCacheRange(UINT32 start, UINT32 end);
void OemDevCpuCleanDCacheRange(UINT32 start, UINT32 end);
void OemDevCpuCleanAndInvalidateDCacheRange(UINT32 start, UINT32 end);
// Locks the translation of address into the TLB; the lockdown victim index
// before the call.
UINT32 OemDevCpuLockDownTLB(UINT32 address);
// Always FALSE: the translation service is not available.
BOOL OemDevCpuVAToPA(UINT32 virtualAddress, UINT32* pPhysicalAddress);

// ---- Privileged routines -----------------------------------------------------------
void CpuArmDrainWriteBuffer();
void OemDevCpuInvalidateAllTLBInternal();
void OemDevCpuInvalidateITLBInternal();
void OemDevCpuInvalidateDTLBInternal();
void OemDevCpuInvalidateUTLBInternal();
void OemDevCpuSetDomainAccessInternal(UINT32 value);
UINT32 OemDevCpuGetDomainAccessInternal();
void OemDevCpuJazelleCacheFlushInternal(UINT32 start, UINT32 end);
UINT32 OemDevCpuReadFaultAddressInternal();
UINT32 OemDevCpuReadFaultStatusInternal();
void OemDevCpuCleanDCacheByMVAInternal(UINT32 address, UINT32 length);
void OemDevCpuInvalidateUTLBByMVAInternal(UINT32 address);
void OemDevCpuInvalidateICacheByMVAInternal(UINT32 address, UINT32 length);
void OemDevCpuInvalidateDCacheByMVAInternal(UINT32 address, UINT32 length);
void OemDevCpuCleanNinvalidateDCacheByMVAInternal(UINT32 address, UINT32 length);
void OemDevCpuFlushPrefetchBufferInternal();
void OemDevCpuFlushBranchTargetCacheAllInternal();
void OemDevCpuFlushBranchTargetCacheByMVAInternal(UINT32 address);
void OemDevCpuInvalidateICacheRangeInternal(UINT32 start, UINT32 end);
void OemDevCpuInvalidateDCacheRangeInternal(UINT32 start, UINT32 end);
void OemDevCpuCleanDCacheRangeInternal(UINT32 start, UINT32 end);
void OemDevCpuCleanAndInvalidateDCacheRangeInternal(UINT32 start, UINT32 end);
UINT32 OemDevCpuLockDownTLBInternal(UINT32 address);
BOOL OemDevCpuVAToPAInternal(UINT32 virtualAddress, UINT32* pPhysicalAddress);

// Dispatcher of the software-interrupt numbers: runs the privileged routine
// for swiNum with param1 and param2 and returns its result (0 for routines
// without one). An unknown or reserved number is reported ("ASSERTION_ASSERT"
// with the expression "0") and answers 0. Pointers travel as ULONG.
ULONG OemDevCpuSwiWrapper(UINT32 swiNum, ULONG param1, ULONG param2);

// ---- Mode and identification -------------------------------------------------------
DevCpuMode CpuArmGetMode();
BOOL OemDevCpuIsUserMode();
UINT32 OemDevCpuGetCPSR();
UINT32 CpuArmSWIGetCPUID(UINT32* pMainId, UINT32* pJazelleId);
UINT32 OemDevCpuGetR0();  // the cache type register
UINT32 OemDevCpuGetC1();  // the control register

// ---- Whole-cache routines ----------------------------------------------------------
void CpuArmCleanDCacheAll();  // test and clean until no dirty line is left
void CpuArmFlushDCacheAll();  // clean every line by set and way
void CpuArmInvalidateICacheAll();
void CpuArmInvalidateDCacheAll();
UINT32 CpuArmInvalidateICache(UINT32 address, UINT32 length);  // by lines; the end address
UINT32 CpuArmInvalidateDCache(UINT32 address, UINT32 length);
void CpuArmInvalidateUTLB();
void CpuArmFlushPrefetchBuffer();
void CpuArmFlushAllBranchTargetCache();

// ---- The board's MMU utility set ----------------------------------------------------
extern UINT32 mmu_ctrl_word;  // the last value written to the control register
UINT32 ReadMMU_IDReg();
void WriteMMU_ControlReg(UINT32 value);
UINT32 ReadMMU_ControlReg();
void WriteMMU_PageTableBaseReg(UINT32 value);
UINT32 ReadMMU_PageTableBaseReg();
void WriteMMU_DomainAccessReg(UINT32 value);
UINT32 ReadMMU_DomainAccessReg();
UINT32 ReadMMU_FaultStatus();
UINT32 ReadMMU_FaultInstStatus();  // the instruction fault status (prefetch aborts)
UINT32 ReadMMU_FaultAddress();
void WriteMMU_FaultAddress(UINT32 value);
void MMU_Flush_ID_TLB();
void MMU_FlushID_TLB();
void MMU_FlushITB_DTB();  // the whole unified TLB
void MMU_Flush_I_TLB();
void MMU_FlushI_TLB();
void MMU_Flush_D_TLB();
void MMU_FlushD_TLB();
void MMU_FlushIDCache();
void MMU_FlushIC_DC();    // invalidate both caches
void MMU_FlushDCache();   // test, clean and invalidate until clean
void MMU_FlushWB();       // drain the write buffer
void MMU_Disable_ICDC();  // clear the I, C and W bits of the control register
void Clean_n_Invalidate_DCache_Lines(UINT32 address, UINT32 length);
void Clean_DCache_Lines(UINT32 address, UINT32 length);
