// A real WAP gateway as the judge of the WAP stack, and what the tests put
// around it, all on the host's loopback network and never system code:
//
// - WapGateway: Debian's gateway run as two processes of the test's own
//   (bearerbox and wapbox), with a minimal configuration written into a
//   scratch directory: the datagram ports (9200 connectionless, 9201 in
//   sessions) on a loopback address of the test's own (127.1.x.y, from the
//   process id, so that runs side by side do not meet), the box and admin
//   ports free TCP ports on 127.0.0.1, full logs. It is ready once it
//   answers a connectionless request. A missing program is an error the
//   test fails with.
// - OriginServer: a small HTTP/1.1 server in a host thread that the
//   gateway fetches from: pages by path, and a POST path that answers with
//   the body it got; every request is recorded.
// - UdpRelay: a datagram relay between the phone and the gateway that
//   records every datagram each way and drops those a filter picks.
//
// Relies on: the host's sockets, fork and exec; the test support's
// scratch directories and program look-up.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HostTools.h"

namespace wappeer {

class WapGateway {
 public:
  WapGateway();
  ~WapGateway();
  WapGateway(const WapGateway&) = delete;
  WapGateway& operator=(const WapGateway&) = delete;

  // TRUE once both boxes run and the gateway answered; else Error() says
  // why not.
  bool Ready() const { return ready_; }
  const std::string& Error() const { return error_; }
  // The gateway's datagram address as text ("127.1.x.y") and in host order.
  const std::string& Address() const { return address_; }
  uint32_t AddressHostOrder() const { return ip_; }
  // What the boxes logged so far.
  std::string WapboxLog() const;
  std::string BearerboxLog() const;

 private:
  bool Start();
  bool Probe();
  pid_t Spawn(const std::string& program, const std::string& out);
  hosttools::TempDir dir_{"wapgateway"};
  std::string address_;
  uint32_t ip_ = 0;
  pid_t bearerbox_ = -1;
  pid_t wapbox_ = -1;
  bool ready_ = false;
  std::string error_;
};

class OriginServer {
 public:
  struct Page {
    std::string contentType;
    std::string body;
  };
  struct Request {
    std::string method;
    std::string path;
    std::string headers;
    std::string body;
  };

  OriginServer();
  ~OriginServer();
  OriginServer(const OriginServer&) = delete;
  OriginServer& operator=(const OriginServer&) = delete;

  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by path.
  std::string Url(const std::string& path) const;
  void AddPage(const std::string& path, const std::string& contentType, const std::string& body);
  // A POST to path is answered with the body it carried, as contentType.
  void AddEcho(const std::string& path, const std::string& contentType);
  std::vector<Request> Requests() const;

 private:
  void Run();
  void Serve(int fd);
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Page> pages_;
  std::map<std::string, std::string> echoes_;
  std::vector<Request> requests_;
  std::thread thread_;
};

class UdpRelay {
 public:
  struct Passed {
    bool toGateway;  // from the phone to the gateway, else back
    std::string bytes;
    bool dropped;
  };
  // Drops the datagram when it returns true (called with the direction,
  // the bytes and how many datagrams went that way before).
  using Filter = std::function<bool(bool toGateway, const std::string& bytes, size_t before)>;

  // Relays between the phone (whoever sends to Port() on 127.0.0.1) and the
  // gateway at ip (host order) and port.
  UdpRelay(uint32_t gatewayIp, uint16_t gatewayPort);
  ~UdpRelay();
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  bool Bound() const { return phoneFd_ >= 0 && gatewayFd_ >= 0; }
  uint16_t Port() const { return port_; }
  void SetFilter(Filter filter);
  std::vector<Passed> Log() const;

 private:
  void Run();
  uint32_t gatewayIp_;
  uint16_t gatewayPort_;
  int phoneFd_ = -1;    // the phone's side: 127.0.0.1 at port_
  int gatewayFd_ = -1;  // the side the gateway sees as its client
  uint16_t port_ = 0;
  uint16_t phonePort_ = 0;  // the phone's last source port
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  Filter filter_;
  std::vector<Passed> log_;
  size_t sent_[2] = {0, 0};
  std::thread thread_;
};

// The WTP PDU type of a datagram (the first PDU of a concatenation), and
// its TID as it stands on the wire; -1 when too short.
int WtpPduType(const std::string& datagram);
int WtpTid(const std::string& datagram);

}  // namespace wappeer
