// The sound device's channel table and flat functions (DevSound.h): the
// pool of channel links with its list from the head sentinel to the tail,
// insert, delete, read and write of a channel, the active channel and its
// mirror in gSndGlobalInfo, the phrase channels' mixer slots, and the flat
// operations, which hand the routing, volume and mute work to the board
// sound driver.
//
// Relies on the system base (debug print, assertion report) and the board
// sound driver (OemDevSound.h).
#include "DevSound.h"

#include "OemDevSound.h"

SndGlobalInfo gSndGlobalInfo;
SndMultiInfo gSndMultiInfo[SND_MULTI_MAX];
SndChannelLink gSndChannelLink[SND_CHANNEL_MAX];
SndChannelLink* gSndChannelHead = nullptr;
SndChannelLink* gSndChannelTail = nullptr;
BOOL bSndInitDevice = FALSE;

namespace {

SndChannelLink channelHead;
SndChannelLink channelTail;

void ResetChannel(SndChannel* c) {
  c->bUsed = FALSE;
  c->bActive = FALSE;
  c->hSndChannel = SND_INVALID_CHANNEL;
  c->type = SND_TYPE_NONE;
  c->inDevType = SND_INPUT_NONE;
  c->outDevType = SND_OUTPUT_NONE;
  c->gpioStatus = SndGpioMode{TRUE, FALSE, FALSE, FALSE, FALSE, c->gpioStatus.gpioMode6};
  c->volume.leftVolume = 50;
  c->muteStatus = SndMute{FALSE, FALSE};
  c->opStatus = SND_STATE_NONE;
  c->sndOutDevPath = SND_OUT_DEFAULT;
  c->hAvPlayer = -1;
}

// The list must have been set up by SndInitDevice.
bool ListReady() { return ASSERT_TEXT(gSndChannelHead != nullptr, "FALSE"); }

bool ListEmpty() { return gSndChannelHead->nextChannel == gSndChannelTail; }

// The link of a handle and the link before it; NULL when not in the list.
SndChannelLink* FindLink(HSndChannel h, SndChannelLink** before) {
  SndChannelLink* prev = gSndChannelHead;
  for (SndChannelLink* l = gSndChannelHead->nextChannel; l != gSndChannelTail;
       prev = l, l = l->nextChannel) {
    if (l->channel.hSndChannel == h) {
      if (before != nullptr) *before = prev;
      return l;
    }
  }
  return nullptr;
}

void LinkBehindHead(SndChannelLink* l) {
  l->nextChannel = gSndChannelHead->nextChannel;
  gSndChannelHead->nextChannel = l;
}

// What the active channel shows in gSndGlobalInfo.
void MirrorActive(const SndChannel& c) {
  gSndGlobalInfo.curType = c.type;
  gSndGlobalInfo.curHandle = c.hSndChannel;
  gSndGlobalInfo.curVol.leftVolume = c.volume.leftVolume;
  gSndGlobalInfo.curVol.presetID = c.volume.presetID;
  gSndGlobalInfo.curMute = c.muteStatus;
  gSndGlobalInfo.curOutDevPath = c.sndOutDevPath;
  gSndGlobalInfo.hAvPlayer = c.hAvPlayer;
}

}  // namespace

BOOL SndInitDevice() {
  gSndChannelHead = &channelHead;
  gSndChannelTail = &channelTail;
  channelHead.nextChannel = &channelTail;
  channelTail.nextChannel = &channelTail;
  for (SndChannelLink& l : gSndChannelLink) {
    ResetChannel(&l.channel);
    l.nextChannel = nullptr;
  }
  gSndGlobalInfo.curType = SND_TYPE_NONE;
  gSndGlobalInfo.curVol.leftVolume = 0;
  gSndGlobalInfo.curInDev = SND_INPUT_NONE;
  gSndGlobalInfo.curOutDev = SND_OUTPUT_NONE;
  gSndGlobalInfo.curMute.inDevMute = FALSE;
  gSndGlobalInfo.curExtDev.hfk = FALSE;
  gSndGlobalInfo.curOperation = SND_STATE_NONE;
  gSndGlobalInfo.curActiveSum = 0;
  gSndGlobalInfo.curOutDevPath = SND_OUT_DEFAULT;
  gSndGlobalInfo.hAvPlayer = -1;
  for (SndMultiInfo& m : gSndMultiInfo) {
    m.hSndChannel = SND_INVALID_CHANNEL;
    m.bActive = FALSE;
    m.multivolume.leftVolume = 0;
    m.multivolume.rightVolume = 0;
    m.multimute = SndMute{FALSE, FALSE};
  }
  OemSndInitDevice();
  bSndInitDevice = TRUE;
  return TRUE;
}

