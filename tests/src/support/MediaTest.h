// What the media framework's tests share.
//
// KitCounts: the live objects of the chip kit and the kernel (tasks,
// queues, mutexes, event flags, heap blocks), taken before a test makes
// components and compared when it has freed them; a leaked heap block is
// named by the file and line that allocated it.
//
// CallbackLog: the three client callbacks of a component, recorded as text
// in the order they came ("CmdComplete(StateSet, Idle)", "Error(SameState,
// 0)", "FillBufferDone(b1)"); headers are named by the label the test gives
// them (Label), else "hdr".
//
// Relies on: GoogleTest, the OS layer, the chip kit.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "OMX_Core.h"

struct KitCounts {
  size_t kernel = 0;
  size_t tasks = 0;
  size_t queues = 0;
  size_t mutexes = 0;
  size_t events = 0;
  size_t heap = 0;
  size_t phys = 0;
};
KitCounts KitCountsNow();
// Adds a failure for every count above `before`.
void ExpectNoLeaks(const KitCounts& before);

const char* OmxStateText(OMX_U32 state);
const char* OmxErrorText(OMX_U32 error);

class CallbackLog {
 public:
  CallbackLog();
  OMX_CALLBACKTYPE* Callbacks() { return &callbacks_; }
  void Label(OMX_BUFFERHEADERTYPE* hdr, const std::string& label) { labels_[hdr] = label; }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // Adds "@<tick>" to every line from now on.
  void StampTicks(bool on) { stamp_ = on; }
  // Headers returned, in order.
  std::vector<OMX_BUFFERHEADERTYPE*> emptied;
  std::vector<OMX_BUFFERHEADERTYPE*> filled;
  // The component that called last.
  OMX_HANDLETYPE lastComponent = nullptr;

 private:
  static OMX_ERRORTYPE Event(OMX_HANDLETYPE h, OMX_PTR app, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2,
                             OMX_PTR data);
  static OMX_ERRORTYPE Empty(OMX_HANDLETYPE h, OMX_PTR app, OMX_BUFFERHEADERTYPE* hdr);
  static OMX_ERRORTYPE Fill(OMX_HANDLETYPE h, OMX_PTR app, OMX_BUFFERHEADERTYPE* hdr);
  std::string Name(OMX_BUFFERHEADERTYPE* hdr) const;

  OMX_CALLBACKTYPE callbacks_;
  std::map<OMX_BUFFERHEADERTYPE*, std::string> labels_;
  void Add(std::string line);
  std::vector<std::string> lines_;
  bool stamp_ = false;
};

using Lines = std::vector<std::string>;
