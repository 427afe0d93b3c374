// Test environment of the contacts database (see CtTestEnv.h).
#include "CtTestEnv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "../AppSvcTestSim.h"
#include "../AppSvcTestStrings.h"
#include "../AppSvcTestVolume.h"
#include "Bml.h"
#include "CtSimCard.h"
#include "CtSvc.h"
#include "DevSIM.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "MemMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemFileMgr.h"
#include "OemMemMap.h"
#include "OemMessageHandler.h"
#include "OsAL.h"
#include "Registry.h"
#include "RsrcCompile.h"
#include "RsrcMgr.h"
#include "SysBase.h"
#include "graphics/WmGrpCore.h"
#include "nand/NandChip.h"
#include "sc_default_main.h"

// The file manager's write protection of "/SystemFS", and its volume table
// (FmInternal.h, whose phone-status names clash with the phone status's).
extern BOOL bSystemFsWriteProtection;
// MakeFactorySettingsFolder takes the function table and the partition of volume 0 from these two.
const FmVFuncs* __FmVolumeTable(int iVol);
FmPartitionType __FmVolumePartition(int iVol);

namespace cttest {
namespace {

SimBook gSim;
NeighbourStub gNb;
CallbackLog gLog;

BOOL Ignore(WmState*, WmEvent*) { return TRUE; }

// The first range spans all 16-bit event ids, so the handler that RunCt creates takes each event
// and reports it handled.
WmEventMapEntry kMap[] = {{0x0000, 0xFFFF, Ignore}, {0xFFFF, 0xFFFF, nullptr}};

// ---- Other neighbours ----

BOOL NbBluetooth(int, int, int) {
  // The three arguments are not kept; a test sees only how often the call came.
  gNb.bluetoothCalls++;
  return TRUE;
}
BOOL NbAnniv(int, int* index, BOOL* linked) {
  *index = gNb.annivLinked ? gNb.annivIndex : -1;
  *linked = gNb.annivLinked;
  // Both outputs are written on every call: when nothing is linked the index is -1 and not the
  // stub's annivIndex, and the return value repeats the linked flag.
  return gNb.annivLinked;
}
int NbSmlInit() { return gNb.smlReady ? 1 : 0; }
int NbSmlLoad() { return 0; }
// The sync stubs keep the verb and the item and drop the other arguments. They share one list, so
// a test can check their order, for example "add 12" and then "save".
void NbSmlAdd(int, int item, int, int) { gNb.smlCalls.push_back("add " + std::to_string(item)); }
void NbSmlReplace(int, int item, int, int) {
  gNb.smlCalls.push_back("replace " + std::to_string(item));
}
void NbSmlDelete(int, int item, int, int) {
  gNb.smlCalls.push_back("delete " + std::to_string(item));
}
void NbSmlDeleteAll(int, int) { gNb.smlCalls.push_back("deleteall"); }
void NbSmlSave() { gNb.smlCalls.push_back("save"); }
// These go to a list of their own, so their order relative to the smlCalls entries is not
// recorded.
int NbAsAdd(int key) {
  gNb.asCalls.push_back("add " + std::to_string(key));
  return 1;
}
int NbAsUpdate(int key) {
  gNb.asCalls.push_back("update " + std::to_string(key));
  return 1;
}
int NbAsDelete(int key, int) {
  gNb.asCalls.push_back("delete " + std::to_string(key));
  return 1;
}
void NbClog(int storage) { gNb.clogStorages.push_back(storage); }
BOOL NbWidget(const char* name, const void*, int) {
  // The event counts as sent even when widgetDelivers makes the answer FALSE, so a test can see
  // the attempt and the refusal.
  gNb.widgetEvents.push_back(name);
  return gNb.widgetDelivers;
}

// The media service.
const char* NbSavePath(const char* file, int) {
  char ext[16];
  FmGetFileExtEx(file, ext, sizeof ext);
  std::string e = ext;
  // The keys of saveFolders are upper case, so "vcf" and "VCF" find the same folder. The cast
  // matters because toupper is undefined for a negative char.
  for (char& c : e) c = (char)std::toupper((unsigned char)c);
  auto it = gNb.saveFolders.find(e);
  if (it == gNb.saveFolders.end()) it = gNb.saveFolders.find("");
  // The pointer leads into the map entry itself and holds only while the test leaves that entry
  // alone. Without an entry for the extension or the fallback the answer is null.
  return it == gNb.saveFolders.end() ? nullptr : it->second.c_str();
}
int NbFolderCount(const char*) { return gNb.folderCount; }
BOOL NbDuplicated(const char* path) {
  FmFileAttribute attr;
  // A path is taken when the test lists it or when the file exists, so a name collision can be
  // staged without writing a file.
  return gNb.takenPaths.count(path) != 0 || FmGetFileAttributes(path, &attr);
}

// The contacts module's strings (module 8, "Contact": the default groups
// and the file name of a nameless contact) and, of module 0, the default
// label of a SIM number type.
bool InstallContactStrings() {
  return appsvctest::InstallStrings(8, {{0x51, kNoNameFile},
                                        {0x6C, kGroupFamily},
                                        {0x6D, kGroupFriends},
                                        {0x6E, kGroupColleagues}}) &&
         appsvctest::InstallStrings(0, {{1037, kSimTypeLabel}});
}

}  // namespace

SimBook& Sim() { return gSim; }
NeighbourStub& Neighbours() { return gNb; }
CallbackLog& Callbacks() { return gLog; }

namespace {

// Puts a 28-byte record into a card file and the loaded cache.
void PutRecord(UInt16 efid, int file, int index, const char* name, const char* number) {
  Bytes f = SimNetFile(efid);
  Bytes r = Xdn(name, number);
  // Indexes start at 0: index 2 fills bytes 56 to 83 and needs a file of at least 84 bytes. An
  // index past the end leaves the card file as it was.
  if ((size_t)(index + 1) * 28 <= f.size()) {
    std::copy(r.begin(), r.end(), f.begin() + (long)index * 28);
    SetRecordFile(efid, 28, f);
  }
  CtSimInfo& info = CtSimGetStateInfo()->simInfo[file];
  // Without a loaded cache, or with an index beyond its count, only the card file has changed and
  // the function ends here.
  if (info.pSimRecordInfo == nullptr || index >= info.recordCount) return;
  _tagXDN& x = info.pSimRecordInfo[index];
  // Clearing the entry first keeps fields of an earlier record at this index from showing through.
  x = _tagXDN{};
  x.bUsed = 1;
  x.index = index;
  x.extIndex = -1;
  x.simFileID = (INT8)file;
  std::snprintf(x.szName, sizeof x.szName, "%s", name);
  std::snprintf(x.szPhoneNumber, sizeof x.szPhoneNumber, "%s", number);
}

}  // namespace

void SimBook::Install(int n, int f, int s) {
  SimNetCard card = GsmCard(0x01, s > 0);
  // The fdn member is read here, so a test sets it before calling Install; changing it later has
  // no effect on the inserted card.
  card.fdn = fdn;
  InsertSimCard(card);
  // The record files are laid after the card is inserted and before LoadPhonebook, which then
  // loads n, f and s empty records rather than the card's own contents.
  SetRecordFile(kEfAdn, 28, File(n, 28));
  SetRecordFile(kEfFdn, 28, File(f, 28));
  if (s > 0) SetRecordFile(kEfSdn, 28, File(s, 28), 1, 15);
  TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
}

void SimBook::InstallUsim(int n) {
  InsertSimCard(Usim());
  // The phone book reference file has a single 64-byte record that names the other files by tag
  // and file id, so these ids must match those of the SetRecordFile calls below.
  SetRecordFile(kEfPbr, 64,
                File(1, 64,
                     {Pbr({{0xC0, kUsimAdn, 1},
                           {0xC4, kUsimAnr, 2},
                           {0xCA, kUsimEmail, 3},
                           {0xC3, kUsimSne, 4},
                           {0xC6, kUsimGrp, 5}},
                          {}, {{0xC8, kUsimGas, 6}, {0xC7, kUsimAas, 7}})}));
  SetRecordFile(kUsimAdn, 28, File(n, 28));
  // ANR, EMAIL, SNE and GRP get n records like ADN, because entry k of each belongs to ADN record
  // k.
  SetRecordFile(kUsimAnr, 15, File(n, 15));
  SetRecordFile(kUsimEmail, 30, File(n, 30));
  SetRecordFile(kUsimSne, 20, File(n, 20));
  // The fill byte is 0x00 here because a zero in a GRP record means no group, so every contact
  // starts ungrouped.
  SetRecordFile(kUsimGrp, 10, File(n, 10, {}, 0x00));
  SetRecordFile(kUsimGas, 20, File(10, 20));
  SetRecordFile(kUsimAas, 20, File(10, 20));
  TASK_ASSERT(ASSERT_EQ(CT_LOAD_MEMORY_SUCCESS, LoadPhonebook()));
}

void SimBook::SetAdn(int index, const char* name, const char* number) {
  // The file id on the card depends on the card type, while the cache slot is CT_SIM_ADN for both.
  PutRecord(CtSimGetCardType() == SIM_CARD_TYPE_USIM ? kUsimAdn : kEfAdn, CT_SIM_ADN, index, name,
            number);
}

void SimBook::AddAdnRow(int index, const char* name, const char* number) {
  SetAdn(index, name, number);
  CtRecord r = Phone(name, {number});
  // Phone fills only the display name, and the mirrored row carries the name in the first name
  // too.
  std::snprintf(r.szFirstName, sizeof r.szFirstName, "%s", name);
  r.recordType = CT_RECORD_TYPE_ADN;
  // The row has the same index as the card record, which ties the two together.
  r.index = index;
  r.defaultPhoneIndex = -1;
  TASK_ASSERT(ASSERT_TRUE(CtDbCtAddSim(&r)));
}

void SimBook::SetSdn(int index, const char* name, const char* number) {
  PutRecord(kEfSdn, CT_SIM_SDN, index, name, number);
}

void SimBook::AddContact(int index, const char* name, const char* number, CtRecordType type) {
  // Every type other than FDN is put into the ADN file, while the row below keeps the type that
  // was passed.
  if (type == CT_RECORD_TYPE_FDN)
    PutRecord(kEfFdn, CT_SIM_FDN, index, name, number);
  else
    SetAdn(index, name, number);
  CtRecord r = Phone(name, {number});
  std::snprintf(r.szFirstName, sizeof r.szFirstName, "%s", name);
  r.recordType = type;
  r.index = index;
  r.defaultPhoneIndex = -1;
  // A refused row is recorded as a failure and the body goes on, unlike in AddAdnRow, which
  // asserts.
  EXPECT_TRUE(CtDbCtAddSim(&r));
}

void NeighbourStub::Install() {
  // The braces zero the table, so an operation not assigned below stays a null pointer.
  CtSvcNeighbourOps ops{};
  ops.BluetoothSetDeviceConfig = NbBluetooth;
  ops.OrgIsAnnivRecordLinkedWithContact = NbAnniv;
  ops.smlTaskGetIsSyncTaskInit = NbSmlInit;
  ops.smlupdateLoadMapTable = NbSmlLoad;
  ops.smlupdateNotifyAddItem = NbSmlAdd;
  ops.smlupdateNotifyReplaceItem = NbSmlReplace;
  ops.smlupdateNotifyDeleteItem = NbSmlDelete;
  ops.smlupdateNotifyDeleteAllItem = NbSmlDeleteAll;
  ops.smlupdateSaveMapTable = NbSmlSave;
  ops.AS_CtSvc_DeviceAdd = NbAsAdd;
  ops.AS_CtSvc_DeviceUpdate = NbAsUpdate;
  ops.AS_CtSvc_DeviceDelete = NbAsDelete;
  ops.ClogDeleteAllCallLogNameByStorage = NbClog;
  ops.SvcUnityPlayerSendEventEx = NbWidget;
  ops.MxCfgSvcGetSavePathByFile = NbSavePath;
  ops.MxSvcFsGetContentsCntByPathForFullCheck = NbFolderCount;
  ops.MxSvcFsIsDuplicatedFile = NbDuplicated;
  CtSvcSetNeighbourOps(&ops);
}

BOOL RecordCallback(const CtRecord* a, const CtRecord* b, CtManipulateType type) {
  // The names are copied into strings, so the log stays valid after the records are gone. The two
  // flags tell a missing record from one with an empty name.
  gLog.calls.push_back(
      {type, a != nullptr, b != nullptr, a ? a->szDisplayName : "", b ? b->szDisplayName : ""});
  return TRUE;
}

KnStopReason RunCt(std::function<void()> body, Options options) {
  // The capture and its policy are set before the kernel starts, so reports raised during the
  // bring-up already return to the caller.
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel([&]() {
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpPlatform()));
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpVolume()));
    TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
    // The factory files under "/SystemFS" are laid down by the tests as the
    // factory image would hold them.
    bSystemFsWriteProtection = FALSE;
    // Parents stand before their children in the list, and the write protection is lifted above
    // because three of the folders lie under "/SystemFS".
    for (const char* d : {"/DB2", "/Registry", "/User", "/User/Ct", "/SystemFS", "/SystemFS/User",
                          "/SystemFS/User/Ct"})
      TASK_ASSERT(ASSERT_TRUE(FmCreateDir(d)) << d << std::hex << " " << SysGetLastError());
    TASK_ASSERT(ASSERT_TRUE(_Db2MgrBindPlatform()));
    TASK_ASSERT(ASSERT_EQ(1, Db2Dispatch(DLL_CREATE, 0, 0, nullptr)));
    HEventHandler eh =
        WmCreateEventHandler("CtTest", nullptr, kMap, INVALID_HOBJ, EM_EH_CREATE_START);
    TASK_ASSERT(ASSERT_NE(eh, INVALID_HOBJ));
    // The test body runs as the handler's work, as the service's calls run
    // in the platform's main task: its timers belong to that handler.
    WmSetCurrentEventHandler(eh);
    // The soft timers run on the OS layer's soft-timer driver, started as
    // the handset's start order starts it.
    TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
    // The handset speaks English (the language of the string file below).
    _NvTestOverrideInt(NV_SI_LOCALE_LANGUAGE, 1);
    // The language is set before the resource manager is created, and the strings are installed
    // after it.
    TASK_ASSERT(ASSERT_TRUE(RsrcDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(InstallContactStrings()));
    gNb.Install();
    // With tables set to false the body starts on a database without the contact tables.
    if (options.tables) {
      TASK_ASSERT(ASSERT_TRUE(CtDbTableCreate()));
      Db2Commit();
    }
    // The platform, the volume, the registry and the database keep their
    // blocks for the run.
    harness::MarkHeapBaseline();
    // Blocks the body allocates come after the baseline, so it has to free them itself; only the
    // SIM caches are released for it.
    body();
    // The SIM phonebook keeps its caches for the life of the service.
    CtSimReleaseData();
  });
}

