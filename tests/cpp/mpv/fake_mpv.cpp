// Stands in for mpv in the process tests. It records how it was started,
// serves a small subset of the JSON IPC and can misbehave on request.
//
// Environment:
//   FAKE_MPV_DIR       where it records "probes" (one line per --version run),
//                      "args" (its arguments, one per line) and "address"
//                      (the address it was asked to load)
//   FAKE_MPV_VERSION   what --version prints (default "mpv 0.35.1 ...")
//   FAKE_MPV_VERSION_DELAY_MS  how long --version takes
//   FAKE_MPV_SCENARIO  play (default) | events | garbled | forced-sub |
//                      no-duration | no-socket | refuse-load
//   FAKE_MPV_EXIT_AFTER_MS, FAKE_MPV_EXIT_STATUS
//                      end by itself that long after the address arrived
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// An unset variable gives the fallback; a variable set to an empty string stays empty.
std::string env(const char* name, const char* fallback = "") {
  const char* value = std::getenv(name);
  return value ? value : fallback;
}

// Does nothing when FAKE_MPV_DIR is unset, so the program also runs outside the tests. Probes
// append one line per run so runs can be counted; the other records are overwritten.
void record(const std::string& file, const std::string& text, bool append) {
  std::string dir = env("FAKE_MPV_DIR");
  if (dir.empty()) return;
  std::ofstream out(dir + "/" + file, append ? std::ios::app : std::ios::trunc);
  out << text;
}

// Loops because write may send only part of the bytes. An error or a zero-byte write ends it
// quietly, which, with SIGPIPE ignored in main, also covers a reader that has gone away.
void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// State shared by the handlers and main. loaded_at stays empty until a loadfile is accepted, and
// it gates both the time-pos answers and the self-exit timer.
struct Player {
  std::string scenario = env("FAKE_MPV_SCENARIO", "play");
  std::optional<Clock::time_point> loaded_at;
  int polls = 0;

  // Writes one line, in two pieces for the "events" scenario so the reader
  // has to join lines across reads.
  void send_line(int fd, const std::string& line) {
    std::string bytes = line + "\n";
    if (scenario == "events") {
      // An unrelated event line also precedes each reply, so the reader must skip lines that are
      // not the answer it is waiting for.
      write_all(fd, R"({"event":"property-change","id":1,"name":"pause","data":false})"
                    "\n");
      write_all(fd, bytes.substr(0, bytes.size() / 2));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      write_all(fd, bytes.substr(bytes.size() / 2));
    } else {
      write_all(fd, bytes);
    }
  }

  // A null result becomes a "property unavailable" error in answer. time-pos counts every poll,
  // even those before loading, and reports seconds since the load.
  Json property(const std::string& name) {
    if (name == "time-pos") {
      ++polls;
      if (!loaded_at) return Json();
      return std::chrono::duration<double>(Clock::now() - *loaded_at).count();
    }
    if (name == "duration") return scenario == "no-duration" ? Json() : Json(100.0);
    if (name == "current-tracks/audio/lang") return "fra";
    if (name == "current-tracks/sub")
      return scenario == "forced-sub" ? Json{{"id", 1}, {"lang", "fre"}, {"forced", true}}
                                      : Json{{"id", 2}, {"lang", "eng"}, {"forced", false}};
    return Json();
  }

