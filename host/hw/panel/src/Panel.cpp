// The board's LCD panel: frame, power state, backlight and the update log
// (see panel/Panel.h). Plain statics that touch nothing at construction; one
// mutex guards them because a host thread may read the frame while kernel
// tasks draw. The frame is host memory mapped at start-up, not a global.
#include "panel/Panel.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "kernel/Kernel.h"
#include "kernel/KnMemory.h"

namespace {

std::mutex gPanelLock;
uint16_t (&gFrame)[PANEL_PIXELS] = *static_cast<uint16_t (*)[PANEL_PIXELS]>(
    KnMapZeroedTable(sizeof(uint16_t[PANEL_PIXELS]), alignof(uint16_t), "panel frame"));
PanelState gState = PANEL_ON;
int gBacklight = 0;
PanelDriverState gDriver;
int gRotation = 0;  // degrees the pictures are turned clockwise on the glass
std::deque<PanelUpdate> gLog;
uint64_t gUpdateCount = 0;

constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001B3ull;

// The size of the pictures the controller takes at a rotation.
int LogicalWidth(int rotation) { return rotation % 180 == 0 ? PANEL_WIDTH : PANEL_HEIGHT; }
int LogicalHeight(int rotation) { return rotation % 180 == 0 ? PANEL_HEIGHT : PANEL_WIDTH; }

// Clips (x, y, w, h) to a picture of w x h; false when nothing is left.
bool ClipTo(int width, int height, int* x, int* y, int* w, int* h, int* pSkipX, int* pSkipY) {
  *pSkipX = *x < 0 ? -*x : 0;
  *pSkipY = *y < 0 ? -*y : 0;
  long x0 = std::max(*x, 0), y0 = std::max(*y, 0);
  long x1 = std::min<long>(long(*x) + *w, width);
  long y1 = std::min<long>(long(*y) + *h, height);
  if (x1 <= x0 || y1 <= y0) return false;
  *x = int(x0);
  *y = int(y0);
  *w = int(x1 - x0);
  *h = int(y1 - y0);
  return true;
}

// Where the point (x, y) of a w x h picture lands in the picture turned
// `rotation` degrees clockwise.
void TurnPoint(int rotation, int w, int h, int x, int y, int* ox, int* oy) {
  switch (rotation) {
    case 90:
      *ox = h - 1 - y;
      *oy = x;
      break;
    case 180:
      *ox = w - 1 - x;
      *oy = h - 1 - y;
      break;
    case 270:
      *ox = y;
      *oy = w - 1 - x;
      break;
    default:
      *ox = x;
      *oy = y;
      break;
  }
}

// Where the pixel (x, y) of a picture lands on the glass at a rotation.
size_t GlassIndex(int rotation, int x, int y) {
  int gx = 0, gy = 0;
  TurnPoint(rotation, LogicalWidth(rotation), LogicalHeight(rotation), x, y, &gx, &gy);
  return size_t(gy) * PANEL_WIDTH + size_t(gx);
}

// The glass rectangle a picture's rectangle covers at a rotation: the one
// between its turned corners.
void GlassRect(int rotation, int* x, int* y, int* w, int* h) {
  const int pw = LogicalWidth(rotation), ph = LogicalHeight(rotation);
  int ax = 0, ay = 0, bx = 0, by = 0;
  TurnPoint(rotation, pw, ph, *x, *y, &ax, &ay);
  TurnPoint(rotation, pw, ph, *x + *w - 1, *y + *h - 1, &bx, &by);
  *x = std::min(ax, bx);
  *y = std::min(ay, by);
  *w = std::abs(bx - ax) + 1;
  *h = std::abs(by - ay) + 1;
}

void LogLocked(int x, int y, int w, int h) {
  uint32_t tick = KnGetTicks();
  gLog.push_back(
      {tick, x, y, w, h, PanelHashPixels(gFrame, PANEL_WIDTH, PANEL_HEIGHT, PANEL_WIDTH)});
  if (gLog.size() > PANEL_LOG_MAX) gLog.pop_front();
  ++gUpdateCount;
}

}  // namespace

