// The general-purpose I/O lines of the host board, with the chip kit's GPIO
// calls that the handset's board glue makes, and the board's register bus
// as far as that glue reaches it.
//
// Pins 0 to 31. A pin is an output until it is configured as an input. An
// input pin has a level (what the switch wired to it drives) and an
// interrupt: every change of level, and every glitch the board raises
// (a contact bounce too short to read as a level), latches the pin's pending
// flag; while the pin's interrupt is enabled and a routine is registered, a
// pending flag runs that routine once in interrupt context (through the host
// kernel's injection, at the tick of the change) and stays latched until the
// routine clears it. Enabling the interrupt of a pin whose flag is still
// latched runs the routine at once. Level changes come from the board's
// switches (the slide switch, BoardInput.h) or from tests, in task or
// interrupt context.
//
// Register bus: 32-bit registers at fixed addresses, each read and write
// recorded with its tick in one trace (BoardRegTrace), together with the
// GPIO calls above, so a test can check the order of a set-up sequence.
// Unknown addresses read 0 and keep what is written.
//
// Relies on the host kernel (injection, ticks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int BOARD_GPIO_PINS = 32;

// The GPIO block's registers the test screens read (one bit per pin): the
// data output and input, pull enable and pull direction (1 up), and the two
// test-point selections.
constexpr uint32_t BOARD_GPIO_DATA_OUT = 0x088CE010u;
constexpr uint32_t BOARD_GPIO_DATA_IN = 0x088CE014u;
constexpr uint32_t BOARD_GPIO_PULL_ENABLE = 0x088CE018u;
constexpr uint32_t BOARD_GPIO_PULL_UPDOWN = 0x088CE01Cu;
constexpr uint32_t BOARD_GPIO_TESTPOINT0 = 0x088CE030u;
constexpr uint32_t BOARD_GPIO_TESTPOINT1 = 0x088CE034u;
// The GPIO block's interrupt-configuration registers (one bit per pin).
constexpr uint32_t BOARD_GPIO_INT_CONFIG0 = 0x088CE020u;
constexpr uint32_t BOARD_GPIO_INT_CONFIG1 = 0x088CE028u;

typedef void (*GpioIsr_t)(void);

// ---- The chip kit's GPIO calls ------------------------------------------------------
// Configures the pins of `dirMask` as inputs; the four masks are the
// controller's direction, pull, edge and both-edge settings (recorded).
void GPIO_ConfigInput(uint32_t dirMask, uint32_t pullMask, uint32_t edgeMask,
                      uint32_t bothEdgeMask);
// Configures the pins of `pinMask` as outputs (0: none; recorded).
void GPIO_ConfigOutput(uint32_t pinMask);
void GPIO_RegisterIsr(int pin, GpioIsr_t isr);
void GPIO_EnableInterrupt(int pin);
void GPIO_DisableInterrupt(int pin);
void GPIO_ClearInterrupt(int pin);
// The level of an input pin (0 or 1); 0 for an output or a pin out of range.
int GPIO_ReadPin(int pin);

// ---- The register bus -----------------------------------------------------------------
uint32_t BoardRegRead32(uint32_t address);
void BoardRegWrite32(uint32_t address, uint32_t value);

// ---- The board's side (switches, tests) ---------------------------------------------------
// Drives the level of an input pin; a change latches its interrupt.
void BoardGpioSetLevel(int pin, int level);
// A glitch: latches the pin's interrupt without changing its level.
void BoardGpioGlitch(int pin);
bool BoardGpioIsInput(int pin);
bool BoardGpioInterruptEnabled(int pin);
bool BoardGpioInterruptPending(int pin);
// Times the pin's routine has run.
int BoardGpioIsrRuns(int pin);

// One line per bus access and GPIO call, oldest first:
// "<tick> write 0x088ce020 0x00000000", "<tick> read 0x088ce020 0xbfffffff",
// "<tick> gpio enable 30", "<tick> gpio config-input 0x40000000 ..." and so on.
std::vector<std::string> BoardRegTrace();
// Forgets the pins, the registers and the trace (tests).
void BoardGpioReset();
