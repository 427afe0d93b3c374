// The Bluetooth port model (BtPortModel.h): the recording table, the
// scripted answers and the peers.
#include "btport/BtPortModel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <type_traits>

#include "MemMgr.h"
#include "OemDevBluetoothAv_BBT.h"

namespace btport {

namespace {

std::vector<std::string> gTrace;
std::map<std::string, BOOL> gResults;
std::vector<BluetoothDeviceInfo> gPeers;
bool gBondAccepted = true;
std::map<int, OemBluetoothBtemCback> gCallbacks;
bool gLastAllowed = false;
struct Push {
  std::string given, mime, data, physical;
  bool pending = false;
} gPush;

template <typename T>
void Put(std::ostringstream& os, T v) {
  if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    if (v == nullptr)
      os << "null";
    else
      os << '"' << v << '"';
  } else if constexpr (std::is_pointer_v<T>) {
    os << (v == nullptr ? "null" : "rec");
  } else {
    os << static_cast<long long>(v);
  }
}

template <typename... A>
void Record(const char* name, A... args) {
  std::ostringstream os;
  os << name << '(';
  bool first = true;
  ((os << (first ? "" : ", "), Put(os, args), first = false), ...);
  os << ')';
  gTrace.push_back(os.str());
}

BOOL ResultOf(const char* name) {
  auto it = gResults.find(name);
  return it == gResults.end() ? TRUE : it->second;
}

void Notify(UINT8 event, UINT32 error, ULONG p1 = 0, ULONG p2 = 0, void* p3 = nullptr) {
  BluetoothEvent ev = BluetoothMakeEvent(event, error, p1, p2, p3);
  BluetoothNotifyEvent(&ev, FALSE);
}

// ---- Behaviour of the calls that act on the peers ---------------------------------------------
BOOL DoDiscover(UINT8) {
  BluetoothDeviceList& list = devBluetooth.deviceList;
  for (const BluetoothDeviceInfo& peer : gPeers) {
    if (list.discoveredNum >= BLUETOOTH_DEVICE_DISCOVER_MAX) break;
    list.discoveredInfo[list.discoveredNum] = peer;
    Notify(BLUETOOTH_EVENT_SD_DEVICE_DISCOVERY_RESPONSE, BLUETOOTHERR_NONE,
           static_cast<ULONG>(list.discoveredNum));
    ++list.discoveredNum;
  }
  Notify(BLUETOOTH_EVENT_SD_DEVICE_DISCOVERY_COMPLETE, BLUETOOTHERR_NONE,
         static_cast<ULONG>(list.discoveredNum));
  return TRUE;
}

BOOL DoBond(BluetoothDeviceInfo* p) {
  if (p == nullptr) return FALSE;
  if (!gBondAccepted) {
    Notify(BLUETOOTH_EVENT_BA_BOND_RESPONSE, BLUETOOTHERR_PARING_FAILED);
    return TRUE;
  }
  INT32 index = -1;
  if (!__BluetoothFindPairedEntityByAddr(p->deviceAddr, &index)) __BluetoothInsertPairedEntity(p);
  Notify(BLUETOOTH_EVENT_BA_BOND_RESPONSE, BLUETOOTHERR_NONE);
  return TRUE;
}

BOOL DoUnbond(BluetoothDeviceInfo* p) {
  if (p == nullptr) return FALSE;
  INT32 index = -1;
  if (__BluetoothFindPairedEntityByAddr(p->deviceAddr, &index))
    __BluetoothRemovePairedEntity(index);
  Notify(BLUETOOTH_EVENT_BA_UNBOND_RESPONSE, BLUETOOTHERR_NONE);
  return TRUE;
}

BOOL DoOppOpen(BluetoothOppInfo* p) {
  if (p == nullptr) return FALSE;
  gLastAllowed = !(p->bFinal && !p->bRead);
  return TRUE;
}

BOOL DoCreateInstance(int appId) {
  if (appId < 0 || appId >= 15) return FALSE;
  if (state_info.conn_num[appId] < OEM_BLUETOOTH_CONN_MAX) return FALSE;  // already open
  for (int slot = 0; slot < OEM_BLUETOOTH_CONN_MAX; ++slot) {
    if (state_info.conn_ptr[slot] != nullptr) continue;
    state_info.conn_ptr[slot] = std::calloc(1, sizeof(bt_av_info_type));
    state_info.conn_num[appId] = static_cast<UINT8>(slot);
    return TRUE;
  }
  return FALSE;
}

BOOL DoDisposeInstance(int appId) {
  if (appId < 0 || appId >= 15) return FALSE;
  UINT8 slot = state_info.conn_num[appId];
  if (slot >= OEM_BLUETOOTH_CONN_MAX) return FALSE;
  std::free(state_info.conn_ptr[slot]);
  state_info.conn_ptr[slot] = nullptr;
  state_info.conn_num[appId] = OEM_BLUETOOTH_CONN_MAX;
  return TRUE;
}

BOOL DoRegister(int id, OemBluetoothBtemCback cb) {
  gCallbacks[id] = cb;
  return TRUE;
}

// The table: each slot records its call, then acts or answers.
#define BT_MODEL_SLOT_(ret, name, params, args, none) \
  ret Model_##name params {                           \
    Record(#name BT_MODEL_ARGS_ args);                \
    if (!ResultOf(#name)) return none;                \
    return Act_##name args;                           \
  }
#define BT_MODEL_ARGS_(...) __VA_OPT__(, ) __VA_ARGS__

// Default action: accept.
#define BT_MODEL_ACT_DEFAULT_(ret, name, params, args, none) \
  template <typename... A>                                   \
  ret Act_##name(A...) {                                     \
    return static_cast<ret>(TRUE);                           \
  }
OEM_BLUETOOTH_PORT_LIST(BT_MODEL_ACT_DEFAULT_)
#undef BT_MODEL_ACT_DEFAULT_

// Actions that play the peers.
template <>
BOOL Act_OemBluetoothDiscoverDevices(UINT8 t) {
  return DoDiscover(t);
}
template <>
BOOL Act_OemBluetoothBondDevice(BluetoothDeviceInfo* p) {
  return DoBond(p);
}
template <>
BOOL Act_OemBluetoothUnbondDevice(BluetoothDeviceInfo* p) {
  return DoUnbond(p);
}
template <>
BOOL Act_OemBluetoothOppOpen(INT32, BluetoothOppInfo* p) {
  return DoOppOpen(p);
}
template <>
BOOL Act_OemBluetoothCreateInstance(int id) {
  return DoCreateInstance(id);
}
template <>
BOOL Act_OemBluetoothDisposeInstance(int id) {
  return DoDisposeInstance(id);
}
template <>
BOOL Act_OemBluetoothBtemCbFuncRegister(int id, OemBluetoothBtemCback cb) {
  return DoRegister(id, cb);
}
template <>
INT32 Act_OemBluetoothAgGetSCOState() {
  return 0;
}
template <>
BOOL Act_OemBluetoothCheckAllConnectionsClose(int) {
  return FALSE;
}
template <>
BOOL Act_OemBluetoothNaIsConnected() {
  return FALSE;
}

OEM_BLUETOOTH_PORT_LIST(BT_MODEL_SLOT_)
#undef BT_MODEL_SLOT_

#define BT_MODEL_FILL_(ret, name, params, args, none) Model_##name,
const OemBluetoothPortOps kModelOps = {OEM_BLUETOOTH_PORT_LIST(BT_MODEL_FILL_)};
#undef BT_MODEL_FILL_

}  // namespace

void Install() {
  gTrace.clear();
  gResults.clear();
  gPeers.clear();
  gBondAccepted = true;
  gCallbacks.clear();
  gPush = Push{};
  OemBluetoothResetStateInfo();
  OemBluetoothInstallPort(&kModelOps);
}

void Uninstall() {
  for (int app = 0; app < 15; ++app) DoDisposeInstance(app);
  OemBluetoothInstallPort(nullptr);
}

const std::vector<std::string>& Trace() { return gTrace; }

std::vector<std::string> CallsOf(const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& t : gTrace)
    if (t.compare(0, name.size() + 1, name + "(") == 0)
      out.push_back(t.substr(name.size() + 1, t.size() - name.size() - 2));
  return out;
}

