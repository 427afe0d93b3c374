// The public suffix list over libpsl, read once from the file of the
// Debian package "publicsuffix". libpsl is loaded then (SEC_LIBPSL_SONAME,
// the build's), not at the program's start; it stays loaded for the life
// of the process, as the list does.
#include "SecPublicSuffix.h"

#include <dlfcn.h>
#include <libpsl.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

constexpr const char* kListFile = "/usr/share/publicsuffix/public_suffix_list.dat";
constexpr const char* kLibrary = SEC_LIBPSL_SONAME;

std::once_flag gLoadOnce;
psl_ctx_t* gpList = nullptr;  // kept for the life of the process
decltype(&psl_is_public_suffix2) gpIsPublicSuffix = nullptr;

// The list through libpsl's two calls; null (the reason on stderr) when
// the library or the list cannot be had.
psl_ctx_t* __SecLoadList() {
  void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* e = dlerror();
    std::fprintf(stderr, "seckit: cannot load %s: %s\n", kLibrary, e != nullptr ? e : "");
    return nullptr;
  }
  auto load = reinterpret_cast<decltype(&psl_load_file)>(dlsym(lib, "psl_load_file"));
  gpIsPublicSuffix =
      reinterpret_cast<decltype(&psl_is_public_suffix2)>(dlsym(lib, "psl_is_public_suffix2"));
  if (load == nullptr || gpIsPublicSuffix == nullptr) {
    std::fprintf(stderr, "seckit: %s lacks the calls of the public suffix list\n", kLibrary);
    return nullptr;
  }
  psl_ctx_t* list = load(kListFile);
  if (list == nullptr)
    std::fprintf(stderr, "seckit: the public suffix list %s could not be read\n", kListFile);
  return list;
}

const psl_ctx_t* __SecList() {
  std::call_once(gLoadOnce, [] { gpList = __SecLoadList(); });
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
  return gpIsPublicSuffix(list, d.c_str(), PSL_TYPE_ANY) != 0 ? TRUE : FALSE;
}

BOOL SecPublicSuffixListLoaded() { return __SecList() != nullptr ? TRUE : FALSE; }