SimNetCard OpenSimCard(std::vector<UINT8> iccid, std::string imsi) {
  SimNetCard card;
  // With the PIN off the card opens without a code being entered.
  card.pin1Enabled = false;
  card.iccid = std::move(iccid);
  card.imsi = std::move(imsi);
  return card;
}

void InsertSimCard(const SimNetCard& card) { appsvctest::InsertSimCard(card); }

UINT32 AppHeapFree() { return MemGetAvailableSizeEx(HEAP_APP); }

std::string Value(const char* sql) {
  // The statement goes in as an argument and not as the format, so a percent sign in it, as in
  // LIKE 'A%', stays as written.
  int n = Db2Query("%s", sql);
  std::string v = "<none>";
  if (n > 0 && Db2GetNextRow() >= 0) {
    const char* t = Db2GetColumn(0);
    v = t != nullptr ? t : "<null>";
  }
  Db2Commit();
  return v;
}

CtRecord Phone(const char* display, std::initializer_list<const char*> numbers) {
  CtRecord r;
  CtDbInitCtRecord(&r);
  r.recordType = CT_RECORD_TYPE_PHONE;
  r.index = 0;
  std::snprintf(r.szDisplayName, sizeof r.szDisplayName, "%s", display);
  int i = 0;
  // A number keeps at most 41 characters plus its end mark. The list may not be longer than the
  // record's phoneInfo array.
  for (const char* n : numbers) std::snprintf(r.phoneInfo[i++].szNumber, 42, "%s", n);
  return r;
}

