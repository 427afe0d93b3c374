// PictBridge printing's PTP responder and DPS client (OEM/oemdev_pb_dps).
//
// PTP responder (ISO 15740 containers, little-endian: length u32 with the
// 12-byte header, type u16 1 command / 2 data / 3 response / 4 event, code
// u16, transaction id u32, then u32 parameters or data): GetDeviceInfo,
// Open/CloseSession, GetNumObjects, GetObjectHandles, GetObjectInfo,
// GetObject, GetPartialObject, SendObjectInfo and SendObject. Six DPS
// script objects have handles 0x80000000 + index ("DDISCVRY.DPS" ...
// "DRSPONSE.DPS"); the photos of a job are objects 1 to 16 streamed from
// the file system in 64-byte packets, one per write completion.
//
// DPS client: the handset's requests (configurePrintService,
// getCapability, startJob, continueJob, abortJob) and its replies to the
// printer's notifyDeviceStatus and notifyJobStatus, each offered to the
// printer with a RequestObjectTransfer event; the printer's scripts are
// read by element name. State s_dps_state: 0 idle, 0x10 waiting for a
// printer request, 0x2N waiting for the response to request N, 0xF0 print
// service unavailable. Text from the application (the date) is escaped
// before it enters a script.
//
// PTP traffic arrives in the kit's USB task or the OEM message task and is
// serialised by the USB adapter; application calls come from the print
// application's task. The state is not locked.
//
// Relies on the PictBridge board glue (pipe writes, notifications), the
// phone status's USB flag and the file manager.
#pragma once

#include "FileMgr.h"

// ---- PTP -------------------------------------------------------------------------------------
constexpr UINT16 PTP_CONTAINER_COMMAND = 1, PTP_CONTAINER_DATA = 2, PTP_CONTAINER_RESPONSE = 3,
                 PTP_CONTAINER_EVENT = 4;
constexpr UINT16 PTP_OC_GetDeviceInfo = 0x1001, PTP_OC_OpenSession = 0x1002,
                 PTP_OC_CloseSession = 0x1003, PTP_OC_GetNumObjects = 0x1006,
                 PTP_OC_GetObjectHandles = 0x1007, PTP_OC_GetObjectInfo = 0x1008,
                 PTP_OC_GetObject = 0x1009, PTP_OC_SendObjectInfo = 0x100C,
                 PTP_OC_SendObject = 0x100D, PTP_OC_GetPartialObject = 0x101B;
constexpr UINT16 PTP_RC_OK = 0x2001, PTP_RC_SessionNotOpen = 0x2003,
                 PTP_RC_Invalid_TransactionID = 0x2004, PTP_RC_Operation_Not_Supported = 0x2005,
                 PTP_RC_Parameter_Not_Supported = 0x2006, PTP_RC_Invalid_ObjectHandle = 0x2009,
                 PTP_RC_Store_Not_Available = 0x2013;
constexpr UINT16 PTP_EC_RequestObjectTransfer = 0x4009;
constexpr UINT16 PTP_OFC_EXIF_JPEG = 0x3801, PTP_OFC_Script = 0x3002, PTP_OFC_JFIF = 0x3808;
constexpr UINT32 PTP_HEADER_SIZE = 12;
constexpr UINT32 PTP_PACKET_SIZE = 64;
constexpr UINT32 PTP_RX_BUF_SIZE = 1036;
constexpr UINT32 PTP_READ_SIZE = 4096;
constexpr UINT32 DPS_SCRIPT_HANDLE = 0x80000000u;
constexpr int DPS_SCRIPT_COUNT = 6;
constexpr int DPS_FILE_MAX = 16;
constexpr UINT32 DPS_DEVICEINFO_SIZE = 95;
constexpr UINT32 DPS_SCRIPT_BUFFER = 2048;

// Script indexes of the two that the handset offers.
constexpr int DPS_SCRIPT_DREQUEST = 2;
constexpr int DPS_SCRIPT_DRSPONSE = 5;
extern const char* const s_dps_script[DPS_SCRIPT_COUNT];

