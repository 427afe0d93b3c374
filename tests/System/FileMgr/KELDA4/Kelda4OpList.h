// Operation lists of the FAT library tests: the text format of the lists in
// fixtures/ (one operation a line, tab-separated fields; README.md there),
// the byte generator the writes use, an in-memory model of the tree that
// predicts each operation's result, a runner that performs an operation
// through the library on the volume mounted at "/a/", and the outside
// judges of a volume image: the tree and bytes mtools copies out of it, and
// the verdict on a state left by a power cut during one operation.
//
// Names are case-insensitive as on the medium (ASCII letters fold); the
// model keeps each name as it was created or last renamed, which is how a
// listing shows it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Kelda4TestSupport.h"

namespace kelda4test {

enum class OpKind {
  Mkdir,    // mkdir P
  Rmdir,    // rmdir P
  Mkfile,   // mkfile P            exclusive create, empty
  Unlink,   // unlink P
  Rename,   // rename A B
  Trunc,    // trunc P N           by path
  Write,    // write P OFF LEN SEED MODE   open, write, close
  Mkmany,   // mkmany D N SEED     many creations, then every third removed
  Open,     // open P SLOT         a descriptor kept open in slot SLOT
  FdWrite,  // fdwrite SLOT OFF LEN SEED   through the open descriptor
  FdTrunc,  // fdtrunc SLOT N
  Close,    // close SLOT
};

struct FsOp {
  OpKind kind = OpKind::Mkdir;
  std::string a, b;  // paths below the root ("dir/file"); b: rename target
  UINT32 off = 0;
  UINT32 len = 0;  // write length, truncate size, mkmany count
  UINT32 seed = 0;
  UINT32 mode = 0;  // write: 0 plain, 1 append, 2 open with truncate
  UINT32 slot = 0;
};
using OpList = std::vector<FsOp>;

// Parses a list; false with the line and reason in *error.
bool ParseOps(const std::string& text, OpList* out, std::string* error);
// Reads a list file (fails the test when it cannot).
bool LoadOps(const std::string& path, OpList* out);
std::string FormatOp(const FsOp& op);
std::string FormatOps(const OpList& ops);

// The bytes a write of `len` bytes seeded with `seed` puts down.
std::vector<UINT8> OpBytes(UINT32 len, UINT32 seed);
// Name of member i of a mkmany burst seeded with `seed`.
std::string ManyName(UINT32 seed, UINT32 i);

struct FsNode {
  bool dir = false;
  std::vector<UINT8> data;
  bool operator==(const FsNode&) const = default;
};
// Path below the root (no leading or trailing '/') -> object.
using FsTree = std::map<std::string, FsNode>;

// Result of an operation the model cannot predict (a generated list never
// holds one; a shrunk list drops them).
constexpr INT32 kUnpredicted = 1;

class FsModel {
 public:
  FsTree nodes;
  std::map<UINT32, std::string> fds;  // open descriptor slots -> file path

  // The stored spelling of `path` (names compared ignoring ASCII case), or
  // "" when nothing is there.
  std::string Find(const std::string& path) const;
  bool IsDir(const std::string& path) const;
  bool IsFile(const std::string& path) const;
  bool Empty(const std::string& dir) const;
  bool IsOpen(const std::string& path) const;
  bool HoldsOpen(const std::string& dir) const;
  std::vector<std::string> Dirs() const;  // "" (the root) first
  std::vector<std::string> Files() const;
  std::vector<std::string> Children(const std::string& dir) const;

  // The library's result for `op` in this state: 0, a library error, or
  // kUnpredicted. Changes nothing.
  INT32 Expect(const FsOp& op) const;
  // Applies an operation whose expected result is 0.
  void Apply(const FsOp& op);

 private:
  void Move(const std::string& from, const std::string& to);
  void WriteAt(const std::string& path, UINT32 off, const std::vector<UINT8>& d);
};

// The file operations that may legitimately find the volume full.
bool MayRunOutOfSpace(const FsOp& op);
// Paths whose bytes an interrupted `op` may leave part old, part new.
std::set<std::string> DataTargets(const FsOp& op, const FsModel& before);

// Performs operations through the library on "/a/".
class OpRunner {
 public:
  // 0, or the library's error for the first call that failed.
  INT32 Run(const FsOp& op);
  // Closes every descriptor still open.
  void CloseAll();
  // The descriptors died with the library (a power cut and a new start).
  void Forget() { fds_.clear(); }

 private:
  std::map<UINT32, INT32> fds_;
};

// The tree mtools copies out of an image ("mcopy -s"), the journal file
// left out. `scratch` is a directory the copy may use.
bool MtoolsTree(const std::string& image, const std::string& scratch, FsTree* out);
// What differs between two trees ("" when equal), at most a few lines.
std::string TreeDiff(const FsTree& want, const FsTree& got);
// Judges the tree found after a power cut during `op`, run on `before`
// (whose result, had it finished, is `after`): the tree is the one before
// or the one after, and every file has its bytes from before or after
// (the file an interrupted write or truncate works on may mix old and new
// bytes in place, never show bytes of neither). "" when allowed.
std::string JudgeCut(const FsModel& before, const FsModel& after, const FsOp& op,
                     const FsTree& got);
// The same judgement on trees: `dataTargets` are the files whose bytes may
// mix old and new; `mayEmpty` allows them to be found empty.
std::string JudgeTrees(const FsTree& before, const FsTree& after,
                       const std::set<std::string>& dataTargets, bool mayEmpty, const FsTree& got);

}  // namespace kelda4test
