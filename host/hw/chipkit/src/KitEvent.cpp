// Event flags of the chip kit (KitSync.h): one flag, bit 0 of a kernel
// event group of its own, taken by a consuming wait.
//
// Relies on the host kernel.
#include <atomic>

#include "KitInternal.h"
#include "chipkit/KitSync.h"

struct KitEvent {
  KnEventGroup* group = nullptr;
};

namespace {
constexpr uint32_t kFlag = 1u;
std::atomic<size_t> gLiveEvents{0};
}  // namespace

Event_t OSEVENT_CreateDebug(const char* name, const char* /*file*/, int /*line*/) {
  KnEventGroup* g = KnCreateEventGroup(name != nullptr ? name : "event");
  if (g == nullptr) return nullptr;
  KitEvent* e = new KitEvent;
  e->group = g;
  ++gLiveEvents;
  return e;
}

OSStatus_t OSEVENT_SetDebug(Event_t event, const char* /*file*/, int /*line*/) {
  if (event == nullptr) return OSSTATUS_FAILURE;
  return KnSetEvents(event->group, kFlag, KN_OR) == KN_SUCCESS ? OSSTATUS_SUCCESS
                                                               : OSSTATUS_FAILURE;
}

OSStatus_t OSEVENT_ClearDebug(Event_t event, const char* /*file*/, int /*line*/) {
  if (event == nullptr) return OSSTATUS_FAILURE;
  return KnSetEvents(event->group, ~kFlag, KN_AND) == KN_SUCCESS ? OSSTATUS_SUCCESS
                                                                 : OSSTATUS_FAILURE;
}

OSStatus_t OSEVENT_WaitDebug(Event_t event, Ticks_t timeout, const char* /*file*/, int /*line*/) {
  if (event == nullptr) return OSSTATUS_FAILURE;
  if (KnInInterrupt() || KnCurrentTask() == nullptr) return OSSTATUS_FAILURE;
  uint32_t actual = 0;
  KnStatus st = KnRetrieveEvents(event->group, kFlag, KN_OR_CONSUME, &actual,
                                 timeout == TICKS_FOREVER ? KN_SUSPEND : timeout);
  switch (st) {
    case KN_SUCCESS:
      return OSSTATUS_SUCCESS;
    case KN_TIMEOUT:
    case KN_NOT_PRESENT:
      return OSSTATUS_TIMEOUT;
    default:
      return OSSTATUS_FAILURE;
  }
}

OSStatus_t OSEVENT_DestroyDebug(Event_t event, const char* /*file*/, int /*line*/) {
  if (event == nullptr) return OSSTATUS_FAILURE;
  KnDeleteEventGroup(event->group);
  delete event;
  --gLiveEvents;
  return OSSTATUS_SUCCESS;
}

bool OSEVENT_IsSet(Event_t event) {
  return event != nullptr && (KnEventGroupFlags(event->group) & kFlag) != 0;
}

size_t KitLiveEvents() { return gLiveEvents.load(); }