namespace {

// The frame hash over a stream of pixels (rows one after another): every
// whole block of 32 pixels goes into eight independent FNV-1a lanes of one
// 64-bit word (four pixels) each, so a frame costs a few microseconds
// instead of one serial multiply per byte on every panel write; the lanes
// are mixed and folded into one FNV-1a state, and the pixels after the last
// whole block are hashed byte by byte into it. A stream shorter than one
// block is therefore plain FNV-1a over its bytes.
class FrameHash {
 public:
  FrameHash() {
    for (int i = 0; i < kLanes; ++i) lane_[i] = kFnvOffset + uint64_t(i);
  }
  void Feed(const uint16_t* p, size_t n) {
    if (carried_ > 0) {
      const size_t take = std::min(n, kBlock - carried_);
      std::copy(p, p + take, carry_ + carried_);
      carried_ += take;
      p += take;
      n -= take;
      if (carried_ < kBlock) return;
      Block(carry_);
      carried_ = 0;
    }
    for (; n >= kBlock; n -= kBlock, p += kBlock) Block(p);
    std::copy(p, p + n, carry_);
    carried_ = n;
  }
  uint64_t Finish() const {
    uint64_t hash = kFnvOffset;
    if (blocks_) {
      for (uint64_t v : lane_) {
        // A lane's high bits never reach its low ones: mix before folding.
        v ^= v >> 33;
        v *= 0xFF51AFD7ED558CCDull;
        v ^= v >> 33;
        hash = (hash ^ v) * kFnvPrime;
      }
    }
    for (size_t i = 0; i < carried_; ++i) {
      hash = (hash ^ (carry_[i] & 0xFF)) * kFnvPrime;
      hash = (hash ^ (carry_[i] >> 8)) * kFnvPrime;
    }
    return hash;
  }

 private:
  static constexpr int kLanes = 8;
  static constexpr size_t kBlock = kLanes * 4;  // pixels
  void Block(const uint16_t* p) {
    for (int i = 0; i < kLanes; ++i) {
      const uint16_t* q = p + 4 * i;
      const uint64_t word =
          uint64_t(q[0]) | uint64_t(q[1]) << 16 | uint64_t(q[2]) << 32 | uint64_t(q[3]) << 48;
      lane_[i] = (lane_[i] ^ word) * kFnvPrime;
    }
    blocks_ = true;
  }
  uint64_t lane_[kLanes];
  uint16_t carry_[kBlock];
  size_t carried_ = 0;
  bool blocks_ = false;
};

}  // namespace

uint64_t PanelHashPixels(const uint16_t* pixels, int w, int h, int stride) {
  FrameHash hash;
  if (w > 0 && h > 0 && stride == w) {
    hash.Feed(pixels, size_t(w) * size_t(h));
  } else {
    for (int row = 0; row < h && w > 0; ++row)
      hash.Feed(pixels + size_t(row) * size_t(stride), size_t(w));
  }
  return hash.Finish();
}

bool PanelWriteRect(const uint16_t* src, int srcStride, int x, int y, int w, int h) {
  if (src == nullptr || w <= 0 || h <= 0 || srcStride < w) return false;
  std::lock_guard<std::mutex> g(gPanelLock);
  int skipX = 0, skipY = 0;
  if (!ClipTo(LogicalWidth(gRotation), LogicalHeight(gRotation), &x, &y, &w, &h, &skipX, &skipY))
    return false;
  for (int row = 0; row < h; ++row) {
    const uint16_t* s = src + size_t(row + skipY) * size_t(srcStride) + size_t(skipX);
    if (gRotation == 0) {
      std::copy(s, s + w, gFrame + size_t(y + row) * PANEL_WIDTH + size_t(x));
      continue;
    }
    for (int col = 0; col < w; ++col) gFrame[GlassIndex(gRotation, x + col, y + row)] = s[col];
  }
  GlassRect(gRotation, &x, &y, &w, &h);
  LogLocked(x, y, w, h);
  return true;
}

bool PanelFillRect(int x, int y, int w, int h, uint16_t colour) {
  if (w <= 0 || h <= 0) return false;
  std::lock_guard<std::mutex> g(gPanelLock);
  int skipX = 0, skipY = 0;
  if (!ClipTo(LogicalWidth(gRotation), LogicalHeight(gRotation), &x, &y, &w, &h, &skipX, &skipY))
    return false;
  GlassRect(gRotation, &x, &y, &w, &h);
  for (int row = 0; row < h; ++row) {
    uint16_t* d = gFrame + size_t(y + row) * PANEL_WIDTH + size_t(x);
    std::fill(d, d + w, colour);
  }
  LogLocked(x, y, w, h);
  return true;
}

bool PanelSetRotation(int degrees) {
  if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return false;
  std::lock_guard<std::mutex> g(gPanelLock);
  gRotation = degrees;
  return true;
}

int PanelGetRotation() {
  std::lock_guard<std::mutex> g(gPanelLock);
  return gRotation;
}

void PanelPictureAt(int gx, int gy, int* px, int* py) {
  const int rotation = PanelGetRotation();
  TurnPoint((360 - rotation) % 360, PANEL_WIDTH, PANEL_HEIGHT, gx, gy, px, py);
}