// ---- DPS state -------------------------------------------------------------------------------
enum : UINT8 {
  DPS_STATE_IDLE = 0,
  DPS_STATE_WAIT_REQUEST = 0x10,
  DPS_STATE_CONFIGURE = 0x21,
  DPS_STATE_CAPABILITY = 0x22,
  DPS_STATE_START_JOB = 0x25,
  DPS_STATE_ABORT_JOB = 0x26,
  DPS_STATE_CONTINUE_JOB = 0x27,
  DPS_STATE_UNAVAILABLE = 0xF0,
};
extern UINT8 s_dps_state;
extern BOOL s_dps_newJobOK;
extern UINT32 s_dps_dpsPrintServiceStatus;  // 0 idle, else printing or paused
extern UINT32 s_dps_errorStatus;
extern UINT32 s_dps_errorReason;
extern BOOL gPictPrintOn;  // a job or a capability exchange runs
extern BOOL discovery_done;
extern char s_dps_data[DPS_SCRIPT_BUFFER];
extern UINT32 s_dps_size;
extern UINT32 s_ptp_test_id;
extern HFile s_dps_fileinfo[DPS_FILE_MAX];  // -1 unused
extern UINT8 s_ptp_buf[PTP_RX_BUF_SIZE];
extern UINT32 s_ptp_offset;
extern UINT8 s_ptp_buffer[PTP_READ_SIZE];
// The PTP DeviceInfo dataset of GetDeviceInfo (DPS_DEVICEINFO_SIZE bytes).
extern const UINT8* const s_dps_deviceinfo;

// ---- Application records ------------------------------------------------------------------------
constexpr int PB_PAPER_SIZE_MAX = 34;
constexpr int PB_LAYOUT_MAX = 11;
struct PbRect {
  int x, y, w, h;
};
struct PrintInfo {
  PbRect CropRect[DPS_FILE_MAX];
  int numOfCopies;
  int printTypes;
  UINT32 paperSizes;  // DPS paper-size code
  UINT32 PageLayout;  // DPS layout code
  char dateToPrint[25];
  char filenames[DPS_FILE_MAX][300];
  int numFiles;
};
struct NegotiationInfo_1stLevel {
  int paperSizes[PB_PAPER_SIZE_MAX];
  int date_on_off[3];
};
struct NegotiatiationInfo_2ndLevel {
  int paperSize[PB_PAPER_SIZE_MAX];
  int pageLayout[PB_PAPER_SIZE_MAX][PB_LAYOUT_MAX];
};

// ---- Notifications to "Pictbridge" ------------------------------------------------------------
constexpr UINT16 PB_EVENT_NTYPE = 768;
constexpr UINT16 EM_NOTIFY_PB_DETECTION_DONE = 0x41;
enum PbEventType : UINT32 {
  PB_NOTIFY_PRINT_STATUS = 768,
  PB_JOB_PROGRESS_STATUS = 769,
  PB_NOTIFY_ERROR_STATUS = 770,
  PB_NOTIFY_NEGOTIATION_START = 771,
  PB_NOTIFY_NEGOTIATION_STATUS = 772,
};
constexpr UINT32 PB_FIRST_LEVEL_NEGOTIATION_DONE = 0;
constexpr UINT32 PB_COMPLETED = 2;
constexpr UINT32 PB_SECOND_LEVEL_NEGOTIATION_DONE = 2;
constexpr UINT32 PB_NO_PRINTER = 4;

// ---- Entry points
// ---------------------------------------------------------------------------------
// Empties the DPS state (OpenSession does the same).
void DPS_Init();
// Closes the PTP session: until the printer's next OpenSession only
// GetDeviceInfo and OpenSession are served, everything else is answered
// SessionNotOpen.
void DPS_CloseSession();
// s_dps_state / 16.
int DPS_GetState();
// The PTP receiver: appends a piece of the bulk-out stream and handles
// every whole container.
void USB_BulkOut_Callback(const UINT8* payload, UINT32 len);
// A write completion on the bulk-in pipe: the next piece of a file.
void DPS_WriteComplete();
// Capability exchanges; the records are filled as the answers come.
void DPS_Negotiation_1stLevel(NegotiationInfo_1stLevel* nego1);
void DPS_Negotiation_2ndLevel(NegotiatiationInfo_2ndLevel* nego2);
// The job of the open files s_dps_fileinfo[0..numFiles-1]; 0 when sent, -1
// when refused.
int DPS_PrintJobSelections(const PrintInfo* pPrintInfo);
void DPS_AbortJob();
// Closes the job's files and empties the table.
void DPS_CloseFiles();
// The reading of a JPEG image: its size, width and height and its EXIF
// thumbnail's (0 when absent). FALSE when the data is no JPEG.
struct DpsImageInfo {
  UINT32 width, height;
  UINT32 thumbOffset, thumbSize, thumbWidth, thumbHeight;
};
BOOL _DpsParseJpeg(const UINT8* data, UINT32 size, DpsImageInfo* pInfo);
// The script text of a request, as stored (for tests).
const char* _DpsTemplate(int which);
