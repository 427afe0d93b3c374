// The chip kit's removable-memory driver table over the card in the
// board's slot. One handle at a time, as the kit has one SD controller.
#include "sdcard/SdKit.h"

#include <cstring>

#include "sdcard/SdCard.h"

namespace {

idrv_rmemdev_handle gHandle;
bool gHandleOpen = false;

hostsd::SdCard* CardOf(idrv_rmemdev_handle* h) {
  if (h != &gHandle || !gHandleOpen) return nullptr;
  hostsd::SdCard* c = hostsd::SdBoardCard();
  return (c != nullptr && c->Inserted()) ? c : nullptr;
}

idrv_rmemdev_handle* SdOpen(int slot) {
  hostsd::SdCard* c = hostsd::SdBoardCard();
  if (slot != 0 || c == nullptr || !c->Inserted() || gHandleOpen) return nullptr;
  gHandle.cardSize = c->Capacity();
  std::memcpy(gHandle.csd, c->Csd().w, sizeof(gHandle.csd));
  std::memcpy(gHandle.cid, c->Cid().w, sizeof(gHandle.cid));
  gHandleOpen = true;
  return &gHandle;
}

void SdClose(idrv_rmemdev_handle* h) {
  if (h == &gHandle) gHandleOpen = false;
}

int64_t SdRead(idrv_rmemdev_handle* h, void* buffer, uint64_t offset, uint64_t length) {
  hostsd::SdCard* c = CardOf(h);
  if (c == nullptr || !c->Read(offset, buffer, length)) return -1;
  return static_cast<int64_t>(length);
}

int64_t SdWrite(idrv_rmemdev_handle* h, const void* buffer, uint64_t offset, uint64_t length) {
  hostsd::SdCard* c = CardOf(h);
  if (c == nullptr || !c->Write(offset, buffer, length)) return -1;
  return static_cast<int64_t>(length);
}

}  // namespace

const idrv_rmemdev_ftbl idrv_rmemdev_ftbl_sd = {SdOpen, SdClose, SdRead, SdWrite};

int SdKitOpenHandles() { return gHandleOpen ? 1 : 0; }
