// Write-through of the NAND image: with it on, the file follows the chip
// operation by operation. After each program and erase (whole, partial,
// refused, failed, torn) and each direct change, the file is byte for byte
// what a full save of the same chip writes, and a save afterwards has
// nothing left to write; a process that ends right after an operation, by
// SIGKILL or by the power cut's own exit, leaves that operation in the
// file; a file changed by another program still stops the process at the
// next read of an unread page; turning it on brings the file in step,
// attaching turns it off.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PowerCut.h"
#include "nand/NandChip.h"

using namespace hostnand;

namespace writethrough {

// The whole file in one read; "" when it cannot be read.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  std::string bytes(f ? static_cast<size_t>(f.tellg()) : 0, '\0');
  f.seekg(0);
  f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return f ? bytes : std::string();
}

int64_t MtimeNs(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The board's large-page part cut to 32 blocks: whole images are quick to
// write and compare.
NandGeometry SmallChip() {
  NandGeometry g;
  EXPECT_TRUE(GeometryForDeviceCode(0xF1, &g));
  g.blocks = 32;
  return g;
}

constexpr uint32_t kPpb = 64;
constexpr uint32_t kRow = 2112;

std::vector<uint8_t> Pattern(uint32_t page, uint32_t bytes = kRow) {
  std::vector<uint8_t> d(bytes);
  for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(page * 31 + i * 7 + 5);
  return d;
}

// An image with blocks 2 to 5 programmed (every other page), written by a
// chip that never had a file; `copy` gets the same bytes.
std::string MakeImage(const std::string& dir, const std::string& copy) {
  NandChip c(SmallChip(), 9);
  for (uint32_t b = 2; b <= 5; ++b)
    for (uint32_t i = 0; i < kPpb; i += 2)
      EXPECT_TRUE(c.Program(b * kPpb + i, 0, Pattern(b * kPpb + i).data(), kRow));
  const std::string path = dir + "/nand.img";
  EXPECT_TRUE(c.SaveAs(path));
  EXPECT_TRUE(c.SaveAs(copy));
  return path;
}

// One operation, done alike on the chip that writes through and on its
// reference twin.
struct Op {
  const char* name;
  std::function<void(NandChip&)> run;
};

const Op kOps[] = {
    {"a whole page programmed",
     [](NandChip& c) { c.Program(8 * kPpb, 0, Pattern(1).data(), kRow); }},
    {"a partial program of the spare area",
     [](NandChip& c) {
       const std::vector<uint8_t> spare(64, 0x3C);
       c.Program(2 * kPpb + 1, 2048, spare.data(), 64);
     }},
    {"a page of a loaded block changed",
     [](NandChip& c) {
       uint8_t zero = 0;
       c.Program(3 * kPpb + 2, 100, &zero, 1);
     }},
    {"programs beyond the partial-program limit, refused",
     [](NandChip& c) {
       uint8_t b = 0xF0;
       for (int i = 0; i < 6; ++i) c.Program(9 * kPpb, uint32_t(i), &b, 1);
     }},
    {"a failed program",
     [](NandChip& c) {
       c.FailNextProgram(10 * kPpb + 3);
       c.Program(10 * kPpb + 3, 0, Pattern(2).data(), kRow);
     }},
    {"a loaded block erased", [](NandChip& c) { c.Erase(4); }},
    {"a failed erase",
     [](NandChip& c) {
       c.FailNextErase(5);
       c.Erase(5);
     }},
    {"a factory bad mark", [](NandChip& c) { c.MarkFactoryBad(12); }},
    {"a page poked", [](NandChip& c) { c.Poke(13 * kPpb, 7, Pattern(3, 9).data(), 9); }},
    {"a block worn out, its program failing",
     [](NandChip& c) {
       c.WearOut(14);
       c.Program(14 * kPpb, 0, Pattern(4).data(), kRow);
     }},
    {"a torn program (the power cut leaves the chip off)",
     [](NandChip& c) {
       c.ArmPowerCut(1, PowerCutAction::ChipOff);
       c.Program(15 * kPpb, 0, Pattern(5).data(), kRow);
     }},
};

// After each operation the file is what a full save of the same chip
// writes, and a save then writes nothing (the file's time stays).
TEST(NandImageWriteThrough, EveryOperationReachesTheFileAsItIsDone) {
  const std::string dir = powercut::MakeTempDir("writethrough");
  const std::string copy = dir + "/copy.img";
  const std::string path = MakeImage(dir, copy);
  auto chip = NandChip::Load(path, 4);
  ASSERT_TRUE(chip);
  std::string why;
  ASSERT_TRUE(chip->SetWriteThrough(true, &why)) << why;
  EXPECT_TRUE(chip->WriteThrough());
  auto twin = NandChip::Load(copy, 4);
  ASSERT_TRUE(twin);
  twin->AttachFile("");
  const std::string full = dir + "/full.img";
  for (const Op& op : kOps) {
    SCOPED_TRACE(op.name);
    op.run(*chip);
    op.run(*twin);
    ASSERT_TRUE(twin->SaveAs(full));
    EXPECT_TRUE(ReadFile(path) == ReadFile(full));
    const int64_t before = MtimeNs(path);
    usleep(2000);  // a write now would give the file a later time
    ASSERT_TRUE(chip->Save());
    EXPECT_EQ(MtimeNs(path), before) << "the save still had something to write";
  }
  EXPECT_TRUE(chip->PowerCutHappened());
}

// A process that ends right after its operations, killed or by the power
// cut's own exit in the middle of a program, leaves them in the file: what
// a chip that did the same and was saved whole holds.
TEST(NandImageWriteThrough, AProcessThatEndsAnywhereLeavesItsOperationsInTheFile) {
  struct End {
    const char* name;
    bool torn;  // the power cut ends the process, else SIGKILL after the operations
  };
  for (const End& end : {End{"killed", false}, End{"power cut", true}}) {
    SCOPED_TRACE(end.name);
    const std::string dir = powercut::MakeTempDir("writethrough-end");
    const std::string copy = dir + "/copy.img";
    const std::string path = MakeImage(dir, copy);
    auto ops = [&](NandChip& c, PowerCutAction action) {
      c.Program(8 * kPpb, 0, Pattern(1).data(), kRow);
      c.Erase(3);
      c.Program(3 * kPpb + 5, 0, Pattern(2).data(), kRow);
      if (end.torn) {
        c.ArmPowerCut(1, action);
        c.Program(9 * kPpb, 0, Pattern(3).data(), kRow);
      }
    };
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto c = NandChip::Load(path, 6);
      if (!c || !c->SetWriteThrough(true)) _exit(1);
      ops(*c, PowerCutAction::ExitProcess);
      raise(SIGKILL);
      _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (end.torn) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), kPowerCutExitCode);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }
    auto twin = NandChip::Load(copy, 6);
    ASSERT_TRUE(twin);
    twin->AttachFile("");
    ops(*twin, PowerCutAction::ChipOff);
    const std::string full = dir + "/full.img";
    ASSERT_TRUE(twin->SaveAs(full));
    EXPECT_TRUE(ReadFile(path) == ReadFile(full));
    std::string why;
    auto back = NandChip::Load(path, 1, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_FALSE(back->BlockErased(3));
    EXPECT_EQ(back->Counters(3).erases, 1u);
  }
}

