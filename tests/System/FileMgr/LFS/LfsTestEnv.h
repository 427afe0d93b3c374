// Shared set-up of the image file system tests: images built from a tree of
// folders and files with imgpack's builder, the board's NAND chip formatted
// with every partition writable so images can be written at their flash
// addresses (raw, or compressed with the data or resource codec), and a
// platform run under the kernel.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DaderPack.h"
#include "LfsFileSys.h"
#include "LfsImage.h"
#include "nand/NandChip.h"

namespace lfstest {

using daderpack::Bytes;

// The tree builder is imgpack's (tools/imgpack/LfsImage.h).
using lfsimage::BuildImage;
using lfsimage::Built;
using lfsimage::Dir;
using lfsimage::File;
using lfsimage::Node;

// The test tree used by most cases.
Node SampleTree();
// Data of a file of the sample tree by its path below the root.
Bytes SampleData(const std::string& path);

using lfsimage::PutLe32;

// Writes data at flash byte address addr (a multiple of 512).
void WriteFlash(UINT32 addr, const Bytes& data);
// Lays an image for volume v: raw at 0x6500000 for volume 0, compressed
// with the resource codec at 0x5900000 for volume 1 and with the data codec
// at 0x2F00000 for volume 2.
void LayImage(LfsVolume v, const Bytes& image);

FmPartitionType PartitionOf(LfsVolume v);
const char* RootNameOf(LfsVolume v);

class LfsBoard : public ::testing::Test {
 protected:
  void SetUp() override;
  // Runs body in a kernel task after the platform's test set-up; the run
  // must end normally with the body returned (see Harness.h).
  void Run(const std::function<void()>& body);
  std::unique_ptr<hostnand::NandChip> chip_;
};

}  // namespace lfstest
