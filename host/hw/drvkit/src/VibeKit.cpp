// The haptics kit model (VibeKit.h): calls recorded, effect data checked
// for the board's effect format, durations read from it.
#include "drvkit/VibeKit.h"

#include "DrvKitInternal.h"
#include "drvkit/DrvKit.h"

namespace {

int gNextEffect = 1;
int gFailNext = 0;

bool Valid(const uint8_t* data) {
  return data != nullptr && data[0] == 'I' && data[1] == 'V' && data[2] > 0;
}

}  // namespace

void VibeKitReset() {
  gNextEffect = 1;
  gFailNext = 0;
}

int VibeKit_OpenDevice(int* hDevice) {
  *hDevice = 1;
  DrvKitRecord("vibe-open");
  return VIBE_S_SUCCESS;
}

int VibeKit_SetStrength(int /*hDevice*/, int strength) {
  DrvKitRecord(DrvKitFormat("vibe-strength %d", strength));
  return VIBE_S_SUCCESS;
}

int VibeKit_PlayMagSweep(int /*hDevice*/, int durationMs, int magnitude, int style, int attack,
                         int fade, int* hEffect) {
  DrvKitRecord(DrvKitFormat("vibe-sweep %d %d style=%d attack=%d fade=%d", durationMs, magnitude,
                            style, attack, fade));
  *hEffect = gNextEffect++;
  return VIBE_S_SUCCESS;
}

int VibeKit_PlayIVT(int /*hDevice*/, const uint8_t* data, int index, int repeat, int* hEffect) {
  if (gFailNext != 0) {
    int status = gFailNext;
    gFailNext = 0;
    DrvKitRecord(DrvKitFormat("vibe-play-failed %d", status));
    return status;
  }
  if (!Valid(data) || index >= data[2]) return VIBE_E_FAIL;
  DrvKitRecord(DrvKitFormat("vibe-play index=%d repeat=%d", index, repeat));
  *hEffect = gNextEffect++;
  return VIBE_S_SUCCESS;
}

int VibeKit_GetIVTDuration(const uint8_t* data, int index, int* pDurationMs) {
  if (!Valid(data) || index >= data[2]) return VIBE_E_FAIL;
  *pDurationMs = data[3] | (data[4] << 8);
  return VIBE_S_SUCCESS;
}

int VibeKit_StopEffect(int /*hDevice*/, int hEffect) {
  DrvKitRecord(DrvKitFormat("vibe-stop %d", hEffect));
  return VIBE_S_SUCCESS;
}

int VibeKit_StopAll(int /*hDevice*/) {
  DrvKitRecord("vibe-stop-all");
  return VIBE_S_SUCCESS;
}

void DrvKitVibeFailNextPlay(int status) { gFailNext = status; }
