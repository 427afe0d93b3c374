// The streaming data service (dataservice.h) over the kit's TCP/IP stack.
#include "dataservice.h"

#include <cstring>

#include "OemKernel.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitSerial.h"
#include "tcpip/TcpIpApi.h"
#include "vmcs.h"

namespace {

struct DsRecord {
  Semaphore_t inner, resps, data;
  int dsTask;      // as returned by the creation
  int dsTaskSeen;  // as the task saw it in its M_INIT
  uint8_t localAddr[4];
  int initialised, started, dataSent;
  DS_CALLBACK_T callback;
};

struct DsSockets {
  t_fd_set allSockets, readSockets, writeSockets;
  int numSockets, numReadSockets, numWriteSockets;
  int minSocket, maxSocket;
  int connect_count;
  int globalTask;
  volatile int tcp_connection_flag;
  Queue_t rtsp_queue;
  UInt32 rtsp_message;
};

DsRecord gDs;
DsSockets gSock;

void SetClear(t_fd_set* set) { set->fd_count = 0; }

bool SetHas(const t_fd_set* set, int s) {
  for (UInt32 i = 0; i < set->fd_count; ++i)
    if (set->fd_array[i] == s) return true;
  return false;
}

bool SetAdd(t_fd_set* set, int s) {
  if (SetHas(set, s)) return true;
  if (set->fd_count >= (UInt32)T_FD_SETSIZE) return false;
  set->fd_array[set->fd_count++] = s;
  return true;
}

bool SetRemove(t_fd_set* set, int s) {
  for (UInt32 i = 0; i < set->fd_count; ++i) {
    if (set->fd_array[i] != s) continue;
    set->fd_array[i] = set->fd_array[--set->fd_count];
    return true;
  }
  return false;
}

// Enters a socket in the set and the range; a full set closes it.
int Enter(int s) {
  if (!SetAdd(&gSock.allSockets, s)) {
    SERIAL_TraceOutput("dataservice: socket set full\r\n");
    t_socketclose(s);
    return DS_ERR_NO_SOCKET;
  }
  ++gSock.numSockets;
  if (gSock.minSocket == gSock.maxSocket || s < gSock.minSocket) gSock.minSocket = s;
  if (s >= gSock.maxSocket) gSock.maxSocket = s + 1;
  return s;
}

void SignalThunk(long s, int signal, int /*error*/) { socketCallback((int)s, signal); }

int SetInt(int s, int option, int value) {
  return t_setsockopt(s, SOL_SOCKET, option, &value, sizeof value);
}

// Context 1 and non-blocking, as every socket of the service.
bool Prepare(int s) { return SetInt(s, SO_CONTEXT, 1) == 0 && SetInt(s, SO_NBIO, 1) == 0; }

void Address(struct sockaddr_in* a, const uint8_t* ip, uint16_t port) {
  std::memset(a, 0, sizeof *a);
  a->sin_family = AF_INET;
  a->sin_port = (UInt16)((port >> 8) | (port << 8));
  if (ip != nullptr) std::memcpy(&a->sin_addr.s_addr, ip, 4);
}

uint16_t HostPort(UInt16 wire) { return (uint16_t)((wire >> 8) | (wire << 8)); }

int Select(int s, bool write) {
  t_fd_set set = {};
  SetAdd(&set, s);
  int n = write ? t_select(s + 1, nullptr, &set, nullptr, 0)
                : t_select(s + 1, &set, nullptr, nullptr, 0);
  return n > 0 && SetHas(&set, s) ? 1 : 0;
}

int MessageHandler(int self, int /*sender*/, int type, VMCS_PARAM_T, VMCS_PARAM_T) {
  if (type == M_INIT) gDs.dsTaskSeen = self;
  return type == M_QUIT ? 1 : 0;
}

Semaphore_t NamedSemaphore(UInt32 count, const char* name) {
  Semaphore_t s = OSSEMAPHORE_CreateDebug(count, OSSUSPEND_FIFO, __FILE__, __LINE__);
  if (s != nullptr) OSSEMAPHORE_ChangeName(s, name);
  return s;
}

}  // namespace

// ---- Service ----------------------------------------------------------------------------------

int dataservice_init(...) {
  if (gDs.initialised) return 0;
  gDs = {};
  gSock = {};
  gDs.initialised = 1;
  gDs.inner = NamedSemaphore(1, "DS_INNER");
  gDs.resps = NamedSemaphore(0, "DS_RESPS");
  gDs.data = NamedSemaphore(0, "DS_DATA");
  if (gDs.inner == nullptr || gDs.resps == nullptr || gDs.data == nullptr)
    SERIAL_TraceOutput("dataservice_init(): semaphore creation failed\r\n");
  vmcs_init();
  gDs.dsTask = vmcs_create_task(0, "DSMsg", DS_TASK_STACK, 0, MessageHandler, 0, 0);
  if (gDs.dsTask < 0) SERIAL_TraceOutput("dataservice_init(): DSMsg task creation failed\r\n");
  return 0;
}

