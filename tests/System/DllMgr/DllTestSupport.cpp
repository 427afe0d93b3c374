// Fixtures of the DLL manager's tests (see DllTestSupport.h).
#include "DllTestSupport.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "DllMgr.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "HostTools.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "MmuPaging.h"
#include "PlatformTask.h"
#include "PseudoDlls.h"
#include "cpu/CpuModel.h"

namespace dlltest {

namespace {

constexpr UINT32 kWindow = NIMB_VIRTUAL_WEBKIT_START_ADDR;
constexpr UINT32 kRoOffset = 0x100;
const char kNames[] = "\0ER_RO\0ER_RW\0ZI\0.shstrtab";  // offsets 0, 1, 7, 13, 16
// These are byte offsets into kNames, as sh_name requires, so a name added or lengthened there
// shifts the later ones here. The literal's closing zero ends .shstrtab, which makes sizeof kNames
// 26.
constexpr UINT32 kNameRo = 1, kNameRw = 7, kNameZi = 13, kNameStr = 16;

// Slots keep their counts and hooks from one test to the next until AddPseudo or UseHostEntry
// resets them.
TestModule g_modules[kTestModuleSlots];
EntryRecord g_entry;
// HostEntry indexes kDispatch with this, so UseHostEntry has to set it before any host entry runs.
int g_entrySlot = -1;
UINT32 g_roAddr, g_roSize, g_ziAddr, g_ziSize;

// A dispatch pointer carries no context of its own, so the slot number is compiled in: each
// instantiation records into its own g_modules entry.
template <int N>
BOOL SlotDispatch(UINT32 action, ULONG /*p1*/, ULONG /*p2*/, void* /*p3*/) {
  TestModule& m = g_modules[N];
  switch (action) {
    case DLL_CREATE:
      ++m.creates;
      m.callerOnCreate.push_back(OsGetCurrentDLL());
      // The create is counted even when the test has set a failing result.
      return m.createResult;
    case DLL_START:
      ++m.starts;
      // The hook runs inside the start call, after the count has gone up, so it already sees this
      // start counted.
      if (m.onStart) m.onStart();
      return TRUE;
    case DLL_DELETE:
      ++m.deletes;
      return TRUE;
    default:
      ++m.others;
      return FALSE;
  }
}

// Entry i must be SlotDispatch<i>. Raising kTestModuleSlots without adding entries would leave
// null pointers at the end.
constexpr EcomDispatch kDispatch[kTestModuleSlots] = {
    SlotDispatch<0>, SlotDispatch<1>, SlotDispatch<2>, SlotDispatch<3>,
    SlotDispatch<4>, SlotDispatch<5>, SlotDispatch<6>, SlotDispatch<7>};

// A failed load gives an empty result, the same as asking for zero bytes, so a test that expects
// contents should compare them in full.
Bytes ReadAt(UINT32 va, UINT32 n) {
  Bytes b(n);
  if (n != 0 && !CpuLoad(va, b.data(), n)) b.clear();
  return b;
}

// Plays the module's entry function. It copies the code and ZI bytes at the moment of the call, so
// a test can check what the loader had in place before any module code ran. Calls accumulate,
// while the other fields hold the latest call only.
ULONG HostEntry(ULONG /*classRegistry*/, ULONG did) {
  ++g_entry.calls;
  g_entry.did = static_cast<DID>(did);
  g_entry.staticBase = _OsGetCurrentStaticBase();
  g_entry.ro = ReadAt(g_roAddr, g_roSize);
  g_entry.zi = ReadAt(g_ziAddr, g_ziSize);
  return reinterpret_cast<ULONG>(kDispatch[g_entrySlot]);
}

// The file is opened at its end so that tellg gives the size, then rewound. An empty file succeeds
// with no bytes.
bool ReadHostFile(const std::string& path, Bytes* out) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return false;
  out->assign(static_cast<size_t>(f.tellg()), 0);
  f.seekg(0);
  f.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(out->size()));
  return bool(f);
}

}  // namespace

// ---- Module files -------------------------------------------------------------------------

void Put16(Bytes* b, size_t at, UINT16 v) {
  (*b)[at] = static_cast<UINT8>(v);
  (*b)[at + 1] = static_cast<UINT8>(v >> 8);
}

// Writes little-endian whatever the host's order. The buffer must already reach at + 4, as the
// index is not checked.
void Put32(Bytes* b, size_t at, UINT32 v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<UINT8>(v >> (8 * i));
}

