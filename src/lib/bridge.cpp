/*
 * Connects page messages to the command table. install_bridge registers a reply-capable handler in
 * a private script world and injects the glue script and page constants into top frames of the
 * application origin. Each message passes on_script_message's checks, then run_call parses,
 * authorizes and runs the handler. PendingReply holds the reply and its JS context and releases
 * them on the main thread; AnswerOnce lets only the first answer through. deliver_event_to_page
 * sends host events back as a DOM event in the same world.
 */
#include "bridge.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>

#include "bridge_protocol.h"
#include "gobject_ptr.h"
#include "identity.h"
#include "main_thread.h"

namespace ondeo {
namespace {

constexpr const char* kHandlerName = "ondeo";
constexpr const char* kGlueResource = "/ch/mirsel/ondeo/host/bridge_glue.js";

struct BridgeContext {
  WebKitWebView* view = nullptr;  // weak: cleared when the view goes
  const CommandTable* table = nullptr;
};

// One pending answer to the page. Released on the main thread only.
class PendingReply {
 public:
  // Both the reply and the context get new references, so they outlive the signal that only lent
  // them.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(retain(context)) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    // Off the main thread the last unrefs are moved into a main-loop task instead of running here.
    if (on_main_thread()) {
      webkit_script_message_reply_unref(reply_);
      return;
    }
    // context_ is released into a shared_ptr so the copyable task owns it; the member is then null
    // and its own destructor unrefs nothing.
    run_on_main([reply = reply_,
                 context = std::shared_ptr<JSCContext>(context_.release(), GObjectUnref())] {
      webkit_script_message_reply_unref(reply);
    });
  }

  // Main thread.
  void send(const std::string& text) {
    // The answer crosses to the page as a JS string holding the JSON envelope.
    GObjectPtr<JSCValue> value(jsc_value_new_string(context_.get(), text.c_str()));
    webkit_script_message_reply_return_value(reply_, value.get());
  }

 private:
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> context_;
};

// Makes sure a request is answered exactly once: a second answer is ignored,
// and a handler that drops its Respond without answering yields an error.
class AnswerOnce {
 public:
  AnswerOnce(std::shared_ptr<PendingReply> reply, std::string command)
      : reply_(std::move(reply)), command_(std::move(command)) {}
  // Runs once the last Respond copy is gone, so a handler that kept none and never answered yields
  // the error here.
  ~AnswerOnce() {
    if (!answered_.load()) answer(Reply::fail("Command " + command_ + " gave no answer"));
  }

  // Any thread.
  void answer(Reply reply) {
    // exchange checks and sets in one step, so two threads answering at once still send only one
    // answer.
    if (answered_.exchange(true)) return;
    std::string text = encode_reply(reply);
    if (on_main_thread()) {
      reply_->send(text);
      return;
    }
    // The task shares ownership of the PendingReply, keeping it alive until the text is sent.
    run_on_main([pending = reply_, text = std::move(text)] { pending->send(text); });
  }

