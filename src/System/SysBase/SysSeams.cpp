// Storage of the seams through which the OS layer and the event manager
// answer the system base (see SysSeams.h). Plain pointers: installed once
// at creation, read from any context.
#include "SysSeams.h"

namespace {
const SysOsSeam* gOsSeam = nullptr;
const SysEventSeam* gEventSeam = nullptr;
}  // namespace

void _SysSetOsSeam(const SysOsSeam* seam) { gOsSeam = seam; }
const SysOsSeam* _SysGetOsSeam() { return gOsSeam; }
void _SysSetEventSeam(const SysEventSeam* seam) { gEventSeam = seam; }
const SysEventSeam* _SysGetEventSeam() { return gEventSeam; }
