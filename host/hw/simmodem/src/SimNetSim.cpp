// The SIM card of the simulated network (SimApi.h, SimNet.h): its home
// network, PIN state and card type, the advice-of-charge meters, the
// service provider name message, and its SMS records with the read and
// write requests answered to their callbacks.
//
// The SMS records are the records of the card's EF SMS (SimNetInternal.h),
// so they are kept with the card: a record written reaches the card file
// before the write is answered. A card out of the slot answers neither.
//
// Relies on the model's schedule and the card (SimNetInternal.h).
#include <cstring>
#include <vector>

#include "SimNetInternal.h"

namespace {

PLMN_t gHome{0x12F4, 0x40};  // 214-04 until a test sets the card
bool gPinOk = true;
UInt32 gAcm = 0, gAcmMax = 0;
// Shared by both meter answers, so a scripted failure shows in the reading of the meter and of its
// maximum alike.
SIMAccess_t gAcmResult = SIMACCESS_SUCCESS;
// Works once: the next write request that carries a message takes it and clears it.
bool gFailNextWrite = false;
SIMType_t gSimType = SIMTYPE_NORMAL_SIM;

// The status is free and the data all 0xFF, which also serves as padding when a shorter message is
// laid over it.
SIMSMSMesg_t FreeRecord() {
  SIMSMSMesg_t m;
  m.status = SIMSMSMESGSTATUS_FREE;
  std::memset(m.mesg_data, 0xFF, sizeof m.mesg_data);
  return m;
}

// The card's EF SMS; none while the card is out or has no such file.
simnet::CardFile* SmsFile() {
  if (simnet::CardOut()) return nullptr;
  auto& files = simnet::Store().files;
  auto it = files.find(simnet::CARD_EF_SMS);
  // The offsets below assume CARD_SMS_RECORD bytes a record, so a file with another record length
  // is treated as absent.
  if (it == files.end() || it->second.recLen != simnet::CARD_SMS_RECORD) return nullptr;
  return &it->second;
}

// The division drops an incomplete record at the end, so a recNo below this count always has all
// its bytes in the file.
size_t SmsRecords() {
  const simnet::CardFile* f = SmsFile();
  return f != nullptr ? f->bytes.size() / simnet::CARD_SMS_RECORD : 0;
}

// Record numbers start at 0. Byte 0 of a record is the status and the message follows, so record 2
// begins at 2 * CARD_SMS_RECORD. Without a card or such a record the result is a free record, and
// the caller must find out by itself that the read failed.
SIMSMSMesg_t ReadRecord(UInt16 recNo) {
  SIMSMSMesg_t m = FreeRecord();
  const simnet::CardFile* f = SmsFile();
  if (f == nullptr || recNo >= SmsRecords()) return m;
  const UInt8* r = f->bytes.data() + size_t(recNo) * simnet::CARD_SMS_RECORD;
  m.status = static_cast<SIMSMSMesgStatus_t>(r[0]);
  std::memcpy(m.mesg_data, r + 1, sizeof m.mesg_data);
  return m;
}

bool WriteRecord(UInt16 recNo, const SIMSMSMesg_t& m) {
  simnet::CardFile* f = SmsFile();
  if (f == nullptr || recNo >= SmsRecords()) return false;
  UInt8* r = f->bytes.data() + size_t(recNo) * simnet::CARD_SMS_RECORD;
  r[0] = static_cast<UInt8>(m.status);
  std::memcpy(r + 1, m.mesg_data, sizeof m.mesg_data);
  // Called after the bytes are in place, so that what is passed on to the card file is the new
  // record.
  simnet::CardChanged();
  return true;
}

}  // namespace

