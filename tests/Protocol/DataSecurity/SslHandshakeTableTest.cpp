// The SSL client's handshake step table walked as data: whole handshakes
// (full with and without a server key exchange, with a client certificate,
// an anonymous suite, a resumed session) step by step through the
// acceptance check and the step transitions, with the connection-state
// word after every step of a full one; the messages no step expects at
// their point refused; and the table's own rules: every way on leads to a
// step of the table or to the finish, a message is taken only by a step
// that reads with a decoder of its own type, and a message a step passes
// over is taken further on under the same flags.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "SslConnection.h"
#include "SslHandshake.h"

namespace {

// A change cipher spec sent or received, or a message the client writes:
// the step moves on without a received message.
constexpr int kNoMessage = -1;

SSLConnectionState NewConnection(UINT32 flags, bool resuming) {
  SSLConnectionState c;
  std::memset(&c, 0, sizeof c);
  c.connectionState = SSL_STATE_INITIAL;
  c.flags = flags;
  c.handshakeType = resuming ? SSL_ABBRIVIATED_HANDSHAKE_TYPE : SSL_FULL_HANDSHAKE_TYPE;
  return c;
}

// Takes one event as the record layer does: a received message is checked
// (the steps it passes over skipped first), then the step moves on. The
// step that handled the event is appended to *pSteps; false when the
// message is refused.
bool Step(SSLConnectionState* c, int message, std::vector<int>* pSteps) {
  if (message != kNoMessage) {
    for (;;) {
      BOOL skip = FALSE;
      if (!SslCheckMsgType(static_cast<UINT8>(message), c, &skip)) return false;
      if (!skip) break;
      c->connectionState = static_cast<UINT16>(c->connectionState + 1);
    }
  }
  pSteps->push_back(SslStep(c->connectionState));
  SslSetNextState(c);
  return true;
}

struct Walk {
  const char* name;
  UINT32 flags;
  bool resuming;
  std::vector<int> events;  // message types, or kNoMessage
  std::vector<int> steps;   // the step that handled each event
};

TEST(SslHandshakeTable, WholeHandshakesWalkTheirSteps) {
  const Walk kWalks[] = {
      {"RSA suite, the server's certificate: Certificate then ServerHelloDone (5 skipped)",
       SSL_F_VERIFY_SRVR_CERT,
       false,
       {kNoMessage, SSL_HT_SERVER_HELLO, SSL_HT_CERTIFICATE, SSL_HT_SERVER_HELLO_DONE, kNoMessage,
        kNoMessage, kNoMessage, kNoMessage, SSL_HT_FINISHED},
       {SSL_CW_CLNT_HELLO, SSL_CR_SRVR_HELLO, SSL_CR_SRVR_CERT, SSL_CR_SRVR_HELLO_DONE,
        SSL_CW_CLNT_KEYX, SSL_CW_CHANGE_CIPHER_SPEC, SSL_CW_FINISHED, SSL_CR_CHANGE_CIPHER_SPEC,
        SSL_CR_FINISHED}},
      {"a server key exchange after the certificate",
       SSL_F_VERIFY_SRVR_CERT | SSL_F_REQUIRED_SRVR_KEYX,
       false,
       {kNoMessage, SSL_HT_SERVER_HELLO, SSL_HT_CERTIFICATE, SSL_HT_SERVER_KEY_EXCHANGE,
        SSL_HT_SERVER_HELLO_DONE, kNoMessage, kNoMessage, kNoMessage, kNoMessage, SSL_HT_FINISHED},
       {SSL_CW_CLNT_HELLO, SSL_CR_SRVR_HELLO, SSL_CR_SRVR_CERT, SSL_CR_SRVR_KEYX,
        SSL_CR_SRVR_HELLO_DONE, SSL_CW_CLNT_KEYX, SSL_CW_CHANGE_CIPHER_SPEC, SSL_CW_FINISHED,
        SSL_CR_CHANGE_CIPHER_SPEC, SSL_CR_FINISHED}},
      {"an anonymous suite: no certificate, the key exchange at once",
       SSL_F_REQUIRED_SRVR_KEYX,
       false,
       {kNoMessage, SSL_HT_SERVER_HELLO, SSL_HT_SERVER_KEY_EXCHANGE, SSL_HT_SERVER_HELLO_DONE,
        kNoMessage, kNoMessage, kNoMessage, kNoMessage, SSL_HT_FINISHED},
       {SSL_CW_CLNT_HELLO, SSL_CR_SRVR_HELLO, SSL_CR_SRVR_KEYX, SSL_CR_SRVR_HELLO_DONE,
        SSL_CW_CLNT_KEYX, SSL_CW_CHANGE_CIPHER_SPEC, SSL_CW_FINISHED, SSL_CR_CHANGE_CIPHER_SPEC,
        SSL_CR_FINISHED}},
      {"a client certificate asked for, with its certificate verify",
       SSL_F_VERIFY_SRVR_CERT | SSL_F_AUTH_CLNT_CERT | SSL_F_REQUIRED_CERT_VERIFY,
       false,
       {kNoMessage, SSL_HT_SERVER_HELLO, SSL_HT_CERTIFICATE, SSL_HT_CERTIFICATE_REQUEST,
        SSL_HT_SERVER_HELLO_DONE, kNoMessage, kNoMessage, kNoMessage, kNoMessage, kNoMessage,
        kNoMessage, SSL_HT_FINISHED},
       {SSL_CW_CLNT_HELLO, SSL_CR_SRVR_HELLO, SSL_CR_SRVR_CERT, SSL_CR_CERT_REQ,
        SSL_CR_SRVR_HELLO_DONE, SSL_CW_CLNT_CERT, SSL_CW_CLNT_KEYX, SSL_CW_CERT_VERIFY,
        SSL_CW_CHANGE_CIPHER_SPEC, SSL_CW_FINISHED, SSL_CR_CHANGE_CIPHER_SPEC, SSL_CR_FINISHED}},
      {"a resumed session: the server's change cipher spec and Finished first",
       SSL_F_VERIFY_SRVR_CERT,
       true,
       {kNoMessage, SSL_HT_SERVER_HELLO, kNoMessage, SSL_HT_FINISHED, kNoMessage, kNoMessage},
       {SSL_CW_CLNT_HELLO, SSL_CR_SRVR_HELLO, SSL_CR_CHANGE_CIPHER_SPEC, SSL_CR_FINISHED,
        SSL_CW_CHANGE_CIPHER_SPEC, SSL_CW_FINISHED}},
  };
  for (const Walk& w : kWalks) {
    SSLConnectionState c = NewConnection(w.flags, w.resuming);
    std::vector<int> steps;
    for (int message : w.events) {
      if (!Step(&c, message, &steps)) {
        ADD_FAILURE() << w.name << ": message " << message << " refused at step "
                      << SslStep(c.connectionState);
        break;
      }
    }
    EXPECT_EQ(steps, w.steps) << w.name;
    EXPECT_EQ(c.connectionState, SSL_STATE_FINISHED) << w.name;
  }
}

// The record state and the turn move with the steps: the client's turn
// passes after its ClientHello, comes back after the ServerHelloDone and
// passes again after its Finished; the change cipher spec steps have their
// own record state.
TEST(SslHandshakeTable, AFullHandshakeMovesTheRecordStateAndTheTurn) {
  SSLConnectionState c = NewConnection(SSL_F_VERIFY_SRVR_CERT, false);
  const struct {
    int message;
    UINT16 after;
  } kSteps[] = {
      {kNoMessage, 0x1402},                // ClientHello sent: the server's turn
      {SSL_HT_SERVER_HELLO, 0x1403},       // the certificate next
      {SSL_HT_CERTIFICATE, 0x1405},        // no key exchange expected
      {SSL_HT_SERVER_HELLO_DONE, 0x0C08},  // the client's turn: its key exchange
      {kNoMessage, 0x0A0A},                // the change cipher spec record
      {kNoMessage, 0x0C0B},                // the client's Finished
      {kNoMessage, 0x120C},                // the server's change cipher spec
      {kNoMessage, 0x140D},                // the server's Finished
      {SSL_HT_FINISHED, SSL_STATE_FINISHED},
  };
  std::vector<int> steps;
  for (const auto& s : kSteps) {
    ASSERT_TRUE(Step(&c, s.message, &steps)) << "at step " << steps.size();
    EXPECT_EQ(c.connectionState, s.after) << "after step " << steps.back();
  }
}

// Messages a step does not expect where they come are refused.
TEST(SslHandshakeTable, UnexpectedMessagesAreRefused) {
  const struct {
    const char* what;
    UINT16 step;
    UINT32 flags;
    UINT8 type;
  } kRefused[] = {
      {"a key exchange not expected (a short key, no export suite)", SSL_CR_CERT_REQ,
       SSL_F_VERIFY_SRVR_CERT, SSL_HT_SERVER_KEY_EXCHANGE},
      {"a certificate where none is expected", SSL_CR_SRVR_CERT, 0, SSL_HT_CERTIFICATE},
      {"a key exchange skipped to without being expected", SSL_CR_SRVR_CERT, SSL_F_VERIFY_SRVR_CERT,
       SSL_HT_SERVER_KEY_EXCHANGE},
      {"a certificate request where the key exchange must come", SSL_CR_SRVR_KEYX,
       SSL_F_REQUIRED_SRVR_KEYX, SSL_HT_CERTIFICATE_REQUEST},
      {"a ServerHelloDone where the key exchange must come", SSL_CR_SRVR_KEYX,
       SSL_F_REQUIRED_SRVR_KEYX, SSL_HT_SERVER_HELLO_DONE},
      {"a second ServerHello", SSL_CR_SRVR_CERT, SSL_F_VERIFY_SRVR_CERT, SSL_HT_SERVER_HELLO},
      {"a Finished before the change cipher spec", SSL_CR_CHANGE_CIPHER_SPEC, 0, SSL_HT_FINISHED},
      {"a ServerHello while the client writes", SSL_CW_CLNT_KEYX, 0, SSL_HT_SERVER_HELLO},
      {"a HelloRequest where the ServerHello must come", SSL_CR_SRVR_HELLO, 0,
       SSL_HT_HELLO_REQUEST},
      {"anything after the last step", SSL_HANDSHAKE_STEP_NUM, 0, SSL_HT_FINISHED},
      {"an unknown type", SSL_CR_SRVR_HELLO_DONE, 0, 99},
  };
  for (const auto& r : kRefused) {
    SSLConnectionState c = NewConnection(r.flags, false);
    c.connectionState = static_cast<UINT16>(SSL_RECORD_STATE_HANDSHAKE << 8 | r.step);
    BOOL skip = TRUE;
    EXPECT_EQ(SslCheckMsgType(r.type, &c, &skip), 0) << r.what;
    EXPECT_FALSE(skip) << r.what;
  }
  // A step past the table stays where it is.
  SSLConnectionState c = NewConnection(0, false);
  c.connectionState = 0x0C0E;
  SslSetNextState(&c);
  EXPECT_EQ(c.connectionState, 0x0C0E);
}

constexpr UINT32 kFlagBits[] = {SSL_F_VERIFY_SRVR_CERT, SSL_F_REQUIRED_SRVR_KEYX,
                                SSL_F_EMPTY_CLNT_KEYX, SSL_F_AUTH_CLNT_CERT,
                                SSL_F_REQUIRED_CERT_VERIFY};

// Every combination of the handshake's connection flags.
std::vector<UINT32> EveryFlagSet() {
  std::vector<UINT32> sets;
  for (unsigned m = 0; m < (1u << std::size(kFlagBits)); ++m) {
    UINT32 f = 0;
    for (size_t b = 0; b < std::size(kFlagBits); ++b)
      if ((m & (1u << b)) != 0) f |= kFlagBits[b];
    sets.push_back(f);
  }
  return sets;
}

TEST(SslHandshakeTable, EveryWayOnLeadsToAStepOfTheTable) {
  for (UINT16 step = 0; step < SSL_HANDSHAKE_STEP_NUM; ++step) {
    const SslHandshakeStep& s = gaSslHandshakeSteps[step];
    bool unconditional = false;
    for (const SslStepNext& n : s.next) {
      if (n.when == SSL_NEXT_END) break;
      EXPECT_TRUE(n.step < SSL_HANDSHAKE_STEP_NUM || n.step == SSL_NEXT_HANDSHAKE_DONE) << s.pName;
      EXPECT_TRUE(n.recordState == SSL_NEXT_SAME_RECORD_STATE ||
                  n.recordState == SSL_RECORD_STATE_HANDSHAKE ||
                  n.recordState == SSL_RECORD_STATE_CHANGE_CIPHER_SPEC)
          << s.pName;
      EXPECT_FALSE(unconditional) << s.pName << ": a way after an unconditional one";
      unconditional = unconditional || n.when == SSL_NEXT_ALWAYS;
    }
    // The last way holds whatever the flags: no step is left without one.
    EXPECT_TRUE(unconditional) << s.pName << " has no way on in every case";
  }
}

TEST(SslHandshakeTable, MessagesAreTakenOnlyByReadingStepsOfTheirType) {
  for (UINT16 step = 0; step < SSL_HANDSHAKE_STEP_NUM; ++step) {
    const SslHandshakeStep& s = gaSslHandshakeSteps[step];
    const bool reads = std::string(s.pName).rfind("SSL_CR_", 0) == 0;
    for (const SslStepAccept& a : s.accept) {
      if (a.take == SSL_TAKE_END) break;
      EXPECT_TRUE(reads) << s.pName << " is the client's own step and takes a message";
      EXPECT_NE(s.handler, nullptr) << s.pName << " takes a message without a decoder";
      if (a.take == SSL_TAKE) {
        EXPECT_EQ(a.type, s.type) << s.pName << " takes a message of another step's type";
      }
    }
  }
}

// A message that makes a step be passed over is taken by a later step under
// every set of flags with which it was passed over.
TEST(SslHandshakeTable, AMessagePassedOverIsTakenFurtherOn) {
  for (UINT16 step = 0; step < SSL_HANDSHAKE_STEP_NUM; ++step) {
    for (const SslStepAccept& a : gaSslHandshakeSteps[step].accept) {
      if (a.take == SSL_TAKE_END) break;
      if (a.take != SSL_TAKE_SKIP) continue;
      for (UINT32 flags : EveryFlagSet()) {
        if ((flags & a.flagsSet) != a.flagsSet || (flags & a.flagsClear) != 0) continue;
        SSLConnectionState c = NewConnection(flags, false);
        c.connectionState = static_cast<UINT16>(SSL_RECORD_STATE_HANDSHAKE << 8 | step);
        std::vector<int> steps;
        ASSERT_TRUE(Step(&c, a.type, &steps))
            << gaSslHandshakeSteps[step].pName << " passes over type " << int(a.type)
            << " with flags " << flags << " to a step that refuses it";
        EXPECT_GT(steps.back(), step);
        EXPECT_EQ(gaSslHandshakeSteps[steps.back()].type, a.type);
      }
    }
  }
}

}  // namespace
