// The synchronisation adapter's USB receive entry and the synchronisation
// service's AT entry. The USB entry is the one which the serial-link
// manager registers as the USB client of its WSSSYNC channel so that the
// SyncML-over-OBEX bytes reach the adapter without passing the manager's
// receive path. The adapter's protocol work is not modelled: every call is
// recorded in order, for tests and the host program's traces.
//
// Runs in the USB device's receive context; takes no lock and never
// blocks. Relies on nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A received unit: the bytes and their count (valid during the call).
void smlObexAdpDataCallbackOverUSB(char* pData, uint16_t len);

// The units received so far, in order; Clear forgets them.
std::vector<std::vector<uint8_t>> SyncAdpReceived();
void SyncAdpClear();

// The synchronisation service's entry for the PC suite's data typed as
// "AT+SYNCML=<data>" (zero-terminated, valid during the call). Its protocol
// work is not modelled either: the texts are kept in order.
void OnRecvAtSyncML(const char* data);
std::vector<std::string> SyncAdpAtData();
