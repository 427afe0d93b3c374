// The SIM device's component (DevFrame.h): the object devSIM, its table
// EDevSIM filled at create time, AddRef, Release and SimDispatch with the
// create-time steps (contexts and the phonebook file tables cleared, the
// toolkit's session stack freed, the SIM event broker, the modem SIM port, the SIM toolkit's board
// port, the SIM event printer).
//
// Relies on the device frame, the event manager, the modem SIM port and
// the SIM toolkit's board port.
#include <cstring>

#include "DevSIM.h"
#include "ModemNimbSim.h"
#include "ModemNimbSimDevice.h"
#include "OemDevSimAtk.h"
#include "WmEventPrinter.h"

TDevSIM devSIM;
static_assert(offsetof(TDevSIM, pVtblEDevSIM) == offsetof(SysComponentHead, pVtbl) &&
                  offsetof(TDevSIM, sb) == offsetof(SysComponentHead, sb),
              "TDevSIM must begin with its table pointer and sb");

namespace {

EDevSIM gEDevSIM;

// What the network and short-message adaptations read of the card.
BOOL OpsGetImsiMccMnc(char* mcc, char* mnc) {
  const SimImsiInfo* imsi = SimGetImsiInfo();
  if (imsi == nullptr || !imsi->bValid) return FALSE;
  std::memcpy(mcc, imsi->mcc, 4);
  std::memcpy(mnc, imsi->mnc, 3);
  mcc[3] = 0;
  mnc[2] = 0;
  mnc[3] = 0;
  return TRUE;
}

BOOL OpsIsSmsStorageOffered() {
  if (SimGetCardType() == SIM_CARD_TYPE_USIM)
    return SimUtilUstService(SimGetUstInfo(), SIM_UST_SMS);
  if (SimGetCardType() == SIM_CARD_TYPE_GSM) return SimUtilSstService(SimGetSstInfo(), SIM_SST_SMS);
  return FALSE;
}

const ModemNimbSimDeviceOps kSimDeviceOps = {OpsGetImsiMccMnc, OpsIsSmsStorageOffered};

BOOL SimInit(ULONG, ULONG, void*) {
  std::memset(&devSIM.simDeviceCxt, 0, sizeof devSIM.simDeviceCxt);
  std::memset(&devSIM.simAtkDeviceCtx, 0, sizeof devSIM.simAtkDeviceCtx);
  devSIM.hSimAtkActive = -1;
  for (HSimAtk& h : devSIM.hSimAtk) h = -1;
  devSIM.curIndex = 0;
  // The phonebook files learned from the last card's EF PBR belong to that
  // card: a new start numbers its first PBR record as set 1 again.
  _SimUtilResetPBRInfo();
  WmSetEventBroker(EBP_SIM, _SimFilterEvent);
  if (!OemSimInit()) return FALSE;
  if (!OemSimAtkInit()) return FALSE;
  WmSetEventPrinter(EVGRP_SIM, _SimPrintEventInfo);
  return TRUE;
}

BOOL SimConstruct() {
  EDevSIM& e = gEDevSIM;
  e.AddRef = __SimAddRef;
  e.Release = __SimRelease;
  e.Dispatch = SimDispatch;
  e.Open = SimOpen;
  e.Close = SimClose;
  e.GetOpenData = SimGetSimOpenData;
  e.GetFileInfo = SimGetFileInfo;
  e.GetCHVInfo = SimGetCHVInfo;
  e.ReadFile = SimReadFile;
  e.UpdateFile = SimUpdateFile;
  e.VerifyCHV = SimVerifyCHV;
  e.ChangeCHV = SimChangeCHV;
  e.DisableCHV = SimDisableCHV;
  e.EnableCHV = SimEnableCHV;
  e.UnblockCHV = SimUnblockCHV;
  e.EnableFDN = SimEnableFdn;
  e.DisableFDN = SimDisableFdn;
  e.GetPIN1Status = SimGetPin1Status;
  e.GetPIN2Status = SimGetPin2Status;
  e.GetFDNEnable = SimGetFdnEnable;
  e.SetFDNEnable = SimSetFdnEnable;
  e.GetIccidInfo = SimGetIccidInfo;
  e.GetSstInfo = SimGetSstInfo;
  e.GetUstInfo = SimGetUstInfo;
  e.GetAPNControlListInfo = SimGetAPNControlListInfo;
  e.GetImsiInfo = SimGetImsiInfo;
  e.GetEccInfo = SimGetEccInfo;
  e.GetEccRecordCountInfo = SimGetEccRecordCountInfo;
  e.GetUEccInfo = SimGetUEccInfo;
  e.GetUEccRecordCountInfo = SimGetUEccRecordCountInfo;
  e.GetMsisdnInfo = SimGetMsIsdnInfo;
  e.GetLpInfo = SimGetLpInfo;
  e.GetLiInfo = SimGetLiInfo;
  e.GetCardType = SimGetCardType;
  e.SetPIN1Status = SimSetPin1Status;
  e.SetPIN2Status = SimSetPin2Status;
  e.SupportCphs = SimSupportCphs;
  e.GetCphsInfo = SimGetCphsInfo;
  e.GetOperatorNameInfo = SimGetOperatorNameInfo;
  e.GetOperatorNameShortFormInfo = SimGetOperatorNameShortFormInfo;
  e.SetMessengerStatus = SimSetMessengerStatus;
  e.SupportPkcs15RootCertificates = SimSupportPkcs15RootCertificates;
  e.SupportCasApplet = SimSupportCasApplet;
  devSIM.pVtblEDevSIM = &gEDevSIM;
  if (!_DevRegister(DEV_FRAME_SIM, &devSIM)) return FALSE;
  ModemNimbSetSimDeviceOps(&kSimDeviceOps);
  return TRUE;
}

void SimBeforeDelete() { ModemNimbSetSimDeviceOps(nullptr); }

const DevFrameOps kSimOps = {SimInit, SimConstruct, SimBeforeDelete};

}  // namespace

UINT32 __SimAddRef() { return ++devSIM.refCount; }
UINT32 __SimRelease() { return --devSIM.refCount; }

BOOL SimDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_SIM, &kSimOps, action, param1, param2, pParam3, __FILE__, __LINE__);
}
