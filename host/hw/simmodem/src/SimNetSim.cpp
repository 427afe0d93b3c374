// The SIM card of the simulated network (SimApi.h, SimNet.h): its home
// network, PIN state and card type, the advice-of-charge meters, the
// service provider name message, and its SMS records with the read and
// write requests answered to their callbacks.
//
// Relies on the model's schedule (SimNetInternal.h).
#include <cstring>
#include <vector>

#include "SimNetInternal.h"

namespace {

PLMN_t gHome{0x12F4, 0x40};  // 214-04 until a test sets the card
bool gPinOk = true;
UInt32 gAcm = 0, gAcmMax = 0;
SIMAccess_t gAcmResult = SIMACCESS_SUCCESS;
std::vector<SIMSMSMesg_t>* gSms;
bool gFailNextWrite = false;
SIMType_t gSimType = SIMTYPE_NORMAL_SIM;

std::vector<SIMSMSMesg_t>& Sms() {
  if (gSms == nullptr) gSms = new std::vector<SIMSMSMesg_t>();
  return *gSms;
}

SIMSMSMesg_t FreeRecord() {
  SIMSMSMesg_t m;
  m.status = SIMSMSMESGSTATUS_FREE;
  std::memset(m.mesg_data, 0xFF, sizeof m.mesg_data);
  return m;
}

}  // namespace

namespace simnet {
PLMN_t HomePlmn() { return gHome; }
UInt8 SimSmsCapacity() { return static_cast<UInt8>(Sms().size() < 255 ? Sms().size() : 255); }
}  // namespace simnet

void SimNetSetSim(const char* homeMccMnc, bool pinOk) {
  simnet::ParsePlmn(homeMccMnc, &gHome);
  gPinOk = pinOk;
}

void SimNetSetAcm(UInt32 acm, UInt32 acmMax, SIMAccess_t result) {
  gAcm = acm;
  gAcmMax = acmMax;
  gAcmResult = result;
}

void SimNetSetSimSmsCapacity(UInt8 records) { Sms().assign(records, FreeRecord()); }

void SimNetSetSimSmsRecord(UInt16 recNo, SIMSMSMesgStatus_t status,
                           const std::vector<UInt8>& scaAndTpdu) {
  if (recNo >= Sms().size()) return;
  SIMSMSMesg_t m = FreeRecord();
  m.status = status;
  size_t n = scaAndTpdu.size() < sizeof m.mesg_data ? scaAndTpdu.size() : sizeof m.mesg_data;
  std::memcpy(m.mesg_data, scaAndTpdu.data(), n);
  Sms()[recNo] = m;
}

SIMSMSMesg_t SimNetSimSmsRecord(UInt16 recNo) {
  return recNo < Sms().size() ? Sms()[recNo] : FreeRecord();
}

void SimNetFailNextSimSmsWrite() { gFailNextWrite = true; }

void SimNetSendSpn(SIMAccess_t result, UInt8 flag1, UInt8 flag2, const char* name, UInt32 afterMs) {
  SIM_SVC_PROV_NAME_t s{};
  s.result = result;
  s.display_flag1 = flag1;
  s.display_flag2 = flag2;
  if (name != nullptr) std::memcpy(s.name, name, strnlen(name, sizeof s.name));
  simnet::After(afterMs, [s] { simnet::Broadcast(MSG_SIM_SVC_PROV_NAME_RSP, &s, sizeof s); });
}

Boolean SIM_IsPinOK() { return gPinOk; }
SIMType_t SIM_GetSIMType() { return gSimType; }
Boolean SIM_IsTestSIM() { return gSimType == SIMTYPE_TEST_SIM; }
void SimNetSetSimType(SIMType_t type) { gSimType = type; }
void SIM_GetHomePlmn(PLMN_t* plmn) {
  if (plmn != nullptr) *plmn = gHome;
}

Result_t SIM_SendReadAcmReq(UInt8 clientID, CallbackFunc_t callback) {
  simnet::Log("SIM_SendReadAcmReq %u", static_cast<unsigned>(clientID));
  simnet::After(50, [clientID, callback] {
    SIM_ACM_VALUE_t v{gAcmResult, gAcm};
    simnet::Reply(callback, clientID, MSG_SIM_ACM_VALUE_RSP, &v, sizeof v);
  });
  return RESULT_OK;
}

Result_t SIM_SendReadAcmMaxReq(UInt8 clientID, CallbackFunc_t callback) {
  simnet::Log("SIM_SendReadAcmMaxReq %u", static_cast<unsigned>(clientID));
  simnet::After(50, [clientID, callback] {
    SIM_MAX_ACM_t v{gAcmResult, gAcmMax};
    simnet::Reply(callback, clientID, MSG_SIM_MAX_ACM_RSP, &v, sizeof v);
  });
  return RESULT_OK;
}

Result_t SIM_SendReadSmsReq(UInt8 clientID, UInt16 recNo, CallbackFunc_t callback) {
  simnet::Log("SIM_SendReadSmsReq %u %u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(recNo));
  simnet::After(50, [clientID, recNo, callback] {
    SIM_SMS_DATA_t d{};
    d.rec_no = recNo;
    if (recNo < Sms().size()) {
      d.result = SIMACCESS_SUCCESS;
      d.sms_mesg = Sms()[recNo];
    } else {
      d.result = SIMACCESS_INVALID;
      d.sms_mesg = FreeRecord();
    }
    simnet::Reply(callback, clientID, MSG_SIM_SMS_DATA_RSP, &d, sizeof d);
  });
  return RESULT_OK;
}

Result_t SIM_SendWriteSmsReq(UInt8 clientID, UInt16 recNo, UInt8 recordType,
                             const SIMSMSMesg_t* mesg, CallbackFunc_t callback) {
  simnet::Log("SIM_SendWriteSmsReq %u %u %u status %u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(recNo), static_cast<unsigned>(recordType),
              mesg != nullptr ? static_cast<unsigned>(mesg->status) : 0u);
  if (mesg == nullptr) return RESULT_ERROR;
  SIMSMSMesg_t copy = *mesg;
  bool fail = gFailNextWrite;
  gFailNextWrite = false;
  simnet::After(100, [clientID, recNo, copy, fail, callback] {
    SIM_SMS_UPDATE_RESULT_t r{};
    r.rec_no = recNo;
    if (fail) {
      r.result = SIMACCESS_MEMORY_EXCEEDED;
    } else if (recNo < Sms().size()) {
      Sms()[recNo] = copy;
      r.result = SIMACCESS_SUCCESS;
    } else {
      r.result = SIMACCESS_INVALID;
    }
    simnet::Reply(callback, clientID, MSG_SIM_SMS_WRITE_RSP, &r, sizeof r);
  });
  return RESULT_OK;
}
