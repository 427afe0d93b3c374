// Test environment of the media-transfer responder: the platform, the main
// FAT volume on a NAND chip model mounted at "/", the SQL layer, the
// registry files, the media service's index of "/Media", the responder's
// components and its task, started as the MTP agent starts it (object
// database, MtpInitialize, USB function, state ONSERVICE), and the
// computer's side of the cable: packets sent in over the USB glue (each
// from a heap block of exactly its size) and the writes of the bulk-in and
// interrupt pipes read back, the adapter's write completions given as the
// kit's USB task gives them. The agent "AgentMTP" records the request
// events it receives. Assertion reports return to the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "Mtp.h"

namespace mtptest {

using Bytes = std::vector<uint8_t>;

// The phone storage's id.
constexpr uint32_t kPhone = MTP_STORAGE_ID_PHONE;

// Runs the body with the responder up; `bSession` opens session 1 first.
void RunMtp(std::function<void()> body, bool bSession = true);

// A command container of `code` with transaction id and parameters.
Bytes Command(uint16_t code, uint32_t transId, std::vector<uint32_t> params = {});
// A data container of `code` with transaction id and payload.
Bytes Data(uint16_t code, uint32_t transId, const Bytes& payload);
// Little-endian pieces.
void Put16(Bytes& b, uint32_t v);
void Put32(Bytes& b, uint32_t v);
Bytes PtpString(const std::string& ascii);
uint32_t Get32(const Bytes& b, size_t at);
uint16_t Get16(const Bytes& b, size_t at);

// Sends packets to the responder and lets it work until it is quiet (all
// writes completed); each packet is a separate bulk-out read completion.
void Send(const std::vector<Bytes>& packets);

// What one transaction sent back on the bulk-in pipe.
struct Reply {
  std::vector<Bytes> writes;  // every bulk-in write, zero-length packets included
  Bytes data;                 // the data phase: all writes before the response, joined
  Bytes response;             // the last write when it is a response container
  uint16_t code() const { return response.size() >= 8 ? Get16(response, 6) : 0; }
  uint32_t param(int i) const { return Get32(response, 12 + 4 * (size_t)i); }
  size_t params() const { return response.size() >= 12 ? (response.size() - 12) / 4 : 0; }
};
// Sends the packets and collects what came back meanwhile.
Reply Exchange(const std::vector<Bytes>& packets);
// One command without data out.
Reply Call(uint16_t code, std::vector<uint32_t> params = {});
// A command with a data-out phase (the data container in one packet).
Reply CallWithData(uint16_t code, std::vector<uint32_t> params, const Bytes& payload);
// The next transaction id Call uses.
uint32_t NextTransaction();
// Writes of the interrupt pipe since the run began.
std::vector<Bytes> EventWrites();
// Request events the agent received: (action, param1, param2).
struct AgentEvent {
  uint32_t action;
  unsigned long param1, param2;
};
std::vector<AgentEvent> AgentEvents();

// Files on the volume; the media service is told (as a file manager
// application would do) so that they get their indexes.
void MakeFile(const std::string& path, const std::string& content);
void MakeDir(const std::string& path);
std::string ReadFile(const std::string& path);
// Appends to a file without telling the media service.
void AppendFile(const std::string& path, const std::string& content);
bool Exists(const std::string& path);
// The media service's index (the object handle) of a path.
uint32_t HandleOf(const std::string& path);

// An ObjectInfo dataset for SendObjectInfo.
Bytes ObjectInfo(uint32_t storage, uint16_t format, uint32_t size, const std::string& name,
                 uint32_t parent = 0);

// Rows of a statement, one line a row, columns joined by '|'.
std::string Rows(const char* sql);
// The sqlite3 program's output for `sql` on a copy of the database file.
std::string Sqlite(const std::string& sql);
// Lets the capture show the responder's debug lines; number of lines with `text`.
void ShowMtpLines();
int Lines(const char* text);

}  // namespace mtptest
