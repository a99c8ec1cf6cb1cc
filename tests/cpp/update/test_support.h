// Real fixtures for the update tests: temporary folders, minisign key pairs
// made with the minisign program, and an HTTPS server on loopback with a
// certificate made by openssl for the test.
#pragma once

#include <libsoup/soup.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lib/command_table.h"

namespace ondeo::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string read_text(const std::filesystem::path& path);
void write_text(const std::filesystem::path& path, const std::string& text);
std::string base64(const std::string& bytes);

// Runs a program to completion; fails the test when it exits with an error.
void run_program(const std::vector<std::string>& argv);

class MinisignKey {
 public:
  MinisignKey();
  // base64 of the public-key file, the form the host is built with.
  std::string public_key_b64() const;
  // base64 of a signature file for `file`; legacy = the "Ed" format.
  std::string sign(const std::filesystem::path& file, bool legacy = false) const;

 private:
  TempDir dir_;
};

struct Route {
  guint status = 200;
  std::string body;
  bool announce_length = true;  // false: chunked, without Content-Length
  bool stall = false;           // send headers and a little body, then nothing
};

class HttpsServer {
 public:
  HttpsServer();
  ~HttpsServer();

  void route(const std::string& path, Route route);
  std::string url(const std::string& path) const;
  int requests(const std::string& path) const;
  const std::filesystem::path& certificate() const { return cert_; }

 private:
  static void handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                     gpointer self);
  TempDir dir_;
  std::filesystem::path cert_, key_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  SoupServer* server_ = nullptr;
  std::thread thread_;
  guint port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> requests_;
};

// An https address on loopback where nothing listens.
std::string refused_url(const std::string& path);

// Calls a registered command the way the bridge does and runs the main loop
// until it answers (at most `seconds`).
Reply call(const CommandTable& table, const std::string& name, const Json& args, int seconds = 20);

}  // namespace ondeo::test
