// Records that cross the player's API and task sides only: the data of
// its request messages; and two accessors the task's files share.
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

// The component of a slot (null when none).
inline SVXPlayerCompRecord* SVXPlayerComp(SVXPlayerData_t* p, OMX_U8 slot) {
  return p->slots[slot].fComp;
}
// Whether data transfer is stopped (a stop or seek is under way).
inline bool SVXPlayerStopping(const SVXPlayerData_t* p) {
  return (p->fTransFlags & SVX_PLAYER_REQ_STOP_DATA_TRANS) != 0;
}

// Points the source's header `hdr` at the next region of a stream's ring
// to fill (between its write and read positions, or wrapping to its start)
// when it has room for a whole worst-case frame; false, with `hdr`
// untouched, when it has none now. `afterDecode`: chosen when a decoder
// gave its input back, where a region of exactly the threshold at the
// ring's end is room enough.
bool SVXPlayerChooseFillRegion(SVXPlayerData_t* p, bool video, OMX_BUFFERHEADERTYPE* hdr,
                               bool afterDecode);

// Traces a failed OpenMAX call with its place ("%s line %d failed %x") and
// returns its error (OMX_ErrorNone passes through).
OMX_ERRORTYPE SVXPlayerFailed(OMX_ERRORTYPE err, const char* file, int line);
#define SVX_PLAYER_TRY(expr)                                             \
  do {                                                                   \
    OMX_ERRORTYPE tryErr_ = SVXPlayerFailed((expr), __FILE__, __LINE__); \
    if (tryErr_ != OMX_ErrorNone) return tryErr_;                        \
  } while (0)
