// Tests of module signatures: the 80-byte signature file byte for byte (as
// modsign makes it with the test-only key; Ed25519 signatures are
// deterministic, and the bytes were checked once against the openssl
// command line), its decoding field by field, verification against the
// key, DID, size and content it covers, and the loader's refusal of every
// file module whose signature is missing, malformed or not made with the
// key built into the image.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <cstring>

#include "DllSignature.h"
#include "DllTestSupport.h"
#include "FileMgr.h"
#include "HostTools.h"
#include "MemMgr.h"
#include "OemMemMap.h"
#include "PlatformTask.h"

using namespace dlltest;

namespace {

constexpr DID M = 0x222100;
constexpr UINT32 kWindow = NIMB_VIRTUAL_WEBKIT_START_ADDR;
constexpr const char* kApp = "/User/Exe/Orvel/App";

// "test module\n" signed for DID 0x222100 with fixtures/test-only-module-key.pem.
const Bytes kFixtureModule = {'t', 'e', 's', 't', ' ', 'm', 'o', 'd', 'u', 'l', 'e', '\n'};
const Bytes kFixtureSig = {
    0x4d, 0x53, 0x49, 0x47, 0x01, 0x00, 0x01, 0x00, 0xff, 0xd0, 0xc4, 0x59, 0xf6, 0x79, 0xde, 0xc4,
    0xb9, 0x38, 0x2b, 0x7a, 0x3c, 0x53, 0x23, 0x91, 0x55, 0x56, 0xab, 0xab, 0xd2, 0xa4, 0xa8, 0xfb,
    0x57, 0xb8, 0x1b, 0x5d, 0x85, 0xd8, 0x67, 0xe7, 0x11, 0x49, 0xbd, 0x9d, 0xaa, 0x1b, 0xdc, 0x4a,
    0xdf, 0xe3, 0xc8, 0x46, 0xf8, 0x44, 0x1d, 0x66, 0x73, 0x3a, 0x88, 0x60, 0xf7, 0x0d, 0x6d, 0x28,
    0x7f, 0x95, 0xc5, 0xb0, 0x87, 0xf4, 0x6a, 0x71, 0xbc, 0x98, 0xf4, 0x09, 0xd8, 0xce, 0x82, 0x03};
// The test-only key's public half.
const UINT8 kTestPub[32] = {0xd9, 0xdc, 0x20, 0x7c, 0x03, 0x54, 0x54, 0x97, 0x74, 0x1e, 0x70,
                            0x92, 0x55, 0x09, 0xe4, 0x1c, 0x2f, 0x8f, 0x14, 0x61, 0x9d, 0xf5,
                            0x03, 0x7c, 0x42, 0x66, 0xf8, 0x93, 0xfd, 0x55, 0xde, 0x1f};

// The raw public key of a PEM private key file.
Bytes PublicOf(const std::string& pem) {
  Bytes out(32);
  FILE* f = std::fopen(pem.c_str(), "r");
  if (f == nullptr) return {};
  EVP_PKEY* k = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
  std::fclose(f);
  size_t n = out.size();
  if (k == nullptr || EVP_PKEY_get_raw_public_key(k, out.data(), &n) != 1) out.clear();
  EVP_PKEY_free(k);
  return out;
}

void RunPlain(std::function<void()> body) {
  capture::Install();
  RunInKernel([&] {
    StartTestMainTask();
    body();
  });
}

DllSignatureFile Decode(const Bytes& b) {
  DllSignatureFile s;
  std::memset(&s, 0, sizeof s);
  EXPECT_TRUE(_DllDecodeSignatureFile(b.data(), static_cast<UINT32>(b.size()), &s));
  return s;
}

}  // namespace

TEST(DllSignature, ModsignMakesTheSignatureFileByteForByte) {
  EXPECT_EQ(Sign(kFixtureModule, M, TestOnlyKey()), kFixtureSig);
  EXPECT_EQ(PublicOf(TestOnlyKey()), Bytes(kTestPub, kTestPub + 32));
}

TEST(DllSignature, SignatureFileDecodesFieldByField) {
  RunPlain([] {
    DllSignatureFile s = Decode(kFixtureSig);
    EXPECT_EQ(s.version, 1);
    EXPECT_EQ(s.algorithm, 1);
    UINT8 id[8];
    _DllKeyId(kTestPub, id);
    EXPECT_EQ(0, std::memcmp(s.keyId, id, 8));
    EXPECT_EQ(0, std::memcmp(s.keyId, kFixtureSig.data() + 8, 8));
    EXPECT_EQ(0, std::memcmp(s.signature, kFixtureSig.data() + 16, 64));
    // The signed digest: tag, DID, size, SHA-256.
    UINT8 digest[DLL_SIG_DIGEST_SIZE];
    _DllSignedDigest(M, kFixtureModule.data(), 12, digest);
    const UINT8 head[16] = {'D',  'L',  'L',  'S',  'I', 'G', 'N', '1',
                            0x00, 0x21, 0x22, 0x00, 12,  0,   0,   0};
    EXPECT_EQ(0, std::memcmp(digest, head, 16));
    // Wrong sizes and magic do not decode.
    DllSignatureFile t;
    EXPECT_FALSE(_DllDecodeSignatureFile(kFixtureSig.data(), 79, &t));
    Bytes longer = kFixtureSig;
    longer.push_back(0);
    EXPECT_FALSE(_DllDecodeSignatureFile(longer.data(), 81, &t));
    Bytes magic = kFixtureSig;
    magic[3] = 'X';
    EXPECT_FALSE(_DllDecodeSignatureFile(magic.data(), 80, &t));
  });
}

