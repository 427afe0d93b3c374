// The protocol-stack debug screens of the test mode: serving cell, UE band
// capability, radio resource (access stratum), MM and GMM states,
// neighbour cells and reselection counters, formatted from the latest
// snapshot of the kit's test parameters (TestMode.h).
//
// The kit's radio-resource manager hands a snapshot to TM_Proto_Refresh_CB
// every two seconds while the test mode runs, on the kit's task; the
// screens read it on "TESTMODE" without a lock, so a screen may mix two
// consecutive snapshots for one second, which the next refresh corrects.
// A screen fills its own 10-line buffer and only the lines that changed
// since the previous second are sent to the window; screens never end
// themselves, so the tick runs them every second.
//
// Relies on the kit's test parameters and classmark, the simulated SIM's
// IMSI and the test-mode window.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "TestMode.h"
#include "calkit/TestParam.h"
#include "pshdisplay/OemPsh.h"
#include "simmodem/SimFileApi.h"

namespace {

constexpr int kScreenLines = 10;

MS_RxTestParam_t ProtoInfo;
char screenbuffer[kScreenLines][TM_LINE_SIZE];
char displayed_testbuffer[kScreenLines][TM_LINE_SIZE];
int displayed_TMCommand = 0;

void TM_Proto_Refresh_CB(const MS_RxTestParam_t* snapshot) {
  if (snapshot != nullptr) std::memcpy(&ProtoInfo, snapshot, sizeof ProtoInfo);
}

void Line(int i, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);
void Line(int i, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(screenbuffer[i], TM_LINE_SIZE, format, ap);
  va_end(ap);
}

void Title(const char* title) {
  std::memset(screenbuffer, 0, sizeof screenbuffer);
  Line(0, "%s", title);
  Line(1, "-------------------------");
}

// Shows the screen's n lines: all of them after another screen, else only
// the lines that changed.
void Text_out_on_screen(int n) {
  if (displayed_TMCommand != TMCommand) {
    OemPshClearAll();
    for (int i = 0; i < n; ++i) OemPshDisplayString(1, i, screenbuffer[i]);
    std::memset(displayed_testbuffer, 0, sizeof displayed_testbuffer);
    std::memcpy(displayed_testbuffer, screenbuffer, sizeof screenbuffer[0] * n);
    std::memset(screenbuffer, 0, sizeof screenbuffer[0] * n);
    displayed_TMCommand = TMCommand;
    return;
  }
  for (int i = 0; i < kScreenLines; ++i) {
    if (i < n) {
      if (screenbuffer[i][0] == 0) {
        OemPshClearLine(i);
      } else if (std::memcmp(screenbuffer[i], displayed_testbuffer[i], TM_LINE_SIZE) != 0) {
        OemPshClearLine(i);
        OemPshDisplayString(1, i, screenbuffer[i]);
        std::memcpy(displayed_testbuffer[i], screenbuffer[i], TM_LINE_SIZE);
      }
    } else if (displayed_testbuffer[i][0] != 0) {
      OemPshClearLine(i);
      std::memset(displayed_testbuffer[i], 0, TM_LINE_SIZE);
    }
  }
}

const MS_GSMParam_t& Gsm() { return ProtoInfo.gsm_param; }

void BandLine(int i) {
  static const char* const kBands[] = {"GSM900  BSIC : %3d", "GSM1800  BSIC : %3d",
                                       "GSM1900  BSIC : %3d", "GSM 850  BSIC : %3d"};
  if (Gsm().band < 4)
    Line(i, kBands[Gsm().band], Gsm().bsic);
  else
    Line(i, "Error");
}

void FreqLine(int i) {
  if (Gsm().arfcn_ded >= 1024)
    Line(i, "TchFrq :   , BcchFrq : %3d", Gsm().arfcn);
  else
    Line(i, "TchFrq : %3d, BcchFrq : %3d", Gsm().arfcn_ded, Gsm().arfcn);
}

void RssiLine(int i) {
  Line(i, "RSSI : %4d   RxLev : %4d", static_cast<int>(Gsm().rxlev) - 110, Gsm().rxlev);
}

}  // namespace

void Start_TM_Proto_Refresh() {
  RRMPRIM_SetTestParamInterval(2);
  RRMPRIM_TestParamReq(TM_Proto_Refresh_CB, 1);
}

void Stop_TM_Proto_Refresh() { RRMPRIM_TestParamReq(TM_Proto_Refresh_CB, 0); }

void DebugScreen_buffer_init() {
  std::memset(screenbuffer, 0, sizeof screenbuffer);
  std::memset(displayed_testbuffer, 0, sizeof displayed_testbuffer);
  displayed_TMCommand = 0;
}

