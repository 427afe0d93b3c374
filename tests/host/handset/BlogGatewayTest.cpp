// Tests of the blog gateway itself (tools/blog-gateway.py), as a client that
// is not the phone meets it: posts are kept whole and apart from their
// record, unsafe file names, malformed lengths, unknown sites and texts
// over the site list's limits are refused with their statuses and leave
// nothing stored, a silent or dripping client is cut off, --only names one
// whole path, a port in use is one line, and the site list carries each
// site's title image and logo. Requests go over TLS with the
// gateway's own root as the only trusted one (libssl); every wait is for
// the gateway's answer, its closing of the connection or its log line.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "BlogGatewayPeer.h"
#include "HostTools.h"

namespace {

namespace fs = std::filesystem;

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons((uint16_t)port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One TLS connection to the gateway, trusting only its root.
struct Tls {
  SSL_CTX* ctx = nullptr;
  SSL* ssl = nullptr;
  int fd = -1;
  Tls(const bloggateway::Peer& g, const std::string& dir) {
    ctx = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_load_verify_locations(ctx, (dir + "/root.pem").c_str(), nullptr);
    fd = Connect(std::stoi(g.address().substr(g.address().rfind(':') + 1)));
    ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    SSL_set_tlsext_host_name(ssl, "localhost");
    SSL_set1_host(ssl, "localhost");
  }
  ~Tls() {
    if (ssl != nullptr) SSL_free(ssl);
    if (fd >= 0) ::close(fd);
    SSL_CTX_free(ctx);
  }
  bool Handshake() { return fd >= 0 && SSL_connect(ssl) == 1; }
  bool Send(const std::string& bytes) {
    return SSL_write(ssl, bytes.data(), (int)bytes.size()) == (int)bytes.size();
  }
  // Everything until the gateway closes the connection.
  std::string ReadToEnd() {
    std::string out;
    char buf[4096];
    for (int n; (n = SSL_read(ssl, buf, sizeof buf)) > 0;) out.append(buf, (size_t)n);
    return out;
  }
};

// A request's answer: the status line's code and the body.
struct Answer {
  int status = 0;
  std::string body;
};

Answer Ask(const bloggateway::Peer& g, const std::string& dir, const std::string& request) {
  Tls t(g, dir);
  Answer a;
  if (!t.Handshake() || !t.Send(request)) return a;
  const std::string r = t.ReadToEnd();
  if (r.rfind("HTTP/1.", 0) == 0) a.status = std::atoi(r.c_str() + 9);
  const size_t body = r.find("\r\n\r\n");
  if (body != std::string::npos) a.body = r.substr(body + 4);
  return a;
}

const char* const kDevice = "imeiNo: 350000000000001\r\nuserNo: 1\r\n";

std::string Post(const std::string& path, const std::string& type, const std::string& body) {
  return "POST " + path + " HTTP/1.0\r\nHost: localhost\r\n" + kDevice + "Content-Type: " + type +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Login(const std::string& site) {
  return Post("/mblog/v1/auth/login", "application/x-www-form-urlencoded",
              "site=" + site + "&userId=demo&password=demo");
}

struct FormPart {
  std::string name;
  bool file;  // a file part (with its file name), else a text field
  std::string filename;
  std::string data;
};

FormPart Field(const std::string& name, const std::string& text) { return {name, false, "", text}; }
FormPart File(const std::string& filename, const std::string& data) {
  return {"file", true, filename, data};
}

std::string Upload(const std::vector<FormPart>& parts) {
  const std::string b = "gwtestboundary";
  std::string body;
  for (const FormPart& p : parts) {
    body += "--" + b + "\r\nContent-Disposition: form-data; name=\"" + p.name + "\"";
    if (p.file) body += "; filename=\"" + p.filename + "\"";
    body += "\r\n";
    if (p.file) body += "Content-Type: application/octet-stream\r\n";
    body += "\r\n" + p.data + "\r\n";
  }
  body += "--" + b + "--\r\n";
  return Post("/mblog/v1/upload", "multipart/form-data; boundary=" + b, body);
}

std::vector<std::string> Posts(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir + "/posts")) out.push_back(e.path().filename());
  return out;
}

TEST(BlogGateway, PostsAreKeptWholeApartFromTheirRecordAndBadRequestsKeepNothing) {
  hosttools::TempDir tmp("bloggateway");
  const std::string dir = tmp.Path("gateway");
  bloggateway::Peer g(dir, {});
  ASSERT_TRUE(g.ok()) << g.Log();
  ASSERT_EQ(200, Ask(g, dir, Login("hostblog")).status);

  // A file part named post.json lands among the post's files: the record
  // keeps the post's fields.
  Answer a = Ask(g, dir,
                 Upload({Field("site", "hostblog"), Field("content", "hello"),
                         File("post.json", "{\"fields\": \"forged\"}")}));
  EXPECT_EQ(200, a.status) << a.body;
  EXPECT_NE(std::string::npos, a.body.find("status=\"success\""));
  const std::string record = hosttools::ReadText(dir + "/posts/0001/post.json");
  EXPECT_NE(std::string::npos, record.find("\"content\": \"hello\"")) << record;
  EXPECT_EQ("{\"fields\": \"forged\"}", hosttools::ReadText(dir + "/posts/0001/files/post.json"));

  // Each refusal has its status and stores no post.
  const std::string longText(101, 'x');
  struct Refusal {
    const char* what;
    std::string request;
    int status;
  };
  const std::vector<Refusal> refusals = {
      {"a file name '.'", Upload({Field("site", "hostblog"), File(".", "a")}), 400},
      {"a file name '..'", Upload({Field("site", "hostblog"), File("..", "a")}), 400},
      {"a file name with a folder", Upload({Field("site", "hostblog"), File("../../escape", "a")}),
       400},
      {"a file name with a backslash", Upload({Field("site", "hostblog"), File("a\\b", "a")}), 400},
      {"a file name with a NUL",
       Upload({Field("site", "hostblog"), File(std::string("a\0b", 3), "a")}), 400},
      {"an empty file name", Upload({Field("site", "hostblog"), File("", "a")}), 400},
      {"a file name given twice",
       Upload({Field("site", "hostblog"), File("a.jpg", "1"), File("a.jpg", "2")}), 400},
      {"a length that is no number",
       "POST /mblog/v1/upload HTTP/1.0\r\nContent-Length: ten\r\n\r\n", 400},
      {"a chunk size that is no number",
       "POST /mblog/v1/upload HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n",
       400},
      {"a body of 100 MB", "POST /mblog/v1/upload HTTP/1.0\r\nContent-Length: 104857600\r\n\r\n",
       413},
      {"an unknown site's login", Login("nosuch"), 404},
      {"an unknown site's upload", Upload({Field("site", "nosuch"), Field("content", "hi")}), 404},
      {"a text over the site's limit",
       Upload({Field("site", "hostblog"), Field("content", longText)}), 413},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    a = Ask(g, dir, r.request);
    EXPECT_EQ(r.status, a.status) << a.body;
    EXPECT_NE(std::string::npos, a.body.find("<error")) << a.body;
  }
  EXPECT_EQ(std::vector<std::string>{"0001"}, Posts(dir));
  EXPECT_TRUE(g.Settle());
  EXPECT_TRUE(g.Lines("Traceback").empty()) << g.Log();
}

TEST(BlogGateway, SilentAndDrippingClientsAreCutOff) {
  hosttools::TempDir tmp("bloggateway");
  const std::string dir = tmp.Path("gateway");
  bloggateway::Peer g(dir, {"--timeout", "0.2"});
  ASSERT_TRUE(g.ok()) << g.Log();
  // A connection that never sends: closed by the gateway (the read ends).
  {
    const int fd = Connect(std::stoi(g.address().substr(g.address().rfind(':') + 1)));
    ASSERT_GE(fd, 0);
    char c;
    EXPECT_EQ(0, ::recv(fd, &c, 1, 0));
    ::close(fd);
    EXPECT_TRUE(g.WaitFor("closed a connection that sent nothing"));
  }
  // Writing to the connection the gateway closed fails (EPIPE) instead of
  // ending this process.
  ::signal(SIGPIPE, SIG_IGN);
  // A request that sends a byte at a time, each sooner than the silence
  // ends, is cut off when its whole time is up (or sooner, by a silence,
  // on a machine too busy to keep the pace): the gateway closes it.
  {
    Tls t(g, dir);
    ASSERT_TRUE(t.Handshake());
    ASSERT_TRUE(t.Send("POST /mblog/v1/upload HTTP/1.0\r\nContent-Length: 100000\r\n\r\n"));
    bool open = true;
    for (int i = 0; i < 1000 && open; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      open = t.Send("x");
    }
    EXPECT_FALSE(open);
    EXPECT_TRUE(g.WaitFor("closed a connection that"));
  }
  EXPECT_TRUE(g.Lines("stored post").empty());
}

// The text between `<tag>` and `</tag>` in `xml` after `from`, and where it
// ends; npos when there is none.
std::string Element(const std::string& xml, const std::string& tag, size_t* from) {
  const size_t open = xml.find("<" + tag + ">", *from);
  if (open == std::string::npos) return *from = std::string::npos, "";
  const size_t start = open + tag.size() + 2;
  const size_t end = xml.find("</" + tag + ">", start);
  if (end == std::string::npos) return *from = std::string::npos, "";
  *from = end;
  return xml.substr(start, end - start);
}

std::string Base64Decoded(const std::string& text) {
  std::string out(text.size() / 4 * 3, '\0');
  const int n =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), (int)text.size());
  if (n < 0) return "";
  out.resize((size_t)n);
  // EVP_DecodeBlock counts the padding's bytes as data.
  for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) out.pop_back();
  return out;
}

