// Packet capture of the socket service (SocketCapture.h): the pcap file
// with its header, the synthetic frames of each send and receive, the
// 64 KiB write buffer and the restart of the file past 1 MiB.
#include "SocketCapture.h"

#include <cstdlib>
#include <cstring>

#include "MemMgr.h"
#include "SocketInternal.h"
#include "TimeMgr.h"

namespace {

constexpr UINT32 kSaveBufSize = 65537;
constexpr UINT32 kFlushAt = 65535;              // a buffer that would pass this is written out full
constexpr UINT32 kEagerWrite = 32767;           // more than this buffered is written out
constexpr UINT32 kSecondsTo1970 = 2208988800u;  // the clock counts from 1900
constexpr int kTcpHeaders = 54;                 // Ethernet 14, IPv4 20, TCP 20
constexpr int kUdpHeaders = 42;                 // Ethernet 14, IPv4 20, UDP 8
constexpr int kRecordHeader = 16;
constexpr UINT32 kSnapLen = 65535;  // the file header's snapshot length

const BYTE kPhoneMac[6] = {0x00, 0x80, 0x32, 0x00, 0x00, 0x01};
const BYTE kNetworkMac[6] = {0x00, 0x00, 0xF0, 0xFF, 0xFF, 0xFF};
const BYTE kPhoneIp[4] = {0xC0, 0xA8, 0x00, 0x01};  // 192.168.0.1

PcapDesc* gpDesc = NULL;
BYTE* savebuf = NULL;
UINT32 savebuf_len = 0;

void Lock() {
  if (__SocketMutex() != INVALID_HOBJ) OsAcquireMutex(__SocketMutex());
}
void Unlock() {
  if (__SocketMutex() != INVALID_HOBJ) OsReleaseMutex(__SocketMutex());
}

// ---- Byte writers ----------------------------------------------------------------------------
BYTE* Le32(BYTE* p, UINT32 v) {
  for (int i = 0; i < 4; ++i) *p++ = (BYTE)(v >> (8 * i));
  return p;
}
BYTE* Le16(BYTE* p, UINT16 v) {
  *p++ = (BYTE)v;
  *p++ = (BYTE)(v >> 8);
  return p;
}
BYTE* Be32(BYTE* p, UINT32 v) {
  for (int i = 3; i >= 0; --i) *p++ = (BYTE)(v >> (8 * i));
  return p;
}
BYTE* Be16(BYTE* p, UINT16 v) {
  *p++ = (BYTE)(v >> 8);
  *p++ = (BYTE)v;
  return p;
}
BYTE* Bytes(BYTE* p, const BYTE* src, size_t n) {
  std::memcpy(p, src, n);
  return p + n;
}

void IpBytes(IPV4Addr a, BYTE out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = (BYTE)(a >> (24 - 8 * i));
}

UINT16 RandomPort() { return (UINT16)(std::rand() % 32768 + 1024); }

// ---- The file --------------------------------------------------------------------------------
bool WriteOut(PcapDesc* d, const void* p, UINT32 n) {
  if (n == 0 || d->fd == INVALID_HOBJ) return true;
  if (FmWriteFile(d->fd, p, n)) return true;
  SysDebugPrintf(SOCK_DEBUG_ERR, "SocketCap: write of %u bytes failed(0x%X)\n", n,
                 SysGetLastError());
  return false;
}

bool OpenFile(PcapDesc* d) {
  if (!FmCreateDir(PCAP_FOLDER) && SysGetLastError() != FMERR_ENT_EXIST) {
    SysDebugPrintf(SOCK_DEBUG_ERR, "SocketCap: folder %s not made(0x%X)\n", PCAP_FOLDER,
                   SysGetLastError());
    return false;
  }
  FmRemoveFile(PCAP_FILE_NAME);  // a missing file is no failure
  d->fd = FmCreateFile(PCAP_FILE_NAME, FM_CREATE | FM_READ | FM_WRITE);
  if (d->fd == INVALID_HOBJ) {
    SysDebugPrintf(SOCK_DEBUG_ERR, "SocketCap: %s not created(0x%X)\n", PCAP_FILE_NAME,
                   SysGetLastError());
    return false;
  }
  BYTE h[24];
  BYTE* p = Le32(h, 0xA1B2C3D4);
  p = Le16(p, 2);
  p = Le16(p, 4);
  p = Le32(p, 0);  // time zone
  p = Le32(p, 0);  // accuracy
  p = Le32(p, kSnapLen);
  Le32(p, 1);  // Ethernet
  return WriteOut(d, h, sizeof h);
}

void CloseFile(PcapDesc* d) {
  if (d->fd == INVALID_HOBJ) return;
  FmCloseFile(d->fd);
  d->fd = INVALID_HOBJ;
}

// Appends to the write buffer (under the service mutex), writing out full
// buffers.
void Append(PcapDesc* d, const BYTE* p, UINT32 n) {
  while (savebuf_len + n > kFlushAt) {
    UINT32 part = kFlushAt + 1 - savebuf_len;
    std::memcpy(savebuf + savebuf_len, p, part);
    WriteOut(d, savebuf, kFlushAt + 1);
    savebuf_len = 0;
    p += part;
    n -= part;
  }
  std::memcpy(savebuf + savebuf_len, p, n);
  savebuf_len += n;
  if (savebuf_len > kEagerWrite) {
    WriteOut(d, savebuf, savebuf_len);
    savebuf_len = 0;
  }
}

// Past the size limit the file starts again with a fresh header; bytes
// still buffered go to the new file.
void RotateIfFull(PcapDesc* d) {
  if (d->saved_len <= PCAP_CONFIG_FILE_ROTATE_SIZE) return;
  CloseFile(d);
  d->ip_id = 0;
  d->saved_len = 0;
  OpenFile(d);
}

// One record: the headers built in buff2, then the payload.
void WriteOneRecord(PcapDesc* d, bool bSend, bool bTcp, const BYTE peerIp[4], UINT16 srcPort,
                    UINT16 dstPort, UINT32 seq, UINT32 ack, const void* pBuf, int len) {
  ++d->ip_id;
  int headers = bTcp ? kTcpHeaders : kUdpHeaders;
  UINT32 frame = (UINT32)(len + headers);
  TmMilliSec now;
  std::memset(&now, 0, sizeof now);
  TmGetMilliSeconds(&now);
  ULONG t = TmGetTime();
  BYTE* p = Le32(d->buff2, t >= kSecondsTo1970 ? (UINT32)(t - kSecondsTo1970) : 0);
  p = Le32(p, now.millisecond * 1000);
  p = Le32(p, frame);
  p = Le32(p, frame);
  p = Bytes(p, bSend ? kNetworkMac : kPhoneMac, 6);
  p = Bytes(p, bSend ? kPhoneMac : kNetworkMac, 6);
  p = Be16(p, 0x0800);
  *p++ = 0x45;
  *p++ = 0;
  p = Be16(p, (UINT16)(len + headers - 14));
  p = Be16(p, d->ip_id);
  p = Be16(p, 0);
  *p++ = 255;
  *p++ = bTcp ? 6 : 17;
  p = Be16(p, 0);
  p = Bytes(p, bSend ? kPhoneIp : peerIp, 4);
  p = Bytes(p, bSend ? peerIp : kPhoneIp, 4);
  p = Be16(p, srcPort);
  p = Be16(p, dstPort);
  if (bTcp) {
    p = Be32(p, seq);
    p = Be32(p, ack);
    const BYTE flags[4] = {0x50, 0x18, 0x83, 0x45};
    p = Bytes(p, flags, 4);
    p = Be16(p, 0);
    p = Be16(p, 0);
  } else {
    p = Be16(p, (UINT16)(len + 8));
    p = Be16(p, 0);
  }
  Lock();
  Append(d, d->buff2, (UINT32)(p - d->buff2));
  Append(d, static_cast<const BYTE*>(pBuf), (UINT32)len);
  d->saved_len += (UINT32)(kRecordHeader + frame);
  RotateIfFull(d);
  Unlock();
}

// A frame holds at most the file's snapshot length (65,535 bytes), which
// also keeps the IP length within its 16 bits: a longer payload (a receive
// may return more) is written as several records one after the other, the
// sequence number running on.
void WriteRecord(PcapDesc* d, bool bSend, bool bTcp, const BYTE peerIp[4], UINT16 srcPort,
                 UINT16 dstPort, UINT32 seq, UINT32 ack, const void* pBuf, int len) {
  const int room = (int)kSnapLen - (bTcp ? kTcpHeaders : kUdpHeaders);
  const BYTE* p = static_cast<const BYTE*>(pBuf);
  while (len > 0) {
    int n = len < room ? len : room;
    WriteOneRecord(d, bSend, bTcp, peerIp, srcPort, dstPort, seq, ack, p, n);
    seq += (UINT32)n;
    p += n;
    len -= n;
  }
}

PcapTCP* FindTcp(PcapDesc* d, int desc) {
  for (PcapTCP& t : d->tcp)
    if (t.use && t.desc == desc) return &t;
  return NULL;
}
PcapUDP* FindUdp(PcapDesc* d, int desc) {
  for (PcapUDP& u : d->udp)
    if (u.use && u.desc == desc) return &u;
  return NULL;
}

void Free(PcapDesc* d) {
  MemFree(d->buff1);
  MemFree(d->buff2);
  MemFree(d);
}

}  // namespace

