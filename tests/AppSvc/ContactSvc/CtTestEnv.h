// Test environment of the contacts database: the platform (system base, OS
// layer with the event manager's timer callback, memory manager, event
// manager), the main FAT volume on a NAND chip model mounted at "/" with the
// folders the service
// uses, the registry, the database kit bound to the storage port and the
// SQL layer created, an event handler on the test task (the soft timers'
// owner), the resource manager with the contacts module's string file,
// and the contact tables made.
//
// The SIM device and the SIM phonebook are the real ones: a test that needs
// a card starts the device with the host's simulated card in the slot
// (InsertSimCard, SimBook); without that the device is not created and
// answers as on a phone without one. The neighbours that have no subsystem
// here are recording stand-ins registered through the service's seam: they
// record every call and answer from their fields. Assertion reports return
// to the caller.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../AppSvcTestVolume.h"
#include "Capture.h"
#include "CtDbApi.h"
#include "CtSvcPorts.h"
#include "Harness.h"
#include "dbkit/Db2Sql.h"
#include "simmodem/SimNet.h"

namespace cttest {

// The SIM phonebook over the host's simulated card: a test inserts a card
// and loads its phonebook (Install, InstallUsim), then puts records into
// the card and the loaded cache as if the card had held them when it was
// loaded (SetAdn, SetSdn).
struct SimBook {
  bool fdn = false;  // fixed dialling on for the card inserted next
  // A GSM card with n ADN, f FDN and s SDN records of 28 bytes (no SDN
  // service when s is 0), empty, inserted and its phonebook loaded.
  void Install(int n = 250, int f = 10, int s = 10);
  // A USIM whose one phonebook set has n ADN records with EMAIL, SNE, ANR
  // and GRP files linked by record number and GAS and AAS files of 10
  // records, inserted and loaded.
  void InstallUsim(int n = 250);
  // Puts a record into the card and the cache at `index` (in use).
  void SetAdn(int index, const char* name, const char* number);
  // SetAdn, and the record's row in the database as the SIM phonebook
  // mirrors it (a SIM contact named in its first and display names).
  void AddAdnRow(int index, const char* name, const char* number);
  void SetSdn(int index, const char* name, const char* number);
  // A SIM contact (ADN) or fixed-dialling entry (FDN) at `index`: on the
  // card, in its cache and in its table.
  void AddContact(int index, const char* name, const char* number,
                  CtRecordType type = CT_RECORD_TYPE_ADN);
};
SimBook& Sim();
// Card file ids of the USIM that InstallUsim makes.
constexpr UInt16 kUsimAdn = 0x4F3A, kUsimEmail = 0x4F50, kUsimSne = 0x4F51, kUsimAnr = 0x4F40,
                 kUsimGrp = 0x4F26, kUsimGas = 0x4F4C, kUsimAas = 0x4F4D;

// The stand-in of the neighbours that have no subsystem here.
struct NeighbourStub {
  std::vector<std::string> widgetEvents;
  BOOL widgetDelivers = TRUE;  // the widget player's answer to an event
  std::vector<std::string> smlCalls;
  std::vector<std::string> asCalls;
  std::vector<int> clogStorages;
  int bluetoothCalls = 0;
  BOOL annivLinked = FALSE;
  int annivIndex = 7;
  BOOL smlReady = FALSE;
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

// The strings as the resource manager hands them out (English): the names
// of the default groups and the file name of a contact without a display
// name (contacts module), the default label of a SIM number type.
constexpr const char* kGroupFamily = "Family";
constexpr const char* kGroupFriends = "Friends";
constexpr const char* kGroupColleagues = "Colleagues";
constexpr const char* kNoNameFile = "No name";
// Module 0's default label of a SIM number type.
constexpr const char* kSimTypeLabel = "Other";

// Starts the SIM device and the OEM message task that brings it the
// baseband's SIM indications, puts `card` (the host's simulated card) in
// the slot and lets the card open: its ICCID and IMSI are then in the
// device's caches. The blocks the device and the task keep become part of
// the heap baseline.
void InsertSimCard(const SimNetCard& card);
// A card without PIN with the given ICCID (10 raw bytes) and IMSI digits.
SimNetCard OpenSimCard(std::vector<UINT8> iccid, std::string imsi);

// Free bytes of the application heap (bitmaps are allocated there): equal
// before and after an operation when it released every bitmap it made.
UINT32 AppHeapFree();

// Rows of a statement on the layer's connection, one line a row, columns
// joined by '|' (NULL as "<null>"); the transaction is committed.
using appsvctest::Rows;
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

// Makes the factory settings folder "/Settings/Default/Registry" (inside a
// run). "/Settings" comes with the flash image, the file manager makes no
// new folders at the root: it is laid on the volume (root "/a") below the
// file manager.
void MakeFactorySettingsFolder();

// Lets the contacts service's progress lines (module MID_CTSVC) through to
// the capture, and the last of them since the capture was reset.
void ShowCtLines();
std::string LastCtLine();
// The database file copied to a host file (inside a run).
using appsvctest::ExportDatabase;

}  // namespace cttest
