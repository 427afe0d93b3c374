// Private pieces of the database kit shared by its files: the connection
// record, the VFS registration, SQLite result mapping, the full-text
// engine's hooks into a connection, and small text helpers. Relies on
// SQLite and DbKit.h.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "dbkit/DbKit.h"

constexpr const char* DBKIT_VFS_NAME = "dbkit";

struct iSQL {
  sqlite3* db = nullptr;
  int id = 0;  // connection id handed to the port's transaction lock
  std::string path;
  std::string error;                         // last failure text
  int64_t changesAtBegin = 0;                // total changes when the transaction began
  bool ftsRegistered = false;                // the kit's tokenizer is known to this connection
  bool dialectReady = false;                 // the dialect's functions are known (DbKitDialect.cpp)
  std::map<std::string, int64_t> sequences;  // the number each sequence gave last
};

struct iSQL_STMT {
  iSQL* owner = nullptr;
  sqlite3_stmt* st = nullptr;
};

// Registers (once) the VFS over the current port; false without a port.
bool DbKitRegisterVfs();
// The kit's code for a SQLite result; records the text on the connection.
int DbKitCode(iSQL* c, int rc);
// Commits; a counted commit of a write transaction takes the next log
// position. Index runs commit uncounted: they change no data.
int DbKitCommit(iSQL* c, bool counted);
// Begins a transaction when the connection has none.
int DbKitEnsureTransaction(iSQL* c);
// Makes the catalogue tables of the kit when missing (log counter).
int DbKitEnsureCatalogue(iSQL* c);
// Registers the kit's tokenizer on a connection (full-text engine).
int DbKitFtsRegister(iSQL* c);

// Reads a whole file through the port; false when it cannot be opened.
bool DbKitReadPortFile(const char* path, std::string* out);
// Trims blanks and tabs (and a carriage return) at both ends.
std::string DbKitTrim(const std::string& s);
// Lower-cases ASCII letters.
std::string DbKitLower(const std::string& s);
// True when the name is a plain identifier the kit accepts for its own
// objects (letters, digits, '_', not starting with a digit, at most max).
bool DbKitIsPlainName(const std::string& s, size_t max);
