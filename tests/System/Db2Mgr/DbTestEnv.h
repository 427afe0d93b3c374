// Test environment of the database manager: the platform (system base, OS
// layer with the harness task as "TestMain", memory manager) in the host
// kernel, a NAND chip model with a small partition table whose file-system
// partition carries the main FAT volume "/" (root "/a") formed by the
// file manager, the folder "/DB2", and the database kit bound to the
// storage port (_Db2MgrBindPlatform).
//
// A chip can be kept in an image file and booted again (the power-cut
// tests), and the volume's sectors exported to a host image for mtools and
// the sqlite3 program. Peers run through hosttools::RunCmd; a missing peer
// fails the test. Assertion reports return to the caller and are captured.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "HostTools.h"
#include "dbkit/DbKit.h"
#include "nand/NandChip.h"

struct sqlite3;

namespace dbtest {

struct Env {
  // Load the chip from this file and mount its volume (no format) when
  // reboot is set; otherwise make a fresh chip (attached to the file when
  // one is named).
  std::string chipFile;
  bool reboot = false;
  // Use the chip already bound as the board's chip (the power-cut sweep
  // binds it) instead of making or loading one; with reboot it is only
  // opened.
  bool boardChip = false;
};

// Brings the platform, the volume and the kit up in the current kernel
// task (call first in a body given to RunInKernel). False on failure.
bool BootPlatform(const Env& env);

// Runs the body on the platform task with everything up.
KnStopReason RunDb(const Env& env, std::function<void()> body);

hostnand::NandChip* Chip();

// Writes the main volume's logical sectors into a host image file (inside
// a run, after the files were closed).
bool ExportVolume(const std::string& path);

// Full path of an installed program (hosttools::FindTool); fails the test
// and gives "/nonexistent/<name>" when it is missing.
std::string Tool(const std::string& name);

// Rows of a query as text, one line a row, columns joined by '|', from the
// kit's connection (inside a run).
std::string KitRows(iSQL* db, const char* sql);

// The same from a file on the host through SQLite's own file access.
std::string HostRows(const std::string& file, const char* sql);

// A host connection of a test keeps its temporary files (statement
// journals, sorts) in memory: the kit seeds SQLite's random numbers with a
// fixed value, so every test process would name its host temporary files
// alike and two running at once would collide on them.
void KeepHostTempFilesInMemory(sqlite3* db);

// Writes a text file through the file manager (inside a run).
bool WriteText(const char* path, const std::string& text);

// True when an assertion report mentions the text.
bool HasReport(const std::string& part);

}  // namespace dbtest
