// The main task's database steps: binding the database services, checking
// the phone database against the schema version (and building it anew
// with its marker files when it is missing, outdated or its last build was
// interrupted), and the updates after the services exist (full-text
// configuration and engine, re-indexing of never-built indexes, the
// post-upgrade update).
//
// The tables come from the services that own them: the unified log's and
// the contacts' tables are the system's own; the browser, messaging, Java
// and media services are demand-paged services reached through their host
// layer (paged/StartOrderServices.h), as are the Java and media services'
// updates and the settings service's post-upgrade installation.
// A new build is packed into the factory copy "/Debug/FfsDB2/DB2.sys" (a
// ZIP archive of "/DB2") for the factory file system. While it runs, the
// power-on animation leaves the screen to it (the database-update-screen
// flag), and its last screen waits for the animation to end.
//
// Relies on the SQL layer and the database kit (host), the compression
// service's packer (host), the database manager's binding, the file
// manager, the phone status, the power-on animation's flag, the diagnostic
// manager's watchdog pause, the start-up's display seam and folder walks.
#include <cstring>

#include "CtDbApi.h"
#include "DevPhoneStatus.h"
#include "DiagMgr.h"
#include "FileMgr.h"
#include "StInternal.h"
#include "UlogSvc.h"
#include "cmpsvc/CmpSvc.h"
#include "dbkit/Db2Sql.h"
#include "paged/StartOrderServices.h"
#include "sc_default_main.h"

namespace {

// Schema versions of the services, in the order they are added up.
constexpr int kServiceSchemaVersions[] = {41, 22, 19, 15, 18, 42, 8, 4};

void Draw(int y, const char* text) { _StLcdDrawText(5, y, text, 0); }

// One table-building step of a service: the line on the screen, the
// service's table creation (a FALSE result is an "ASSERTION_CHECK" report
// with the call's text), then commit and checkpoint.
struct BuildStep {
  const char* line;
  int y;
  BOOL (*create)();
  const char* callText;
};
constexpr BuildStep kBuildSteps[] = {
    {"Creating Br DB..", 50, BrSvcCreateTable, "BrSvcCreateTable()"},
    {"Creating Ulog DB..", 65, UlogCreateDbTable, "UlogCreateDbTable()"},
    {"Creating Msg DB..", 80, MsgSvcMsgMgrInitDB, "MsgSvcMsgMgrInitDB()"},
    {"Creating Ct DB..", 95, CtDbTableCreate, "CtDbTableCreate()"},
    {"Creating KJx DB..", 110, KJxSvcCreateTable, "KJxSvcCreateTable()"},
    {"Creating Mx & Mp DB..", 125, MMSvcDBInit, "MMSvcDBInit()"},
};

}  // namespace

int gDb2SchemaVersion = 0;

int _StComputeSchemaVersion() {
  gDb2SchemaVersion = 0;
  for (int v : kServiceSchemaVersions) gDb2SchemaVersion += v;
  return gDb2SchemaVersion;
}

BOOL __OemBmCheckDbVersion() {
  if (_StPathExists(ST_DB_UPDATE_LOG)) return TRUE;
  _StComputeSchemaVersion();
  if (_StPathExists(ST_DB_CREATE_LOG)) {
    SysDebugPrintf(ST_CODE, "__OemBmCheckDbVersion: Malformed DB File Exist\n");
    return FALSE;
  }
  return Db2CheckVersion(gDb2SchemaVersion) ? TRUE : FALSE;
}

