// Operation record of a mounted DAZA volume. The volume-level slots are
// the engine's own calls; the lookup, file and directory slots belong to
// the directory and file layers of the engine, which are not part of this
// build: until they are, those slots answer KELDA4_ENOSUPPORT (-7) and
// touch nothing, so no caller mistakes them for work done.
#include "kelda4_daza.h"

namespace {
INT32 NotBuiltLookup(t_file_table_entry*, t_file_table_entry*, UINT32) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltRescue(INT32, void*) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltOpen(t_file_table_entry*, UINT32, UINT32) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltPair(t_file_table_entry*, t_file_table_entry*, UINT32) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltOne(t_file_table_entry*) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltIo(t_file_table_entry*, UINT32, UINT8*, UINT32) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltRename(t_file_table_entry*, t_file_table_entry*, t_file_table_entry*,
                     t_file_table_entry*, t_string*) {
  return KELDA4_ENOSUPPORT;
}
INT32 NotBuiltTwo(t_file_table_entry*, t_file_table_entry*) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltStat(t_file_table_entry*, t_stat*, INT32) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltAccess(t_file_table_entry*, INT32) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltReaddir(t_file_table_entry*, UINT32*, t_dirent*) { return KELDA4_ENOSUPPORT; }
INT32 NotBuiltReaddirUnlink(t_file_table_entry*, UINT32*, t_dirent*, t_file_table_entry*) {
  return KELDA4_ENOSUPPORT;
}
INT32 NotBuiltReaddirStat(t_file_table_entry*, UINT32*, t_dirent*, t_stat*) {
  return KELDA4_ENOSUPPORT;
}
}  // namespace

void kelda4_fs_daza_fill_operations(t_filesystem_operation* op) {
  op->vOp.pfUmount_f = kelda4_fs_daza_umount_f;
  op->vOp.pfLookup = NotBuiltLookup;
  op->vOp.pfStatFs = kelda4_fs_daza_statfs;
  op->vOp.pfLogOk = kelda4_fs_daza_log_ok;
  op->vOp.pfGetRescueInfo = NotBuiltRescue;
  op->vOp.pfIOCtl = kelda4_fs_daza_ioctl;
  op->vOp.pfFSCtl = kelda4_fs_daza_fsctl;
  op->fOp.pfOpen = NotBuiltOpen;
  op->fOp.pfCreat = NotBuiltPair;
  op->fOp.pfClose = NotBuiltOne;
  op->fOp.pfRead = NotBuiltIo;
  op->fOp.pfWrite = NotBuiltIo;
  op->fOp.pfRename = NotBuiltRename;
  op->fOp.pfTruncate = NotBuiltPair;
  op->fOp.pfUnlink = NotBuiltTwo;
  op->fOp.pfSync = NotBuiltOne;
  op->fOp.pfStat = NotBuiltStat;
  op->fOp.pfAccess = NotBuiltAccess;
  op->dOp.pfReaddir = NotBuiltReaddir;
  op->dOp.pfMkdir = NotBuiltPair;
  op->dOp.pfRmdir = NotBuiltTwo;
  op->dOp.pfCleandir = NotBuiltOne;
  op->dOp.pfReaddirUnlink = NotBuiltReaddirUnlink;
  op->dOp.pfReaddir_stat = NotBuiltReaddirStat;
}
