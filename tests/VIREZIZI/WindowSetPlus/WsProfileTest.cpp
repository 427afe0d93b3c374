// Tests of the widget set's NV profile on the 240 x 320 display: the items
// written in their order with the layout values, fonts, LCD type and
// bitmap file names of the built-in tables, the items left alone, the
// library's default-value call and the reset after a turn of the display;
// and the rig's capture of the diagnostic manager's checkpoint lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CWsWinSet.h"
#include "DevPhoneStatus.h"
#include "DiagMgr.h"
#include "NvMgr.h"
#include "WsProfile.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

constexpr INT32 kUnset = -7;             // put in every profile item before a write
constexpr const char* kUnsetText = "-";  // the same for the string items

// The integer items and the values of the 240 x 320 tables, in the order
// they are written.
const std::pair<int, INT32> kPortraitInts[] = {
    {1033, 2},
    {1034, 2},
    {1035, 4},
    {1036, 4},
    {1037, 8},
    {1039, 4},
    {1040, 4},
    {1041, 24},
    {1042, 4},
    {1043, 232},
    {1044, 40},
    {1045, 2},
    {1046, 4},
    {1047, 224},
    {1048, 46},
    {1049, 40},
    {1050, 8},
    {1051, 72},
    {1052, 216},
    {1053, 0},
    {1054, 180},
    {1055, 224},
    {1056, 4},
    {1057, 4},
    {1058, 4},
    {1059, 4},
    {1060, 1},
    {1061, 1},
    {1062, 1},
    {1063, 1},
    {1064, 30},
    {1065, 10},
    {1066, 46},
    {1067, 8},
    {1068, 224},
    {1069, 48},
    {1070, 48},
    {1071, 88},
    {1072, 8},
    {1073, 50},
    {1074, 10},
    {1075, 30},
    {1076, 120},
    {1077, 80},
    {1078, 120},
    {1079, 21},
    {1080, 18},
    {1081, 46},
    {1082, 50},
    {1083, 50},
    {1084, 60},
    {1085, 60},
    {1086, 60},
    {1087, 30},
    {1088, 120},
    {1089, 80},
    {1090, 120},
    {1094, 36},
    {1095, 8},
    {1096, 120},
    {1097, 100},
    {1098, 40},
    {1099, 150},
    {1100, 12},
    {1101, 20},
    {1102, 1980},
    {1103, 2030},
    {1104, 8},
    {1105, 160},
    {1106, 224},
    // 240 - time field 63; 240 - 4 message icons of 18; the remaining-bytes field.
    {1091, 177},
    {1092, 168},
    {1093, 40},
    // Fonts: main, menu box, edit-area text.
    {1109, 16},
    {1111, 16},
    {1110, 16},
};
constexpr int kLcdTypeItem = 1113;
constexpr int kNotWritten[] = {1038, 1107, 1108, 1112};

