// Operation lists, the tree model, the runner and the judges; see
// Kelda4OpList.h.
#include "Kelda4OpList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelda4test {

namespace {

// Ties one operation kind to its word in the text form and to the exact number of tab-separated
// fields that follow it.
struct KindName {
  OpKind kind;
  const char* name;
  size_t fields;  // after the name
};
// ParseOps and FormatOp both read this table, so a word written by one is understood by the other.
// A new kind needs a row here and a case in each switch over the kinds below.
constexpr KindName kKinds[] = {
    {OpKind::Mkdir, "mkdir", 1},     {OpKind::Rmdir, "rmdir", 1},     {OpKind::Mkfile, "mkfile", 1},
    {OpKind::Unlink, "unlink", 1},   {OpKind::Rename, "rename", 2},   {OpKind::Trunc, "trunc", 2},
    {OpKind::Write, "write", 5},     {OpKind::Mkmany, "mkmany", 3},   {OpKind::Open, "open", 2},
    {OpKind::FdWrite, "fdwrite", 4}, {OpKind::FdTrunc, "fdtrunc", 2}, {OpKind::Close, "close", 1},
};

const KindName& Kind(OpKind k) {
  for (const KindName& n : kKinds)
    if (n.kind == k) return n;
  // Every kind the switches below handle has a row, so this only gives the function a value to
  // return on its last path.
  return kKinds[0];
}

// Accepts plain decimal digits only: no sign, blank or empty text. On false, *out is left alone.
bool Number(const std::string& s, UINT32* out) {
  // Ten digits are enough for 4294967295, and the length limit also keeps stoull from throwing on
  // a value too large for it.
  if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos)
    return false;
  unsigned long long v = std::stoull(s);
  // Ten digits can still exceed 32 bits: 4294967296 passes the length test and is refused here.
  if (v > 0xFFFFFFFFull) return false;
  *out = static_cast<UINT32>(v);
  return true;
}

// Folds ASCII letters only; the bytes of multi-byte UTF-8 characters are all 0x80 or above and
// pass through unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Gives "a/b" for "a/b/c" and the empty string, which stands for the root, for "c".
std::string ParentOf(const std::string& p) {
  size_t k = p.rfind('/');
  return k == std::string::npos ? std::string() : p.substr(0, k);
}

std::string NameOf(const std::string& p) {
  size_t k = p.rfind('/');
  return k == std::string::npos ? p : p.substr(k + 1);
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "/" + name;
}

// True only for paths strictly below dir. The '/' test keeps "docs2/a" from counting as inside
// "docs", and dir itself does not count. The comparison is by exact case, so both paths must be in
// their stored spelling.
bool Under(const std::string& p, const std::string& dir) {
  return p.size() > dir.size() && p.compare(0, dir.size(), dir) == 0 && p[dir.size()] == '/';
}

INT32 Errno() { return kelda4_get_errno(); }

// Characters of a UTF-8 name (its lead bytes).
size_t Chars(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so the two bytes C3 A9
  // count as one character.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Names of 256 characters or more are refused by every lookup; a new file
// name of 256 bytes or more and a new directory name of 244 bytes or more
// (the longest a directory can be opened with) by the creation.
bool TooLongForLookup(const std::string& path) { return Chars(NameOf(path)) >= 256; }
bool TooLongToMake(const std::string& path, bool dir) {
  // This limit counts bytes where the lookup limit counts characters. A name of 130 two-byte
  // letters has 130 characters but 260 bytes: lookup takes it, creation refuses it.
  return NameOf(path).size() >= (dir ? 244u : 256u);
}

}  // namespace

