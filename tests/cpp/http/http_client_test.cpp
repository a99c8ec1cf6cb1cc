// The HTTP client against loopback servers, driven by the test's main loop.
#include "http/http_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "scripted_server.h"

namespace ondeo::http {
namespace {
using testing::ScriptedServer;
using Clock = std::chrono::steady_clock;

// Runs the main loop until `done` or the deadline.
bool run_until(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  // The deadline is fixed once. Each pass runs one non-blocking iteration of the default main
  // context, and the short sleep keeps the loop from spinning a core. The result is false only
  // when time runs out before done holds.
  auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// start gets a Respond that stores the reply. The reply can arrive during start itself or from a
// main-loop iteration inside run_until. If none arrives in time, the test sees a failed Reply.
Reply await(const std::function<void(Respond)>& start) {
  std::optional<Reply> answer;
  start([&](Reply r) { answer = std::move(r); });
  if (!run_until([&] { return answer.has_value(); })) return Reply::fail("no answer in time");
  return std::move(*answer);
}

// Body chunks arrive as base64 strings. g_base64_decode allocates, so the bytes are copied into a
// string before the buffer is freed.
std::string decode(const Json& chunk) {
  gsize size = 0;
  guchar* raw = g_base64_decode(chunk.get<std::string>().c_str(), &size);
  std::string bytes(reinterpret_cast<char*>(raw), size);
  g_free(raw);
  return bytes;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // fetch answers the request id at once. A refusal is recorded as a test failure and yields id 0.
  RequestId start(Json args) {
    Reply reply = client_.fetch(args);
    EXPECT_TRUE(reply.is_ok()) << reply.error();
    return reply.is_ok() ? reply.value().get<RequestId>() : 0;
  }
  Reply head(RequestId id) {
    return await([&](Respond r) { client_.send(id, std::move(r)); });
  }
  Reply read(RequestId id) {
    return await([&](Respond r) { client_.read_body(id, std::move(r)); });
  }
  // Reads chunk by chunk to the end; answers the body and the number of chunks.
  std::pair<std::string, int> read_all(RequestId id) {
    std::string body;
    int chunks = 0;
    // Ends on the first failed read or on a null value, the end of the body, returning what was
    // gathered so far.
    while (true) {
      Reply r = read(id);
      EXPECT_TRUE(r.is_ok()) << r.error();
      if (!r.is_ok() || r.value().is_null()) return {body, chunks};
      body += decode(r.value());
      ++chunks;
    }
  }
  // Names are matched case-insensitively, and repeated headers are joined with commas in arrival
  // order. For example, X-Two: a and X-Two: b give "a,b". An absent header gives an empty string.
  static std::string header(const Json& head, const std::string& name) {
    std::string joined;
    for (const auto& pair : head["headers"])
      if (g_ascii_strcasecmp(pair[0].get<std::string>().c_str(), name.c_str()) == 0)
        joined += (joined.empty() ? "" : ",") + pair[1].get<std::string>();
    return joined;
  }

  HttpClient client_;
};

TEST_F(HttpClientTest, ReadsStatusHeadersAndAChunkedBodyInPieces) {
  // The 50 ms pauses make the three chunks arrive separately. The check allows more than three
  // reads, because the client may split them further.
  ScriptedServer server([](int fd, const std::string&) {
    ScriptedServer::send_all(fd,
                             "HTTP/1.1 201 Made\r\nX-Two: a\r\nX-Two: b\r\nConnection: close\r\n"
                             "Transfer-Encoding: chunked\r\n\r\n");
    for (const char* part : {"first,", "second,", "third"}) {
      ScriptedServer::send_all(fd, ScriptedServer::chunk(part));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ScriptedServer::send_all(fd, "0\r\n\r\n");
  });
  auto id = start({{"url", server.url("/list?user=u&password=p")}, {"connectTimeout", 15000}});
  Reply h = head(id);
  ASSERT_TRUE(h.is_ok()) << h.error();
  EXPECT_EQ(h.value()["status"], 201);
  EXPECT_EQ(h.value()["statusText"], "Made");
  // Credentials in the query are kept in the reported url.
  EXPECT_EQ(h.value()["url"], server.url("/list?user=u&password=p"));
  EXPECT_EQ(header(h.value(), "x-two"), "a,b");
  EXPECT_EQ(h.value()["rid"], id);
  auto [body, chunks] = read_all(id);
  EXPECT_EQ(body, "first,second,third");
  EXPECT_GE(chunks, 3);
  EXPECT_EQ(client_.open_requests(), 0u);  // finished requests are forgotten
}

TEST_F(HttpClientTest, SendsMethodHeadersAndBody) {
  ScriptedServer server([](int fd, const std::string&) {
    ScriptedServer::send_all(fd,
                             "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n"
                             "Connection: close\r\n\r\nnope");
  });
  // The lowercase method must go on the wire as "POST", and the body is base64 for the JSON shown.
  auto id = start({{"url", server.url("/v1/groups")},
                   {"method", "post"},
                   {"headers", Json::array({Json::array({"Content-Type", "application/json"}),
                                            Json::array({"Authorization", "Bearer t"})})},
                   {"body", "eyJhIjoxfQ=="}});  // {"a":1}
  Reply h = head(id);
  ASSERT_TRUE(h.is_ok()) << h.error();
  EXPECT_EQ(h.value()["status"], 404);  // a status is an answer, not a failure
  EXPECT_EQ(read_all(id).first, "nope");
  std::string request = server.requests().at(0);
  EXPECT_TRUE(request.starts_with("POST /v1/groups HTTP/1.1\r\n")) << request;
  EXPECT_NE(request.find("Content-Type: application/json\r\n"), std::string::npos) << request;
  EXPECT_NE(request.find("Authorization: Bearer t\r\n"), std::string::npos) << request;
}

TEST_F(HttpClientTest, FollowsRedirectsAndKeepsCredentialsAtTheFirstOrigin) {
  // The first server answers 302 with the other server's absolute address. Being on another port,
  // that address is another origin.
  ScriptedServer other([](int fd, const std::string&) {
    ScriptedServer::send_all(fd,
                             "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  });
  std::string target = other.url("/final");
  // target is taken before the first server starts and is captured by value, so the redirect
  // script does not depend on this scope.
  ScriptedServer first([target](int fd, const std::string&) {
    ScriptedServer::send_all(fd, "HTTP/1.1 302 Found\r\nLocation: " + target +
                                     "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  });
  auto id = start({{"url", first.url("/start")},
                   {"headers", Json::array({Json::array({"Authorization", "Bearer secret"})})}});
  Reply h = head(id);
  ASSERT_TRUE(h.is_ok()) << h.error();
  EXPECT_EQ(h.value()["status"], 200);
  EXPECT_EQ(h.value()["url"], target);
  EXPECT_EQ(read_all(id).first, "ok");
  // The Authorization header reaches the first origin but is dropped after the redirect to the
  // other one.
  EXPECT_NE(first.requests().at(0).find("Authorization: Bearer secret"), std::string::npos);
  EXPECT_EQ(other.requests().at(0).find("Authorization"), std::string::npos);
}

TEST_F(HttpClientTest, GivesUpConnectingAfterTheConnectTimeout) {
  // A listener whose queue is full and that never accepts: connects hang.
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listener, 0);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  std::vector<int> fillers;
  // These four connections are never accepted, so the queue of a listener with backlog 0 is full.
  // The sleep lets their handshakes settle before the client tries.
  for (int i = 0; i < 4; ++i) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    fillers.push_back(s);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

  auto began = Clock::now();
  auto id = start({{"url", url}, {"connectTimeout", 300}});
  Reply h = head(id);
  auto waited = Clock::now() - began;
  ASSERT_FALSE(h.is_ok());
  EXPECT_EQ(h.error(), "Connection timed out");
  // The window has slack below the 300 ms timeout and stays well under 3 s, showing that the
  // configured timeout is what ended the wait.
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::seconds(3));
  for (int s : fillers) ::close(s);
  ::close(listener);
}

TEST_F(HttpClientTest, CancellingDuringTheBodyClosesTheConnectionAtOnce) {
  std::atomic<bool> client_gone{false};
  // The server writes 16 KiB chunks every millisecond until a send fails. client_gone therefore
  // marks the moment the client has closed the connection.
  ScriptedServer server([&](int fd, const std::string&) {
    ScriptedServer::send_all(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    std::string block(16 * 1024, 'x');
    while (ScriptedServer::send_all(fd, ScriptedServer::chunk(block)))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client_gone = true;
  });
  auto id = start({{"url", server.url("/live.ts")}});
  ASSERT_TRUE(head(id).is_ok());
  ASSERT_TRUE(read(id).is_ok());
  std::optional<Reply> pending;
  // This read is left waiting when cancel runs. It must still be answered, within 2 s, and the
  // server must see the close within 3 s.
  client_.read_body(id, [&](Reply r) { pending = std::move(r); });
  EXPECT_TRUE(client_.cancel(id).is_ok());
  EXPECT_TRUE(run_until([&] { return pending.has_value(); }, std::chrono::seconds(2)));
  EXPECT_TRUE(run_until([&] { return client_gone.load(); }, std::chrono::seconds(3)));
  EXPECT_FALSE(read(id).is_ok());           // the id is gone
  EXPECT_TRUE(client_.cancel(id).is_ok());  // cancelling twice is harmless
}

TEST_F(HttpClientTest, DroppingATakenBodyMidStreamNeitherBlocksNorKeepsTheConnection) {
  // Unlike the test above, this server writes without pausing.
  std::atomic<bool> client_gone{false};
  ScriptedServer server([&](int fd, const std::string&) {
    ScriptedServer::send_all(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    std::string block(16 * 1024, 'y');
    // As fast as the client takes it: closing must not mean reading it all.
    while (ScriptedServer::send_all(fd, ScriptedServer::chunk(block))) {
    }
    client_gone = true;
  });
  auto id = start({{"url", server.url("/endless")}});
  Reply h = head(id);
  ASSERT_TRUE(h.is_ok());
  std::string path = h.value()["bodyPath"];
  ASSERT_TRUE(path.starts_with("/__http/"));
  // The "/__http/" prefix is 8 characters, so the rest of the path is the token.
  std::string token = path.substr(8);
  // take_body hands the stream out only for the right token, and only once.
  EXPECT_FALSE(client_.take_body("wrong-token"));
  auto body = client_.take_body(token);
  ASSERT_TRUE(body);
  EXPECT_FALSE(client_.take_body(token));  // handed over once
  char buf[8192];
  EXPECT_GT(g_input_stream_read(body.get(), buf, sizeof buf, nullptr, nullptr), 0);
  // Reads as WebKit makes them, 8 KiB at a time, so the read-ahead is running.
  for (int i = 0; i < 50; ++i) {
    std::optional<gssize> got;
    // The callback stores the result through the user-data pointer. run_until waits for it, so got
    // is still alive when the callback writes to it.
    g_input_stream_read_async(
        body.get(), buf, sizeof buf, G_PRIORITY_DEFAULT, nullptr,
        [](GObject* s, GAsyncResult* r, gpointer d) {
          *static_cast<std::optional<gssize>*>(d) =
              g_input_stream_read_finish(G_INPUT_STREAM(s), r, nullptr);
        },
        &got);
    ASSERT_TRUE(run_until([&] { return got.has_value(); }));
    ASSERT_GT(*got, 0);
  }
  // The page stops reading for a while: the read-ahead fills up and pauses.
  run_until([] { return false; }, std::chrono::milliseconds(300));
  // Then aborts: WebKit cancels its read and drops the stream.
  auto began = Clock::now();
  GObjectPtr<GCancellable> webkit_cancel(g_cancellable_new());
  std::optional<gssize> last;
  // The loop stops at the first result at or below zero. Since the cancel is made during read 100,
  // only one more read (101) is allowed, so a stream that kept returning buffered data after the
  // cancel would leave last empty.
  for (int i = 0; i <= 101 && !last; ++i) {
    std::optional<gssize> got;
    g_input_stream_read_async(
        body.get(), buf, sizeof buf, G_PRIORITY_DEFAULT, webkit_cancel.get(),
        [](GObject* s, GAsyncResult* r, gpointer d) {
          *static_cast<std::optional<gssize>*>(d) =
              g_input_stream_read_finish(G_INPUT_STREAM(s), r, nullptr);
        },
        &got);
    if (i == 100) g_cancellable_cancel(webkit_cancel.get());
    ASSERT_TRUE(run_until([&] { return got.has_value(); }));
    if (*got <= 0) last = got;
  }
  // The read after the cancel already fails, though data was buffered.
  ASSERT_TRUE(last);
  EXPECT_LT(*last, 0);
  // Dropping the stream must release the connection promptly. The whole abort, measured from just
  // before the cancelled reads, must take under 500 ms.
  body.reset();
  EXPECT_LT(Clock::now() - began, std::chrono::milliseconds(500));
  EXPECT_TRUE(run_until([&] { return client_gone.load(); }, std::chrono::seconds(3)));
}

TEST_F(HttpClientTest, ReportsAServerThatClosesMidBody) {
  // The head announces 100000 bytes, but only 1000 are sent before the script returns and the
  // connection is closed.
  ScriptedServer server([](int fd, const std::string&) {
    ScriptedServer::send_all(
        fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(1000, 'z'));
  });
  auto id = start({{"url", server.url("/")}});
  ASSERT_TRUE(head(id).is_ok());
  std::string received;
  // Reply::ok() only gives r a starting value, which the loop condition replaces before any use.
  Reply r = Reply::ok();
  while ((r = read(id)).is_ok() && !r.value().is_null()) received += decode(r.value());
  EXPECT_FALSE(r.is_ok()) << "a short body must not look complete";
  EXPECT_EQ(received, std::string(1000, 'z'));
}

TEST_F(HttpClientTest, RefusesWhatCannotBeSentSafely) {
  struct Case {
    Json args;
    const char* error;
  };
  // The cases cover a non-http scheme or unparsable address, a method containing a space, a header
  // value containing CRLF, a header name with a space, a header entry that is not a pair, and a
  // negative timeout. Each is refused by fetch itself with its exact message.
  const Case cases[] = {
      {{{"url", "file:///etc/passwd"}}, "Only http and https addresses are allowed"},
      {{{"url", "ftp://host/x"}}, "Only http and https addresses are allowed"},
      {{{"url", "not a url"}}, "Only http and https addresses are allowed"},
      {{{"url", "http://h/"}, {"method", "GET /x"}}, "Invalid method"},
      {{{"url", "http://h/"}, {"headers", Json::array({Json::array({"X-A", "v\r\nInjected: 1"})})}},
       "Invalid header"},
      {{{"url", "http://h/"}, {"headers", Json::array({Json::array({"Bad Name", "v"})})}},
       "Invalid header"},
      {{{"url", "http://h/"}, {"headers", Json::array({"X-A"})}}, "Invalid headers"},
      {{{"url", "http://h/"}, {"connectTimeout", -1}}, "Invalid connect timeout"},
  };
  for (const auto& c : cases) {
    Reply r = client_.fetch(c.args);
    ASSERT_FALSE(r.is_ok()) << c.args.dump();
    EXPECT_EQ(r.error(), c.error) << c.args.dump();
  }
  // No refused fetch leaves an open request behind.
  EXPECT_EQ(client_.open_requests(), 0u);
}

TEST_F(HttpClientTest, CancellingBeforeTheHeadFailsTheWaitingSend) {
  // The 300 ms delay before the head means cancel lands while send is still waiting.
  ScriptedServer server([](int fd, const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ScriptedServer::send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  });
  auto id = start({{"url", server.url("/")}});
  std::optional<Reply> waiting;
  client_.send(id, [&](Reply r) { waiting = std::move(r); });
  client_.cancel(id);
  ASSERT_TRUE(run_until([&] { return waiting.has_value(); }, std::chrono::seconds(2)));
  ASSERT_FALSE(waiting->is_ok());
  EXPECT_EQ(waiting->error(), "Request cancelled");
}

}  // namespace
}  // namespace ondeo::http
