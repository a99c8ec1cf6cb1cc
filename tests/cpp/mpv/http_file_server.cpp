#include "http_file_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ondeo::mpv {
namespace {

// MSG_NOSIGNAL keeps a client that hung up from raising SIGPIPE in the test process. Partial sends
// are retried and errors end the write quietly.
void send_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string content_type(const std::filesystem::path& file) {
  if (file.extension() == ".mp4") return "video/mp4";
  if (file.extension() == ".ts") return "video/mp2t";
  return "application/octet-stream";
}

}  // namespace

HttpFileServer::HttpFileServer(std::filesystem::path root) : root_(std::move(root)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed sin_port asks the kernel for a free port, which getsockname reads back.
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on loopback");
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { accept_loop(); });
}

HttpFileServer::~HttpFileServer() {
  stopping_ = true;
  // The acceptor is joined before the listener closes, so it never polls a closed descriptor and
  // adds no connection threads during the joins.
  acceptor_.join();
  ::close(listener_);
  std::lock_guard lock(mutex_);
  for (auto& connection : connections_) connection.join();
}

std::string HttpFileServer::url(const std::string& file_name) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + file_name;
}

void HttpFileServer::accept_loop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 100) <= 0) continue;
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, client] {
      serve(client);
      ::close(client);
    });
  }
}

void HttpFileServer::serve(int client) {
  std::string request;
  char buffer[2048];
  // Reads until the blank line that ends the headers, or until at least 64 KiB has arrived; any
  // body is ignored.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  std::istringstream first_line(request.substr(0, request.find("\r\n")));
  std::string method, target;
  first_line >> method >> target;
  // Only the text after the last slash is used, so /a/b/clip.ts and /clip.ts both serve
  // root/clip.ts. A query string would stay part of the name.
  std::string name = target.substr(target.find_last_of('/') + 1);
  std::ifstream file(root_ / name, std::ios::binary);
  if (name.empty() || !file) {
    send_all(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  std::stringstream body;
  body << file.rdbuf();
  std::string bytes = body.str();
  send_all(client, "HTTP/1.1 200 OK\r\nContent-Type: " + content_type(root_ / name) +
                       "\r\nContent-Length: " + std::to_string(bytes.size()) +
                       "\r\nConnection: close\r\n\r\n");
  // HEAD gets the same headers, including the real Content-Length, but no body.
  if (method != "HEAD") send_all(client, bytes);
}

}  // namespace ondeo::mpv
