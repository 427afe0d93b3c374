// Module ids of running code: the per-task caller-module stack (the top is the
// module whose code the task runs now; every call into a module's code is
// bracketed by a push and a pop), the table that names every known module,
// the list of pseudo modules that start without an information file, and the
// stubs that call module code with its static base in force.
//
// Relies on the task table (a stack row per task slot). Each task touches
// only its own row, so no lock is taken. On this host there is no static
// base register: the stubs keep the base in a per-task (thread-local)
// variable for the call.
#include <cstring>

#include "OsALInternal.h"

// Keeps one row of module ids per task slot, and a depth index that says which entry of the row is
// the current one. A row starts with the task's start module at index 0; pushes and pops for the
// calling task move the index up and down, and the current-module query reads the entry it points
// to. Module ids are turned into names, and names into ids, by walking constant tables that end in
// a marker row. The static-base stubs work apart from the rows: they swap a thread-local base
// around a call and push no module id themselves, so a caller that needs both must do both.
static DID callerStack[OS_TASK_COUNT_MAX][CALLER_STACK_MAX];
// Index of the top entry, not a count: 0 means that only the start entry is present. Entries above
// the index are stale and not read, because a push overwrites an entry before the index makes it
// visible to a pop or a query of the same task.
static int iCallerStack[OS_TASK_COUNT_MAX];

void __OsResetCallerStacks() {
  memset(callerStack, 0, sizeof(callerStack));
  memset(iCallerStack, 0, sizeof(iCallerStack));
}

// Only the index and the start entry need clearing; whatever lies above them is overwritten by
// later pushes. With the index back at 0, the next _OsInitCallerStack on this slot passes its
// assertion.
void __OsResetCallerStack(HTask hTask) {
  if (hTask < 0 || hTask >= OS_TASK_COUNT_MAX) return;
  iCallerStack[hTask] = 0;
  callerStack[hTask][0] = 0;
}

void _OsInitCallerStack(HTask hTask, DID startDID) {
  if (hTask < 0 || hTask >= OS_TASK_COUNT_MAX) return;
  // A row that still has pushed entries here was not reset when its slot was released. The
  // assertion reports it and the index is then forced to 0, so the new task does not inherit the
  // old task's modules.
  if (!ASSERT(iCallerStack[hTask] == 0)) iCallerStack[hTask] = 0;
  callerStack[hTask][0] = startDID;
}

// Each successful push needs one _OsPopCallerDID on the same task, since the row is chosen by the
// running task and not by an argument. Example: with start entry 0x111000 at index 0, pushing
// 0x111010 stores it at index 1, and OsGetCurrentDLL then returns 0x111010 until the pop.
void _OsPushCallerDID(DID did) {
  if (!REQUIRE(did != INVALID_DID)) return;
  HTask hCurTask = OsGetCurrentTask();
  // The handle is used as a row index below, so it must be verified first. Without a valid task
  // nothing is stored, and a pop made in the same situation changes nothing either.
  if (!__OsVerifyTask(hCurTask)) {
    _SysSaveAssertMsg("hCurTask=%#x\n", (unsigned)hCurTask);
    REQUIRE_TEXT(FALSE, "__OsVerifyTask(hCurTask)");
    return;
  }
  // The largest index that may still grow is 28: that push fills entry 29, the last of the 30. At
  // 29 the push is reported and dropped.
  if (!(iCallerStack[hCurTask] >= 0 && iCallerStack[hCurTask] < CALLER_STACK_MAX - 1)) {
    _SysSaveAssertMsg("hCurTask=%#x,iCallerStack[hCurTask]=%d\n", (unsigned)hCurTask,
                      iCallerStack[hCurTask]);
    ASSERT_TEXT(FALSE,
                "iCallerStack[hCurTask] >= 0 && iCallerStack[hCurTask] < CALLER_STACK_MAX - 1");
    // A full row takes nothing more: the entry would lie outside the row.
    return;
  }
  // The index moves first, so that entry 0 stays reserved for the start module.
  iCallerStack[hCurTask]++;
  callerStack[hCurTask][iCallerStack[hCurTask]] = did;
}

