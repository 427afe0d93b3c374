// The chip kit's removable-memory (SD) driver and USB mass-storage adapter
// as the board provides them, over the card model of SdCard.h.
//
// Driver: open(0) gives the handle of the card in the board's slot (null
// when there is none or it is out); the handle exposes the card size and
// its CSD and CID registers. read and write move whole sectors at a byte
// offset and return the byte count (positive) on success, -1 on failure.
// Calls never block and allocate nothing; callers serialise them.
//
// Adapter: up to four volumes a PC sees while mass storage is connected.
// Registration is refused (index 127) while mass storage is active or when
// four volumes are registered. The PC's transfers reach the volume through
// its hooks (UsbMscTransfer stands in for the adapter's task).
#pragma once

#include <cstdint>

struct idrv_rmemdev_handle {
  uint64_t cardSize;  // bytes
  uint32_t csd[4];    // word 0: bits 127..96
  uint32_t cid[4];
};

struct idrv_rmemdev_ftbl {
  idrv_rmemdev_handle* (*open)(int slot);
  void (*close)(idrv_rmemdev_handle* h);
  int64_t (*read)(idrv_rmemdev_handle* h, void* buffer, uint64_t offset, uint64_t length);
  int64_t (*write)(idrv_rmemdev_handle* h, const void* buffer, uint64_t offset, uint64_t length);
};

extern const idrv_rmemdev_ftbl idrv_rmemdev_ftbl_sd;

// Open handles of the driver (0 or 1), for tests.
int SdKitOpenHandles();

// ---- USB mass-storage adapter ------------------------------------------------
constexpr int USBMSC_MAX_FS = 4;
constexpr int USBMSC_INVALID_INDEX = 127;

typedef int (*UsbMscStartHook)();
// (buffer, first sector, sector count) -> 0 on success.
typedef int (*UsbMscXferHook)(uint8_t* buffer, uint32_t sector, uint32_t count);

struct UsbMscVolume {
  bool used;
  char name[16];
  int volume;
  uint32_t sectorSize;
  uint32_t sectors;
  UsbMscStartHook start;
  UsbMscXferHook write;
  UsbMscXferHook read;
};

int USBMSC_AddNewFS(const char* name, int volume, uint32_t sectorSize, uint32_t sectors,
                    UsbMscStartHook start, UsbMscXferHook write, UsbMscXferHook read);
bool USBMSC_RemoveFS(int index);
void USBMSC_SetActive(bool active);  // the cable's mass-storage session
bool USBMSC_IsActive();
const UsbMscVolume* UsbMscGetVolume(int index);  // null when free or out of range
// A PC transfer on a registered volume; the hook's result, -1 when none.
int UsbMscTransfer(int index, bool write, uint8_t* buffer, uint32_t sector, uint32_t count);
void UsbMscReset();  // forgets every volume (tests)
