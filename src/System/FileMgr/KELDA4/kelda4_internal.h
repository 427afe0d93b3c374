// Internal interface of the FAT library: tuning values, the private stack,
// character and number helpers, the device tables, the partition table,
// the block and FAT caches, the path cache, the file and volume tables,
// and the calls each layer offers the others.
//
// Every internal function returns a signed 32-bit result: zero or a count
// on success, a negative library error number on failure. Fixed tables,
// no heap on the common path. No lock: the caller of the public interface
// serialises every call. Relies on kelda4_api.h and the DAZA records.
#pragma once

#include <array>

#include "DAZA/kelda4_daza_types.h"
#include "kelda4_api.h"
#include "kelda4_list.h"

// ---------------------------------------------------------------------------
// Tuning values (set by kelda4_init_constants; the static tables are sized
// by the *_MAX constants, which equal the values set).
// ---------------------------------------------------------------------------
constexpr UINT32 KELDA4_CACHE_COUNT_MAX = 8;        // block-cache sectors
// Sectors fetched ahead, not pages: 8 sectors span two pages of KELDA4_MAX_PAGE_SIZE sectors.
constexpr UINT32 KELDA4_READ_AHEAD_MAX = 8;         // read-ahead sectors
constexpr UINT32 KELDA4_FAT_CACHE_SIZE_MAX = 8;     // FAT-cache pages
// A power of two, so a mask of the count minus one can pick the bucket: with 31, value 37 lands in
// bucket 5. Keep it a power of two as long as kelda4_fcache_hash_mask is in use.
constexpr UINT32 KELDA4_FCACHE_HASH_MAX = 32;       // FAT-cache buckets
constexpr UINT32 KELDA4_FILE_MAX = 128;             // file table entries
constexpr UINT32 KELDA4_FILE_OPEN_MAX = 128;        // open descriptors
constexpr UINT32 KELDA4_DIR_OPEN_MAX = 32;          // directory streams
// Not a power of two, so a bucket cannot be picked with a mask as in the FAT cache: masking with 8
// would reach buckets 0 and 8 alone, whereas a remainder by 9 reaches all nine.
constexpr UINT32 KELDA4_FILE_HASH_MAX = 9;          // file-table buckets
constexpr UINT16 KELDA4_FILESYSTEM_MAX = 1;         // file-system kinds
constexpr UINT16 KELDA4_VOLUME_COUNT = 8;           // volumes
constexpr UINT16 KELDA4_PDEV_COUNT = 5;             // physical devices
constexpr UINT16 KELDA4_LDEV_COUNT = 8;             // logical devices
constexpr UINT16 KELDA4_PATH_CACHE_COUNT_MAX = 16;  // path-cache rows
constexpr UINT16 KELDA4_PATH_CACHE_HASH_MAX = 16;   // path-cache buckets
// Sizes the sector arrays of both t_bcache_page and t_fcache_page, so a change here alters the
// layout of the block cache and the FAT cache together. At 512 bytes a sector, one page covers
// 2048 bytes.
constexpr UINT32 KELDA4_MAX_PAGE_SIZE = 4;          // sectors per cache page
constexpr UINT32 KELDA4_SECTOR_SIZE = 512;
// Lies far above the logical device rows 0 to 7, so it can never equal a real row number. It also
// stays positive in a signed 16-bit variable (4607), so it compares equal whether a device number
// is held as INT16 or UINT16.
constexpr UINT16 KELDA4_BCACHE_INVALID_DEVICE = 0x11FF;
constexpr int KELDA4_BURST_BUFFERS = 8;
// With KELDA4_SECTOR_SIZE this makes 64 * 512 = 32768 bytes per burst buffer, and 262144 bytes of
// static data for the eight of them. Raising either burst constant costs memory in those steps.
constexpr UINT32 KELDA4_BURST_SECTORS = 64;

// Run-time counterparts of the constants above. The tables have fixed sizes, so a count set here
// must not exceed its *_MAX constant, or loops bounded by it would run past the end of the array.
extern UINT32 kelda4_cache_count;
extern UINT32 kelda4_bcache_hash_value;
extern UINT32 kelda4_bcache_hash_mask;
extern UINT32 kelda4_bcache_read_ahead_count;
extern UINT32 kelda4_bcache_read_ahead_mask;
extern UINT32 kelda4_bcache_write_back_count;
extern UINT32 kelda4_direct_io_sector;
extern UINT32 kelda4_fs_fat_cache_size;
extern UINT32 kelda4_fcache_hash_value;
extern UINT32 kelda4_fcache_hash_mask;
extern UINT32 kelda4_file_max;
extern UINT32 kelda4_file_open_max;
extern UINT32 kelda4_dir_open_max;
extern UINT32 kelda4_file_hash;
extern UINT16 kelda4_filesystem_max;
extern UINT16 kelda4_volume_count;
extern UINT16 kelda4_pdev_count;
extern UINT16 kelda4_ldev_count;
extern UINT16 kelda4_path_cache_count;
extern UINT16 kelda4_path_cache_hash_value;
extern UINT16 kelda4_path_cache_hash_mask;
extern UINT16 kelda4_path_cache_count_to_free;

// Has to run before anything reads the tuning variables, the init calls of the single layers
// included, since table limits and hash masks come from them.
void kelda4_init_constants();

// ---------------------------------------------------------------------------
// Library state (interface)
// ---------------------------------------------------------------------------
extern INT32 bIsKELDA4Intialized;
// One value for the whole library, not one per volume or descriptor, so a later failure replaces
// an earlier one. Read it right after the call that failed.
extern INT32 dwKELDA4Errno;
extern t_DIR stDIRs[KELDA4_DIR_OPEN_MAX];
extern UINT16 wDIRLastIndex;

// A macro rather than a function, because __FILE__ and __LINE__ must expand at the place that
// reports the error. Inside a function they would name that function's own line each time.
#define KELDA4_SET_ERRNO(e) kelda4_err_set_errnoEx((e), __FILE__, __LINE__)

