// Where the libraries' warnings and errors go: standard output and a rotated
// log file in the per-user log directory, stamped in UTC. Lower levels are
// dropped (G_MESSAGES_DEBUG still shows them on standard error for developers).
#pragma once

#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

namespace ondeo {

inline constexpr std::uintmax_t kLogFileLimit = 40000;
inline constexpr const char* kLogFileName = "ondeo.log";

// Pure: `message` with every address cut down to its scheme and host, so
// credentials in paths or queries (provider accounts) never reach a log.
std::string redact_urls(std::string_view message);

// Pure: one log line, e.g. "2025-03-01T18:04:05.123Z WARN libsoup: text\n".
std::string format_log_line(std::int64_t unix_micros, std::string_view level,
                            std::string_view domain, std::string_view message);

// A log file that never grows past `limit` bytes: when a line would push it
// over, the file becomes "<name>.1" (replacing the previous one) and a new one
// starts. Thread-safe.
class RotatingLogFile {
 public:
  RotatingLogFile(std::string path, std::uintmax_t limit);
  void append(std::string_view line);

 private:
  void open();
  std::mutex mutex_;
  std::string path_;
  std::uintmax_t limit_;
  std::uintmax_t size_ = 0;
  std::ofstream out_;
};

// Installs the GLib log writer for this process. Main thread, at start.
void install_logger(const std::string& log_dir);

}  // namespace ondeo
