// A loopback HTTP server that serves the files of one directory, for the
// tests that make the real player fetch a stream.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ondeo::mpv {

class HttpFileServer {
 public:
  // Listens on 127.0.0.1 at a free port. Unknown paths get 404.
  explicit HttpFileServer(std::filesystem::path root);
  ~HttpFileServer();
  HttpFileServer(const HttpFileServer&) = delete;
  HttpFileServer& operator=(const HttpFileServer&) = delete;

  std::string url(const std::string& file_name) const;

 private:
  void accept_loop();
  void serve(int client);

  std::filesystem::path root_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
};

}  // namespace ondeo::mpv
