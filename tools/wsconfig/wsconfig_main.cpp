// wsconfig: the widget configuration tables from their sources into C++
// (see WsConfigGen.h).
//
//   wsconfig IDS_HEADER TABLES_SOURCE SOURCE...
#include <cstdio>
#include <string>
#include <vector>

#include "WsConfigGen.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: wsconfig IDS_HEADER TABLES_SOURCE SOURCE...\n");
    return 2;
  }
  std::vector<std::string> sources(argv + 3, argv + argc);
  std::string why;
  if (!wsconfig::Generate(argv[1], argv[2], sources, &why)) {
    std::fprintf(stderr, "wsconfig: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
