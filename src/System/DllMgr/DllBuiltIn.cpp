// Pseudo DLLs: modules whose code is part of the image, started from the
// built-in dispatch table by DID. The table has its 51 rows in their fixed
// order; a DID that appears twice resolves to its first row.
//
// Each row names its module's dispatch entry. The dialler's and the blog
// client's entries are resident code of this image; every other module is
// demand-paged code that the platform layer of the image supplies. The
// entries are weak references: an image (a test program) that links no code
// for a module has a null entry in its row, and looking that row up is
// reported as the table's fault and finds nothing, as for a broken row.
//
// A test may install a lookup of its own modules (_DllSetPseudoOverride),
// which is asked before the table while it is installed; the image installs
// none.
//
// Relies on the system base (reports).
#include "DllMgrInternal.h"

// The table's DIDs and entries, in the table's order. The second
// BookmarkViewerDispatch row is never reached.
#define DLL_BUILT_IN_TABLE(X)          \
  X(0x111300, KJavaDispatch)           \
  X(0x111000, PhoneShellDispatch)      \
  X(0x111009, SettingDispatch)         \
  X(0x111820, MemStatusDispatch)       \
  X(0x111004, MainMenuDispatch)        \
  X(0x111005, SubShellDispatch)        \
  X(0x111007, PhoneLockDispatch)       \
  X(0x111006, DialDispatch)            \
  X(0x111008, AdminDispatch)           \
  X(0x111010, ContactDispatch)         \
  X(0x111020, OrganizerDispatch)       \
  X(0x111060, ExtrasDispatch)          \
  X(0x111175, WidgetDispatch)          \
  X(0x111095, TimerAppDispatch)        \
  X(0x111050, WsSyncmlDispatch)        \
  X(0x111040, SimAppToolkitDispatch)   \
  X(0x111100, MessengerDispatch)       \
  X(0x111110, BrowserDispatch)         \
  X(0x111112, BrAdmDispatch)           \
  X(0x111144, BookmarkViewerDispatch)  \
  X(0x111210, MediaPlayerDispatch)     \
  X(0x111200, CameraDispatch)          \
  X(0x111030, AppExplorerDispatch)     \
  X(0x111240, MediaExplorerDispatch)   \
  X(0x111270, ImageEditorDispatch)     \
  X(0x111130, AgentDispatch)           \
  X(0x111260, VoiceMemoDispatch)       \
  X(0x111090, BluetoothAppDispatch)    \
  X(0x111094, KJavaExplorerDispatch)   \
  X(0x111430, PictbridgeDispatch)      \
  X(0x111420, FileViewerDispatch)      \
  X(0x111144, BookmarkViewerDispatch)  \
  X(0x700, ImgDispatch)                \
  X(0x111162, WlAppDispatch)           \
  X(0x111220, FMRadioDispatch)         \
  X(0x111250, MusicRecognizerDispatch) \
  X(0x111299, MyBlogDispatch)          \
  X(0x111275, ImageViewerDispatch)     \
  X(0x111800, QuickViewDispatch)       \
  X(0x111103, MsgSvcDispatch)          \
  X(0x111896, ActiveSyncEmailDispatch) \
  X(0x111898, ZoomViewerDispatch)      \
  X(0x111350, VoiceCallAppDispatch)    \
  X(0x111355, VideoCallAppDispatch)    \
  X(0x111360, CallCommonAppDispatch)   \
  X(0x111365, CallLogAppDispatch)      \
  X(0x111375, SsAppDispatch)           \
  X(0x111370, CallSettingDispatch)     \
  X(0x111940, FacebookDispatch)        \
  X(0x111950, MySpaceDispatch)         \
  X(0x111960, SNSLauncherDispatch)

// The entries, weak: declared here only, so that their definitions (in the
// modules' own files) stay ordinary ones.
#define DLL_DECLARE_ENTRY_(did, entry) \
  [[gnu::weak]] BOOL entry(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
DLL_BUILT_IN_TABLE(DLL_DECLARE_ENTRY_)
#undef DLL_DECLARE_ENTRY_

namespace {

struct Did2Dispatch {
  DID did;
  EcomDispatch pDispatch;
};

// The built-in table, ended by did 0.
#define DLL_TABLE_ROW_(did, entry) {did, entry},
const Did2Dispatch mDidDispatchTable[] = {DLL_BUILT_IN_TABLE(DLL_TABLE_ROW_){0, nullptr}};
#undef DLL_TABLE_ROW_
static_assert(sizeof(mDidDispatchTable) / sizeof(mDidDispatchTable[0]) == DLL_BUILT_IN_ROWS + 1,
              "51 rows and the end row");

DllPseudoOverride s_override;

const Did2Dispatch* Find(DID did) {
  for (const Did2Dispatch* p = mDidDispatchTable; p->did != 0; ++p)
    if (p->did == did) return p;
  return nullptr;
}

}  // namespace

BOOL __DllGetLoadedInfoOfPseudoDllInTarget(DID did, DllLoadedInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  pInfo->valid = FALSE;
  if (!REQUIRE_TEXT(did != INVALID_DID && did != DID_ORVEL_BUILT_IN,
                    "did != INVALID_DID && did != DID_ORVEL_BUILT_IN"))
    return FALSE;
  if (s_override != nullptr) {
    if (EcomDispatch own = s_override(did)) {
      *pInfo = {TRUE, TRUE, {0, 0}, {0, 0}, own};
      return TRUE;
    }
  }
  const Did2Dispatch* row = Find(did);
  if (row == nullptr) return FALSE;
  if (!REQUIRE_TEXT(row->pDispatch != nullptr, "mDidDispatchTable[i].pDispatch != NULL"))
    return FALSE;
  *pInfo = {TRUE, TRUE, {0, 0}, {0, 0}, row->pDispatch};
  return TRUE;
}

BOOL _DllGetBuiltInRow(int index, DID* pDid, EcomDispatch* ppDispatch) {
  if (index < 0 || index >= DLL_BUILT_IN_ROWS) return FALSE;
  if (pDid != nullptr) *pDid = mDidDispatchTable[index].did;
  if (ppDispatch != nullptr) *ppDispatch = mDidDispatchTable[index].pDispatch;
  return TRUE;
}

void _DllSetPseudoOverride(DllPseudoOverride lookup) { s_override = lookup; }
