// One HTTPS download into a file, with progress and time-outs. Blocking: runs
// on the calling worker thread with a main context of its own, never on the
// window's thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "update/expected.h"
#include "update/progress.h"

namespace ondeo::update {

struct DownloadOptions {
  // Reaching the server (name lookup, connection, TLS) must finish within this.
  std::chrono::milliseconds connect_timeout{15'000};
  // After that, the download fails when no byte arrives for this long.
  std::chrono::milliseconds idle_timeout{30'000};
  // A PEM certificate trusted in addition to the system's (test builds only).
  std::filesystem::path extra_trusted_certificate;
};

using ProgressSink = std::function<void(const ProgressEvent&)>;

// Fetches `url` into `destination` (created or truncated). Errors: "network"
// (no connection, TLS refused, time-out, broken body), "HTTP <status>" for a
// status outside 200-299, "storage" when the file cannot be written. A failed
// download leaves what was written.
MaybeFailure download_to_file(const std::string& url, const std::filesystem::path& destination,
                              const DownloadOptions& options, const ProgressSink& progress);

}  // namespace ondeo::update