HSndChannel __SndInsertChannel(SndInputParam input) {
  if (!ListReady()) return SND_INVALID_CHANNEL;
  int i = 0;
  while (i < SND_CHANNEL_MAX && gSndChannelLink[i].channel.bUsed) ++i;
  if (i == SND_CHANNEL_MAX) {
    SysDebugPrintf(SND_CODE, " __SndInsertChannelLink : Fail to InSert Channel Link\n");
    return SND_INVALID_CHANNEL;
  }
  SndChannelLink& l = gSndChannelLink[i];
  SndChannel& c = l.channel;
  c.bUsed = TRUE;
  c.bActive = TRUE;
  c.hSndChannel = i;
  c.type = input.type;
  c.volume.leftVolume = input.volume.leftVolume;
  c.volume.presetID = input.volume.presetID;
  c.muteStatus = input.sndMute;
  c.sndOutDevPath = input.sndOutDevPath;
  c.hAvPlayer = input.hAvPlayer;
  LinkBehindHead(&l);
  if (input.type == SND_TYPE_PHRASEL1) {
    const int slot = __SndGetMultiEmptyCh();
    if (slot >= 0) {
      gSndMultiInfo[slot].bActive = TRUE;
      gSndMultiInfo[slot].hSndChannel = i;
      gSndMultiInfo[slot].multiCh = OemAvGetMultiCh();
      gSndMultiInfo[slot].multivolume.leftVolume = input.volume.leftVolume;
    }
  }
  return i;
}

BOOL __SndDeleteChannel(HSndChannel h) {
  if (!ListReady()) return FALSE;
  if (ListEmpty()) {
    SysDebugPrintf(SND_CODE, "__SndDeleteChannel: Fail To Delete (Head == Tail) \n");
    return FALSE;
  }
  SndChannelLink* before = nullptr;
  SndChannelLink* l = FindLink(h, &before);
  if (l == nullptr) {
    SysDebugPrintf(SND_CODE,
                   "__SndDeleteChannel: Fail to Delete with Handle %d (Link Tail Find) \n", h);
    return FALSE;
  }
  if (l->channel.type == SND_TYPE_PHRASEL1) {
    const int slot = __SndFindMultiCh(h);
    if (slot >= 0) {
      gSndMultiInfo[slot].bActive = FALSE;
      gSndMultiInfo[slot].hSndChannel = SND_INVALID_CHANNEL;
      gSndMultiInfo[slot].multiCh = -1;
    }
  }
  ResetChannel(&l->channel);
  before->nextChannel = l->nextChannel;
  l->nextChannel = nullptr;
  return TRUE;
}

BOOL __SndGetChannelInfo(HSndChannel h, SndChannel* p) {
  if (!ListReady() || p == nullptr) return FALSE;
  if (ListEmpty()) {
    SysDebugPrintf(SND_CODE, "__SndGetChannelInfo: Fail To Get Channel Info(Head = Tail)\n");
    return FALSE;
  }
  SndChannelLink* l = FindLink(h, nullptr);
  if (l == nullptr) {
    SysDebugPrintf(SND_CODE, "__SndGetChannelInfo: Fail to Get Channel Info (Find Tail) \n");
    return FALSE;
  }
  const SndChannel& c = l->channel;
  if (!c.bUsed) {
    SysDebugPrintf(SND_CODE, "__SndGetChannelInfo: Fail to Get Channel Info (Channel Not Used) \n");
    return FALSE;
  }
  p->bUsed = c.bUsed;
  p->bActive = c.bActive;
  p->hSndChannel = c.hSndChannel;
  p->type = c.type;
  p->volume.leftVolume = c.volume.leftVolume;
  p->muteStatus = c.muteStatus;
  p->sndOutDevPath = c.sndOutDevPath;
  p->hAvPlayer = c.hAvPlayer;
  p->inDevType = c.inDevType;
  p->outDevType = c.outDevType;
  return TRUE;
}

