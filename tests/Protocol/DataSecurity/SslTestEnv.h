// Shared rig of the SSL client's tests: the platform up to the event manager
// and the time manager in the host kernel, a client entity registered for a
// socket with callbacks that record what they are told, the socket
// service's operations standing in as a memory pipe, certificates made with
// libcrypto, and a driver that plays the socket event engine between the
// client and a server peer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "SecCertMgr.h"
#include "SslConnection.h"
#include "SslHandshake.h"
#include "SslMgr.h"
#include "SslPeer.h"
#include "SslRecord.h"
#include "SslSys.h"

namespace ssltest {

// Runs body in a task "Orvel" with the platform, the time manager (board
// clock at a fixed date), the certificate manager reset and the resumption
// cache cleared. The SSL client is closed down after the body.
void RunSsl(std::function<void()> body);

// What the client's callbacks and the memory pipe saw.
struct Seen {
  std::vector<int> handshakeSteps;  // step of each handshake callback
  std::vector<int> alerts;          // error of each alert callback
  std::vector<UINT32> verifyErrors;
  std::vector<UINT32> terminateErrors;
  int commits = 0;
  Wire appData;                 // plaintext handed to the application-data callback
  Wire sent;                    // every byte the client sent
  std::vector<HSocket> closed;  // sockets closed
};
extern Seen gSeen;

// Registers entity `entity` for socket sock as the SSL manager does: its
// session cleared, its timers created, the recording callbacks installed.
void RegisterClient(int entity, HSocket sock);

// Creates the connection of entity 0 on socket 1 to the peer address
// 10.0.0.1:port for the server name host (none when NULL), as the SSL
// manager's connect does (digests started, the cached session of the
// server loaded, cipher as the only offer when not 0xFFFF).
SSLConnectionState* Connect(UINT16 version, UINT16 cipher = 0xFFFF, UINT32 certId = 0,
                            UINT16 port = 443, const char* host = "server.test");

// Plays the event engine until the handshake commits, the connection is
// gone, an error stops it or the client waits for a certificate answer.
// Returns the last SSL result (255 when all went well).
SSLResult Drive(SSLConnectionState* c, Peer* peer, int rounds = 20);
// The client's bytes not yet given to the peer.
Wire TakeSent();
// Hands received bytes to the record layer as the engine does.
SSLResult Receive(SSLConnectionState* c, const Wire& bytes);
// Encodes one application-data record of text into the send buffer and
// "sends" it; returns its bytes.
Wire SendAppData(SSLConnectionState* c, const std::string& text);

}  // namespace ssltest
