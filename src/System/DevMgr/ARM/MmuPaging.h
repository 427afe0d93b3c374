// The demand pager's paging mutex "PagingMutex": every page copy holds it,
// and so does the code decompressor's performance routine, so that the
// shared decompression buffers are never used by two tasks at once.
//
// The handle stays "not created" (-2) until the first acquire made while the
// OS layer is up creates the mutex; before that acquiring does nothing, as
// there is no second task to exclude.
//
// Relies on the OS layer's mutexes and module status.
#pragma once

#include "SysBase.h"

extern HMutex hPagingMutex;

void PagingAcquireMutex();
void PagingReleaseMutex();
