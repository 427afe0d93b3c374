// modsign: signatures of the handset's file modules.
//
//   modsign keygen KEY.pem
//       a new Ed25519 signing key (PEM, readable by its owner only); an
//       existing file is never overwritten
//   modsign sign --key KEY.pem --did DID MODULE [SIG]
//       the signature file of MODULE for module id DID (hexadecimal, with or
//       without 0x); SIG defaults to MODULE's name with the extension ".SIG"
//   modsign verify (--key KEY.pem | --pub PUB.pem) --did DID MODULE [SIG]
//       exit 0 when SIG is a valid signature of MODULE for DID under the key
//   modsign pubout --key KEY.pem PUB.pem
//       the public half of a signing key (PEM)
//   modsign source (--key KEY.pem | --pub PUB.pem) OUT.cpp
//       the C++ source of the public key the handset image trusts
//       (gDllTrustedModuleKey); OUT.cpp is rewritten only when it changes
//
// Signature file, 80 bytes, little-endian: "MSIG", format version 1 (2
// bytes), algorithm 1 = Ed25519 (2 bytes), key id = the first 8 bytes of
// the SHA-256 of the 32-byte public key, then the 64-byte Ed25519 signature
// of the signed digest. Signed digest, 48 bytes: "DLLSIGN1", the DID (4
// bytes), the module file's size (4 bytes), the SHA-256 of the module file.
//
// Exit codes: 0 done (or verified), 1 failed (or does not verify), 2 usage.
//
// Relies on: libcrypto (Ed25519, SHA-256, PEM).
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kKeySize = 32;
constexpr size_t kSigFileSize = 80;
constexpr size_t kSignatureSize = 64;

int Usage() {
  std::fprintf(stderr,
               "usage: modsign keygen KEY.pem\n"
               "       modsign sign --key KEY.pem --did DID MODULE [SIG]\n"
               "       modsign verify (--key KEY.pem | --pub PUB.pem) --did DID MODULE [SIG]\n"
               "       modsign pubout --key KEY.pem PUB.pem\n"
               "       modsign source (--key KEY.pem | --pub PUB.pem) OUT.cpp\n");
  return 2;
}

int Fail(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "modsign: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  return 1;
}

bool ReadFile(const std::string& path, Bytes* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), std::streamsize(size));
  return bool(f);
}

void Put16(Bytes* b, uint16_t v) {
  b->push_back(uint8_t(v));
  b->push_back(uint8_t(v >> 8));
}
void Put32(Bytes* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(uint8_t(v >> (8 * i)));
}

Bytes Sha256(const uint8_t* p, size_t n) {
  Bytes h(SHA256_DIGEST_LENGTH);
  SHA256(p, n, h.data());
  return h;
}

// "DLLSIGN1", DID, size, SHA-256 of the module.
Bytes SignedDigest(uint32_t did, const Bytes& module) {
  Bytes d = {'D', 'L', 'L', 'S', 'I', 'G', 'N', '1'};
  Put32(&d, did);
  Put32(&d, uint32_t(module.size()));
  Bytes h = Sha256(module.data(), module.size());
  d.insert(d.end(), h.begin(), h.end());
  return d;
}

bool ParseDid(const char* s, uint32_t* did) {
  if (std::strncmp(s, "0x", 2) == 0 || std::strncmp(s, "0X", 2) == 0) s += 2;
  if (*s == 0 || std::strlen(s) > 8) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long v = std::strtoul(s, &end, 16);
  if (errno != 0 || *end != 0) return false;
  *did = uint32_t(v);
  return true;
}

// The default signature path: the module's name with ".SIG" as extension.
std::string SigPathOf(const std::string& module) {
  size_t slash = module.find_last_of('/');
  size_t dot = module.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return module + ".SIG";
  return module.substr(0, dot) + ".SIG";
}

EVP_PKEY* LoadPrivate(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return nullptr;
  EVP_PKEY* k = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
  std::fclose(f);
  if (k != nullptr && EVP_PKEY_id(k) != EVP_PKEY_ED25519) {
    EVP_PKEY_free(k);
    return nullptr;
  }
  return k;
}

