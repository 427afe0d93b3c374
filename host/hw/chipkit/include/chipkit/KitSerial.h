// The chip kit's serial trace output: the debug UART that the media
// framework and the codec glue write their trace lines to. Every line is
// recorded in order (tests read them back); with echo on it is also printed
// to the host's stderr. A line is kept as written, its own "\r\n" included.
//
// Relies on ChipKit.h.
#pragma once

#include <string>
#include <vector>

#include "chipkit/ChipKit.h"

// Sends `text` to the serial trace; NULL sends nothing.
void SERIAL_TraceOutput(const char* text);
// printf-like form of the above (cut to 1023 characters).
void SERIAL_TracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::vector<std::string> KitSerialLines();
void KitSerialClear();
void KitSerialEcho(bool on);
