// The OEM touch port (OemDevTouch.h) over the kit's touch-screen driver.
//
// Relies on the host board's touch driver and the touch device's
// indications.
#include "OemDevTouch.h"

#include "DevTouch.h"
#include "board/BoardTouch.h"

namespace {
int PenDown() { return OemPointPadTouched(); }
int PenUp() { return OemPointPadReleased(); }
}  // namespace

int OemDevTouchGetPosition(int* pX, int* pY) {
  if (!touch_screen_is_pressed()) {
    touch_screen_release();
    return OEM_TOUCH_PEN_LIFTED;
  }
  uint16_t rawX = 0, rawY = 0;
  if (!touch_screen_read_raw(&rawX, &rawY)) return OEM_TOUCH_READ_FAILED;
  if (pX != nullptr) *pX = rawX;
  if (pY != nullptr) *pY = rawY;
  return OEM_TOUCH_READ_OK;
}

void OemDevTouchVibEnable() {}
void OemDevTouchVibDisable() {}
void OemDevTouchDebug(int /*x*/) {}

void OemDevTouchBindDriver() { TSP_DRV_BindIndications(PenDown, PenUp); }
