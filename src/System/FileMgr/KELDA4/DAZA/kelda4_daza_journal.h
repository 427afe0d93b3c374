// The DAZA engine's journal, its journalled cluster-chain release, the
// rescue positions of a volume and free-space cleaning.
//
// The journal is a ring of eight 512-byte records in the hidden system file
// "kelda4_150.ess" of a volume's root. An operation that changes directory
// entries or the FAT in more than one place first writes one record from
// which the change can be finished or undone; at mount the newest record
// is replayed. Records are host structs (t_daza_log) filled by the writers
// and encoded field by field, little-endian, into the volume's 512-byte
// stLog buffer when written; the host layout is never the medium's.
//
// Chains are released under a Deallocate record: FAT16/32 backwards from the
// last cluster (so the part not yet freed stays a valid chain from the
// first cluster), FAT12 forwards in logged batches.
// Relies on kelda4_daza.h (FAT-entry access, file read side, volume table).
#pragma once

#include "kelda4_daza.h"

// ---------------------------------------------------------------------------
// Constants of the journal file and its records
// ---------------------------------------------------------------------------
constexpr char KELDA4_DAZA_LOG_FILE_NAME[] = "kelda4_150.ess";
constexpr UINT32 KELDA4_DAZA_LOG_RECORD_SIZE = 512;
constexpr UINT32 KELDA4_DAZA_LOG_FILE_SIZE = KELDA4_DAZA_LOG_FILE_SECTOR * 512;  // 4,096 bytes
constexpr UINT32 KELDA4_DAZA_LOG_FILE_ATTR = 0x06;                               // hidden, system
constexpr UINT32 KELDA4_DAZA_LOG_VERSION = 0x30353176;  // the bytes 'v' '1' '5' '0'
constexpr UINT32 KELDA4_DAZA_LOG_SIG1 = 0x12345670;
constexpr UINT32 KELDA4_FS_DAZA_LOG_TIME_STAMP_MAX = 32600;  // stamps 0..32599

// Record types (low 16 bits of dwLogType; the high 16 bits carry the stamp).
enum t_enu_log : UINT32 {
  enuLOG_MkDir = 2,
  enuLOG_Unlink = 5,
  enuLOG_TruncateL = 6,
  enuLOG_TruncateH = 7,
  enuLOG_Allocate = 9,
  enuLOG_Write = 10,
  enuLOG_Rename = 11,
  enuLOG_StatSet = 12,  // defined, never written
  enuLOG_Deallocate = 13,
  enuLOG_OK = 0x1000,    // nothing pending
  enuLOG_None = 0xE000,  // ring initialised
  enuLOG_Mask = 0xFFFF,
};

// Byte offsets of the record header and trailer.
constexpr UINT32 KELDA4_DAZA_LOG_OFF_VER = 0;
constexpr UINT32 KELDA4_DAZA_LOG_OFF_SIG = 4;
constexpr UINT32 KELDA4_DAZA_LOG_OFF_TYPE = 8;
constexpr UINT32 KELDA4_DAZA_LOG_OFF_BODY = 12;
constexpr UINT32 KELDA4_DAZA_LOG_BODY_SIZE = 492;
constexpr UINT32 KELDA4_DAZA_LOG_OFF_NEXT_FREE = 504;
constexpr UINT32 KELDA4_DAZA_LOG_OFF_SIG2 = 508;

// Array bounds of the bodies.
constexpr UINT32 KELDA4_DAZA_LOG_FSL_MAX = 120;            // 32-bit cluster numbers
constexpr UINT32 KELDA4_DAZA_LOG_FSL16_MAX = 240;          // 16-bit values (FAT12)
constexpr UINT32 KELDA4_DAZA_LOG_INDEX_CHAIN_MAX = 95;     // 32-bit restart points
constexpr UINT32 KELDA4_DAZA_LOG_INDEX_CHAIN16_MAX = 190;  // 16-bit batch (FAT12)
constexpr UINT32 KELDA4_DAZA_LOG_BATCH32_MAX = 189;        // batch held as 32-bit values: 94 + 1

// ---------------------------------------------------------------------------
// Record bodies (host form; offsets given are those on the medium)
// ---------------------------------------------------------------------------
struct t_mkdir_log {
  UINT32 dwParentFirstCluster;   // 12
  UINT32 dwParentCluster;        // 16: cluster of the place
  UINT32 dwParentClusterOffset;  // 20: byte offset of the place in the parent
  UINT32 dwEntryCount;           // 24: long entries + 1
  UINT32 dwEntryLength;          // 28: not filled by the writer
  UINT32 dwDeallocateThis;       // 32: the new directory's cluster
  t_dir_entry stDE;              // 36..67: the new short entry
};

