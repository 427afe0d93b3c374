// Helpers of the FAT read-path tests; see Kelda4ReadTestSupport.h.
#include "Kelda4ReadTestSupport.h"

#include <cctype>
#include <filesystem>
#include <sstream>

namespace kelda4test {

std::string Narrow(const t_char* w) {
  char out[1024];
  UINT32 n = kelda4_wcstombs(out, w, sizeof out - 1);
  return std::string(out, n);
}

// The sbin directories are tried by full path because an ordinary user's PATH often lacks them. If
// no candidate exists the bare name is returned, which leaves the search to PATH.
std::string ToolPath(const std::string& tool) {
  for (const char* dir : {"/usr/sbin/", "/sbin/", "/usr/bin/"}) {
    std::string p = std::string(dir) + tool;
    if (std::filesystem::exists(p)) return p;
  }
  return tool;
}

// Failures are recorded with EXPECT and do not stop the test, so callers have to check the result.
bool Kelda4Read::MountImage(const std::string& path, UINT32 flags) {
  dev = blockdev::BlockDevice::OpenImage(path);
  EXPECT_NE(nullptr, dev);
  if (!dev) return false;
  // The driver gets a bare pointer while the fixture's dev keeps ownership, so dev must outlive
  // the registration.
  drv.dev = dev.get();
  drv.name = "/dev/nf";
  EXPECT_EQ(0, Register(drv));
  INT32 r = kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(), flags);
  EXPECT_EQ(0, r) << "last error " << kelda4_get_errno();
  return r == 0;
}

// The volume goes before the driver it reads through. The device object stays open, so its log and
// write count can still be read afterwards.
void Kelda4Read::Unmount() {
  EXPECT_EQ(0, kelda4_umount(W("/a/").data())) << kelda4_get_errno();
  kelda4_pdev_unreg(W("/dev/nf").data(), 1, 1);
}

// Points into the library's own volume table, not at a copy, so use it only while the volume is
// mounted. Null when no volume is found for "/a/".
t_daza_boot_record* Kelda4Read::Geometry() {
  INT32 v = kelda4_vm_get_volume_id(W("/a/").data());
  return v < 0 ? nullptr : &stVolumeTable[v].stBootRecord.u.daza;
}

// Walks the tree with a list of pending directories instead of recursion. Pending paths are
// relative to dir and end in '/', so dir must end in '/' too: "/a/" and "sub/" open "/a/sub/", and
// a file x there is stored as "sub/x".
std::map<std::string, Listed> Kelda4Read::ListTree(const std::string& dir) {
  std::map<std::string, Listed> out;
  std::vector<std::string> todo{""};
  while (!todo.empty()) {
    std::string rel = todo.back();
    todo.pop_back();
    t_DIR* d = kelda4_opendir(W(dir + rel).data());
    EXPECT_NE(nullptr, d) << "opendir " << rel << " error " << kelda4_get_errno();
    if (d == nullptr) continue;
    t_stat st;
    while (t_dirent* e = kelda4_readdir_stat(d, &st)) {
      std::string name = Narrow(e->d_name);
      // Following these entries would queue the same directories again and the walk would not end.
      if (name == "." || name == "..") continue;
      Listed l;
      l.dir = st.st_mode & 0x10;
      l.size = st.st_size;
      l.shortName = Narrow(e->szShort);
      std::string path = rel + name + (l.dir ? "/" : "");
      out[path] = l;
      if (l.dir) todo.push_back(path);
    }
    // A null entry means either the end or an error, and only the error code tells them apart. It
    // is read before closedir, which is another library call.
    EXPECT_EQ(KELDA4_ENOENT, kelda4_get_errno()) << "listing " << rel << " ended early";
    EXPECT_EQ(0, kelda4_closedir(d));
  }
  return out;
}

