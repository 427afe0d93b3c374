// Records that cross the player's API and task sides only: the data of
// its request messages.
#pragma once

#include "SVXPlayer.h"

// Message 3 (start) and, with only the path, message 4 (browse).
struct SVXPlayerStartRecord {
  char* fPath;  // the player's own copy
  OMX_U32 fStartTime;
  OMX_U32 fLoopCount;
  OMX_U8 fEofStop;
  OMX_U8* fBufferAddr;
  OMX_U32 fBufferLen;
};

// Message 12.
struct SVXPlayerVolumeRecord {
  OMX_U16 fChannel;
  OMX_U16 fVolume;
};

// Message 19.
struct SVXPlayerLastPlaybackRecord {
  OMX_U8* fBuffer;
  OMX_U32 fSize;
};

// Message 20.
struct SVXPlayerScreenManagerRecord {
  void* fCallback;
};

// Frees the data a request message of `type` carries (for requests that
// are dropped or left in a queue), then the payload.
void SVXPlayerFreeRequest(OMX_U8 type, SVXCommonRequestData_t* payload);
// A copy of `text` on the framework heap (null for null or no memory).
char* SVXPlayerStrDup(const char* text);