// Returns the module that was removed, not the one that becomes current; OsGetCurrentDLL gives the
// latter. When only the start entry is left it returns that entry, so the result alone does not
// tell whether anything was popped.
DID _OsPopCallerDID() {
  HTask hCurTask = OsGetCurrentTask();
  if (!__OsVerifyTask(hCurTask)) {
    SysDebugPrintf(OS_DBG_TASK,
                   "_OsPopCallerDID: Failed to pop caller DID, and return built-in DID.\n");
    return DID_ORVEL_BUILT_IN;
  }
  int top = iCallerStack[hCurTask];
  if (!(top >= 0 && top < CALLER_STACK_MAX - 1)) {
    _SysSaveAssertMsg("hCurTask=%d, iCallerStack[hCurTask]=0x%X", hCurTask, (unsigned)top);
    ASSERT_TEXT(FALSE,
                "iCallerStack[hCurTask] >= 0 && iCallerStack[hCurTask] < CALLER_STACK_MAX - 1");
  }
  if (top <= 0) {
    // The start entry is never popped: an unbalanced pop leaves the row as is.
    SysDebugPrintf(OS_DBG_TASK, "_OsPopCallerDID: Task %d has only its start DID %#x.\n", hCurTask,
                   (unsigned)callerStack[hCurTask][0]);
    return callerStack[hCurTask][0];
  }
  DID did = callerStack[hCurTask][top];
  iCallerStack[hCurTask] = top - 1;
  return did;
}

DID OsGetCurrentDLL() {
  HTask hCurTask = OsGetCurrentTask();
  // Code that runs without a valid task counts as built-in. The check also keeps an invalid
  // handle, such as -1, from being used as a row index.
  if (!__OsVerifyTask(hCurTask)) return DID_ORVEL_BUILT_IN;
  return callerStack[hCurTask][iCallerStack[hCurTask]];
}

void _OsPrintCallerStack() {
  for (int t = 0; t < OS_TASK_COUNT_MAX; t++) {
    SysDebugPrintf(OS_DBG_CALLER_STACK, "_OsPrintCallerStack: Task %2d\n", t);
    // Prints from the current module down to the start entry. The loop includes index 0, so a slot
    // that has been reset still prints one line, with id 0.
    for (int i = iCallerStack[t]; i >= 0; i--) {
      SysDebugPrintf(OS_DBG_CALLER_STACK, "_OsPrintCallerStack:  %2d: %#x\n", i,
                     (unsigned)callerStack[t][i]);
    }
  }
}

// ---- Module names ----------------------------------------------------------------
struct Did2Names {
  // An id of 0 ends the table, so no module can be listed under 0.
  DID did;
  const char* szDLL;
  // May differ from the DLL name, as in row 0x111103 (NimbMsgSvc and MsgSvc), and may be null, as
  // in row 0x111104. App names are not unique: MediaPlayer belongs to both 0x111210 and 0x111215.
  const char* szApp;
};

