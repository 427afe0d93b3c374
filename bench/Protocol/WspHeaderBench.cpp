// The session layer's header codec as a browser and a gateway use it: a
// request's header text encoded into its binary block, a reply's binary
// block decoded into text (content type in the content-type position), and
// one line of every field the encoder writes with its well-known code,
// encoded and decoded back one at a time, so that every row of the field
// rules is taken.
//
// The whole run happens inside one kernel run on a platform task, the
// memory manager created, as the WAP stack's task would call the codec.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MemMgr.h"
#include "OsAL.h"
#include "SysBase.h"
#include "WspHeader.h"
#include "kernel/Kernel.h"

namespace {

// The text is an array and not a pointer because BM_WspEncodeRequest takes its length with sizeof.
// Each header line ends in CRLF, the last one too.
const char kRequest[] =
    "Accept: application/vnd.wap.wmlc, application/vnd.wap.wmlscriptc, image/vnd.wap.wbmp, "
    "image/gif, text/plain\r\n"
    "Accept-Charset: utf-8\r\n"
    "Accept-Language: en, ko; q=0.5\r\n"
    "Accept-Encoding: Gzip, Deflate\r\n"
    "Cache-Control: no-cache\r\n"
    "Host: wap.example.com\r\n"
    "Referer: http://wap.example.com/index.wml\r\n"
    "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
    "User-Agent: Handset/1.0 Browser/2.1\r\n"
    "X-Wap-Profile: \"http://wap.example.com/handset.rdf\"\r\n";

// Content-Type stands first here. BM_WspDecodeReply passes TRUE as the last argument when it
// encodes and when it decodes this text, where the other calls pass FALSE; the two flags have to
// agree.
const char kReply[] =
    "Content-Type: application/vnd.wap.wmlc; charset=utf-8\r\n"
    "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
    "Last-Modified: Sat, 29 Feb 2020 12:30:45 GMT\r\n"
    "Cache-Control: max-age=3600, no-transform\r\n"
    "Content-Length: 5120\r\n"
    "Etag: \"v42\"\r\n"
    "Server: origin/1.0\r\n"
    "Vary: Accept, User-Agent\r\n"
    "Accept-Ranges: Bytes\r\n"
    "X-Powered-By: gateway\r\n";

// One line of each field the encoder writes with its code.
const char* const kEveryField[] = {
    "Accept: text/plain",
    "Accept-Charset: utf-8",
    "Accept-Encoding: Gzip",
    "Accept-Language: English",
    "Accept-Ranges: Bytes",
    "Age: 3600",
    "Allow: POST",
    "Authorization: basic joe:secret",
    "Cache-Control: Max-age=3600",
    "Connection: Close",
    "Content-Base: http://wap.example.com/",
    "Content-Encoding: Deflate",
    "Content-Language: Korean",
    "Content-Length: 51200",
    "Content-Location: http://wap.example.com/a.wml",
    "Content-MD5: 0123456789abcdef",
    "Content-Range: bytes 0-99/1000",
    "Content-Type: application/vnd.wap.wmlc",
    "Date: Sun, 6 Nov 1994 8:49:37 GMT",
    "Etag: v1",
    "Expires: Tue, 31 Dec 2030 23:59:59 GMT",
    "From: joe@example.com",
    "Host: wap.example.com",
    "If-Modified-Since: Mon, 1 Jan 2007 0:0:0 GMT",
    "If-Match: v1",
    "If-None-Match: v2",
    "If-Range: v3",
    "If-Unmodified-Since: Thu, 1 Jan 1970 0:0:1 GMT",
    "Location: http://wap.example.com/b.wml",
    "Last-Modified: Sat, 29 Feb 2020 12:30:45 GMT",
    "Max-Forwards: 10",
    "Pragma: No-cache",
    "Proxy-Authenticate: basic realm=\"home\"",
    "Proxy-Authorization: basic ann:pw",
    "Public: GET, HEAD",
    "Range: bytes=0-99",
    "Referer: http://wap.example.com/",
    "Retry-After: 120",
    "Server: origin/1.0",
    "Transfer-Encoding: chunked",
    "Upgrade: HTTP/2.0",
    "User-Agent: handset",
    "Vary: Accept",
    "Via: 1.1 gw",
    "Warning: 110 proxy stale",
    "Www-Authenticate: basic realm=\"wap\"",
    "Content-Disposition: attachment",
    "X-Wap-Application-Id: 2",
    "X-Wap-Content-URI: http://wap.example.com/c",
    "X-Wap-Initiator-URI: http://wap.example.com/i",
    "Accept-Application: 5",
    "Bearer-Indication: 3",
    "Push-Flag: 1",
    "Profile: http://wap.example.com/p.rdf",
    "Profile-Diff: <rdf/>",
};

// Each iteration times one encoding together with the MemFree of its block, so the heap does not
// fill up however many iterations the library picks.
void BM_WspEncodeRequest(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    UINT32 len = 0;
    UINT8* block = WspLEncodeHeader(kRequest, &len, FALSE);
    // SkipWithError does not leave the loop by itself, so the return is needed. It also passes
    // over the figures below, and there is no block to free.
    if (block == nullptr) {
      state.SkipWithError("the request did not encode");
      return;
    }
    benchmark::DoNotOptimize(block);
    bytes += len;
    MemFree(block);
  }
  // The rate counts header text going in, not binary bytes coming out. sizeof includes the
  // terminating NUL, hence the 1 taken off.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (sizeof kRequest - 1)));
  // The mean block size in bytes: 1000 iterations giving 150-byte blocks would add up to 150000
  // and show 150.
  state.counters["block"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WspEncodeRequest)->UseRealTime();

// The reply is encoded once, ahead of the loop, so only the decoding and the freeing of its text
// are timed.
void BM_WspDecodeReply(benchmark::State& state) {
  UINT32 len = 0;
  UINT8* block = WspLEncodeHeader(kReply, &len, TRUE);
  if (block == nullptr) {
    state.SkipWithError("the reply did not encode");
    return;
  }
  for (auto _ : state) {
    // The same block and length go in on every iteration, so this relies on the decoder leaving
    // the block unchanged.
    char* text = WspLDecodeHeader(block, len, 1, 2, 0, TRUE);
    if (text == nullptr) {
      state.SkipWithError("the reply did not decode");
      // A break and not a return, so that the block is still freed after the loop.
      break;
    }
    benchmark::DoNotOptimize(text);
    MemFree(text);
  }
  // Here the rate counts the binary bytes read, so it does not compare directly with the encoder's
  // rate, which counts text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * len));
  MemFree(block);
}
BENCHMARK(BM_WspDecodeReply)->UseRealTime();

// One iteration takes the whole table, so the time shown is for all the lines together; the items
// rate gives the figure per line.
void BM_WspEveryFieldBothWays(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* line : kEveryField) {
      UINT32 len = 0;
      UINT8* block = WspLEncodeHeader(line, &len, FALSE);
      // A failed encoding leaves text null as well, so the one check below covers both directions.
      char* text = block != nullptr ? WspLDecodeHeader(block, len, 1, 2, 100, FALSE) : nullptr;
      if (text == nullptr) {
        // The header line itself is the error message, which tells which field failed.
        state.SkipWithError(line);
        // The block exists here only if the decoding was what failed. The return then leaves both
        // loops, where a break would leave just the inner one.
        if (block != nullptr) MemFree(block);
        return;
      }
      benchmark::DoNotOptimize(text);
      MemFree(text);
      MemFree(block);
    }
  }
  // Items are header lines: the iterations times the number of entries in the table, so a line
  // added to it is counted without a change here.
  state.SetItemsProcessed(
      static_cast<int64_t>(state.iterations() * (sizeof kEveryField / sizeof kEveryField[0])));
}
BENCHMARK(BM_WspEveryFieldBothWays)->UseRealTime();

// Runs as the kernel's first code. The memory manager has to be up before the benchmarks, which
// free every block and text through MemFree.
void Init(unsigned long, void*) {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  OsDispatch(DLL_CREATE, 0, 0, nullptr);
  __OsSetOsInitilized();
  if (!MemDispatch(DLL_CREATE, 0, 0, nullptr)) {
    std::fprintf(stderr, "the memory manager did not start\n");
    KnStop(KN_STOP_POWER_OFF, "no heap");
  }
  // Set once before the runs, so that all the benchmarks work under the same setting.
  WspSSetOutputDateType(2);
  benchmark::RunSpecifiedBenchmarks();
  KnStop(KN_STOP_POWER_OFF, "benchmarks done");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize takes the flags it knows out of argv; whatever is left ends the program with 1
  // before the kernel starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  KnConfig cfg;
  // The benchmarks run inside this call, from Init, so the flags must have been parsed by now and
  // Shutdown has to wait until it returns.
  KnRun(cfg, Init, 0, nullptr, 0);
  benchmark::Shutdown();
  return 0;
}