BOOL SocketCapIsOn() {
  return (gSysDebugConfig.diagnoseInfo[MID_SOCKET].debugCases & 0x1) != 0 ? TRUE : FALSE;
}

PcapDesc** SocketCapGetDesc() { return &gpDesc; }

void SocketCapInitialize(PcapDesc** ppDesc) {
  if (!SocketCapIsOn() || ppDesc == NULL || *ppDesc != NULL) return;  // a running one is kept
  PcapDesc* d = static_cast<PcapDesc*>(MemAlloc(sizeof(PcapDesc)));
  if (d == NULL) return;
  std::memset(d, 0, sizeof *d);
  d->fd = INVALID_HOBJ;
  d->buff1 = static_cast<BYTE*>(MemAlloc(100));
  d->buff2 = static_cast<BYTE*>(MemAlloc(100));
  if (savebuf == NULL) {
    savebuf = static_cast<BYTE*>(MemAlloc(kSaveBufSize));
    savebuf_len = 0;
  }
  if (d->buff1 == NULL || d->buff2 == NULL || savebuf == NULL || !OpenFile(d)) {
    CloseFile(d);
    Free(d);
    return;
  }
  *ppDesc = d;
}

void SocketCapFinalize(PcapDesc** ppDesc) {
  if (!SocketCapIsOn() || ppDesc == NULL || *ppDesc == NULL) return;
  PcapDesc* d = *ppDesc;
  Lock();
  if (savebuf != NULL) {
    WriteOut(d, savebuf, savebuf_len);
    MemFree(savebuf);
    savebuf = NULL;
    savebuf_len = 0;
  }
  CloseFile(d);
  Unlock();
  Free(d);
  *ppDesc = NULL;
}

