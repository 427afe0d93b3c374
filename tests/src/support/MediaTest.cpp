// What the media framework's tests share (MediaTest.h).
#include "MediaTest.h"

#include <cstdio>

#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitSync.h"
#include "kernel/Kernel.h"

// Turns kit state, OMX codes and component callbacks into values a test can compare. KitCountsNow
// takes a snapshot of the live-object counters, and ExpectNoLeaks takes a second one and compares
// the two. CallbackLog gives a component static functions and finds itself again through the
// application pointer, so that pointer must be the log's own address. Its callbacks each build one
// line of text, using the state and error names where they apply, and append it through Add.
KitCounts KitCountsNow() {
  KitCounts c;
  c.kernel = KnLiveObjects();
  c.tasks = KitLiveTasks();
  c.queues = KitLiveQueues();
  c.mutexes = KitLiveMutexes();
  c.events = KitLiveEvents();
  c.heap = KitHeapLiveBlocks();
  c.phys = KitPhysLiveBlocks();
  return c;
}

// Compares for equality, so a count that fell below `before` fails as well as one that rose.
void ExpectNoLeaks(const KitCounts& before) {
  KitCounts now = KitCountsNow();
  EXPECT_EQ(before.kernel, now.kernel) << "kernel objects";
  EXPECT_EQ(before.tasks, now.tasks) << "kit tasks";
  EXPECT_EQ(before.queues, now.queues) << "kit queues";
  EXPECT_EQ(before.mutexes, now.mutexes) << "kit mutexes";
  EXPECT_EQ(before.events, now.events) << "kit event flags";
  EXPECT_EQ(before.phys, now.phys) << "physical blocks";
  // The heap is compared by hand so that the live list is walked only on a mismatch. That list
  // holds every live block, including those allocated before the snapshot.
  if (now.heap != before.heap) {
    std::string blocks;
    for (const KitHeapBlock& b : KitHeapLiveList())
      blocks += "  " + std::to_string(b.size) + " bytes from " + b.file + ":" +
                std::to_string(b.line) + "\n";
    ADD_FAILURE() << "kit heap blocks: " << before.heap << " before, " << now.heap
                  << " now; live:\n"
                  << blocks;
  }
}

const char* OmxStateText(OMX_U32 state) {
  switch (state) {
    case OMX_StateInvalid:
      return "Invalid";
    case OMX_StateLoaded:
      return "Loaded";
    case OMX_StateIdle:
      return "Idle";
    case OMX_StateExecuting:
      return "Executing";
    case OMX_StatePause:
      return "Pause";
    case OMX_StateWaitForResources:
      return "WaitForResources";
    default:
      return "?";
  }
}

// Takes a plain number because the error event carries its code in a 32-bit argument. The names
// drop the OMX_Error prefix, and tests compare them as text, so changing one changes the expected
// lines.
const char* OmxErrorText(OMX_U32 error) {
  switch (error) {
    case OMX_ErrorNone:
      return "None";
    case OMX_ErrorInsufficientResources:
      return "InsufficientResources";
    case OMX_ErrorUndefined:
      return "Undefined";
    case OMX_ErrorBadParameter:
      return "BadParameter";
    case OMX_ErrorNotImplemented:
      return "NotImplemented";
    case OMX_ErrorUnderflow:
      return "Underflow";
    case OMX_ErrorOverflow:
      return "Overflow";
    case OMX_ErrorInvalidState:
      return "InvalidState";
    case OMX_ErrorNotReady:
      return "NotReady";
    case OMX_ErrorSameState:
      return "SameState";
    case OMX_ErrorIncorrectStateTransition:
      return "IncorrectStateTransition";
    case OMX_ErrorIncorrectStateOperation:
      return "IncorrectStateOperation";
    case OMX_ErrorUnsupportedSetting:
      return "UnsupportedSetting";
    case OMX_ErrorBadPortIndex:
      return "BadPortIndex";
    case OMX_ErrorPortUnpopulated:
      return "PortUnpopulated";
    case OMX_ErrorDynamicResourcesUnavailable:
      return "DynamicResourcesUnavailable";
    case OMX_ErrorStreamCorrupt:
      return "StreamCorrupt";
    case OMX_ErrorComponentNotFound:
      return "ComponentNotFound";
    case OMX_ErrorInvalidComponent:
      return "InvalidComponent";
    case OMX_ErrorPortsNotCompatible:
      return "PortsNotCompatible";
    case OMX_ErrorUnsupportedIndex:
      return "UnsupportedIndex";
    case OMX_ErrorNoMore:
      return "NoMore";
    case OMX_ErrorFormatNotDetected:
      return "FormatNotDetected";
    case OMX_ErrorFileWriteFailed:
      return "FileWriteFailed";
    case OMX_ErrorHardware:
      return "Hardware";
    case OMX_ErrorTimeout:
      return "Timeout";
    default:
      return "?";
  }
}

