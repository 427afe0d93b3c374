// The public suffix list over libpsl, read once from the file of the
// Debian package "publicsuffix".
#include "SecPublicSuffix.h"

#include <libpsl.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

constexpr const char* kListFile = "/usr/share/publicsuffix/public_suffix_list.dat";

std::once_flag gLoadOnce;
psl_ctx_t* gpList = nullptr;  // kept for the life of the process

const psl_ctx_t* __SecList() {
  std::call_once(gLoadOnce, [] {
    gpList = psl_load_file(kListFile);
    if (gpList == nullptr)
      std::fprintf(stderr, "seckit: the public suffix list %s could not be read\n", kListFile);
  });
  return gpList;
}

}  // namespace

BOOL SecIsPublicSuffix(const char* szDomain) {
  const psl_ctx_t* list = __SecList();
  if (list == nullptr || szDomain == nullptr || szDomain[0] == '\0') return TRUE;
  std::string d(szDomain);
  for (char& c : d)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Both sections count, and an unlisted top-level label is a suffix
  // itself (the list's implicit "*" rule).
  return psl_is_public_suffix2(list, d.c_str(), PSL_TYPE_ANY) != 0 ? TRUE : FALSE;
}

BOOL SecPublicSuffixListLoaded() { return __SecList() != nullptr ? TRUE : FALSE; }
