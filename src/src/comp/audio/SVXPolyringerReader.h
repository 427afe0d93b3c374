// The polyphonic ringer reader "OMX.zoze.audio_reader.polyringer" (role
// "audio_reader.binary"): a source whose one output port hands the whole
// ringtone its content URI names (a standard MIDI file, SMAF, or an
// iMelody text converted into a standard MIDI file) to the MIDI decoder in
// a single buffer flagged end of stream and start time; every later buffer
// comes back empty. The URI is a file path (with or without "file:///" or
// "file://localhost/") or a memory block "buffer://name address size",
// whose bytes are handed out in place.
//
// As file properties it reports a MIDI file (OMX_MIDI_FILE) with the kind
// of melody and its duration in milliseconds, found by the audio library's
// format probe. The same probe runs when
// the reader goes from Idle to Executing and is announced with
// OMX_EventPortFormatDetected, or OMX_EventError(OMX_ErrorFormatNotDetected).
// The last probe's content-support flags and codec are shared by every
// instance and answer OMX_IndexConfigContentSupportInfo.
//
// Relies on the source base, the memory files of the format handlers, the
// audio library's format probe and iMelody converter, and the board's file
// calls.
#pragma once

#include "OMX_FileProperty.h"
#include "OMX_ZV.h"
#include "SVXBaseComp.h"

constexpr OMX_U32 SVX_POLYRINGER_BUFFER = 0x8000;
// Files above this size are checked by their first bytes before they are read whole.
constexpr OMX_U32 SVX_POLYRINGER_HEADER_CHECK_ABOVE = 10240;
constexpr OMX_U32 SVX_POLYRINGER_HEADER_BYTES = 32;
// The instrument an iMelody is played with once converted.
constexpr OMX_U8 SVX_POLYRINGER_IMELODY_INSTRUMENT = 9;
constexpr OMX_U32 SVX_POLYRINGER_CODEC_UNKNOWN = 0x554E4B4E;  // "UNKN"

struct SVXPolyringerReaderPrivate : SVXSourcePrivate {
  OMX_PARAM_CONTENTURITYPE sContentURI;
  OMX_U32 bReadDone;  // the one buffer with data has gone
  // The header that was lent a caller's memory block, with its own memory,
  // given back to it when the header returns or is freed.
  OMX_BUFFERHEADERTYPE* pLentHeader;
  OMX_U8* pOwnBuffer;
  OMX_U32 nOwnAllocLen;
  SVXStateProc pRootIdleProc;
  OMX_COMPONENTTYPE sBaseTable;  // the function table as the source base left it
};

OMX_ERRORTYPE SVXPolyringerReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXPolyringerReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXPolyringerReaderPrivateDeInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXPolyringerReaderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXPolyringerReaderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                              OMX_PTR p);
OMX_ERRORTYPE SVXPolyringerReaderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                              OMX_PTR p);
// OMX_IndexConfigContentSupportInfo through GetConfig as well, as the
// player asks a source for it.
OMX_ERRORTYPE SVXPolyringerReaderGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                           OMX_PTR p);
// Gives a lent header its own memory back before the base frees it.
OMX_ERRORTYPE SVXPolyringerReaderFreeBuffer(OMX_HANDLETYPE hComponent, OMX_U32 nPortIndex,
                                            OMX_BUFFERHEADERTYPE* pBuffer);
// The last probe's flags and codec, converted to their OpenMAX values.
OMX_ERRORTYPE SVXPolyringerReaderContentSupportInfo(OMX_U32* pFlag,
                                                    OMX_AUDIO_CONTENT_SUPPORT_INFO* pAudio);
OMX_ERRORTYPE SVXPolyringerReaderGetFileProperty(OMX_HANDLETYPE hComponent,
                                                 OMX_FILE_PROPERTYTYPE* pProps);
// The source hook.
OMX_ERRORTYPE SVXPolyringerReaderFillThisBuffer(OMX_HANDLETYPE hComponent,
                                                OMX_BUFFERHEADERTYPE* pIn,
                                                OMX_BUFFERHEADERTYPE* pOut);
// The reader's Idle procedure: the root's, then the probe on the way to
// Executing.
OMX_ERRORTYPE SVXPolyringerReaderIdleProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
