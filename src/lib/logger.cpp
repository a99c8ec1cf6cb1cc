/*
 * Routes every GLib log event of this process through write_log. Warnings and worse have address
 * paths and credentials stripped, are stamped as one UTC line, and are written to standard output.
 * Once install_logger has made the file, they also go to a RotatingLogFile held in a
 * function-local static. RotatingLogFile counts its own bytes under a mutex and keeps one older
 * file beside the current one.
 */
#include "logger.h"

#include <glib.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "gobject_ptr.h"
#include "paths.h"

namespace ondeo {
namespace {

bool is_scheme_char(char c) { return g_ascii_isalnum(c) || c == '+' || c == '-' || c == '.'; }

bool ends_address(char c) {
  return g_ascii_isspace(c) || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`';
}

// Tested from most severe down, so a value carrying several level bits is named by the highest.
const char* level_name(GLogLevelFlags level) {
  if (level & G_LOG_LEVEL_ERROR) return "ERROR";
  if (level & G_LOG_LEVEL_CRITICAL) return "CRITICAL";
  if (level & G_LOG_LEVEL_WARNING) return "WARN";
  if (level & G_LOG_LEVEL_MESSAGE) return "MESSAGE";
  if (level & G_LOG_LEVEL_INFO) return "INFO";
  return "DEBUG";
}

std::unique_ptr<RotatingLogFile>& log_file() {
  static std::unique_ptr<RotatingLogFile> file;
  return file;
}

GLogWriterOutput write_log(GLogLevelFlags level, const GLogField* fields, gsize count,
                           gpointer user_data) {
  constexpr int kWritten = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING;
  if (!(level & kWritten)) {
    // Lower levels, G_LOG_LEVEL_MESSAGE included, are reported handled without any output unless
    // G_MESSAGES_DEBUG is set.
    if (!g_getenv("G_MESSAGES_DEBUG")) return G_LOG_WRITER_HANDLED;
    return g_log_writer_default(level, fields, count, user_data);
  }

  std::string_view domain = "ondeo", message;
  for (gsize i = 0; i < count; ++i) {
    const std::string_view key = fields[i].key;
    if (fields[i].length >= 0) continue;  // binary fields are not text
    const std::string_view text = static_cast<const char*>(fields[i].value);
    if (key == "GLIB_DOMAIN") domain = text;
    if (key == "MESSAGE") message = text;
  }
  const std::string line =
      format_log_line(g_get_real_time(), level_name(level), domain, redact_urls(message));
  // Flushed per line because standard output is fully buffered when it is not a terminal, so piped
  // output would otherwise lag.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  if (auto& file = log_file()) file->append(line);
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

std::string redact_urls(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  std::size_t i = 0;
  while (i < message.size()) {
    const auto sep = message.find("://", i);
    if (sep == std::string_view::npos) break;
    std::size_t scheme_start = sep;
    while (scheme_start > i && is_scheme_char(message[scheme_start - 1])) --scheme_start;
    if (scheme_start == sep) {  // "://" without a scheme: plain text
      out.append(message.substr(i, sep + 3 - i));
      i = sep + 3;
      continue;
    }
    std::size_t end = sep + 3;
    while (end < message.size() && !ends_address(message[end])) ++end;
    std::string_view rest = message.substr(sep + 3, end - sep - 3);
    const auto at = rest.find('@');
    // Only an '@' before the first '/', '?' or '#' counts as credentials; a later one falls inside
    // the part cut below.
    const auto slash = rest.find_first_of("/?#");
    if (at != std::string_view::npos && (slash == std::string_view::npos || at < slash))
      rest = rest.substr(at + 1);  // drop user:password@
    const auto host_end = rest.find_first_of("/?#");
    out.append(message.substr(i, sep + 3 - i));
    out.append(rest.substr(0, host_end));
    if (host_end != std::string_view::npos) out.append("/…");
    i = end;
  }
  out.append(message.substr(std::min(i, message.size())));
  return out;
}

std::string format_log_line(std::int64_t unix_micros, std::string_view level,
                            std::string_view domain, std::string_view message) {
  std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> stamp(
      g_date_time_new_from_unix_utc(unix_micros / G_USEC_PER_SEC), g_date_time_unref);
  GCharPtr date(g_date_time_format(stamp.get(), "%Y-%m-%dT%H:%M:%S"));
  char millis[8];
  // Seconds come from GDateTime and milliseconds are added separately: 1740852245123456 µs gives
  // 1740852245 s and ".123Z".
  std::snprintf(millis, sizeof millis, ".%03dZ", static_cast<int>((unix_micros / 1000) % 1000));
  std::string line = std::string(date.get()) + millis + " " + std::string(level) + " " +
                     std::string(domain) + ": " + std::string(message);
  for (auto& c : line)
    if (c == '\n' || c == '\r') c = ' ';  // one event, one line
  return line + "\n";
}

RotatingLogFile::RotatingLogFile(std::string path, std::uintmax_t limit)
    : path_(std::move(path)), limit_(limit) {
  open();
}

void RotatingLogFile::open() {
  std::error_code error;
  size_ = std::filesystem::exists(path_, error) ? std::filesystem::file_size(path_, error) : 0;
  if (error) size_ = 0;
  out_.open(path_, std::ios::app | std::ios::binary);
}

// Locked because GLib may call the writer from any thread. With limit 40000, size 39990 and a
// 20-byte line, the file is renamed to "<path>.1", or deleted if that fails. It is then reopened
// and measured again at 0, and the line starts the new file.
void RotatingLogFile::append(std::string_view line) {
  std::lock_guard lock(mutex_);
  if (size_ > 0 && size_ + line.size() > limit_) {
    out_.close();
    std::error_code error;
    std::filesystem::rename(path_, path_ + ".1", error);
    if (error) std::filesystem::remove(path_, error);
    open();
  }
  // A single line longer than the limit is cut rather than breaking the bound.
  const auto room = static_cast<std::size_t>(limit_ - std::min(size_, limit_));
  const auto part = line.substr(0, std::min(line.size(), room));
  out_.write(part.data(), static_cast<std::streamsize>(part.size()));
  out_.flush();
  size_ += part.size();
}

// The file is only attached when the directory exists or can be made; the writer is installed
// either way, so standard output still gets every line.
void install_logger(const std::string& log_dir) {
  if (ensure_directory(log_dir))
    log_file() = std::make_unique<RotatingLogFile>(log_dir + "/" + kLogFileName, kLogFileLimit);
  g_log_set_writer_func(write_log, nullptr, nullptr);
}

}  // namespace ondeo
