// A model of the board-side Bluetooth port and the host stack below it, for
// tests and the host program: it installs the port table of
// OEM/Bluetooth/OemBluetooth.h, records every call in a trace, answers
// TRUE unless a test scripts a refusal, and plays the remote devices a test
// scripts: devices that answer a discovery, a device that accepts or
// refuses a bond, a phone that pushes an object, and a headset whose stack
// events the test injects.
//
// Like the port, it reports results through BluetoothNotifyEvent (internal
// for the transfer indications), keeps the paired list through the device's
// paired-list operations and holds its connection records in state_info.
// Events are raised inside the call that causes them; they reach clients
// through the event queues, so they still arrive after the call returns.
//
// Relies on the Bluetooth device, the board port's table and the file
// manager.
#pragma once

#include <string>
#include <vector>

#include "OemBluetooth.h"

namespace btport {

// Installs the model as the paged-in port, empties the trace, the script
// and the state record.
void Install();
void Uninstall();

// Every port and stack call so far, in order: "Name(arg, arg, ...)"
// (numbers in decimal, texts quoted, records as "rec" or "null").
const std::vector<std::string>& Trace();
// The calls whose name is `name`, arguments only.
std::vector<std::string> CallsOf(const std::string& name);
void ClearTrace();

// The next calls of `name` answer `result` (until changed).
void SetResult(const std::string& name, BOOL result);

// ---- Scripted peers ----------------------------------------------------------------------------
// Devices that answer the next discovery, in order.
void SetDiscoverablePeers(const std::vector<BluetoothDeviceInfo>& peers);
// Whether the next bond is accepted by the remote.
void SetBondAccepted(bool accepted);
// A remote phone pushes an object: the port asks the device
// (OPP_OPENWRITE_REQUESTED). Then ContinuePush stores it in the object-push
// temporary folder in pieces of `piece` bytes (OPP_WRITE_REQUESTED each,
// then OPP_WRITECLOSE_REQUESTED) when the answers allowed it; FALSE when the
// object was refused.
void PeerPushes(const std::string& givenName, const std::string& mime, const std::string& data);
BOOL ContinuePush(size_t piece = 512);
// The remote's last access answer: TRUE allowed.
bool LastOppAccessAllowed();

// Injects one event of the host stack's advanced-audio callback.
void StackAvEvent(UINT8 event, const void* pData);
// The callback registered under an event-manager id, or NULL.
OemBluetoothBtemCback RegisteredCallback(int id);

// Raises an internal indication of the port with a heap copy of `record`.
void RaiseInternal(UINT8 event, UINT32 error, ULONG param1, const void* record, size_t size);

}  // namespace btport
