// Tests of the video-call port: the session handle a report passes to the
// service (current or own), the requests' fixed answers and the user-input
// checks, the pointer checks of the reports, the frames drawn into the
// overlay contexts by picture-in-picture mode with the overlay configured
// only after a reset, the first far frame's remote view, the parameter
// settings, the mutex kept across a second initialisation, and the
// loop-back call reaching the telephony service.
#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "OemVT.h"
#include "PlatformTask.h"
#include "TelTestSupport.h"
#include "telsvc/TapiService.h"
#include "vtsvc/H32xService.h"

namespace {

using Strings = std::vector<std::string>;

Strings* gGrp = nullptr;
std::vector<HGC>* gValid = nullptr;

BOOL IsValid(HGC h) {
  for (HGC v : *gValid)
    if (v == h) return TRUE;
  return FALSE;
}
BOOL SetFormat(HGC h, UINT8 f) {
  gGrp->push_back("format(" + std::to_string(h) + "," + std::to_string(f) + ")");
  return TRUE;
}
BOOL SetInput(HGC h, const WmRect* r) {
  gGrp->push_back("input(" + std::to_string(h) + "," + std::to_string(r->w) + "x" +
                  std::to_string(r->h) + ")");
  return TRUE;
}
BOOL SetRotation(HGC h, UINT8 rot) {
  gGrp->push_back("rotation(" + std::to_string(h) + "," + std::to_string(rot) + ")");
  return TRUE;
}
BOOL SetResize(HGC h, BOOL on, const WmRect* r) {
  gGrp->push_back("resize(" + std::to_string(h) + "," + std::to_string(on) + "," +
                  std::to_string(r->x) + "," + std::to_string(r->y) + "," + std::to_string(r->w) +
                  "," + std::to_string(r->h) + ")");
  return TRUE;
}
BOOL Copy(HGC h, const void*, UINT32 bytes) {
  gGrp->push_back("copy(" + std::to_string(h) + "," + std::to_string(bytes) + ")");
  return TRUE;
}
BOOL Show(HGC h) {
  gGrp->push_back("show(" + std::to_string(h) + ")");
  return TRUE;
}
const OemVtGrpOps kGrp = {IsValid, SetFormat, SetInput, SetRotation, SetResize, Copy, Show};

constexpr HGC kMain = 9, kPip = 11;

// The platform with the port initialised and both overlay contexts set.
void Boot() {
  StartTestMainTask();
  if (gGrp == nullptr) {
    gGrp = new Strings();
    gValid = new std::vector<HGC>();
  }
  gGrp->clear();
  *gValid = {kMain, kPip};
  OemVtSetGrpOps(&kGrp);
  TASK_ASSERT(ASSERT_TRUE(OemH32xInit()));
  HGC main = kMain, pip = kPip;
  TASK_ASSERT(ASSERT_TRUE(OemVtSetOemParamEx(OEM_PARAM_IN_VT_FIFTEEN, &main)));
  TASK_ASSERT(ASSERT_TRUE(OemVtSetOemParamEx(OEM_PARAM_IN_VT_SIXTEEN, &pip)));
  AvCameraDisplayPosInfo rect = {0, 20, 240, 196};
  TASK_ASSERT(ASSERT_TRUE(OemVtCommSetMainImgSize(&rect)));
  vtsvc::ClearTrace();
}

UINT32 gFrame[176 * 144 * 3 / 8];

TEST(OemVt, ReportsPassTheCurrentSessionOrTheirOwn) {
  RunInKernel([] {
    Boot();
    HH32xSession h = OemH32xCreateSessionEx(3, 0, 1);
    EXPECT_EQ(1, h);
    EXPECT_EQ(0, ghSession);  // only the confirmation sets it
    EXPECT_TRUE(OemH32xCreateSessionConfirm(3, h, nullptr));
    EXPECT_EQ(1, ghSession);
    EXPECT_EQ(1, h324mCurrSesID);
    vtsvc::ClearTrace();
    OemH32xDeleteSessionConfirm(7);
    OemH32xDeleteSessionReject(7, 2);
    OemH32xAbortSessionReject(7, 3);
    OemH32xAddMCToSessionInd(7, 4, 1, 2, 3, 64000.0, 5);
    OemH32xSwitchCameraDone(7);
    OemH32xStorageFullInd(7);
    OemH32xSetPicutreSizeResponse(7, 1, 0);
    OemH32xGetSessionInd(3, 7);
    OemH32xAbortAppCnf(3);
    EXPECT_EQ(
        (Strings{"__H32xDeleteSessionConfirm(1)", "__H32xDeleteSessionReject(7, 2)",
                 "__H32xAbortSessionReject(7, 3)",
                 "__H32xAddMCToSessionInd(1, 4, 1, 2, 3, 64000.0, 5)", "__H32xSwitchCameraDone(7)",
                 "__H32xStorageFullInd(7)", "__H32xSetPictureSizeResponse(1, 1, 0)",
                 "__H32xGetSessionInd(3, 7)", "__H32xAbortAppConfirm(3)"}),
        vtsvc::Trace());
    // Deleting does not clear the session words; the service's answer is the result.
    EXPECT_TRUE(OemH32xDeleteSession(1));
    EXPECT_EQ(1, ghSession);
    vtsvc::SetResult(FALSE);
    EXPECT_FALSE(OemH32xVideoFileGoodInd(1));
    vtsvc::SetResult(TRUE);
  });
}

TEST(OemVt, RequestsAnswerAtOnceAndUserInputIsChecked) {
  RunInKernel([] {
    Boot();
    EXPECT_EQ(1, OemH32xCreateSession(3));
    EXPECT_EQ(1, OemH32xGetSession(3));
    EXPECT_EQ(1, OemH32xAddMCToSession(1, 0, 0, 0, 64000.0, 0));
    EXPECT_TRUE(OemH32xSetVideoQuality(1, 1, 2));
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::ExpectReports(ASSERTION_REQUIRE, "hSession != INVALID_HOBJ");
    capture::ExpectReports(ASSERTION_REQUIRE, "pDtmf != NULL");
    capture::ExpectReports(ASSERTION_REQUIRE, "AcStrlen(pDtmf->szDigits) > 0");
    H32xDtmf dtmf;
    std::memset(&dtmf, 0, sizeof dtmf);
    EXPECT_FALSE(OemH32xSendUserInputIndication(1, &dtmf));
    EXPECT_FALSE(OemH32xSendUserInputIndication(INVALID_HOBJ, &dtmf));
    EXPECT_FALSE(OemH32xSendUserInputIndication(1, nullptr));
    dtmf.szDigits[0] = '5';
    EXPECT_TRUE(OemH32xSendUserInputIndication(1, &dtmf));
    EXPECT_EQ(3u, capture::ReportsOfKind(ASSERTION_REQUIRE).size());
    EXPECT_TRUE(vtsvc::Trace().empty());  // no request sends a report
  });
}

TEST(OemVt, ReportsWithoutTheirRecordStopAtTheCheck) {
  RunInKernel([] {
    Boot();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::ExpectReports(ASSERTION_REQUIRE);
    EXPECT_FALSE(OemH32xLastNearFrameCaptured(1, 176, 144, nullptr));
    EXPECT_FALSE(OemH32xLastFarFrameCaptured(1, 176, 144, nullptr));
    EXPECT_FALSE(OemH32xChannelStatusInd(1, nullptr));
    EXPECT_FALSE(OemH32xUserData(1, nullptr));
    EXPECT_TRUE(vtsvc::Trace().empty());
    Strings texts;
    for (const auto& r : capture::ReportsOfKind(ASSERTION_REQUIRE)) texts.push_back(r.expression);
    EXPECT_EQ((Strings{"pImgBuf != NULL", "pImgBuf != NULL", "pChannelStatusInfo != NULL",
                       "pUserData != NULL"}),
              texts);
    EXPECT_TRUE(OemVtH32xUserData(4, 12));
    EXPECT_EQ((Strings{"__H32xUserData(4, ptr)"}), vtsvc::Trace());
  });
}

struct PipCase {
  UINT8 pip;
  HGC nearGC;  // -1: not drawn
  HGC farGC;
};
void PrintTo(const PipCase& c, std::ostream* os) { *os << "pip " << static_cast<int>(c.pip); }
class OemVtPip : public ::testing::TestWithParam<PipCase> {};

TEST_P(OemVtPip, FramesGoToTheContextOfTheirMode) {
  PipCase c = GetParam();
  RunInKernel([c] {
    Boot();
    OemVtSetPipMode(c.pip);
    OemVtNearFrameCb(gFrame);
    OemVtFarFrameCb(gFrame);
    Strings shows;
    for (const std::string& g : *gGrp)
      if (g.rfind("show(", 0) == 0) shows.push_back(g);
    Strings want;
    if (c.nearGC != INVALID_HOBJ) want.push_back("show(" + std::to_string(c.nearGC) + ")");
    if (c.farGC != INVALID_HOBJ) want.push_back("show(" + std::to_string(c.farGC) + ")");
    EXPECT_EQ(want, shows);
  });
}

INSTANTIATE_TEST_SUITE_P(Modes, OemVtPip,
                         ::testing::Values(PipCase{AV_PIP_MODE_MAIN_YOU_SUB_I, kPip, kMain},
                                           PipCase{AV_PIP_MODE_MAIN_I_SUB_YOU, kMain, kPip},
                                           PipCase{AV_PIP_MODE_MAIN_YOU, INVALID_HOBJ, kMain},
                                           PipCase{AV_PIP_MODE_MAIN_I, kMain, INVALID_HOBJ}));

TEST(OemVt, NoPictureModeDrawsNothing) {
  RunInKernel([] {
    Boot();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "OemVtGetPipMode()(0)");
    OemVtSetPipMode(AV_PIP_MODE_NONE);
    OemVtNearFrameCb(gFrame);
    OemVtFarFrameCb(gFrame);
    EXPECT_TRUE(gGrp->empty());
    EXPECT_EQ(2u, capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size());
  });
}

