// Storage of the seams through which the OS layer, the event manager and
// the time manager answer the system base (see SysSeams.h). Plain pointers:
// installed once at creation, read from any context. The clock's default
// reads the board port's real-time clock.
#include "SysSeams.h"

#include "OemBoard.h"
#include "SysCalendar.h"

namespace {
const SysOsSeam* gOsSeam = nullptr;
const SysEventSeam* gEventSeam = nullptr;
const SysClockSeam* gClockSeam = nullptr;
}  // namespace

void _SysSetOsSeam(const SysOsSeam* seam) { gOsSeam = seam; }
const SysOsSeam* _SysGetOsSeam() { return gOsSeam; }
void _SysSetEventSeam(const SysEventSeam* seam) { gEventSeam = seam; }
const SysEventSeam* _SysGetEventSeam() { return gEventSeam; }
void _SysSetClockSeam(const SysClockSeam* seam) { gClockSeam = seam; }
const SysClockSeam* _SysGetClockSeam() { return gClockSeam; }

ULONG _SysGetClockTime() {
  if (gClockSeam != nullptr) return gClockSeam->getTime();
  ULONG s = OemBoardRtcGetSeconds();
  return s > MAX_SECONDS ? MAX_SECONDS : s;
}