// ---------------------------------------------------------------------------
// Private stack
// ---------------------------------------------------------------------------
constexpr UINT32 ESS_PSTACK_HEAP_SIZE_IN_BYTE = 1024 * 19 * 3;
// 1024 * 19 * 3 is 58368 bytes, which gives 14592 words of four bytes.
constexpr UINT32 ESS_PSTACK_WORDS = ESS_PSTACK_HEAP_SIZE_IN_BYTE / 4;
// The two guards differ in value, so a copy of one written over the other is still noticed. A
// block overrun that reaches the end of the data area changes a guard word and shows up in
// ess_pstack_guards_ok.
constexpr UINT32 ESS_PSTACK_GUARD_LOW = 0x5EC0DE01;
constexpr UINT32 ESS_PSTACK_GUARD_HIGH = 0x5EC0DE02;

// On this LP64 host scratch records hold pointers, so blocks are handed out
// in pairs of words and the data area starts 8-byte aligned (array element
// 0 pads, element 1 is the low guard).
struct alignas(8) t_ess_pstack {
  UINT32 udwMaximumDepth;
  UINT32 udwStackDepth;
  // The three extra words are the pad, the low guard and the high guard. The two depth counters
  // take 8 bytes, so element 0 sits at offset 8, the low guard at 12 and the data at 16, which is
  // 8-byte aligned. Data fills elements 2 to 14593 and leaves 14594 for the high guard. Adding or
  // removing a 4-byte field above breaks this alignment.
  UINT32 udwHeapDataArray[ESS_PSTACK_WORDS + 3];
  // These are pointers to UINT32, so adding 1 moves four bytes. A byte size must be turned into
  // words before it is added to them.
  UINT32* pHeapBase;
  UINT32* pHeapData;
  UINT32* pHeapTop;
};
extern t_ess_pstack stEPS;

INT32 ess_pstack_init();
// Blocks come in pairs of words, so a request for 20 bytes (5 words) uses 6 words, or 24 bytes. As
// this is a stack, give blocks back in the reverse order of taking them, on error paths too.
void* _ess_pstack_get(UINT32 dwSize, INT32 bClear);
// Needs the same dwSize that was passed when the block was taken; a different size would leave the
// stack depth out of step with the blocks still in use.
INT32 _ess_pstack_put(void* p, UINT32 dwSize);
UINT32 ess_pstack_free();
UINT32 ess_pstack_usage();
UINT32 ess_pstack_maximum_usage();
// True while both guard words are intact.
INT32 ess_pstack_guards_ok();

// ---------------------------------------------------------------------------
// Memory, time, numbers, characters
// ---------------------------------------------------------------------------
INT32 kelda4_memory_init();
INT32 kelda4_memory_reset();
void* kelda4_memory_alloc(UINT32 dwSize);
void kelda4_memory_free(void* p);
INT32 kelda4_is_valid_addr(const void* p);

// Clock source for FAT time stamps: the calendar date and time of now.
// Until a source is set the library uses the platform's default time,
// 1 March 2004 01:00:00.
struct t_kelda4_clock {
  INT32 year, month, day, hour, minute, second;
};
// The source fills the caller's record and returns nothing, so it cannot report a failure; it
// should set all six fields on every call.
typedef void (*t_kelda4_clock_fn)(t_kelda4_clock* pNow);
void kelda4_set_clock_source(t_kelda4_clock_fn fn);
INT32 kelda4_gettimeofday(UINT32* pSec, UINT32* pUsec);
// FAT packs a date as (year - 1980) * 512 + month * 32 + day, and a time as hour * 2048 + minute *
// 32 + second / 2. The default of 1 March 2004 01:00:00 becomes 0x3061 and 0x0800. The time word
// counts in steps of two seconds, so the odd second goes into the hundredths byte, which runs from
// 0 to 199.
INT32 kelda4_get_time(UINT16* pDate, UINT16* pTime, UINT8* pHundredths);

UINT32 kelda4_cdiv(UINT32 a, UINT32 b);
UINT32 kelda4_cdiv_bits(UINT32 a, UINT32 b, UINT32 s);
INT32 kelda4_is_print(const UINT8* p, UINT32 n);
INT32 kelda4_isalnum(INT32 c);
INT32 kelda4_atoi(const char* s);
char* kelda4_itoa(INT32 v, char* s);
void kelda4_bincpy(void* dst, const void* src, UINT32 n);
INT32 kelda4_stricmp(const char* a, const char* b);
INT32 kelda4_is_second_byte_in_mbs(const char* s, INT32 i);
INT32 kelda4_fs_check_fat_bpb(const UINT8* pSector);

UINT32 kelda4_wcslen(const t_char* s);
t_char* kelda4_wcscat(t_char* d, const t_char* s);
t_char* kelda4_wcsncpy(t_char* d, const t_char* s, UINT32 n);
INT32 kelda4_wcscmp(const t_char* a, const t_char* b);
INT32 kelda4_wcsncmp(const t_char* a, const t_char* b, UINT32 n);
INT32 kelda4_wcsicmp(const t_char* a, const t_char* b);
const t_char* kelda4_wcschr(const t_char* s, t_char c);
t_char kelda4_towlower(t_char c);
t_char kelda4_towupper(t_char c);
UINT32 kelda4_iswctype(t_char c, UINT32 mask);
void kelda4_towlower_str(t_char* s, UINT32 n);
void kelda4_towupper_str(t_char* s, UINT32 n);
INT32 kelda4_tolower(INT32 c);
INT32 kelda4_toupper(INT32 c);
void kelda4_tolower_str(char* s, UINT32 n);
void kelda4_toupper_str(char* s, UINT32 n);
INT32 kelda4_isleadbyte(INT32 c);
INT32 kelda4_wtoi(const t_char* s);
t_char* kelda4_itow(INT32 v, t_char* s);
INT32 _wchartodigit(t_char c);
UINT32 Kelda4UTF2Unicode(t_char* pOut, const char* pText, INT32 n);
UINT32 kelda4_wcstombs(char* pOut, const t_char* pWide, UINT32 n);
INT32 kelda4_wctomb(char* pOut, t_char c);

// Class bits of kelda4_wctype_table.
constexpr UINT32 KELDA4_CT_UPPER = 0x1, KELDA4_CT_LOWER = 0x2, KELDA4_CT_DIGIT = 0x4,
                 KELDA4_CT_SPACE = 0x8, KELDA4_CT_PUNCT = 0x10, KELDA4_CT_CONTROL = 0x20,
                 KELDA4_CT_BLANK = 0x40, KELDA4_CT_XDIGIT = 0x80, KELDA4_CT_ALPHA = 0x100;