// Reads until a call returns 0 or less. With the default chunk of 4093, a file of 10000 bytes
// comes as 4093, 4093 and 1814 when reads are filled. False means the file did not open; a read
// error fails the test through EXPECT_GE and keeps the bytes read so far.
bool Kelda4Read::ReadAll(const std::string& path, std::vector<UINT8>* out, UINT32 chunk) {
  out->clear();
  INT32 fd = kelda4_open(W(path).data(), O_RDONLY);
  EXPECT_GE(fd, 0) << path << " error " << kelda4_get_errno();
  if (fd < 0) return false;
  std::vector<UINT8> buf(chunk);
  for (;;) {
    INT32 n = kelda4_read(fd, buf.data(), chunk);
    EXPECT_GE(n, 0) << path << " error " << kelda4_get_errno();
    if (n <= 0) break;
    out->insert(out->end(), buf.begin(), buf.begin() + n);
  }
  EXPECT_EQ(0, kelda4_close(fd));
  return true;
}

bool Mtools(const std::string& cmd) {
  CmdResult r = Run("MTOOLS_SKIP_CHECK=1 " + cmd);
  EXPECT_EQ(0, r.status) << cmd << ": " << r.out;
  return r.status == 0;
}

std::vector<std::string> MdirPaths(const std::string& image) {
  std::vector<std::string> out;
  if (!RequireTool("mdir")) return out;
  CmdResult r = Run("MTOOLS_SKIP_CHECK=1 mdir -/ -a -b -i " + image + " ::");
  EXPECT_EQ(0, r.status) << r.out;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    // Path lines look like "::/dir/file"; the three leading characters are cut and other lines are
    // skipped.
    if (line.rfind("::/", 0) != 0) continue;
    out.push_back(line.substr(3));
  }
  return out;
}

// Parses the listing by column. A heading names the directory of the entries after it, so dir
// carries over from line to line.
std::map<std::string, Listed> MdirListing(const std::string& image) {
  std::map<std::string, Listed> out;
  if (!RequireTool("mdir")) return out;
  CmdResult r = Run("MTOOLS_SKIP_CHECK=1 mdir -/ -a -i " + image + " ::");
  EXPECT_EQ(0, r.status) << r.out;
  std::istringstream in(r.out);
  std::string line, dir;
  auto trim = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    return t;
  };
  auto isDate = [](const std::string& t, size_t i) {
    if (i + 10 > t.size() || t[i + 4] != '-' || t[i + 7] != '-') return false;
    for (size_t k : {0, 1, 2, 3, 5, 6, 8, 9})
      if (!std::isdigit(static_cast<unsigned char>(t[i + k]))) return false;
    return true;
  };
  while (std::getline(in, line)) {
    if (line.rfind("Directory for ::/", 0) == 0) {
      // The heading prefix is 17 characters long. "Directory for ::/dir" gives "dir/", while the
      // root gives an empty prefix without a slash.
      dir = line.substr(17);
      if (!dir.empty()) dir += "/";
      continue;
    }
    // "BASE____ EXT  <size or <DIR>> yyyy-mm-dd  hh:mm  long name"
    if (line.size() < 24 || line[8] != ' ') continue;
    // The 8.3 name takes columns 0 to 11. The size field after it is not cut at a fixed width; the
    // first date found marks its end.
    std::string rest = line.substr(12);
    size_t d = 0;
    while (d < rest.size() && !isDate(rest, d)) d++;
    if (d >= rest.size()) continue;
    std::string sizeField = trim(rest.substr(0, d));
    std::string afterDate = trim(rest.substr(d + 10));
    // The first space ends the time, so spaces inside a long name survive: "12:30  My File.txt"
    // gives "My File.txt".
    size_t sp = afterDate.find(' ');
    std::string lfn = sp == std::string::npos ? "" : trim(afterDate.substr(sp));
    std::string base = trim(line.substr(0, 8)), ext = trim(line.substr(9, 3));
    if (base == "." || base == "..") continue;
    Listed l;
    l.dir = sizeField == "<DIR>";
    if (!l.dir) {
      std::string digits;
      // Sizes may be printed in groups, so "68 000" is joined to 68000. Anything else that is not
      // a digit rules the line out as an entry.
      for (char c : sizeField)
        if (c != ' ') digits += c;
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      l.size = static_cast<UINT32>(std::stoul(digits));
    }
    l.shortName = base + (ext.empty() ? "" : "." + ext);
    std::string name = lfn.empty() ? l.shortName : lfn;
    // Directories get a trailing '/' as in ListTree, so the keys of both maps can be compared
    // directly.
    out[dir + name + (l.dir ? "/" : "")] = l;
  }
  return out;
}

}  // namespace kelda4test
