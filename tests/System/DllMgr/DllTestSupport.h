// Shared fixtures of the DLL manager's tests: small module files (ELF32 ARM
// executables linked at the module window) built byte by byte, their
// signatures made by modsign with the build's key or the test-only key,
// information files, test modules whose dispatch entries count and script
// what they are asked, and the platform the manager runs on (MMU, OS layer,
// memory and event managers, a RAM volume as "/" with the module
// directories, the DLL manager with its event handler).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "DllMgrInternal.h"
#include "EventPlatform.h"
#include "Harness.h"

namespace dlltest {

using Bytes = std::vector<UINT8>;

// ---- Module files -------------------------------------------------------------------------
// Layout of a built module, file offsets and sizes:
//   0        ELF header (52 bytes)
//   52       one program header (32 bytes): p_offset 0, p_vaddr = the window start
//   0x100    "ER_RO", roSize bytes of code (a pattern)
//   ...      "ER_RW", rwSize bytes of data (a pattern)
//   ...      fill: ziInFile bytes of 0xAA that "ZI" covers, then extra bytes
//   ...      the section-name table, then five section headers
//            (null, ER_RO, ER_RW, ZI, .shstrtab); e_shstrndx 4
// Every section's link address is the window start plus its file offset;
// the entry is the start of ER_RO.
struct ModuleSpec {
  UINT32 roSize = 0x40;
  UINT32 rwSize = 0x20;
  bool zi = true;
  UINT32 ziSize = 0x40;  // ZI starts at the fill; sizes past the fill reach beyond the file
  UINT32 extra = 0;      // bytes after the fill (to make large files)
};

struct ModuleLayout {
  UINT32 roOffset, rwOffset, ziOffset, strOffset, shOffset;
  UINT32 fileSize;
};

Bytes BuildModule(const ModuleSpec& spec = {}, ModuleLayout* pLayout = nullptr);

// Offsets of fields in a built module (for the malformed variants).
constexpr size_t kEType = 16, kEEntry = 24, kEPhoff = 28, kEShoff = 32, kEPhentsize = 42,
                 kEPhnum = 44, kEShentsize = 46, kEShnum = 48, kEShstrndx = 50;
constexpr size_t kShdrSize = 40;
constexpr int kShRo = 1, kShRw = 2, kShZi = 3, kShStr = 4;
constexpr size_t kShName = 0, kShType = 4, kShAddr = 12, kShOffset = 16, kShSize = 20;

void Put16(Bytes* b, size_t at, UINT16 v);
void Put32(Bytes* b, size_t at, UINT32 v);
UINT32 Get32(const Bytes& b, size_t at);
// Offset of a field of section header i of a built module.
size_t ShField(const ModuleLayout& l, int i, size_t field);

// ---- Signatures ---------------------------------------------------------------------------
// The key the image under test trusts (the build's signing key) and a key
// it does not trust (the tests' fixture).
std::string BuildKey();
std::string TestOnlyKey();
// The 80-byte signature file modsign makes for `module` under `did`.
Bytes Sign(const Bytes& module, DID did, const std::string& key);

// ---- Files --------------------------------------------------------------------------------
bool WriteBytes(const std::string& path, const Bytes& bytes);
std::string ModulePath(const char* dir, DID did, const char* ext);  // dir/DLL%08X.<ext>
// An information file: the required keys, "DLL-Type" when `type` is given,
// and one "Static" requirement line per DID of `needs`.
std::string Dif(DID did, const std::string& type, const std::vector<DID>& needs = {});
bool WriteDif(const char* dir, DID did, const std::string& type,
              const std::vector<DID>& needs = {});
// A signed file module in `dir`: the module, its signature (build key) and
// an information file without the built-in bit.
bool InstallFileModule(const char* dir, DID did, const Bytes& module,
                       const std::vector<DID>& needs = {});

// ---- Test modules -------------------------------------------------------------------------
// What a test module's dispatch entry was asked, and what it does.
struct TestModule {
  DID did = 0;
  int creates = 0, starts = 0, deletes = 0, others = 0;
  BOOL createResult = TRUE;
  std::function<void()> onStart;    // runs inside DLL_START (the module's own code)
  std::vector<DID> callerOnCreate;  // OsGetCurrentDLL() seen inside DLL_CREATE
};
constexpr int kTestModuleSlots = 8;
// Slot i of the test modules: its record and its dispatch entry.
TestModule& Module(int slot);
EcomDispatch DispatchOf(int slot);
// Gives slot `slot` to `did` and adds it as a pseudo DLL of the image.
TestModule& AddPseudo(int slot, DID did);
// The host entry of a file module: returns the dispatch entry of `slot`.
// Records, per call, the static base in force and the module's first code
// word and ZI bytes read through the MMU at their link addresses.
struct EntryRecord {
  int calls = 0;
  DID did = 0;
  ULONG staticBase = 0xFFFFFFFF;
  Bytes ro, zi;
};
EntryRecord& Entry();
void UseHostEntry(DID did, int slot, UINT32 roAddr, UINT32 roSize, UINT32 ziAddr, UINT32 ziSize);

// ---- Platform -----------------------------------------------------------------------------
// Boots the MMU, then runs `body` in the kernel on the main test task with
// the OS layer, the memory, event and file managers ("/" a RAM volume with
// the five module directories), and the DLL manager created with its event
// handler; reports return to their caller. The heap blocks of that set-up
// are the baseline; the RAM volume's files may stay.
void RunDll(std::function<void()> body);
// Receives and processes every event the calling task has now
// (EventPlatform.h).
using evplatform::DrainEvents;
// Blocks of the platform heap that are allocated now.
int LiveBlocks();
int MappedWindowChunks();               // chunks of the module window in use
std::vector<std::string> DebugTexts();  // the captured debug lines' texts

}  // namespace dlltest
