// Recording stand-in of the paged Flash player (see paged/PagedServices.h):
// players are numbered, every call is recorded, nothing is drawn. Playing
// and destroying serve the vector-animation players (paged/WmePlayer.h)
// too: their handles go to that stand-in.
#include <mutex>

#include "paged/PagedServices.h"
#include "paged/WmePlayer.h"

namespace {
std::mutex gLock;
std::vector<std::string> gCalls;
int gNextHandle = 1;

void Record(const std::string& line) {
  std::lock_guard<std::mutex> g(gLock);
  gCalls.push_back(line);
}
}  // namespace

void WmeSetPlatform(int platform) { Record("platform " + std::to_string(platform)); }

int WmeCreateFlashEx(const void* movie, uint32_t length, int width, int height, int lcd) {
  if (movie == nullptr || length == 0) {
    Record("create refused");
    return 0;
  }
  int h;
  {
    std::lock_guard<std::mutex> g(gLock);
    h = gNextHandle++;
  }
  Record("create " + std::to_string(h) + " " + std::to_string(width) + "x" +
         std::to_string(height) + " lcd " + std::to_string(lcd) + " " + std::to_string(length) +
         " bytes");
  return h;
}

bool WmePlayFlashByShowFlag(int handle, int repeat) {
  if (StandInWmeOnPlayFlash(handle, repeat)) return true;
  Record("play " + std::to_string(handle) + " x" + std::to_string(repeat));
  return true;
}

bool WmePlayFlashEx(int mainHandle, int subHandle, int repeat) {
  Record("play " + std::to_string(mainHandle) + "+" + std::to_string(subHandle) + " x" +
         std::to_string(repeat));
  return true;
}

bool WmeDestroyFlash(int handle) {
  if (StandInWmeOnDestroyFlash(handle)) return true;
  Record("destroy " + std::to_string(handle));
  return handle > 0;
}

std::vector<std::string> StandInFlashPlayerCalls() {
  std::lock_guard<std::mutex> g(gLock);
  return gCalls;
}

void StandInFlashPlayerReset() {
  std::lock_guard<std::mutex> g(gLock);
  gCalls.clear();
  gNextHandle = 1;
}
