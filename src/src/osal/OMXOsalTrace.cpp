// Time, trace, profiling and the assertion of the media framework's OS
// layer (OMX_OSAL.h).
//
// Trace lines go to the kit's serial trace, or, once a ring is set up, into
// the ring's line buffers only (a debugging aid read back with the dump).
// The ring's counter counts every line written since it was set up; the
// slot of a line is the counter modulo the ring's size.
//
// Relies on the chip kit (millisecond timer, heap, serial trace, task
// profile, fatal assertion).
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitSerial.h"
#include "chipkit/KitTaskCtl.h"

OMX_U32 omx_gptimer_enabled = 0;
OMX_U32 omx_milliseconds = 0;

OMX_U32 g_OMX_OSAL_TraceLevel = OMX_TRACE_GENERAL | OMX_TRACE_ERROR;
char** g_pOMX_OSAL_TraceBuffer = nullptr;
OMX_U32 g_OMX_OSAL_Max_TraceBuffer_Count = 0;
OMX_U32 g_OMX_OSAL_TraceBuffer_Count = 0;

int enable_profiling = 0;
int profiling_start = 0;

OMX_U32 OMX_OSAL_GetTime() {
  if (omx_gptimer_enabled != 0) return omx_milliseconds;
  return TIMER_GetMilliSeconds();
}

OMX_ERRORTYPE OMX_OSAL_GPTIMER_Init() { return OMX_ErrorNone; }
OMX_ERRORTYPE OMX_OSAL_GPTIMER_Deinit() { return OMX_ErrorNone; }

void OMX_OSAL_Trace(OMX_U32 level, const char* format, ...) {
  if (format == nullptr) return;
  if ((level & g_OMX_OSAL_TraceLevel) == 0 && g_OMX_OSAL_TraceLevel != OMX_TRACE_ALL) return;
  va_list ap;
  va_start(ap, format);
  if (g_pOMX_OSAL_TraceBuffer != nullptr && g_OMX_OSAL_Max_TraceBuffer_Count != 0) {
    char* slot =
        g_pOMX_OSAL_TraceBuffer[g_OMX_OSAL_TraceBuffer_Count % g_OMX_OSAL_Max_TraceBuffer_Count];
    std::vsnprintf(slot, OMX_TRACE_LINE, format, ap);
    ++g_OMX_OSAL_TraceBuffer_Count;
  } else {
    char line[OMX_TRACE_LINE];
    std::vsnprintf(line, sizeof line, format, ap);
    SERIAL_TraceOutput(line);
  }
  va_end(ap);
}

OMX_U32 OMX_OSAL_Set_TraceLevel(OMX_U32 mask) {
  OMX_U32 old = g_OMX_OSAL_TraceLevel;
  g_OMX_OSAL_TraceLevel = mask;
  return old;
}

namespace {

void FreeRing() {
  if (g_pOMX_OSAL_TraceBuffer != nullptr) {
    for (OMX_U32 i = 0; i < g_OMX_OSAL_Max_TraceBuffer_Count; ++i)
      OMX_OSAL_Free(g_pOMX_OSAL_TraceBuffer[i]);
    OMX_OSAL_Free(g_pOMX_OSAL_TraceBuffer);
  }
  g_pOMX_OSAL_TraceBuffer = nullptr;
  g_OMX_OSAL_Max_TraceBuffer_Count = 0;
  g_OMX_OSAL_TraceBuffer_Count = 0;
}

}  // namespace

OMX_ERRORTYPE OMX_OSAL_Set_TraceBuffer(OMX_U32 count) {
  FreeRing();
  if (count == 0) return OMX_ErrorNone;
  if (count > 0xFFFFFFFFu / sizeof(char*)) return OMX_ErrorInsufficientResources;
  char** ring = static_cast<char**>(OMX_OSAL_Malloc(static_cast<OMX_U32>(count * sizeof(char*))));
  if (ring == nullptr) return OMX_ErrorInsufficientResources;
  for (OMX_U32 i = 0; i < count; ++i) {
    ring[i] = static_cast<char*>(OMX_OSAL_Malloc(OMX_TRACE_LINE));
    if (ring[i] == nullptr) {
      // Nothing half made stays behind: the ring is either whole or absent.
      for (OMX_U32 j = 0; j < i; ++j) OMX_OSAL_Free(ring[j]);
      OMX_OSAL_Free(ring);
      return OMX_ErrorInsufficientResources;
    }
  }
  g_pOMX_OSAL_TraceBuffer = ring;
  g_OMX_OSAL_Max_TraceBuffer_Count = count;
  return OMX_ErrorNone;
}

void OMX_OSAL_Dump_TraceBuffer() {
  if (g_pOMX_OSAL_TraceBuffer == nullptr || g_OMX_OSAL_Max_TraceBuffer_Count == 0) return;
  OMX_U32 size = g_OMX_OSAL_Max_TraceBuffer_Count;
  OMX_U32 written = g_OMX_OSAL_TraceBuffer_Count;
  if (written > size) {
    for (OMX_U32 i = 0; i < size; ++i)
      SERIAL_TraceOutput(g_pOMX_OSAL_TraceBuffer[(written + i) % size]);
  } else {
    for (OMX_U32 i = 0; i < written; ++i) SERIAL_TraceOutput(g_pOMX_OSAL_TraceBuffer[i]);
  }
}

int omx_profile_enable() {
  enable_profiling = 1;
  return 1;
}

int omx_profile_disable() {
  enable_profiling = 0;
  return 0;
}

int omx_profile_begin() {
  if (enable_profiling == 0) return 0;
  OSTASK_ProfileReset();
  profiling_start = 1;
  return 1;
}

void omx_profile_end() {
  if (enable_profiling == 0 || profiling_start == 0) return;
  OSTASK_ProfileStop();
  OSTASK_ProfileLog();
  OSTASK_Sleep(500);
  profiling_start = 0;
}

void omx_assert(int condition, int line, const char* file) {
  if (condition != 0) return;
  SERIAL_TracePrintf("omx assert @%d in %s\r\n", line, file != nullptr ? file : "?");
  __xassert("omx_assert", file, line);
}