TEST(OemVt, OverlayIsConfiguredOnlyAfterAReset) {
  RunInKernel([] {
    Boot();
    OemVtSetPipMode(AV_PIP_MODE_MAIN_I_SUB_YOU);
    OemVtNearFrameCb(gFrame);  // near: main overlay, with its reset flag set
    EXPECT_EQ((Strings{"format(9,8)", "input(9,176x144)", "rotation(9,0)",
                       "resize(9,1,0,20,240,196)", "copy(9,38016)", "show(9)"}),
              *gGrp);
    gGrp->clear();
    OemVtSetAndDrawFrame(OEM_VT_FRAME_TYPE_NEAR, gFrame, FALSE);  // no reset, no show
    EXPECT_EQ((Strings{"copy(9,38016)"}), *gGrp);
    gGrp->clear();
    *gValid = {kPip};  // the main context is not accepted
    OemVtNearFrameCb(gFrame);
    EXPECT_TRUE(gGrp->empty());
  });
}

TEST(OemVt, FirstFarFrameEnablesTheRemoteViewOnce) {
  RunInKernel([] {
    Boot();
    OemH32xCreateSessionConfirm(3, 5, nullptr);
    vtsvc::ClearTrace();
    OemVtSetPipMode(AV_PIP_MODE_MAIN_YOU_SUB_I);
    OemVtFarFrameCb(gFrame);
    OemVtFarFrameCb(gFrame);
    OemVtFarFrameCb(gFrame);
    EXPECT_EQ((Strings{"__H32xEnableRemoteView(5)"}), vtsvc::Trace());
    // The first far frame also asks the near overlay to be configured again.
    EXPECT_TRUE(gOemVTState.overlayState.nearFrame.bResetOverlayState);
  });
}

