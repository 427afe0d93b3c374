// The board's GPIO lines and register bus (board/BoardGpio.h). A mutex
// guards the model because tests read it from the host thread; it is never
// held while a pin's routine runs.
#include "board/BoardGpio.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "kernel/Kernel.h"

namespace {

// A level change or a glitch latches a pin as pending, and a run of its routine is injected into
// the kernel once the pin is also enabled and has a routine. Registering, enabling, changing the
// level and glitching each test that condition under the lock and schedule after releasing it. The
// injected run tests it again, because the pin may have been disabled or cleared in between.
// Registers are a plain map from address to value, and configuration, interrupt control and
// register accesses are traced with their tick.
struct Pin {
  bool input = false;
  int level = 0;
  bool enabled = false;
  // Latched even while the pin is disabled. Running the routine does not drop it;
  // GPIO_ClearInterrupt or a reset does.
  bool pending = false;
  bool runScheduled = false;  // an injection that will run the routine is on its way
  GpioIsr_t isr = nullptr;
  int runs = 0;
};

std::mutex gGpioLock;
Pin* gPins;  // BOARD_GPIO_PINS entries, made on first use
std::map<uint32_t, uint32_t>* gRegs;
std::vector<std::string>* gTrace;

bool ValidPin(int pin) { return pin >= 0 && pin < BOARD_GPIO_PINS; }

Pin* PinsLocked() {
  if (gPins == nullptr) gPins = new Pin[BOARD_GPIO_PINS];
  return gPins;
}

// The caller holds the lock. Enabling pin 5 at tick 120 records "120 gpio enable 5".
void TraceLocked(const std::string& what) {
  if (gTrace == nullptr) gTrace = new std::vector<std::string>();
  gTrace->push_back(std::to_string(KnGetTicks()) + " " + what);
}

void RunIsr(void* arg);

// With the lock held: TRUE when the pin's routine is due and no run of it is
// on its way; the caller then schedules it with Schedule() once the lock is
// released (an injection is a switch point, and the routine takes the lock).
bool DueLocked(int pin) {
  Pin& p = PinsLocked()[pin];
  if (!p.pending || !p.enabled || p.isr == nullptr || p.runScheduled) return false;
  // Claimed under the lock, so edges that come before the run share it: a level going 0, 1, 0 in
  // that time gives one run, which reads 0.
  p.runScheduled = true;
  return true;
}

void Schedule(int pin) {
  // The pin number itself travels as the pointer value, so there is nothing to allocate or free.
  KnInject(KnGetTicks(), RunIsr, reinterpret_cast<void*>(static_cast<intptr_t>(pin)));
}

// Interrupt context: runs the pin's routine if it is still due.
void RunIsr(void* arg) {
  const int pin = static_cast<int>(reinterpret_cast<intptr_t>(arg));
  GpioIsr_t isr = nullptr;
  {
    std::lock_guard<std::mutex> lk(gGpioLock);
    Pin& p = PinsLocked()[pin];
    // Dropped even when nothing is due any more, or the pin could never be scheduled again;
    // dropped before the call, so an edge raised inside the routine can schedule a further run.
    p.runScheduled = false;
    if (p.pending && p.enabled && p.isr != nullptr) {
      isr = p.isr;
      ++p.runs;
    }
  }
  // Called from the copy with the lock released, since the routine may call the GPIO functions,
  // which take this non-recursive mutex.
  if (isr != nullptr) isr();
}

std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", v);
  return text;
}

void ConfigPins(uint32_t mask, bool input) {
  // Pins whose bit is clear keep their direction: mask 0x5 touches pins 0 and 2 only.
  for (int pin = 0; pin < BOARD_GPIO_PINS; ++pin)
    if (mask & (1u << pin)) PinsLocked()[pin].input = input;
}

}  // namespace

void GPIO_ConfigInput(uint32_t dirMask, uint32_t pullMask, uint32_t edgeMask,
                      uint32_t bothEdgeMask) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  ConfigPins(dirMask, true);
  TraceLocked("gpio config-input " + Hex(dirMask) + " " + Hex(pullMask) + " " + Hex(edgeMask) +
              " " + Hex(bothEdgeMask));
}

void GPIO_ConfigOutput(uint32_t pinMask) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  ConfigPins(pinMask, false);
  TraceLocked("gpio config-output " + Hex(pinMask));
}

