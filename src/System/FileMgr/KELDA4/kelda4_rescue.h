// Rescue files of the FAT library: the vital sectors of a volume (partition
// table, boot area, FAT, root directory) saved into a file of 512-byte
// record blocks and written back onto the physical device later. The file
// system names the ranges one record at a time through its
// pfGetRescueInfo slot (records t_rescue_context / t_rescue_info of the
// DAZA engine). Reached through kelda4_backup and kelda4_restore.
//
// Record block (little-endian, the rest of the 512 bytes zero):
//   0 dwMagic1 (record index + KELDA4_RESCUE_MAGIC_BASE), 4 enuTypes,
//   8 dwWriteTo, 12 dwReadFrom, 16 bEmbedded, 20 dwLength,
//   24 dwMagic2 (XOR of the six fields before it).
// An embedded record is followed by dwLength sectors of data; the last
// record has type enuRESCUE_EOR.
// Relies on the library's device tables, volume table and file manager.
#pragma once

#include "DAZA/kelda4_daza_journal.h"

constexpr UINT32 KELDA4_RESCUE_MAGIC_BASE = 0x52534346;  // added to every record index
constexpr UINT32 KELDA4_RESCUE_BLOCK_SIZE = 512;
constexpr UINT32 KELDA4_RESCUE_INFO_BYTES = 28;
// Bound of records in one file: a walk that never ends is refused.
constexpr UINT32 KELDA4_RESCUE_MAX_RECORDS = 65536;

void kelda4_rescue_encode(const t_rescue_info* pInfo, UINT8* pBlock);
void kelda4_rescue_decode(const UINT8* pBlock, t_rescue_info* pInfo);
UINT32 kelda4_rescue_magic2(const t_rescue_info* pInfo);

// Saves the wanted kinds of the volume's vital sectors into a new rescue
// file; 0 or a negative library error.
INT32 kelda4_rescue_backup(const t_char* psVolume, const t_char* psRescueFile, UINT32 dwTypes,
                           UINT8* pBuff, UINT32 dwBuffSize);
// Writes the wanted records of a rescue file back onto a physical device
// that has no mounted volume; 0 or a negative library error.
INT32 kelda4_rescue_restore(const t_char* psDevName, const t_char* psRescueFile, UINT32 dwTypes,
                            UINT8* pBuff, UINT32 dwBuffSize);

// Hooks: no global lock in this system (the FAT port serialises every
// library call); records are encoded explicitly, so byte order needs no
// adjustment.
INT32 _rescue_get_global_lock();
INT32 _rescue_release_global_lock();
void _rescue_adjust_endianess(t_rescue_info* pInfo);