// Equals 0x3900, so characters from 0x3900 up have no row. A lookup must compare the character
// with this size first: 0x0041 is inside the table, 0xAC00 is not.
constexpr UINT32 KELDA4_WCTYPE_TABLE_SIZE = 14592;
// Rows are 16 bits wide because KELDA4_CT_ALPHA (0x100) does not fit in a byte. Class bits
// combine: a character that is upper case, a hex digit and a letter at once has 0x1 + 0x80 + 0x100
// = 0x181.
extern const std::array<UINT16, KELDA4_WCTYPE_TABLE_SIZE> kelda4_wctype_table;

// Little-endian field access of on-media bytes.
inline UINT16 kelda4_le16(const UINT8* p) { return static_cast<UINT16>(p[0] | (p[1] << 8)); }
// Each byte is widened to UINT32 before the shift; otherwise a top byte of 0x80 or more would be
// shifted into the sign bit of an int. Bytes 78 56 34 12 give 0x12345678. Reading byte by byte
// also works at odd addresses, which on-media fields often have.
inline UINT32 kelda4_le32(const UINT8* p) {
  return static_cast<UINT32>(p[0]) | (static_cast<UINT32>(p[1]) << 8) |
         (static_cast<UINT32>(p[2]) << 16) | (static_cast<UINT32>(p[3]) << 24);
}
// Stores the low byte first whatever the byte order of the host: 0xAA55 is written as 55 AA.
inline void kelda4_put_le16(UINT8* p, UINT16 v) {
  p[0] = static_cast<UINT8>(v);
  p[1] = static_cast<UINT8>(v >> 8);
}
// The inverse of kelda4_le32: 0x0FFFFFF8 is written as F8 FF FF 0F. All four bytes are replaced,
// so a caller that must keep some bits of the old value has to merge them in beforehand.
inline void kelda4_put_le32(UINT8* p, UINT32 v) {
  p[0] = static_cast<UINT8>(v);
  p[1] = static_cast<UINT8>(v >> 8);
  p[2] = static_cast<UINT8>(v >> 16);
  p[3] = static_cast<UINT8>(v >> 24);
}

// ---------------------------------------------------------------------------
// Physical and logical devices
// ---------------------------------------------------------------------------
struct t_physical_device_table_entry {
  UINT16 wIndex;
  INT16 bActive;
  UINT16 wTimeStamp;
  UINT16 wRefCount;
  // The row contains the information and operation records themselves, not pointers to them, so
  // their lifetime is that of the static table.
  t_physical_device_info stPDI;
  t_physical_device_op stOp;
};

struct t_logical_device_table_entry {
  t_char szDeviceName[KELDA4_DEVICE_NAME_LEN];
  t_logical_device_info stLDI;
  UINT16 wIndex;
  UINT16 bActive;
  // Signed, as is wPDevId below, so both can hold a negative number, unlike the unsigned wIndex.
  // Check them before using them as a row of the volume or physical device table.
  INT16 wVolId;
  INT16 wPDevId;
  UINT16 wTimeStamp;
  UINT16 wDUmmy;
};

extern t_physical_device_table_entry stPDev[KELDA4_PDEV_COUNT];
extern t_logical_device_table_entry stLDev[KELDA4_LDEV_COUNT];

INT32 kelda4_pdm_init();
INT32 kelda4_pdm_reset();
INT32 kelda4_pdm_register(const t_physical_device_op* pOp, INT32 bInit, INT32 bOpen);
INT32 kelda4_pdm_unregister(const t_char* psName, INT32 bClose, INT32 bForce);
INT32 kelda4_pdm_get_device_id(const t_char* psName);
INT32 kelda4_pdm_read_mbr(INT32 dwRow, UINT8* pBuff);
INT32 kelda4_ddm_init();
INT32 kelda4_ddm_reset();
INT32 kelda4_ddm_allocate(const t_char* psName, INT32 dwPDevId);
INT32 kelda4_ddm_deallocate(INT32 dwRow);
INT32 kelda4_ddm_get_device_id(const t_char* psName);
INT32 kelda4_ddm_get_device_index(const t_char* psName, UINT32 dwLen);
INT32 kelda4_ddm_get_partition(INT32 dwPDevId, INT32 dwLDevId, UINT32 dwPN);
// Takes a row of the logical table, not of the physical one, and counts in sectors: with 512-byte
// sectors, dwCount 4 needs a buffer of 2048 bytes. The two kinds of device number are plain
// integers, so the compiler does not notice when they are swapped.
INT32 kelda4_ddm_read_sector(INT32 dwDevId, UINT32 dwSector, UINT8* pBuff, UINT32 dwCount);
INT32 kelda4_ddm_write_sector(INT32 dwDevId, UINT32 dwSector, UINT8* pBuff, UINT32 dwCount);
INT32 kelda4_ddm_erase_sector(INT32 dwDevId, UINT32 dwSector, UINT32 dwCount);
// What pBuff points to depends on dwCommand. Its type and size are not checked here, so caller and
// driver must agree on them for each command.
INT32 kelda4_ddm_ioctl(INT32 dwDevId, UINT32 dwCommand, void* pBuff);
// The physical row of a logical device, or null.
t_physical_device_table_entry* kelda4_ddm_pdev_of(INT32 dwDevId);

// ---------------------------------------------------------------------------
// Partition table
// ---------------------------------------------------------------------------
struct t_partition_entry_host {
  // This is the decoded form of a partition entry, not its on-media layout: the fields are
  // rearranged and the record is 24 bytes long, against 16 in the master boot record. Fill it
  // field by field, never by copying the raw bytes.
  UINT8 bBootDescriptor;
  UINT8 bStartHead;
  UINT8 bStartSector;
  UINT8 bIsExtendedPartition;
  // On the medium, the two top bits of the cylinder share a byte with the sector number. A sector
  // byte of 0xC1 and a cylinder byte of 0xFF decode to sector 1, cylinder 1023, which is why the
  // cylinder needs 16 bits here.
  UINT16 wStartCylinder;
  UINT8 bPartitionType;
  UINT8 bEndHead;
  UINT8 bEndSector;
  UINT16 wEndCylinder;
  UINT32 dwStartSector;
  UINT32 dwNumSectors;
  // Not stored in a master boot record, which has just a start and a count; it has to be derived
  // and kept in step when either changes. The sum of two 32-bit values can wrap, so check the
  // range before relying on it.
  UINT32 dwEndSector;
};
// There is one such table and no device number in its rows, so its contents belong to whichever
// device was decoded last.
extern t_partition_entry_host gstPEH[KELDA4_MAX_PARTITION];
// An array despite its prefix, so sizeof gives 2048, room for four 512-byte sectors. It is global
// scratch space: a nested call that also uses it overwrites the contents, so take out what is
// needed first.
extern UINT8 gpBuff[2048];