// ---------------------------------------------------------------------------
// Text form
// ---------------------------------------------------------------------------
bool ParseOps(const std::string& text, OpList* out, std::string* error) {
  // On failure the list keeps the operations parsed before the bad line, and *error names that
  // line, counting from 1 with empty lines included.
  out->clear();
  std::istringstream in(text);
  std::string line;
  for (int no = 1; std::getline(in, line); no++) {
    // LoadOps reads in binary mode, so a list with CRLF line ends still carries the '\r' here;
    // left in place it would become part of the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> f;
    size_t at = 0;
    // Splits at every tab and keeps empty fields, since an empty path means the root: "mkmany",
    // tab, tab, "5", tab, "1" gives four fields, the second one empty. At least one field is
    // always pushed, so f[0] exists.
    for (;;) {
      size_t tab = line.find('\t', at);
      f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    const KindName* k = nullptr;
    for (const KindName& n : kKinds)
      if (f[0] == n.name) k = &n;
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(no) + ": " + why;
      return false;
    };
    if (k == nullptr) return fail("unknown operation '" + f[0] + "'");
    // Must come before the switch, which indexes f up to the kind's field count without checking
    // again.
    if (f.size() != k->fields + 1) return fail("wrong number of fields");
    FsOp op;
    op.kind = k->kind;
    bool ok = true;
    switch (k->kind) {
      case OpKind::Mkdir:
      case OpKind::Rmdir:
      case OpKind::Mkfile:
      case OpKind::Unlink:
        op.a = f[1];
        break;
      case OpKind::Rename:
        op.a = f[1];
        op.b = f[2];
        break;
      case OpKind::Trunc:
        op.a = f[1];
        ok = Number(f[2], &op.len);
        break;
      case OpKind::Write:
        op.a = f[1];
        // Mode 0 writes at the offset, 1 appends and ignores the offset, 2 empties the file on
        // opening and then writes at the offset.
        ok = Number(f[2], &op.off) && Number(f[3], &op.len) && Number(f[4], &op.seed) &&
             Number(f[5], &op.mode) && op.mode <= 2;
        break;
      case OpKind::Mkmany:
        op.a = f[1];
        ok = Number(f[2], &op.len) && Number(f[3], &op.seed);
        break;
      case OpKind::Open:
        op.a = f[1];
        ok = Number(f[2], &op.slot);
        break;
      case OpKind::FdWrite:
        ok = Number(f[1], &op.slot) && Number(f[2], &op.off) && Number(f[3], &op.len) &&
             Number(f[4], &op.seed);
        break;
      case OpKind::FdTrunc:
        ok = Number(f[1], &op.slot) && Number(f[2], &op.len);
        break;
      case OpKind::Close:
        ok = Number(f[1], &op.slot);
        break;
    }
    if (!ok) return fail("bad number");
    out->push_back(op);
  }
  return true;
}

// A missing file or a bad line fails the running test as well as returning false, so callers need
// not report it again.
bool LoadOps(const std::string& path, OpList* out) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(static_cast<bool>(in)) << "cannot read " << path;
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string err;
  bool ok = ParseOps(text, out, &err);
  EXPECT_TRUE(ok) << path << ": " << err;
  return ok;
}

// The inverse of ParseOps, without the line end: the order of the fields must match the indexes
// read there. Paths are written unescaped, so they must hold no tab or line break.
std::string FormatOp(const FsOp& op) {
  auto n = [](UINT32 v) { return std::to_string(v); };
  std::string s = Kind(op.kind).name;
  switch (op.kind) {
    case OpKind::Mkdir:
    case OpKind::Rmdir:
    case OpKind::Mkfile:
    case OpKind::Unlink:
      return s + "\t" + op.a;
    case OpKind::Rename:
      return s + "\t" + op.a + "\t" + op.b;
    case OpKind::Trunc:
      return s + "\t" + op.a + "\t" + n(op.len);
    case OpKind::Write:
      return s + "\t" + op.a + "\t" + n(op.off) + "\t" + n(op.len) + "\t" + n(op.seed) + "\t" +
             n(op.mode);
    case OpKind::Mkmany:
      return s + "\t" + op.a + "\t" + n(op.len) + "\t" + n(op.seed);
    case OpKind::Open:
      return s + "\t" + op.a + "\t" + n(op.slot);
    case OpKind::FdWrite:
      return s + "\t" + n(op.slot) + "\t" + n(op.off) + "\t" + n(op.len) + "\t" + n(op.seed);
    case OpKind::FdTrunc:
      return s + "\t" + n(op.slot) + "\t" + n(op.len);
    case OpKind::Close:
      return s + "\t" + n(op.slot);
  }
  return s;
}

