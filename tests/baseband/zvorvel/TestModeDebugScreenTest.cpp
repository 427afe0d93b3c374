// The protocol-stack debug screens: the refresh registered at start and
// released at stop, the serving cell with and without a dedicated channel
// and with a two-digit MNC, the neighbour list cut to six lines, the other
// screens' fields, only changed lines redrawn, and a key press redrawing
// the whole screen at the next second.
#include <gtest/gtest.h>

#include <cstring>

#include "Harness.h"
#include "TestMode.h"
#include "TestModeSupport.h"
#include "calkit/TestParam.h"
#include "pshdisplay/OemPsh.h"

namespace {

using tmtest::Lines;
using tmtest::Open;
using tmtest::Tick;
using tmtest::Window;

MS_RxTestParam_t Snapshot() {
  MS_RxTestParam_t p;
  std::memset(&p, 0, sizeof p);
  MS_GSMParam_t& g = p.gsm_param;
  g.mcc = static_cast<UInt16>((2 << 8) | (1 << 12) | 4 | (1 << 4));
  g.mnc = static_cast<UInt16>(0 | (7 << 4));
  g.band = 1;
  g.bsic = 33;
  g.arfcn = 612;
  g.arfcn_ded = 1024;
  g.rxlev = 40;
  g.nom = 1;
  g.txpwr = 5;
  g.timeslot_assigned = 2;
  g.chan_mode = 3;
  g.lac = 0x1A2B;
  g.t3212 = 10;
  g.att = 1;
  p.mm_param.gmm_state = 4;
  p.ext_param.mm_ext_param.t3314_to_value = 44;
  p.ext_param.rr_ext_param.dcs_gsm_resel_cnt = 9;
  return p;
}

TEST(TestModeDebug, RefreshFollowsStartAndStop) {
  tmtest::Run([] {
    EXPECT_TRUE(CalKitTestParamReporting());
    EXPECT_EQ(CalKitTestParamInterval(), 2);
    TMStopSig();
    EXPECT_FALSE(CalKitTestParamReporting());
  });
}

TEST(TestModeDebug, BasicInformation) {
  tmtest::Run([] {
    MS_RxTestParam_t p = Snapshot();
    TASK_ASSERT(ASSERT_TRUE(CalKitDeliverTestParam(p)));
    EXPECT_EQ(Open(11),
              (Lines{"Basic Infomation", "-------------------------", "RPLMN :   214 - 107",
                     "GSM1800  BSIC :  33", "TchFrq :   , BcchFrq : 612",
                     "RSSI :  -70   RxLev :   40", "NOM : 1 TxLev : 5", "TS: 2 Voc Type: 3"}));
    // A two-digit MNC and a dedicated channel.
    p.gsm_param.mcc = static_cast<UInt16>(p.gsm_param.mcc | 0xF0);
    p.gsm_param.arfcn_ded = 61;
    CalKitDeliverTestParam(p);
    Tick();
    EXPECT_EQ(Window()[2], "RPLMN :   214 - 07");
    EXPECT_EQ(Window()[4], "TchFrq :  61, BcchFrq : 612");
    EXPECT_EQ(TMCommand, 11);  // stays on show
  });
}

TEST(TestModeDebug, OnlyChangedLinesAreRedrawnAndAKeyRedrawsAll) {
  tmtest::Run([] {
    MS_RxTestParam_t p = Snapshot();
    CalKitDeliverTestParam(p);
    Open(11);
    OemPshCounts c0 = OemPshGetCounts();
    Tick();  // steady values: nothing sent
    OemPshCounts c1 = OemPshGetCounts();
    EXPECT_EQ(c1.display, c0.display);
    EXPECT_EQ(c1.clearAll, c0.clearAll);
    p.gsm_param.txpwr = 7;
    CalKitDeliverTestParam(p);
    Tick();
    OemPshCounts c2 = OemPshGetCounts();
    EXPECT_EQ(c2.display, c1.display + 1);
    EXPECT_EQ(c2.clearLine, c1.clearLine + 1);
    EXPECT_EQ(Window()[6], "NOM : 1 TxLev : 7");
    TM_key_touch_dispatch(99);  // the key is locked nowhere here: up goes to code 10
    TMReceiveCommand(11);
    Tick();
    EXPECT_EQ(OemPshGetCounts().clearAll, c2.clearAll + 1);
    EXPECT_EQ(OemPshGetCounts().display, c2.display + 8);
  });
}

TEST(TestModeDebug, NeighbourCellsShowAtMostSix) {
  tmtest::Run([] {
    MS_RxTestParam_t p = Snapshot();
    p.gsm_param.no_ncells = 8;
    for (int i = 0; i < 8; ++i) {
      p.gsm_param.ncell_param[i].arfcn = static_cast<UInt16>(500 + i);
      p.gsm_param.ncell_param[i].rxlev = static_cast<UInt8>(20 + i);
    }
    CalKitDeliverTestParam(p);
    const Lines w = Open(16);
    TASK_ASSERT(ASSERT_EQ(w.size(), 8u));
    EXPECT_EQ(w[0], "No.of GSM Neighbour Cells : 8");
    EXPECT_EQ(w[2], "Arfcn_Num :  500, rxlev:  20");
    EXPECT_EQ(w[7], "Arfcn_Num :  505, rxlev:  25");
    // Fewer cells: the lines below are cleared.
    p.gsm_param.no_ncells = 1;
    CalKitDeliverTestParam(p);
    Tick();
    EXPECT_EQ(Window().size(), 3u);
  });
}

TEST(TestModeDebug, OtherScreens) {
  SYSPARM_Classmark_t cm{true, true, false, true};
  tmtest::Run([&] {
    CalKitSetClassmark(cm);
    CalKitDeliverTestParam(Snapshot());
    EXPECT_EQ(Open(12), (Lines{"UE Band Capability", "-------------------------", "EGSM Supported",
                               "PCS Supported", "GSM850 Supported"}));
    const Lines mm = Open(14);
    EXPECT_EQ(mm[2].rfind("HPLMN:", 0), 0u);
    EXPECT_EQ(mm[6], "ATT : 1");
    EXPECT_EQ(mm[7], "T3212 Val : 60 min");
    const Lines gmm = Open(15);
    EXPECT_EQ(gmm[2], "GMM_ST: 4");
    EXPECT_EQ(gmm[7], "Ready Timer : 44");
    const Lines rr = Open(13);
    EXPECT_EQ(rr[8], "LAC: 0x1a2b");
    EXPECT_EQ(Open(17)[4], "DCS to GSM count :   9");
    // The direct codes of the debug screens open the same screens.
    EXPECT_EQ(Open(TM_CODE_DEBUG_FIRST + 1),
              (Lines{"UE Band Capability", "-------------------------", "EGSM Supported",
                     "PCS Supported", "GSM850 Supported"}));
  });
}

}  // namespace