UINT32 Get32(const Bytes& b, size_t at) {
  return static_cast<UINT32>(b[at]) | static_cast<UINT32>(b[at + 1]) << 8 |
         static_cast<UINT32>(b[at + 2]) << 16 | static_cast<UINT32>(b[at + 3]) << 24;
}

size_t ShField(const ModuleLayout& l, int i, size_t field) {
  return l.shOffset + i * kShdrSize + field;
}

// Lays out a small ELF32 image: headers, code at 0x100, RW, ZI, extra bytes, section names,
// section headers. With roSize 0x44, for example, RW starts at 0x144. The layout handed back lets
// tests patch single fields or bytes.
Bytes BuildModule(const ModuleSpec& spec, ModuleLayout* pLayout) {
  ModuleLayout l;
  l.roOffset = kRoOffset;
  l.rwOffset = l.roOffset + spec.roSize;
  l.ziOffset = l.rwOffset + spec.rwSize;
  const UINT32 ziInFile = spec.zi ? spec.ziSize : 0;
  l.strOffset = l.ziOffset + ziInFile + spec.extra;
  // Rounds the end of the names up to a multiple of 4: names at 0x150 end at 0x16A, so the headers
  // start at 0x16C.
  l.shOffset = (l.strOffset + sizeof kNames + 3) & ~3u;
  l.fileSize = l.shOffset + 5 * kShdrSize;
  Bytes b(l.fileSize, 0);
  // ELF header.
  const UINT8 ident[16] = {0x7F, 'E', 'L', 'F', 1, 1, 1};
  std::memcpy(b.data(), ident, sizeof ident);
  Put16(&b, kEType, 2);
  Put16(&b, 18, 40);  // ARM
  Put32(&b, 20, 1);
  Put32(&b, kEEntry, kWindow + l.roOffset);
  // 52 is the size of an ELF32 header, so the only program header follows it directly and ends at
  // 84, well before the code at 0x100.
  Put32(&b, kEPhoff, 52);
  Put32(&b, kEShoff, l.shOffset);
  Put32(&b, 36, 0x05000000);  // EABI version 5
  Put16(&b, 40, 52);
  Put16(&b, kEPhentsize, 32);
  Put16(&b, kEPhnum, 1);
  Put16(&b, kEShentsize, kShdrSize);
  // Must agree with the five rows of shs and the room reserved in fileSize.
  Put16(&b, kEShnum, 5);
  Put16(&b, kEShstrndx, kShStr);
  // The program header: the whole file, loaded at the window.
  Put32(&b, 52, 1);  // PT_LOAD
  Put32(&b, 52 + 4, 0);
  Put32(&b, 52 + 8, kWindow);
  Put32(&b, 52 + 12, kWindow);
  // The file size stops where ZI starts and the memory size on the next line adds ZI, the usual
  // way to ask for zeroed memory.
  Put32(&b, 52 + 16, l.ziOffset);
  Put32(&b, 52 + 20, l.ziOffset + (spec.zi ? spec.ziSize : 0));
  Put32(&b, 52 + 24, 7);
  Put32(&b, 52 + 28, 4);
  // Contents.
  for (UINT32 i = 0; i < spec.roSize; ++i) b[l.roOffset + i] = static_cast<UINT8>(0x10 + i);
  // Code counts up from 0x10 and data from 0x80, so a byte tells where it came from while the code
  // is at most 0x70 bytes long.
  for (UINT32 i = 0; i < spec.rwSize; ++i) b[l.rwOffset + i] = static_cast<UINT8>(0x80 + i);
  // The file holds non-zero bytes where ZI will lie, so ZI that was never cleared shows up as 0xAA
  // in the entry record.
  std::memset(b.data() + l.ziOffset, 0xAA, ziInFile);
  for (UINT32 i = 0; i < spec.extra; ++i) b[l.ziOffset + ziInFile + i] = static_cast<UINT8>(i * 7);
  std::memcpy(b.data() + l.strOffset, kNames, sizeof kNames);
  // Section headers.
  struct Sh {
    // Rows must stand in the order of the kSh indexes. Types 1, 3 and 8 are PROGBITS, STRTAB and
    // NOBITS; flags 6 are ALLOC and EXECINSTR, flags 3 are WRITE and ALLOC.
    UINT32 name, type, flags, offset, size;
  } shs[5] = {{0, 0, 0, 0, 0},
              {kNameRo, 1, 6, l.roOffset, spec.roSize},
              {kNameRw, 1, 3, l.rwOffset, spec.rwSize},
              {kNameZi, 8, 3, l.ziOffset, spec.zi ? spec.ziSize : 0},
              {kNameStr, 3, 0, l.strOffset, static_cast<UINT32>(sizeof kNames)}};
  for (int i = 0; i < 5; ++i) {
    // The buffer starts zeroed, so skipping the row is enough, and the string table keeps its
    // index.
    if (i == kShZi && !spec.zi) continue;  // left a null section
    Put32(&b, ShField(l, i, kShName), shs[i].name);
    Put32(&b, ShField(l, i, kShType), shs[i].type);
    Put32(&b, ShField(l, i, 8), shs[i].flags);
    // The file is loaded whole at the window, so an address is the window plus the file offset.
    // The null section and the names get address 0.
    Put32(&b, ShField(l, i, kShAddr), i == 0 || i == kShStr ? 0 : kWindow + shs[i].offset);
    Put32(&b, ShField(l, i, kShOffset), shs[i].offset);
    Put32(&b, ShField(l, i, kShSize), shs[i].size);
  }
  if (pLayout != nullptr) *pLayout = l;
  return b;
}