std::string FormatOps(const OpList& ops) {
  std::string s;
  for (const FsOp& op : ops) s += FormatOp(op) + "\n";
  return s;
}

// The bytes depend on seed and len alone, which lets the model and the runner work out the same
// content separately. With one seed, a shorter result is a prefix of a longer one.
std::vector<UINT8> OpBytes(UINT32 len, UINT32 seed) {
  std::vector<UINT8> v(len);
  UINT32 x = (seed * 2654435761u) ^ 0x6D2B79F5u;
  // A xorshift generator never leaves the state zero, and every byte would then be 0.
  if (x == 0) x = 1;
  for (UINT32 i = 0; i < len; i++) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    v[i] = static_cast<UINT8>(x >> 24);
  }
  return v;
}

// Only the seed modulo 1000 enters the name: seed 1007 with i = 4 ends in "7-4.dat", just as seed
// 7 does. Two lists with such seeds in one folder clash over names.
std::string ManyName(UINT32 seed, UINT32 i) {
  return "Many entries folder member " + std::to_string(seed % 1000) + "-" + std::to_string(i) +
         ".dat";
}

// ---------------------------------------------------------------------------
// Model
// ---------------------------------------------------------------------------
std::string FsModel::Find(const std::string& path) const {
  const std::string want = Lower(path);
  for (const auto& [k, n] : nodes)
    if (Lower(k) == want) return k;
  return std::string();
}

bool FsModel::IsDir(const std::string& path) const {
  // The root has no entry in nodes but always exists as a directory.
  if (path.empty()) return true;
  std::string k = Find(path);
  return !k.empty() && nodes.at(k).dir;
}

bool FsModel::IsFile(const std::string& path) const {
  std::string k = path.empty() ? std::string() : Find(path);
  return !k.empty() && !nodes.at(k).dir;
}

// Takes the stored spelling of the directory, because Under compares exact case.
bool FsModel::Empty(const std::string& dir) const {
  for (const auto& [k, n] : nodes)
    if (Under(k, dir)) return false;
  return true;
}

// The slots hold stored spellings, so pass a path that came from Find.
bool FsModel::IsOpen(const std::string& path) const {
  for (const auto& [s, p] : fds)
    if (p == path) return true;
  return false;
}

// Looks for open files at any depth below dir, again by stored spelling.
bool FsModel::HoldsOpen(const std::string& dir) const {
  for (const auto& [s, p] : fds)
    if (Under(p, dir)) return true;
  return false;
}

std::vector<std::string> FsModel::Dirs() const {
  // The root is added by hand, as it is not in nodes.
  std::vector<std::string> d{""};
  for (const auto& [k, n] : nodes)
    if (n.dir) d.push_back(k);
  return d;
}

std::vector<std::string> FsModel::Files() const {
  std::vector<std::string> f;
  for (const auto& [k, n] : nodes)
    if (!n.dir) f.push_back(k);
  return f;
}

// Direct children only: for "a" it returns "a/b" but not "a/b/c".
std::vector<std::string> FsModel::Children(const std::string& dir) const {
  std::vector<std::string> c;
  for (const auto& [k, n] : nodes)
    if (ParentOf(k) == dir) c.push_back(k);
  return c;
}