void PanelSetState(PanelState state) {
  std::lock_guard<std::mutex> g(gPanelLock);
  gState = state;
}

PanelState PanelGetState() {
  std::lock_guard<std::mutex> g(gPanelLock);
  return gState;
}

void PanelSetBacklight(int level) {
  std::lock_guard<std::mutex> g(gPanelLock);
  gBacklight = level;
}

int PanelGetBacklight() {
  std::lock_guard<std::mutex> g(gPanelLock);
  return gBacklight;
}

void PanelSetVsync(bool on) {
  std::lock_guard<std::mutex> g(gPanelLock);
  gDriver.vsync = on;
}

void PanelSetAltFrequency(bool on) {
  std::lock_guard<std::mutex> g(gPanelLock);
  gDriver.altFrequency = on;
}

void PanelSetDriveStrength(bool on) {
  std::lock_guard<std::mutex> g(gPanelLock);
  gDriver.driveStrength = on;
}

void PanelDriverWakeup() {
  std::lock_guard<std::mutex> g(gPanelLock);
  gState = PANEL_ON;
  ++gDriver.driverWakeups;
}

PanelDriverState PanelGetDriverState() {
  std::lock_guard<std::mutex> g(gPanelLock);
  return gDriver;
}

const uint16_t* PanelFrameData() { return gFrame; }

uint16_t PanelPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= PANEL_WIDTH || y >= PANEL_HEIGHT) return 0;
  std::lock_guard<std::mutex> g(gPanelLock);
  return gFrame[size_t(y) * PANEL_WIDTH + size_t(x)];
}

std::vector<uint16_t> PanelFrame() {
  std::lock_guard<std::mutex> g(gPanelLock);
  return std::vector<uint16_t>(gFrame, gFrame + PANEL_PIXELS);
}

std::vector<uint8_t> PanelSeenRgb() {
  std::vector<uint16_t> frame;
  int backlight = 0;
  PanelState state = PANEL_ON;
  {
    std::lock_guard<std::mutex> g(gPanelLock);
    frame.assign(gFrame, gFrame + PANEL_PIXELS);
    backlight = gBacklight;
    state = gState;
  }
  return PanelSeenRgb888(frame.data(), PANEL_WIDTH, PANEL_HEIGHT, PANEL_WIDTH, backlight,
                         state == PANEL_ON);
}

std::vector<uint8_t> PanelSeenRgbAsHeld(int* pWidth, int* pHeight) {
  std::vector<uint16_t> frame;
  int backlight = 0;
  PanelState state = PANEL_ON;
  int rotation = 0;
  {
    std::lock_guard<std::mutex> g(gPanelLock);
    rotation = gRotation;
    const int w = LogicalWidth(rotation), h = LogicalHeight(rotation);
    frame.resize(PANEL_PIXELS);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) frame[size_t(y) * w + x] = gFrame[GlassIndex(rotation, x, y)];
    backlight = gBacklight;
    state = gState;
  }
  const int w = LogicalWidth(rotation), h = LogicalHeight(rotation);
  if (pWidth != nullptr) *pWidth = w;
  if (pHeight != nullptr) *pHeight = h;
  return PanelSeenRgb888(frame.data(), w, h, w, backlight, state == PANEL_ON);
}

uint64_t PanelHash() {
  std::lock_guard<std::mutex> g(gPanelLock);
  return PanelHashPixels(gFrame, PANEL_WIDTH, PANEL_HEIGHT, PANEL_WIDTH);
}

std::vector<PanelUpdate> PanelUpdates() {
  std::lock_guard<std::mutex> g(gPanelLock);
  return std::vector<PanelUpdate>(gLog.begin(), gLog.end());
}

uint64_t PanelUpdateCount() {
  std::lock_guard<std::mutex> g(gPanelLock);
  return gUpdateCount;
}

void PanelClearUpdates() {
  std::lock_guard<std::mutex> g(gPanelLock);
  gLog.clear();
}

void PanelReset() {
  std::lock_guard<std::mutex> g(gPanelLock);
  std::fill(gFrame, gFrame + PANEL_PIXELS, uint16_t(0));
  gState = PANEL_ON;
  gBacklight = 0;
  gDriver = PanelDriverState{};
  gRotation = 0;
  gLog.clear();
  gUpdateCount = 0;
}

bool PanelWritePng(const std::string& path) {
  std::vector<uint16_t> frame = PanelFrame();
  std::vector<uint8_t> rgb =
      PanelRgb565ToRgb888(frame.data(), PANEL_WIDTH, PANEL_HEIGHT, PANEL_WIDTH);
  return PanelWritePngFile(path, rgb.data(), PANEL_WIDTH, PANEL_HEIGHT);
}
