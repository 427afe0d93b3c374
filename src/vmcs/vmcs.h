// The media-services host: the small runtime the display services, the
// streaming data service and the streaming protocol library run on.
//
// - Tasks: up to VMCS_MAX_TASKS message-driven kernel tasks, each with one
//   queue of fixed three-word messages; a handler is called per message on
//   the task itself. A slot keeps its kernel objects after its task ends
//   and is reused by the next creation.
// - One-shot timers that post M_TIMER to a task when they expire.
// - One cookie word per task slot.
// - The allocator with priorities and descriptions over the chip kit's heap.
// - The non-fatal check vmcs_assert (it only traces; the caller returns its
//   error), case-insensitive comparison and UTF-8/UTF-16 conversion.
// - Substitutes of the media processor's runtime (vmcs_dummy.cpp) so that
//   the media code links and runs unchanged on the application processor.
//
// Every call may come from any kernel task; vmcs_queue_message_hisr and the
// timer routine also from interrupt context. The host semaphore "VMCS"
// serialises creation, clean-up and posting.
//
// Relies on the kernel's tasks, semaphores and timers through the kernel
// port (OemKernel.h) and the chip kit (queues, heap, serial trace).
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Limits -------------------------------------------------------------------------------
constexpr int VMCS_MAX_TASKS = 12;      // task slots
constexpr int VMCS_TASK_PRIORITY = 40;  // kernel priority of every task
constexpr int VMCS_QUEUE_WORDS = 500;   // storage of one queue
constexpr int VMCS_MSG_WORDS = 3;       // one message: sender/type, two parameters
constexpr int VMCS_QUEUE_MESSAGES = VMCS_QUEUE_WORDS / VMCS_MSG_WORDS;  // 166
constexpr int VMCS_MSG_BUFFER_SIZE = 2000;  // bytes of a slot's message buffer
constexpr int VMCS_TASK_NAME_CHARS = 8;     // characters of the name the kernel keeps
constexpr int VMCS_PATH_SIZE = 256;         // replace_space's buffer
constexpr int VMCS_STRCMPI_MAX = 1024;      // characters strcmpi compares at most
constexpr int VMCS_NO_TASK = -1;            // no sender, no task

// ---- Message types ------------------------------------------------------------------------
#define VMCS_MESSAGE_LIST(X)  \
  X(M_ERROR_MSG, 0)           \
  X(M_INIT, 1)                \
  X(M_INIT_DONE, 2)           \
  X(M_QUIT, 3)                \
  X(M_QUIT_DONE, 4)           \
  X(M_CMD_FROM_EMPTY_FIFO, 5) \
  X(M_SOCK_READY, 6)          \
  X(M_TOUCH, 7)               \
  X(M_TIMER, 8)               \
  X(M_CMD_EXECUTE, 9)         \
  X(M_CMD_DONE, 10)           \
  X(M_MP_PRELOAD, 11)         \
  X(M_MP_SELECTPLAY, 12)      \
  X(M_MP_RECORD, 13)          \
  X(M_MP_VIEWFINDER, 14)      \
  X(M_MP_RECORDSTILL, 15)     \
  X(M_MP_PAUSE, 16)           \
  X(M_MP_PLAY, 17)            \
  X(M_MP_SEEK, 18)            \
  X(M_MP_STOP, 19)            \
  X(M_MP_CLEAR, 20)           \
  X(M_MP_RESTORE, 21)         \
  X(M_MP_STREAMS, 22)         \
  X(M_MP_GET_FRAME, 23)       \
  X(M_MP_FRAME_AVAILABLE, 24) \
  X(M_MP_END, 25)             \
  X(M_MP_ERROR, 26)           \
  X(M_MP_PAN, 27)             \
  X(M_MP_ZOOM, 28)            \
  X(M_MP_INSTALLDRM, 29)      \
  X(M_MP_CONTROL, 30)         \
  X(M_FRAME_READY, 31)        \
  X(M_IM_DECODE_DONE, 32)     \
  X(M_RG_PLAY, 33)            \
  X(M_RG_STOP, 34)            \
  X(M_PAINT, 35)              \
  X(M_KEY, 36)                \
  X(M_CMD_LOCAL_GENCMD, 37)   \
  X(M_SEND_DISK_STATUS, 38)   \
  X(M_ACK, 39)                \
  X(M_HOSTREQ_READMEM, 40)    \
  X(M_HOSTREQ_WRITEMEM, 41)   \
  X(M_PCM_LOAD, 42)           \
  X(M_PCM_PLAY, 43)           \
  X(M_PCM_STOP, 44)           \
  X(M_PCM_SEEK, 45)           \
  X(M_PCM_DONE, 46)           \
  X(M_MP_BUFFERING_TIME, 47)  \
  X(M_MP_SEEK_ACK, 48)        \
  X(M_IM_OP_CONT, 49)         \
  X(M_IM_OP_DONE, 50)         \
  X(M_IM_OP_STOP, 51)         \
  X(M_END_OF_LIST, 52)
#define VMCS_MESSAGE_ENUM_(name, value) name = value,
enum VMCS_MESSAGE_T : int { VMCS_MESSAGE_LIST(VMCS_MESSAGE_ENUM_) };
#undef VMCS_MESSAGE_ENUM_

