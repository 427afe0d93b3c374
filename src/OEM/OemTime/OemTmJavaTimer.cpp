// The Java environment's single high-resolution timer: one kernel timer
// "JTimer" whose expiry routine only sets a bit of the event group
// "JTimerEv", and the task "JavaTimer" that waits for that bit and runs the
// client's callback, so the callback never runs in the timer interrupt.
// Kernel failures are assertion reports whose expression names the kernel
// call as the porting layer makes it on the target.
// Relies on the OS layer (task creation) and the host kernel's timers and
// event groups.
#include "OemTimeMgr.h"
#include "OsAL.h"
#include "kernel/Kernel.h"

static KnTimer* java_timer;
static KnEventGroup* timerEvents;
static OsJavaTimerCallback javaTimerCallback;
static ULONG javaTimerParam;
static BOOL gbJavaTimerCreated;
static HTask hJavaTimerTask = INVALID_HOBJ;
static BYTE javaTimerTaskStack[JAVA_TIMER_STACK_SIZE];
static KnTick tm_paused_time;

#define OEM_JAVA_DEBUG(...) \
  SysDebugPrintf(SYS_DEBUG_CODE(DBG_TIMEMGR_CLOCK, MID_TIMEMGR), __VA_ARGS__)

static void JavaTimerTask(DWORD param) {
  (void)param;
  ASSERT_TEXT((timerEvents = KnCreateEventGroup("JTimerEv")) != NULL,
              "NU_Create_Event_Group(&timerEvents, \"JTimerEv\") == NU_SUCCESS");
  for (;;) {
    uint32_t actual = 0;
    // Waiting for the next expiry is the task's idle loop, not a deadlock.
    KnTask* self = KnCurrentTask();
    KnSetTaskParkedIdle(self, true);
    KnStatus status =
        KnRetrieveEvents(timerEvents, JAVA_TIMER_EXPIRED, KN_OR_CONSUME, &actual, KN_SUSPEND);
    KnSetTaskParkedIdle(self, false);
    if (status != KN_SUCCESS)
      OEM_JAVA_DEBUG("JavaTimerTask NU_Retrieve_Events result is %d\n", status);
    if (javaTimerCallback != nullptr) javaTimerCallback(javaTimerParam);
  }
}

void OemTmJavaTimerCallback(unsigned long id) {
  (void)id;
  if (timerEvents != nullptr) KnSetEvents(timerEvents, JAVA_TIMER_EXPIRED, KN_OR);
}

int OemTmJavaCreateTimer(const char* name) {
  (void)name;  // the kernel timer is always "JTimer"
  if (!gbJavaTimerCreated) {
    hJavaTimerTask = OsCreateTask("JavaTimer", JAVA_TIMER_TASK_PRIORITY, javaTimerTaskStack,
                                  JAVA_TIMER_STACK_SIZE, JavaTimerTask, DID_ORVEL_BUILT_IN, 0);
    CHECK(hJavaTimerTask != INVALID_HOBJ);
    CHECK(OsStartTask(hJavaTimerTask) == TRUE);
    gbJavaTimerCreated = TRUE;
  }
  if (java_timer == nullptr)
    ASSERT_TEXT(
        (java_timer = KnCreateTimer("JTimer", OemTmJavaTimerCallback, 0, 1, 0, false)) != NULL,
        "(status = NU_Create_Timer(&java_timer, name, OemTmJavaTimerCallback, 0, 1, 0, "
        "NU_DISABLE_TIMER)) == NU_SUCCESS");
  return 0;
}

BOOL OemTmJavaStartTimer(const char* name, ULONG timeout, OsJavaTimerCallback callback,
                         ULONG param) {
  if (!gbJavaTimerCreated || java_timer == nullptr) OemTmJavaCreateTimer(name);
  javaTimerCallback = callback;
  javaTimerParam = param;
  KnStatus status;
  // The kernel counts at least one tick, in 32 bits: a timeout of 0 expires
  // at the next tick and a longer one than the kernel counts at the
  // farthest it can, rather than the timer never running.
  const KnTick ticks = timeout == 0             ? 1
                       : timeout > 0xFFFFFFFFul ? (KnTick)0xFFFFFFFFu
                                                : (KnTick)timeout;
  // A running timer is disabled first: a restart replaces the pending expiry.
  KnControlTimer(java_timer, false);
  ASSERT_TEXT(
      (status = KnResetTimer(java_timer, OemTmJavaTimerCallback, ticks, 0, true)) == KN_SUCCESS,
      "(status = NU_Reset_Timer(&java_timer, OemTmJavaTimerCallback, timeout, 0, "
      "NU_ENABLE_TIMER)) == NU_SUCCESS");
  return TRUE;
}

BOOL OemTmJavaCancelTimer() {
  KnStatus status;
  ASSERT_TEXT((status = KnControlTimer(java_timer, false)) == KN_SUCCESS,
              "(status = NU_Control_Timer(&java_timer, NU_DISABLE_TIMER)) == NU_SUCCESS");
  return TRUE;
}

BOOL OemTmJavaDeleteTimer() {
  if (java_timer != nullptr) KnControlTimer(java_timer, false);
  ASSERT_TEXT(KnDeleteTimer(java_timer) == KN_SUCCESS,
              "NU_Delete_Timer(&java_timer) == NU_SUCCESS");
  java_timer = nullptr;
  return TRUE;
}

BOOL OemTmJavaPauseTimer() {
  ASSERT_TEXT(KnControlTimer(java_timer, false) == KN_SUCCESS,
              "NU_Pause_Timer(&java_timer) == NU_SUCCESS");
  tm_paused_time = java_timer ? KnTimerRemaining(java_timer) : 0;
  return TRUE;
}

BOOL OemTmJavaResumeTimer() {
  ASSERT_TEXT(KnControlTimer(java_timer, true) == KN_SUCCESS,
              "NU_Resume_Timer(&java_timer) == NU_SUCCESS");
  return TRUE;
}

ULONG OemTmRemainTime() { return tm_paused_time; }

BOOL OemTmJavaIsTimerActive() { return FALSE; }
