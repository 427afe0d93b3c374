// rsrcc: compiles the readable resource sources into the handset's binary
// resource files (see RsrcCompile.h).
//
//   rsrcc file SRC OUT      one source ("X.rsr.txt", ".rbm.txt", ".mnu.txt",
//                           ".dlg.txt", ".rsb.txt") into OUT; a form
//                           source ("X.frm.txt") into the C++ source OUT
//   rsrcc tree SRCDIR OUTDIR
//                           a folder tree: sources compiled, other files
//                           copied, pictures left out
#include <cstdio>
#include <cstring>
#include <string>

#include "RsrcCompile.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "file") != 0 && std::strcmp(argv[1], "tree") != 0)) {
    std::fprintf(stderr, "usage: rsrcc file SRC OUT\n       rsrcc tree SRCDIR OUTDIR\n");
    return 2;
  }
  std::string why;
  const bool ok = std::strcmp(argv[1], "file") == 0 ? rsrcc::CompileFile(argv[2], argv[3], &why)
                                                    : rsrcc::CompileTree(argv[2], argv[3], &why);
  if (!ok) {
    std::fprintf(stderr, "rsrcc: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