struct t_unlink_log {
  UINT32 dwParentFirstCluster;   // 12
  UINT32 dwParentCluster;        // 16
  UINT32 dwParentClusterOffset;  // 20: start of the object's entries
  UINT32 dwEntryLength;          // 24: bytes of all its entries
  UINT32 dwEntryCount;           // 28
  UINT32 dwNextFAT_ToFree;       // 32: the object's first cluster
  t_dir_entry stDE_Old;          // 36..67
};

struct t_truncate_log {
  UINT32 dwParentFirstCluster;   // 12
  UINT32 dwParentCluster;        // 16
  UINT32 dwParentClusterOffset;  // 20: the short entry
  t_dir_entry stDE_Old;          // 24..55
  t_dir_entry stDE_New;          // 56..87
  UINT32 dwEOF;                  // 88: new last cluster (shrink only)
  UINT32 dwStartToFree;          // 92: shrink: first to release; extend: first added
  t_fat_update_log ful;          // 96..111: the entry that ends the shortened chain
};

struct t_allocate_log {
  UINT32 dwPrevEOF;    // 12
  UINT32 dwFSL_Count;  // 16
  union {
    UINT32 fsl[KELDA4_DAZA_LOG_FSL_MAX];      // 20..499: FAT16/32 clusters
    UINT16 fsl16[KELDA4_DAZA_LOG_FSL16_MAX];  // 20..499: FAT12 (cluster, value) pairs
  };
  UINT32 dwNextToFree;  // 500
};

struct t_write_log {
  UINT32 dwParentFirstCluster;   // 12
  UINT32 dwParentCluster;        // 16
  UINT32 dwParentClusterOffset;  // 20: the short entry
  UINT32 dwOldMe;                // 24: not filled
  UINT32 dwPrevEOF;              // 28: not filled
  UINT32 dwStartToFree;          // 32: not filled
  t_fat_update_log ful;          // 36..51: not filled
  t_dir_entry stDE_New;          // 52..83
  t_dir_entry stDE_Old;          // 84..115
};

struct t_rename_log {
  UINT32 dwParent1FirstCluster;   // 12
  UINT32 dwParent1Cluster;        // 16
  UINT32 dwParent1ClusterOffset;  // 20
  UINT32 dwParent1EntryCount;     // 24
  UINT32 dwParent1EntryLength;    // 28
  t_dir_entry stDE_1;             // 32..63: the source
  UINT32 dwParent2FirstCluster;   // 64
  UINT32 dwParent2Cluster;        // 68
  UINT32 dwParent2ClusterOffset;  // 72
  UINT32 dwParent2EntryCount;     // 76
  UINT32 dwParent2EntryLength;    // 80
  t_dir_entry stDE_2;             // 84..115: the new short entry
  UINT32 bParent3Valid;           // 116
  UINT32 dwParent3FirstCluster;   // 120
  UINT32 dwParent3Cluster;        // 124
  UINT32 dwParent3ClusterOffset;  // 128
  UINT32 dwParent3EntryCount;     // 132
  UINT32 dwParent3EntryLength;    // 136
  t_dir_entry stDE_3;             // 140..171: an overwritten target
  UINT32 dwStartToFree;           // 172: the overwritten target's chain, 0 if none
};

struct t_deallocate_log {
  UINT32 dwPrevEOF;        // 12: cluster to end the remaining chain at, 0 if none
  UINT32 dwPrevEOF_Value;  // 16: the end-of-chain value, 0 if none
  UINT32 dwClusterCount;   // 20
  UINT32 dwClusterLeft;    // 24
  UINT32 dwStartToFree;    // 28
  UINT32 dwFAT_Index;      // 32: FAT copy being released
  UINT32 dwIndexMax;       // 36
  union {
    UINT32 dwIndexChain[KELDA4_DAZA_LOG_INDEX_CHAIN_MAX];     // 40..419
    UINT16 wIndexChain16[KELDA4_DAZA_LOG_INDEX_CHAIN16_MAX];  // 40..419 (FAT12)
  };
  UINT32 bMeetEOC;  // 420 (one byte on the medium)
};