void ClearTrace() { gTrace.clear(); }
void SetResult(const std::string& name, BOOL result) { gResults[name] = result; }
void SetDiscoverablePeers(const std::vector<BluetoothDeviceInfo>& peers) { gPeers = peers; }
void SetBondAccepted(bool accepted) { gBondAccepted = accepted; }
bool LastOppAccessAllowed() { return gLastAllowed; }

void RaiseInternal(UINT8 event, UINT32 error, ULONG param1, const void* record, size_t size) {
  void* copy = nullptr;
  if (record != nullptr) {
    copy = MemAlloc(size);
    if (copy != nullptr) std::memcpy(copy, record, size);
  }
  BluetoothEvent ev = BluetoothMakeEvent(event, error, param1, 0, copy);
  BluetoothNotifyEvent(&ev, TRUE);
}

void PeerPushes(const std::string& givenName, const std::string& mime, const std::string& data) {
  gPush.given = givenName;
  gPush.mime = mime;
  gPush.data = data;
  gPush.physical = std::string(BLUETOOTH_OPP_DEFAULT_FILE_DIR) + "/" + givenName;
  gPush.pending = true;
  gLastAllowed = false;
  BluetoothOppOpenType req;
  std::memset(&req, 0, sizeof req);
  std::snprintf(req.szGivenFileName, sizeof req.szGivenFileName, "%s", givenName.c_str());
  std::snprintf(req.szPhysicalFileName, sizeof req.szPhysicalFileName, "%s",
                gPush.physical.c_str());
  std::snprintf(req.szMimeType, sizeof req.szMimeType, "%s", mime.c_str());
  req.fileTotalSize = static_cast<INT32>(data.size());
  RaiseInternal(BLUETOOTH_EVENT_OPP_OPENWRITE_REQUESTED, BLUETOOTHERR_NONE, OPP_FILE_OPEN, &req,
                sizeof req);
}

