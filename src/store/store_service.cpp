/*
 * Creates the process's single StoreRegistry and TextTokens, then adds one command row per store
 * operation, each reading its arguments from the call's Json and answering through `respond`. Most
 * rows go through sync_row, which calls a registry method and responds at once; load, save and
 * reload hand `respond` on, so the registry answers later. Large texts skip the bridge: text_read
 * gives a read URL for one field of an entry, store.text_upload gives an upload URL, and
 * set_with_text joins the uploaded text with the other fields into one entry. Handlers dereference
 * both singletons unchecked, so registration must come first.
 */
#include "store/store_service.h"

#include <glib.h>

#include <memory>

#include "store/store_registry.h"
#include "store/text_route.h"
#include "store/text_tokens.h"

namespace ondeo {
namespace {

using store::invalid_handle;
using store::StoreHandle;
using store::StoreRegistry;
using store::Value;

// The one registry of the process; save_all_stores() reaches it at exit.
std::unique_ptr<StoreRegistry>& registry() {
  // Function-local static: it stays null until register_store_service fills it, which is why
  // save_all_stores tests it before use.
  static std::unique_ptr<StoreRegistry> instance;
  return instance;
}

// The tokens of large texts read or uploaded through the text route.
std::shared_ptr<store::TextTokens>& text_tokens() {
  static std::shared_ptr<store::TextTokens> instance;
  return instance;
}

std::filesystem::path default_data_dir() {
  const char* xdg = g_getenv("XDG_DATA_HOME");
  std::filesystem::path base = xdg && g_path_is_absolute(xdg)
                                   ? std::filesystem::path(xdg)
                                   : std::filesystem::path(g_get_home_dir()) / ".local/share";
  return base / "ch.mirsel.ondeo";
}

// at() and get_ref throw when the member is missing or has another type, so only rows that list
// kRid or kKey among their argument specs use these.
StoreHandle rid_of(const Json& args) { return args.at("rid").get<StoreHandle>(); }
const std::string& key_of(const Json& args) { return args.at("key").get_ref<const std::string&>(); }

// `options` may carry `autoSave` (false, true, or a delay in milliseconds) and
// `defaults` (an object of initial entries).
std::optional<store::LoadOptions> parse_load_options(const Json& args) {
  store::LoadOptions options;
  auto it = args.find("options");
  // Absent or null options give empty-object defaults and no auto-save delay.
  if (it == args.end() || it->is_null()) return options;
  const Json& given = *it;
  if (auto d = given.find("defaults"); d != given.end() && !d->is_null()) {
    // Null defaults count as absent, but any other non-object makes the whole options invalid.
    if (!d->is_object()) return std::nullopt;
    options.defaults = *d;
  }
  if (auto a = given.find("autoSave"); a != given.end()) {
    if (a->is_boolean()) {
      // true means a 100 ms delay and false leaves the delay empty; 250 gives 250 ms, while -5,
      // 1.5 or "x" make the options invalid.
      if (a->get<bool>()) options.auto_save_delay_ms = 100;
    } else if (a->is_number_unsigned()) {
      options.auto_save_delay_ms = a->get<unsigned>();
    } else if (!a->is_null()) {
      return std::nullopt;
    }
  }
  return options;
}

// A row whose handler answers at once from the registry.
using SyncOp = Reply (*)(StoreRegistry&, const Json&);
// Turns a registry method into a row handler that responds before returning; `granted` is false
// for the host-only rows.
Command sync_row(std::string name, std::vector<ArgSpec> args, SyncOp op, bool granted = true) {
  return {std::move(name), std::move(args),
          [op](const Json& a, Respond respond) { respond(op(*registry(), a)); }, granted};
}

const ArgSpec kRid{"rid", ArgType::UnsignedInt};
const ArgSpec kKey{"key", ArgType::String};
const ArgSpec kField{"field", ArgType::String};

// {url, fields}: `fields` are the entry's other members; the text of `field`
// is read once from `url`. Null when the entry is absent, not an object, or
// its `field` is not text.
Reply text_read(const Json& a) {
  StoreHandle rid = rid_of(a);
  // value_of also checks the handle: an empty optional means no open store, while a held null
  // pointer means the key is absent.
  auto value = registry()->value_of(rid, key_of(a));
  if (!value) return invalid_handle(rid);
  const std::string& field = a.at("field").get_ref<const std::string&>();
  const Value& entry = *value;
  if (!entry || !entry->is_object()) return Reply::ok(nullptr);
  auto text = entry->find(field);
  if (text == entry->end() || !text->is_string()) return Reply::ok(nullptr);
  Json fields = Json::object();
  // Copies every member but the text field, so only the small fields cross the bridge.
  for (auto it = entry->begin(); it != entry->end(); ++it)
    if (it.key() != field) fields[it.key()] = it.value();
  // The token keeps the shared entry Value itself and is keyed to rid, so resources.close can drop
  // it; the route reads that Value, not the entry as it stands later.
  std::string token = text_tokens()->add_read(rid, entry, field);
  return Reply::ok({{"url", store::text_url(token)}, {"fields", std::move(fields)}});
}

// Sets the entry to `fields` plus `field` = the uploaded text, moved in.
Reply set_with_text(const Json& a) {
  StoreHandle rid = rid_of(a);
  // Checked before take_upload, which consumes the upload, so a bad handle leaves the upload for
  // another try.
  if (!registry()->value_of(rid, key_of(a))) return invalid_handle(rid);
  auto text = text_tokens()->take_upload(a.at("token").get_ref<const std::string&>());
  // Fails for unknown, expired or reused tokens and for uploads whose last piece has not arrived.
  if (!text) return Reply::fail("Unknown or already used text upload");
  Json value = a.at("fields");
  // The text overwrites any member of `fields` with the same name.
  value[a.at("field").get<std::string>()] = Json(std::move(*text));
  // If set refuses the value, the upload is already used and a new one is needed.
  return registry()->set(rid, key_of(a), std::move(value));
}

}  // namespace

void register_store_service(CommandTable& table, EmitEvent emit, std::filesystem::path data_dir,
                            ListeningTo listening) {
  registry() =
      std::make_unique<StoreRegistry>(std::move(data_dir), std::move(emit), std::move(listening));
  text_tokens() = std::make_shared<store::TextTokens>();
  // The route keeps its own shared pointer to the same tokens.
  store::add_text_route(text_tokens());
  // Unused uploads go after a few minutes even when no other text moves.
  g_timeout_add_seconds(
      60,
      [](gpointer) -> gboolean {
        // G_SOURCE_CONTINUE keeps this 60-second sweep running for the life of the main loop.
        if (text_tokens()) text_tokens()->expire();
        return G_SOURCE_CONTINUE;
      },
      nullptr);

  table.add({"store.load",
             {{"path", ArgType::String}, {"options", ArgType::Object, false, true}},
             [](const Json& a, Respond respond) {
               // Bad options fail without touching the registry; good ones pass `respond` on, and
               // the registry answers once the file is read.
               auto options = parse_load_options(a);
               if (!options) return respond(Reply::fail("Invalid store options"));
               registry()->load(a.at("path").get<std::string>(), std::move(*options), respond);
             }});
  table.add(sync_row("store.get", {kRid, kKey},
                     [](StoreRegistry& r, const Json& a) { return r.get(rid_of(a), key_of(a)); }));
  table.add(sync_row(
      "store.set", {kRid, kKey, {"value", ArgType::Any, true, true}},
      [](StoreRegistry& r, const Json& a) { return r.set(rid_of(a), key_of(a), a.at("value")); }));
  table.add(sync_row("store.delete", {kRid, kKey}, [](StoreRegistry& r, const Json& a) {
    return r.remove(rid_of(a), key_of(a));
  }));
  table.add(sync_row("store.clear", {kRid},
                     [](StoreRegistry& r, const Json& a) { return r.clear(rid_of(a)); }));
  table.add(sync_row("store.keys", {kRid},
                     [](StoreRegistry& r, const Json& a) { return r.keys(rid_of(a)); }));
  table.add(sync_row("store.values", {kRid},
                     [](StoreRegistry& r, const Json& a) { return r.values(rid_of(a)); }));
  table.add(sync_row("store.length", {kRid},
                     [](StoreRegistry& r, const Json& a) { return r.length(rid_of(a)); }));
  table.add({"store.save", {kRid}, [](const Json& a, Respond respond) {
               registry()->save(rid_of(a), respond);
             }});
  // Lets the page tell a damaged file (moved aside, store started empty) from a missing one.
  table.add(sync_row("store.damage", {kRid},
                     [](StoreRegistry& r, const Json& a) { return r.damage(rid_of(a)); }));

  // The false last argument leaves these rows not granted to the page.
  table.add(sync_row(
      "store.has", {kRid, kKey},
      [](StoreRegistry& r, const Json& a) { return r.has(rid_of(a), key_of(a)); }, false));
  table.add(sync_row(
      "store.entries", {kRid}, [](StoreRegistry& r, const Json& a) { return r.entries(rid_of(a)); },
      false));
  table.add({"store.reload",
             {kRid},
             [](const Json& a, Respond respond) { registry()->reload(rid_of(a), respond); },
             false});
  table.add(sync_row(
      "store.reset", {kRid}, [](StoreRegistry& r, const Json& a) { return r.reset(rid_of(a)); },
      false));
  table.add(sync_row(
      "store.get_store", {{"path", ArgType::String}},
      [](StoreRegistry& r, const Json& a) { return r.handle_of(a.at("path").get<std::string>()); },
      false));

  // Large texts go around the bridge: read from and posted to an address.
  table.add({"store.text_read", {kRid, kKey, kField}, [](const Json& a, Respond respond) {
               respond(text_read(a));
             }});
  // Each call issues a fresh token; the page POSTs the body to the URL, then passes the token to
  // store.set_with_text.
  table.add({"store.text_upload", {}, [](const Json&, Respond respond) {
               std::string token = text_tokens()->add_upload();
               respond(Reply::ok({{"url", store::text_url(token)}, {"token", token}}));
             }});
  table.add({"store.set_with_text",
             {kRid, kKey, {"fields", ArgType::Object}, kField, {"token", ArgType::String}},
             [](const Json& a, Respond respond) { respond(set_with_text(a)); }});

  table.add(sync_row("resources.close", {kRid}, [](StoreRegistry& r, const Json& a) {
    // Read tokens of the handle are dropped even when close then answers that the handle is
    // unknown.
    text_tokens()->forget_reads_of(rid_of(a));
    return r.close(rid_of(a));
  }));
}

void register_store_service(CommandTable& table, EmitEvent emit, ListeningTo listening) {
  register_store_service(table, std::move(emit), default_data_dir(), std::move(listening));
}

// Valid only after registration, since the pointer is dereferenced unchecked.
store::TextTokens& store_text_tokens() { return *text_tokens(); }

void save_all_stores() {
  if (registry()) registry()->save_all();
}

}  // namespace ondeo
