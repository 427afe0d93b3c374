// SIM packet link (DevSIM.h): a self-contained packet form of the SIM
// device's requests and confirmations for a byte link to a SIM peer outside
// the platform, and the power handling the SIM toolkit's commands use.
//
// Packet: class (4), API id (4), data length (4), little-endian, then the
// body. A class-0 body is a whole OemSimRequestData (request ids 1..23) or
// an OemSimConfirmationData with its data at offset 11 (confirmation ids
// 24..47). The system has no such link: built packets are logged and
// dropped, and nothing but tests calls the receive entry. Packets are
// outside input: the data length must lie inside the packet and the
// confirmation's own data length inside the body.
//
// The SIM toolkit class needs the SIM toolkit port, which this image does
// not hold: its packets are refused.
//
// Relies on the boot manager (power state), the memory manager and the
// modem SIM port.
#include <cstring>

#include "BootMgr.h"
#include "DevSIM.h"
#include "MemMgr.h"
#include "ModemNimbSim.h"

BOOL __SimPacketReceiveCallback(const UINT8* packet, UINT32 packetLen) {
  if (packet == nullptr || packetLen < SIM_PACKET_HEADER_SIZE) return FALSE;
  const UINT32 cls = SimGet32(packet);
  const UINT32 api = SimGet32(packet + 4);
  const UINT32 len = SimGet32(packet + 8);
  if (len > packetLen - SIM_PACKET_HEADER_SIZE) {
    SysDebugPrintf(SIM_CODE, "__SimPacketReceiveCallback: body of %u bytes in a packet of %u\n",
                   static_cast<unsigned>(len), static_cast<unsigned>(packetLen));
    return FALSE;
  }
  const UINT8* body = packet + SIM_PACKET_HEADER_SIZE;
  if (cls != SIM_PACKET_CLASS_SIM) {
    SysDebugPrintf(SIM_CODE, "__SimPacketReceiveCallback: SIM toolkit id %u not handled\n",
                   static_cast<unsigned>(api));
    return FALSE;
  }
  if (api >= OEM_SIM_API_ID_SIM_OPEN && api <= OEM_SIM_API_ID_ME_TO_SIM_END)
    return OemSimSendRequest(body, len);
  if (api < OEM_SIM_API_ID_SIM_TO_ME_BEGIN || api > OEM_SIM_API_ID_SIM_TO_ME_END) return FALSE;
  if (len < OEM_SIM_CNF_HEADER_SIZE) return FALSE;
  OemSimConfirmationHeader h;
  OemSimReadConfirmationHeader(body, &h);
  if (h.dataLen > len - OEM_SIM_CNF_HEADER_SIZE) {
    SysDebugPrintf(SIM_CODE, "__SimPacketReceiveCallback: confirmation claims %u of %u bytes\n",
                   static_cast<unsigned>(h.dataLen),
                   static_cast<unsigned>(len - OEM_SIM_CNF_HEADER_SIZE));
    return FALSE;
  }
  if (api == OEM_SIM_API_ID_SIM_OPEN_CNF || api == OEM_SIM_API_ID_VERIFY_PIN1_IND) {
    SimDeviceContext* ctx = SimGetDeviceContext();
    if (ctx != nullptr) ctx->simPrintInfo.bOpenSimCallback = TRUE;
  }
  void* data = nullptr;
  if (h.dataLen > 0) {
    data = MemAlloc(h.dataLen);
    if (data == nullptr) return FALSE;
    std::memcpy(data, body + OEM_SIM_CNF_HEADER_SIZE, h.dataLen);
  }
  return OemSimConfirmation(body, data, h.dataLen);  // frees the data block
}

BOOL __SimSendPacket(UINT32 packetClass, UINT32 apiId, UINT32 dataLen, const void* pData) {
  UINT8* packet = static_cast<UINT8*>(MemAlloc(SIM_PACKET_HEADER_SIZE + dataLen));
  if (packet == nullptr) return FALSE;
  SimPut32(packet, packetClass);
  SimPut32(packet + 4, apiId);
  SimPut32(packet + 8, dataLen);
  if (pData != nullptr && dataLen > 0) std::memcpy(packet + SIM_PACKET_HEADER_SIZE, pData, dataLen);
  SysDebugPrintf(SIM_CODE, "__SimSendPacket: class %u apiId %u dataLen %u\n",
                 static_cast<unsigned>(packetClass), static_cast<unsigned>(apiId),
                 static_cast<unsigned>(dataLen));
  MemFree(packet);
  return TRUE;
}

BOOL __SimJsr177SendPacket(const void* packet) {
  if (packet == nullptr) return FALSE;
  SysDebugPrintf(SIM_CODE, "__SimJsr177SendPacket: no smart-card channel\n");
  return TRUE;
}

// Wakes the application processor for a SIM toolkit command, lighting the
// display only when the user is to be told, and restarts the power-save
// timer.
void __SimAtkHandlePowerMode(UINT32 eventType, BOOL bUserIndReq) {
  (void)eventType;
  if (!BmIsAwake(BM_CPU_APP)) BmSetAwake(BM_CPU_APP, bUserIndReq);
  BmRestartPowerSaveTimer(BM_CPU_APP);
}

// The smart-card channel of the Java security and trust services has no
// implementation here: registering a receiver and receiving do nothing.
void __SimRegisterPacketReceiveCallback(void (*callback)(const UINT8* packet)) { (void)callback; }
void __Jsr177Packet_ReceiveCallback(const UINT8* buffer) { (void)buffer; }
