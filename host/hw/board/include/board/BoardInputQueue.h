// Input handed to the board from outside the kernel, as a hand gives it:
// the window's keyboard and mouse and the console's lines
// (board/BoardInput.h steps) go into one queue and reach the board's
// keypad and touch panel in order, each of them, at the pace the keypad
// scans. Nothing in the queue is dropped.
//
// - A batch (one console line, one key or button event of the window) is
//   handed in whole; its steps' `ms` count from the moment its first step
//   is applied ("press 5" is the key's down, and its up 100 ms after that
//   down really happened), and a batch starts no earlier than it came.
// - One key at a time, as the phone's keypad takes them: a key (or the
//   pen) goes down only while no other key and no pen is down. A key
//   pressed while another is held (rollover, fast typing) waits until the
//   held one comes up, and that key's up passes it in the queue; the pen
//   is one more key here.
// - The keypad's scan: two key (or pen) downs or ups are at least
//   BOARD_INPUT_SCAN_MS apart, and every key and the pen stays down at
//   least BOARD_INPUT_MIN_HOLD_MS (a click whose button comes up in the
//   same instant is still a press the phone's drivers see).
// - The pen's moves follow the pen's down in order, unpaced.
// - Every other step (a shot, the slide, the network's side) waits for
//   everything queued before it: a shot asked for after keys shows them.
//
// Each step is applied in the running kernel's interrupt context
// (BoardInputApply), after the trace, when one is set, was told of it.
//
// Relies on the board's input steps and the host kernel's injection.
#pragma once

#include <cstdint>
#include <vector>

#include "board/BoardInput.h"

// The keypad's scan period and the shortest press, in milliseconds.
constexpr uint32_t BOARD_INPUT_SCAN_MS = 20;
constexpr uint32_t BOARD_INPUT_MIN_HOLD_MS = 50;

// Queues one batch of steps; from any host thread, or a task or interrupt
// of the running kernel. The steps wait while no kernel runs.
void BoardInputQueueSteps(std::vector<BoardInputStep> steps);

// Called in interrupt context with each queued step as it is applied
// (NULL: none); the program logs them.
void BoardInputQueueSetTrace(BoardInputStepFn fn);

// Forgets everything queued and what the queue holds down (tests).
void BoardInputQueueReset();
