// Public interface of the system base: the component model and class
// registry, class and module ids, the per-task last error, the five assertion
// kinds with their report, the debug print and its per-module configuration,
// and the system base's own component (TSysBase / ESysBase).
//
// This is the bottom of the platform: it relies only on SysTypes.h, the
// seams of SysSeams.h through which the OS layer and the event manager
// answer "which task, which module, which event", the host kernel for the
// tick and the freeze of a fatal report, and the board port for the debug
// UART, the retained level word, the reset that ends a fatal report, and the
// real-time clock until the time manager answers for the clock.
#pragma once

#include <cstdarg>

#include "SysIds.h"
#include "SysSeams.h"
#include "SysTypes.h"

// ---------------------------------------------------------------------------
// Component model
// ---------------------------------------------------------------------------

// Actions of every component's dispatch entry.
enum DllDispatchType : UINT32 {
  DLL_CREATE = 0,
  DLL_DELETE = 1,
  DLL_START = 2,
  DLL_STOP = 3,
  DLL_PRECONFIG = 4,
  DLL_DISPATCH_USER = 5,
};

typedef UINT32 SysClassID;
typedef SysClassID ECOMCLSID;

constexpr UINT32 ECOM_VERSION = 0x01000000u;
constexpr UINT32 CID_TYPE_MASK = 0xF0000000u;
constexpr UINT32 CID_TYPE_SHIFT = 28;
constexpr UINT32 CID_CC_MASK = 0x0F000000u;
constexpr UINT32 CID_CC_SHIFT = 24;
constexpr UINT32 CID_PKG_MASK = 0x00F00000u;
constexpr UINT32 CID_PKG_SHIFT = 20;
constexpr UINT32 CID_REV_MASK = 0x000F0000u;
constexpr UINT32 CID_REV_SHIFT = 16;
constexpr UINT32 CID_ID_MASK = 0x0000FFFFu;
constexpr UINT32 CID_RANGE = 0x00000FFFu;
constexpr UINT32 CID_BASE = ECOM_VERSION;
constexpr UINT32 CID_OEM = ECOM_VERSION + 0x1000;
constexpr UINT32 CID_OEM_APP = ECOM_VERSION + 0x2000;

#define SYS_CID_ENUMERATOR_(name) name,
// The 129 class ids from CID_ANSIC (0x01000000) to CID_USER5 (0x01000080),
// then CID_MAX (0x01000081). The first enumerator only seeds the sequence.
enum SysClassIDValue : UINT32 {
  _CID_BEFORE_FIRST = ECOM_VERSION - 1,
  SYS_CLASS_ID_LIST(SYS_CID_ENUMERATOR_) CID_MAX
};
#undef SYS_CID_ENUMERATOR_

// Entries of the class registry: one per valid class id.
constexpr int SYS_CLASS_COUNT = 129;
static_assert(CID_MAX == ECOM_VERSION + SYS_CLASS_COUNT, "class id list");
static_assert(CID_SYSBASE == 0x01000001u && CID_OSAL == 0x01000002u);
static_assert(CID_EVENTMGR == 0x0100000Au && CID_UTILITY == 0x0100000Fu);

#define SYS_MID_ENUMERATOR_(name) name,
// Module ids 0 to 249 in order; 250 is unnamed; MID_MAX is 251.
enum SysModuleID : UINT8 { SYS_MODULE_ID_LIST(SYS_MID_ENUMERATOR_) MID_MAX = 251 };
#undef SYS_MID_ENUMERATOR_
static_assert(MID_OSAL == 1 && MID_BOOTMGR == 10 && MID_LCD == 30 && MID_AGENT == 118);
static_assert(MID_EXCEPTION == 184 && MID_SYSTEM == 185 && MID_USER1 == 211 && MID_MOC == 249);

// Number of module records of the debug configuration (ids 0 to 250).
constexpr int SYS_MODULE_RECORD_COUNT = 251;

enum SysModuleStatus : UINT8 {
  SYS_MODULE_STATUS_UNINITIALIZED = 0,
  SYS_MODULE_STATUS_INITIALIZED = 1,
  SYS_MODULE_STATUS_FORMATTING = 2,
  SYS_MODULE_STATUS_TERMINATED = 3,
  SYS_MODULE_STATUS_ACTIVATED = 4,
  SYS_MODULE_STATUS_DEACTIVATED = 5,
  SYS_MODULE_STATUS_STARTUPANI_STARTED = 6,
  SYS_MODULE_STATUS_STARTUPANI_ENDED = 7,
  SYS_MODULE_STATUS_MAX = 8,
};

