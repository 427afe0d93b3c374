// What the application services' tests stand on: the platform under the
// services, the main FAT volume their databases live on (a NAND chip of the
// host with a small partition table whose file-system partition, 200
// blocks, carries the volume, formatted and mounted at "/a" through the
// file manager), and two looks at the database kept on it. Run inside the
// test's kernel task; the chip stays until the next bring-up in the process.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "Bml.h"
#include "Capture.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "MemMgr.h"
#include "OemMemMap.h"
#include "OsAL.h"
#include "SysBase.h"
#include "dbkit/Db2Sql.h"
#include "dbkit/DbKit.h"
#include "nand/NandChip.h"
#include "sc_default_main.h"

namespace appsvctest {

// Every module's code is built in: none has data of its own to relocate.
inline BOOL NoOwnData(DID, ULONG* pSb) {
  *pSb = 0;
  return TRUE;
}

// The platform under the services, in the order the start-up brings it up:
// system base, OS layer (timers reach the event manager), a main task,
// memory and event managers, the memory map. Reports the step that failed.
inline bool BringUpPlatform() {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  __OsSetOsInitilized();
  if (!OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(&_WmSendTimerEventCallback))) {
    ADD_FAILURE() << "OsDispatch(DLL_CREATE) failed";
    return false;
  }
  if (OsCreateTaskEx("TestMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr) ==
      INVALID_HOBJ) {
    ADD_FAILURE() << "the main task was not created";
    return false;
  }
  if (!MemDispatch(DLL_CREATE, 0, 0, nullptr) || !EmDispatch(DLL_CREATE, 0, 0, nullptr)) {
    ADD_FAILURE() << "the memory or event manager was not created";
    return false;
  }
  _SysSetDllSbResolver(NoOwnData);
  if (!OemMemMapInit()) {
    ADD_FAILURE() << "OemMemMapInit failed";
    return false;
  }
  return true;
}

inline bool BringUpVolume() {
  hostnand::NandGeometry g;
  if (!hostnand::GeometryForDeviceCode(0xF1, &g)) return false;
  static std::unique_ptr<hostnand::NandChip> chip;
  chip = std::make_unique<hostnand::NandChip>(g);
  hostnand::NandSetBoardChip(chip.get());
  INT32 r = BML_Init();
  if (r != BML_SUCCESS && r != BML_ALREADY_INITIALIZED) return false;
  QUORINPartI p;
  std::memset(&p, 0xFF, sizeof(p));
  std::memcpy(p.aSig, "QRNPARTI", 8);
  p.nVer = 0x11000;
  p.nNumOfPartEntry = 0;
  p.stPEntry[p.nNumOfPartEntry++] = {0, 0x22, 0, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {3, 0x02, 2, 2};
  p.stPEntry[p.nNumOfPartEntry++] = {8, 0x01, 4, 200};
  if (BML_Format(0, &p, BML_INIT_FORMAT) != BML_SUCCESS || BML_Open(0) != BML_SUCCESS ||
      kelda4_pdev_nand_quorin_stl_format() != 0)
    return false;
  // The file manager starts over a partition not formatted yet: the FAT
  // port reports that it cannot mount it until the format.
  capture::ExpectReports(ASSERTION_ASSERT, "OemFmKelda4Init failed.");
  capture::ExpectReports(ASSERTION_ASSERT, "statOk");
  if (!OemFmKelda4Register() || !FmDispatch(DLL_CREATE, 0, 0, nullptr)) return false;
  if (!FmFormatVolume(FM_FS_KELDA4, FM_PARTITION_KELDA4_A)) return false;
  int vol = -1;
  return FmMountVolume("/", "/a", FM_FS_KELDA4, FM_PARTITION_KELDA4_A, &vol) != FALSE;
}

// The SQL layer over the volume (its folder "/DB2" made) and an event
// handler of that name made current on the test task, which then owns the
// soft timers; the handler, -1 when something failed (reported).
inline HEventHandler BringUpDatabase(const char* handlerName, WmEventMapEntry* map) {
  if (!FmCreateDir("/DB2") || !_Db2MgrBindPlatform() ||
      Db2Dispatch(DLL_CREATE, 0, 0, nullptr) != 1) {
    ADD_FAILURE() << "the SQL layer did not come up";
    return INVALID_HOBJ;
  }
  HEventHandler eh =
      WmCreateEventHandler(handlerName, nullptr, map, INVALID_HOBJ, EM_EH_CREATE_START);
  if (eh == INVALID_HOBJ) {
    ADD_FAILURE() << "the event handler was not made";
    return INVALID_HOBJ;
  }
  WmSetCurrentEventHandler(eh);
  return eh;
}

// Lets every debug line of the modules through to the capture (the debug
// level is raised, so assertion reports are fatal unless the test's report
// policy returns them).
inline void ShowLines(std::initializer_list<int> modules) {
  for (int m : modules) gSysDebugConfig.diagnoseInfo[m].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
}

// Captured debug lines holding the text.
inline int Lines(const char* text) {
  int n = 0;
  for (const capture::DebugLine& l : capture::DebugLines())
    n += l.message.find(text) != std::string::npos;
  return n;
}

// Rows of a statement on the layer's connection, one line a row, columns
// joined by '|' (NULL as "<null>"), or "<error N>".
inline std::string Rows(const char* sql) {
  iSQL* db = Db2GetHandle();
  int err = 0;
  iSQL_STMT* st = db != nullptr ? iSQL_Prepare(db, sql, &err) : nullptr;
  if (st == nullptr) return "<error " + std::to_string(err) + ">";
  std::string out;
  while (iSQL_Step(st) == DBKIT_ROW) {
    for (int c = 0; c < iSQL_ColumnCount(st); c++) {
      const char* t = iSQL_ColumnText(st, c);
      if (c > 0) out += '|';
      out += t != nullptr ? t : "<null>";
    }
    out += "\n";
  }
  iSQL_Finalize(st);
  Db2Commit();
  return out;
}

// Copies the database file (committed first) to a host file for outside
// programs; false when it cannot.
inline bool ExportDatabase(const std::string& hostPath) {
  Db2Commit();
  HFile h = FmOpenFile(DB2_DATABASE_PATH, FM_READ);
  if (h == INVALID_HOBJ) return false;
  FILE* f = std::fopen(hostPath.c_str(), "wb");
  bool ok = f != nullptr;
  char buf[4096];
  UINT32 got = 0;
  while (ok && FmReadFile(h, buf, sizeof buf, &got) && got > 0)
    ok = std::fwrite(buf, 1, got, f) == got;
  if (f != nullptr) std::fclose(f);
  FmCloseFile(h);
  return ok;
}

}  // namespace appsvctest
