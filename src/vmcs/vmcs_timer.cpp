// One-shot timers of the media-services host: a kernel timer that, when
// it expires, posts M_TIMER with no sender and the two stored parameters to
// the task the last schedule named. The expiry runs in interrupt context,
// so it posts without the host semaphore.
//
// Relies on the host kernel's timers and the task calls of this folder.
#include <kernel/Kernel.h>

#include "vmcs.h"

namespace {

constexpr const char* kFile = "vmcs\\vmcs_timer.c";
constexpr KnTick kInitialTicks = 1000;

void timer_expiration_routine(unsigned long id) {
  const VMCS_TIMER_T* t = reinterpret_cast<const VMCS_TIMER_T*>(id);
  vmcs_queue_message_hisr(t->task, VMCS_NO_TASK, M_TIMER, t->param1, t->param2);
}

}  // namespace

int vmcs_create_timer(VMCS_TIMER_T* timer) {
  if (timer == nullptr) return 1;
  timer->task = VMCS_NO_TASK;
  timer->param1 = timer->param2 = 0;
  timer->timer = KnCreateTimer("TIMER", timer_expiration_routine,
                               reinterpret_cast<unsigned long>(timer), kInitialTicks, 0, false);
  vmcs_assert(timer->timer != nullptr, __LINE__, kFile);
  return timer->timer != nullptr ? 0 : 1;
}

int vmcs_schedule_timer(VMCS_TIMER_T* timer, uint32_t ticks, int task, VMCS_PARAM_T param1,
                        VMCS_PARAM_T param2) {
  if (timer == nullptr || timer->timer == nullptr) return 1;
  KnControlTimer(timer->timer, false);
  timer->task = task;
  timer->param1 = param1;
  timer->param2 = param2;
  const KnStatus s =
      KnResetTimer(timer->timer, timer_expiration_routine, ticks > 0 ? ticks : 1, 0, true);
  vmcs_assert(s == KN_SUCCESS, __LINE__, kFile);
  return s == KN_SUCCESS ? 0 : 1;
}

void vmcs_cancel_timer(VMCS_TIMER_T* timer) {
  if (timer != nullptr && timer->timer != nullptr) KnControlTimer(timer->timer, false);
}

void vmcs_end_timer(VMCS_TIMER_T* timer) {
  if (timer == nullptr || timer->timer == nullptr) return;
  KnControlTimer(timer->timer, false);
  KnDeleteTimer(timer->timer);
  timer->timer = nullptr;
}