INT32 kelda4_pm_get_pinfo(const t_char* psName, t_pinfo* pInfo, UINT32* pdwCount, UINT32 dwFlag);
INT32 kelda4_pm_fdisk_new(const t_char* psName, t_pinfo* pInfo, INT32 bLBA);
INT32 kelda4_pm_fdisk_new_mmc(const t_char* psName, t_pinfo* pInfo, INT32 bLBA);
INT32 kelda4_pm_fdisk_delete(const t_char* psName, UINT32 dwPN);
INT32 kelda4_pm_fdisk_delete_secure(const t_char* psName, UINT32 dwPN);
INT32 kelda4_pm_check_pinfo_exist(const t_char* psName, UINT32 dwFlag);
INT32 kelda4_mbr_check_mbr(const t_physical_device_table_entry* pPDev, const UINT8* pBuff);
// A master boot record holds four 16-byte entries starting at byte 446 and ending just before the
// signature at byte 510. Counting from 0, the entry with index 2 starts at 446 + 2 * 16 = 478.
INT32 kelda4_mbr_get_partition_entry(const UINT8* pBuff, INT32 k, t_partition_entry_host* pOut,
                                     const t_physical_device_table_entry* pPDev);

// ---------------------------------------------------------------------------
// File table and descriptors
// ---------------------------------------------------------------------------
struct t_file_table_entry {
  // The volume, the parent and the name together identify an object, and the path cache searches
  // by the same three. The name alone is not enough, since two directories may hold files of the
  // same name.
  UINT16 wVolId;
  UINT16 wDummy;
  UINT32 dwCount;
  UINT32 dwEntryOffset;
  UINT32 dwParent;
  UINT32 dwMe;
  // 32 bits, so a size can reach 4294967295 bytes. Keep sums of offset and count from wrapping
  // before comparing them with it.
  UINT32 dwSize;
  UINT32 dwFlags;
  UINT32 dwAtime;
  UINT32 dwMtime;
  UINT32 dwCtime;
  UINT32 dwAttribute;
  t_string sName;
  UINT32 dwIdx;
  // The list link lies inside the row. Copying a whole row also copies its links, while the
  // neighbours still point to the original, so a copy must have its links set up again before it
  // is used in a list.
  t_list_head stList;
  t_daza_file_table_entry u;
  UINT32 dwLogCurrentOffset;
  UINT32 dwLogCurrentSector;
  UINT32 dwLogCurrentTimestamp;
  UINT32 bLogged;
  UINT16 wPathCmptCnt;
  UINT16 wPathLength;
  t_list_head stListBCE;
};

struct t_open_file_table_entry {
  UINT32 dwFileId;
  UINT32 dwFlag;
  // The position belongs to the descriptor and not to the file row, so two descriptors on one file
  // move independently.
  UINT32 dwRwOffset;
  UINT32 dwOpenMode;
  UINT32 dwIdx;
  // Remembers a cluster together with the offset it belongs to, so the two must change together.
  // When the cluster chain of a file is cut, the pair may name a cluster that is no longer part of
  // it; kelda4_fm_invalidate_cluster_cache clears it on every descriptor of the row.
  UINT32 dwCacheCluster;
  UINT32 dwCacheOffset;
  INT32 dwHashDirCnt;
  INT32 dwHashIndex;
  t_list_head stList;
};

// File-table entry flags.
constexpr UINT32 KELDA4_FTE_DIRTY = 0x1, KELDA4_FTE_REQUEST = 0x2, KELDA4_FTE_SKIP = 0x4,
                 KELDA4_FTE_USED = 0x8, KELDA4_FTE_DIR = 0x40, KELDA4_FTE_FILE = 0x80;
// A mask to AND with, not a flag. It clears the low nine bits, and with them every KELDA4_FTE_
// flag named above, while higher bits such as 0x200 survive: 0x28B becomes 0x200.
constexpr UINT32 KELDA4_FTE_RELEASE_KEEP = 0xF80FFE00;
// Open-descriptor flags.
constexpr UINT32 KELDA4_OFTE_FREE = 0x1, KELDA4_OFTE_USED = 0x2, KELDA4_OFTE_FILE = 0x4,
                 KELDA4_OFTE_DIR = 0x8, KELDA4_OFTE_LOST = 0x10;
// Clears the low five bits, which are exactly the five descriptor flags above: 0x46 becomes 0x40.
// It differs from the file-table mask in more than the low bits, so the two are not
// interchangeable.
constexpr UINT32 KELDA4_OFTE_RELEASE_KEEP = 0xF82FFFE0;
// kelda4_fm_find_file flags.
constexpr UINT32 KELDA4_FIND_COUNT_UP = 0x10, KELDA4_FIND_CREATE = 0x20;

extern t_file_table_entry stFileTable[KELDA4_FILE_MAX];
extern t_open_file_table_entry stOFileTable[KELDA4_FILE_OPEN_MAX];

INT32 kelda4_fm_init();
INT32 kelda4_fm_reset();
INT32 kelda4_fm_find_file(t_file_table_entry* pEntry, UINT32 dwFlags);
INT32 kelda4_fm_file_close(t_file_table_entry* pEntry);
INT32 kelda4_fm_alloc_ofile(t_file_table_entry* pEntry, UINT32 dwOpenMode);
INT32 kelda4_fm_ofile_close(INT32 fd);
INT32 kelda4_fm_file_clean_up(UINT32 dwVolId);
INT32 kelda4_fm_dir_clean_up(UINT32 dwVolId, UINT32 dwFlag);
INT32 kelda4_fm_closeall();
UINT16 kelda4_fm_free_file_entries();
UINT16 kelda4_fm_free_ofile_entries();
void kelda4_fm_release_all_tables();
INT32 kelda4_fm_open(t_DIR* pParent, const t_char* psPath, UINT32 dwFlags, UINT32 dwMode,
                     INT32 bLock);
