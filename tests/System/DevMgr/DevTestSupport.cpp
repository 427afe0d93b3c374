// Helpers of the device manager tests; see DevTestSupport.h.
#include "DevTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace devtest {

TempDir::TempDir() {
  char tmpl[] = "/tmp/devmgrtestXXXXXX";
  char* d = ::mkdtemp(tmpl);
  dir_ = d ? d : "/tmp";
}

TempDir::~TempDir() {
  std::error_code ec;
  if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ec);
}

CmdResult RunCmd(const std::string& cmd) {
  CmdResult r;
  FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string Tool(const std::string& name) {
  for (const char* dir : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
    std::string p = std::string(dir) + name;
    if (std::filesystem::exists(p)) return p;
  }
  ADD_FAILURE() << "the judge program '" << name
                << "' is not installed (tools/deps.sh installs it)";
  return "/nonexistent/" + name;
}

std::vector<UINT8> Sectors(UINT32 first, UINT32 count, UINT32 version) {
  std::vector<UINT8> v(static_cast<size_t>(count) * 512);
  for (UINT32 i = 0; i < count; i++) {
    UINT32 x = (first + i) * 2654435761u ^ (version * 40503u + 17u);
    UINT8* p = v.data() + static_cast<size_t>(i) * 512;
    for (UINT32 k = 0; k < 512; k++) {
      x = x * 1103515245u + 12345u;
      p[k] = static_cast<UINT8>(x >> 16);
    }
    UINT32 lsn = first + i;
    std::memcpy(p, &lsn, 4);
    std::memcpy(p + 4, &version, 4);
  }
  return v;
}

std::unique_ptr<nandtool::OpenChip> MakeChip(const std::string& path, uint32_t fsBlocks) {
  nandtool::CreateOptions opt;
  opt.fsBlocks = fsBlocks;
  std::string err;
  EXPECT_TRUE(nandtool::Create(path, opt, &err)) << err;
  auto c = nandtool::OpenChip::Open(path, &err);
  EXPECT_NE(nullptr, c) << err;
  return c;
}

}  // namespace devtest
