/*
 * Real fixtures for the update tests. Temporary folders are removed with their contents on
 * destruction, and minisign key pairs are made by running the minisign program. An HTTPS server
 * runs on its own thread and GLib main context. call() starts a command and pumps the default main
 * context until the command answers. Routes and request counts are shared between the test thread
 * and the server thread under one mutex.
 */
#include "test_support.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <optional>
#include <sstream>

namespace ondeo::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ondeo-update-XXXXXX").string();
  // g_mkdtemp replaces the XXXXXX in place, which is why it gets the string's writable buffer.
  path_ = g_mkdtemp(pattern.data());
}

TempDir::~TempDir() {
  // Errors are swallowed so that destruction never throws.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string base64(const std::string& bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  return text;
}

void run_program(const std::vector<std::string>& argv) {
  std::vector<gchar*> args;
  // The arguments point into the caller's strings, and the array is null-terminated as
  // g_spawn_sync requires. Standard output is discarded. Standard error is captured for the
  // failure message.
  for (const auto& a : argv) args.push_back(const_cast<gchar*>(a.c_str()));
  args.push_back(nullptr);
  gint status = 0;
  gchar* err = nullptr;
  GError* error = nullptr;
  gboolean ran = g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr,
                              nullptr, nullptr, &err, &status, &error);
  ASSERT_TRUE(ran) << (error ? error->message : "");
  EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr)) << argv[0] << ": " << err;
  g_free(err);
}

MinisignKey::MinisignKey() {
  // The key files go into the object's own temporary folder. -W makes a key that signs without a
  // password prompt, and -f overwrites existing files.
  run_program({ONDEO_MINISIGN, "-G", "-W", "-f", "-p", (dir_ / "key.pub").string(), "-s",
               (dir_ / "key.sec").string()});
}

std::string MinisignKey::public_key_b64() const { return base64(read_text(dir_ / "key.pub")); }

std::string MinisignKey::sign(const std::filesystem::path& file, bool legacy) const {
  // Every signature reuses file.minisig, so each call overwrites the last. The -t comment is the
  // one minisign_test edits.
  auto sig = dir_ / "file.minisig";
  std::vector<std::string> argv{
      ONDEO_MINISIGN, "-S",         "-s", (dir_ / "key.sec").string(), "-m", file.string(),
      "-x",           sig.string(), "-t", "ondeo test package"};
  if (legacy) argv.push_back("-l");
  run_program(argv);
  return base64(read_text(sig));
}

