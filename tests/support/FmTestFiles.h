// Whole-file helpers of the tests that go through the file manager's
// public API: a file written from a text and a file read back as a text,
// and a RAM volume at "/" holding the WLAN chip's driver files.
//
// Relies on: the file manager.
#pragma once

#include <string>

namespace fmfiles {

// Creates or truncates the file at `path` and writes `text`; true when the
// file was written and closed.
bool WriteFile(const char* path, const std::string& text);

// The content of the file at `path`; "<absent>" when it does not exist and
// "<unreadable>" when it does not open.
std::string ReadFile(const char* path);

// Creates the file manager with a RAM volume mounted at "/", marks the
// file manager initialised and writes the WLAN chip's firmware and NVRAM
// files under /SystemFS/Driver (placeholder bytes, as the driver model
// only needs them present); false when any step fails.
bool MountRamRootWithWlanChipFiles();

}  // namespace fmfiles
