// Test environment of the contacts database: the platform (system base, OS
// layer with the event manager's timer callback, memory manager, event
// manager), the main FAT volume on a NAND chip model mounted at "/" with the
// folders the service
// uses, the registry, the database kit bound to the storage port and the
// SQL layer created, an event handler on the test task (the soft timers'
// owner), and the contact tables made.
//
// The SIM phonebook and the other neighbours are recording stand-ins
// registered through the service's seams: they record every request and
// answer from their fields. Assertion reports return to the caller.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Capture.h"
#include "CtDbApi.h"
#include "CtSvcPorts.h"
#include "Harness.h"
#include "dbkit/Db2Sql.h"

namespace cttest {

// The SIM phonebook stand-in: a card with an ADN, FDN and SDN cache.
struct SimStub {
  struct Request {
    int command;
    int index;
    CtSimRecord record;  // copy of a record handed over (zero otherwise)
  };
  CtSimState state{};
  std::vector<_tagXDN> adn, fdn, sdn;
  std::vector<CtSimRecord> adnRecords, fdnRecords;
  std::vector<Request> requests;
  std::vector<std::pair<int, int>> events;
  int loads = 0, restores = 0;
  int cardType = 0;        // 0 GSM, 1 USIM
  BOOL accessible = TRUE;  // ADN and FDN reachable
  BOOL fdnMode = FALSE;
  BOOL enabledAdn = TRUE, enabledFdn = FALSE;
  int accept = 1;  // answer of every request
  int loadingStatus = CT_LOAD_MEMORY_SUCCESS;
  int freeGroup = 0;

  // Makes the caches (n ADN, f FDN, s SDN entries) and installs the stub.
  void Install(int n = 250, int f = 10, int s = 10);
  // Puts a record into the ADN cache at `index` (in use).
  void SetAdn(int index, const char* name, const char* number);
  void SetSdn(int index, const char* name, const char* number);
};
SimStub& Sim();

// The other neighbours' stand-in.
struct NeighbourStub {
  UINT8 iccid[10] = {};
  int iccidLength = 10;
  SimImsiInfo imsi{};
  std::vector<std::string> widgetEvents;
  std::vector<std::string> smlCalls;
  std::vector<std::string> asCalls;
  std::vector<int> clogStorages;
  int bluetoothCalls = 0;
  BOOL annivLinked = FALSE;
  int annivIndex = 7;
  BOOL smlReady = FALSE;
  // The image library: pictures it can read, by path; decodes made and
  // bitmaps not released yet.
  struct Image {
    int codec;
    UINT32 width, height;
    bool decodes;
    bool chromakey;
  };
  std::map<std::string, Image> images;
  struct Decode {
    std::string file;
    int width, height, output;
  };
  std::vector<Decode> decodes;
  int liveBitmaps = 0;
  // The media service: save folder by extension (upper case; "" for any
  // other), the file count it reports, and paths it counts as taken
  // besides the files that exist.
  std::map<std::string, std::string> saveFolders;
  int folderCount = 0;
  std::set<std::string> takenPaths;
  void Install();
};
NeighbourStub& Neighbours();

struct Options {
  bool tables = true;  // make the contact tables before the body
};

// Runs the body on the test task with everything up.
KnStopReason RunCt(std::function<void()> body, Options options = {});

// Rows of a statement on the layer's connection, one line a row, columns
// joined by '|' (NULL as "<null>"); the transaction is committed.
std::string Rows(const char* sql);
// One value of a statement.
std::string Value(const char* sql);

// A phone record with a display name and up to five numbers.
CtRecord Phone(const char* display, std::initializer_list<const char*> numbers = {});

// Records the contact-change callbacks.
struct CallbackLog {
  struct Call {
    CtManipulateType type;
    bool hasFirst, hasSecond;
    std::string firstName, secondName;
  };
  std::vector<Call> calls;
};
CallbackLog& Callbacks();
BOOL RecordCallback(const CtRecord* a, const CtRecord* b, CtManipulateType type);

// Writes a file through the file manager (inside a run).
bool WriteBytes(const char* path, const std::string& bytes);
// The database file copied to a host file (inside a run).
bool ExportDatabase(const std::string& hostPath);

}  // namespace cttest
