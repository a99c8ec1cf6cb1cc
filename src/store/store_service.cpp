#include "store/store_service.h"

#include <glib.h>

#include <memory>

#include "store/store_registry.h"

namespace ondeo {
namespace {

using store::StoreHandle;
using store::StoreRegistry;

// The one registry of the process; save_all_stores() reaches it at exit.
std::unique_ptr<StoreRegistry>& registry() {
  static std::unique_ptr<StoreRegistry> instance;
  return instance;
}

std::filesystem::path default_data_dir() {
  const char* xdg = g_getenv("XDG_DATA_HOME");
  std::filesystem::path base = xdg && g_path_is_absolute(xdg)
                                   ? std::filesystem::path(xdg)
                                   : std::filesystem::path(g_get_home_dir()) / ".local/share";
  return base / "ch.mirsel.ondeo";
}

StoreHandle rid_of(const Json& args) { return args.at("rid").get<StoreHandle>(); }
const std::string& key_of(const Json& args) { return args.at("key").get_ref<const std::string&>(); }

// `options` may carry `autoSave` (false, true, or a delay in milliseconds) and
// `defaults` (an object of initial entries).
std::optional<store::LoadOptions> parse_load_options(const Json& args) {
  store::LoadOptions options;
  auto it = args.find("options");
  if (it == args.end() || it->is_null()) return options;
  const Json& given = *it;
  if (auto d = given.find("defaults"); d != given.end() && !d->is_null()) {
    if (!d->is_object()) return std::nullopt;
    options.defaults = *d;
  }
  if (auto a = given.find("autoSave"); a != given.end()) {
    if (a->is_boolean()) {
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
Command sync_row(std::string name, std::vector<ArgSpec> args, SyncOp op, bool granted = true) {
  return {std::move(name), std::move(args),
          [op](const Json& a, Respond respond) { respond(op(*registry(), a)); }, granted};
}

const ArgSpec kRid{"rid", ArgType::UnsignedInt};
const ArgSpec kKey{"key", ArgType::String};

}  // namespace

void register_store_service(CommandTable& table, EmitEvent emit, std::filesystem::path data_dir) {
  registry() = std::make_unique<StoreRegistry>(std::move(data_dir), std::move(emit));

  table.add({"store.load",
             {{"path", ArgType::String}, {"options", ArgType::Object, false, true}},
             [](const Json& a, Respond respond) {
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

  table.add(sync_row("resources.close", {kRid},
                     [](StoreRegistry& r, const Json& a) { return r.close(rid_of(a)); }));
}

void register_store_service(CommandTable& table, EmitEvent emit) {
  register_store_service(table, std::move(emit), default_data_dir());
}

void save_all_stores() {
  if (registry()) registry()->save_all();
}

}  // namespace ondeo