INT32 kelda4_fm_creat(t_DIR* pParent, const t_char* psPath, UINT32 dwMode);
// One function serves both directions, chosen by bRead, which is why pBuff is not const even for a
// write. The signed result carries either the byte count or a negative error, so a count above
// 2147483647 could not be told from an error.
INT32 kelda4_fm_read_write(INT32 fd, UINT8* pBuff, UINT32 dwCount, INT32 bRead, INT32 bLock);
INT32 kelda4_fm_close(INT32 fd, INT32 bLock);
// The new position goes out through pdwNew, while the result is left for the error: position
// 3000000000 returned as INT32 would read as -1294967296. dwOffset is signed, so one call moves at
// most 2147483647 bytes forward.
INT32 kelda4_fm_lseek(INT32 fd, INT32 dwOffset, INT32 dwWhence, UINT32* pdwNew);
INT32 kelda4_fm_ftell(INT32 fd);
INT32 kelda4_fm_feof(INT32 fd);
INT32 kelda4_fm_ftruncate(INT32 fd, UINT32 dwSize);
INT32 kelda4_fm_fstat(INT32 fd, t_stat* pStat, INT32 bSet);
INT32 kelda4_fm_fsync(INT32 fd, INT32 bLock);
INT32 kelda4_fm_sync(const t_char* psDevName, INT32 bLock);
INT32 kelda4_fm_truncate(t_DIR* pParent, const t_char* psPath, UINT32 dwSize);
INT32 kelda4_fm_unlink(t_DIR* pParent, const t_char* psPath);
INT32 kelda4_fm_rename(t_DIR* pOldParent, const t_char* psOld, t_DIR* pNewParent,
                       const t_char* psNew);
INT32 kelda4_fm_stat(t_DIR* pParent, const t_char* psPath, t_stat* pStat, INT32 bSet);
INT32 kelda4_fm_access(t_DIR* pParent, const t_char* psPath, INT32 dwMode);
INT32 kelda4_fm_mkdir(t_DIR* pParent, const t_char* psPath, UINT32 dwMode);
INT32 kelda4_fm_rmdir(t_DIR* pParent, const t_char* psPath);
INT32 kelda4_fm_opendir(t_DIR* pParent, const t_char* psPath);
INT32 kelda4_fm_closedir(INT32 fd);
INT32 kelda4_fm_readdir(t_DIR* pDir);
INT32 kelda4_fm_readdir_stat(t_DIR* pDir, t_stat* pStat);
INT32 kelda4_fm_readdir_unlink(t_DIR* pDir, UINT32 dwAttrMask);
INT32 kelda4_fm_rewinddir(t_DIR* pDir);
INT32 kelda4_fm_cleandir(t_DIR* pDir);
INT32 kelda4_fm_symlink(const t_char* psTarget, const t_char* psLink);
INT32 kelda4_fm_lstat(const t_char* psPath, t_stat* pStat);
// 1 when a descriptor on the same object is in use (moved to the head of
// the in-use list), else 0.
INT32 kelda4_fm_find_ofile(const t_file_table_entry* pEntry);
// 1 when a descriptor on an object inside the directory is in use.
INT32 kelda4_fm_find_ofile_in(const t_file_table_entry* pDir);
// Clears the cursor cache of every descriptor on a file-table row.
INT32 kelda4_fm_invalidate_cluster_cache(UINT32 dwIndex);
t_file_table_entry* kelda4_fm_get_file_table_entry(UINT32 dwIndex);
INT32 kelda4_fm_get_free_count(UINT16* pwFiles, UINT16* pwDescriptors);
INT32 kelda4_fm_get_num_openfiles();
INT32 kelda4_get_start_cluster(INT32 fd, UINT32* pdwCluster);

// ---------------------------------------------------------------------------
// Path cache
// ---------------------------------------------------------------------------
struct t_path_cache_entry {
  t_list_head stLocalLRU;
  t_list_head stLocalValidLRU;
  t_list_head stListLRU;
  // A complete file-table record kept by value, so a hit can supply size, times and cluster data
  // without reading the directory. It is a second copy of that data and goes stale unless changes
  // to the file are passed on through kelda4_pcm_update_stat or kelda4_pcm_remove_path.
  t_file_table_entry stFTE;
  UINT32 dwFlag;  // 1 free, 2 valid
};
constexpr UINT32 KELDA4_PCM_FREE = 1, KELDA4_PCM_VALID = 2;
extern t_path_cache_entry stPathCacheEntry[KELDA4_PATH_CACHE_COUNT_MAX];

INT32 kelda4_pcm_init();
INT32 kelda4_pcm_reset();
// Delivers into the caller's own record pOut, whereas kelda4_pcm_lookup_path gives a pointer to
// the cache row itself. Do not hold on to that pointer across calls that may reuse the row.
INT32 kelda4_pcm_get_path(UINT16 wVolId, UINT32 dwParent, const t_string* pName,
                          t_file_table_entry* pOut);
INT32 kelda4_pcm_save_path(const t_file_table_entry* pEntry);
INT32 kelda4_pcm_remove_path(const t_file_table_entry* pEntry);
INT32 kelda4_pcm_update_stat(const t_file_table_entry* pEntry);
INT32 kelda4_pcm_flush_dev(UINT32 dwVolId);
t_path_cache_entry* kelda4_pcm_lookup_path(UINT16 wVolId, UINT32 dwParent, const t_string* pName);
t_path_cache_entry* kelda4_pcm_get_free_cache_entry();
INT32 kelda4_pcm_free(t_path_cache_entry* pRow);
UINT16 kelda4_pcm_valid_count();

