// The AV manager's records and the indications it takes (AvManager.h).
//
// Relies on the platform heap (radio records are freed here, as the
// manager frees what the port hands it).
#include "avmgr/AvManager.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "MemMgr.h"
#include "avmgr/AvRecorder.h"
#include "drm/DrmFiles.h"

// Keeps the player and radio records and a running list of the indications sent about them, which
// can be read back raw or as short texts. The records live in maps inside one shared store, while
// these two tables point at them by handle; a null entry is a free handle. A record is made first,
// then the Send calls append to the list in the order they arrive. Recorder indications join the
// same list through AvMgrRecordIndication, and AvMgrReset empties everything together.
AvPlayerInfo* avPlayerInfo[AV_PLAYER_MAX];
AvRadioInfo* avRadioInfo[AV_RADIO_MAX];

// Indexed by state minus AV_PLAYER_STATE_CREATED, so the order must follow the state values. An
// entry left out would shift the names after it and leave a null pointer at the end.
const char* const szPlayerState[AV_PLAYER_STATE_COUNT] = {
    "AV_PLAYER_STATE_CREATED",
    "AV_PLAYER_STATE_PLAYING",
    "AV_PLAYER_STATE_STOPPING",
    "AV_PLAYER_STATE_STOPPED",
    "AV_PLAYER_STATE_PAUSING",
    "AV_PLAYER_STATE_PAUSED",
    "AV_PLAYER_STATE_RESUMING",
    "AV_PLYAER_STATE_RESUMED",
    "AV_PLAYER_STATE_FASTFORWARDING",
    "AV_PLAYER_STATE_FASTREWINDING",
    "AV_PLAYER_STATE_ENDOFCLIP",
    "AV_PLAYER_STATE_CLOSED",
    "AV_PLAYER_STATE_CONNECTED",
    "AV_PLAYER_STATE_BUFFERING",
    "AV_PLAYER_STATE_CREATE_FAIL",
    "AV_PLAYER_STATE_PLAY_FAIL",
    "AV_PLAYER_STATE_STOP_FAIL",
    "AV_PLAYER_STATE_PAUSE_FAIL",
    "AV_PLAYER_STATE_RESUME_FAIL",
    "AV_PLAYER_STATE_FASTFORWARD_FAIL",
    "AV_PLAYER_STATE_REWIND_FAIL",
    "AV_PLAYER_STATE_CLOSE_FAIL",
    "AV_PLAYER_STATE_CONNECT_FAIL",
    "AV_PLAYER_STATE_STREAMING_TIMEOUT",
    "AV_PLAYER_STATE_CREATE_IN_PROGRESS",
    "AV_PLAYER_STATE_DOWNLOADING",
    "AV_PLAYER_STATE_DATA_READY",
    "AV_PLAYER_STATE_DOWNLOADCOMPLETE",
    "AV_PLAYER_STATE_DOWNLOAD_REBUFFERING",
    "AV_PLAYER_STATE_DOWNLOAD_FAIL",
    "AV_PLAYER_STATE_STREAM_TRANSITION_NOTIFICATION",
    "AV_PLAYER_STATE_UPDATE_SPECTRUM_DATA",
    "AV_PLAYER_STATE_SHORT_OF_DATA",
    "AV_PLAYER_STATE_DATA_EXHAUSETED",
    "AV_PLAYER_STATE_UPDATE_NOTIFICATION",
    "AV_PLAYER_STATE_UPDATE_MEDIA_INFO",
    "AV_PLAYER_STATE_POSITION_CHANGED",
    "AV_PLAYER_STATE_PLAYBACK_REPEAT",
    "AV_PLAYER_STATE_UNKNOWN_ERROR",
    "AV_PLAYER_STATE_NONE",
};