// The site list gives each site's pictures as the phone reads them: the
// title image's name, then its bytes in Base64, then the logo's name and
// bytes; the bytes are those of the files beside the script.
TEST(BlogGateway, TheSiteListCarriesEachSitesTitleImageAndLogo) {
  hosttools::TempDir tmp("bloggateway");
  const std::string dir = tmp.Path("gateway");
  bloggateway::Peer g(dir, {});
  ASSERT_TRUE(g.ok()) << g.Log();
  const Answer a =
      Ask(g, dir, std::string("GET /mblog/v4/sites?siteVer=0 HTTP/1.0\r\n") + kDevice + "\r\n");
  ASSERT_EQ(200, a.status) << a.body;
  const std::string folder =
      fs::path(BLOG_GATEWAY_SCRIPT).parent_path().string() + "/blog-gateway/";
  size_t at = a.body.find("<site id=\"hostblog\"");
  ASSERT_NE(at, std::string::npos) << a.body;
  for (const char* icon : {"icon", "icon2"}) {
    SCOPED_TRACE(icon);
    const std::string name = Element(a.body, std::string(icon) + "name", &at);
    ASSERT_NE(at, std::string::npos) << a.body;
    const std::string data = Element(a.body, std::string(icon) + "file", &at);
    ASSERT_NE(at, std::string::npos) << a.body;
    EXPECT_EQ(name, std::string(icon) == "icon" ? "hostblog-title.png" : "hostblog-logo.png");
    std::ifstream file(folder + name, std::ios::binary);
    ASSERT_TRUE(file.good()) << folder + name;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(Base64Decoded(data), bytes);
  }
}

TEST(BlogGateway, OnlyNamesOneWholePathAndABusyPortIsOneLine) {
  hosttools::TempDir tmp("bloggateway");
  const std::string dir = tmp.Path("gateway");
  bloggateway::Peer g(dir, {"--fail", "500", "--only", "/mblog/v1/auth/login"});
  ASSERT_TRUE(g.ok()) << g.Log();
  EXPECT_EQ(500, Ask(g, dir, Login("hostblog")).status);
  // The login check's path starts with the login's: it is answered.
  Answer a = Ask(
      g, dir,
      std::string("GET /mblog/v1/auth/logincheck?site=hostblog HTTP/1.0\r\n") + kDevice + "\r\n");
  EXPECT_EQ(200, a.status) << a.body;

  // A second gateway on the same port says so in one line and ends.
  bloggateway::Peer second(tmp.Path("second"), {"--listen", g.address()});
  EXPECT_FALSE(second.ok());
  const std::string log = second.Log();
  EXPECT_NE(std::string::npos, log.find("blog-gateway: cannot listen on " + g.address())) << log;
  EXPECT_EQ(std::string::npos, log.find("Traceback")) << log;
}

}  // namespace