// One journal record in host form.
struct t_daza_log {
  UINT32 dwLogVer;
  UINT32 dwLogSig;
  UINT32 dwLogType;  // low 16 bits: t_enu_log; high 16 bits: stamp
  union {
    t_mkdir_log stMkDir;
    t_unlink_log stUnlink;
    t_truncate_log stTruncate;
    t_allocate_log stAllocate;
    t_write_log stWrite;
    t_rename_log stRename;
    t_deallocate_log stDeallocate;
  } u;
  UINT32 dwNextFreeCluster;
  UINT32 dwLogSig2;
};

// Encodes a record into 512 bytes, field by field. The body written is that
// of the record's type (low 16 bits); OK, None and unknown types leave the
// body bytes of `p` as they are. bFat12 selects the 16-bit form of the
// Allocate list and of the Deallocate chain.
void kelda4_fs_daza_log_encode(const t_daza_log* pLog, UINT8* p, INT32 bFat12);
// Decodes 512 bytes into a record (the body by the type found).
void kelda4_fs_daza_log_decode(const UINT8* p, t_daza_log* pLog, INT32 bFat12);
// Valid: the version is right and the second signature is the first + 1.
INT32 kelda4_fs_daza_log_is_valid(const UINT8* p);

// ---------------------------------------------------------------------------
// Journal
// ---------------------------------------------------------------------------
// The record buffer of a volume: writers fill it and pass it to
// kelda4_fs_daza_log_write. Fields a writer leaves keep earlier contents.
t_daza_log* kelda4_fs_daza_log_buffer(t_volume_table_entry* pVol);

// Stamps and writes one record at the ring position; 0, -5 (short write)
// or the write error. Does nothing (0) on a volume without a journal, and
// collapses an OK record that repeats the last record written.
INT32 kelda4_fs_daza_log_write(t_volume_table_entry* pVol, t_daza_log* pLog);
// Creates the journal file in the root (hidden, system): 0 or -29.
INT32 kelda4_fs_daza_log_creat(t_volume_table_entry* pVol, t_file_table_entry* pRoot,
                               t_file_table_entry* pLogFTE);
// Scan of the ring and replay of the newest record at mount: >= 0 or -8.
INT32 kelda4_fs_daza_log_do_recovery(t_volume_table_entry* pVol, t_boot_record* pBR,
                                     t_daza_boot_record* pDBR, t_file_table_entry* pLogFTE);
// Recovery of one record by its type: 0 done (an OK record written),
// 1 nothing to do (None record), or an error.
INT32 kelda4_fs_daza_log_do_recover(t_volume_table_entry* pVol, t_boot_record* pBR,
                                    t_daza_boot_record* pDBR, t_file_table_entry* pLogFTE,
                                    t_daza_log* pLog);
// 1 when nothing on a removable volume refers to the cluster any longer
// (another host may have reused it), else 0.
INT32 _daza_log_is_lost_cluster(t_volume_table_entry* pVol, UINT32 dwCluster);
// The last record type and volume written (for the collapsing of OK
// records); reset at library start.
void kelda4_fs_daza_log_reset_last();
// Forgets that the volume's last record was an OK record: a volume mounted
// later in the same row starts as after a fresh start of the library.
void kelda4_fs_daza_log_forget_volume(INT32 dwVolId);

// ---------------------------------------------------------------------------
// Journalled chain release
// ---------------------------------------------------------------------------
constexpr UINT32 KELDA4_DAZA_RING_BYTES = 4096;
constexpr UINT32 KELDA4_DAZA_RING_MAX32 = 1024;   // cluster numbers in the ring, FAT32
constexpr UINT32 KELDA4_DAZA_RING_MAX16 = 2048;   // cluster numbers in the ring, FAT16
constexpr UINT32 KELDA4_DAZA_FILL_LIST_MAX = 95;  // first cluster of each fill of the ring
constexpr UINT32 KELDA4_DAZA_SEGMENT_FILLS = 95;  // fills per segment
constexpr UINT32 KELDA4_DAZA_ERASE_RUN_MAX = 0x0FFFFFF0;

// Ring of clusters of the backward release (4,112 bytes of the private
// stack): 32-bit values on FAT32, 16-bit on FAT16.
struct t_circular_array {
  UINT32 dwMaxCount;
  UINT32 dwCount;
  UINT32 dwStartIndex;
  UINT32 dwCurrentIndex;
  union {
    UINT32 dw[KELDA4_DAZA_RING_MAX32];
    UINT16 w[KELDA4_DAZA_RING_MAX16];
  };
};
static_assert(sizeof(t_circular_array) == 4112, "ring of the backward release");

