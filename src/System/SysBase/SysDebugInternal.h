// Private links between the files of the system base (report, debug print,
// component). Not for other components.
#pragma once

#include "SysBase.h"

BOOL _SysIsLowLogOn();
// Sets the exception state and counts one more exception; returns the count.
UINT32 _SysEnterException();
BOOL _SysIsSubCpuFailed();
// Size the screen buffer of __SysSetDebugSBuffer is taken to have (the
// crash-report screen's buffer).
constexpr UINT32 SYS_DEBUG_SBUFFER_SIZE = 5120;
void __SysSetDebugSBufferEx(char* buffer, UINT32 size, int charsPerLine);
// Appends a text to the screen buffer, wrapped at its width (the routing
// step of the print, without the print's prefix and line feed rules).
void _SysAppendDebugSBuffer(const char* text);
// Replays a recent-message ring of `size` bytes (at most the main ring's)
// with its write position `pos`, oldest text first, piece by piece to out.
void _SysReplayRecentRing(const char* ring, UINT32 size, UINT32 pos,
                          void (*out)(const char* text, void* ctx), void* ctx);