const std::pair<int, const char*> kStrings[] = {
    {206, "/System/Rsrc/Bmp/Black/"},  {207, "/System/Rsrc/Bmp/Black/"},
    {258, "PshRsrcMainMenu.rbm"},      {208, "WsRsrcIcon.rbm"},
    {209, "WsRsrcMenu.rbm"},           {228, "WsRsrcMenuBox.rbm"},
    {210, "WsRsrcMessageBox.rbm"},     {211, "WsRsrcSpin.rbm"},
    {213, "WsRsrcProgress.rbm"},       {214, "WsRsrcPopup.rbm"},
    {215, "WsRsrcSimple.rbm"},         {216, "WsRsrcScroll.rbm"},
    {217, "WsRsrcRadio.rbm"},          {218, "WsRsrcMain.rbm"},
    {241, "WsRsrcSubIndi.rbm"},        {219, "WsRsrcList.rbm"},
    {220, "WsRsrcLabel.rbm"},          {221, "WsRsrcEditField.rbm"},
    {222, "WsRsrcEditArea.rbm"},       {223, "WsRsrcCheck.rbm"},
    {224, "WsRsrcButton.rbm"},         {225, "WsRsrcAnimation.rbm"},
    {226, "WsRsrcAuthBox.rbm"},        {227, "WsRsrcSpinList.rbm"},
    {229, "WsRsrcWheelList.rbm"},      {230, "WsRsrcDialog.rbm"},
    {231, "WsRsrcSlide.rbm"},          {232, "WsRsrcCallBox.rbm"},
    {233, "WsRsrcIconList.rbm"},       {234, "WsRsrcSubScroll.rbm"},
    {254, "WsRsrcEditTime.rbm"},       {235, "WsRsrcIndicator.rbm"},
    {236, "WsRsrcEditSymbol.rbm"},     {237, "WsRsrcEditInputMode.rbm"},
    {238, "WsRsrcEditPage.rbm"},       {239, "WsRsrcRichEditArea.rbm"},
    {240, "WsRsrcSecIndi.rbm"},        {242, "WsRsrcTab.rbm"},
    {243, "WsRsrcSubIndi.rbm"},        {244, "WsRsrcIndicatorZX.rbm"},
    {245, "WsRsrcSecIndiZX.rbm"},      {246, "WsRsrcInputMode.rbm"},
    {247, "WsRsrcSubIndiZX.rbm"},      {248, "WsRsrcToolBar.rbm"},
    {249, "WsRsrcIndicatorEU.rbm"},    {250, "WsRsrcSecIndiEU.rbm"},
    {251, "WsRsrcVKeypad.rbm"},        {255, "WsRsrcVirtualEdit.rbm"},
    {256, "WsRsrcEditNaviPad.rbm"},    {252, "WsRsrcQwertyInputMode.rbm"},
    {253, "WsRsrcSetupWizardTab.rbm"}, {260, "WsRsrcCubeMenu.rbm"},
    {257, "WsRsrcSetupWizard.rbm"},
};
constexpr int kStringsNotWritten[] = {212, 259};

std::string ProfileNvText(int item) {
  char buf[NV_STR_LEN_MAX + 1] = {};
  NvGetString(item, buf);
  return buf;
}

// Every profile item and its neighbours set to the marker values.
void MarkProfileItems() {
  for (int id = 1033; id <= 1113; ++id) NvSetInt(id, kUnset);
  for (int id = 205; id <= 261; ++id) NvSetString(id, kUnsetText);
}

// The NV manager's access lines switched on, so the writes can be read in
// their order: ("I" or "S", item) for every NvSetInt / NvSetString.
void TraceNvWrites() {
  gSysDebugConfig.diagnoseInfo[MID_NVMGR].debugCases |= (INT32)DBG_NVMGR_ACCESS;
  capture::Reset();
}
std::vector<std::pair<char, int>> NvWritesSeen() {
  std::vector<std::pair<char, int>> out;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_NVMGR)) {
    unsigned id = 0;
    if (std::sscanf(l.message.c_str(), "NvSetInt: id(%u)", &id) == 1)
      out.emplace_back('I', (int)id);
    else if (std::sscanf(l.message.c_str(), "NvSetString: id(%u)", &id) == 1)
      out.emplace_back('S', (int)id);
  }
  return out;
}

void ExpectPortraitProfile(INT32 lcdType) {
  for (const auto& [item, value] : kPortraitInts) EXPECT_EQ(NvGetInt(item), value) << item;
  EXPECT_EQ(NvGetInt(kLcdTypeItem), lcdType);
  for (int item : kNotWritten) EXPECT_EQ(NvGetInt(item), kUnset) << item;
  for (const auto& [item, text] : kStrings) EXPECT_EQ(ProfileNvText(item), text) << item;
  for (int item : kStringsNotWritten) EXPECT_EQ(ProfileNvText(item), kUnsetText) << item;
}

