// Host memory that holds live data of the system outside the memory map:
// the host stacks of the kernel tasks and the program's own writable static
// data. On the phone these are regions of the memory map (task stacks in
// TASK_MEM, the image's data in APP_ZI); on this host they are wherever the
// host put them, so the places that must know them register them here: the
// leak scan reads them besides its mark ranges (a block referenced only
// from a task's stack is not a leak), and the stack check accepts a stack
// pointer inside a registered stack.
//
// A task registers its own stack (from the host C library's view of the
// calling thread) when it starts its work and removes it before it ends;
// the program's data segments are found once through the dynamic loader.
// Thread-safe; no platform call, so any task may use it at any time.
//
// Relies on the host C library only.
#pragma once

#include "SysTypes.h"

enum SysHostRangeKind : int {
  SYS_HOST_RANGE_STACK = 0,  // a kernel task's host stack
  SYS_HOST_RANGE_DATA = 1,   // writable static data of the program
};
constexpr int SYS_HOST_RANGE_MAX = 256;  // registered ranges at once

struct SysHostRange {
  uintptr_t start;  // first byte
  uintptr_t end;    // one past the last byte
  int kind;
};

// FALSE when the table is full or the range is empty. Registering the same
// start again replaces its end and kind.
BOOL _SysRegisterHostRange(int kind, const void* start, const void* end);
BOOL _SysUnregisterHostRange(const void* start);
// The calling thread's whole host stack.
BOOL _SysGetCurrentHostStack(uintptr_t* pStart, uintptr_t* pEnd);
BOOL _SysRegisterCurrentHostStack();
void _SysUnregisterCurrentHostStack();
// The program's writable PT_LOAD segments (registered once; later calls do
// nothing).
void _SysRegisterProgramData();
// Copies up to max ranges; returns how many are registered.
int _SysGetHostRanges(SysHostRange* pOut, int max);
// TRUE when p lies inside a registered stack range.
BOOL _SysIsHostStackAddr(uintptr_t p);
