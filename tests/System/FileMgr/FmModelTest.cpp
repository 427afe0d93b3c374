// Model-based random test of file operations on the RAM volume: random
// opens (all modes, with and without no-share), creates, reads, writes,
// seeks (also before the start and past the end), truncations, closes,
// removals, renames and attribute queries run through the file manager and
// against a small in-memory reference model; every result, last error, byte
// read, file size and the volume's accounting must agree.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "FmTestEnv.h"

using namespace fmtest;

namespace {

// One open handle as the model sees it. Several may name the same file, each with its own pos, so
// content is kept in Model::files and looked up by name for each operation.
struct MHandle {
  HFile h;
  std::string name;
  UINT32 mode;  // file-manager mode after the append rule
  bool canRead;
  bool canWrite;
  // May lie beyond the end of the file after a truncation through this or another handle. A read
  // there meets the end of file, and a write fills the gap with zeros.
  UINT32 pos;
};

struct Model {
  std::map<std::string, std::string> files;
  std::vector<MHandle> handles;

  bool IsOpen(const std::string& n) const {
    for (const MHandle& m : handles)
      if (m.name == n) return true;
    return false;
  }
  // The sharing rule: FALSE when the open must be refused.
  bool ShareOk(const std::string& n, UINT32 mode) const {
    // FM_NOSHARE on either side bars the pair: a plain FM_READ handle blocks a later no-share open
    // just as a no-share handle blocks a later plain one.
    for (const MHandle& m : handles)
      if (m.name == n && ((m.mode & FM_NOSHARE) || (mode & FM_NOSHARE))) return false;
    return true;
  }
  // Exact accounting without rounding to blocks: files of 10 and 0 bytes give 1800 + 310 + 300 =
  // 2410. The constant part holds from the first step because RunModel creates the sub-folder
  // before its loop.
  UINT64 Used() const {
    UINT64 u = 900 + 900;  // root and the sub-folder, each with "." and ".."
    for (const auto& f : files) u += 300 + f.second.size();
    return u;
  }
};

// Few names, so that operations often meet on one file. The count is repeated as pick(5) in
// RunModel and must change with it; the ten modes below are likewise drawn by pick(10).
const char* const kNames[] = {"/Mount/RamFile/a", "/Mount/RamFile/b", "/Mount/RamFile/c",
                              "/Mount/RamFile/sub/d", "/Mount/RamFile/sub/e"};
const UINT32 kModes[] = {FM_READ,
                         FM_WRITE,
                         FM_READ | FM_WRITE,
                         FM_CREATE | FM_WRITE,
                         FM_CREATE | FM_READ | FM_WRITE,
                         FM_APPEND,
                         FM_READ | FM_APPEND,
                         FM_READ | FM_WRITE | FM_TRUNCATE,
                         FM_READ | FM_TRUNCATE,
                         FM_CREATE | FM_READ};

class FmModel : public ::testing::TestWithParam<unsigned> {};

// The ASSERT macros leave by a plain return, so this must stay a void function. Each step draws an
// operation, runs it, and compares the outcome with what the model predicts before the model is
// changed.
void RunModel(unsigned seed) {
  std::mt19937 rng(seed);
  // n is the divisor and must be above zero. Picks of a handle rely on the redirects below, which
  // keep operations 3 to 6 away from an empty list.
  auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
  Model m;
  ASSERT_TRUE(FmCreateDir("/Mount/RamFile/sub"));
  for (int step = 0; step < 700; ++step) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
    int op = pick(11);
    // With eight handles open, an open or create becomes a close, which bounds the list. With none
    // open, the operations that need a handle become an open instead.
    if (op <= 1 && m.handles.size() >= 8) op = 2;
    if (op >= 3 && op <= 6 && m.handles.empty()) op = 0;
    std::string name = kNames[pick(5)];
    // An error read after the call must come from this step, not from an earlier one.
    SysSetLastError(0);
    if (op == 0) {  // open
      UINT32 mode = kModes[pick(10)] | (pick(4) == 0 ? FM_NOSHARE : 0);
      // Append implies write access, so FM_APPEND alone gives a handle that may write and truncate
      // but not read.
      UINT32 eff = (mode & FM_APPEND) ? (mode | FM_WRITE) : mode;
      HFile h = FmOpenFile(name.c_str(), mode);
      UINT32 err = SysGetLastError();
      // The predictions are tested in order: sharing, existence, truncation. A refusal by sharing
      // must come before the truncation, since the file's content has to survive it.
      if (!m.ShareOk(name, eff)) {
        ASSERT_EQ(h, INVALID_HOBJ);
        ASSERT_EQ(err, FMERR_PERMISSION);
        continue;
      }
      bool exists = m.files.count(name) != 0;
      if (!exists && !(eff & FM_CREATE)) {
        ASSERT_EQ(h, INVALID_HOBJ);
        ASSERT_EQ(err, FMERR_ENT_NOT_FOUND);
        continue;
      }
      if (!exists) m.files[name] = "";
      if ((eff & FM_TRUNCATE) && !(eff & FM_WRITE)) {
        ASSERT_EQ(h, INVALID_HOBJ) << "a truncation that fails fails the open";
        ASSERT_EQ(err, FMERR_PERMISSION);
        continue;
      }
      ASSERT_NE(h, INVALID_HOBJ) << std::hex << err;
      if (eff & FM_TRUNCATE) m.files[name].clear();
      // Append only sets the starting position. Later writes go to the handle's own pos, so after
      // a seek an append handle writes where the seek left it.
      UINT32 pos = (eff & FM_APPEND) ? (UINT32)m.files[name].size() : 0;
      m.handles.push_back({h, name, eff, (eff & FM_READ) != 0, (eff & FM_WRITE) != 0, pos});
    } else if (op == 1) {  // create
      UINT32 mode = (pick(2) ? FM_TRUNCATE : 0) | (pick(4) == 0 ? FM_NOSHARE : 0);
      UINT32 eff = mode | FM_WRITE;
      HFile h = FmCreateFile(name.c_str(), mode);
      UINT32 err = SysGetLastError();
      if (!m.ShareOk(name, eff)) {
        ASSERT_EQ(h, INVALID_HOBJ);
        ASSERT_EQ(err, FMERR_PERMISSION);
        continue;
      }
      // Truncate lets a create replace an existing file, but only when no handle has it open. An
      // open file stays in the model and the create ends in FMERR_ENT_EXIST below.
      if ((eff & FM_TRUNCATE) && m.files.count(name) && !m.IsOpen(name)) m.files.erase(name);
      if (m.files.count(name)) {
        ASSERT_EQ(h, INVALID_HOBJ);
        ASSERT_EQ(err, FMERR_ENT_EXIST);
        continue;
      }
      ASSERT_NE(h, INVALID_HOBJ) << std::hex << err;
      m.files[name] = "";
      // A created handle may read as well as write, even though neither drawn mode contains
      // FM_READ.
      m.handles.push_back({h, name, eff, true, true, 0});
    } else if (op == 2) {  // close
      if (m.handles.empty()) continue;
      int i = pick((int)m.handles.size());
      ASSERT_TRUE(FmCloseFile(m.handles[i].h));
      m.handles.erase(m.handles.begin() + i);
    } else if (op == 3) {  // write
      MHandle& hd = m.handles[pick((int)m.handles.size())];
      std::string bytes;
      int len = pick(48);
      for (int k = 0; k < len; ++k) bytes.push_back((char)('A' + pick(26)));
      BOOL ok = FmWriteFile(hd.h, bytes.data(), (UINT32)len);
      // An empty write succeeds even on a handle without write access, so this case is settled
      // before the permission check.
      if (len == 0) {
        ASSERT_TRUE(ok);
        continue;
      }
      if (!hd.canWrite) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_PERMISSION);
        continue;
      }
      ASSERT_TRUE(ok);
      std::string& d = m.files[hd.name];
      // Growth also fills a gap before pos. With 4 bytes in the file, pos 10 and len 1, the file
      // becomes 11 bytes and bytes 4 to 9 are zero.
      if (d.size() < hd.pos + len) d.resize(hd.pos + len, '\0');
      d.replace(hd.pos, len, bytes);
      hd.pos += len;
    } else if (op == 4) {  // read
      MHandle& hd = m.handles[pick((int)m.handles.size())];
      char buf[64];
      UINT32 len = 1 + pick(63);
      // A value no read can return here, so the zero expected at end of file must have been stored
      // by the call.
      UINT32 n = 99;
      BOOL ok = FmReadFile(hd.h, buf, len, &n);
      const std::string& d = m.files[hd.name];
      if (!hd.canRead) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_PERMISSION);
        continue;
      }
      // The comparison comes first because the unsigned subtraction would wrap when pos is past
      // the end.
      UINT32 avail = hd.pos >= d.size() ? 0 : (UINT32)d.size() - hd.pos;
      UINT32 want = avail < len ? avail : len;
      if (want == 0) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_EOF);
        ASSERT_EQ(n, 0u);
        continue;
      }
      ASSERT_TRUE(ok);
      ASSERT_EQ(n, want);
      ASSERT_EQ(std::string(buf, n), d.substr(hd.pos, n));
      hd.pos += n;
    } else if (op == 5) {  // seek
      MHandle& hd = m.handles[pick((int)m.handles.size())];
      int origin = pick(3);
      // Offsets run from -40 to 359, reaching both before the start and past the end. From pos 30,
      // an offset of -40 gives target -10, which is refused and leaves the position alone.
      INT32 off = (INT32)pick(400) - 40;
      std::string& d = m.files[hd.name];
      INT64 base = origin == 0 ? 0 : origin == 1 ? hd.pos : (INT64)d.size();
      INT64 target = base + off;
      BOOL ok = FmSeekFile(hd.h, origin, off);
      if (target < 0) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_LSEEK_POSITION);
        continue;
      }
      if (target > (INT64)d.size() && !hd.canWrite) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_PERMISSION);
        continue;
      }
      ASSERT_TRUE(ok);
      // A seek past the end grows the file at once, before any write: size 10, origin 2 and offset
      // 50 make it 60 bytes.
      if (target > (INT64)d.size()) d.resize((size_t)target, '\0');
      hd.pos = (UINT32)target;
      ASSERT_EQ(FmTellFile(hd.h), (INT32)hd.pos);
    } else if (op == 6) {  // truncate
      MHandle& hd = m.handles[pick((int)m.handles.size())];
      std::string& d = m.files[hd.name];
      // Lengths reach 9 past the end. Such a truncation succeeds without growing the file, and no
      // handle's position moves in either case.
      UINT32 len = (UINT32)pick((int)d.size() + 10);
      BOOL ok = FmTruncateFile(hd.h, len);
      if (!(hd.mode & FM_WRITE)) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_PERMISSION);
        continue;
      }
      ASSERT_TRUE(ok);
      if (len < d.size()) d.resize(len);
    } else if (op == 7) {  // remove
      BOOL ok = FmRemoveFile(name.c_str());
      if (!m.files.count(name)) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_ENT_NOT_FOUND);
      } else if (m.IsOpen(name)) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_PERMISSION);
      } else {
        ASSERT_TRUE(ok);
        m.files.erase(name);
      }
    } else if (op == 8) {  // rename
      // The target may equal the source. An existing, closed file renamed to itself therefore
      // expects FMERR_ENT_EXIST. An open source is reported first, with FMERR_FILE_OPENED where a
      // removal gives FMERR_PERMISSION.
      std::string to = kNames[pick(5)];
      BOOL ok = FmMoveFile(name.c_str(), to.c_str());
      if (!m.files.count(name)) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_ENT_NOT_FOUND);
      } else if (m.IsOpen(name)) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_FILE_OPENED);
      } else if (m.files.count(to)) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_ENT_EXIST);
      } else {
        ASSERT_TRUE(ok);
        m.files[to] = m.files[name];
        m.files.erase(name);
      }
    } else {  // attributes by path (answered by the file system or a cache)
      FmFileAttribute a;
      BOOL ok = FmGetFileAttributes(name.c_str(), &a);
      if (!m.files.count(name)) {
        ASSERT_FALSE(ok);
        ASSERT_EQ(SysGetLastError(), FMERR_ENT_NOT_FOUND);
      } else {
        ASSERT_TRUE(ok);
        ASSERT_EQ(a.fileSize, m.files[name].size()) << name;
      }
    }
    // Steps that end in continue skip this check, but any difference they cause still shows at the
    // next step that gets here.
    ASSERT_EQ(RamUsed(), m.Used());
  }
  // Every file's content, read back whole, is the model's.
  for (MHandle& hd : m.handles) ASSERT_TRUE(FmCloseFile(hd.h));
  // The handles had to be closed first, since one left with FM_NOSHARE would refuse a new open of
  // its file.
  for (const auto& f : m.files) {
    std::string c;
    ASSERT_TRUE(ReadAll(f.first.c_str(), &c)) << f.first;
    ASSERT_EQ(c, f.second) << f.first;
  }
}

TEST_P(FmModel, RandomOperationsAgreeWithTheModel) {
  unsigned seed = GetParam();
  RunFm([seed]() { TASK_ASSERT(RunModel(seed)); });
}

// Each seed is a test of its own, so a failing sequence can be run alone.
INSTANTIATE_TEST_SUITE_P(Seeds, FmModel, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