// ---- Signatures ---------------------------------------------------------------------------

std::string BuildKey() { return DLL_TEST_SIGNING_KEY; }
std::string TestOnlyKey() { return std::string(DLL_TEST_FIXTURES) + "/test-only-module-key.pem"; }

Bytes Sign(const Bytes& module, DID did, const std::string& key) {
  hosttools::TempDir tmp("dllsign");
  const std::string mod = tmp.Path("module.bin"), sig = tmp.Path("module.sig");
  {
    // The inner block closes the stream, which flushes the module to disk before modsign reads it.
    std::ofstream f(mod, std::ios::binary);
    f.write(reinterpret_cast<const char*>(module.data()), std::streamsize(module.size()));
  }
  char didText[16];
  std::snprintf(didText, sizeof didText, "0x%08X", static_cast<unsigned>(did));
  hosttools::CmdResult r = hosttools::RunCmd(std::string(DLL_TEST_MODSIGN) + " sign --key '" + key +
                                             "' --did " + didText + " " + mod + " " + sig);
  // ASSERT macros cannot be used in a function that returns a value, so a failed run is recorded
  // and the function carries on.
  EXPECT_EQ(r.status, 0) << r.out;
  Bytes out;
  EXPECT_TRUE(ReadHostFile(sig, &out));
  return out;
}

// ---- Files --------------------------------------------------------------------------------

bool WriteBytes(const std::string& path, const Bytes& bytes) {
  return fmfiles::WriteFile(path.c_str(), std::string(bytes.begin(), bytes.end()));
}

// DID 0x222100 with extension DLL gives dir/DLL00222100.DLL; the SIG file differs only in its
// extension.
std::string ModulePath(const char* dir, DID did, const char* ext) {
  char name[32];
  std::snprintf(name, sizeof name, "/DLL%08X.%s", static_cast<unsigned>(did), ext);
  return std::string(dir) + name;
}

// Requirements are numbered from 1: needs {0x222101} adds "DLL-Require-1: Static, 00222101, 1.0,".
// An empty type leaves the DLL-Type line out.
std::string Dif(DID did, const std::string& type, const std::vector<DID>& needs) {
  char id[16];
  std::snprintf(id, sizeof id, "%08X", static_cast<unsigned>(did));
  std::string s = std::string("DLL-Name: M") + id + "\r\nDLL-ID: " + id +
                  "\r\nDLL-Version: 1.0\r\nDLL-Vendor: Test\r\nDLL-URL: local\r\n"
                  "DLL-Zip-Size: 1\r\n";
  if (!type.empty()) s += "DLL-Type: " + type + "\r\n";
  for (size_t i = 0; i < needs.size(); ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "DLL-Require-%d: Static, %08X, 1.0,\r\n",
                  static_cast<int>(i + 1), static_cast<unsigned>(needs[i]));
    s += line;
  }
  return s;
}

bool WriteDif(const char* dir, DID did, const std::string& type, const std::vector<DID>& needs) {
  char name[32];
  std::snprintf(name, sizeof name, "/DIF%08X.DIF", static_cast<unsigned>(did));
  return fmfiles::WriteFile((std::string(dir) + name).c_str(), Dif(did, type, needs));
}

bool InstallFileModule(const char* dir, DID did, const Bytes& module,
                       const std::vector<DID>& needs) {
  // Stops at the first write that fails, leaving the earlier files in place. The build key is used
  // because its public half is the one the image trusts.
  return WriteBytes(ModulePath(dir, did, "DLL"), module) &&
         WriteBytes(ModulePath(dir, did, "SIG"), Sign(module, did, BuildKey())) &&
         WriteDif(dir, did, "", needs);
}