EVP_PKEY* LoadPublic(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return nullptr;
  EVP_PKEY* k = PEM_read_PUBKEY(f, nullptr, nullptr, nullptr);
  std::fclose(f);
  if (k != nullptr && EVP_PKEY_id(k) != EVP_PKEY_ED25519) {
    EVP_PKEY_free(k);
    return nullptr;
  }
  return k;
}

bool RawPublic(EVP_PKEY* k, Bytes* out) {
  size_t n = kKeySize;
  out->assign(kKeySize, 0);
  return EVP_PKEY_get_raw_public_key(k, out->data(), &n) == 1 && n == kKeySize;
}

// Options shared by the commands: --key, --pub, --did, then positionals.
struct Args {
  std::string key, pub;
  bool hasDid = false;
  uint32_t did = 0;
  std::vector<std::string> rest;
};

bool ParseArgs(int argc, char** argv, int from, Args* a) {
  for (int i = from; i < argc; ++i) {
    std::string o = argv[i];
    if (o == "--key" || o == "--pub" || o == "--did") {
      if (i + 1 >= argc) return false;
      const char* v = argv[++i];
      if (o == "--key") a->key = v;
      if (o == "--pub") a->pub = v;
      if (o == "--did") {
        if (!ParseDid(v, &a->did)) return false;
        a->hasDid = true;
      }
    } else if (o.rfind("--", 0) == 0) {
      return false;
    } else {
      a->rest.push_back(o);
    }
  }
  return true;
}

int KeyGen(const Args& a) {
  if (a.rest.size() != 1 || !a.key.empty() || !a.pub.empty() || a.hasDid) return Usage();
  const std::string& path = a.rest[0];
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return Fail("the key file exists already", path);
  EVP_PKEY* k = nullptr;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
  bool ok = ctx != nullptr && EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &k) == 1;
  EVP_PKEY_CTX_free(ctx);
  if (!ok) return Fail("key generation failed");
  mode_t old = umask(077);
  FILE* f = std::fopen(path.c_str(), "w");
  umask(old);
  ok = f != nullptr && PEM_write_PrivateKey(f, k, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  if (f != nullptr) ok = std::fclose(f) == 0 && ok;
  EVP_PKEY_free(k);
  return ok ? 0 : Fail("cannot write the key", path);
}

int Sign(const Args& a) {
  if (a.key.empty() || !a.pub.empty() || !a.hasDid || a.rest.empty() || a.rest.size() > 2)
    return Usage();
  Bytes module;
  if (!ReadFile(a.rest[0], &module)) return Fail("cannot read the module", a.rest[0]);
  EVP_PKEY* k = LoadPrivate(a.key);
  if (k == nullptr) return Fail("not an Ed25519 private key", a.key);
  Bytes pub;
  Bytes digest = SignedDigest(a.did, module);
  Bytes sig(kSignatureSize);
  size_t sigLen = sig.size();
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  bool ok = RawPublic(k, &pub) && ctx != nullptr &&
            EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, k) == 1 &&
            EVP_DigestSign(ctx, sig.data(), &sigLen, digest.data(), digest.size()) == 1 &&
            sigLen == kSignatureSize;
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(k);
  if (!ok) return Fail("signing failed");

  Bytes file = {'M', 'S', 'I', 'G'};
  Put16(&file, 1);  // format version
  Put16(&file, 1);  // Ed25519
  Bytes id = Sha256(pub.data(), pub.size());
  file.insert(file.end(), id.begin(), id.begin() + 8);
  file.insert(file.end(), sig.begin(), sig.end());
  if (file.size() != kSigFileSize) return Fail("internal: wrong signature file size");
  std::string out = a.rest.size() == 2 ? a.rest[1] : SigPathOf(a.rest[0]);
  return WriteFile(out, file.data(), file.size()) ? 0 : Fail("cannot write", out);
}