// Predicts the library's result from the state before the operation: 0, an error code, or
// kUnpredicted where the model commits to nothing. When several errors apply, the order of the
// tests decides which one is expected, so reordering them changes the prediction.
INT32 FsModel::Expect(const FsOp& op) const {
  // The parent must be an existing directory and the last component must not be empty, so "a/" and
  // a path below a missing folder are left unpredicted.
  auto parentOk = [&](const std::string& p) {
    return !p.empty() && IsDir(ParentOf(p)) && !NameOf(p).empty();
  };
  switch (op.kind) {
    case OpKind::Mkdir:
      if (!parentOk(op.a)) return kUnpredicted;
      if (TooLongForLookup(op.a)) return KELDA4_ELONGNAME;
      // An existing name is reported before the creation limit is looked at, while the lookup
      // limit above comes before both.
      if (!Find(op.a).empty()) return KELDA4_EEXIST;
      return TooLongToMake(op.a, true) ? KELDA4_ELONGNAME : 0;
    case OpKind::Rmdir: {
      std::string k = op.a.empty() ? std::string() : Find(op.a);
      if (k.empty()) return kUnpredicted;
      if (!nodes.at(k).dir) return KELDA4_ENOTDIR;
      return Empty(k) ? 0 : KELDA4_ENOTEMPTY;
    }
    case OpKind::Mkfile: {
      if (!parentOk(op.a)) return kUnpredicted;
      if (TooLongForLookup(op.a)) return KELDA4_ELONGNAME;
      std::string k = Find(op.a);
      if (k.empty()) return TooLongToMake(op.a, false) ? KELDA4_ELONGNAME : 0;
      return nodes.at(k).dir ? KELDA4_EISDIR : KELDA4_EEXIST;
    }
    case OpKind::Unlink: {
      std::string k = op.a.empty() ? std::string() : Find(op.a);
      if (k.empty()) return kUnpredicted;
      if (nodes.at(k).dir) return KELDA4_EISDIR;
      return IsOpen(k) ? KELDA4_EBUSY : 0;
    }
    case OpKind::Rename: {
      std::string s = op.a.empty() ? std::string() : Find(op.a);
      if (s.empty() || !parentOk(op.b)) return kUnpredicted;
      const bool srcDir = nodes.at(s).dir;
      std::string np = Find(ParentOf(op.b));
      // Moving a folder into itself or below itself: "a" to "a/b/c" is left unpredicted.
      if (srcDir && (np == s || Under(np, s))) return kUnpredicted;
      if (IsOpen(s)) return KELDA4_EBUSY;
      if (TooLongForLookup(op.b)) return KELDA4_ELONGNAME;
      std::string t = Find(op.b);
      // When t equals s the rename changes at most the letter case, as from "a.txt" to "A.TXT";
      // there is no second object to replace, so these conflicts do not apply.
      if (!t.empty() && t != s) {
        if (IsOpen(t)) return KELDA4_EBUSY;
        const bool dstDir = nodes.at(t).dir;
        if (srcDir && !dstDir) return KELDA4_EISDIR;
        if (!srcDir && dstDir) return KELDA4_ENOTDIR;
      }
      if (TooLongToMake(op.b, srcDir)) return KELDA4_ELONGNAME;
      if (!t.empty() && t != s && nodes.at(t).dir && !Empty(t)) return KELDA4_ENOTEMPTY;
      return 0;
    }
    case OpKind::Trunc:
    case OpKind::Write:
    case OpKind::Open: {
      std::string k = op.a.empty() ? std::string() : Find(op.a);
      if (k.empty()) return kUnpredicted;
      if (nodes.at(k).dir) return KELDA4_EISDIR;
      // Opening into a slot in use would make the runner overwrite the descriptor it holds there.
      if (op.kind == OpKind::Open && fds.count(op.slot)) return kUnpredicted;
      return 0;
    }
    case OpKind::Mkmany: {
      if (!IsDir(op.a)) return kUnpredicted;
      // The runner creates these files exclusively, so success is predicted only if none of the
      // names is taken.
      for (UINT32 i = 0; i < op.len; i++)
        if (!Find(Join(op.a.empty() ? "" : Find(op.a), ManyName(op.seed, i))).empty())
          return kUnpredicted;
      return 0;
    }
    case OpKind::FdWrite:
    case OpKind::FdTrunc:
    case OpKind::Close:
      return fds.count(op.slot) ? 0 : kUnpredicted;
  }
  return kUnpredicted;
}

