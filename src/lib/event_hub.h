// Host events to the page: which events the page listens to, and delivery of
// emitted events to it. Also registers the `event.*` service operations.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "command_table.h"

namespace ondeo {

class EventHub {
 public:
  // `deliver` runs on the main thread with the event's text
  // {"event": name, "payload": ...}; it forwards it to the page.
  using Deliver = std::function<void(const std::string& event_text)>;

  EventHub();
  void set_deliver(Deliver deliver);

  // Thread-safe: callable from any thread; delivery happens on the main loop,
  // and only when the page listens to `event`.
  EmitEvent emitter() const;

  // Main thread: whether the page listens to an event (see `ListeningTo`).
  ListeningTo listening() const;

  // Main thread: the page was replaced; its listeners are gone.
  void forget_listeners();

  // Registers event.listen, event.unlisten, event.emit and event.emit_to.
  void register_commands(CommandTable& table);

 private:
  struct State {
    Deliver deliver;
    std::map<std::int64_t, std::string> listeners;  // page handler id -> event name
  };
  void deliver_now(const std::string& event, const Json& payload);

  // Shared with queued deliveries so a late event after shutdown finds the
  // state alive (it then has no deliver function and is dropped).
  std::shared_ptr<State> state_;
};

}  // namespace ondeo
