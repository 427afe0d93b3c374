// One-shot timers of the media-services host: a kernel timer that, when
// it expires, posts M_TIMER with no sender and the two stored parameters to
// the task the last schedule named. The expiry runs in interrupt context,
// so it posts without the host semaphore.
//
// Relies on the kernel's timers through the kernel port and the task calls
// of this folder.
#include "OemKernel.h"
#include "vmcs.h"

namespace {

constexpr const char* kFile = "vmcs\\vmcs_timer.c";
constexpr uint32_t kInitialTicks = 1000;

void timer_expiration_routine(unsigned long id) {
  const VMCS_TIMER_T* t = reinterpret_cast<const VMCS_TIMER_T*>(id);
  vmcs_queue_message_hisr(t->task, VMCS_NO_TASK, M_TIMER, t->param1, t->param2);
}

}  // namespace

int vmcs_create_timer(VMCS_TIMER_T* timer) {
  if (timer == nullptr) return 1;
  timer->task = VMCS_NO_TASK;
  timer->param1 = timer->param2 = 0;
  timer->timer =
      OemKernelCreateTimer("TIMER", timer_expiration_routine,
                           reinterpret_cast<unsigned long>(timer), kInitialTicks, 0, false);
  vmcs_assert(timer->timer != nullptr, __LINE__, kFile);
  return timer->timer != nullptr ? 0 : 1;
}

int vmcs_schedule_timer(VMCS_TIMER_T* timer, uint32_t ticks, int task, VMCS_PARAM_T param1,
                        VMCS_PARAM_T param2) {
  if (timer == nullptr || timer->timer == nullptr) return 1;
  OemKernelControlTimer(timer->timer, false);
  timer->task = task;
  timer->param1 = param1;
  timer->param2 = param2;
  const bool armed =
      OemKernelResetTimer(timer->timer, timer_expiration_routine, ticks > 0 ? ticks : 1, 0, true);
  vmcs_assert(armed, __LINE__, kFile);
  return armed ? 0 : 1;
}

void vmcs_cancel_timer(VMCS_TIMER_T* timer) {
  if (timer != nullptr && timer->timer != nullptr) OemKernelControlTimer(timer->timer, false);
}

void vmcs_end_timer(VMCS_TIMER_T* timer) {
  if (timer == nullptr || timer->timer == nullptr) return;
  OemKernelControlTimer(timer->timer, false);
  OemKernelDeleteTimer(timer->timer);
  timer->timer = nullptr;
}