bool WriteBytes(const char* path, const std::string& bytes) {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  // An empty text makes an empty file: the truncating open is enough and no write is issued.
  bool ok = bytes.empty() || FmWriteFile(h, bytes.data(), (UINT32)bytes.size());
  // The close stands left of the && so that the handle is released even when the write failed.
  return FmCloseFile(h) && ok;
}

void MakeFactorySettingsFolder() {
  const FmVFuncs* vf = __FmVolumeTable(0);
  TASK_ASSERT(ASSERT_NE(vf, nullptr));
  // Only "/Settings" needs the volume's own call; the two folders below it go through the file
  // manager, parent first.
  TASK_ASSERT(ASSERT_TRUE(vf->CreateDir("/a/Settings", __FmVolumePartition(0))));
  for (const char* d : {"/Settings/Default", "/Settings/Default/Registry"})
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir(d)) << d);
}

void ShowCtLines() {
  // The mask sets all 16 case bits of the module, and the level is raised as well so that its
  // lines come through.
  gSysDebugConfig.diagnoseInfo[MID_CTSVC].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
}

std::string LastCtLine() {
  std::vector<capture::DebugLine> lines = capture::DebugLinesOf(MID_CTSVC);
  return lines.empty() ? "" : lines.back().message;
}

}  // namespace cttest
