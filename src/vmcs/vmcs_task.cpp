// Tasks, messages and cookies of the media-services host.
//
// A slot holds a kernel task, its task memory, a message buffer and a
// kernel queue of three-word messages. The objects outlive the task that
// used them: the next creation in the slot empties the queue and restarts
// the kernel task with the new identifier and handler, so a slot changes
// hands without a kernel object being made or destroyed. Only
// vmcs_cleanup_task releases them.
//
// An identifier is the slot plus 256 times the number of tasks created so
// far (15 bits), so successive tasks of one slot are told apart and a
// message meant for an ended task is refused.
//
// Relies on the kernel's tasks and the host semaphore through the kernel
// port, the chip kit's queues and serial trace, and the allocator of this
// folder.
#include <cstring>

#include "OemKernel.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitSerial.h"
#include "vmcs.h"
#include "vmcs_internal.h"

namespace {

constexpr const char* kFile = "vmcs\\vmcs_task.c";
constexpr int kTaskBlockSize = 256;  // the task control block ahead of the stack

struct VmcsSlot {
  OemTask task;
  uint8_t* taskMemory;  // control block, then the stack (filled with 0xFF)
  void* msgBuffer;      // the queue's storage on the target
  Queue_t queue;
  uint8_t running;
  uint8_t taskCreated;
  uint8_t queueCreated;
  int16_t id;
  VMCS_HANDLER_T handler;
};

VmcsSlot gSlots[VMCS_MAX_TASKS];
OemSemaphore gHostSemaphore = nullptr;
int gTasksCreated = 0;
uint32_t gCookies[VMCS_MAX_TASKS];

void TaskEntry(unsigned long slot, void*) {
  // A task waiting on its own queue is idle, not stuck.
  OemKernelSetIdleWait(true);
  vmcs_message_loop(gSlots[slot].id, gSlots[slot].handler);
}

// Posts without the host semaphore: 0 posted, 1 not running (or a bad
// slot), 2 the queue refused it.
int Post(int destination, int sender, int type, VMCS_PARAM_T param1, VMCS_PARAM_T param2) {
  const int slot = vmcs_task_num_from_id(destination);
  if (slot < 0 || slot >= VMCS_MAX_TASKS) {
    vmcs_assert(0, __LINE__, kFile);
    return 1;
  }
  VmcsSlot& s = gSlots[slot];
  if (!s.running || s.id != destination) return 1;
  const VMCS_MSG_T msg{(int16_t)sender, (uint16_t)type, param1, param2};
  if (OSQUEUE_PostDebug(s.queue, &msg, TICKS_NO_WAIT, kFile, __LINE__) != OSSTATUS_SUCCESS) {
    vmcs_bkpt(__LINE__, kFile);
    return 2;
  }
  return 0;
}

void DrainQueue(Queue_t queue) {
  VMCS_MSG_T msg;
  while (!OSQUEUE_IsEmpty(queue))
    if (OSQUEUE_PendDebug(queue, &msg, TICKS_NO_WAIT, kFile, __LINE__) != OSSTATUS_SUCCESS) break;
}

// The slot's kernel objects for a new task; false when one could not be made.
bool PrepareSlot(VmcsSlot& s, int stackSize) {
  vmcs_heap_free(s.taskMemory);
  s.taskMemory = nullptr;
  const size_t stack = stackSize > 0 ? (size_t)stackSize : 0;
  s.taskMemory = static_cast<uint8_t*>(vmcs_heap_alloc(kTaskBlockSize + stack, __LINE__));
  if (s.taskMemory == nullptr) return false;
  std::memset(s.taskMemory, 0, kTaskBlockSize);
  std::memset(s.taskMemory + kTaskBlockSize, 0xFF, stack);
  if (s.msgBuffer == nullptr) {
    s.msgBuffer = malloc_priority(VMCS_MSG_BUFFER_SIZE, 4, 1, "Task queue");
    if (s.msgBuffer == nullptr) return false;
  }
  if (s.queueCreated) {
    DrainQueue(s.queue);
  } else {
    s.queue = OSQUEUE_CreateDebug(VMCS_QUEUE_MESSAGES, sizeof(VMCS_MSG_T), OSSUSPEND_FIFO, kFile,
                                  __LINE__);
    vmcs_assert(s.queue != nullptr, __LINE__, kFile);
    if (s.queue == nullptr) return false;
    s.queueCreated = 1;
  }
  return true;
}

bool StartTask(VmcsSlot& s, int slot, const char* name, int stackSize) {
  if (s.taskCreated) {
    if (!OemKernelResetTask(s.task, TaskEntry, (unsigned long)slot, nullptr)) return false;
  } else {
    char shortName[VMCS_TASK_NAME_CHARS + 1] = {};
    std::strncpy(shortName, name != nullptr ? name : "", VMCS_TASK_NAME_CHARS);
    s.task = OemKernelCreateTask(shortName, TaskEntry, (unsigned long)slot, nullptr,
                                 stackSize > 0 ? (size_t)stackSize : 0, VMCS_TASK_PRIORITY);
    vmcs_assert(s.task != nullptr, __LINE__, kFile);
    if (s.task == nullptr) return false;
    s.taskCreated = 1;
  }
  return OemKernelStartTask(s.task);
}

}  // namespace

void vmcs_lock() {
  vmcs_assert(gHostSemaphore != nullptr, __LINE__, kFile);
  if (gHostSemaphore != nullptr) OemKernelObtainSemaphore(gHostSemaphore, OEM_KERNEL_WAIT_FOREVER);
}

void vmcs_unlock() {
  if (gHostSemaphore != nullptr) OemKernelReleaseSemaphore(gHostSemaphore);
}