namespace {

// Same indexing as the player names, from AV_RADIO_STATE_CREATED; the array takes its size from
// the list, so a missing name is not caught when compiling.
const char* const kRadioStates[] = {
    "CREATED",        "STARTING", "STARTED",      "STOPPING",
    "STOPPED",        "SEARCHED", "TUNED",        "AUTOSEEK_CANCEL",
    "SEEK_COMPLETED", "DELETED",  "GET_RDS_DATA", "GET_AUTOFREQUENCY_INFO",
    "UNKNOWN_ERROR",  "NONE"};

// The tables hold pointers into these maps. Map nodes stay where they are when other handles are
// added, which a vector of records would not guarantee.
struct Store {
  std::vector<AvMgrIndication> indications;
  std::map<int, AvPlayerInfo> players;
  std::map<int, AvRadioInfo> radios;
};

// Made on first use and never deleted, so it can be used during static initialisation and is still
// there while other statics are destroyed.
Store& S() {
  static Store* store = new Store();
  return *store;
}

// "AV_PLAYER_STATE_PLAYING" without its prefix.
std::string ShortName(UINT32 state) {
  // A name without the usual prefix, such as the "?" of a state out of range, comes back whole.
  std::string name = AvPlayerStateName(state);
  const std::string prefix = "AV_PLAYER_STATE_";
  if (name.compare(0, prefix.size(), prefix) == 0) return name.substr(prefix.size());
  // The table spells this one entry's prefix differently, so the prefix test misses it and it is
  // mapped by its full name.
  if (name == "AV_PLYAER_STATE_RESUMED") return "RESUMED";
  return name;
}

}  // namespace

// Both ends of the range are checked before the subtraction, since an unsigned state below CREATED
// would wrap to a huge index.
const char* AvPlayerStateName(UINT32 state) {
  if (state < AV_PLAYER_STATE_CREATED || state > AV_PLAYER_STATE_NONE) return "?";
  return szPlayerState[state - AV_PLAYER_STATE_CREATED];
}

const char* AvRadioStateName(UINT32 state) {
  if (state < AV_RADIO_STATE_CREATED || state > AV_RADIO_STATE_NONE) return "?";
  return kRadioStates[state - AV_RADIO_STATE_CREATED];
}

void AvSendPlayerAppEvent(HAvPlayer hPlayer, HEventHandler, UINT16 state, UINT32 param,
                          ULONG userParam) {
  S().indications.push_back({AvMgrIndication::kPlayerEvent, hPlayer, state, param, userParam, {}});
}

// The state is taken from the player's record at the time of the call, so it must be updated
// before the callback is sent; a handle without a record is noted as NONE.
void AvSendPlayerEvent(HAvPlayer hPlayer, UINT32, HAvPlayer, ULONG userParam) {
  UINT16 state = AV_PLAYER_STATE_NONE;
  if (hPlayer >= 0 && hPlayer < AV_PLAYER_MAX && avPlayerInfo[hPlayer] != nullptr)
    state = avPlayerInfo[hPlayer]->playerState;
  S().indications.push_back({AvMgrIndication::kPlayerCallback, hPlayer, state, 0, userParam, {}});
}

// For RDS data param is the address of a heap record of at least 92 bytes, which the caller must
// not touch afterwards. For other states it is a plain value and is stored as it is.
void AvSendRadioAppEvent(HAvRadio hRadio, HEventHandler, UINT16 status, ULONG param) {
  AvMgrIndication ind{AvMgrIndication::kRadioEvent, hRadio, status, param, 0, {}};
  if (status == AV_RADIO_STATE_GET_RDS_DATA && param != 0) {
    // The record belongs to the manager now: keep a copy for the reader.
    const UINT8* rec = reinterpret_cast<const UINT8*>(param);
    // The copy has to come before MemFree, and param is zeroed so that no reader follows the freed
    // address.
    ind.record.assign(rec, rec + 92);
    ind.param = 0;
    MemFree(reinterpret_cast<void*>(param));
  }
  S().indications.push_back(std::move(ind));
}

// The reference stays good, but references to single entries do not outlast the next indication or
// a clear.
const std::vector<AvMgrIndication>& AvMgrIndications() { return S().indications; }

void AvMgrRecordIndication(AvMgrIndication indication) {
  S().indications.push_back(std::move(indication));
}

