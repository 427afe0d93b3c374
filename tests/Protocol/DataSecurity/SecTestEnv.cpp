/*
 * Reads a fixture file whole, as binary; one that cannot be opened fails the test and yields no
 * bytes.
 */
#include "SecTestEnv.h"

#include <fstream>
#include <iterator>

std::vector<UINT8> SecTest::Fixture(const std::string& name) {
  std::ifstream in(std::string(DATASECURITY_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::vector<UINT8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
