/*
 * Tracks which events the page listens for and forwards emitted events to it. The page's
 * event.listen and event.unlisten calls edit a map from handler id to event name in a shared
 * State. emitter() returns a function that queues each event onto the main loop, where it is
 * dropped unless a deliver function is set and some handler listens, then serialized as {event,
 * payload}. Returned callbacks hold only a weak pointer to the State.
 */
#include "event_hub.h"

#include <algorithm>

#include "identity.h"
#include "main_thread.h"

namespace ondeo {
namespace {

// Linear scan over all handlers; several ids may listen to the same event.
bool has_listener(const std::map<std::int64_t, std::string>& listeners, std::string_view event) {
  return std::any_of(listeners.begin(), listeners.end(),
                     [&](const auto& entry) { return entry.second == event; });
}

// Targets of emit_to that mean this window: its label, as text or as {label}.
bool targets_main_window(const Json& target) {
  const std::string label(window_config::kLabel);
  // A text target must equal the label exactly, e.g. "main".
  if (target.is_string()) return target.get<std::string>() == label;
  if (target.is_object()) {
    auto found = target.find("label");
    return found != target.end() && found->is_string() && found->get<std::string>() == label;
  }
  return false;
}

}  // namespace

EventHub::EventHub() : state_(std::make_shared<State>()) {}

void EventHub::set_deliver(Deliver deliver) { state_->deliver = std::move(deliver); }

void EventHub::forget_listeners() { state_->listeners.clear(); }

EmitEvent EventHub::emitter() const {
  std::weak_ptr<State> weak = state_;
  return [weak](std::string_view event, Json payload) {
    // The event is copied into a string because the view may not outlive the queued task.
    run_on_main([weak, event = std::string(event), payload = std::move(payload)] {
      auto state = weak.lock();
      // Checked when the task runs, so a listener removed while the event was queued no longer
      // receives it.
      if (!state || !state->deliver || !has_listener(state->listeners, event)) return;
      Json text{{"event", event}, {"payload", payload}};
      // Invalid UTF-8 is replaced, so serializing never throws.
      state->deliver(text.dump(-1, ' ', false, Json::error_handler_t::replace));
    });
  };
}

ListeningTo EventHub::listening() const {
  std::weak_ptr<State> weak = state_;
  return [weak](std::string_view event) {
    auto state = weak.lock();
    return state && state->deliver && has_listener(state->listeners, event);
  };
}

void EventHub::deliver_now(const std::string& event, const Json& payload) {
  // Queued like host events, so the page sees its own emit after the reply.
  emitter()(event, payload);
}

void EventHub::register_commands(CommandTable& table) {
  table.add({"event.listen",
             {{"event", ArgType::String}, {"handler", ArgType::Integer}},
             [state = state_](const Json& args, Respond respond) {
               const auto id = args["handler"].get<std::int64_t>();
               // Listening again with the same id replaces its event name.
               state->listeners[id] = args["event"].get<std::string>();
               respond(Reply::ok(id));
             }});
  table.add({"event.unlisten",
             {{"event", ArgType::String}, {"eventId", ArgType::Integer}},
             [state = state_](const Json& args, Respond respond) {
               // Erasing an id that is not listed changes nothing.
               state->listeners.erase(args["eventId"].get<std::int64_t>());
               respond(Reply::ok());
             }});
  table.add({"event.emit",
             {{"event", ArgType::String}, {"payload", ArgType::Any, false}},
             [this](const Json& args, Respond respond) {
               // The payload is optional; an absent one is sent as null.
               deliver_now(args["event"].get<std::string>(), args.value("payload", Json()));
               respond(Reply::ok());
             }});
  table.add(
      {"event.emit_to",
       {{"target", ArgType::Any}, {"event", ArgType::String}, {"payload", ArgType::Any, false}},
       [this](const Json& args, Respond respond) {
         // Other targets are still answered with ok, but nothing is delivered.
         if (targets_main_window(args["target"]))
           deliver_now(args["event"].get<std::string>(), args.value("payload", Json()));
         respond(Reply::ok());
       }});
}

}  // namespace ondeo
