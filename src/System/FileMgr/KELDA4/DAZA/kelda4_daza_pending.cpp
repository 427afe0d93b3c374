// Operation record of a mounted DAZA volume. The volume-level, lookup,
// read-side file and listing slots are the engine's own calls. The slots
// that change the medium (create, write, rename, truncate, delete, status
// update, directory creation and removal, directory cleaning, reading with
// deletion) and the rescue positions belong to the engine's write side,
// which is not part of this build: until it is, those slots answer
// KELDA4_ENOSUPPORT (-7) and touch nothing, so no caller mistakes them for
// work done.
#include "kelda4_daza.h"

namespace {
INT32 NotBuiltRescue(INT32, void*) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltPair(t_file_table_entry*, t_file_table_entry*, UINT32) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltOne(t_file_table_entry*) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltIo(t_file_table_entry*, UINT32, UINT8*, UINT32) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltRename(t_file_table_entry*, t_file_table_entry*, t_file_table_entry*,
                     t_file_table_entry*, t_string*) {
  return KELDA4_ENOSUPPORT;
}
INT32 NotBuiltTwo(t_file_table_entry*, t_file_table_entry*) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltReaddirUnlink(t_file_table_entry*, UINT32*, t_dirent*, t_file_table_entry*) {
  return KELDA4_ENOSUPPORT;
}
}  // namespace

void kelda4_fs_daza_fill_operations(t_filesystem_operation* op) {
  op->vOp.pfUmount_f = kelda4_fs_daza_umount_f;
  op->vOp.pfLookup = kelda4_fs_daza_lookup;
  op->vOp.pfStatFs = kelda4_fs_daza_statfs;
  op->vOp.pfLogOk = kelda4_fs_daza_log_ok;
  op->vOp.pfGetRescueInfo = NotBuiltRescue;
  op->vOp.pfIOCtl = kelda4_fs_daza_ioctl;
  op->vOp.pfFSCtl = kelda4_fs_daza_fsctl;
  op->fOp.pfOpen = kelda4_fs_daza_open;
  op->fOp.pfCreat = NotBuiltPair;
  op->fOp.pfClose = kelda4_fs_daza_close;
  op->fOp.pfRead = kelda4_fs_daza_read;
  op->fOp.pfWrite = NotBuiltIo;
  op->fOp.pfRename = NotBuiltRename;
  op->fOp.pfTruncate = NotBuiltPair;
  op->fOp.pfUnlink = NotBuiltTwo;
  op->fOp.pfSync = kelda4_fs_daza_sync;
  op->fOp.pfStat = kelda4_fs_daza_stat;
  op->fOp.pfAccess = kelda4_fs_daza_access;
  op->dOp.pfReaddir = kelda4_fs_daza_readdir;
  op->dOp.pfMkdir = NotBuiltPair;
  op->dOp.pfRmdir = NotBuiltTwo;
  op->dOp.pfCleandir = NotBuiltOne;
  op->dOp.pfReaddirUnlink = NotBuiltReaddirUnlink;
  op->dOp.pfReaddir_stat = kelda4_fs_daza_readdir_stat;
}