int vmcs_init() {
  if (gHostSemaphore == nullptr) gHostSemaphore = OemKernelCreateSemaphore("VMCS", 1);
  vmcs_assert(gHostSemaphore != nullptr, __LINE__, kFile);
  return 0;
}

int vmcs_create_task(int creator, const char* name, int stack_size, int /*reserved*/,
                     VMCS_HANDLER_T handler, VMCS_PARAM_T param1, VMCS_PARAM_T param2) {
  const char* shown = name != nullptr ? name : "";
  vmcs_lock();
  int slot = 0;
  while (slot < VMCS_MAX_TASKS && gSlots[slot].running) ++slot;
  bool ok = slot < VMCS_MAX_TASKS && handler != nullptr;
  int id = -1;
  if (ok) {
    VmcsSlot& s = gSlots[slot];
    ok = PrepareSlot(s, stack_size);
    if (ok) {
      id = (slot + 256 * gTasksCreated) & 0x7FFF;
      s.id = (int16_t)id;
      s.handler = handler;
      // Marked running before the task can look at its slot.
      s.running = 1;
      ok = StartTask(s, slot, name, stack_size);
      if (!ok) s.running = 0;
    }
  }
  if (!ok) {
    vmcs_unlock();
    SERIAL_TracePrintf("VMCS_Create_Task: %s FAIL\r\n", shown);
    return -1;
  }
  SERIAL_TracePrintf("VMCS_Create_Task: %s SUCC, taskid:%08x\r\n", shown, (unsigned)id);
  ++gTasksCreated;
  Post(id, creator, M_INIT, param1, param2);
  vmcs_unlock();
  return id;
}

void vmcs_message_loop(int identifier, VMCS_HANDLER_T handler) {
  VmcsSlot& s = gSlots[vmcs_task_num_from_id(identifier)];
  for (;;) {
    VMCS_MSG_T msg;
    if (OSQUEUE_PendDebug(s.queue, &msg, TICKS_FOREVER, kFile, __LINE__) != OSSTATUS_SUCCESS) break;
    const int result = handler(identifier, msg.sender, msg.type, msg.param1, msg.param2);
    if (msg.type == M_INIT && msg.sender != VMCS_NO_TASK)
      vmcs_queue_message(msg.sender, identifier, M_INIT_DONE, (VMCS_PARAM_T)result, 0);
    if (result != 0) {
      if (msg.type == M_QUIT && msg.sender != VMCS_NO_TASK)
        vmcs_queue_message(msg.sender, identifier, M_QUIT_DONE, (VMCS_PARAM_T)result, 0);
      break;
    }
  }
  s.running = 0;
}

int vmcs_queue_message(int destination, int sender, int type, VMCS_PARAM_T param1,
                       VMCS_PARAM_T param2) {
  vmcs_lock();
  const int result = Post(destination, sender, type, param1, param2);
  vmcs_unlock();
  return result;
}

int vmcs_queue_message_hisr(int destination, int sender, int type, VMCS_PARAM_T param1,
                            VMCS_PARAM_T param2) {
  return Post(destination, sender, type, param1, param2) == 0 ? 0 : 1;
}

int vmcs_end_task(int identifier, int sender) {
  const int slot = vmcs_task_num_from_id(identifier);
  if (slot < 0 || slot >= VMCS_MAX_TASKS) {
    vmcs_assert(0, __LINE__, kFile);
    return 1;
  }
  if (!vmcs_task_running(identifier)) {
    vmcs_cleanup_task(identifier);
    return 1;
  }
  vmcs_queue_message(identifier, sender, M_QUIT, 0, (VMCS_PARAM_T)-1);
  while (vmcs_task_running(identifier)) OemKernelSleep(1);
  vmcs_cleanup_task(identifier);
  return 0;
}

void vmcs_cleanup_task(int identifier) {
  const int slot = vmcs_task_num_from_id(identifier);
  if (slot < 0 || slot >= VMCS_MAX_TASKS) {
    vmcs_assert(0, __LINE__, kFile);
    return;
  }
  vmcs_lock();
  VmcsSlot& s = gSlots[slot];
  if (s.id == identifier && !s.running) {
    if (s.taskCreated) {
      OemKernelDeleteTask(s.task);
      s.task = nullptr;
      s.taskCreated = 0;
    }
    if (s.queueCreated) {
      OSQUEUE_DestroyDebug(s.queue, kFile, __LINE__);
      s.queue = nullptr;
      s.queueCreated = 0;
    }
    vmcs_heap_free(s.msgBuffer);
    s.msgBuffer = nullptr;
    vmcs_heap_free(s.taskMemory);
    s.taskMemory = nullptr;
  }
  vmcs_unlock();
}

int vmcs_task_running(int identifier) {
  const int slot = vmcs_task_num_from_id(identifier);
  if (slot < 0 || slot >= VMCS_MAX_TASKS) return 0;
  return gSlots[slot].running && gSlots[slot].id == identifier ? 1 : 0;
}

int vmcs_task_num_from_id(int identifier) { return identifier & 0xFF; }

void vmcs_set_cookie(int identifier, uint32_t value) {
  const int slot = vmcs_task_num_from_id(identifier);
  if (slot >= VMCS_MAX_TASKS) {
    vmcs_assert(0, __LINE__, kFile);
    return;
  }
  vmcs_assert(gSlots[slot].id == identifier, __LINE__, kFile);
  gCookies[slot] = value;
}

uint32_t vmcs_get_cookie(int identifier) {
  const int slot = vmcs_task_num_from_id(identifier);
  if (slot >= VMCS_MAX_TASKS) {
    vmcs_assert(0, __LINE__, kFile);
    return 0;
  }
  vmcs_assert(gSlots[slot].id == identifier, __LINE__, kFile);
  return gCookies[slot];
}
