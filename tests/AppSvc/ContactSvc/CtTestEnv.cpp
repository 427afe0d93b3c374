// Test environment of the contacts database (see CtTestEnv.h).
#include "CtTestEnv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "../AppSvcTestVolume.h"
#include "Bml.h"
#include "CtSvc.h"
#include "DevSIM.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "MemMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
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

// The file manager's write protection of "/SystemFS".
extern BOOL bSystemFsWriteProtection;

namespace cttest {
namespace {

SimStub gSim;
NeighbourStub gNb;
CallbackLog gLog;

BOOL Ignore(WmState*, WmEvent*) { return TRUE; }

WmEventMapEntry kMap[] = {{0x0000, 0xFFFF, Ignore}, {0xFFFF, 0xFFFF, nullptr}};

// ---- SIM phonebook stand-in ----

CtSimState* StGetState() { return &gSim.state; }
BOOL StGetRecord(int file, int index, CtSimRecord* out) {
  const std::vector<CtSimRecord>& v = file == CT_SIM_FDN ? gSim.fdnRecords : gSim.adnRecords;
  if (index < 0 || index >= (int)v.size()) return FALSE;
  *out = v[(size_t)index];
  return TRUE;
}
void StFill(CtSimRecord* out, const CtRecord* r, int index) {
  std::memset(out, 0, sizeof *out);
  out->index = index;
  out->bInUse = 1;
  std::snprintf(out->szName, sizeof out->szName, "%.120s", r->szDisplayName);
  std::snprintf(out->szNumber, sizeof out->szNumber, "%.41s", r->phoneInfo[0].szNumber);
}
int StRequest(int command, int index, void* data) {
  SimStub::Request q{command, index, {}};
  if (data != nullptr && (command == 3 || command == 4 || command == 5 || command == 6 ||
                          command == 7 || command == 50))
    q.record = *static_cast<CtSimRecord*>(data);
  gSim.requests.push_back(q);
  return gSim.accept;
}
int StEvent(int event, int index) {
  gSim.events.push_back({event, index});
  return gSim.accept;
}
BOOL StLoad() {
  gSim.loads++;
  return TRUE;
}
BOOL StEnabled(int file) { return file == 0 ? gSim.enabledAdn : gSim.enabledFdn; }
BOOL StFdnMode() { return gSim.fdnMode; }
BOOL StAccessible(int) { return gSim.accessible; }
int StCardType() { return gSim.cardType; }
int StLoading() { return gSim.loadingStatus; }
int StStatus(int type) {
  if (type == CT_SIM_STATUS_MAX_RECORD_CNT) return (int)gSim.adn.size();
  if (type == CT_SIM_STATUS_MAX_FDN_RECORD_CNT) return (int)gSim.fdn.size();
  if (type == CT_SIM_STATUS_USED_RECORD_CNT) {
    int n = 0;
    for (const _tagXDN& x : gSim.adn) n += x.bInUse != 0;
    return n;
  }
  return 0;
}
int StFree(int file) {
  std::vector<_tagXDN>& v = file == CT_SIM_FDN ? gSim.fdn : gSim.adn;
  for (size_t i = 0; i < v.size(); i++)
    if (!v[i].bInUse) return (int)i;
  return -1;
}
int StFirstGroup() { return gSim.freeGroup; }
BOOL StExist(int file, int index) {
  std::vector<_tagXDN>& v = file == CT_SIM_FDN ? gSim.fdn : gSim.adn;
  return index >= 0 && index < (int)v.size() && v[(size_t)index].bInUse;
}
BOOL StLabel(int index, char label[256]) {
  static const char* const kLabels[] = {"Home", "Mobile", "Fax", "Unknown label"};
  if (index < 0 || index > 3) {
    label[0] = '\0';
    return FALSE;
  }
  std::snprintf(label, 256, "%s", kLabels[index]);
  return TRUE;
}
void StRestore() { gSim.restores++; }

// ---- Other neighbours ----

BOOL NbBluetooth(int, int, int) {
  gNb.bluetoothCalls++;
  return TRUE;
}
BOOL NbAnniv(int, int* index, BOOL* linked) {
  *index = gNb.annivLinked ? gNb.annivIndex : -1;
  *linked = gNb.annivLinked;
  return gNb.annivLinked;
}
int NbSmlInit() { return gNb.smlReady ? 1 : 0; }
int NbSmlLoad() { return 0; }
void NbSmlAdd(int, int item, int, int) { gNb.smlCalls.push_back("add " + std::to_string(item)); }
void NbSmlReplace(int, int item, int, int) {
  gNb.smlCalls.push_back("replace " + std::to_string(item));
}
void NbSmlDelete(int, int item, int, int) {
  gNb.smlCalls.push_back("delete " + std::to_string(item));
}
void NbSmlDeleteAll(int, int) { gNb.smlCalls.push_back("deleteall"); }
void NbSmlSave() { gNb.smlCalls.push_back("save"); }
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
  gNb.widgetEvents.push_back(name);
  return TRUE;
}

// The media service.
const char* NbSavePath(const char* file, int) {
  char ext[16];
  FmGetFileExtEx(file, ext, sizeof ext);
  std::string e = ext;
  for (char& c : e) c = (char)std::toupper((unsigned char)c);
  auto it = gNb.saveFolders.find(e);
  if (it == gNb.saveFolders.end()) it = gNb.saveFolders.find("");
  return it == gNb.saveFolders.end() ? nullptr : it->second.c_str();
}
int NbFolderCount(const char*) { return gNb.folderCount; }
BOOL NbDuplicated(const char* path) {
  FmFileAttribute attr;
  return gNb.takenPaths.count(path) != 0 || FmGetFileAttributes(path, &attr);
}

// The contacts module's string file (module 8, "Contact") as the resource
// compiler makes it, handed to the resource manager as the file it maps
// from the "/SystemQVX" image (the contacts tests run without the image
// volumes): the strings of the default groups and of a nameless contact.
std::vector<UINT8> gContactStrings;
constexpr INT32 kContactModule = 8;

bool InstallContactStrings() {
  rsrcc::StringLanguage english;
  english.lang = 1;
  english.strings.assign(0x6F, "");
  english.strings[0x51] = kNoNameFile;
  english.strings[0x6C] = kGroupFamily;
  english.strings[0x6D] = kGroupFriends;
  english.strings[0x6E] = kGroupColleagues;
  gContactStrings = rsrcc::EncodeStrings({english});
  for (int i = 0; i < RSRC_STRING_PATH_MAX && rIDNamesTable[i].rID != -1; i++) {
    if (rIDNamesTable[i].rID != (kContactModule << 16)) continue;
    RsrcPath& file = _RsrcGetManager()->stringPath[i];
    file.bUsed = TRUE;
    std::snprintf(file.szFileName, sizeof file.szFileName, "%s", rIDNamesTable[i].szRsrName);
    file.addr = gContactStrings.data();
    file.size = (UINT32)gContactStrings.size();
    return true;
  }
  return false;
}

}  // namespace