// Clusters a segment covers: 95 fills of the ring.
UINT32 kelda4_fs_daza_segment_clusters(const t_daza_boot_record* pBR);
// Longest chain the backward release accepts: dwMaxCount x 9,025.
UINT32 kelda4_fs_daza_release_limit(const t_daza_boot_record* pBR);

// Releases a whole chain: FAT16/32 backwards with no end marking, FAT12
// forwards. The count and flag are accepted and not used.
INT32 kelda4_fs_daza_unlink_chain(t_volume_table_entry* pVol, UINT32 dwStart, UINT32 dwCount,
                                  INT32 bRelease);
// FAT16/32 release that first marks dwPrevEOF (when a valid cluster) as
// the end of its chain; the number of clusters freed or an error. A start
// that is not a valid cluster, or the FAT32 root cluster, gives KELDA4_EPROG.
INT32 kelda4_fs_daza_unlink_chain_ex(t_volume_table_entry* pVol, UINT32 dwPrevEOF, UINT32 dwStart,
                                     UINT32 dwCount);
// FAT12 release in logged batches; with a logged body it continues that
// release. Same start check as above.
INT32 kelda4_fs_daza_unlink_chain_forward_ex(t_volume_table_entry* pVol, UINT32 dwPrevEOF,
                                             UINT32 dwStart, UINT32 dwCount, INT32 bRecount,
                                             const t_deallocate_log* pLogged);
// The backward release driven by a Deallocate record (live and at mount);
// the number of clusters freed or an error.
INT32 kelda4_fs_daza_log_do_recover_deallocate(t_volume_table_entry* pVol, t_daza_boot_record* pDBR,
                                               t_daza_log* pLog);
// Erases the sectors of the chain at pBody->dwStartToFree (limit 0: whole
// chain), counting its clusters into the body as the counting walk does.
INT32 kelda4_fs_daza_erase_clusters(t_volume_table_entry* pVol, t_deallocate_log* pBody,
                                    UINT32 dwByteLimit);
// Segments of a backward release of dwCount clusters and the size of the
// last one (processed first); KELDA4_ENOSUPPORT beyond the longest chain.
INT32 kelda4_fs_daza_release_plan(const t_daza_boot_record* pBR, UINT32 dwCount,
                                  UINT32* pdwSegments, UINT32* pdwLastSegment);
// Counting walk of the backward release (FAT copy 0, which the mirrors follow).
INT32 kelda4_fs_daza_cache_get_count(t_volume_table_entry* pVol, t_deallocate_log* pBody);

// ---------------------------------------------------------------------------
// Rescue positions, free-space cleaning, disk check
// ---------------------------------------------------------------------------
enum t_enu_rescue_state : UINT32 {
  enuSTATE_INIT = 1,
  enuSTATE_MBR = 0x10,
  enuSTATE_BPB = 0x100,
  enuSTATE_FAT = 0x1000,
  enuSTATE_ROOTDIR = 0x10000,
  enuSTATE_END = 0x7FFFFFFF,
};

// Iterator kept by the caller between calls; starts zeroed with the volume.
struct t_rescue_context {
  UINT16 wVolId;
  UINT16 _reserved;
  ULONG pvReserved1;  // state
  ULONG pvReserved2;  // next cluster of the FAT32 root, 0 before the first run
};

// One position: where the data belongs, where a good copy is read, whether
// the rescue facility keeps its own copy, and the length in sectors.
struct t_rescue_info {
  UINT32 dwMagic1;
  UINT32 enuTypes;  // t_enu_rescue_type
  UINT32 dwWriteTo;
  UINT32 dwReadFrom;
  UINT32 bEmbedded;
  UINT32 dwLength;
  UINT32 dwMagic2;
};

struct t_ioctl_fat_clean_nand {
  UINT32 dwStartCluster;
  UINT32 dwClusterCount;
};

// What the volume's pfGetRescueInfo slot (volume id, request) receives.
struct t_rescue_request {
  t_rescue_context* pCtx;
  t_rescue_info* pInfo;
};

INT32 kelda4_fs_daza_rescue_get_meta_position(t_rescue_context* pCtx, t_rescue_info* pInfo);
INT32 kelda4_fs_daza_misc_clean_nand(t_volume_table_entry* pVol, t_ioctl_fat_clean_nand* pReq);
// Puts the rescue walk into a volume's operation record.
void kelda4_fs_daza_fill_rescue_operation(t_filesystem_operation* pOp);