namespace simnet {
PLMN_t HomePlmn() { return gHome; }
// Capped because of the UInt8 result: 300 records are reported as 255, where a bare cast would
// give 44.
UInt8 SimSmsCapacity() { return static_cast<UInt8>(SmsRecords() < 255 ? SmsRecords() : 255); }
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

// Replaces the whole file, so earlier records are lost; set the capacity before filling records.
// With 0 records the file exists but every record number is refused.
void SimNetSetSimSmsCapacity(UInt8 records) {
  simnet::CardFile f;
  f.type = SIM_KIT_FTYPE_LINEAR_FIXED;
  f.recLen = simnet::CARD_SMS_RECORD;
  f.bytes.assign(size_t(records) * simnet::CARD_SMS_RECORD, 0xFF);
  // The fill above also put 0xFF into the status bytes, so each record is marked free here.
  for (size_t i = 0; i < records; ++i) f.bytes[i * simnet::CARD_SMS_RECORD] = SIMSMSMESGSTATUS_FREE;
  simnet::Store().files[simnet::CARD_EF_SMS] = f;
  simnet::CardChanged();
}

void SimNetSetSimSmsRecord(UInt16 recNo, SIMSMSMesgStatus_t status,
                           const std::vector<UInt8>& scaAndTpdu) {
  SIMSMSMesg_t m = FreeRecord();
  m.status = status;
  // A longer message is cut to the record, and a shorter one keeps 0xFF behind it.
  size_t n = scaAndTpdu.size() < sizeof m.mesg_data ? scaAndTpdu.size() : sizeof m.mesg_data;
  std::memcpy(m.mesg_data, scaAndTpdu.data(), n);
  // A record number past the capacity, or a card that is out, leaves the card unchanged.
  WriteRecord(recNo, m);
}

SIMSMSMesg_t SimNetSimSmsRecord(UInt16 recNo) { return ReadRecord(recNo); }

void SimNetFailNextSimSmsWrite() { gFailNextWrite = true; }

void SimNetSendSpn(SIMAccess_t result, UInt8 flag1, UInt8 flag2, const char* name, UInt32 afterMs) {
  SIM_SVC_PROV_NAME_t s{};
  s.result = result;
  s.display_flag1 = flag1;
  s.display_flag2 = flag2;
  // A name as long as the field or longer fills it without a terminator, so readers must stop at
  // the field size.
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
    // Read when the answer is built, 50 ms after the request, so a SimNetSetAcm in between shows
    // in it.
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
    d.sms_mesg = ReadRecord(recNo);
    // The card is tested first because SmsRecords() is 0 without one, which would turn a missing
    // card into SIMACCESS_INVALID.
    d.result = simnet::CardOut()      ? SIMACCESS_NO_SIM
               : recNo < SmsRecords() ? SIMACCESS_SUCCESS
                                      : SIMACCESS_INVALID;
    simnet::Reply(callback, clientID, MSG_SIM_SMS_DATA_RSP, &d, sizeof d);
  });
  return RESULT_OK;
}

Result_t SIM_SendWriteSmsReq(UInt8 clientID, UInt16 recNo, UInt8 recordType,
                             const SIMSMSMesg_t* mesg, CallbackFunc_t callback) {
  simnet::Log("SIM_SendWriteSmsReq %u %u %u status %u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(recNo), static_cast<unsigned>(recordType),
              mesg != nullptr ? static_cast<unsigned>(mesg->status) : 0u);
  // The one case without a callback. It returns before the failure flag is taken, so a scripted
  // failure waits for the next real write.
  if (mesg == nullptr) return RESULT_ERROR;
  // The caller's message need not outlive this call, while the write happens 100 ms later.
  SIMSMSMesg_t copy = *mesg;
  // Taken at the request, so the failure belongs to this write even if others are still under way.
  bool fail = gFailNextWrite;
  gFailNextWrite = false;
  // The record changes only when this runs. A read requested right after a write is answered after
  // 50 ms and still returns the old content.
  simnet::After(100, [clientID, recNo, copy, fail, callback] {
    SIM_SMS_UPDATE_RESULT_t r{};
    r.rec_no = recNo;
    // A scripted failure comes before the card check and writes nothing.
    if (fail) {
      r.result = SIMACCESS_MEMORY_EXCEEDED;
    } else if (simnet::CardOut()) {
      r.result = SIMACCESS_NO_SIM;
    } else {
      // The card is present here, so false means that the SMS file or the record does not exist.
      r.result = WriteRecord(recNo, copy) ? SIMACCESS_SUCCESS : SIMACCESS_INVALID;
    }
    simnet::Reply(callback, clientID, MSG_SIM_SMS_WRITE_RSP, &r, sizeof r);
  });
  return RESULT_OK;
}
