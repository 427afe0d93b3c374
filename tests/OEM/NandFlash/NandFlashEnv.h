// Shared set-up of the raw NAND tests: the board's 2048-block chip bound as
// the board chip, formatted with the board's default partition table, the
// block management layer's volume 0 opened by Flash_Init, and captured
// reports and debug lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NandFlash.h"
#include "SysBase.h"
#include "nand/NandChip.h"

namespace nftest {

std::vector<UINT8> Pattern(size_t n, UINT32 seed);
bool FlashLineSeen(const std::string& needle);

class RawNand : public ::testing::Test {
 protected:
  void SetUp() override;
  std::unique_ptr<hostnand::NandChip> chip_;
};

}  // namespace nftest