BOOL ContinuePush(size_t piece) {
  if (!gPush.pending || !gLastAllowed) return FALSE;
  gPush.pending = false;
  HFile h = FmCreateFile(gPush.physical.c_str(), FM_WRITE);
  if (h == INVALID_HOBJ) return FALSE;
  for (size_t at = 0; at < gPush.data.size(); at += piece) {
    size_t n = gPush.data.size() - at < piece ? gPush.data.size() - at : piece;
    FmWriteFile(h, gPush.data.data() + at, static_cast<UINT32>(n));
    BluetoothOppInfo rec;
    std::memset(&rec, 0, sizeof rec);
    rec.hFile = INVALID_HOBJ;
    rec.dataLen = static_cast<INT32>(gPush.data.size());
    rec.rcvdLen = static_cast<INT32>(at + n);
    RaiseInternal(BLUETOOTH_EVENT_OPP_WRITE_REQUESTED, BLUETOOTHERR_NONE, OPP_FILE_WRITE, &rec,
                  sizeof rec);
  }
  FmCloseFile(h);
  RaiseInternal(BLUETOOTH_EVENT_OPP_WRITECLOSE_REQUESTED, BLUETOOTHERR_NONE, OPP_FILE_CLOSE,
                nullptr, 0);
  return TRUE;
}

void StackAvEvent(UINT8 event, const void* pData) {
  OemBluetoothBtemCback cb = RegisteredCallback(OEM_BLUETOOTH_BTEM_AV);
  if (cb != nullptr) cb(event, const_cast<void*>(pData));
}

OemBluetoothBtemCback RegisteredCallback(int id) {
  auto it = gCallbacks.find(id);
  return it == gCallbacks.end() ? nullptr : it->second;
}

}  // namespace btport
