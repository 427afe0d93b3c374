// Replaying operation lists with power cuts; see Kelda4OpReplay.h.
#include "Kelda4OpReplay.h"

#include <cstdio>
#include <cstring>

#include "ChildProcess.h"
#include "Kelda4JournalTestSupport.h"

namespace kelda4test {

// The model is emptied only once the image exists, so it matches the fresh tree that the mount
// then presents. When image making fails, the old model stays but `img` already names the new
// path.
bool Kelda4Ops::MakeVolume(const FatVolume& v) {
  img = tmp.Path(std::string(v.name) + ".img");
  if (!MakeFatImage(img, v.sectors, v.mkfs)) return false;
  model = FsModel();
  return MountImage(img, 0);
}

bool Kelda4Ops::Sync() { return kelda4_sync(W("/dev/nf0").data()) == 0; }

// An unpredictable operation is refused before the library is called. The sync runs even when the
// result is wrong, but a wrong result is reported first. The model moves only after both checks
// pass, so on failure it still holds the state before the operation.
std::string Kelda4Ops::Step(const FsOp& op) {
  const INT32 want = model.Expect(op);
  if (want == kUnpredicted) return "the model cannot predict: " + FormatOp(op);
  const INT32 got = runner.Run(op);
  const bool synced = Sync();
  if (got != want)
    return FormatOp(op) + ": result " + std::to_string(got) + ", expected " + std::to_string(want);
  if (!synced) return FormatOp(op) + ": sync failed with " + std::to_string(kelda4_get_errno());
  if (want == 0) model.Apply(op);
  return std::string();
}

std::string Kelda4Ops::RunList(const OpList& ops, size_t count) {
  for (size_t i = 0; i < count && i < ops.size(); i++) {
    std::string why = Step(ops[i]);
    if (!why.empty()) return "line " + std::to_string(i + 1) + ": " + why;
  }
  return std::string();
}

UINT32 Kelda4Ops::CountWrites(const FsOp& op, std::string* why) {
  const INT32 want = model.Expect(op);
  const std::vector<UINT8> base = ReadFile(img);
  const std::string countFile = tmp.Path("writes");
  // Without this, a count left by an earlier call could be read back if the child ended before
  // writing its own.
  std::remove(countFile.c_str());
  int rc = harness::RunInChild([&] {
    const uint64_t w0 = dev->WriteCount();
    INT32 r = runner.Run(op);
    // The sync must come before the second reading, because CutOnce also syncs after the operation
    // and the cut numbers have to cover those writes.
    bool synced = Sync();
    uint64_t n = dev->WriteCount() - w0;
    WriteFile(countFile, std::vector<UINT8>(reinterpret_cast<UINT8*>(&n),
                                            reinterpret_cast<UINT8*>(&n) + sizeof n));
    return r == want && synced ? 0 : 11;
  });
  // Restored ahead of the checks, so a failed run leaves the image unchanged too.
  WriteFile(img, base);
  std::vector<UINT8> cnt = ReadFile(countFile);
  if (rc != 0 || cnt.size() != sizeof(uint64_t)) {
    *why = FormatOp(op) + ": the uncut run did not give the expected result";
    return 0;
  }
  uint64_t n = 0;
  std::memcpy(&n, cnt.data(), sizeof n);
  return static_cast<UINT32>(n);
}

std::string Kelda4Ops::SweepCuts(const FsOp& op, UINT32 firstK, UINT32 lastK) {
  FsModel after = model;
  // Apply accepts only operations expected to return 0; this also turns away kUnpredicted.
  if (after.Expect(op) != 0) return "the operation to cut does not succeed: " + FormatOp(op);
  after.Apply(op);
  std::string why;
  const UINT32 total = CountWrites(op, &why);
  if (total == 0) return why.empty() ? FormatOp(op) + ": no device write" : why;
  const std::vector<UINT8> base = ReadFile(img);
  // With 7 writes, 0 and 0 sweep 1 to 7, and a `lastK` of 9 becomes 7. A `firstK` of 8 runs no cut
  // and returns "".
  if (firstK == 0) firstK = 1;
  if (lastK == 0 || lastK > total) lastK = total;
  for (UINT32 k = firstK; k <= lastK; k++) {
    std::string why = CutOnce(op, after, k, total);
    // The next cut starts from the same image (the parent's library state
    // matches it: everything was synced before the operation).
    WriteFile(img, base);
    if (!why.empty()) return why;
    cuts++;
  }
  return std::string();
}

std::string Kelda4Ops::CutOnce(const FsOp& op, const FsModel& after, UINT32 k, UINT32 total) {
  const std::string at =
      FormatOp(op) + ": cut after write " + std::to_string(k) + " of " + std::to_string(total);
  int rc = harness::RunInChild([&] {
    // Armed before the operation so that write 1 already counts. Results are ignored, since calls
    // may fail once the power is gone.
    dev->CutPowerAfterWrites(k);
    runner.Run(op);
    Sync();
    return 0;
  });
  if (rc != 0) return at + ": the cut run crashed";
  // The next boot replays the journal at mount and unmounts cleanly.
  rc = harness::RunInChild([&] {
    if (!Reboot()) return 10;
    return kelda4_umount(W("/a/").data()) == 0 ? 0 : 11;
  });
  if (rc != 0) return at + ": the next mount failed (" + std::to_string(rc) + ")";
  CmdResult f = Fsck(img);
  if (f.status != 0) return at + ": fsck.fat -n finds\n" + f.out;
  FsTree got;
  if (!MtoolsTree(img, tmp.Dir(), &got)) return at + ": mtools cannot read the image";
  // `model` is still the state before the operation, because SweepCuts applied it to a copy.
  std::string verdict = JudgeCut(model, after, op, got);
  return verdict.empty() ? verdict : at + ": " + verdict;
}

std::string Kelda4Ops::JudgeImage(const FsTree* want) {
  CmdResult f = Fsck(img);
  if (f.status != 0) return "fsck.fat -n finds\n" + f.out;
  if (want == nullptr) return std::string();
  FsTree got;
  if (!MtoolsTree(img, tmp.Dir(), &got)) return "mtools cannot read the image";
  std::string d = TreeDiff(*want, got);
  return d.empty() ? d : "mtools shows another tree than the model's:\n" + d;
}

std::string Kelda4Ops::UnmountAndJudge() {
  runner.CloseAll();
  model.fds.clear();
  if (kelda4_umount(W("/a/").data()) != 0)
    return "unmount failed with " + std::to_string(kelda4_get_errno());
  // Unregistering comes before the reset, so the library lets go of the device before the object
  // is destroyed.
  kelda4_pdev_unreg(W("/dev/nf").data(), 1, 1);
  dev.reset();
  return JudgeImage(&model.nodes);
}

bool Kelda4Ops::Reboot() {
  // Cutting after 0 writes keeps kelda4_terminate from changing the image on its way out. A device
  // that already lost power is left as it is.
  if (dev && !dev->PowerLost()) dev->CutPowerAfterWrites(0);
  kelda4_terminate();
  dev.reset();
  runner.Forget();
  if (kelda4_init() != 0) return false;
  return MountImage(img, 0);
}

FsTree Kelda4Ops::LibraryTree() {
  FsTree t;
  std::vector<std::string> todo{""};
  while (!todo.empty()) {
    const std::string dir = todo.back();
    todo.pop_back();
    t_DIR* d = kelda4_opendir(W("/a/" + dir).data());
    EXPECT_NE(nullptr, d) << "opendir " << dir << " error " << kelda4_get_errno();
    if (d == nullptr) continue;
    t_stat st;
    while (t_dirent* e = kelda4_readdir_stat(d, &st)) {
      std::string name = Narrow(e->d_name);
      if (name == "." || name == ".." || (dir.empty() && name == "kelda4_150.ess")) continue;
      std::string path = dir.empty() ? name : dir + "/" + name;
      FsNode n;
      n.dir = st.st_mode & 0x10;
      if (n.dir) {
        todo.push_back(path);
      } else {
        INT32 fd = kelda4_open(W("/a/" + path).data(), O_RDONLY);
        EXPECT_GE(fd, 0) << path << " error " << kelda4_get_errno();
        std::vector<UINT8> buf(4093);
        // The last read is usually short: 5000 bytes can arrive as 4093 and then 907. A failed
        // open skips the loop and leaves an empty file in the tree.
        for (INT32 r; fd >= 0 && (r = kelda4_read(fd, buf.data(), 4093)) > 0;)
          n.data.insert(n.data.end(), buf.begin(), buf.begin() + r);
        if (fd >= 0) kelda4_close(fd);
      }
      t[path] = std::move(n);
    }
    // A null entry means either the end or an error, and only the error code tells them apart, so
    // it is checked before kelda4_closedir can change it.
    EXPECT_EQ(KELDA4_ENOENT, kelda4_get_errno()) << "listing " << dir << " ended early";
    kelda4_closedir(d);
  }
  return t;
}

}  // namespace kelda4test
