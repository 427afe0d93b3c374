// The media-player synchronisation lists: per storage the object handles
// that existed when the player last synchronised (sync-status rows), the
// current list written at each start ("/User/MTP" files), and the added,
// deleted and modified handles found by comparing them, handed to the
// player by the metadata round trip and the acquired-content report.
//
// Relies on the object and sync-status tables, the file manager and the
// object store.
#pragma once

#include "Mtp.h"

enum EMtpSyncItem : int {
  MTP_SYNCITEM_ADD = 0,
  MTP_SYNCITEM_DEL = 1,
  MTP_SYNCITEM_MOD = 2,
  MTP_SYNCITEM_ALL = 3
};
enum EMtpSyncFile : int {
  MTP_SYNCFILE_PREV = 0,
  MTP_SYNCFILE_CURR = 1,
  MTP_SYNCFILE_CHNG = 2,
  MTP_SYNCFILE_ALL = 3
};

void MtpMainCFileListInit(int storage, int item);
BOOL MtpMainCFileListClearFile(int storage, int file);
BOOL MtpMainCFileListSaveCurrent(int storage, int file);
// Lines of a list file; with a list, their values too (at most max).
int MtpMainCFileListLoadPrevious(const char* path, UINT32* list, int max);
BOOL MtpMainCFileListFindDeletedAdded(int storage);
BOOL MtpMainCFileListFindModified(int storage);
BOOL MtpMainMetadataRoundtrip(int storage);
// `storage` 0 phone, 1 card; `item` a sync-status update (MtpSyncDBUpdate).
BOOL MtpMainCFileListSaveItem(int storage, int item, int make, UINT32 value);
// The current-list file of a storage.
void MtpMainCFileListPath(int storage, char* out, int size);

// The metadata list handed to the player: 1 modified, 2 deleted.
BOOL iInsertWMPMetadataDeleteList(UINT32 handle);
BOOL iInsertWMPMetadataModifiedList(UINT32 handle);
// The next entry (kind, handle); 0 when the list is empty.
int bRemoveWMPMetadataList(UINT32* pHandle);
void MtpWmpMetadataClear();