// ---------------------------------------------------------------------------
// Block cache
// ---------------------------------------------------------------------------
enum t_bcache_flag : UINT32 {
  // Bits describing the state of a sector or page share one number space with bits that steer a
  // call, so a new flag must avoid them all; 0x40 and 0x4000 are not assigned here.
  enuBCACHE_FREE = 0x1,
  enuBCACHE_LOCKED = 0x2,
  enuBCACHE_VALID = 0x4,
  enuBCACHE_DIRTY = 0x8,
  enuBCACHE_NOCACHE = 0x10,
  enuBCACHE_FLUSH = 0x20,
  enuBCACHE_NOMOVE = 0x80,
  enuBCACHE_NOWRITE = 0x100,
  enuBCACHE_READ = 0x200,
  enuBCACHE_DIRECTIO = 0x400,
  enuBCACHE_BACK = 0x800,
  enuBCACHE_LOG = 0x1000,
  enuBCACHE_NOREADAHEAD = 0x2000,
  enuBCACHE_RESET_FILE_INFO = 0x8000,
};

struct t_bcache_page;
// The cached state of one sector. From an entry alone the sector number follows through pParent:
// its position in stCacheEntry plus dwStartSector, so entry 2 of a page starting at 100 is sector
// 102. The data lies behind pBuff, outside the record.
struct t_bcache_entry {
  UINT32 dwFlag;
  UINT8* pBuff;
  t_bcache_page* pParent;
  t_list_head stListFTE;
};
// Covers up to four consecutive sectors of one device. Flags exist both here and in each entry, so
// one sector can be marked without the others, and code that changes an entry must keep the page
// flags consistent. The three links allow a page to be on three lists at once, and all of them
// matter when it is reused for another sector.
struct t_bcache_page {
  t_list_head stListLRU;
  t_list_head stLocalLRU;
  t_list_head stListDirty;
  UINT16 wDevId;
  UINT16 wRefCount;
  UINT32 dwStartSector;
  UINT32 dwFlag;
  t_bcache_entry stCacheEntry[KELDA4_MAX_PAGE_SIZE];
};

INT32 kelda4_bcm_init();
INT32 kelda4_bcm_reset();
INT32 kelda4_bcm_read_sector(UINT16 wDevId, UINT32 dwSector, UINT32 dwCount, UINT8* pBuff,
                             UINT32 dwFlag);
INT32 kelda4_bcm_write_sector(UINT16 wDevId, UINT32 dwSector, UINT32 dwCount, UINT8* pBuff,
                              UINT32 dwFlag, t_file_table_entry* pFile);
INT32 kelda4_bcm_erase_sector(UINT16 wDevId, UINT32 dwSector, UINT32 dwCount);
// Returns a pointer into the cache, not a copy. Pair it with kelda4_bcm_put_sector, and mark the
// entry dirty after changing its bytes, or the change may never reach the device. Do not use the
// pointer after the put, as the page may then be given to another sector.
t_bcache_entry* kelda4_bcm_get_sector(INT16 wDevId, UINT32 dwSector, UINT32 dwFlag);
INT32 kelda4_bcm_set_dirty(t_bcache_entry* pEntry, t_file_table_entry* pFile);
INT32 kelda4_bcm_put_sector(t_bcache_entry* pEntry, UINT32 dwFlag, t_file_table_entry* pFile);
INT32 kelda4_bcm_set_clear(t_bcache_entry* pEntry, INT32 bUpdatePage);
INT32 kelda4_bcm_sync_dev(UINT16 wDevId, UINT32 dwFlag);
INT32 kelda4_bcm_sync_file(t_file_table_entry* pFile, UINT32 dwFlag);
// For tests and diagnostics: the cached page that holds a sector, or null.
const t_bcache_page* kelda4_bcm_peek_page(UINT16 wDevId, UINT32 dwSector);

// ---------------------------------------------------------------------------
// FAT table cache
// ---------------------------------------------------------------------------
enum t_fcache_enum : UINT32 { enuFCACHE_SYNC = 1, enuFCACHE_DISCARD = 2, enuFCACHE_NOWRITE = 4 };
// These values lie above the sync flags 1, 2 and 4, so the two sets do not collide. They go to
// kelda4_fcm_set_state, while the small ones go to kelda4_fcm_sync_dev.
enum t_fcache_state_enum : UINT32 {
  enuFCACHE_STATE_SYNC = 0x20000,
  enuFCACHE_STATE_THROUGH = 0x40000
};

struct t_fcache_page;
struct t_fcache_entry {
  t_list_head stLocalLRU;
  UINT8* pBuff;
  t_fcache_page* pParent;
};
// Unlike a block-cache page, neither this record nor its entries have a flag word, so the cache
// has to track what is dirty outside them, and for whole pages rather than single sectors.
struct t_fcache_page {
  t_list_head stListLRU;
  UINT16 wDevId;
  UINT16 wSecondChance;
  UINT32 dwSectorNo;
  // Kept per page because a page may be shorter than the array. It must not exceed
  // KELDA4_MAX_PAGE_SIZE, and loops over stCachedSectors should stop at it.
  UINT32 dwPageSize;
  t_fcache_entry stCachedSectors[KELDA4_MAX_PAGE_SIZE];
};
// A run of FAT sectors of one device. With 512-byte sectors stored in order, sector 203 in a
// buffer that starts at 200 lies at byte 3 * 512 = 1536. The range may span at most 64 sectors, or
// the data would not fit.
struct NimbDdmBurstBuff {
  UINT16 wDevId;
  UINT32 dwStartSectorNumber;
  UINT32 dwEndSectorNumber;
  UINT8 stFatTableBuff[KELDA4_BURST_SECTORS * KELDA4_SECTOR_SIZE];
};
extern NimbDdmBurstBuff stNimbDdmBurstBuff[KELDA4_BURST_BUFFERS];

INT32 kelda4_fat_cache_init();
INT32 kelda4_fat_cache_reset();
t_fcache_entry* kelda4_fcm_get_sector(UINT16 wDevId, UINT32 dwSector);
INT32 kelda4_fcm_set_dirty(t_fcache_entry* pEntry);
INT32 kelda4_fcm_sync_dev(UINT16 wDevId, UINT32 dwFlag);
// Takes no device number, so the state applies to the FAT cache as a whole and thus to all
// volumes. Code that changes it for one operation should set it back afterwards.
UINT32 kelda4_fcm_set_state(UINT32 dwState);
UINT32 kelda4_fcm_get_state();
INT32 NimbKelda4DdmBurstClear();
// For tests: the dirty page, or null.
const t_fcache_page* kelda4_fcm_dirty_page();

