// The media service's register transactions (MxSvc.h): the small table of
// paths whose writer has opened a transaction, and the registration of a
// new file into the index.
//
// Relies on the file index of MxSvcIndex.cpp.
#include <strings.h>

#include <string>

#include "mxsvc/MxSvc.h"

namespace {

std::string gOpen[MXSVC_REGISTER_MAX];  // empty: a free slot

int Find(const char* path) {
  for (int i = 0; i < MXSVC_REGISTER_MAX; ++i)
    if (!gOpen[i].empty() && strcasecmp(gOpen[i].c_str(), path) == 0) return i;
  return -1;
}

// A path below one of the media roots ("/Media/...", "/Mount/Mmc/...").
bool OnStorage(const char* path) {
  for (const char* root : {"/Media/", "/Mount/Mmc/"}) {
    const size_t n = std::char_traits<char>::length(root);
    if (strncasecmp(path, root, n) == 0 && path[n] != 0) return true;
  }
  return false;
}

}  // namespace

BOOL MxSvcStartRegisterTransaction(const char* path) {
  if (path == nullptr || !OnStorage(path) || Find(path) >= 0) return FALSE;
  for (std::string& slot : gOpen) {
    if (!slot.empty()) continue;
    slot = path;
    return TRUE;
  }
  return FALSE;
}

BOOL MxSvcFsRegisterFile(const char* path, int) {
  if (path == nullptr || !OnStorage(path) || !MxSvcInit()) return FALSE;
  return MxSvcFsUpdateCreateFile(path);
}

BOOL MxSvcEndRegisterTransaction(const char* path) {
  const int i = path != nullptr ? Find(path) : -1;
  if (i < 0) return FALSE;
  gOpen[i].clear();
  return TRUE;
}

BOOL MxSvcIsRegisterTransactionOpen(const char* path) {
  return path != nullptr && Find(path) >= 0 ? TRUE : FALSE;
}

void MxSvcResetRegisterTransactions() {
  for (std::string& slot : gOpen) slot.clear();
}
