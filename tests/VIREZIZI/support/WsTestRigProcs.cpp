// The widget test rig's installation of the event loop's window procedures
// (kept apart from WsTestRig.cpp: the flat window interface and the
// resource manager's forms both name the screens SCREEN_MAIN and
// SCREEN_COVER).
#include "WmWinCore.h"

namespace wstest {

BOOL InstallWindowProcs() { return __WmInstallWindowProcs(); }

}  // namespace wstest