BOOL __SndSetChannelInfo(HSndChannel h, const SndChannel* p) {
  if (!ListReady() || p == nullptr) return FALSE;
  if (ListEmpty()) {
    SysDebugPrintf(SND_CODE, "__SndSetChannelInfo: Fail To Set Channel Info(Head = Tail)\n");
    return FALSE;
  }
  SndChannelLink* l = FindLink(h, nullptr);
  if (l == nullptr || !l->channel.bUsed) {
    SysDebugPrintf(SND_CODE, "__SndSetChannelInfo: Fail to Set Channel Info (Find Tail) \n");
    return FALSE;
  }
  SndChannel& c = l->channel;
  c.bUsed = TRUE;
  c.bActive = TRUE;
  c.type = p->type;
  c.volume.leftVolume = p->volume.leftVolume;
  c.muteStatus = p->muteStatus;
  c.sndOutDevPath = p->sndOutDevPath;
  c.hAvPlayer = p->hAvPlayer;
  c.inDevType = p->inDevType;
  c.outDevType = p->outDevType;
  return TRUE;
}

HSndChannel __SndGetActiveChannel() {
  if (!ListReady()) return SND_INVALID_CHANNEL;
  if (ListEmpty()) {
    SysDebugPrintf(SND_CODE, "__SndGetActiveChannel: Fail To Get Active Channel(Head = Tail)\n");
    return SND_INVALID_CHANNEL;
  }
  for (SndChannelLink* l = gSndChannelHead->nextChannel; l != gSndChannelTail; l = l->nextChannel) {
    if (l->channel.bActive) {
      MirrorActive(l->channel);
      return l->channel.hSndChannel;
    }
  }
  SysDebugPrintf(SND_CODE, "__SndGetActiveChannel: Fail To Get Active Channel(Find  Tail)\n");
  return SND_INVALID_CHANNEL;
}

BOOL __SndSetActiveChannel(HSndChannel h) {
  if (!ListReady()) return FALSE;
  if (ListEmpty()) {
    SysDebugPrintf(SND_CODE, "__SndSetActiveChannel: Fail To Set Active Channel(Head = Tail)\n");
    return FALSE;
  }
  SndChannelLink* before = nullptr;
  SndChannelLink* l = FindLink(h, &before);
  if (l == nullptr) {
    SysDebugPrintf(SND_CODE, "__SndSetActiveChannel: Fail to Set Active Channel (Find Tail) \n");
    return FALSE;
  }
  if (!l->channel.bUsed) {
    SysDebugPrintf(SND_CODE,
                   "__SndSetActiveChannel: Fail to Set Active Channel (Channel Not Usedl) \n");
    return FALSE;
  }
  before->nextChannel = l->nextChannel;
  LinkBehindHead(l);
  l->channel.bActive = TRUE;
  MirrorActive(l->channel);
  gSndGlobalInfo.curOutDev = l->channel.outDevType;
  gSndGlobalInfo.curInDev = l->channel.inDevType;
  return TRUE;
}

BOOL __SndGetMuteInfo(SndPathType type) {
  if (!ListReady()) return FALSE;
  if (ListEmpty()) {
    SysDebugPrintf(SND_CODE, "__SndGetChannelInfo: Fail To Get Channel Info(Head = Tail)\n");
    return FALSE;
  }
  for (SndChannelLink* l = gSndChannelHead->nextChannel; l != gSndChannelTail; l = l->nextChannel) {
    if (l->channel.type == type) return l->channel.bUsed ? l->channel.muteStatus.inDevMute : FALSE;
  }
  SysDebugPrintf(SND_CODE, "__SndGetChannelInfo: Fail to Get Channel Info (Find Tail) \n");
  return FALSE;
}

int __SndGetMultiEmptyCh() {
  for (int i = 0; i < SND_MULTI_MAX; ++i)
    if (!gSndMultiInfo[i].bActive) return i;
  return -1;
}

