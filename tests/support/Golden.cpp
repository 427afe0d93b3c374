// Golden-image comparison (see Golden.h): decode the golden, compare pixel
// for pixel, and on a mismatch write the actual and diff pictures, or
// rewrite the golden when regeneration is asked for.
#include "Golden.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "panel/Panel.h"

namespace golden {

namespace {

// Unset, empty and exactly "0" mean no; any other value, "1" or even "no", asks for the rewrite.
bool UpdateAsked() {
  const char* v = std::getenv("HANDSET_UPDATE_GOLDEN");
  return v != nullptr && v[0] != 0 && std::string(v) != "0";
}

// Drops the folders and a final ".png": "/goldens/frame0.png" gives "frame0". A name of four
// characters or fewer is kept whole, so a file called just ".png" does not end up with an empty
// name.
std::string BaseName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
    name.resize(name.size() - 4);
  return name;
}

}  // namespace

std::string OutputDir() {
  const char* v = std::getenv("HANDSET_GOLDEN_OUT");
  std::string dir = v != nullptr && v[0] != 0 ? std::string(v) : std::string("golden-out");
  // The overloads taking an error code report a failure through `ec` instead of throwing, so a
  // folder that cannot be made does not abort the test here.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::absolute(dir, ec).string();
}

::testing::AssertionResult MatchRgb(const std::string& goldenPath, const std::vector<uint8_t>& rgb,
                                    int w, int h) {
  // The pixel loops index `rgb` without further checks and rely on this exact size: a 2x2 picture
  // must have 12 bytes. Widening to size_t before multiplying keeps the product out of int.
  if (w <= 0 || h <= 0 || rgb.size() != size_t(w) * size_t(h) * 3)
    return ::testing::AssertionFailure()
           << "picture of " << w << "x" << h << " has " << rgb.size() << " bytes";
  std::vector<uint8_t> want;
  int gw = 0, gh = 0;
  bool have = PanelReadPngFile(goldenPath, &want, &gw, &gh);
  std::ostringstream why;
  size_t differing = 0;
  int firstX = -1, firstY = -1;
  // The order matters: the pixel loop may index `want` with the picture's own offsets only after
  // the golden has decoded and both sizes agree.
  if (!have) {
    why << "golden " << goldenPath << " is missing or not a PNG";
  } else if (gw != w || gh != h) {
    why << "golden " << goldenPath << " is " << gw << "x" << gh << ", the picture " << w << "x"
        << h;
  } else {
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
      if (rgb[3 * i] != want[3 * i] || rgb[3 * i + 1] != want[3 * i + 1] ||
          rgb[3 * i + 2] != want[3 * i + 2]) {
        // The old count is 0 only at the first difference, so its position is kept. With w = 240,
        // i = 250 gives (10, 1).
        if (differing++ == 0) {
          firstX = int(i % size_t(w));
          firstY = int(i / size_t(w));
        }
      }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    why << differing << " pixels differ from " << goldenPath << ", first at (" << firstX << ", "
        << firstY << ")";
  }

  // Equal pictures have returned by now, so regeneration rewrites only a golden that is missing,
  // unreadable, of another size or different.
  if (UpdateAsked()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path(), ec);
    if (!PanelWritePngFile(goldenPath, rgb.data(), w, h))
      return ::testing::AssertionFailure() << why.str() << "; cannot write the golden";
    std::fprintf(stderr, "golden: wrote %s (%s)\n", goldenPath.c_str(), why.str().c_str());
    return ::testing::AssertionSuccess();
  }

  const std::string out = OutputDir() + "/" + BaseName(goldenPath);
  const std::string actualPath = out + ".actual.png";
  PanelWritePngFile(actualPath, rgb.data(), w, h);
  why << "; actual picture: " << actualPath;
  // A diff needs a decoded golden of the same size; otherwise only the actual picture is written.
  if (have && gw == w && gh == h) {
    std::vector<uint8_t> diff(rgb.size());
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
      bool same = rgb[3 * i] == want[3 * i] && rgb[3 * i + 1] == want[3 * i + 1] &&
                  rgb[3 * i + 2] == want[3 * i + 2];
      // A matching pixel keeps a quarter of each golden channel (200 becomes 50); a differing one
      // becomes (255, 0, 0).
      for (int c = 0; c < 3; ++c)
        diff[3 * i + size_t(c)] = same ? uint8_t(want[3 * i + size_t(c)] / 4) : (c == 0 ? 255 : 0);
    }
    const std::string diffPath = out + ".diff.png";
    PanelWritePngFile(diffPath, diff.data(), w, h);
    why << ", diff picture: " << diffPath;
  }
  why << " (HANDSET_UPDATE_GOLDEN=1 rewrites the golden)";
  return ::testing::AssertionFailure() << why.str();
}

::testing::AssertionResult MatchRgb565(const std::string& goldenPath, const uint16_t* pixels, int w,
                                       int h, int stride) {
  if (pixels == nullptr) return ::testing::AssertionFailure() << "no pixels";
  return MatchRgb(goldenPath, PanelRgb565ToRgb888(pixels, w, h, stride == 0 ? w : stride), w, h);
}

::testing::AssertionResult MatchPng(const std::string& goldenPath, const std::string& actualPath) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  // The size comes from the actual file itself, so a picture of the wrong size is reported by
  // MatchRgb as a mismatch with the golden.
  if (!PanelReadPngFile(actualPath, &rgb, &w, &h))
    return ::testing::AssertionFailure() << actualPath << " is missing or not a PNG";
  return MatchRgb(goldenPath, rgb, w, h);
}

}  // namespace golden