// A message parameter: 32 bits on the target, pointer-wide here so that a
// parameter can carry a pointer as the media code's callers do.
typedef unsigned long VMCS_PARAM_T;

// One queued message.
struct VMCS_MSG_T {
  int16_t sender;  // task identifier, VMCS_NO_TASK for none
  uint16_t type;   // VMCS_MESSAGE_T
  VMCS_PARAM_T param1;
  VMCS_PARAM_T param2;
};

// A task's handler: called on the task for every message; a non-zero
// result ends the task.
typedef int (*VMCS_HANDLER_T)(int self, int sender, int type, VMCS_PARAM_T param1,
                              VMCS_PARAM_T param2);

// ---- Tasks and messages ---------------------------------------------------------------------
// Creates the host semaphore; once, before the first task. 0.
int vmcs_init();
// Starts `handler` as a task in the first slot not running and posts it
// M_INIT from `creator` with the two parameters. Returns the new task's
// identifier (the slot in the low byte), -1 on failure or with every slot
// running. `reserved` is not used.
int vmcs_create_task(int creator, const char* name, int stack_size, int reserved,
                     VMCS_HANDLER_T handler, VMCS_PARAM_T param1, VMCS_PARAM_T param2);
// The task body: receives messages for ever and hands them to the handler.
void vmcs_message_loop(int identifier, VMCS_HANDLER_T handler);
// Posts without waiting: 0 posted, 1 the destination does not run (or a bad
// slot), else the queue's error (2 full).
int vmcs_queue_message(int destination, int sender, int type, VMCS_PARAM_T param1,
                       VMCS_PARAM_T param2);
// The same without the host semaphore (interrupt handlers, timer routines):
// 0 posted, 1 not.
int vmcs_queue_message_hisr(int destination, int sender, int type, VMCS_PARAM_T param1,
                            VMCS_PARAM_T param2);
// Asks a running task to quit (M_QUIT), waits until it has stopped and
// cleans it up: 0; 1 when it was not running.
int vmcs_end_task(int identifier, int sender);
// Releases the kernel objects of a stopped task's slot.
void vmcs_cleanup_task(int identifier);
int vmcs_task_running(int identifier);
int vmcs_task_num_from_id(int identifier);
void vmcs_set_cookie(int identifier, uint32_t value);
uint32_t vmcs_get_cookie(int identifier);

// ---- Timers ---------------------------------------------------------------------------------
struct OemKernelTimer;  // the kernel port's timer (OemTimer)
struct VMCS_TIMER_T {
  OemKernelTimer* timer;
  int task;
  VMCS_PARAM_T param1;
  VMCS_PARAM_T param2;
};
// 0 created (disabled), 1 failure.
int vmcs_create_timer(VMCS_TIMER_T* timer);
// Re-arms the timer once after `ticks` kernel ticks; on expiry M_TIMER (no
// sender) with the two parameters goes to `task`. 0 or 1.
int vmcs_schedule_timer(VMCS_TIMER_T* timer, uint32_t ticks, int task, VMCS_PARAM_T param1,
                        VMCS_PARAM_T param2);
void vmcs_cancel_timer(VMCS_TIMER_T* timer);
void vmcs_end_timer(VMCS_TIMER_T* timer);

// ---- Memory ---------------------------------------------------------------------------------
// Alignment and priority are not used (the kit heap's alignment applies).
void* malloc_priority(int size, int alignment, int priority, const char* description);
void* calloc_priority(int size, int alignment, int priority, const char* description);
void* malloc_external(int size);
void* malloc_256bit(int size);
void free_256bit(void* block);
int vclib_priorityfree(void* block);

// ---- Checks and traces ----------------------------------------------------------------------
// Traces "vmcs assert @<line> in <file>" when the condition is 0; never stops.
void vmcs_assert(int condition, int line, const char* file);
void vmcs_bkpt(int line, const char* file);
void message_handler_logging(const char* name, int type);
// The name of a message type ("M_ERROR_MSG" for unknown types).
const char* vmcs_message_name(int type);

// ---- Strings --------------------------------------------------------------------------------
int strcmpi(const char* a, const char* b);
int strincmp(const char* a, const char* b, int n);
// Copies the path with a backslash before every blank into the path buffer.
char* replace_space(const char* path);
int VMCS_UTF16ToUTF8(const uint16_t* source, int units, int capacity, char* destination);
int VMCS_UTF8ToUTF16(const char* source, int capacity, uint16_t* destination);
int get_response_value();

// ---- Substitutes with a body (vmcs_dummy.cpp) -------------------------------------------------
int filesys_init();
void* vclib_memcpy(void* destination, const void* source, size_t count);
void* vclib_memset(void* destination, int value, size_t count);
void vclib_aligned_memset2(uint16_t* destination, uint16_t value, int count);
uint32_t _stc();
uint32_t univ_getmicrosecs();
int _count(uint32_t x);
int _msb(uint32_t x);
// One smoothing step of the fire effect over a 16 x 16 strip: every output
// byte is the sum of its eight neighbours in the source divided by 8; the
// rows and columns around the strip are read as well.
void vc_calc_fire(const uint8_t* source, uint8_t* destination, int pitch);
