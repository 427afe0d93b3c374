// Capture of the diagnostic manager's checkpoint lines: installs the
// checkpoint observer (DiagTestHooks.h) that records each line sent into
// the test capture (Capture.h, Checkpoints()). Kept apart from Capture.cpp
// so that only test binaries that have the diagnostic manager link it.
//
// Relies on the test capture and the diagnostic manager's test hook.
#include "Capture.h"
#include "DiagTestHooks.h"

namespace capture {
namespace {
void OnCheckpoint(UINT32 mid, const char* pLine) { RecordCheckpoint(mid, pLine); }
}  // namespace

void InstallCheckpoints() { _DiagSetCheckpointObserver(OnCheckpoint); }

}  // namespace capture