// Common head of every component's function table. AddRef and Release act
// on the component's single static object; Dispatch is its dispatch entry.
typedef UINT32 (*SysAddRefFn)();
typedef UINT32 (*SysReleaseFn)();
typedef BOOL (*SysDispatchFn)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

struct EBase {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
};

// Factory-shaped table and object for components that create several
// objects. Declared for completeness; the registry ignores its EComp*
// argument, which every caller passes as NULL.
struct EComp {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  BOOL (*Create)(EComp* pEComp, ECOMCLSID clsID, void** ppObj);
  void (*Destroy)(EComp* pEComp);
};

struct _EcomClass {
  void* pData;
  _EcomClass* pNextObj;
  ECOMCLSID clsID;
};

struct _EcomComp {
  EComp* pVtblEComp;
  ULONG sb;
  UINT32 refCount;
  _EcomClass* pObjList;
  BOOL (*Create)(EComp* pEComp, ECOMCLSID clsID, void** ppObj);
  void (*Destroy)(EComp* pEComp);
};

// The fixed head every component object starts with: the table pointer,
// the registering module's static base and the reference count. The
// registry writes `sb` through this view.
struct SysComponentHead {
  const void* pVtbl;
  ULONG sb;
  UINT32 refCount;
};

// One entry of the class registry; free while pClass is NULL.
struct EcomFactoryEntry {
  ECOMCLSID clsID;
  void* pClass;
};

extern EcomFactoryEntry EcomFactory[SYS_CLASS_COUNT];
// The registry's address; handed to separately linked modules.
extern EcomFactoryEntry* pDllBaseEcomFactory;

// Module number the registering code belongs to. Code linked into the image
// is module 1; a separately built module defines SYS_THIS_MODULE_DID before
// including this header.
#ifndef SYS_THIS_MODULE_DID
#define SYS_THIS_MODULE_DID DID_ORVEL_BUILT_IN
#endif

BOOL __SysRegisterClass(EComp* pEComp, ECOMCLSID clsID, void* pClass, DID paramDID);
#define SysRegisterClass(pEComp, clsID, pClass) \
  __SysRegisterClass((pEComp), (clsID), (pClass), SYS_THIS_MODULE_DID)
BOOL SysUnregisterClass(EComp* pEComp, ECOMCLSID clsID);
// Table pointer of the component registered under clsID (its AddRef called
// once), or NULL.
void* SysGetInterface(ECOMCLSID clsID);
// The component object itself (its AddRef called once), or NULL.
void* SysGetInterfaceEx(ECOMCLSID clsID);