// Turning write-through on brings the file in step with changes made
// before; attaching the file again turns it off, and later changes wait
// for a save. Without a file there is nothing to write through to.
TEST(NandImageWriteThrough, TurningItOnBringsTheFileInStepAndAttachingTurnsItOff) {
  const std::string dir = powercut::MakeTempDir("writethrough-on");
  const std::string path = dir + "/nand.img";
  NandChip c(SmallChip(), 2);
  std::string why;
  EXPECT_FALSE(c.SetWriteThrough(true, &why));
  EXPECT_EQ(why, "the chip has no image file");
  ASSERT_TRUE(c.Program(6 * kPpb, 0, Pattern(6).data(), kRow));
  c.AttachFile(path);
  ASSERT_TRUE(c.SetWriteThrough(true, &why)) << why;
  ASSERT_TRUE(c.Program(7 * kPpb, 0, Pattern(7).data(), kRow));
  const std::string full = dir + "/full.img";
  ASSERT_TRUE(c.SaveAs(full));
  EXPECT_TRUE(ReadFile(path) == ReadFile(full));
  c.AttachFile(path);
  EXPECT_FALSE(c.WriteThrough());
  const std::string before = ReadFile(path);
  ASSERT_TRUE(c.Program(8 * kPpb, 0, Pattern(8).data(), kRow));
  EXPECT_TRUE(ReadFile(path) == before);
  ASSERT_TRUE(c.Save());
  ASSERT_TRUE(c.SaveAs(full));
  EXPECT_TRUE(ReadFile(path) == ReadFile(full));
}

// Another program's change to the file under a chip that writes through to
// it, found at the chip's next read of a page still unread in the file (it
// has not written since it last looked): the process stops with the reason.
TEST(NandImageWriteThroughDeathTest, AFileChangedByAnotherProgramStopsTheNextRead) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = powercut::MakeTempDir("writethrough-changed");
  const std::string path = MakeImage(dir, dir + "/copy.img");
  EXPECT_DEATH(
      {
        auto c = NandChip::Load(path, 5);
        if (!c->SetWriteThrough(true)) std::abort();
        c->Program(8 * kPpb, 0, Pattern(1).data(), kRow);
        std::vector<uint8_t> out(kRow);
        c->Peek(2 * kPpb, 0, out.data(), kRow);  // the chip takes its own writes
        usleep(20000);                           // a later modification time
        FILE* f = std::fopen(path.c_str(), "r+b");
        std::fputc(0x55, f);
        std::fclose(f);
        c->Peek(5 * kPpb, 0, out.data(), kRow);
      },
      "NAND image .*nand.img: was changed by another program while pages of it were still "
      "unread");
}

}  // namespace writethrough
