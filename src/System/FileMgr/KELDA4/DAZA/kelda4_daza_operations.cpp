// Operation record of a mounted DAZA volume: the engine's calls in the
// slots of t_filesystem_operation, the rescue walk's slot included.
// Relies on kelda4_daza.h and the rescue walk's declaration.
#include "kelda4_daza.h"
#include "kelda4_daza_journal.h"

void kelda4_fs_daza_fill_operations(t_filesystem_operation* op) {
  op->vOp.pfUmount_f = kelda4_fs_daza_umount_f;
  op->vOp.pfLookup = kelda4_fs_daza_lookup;
  op->vOp.pfStatFs = kelda4_fs_daza_statfs;
  op->vOp.pfLogOk = kelda4_fs_daza_log_ok;
  op->vOp.pfIOCtl = kelda4_fs_daza_ioctl;
  op->vOp.pfFSCtl = kelda4_fs_daza_fsctl;
  op->fOp.pfOpen = kelda4_fs_daza_open;
  op->fOp.pfCreat = kelda4_fs_daza_creat;
  op->fOp.pfClose = kelda4_fs_daza_close;
  op->fOp.pfRead = kelda4_fs_daza_read;
  op->fOp.pfWrite = kelda4_fs_daza_write;
  op->fOp.pfRename = kelda4_fs_daza_rename;
  op->fOp.pfTruncate = kelda4_fs_daza_truncate;
  op->fOp.pfUnlink = kelda4_fs_daza_unlink;
  op->fOp.pfSync = kelda4_fs_daza_sync;
  op->fOp.pfStat = kelda4_fs_daza_stat;
  op->fOp.pfAccess = kelda4_fs_daza_access;
  op->dOp.pfReaddir = kelda4_fs_daza_readdir;
  op->dOp.pfMkdir = kelda4_fs_daza_mkdir;
  op->dOp.pfRmdir = kelda4_fs_daza_rmdir;
  op->dOp.pfCleandir = kelda4_fs_daza_cleandir;
  op->dOp.pfReaddirUnlink = kelda4_fs_daza_readdir_unlink;
  op->dOp.pfReaddir_stat = kelda4_fs_daza_readdir_stat;
  kelda4_fs_daza_fill_rescue_operation(op);
}