// ---------------------------------------------------------------------------
// Volume manager
// ---------------------------------------------------------------------------
enum t_enu_filesystem : UINT32 {
  enuFILESYSTEM_OCCUPIED = 0x1,
  enuFILESYSTEM_READ_ONLY = 0x2,
  enuFILESYSTEM_OK = 0x4,
};
// Starts at 0x02, and its values do not match t_enu_filesystem: read-only is 0x04 here but 0x2
// there, and 0x2 in a volume flag word means mounted. Never copy flags from one word to the other.
enum t_enu_volume : UINT32 {
  enuVOLUME_MOUNTED = 0x02,
  enuVOLUME_READ_ONLY = 0x04,
  enuVOLUME_FAT_MIRROR = 0x08,
  enuVOLUME_NO_LOG = 0x10,
  enuVOLUME_IOCTL = 0x20,
};
enum t_lookup_flag : UINT32 {
  enuLOOK_DIR_ONLY = 0x1,
  enuLOOK_FILE_ONLY = 0x2,
  enuLOOK_CREAT = 0x4,
  enuLOOK_NONE = 0x8,
  enuLOOK_CONT = 0x10,
  enuLOOK_SHORT = 0x20,
  enuLOOK_ALL = 0x10000000,
  enuLOOK_TRUNCATE = 0x20000000,
};
// The kind of object given to an open call. The numbers differ from the directory and file bits in
// the file table (0x40, 0x80) and in the descriptors (0x8, 0x4), so they must be translated and
// not passed through.
enum t_enu_open : UINT32 { enuOPEN_DIR = 1, enuOPEN_FILE = 2 };

// One bit per start-up step, so after a failure it is still known which steps had finished and
// need undoing. With all ten done the word is 0x3FF.
enum t_kelda4_init_status : UINT32 {
  KELDA4_INIT_STATUS_MEMORY = 0x1,
  KELDA4_INIT_STATUS_SEMAPHORE = 0x2,
  KELDA4_INIT_STATUS_SEMAPHORE_LOCK = 0x4,
  KELDA4_INIT_STATUS_PDM_INIT = 0x8,
  KELDA4_INIT_STATUS_DDM_INIT = 0x10,
  KELDA4_INIT_STATUS_BCM_INIT = 0x20,
  KELDA4_INIT_STATUS_FC_INIT = 0x40,
  KELDA4_INIT_STATUS_VM_INIT = 0x80,
  KELDA4_INIT_STATUS_DAZA_INIT = 0x100,
  KELDA4_INIT_STATUS_FM_INIT = 0x200,
};
extern UINT32 dwInitStatus;

// Declared ahead because the function pointers below take a volume row, whose full definition in
// turn contains those operation tables.
struct t_volume_table_entry;
struct t_format_param;

// The entry points a file system offers before a volume is in use. The table has
// KELDA4_FILESYSTEM_MAX = 1 row, so a second file system needs that constant raised first.
struct t_filesystem_table_entry {
  t_char sFilesystemName[16];
  UINT16 wCount;
  UINT16 wDummy;
  UINT32 dwFlag;
  INT32 (*pfReadBootRecord)(t_volume_table_entry* pVol, UINT32 dwFlag);
  INT32 (*pfFormat)(INT32 dwDevId, const t_char* psFsName, UINT32 dwClusterSize);
  INT32 (*pfFormatEx)(INT32 dwDevId, t_fmt_param* pParam);
  // Takes a volume number, while the two format calls above take a logical device number. Both are
  // small integers of the same type, so a mix-up compiles and would act on the wrong row.
  INT32 (*pfChkdsk)(INT32 dwVolId, UINT32 dwFlag);
  INT32 (*pfReadBootRecordInfo)(t_volume_table_entry* pVol);
};

struct t_fsctl_fill_parent {
  t_file_table_entry* pFTE_Parent;
  t_file_table_entry* pFTE_Child;
};

struct t_volume_operation {
  INT32 (*pfUmount_f)(INT32 dwVolId);
  INT32 (*pfLookup)(t_file_table_entry* pParent, t_file_table_entry* pChild, UINT32 dwFlag);
  INT32 (*pfStatFs)(INT32 dwVolId, t_statfs* pStat);
  INT32 (*pfLogOk)(INT32 dwVolId);
  INT32 (*pfGetRescueInfo)(INT32 dwVolId, void* pInfo);
  INT32 (*pfIOCtl)(INT32 dwDevId, UINT32 dwCommand, void* pBuff);
  INT32 (*pfFSCtl)(t_volume_table_entry* pVol, UINT32 dwCommand, void* pBuff);
};
// The calls a file system implements for files. Read and write are handed the offset each time, so
// the implementation needs no position of its own; that stays in the open descriptor.
struct t_file_operation {
  INT32 (*pfOpen)(t_file_table_entry* pEntry, UINT32 dwKind, UINT32 dwFlags);
  INT32 (*pfCreat)(t_file_table_entry* pParent, t_file_table_entry* pChild, UINT32 dwMode);
  INT32 (*pfClose)(t_file_table_entry* pEntry);
  INT32 (*pfRead)(t_file_table_entry* pEntry, UINT32 dwOffset, UINT8* pBuff, UINT32 dwCount);
  INT32 (*pfWrite)(t_file_table_entry* pEntry, UINT32 dwOffset, UINT8* pBuff, UINT32 dwCount);
  INT32(*pfRename)
  (t_file_table_entry* pOldParent, t_file_table_entry* pOldChild, t_file_table_entry* pNewParent,
   t_file_table_entry* pNewChild, t_string* pNewName);
  // Needs the parent as well, because in FAT the size and first cluster of a file are stored in
  // its directory entry, which lies in the parent's clusters. pfUnlink takes it for the same
  // reason.
  INT32 (*pfTruncate)(t_file_table_entry* pParent, t_file_table_entry* pChild, UINT32 dwSize);
  INT32 (*pfUnlink)(t_file_table_entry* pParent, t_file_table_entry* pChild);
  INT32 (*pfSync)(t_file_table_entry* pEntry);
  INT32 (*pfStat)(t_file_table_entry* pEntry, t_stat* pStat, INT32 bSet);
  INT32 (*pfAccess)(t_file_table_entry* pEntry, INT32 dwMode);
};
struct t_dir_operation {
  // The offset is passed by pointer so that the call can move it on to the next entry. The caller
  // keeps the variable between calls and resets it to start over.
  INT32 (*pfReaddir)(t_file_table_entry* pEntry, UINT32* pdwOffset, t_dirent* pDirent);
  INT32 (*pfMkdir)(t_file_table_entry* pParent, t_file_table_entry* pChild, UINT32 dwMode);
  INT32 (*pfRmdir)(t_file_table_entry* pParent, t_file_table_entry* pChild);
  INT32 (*pfCleandir)(t_file_table_entry* pEntry);
  INT32(*pfReaddirUnlink)
  (t_file_table_entry* pEntry, UINT32* pdwOffset, t_dirent* pDirent, t_file_table_entry* pChild);
  INT32(*pfReaddir_stat)
  (t_file_table_entry* pEntry, UINT32* pdwOffset, t_dirent* pDirent, t_stat* pStat);
};
struct t_filesystem_operation {
  t_volume_operation vOp;
  t_file_operation fOp;
  t_dir_operation dOp;
};

