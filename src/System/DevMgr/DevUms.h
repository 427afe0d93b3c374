// The mass-storage block device (DevUms): sector access for a USB
// mass-storage protocol to what the handset exports, a partition of one of
// the platform's storage devices (through the flash block device) or a
// read-only CD image file (the CDFS case, kept as "/User/autorun.iso");
// a table of 16 open exports; the geometry and identity strings of an
// export; and the installation of a CD image from the memory card.
//
// A name that matches a partition's mount path (ignoring case) opens that
// partition; any other name is opened as an image file. Sectors are 512
// bytes; a transfer must lie inside its partition. Open and close take the
// FAT port's lock; sector access does not and relies on the caller holding
// its handle alone.
//
// The board hooks OemUmsStart and OemUmsFinish (OEM/OemUms) have no effect
// on this board: the memory card's export to a computer is the USB stack's
// own mass-storage driver (the USB class modes).
//
// Relies on the file manager (files, folders, the storage table), the
// flash block device and the FAT port's lock.
#pragma once

#include "FileMgr.h"

constexpr UINT32 DEV_UMS_CODE = MID_FILEMGR;  // debug lines of the block device

constexpr int DEV_UMS_INDEX_MAX = 16;
constexpr UINT32 DEV_UMS_SECTOR_SIZE = 512;
constexpr const char* DEV_UMS_CDFS_FILE = "/User/autorun.iso";
constexpr const char* DEV_UMS_CDFS_BACKUP = "/User/autorun.bak";
constexpr const char* DEV_UMS_CARD_ROOT = "/Mount/Mmc";
constexpr const char* DEV_UMS_IDENTITY = "CORVANE MOBILE";

enum enuDevUmsPartitionType : UINT8 {
  DEV_UMS_PT_UMS = 0,
  DEV_UMS_PT_CDFS = 1,
  DEV_UMS_PT_MAX = 2,
};
// Storage device kinds (FM_VOL_ST_TYPE_NAND "/dev/nand", FM_VOL_ST_TYPE_MASS
// "/dev/movinand", FM_VOL_ST_TYPE_MAX other or free).
typedef UINT8 DevUmsStorageType;

struct DevUMS {
  BOOL bUsed;
  char szFilePath[256];
  HFile hFile;  // -1 unless an image file is open
  UINT8 enuUmsPT;
  DevUmsStorageType enuStorageType;
  UINT32 uStartSectorNum;
  UINT32 uTotalSectorNum;
};
extern DevUMS gDevUms[DEV_UMS_INDEX_MAX];
extern BOOL gDevUmsInitDone;

struct DevUmsDrvInfo {
  UINT32 NumOfLogicalBlock;
  UINT16 NumOfCyl;
  UINT16 NumOfHeads;
  UINT16 SectorPerTrack;
  UINT16 BytesPerSect;
  UINT8 SerialNum[16];
  UINT8 ModelNum[32];
  UINT8 MID;
  UINT8 OEMAppID[3];
  UINT8 RevisionNum;
  UINT8 MDateM;
  UINT8 MDateY;
};

// Clears the table; run when the file manager component is created.
void DevUMSInit();
// A handle 0 to 15; -1 when the table is full, the image cannot be opened
// or the argument is bad (an "ASSERTION_REQUIRE" report).
int DevUMSOpen(const char* szPartitionName);
BOOL DevUMSClose(int hUms);
BOOL DevUMSReadSector(int hUms, UINT32 uSectorNum, UINT32 uSectorCount, UINT8* pBuffer,
                      UINT32 uBufferSize);
BOOL DevUMSWriteSector(int hUms, UINT32 uSectorNum, UINT32 uSectorCount, UINT8* pBuffer);
BOOL DevUMSGetInfo(const char* szFilePath, DevUmsDrvInfo* pInfo);
// Installs the first ".iso" file of the card's root as the CD image.
BOOL DevUMSTestCDFS();

// For tests: the folder searched for the card's image (NULL: DEV_UMS_CARD_ROOT).
void _DevUmsSetCardRoot(const char* szFolder);

void OemUmsStart(int nStorage);
void OemUmsFinish(int nStorage);