 private:
  std::shared_ptr<PendingReply> reply_;
  std::string command_;
  std::atomic<bool> answered_{false};
};

void run_call(const CommandTable& table, const std::string& text,
              const std::shared_ptr<PendingReply>& pending) {
  auto parsed = parse_bridge_request(text);
  // Parse and authorization errors answer through pending directly, since no handler exists yet to
  // answer twice.
  if (auto* error = std::get_if<std::string>(&parsed)) {
    pending->send(encode_reply(Reply::fail(*error)));
    return;
  }
  auto& call = std::get<BridgeCall>(parsed);
  auto allowed = authorize_call(table, call);
  if (auto* error = std::get_if<std::string>(&allowed)) {
    pending->send(encode_reply(Reply::fail(*error)));
    return;
  }
  const Command* command = std::get<const Command*>(allowed);
  // Shared because Respond is a copyable std::function; every copy the handler makes points at the
  // same AnswerOnce.
  auto once = std::make_shared<AnswerOnce>(pending, command->name);
  Respond respond = [once](Reply reply) { once->answer(std::move(reply)); };
  // Handlers always receive an object, even for a request without args.
  const Json args = call.args.is_null() ? Json::object() : std::move(call.args);
  try {
    // If the handler throws after answering, the failure below is swallowed by AnswerOnce.
    command->handler(args, respond);
  } catch (const std::exception&) {
    respond(Reply::fail("Command " + command->name + " failed"));
  }
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) {
  auto* bridge = static_cast<BridgeContext*>(data);
  // Wrapped first so every early exit below still answers and the reply is released.
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  // The handler only exists in the top frame of our origin; this guards the
  // case of the top frame having been navigated elsewhere meanwhile.
  if (!bridge->view || !is_application_uri(webkit_web_view_get_uri(bridge->view))) {
    pending->send(encode_reply(Reply::fail("Command bridge unavailable")));
    // TRUE tells WebKit the reply is taken care of, including answers sent later.
    return TRUE;
  }
  if (!jsc_value_is_string(value)) {
    pending->send(encode_reply(Reply::fail("Malformed bridge request")));
    return TRUE;
  }
  run_call(*bridge->table, take_string(jsc_value_to_string(value)), pending);
  return TRUE;
}

std::string read_resource_text(const char* path) {
  GBytesPtr bytes(g_resources_lookup_data(path, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
  // A missing resource yields an empty script rather than an error.
  if (!bytes) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  return std::string(data, size);
}

void add_top_frame_script(WebKitUserContentManager* manager, const std::string& source,
                          const char* world) {
  // The allow-list limits injection to pages under the application origin.
  const std::string pattern = std::string(identity::kOrigin) + "/*";
  const char* allow_list[] = {pattern.c_str(), nullptr};
  // With a world name the script runs in that isolated world beside the message handler; without
  // one it runs in the page's own world.
  WebKitUserScript* script =
      world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                               allow_list, nullptr)
            : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list,
                                     nullptr);
  webkit_user_content_manager_add_script(manager, script);
  // The content manager holds its own reference, so this one is dropped.
  webkit_user_script_unref(script);
}

}  // namespace

bool is_application_uri(const char* uri) {
  if (!uri) return false;
  const std::string_view text(uri);
  const std::string origin(identity::kOrigin);
  return text == origin || text.starts_with(origin + "/");
}

void install_bridge(WebKitUserContentManager* manager, WebKitWebView* view,
                    const CommandTable& table, const Json& page_constants) {
  // Owned by the signal connection and freed by the destroy notifier below when the handler is
  // disconnected or the manager goes.
  auto* bridge = new BridgeContext{view, &table};
  // GLib nulls bridge->view when the view is finalized, which on_script_message checks.
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&bridge->view));
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                         kBridgeWorld);
  // The "::ondeo" detail matches kHandlerName, so only this handler's messages arrive.
  g_signal_connect_data(
      manager, "script-message-with-reply-received::ondeo", G_CALLBACK(on_script_message), bridge,
      [](gpointer data, GClosure*) {
        auto* owned = static_cast<BridgeContext*>(data);
        // Removing the weak pointer stops a later finalization of the view from writing into the
        // freed context.
        if (owned->view)
          g_object_remove_weak_pointer(G_OBJECT(owned->view),
                                       reinterpret_cast<gpointer*>(&owned->view));
        delete owned;
      },
      GConnectFlags(0));

  // The glue goes into the bridge world, where the message handler is reachable.
  add_top_frame_script(manager, read_resource_text(kGlueResource), kBridgeWorld);
  // Serialized with non-ASCII escaped and invalid UTF-8 replaced, so dump cannot throw; only the
  // top level is frozen.
  add_top_frame_script(manager,
                       "window.__ONDEO_HOST__ = Object.freeze(" +
                           page_constants.dump(-1, ' ', true, Json::error_handler_t::replace) +
                           ");",
                       nullptr);
}

void deliver_event_to_page(WebKitWebView* view, const std::string& event_text) {
  // Events are dropped while the view shows another origin.
  if (!is_application_uri(webkit_web_view_get_uri(view))) return;
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
  // The text travels as an argument named text rather than spliced into the source, so it needs no
  // escaping.
  g_variant_builder_add(&builder, "{sv}", "text", g_variant_new_string(event_text.c_str()));
  // -1 means the source is NUL-terminated; with no callback the result is ignored.
  webkit_web_view_call_async_javascript_function(
      view, "document.dispatchEvent(new CustomEvent('ondeo:event', { detail: text }));", -1,
      g_variant_builder_end(&builder), kBridgeWorld, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace ondeo
