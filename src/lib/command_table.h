// The command table: every operation the interface may call through the bridge
// is one row (name, argument schema, handler, whether the interface may call it).
// Subsystems add their rows at start-up; the bridge checks arguments against the
// schema before a handler runs, so handlers never see a missing or mistyped key.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ondeo {

using Json = nlohmann::json;

// A command's outcome: a JSON result or one error text.
class Reply {
 public:
  static Reply ok(Json value = nullptr) { return Reply(std::move(value), std::nullopt); }
  static Reply fail(std::string message) { return Reply(nullptr, std::move(message)); }

  bool is_ok() const { return !error_; }
  const Json& value() const { return value_; }
  const std::string& error() const { return *error_; }

 private:
  Reply(Json value, std::optional<std::string> error)
      : value_(std::move(value)), error_(std::move(error)) {}
  Json value_;
  std::optional<std::string> error_;
};

// Kinds an argument may have. `nullable` in ArgSpec additionally admits null.
enum class ArgType { Any, String, Number, UnsignedInt, Integer, Bool, StringList, Object, Array };

struct ArgSpec {
  std::string name;
  ArgType type = ArgType::Any;
  bool required = true;  // a required key must be present (its value may be null if nullable)
  bool nullable = false;
};

// Answers a request exactly once. May be called from any thread: the answer is
// handed to the main loop before it reaches the page.
using Respond = std::function<void(Reply)>;

// Runs on the main thread with arguments already checked against the schema.
// A synchronous handler calls `respond` before returning; an asynchronous one
// keeps it and calls it later (from any thread).
using Handler = std::function<void(const Json& args, Respond respond)>;

struct Command {
  std::string name;  // e.g. "play_with_mpv", "store.load", "http.fetch"
  std::vector<ArgSpec> args;
  Handler handler;
  bool granted = true;  // false: exists for the host's own use, refused to the page
};

class CommandTable {
 public:
  void add(Command command) { commands_.push_back(std::move(command)); }
  const Command* find(std::string_view name) const {
    for (const auto& c : commands_)
      if (c.name == name) return &c;
    return nullptr;
  }
  const std::vector<Command>& all() const { return commands_; }

 private:
  std::vector<Command> commands_;
};

// Broadcasts a host event ("mpv-progress", "store://change", …) to the page.
// Thread-safe: callable from any thread; delivery happens on the main loop.
using EmitEvent = std::function<void(std::string_view event, Json payload)>;

// Main thread: whether the page listens to `event` now, so that a source can
// skip building a payload nobody would receive (a store change can carry a
// catalog of a hundred megabytes).
using ListeningTo = std::function<bool(std::string_view event)>;

}  // namespace ondeo
