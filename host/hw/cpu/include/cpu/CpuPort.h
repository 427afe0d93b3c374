// A device's data port as the CPU sees it: one memory-mapped FIFO register
// (a NAND or display controller's data register, 8 or 16 bits wide) to which
// every access of a transfer goes. On this host the register is this
// object: reads take the next value the device side queued (0xFF.. when
// the queue is empty, as a floating bus reads), writes are handed to the
// device side; every access, read or write, is recorded in order with its
// width and value, so tests see exactly the bus cycles a routine made.
//
// Not thread-safe: used by one kernel task at a time, as the hardware
// register is.
//
// Relies on nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CpuPort {
 public:
  struct Access {
    bool write;
    uint8_t width;  // 8 or 16
    uint16_t value;
  };

  // Device side: values the next reads return, in order.
  void Queue16(uint16_t v) { reads_.push_back(v); }
  void Queue8(uint8_t v) { reads_.push_back(v); }

  // CPU side.
  uint16_t Read16() { return Take(16, 0xFFFF); }
  uint8_t Read8() { return (uint8_t)Take(8, 0xFF); }
  void Write16(uint16_t v) { log_.push_back({true, 16, v}); }
  void Write8(uint8_t v) { log_.push_back({true, 8, v}); }

  // The recorded bus cycles, and the values written (in order).
  const std::vector<Access>& Log() const { return log_; }
  std::vector<uint16_t> Written() const {
    std::vector<uint16_t> out;
    for (const Access& a : log_)
      if (a.write) out.push_back(a.value);
    return out;
  }
  size_t Reads() const {
    size_t n = 0;
    for (const Access& a : log_) n += a.write ? 0 : 1;
    return n;
  }
  void Clear() {
    log_.clear();
    reads_.clear();
  }

 private:
  uint16_t Take(uint8_t width, uint16_t idle) {
    uint16_t v = idle;
    if (!reads_.empty()) {
      v = (uint16_t)(reads_.front() & idle);
      reads_.pop_front();
    }
    log_.push_back({false, width, v});
    return v;
  }
  std::deque<uint16_t> reads_;
  std::vector<Access> log_;
};
