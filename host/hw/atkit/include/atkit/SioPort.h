// The baseband kit's serial-port task "SIO" on the UART as the production
// tester's WLAN manufacturing frames reach the handset: it reads the bytes
// that arrive on the port and collects each frame, hands it to the
// handset's manufacturing frame handler and sends the handler's answer back
// on the same port, one byte at a time.
//
// Frames. A "~" (0x7E) followed by 0x86 starts a frame; the bytes from the
// 0x86 up to and including the next "~" are collected into a buffer of
// SIO_MFG_FRAME_SIZE bytes (zeroed at the frame's start) and handed over
// whole. Bytes outside a frame are not the tester's and are passed over;
// the "~" that ends a frame may itself open the next. A frame whose
// closing "~" has not come once the buffer is full is dropped, and the
// task hunts for the next "~". A frame may arrive split over any number of
// reads.
//
// The handler parses the frame in the buffer and writes its answer over
// it; it returns the answer's length (0: no answer). Without a handler the
// frames are dropped.
//
// Bytes sent on the port are kept, in order, for the tests and the host
// program; each byte is a write of its own.
//
// Relies on the chip kit's tasks, queues and messages.
#pragma once

#include <cstddef>
#include <vector>

#include "chipkit/ChipKit.h"
#include "chipkit/KitMsg.h"

constexpr int SIO_MFG_FRAME_SIZE = 64;
constexpr UInt8 SIO_MFG_FLAG = 0x7E;   // "~"
constexpr UInt8 SIO_MFG_START = 0x86;  // the first byte of a frame
constexpr TPriority_t SIO_TASK_PRIORITY = 29;
constexpr UInt32 SIO_QUEUE_ENTRIES = 32;
// Message of one read of the port: payload the bytes read.
constexpr MsgType_t MSG_SIO_RX_DATA = static_cast<MsgType_t>(0x21F1);

typedef int (*SIO_MfgFrameHandler_t)(UInt8* buffer);
// The handset's manufacturing frame handler (NULL: none).
void SIO_SetMfgFrameHandler(SIO_MfgFrameHandler_t handler);

// Creates the task "SIO" and its queue (once).
void SIO_Run();
// One read of the port: the bytes that arrived together, posted to the
// task (from any task). Nothing is posted before SIO_Run or for no bytes.
void SIO_PortReceive(const UInt8* data, size_t length);

// ---- For tests and the host program ------------------------------------------------------
// Every byte sent on the port since the last clear, in order, and the
// number of writes they took.
std::vector<UInt8> SIO_PortSent();
size_t SIO_PortWrites();
void SIO_PortClearSent();
// Forgets the handler, the task, a frame being collected and what was sent
// (tests).
void SIO_Reset();
