// Recording stand-in of the media-audio task's queue (see
// paged/PagedServices.h): posts are recorded, nothing is played.
#include <mutex>

#include "kernel/Kernel.h"
#include "paged/PagedServices.h"

namespace {
std::mutex gLock;
std::vector<StandInMelodyPost> gPosts;
const MediaAudioMelodySource* gSource = nullptr;
}  // namespace

void MediaAudio_SetMelodySource(const MediaAudioMelodySource* source) {
  std::lock_guard<std::mutex> g(gLock);
  gSource = source;
}

bool MediaAudio_PostMsg(const MediaAudioMsg* msg) {
  if (msg == nullptr) return false;
  std::lock_guard<std::mutex> g(gLock);
  // Without a source, or when its functions are null, the post keeps these defaults: an empty path
  // and a volume of -1.
  StandInMelodyPost post{KnGetTicks(), msg->msgType, "", -1};
  if (gSource != nullptr) {
    if (gSource->path != nullptr && gSource->path() != nullptr) post.path = gSource->path();
    if (gSource->volume != nullptr) post.volume = gSource->volume();
  }
  gPosts.push_back(post);
  return true;
}

std::vector<StandInMelodyPost> StandInMediaAudioPosts() {
  std::lock_guard<std::mutex> g(gLock);
  return gPosts;
}

void StandInMediaAudioCompleteMelody() {
  // The function pointer is copied under the lock and called after it is released, since a
  // completion may post the next melody and gLock is not recursive.
  void (*done)() = nullptr;
  {
    std::lock_guard<std::mutex> g(gLock);
    if (gSource != nullptr) done = gSource->completed;
  }
  if (done != nullptr) done();
}

void StandInMediaAudioReset() {
  std::lock_guard<std::mutex> g(gLock);
  // Only the recorded posts go; the registered source stays set across a reset.
  gPosts.clear();
}