BOOL __OemBmPreInitDbSchema() {
  if (__OemBmCheckDbVersion()) return TRUE;
  _StFillMainScreen(ST_EMERGENCY_SCREEN_COLOUR);
  Draw(5, "DB Updated or Not Exist");
  Draw(20, "Making New FactoryFS DB ...");
  _StSetDbUpdateScreen(TRUE);

  __OemBmRemoveDirInternal(ST_DB_FOLDER);
  // The marker is absent at the first boot, with nothing to remove.
  if (_StPathExists(ST_DB_UPDATE_LOG)) FmRemoveFile(ST_DB_UPDATE_LOG);
  Db2CheckVersion(gDb2SchemaVersion);

  HFile hDbCreateLogFile = FmOpenFile(ST_DB_CREATE_LOG, FM_CREATE | FM_READ | FM_WRITE);
  CHECK_TEXT(hDbCreateLogFile != INVALID_HOBJ, "hDbCreateLogFile != INVALID_HOBJ");
  CHECK_TEXT(Db2Dispatch(DLL_CREATE, 0, 0, nullptr), "Db2Dispatch(DLL_CREATE, 0, 0, NULL)");
  for (const BuildStep& step : kBuildSteps) {
    Draw(step.y, step.line);
    CHECK_TEXT(step.create(), step.callText);
    Db2Commit();
    Db2CheckPoint();
  }
  SysDebugPrintf(ST_CODE, "OrvelTask: DB2 initialized\n");

  // The factory copy: a fresh folder holding only the packed database.
  if (!_StPathExists(ST_DB_FACTORYFS_FOLDER)) FmCreateDir(ST_DB_FACTORYFS_FOLDER);
  __OemBmRemoveDirInternal(ST_DB_FACTORYFS_FOLDER);
  CHECK_TEXT(CmpZlibZip(ST_DB_FOLDER, ST_DB_FACTORYFS_FILE),
             "CmpZlibZip(FM_PATH_DB2, DB2_FACTORYFS_FILE)");

  CHECK_TEXT(Db2Dispatch(DLL_DELETE, 0, 0, nullptr), "Db2Dispatch(DLL_DELETE, 0, 0, NULL)");
  if (hDbCreateLogFile != INVALID_HOBJ)
    CHECK_TEXT(FmCloseFile(hDbCreateLogFile), "FmCloseFile(hDbCreateLogFile)");
  CHECK_TEXT(FmRemoveFile(ST_DB_CREATE_LOG), "FmRemoveFile(DB_CREATE_LOG_FILE)");

  // The last screen would be drawn over by the power-on animation.
  while (PhsGetBootStatus() & PHS_BOOT_STATUS_STARTUPANI) OsSleep(ST_DB_ANIMATION_POLL_MS);
  Draw(150, "Making New Rsrc DB Done");
  Draw(165, "1. Upload /Debug/FfsDB2/DB2.sys");
  Draw(180, "2. Copy it to LFS/System/DB2/DB2.sys");
  Draw(195, "3. Rsrc1 must be rebuilt !!");
  OsSleep(500);
  _StSetDbUpdateScreen(FALSE);
  return TRUE;
}

BOOL __OemBmPreUpdateDB() {
  CHECK_TEXT(Db2FTSSetIniFile(ST_DB_FTS_CONFIG), "Db2FTSSetIniFile(DB2_FTS_CONFIG_FILE)");
  CHECK_TEXT(Db2FTSLaunchTask(), "Db2FTSLaunchTask()");
  int never = Db2QueryRecordCount(
      "select  count(*) from sysirs_indexes where (lsn_fno = 1 and lsn_offset <= 0) or lsn_fno < "
      "1");
  Db2Commit();
  if (never > 0) {
    DiagPauseWatchdog();
    Db2FTSIndexing(nullptr, TRUE);
    DiagResumeWatchdog();
  }
  SysSetModuleStatus(MID_DB2MGR, SYS_MODULE_STATUS_INITIALIZED);
  if (!_StPathExists(ST_DB_UPDATE_LOG)) {
    KJxSvcUpdateDB();
    MMSvcLoaderFSSync();
    Db2Commit();
    HFile hDbUpdateLogFile = FmOpenFile(ST_DB_UPDATE_LOG, FM_READ | FM_WRITE | FM_CREATE);
    if (ASSERT_TEXT(hDbUpdateLogFile != INVALID_HOBJ, "hDbUpdateLogFile != INVALID_HOBJ"))
      FmCloseFile(hDbUpdateLogFile);
  }
  return TRUE;
}

BOOL __OemBmPFSUpdateDB() {
  if (!_StPathExists(ST_DB_PFS_FLAG)) return TRUE;
  MMSvcLoaderFSSync();
  KJxSvcPFSDBUpdate();
  SettingSvcCustDataConfigInstallCustomerAtSWUpgrade();
  HFile h = FmOpenFile(ST_DB_WIDGET_PFS_FLAG, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h != INVALID_HOBJ) FmCloseFile(h);
  return FmRemoveFile(ST_DB_PFS_FLAG);
}

BOOL _StBindDatabaseAndPreInit() {
  if (!_Db2MgrBindPlatform()) return FALSE;
  return __OemBmPreInitDbSchema();
}
