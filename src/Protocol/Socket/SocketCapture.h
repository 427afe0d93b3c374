// Packet capture of the socket service: with bit 0 of the socket module's
// debug cases set, every TCP and UDP send and receive is written as one
// synthetic Ethernet/IPv4/TCP-or-UDP frame into a pcap file (version 2.4)
// in "/User/Mass/SocketLog", so a packet analyser can read a phone's
// traffic. The frames are made up from what the service knows (the port's
// descriptor, the peer's address and port, a random local port); the
// stack is not asked for real frames. With the bit clear every hook
// returns at once.
//
// The protocol manager starts the capture when a bearer comes up and ends
// it when the bearer goes down; the socket service calls the hooks. The
// buffer, the file and its rotation are guarded by the service mutex.
#pragma once

#include "FileMgr.h"
#include "ProtoDef.h"

constexpr int PCAP_MAX_TCP = 20;
constexpr int PCAP_MAX_UDP = 10;
constexpr UINT32 PCAP_CONFIG_FILE_ROTATE_SIZE = 0x100000;  // bytes per file before it restarts
#define PCAP_FOLDER "/User/Mass/SocketLog"
#define PCAP_FILE_NAME PCAP_FOLDER "/Packet.cap"

struct PcapTCP {
  int use;
  int desc;  // the socket port's descriptor
  UINT16 my_port;
  UINT16 his_port;
  BYTE his_ip[4];  // first dotted number first
  UINT32 seq;
  UINT32 ack;
};

struct PcapUDP {
  int use;
  int desc;
  UINT16 my_port;
};

struct pcapdesc_ {
  UINT32 state;
  HFile fd;  // the open capture file, -1 none
  UINT16 ip_id;
  BYTE* buff1;
  BYTE* buff2;  // the headers of the record being written
  int CII;
  PcapTCP tcp[PCAP_MAX_TCP];
  PcapUDP udp[PCAP_MAX_UDP];
  UINT32 saved_len;  // bytes written to the current file
};
typedef pcapdesc_ PcapDesc;

// TRUE while the configuration asks for capture.
BOOL SocketCapIsOn();
// The socket service's descriptor pointer (NULL while no capture runs).
PcapDesc** SocketCapGetDesc();

// Starts a capture into *ppDesc (a running one is kept); *ppDesc stays NULL
// when the file cannot be made.
void SocketCapInitialize(PcapDesc** ppDesc);
// Writes out what is buffered, closes the file and frees the descriptor.
void SocketCapFinalize(PcapDesc** ppDesc);

void SocketCapTCPOpen(PcapDesc* pDesc, int tcpDesc, IPV4Addr peerAddr, Port peerPort);
void SocketCapTCPSend(PcapDesc* pDesc, int tcpDesc, const void* pBuf, int len);
void SocketCapTCPRecv(PcapDesc* pDesc, int tcpDesc, const void* pBuf, int len);
void SocketCapTCPClose(PcapDesc* pDesc, int tcpDesc);
void SocketCapUDPOpen(PcapDesc* pDesc, int udpDesc);
void SocketCapUDPSendTo(PcapDesc* pDesc, int udpDesc, IPV4Addr destAddr, Port destPort,
                        const void* pBuf, int len);
void SocketCapUDPRecvFrom(PcapDesc* pDesc, int udpDesc, IPV4Addr srcAddr, Port srcPort,
                          const void* pBuf, int len);
void SocketCapUDPClose(PcapDesc* pDesc, int udpDesc);
