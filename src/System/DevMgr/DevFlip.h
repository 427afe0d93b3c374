// The flip component with the slide keypad (component TDevFlip, class
// CID_FLIP, module MID_FLIP): the handset has no flip (it always reads
// open) but a slide-out keyboard whose switch the OEM keypad port watches,
// and a screen the window system may report rotated. Slide and rotation
// changes become notifications to the boot manager's handler "BootMgr"
// (EM_NOTIFY_SLIDE_UP 0x49, EM_NOTIFY_SLIDE_DOWN 0x4A, FLIP_ROTATED 0x1E
// with the degree), with the display woken and the keypad backlight set.
//
// The slide indications run on the OEM message task and wait in 200 ms
// sleeps until the boot manager's NV items are loaded; the rotation runs
// on its caller's task.
//
// Relies on the device frame, the event manager, the boot manager's
// power-save services and boot flags, the keypad device (backlight, touch
// cover, volume-key state), the LCD device, the NV items and the
// diagnostic manager's checkpoints.
#pragma once

#include "DevFrame.h"

constexpr UINT32 FLIP_CODE = MID_FLIP;

enum FlipOpenType : int { FLIP_OPEN_HORIZENTAL = 0, FLIP_OPEN_VERTICAL = 1 };

struct EDevFlip {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  BOOL (*IsOpened)();
  void (*FlipRotateInd)(int degree);
  int (*GetDegreeRotated)();
  BOOL (*_IsKeyPadSlideUp)();
};
static_assert(sizeof(EDevFlip) == 7 * sizeof(void*), "EDevFlip has 7 slots");

struct TDevFlip {
  const EDevFlip* pVtblEDevFlip;
  ULONG sb;
  UINT32 refCount;
  BOOL bIsOpened;
  BOOL bIsSlideUp;
  int degreeRotated;
  FlipOpenType directionOpened;
  UINT16 flipFilterMask;  // bit 0: rotations are not broadcast
};
extern TDevFlip devFlip;

BOOL FlipDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __FlipAddRef();
UINT32 __FlipRelease();

BOOL FlipIsOpened();  // TRUE: this handset has no flip
BOOL FlipIsDualClosed();
int FlipGetDegreeRotated();
FlipOpenType FlipGetDirectionOpened();
void FlipSetFilter(UINT16 mask);
UINT16 FlipGetFilter();
void OemFlipOpenInd();
void OemFlipCloseInd();
void OemFlipRotateInd(int degree);

BOOL SlideIsUp();
void OemSlideUpInd();
void OemSlideDownInd();

// TRUE once the boot manager's NV items are loaded (the start-up marks the
// NV manager initialised at that very step).
BOOL _DevBmNvInitialized();
// Waits in 200 ms sleeps until _DevBmNvInitialized.
void _DevWaitBmNvInitialized();
