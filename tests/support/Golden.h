// Golden-image comparison of the tests: a picture is compared pixel for
// pixel with a PNG kept beside the test (8-bit RGB after decoding).
//
// On a mismatch the actual picture and a diff picture are written into the
// test output folder and named in the failure message:
//   <out>/<golden name>.actual.png   what the test drew
//   <out>/<golden name>.diff.png     the golden dimmed to a quarter, with every
//                                    differing pixel in full red
// <out> is $HANDSET_GOLDEN_OUT when set, else "golden-out" under the working
// directory (the test binary's build folder under CTest).
//
// Regenerating: with HANDSET_UPDATE_GOLDEN=1 in the environment a missing or
// different golden is (re)written from the actual picture and the check
// passes with a note on stderr. Look at every golden so written before it
// is committed.
//
// Usage:
//   EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/frame0.png", pixels, 240, 320));
//   EXPECT_TRUE(golden::MatchPng(GOLDEN_DIR "/frame0.png", "/tmp/actual.png"));
//
// Relies on GoogleTest and the panel's PNG coding (libpng).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace golden {

// Compares 8-bit RGB rows (3 * w bytes each) with the golden PNG.
::testing::AssertionResult MatchRgb(const std::string& goldenPath, const std::vector<uint8_t>& rgb,
                                    int w, int h);
// Compares RGB565 pixels (rows `stride` pixels apart; 0 means w).
::testing::AssertionResult MatchRgb565(const std::string& goldenPath, const uint16_t* pixels, int w,
                                       int h, int stride = 0);
// Compares a PNG file the test wrote with the golden PNG.
::testing::AssertionResult MatchPng(const std::string& goldenPath, const std::string& actualPath);

// The folder the actual and diff pictures go to (created on first use).
std::string OutputDir();

}  // namespace golden