TEST(WsProfile, WritesEveryItemInOrderWithThePortraitValues) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ASSERT_TRUE(StartResult());
              ASSERT_EQ(CWsLibGetMainScreenMode(), WS_SCREEN_MODE_0);
              PhsSetStatus(PS_LCDTYPE, 0);
              MarkProfileItems();
              TraceNvWrites();
              __WsLoadProfile();
              // The order: integers as listed, then the LCD type, then the strings.
              std::vector<std::pair<char, int>> expected;
              for (const auto& [item, value] : kPortraitInts) expected.emplace_back('I', item);
              expected.emplace_back('I', kLcdTypeItem);
              for (const auto& [item, text] : kStrings) expected.emplace_back('S', item);
              EXPECT_EQ(NvWritesSeen(), expected);
              ExpectPortraitProfile(0);
            }));
}

TEST(WsProfile, TheLcdTypeItemTakesThePhoneStatus) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ASSERT_TRUE(StartResult());
              const int saved = PhsGetStatus(PS_LCDTYPE);
              PhsSetStatus(PS_LCDTYPE, 5);
              NvSetInt(kLcdTypeItem, kUnset);
              __WsLoadProfile();
              EXPECT_EQ(NvGetInt(kLcdTypeItem), 5);
              PhsSetStatus(PS_LCDTYPE, saved);
            }));
}

TEST(WsProfile, DefaultValuesOfTheLibraryWriteTheProfile) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ASSERT_TRUE(StartResult());
              PhsSetStatus(PS_LCDTYPE, 0);
              MarkProfileItems();
              CWsLibSetDefaultlValue();
              ExpectPortraitProfile(0);
            }));
}

TEST(WsProfile, ResetAfterATurnLogsAndWritesTheProfileAgain) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              ASSERT_TRUE(StartResult());
              PhsSetStatus(PS_LCDTYPE, 0);
              MarkProfileItems();
              capture::Reset();
              EXPECT_TRUE(WsResetWindowNV());
              EXPECT_EQ(WsLines("WsSResetWindowNV: reset the nv of windowset!\n").size(), 1u);
              ExpectPortraitProfile(0);
            }));
}

TEST(WsProfile, TablesMatchTheirCounts) {
  EXPECT_EQ(gWsProfileShapeCount, 70);
  EXPECT_EQ(gWsProfileStringCount, (int)std::size(kStrings));
  // Every string the profile writes is one of the widget set's string
  // items, each once.
  std::set<int> ids;
#define WS_ID_(id, name) ids.insert(id);
  NV_WINSET_STR_ROWS(WS_ID_)
#undef WS_ID_
  std::set<int> written;
  for (int i = 0; i < gWsProfileStringCount; ++i) {
    EXPECT_EQ(ids.count(gWsProfileStrings[i].nvItem), 1u) << gWsProfileStrings[i].nvItem;
    EXPECT_TRUE(written.insert(gWsProfileStrings[i].nvItem).second) << gWsProfileStrings[i].nvItem;
  }
  EXPECT_EQ(written, ids);
}

TEST(WsRigCheckpoints, ALineSentToTheTestToolIsCaptured) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // Switched off (the default), nothing is sent or captured.
              DiagCheckpointPrintf(MID_WINSET, "%04d,%04x", 400, 0x1B);
              EXPECT_TRUE(Checkpoints().empty());
              DiagEnableCheckpoint();
              DiagCheckpointPrintf(MID_WINSET, "%04d,%04x", 400, 0x1B);
              DiagSetCheckpointStatus(MID_WINSET, FALSE);
              DiagCheckpointPrintf(MID_WINSET, "switched off for the module");
              DiagDisableCheckpoint();
              const std::vector<std::string> lines = Checkpoints();
              ASSERT_EQ(lines.size(), 1u);
              EXPECT_EQ(lines[0], "WINSET    > 0400,001b");
              EXPECT_EQ(Checkpoints("0400").size(), 1u);
              EXPECT_TRUE(Checkpoints("switched off").empty());
              DiagSetCheckpointStatus(MID_WINSET, TRUE);
            }));
}

}  // namespace