  void answer(int fd, const Json& request) {
    Json id = request.value("request_id", Json(0));
    const Json& command = request["command"];
    std::string verb = command.at(0);
    if (verb == "loadfile") {
      // The address is recorded before any refusal, so tests can see it arrived over IPC in every
      // scenario.
      record("address", command.at(1).get<std::string>(), false);
      if (scenario == "refuse-load") {
        send_line(fd, Json{{"request_id", id}, {"error", "invalid parameter"}}.dump());
        return;
      }
      loaded_at = Clock::now();
      send_line(fd,
                Json{{"request_id", id}, {"error", "success"}, {"data", {{"playlist_entry_id", 1}}}}
                    .dump());
      // The success reply goes out before the start-file event, so the client gets its answer
      // first and then an event to skip.
      send_line(fd, R"({"event":"start-file","playlist_entry_id":1})");
    } else if (verb == "get_property") {
      Json data = property(command.at(1));
      Json reply{{"request_id", id},
                 {"error", data.is_null() ? "property unavailable" : "success"}};
      if (!data.is_null()) reply["data"] = data;
      // Every other poll of the "garbled" scenario breaks off mid-answer;
      // its time, 666, must never be reported.
      if (scenario == "garbled" && polls % 2 == 1 && command.at(1) == "time-pos") {
        reply["data"] = 666;
        send_line(fd, reply.dump());
        send_line(fd, R"({"data":{"lang":"en)");
        return;
      }
      send_line(fd, reply.dump());
    } else if (verb == "quit" || (verb == "keypress" && command.at(1) == "ESC")) {
      std::exit(0);
    }
  }

  // Serves one client until it closes or a read fails. Bytes are split on newlines and any partial
  // line is kept in pending for the next read. Parsing with allow_exceptions false yields a
  // discarded value instead of throwing, and anything that is not an object with a command is
  // dropped.
  void serve(int fd) {
    std::string pending;
    char buffer[4096];
    while (true) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) return;
      pending.append(buffer, static_cast<std::size_t>(n));
      std::size_t newline;
      while ((newline = pending.find('\n')) != std::string::npos) {
        Json request = Json::parse(pending.substr(0, newline), nullptr, false);
        pending.erase(0, newline + 1);
        if (request.is_object() && request.contains("command")) answer(fd, request);
      }
    }
  }
};

int listen_on(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path is cut to fit sun_path with room for the terminating zero. A stale socket file is
  // removed first so bind can succeed, and any setup failure exits with status 1.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ::unlink(path.c_str());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 8) != 0)
    std::exit(1);
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);
  // A lone --version argument is a probe run. It appends one line to probes, optionally sleeps to
  // imitate a slow probe, prints the version line and exits.
  if (argc == 2 && std::string(argv[1]) == "--version") {
    record("probes", "probe\n", true);
    int delay_ms = std::atoi(env("FAKE_MPV_VERSION_DELAY_MS", "0").c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    std::string version = env("FAKE_MPV_VERSION", "mpv 0.35.1 Copyright (c) 2000-2023 mpv");
    write_all(STDOUT_FILENO, version + "\n");
    return 0;
  }

  std::string args, socket_path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    args += arg + "\n";
    // 19 is the length of "--input-ipc-server=", so the rest is the socket path; a later such
    // option overwrites an earlier one.
    if (arg.starts_with("--input-ipc-server=")) socket_path = arg.substr(19);
  }
  record("args", args, false);

  Player player;
  // With no socket the process only waits for signals, so the client can only give up and kill it.
  if (player.scenario == "no-socket" || socket_path.empty()) {
    while (true) ::pause();
  }
  int listener = listen_on(socket_path);
  int exit_after_ms = std::atoi(env("FAKE_MPV_EXIT_AFTER_MS", "0").c_str());
  // Clients are served one at a time. The timeout matters only once an address has loaded and an
  // exit delay is set. For example, with a 200 ms delay and 50 ms elapsed the timeout is 150, and
  // the process exits with FAKE_MPV_EXIT_STATUS when the check finds no time left.
  while (true) {
    int timeout = -1;
    if (exit_after_ms > 0 && player.loaded_at) {
      auto left = *player.loaded_at + std::chrono::milliseconds(exit_after_ms) - Clock::now();
      timeout =
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
      if (timeout <= 0) {
        ::unlink(socket_path.c_str());
        return std::atoi(env("FAKE_MPV_EXIT_STATUS", "0").c_str());
      }
    }
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, timeout) <= 0) continue;
    int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    player.serve(client);
    ::close(client);
  }
}