TEST(DllSignature, VerifiesOnlyForTheKeyDidSizeAndContentItCovers) {
  RunPlain([] {
    const DllSignatureFile s = Decode(kFixtureSig);
    const UINT8* m = kFixtureModule.data();
    EXPECT_TRUE(_DllVerifySignature(kTestPub, &s, M, m, 12));
    EXPECT_FALSE(_DllVerifySignature(kTestPub, &s, M + 1, m, 12));  // another DID
    EXPECT_FALSE(_DllVerifySignature(kTestPub, &s, M, m, 11));      // cut short
    Bytes changed = kFixtureModule;
    changed[0] ^= 1;
    EXPECT_FALSE(_DllVerifySignature(kTestPub, &s, M, changed.data(), 12));
    UINT8 otherKey[32];
    std::memcpy(otherKey, kTestPub, 32);
    otherKey[31] ^= 0x40;
    EXPECT_FALSE(_DllVerifySignature(otherKey, &s, M, m, 12));  // key id differs
    DllSignatureFile t = s;
    t.signature[10] ^= 1;
    EXPECT_FALSE(_DllVerifySignature(kTestPub, &t, M, m, 12));
    t = s;
    t.version = 2;
    EXPECT_FALSE(_DllVerifySignature(kTestPub, &t, M, m, 12));
    t = s;
    t.algorithm = 2;
    EXPECT_FALSE(_DllVerifySignature(kTestPub, &t, M, m, 12));
    // The image does not trust the test-only key.
    EXPECT_NE(0, std::memcmp(gDllTrustedModuleKey, kTestPub, 32));
  });
}

TEST(DllSignature, ImageTrustsTheBuildsSigningKey) {
  EXPECT_EQ(PublicOf(BuildKey()), Bytes(gDllTrustedModuleKey, gDllTrustedModuleKey + 32));
}

// A file module loads only with a signature made by the key built into the
// image for exactly this DID and these bytes.
TEST(DllSignature, LoaderRefusesModulesWhoseSignatureDoesNotMatch) {
  capture::ExpectReports(capture::kFatalPrint, "__DllVerifyModuleSignature");
  capture::ExpectReports(capture::kFatalPrint, "__DllCopyFile2Mem");
  RunDll([] {
    ModuleLayout l;
    const Bytes module = BuildModule({}, &l);
    const Bytes good = Sign(module, M, BuildKey());
    Bytes flipped = module;
    flipped[l.roOffset] ^= 0xFF;  // one byte of code changed after signing
    Bytes shortSig(good.begin(), good.end() - 1);
    struct Case {
      const char* name;
      Bytes module, sig;
      bool ok;
    } cases[] = {
        {"missing signature", module, {}, false},
        {"signed with a key the image does not trust", module, Sign(module, M, TestOnlyKey()),
         false},
        {"signed for another DID", module, Sign(module, M + 1, BuildKey()), false},
        {"module changed after signing", flipped, good, false},
        {"signature file cut short", module, shortSig, false},
        {"signature of another module", BuildModule({.roSize = 0x44}), good, false},
        {"signed with the image's key", module, good, true},
    };
    UseHostEntry(M, 0, kWindow + l.roOffset, 4, kWindow, 0);
    for (const Case& c : cases) {
      TASK_ASSERT(ASSERT_TRUE(WriteDif(kApp, M, "")));
      TASK_ASSERT(ASSERT_TRUE(WriteBytes(ModulePath(kApp, M, "DLL"), c.module)));
      FmRemoveFile(ModulePath(kApp, M, "SIG").c_str());
      if (!c.sig.empty()) TASK_ASSERT(ASSERT_TRUE(WriteBytes(ModulePath(kApp, M, "SIG"), c.sig)));
      const int blocks = LiveBlocks();
      SysSetLastError(0);
      EXPECT_EQ(__DllLoad(M, DID_ORVEL_BUILT_IN), c.ok ? TRUE : FALSE) << c.name;
      if (!c.ok) {
        EXPECT_EQ(SysGetLastError(), DLLERR_SIGNATURE) << c.name;
        EXPECT_EQ(Entry().calls, 0) << c.name;
        EXPECT_EQ(MappedWindowChunks(), 0) << c.name;
        EXPECT_EQ(LiveBlocks(), blocks) << c.name;
        EXPECT_FALSE(__DllExistsLdtEntry(M)) << c.name;
      } else {
        EXPECT_EQ(Entry().calls, 1);
        EXPECT_EQ(MappedWindowChunks(), 1);
        EXPECT_TRUE(__DllFree(M, DID_ORVEL_BUILT_IN));
        EXPECT_EQ(DrainEvents(), 1);
      }
    }
    _DllUnregisterHostEntry(M);
  });
}