void SocketCapTCPOpen(PcapDesc* d, int tcpDesc, IPV4Addr peerAddr, Port peerPort) {
  if (!SocketCapIsOn() || d == NULL) return;
  for (PcapTCP& t : d->tcp) {
    if (t.use) continue;
    t.use = 1;
    t.desc = tcpDesc;
    t.my_port = RandomPort();
    t.his_port = peerPort;
    IpBytes(peerAddr, t.his_ip);
    t.seq = 1;
    t.ack = 1;
    return;
  }
}

void SocketCapTCPSend(PcapDesc* d, int tcpDesc, const void* pBuf, int len) {
  if (!SocketCapIsOn() || d == NULL || len <= 0 || pBuf == NULL) return;
  PcapTCP* t = FindTcp(d, tcpDesc);
  if (t == NULL) return;
  WriteRecord(d, true, true, t->his_ip, t->my_port, t->his_port, t->seq, t->ack, pBuf, len);
  t->seq += (UINT32)len;
}

void SocketCapTCPRecv(PcapDesc* d, int tcpDesc, const void* pBuf, int len) {
  if (!SocketCapIsOn() || d == NULL || len <= 0 || pBuf == NULL) return;
  PcapTCP* t = FindTcp(d, tcpDesc);
  if (t == NULL) return;
  WriteRecord(d, false, true, t->his_ip, t->his_port, t->my_port, t->ack, t->seq, pBuf, len);
  t->ack += (UINT32)len;
}

void SocketCapTCPClose(PcapDesc* d, int tcpDesc) {
  if (!SocketCapIsOn() || d == NULL) return;
  PcapTCP* t = FindTcp(d, tcpDesc);
  if (t != NULL) std::memset(t, 0, sizeof *t);
}

void SocketCapUDPOpen(PcapDesc* d, int udpDesc) {
  if (!SocketCapIsOn() || d == NULL) return;
  for (PcapUDP& u : d->udp) {
    if (u.use) continue;
    u.use = 1;
    u.desc = udpDesc;
    u.my_port = RandomPort();
    return;
  }
}

void SocketCapUDPSendTo(PcapDesc* d, int udpDesc, IPV4Addr destAddr, Port destPort,
                        const void* pBuf, int len) {
  if (!SocketCapIsOn() || d == NULL || len <= 0 || pBuf == NULL) return;
  PcapUDP* u = FindUdp(d, udpDesc);
  if (u == NULL) return;
  BYTE ip[4];
  IpBytes(destAddr, ip);
  WriteRecord(d, true, false, ip, u->my_port, destPort, 0, 0, pBuf, len);
}

void SocketCapUDPRecvFrom(PcapDesc* d, int udpDesc, IPV4Addr srcAddr, Port srcPort,
                          const void* pBuf, int len) {
  if (!SocketCapIsOn() || d == NULL || len <= 0 || pBuf == NULL) return;
  PcapUDP* u = FindUdp(d, udpDesc);
  if (u == NULL) return;
  BYTE ip[4];
  IpBytes(srcAddr, ip);
  WriteRecord(d, false, false, ip, srcPort, u->my_port, 0, 0, pBuf, len);
}

void SocketCapUDPClose(PcapDesc* d, int udpDesc) {
  if (!SocketCapIsOn() || d == NULL) return;
  PcapUDP* u = FindUdp(d, udpDesc);
  if (u != NULL) std::memset(u, 0, sizeof *u);
}