struct Did2Dispatch {
  DID did;
  BOOL (*pDispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
};

struct Did2Bool {
  DID did;
  BOOL b;
};

// Row order matters where a name occurs twice, because the lookups by name return the first match.
// Rows must stay in front of the zero row, and adding or removing one means changing the count in
// the assertion below.
static const Did2Names didNameTable[] = {
    {0x1, "OrvelBuiltIn", "OrvelBuiltIn"},
    {0x111300, "KJava", "KJava"},
    {0x111000, "PhoneShell", "PhoneShell"},
    {0x111009, "Setting", "Setting"},
    {0x111820, "MemStatus", "MemStatus"},
    {0x111002, "PhoneShellDaemon", "PhoneShellDaemon"},
    {0x111004, "MainMenu", "MainMenu"},
    {0x111005, "SubShell", "SubShell"},
    {0x111006, "Dial", "Dial"},
    {0x111007, "PhoneLock", "PhoneLock"},
    {0x111008, "Admin", "Admin"},
    {0x111010, "Contact", "Contact"},
    {0x111020, "Organizer", "Organizer"},
    {0x111022, "OrganizerDaemon", "OrganizerDaemon"},
    {0x111040, "SimAppToolkit", "SimAppToolkit"},
    {0x111050, "WsSyncml", "WsSyncml"},
    {0x111060, "Extras", "Extras"},
    {0x111095, "TimerApp", "TimerApp"},
    {0x111075, "QsApp", "QsApp"},
    {0x111080, "ConnectivityAgent", "ConnectivityAgent"},
    {0x111085, "Za5", "Za5"},
    {0x111090, "BluetoothApp", "BluetoothApp"},
    {0x111096, "Call", "Call"},
    {0x111350, "VoiceCallApp", "VoiceCallApp"},
    {0x111355, "VideoCallApp", "VideoCallApp"},
    {0x111360, "CallCommonApp", "CallCommonApp"},
    {0x111365, "CallLogApp", "CallLogApp"},
    {0x111370, "CallSetting", "CallSetting"},
    {0x111375, "SsApp", "SsApp"},
    {0x111097, "Search", "Search"},
    {0x111100, "Messenger", "Messenger"},
    {0x111102, "MessengerDaemon", "MessengerDaemon"},
    {0x111103, "NimbMsgSvc", "MsgSvc"},
    {0x111110, "Browser", "Browser"},
    {0x111115, "BrToolBar", "BrToolBar"},
    {0x111112, "AdminSetting", "BrAdm"},
    {0x111420, "FileViewer", "FileViewer"},
    {0x111210, "MediaPlayer", "MediaPlayer"},
    {0x111215, "MediaPlayer2", "MediaPlayer"},
    {0x111200, "Camera", "Camera"},
    {0x111260, "VoiceMemo", "VoiceMemo"},
    {0x111030, "AppExplorer", "AppExplorer"},
    {0x111094, "KJavaExplorer", "KJavaExplorer"},
    {0x111240, "MediaExplorer", "MediaExplorer"},
    {0x111270, "ImageEditor", "ImageEditor"},
    {0x111275, "ImageViewer", "ImageViewer"},
    {0x111280, "VSuite", "VSuite"},
    {0x111299, "MyBlog", "MyBlog"},
    {0x111120, "RDJ", "RDJ"},
    {0x111130, "Agent", "Agent"},
    {0x111140, "PushToTalk", "PushToTalk"},
    {0x111142, "PushToTalkDaemon", "PushToTalkDaemon"},
    {0x111150, "Imps", "Imps"},
    {0x111220, "FMRadio", "FMRadio"},
    {0x111250, "MusicRecognizer", "MusicRecognizer"},
    {0x111160, "ImsDaemon", "ImsDaemon"},
    {0x111161, "ImsAppVsh", "P2PVsh"},
    {0x111163, "PclApp", "PclApp"},
    {0x111164, "ImsSettings", "ImsSettings"},
    {0x111165, "PoC", "PoCApp"},
    {0x111166, "ImsSvc", "ImsSvc"},
    {0x111162, "NimbWlan", "WlApp"},
    {0x111167, "Dlna", "Dlna"},
    {0x111104, "WebControlWebkit", nullptr},
    {0x111175, "Widget", "Widget"},
    {0x111410, "GeoViewer", "GeoViewer"},
    {0x700, "ImgCodec", "ImgCodec"},
    {0x704, "ImgCodec2", "ImgCodec"},
    {0x222000, "AppTemplate", "AppTemplate"},
    {0x222002, "AppDaemonTemplate", "AppDaemonTemplate"},
    {0x222003, "AppTemplateDLL", "AppTemplate"},
    {0x13, "EcomTemplateDLL", "EcomTmpl"},
    {0x222013, "EtManUserDLL", "EtMu"},
    {0x222023, "EtAutoUserDLL", "EtAu"},
    {0x23, "MixedTmplDLL", "MixedTmpl"},
    {0x111430, "Pictbridge", "Pictbridge"},
    {0x111450, "SubwayMap", "SubwayMap"},
    {0x111451, "Cube", "Cube"},
    {0x111452, "MotionGate", "MotionGate"},
    {0x111144, "BookmarkViewer", "BookmarkViewer"},
    {0x111830, "Coach", "Coach"},
    {0x111840, "MotionTrainingGame", "MotionTrainingGame"},
    {0x444130, "VEZUTest", "VEZUTest"},
    {0x444100, "VEZUTestAPP", "VEZUTestAPP"},
    {0x444110, "VEZUWinSetTest", "VEZUWinSetTest"},
    {0x444120, "GWESMETest", "GWESMETest"},
    {0x444000, "TestSuiteNonFunc", "TestSuiteNonFunc"},
    {0x444010, "TestSuiteVEZU", "TestSuiteVEZU"},
    {0x444030, "TestSuiteGWESME", "TestSuiteGWESME"},
    {0x444020, "TestSuiteCore", "TestSuiteCore"},
    {0x111800, "QuickView", "QuickView"},
    {0x111896, "ActiveSyncEmail", "ActiveSyncEmail"},
    {0x111910, "Compass", "Compass"},
    {0x111898, "ZoomViewer", "ZoomViewer"},
    {0x111900, "Jombie", "Jombie"},
    {0x111940, "Facebook", "Facebook"},
    {0x111950, "MySpace", "MySpace"},
    {0x300, "SnsSvc", "SnsSvc"},
    {0x111960, "SNSLauncher", "SNSLauncher"},
    {0x222100, "UserDLL1", "UserDLL1"},
    {0x222110, "UserDLL2", "UserDLL2"},
    {0x222120, "UserDLL3", "UserDLL3"},
    {0, nullptr, nullptr},
};
static_assert(sizeof(didNameTable) / sizeof(didNameTable[0]) == 103, "102 rows and the end row");

// Ends with -1, unlike the name table, which ends with 0. A row in the name table does not imply
// an entry here: 0x111002 has a name but is not listed.
static const DID mDefaultPseudoDllTbl[] = {
    0x111300, 0x111000, 0x111009, 0x111820, 0x111004, 0x111005, 0x111006, 0x111007, 0x111008,
    0x111010, 0x111020, 0x111040, 0x111050, 0x111060, 0x111095, 0x111075, 0x111080, 0x111085,
    0x111090, 0x111096, 0x111350, 0x111355, 0x111360, 0x111365, 0x111370, 0x111375, 0x111097,
    0x111100, 0x111103, 0x111110, 0x111115, 0x111112, 0x111210, 0x111200, 0x111260, 0x111030,
    0x111094, 0x111240, 0x111270, 0x111275, 0x111280, 0x111299, 0x111120, 0x111130, 0x111140,
    0x111150, 0x111420, 0x111220, 0x111250, 0x111410, 0x222000, 0x222010, 0x222020, 0x111430,
    0x111162, 0x111450, 0x111451, 0x111452, 0x111144, 0x111830, 0x111840, 0x111910, 0x111175,
    0x444130, 0x444100, 0x444110, 0x444120, 0x444000, 0x444010, 0x444030, 0x444020, 0x111800,
    0x111896, 0x111898, 0x111900, 0x111940, 0x111950, 0x300,    0x111960, 0x222100, 0x222110,
    0x222120, -1,
};
static_assert(sizeof(mDefaultPseudoDllTbl) / sizeof(DID) == 83, "82 entries and the end");

// Returns a pointer to constant text that the caller must not free. An id without a row, including
// 0, gives a null pointer, so callers have to test the result before using it as a string.
const char* _SysGetDllNameByDID(DID did) {
  if (did == INVALID_DID) return "INVALID_DID";
  for (const Did2Names* p = didNameTable; p->did != 0; p++) {
    if (p->did == did) return p->szDLL;
  }
  SysDebugPrintf(OS_DBG_TASK, "_SysGetDllNameByDID: %#x is unknown DID\n", (unsigned)did);
  return nullptr;
}

// Null has two meanings here: the id is unknown, which is also printed, or its row has no
// application name, which is returned without a print (0x111104).
const char* _SysGetAppNameByDID(DID did) {
  if (did == INVALID_DID) return "INVALID_DID";
  for (const Did2Names* p = didNameTable; p->did != 0; p++) {
    if (p->did == did) return p->szApp;
  }
  SysDebugPrintf(OS_DBG_TASK, "_SysGetAppNameByDID: %#x is unknown DID\n", (unsigned)did);
  return nullptr;
}

DID _SysGetDidByDllName(const char* szDLL) {
  if (!REQUIRE(szDLL != NULL)) return INVALID_DID;
  for (const Did2Names* p = didNameTable; p->did != 0; p++) {
    if (p->szDLL != nullptr && strcmp(p->szDLL, szDLL) == 0) {
      // The built-in module cannot be looked up by name: its row ends the search and the caller
      // gets INVALID_DID, as for an unknown name.
      if (p->did == DID_ORVEL_BUILT_IN) break;
      return p->did;
    }
  }
  SysDebugPrintf(OS_DBG_TASK, "_SysGetDidNameByDllName: %s is unknown Dll name\n", szDLL);
  return INVALID_DID;
}

DID _SysGetDidByAppName(const char* szApp) {
  if (!REQUIRE(szApp != NULL)) return INVALID_DID;
  for (const Did2Names* p = didNameTable; p->did != 0; p++) {
    // The null test must come before strcmp, since row 0x111104 has no application name. Of
    // several rows with the same name the first wins, so ImgCodec gives 0x700 and not 0x704.
    if (p->szApp != nullptr && strcmp(p->szApp, szApp) == 0) {
      if (p->did == DID_ORVEL_BUILT_IN) break;
      return p->did;
    }
  }
  SysDebugPrintf(OS_DBG_TASK, "_SysGetDidByAppName: %s is unknown App name\n", szApp);
  return INVALID_DID;
}

BOOL _SysIsDefaultPseudoDLL(DID did) {
  if (!REQUIRE(did != INVALID_DID)) return FALSE;
  // The built-in module is not in the list, so it is accepted here before the search.
  if (did == DID_ORVEL_BUILT_IN) return TRUE;
  for (const DID* p = mDefaultPseudoDllTbl; *p != -1; p++) {
    if (*p == did) return TRUE;
  }
  return FALSE;
}

// ---- Static-base stubs ------------------------------------------------------------
// The static base register belongs to the running task (the kernel saves it
// with the task's registers): one per host thread, so a task that blocks
// inside module code keeps its base while other tasks run.
static thread_local ULONG gCurrentStaticBase;

// A thread that is not inside one of the stubs reads 0, the initial value of a thread-local
// variable without an initializer.
ULONG _OsGetCurrentStaticBase() { return gCurrentStaticBase; }

ULONG StubDllBaseInit(ULONG a0, ULONG a1, StubEntry2 fn, ULONG sb) {
  // The previous base is kept on this call's own stack, which lets calls nest. If a module with
  // base A calls one with base B through a stub, B is in force during the inner call and A is back
  // when it returns.
  ULONG saved = gCurrentStaticBase;
  gCurrentStaticBase = sb;
  ULONG result = fn(a0, a1);
  gCurrentStaticBase = saved;
  return result;
}

ULONG StubHandleEvent(ULONG a0, ULONG a1, StubEntry2 fn, ULONG sb) {
  return StubDllBaseInit(a0, a1, fn, sb);
}

// Repeats the save, set, call and restore of StubDllBaseInit because the dispatch entry takes four
// arguments and returns BOOL, which does not fit StubEntry2. A change to how the base is switched
// has to be made in both places.
BOOL StubDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3, StubDispatchEntry fn,
                  ULONG sb) {
  ULONG saved = gCurrentStaticBase;
  gCurrentStaticBase = sb;
  BOOL result = fn(action, param1, param2, pParam3);
  gCurrentStaticBase = saved;
  return result;
}
