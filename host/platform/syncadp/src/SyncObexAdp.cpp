// The synchronisation adapter's USB entry (SyncObexAdp.h): a record of the
// units it was given.
#include "syncadp/SyncObexAdp.h"

namespace {

// The static is built on the first call, and the reference lets callers append to or clear the one
// shared record.
std::vector<std::vector<uint8_t>>& Received() {
  static std::vector<std::vector<uint8_t>> units;
  return units;
}

std::vector<std::string>& AtData() {
  static std::vector<std::string> texts;
  return texts;
}

}  // namespace

void smlObexAdpDataCallbackOverUSB(char* pData, uint16_t len) {
  if (pData == nullptr) return;
  const auto* p = reinterpret_cast<const uint8_t*>(pData);
  // Copies the bytes, because pData ends with the call; a length of 0 still records an empty unit.
  Received().emplace_back(p, p + len);
}

std::vector<std::vector<uint8_t>> SyncAdpReceived() { return Received(); }

void SyncAdpClear() {
  Received().clear();
  AtData().clear();
}

// A null text is kept as an empty one.
void OnRecvAtSyncML(const char* data) { AtData().emplace_back(data != nullptr ? data : ""); }

std::vector<std::string> SyncAdpAtData() { return AtData(); }
