// The handset's board glue in the baseband kit's tree, as far as it is
// built: the "DEVMSG" task, the baseband's second registered client beside
// the OEM message task. Every baseband broadcast reaches both; "DEVMSG"
// handles the few board messages that concern it (battery and touch-screen
// measurements, the video-call hand-over counters) and releases its own
// reference to every message, the others unread.
//
// "DEVMSG" runs at 20 on the baseband's scale (a lower number runs first),
// ahead of "VAZIZEZ" (36), on a queue "DevMsg" of 100 message pointers with
// waiters by priority. Its six semaphores "SEMVT1" to "SEMVT9" guard the
// video codec and the display during video calls.
//
// Relies on the chip kit, the simulated modem's client registration and
// the host board's driver calls.
#pragma once

#include <chipkit/KitMsg.h>

constexpr TPriority_t TASKPRI_DEVMSG = 20;
constexpr UInt32 STACKSIZE_DEVMSG = 4096;
constexpr UInt32 QUEUESIZE_DEVMSG = 100;

extern Queue_t devMsg_queue;
extern Task_t devMsg_task;
extern UInt8 devMsg_client_id;

// Video-call hand-over state, touched only by the "DEVMSG" task.
extern UInt32 VTStartId;
extern UInt32 PutToModemIndex;
extern UInt32 GetFromModemIndex;

// Creates the queue "DevMsg", registers DEVMSG_PostMsg with the baseband
// (every message) and creates the task; returns it. The queue exists before
// the registration, so no broadcast can reach the callback without it. A
// second call makes nothing and returns the task.
Task_t StartDevMsgTask();
// Posts the message pointer to "DevMsg", waiting for room without limit; a
// post that fails all the same is the baseband's assertion (the message is
// not released).
void DEVMSG_PostMsg(InterTaskMsg_t* msg);
// The task body: sets VTStartId to 0, creates the six semaphores, then
// handles and releases every message for ever.
void DEVMSG_TaskEntry();
// Handles one message (unknown ids are left alone).
void DEVMSG_ProcessMsg(InterTaskMsg_t* msg);

// Wait for ever on / release "SEMVT6" (video codec) and "SEMVT7" (display).
void VideoCodec_OptainSemaphore();
void VideoCodec_ReleaseSemaphore();
void Display_OptainSemaphore();
void Display_ReleaseSemaphore();
