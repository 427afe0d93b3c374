// The session description of the DESCRIBE answer and the text decoders the
// RTSP handler shares (VClient.h).
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rtspclient/VClient.h"

namespace {

// An absolute control URL: absolute as it stands, else joined to the base.
void Absolute(const char* base, const char* ctl, char* out, size_t size) {
  if (std::strncmp(ctl, "rtsp://", 7) == 0 || std::strncmp(ctl, "RTSP://", 7) == 0) {
    std::snprintf(out, size, "%s", ctl);
  } else if (std::strcmp(ctl, "*") == 0 || ctl[0] == 0) {
    std::snprintf(out, size, "%s", base);
  } else {
    size_t n = std::strlen(base);
    const char* sep = n > 0 && base[n - 1] == '/' ? "" : "/";
    std::snprintf(out, size, "%s%s%s", base, sep, ctl);
  }
}

// npt=start-end in seconds (fractions allowed) to end - start in ms.
uint32_t RangeMs(const char* v) {
  const char* npt = std::strstr(v, "npt=");
  if (npt == nullptr) return 0;
  char* after = nullptr;
  double start = std::strtod(npt + 4, &after);
  if (after == nullptr || *after != '-') return 0;
  double end = std::strtod(after + 1, &after);
  if (!(end > start)) return 0;  // open or empty (or not a number): a live stream
  double ms = (end - start) * 1000.0 + 0.5;
  // A length past what the duration holds (or infinite) is no duration.
  if (!(ms < 4294967296.0)) return 0;
  return (uint32_t)ms;
}

}  // namespace

int vclient_sdp_parse(const char* sdp, const char* base, vclient_stream_t* streams,
                      uint32_t* duration_ms) {
  int n = 0;
  vclient_stream_t* cur = nullptr;
  bool skipping = false;  // a media section beyond the limit
  char session_ctl[256] = "";
  *duration_ms = 0;
  for (const char* line = sdp; line != nullptr && *line != 0;) {
    const char* eol = std::strpbrk(line, "\r\n");
    size_t len = eol != nullptr ? (size_t)(eol - line) : std::strlen(line);
    char l[768];
    if (len >= sizeof l) len = sizeof l - 1;
    std::memcpy(l, line, len);
    l[len] = 0;
    if (std::strncmp(l, "m=", 2) == 0) {
      skipping = n >= VCLIENT_MAX_STREAMS;
      cur = nullptr;
      if (!skipping) {
        cur = &streams[n++];
        std::memset(cur, 0, sizeof *cur);
        cur->channels = 1;
        int pt = -1;
        char media[16] = "";
        if (std::sscanf(l + 2, "%15s %*s %*s %d", media, &pt) < 2) pt = -1;
        std::snprintf(cur->media, sizeof cur->media, "%s", media);
        cur->payload_type = pt;
        Absolute(base, "", cur->control, sizeof cur->control);
      }
    } else if (std::strncmp(l, "a=range:", 8) == 0) {
      uint32_t d = RangeMs(l + 8);
      if (d > *duration_ms) *duration_ms = d;
    } else if (std::strncmp(l, "a=control:", 10) == 0) {
      if (cur != nullptr)
        Absolute(session_ctl[0] != 0 ? session_ctl : base, l + 10, cur->control,
                 sizeof cur->control);
      else if (!skipping)
        Absolute(base, l + 10, session_ctl, sizeof session_ctl);
    } else if (cur != nullptr && std::strncmp(l, "a=rtpmap:", 9) == 0) {
      int pt = -1;
      char enc[64] = "";
      unsigned clock = 0, ch = 0;
      int got = std::sscanf(l + 9, "%d %63[^/]/%u/%u", &pt, enc, &clock, &ch);
      if (got >= 3 && pt == cur->payload_type) {
        std::snprintf(cur->encoding, sizeof cur->encoding, "%s", enc);
        cur->clock_rate = clock;
        if (got == 4 && ch > 0) cur->channels = ch;
      }
    } else if (cur != nullptr && std::strncmp(l, "a=fmtp:", 7) == 0) {
      char* v = l + 7;
      if (std::strtol(v, &v, 10) == cur->payload_type) {
        while (*v == ' ') ++v;
        std::snprintf(cur->fmtp, sizeof cur->fmtp, "%s", v);
      }
    } else if (cur != nullptr && std::strncmp(l, "a=framesize:", 12) == 0) {
      unsigned w = 0, h = 0;
      if (std::sscanf(l + 12, "%*d %u-%u", &w, &h) == 2) {
        cur->width = w;
        cur->height = h;
      }
    } else if (cur != nullptr && std::strncmp(l, "b=AS:", 5) == 0) {
      cur->bitrate = (uint32_t)std::strtoul(l + 5, nullptr, 10) * 1000u;
    }
    line = eol != nullptr ? eol + 1 : nullptr;
  }
  return n > 0 ? n : -1;
}

bool vclient_fmtp_value(const char* fmtp, const char* key, char* out, int size) {
  size_t klen = std::strlen(key);
  for (const char* p = fmtp; p != nullptr && *p != 0;) {
    while (*p == ' ' || *p == ';') ++p;
    const char* end = std::strchr(p, ';');
    size_t len = end != nullptr ? (size_t)(end - p) : std::strlen(p);
    if (len > klen && p[klen] == '=' && strncasecmp(p, key, klen) == 0) {
      size_t vlen = len - klen - 1;
      if ((int)vlen >= size) vlen = (size_t)size - 1;
      std::memcpy(out, p + klen + 1, vlen);
      out[vlen] = 0;
      return true;
    }
    p = end;
  }
  return false;
}

int vclient_base64_decode(const char* text, int length, uint8_t* out, int cap) {
  uint32_t acc = 0;
  int bits = 0, n = 0;
  for (int i = 0; i < length && text[i] != 0 && text[i] != ','; ++i) {
    char ch = text[i];
    int v;
    if (ch >= 'A' && ch <= 'Z')
      v = ch - 'A';
    else if (ch >= 'a' && ch <= 'z')
      v = ch - 'a' + 26;
    else if (ch >= '0' && ch <= '9')
      v = ch - '0' + 52;
    else if (ch == '+')
      v = 62;
    else if (ch == '/')
      v = 63;
    else if (ch == '=')
      break;
    else
      return -1;
    acc = (acc << 6) | (uint32_t)v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      if (n >= cap) return -1;
      out[n++] = (uint8_t)(acc >> bits);
    }
  }
  return n;
}

int vclient_hex_decode(const char* text, uint8_t* out, int cap) {
  int n = 0;
  for (; text[0] != 0 && text[1] != 0; text += 2) {
    if (!std::isxdigit((unsigned char)text[0]) || !std::isxdigit((unsigned char)text[1])) return -1;
    if (n >= cap) return -1;
    char two[3] = {text[0], text[1], 0};
    out[n++] = (uint8_t)std::strtoul(two, nullptr, 16);
  }
  return text[0] == 0 ? n : -1;
}