// Passing the list's earlier size as from gives just the indications added since; a from at or
// past the end gives an empty result.
std::vector<std::string> AvMgrIndicationTexts(size_t from) {
  std::vector<std::string> out;
  const std::vector<AvMgrIndication>& all = S().indications;
  for (size_t i = from; i < all.size(); ++i) {
    const AvMgrIndication& ind = all[i];
    // snprintf cuts a longer text to 95 characters and its terminator.
    char text[96];
    switch (ind.kind) {
      case AvMgrIndication::kPlayerEvent:
        std::snprintf(text, sizeof text, "%s event %lu", ShortName(ind.state).c_str(),
                      (unsigned long)ind.param);
        break;
      case AvMgrIndication::kPlayerCallback:
        std::snprintf(text, sizeof text, "%s callback", ShortName(ind.state).c_str());
        break;
      case AvMgrIndication::kRadioEvent:
        std::snprintf(text, sizeof text, "%s radio %lu", AvRadioStateName(ind.state),
                      (unsigned long)ind.param);
        break;
      case AvMgrIndication::kRecorderEvent:
        std::snprintf(text, sizeof text, "%s recorder %d %lu %lu", AvRecIndicationName(ind.state),
                      int(ind.handle), (unsigned long)ind.param, (unsigned long)ind.userParam);
        break;
    }
    out.push_back(text);
  }
  return out;
}

void AvMgrClearIndications() { S().indications.clear(); }

// Making a player on a handle already in use resets the same record in place, so older pointers to
// it see the new player. The result is null just for a handle outside the table.
AvPlayerInfo* AvMgrNewPlayer(HAvPlayer h, AvPlayerType type, AvCodecType codec,
                             const char* fileName, HEventHandler listener) {
  if (h < 0 || h >= AV_PLAYER_MAX) return nullptr;
  AvPlayerInfo& p = S().players[h];
  p = AvPlayerInfo{};
  p.inputMedia.type = type;
  p.inputMedia.codecType = codec;
  if (fileName != nullptr)
    std::snprintf(p.inputMedia.data.szFileName, sizeof p.inputMedia.data.szFileName, "%s",
                  fileName);
  p.bUsed = TRUE;
  // Zero is not the "none" value of these handles, so they are set after the record is cleared.
  p.hMediaFile = INVALID_HOBJ;
  p.hSndChannel = -1;
  p.inputMedia.hVideoCanvas = -1;
  p.playerState = AV_PLAYER_STATE_NONE;
  p.eventListener.type = AV_PLAYER_LISTENER_TYPE_EVENT_HANDLER;
  p.eventListener.listener = ULONG(listener);
  avPlayerInfo[h] = &p;
  return &p;
}

// Follows AvMgrNewPlayer: the map record is reset in place and then published in the table.
AvRadioInfo* AvMgrNewRadio(HAvRadio h, UINT8 sndPathType, HEventHandler hEH) {
  if (h < 0 || h >= AV_RADIO_MAX) return nullptr;
  AvRadioInfo& r = S().radios[h];
  r = AvRadioInfo{};
  r.bUsed = TRUE;
  r.hSndChannel = -1;
  r.sndPathType = sndPathType;
  r.hEH = hEH;
  r.inputRadio.hEH = hEH;
  avRadioInfo[h] = &r;
  return &r;
}

// The tables are emptied before the maps, so no entry is left pointing at a destroyed record.
// Record pointers held by callers end here.
void AvMgrReset() {
  for (AvPlayerInfo*& p : avPlayerInfo) p = nullptr;
  for (AvRadioInfo*& r : avRadioInfo) r = nullptr;
  S().players.clear();
  S().radios.clear();
  S().indications.clear();
  AvMgrResetRecorder();
}

// A null path is answered FALSE here and does not reach the DRM call.
BOOL AvIsDRMFile(const char* path) { return path != nullptr && Drm2IsDrmFileByExt(path); }

BOOL AvGetFileExtFromDRMFile(const char* path, char* ext, int maxLen) {
  return path != nullptr && ext != nullptr && Drm2GetRealExtFromDrmFile(path, ext, maxLen);
}