int dataservice_start() {
  if (!gDs.started) {
    gDs.started = 1;
    SetClear(&gSock.allSockets);
    SetClear(&gSock.readSockets);
    SetClear(&gSock.writeSockets);
  }
  return 0;
}

void dataservice_stop() {
  for (int s = gSock.minSocket; s < gSock.maxSocket; ++s)
    if (SetHas(&gSock.allSockets, s)) t_socketclose(s);
  SetClear(&gSock.allSockets);
  SetClear(&gSock.readSockets);
  SetClear(&gSock.writeSockets);
  gSock.numSockets = gSock.numReadSockets = gSock.numWriteSockets = 0;
  gSock.minSocket = gSock.maxSocket = 0;
}

int dataservice_cleanup() {
  gDs.started = 0;
  return 0;
}

void dataservice_installCallBack(DS_CALLBACK_T callback) { gDs.callback = callback; }
void dataservice_kick() {}
int ds_net_ooo_buffers() { return 0; }
int ds_fifo_bytes() { return 0; }

DS_STATE_T dataservice_state() {
  return {gDs.initialised, gDs.started,         gDs.dataSent,     gSock.numSockets, gSock.minSocket,
          gSock.maxSocket, gSock.connect_count, gSock.globalTask, gDs.dsTaskSeen};
}

// ---- Sockets ----------------------------------------------------------------------------------

int socket_open(int family, int type, int protocol) {
  int s = t_socket(family, type, protocol);
  if (s < 0) return s;
  SockSignalCallback cb = SignalThunk;
  if (t_setsockopt(s, SOL_SOCKET, SO_SIGNAL, &cb, sizeof cb) != 0)
    SERIAL_TraceOutput("socket_open(): the socket callback was refused\r\n");
  return s;
}

int sock_connect(const uint8_t* address, uint16_t port) {
  gSock.tcp_connection_flag = 0;
  int s = socket_open(AF_INET, SOCK_STREAM, 0);
  if (gSock.rtsp_queue == nullptr) {
    gSock.rtsp_queue = OSQUEUE_CreateDebug(DS_CONNECT_QUEUE_ENTRIES, sizeof(UInt32), OSSUSPEND_FIFO,
                                           __FILE__, __LINE__);
    if (gSock.rtsp_queue != nullptr) OSQUEUE_ChangeName(gSock.rtsp_queue, "rtsp_queue");
  }
  if (s < 0) return DS_ERR_NO_SOCKET;
  // A wake-up left by an earlier connect that completed too late.
  while (gSock.rtsp_queue != nullptr &&
         OSQUEUE_PendDebug(gSock.rtsp_queue, &gSock.rtsp_message, TICKS_NO_WAIT, __FILE__,
                           __LINE__) == OSSTATUS_SUCCESS) {
  }
  if (!Prepare(s)) {
    t_socketclose(s);
    return DS_ERR_CONNECT;
  }
  struct sockaddr_in a;
  Address(&a, address, port);
  int r = t_connect(s, reinterpret_cast<struct sockaddr*>(&a), sizeof a);
  if (r != 0 && t_errno(s) != T_EINPROGRESS) {
    t_socketclose(s);
    return DS_ERR_CONNECT;
  }
  if (r != 0) {
    Ticks_t deadline = OemKernelGetTicks() + (Ticks_t)(DS_CONNECT_TIMEOUT_MS * 1024ull / 1000);
    // Only a wake-up for this socket ends the wait early.
    while (!gSock.tcp_connection_flag && gSock.rtsp_queue != nullptr) {
      Ticks_t now = OemKernelGetTicks();
      if ((int32_t)(deadline - now) <= 0) break;
      if (OSQUEUE_PendDebug(gSock.rtsp_queue, &gSock.rtsp_message, deadline - now, __FILE__,
                            __LINE__) != OSSTATUS_SUCCESS)
        break;
    }
  }
  if (r != 0 && !gSock.tcp_connection_flag) {
    t_socketclose(s);
    return DS_ERR_CONNECT;
  }
  int entered = Enter(s);
  if (entered >= 0) ++gSock.connect_count;
  return entered;
}

