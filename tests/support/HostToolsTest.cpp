// Tests of the host helpers' direct start of an outside program: the
// arguments reach it exactly as given (no shell reads them), the variables
// given are set over the environment, both output streams are captured, the
// exit status comes back, and a program that is not there is a failure
// that names it.
//
// Relies on: the host helpers, /bin/sh and printenv as the started programs.
#include <gtest/gtest.h>

#include <string>

#include "HostTools.h"

namespace {

using hosttools::RunArgs;

TEST(HostToolsRunArgs, ArgumentsReachTheProgramUnchanged) {
  auto r = RunArgs({"/bin/sh", "-c", "printf '[%s]' \"$@\"", "sh", "a b", "'q'", "$HOME", "*", ""});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_EQ("[a b]['q'][$HOME][*][]", r.out);
}

TEST(HostToolsRunArgs, GivenVariablesAreSetOverTheEnvironment) {
  ::setenv("HOSTTOOLS_TEST_KEEP", "kept", 1);
  ::setenv("HOSTTOOLS_TEST_SET", "old", 1);
  auto r = RunArgs({"printenv", "HOSTTOOLS_TEST_KEEP", "HOSTTOOLS_TEST_SET", "HOSTTOOLS_TEST_NEW"},
                   {"HOSTTOOLS_TEST_SET=new", "HOSTTOOLS_TEST_NEW=x=y"});
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_EQ("kept\nnew\nx=y\n", r.out);
}

TEST(HostToolsRunArgs, StatusAndBothStreamsComeBack) {
  auto r = RunArgs({"/bin/sh", "-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(3, r.status);
  EXPECT_EQ("out\nerr\n", r.out);
}

TEST(HostToolsRunArgs, AMissingProgramFailsAndIsNamed) {
  for (const char* prog : {"hosttools-no-such-judge", "/nonexistent/hosttools-judge"}) {
    auto r = RunArgs({prog, "-n", "x"});
    EXPECT_EQ(-1, r.status) << prog;
    EXPECT_NE(std::string::npos, r.out.find(prog)) << r.out;
  }
}

}  // namespace
