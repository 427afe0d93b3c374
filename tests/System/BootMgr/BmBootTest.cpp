// BmBoot: the line it prints, the start-up callback before the porting
// layer's boot, the kept configuration path (bounded to 255 characters) and
// the answer without a porting layer; the boot log hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BootMgr.h"
#include "Capture.h"

namespace {

std::vector<std::string> gCalls;
std::vector<std::string> gLog;

BOOL FakeOemBoot(const char* szConfigFile, BmBootParams* pParams) {
  gCalls.push_back(std::string("oem:") + (szConfigFile ? szConfigFile : "null") +
                   (pParams == reinterpret_cast<BmBootParams*>(0x10) ? ":params" : ":other"));
  return TRUE;
}
void Callback() { gCalls.push_back("callback"); }
void LogLine(const char* line) { gLog.emplace_back(line); }

TEST(BmBoot, WithoutPortingLayerFailsWithNotSupported) {
  capture::Install();
  _BmSetBootLogHook(LogLine);
  SysSetLastError(0);
  EXPECT_FALSE(BmBoot("/Debug/Other.txt", nullptr, Callback));
  EXPECT_EQ(SysGetLastError(), BM_ERR_NOT_SUPPORTED);
  EXPECT_EQ(gCalls, std::vector<std::string>{"callback"});
  EXPECT_STREQ(_BmGetConfigFile(), "/Debug/Other.txt");
  EXPECT_EQ(gLog, std::vector<std::string>{"BmBoot: Initializing Orvel..."});
}

TEST(BmBoot, CallsBackThenBootsAndKeepsTheBoundedPath) {
  capture::Install();
  EXPECT_STREQ(_BmGetConfigFile(), "/Debug/NimbConfig.txt");
  _BmSetOemBoot(FakeOemBoot);
  BmBootParams* params = reinterpret_cast<BmBootParams*>(0x10);  // passed through unread
  EXPECT_TRUE(BmBoot("/Debug/NimbConfig.txt", params, Callback));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"callback", "oem:/Debug/NimbConfig.txt:params"}));

  std::string longPath = "/" + std::string(300, 'x');
  EXPECT_TRUE(BmBoot(longPath.c_str(), params, nullptr));
  EXPECT_EQ(std::string(_BmGetConfigFile()), longPath.substr(0, BM_CONFIG_PATH_LEN - 1));

  // A NULL path keeps the one set before.
  EXPECT_TRUE(BmBoot(nullptr, params, nullptr));
  EXPECT_EQ(std::string(_BmGetConfigFile()), longPath.substr(0, BM_CONFIG_PATH_LEN - 1));
  _BmSetOemBoot(nullptr);
}

}  // namespace