int sock_udp_socket(uint16_t port) {
  int s = socket_open(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return DS_ERR_NO_SOCKET;
  SetInt(s, SO_RCVBUF, DS_UDP_RCVBUF);
  SetInt(s, SO_REUSEADDR, 1);
  if (!Prepare(s)) {
    t_socketclose(s);
    return DS_ERR_CONNECT;
  }
  struct sockaddr_in a;
  Address(&a, nullptr, port);
  if (t_bind(s, reinterpret_cast<struct sockaddr*>(&a), sizeof a) != 0) {
    t_socketclose(s);
    return DS_ERR_BIND;
  }
  return Enter(s);
}

int sock_multicast(const uint8_t* /*group*/, uint16_t port) { return sock_udp_socket(port); }

int sock_listen(uint16_t port, int backlog) {
  int s = socket_open(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return DS_ERR_NO_SOCKET;
  SetInt(s, SO_REUSEADDR, 1);
  if (!Prepare(s)) {
    t_socketclose(s);
    return DS_ERR_CONNECT;
  }
  uint8_t own[4] = {};
  UInt32 mine = 0;
  int len = sizeof mine;
  if (t_getsockopt(s, SOL_SOCKET, SO_MYADDR, &mine, &len) == 0) std::memcpy(own, &mine, 4);
  struct sockaddr_in a;
  Address(&a, own, port);
  if (t_bind(s, reinterpret_cast<struct sockaddr*>(&a), sizeof a) != 0) {
    t_socketclose(s);
    return DS_ERR_BIND;
  }
  if (t_listen(s, backlog) != 0) {
    t_socketclose(s);
    return DS_ERR_LISTEN;
  }
  return Enter(s);
}

int sock_accept(int socket, uint8_t* peer) {
  struct sockaddr_in a = {};
  int len = sizeof a;
  int s = t_accept(socket, reinterpret_cast<struct sockaddr*>(&a), &len);
  if (s < 0) return s;
  if (peer != nullptr) std::memcpy(peer, &a.sin_addr.s_addr, 4);
  SockSignalCallback cb = SignalThunk;
  t_setsockopt(s, SOL_SOCKET, SO_SIGNAL, &cb, sizeof cb);
  Prepare(s);
  return Enter(s);
}

int sock_close(int socket) {
  if (!SetHas(&gSock.allSockets, socket)) return DS_ERR_NOT_OURS;
  t_socketclose(socket);
  if (SetRemove(&gSock.allSockets, socket)) --gSock.numSockets;
  if (SetRemove(&gSock.readSockets, socket)) --gSock.numReadSockets;
  if (SetRemove(&gSock.writeSockets, socket)) --gSock.numWriteSockets;
  if (gSock.numSockets == 0) gSock.minSocket = gSock.maxSocket = 0;
  return 0;
}

int sock_read(int socket, void* buffer, int length) {
  int n = t_recv(socket, static_cast<char*>(buffer), length, 0);
  return n == 0 ? DS_ERR_CLOSED : n;
}

int sock_recvfrom(int socket, void* buffer, int length, uint8_t* peer, uint16_t* port) {
  struct sockaddr_in a = {};
  int len = sizeof a;
  int n = t_recvfrom(socket, static_cast<char*>(buffer), length, 0,
                     reinterpret_cast<struct sockaddr*>(&a), &len);
  if (n >= 0) {
    if (peer != nullptr) std::memcpy(peer, &a.sin_addr.s_addr, 4);
    if (port != nullptr) *port = HostPort(a.sin_port);
  }
  return n;
}

int sock_write(int socket, const void* buffer, int length) {
  int n = capi_send(socket, static_cast<const char*>(buffer), length, 0);
  return n == 0 ? DS_ERR_CLOSED : n;
}

int sock_sendto(int socket, const void* buffer, int length, const uint8_t* address, uint16_t port) {
  struct sockaddr_in a;
  Address(&a, address, port);
  return capi_sendto(socket, static_cast<const char*>(buffer), length, 0,
                     reinterpret_cast<struct sockaddr*>(&a), sizeof a);
}

int sock_blockwrite(int socket, const void* buffer, int length, int retries) {
  const char* at = static_cast<const char*>(buffer);
  int sent = 0;
  int last = 0;
  while (sent < length) {
    last = capi_send(socket, at + sent, length - sent, 0);
    if (last > 0) {
      gDs.dataSent = 1;
      sent += last;
      continue;
    }
    if (last != -1 || gDs.dataSent || retries == 0) break;
    if (retries > 0) --retries;
    OSTASK_Sleep(1);
  }
  return sent > 0 ? sent : last;
}

int sock_readable(int socket) { return Select(socket, false); }
int sock_writable(int socket) { return Select(socket, true); }

int sock_poll(int, int, int, int, int task) {
  gSock.globalTask = task;
  return 0;
}

void sock_local_addr(uint8_t* out) {
  if (out != nullptr) std::memcpy(out, gDs.localAddr, 4);
}

int sock_gethostbyname(...) { return 0; }

int sock_errno(int socket) { return t_errno(socket); }

int socketCallback(int socket, int event) {
  int context = 0;
  int len = sizeof context;
  if (t_getsockopt(socket, SOL_SOCKET, SO_CONTEXT, &context, &len) != 0) return DS_ERR_NO_CONTEXT;
  if (event == DS_EVENT_READABLE) {
    if (gSock.globalTask != 0)
      vmcs_queue_message(gSock.globalTask, VMCS_NO_TASK, M_SOCK_READY, 0, 0);
    else if (gDs.callback != nullptr)
      gDs.callback(socket);
  } else if (event == DS_EVENT_CONNECTED) {
    gSock.tcp_connection_flag = 1;
    UInt32 word = (UInt32)socket;
    if (gSock.rtsp_queue != nullptr)
      OSQUEUE_PostDebug(gSock.rtsp_queue, &word, TICKS_NO_WAIT, __FILE__, __LINE__);
  }
  return 0;
}