// Renames a node and everything below it. Keys cannot be changed in place, so the tree is rebuilt:
// moving "docs" to "old" turns "docs/a.txt" into "old" plus "/a.txt". Whatever stood at the target
// must already be erased.
void FsModel::Move(const std::string& from, const std::string& to) {
  FsTree out;
  for (auto& [k, n] : nodes) {
    if (k == from)
      out[to] = n;
    else if (Under(k, from))
      out[to + k.substr(from.size())] = n;
    else
      out[k] = n;
  }
  nodes.swap(out);
  // Open slots follow the move, since a folder may be renamed while files inside it are open;
  // later writes through the slot then reach the right node.
  for (auto& [s, p] : fds) {
    if (p == from)
      p = to;
    else if (Under(p, from))
      p = to + p.substr(from.size());
  }
}

void FsModel::WriteAt(const std::string& path, UINT32 off, const std::vector<UINT8>& d) {
  std::vector<UINT8>& data = nodes[path].data;
  // A write of no bytes does not extend the file, even when the offset lies past its end.
  if (d.empty()) return;
  // A gap before the offset is filled with zeros: 4 bytes at offset 15 of a 10-byte file give size
  // 19 with bytes 10 to 14 zero.
  if (data.size() < static_cast<size_t>(off) + d.size()) data.resize(off + d.size(), 0);
  std::copy(d.begin(), d.end(), data.begin() + off);
}

// Call it for an operation that succeeded. It does not check again, and for a missing path Find
// gives an empty key, under which nodes[...] would add an entry.
void FsModel::Apply(const FsOp& op) {
  // Stored spelling of the parent directory, then the name as given.
  auto place = [&](const std::string& p) {
    std::string par = ParentOf(p);
    return Join(par.empty() ? par : Find(par), NameOf(p));
  };
  switch (op.kind) {
    case OpKind::Mkdir:
      nodes[place(op.a)] = FsNode{true, {}};
      break;
    case OpKind::Rmdir:
    case OpKind::Unlink:
      nodes.erase(Find(op.a));
      break;
    case OpKind::Mkfile:
      nodes[place(op.a)] = FsNode{false, {}};
      break;
    case OpKind::Rename: {
      // All three are worked out before nodes changes. The target takes the parent's stored
      // spelling but the new name as given, so a rename that only changes case still updates the
      // key.
      std::string s = Find(op.a), t = Find(op.b), to = place(op.b);
      // Expect predicts success only if a replaced folder is empty, so erasing this one node
      // leaves no children behind.
      if (!t.empty() && t != s) nodes.erase(t);
      if (to != s) Move(s, to);
      break;
    }
    case OpKind::Trunc:
      nodes[Find(op.a)].data.resize(op.len, 0);
      break;
    case OpKind::Write: {
      std::string k = Find(op.a);
      std::vector<UINT8>& data = nodes[k].data;
      // Emptying comes first, so a write at offset 100 in mode 2 leaves 100 zero bytes ahead of
      // the data.
      if (op.mode == 2) data.clear();
      UINT32 at = op.mode == 1 ? static_cast<UINT32>(data.size()) : op.off;
      WriteAt(k, at, OpBytes(op.len, op.seed));
      break;
    }
    case OpKind::Mkmany: {
      std::string d = op.a.empty() ? std::string() : Find(op.a);
      // Sizes, seeds and the deletions below must match OpRunner::Run exactly. File 0 has 1 byte,
      // and file 19 has 1 + 703 % 700 = 4.
      for (UINT32 i = 0; i < op.len; i++)
        nodes[Join(d, ManyName(op.seed, i))] =
            FsNode{false, OpBytes(1 + (i * 37) % 700, op.seed + i)};
      // Every third file goes again: of five files, 1, 2 and 4 remain.
      for (UINT32 i = 0; i < op.len; i += 3) nodes.erase(Join(d, ManyName(op.seed, i)));
      break;
    }
    case OpKind::Open:
      fds[op.slot] = Find(op.a);
      break;
    case OpKind::FdWrite:
      WriteAt(fds[op.slot], op.off, OpBytes(op.len, op.seed));
      break;
    case OpKind::FdTrunc:
      nodes[fds[op.slot]].data.resize(op.len, 0);
      break;
    case OpKind::Close:
      fds.erase(op.slot);
      break;
  }
}

