// The AV player manager's application calls (AvPlayerApp.h) over the
// manager's player table.
#include "avmgr/AvPlayerApp.h"

namespace {

// Lets an application create, start, stop and delete audio players by handle, on top of the
// manager's player table. Each call looks the record up here, and a handle that is out of range or
// free makes it fail without effect. Creation must come first; after that the calls change the
// record's state, and AvMgrEndOfPlay reports the end of a clip to the callback given at creation.
AvPlayerInfo* Record(HAvPlayer h) {
  return h >= 0 && h < AV_PLAYER_MAX ? avPlayerInfo[h] : nullptr;
}

BOOL SetState(HAvPlayer h, UINT16 state) {
  AvPlayerInfo* p = Record(h);
  if (p == nullptr) return FALSE;
  p->playerState = state;
  return TRUE;
}

}  // namespace

HAvPlayer AvCreateAudioPlayer(const char* path, UINT32 channels, INT32 volume, UINT16 sndOutDevPath,
                              AvPlayerEndCallback end) {
  if (path == nullptr || path[0] == 0) return -1;
  // The lowest free handle is taken, so a deleted player's handle is soon used again.
  for (HAvPlayer h = 0; h < AV_PLAYER_MAX; ++h) {
    if (avPlayerInfo[h] != nullptr) continue;
    AvPlayerInfo* p = AvMgrNewPlayer(h, AV_PLAYER_FILE, AV_CODEC_NONE, path);
    p->inputMedia.volLevel = AvAudioVolume{channels, volume, volume, 0};
    p->volumeLevel = p->inputMedia.volLevel;
    p->inputMedia.sndOutDevPath = sndOutDevPath;
    // AvMgrNewPlayer sets the event handler type, so the callback has to be put in afterwards.
    p->eventListener.type = AV_PLAYER_LISTENER_TYPE_CALLBACK;
    p->eventListener.listener = reinterpret_cast<ULONG>(end);
    p->playerState = AV_PLAYER_STATE_CREATED;
    return h;
  }
  return -1;
}

BOOL AvStartPlayer(HAvPlayer hPlayer) { return SetState(hPlayer, AV_PLAYER_STATE_PLAYING); }

BOOL AvSetPlayerRepeat(HAvPlayer hPlayer, BOOL bRepeat) {
  AvPlayerInfo* p = Record(hPlayer);
  if (p == nullptr) return FALSE;
  p->bRepeat = bRepeat;
  return TRUE;
}

BOOL AvStopPlayer(HAvPlayer hPlayer) { return SetState(hPlayer, AV_PLAYER_STATE_STOPPED); }

BOOL AvDeletePlayer(HAvPlayer hPlayer) {
  AvPlayerInfo* p = Record(hPlayer);
  if (p == nullptr) return FALSE;
  p->bUsed = FALSE;
  p->playerState = AV_PLAYER_STATE_CLOSED;
  // This frees the handle; the record itself stays in the manager's map until the handle is reused
  // or the manager is reset.
  avPlayerInfo[hPlayer] = nullptr;
  return TRUE;
}

void AvMgrEndOfPlay(HAvPlayer hPlayer) {
  AvPlayerInfo* p = Record(hPlayer);
  if (p == nullptr || p->playerState != AV_PLAYER_STATE_PLAYING) return;
  // Set before the callback runs, so the callback may restart or delete this player, and a second
  // end is ignored.
  p->playerState = AV_PLAYER_STATE_ENDOFCLIP;
  if (p->eventListener.type == AV_PLAYER_LISTENER_TYPE_CALLBACK && p->eventListener.listener != 0)
    reinterpret_cast<AvPlayerEndCallback>(p->eventListener.listener)(hPlayer);
}
