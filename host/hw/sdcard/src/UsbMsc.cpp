// USB mass-storage adapter of the chip kit: the table of volumes a PC sees
// and the session switch that freezes it. See SdKit.h.
#include <cstring>

#include "sdcard/SdKit.h"

namespace {
UsbMscVolume gVolumes[USBMSC_MAX_FS];
bool gActive = false;
}  // namespace

int USBMSC_AddNewFS(const char* name, int volume, uint32_t sectorSize, uint32_t sectors,
                    UsbMscStartHook start, UsbMscXferHook write, UsbMscXferHook read) {
  if (gActive || name == nullptr) return USBMSC_INVALID_INDEX;
  for (int i = 0; i < USBMSC_MAX_FS; ++i) {
    if (gVolumes[i].used) continue;
    UsbMscVolume& v = gVolumes[i];
    v = UsbMscVolume{};
    v.used = true;
    std::strncpy(v.name, name, sizeof(v.name) - 1);
    v.volume = volume;
    v.sectorSize = sectorSize;
    v.sectors = sectors;
    v.start = start;
    v.write = write;
    v.read = read;
    return i;
  }
  return USBMSC_INVALID_INDEX;
}

bool USBMSC_RemoveFS(int index) {
  if (index < 0 || index >= USBMSC_MAX_FS || !gVolumes[index].used) return false;
  gVolumes[index] = UsbMscVolume{};
  return true;
}

void USBMSC_SetActive(bool active) { gActive = active; }
bool USBMSC_IsActive() { return gActive; }

const UsbMscVolume* UsbMscGetVolume(int index) {
  if (index < 0 || index >= USBMSC_MAX_FS || !gVolumes[index].used) return nullptr;
  return &gVolumes[index];
}

int UsbMscTransfer(int index, bool write, uint8_t* buffer, uint32_t sector, uint32_t count) {
  const UsbMscVolume* v = UsbMscGetVolume(index);
  if (v == nullptr) return -1;
  UsbMscXferHook hook = write ? v->write : v->read;
  return hook ? hook(buffer, sector, count) : -1;
}

void UsbMscReset() {
  for (auto& v : gVolumes) v = UsbMscVolume{};
  gActive = false;
}
