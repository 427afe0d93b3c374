// Shared set-up of the resource manager tests: the board's NAND formatted
// with every partition writable, the read-only images of "/System" and
// "/SystemQVX" laid at their flash addresses packed as the factory download
// lays them (the build's images from data/, or images a test builds from
// its own tree), the MMU booted so the image windows page in, and a run in
// which the file manager serves a RAM volume on "/" and the two image
// volumes, the bitmap folders point at the black theme, and the resource
// manager is created. Plus the compiled resource files of the build and
// functions that write files onto the RAM volume.
//
// Relies on the harness, the board's NAND set-up, imgpack's image builder
// and packer, the file manager with the image file system, and the
// resource manager.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LfsImage.h"
#include "RsrcMgr.h"
#include "nand/NandChip.h"

namespace rsrctest {

using Bytes = std::vector<UINT8>;

constexpr const char* kBitmapFolder = "/System/Rsrc/Bmp/Black/";

// A compiled file of the build's images, by its path in the image tree
// ("System/Rsrc/Menu/System.mnu"); a test failure when it is missing.
Bytes BuildFile(const std::string& relPath);
// The raw image of a volume ("System" or "SystemQVX") as the build made it.
Bytes BuildImage(const std::string& volume);

class RsrcBoard : public ::testing::Test {
 protected:
  void SetUp() override;
  // Lays raw images (packed with the codec of each volume). Call before Run
  // to replace the build's images.
  void LayImages(const Bytes& systemImage, const Bytes& qvxImage);
  // Runs body in a kernel task with everything up (see above); the heap
  // baseline is taken before body, so body frees what it loads.
  void Run(const std::function<void()>& body);
  std::unique_ptr<hostnand::NandChip> chip_;
  bool laid_ = false;
  // Set before Run: the event manager is created and the body runs with a
  // started event handler "RsrcTest" current (tables kept per handler).
  bool withHandler_ = false;
};

// Writes a file onto the RAM volume, replacing one of the same name.
void WriteRamFile(const std::string& path, const Bytes& data);

}  // namespace rsrctest
