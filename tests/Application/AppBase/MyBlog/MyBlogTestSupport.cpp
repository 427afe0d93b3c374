// Shared pieces of the blog client's tests: the run on the platform below
// the window system and test pictures.
//
// Relies on the harness, the capture, the event, NV and file managers, the
// blog service and the JPEG codec kit.
#include "MyBlogTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Capture.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "Harness.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "PlatformTask.h"
#include "RsrcMgr.h"
#include "blogsvc/BlogSvc.h"
#include "jpegcodec/JpegCodec.h"

namespace myblogtest {

void RunBlog(std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/User")));
    BlogSvcClearDB();
    _RsrcFormMgrCreate();  // the layout forms the application registers
    capture::Reset();
    harness::MarkHeapBaseline();
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files
    body();
  });
}

// A JPEG of w x h in one colour (the codec kit's encoder; small on the RAM
// volume however large the picture).
void PutJpeg(const char* path, int w, int h) {
  std::vector<uint8_t> rgb((size_t)w * h * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 0xC0;
    rgb[i + 1] = 0x80;
    rgb[i + 2] = 0x40;
  }
  JPEG_ENC_INPUT_T in{};
  in.pLuma = rgb.data();
  in.format = JPEG_ENC_IN_888;
  in.width = w;
  in.height = h;
  in.lumaStride = w * 3;
  in.quality = 8;
  std::vector<uint8_t> out(rgb.size() + 4096);
  uint32_t size = 0;
  ASSERT_EQ(JpegEncoder_Hantro_EX(&in, out.data(), (uint32_t)out.size(), &size), JPEG_OK);
  const HFile f = FmCreateFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  ASSERT_NE(f, INVALID_HOBJ);
  ASSERT_TRUE(FmWriteFile(f, out.data(), size)) << path;
  ASSERT_TRUE(FmCloseFile(f));
}

char* HeapText(const char* s) {
  const size_t n = std::strlen(s);
  char* p = static_cast<char*>(MemAlloc(n + 1));
  std::memcpy(p, s, n + 1);
  return p;
}

void PutFile(const char* path, const std::string& bytes) {
  const HFile f = FmCreateFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  ASSERT_NE(f, INVALID_HOBJ) << path;
  ASSERT_TRUE(FmWriteFile(f, bytes.data(), (UINT32)bytes.size())) << path;
  ASSERT_TRUE(FmCloseFile(f));
}

std::vector<WCHAR> W(const std::string& s) {
  std::vector<WCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

std::string Narrow(const WCHAR* w) {
  std::string s;
  for (; w != nullptr && *w != 0; ++w) s += (char)*w;
  return s;
}

}  // namespace myblogtest
