// String resources for the application services' tests, which run without
// the image volumes: an English string file of one module, made by the
// resource compiler and handed to the resource manager as the file it maps
// from the "/SystemQVX" image. The resource manager must exist.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RsrcCompile.h"
#include "RsrcMgr.h"

namespace appsvctest {

// Installs the strings (by index) of module `module`; false when the
// module has no string file.
inline bool InstallStrings(INT32 module, const std::map<int, std::string>& strings) {
  static std::map<INT32, std::vector<UINT8>> files;  // the mapped bytes stay for the run
  rsrcc::StringLanguage english;
  english.lang = 1;
  english.strings.assign(strings.empty() ? 0 : (size_t)strings.rbegin()->first + 1, "");
  for (const auto& kv : strings) english.strings[(size_t)kv.first] = kv.second;
  std::vector<UINT8>& bytes = files[module];
  bytes = rsrcc::EncodeStrings({english});
  for (int i = 0; i < RSRC_STRING_PATH_MAX && rIDNamesTable[i].rID != -1; i++) {
    if (rIDNamesTable[i].rID != (module << 16)) continue;
    RsrcPath& file = _RsrcGetManager()->stringPath[i];
    file.bUsed = TRUE;
    std::snprintf(file.szFileName, sizeof file.szFileName, "%s", rIDNamesTable[i].szRsrName);
    file.addr = bytes.data();
    file.size = (UINT32)bytes.size();
    return true;
  }
  return false;
}

}  // namespace appsvctest