int __SndFindMultiCh(HSndChannel h) {
  for (int i = 0; i < SND_MULTI_MAX; ++i)
    if (gSndMultiInfo[i].hSndChannel == h) return i;
  return -1;
}

// ---- Flat functions
// -------------------------------------------------------------------------------

HSndChannel SndCreateChannel(SndInputParam input) { return OemSndCreateChannel(input); }

BOOL SndDeleteChannel(HSndChannel h) { return OemSndDeleteChannel(h); }

BOOL SndSetDevPath(HSndChannel h) {
  if (gSndGlobalInfo.curOutDev == SND_OUTPUT_BT_HEADSET &&
      gSndGlobalInfo.curOutDevPath == SND_OUT_BT_HEADSET)
    return OemSndSetBTPath(h);
  return OemSndSetDevPath(h);
}

BOOL SndSetDevPathEx(HSndChannel h, SndOutDevPath path) { return OemSndSetDevPathEx(h, path); }

BOOL SndGetDevPath(HSndChannel h, SndOutDevType* pOutDevType) {
  if (h == SND_INVALID_CHANNEL) {
    SysDebugPrintf(SND_CODE, "SndGetSoundPath : Handle is INVALID_HOBJ!!! \n");
    return FALSE;
  }
  SndChannel c{};
  if (pOutDevType == nullptr || !__SndGetChannelInfo(h, &c)) {
    SysDebugPrintf(SND_CODE, "SndGetSoundPath Fail : hSndChannel(%d)\n", h);
    return FALSE;
  }
  *pOutDevType = c.outDevType;
  SysDebugPrintf(SND_CODE, "SndGetSoundPath Success : hSndChannel(%d), outDevType(%d)\n", h,
                 c.outDevType);
  return TRUE;
}

BOOL SndSetExtDevPath() { return OemSndSetExtDevPath(); }

BOOL SndGetExtDevPath() {
  OemSndGetExtDevPath();
  return TRUE;
}

SndOutDevType SndGetExtDevice() {
  if (gSndGlobalInfo.curExtDev.earPhone) return SND_OUTPUT_EARPHONE;
  if (gSndGlobalInfo.curExtDev.soundMate) return SND_OUTPUT_SOUNDMATE;
  return SND_OUTPUT_NONE;
}

BOOL SndSetExtDevInfo(SndOutDevType type, BOOL bDetected) {
  if (type == SND_OUTPUT_EARPHONE)
    OemSndSendEarPhoneInfo(bDetected);
  else if (type == SND_OUTPUT_LINEOUT)
    OemSndSendLineOutInfo(bDetected);
  else
    return FALSE;
  SysDebugPrintf(SND_CODE,
                 "SndSetExtDevInfo: success to set ExtDevice Info. sndOutDevType(%d) "
                 "bDectectInfo()\n",
                 type);
  return TRUE;
}

BOOL SndSetVolume(HSndChannel h, SndVolume volume) { return OemSndSetVolume(h, volume); }

BOOL SndSetMicVolume(HSndChannel h, BOOL bOn) { return OemSndSetMicVolume(h, bOn); }

BOOL SndSetMute(HSndChannel h, SndMute mute) { return OemSndSetMute(h, mute); }

BOOL SndGetMute(HSndChannel h, SndMute* pMute) {
  if (h == SND_INVALID_CHANNEL) {
    SysDebugPrintf(SND_CODE, "SndGetMute : Handle is INVALID_HOBJ!!! \n");
    return FALSE;
  }
  SndChannel c{};
  if (pMute == nullptr || !__SndGetChannelInfo(h, &c)) {
    SysDebugPrintf(SND_CODE, "SndGetMute Fail : hSndChannel(%d)\n", h);
    return FALSE;
  }
  *pMute = c.muteStatus;
  SysDebugPrintf(SND_CODE, "SndGetMute Success : hSndChannel(%d), inDevMute(%d), outDevMute(%d)\n",
                 h, c.muteStatus.inDevMute, c.muteStatus.outDevMute);
  return TRUE;
}

int SndGetProfileEarVolume(int volume) { return volume; }
