// The streaming data service: the socket calls the RTSP streaming handler
// and its RTSP/RTP client are written against (a TCP connection to the
// server, UDP sockets for RTP and RTCP, sends, receives and readiness
// tests) over the chip kit's TCP/IP stack. It keeps the set of sockets it
// opened, so that stopping a stream closes them all, and turns the stack's
// socket signals into a wake-up of the waiting connect or a readiness
// report: an M_SOCK_READY message to the registered task, else a call of
// the installed callback. Its own media-services task "DSMsg" only takes
// the messages addressed to the service.
//
// Results: a socket (0 or more) or one of the negative codes below.
// Addresses are IPv4 in network byte order (4 bytes); ports are in host
// order at this interface.
//
// Socket calls run in the streaming task; the signal callback runs in the
// stack's task and only posts or calls the readiness callback. The sets
// and counts are changed by the streaming task alone.
//
// Relies on the media-services host (its task, messages) and the kit's
// TCP/IP stack.
#pragma once

#include <cstdint>

// ---- Results ----------------------------------------------------------------------------------
constexpr int DS_ERR_CONNECT = -1;      // connect failed or timed out (also the stack's own -1)
constexpr int DS_ERR_NOT_OURS = -2;     // not a socket of this service
constexpr int DS_ERR_CLOSED = -4;       // the peer closed (a receive or send of 0 bytes)
constexpr int DS_ERR_BIND = -6;         // bind failed
constexpr int DS_ERR_NO_SOCKET = -10;   // no socket (or the socket set is full)
constexpr int DS_ERR_LISTEN = -11;      // listen failed
constexpr int DS_ERR_NO_CONTEXT = -12;  // a signal for a socket without context

// ---- Limits and options -------------------------------------------------------------------
constexpr int DS_MAX_SOCKETS = 12;            // sockets of one set
constexpr int DS_CONNECT_TIMEOUT_MS = 5120;   // a connect waits this long
constexpr int DS_CONNECT_QUEUE_ENTRIES = 16;  // the connect queue
constexpr int DS_UDP_RCVBUF = 32768;          // receive buffer of RTP/RTCP sockets
constexpr int DS_TASK_STACK = 3000;           // "DSMsg"

// The socket signals the service acts on (the stack's numbers).
constexpr int DS_EVENT_READABLE = 1;
constexpr int DS_EVENT_CONNECTED = 4;

// Readiness callback: the socket that has data.
typedef void (*DS_CALLBACK_T)(int socket);

// ---- Service ----------------------------------------------------------------------------------
// Once only (later calls return 0 at once): the semaphores "DS_INNER",
// "DS_RESPS", "DS_DATA" and the task "DSMsg". 0.
int dataservice_init(...);
int dataservice_start();
// Closes every socket the service opened and empties the sets.
void dataservice_stop();
int dataservice_cleanup();
void dataservice_installCallBack(DS_CALLBACK_T callback);
void dataservice_kick();
int ds_net_ooo_buffers();
int ds_fifo_bytes();

// ---- Sockets ----------------------------------------------------------------------------------
int sock_connect(const uint8_t* address, uint16_t port);
int sock_udp_socket(uint16_t port);
int sock_multicast(const uint8_t* group, uint16_t port);
int sock_listen(uint16_t port, int backlog);
int sock_accept(int socket, uint8_t* peer);
int sock_close(int socket);
int sock_read(int socket, void* buffer, int length);
int sock_recvfrom(int socket, void* buffer, int length, uint8_t* peer, uint16_t* port);
int sock_write(int socket, const void* buffer, int length);
int sock_sendto(int socket, const void* buffer, int length, const uint8_t* address, uint16_t port);
// Sends until every byte is gone; a send that would block (-1) is tried
// again after a one-tick sleep while nothing was ever sent and retries
// remain (-1: no limit). The bytes sent when any were, else the last result.
int sock_blockwrite(int socket, const void* buffer, int length, int retries);
int sock_readable(int socket);
int sock_writable(int socket);
// Registers `task` (the fifth argument) for the M_SOCK_READY messages.
int sock_poll(int a, int b, int c, int d, int task);
void sock_local_addr(uint8_t* out);
int sock_gethostbyname(...);
int sock_errno(int socket);
int socket_open(int family, int type, int protocol);

// The stack's signal for a socket: readable reports readiness, connected
// wakes the connect; every other signal is ignored. 0, or -12 when the
// socket has no context.
int socketCallback(int socket, int event);

// What the service holds (for tests and traces).
struct DS_STATE_T {
  int initialised, started, dataSent;
  int numSockets, minSocket, maxSocket, connectCount;
  int globalTask;
  int dsTask;
};
DS_STATE_T dataservice_state();
