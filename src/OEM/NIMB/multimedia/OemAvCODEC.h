// The codec capability port: the codecs the handset offers to the
// platform's AV managers, and whether a codec has a detail record.
//
// Relies on the AV manager's codec bits.
#pragma once

#include "avmgr/AvManager.h"

// Bits of the offered set that the AV manager's table does not name.
constexpr AvCodecType AV_CODEC_AUDIO_REAL = 1;
constexpr AvCodecType AV_CODEC_AUDIO_G723_1 = 4;

// The offered set.
constexpr AvCodecType OEM_AV_CODEC_TYPES = 0x12D7FFBF;

// The detail record of a codec; nothing fills it here.
struct AvCodecInfo {
  UINT32 reserved;
};

AvCodecType OemAvGetCodecTypes();
// TRUE for G.723.1, MP3, AAC and MPEG-4 video; FALSE for every other type.
// The record is not written.
BOOL OemAvGetCodecInfo(AvCodecType type, AvCodecInfo* pInfo);