void GPIO_RegisterIsr(int pin, GpioIsr_t isr) {
  bool due = false;
  {
    std::lock_guard<std::mutex> lk(gGpioLock);
    TraceLocked("gpio register-isr " + std::to_string(pin));
    if (!ValidPin(pin)) return;
    PinsLocked()[pin].isr = isr;
    // An edge latched before the routine was registered is delivered now.
    due = DueLocked(pin);
  }
  if (due) Schedule(pin);
}

void GPIO_EnableInterrupt(int pin) {
  bool due = false;
  {
    std::lock_guard<std::mutex> lk(gGpioLock);
    TraceLocked("gpio enable " + std::to_string(pin));
    if (!ValidPin(pin)) return;
    PinsLocked()[pin].enabled = true;
    due = DueLocked(pin);
  }
  if (due) Schedule(pin);
}

// The pending latch is kept, so an edge that comes while disabled runs the routine after the next
// enable.
void GPIO_DisableInterrupt(int pin) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  TraceLocked("gpio disable " + std::to_string(pin));
  if (ValidPin(pin)) PinsLocked()[pin].enabled = false;
}

void GPIO_ClearInterrupt(int pin) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  TraceLocked("gpio clear " + std::to_string(pin));
  if (ValidPin(pin)) PinsLocked()[pin].pending = false;
}

int GPIO_ReadPin(int pin) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  // A pin not configured as input reads 0 whatever its level.
  if (!ValidPin(pin) || !PinsLocked()[pin].input) return 0;
  return PinsLocked()[pin].level;
}

uint32_t BoardRegRead32(uint32_t address) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  if (gRegs == nullptr) gRegs = new std::map<uint32_t, uint32_t>();
  auto it = gRegs->find(address);
  // An address never written reads 0 and gets no entry.
  uint32_t v = it == gRegs->end() ? 0 : it->second;
  TraceLocked("read " + Hex(address) + " " + Hex(v));
  return v;
}

void BoardRegWrite32(uint32_t address, uint32_t value) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  if (gRegs == nullptr) gRegs = new std::map<uint32_t, uint32_t>();
  (*gRegs)[address] = value;
  TraceLocked("write " + Hex(address) + " " + Hex(value));
}

void BoardGpioSetLevel(int pin, int level) {
  bool due = false;
  {
    std::lock_guard<std::mutex> lk(gGpioLock);
    if (!ValidPin(pin)) return;
    Pin& p = PinsLocked()[pin];
    // Any nonzero level counts as 1, so going from 1 to 7 is no edge.
    level = level ? 1 : 0;
    if (p.level == level) return;
    p.level = level;
    p.pending = true;
    due = DueLocked(pin);
  }
  if (due) Schedule(pin);
}

// Latches an edge without changing the level, so the routine reads the same level as before.
void BoardGpioGlitch(int pin) {
  bool due = false;
  {
    std::lock_guard<std::mutex> lk(gGpioLock);
    if (!ValidPin(pin)) return;
    PinsLocked()[pin].pending = true;
    due = DueLocked(pin);
  }
  if (due) Schedule(pin);
}

bool BoardGpioIsInput(int pin) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  return ValidPin(pin) && PinsLocked()[pin].input;
}

bool BoardGpioInterruptEnabled(int pin) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  return ValidPin(pin) && PinsLocked()[pin].enabled;
}

bool BoardGpioInterruptPending(int pin) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  return ValidPin(pin) && PinsLocked()[pin].pending;
}

int BoardGpioIsrRuns(int pin) {
  std::lock_guard<std::mutex> lk(gGpioLock);
  return ValidPin(pin) ? PinsLocked()[pin].runs : 0;
}

std::vector<std::string> BoardRegTrace() {
  std::lock_guard<std::mutex> lk(gGpioLock);
  return gTrace != nullptr ? *gTrace : std::vector<std::string>();
}

void BoardGpioReset() {
  std::lock_guard<std::mutex> lk(gGpioLock);
  // A run still on its way finds the pin neither pending nor enabled and does nothing.
  for (int pin = 0; pin < BOARD_GPIO_PINS; ++pin) PinsLocked()[pin] = Pin();
  if (gRegs != nullptr) gRegs->clear();
  if (gTrace != nullptr) gTrace->clear();
}
