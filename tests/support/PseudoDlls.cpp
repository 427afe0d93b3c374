// A test's modules in place of the image's (PseudoDlls.h): a small table of
// DID and entry, asked by the module manager before its built-in table.
#include "PseudoDlls.h"

namespace testsupport {
namespace {

struct Row {
  DID did;
  EcomDispatch dispatch;
};
constexpr int kRows = 32;
Row s_rows[kRows];

EcomDispatch Lookup(DID did) {
  for (const Row& r : s_rows)
    if (r.did != 0 && r.did == did) return r.dispatch;
  return nullptr;
}

}  // namespace

BOOL AddPseudoDll(DID did, EcomDispatch dispatch) {
  if (did == 0 || dispatch == nullptr) return FALSE;
  for (Row& r : s_rows)
    if (r.did == 0) {
      r = {did, dispatch};
      _DllSetPseudoOverride(Lookup);
      return TRUE;
    }
  return FALSE;
}

void RemovePseudoDlls() {
  for (Row& r : s_rows) r = {0, nullptr};
  _DllSetPseudoOverride(nullptr);
}

}  // namespace testsupport
