// The handset's board glue in the baseband kit's tree that reaches the
// platform: the client start-up through which the baseband's start-up task
// "MSC" starts the platform (SYS_ClientInit early, SYS_ClientRun once the
// protocol stack runs), the board's service tasks "MMI", "DEVMSG" and
// "HWWatchDogKick", and the posts of board events to the OEM message task.
//
// "DEVMSG" is the baseband's second registered client beside the OEM
// message task. Every baseband broadcast reaches both; "DEVMSG" handles the
// few board messages that concern it (battery and touch-screen
// measurements, the video-call hand-over counters) and releases its own
// reference to every message, the others unread.
//
// Tasks on the baseband's scale (a lower number runs first): "DEVMSG" 20
// (queue "DevMsg" of 100 message pointers, waiters by priority), "MMI" 38
// (queue "MMI" of 150, waiters in arrival order), "HWWatchDogKick" 1
// (no queue; kicks the hardware watchdog every 30,000 ticks). Each queue
// exists before the task that reads it. The six semaphores "SEMVT1" to
// "SEMVT9" of "DEVMSG" guard the video codec and the display during video
// calls.
//
// Relies on the chip kit, the simulated modem's client registration, the
// host board's driver calls, the kit-side board hooks, the OEM message
// task, the USB class-mode selection, the driver settings file and the
// platform's start-up.
#pragma once

#include "OemMessageHandler.h"
#include "SysBase.h"
#include "chipkit/KitMsg.h"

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

// ---- Client start-up ----------------------------------------------------------------------
// Keypad driver set-up, board devices, DMA flag; TRUE. Before the stack runs.
BOOL SYS_ClientInit();
// Starts the board's service tasks, the platform (early start, the OEM
// message task, the platform proper), the watchdog kick task and the board
// drivers, in that order; BootingStartStatus is 1 at its end.
void SYS_ClientRun();
// Its USB step: with the baseband's default AT device or log port on USB
// ("USB..."), the serial class unless mass storage only is set, and the
// channels named USB moved there.
void __SysClientSetUsbPorts();
// The initialisers of global objects. The system's globals are plain static
// data that need no constructor run, so there is nothing to do; kept as
// the start-up's named step.
void lazy_cpp_Initialize();
// The platform's two start entry points that SYS_ClientRun calls, for the
// host program and the tests that wrap them (NULL restores orvelTaskPreInit
// and orvelMain).
void _SysClientSetPlatformStart(BOOL (*preInit)(), BOOL (*platformMain)());

// ---- "MMI" ---------------------------------------------------------------------------------
// Priority TASKPRI_MMI (38) is the OEM message task's reference point
// (OemMessageHandler.h).
constexpr UInt32 STACKSIZE_MMI = 3072;
constexpr UInt32 QUEUESIZE_MMI = 150;
extern Queue_t mmi_queue;
extern Task_t mmi_task;
// Creates the queue "MMI" and the task; a second call returns the task.
Task_t StartMMITask();
// Posts to "MMI", waiting for room without limit (a failed post is the
// baseband's assertion; the message is not released).
void MMI_PostMsg(InterTaskMsg_t* msg);
// The task body: releases every message it takes.
void MMI_TaskEntry();

// ---- "HWWatchDogKick" --------------------------------------------------------------------------
constexpr TPriority_t TASKPRI_HWWDOG = 1;
constexpr UInt32 STACKSIZE_HWWDOG = 1024;
constexpr Ticks_t HWWDOG_KICK_TICKS = 30000;
extern Task_t hwWatchDogKick_task;
// For ever: sleeps 30,000 ticks, then kicks the hardware watchdog.
void HWWatchDogKickTaskEntry();

// ---- Posts to the OEM message task ------------------------------------------------------------
// MSG_AUDIO_EXTDEV_IND (0xE004) with the accessory id, for the sound port.
void DevHeadsetEventpost(UInt8 audioExtDevId);
// The headset driver's event callback: hands the accessory id on.
void DevTreat(UInt8 audioExtDevId);
// Switches the main LCD and key backlights off and posts MSG_BM_SLEEP_IND
// (0xE011, no payload).
void postBmSleepCmdToGlueQueue();
// Posts MSG_NETMODE_SET (0xE012) with the 1-byte network mode.
void postNetModeSettingToGlueQueue(UInt8 netMode);