// The order must follow OMX_CALLBACKTYPE: event, empty done, fill done. Empty and Fill have the
// same signature, so swapping them would still compile. A component is given a pointer to this
// member, so the log must outlive the component's use of it.
CallbackLog::CallbackLog() : callbacks_{Event, Empty, Fill} {}

// With stamping on, a line added at tick 250 becomes "FillBufferDone(b1)@250"; lines already
// stored stay as they are.
void CallbackLog::Add(std::string line) {
  if (stamp_) {
    line += '@';
    line += std::to_string(KnGetTicks());
  }
  lines_.push_back(std::move(line));
}

std::string CallbackLog::Name(OMX_BUFFERHEADERTYPE* hdr) const {
  // Looks up with find, since indexing the map would insert an empty label for an unknown header.
  auto it = labels_.find(hdr);
  return it != labels_.end() ? it->second : "hdr";
}

OMX_ERRORTYPE CallbackLog::Event(OMX_HANDLETYPE h, OMX_PTR app, OMX_EVENTTYPE e, OMX_U32 d1,
                                 OMX_U32 d2, OMX_PTR data) {
  CallbackLog* log = static_cast<CallbackLog*>(app);
  log->lastComponent = h;
  // Indexed by the command's value, 0 for StateSet to 4 for MarkBuffer, so the order is fixed; the
  // d1 < 5 test below guards the end.
  static const char* const kCommands[] = {"StateSet", "Flush", "PortDisable", "PortEnable",
                                          "MarkBuffer"};
  std::string text;
  switch (e) {
    case OMX_EventCmdComplete:
      // The second argument is a state only for StateSet and is printed as a number otherwise: (0,
      // 2) gives "CmdComplete(StateSet, Idle)" and (1, 0) gives "CmdComplete(Flush, 0)".
      text = std::string("CmdComplete(") + (d1 < 5 ? kCommands[d1] : "?") + ", " +
             (d1 == OMX_CommandStateSet ? OmxStateText(d2) : std::to_string(d2)) + ")";
      break;
    case OMX_EventError:
      text = std::string("Error(") + OmxErrorText(d1) + ", " + std::to_string(d2) + ")";
      break;
    case OMX_EventMark:
      // Prints the pointer's value and never follows it, so a test can mark with a small number: 7
      // cast to a pointer reads "Mark(7)".
      text = "Mark(" + std::to_string(reinterpret_cast<uintptr_t>(data)) + ")";
      break;
    case OMX_EventBufferFlag:
      text = "BufferFlag(" + std::to_string(d1) + ", " + std::to_string(d2) + ")";
      break;
    default:
      // Other events are logged by number, so an unexpected one still shows in the sequence.
      text = "Event(" + std::to_string(e) + ", " + std::to_string(d1) + ", " + std::to_string(d2) +
             ")";
      break;
  }
  log->Add(text);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE CallbackLog::Empty(OMX_HANDLETYPE h, OMX_PTR app, OMX_BUFFERHEADERTYPE* hdr) {
  CallbackLog* log = static_cast<CallbackLog*>(app);
  log->lastComponent = h;
  // Keeps the header itself so a test can hand it back later. Clear() empties only the text lines,
  // not this list or `filled`.
  log->emptied.push_back(hdr);
  log->Add("EmptyBufferDone(" + log->Name(hdr) + ")");
  return OMX_ErrorNone;
}

OMX_ERRORTYPE CallbackLog::Fill(OMX_HANDLETYPE h, OMX_PTR app, OMX_BUFFERHEADERTYPE* hdr) {
  CallbackLog* log = static_cast<CallbackLog*>(app);
  log->lastComponent = h;
  log->filled.push_back(hdr);
  log->Add("FillBufferDone(" + log->Name(hdr) + ")");
  return OMX_ErrorNone;
}
