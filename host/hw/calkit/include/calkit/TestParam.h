// The protocol stack's test parameters as the baseband kit's radio-resource
// manager reports them to a registered callback, the kit's classmark, and
// the battery manager's figures the engineering screens show.
//
// The snapshot MS_RxTestParam_t is 2,372 bytes: the MM part at byte 0, the
// GSM part at 56, the UMTS part at 1160, the extension part at 1972. Only
// the fields the handset reads are named; the rest is opaque.
//
// The radio-resource manager here reports when a test delivers a snapshot
// (CalKitDeliverTestParam), to the callback registered with reporting on;
// the interval asked for is recorded.
//
// Relies on the chip kit's types.
#pragma once

#include <cstddef>

#include "chipkit/ChipKit.h"

#pragma pack(push, 1)
struct MS_MMParam_t {
  UInt8 mme_state;
  UInt8 mm_update_status;
  UInt8 mm_lu_rej_cause;
  UInt8 mm_retrans_cnt;
  UInt8 cs_state;
  UInt8 gmm_state;
  UInt8 gmm_reject_cause;
  UInt8 gmm_update_status;
  UInt8 ps_state;
  UInt8 reserved[47];
};
static_assert(sizeof(MS_MMParam_t) == 56);

constexpr int MS_NCELL_MAX = 8;
struct MS_NCellParam_t {
  UInt16 arfcn;
  UInt8 rxlev;
  UInt8 reserved[37];
};
static_assert(sizeof(MS_NCellParam_t) == 40);

struct MS_GprsPacketParam_t {
  UInt8 dl_timeslot_assigned;
  UInt8 reserved[7];
};

struct MS_GSMParam_t {
  UInt16 mcc;  // BCD digits: bits 8-11, 12-15, 0-3; bits 4-7 the MNC's third digit (15: none)
  UInt16 mnc;  // BCD digits: bits 0-3, 4-7
  UInt16 lac;
  UInt16 arfcn;      // BCCH
  UInt16 arfcn_ded;  // traffic channel; 1024 and above: no dedicated channel
  UInt8 band;        // 0 GSM900, 1 GSM1800, 2 GSM1900, 3 GSM850
  UInt8 bsic;
  UInt8 rxlev;
  UInt8 nom;
  UInt8 txpwr;
  UInt8 timeslot_assigned;
  UInt8 chan_mode;
  UInt8 chan_type;
  UInt8 chn_rel_cause;
  UInt8 dtx_used;
  Int8 c1;
  UInt8 nco;
  UInt8 cell_resel_cause;
  UInt8 att;
  UInt8 t3212;  // in units of 6 minutes
  UInt8 rac;
  MS_GprsPacketParam_t gprs_packet_param;
  UInt8 no_ncells;
  UInt8 reserved1[9];
  MS_NCellParam_t ncell_param[MS_NCELL_MAX];
  UInt8 reserved2[1104 - 44 - MS_NCELL_MAX * 40];
};
static_assert(offsetof(MS_GSMParam_t, ncell_param) == 44);
static_assert(sizeof(MS_GSMParam_t) == 1104);

struct MS_MMExtParam_t {
  UInt16 t3314_to_value;
  UInt8 reserved[14];
};
struct MS_RRExtParam_t {
  UInt16 gsm_gsm_resel_cnt;
  UInt16 gsm_dcs_resel_cnt;
  UInt16 dcs_gsm_resel_cnt;
  UInt16 dcs_dcs_resel_cnt;
  UInt8 reserved[8];
};
struct MS_ExtParam_t {
  MS_MMExtParam_t mm_ext_param;
  MS_RRExtParam_t rr_ext_param;
  UInt8 reserved[400 - 32];
};
static_assert(sizeof(MS_ExtParam_t) == 400);

struct MS_RxTestParam_t {
  MS_MMParam_t mm_param;
  MS_GSMParam_t gsm_param;
  UInt8 umts_param[812];
  MS_ExtParam_t ext_param;
};
#pragma pack(pop)
static_assert(offsetof(MS_RxTestParam_t, gsm_param) == 56);
static_assert(offsetof(MS_RxTestParam_t, umts_param) == 1160);
static_assert(offsetof(MS_RxTestParam_t, ext_param) == 1972);
static_assert(sizeof(MS_RxTestParam_t) == 2372);

// ---- Radio-resource manager ------------------------------------------------------------
typedef void (*RRM_TestParamCb_t)(const MS_RxTestParam_t* snapshot);
// Reporting interval in seconds.
void RRMPRIM_SetTestParamInterval(UInt8 seconds);
// Registers `cb` and turns reporting on (1) or off (0).
void RRMPRIM_TestParamReq(RRM_TestParamCb_t cb, UInt8 on);

// ---- Classmark -----------------------------------------------------------------------------
struct SYSPARM_Classmark_t {
  bool egsm;
  bool pcs;
  bool dcs;
  bool gsm850;
};
void SYSPARM_GetClassmark(SYSPARM_Classmark_t* out);

// ---- Battery manager -----------------------------------------------------------------------
// The running average of the battery ADC as the kit's ADC manager expands
// it (four times the raw reading here), and the eight 16-bit battery ADC
// calibration points.
UInt16 ADCMGR_GetScaledBattAdc();
void BATTMGR_GetAdcCalPoints(UInt16 points[8]);

// ---- For tests -----------------------------------------------------------------------------
// Hands `snapshot` to the registered callback while reporting is on;
// false when it is off.
bool CalKitDeliverTestParam(const MS_RxTestParam_t& snapshot);
UInt8 CalKitTestParamInterval();
bool CalKitTestParamReporting();
void CalKitSetClassmark(const SYSPARM_Classmark_t& cm);
void CalKitSetBattAdcCalPoints(const UInt16 points[8]);