SimStub& Sim() { return gSim; }
NeighbourStub& Neighbours() { return gNb; }
CallbackLog& Callbacks() { return gLog; }

void SimStub::Install(int n, int f, int s) {
  adn.assign((size_t)n, _tagXDN{});
  fdn.assign((size_t)f, _tagXDN{});
  sdn.assign((size_t)s, _tagXDN{});
  adnRecords.assign((size_t)n, CtSimRecord{});
  fdnRecords.assign((size_t)f, CtSimRecord{});
  state.bValid = 1;
  state.loadingStatus = CT_LOAD_MEMORY_SUCCESS;
  state.simInfo[CT_SIM_ADN] = {(INT16)n, adn.data()};
  state.simInfo[CT_SIM_FDN] = {(INT16)f, fdn.data()};
  state.simInfo[CT_SIM_SDN] = {(INT16)s, sdn.data()};
  CtSimPhonebookOps ops{};
  ops.GetStateInfo = StGetState;
  ops.GetRecord = StGetRecord;
  ops.FillSimRecord = StFill;
  ops.ReplaceRecord = StFill;
  ops.Request = StRequest;
  ops.EventHandler = StEvent;
  ops.LoadData = StLoad;
  ops.IsEnabled = StEnabled;
  ops.IsFdnMode = StFdnMode;
  ops.IsAccessableAlways = StAccessible;
  ops.GetCardType = StCardType;
  ops.GetSimLoadingStatus = StLoading;
  ops.GetStatusType = StStatus;
  ops.GetFreeIndex = StFree;
  ops.GetFirstGrpIdx = StFirstGroup;
  ops.ExistCtRecord = StExist;
  ops.GetPhoneTypeInfo = StLabel;
  ops.RestoreAdnRecords2DB = StRestore;
  CtSimSetPhonebookOps(&ops);
}