// Direct access without touching the count: the table-pointer member
// pVtblE<compName> of the object T<compName> registered under compID, and
// the object's static base. The component must be registered.
#define SysGetVtbl(compName, compID) \
  (((T##compName*)pDllBaseEcomFactory[(compID)-CID_BASE].pClass)->pVtblE##compName)
#define SysGetSb(compID) (((SysComponentHead*)pDllBaseEcomFactory[(compID)-CID_BASE].pClass)->sb)

// Module answers of the DLL manager. Until it exists, the system base
// answers itself: module 1 (the resident image) has a static base, every
// other module is unknown. The DLL manager installs its own resolver.
typedef BOOL (*SysDllSbResolver)(DID did, ULONG* pSb);
void _SysSetDllSbResolver(SysDllSbResolver resolver);
BOOL _SysDllLdtGetSB(DID did, ULONG* pSb);
// Module whose code runs now (through the OS seam; 1 before the OS layer).
DID _SysGetCurrentDLL();

// ---------------------------------------------------------------------------
// Last error
// ---------------------------------------------------------------------------

// An error code: error number in bits 31..16, detecting module in 15..0.
#define SET_ERROR(n) (((UINT32)(n)) << 16)

constexpr int SYS_LAST_ERROR_TASK_COUNT = 50;  // one word per platform task handle

void SysSetLastError(UINT32 err);
UINT32 SysGetLastError();

// ---------------------------------------------------------------------------
// Assertions
// ---------------------------------------------------------------------------

enum Assertion : UINT8 {
  ASSERTION_ASSERT = 0,          // internal consistency; the function goes on
  ASSERTION_REQUIRE = 1,         // argument precondition; the function returns its failure value
  ASSERTION_ENSURE = 2,          // postcondition
  ASSERTION_CHECK = 3,           // a call that must succeed
  ASSERTION_NEVER_GET_HERE = 4,  // a branch that must not be reached
  ASSERTION_MAX = 5,
};

constexpr int SYS_ASSERT_MSG_SIZE = 1024;     // saved message
constexpr int SYS_ASSERT_REPORT_SIZE = 1024;  // report and fatal-report copy

// Saves the message the next report carries (replaces the previous one).
void _SysSaveAssertMsg(const char* format, ...) SYS_PRINTF_FORMAT(1, 2);
// Reports a failed check. Returns only when the report is not fatal.
void _SysAssertReport(int kind, const char* kindName, const char* expression, const char* file,
                      int line);
void _SysAssertBreakpoint(Assertion kind);
void SysKillTarget();
void _SysInformSubCpuExceptionState();

// Each check is an expression that yields non-zero when the condition holds
// and reports (then yields 0) when it does not.
#define SYS_CHECK_AS_(kind, kindName, cond, text) \
  ((cond) ? 1 : (_SysAssertReport((kind), (kindName), (text), __FILE__, __LINE__), 0))
#define REQUIRE(expr) SYS_CHECK_AS_(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", (expr), #expr)
#define ASSERT(expr) SYS_CHECK_AS_(ASSERTION_ASSERT, "ASSERTION_ASSERT", (expr), #expr)
#define ENSURE(expr) SYS_CHECK_AS_(ASSERTION_ENSURE, "ASSERTION_ENSURE", (expr), #expr)
#define CHECK(expr) SYS_CHECK_AS_(ASSERTION_CHECK, "ASSERTION_CHECK", (expr), #expr)
#define NEVER_GET_HERE()                                                                   \
  _SysAssertReport(ASSERTION_NEVER_GET_HERE, "ASSERTION_NEVER_GET_HERE", "NEVER_GET_HERE", \
                   __FILE__, __LINE__)
// The same checks with the expression text given separately, for reports
// whose text must read differently from the code that tests it.
#define REQUIRE_TEXT(cond, text) \
  SYS_CHECK_AS_(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", (cond), (text))
#define ASSERT_TEXT(cond, text) SYS_CHECK_AS_(ASSERTION_ASSERT, "ASSERTION_ASSERT", (cond), (text))
#define CHECK_TEXT(cond, text) SYS_CHECK_AS_(ASSERTION_CHECK, "ASSERTION_CHECK", (cond), (text))

// ---------------------------------------------------------------------------
// Debug print and debug configuration
// ---------------------------------------------------------------------------

// Debug code: module id in bits 0-9 (0x3FF = all), case mask in bits 16-31.
constexpr UINT32 SYS_DEBUG_ALL_MODULES = 0x3FF;
constexpr UINT32 DEBUG_ERR = 0x0001;
constexpr UINT32 DEBUG_INFO = 0x0002;
constexpr UINT32 DEBUG_DBG = 0x0004;
constexpr UINT32 DEBUG_DEFAULT = 0x0001;
#define SYS_DEBUG_CODE(cases, module) ((((UINT32)(cases)) << 16) | (UINT32)(module))

constexpr int SYS_DEBUG_LEVEL_LOW = 0;
constexpr int SYS_DEBUG_LEVEL_MIDDLE = 1;
constexpr int SYS_DEBUG_LEVEL_HIGH = 2;
constexpr int SYS_TRACE_LEVEL_LOW = 0x0000;
constexpr int SYS_TRACE_LEVEL_MIDDLE = 0x0100;
constexpr int SYS_TRACE_LEVEL_HIGH = 0x0200;

// Bounds of the print path.
constexpr int DEBUG_CODE_SIZE_MAX = 200;       // prefix buffer
constexpr int DEBUG_LINE_SIZE_MAX = 1224;      // prefix + message line buffer
constexpr int DEBUG_MESSAGE_SIZE_MAX = 1024;   // message of the silent and fatal prints
constexpr int SYS_DEBUG_BUFFER_SET_COUNT = 4;  // prints in progress at once
constexpr int SYS_RECENT_RING_SIZE = 10240;    // recent-message ring
constexpr int SYS_DEBUG_FILE_BUFFER_SIZE = 8192;
constexpr UINT32 SYS_DEBUG_FILE_RING_SIZE = 1024000;

enum SysOutput : UINT8 {
  SYS_DEBUG_OUTPUT_UART = 0,
  SYS_DEBUG_OUTPUT_FILE = 1,
  SYS_DEBUG_OUTPUT_SBUFFER = 2,
  SYS_DEBUG_OUTPUT_UART_AND_FILE = 3,
  SYS_DEBUG_OUTPUT_REQUESTBROKER = 4,
  SYS_DEBUG_OUTPUT_NONE = 5,
};

// Debug configuration of one module.
struct Diagnose {
  char szCompName[20];  // "MID_" + the module id's name; "" for 250
  INT32 debugCases;     // enabled case bits; 0 silences the module
  INT16 traceCases;
  INT32 moduleStatus;  // SysModuleStatus in the low byte
  char enabledMutex;   // 255 or 0; compiled defaults only
};

// The debug part of the system configuration.
struct SysDebugConfig {
  char szDebugOutputFileName[256];
  char szTraceOutputFileName[256];
  Diagnose diagnoseInfo[SYS_MODULE_RECORD_COUNT];
};
extern SysDebugConfig gSysDebugConfig;

struct SysTraceContext {
  HTask hTask;
  int hEHGroup;
  int hEventHandler;
};
typedef void (*SysTraceCallback)(SysTraceContext* pContext, UINT32 module, const char* text);
typedef void (*SysFatalDebugCallback)(const char* text);
typedef void (*SysDebugPrintToFileCallback)(const char* text);
typedef void (*SysSaveDebugInfoCallback)(const char* title);

void SysDebugPrintf(UINT32 code, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);
void SysDebugVPrintf(UINT32 code, const char* format, va_list ap) SYS_PRINTF_FORMAT(2, 0);
void SysSecureDebugPrintf(UINT32 code, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);
void SysFatalDebugPrintf(const char* format, ...) SYS_PRINTF_FORMAT(1, 2);
void SysTracePrintf(UINT32 code, const char* format);
// TRUE when a line of this debug code would pass the print's filter now
// (printers that build long texts skip the work when it would not).
BOOL _SysIsDebugEnabled(UINT32 code);

// Caller position recorded by SysVerbose and SysFatalDebug.
extern const char* gpFileName;
extern int gLineNum;
#define SysDebug(args) SysDebugPrintf args
#define SysVerbose(args) (gpFileName = __FILE__, gLineNum = __LINE__, SysDebugPrintf args)
#define SysFatalDebug(args) (gpFileName = __FILE__, gLineNum = __LINE__, SysFatalDebugPrintf args)

void _SysSetDebugLevel(int level);
int _SysGetDebugLevel();
const char* _SysGetStrDebugLevel();
void _SysSetTraceLevel(int level);
int _SysGetTraceLevel();
void _SysSetDebugOutput(SysOutput output);
SysOutput _SysGetDebugOutput();
void _SysSetTraceCallback(SysTraceCallback cb);
void _SysSetFatalDebugCallback(SysFatalDebugCallback cb);
void _SysSetDebugPrintToFileCallback(SysDebugPrintToFileCallback cb);
// The crash report's writer of the debug information file (installed by the
// diagnostics manager), called with the report's title.
void _SysSetSaveDebugInfoCallback(SysSaveDebugInfoCallback cb);
SysSaveDebugInfoCallback _SysGetSaveDebugInfoCallback();
void __SysSetDebugSBuffer(char* buffer, int charsPerLine);
Diagnose _SysGetDiagnoseInfo(int iComp);
SysModuleStatus SysGetModuleStatus(SysModuleID module);
void SysSetModuleStatus(SysModuleID module, SysModuleStatus status);
void SysPrintRecentDebugMessage(BOOL bToFile);
void SysDebuStringRequestBroker(char* text);

// Switches of the print (set by the engineering screens and crash handling).
void _SysSetLowLogSwitch(BOOL on);
void _SysSetDebugToFile(BOOL on, int fileHandle);
void _SysSetRecentToRequestBroker(BOOL on);
// Writes a block of the debug message file: (handle, data, size) and seek to
// the start (handle). Installed by whoever opens the file.
typedef void (*SysDebugFileWriteFn)(int handle, const void* data, UINT32 size);
typedef void (*SysDebugFileRewindFn)(int handle);
void _SysSetDebugFileIo(SysDebugFileWriteFn write, SysDebugFileRewindFn rewind);

// Exception state: set once an exception or fatal report began.
void _SysSetExceptionState(BOOL on);
BOOL _SysIsExceptionState();
UINT32 _SysGetExceptionCount();

// Standard-library buffer address checks, forwarded to the porting layer's
// range checks. TRUE when the address may hold data.
BOOL SysBufferValidCheckEx(const void* buffer, const char* funcName, const char* file, int line);
BOOL SysDestBufferValidCheckEx(const void* buffer, const char* funcName, const char* file,
                               int line);
BOOL SysSrcBufferValidCheckEx(const void* buffer, const char* funcName, const char* file, int line);

// Kernel ticks (1/1024 s) and milliseconds: the one conversion of the
// system, both ways rounded down with the product formed in 64 bits (so 1 ms
// is 1 tick, and a whole 32-bit count converts without overflow). Convert a
// tick difference, never a difference of SysGetTick values: those are
// milliseconds already.
constexpr UINT32 SYS_TICKS_PER_SECOND = 1024;
constexpr UINT64 SysTicksToMs(UINT64 ticks) { return ticks * 1000u / SYS_TICKS_PER_SECOND; }
constexpr UINT64 SysMsToTicks(UINT64 ms) { return ms * SYS_TICKS_PER_SECOND / 1000u; }

// Millisecond tick: SysTicksToMs of the kernel's whole tick count, modulo
// 2^32 (it wraps after 2^32 ms; compare values by subtraction).
UINT32 SysGetTick();
UINT32 SysGetRealTick();

// ---------------------------------------------------------------------------
// The system base component
// ---------------------------------------------------------------------------

// Module-name services of the caller-module stack (slots 13 to 17). They
// belong to the OS layer, which sits above; it installs them here when it
// is created.
struct SysDllNameFunctions {
  const char* (*getDllNameByDID)(DID did);
  const char* (*getAppNameByDID)(DID did);
  DID (*getDidByDllName)(const char* szDll);
  DID (*getDidByAppName)(const char* szApp);
  BOOL (*isDefaultPseudoDLL)(DID did);
};
void _SysSetDllNameFunctions(const SysDllNameFunctions* fns);

struct ESysBase {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  BOOL (*__RegisterClass)(EComp*, ECOMCLSID, void*, DID);
  BOOL (*UnregisterClass)(EComp*, ECOMCLSID);
  void* (*GetInterface)(ECOMCLSID);
  void* (*GetInterfaceEx)(ECOMCLSID);
  void (*SetLastError)(UINT32);
  UINT32 (*GetLastError)();
  void (*DebugPrintf)(UINT32, const char*, ...);
  void (*TracePrintf)(UINT32, const char*);
  void (*_AssertBreakpoint)(Assertion);
  void (*_AssertReport)(int, const char*, const char*, const char*, int);
  const char* (*_GetDllNameByDID)(DID);
  const char* (*_GetAppNameByDID)(DID);
  DID (*_GetDidByDllName)(const char*);
  DID (*_GetDidByAppName)(const char*);
  BOOL (*_IsDefaultPseudoDLL)(DID);
  Diagnose (*GetDiagnoseInfo)(int);
  BOOL (*IsLcdHorizontal)(int);
  void (*GetUAString)(char*);
  UINT32 (*GetTick)();
  int (*GetDebugLevel)();
};
static_assert(sizeof(ESysBase) == 23 * sizeof(void*), "ESysBase has 23 slots");

struct TSysBase {
  ESysBase* pVtblESysBase;
  ULONG sb;
  UINT32 refCount;
};

extern TSysBase gSysBase;
extern ESysBase gESysBase;

UINT32 __SysAddRef();
UINT32 __SysRelease();
BOOL SysDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