// ---- Test modules -------------------------------------------------------------------------

TestModule& Module(int slot) { return g_modules[slot]; }
EcomDispatch DispatchOf(int slot) { return kDispatch[slot]; }

// Resets the slot first, so set createResult or onStart through the returned reference, after this
// call.
TestModule& AddPseudo(int slot, DID did) {
  g_modules[slot] = TestModule{};
  g_modules[slot].did = did;
  EXPECT_TRUE(testsupport::AddPseudoDll(did, kDispatch[slot]));
  return g_modules[slot];
}

EntryRecord& Entry() { return g_entry; }

// The entry record, slot and addresses are shared by all host entries, so only the latest call's
// module is described properly; a second call redirects entries registered earlier to its slot.
void UseHostEntry(DID did, int slot, UINT32 roAddr, UINT32 roSize, UINT32 ziAddr, UINT32 ziSize) {
  g_modules[slot] = TestModule{};
  g_modules[slot].did = did;
  g_entry = EntryRecord{};
  g_entrySlot = slot;
  g_roAddr = roAddr;
  g_roSize = roSize;
  g_ziAddr = ziAddr;
  g_ziSize = ziSize;
  // Drops any entry left for this DID so that the registration below starts afresh.
  _DllUnregisterHostEntry(did);
  EXPECT_TRUE(_DllRegisterHostEntry(did, HostEntry));
}

// ---- Platform -----------------------------------------------------------------------------

void RunDll(std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  // On failure this leaves only RunDll: the body is skipped, but the calling test goes on after
  // it.
  ASSERT_TRUE(OemDevCpuBootMmu());
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files there
  RunInKernel([&] {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    // Parents are listed before their children.
    for (const char* d :
         {"/System", "/System/Exe", "/System/Exe/Orvel", "/User", "/User/Exe", "/User/Exe/Orvel"})
      FmCreateDir(d);
    for (int i = 0; gSysDllPathTbl[i] != nullptr; ++i)
      TASK_ASSERT(ASSERT_TRUE(FmCreateDir(gSysDllPathTbl[i])));
    // The manager is created in two calls told apart by p1, after the volume and the module
    // directories exist.
    TASK_ASSERT(ASSERT_TRUE(DllDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(DllDispatch(DLL_CREATE, 1, 0, nullptr)));
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    for (int m : {MID_DLLMGR, MID_EXCEPTION}) gSysDebugConfig.diagnoseInfo[m].debugCases = 0xFFFF;
    // The image's own entry loads modules for the tests: its list of
    // modules loaded by hand gets its array now, with the set-up's blocks.
    TASK_ASSERT(ASSERT_TRUE(__DllAddLdtList(DID_ORVEL_BUILT_IN, DLL_LIST_MANUAL_CALLEES, 0x700)));
    TASK_ASSERT(
        ASSERT_TRUE(__DllRemoveLdtList(DID_ORVEL_BUILT_IN, DLL_LIST_MANUAL_CALLEES, 0x700)));
    // Has to stay directly before the body: output and heap blocks from the set-up must not count
    // against the test.
    capture::Reset();
    harness::MarkHeapBaseline();
    body();
    // Every test unloads what it loaded; the image's own entry goes with the
    // table (its lists keep the capacity they grew to).
    if (__DllGetLdtCount() > 1) {
      // A non-fatal failure, so the leftover modules are still printed and the table is still
      // destroyed.
      ADD_FAILURE() << "modules left in the loaded-module table";
      DllPrintLDT(DLL_DBG);
    }
    __DllDestroyLdt();
  });
}

// The callback accepts every block. The total includes the set-up's blocks, so compare counts
// taken before and after a step.
int LiveBlocks() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

int MappedWindowChunks() {
  int n = 0;
  const UINT32 first =
      (NIMB_VIRTUAL_WEBKIT_START_ADDR - NIMB_VIRTUAL_HEAP_START_ADDR) / MEM_VIRTUAL_CHUNK_SIZE;
  // Counts from the window's first chunk to the end of the table, so chunks used above the
  // window's start are all included.
  for (UINT32 i = first; i < MEM_VIRTUAL_CHUNK_COUNT; ++i)
    n += gMemVirtualChunkTable[i].bUsed ? 1 : 0;
  return n;
}

// Copies the texts, so the result outlives a later capture::Reset.
std::vector<std::string> DebugTexts() {
  std::vector<std::string> out;
  for (const capture::DebugLine& l : capture::DebugLines()) out.push_back(l.message);
  return out;
}

}  // namespace dlltest