HttpsServer::HttpsServer() : cert_(dir_ / "cert.pem"), key_(dir_ / "key.pem") {
  run_program({ONDEO_OPENSSL, "req", "-x509", "-newkey", "ec", "-pkeyopt",
               "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
               "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key_.string(), "-out",
               cert_.string()});
  // The constructor blocks on this promise until the server thread reports its port, so url()
  // works once construction returns.
  std::promise<guint> ready;
  thread_ = std::thread([this, &ready] {
    context_ = g_main_context_new();
    // Pushing its own context as the thread default attaches the server's sources to this thread.
    // The default context that call() pumps never sees them.
    g_main_context_push_thread_default(context_);
    GError* error = nullptr;
    GTlsCertificate* tls = g_tls_certificate_new_from_files(cert_.c_str(), key_.c_str(), &error);
    server_ = soup_server_new("tls-certificate", tls, nullptr);
    g_object_unref(tls);
    soup_server_add_handler(server_, nullptr, &HttpsServer::handle, this, nullptr);
    // Port 0 lets the system pick a free port.
    soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_HTTPS, &error);
    GSList* uris = soup_server_get_uris(server_);
    // Reports port 0 when no URI is known, which the EXPECT_NE below catches.
    ready.set_value(uris ? static_cast<guint>(g_uri_get_port(static_cast<GUri*>(uris->data))) : 0);
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    loop_ = g_main_loop_new(context_, FALSE);
    g_main_loop_run(loop_);
    soup_server_disconnect(server_);
    g_object_unref(server_);
    // After the loop quits, any sources still pending are drained before the context is released.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  });
  port_ = ready.get_future().get();
  EXPECT_NE(port_, 0u);
}

HttpsServer::~HttpsServer() {
  // The loop may not be running yet when the server is dropped at once.
  while (!loop_ || !g_main_loop_is_running(loop_)) g_usleep(1000);
  // The loop runs on the server thread, so the quit is queued onto that thread's context and the
  // destructor then joins.
  g_main_context_invoke(
      context_,
      [](gpointer loop) {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      loop_);
  thread_.join();
}

void HttpsServer::route(const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(route);
}

std::string HttpsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

int HttpsServer::requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

void HttpsServer::handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                         gpointer self_ptr) {
  // Runs on the server thread. Every request is counted, including those that get a 404. The route
  // is copied under the lock so the reply is built without holding it.
  auto* self = static_cast<HttpsServer*>(self_ptr);
  std::optional<Route> route;
  {
    std::lock_guard lock(self->mutex_);
    ++self->requests_[path];
    if (auto it = self->routes_.find(path); it != self->routes_.end()) route = it->second;
  }
  if (!route) return soup_server_message_set_status(message, 404, nullptr);
  soup_server_message_set_status(message, route->status, nullptr);
  auto* headers = soup_server_message_get_response_headers(message);
  auto* body = soup_server_message_get_response_body(message);
  // Stalling uses chunked encoding and appends a single chunk without completing the body.
  if (route->stall) {
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    soup_message_body_append(body, SOUP_MEMORY_COPY, route->body.data(), route->body.size());
    return;  // never completed: the client sees silence after this chunk
  }
  if (route->announce_length) {
    // The whole body is appended at once, leaving the default encoding, which announces the
    // length.
    soup_message_body_append(body, SOUP_MEMORY_COPY, route->body.data(), route->body.size());
    return;
  }
  soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
  // Uneven pieces, so the client reads chunks of varying sizes.
  constexpr std::size_t kPiece = 10'007;
  // The last piece is the remainder, so it is shorter than kPiece.
  for (std::size_t at = 0; at < route->body.size(); at += kPiece)
    soup_message_body_append(body, SOUP_MEMORY_COPY, route->body.data() + at,
                             std::min(kPiece, route->body.size() - at));
  soup_message_body_complete(body);
}

std::string refused_url(const std::string& path) {
  // Binds to port 0 on loopback to learn a free port, then closes it, so a connection there is
  // refused. The address is https, so the URL rules still let it be tried.
  GSocket* socket =
      g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* any_port = g_inet_socket_address_new(loopback, 0);
  g_socket_bind(socket, any_port, FALSE, nullptr);
  GSocketAddress* bound = g_socket_get_local_address(socket, nullptr);
  guint16 port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
  g_object_unref(bound);
  g_object_unref(any_port);
  g_object_unref(loopback);
  g_object_unref(socket);  // closes it: nothing listens on the port now
  return "https://127.0.0.1:" + std::to_string(port) + path;
}

Reply call(const CommandTable& table, const std::string& name, const Json& args, int seconds) {
  const Command* command = table.find(name);
  EXPECT_NE(command, nullptr) << name;
  if (!command) return Reply::fail("no such command");
  // The answer and its mutex are held by shared pointers in the callback. That keeps them alive if
  // a late answer arrives after call() has timed out and returned. A second answer fails the test.
  auto answer = std::make_shared<std::optional<Reply>>();
  auto mutex = std::make_shared<std::mutex>();
  command->handler(args, [answer, mutex](Reply reply) {
    std::lock_guard lock(*mutex);
    EXPECT_FALSE(answer->has_value()) << "answered twice";
    *answer = std::move(reply);
    // Wakes the default context so the polling loop below notices the answer promptly.
    g_main_context_wakeup(nullptr);
  });
  // The deadline is in microseconds of monotonic time.
  gint64 deadline = g_get_monotonic_time() + gint64{seconds} * G_USEC_PER_SEC;
  for (;;) {
    {
      std::lock_guard lock(*mutex);
      if (answer->has_value()) break;
    }
    if (g_get_monotonic_time() > deadline) {
      ADD_FAILURE() << name << " did not answer within " << seconds << " s";
      return Reply::fail("no answer");
    }
    // Runs one pending source without blocking, then sleeps 1 ms before checking again.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  // Let the hand-over that follows an answer run too.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  std::lock_guard lock(*mutex);
  // Returns a copy of the stored reply, read under the lock.
  return **answer;
}

}  // namespace ondeo::test