struct t_boot_record {
  UINT16 wDevId;
  UINT16 wFilesystemIndex;
  // Must agree with dwBlockSizeBits, its base-2 logarithm: 512 goes with 9, so byte offset 1536
  // shifted right by 9 gives block 3. A block size that is not a power of two has no such form.
  UINT32 dwBlockSize;
  UINT32 dwBlockSizeBits;
  UINT32 dwFlags;
  UINT32 dwMaxFileSize;
  UINT32 dwMagic;
  UINT32 dwCount;
  t_list_head o_files;
  union {
    t_daza_boot_record daza;
  } u;
};

struct t_volume_table_entry {
  // Room for three characters and the closing zero; check the length of a longer name before
  // copying it.
  t_char sVolumeName[4];
  t_boot_record stBootRecord;
  t_file_table_entry* pstRoot;
  UINT32 dwRefCount;
  UINT32 dwFlag;
  UINT16 wVolId;
  UINT16 wDummy;
  // The operation tables are held by value in each volume row, so calls go straight through the
  // row, and changing one volume's pointers leaves the others alone.
  t_filesystem_operation fsOp;
  t_file_table_entry stLogFTE;
  // Holds one 512-byte sector. The offset, sector and timestamp fields below have counterparts of
  // the same names in t_file_table_entry, so look at both sets when changing how the log position
  // is kept.
  UINT8 stLog[512];
  UINT32 dwLogSectorCount;
  UINT32 dwLogCurrentOffset;
  UINT32 dwLogCurrentSector;
  UINT32 dwLogCurrentTimestamp;
};

extern t_filesystem_table_entry stFilesystemTable[KELDA4_FILESYSTEM_MAX];
extern t_volume_table_entry stVolumeTable[KELDA4_VOLUME_COUNT];
extern UINT8 gbVolumeIndex[26];

INT32 kelda4_vm_init();
INT32 kelda4_vm_reset();
INT32 kelda4_vm_register_filesystem(t_filesystem_table_entry* pEntry);
INT32 kelda4_vm_unregister_filesystem(const t_char* psName);
INT32 kelda4_vm_get_volume_id(const t_char* psPath);
INT32 kelda4_vm_mount(const t_char* psDevName, const t_char* psVolume, const t_char* psFsName,
                      UINT32 dwFlag);
INT32 kelda4_vm_umount2(const t_char* psVolume, UINT32 dwFlag);
INT32 kelda4_vm_umount(const t_char* psVolume);
INT32 kelda4_vm_statfs(const t_char* psVolume, t_statfs* pStat);
INT32 kelda4_vm_chkdsk(const t_char* psDevName, const t_char* psFsName, UINT32 dwFlag);
INT32 kelda4_vm_format(const t_char* psDevName, const t_char* psFsName, const t_char* psName,
                       UINT32 dwClusterSize);
INT32 kelda4_vm_format_ex(const t_char* psDevName, const t_char* psFsName, t_fmt_param* pParam);
INT32 kelda4_vm_ioctl(const t_char* psDevName, UINT32 dwCommand, void* pBuff);
INT32 kelda4_vm_fsctl(const t_char* psVolume, UINT32 dwCommand, void* pBuff);
INT32 kelda4_vm_flush_caches();
INT32 kelda4_vm_get_volume_info(const t_char* psVolume, t_volume_ex_info* pInfo);
// The call carries no buffer length, so the caller must provide enough room; a FAT label has up to
// 11 characters, plus a closing zero. Labels are plain char, unlike the t_char names used for
// volumes and devices.
INT32 kelda4_vm_get_vol_label(const t_char* psVolume, char* pLabel);
INT32 kelda4_vm_set_vol_label(const t_char* psVolume, const char* pLabel);
INT32 kelda4_vm_find_filesystem(const t_char* psName);
// The DAZA geometry of the volume mounted on a logical device, or null.
t_daza_boot_record* kelda4_vm_daza_of_device(INT32 dwDevId);
// By the library's convention a negative result means failure, so test it before using it as an
// index into stVolumeTable.
INT32 kelda4_vm_volume_of_device(INT32 dwDevId);

// ---------------------------------------------------------------------------
// Phone-status hook: the volume manager reports the memory card's FAT type.
// ---------------------------------------------------------------------------
constexpr UINT32 PS_EXTSTORAGETYPE = 21;
constexpr UINT32 PSV_MMC_INSERTED_NOTFORMATTED = 4;
// The three FAT values follow one another in order of FAT width, 5, 6 and 7, and 4 stands for a
// card without a usable format. A FAT32 card is thus reported as item 21 with value 7.
constexpr UINT32 PSV_MMC_INSERTING_FAT12 = 5;
constexpr UINT32 PSV_MMC_INSERTING_FAT16 = 6;
constexpr UINT32 PSV_MMC_INSERTING_FAT32 = 7;
typedef void (*t_kelda4_phs_set_fn)(UINT32 dwItem, UINT32 dwValue);
// Reports go to this hook; the FAT port installs the one that passes them to
// the phone status (without a hook they are dropped).
void kelda4_set_phone_status_hook(t_kelda4_phs_set_fn fn);
// The volume manager calls this rather than the hook, so it need not know whether one is
// installed. Install the hook before mounting if the first report matters, because a dropped
// report is not kept for later.
void kelda4_phs_set_status(UINT32 dwItem, UINT32 dwValue);