// Kinds not named here count as able to run out of space, including any kind added later.
bool MayRunOutOfSpace(const FsOp& op) {
  switch (op.kind) {
    case OpKind::Rmdir:
    case OpKind::Unlink:
    case OpKind::Open:
    case OpKind::Close:
      return false;
    default:
      return true;
  }
}

// Names the files whose bytes may be a mixture of old and new when the operation is cut short. The
// path comes from the model before the operation; these kinds rename nothing, so it holds for the
// model after it too.
std::set<std::string> DataTargets(const FsOp& op, const FsModel& before) {
  switch (op.kind) {
    case OpKind::Trunc:
    case OpKind::Write:
      return {before.Find(op.a)};
    case OpKind::FdWrite:
    case OpKind::FdTrunc: {
      auto it = before.fds.find(op.slot);
      return it == before.fds.end() ? std::set<std::string>{} : std::set<std::string>{it->second};
    }
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------
// Runner
// ---------------------------------------------------------------------------
namespace {
std::vector<t_char> Lib(const std::string& p) { return W("/a/" + p); }

// Returns 0 or an error code. A short write sets no error of its own here and is reported as
// KELDA4_EIO.
INT32 WriteThrough(INT32 fd, UINT32 off, bool seek, const std::vector<UINT8>& data) {
  if (seek && kelda4_lseek(fd, static_cast<INT32>(off), 0) < 0) return Errno();
  if (data.empty()) return 0;
  INT32 n = kelda4_write(fd, data.data(), static_cast<UINT32>(data.size()));
  if (n == static_cast<INT32>(data.size())) return 0;
  return n < 0 ? Errno() : KELDA4_EIO;
}

INT32 CreateWith(const std::string& path, const std::vector<UINT8>& data) {
  // O_EXCL makes an existing file an error instead of silently reusing it, as the model expects.
  INT32 fd = kelda4_open(Lib(path).data(), O_RDWR | O_CREAT | O_EXCL);
  if (fd < 0) return Errno();
  INT32 r = WriteThrough(fd, 0, false, data);
  // The close stands first in the condition so that it runs even after a failed write; the earlier
  // error is the one kept.
  if (kelda4_close(fd) < 0 && r == 0) r = Errno();
  return r;
}
}  // namespace

// Carries out one operation through the library and returns 0 or its error code, comparable with
// FsModel::Expect. It does not touch the model; the caller applies the operation there.
INT32 OpRunner::Run(const FsOp& op) {
  // The error code is read directly after the failed call, before another library call can replace
  // it.
  auto res = [](INT32 r) { return r < 0 ? Errno() : 0; };
  switch (op.kind) {
    case OpKind::Mkdir:
      return res(kelda4_mkdir(Lib(op.a).data(), 0));
    case OpKind::Rmdir:
      return res(kelda4_rmdir(Lib(op.a).data()));
    case OpKind::Mkfile:
      return CreateWith(op.a, {});
    case OpKind::Unlink:
      return res(kelda4_unlink(Lib(op.a).data()));
    case OpKind::Rename:
      return res(kelda4_rename(Lib(op.a).data(), Lib(op.b).data()));
    case OpKind::Trunc:
      return res(kelda4_truncate(Lib(op.a).data(), op.len));
    case OpKind::Write: {
      UINT32 flags = O_RDWR | (op.mode == 1 ? O_APPEND : 0u) | (op.mode == 2 ? O_TRUNC : 0u);
      INT32 fd = kelda4_open(Lib(op.a).data(), flags);
      if (fd < 0) return Errno();
      // Appending skips the seek and leaves the position to O_APPEND.
      INT32 r = WriteThrough(fd, op.off, op.mode != 1, OpBytes(op.len, op.seed));
      if (kelda4_close(fd) < 0 && r == 0) r = Errno();
      return r;
    }
    case OpKind::Mkmany: {
      for (UINT32 i = 0; i < op.len; i++) {
        INT32 r =
            CreateWith(Join(op.a, ManyName(op.seed, i)), OpBytes(1 + (i * 37) % 700, op.seed + i));
        // Stops at the first failure and leaves the files made so far in place, so the result may
        // match neither model state.
        if (r != 0) return r;
      }
      for (UINT32 i = 0; i < op.len; i += 3)
        if (kelda4_unlink(Lib(Join(op.a, ManyName(op.seed, i))).data()) < 0) return Errno();
      return 0;
    }
    case OpKind::Open: {
      INT32 fd = kelda4_open(Lib(op.a).data(), O_RDWR);
      if (fd < 0) return Errno();
      fds_[op.slot] = fd;
      return 0;
    }
    case OpKind::FdWrite: {
      auto it = fds_.find(op.slot);
      if (it == fds_.end()) return KELDA4_EBADF;
      return WriteThrough(it->second, op.off, true, OpBytes(op.len, op.seed));
    }
    case OpKind::FdTrunc: {
      auto it = fds_.find(op.slot);
      if (it == fds_.end()) return KELDA4_EBADF;
      return res(kelda4_ftruncate(it->second, op.len));
    }
    case OpKind::Close: {
      auto it = fds_.find(op.slot);
      if (it == fds_.end()) return KELDA4_EBADF;
      INT32 fd = it->second;
      // The slot is given up before the close, so it is free even if closing fails. The descriptor
      // was copied out first because erasing invalidates the iterator.
      fds_.erase(it);
      return res(kelda4_close(fd));
    }
  }
  return KELDA4_EPROG;
}

// Close results are ignored. Clearing the slots makes a second call harmless and keeps stale
// descriptors from being used.
void OpRunner::CloseAll() {
  for (const auto& [slot, fd] : fds_) kelda4_close(fd);
  fds_.clear();
}

// ---------------------------------------------------------------------------
// Judges
// ---------------------------------------------------------------------------
bool MtoolsTree(const std::string& image, const std::string& scratch, FsTree* out) {
  namespace fs = std::filesystem;
  // Cleared first, so a failed copy leaves an empty tree and not an earlier one.
  out->clear();
  const fs::path dir = fs::path(scratch) / "mtools-tree";
  std::error_code ec;
  // Files left from an earlier call would otherwise be read back as part of this image.
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  // The UTF-8 locale makes mcopy write the host names in the encoding the model uses for its
  // paths.
  CmdResult r = hosttools::RunArgs({"mcopy", "-s", "-n", "-i", image, "::/", dir.string() + "/"},
                                   {"LC_ALL=C.UTF-8", "MTOOLS_SKIP_CHECK=1"});
  if (r.status != 0) {
    ADD_FAILURE() << "mcopy could not copy the tree out of " << image << ": " << r.out;
    return false;
  }
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    std::string rel = fs::relative(e.path(), dir).generic_string();
    FsNode n;
    n.dir = e.is_directory();
    if (!n.dir) n.data = ReadFile(e.path().string());
    (*out)[rel] = std::move(n);
  }
  // This root file is dropped in either spelling, so that it does not show up as an unexpected
  // entry against the model.
  out->erase("kelda4_150.ess");
  out->erase("KELDA4_150.ESS");
  fs::remove_all(dir, ec);
  return true;
}

// Returns an empty string when the trees are equal. Paths are compared by exact case.
std::string TreeDiff(const FsTree& want, const FsTree& got) {
  std::ostringstream s;
  int lines = 0;
  auto line = [&](const std::string& t) {
    // Counts every difference but prints only the first eight: eleven differences give eight lines
    // and "... 3 more".
    if (lines++ < 8) s << "  " << t << "\n";
  };
  for (const auto& [p, n] : want) {
    auto it = got.find(p);
    if (it == got.end()) {
      line("missing " + std::string(n.dir ? "folder " : "file ") + p);
    } else if (it->second.dir != n.dir) {
      line("kind differs: " + p);
    } else if (!n.dir && it->second.data != n.data) {
      const std::vector<UINT8>&a = n.data, &b = it->second.data;
      // If one file is a prefix of the other, this ends at the shorter length: sizes 10 and 12
      // with the same first 10 bytes report a difference at 10.
      size_t i = 0;
      while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
      line("bytes of " + p + ": size " + std::to_string(b.size()) + " (want " +
           std::to_string(a.size()) + "), first difference at " + std::to_string(i));
    }
  }
  for (const auto& [p, n] : got)
    if (!want.count(p)) line("unexpected " + std::string(n.dir ? "folder " : "file ") + p);
  if (lines > 8) s << "  ... " << lines - 8 << " more\n";
  return s.str();
}

// Returns an empty string if got is an acceptable state after an interrupted operation, otherwise
// the reason it is not. The set of names and kinds must be wholly the old one or wholly the new
// one; only the data targets may hold mixed bytes.
std::string JudgeTrees(const FsTree& before, const FsTree& after,
                       const std::set<std::string>& dataTargets, bool mayEmpty, const FsTree& got) {
  auto sameShape = [&](const FsTree& t) {
    if (t.size() != got.size()) return false;
    for (const auto& [p, n] : t) {
      auto it = got.find(p);
      if (it == got.end() || it->second.dir != n.dir) return false;
    }
    return true;
  };
  // Both are true when the operation changes no names, as with a write or a truncate.
  const bool likeBefore = sameShape(before), likeAfter = sameShape(after);
  if (!likeBefore && !likeAfter)
    return "the tree is neither the one before nor the one after the operation\nagainst before:\n" +
           TreeDiff(before, got) + "against after:\n" + TreeDiff(after, got);
  for (const auto& [p, n] : got) {
    if (n.dir) continue;
    // A side whose shape does not match gives a null pointer, so its bytes cannot excuse anything;
    // where the shape matches, at() is sure to find the path.
    const std::vector<UINT8>* b = likeBefore ? &before.at(p).data : nullptr;
    const std::vector<UINT8>* a = likeAfter ? &after.at(p).data : nullptr;
    if (!dataTargets.count(p) || !b || !a) {
      // Outside the data targets a file must equal one of the states as a whole, with no mixing of
      // bytes.
      if ((b && n.data == *b) || (a && n.data == *a)) continue;
      return "the bytes of " + p + " are neither those before nor those after\n" +
             TreeDiff(likeBefore ? before : after, got);
    }
    // The file the operation works on: its size is one it had before, after
    // (or in between, emptied by an opening with truncate), and every byte
    // is the byte before or the byte after at its place.
    const size_t size = n.data.size();
    // With 100 bytes before and 300 after, a size of 200 is refused.
    if (size != b->size() && size != a->size() && !(mayEmpty && size == 0))
      return "size of " + p + " is " + std::to_string(size) + ", before " +
             std::to_string(b->size()) + ", after " + std::to_string(a->size());
    for (size_t i = 0; i < size; i++) {
      const UINT8 c = n.data[i];
      // Each byte is judged alone: between "AB" and "CD", "AD" passes and "AX" fails at byte 1.
      // Past the end of the shorter version only the longer one can match.
      if ((i < b->size() && c == (*b)[i]) || (i < a->size() && c == (*a)[i])) continue;
      return "byte " + std::to_string(i) + " of " + p + " (size " + std::to_string(size) +
             ") is neither the byte before nor the byte after";
    }
  }
  return std::string();
}

std::string JudgeCut(const FsModel& before, const FsModel& after, const FsOp& op,
                     const FsTree& got) {
  // Only a write in mode 2 opens with truncate, so only there may the file be found empty although
  // neither state has it so.
  return JudgeTrees(before.nodes, after.nodes, DataTargets(op, before),
                    op.kind == OpKind::Write && op.mode == 2, got);
}

}  // namespace kelda4test