TEST(OemVt, ParametersSetTheOverlayContextsOnly) {
  RunInKernel([] {
    Boot();
    HGC v = 42;
    EXPECT_TRUE(OemVtSetOemParamEx(OEM_PARAM_IN_VT_FIFTEEN, &v));
    EXPECT_EQ(42, gOemVTState.overlayState.hGCVtMain);
    for (INT32 p : {14, 18, 21}) EXPECT_FALSE(OemVtSetOemParamEx(p, &v)) << p;
    for (INT32 p : {11, 12, 13}) EXPECT_TRUE(OemVtSetOemParamEx(p, &v)) << p;
    EXPECT_TRUE(OemVtSetOemParamEx(OEM_PARAM_IN_VT_SIXTEEN, nullptr));
    EXPECT_EQ(kPip, gOemVTState.overlayState.hGCVtPip);
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::ExpectReports(ASSERTION_REQUIRE, "oemParam >= OEM_PARAM_IN_VT_ELEVEN");
    EXPECT_FALSE(OemVtSetOemParamEx(10, &v));
    EXPECT_EQ(42, gOemVTState.overlayState.hGCVtMain);
    OemVtSetRotationParam(OEM_VT_ROTATION_270_LR);
    EXPECT_EQ(OEM_VT_ROTATION_270_LR, OemVtGetRotationParam(&gOemVTState));
    OemVtSetPipMode(0xFF);
    EXPECT_EQ(-1, OemVtGetPipMode());  // sign-extended from its byte
    EXPECT_TRUE(OemVtCamDispIsBlocked());
    gOemVTState.bMainWindowExist = 1;
    gOemVTState.bMainWindowWasDisplayed = TRUE;
    EXPECT_FALSE(OemVtCamDispIsBlocked());
    EXPECT_TRUE(OemVtStartTxImageData(0, 0, 0, gFrame));
    EXPECT_FALSE(OemVtStartTxImageData(0, -1, 0, gFrame));
    EXPECT_FALSE(OemVtStartTxImageData(0, 1, 1, nullptr));
  });
}

