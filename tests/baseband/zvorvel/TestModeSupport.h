// Shared set-up of the test-mode tests: the platform with the LCD device,
// a formatted board NAND, the test-mode task started and the mode started
// as the display application starts it; helpers that wait for the next
// one-second tick and read the window.
//
// Relies on the harness, the device platform, the LCD device, the board's
// NAND, the test-mode window's screen service and the test mode.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tmtest {

using Lines = std::vector<std::string>;

// Runs `body` in the kernel with the test mode running and started (mode
// 0); the run ends when the body returns. `prepare` runs before the kernel
// with the board's chip (to place NAND contents).
void Run(const std::function<void()>& body);
// Waits for the next tick of the repeat timer (one second) to have run.
void Tick(int seconds = 1);
// The window's lines.
Lines Window();
// Sends a code as the display application does and waits one tick.
Lines Open(unsigned int code);
// Sends a selection or a number as the display application does, waits one
// tick and the pauses of the screen's action (a tenth of a second at most).
Lines Send(unsigned int value);
// Presses hardware keys ("#" and "*" by their characters, digits too).
void Keys(const std::string& keys);

}  // namespace tmtest
