// The recorder manager's record and indication entries (AvRecorder.h).
//
// Relies on the AV manager's indication list.
#include "avmgr/AvRecorder.h"

// Holds the recorder records and turns recorder indications into entries of the AV manager's
// shared list. Both sending calls append the same kind of entry, so a reader cannot tell them
// apart, and neither touches the records here. AvMgrReset clears the records through
// AvMgrResetRecorder.
AvRecorderInfo avRecorderInfo[AV_RECORDER_MAX];

namespace {

// Indexed by indication minus AV_REC_IND_CREATE_SUCCESS; the order must follow the values up to
// AV_REC_IND_NONE.
const char* const kIndications[] = {
    "CREATE_SUCCESS",      "CREATE_FAIL",         "START_SUCCESS", "START_FAIL",
    "STOP_SUCCESS",        "STOP_FAIL",           "PROGRESS",      "PAUSE_SUCCESS",
    "PAUSE_FAIL",          "RESUME_SUCCESS",      "RESUME_FAIL",   "MUTE_SUCCESS",
    "MUTE_FAIL",           "UNMUTE_SUCCESS",      "UNMUTE_FAIL",   "NO_SPACE_ON_DEVICE",
    "OEM_CALLBACK_EVENT",  "FAT12_LIMIT_REACHED", "STOP_SAVING",   "LIMIT_DURATION_DONE",
    "LIMIT_FILESIZE_DONE", "MMC_ERROR",           "NONE"};

}  // namespace

const char* AvRecIndicationName(UINT32 indication) {
  // This code has no entry in the table, so it is answered before the range test.
  if (indication == AV_REC_IND_ERROR_FAIL) return "ERROR_FAIL";
  if (indication < AV_REC_IND_CREATE_SUCCESS || indication > AV_REC_IND_NONE) return "?";
  return kIndications[indication - AV_REC_IND_CREATE_SUCCESS];
}

void __AvCallbackForIndications(HAvRecorder hRecorder, AvRecStatus status, UINT32 param1,
                                UINT32 param2) {
  AvMgrRecordIndication(
      {AvMgrIndication::kRecorderEvent, hRecorder, status, ULONG(param1), ULONG(param2), {}});
}

void AvSendRecorderEvent(HAvRecorder hRecorder, AvRecStatus status, UINT32 param1, UINT32 param2) {
  AvMgrRecordIndication(
      {AvMgrIndication::kRecorderEvent, hRecorder, status, ULONG(param1), ULONG(param2), {}});
}

void AvMgrResetRecorder() {
  for (AvRecorderInfo& r : avRecorderInfo) r = AvRecorderInfo{};
}