TEST(OemVt, SecondInitialisationKeepsTheFirstMutex) {
  RunInKernel([] {
    Boot();
    HMutex first = ghOemVtMutex;
    EXPECT_NE(INVALID_HOBJ, first);
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "OemVtCreateMutex: ghOemVtMutex");
    EXPECT_TRUE(OemH32xInit());
    EXPECT_EQ(first, ghOemVtMutex);
    EXPECT_EQ(AV_PIP_MODE_MAIN_I, OemVtGetPipMode());
    EXPECT_EQ(0, gOemVTState.overlayState.hGCVtMain);  // the overlays are reset
    OemVtDeleteMutex();
    EXPECT_EQ(INVALID_HOBJ, ghOemVtMutex);
  });
}

TEST(OemVt, LoopBackCallIsReportedToTheTelephonyService) {
  auto nand = teltest::BoardNand();
  RunInKernel([] {
    teltest::BootTelephony();
    OemVtSetGrpOps(&kGrp);
    TASK_ASSERT(ASSERT_TRUE(OemH32xInit()));
    OemH32xCreateSessionConfirm(3, 2, nullptr);
    vtsvc::ClearTrace();
    _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_VOICE_CALL);
    TASK_ASSERT(ASSERT_NE(nullptr, ctx));
    ctx->callNo = 4;
    TapiSetupCallInfo setup{};
    EXPECT_FALSE(OemVtInitiateCall(&setup, ctx, FALSE));
    EXPECT_FALSE(OemVtInitiateCall(nullptr, ctx, TRUE));
    EXPECT_TRUE(OemVtInitiateCall(&setup, ctx, TRUE));
    EXPECT_EQ((Strings{"TapiMakeCallAlert(4,1)", "TapiMakeCallConnected(4,0)"}),
              teltest::CallEvents());
    EXPECT_EQ((Strings{"__H32xMCIsAddedToSessionInd(2, 0)"}), vtsvc::Trace());
    OemVtDeleteMutex();
    harness::ExpectHeapBlocksLeft();
  });
}

}  // namespace