int Verify(const Args& a) {
  if (a.key.empty() == a.pub.empty() || !a.hasDid || a.rest.empty() || a.rest.size() > 2)
    return Usage();
  Bytes module, file;
  if (!ReadFile(a.rest[0], &module)) return Fail("cannot read the module", a.rest[0]);
  std::string sigPath = a.rest.size() == 2 ? a.rest[1] : SigPathOf(a.rest[0]);
  if (!ReadFile(sigPath, &file)) return Fail("cannot read the signature", sigPath);
  EVP_PKEY* k = a.key.empty() ? LoadPublic(a.pub) : LoadPrivate(a.key);
  if (k == nullptr) return Fail("not an Ed25519 key", a.key.empty() ? a.pub : a.key);
  Bytes pub;
  bool ok = RawPublic(k, &pub);
  EVP_PKEY_free(k);
  if (!ok) return Fail("cannot read the public key");
  if (file.size() != kSigFileSize || std::memcmp(file.data(), "MSIG", 4) != 0 || file[4] != 1 ||
      file[5] != 0 || file[6] != 1 || file[7] != 0)
    return Fail("not a version 1 Ed25519 signature file", sigPath);
  Bytes id = Sha256(pub.data(), pub.size());
  if (std::memcmp(file.data() + 8, id.data(), 8) != 0) return Fail("made with another key");
  EVP_PKEY* pk = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, pub.data(), pub.size());
  Bytes digest = SignedDigest(a.did, module);
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ok = pk != nullptr && ctx != nullptr &&
       EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pk) == 1 &&
       EVP_DigestVerify(ctx, file.data() + 16, kSignatureSize, digest.data(), digest.size()) == 1;
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(pk);
  if (!ok) return Fail("the signature does not verify");
  std::printf("modsign: %s verifies for DID 0x%08X\n", a.rest[0].c_str(), unsigned(a.did));
  return 0;
}

int PubOut(const Args& a) {
  if (a.key.empty() || !a.pub.empty() || a.hasDid || a.rest.size() != 1) return Usage();
  EVP_PKEY* k = LoadPrivate(a.key);
  if (k == nullptr) return Fail("not an Ed25519 private key", a.key);
  FILE* f = std::fopen(a.rest[0].c_str(), "w");
  bool ok = f != nullptr && PEM_write_PUBKEY(f, k) == 1;
  if (f != nullptr) ok = std::fclose(f) == 0 && ok;
  EVP_PKEY_free(k);
  return ok ? 0 : Fail("cannot write", a.rest[0]);
}

int Source(const Args& a) {
  if (a.key.empty() == a.pub.empty() || a.hasDid || a.rest.size() != 1) return Usage();
  EVP_PKEY* k = a.key.empty() ? LoadPublic(a.pub) : LoadPrivate(a.key);
  if (k == nullptr) return Fail("not an Ed25519 key", a.key.empty() ? a.pub : a.key);
  Bytes pub;
  bool ok = RawPublic(k, &pub);
  EVP_PKEY_free(k);
  if (!ok) return Fail("cannot read the public key");
  std::string text =
      "// The public key of module signatures that this image trusts. Generated\n"
      "// by modsign from the build's module signing key; do not edit.\n"
      "#include \"DllSignature.h\"\n\n"
      "const UINT8 gDllTrustedModuleKey[DLL_SIG_KEY_SIZE] = {";
  for (size_t i = 0; i < pub.size(); ++i) {
    char item[16];
    std::snprintf(item, sizeof item, "%s0x%02X", i % 8 == 0 ? "\n    " : " ", pub[i]);
    text += item;
    if (i + 1 < pub.size()) text += ",";
  }
  text += "\n};\n";
  Bytes old;
  if (ReadFile(a.rest[0], &old) && std::string(old.begin(), old.end()) == text) return 0;
  return WriteFile(a.rest[0], text.data(), text.size()) ? 0 : Fail("cannot write", a.rest[0]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  Args a;
  if (!ParseArgs(argc, argv, 2, &a)) return Usage();
  std::string cmd = argv[1];
  if (cmd == "keygen") return KeyGen(a);
  if (cmd == "sign") return Sign(a);
  if (cmd == "verify") return Verify(a);
  if (cmd == "pubout") return PubOut(a);
  if (cmd == "source") return Source(a);
  return Usage();
}
