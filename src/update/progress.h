// When a download reports progress: after every 262,144 new bytes, and once
// more when the announced length is reached. Pure; one per download.
#pragma once

#include <cstdint>
#include <optional>

namespace ondeo::update {

inline constexpr std::uint64_t kProgressStep = 262'144;

struct ProgressEvent {
  std::uint64_t done;
  std::uint64_t total;  // announced length, 0 when none was announced
};

class ProgressReporter {
 public:
  explicit ProgressReporter(std::uint64_t total) : total_(total) {}

  // Adds a chunk; answers the event to emit, if one is due.
  std::optional<ProgressEvent> add(std::uint64_t chunk) {
    done_ += chunk;
    if (done_ - reported_ < kProgressStep && !(total_ != 0 && done_ == total_)) return std::nullopt;
    reported_ = done_;
    return ProgressEvent{done_, total_};
  }

 private:
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  std::uint64_t reported_ = 0;
};

}  // namespace ondeo::update