// An image already in the module window runs only when its bytes are what
// the image's key signed for this DID: no module file, no signature, or
// window bytes that differ from the signed file are refused before any of
// its code runs.
TEST(DllSignature, ImageInTheWindowRunsOnlyWhenItsSignatureVerifies) {
  capture::ExpectReports(capture::kFatalPrint, "__DllVerifyModuleSignature");
  capture::ExpectReports(capture::kFatalPrint, "__DllMemMapNCallInitEx");
  RunDll([] {
    ModuleLayout l;
    const Bytes module = BuildModule({}, &l);
    const Bytes sig = Sign(module, M, BuildKey());
    const ULONG host = reinterpret_cast<ULONG>(OemMemMapToHost(kWindow));
    TASK_ASSERT(ASSERT_NE(MemVirtualReserveEx(host, MEM_VIRTUAL_CHUNK_SIZE), 0u));
    TASK_ASSERT(ASSERT_EQ(MemVirtualAllocEx(host, MEM_VIRTUAL_CHUNK_SIZE), host));
    UINT8* window = reinterpret_cast<UINT8*>(host);
    const UINT32 size = static_cast<UINT32>(module.size());
    UseHostEntry(M, 0, kWindow + l.roOffset, 4, kWindow, 0);
    struct Case {
      const char* name;
      bool file, signature, changed, ok;
    } cases[] = {
        {"no module file to verify against", false, false, false, false},
        {"module file without a signature", true, false, false, false},
        {"window bytes differ from the signed file", true, true, true, false},
        {"the signed file's bytes", true, true, false, true},
    };
    for (const Case& c : cases) {
      FmRemoveFile(ModulePath(kApp, M, "DLL").c_str());
      FmRemoveFile(ModulePath(kApp, M, "SIG").c_str());
      if (c.file) TASK_ASSERT(ASSERT_TRUE(WriteBytes(ModulePath(kApp, M, "DLL"), module)));
      if (c.signature) TASK_ASSERT(ASSERT_TRUE(WriteBytes(ModulePath(kApp, M, "SIG"), sig)));
      std::memcpy(window, module.data(), module.size());
      if (c.changed) window[l.roOffset] ^= 0xFF;
      Entry() = EntryRecord{};
      DllLoadedInfo info;
      SysSetLastError(0);
      EXPECT_EQ(__DllMemMapNCallInitEx(host, size, M, &info), c.ok ? TRUE : FALSE) << c.name;
      EXPECT_EQ(Entry().calls, c.ok ? 1 : 0) << c.name;
      EXPECT_EQ(info.valid, c.ok ? TRUE : FALSE) << c.name;
      if (!c.ok) {
        EXPECT_EQ(SysGetLastError(), DLLERR_SIGNATURE) << c.name;
      }
    }
    EXPECT_TRUE(MemVirtualFree(host));
    _DllUnregisterHostEntry(M);
  });
}

// modsign's own check agrees: the build key verifies, another key or DID
// does not; and it never overwrites a key file.
TEST(DllSignature, ModsignAndTheLoaderAgreeOnTheBuildKey) {
  hosttools::TempDir tmp("dllsig");
  const Bytes module = BuildModule();
  const Bytes sig = Sign(module, M, BuildKey());
  ASSERT_EQ(sig.size(), DLL_SIG_FILE_SIZE);
  {
    FILE* f = std::fopen(tmp.Path("DLL00222100.DLL").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(module.data(), 1, module.size(), f);
    std::fclose(f);
    f = std::fopen(tmp.Path("DLL00222100.SIG").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(sig.data(), 1, sig.size(), f);
    std::fclose(f);
  }
  const std::string tool = DLL_TEST_MODSIGN;
  hosttools::CmdResult r = hosttools::RunCmd(tool + " verify --key '" + BuildKey() +
                                             "' --did 222100 " + tmp.Path("DLL00222100.DLL"));
  EXPECT_EQ(r.status, 0) << r.out;
  r = hosttools::RunCmd(tool + " verify --key '" + TestOnlyKey() + "' --did 222100 " +
                        tmp.Path("DLL00222100.DLL"));
  EXPECT_EQ(r.status, 1) << r.out;
  r = hosttools::RunCmd(tool + " verify --key '" + BuildKey() + "' --did 222101 " +
                        tmp.Path("DLL00222100.DLL"));
  EXPECT_EQ(r.status, 1) << r.out;
  // The key file is never overwritten.
  r = hosttools::RunCmd(tool + " keygen '" + BuildKey() + "'");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(PublicOf(BuildKey()), Bytes(gDllTrustedModuleKey, gDllTrustedModuleKey + 32));
}
