// The display routing table (DispAL.h): one row of 25 display functions per
// screen device. The host board has no display engine, so screen devices 0
// to 2 run the software display layer and device 3 has no row.
//
// Relies on the software display layer only.
#include "DispAL.h"

namespace {

constexpr DispALScnFunctions kSoftwareRow = {
    _DispALSwInitScreen,
    _DispALSwAddSurface,
    _DispALSwInsertSurface,
    _DispALSwModifySurfaceSize,
    _DispALSwModifyColorFormat,
    _DispALSwReArrangeSurfaceSeq,
    _DispALSwDisplaySurface,
    _DispALSwDrawSurface,
    _DispALSwRemoveSurface,
    _DispALSwDestroyScreen,
    _DispALSwGetMergedPreviousBuffer,
    _DispALSwGetMergedCurrentBuffer,
    _DispALSwGetMergedCurrentBufferFromSurfaceList,
    _DispALSwGetSurfaceBuffer,
    _DispALSwGetSufaceInfoOnDevice,
    _DispALSwSetSurfaceMergeAndDim,
    _DispALSwSetSurfaceRotation,
    _DispALSwSetTVOutStatus,
    _DispALSwRotateScreen,
    _DispALSwSetTvOutResolution,
    _DispALSwDisplayDirectUpdate,
    _DispALSwSetSurfaceColorBlend,
    _DispALSwLockLCDDisplay,
    _DispALSwIsHardwareAwake,
    _DIspALSwPrintDisplayInfo,
};

}  // namespace

const DispALScnFunctions* const dispALScnFunctions[DISPAL_SCREEN_MAX] = {
    &kSoftwareRow, &kSoftwareRow, &kSoftwareRow, nullptr};

const DispALScnFunctions* _DispALGetScnFunctions(INT32 screenDevice) {
  if (screenDevice < 0 || screenDevice >= DISPAL_SCREEN_MAX) return nullptr;
  return dispALScnFunctions[screenDevice];
}

INT32 _DispALGetScnDeviceId(INT32 screenId) {
  return (screenId >= 0 && screenId < DISPAL_SCREEN_MAX) ? screenId : -1;
}