void SimStub::SetAdn(int index, const char* name, const char* number) {
  _tagXDN& x = adn[(size_t)index];
  x = _tagXDN{};
  x.bInUse = 1;
  x.index = index;
  std::snprintf(x.szName, sizeof x.szName, "%s", name);
  std::snprintf(x.szPhoneNumber, sizeof x.szPhoneNumber, "%s", number);
  CtSimRecord& r = adnRecords[(size_t)index];
  r = CtSimRecord{};
  r.index = index;
  r.bInUse = 1;
  r.fileKind = 0;
  std::snprintf(r.szName, sizeof r.szName, "%s", name);
  std::snprintf(r.szNumber, sizeof r.szNumber, "%s", number);
}

void SimStub::SetSdn(int index, const char* name, const char* number) {
  _tagXDN& x = sdn[(size_t)index];
  x = _tagXDN{};
  x.bInUse = 1;
  x.index = index;
  std::snprintf(x.szName, sizeof x.szName, "%s", name);
  std::snprintf(x.szPhoneNumber, sizeof x.szPhoneNumber, "%s", number);
}

void NeighbourStub::Install() {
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
  gLog.calls.push_back(
      {type, a != nullptr, b != nullptr, a ? a->szDisplayName : "", b ? b->szDisplayName : ""});
  return TRUE;
}

KnStopReason RunCt(std::function<void()> body, Options options) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel([&]() {
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpPlatform()));
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpVolume()));
    TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
    // The factory files under "/SystemFS" are laid down by the tests as the
    // factory image would hold them.
    bSystemFsWriteProtection = FALSE;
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
    TASK_ASSERT(ASSERT_TRUE(RsrcDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(InstallContactStrings()));
    gNb.Install();
    if (options.tables) {
      TASK_ASSERT(ASSERT_TRUE(CtDbTableCreate()));
      Db2Commit();
    }
    // The platform, the volume, the registry and the database keep their
    // blocks for the run.
    harness::MarkHeapBaseline();
    body();
  });
}

SimNetCard OpenSimCard(std::vector<UINT8> iccid, std::string imsi) {
  SimNetCard card;
  card.pin1Enabled = false;
  card.iccid = std::move(iccid);
  card.imsi = std::move(imsi);
  return card;
}

namespace {
// The SIM events that reached the opening session.
std::vector<UINT8> gSimEvents;
void SimOpened(UINT8, UINT8 type, void* data, UINT32) {
  gSimEvents.push_back(type);
  if (data != nullptr) MemFree(data);  // an event's data belongs to its callback
}
}  // namespace

void InsertSimCard(const SimNetCard& card) {
  TASK_ASSERT(ASSERT_NE(nullptr, VaziZezTask_Run()));
  TASK_ASSERT(ASSERT_TRUE(SimDispatch(DLL_CREATE, 0, 0, nullptr)));
  SimNetSetCard(card);
  SimNetInsertCard(10);
  // The first session opens the card: detection, the cached-data
  // indication 200 ms later, the reads of the card's files, then the open
  // event with the caches filled.
  gSimEvents.clear();
  const HSIM h = SimOpen(SimOpened);
  TASK_ASSERT(ASSERT_NE(-1, h));
  for (int i = 0; i < 10 && std::find(gSimEvents.begin(), gSimEvents.end(), SIM_EVENT_SIM_OPEN) ==
                                gSimEvents.end();
       i++) {
    KnSleep(512);
    WmEvent ev;
    while (WmReceiveEvent(0, &ev, nullptr)) WmProcessEvent(&ev);
  }
  TASK_ASSERT(ASSERT_NE(gSimEvents.end(),
                        std::find(gSimEvents.begin(), gSimEvents.end(), SIM_EVENT_SIM_OPEN)));
  TASK_ASSERT(ASSERT_TRUE(SimClose(h)));
  harness::MarkHeapBaseline();
}

UINT32 AppHeapFree() { return MemGetAvailableSizeEx(HEAP_APP); }

std::string Value(const char* sql) {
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
  for (const char* n : numbers) std::snprintf(r.phoneInfo[i++].szNumber, 42, "%s", n);
  return r;
}

bool WriteBytes(const char* path, const std::string& bytes) {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return false;
  bool ok = bytes.empty() || FmWriteFile(h, bytes.data(), (UINT32)bytes.size());
  return FmCloseFile(h) && ok;
}

}  // namespace cttest
