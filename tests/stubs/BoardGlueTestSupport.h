// Set-up of the board glue's tests: the platform up to the event manager
// with the main test task, and the file manager over a RAM volume at "/"
// with "/Media", "/Debug" and "/Mount" (no card folder "/Mount/Mmc" until a
// test makes one). The files the tests leave stay on the volume.
//
// Relies on the test harness, the platform task set-up, the event manager
// and the file manager.
#pragma once

#include <string>
#include <vector>

namespace gluetest {

void BootWithRamVolumes();
// The bytes of a file, empty when it cannot be read.
std::vector<unsigned char> FileBytes(const char* path);
bool WriteBytes(const char* path, const std::vector<unsigned char>& bytes);
bool Exists(const char* path);

}  // namespace gluetest