void XX_Mode_Information(int /*param*/) {
  Title("Basic Infomation");
  const unsigned mcc = Gsm().mcc, mnc = Gsm().mnc;
  const unsigned d1 = (mcc >> 8) & 15, d2 = (mcc >> 12) & 15, d3 = mcc & 15, m3 = (mcc >> 4) & 15;
  if (m3 != 15)
    Line(2, "RPLMN : %3d%d%d - %d%d%d", d1, d2, d3, m3, mnc & 15, (mnc >> 4) & 15);
  else
    Line(2, "RPLMN : %3d%d%d - %d%d", d1, d2, d3, mnc & 15, (mnc >> 4) & 15);
  BandLine(3);
  FreqLine(4);
  RssiLine(5);
  Line(6, "NOM : %d TxLev : %d", Gsm().nom, Gsm().txpwr);
  Line(7, "TS: %d Voc Type: %d", Gsm().timeslot_assigned, Gsm().chan_mode);
  Text_out_on_screen(8);
}

void DisplayUeCapInformation(int /*param*/) {
  Title("UE Band Capability");
  SYSPARM_Classmark_t cm{};
  SYSPARM_GetClassmark(&cm);
  int n = 2;
  if (cm.egsm) Line(n++, "EGSM Supported");
  if (cm.pcs) Line(n++, "PCS Supported");
  if (cm.dcs) Line(n++, "DCS Supported");
  if (cm.gsm850) Line(n++, "GSM850 Supported");
  Text_out_on_screen(n);
}

void DisplayAccessStratumInformation(int /*param*/) {
  Title("RR Information");
  BandLine(2);
  FreqLine(3);
  RssiLine(4);
  Line(5, "ch_mode:  %3d ch_type:  %3d", Gsm().chan_mode, Gsm().chan_type);
  Line(6, "chn_rel_cause : %2d, dtx_mode: %d", Gsm().chn_rel_cause, Gsm().dtx_used);
  Line(7, "SrCell C1:%2d NCO: %2d", Gsm().c1, Gsm().nco);
  Line(8, "LAC: 0x%x", Gsm().lac);
  Line(9, "resl_rsn: 0x%2x", Gsm().cell_resel_cause);
  Text_out_on_screen(10);
}

void DisplayMMInformation(int /*param*/) {
  Title("MM Information");
  const MS_MMParam_t& mm = ProtoInfo.mm_param;
  const char* imsi = SIM_GetIMSI();
  char d[5] = {' ', ' ', ' ', ' ', ' '};
  for (int i = 0; i < 5 && imsi != nullptr && imsi[i] != 0; ++i) d[i] = imsi[i];
  Line(2, "HPLMN:%c%c%c-%c%c", d[0], d[1], d[2], d[3], d[4]);
  Line(3, "LU_REJ_CAUSE: %d", mm.mm_lu_rej_cause);
  Line(4, "MM_REG_ST: %d  LOC_UPD_STS: %d", mm.mme_state, mm.mm_update_status);
  Line(5, "SRV_ST: %d  LU_COUNT: %d", mm.cs_state, mm.mm_retrans_cnt);
  Line(6, "ATT : %d", Gsm().att);
  Line(7, "T3212 Val : %d min", Gsm().t3212 * 6);
  Text_out_on_screen(8);
}

void DisplayGMMInformation(int /*param*/) {
  Title("GMM Information");
  const MS_MMParam_t& mm = ProtoInfo.mm_param;
  Line(2, "GMM_ST: %1d", mm.gmm_state);
  Line(3, "GMM_REJ_CAUSE:\t%d", mm.gmm_reject_cause);
  Line(4, "UPD_STAUS  :\t0x%x", mm.gmm_update_status);
  Line(5, "GMM_SST:  %d", mm.ps_state);
  Line(6, "RAC: 0x%2x TS: 0x%2x", Gsm().rac, Gsm().gprs_packet_param.dl_timeslot_assigned);
  Line(7, "Ready Timer : %d", ProtoInfo.ext_param.mm_ext_param.t3314_to_value);
  Text_out_on_screen(8);
}

void DisplayNeighBourCellInfo(int /*param*/) {
  std::memset(screenbuffer, 0, sizeof screenbuffer);
  Line(0, "No.of GSM Neighbour Cells : %d", Gsm().no_ncells);
  Line(1, "-------------------------");
  int n = 2;
  for (int i = 0; i < Gsm().no_ncells && i < 6; ++i)
    Line(n++, "Arfcn_Num : %4d, rxlev: %3d", Gsm().ncell_param[i].arfcn,
         Gsm().ncell_param[i].rxlev);
  Text_out_on_screen(n);
}

void DisplayReselectionInfo(int /*param*/) {
  Title("Reselection Counts");
  const MS_RRExtParam_t& rr = ProtoInfo.ext_param.rr_ext_param;
  Line(2, "GSM to GSM count : %3d", rr.gsm_gsm_resel_cnt);
  Line(3, "GSM to DCS count : %3d", rr.gsm_dcs_resel_cnt);
  Line(4, "DCS to GSM count : %3d", rr.dcs_gsm_resel_cnt);
  Line(5, "DCS to DCS count : %3d", rr.dcs_dcs_resel_cnt);
  Text_out_on_screen(6);
}
