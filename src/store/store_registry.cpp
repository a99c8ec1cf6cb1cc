/*
 * Keeps open key-value stores in memory, each backed by one file under the data directory, and
 * answers calls on them by handle. The registry mutex guards the two lookup maps, and each Store
 * has its own mutex for its entries and flags; the code never holds both locks at once. File work
 * runs as tasks on queue_: the first read on load, reload and every save. Edits change memory at
 * once and emit change events outside the store lock. For stores loaded with a delay, an edit also
 * arms a GLib timer that queues one save. A save writes a snapshot of entry pointers, so edits
 * made after it is queued do not reach that write.
 */
#include "store/store_registry.h"

#include <glib.h>

#include "store/store_files.h"

namespace ondeo::store {
namespace fs = std::filesystem;

struct StoreRegistry::Store {
  std::mutex mutex;  // guards everything below
  StoreHandle rid = 0;
  fs::path path;
  Entries entries;
  Entries defaults;
  // Unset means edits never schedule a save, so only save() and save_all() write the file.
  std::optional<unsigned> auto_save_delay_ms;
  // True from arming a timer until it fires, so edits in between do not arm another one.
  bool auto_save_pending = false;
  Json damage;  // null, or {problem, movedTo}
  // A damaged file that could not be moved aside is still the only copy of
  // its data: the exit save must not replace it with what is in memory.
  bool keep_file_at_exit = false;
};

namespace {

constexpr std::string_view kChangeEvent = "store://change";

// Each member becomes its own immutable shared value, so copies of Entries share them instead of
// copying JSON.
Entries to_entries(const Json& object) {
  Entries entries;
  for (const auto& [key, value] : object.items())
    entries[key] = std::make_shared<const Json>(value);
  return entries;
}

}  // namespace

Reply invalid_handle(StoreHandle rid) {
  return Reply::fail("Invalid store handle " + std::to_string(rid));
}

StoreRegistry::StoreRegistry(fs::path data_dir, EmitEvent emit, ListeningTo listening)
    : data_dir_(std::move(data_dir)), emit_(std::move(emit)), listening_(std::move(listening)) {}

// Timers hold only a weak reference to this flag and check it before touching the registry, so one
// that fires after destruction skips its save.
StoreRegistry::~StoreRegistry() { *alive_ = false; }

// Reads the file into the store (queue thread, store locked). A damaged file
// is moved aside first, so that the next save cannot destroy its data.
void StoreRegistry::read_file_into(Store& store) {
  LoadedFile file = read_store_file(store.path);
  // Defaults go in first and the file's members override them key by key. A missing file leaves
  // just the defaults and no damage record.
  store.entries = store.defaults;
  store.damage = nullptr;
  store.keep_file_at_exit = false;
  if (file.state == FileState::Loaded) {
    for (auto& [key, value] : file.object.items())
      store.entries[key] = std::make_shared<const Json>(std::move(value));
  } else if (file.state == FileState::Damaged) {
    // The move is tried before the damage is recorded. When it fails, movedTo is null and
    // keep_file_at_exit makes save_all skip this store.
    auto moved_to = move_damaged_aside(store.path);
    store.damage = {{"problem", file.problem},
                    {"movedTo", moved_to ? Json(*moved_to) : Json(nullptr)}};
    store.keep_file_at_exit = !moved_to.has_value();
  }
}

// Returns a shared owner, so a store closed in the meantime stays alive until the caller is done
// with it.
std::shared_ptr<StoreRegistry::Store> StoreRegistry::find(StoreHandle rid) {
  std::lock_guard lock(mutex_);
  auto it = open_by_handle_.find(rid);
  return it == open_by_handle_.end() ? nullptr : it->second;
}

void StoreRegistry::load(const std::string& name, LoadOptions options, Respond respond) {
  // Checked first so that data_dir_ / name always stays inside the data directory.
  if (!is_valid_store_name(name))
    return respond(Reply::fail("Invalid store name: only letters, digits, '.', '_' and '-'"));
  if (!fits_in_store(options.defaults))
    return respond(Reply::fail("Store defaults are nested too deeply"));
  fs::path path = data_dir_ / name;
  std::shared_ptr<Store> store;
  {
    std::lock_guard lock(mutex_);
    if (auto it = open_by_path_.find(path); it != open_by_path_.end()) {
      // Queued behind the first load of this name, so the page never gets a
      // handle whose file is still being read.
      StoreHandle rid = it->second;
      queue_.push([rid, respond] { respond(Reply::ok(rid)); });
      return;
    }
    store = std::make_shared<Store>();
    store->rid = next_handle_++;
    store->path = path;
    store->defaults = to_entries(options.defaults);
    store->auto_save_delay_ms = options.auto_save_delay_ms;
    // Registered before the file is read, so a second load of the same name finds this entry and
    // answers through the queue.
    open_by_path_[path] = store->rid;
    open_by_handle_[store->rid] = store;
  }
  queue_.push([store, respond] {
    {
      std::lock_guard lock(store->mutex);
      read_file_into(*store);
    }
    respond(Reply::ok(store->rid));
  });
}

Reply StoreRegistry::get(StoreHandle rid, const std::string& key) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  std::lock_guard lock(store->mutex);
  auto it = store->entries.find(key);
  // The [value, exists] pair lets the page tell a stored null from an absent key: a missing key
  // gives [null, false].
  if (it == store->entries.end()) return Reply::ok(Json::array({nullptr, false}));
  return Reply::ok(Json::array({*it->second, true}));
}

std::optional<Value> StoreRegistry::value_of(StoreHandle rid, const std::string& key) {
  auto store = find(rid);
  if (!store) return std::nullopt;
  std::lock_guard lock(store->mutex);
  auto it = store->entries.find(key);
  // Three outcomes: nullopt for an unknown handle, an empty Value for a missing key, and otherwise
  // the shared stored value.
  return it == store->entries.end() ? Value() : it->second;
}

Reply StoreRegistry::set(StoreHandle rid, const std::string& key, Json value) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  // A deeper value would make a file that no longer reads back.
  if (!fits_in_store(value)) return Reply::fail("Store value is nested too deeply");
  auto stored = std::make_shared<const Json>(std::move(value));
  {
    std::lock_guard lock(store->mutex);
    store->entries[key] = stored;
  }
  // The event and the save scheduling run after the store lock is released.
  emit_change(*store, key, *stored, true);
  changed(store);
  return Reply::ok();
}

Reply StoreRegistry::remove(StoreHandle rid, const std::string& key) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  bool existed;
  {
    std::lock_guard lock(store->mutex);
    // Removing an absent key sends no event and schedules no save; the reply only says whether the
    // key existed.
    existed = store->entries.erase(key) > 0;
  }
  if (existed) {
    emit_change(*store, key, nullptr, false);
    changed(store);
  }
  return Reply::ok(existed);
}

Reply StoreRegistry::clear(StoreHandle rid) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  Entries removed;
  {
    std::lock_guard lock(store->mutex);
    // Swapping empties the store in one step and moves the old entries out, so one removal event
    // per old key can be sent without holding the lock.
    removed.swap(store->entries);
  }
  for (const auto& [key, value] : removed) emit_change(*store, key, nullptr, false);
  if (!removed.empty()) changed(store);
  return Reply::ok();
}

Reply StoreRegistry::reset(StoreHandle rid) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  Entries before, after;
  {
    std::lock_guard lock(store->mutex);
    before.swap(store->entries);
    store->entries = store->defaults;
    after = store->entries;
  }
  // Keys found only among the old entries get removal events. Every default then gets a set event,
  // even one that did not change, and a save is scheduled even when nothing differed.
  for (const auto& [key, value] : before)
    if (!after.count(key)) emit_change(*store, key, nullptr, false);
  for (const auto& [key, value] : after) emit_change(*store, key, *value, true);
  changed(store);
  return Reply::ok();
}

Reply StoreRegistry::keys(StoreHandle rid) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  std::lock_guard lock(store->mutex);
  Json list = Json::array();
  for (const auto& [key, value] : store->entries) list.push_back(key);
  return Reply::ok(std::move(list));
}

Reply StoreRegistry::values(StoreHandle rid) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  std::lock_guard lock(store->mutex);
  Json list = Json::array();
  for (const auto& [key, value] : store->entries) list.push_back(*value);
  return Reply::ok(std::move(list));
}

Reply StoreRegistry::entries(StoreHandle rid) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  std::lock_guard lock(store->mutex);
  Json list = Json::array();
  for (const auto& [key, value] : store->entries) list.push_back(Json::array({key, *value}));
  return Reply::ok(std::move(list));
}

Reply StoreRegistry::length(StoreHandle rid) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  std::lock_guard lock(store->mutex);
  return Reply::ok(store->entries.size());
}

Reply StoreRegistry::has(StoreHandle rid, const std::string& key) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  std::lock_guard lock(store->mutex);
  return Reply::ok(store->entries.count(key) > 0);
}

Reply StoreRegistry::damage(StoreHandle rid) {
  auto store = find(rid);
  if (!store) return invalid_handle(rid);
  std::lock_guard lock(store->mutex);
  return Reply::ok(store->damage);
}

Reply StoreRegistry::handle_of(const std::string& name) {
  // An invalid name answers null rather than failing, just like a name that is not open.
  if (!is_valid_store_name(name)) return Reply::ok(nullptr);
  std::lock_guard lock(mutex_);
  auto it = open_by_path_.find(data_dir_ / name);
  return Reply::ok(it == open_by_path_.end() ? Json(nullptr) : Json(it->second));
}

void StoreRegistry::save(StoreHandle rid, Respond respond) {
  auto store = find(rid);
  if (!store) return respond(invalid_handle(rid));
  queue_save(store, std::move(respond));
}

void StoreRegistry::queue_save(const std::shared_ptr<Store>& store, Respond respond) {
  Entries snapshot;
  {
    std::lock_guard lock(store->mutex);
    snapshot = store->entries;  // copies pointers only; values never change in place
  }
  // The task captures the path and the snapshot, not the store itself, so closing the store does
  // not cancel a save that is already queued.
  queue_.push([path = store->path, snapshot = std::move(snapshot), respond = std::move(respond)] {
    auto error = replace_file_atomically(path, write_store_document(snapshot));
    respond(error ? Reply::fail(*error) : Reply::ok());
  });
}

void StoreRegistry::reload(StoreHandle rid, Respond respond) {
  auto store = find(rid);
  if (!store) return respond(invalid_handle(rid));
  // Unlike load, a damaged file is reported as a failure and left in place, and the current
  // entries stay as they were. The damage record is not touched, and no change events are sent for
  // the entries a reload replaces.
  queue_.push([store, respond = std::move(respond)] {
    LoadedFile file = read_store_file(store->path);
    if (file.state == FileState::Damaged)
      return respond(Reply::fail("Failed to deserialize store. " + file.problem));
    std::lock_guard lock(store->mutex);
    store->entries = store->defaults;
    for (auto& [key, value] : file.object.items())
      store->entries[key] = std::make_shared<const Json>(std::move(value));
    respond(Reply::ok());
  });
}

Reply StoreRegistry::close(StoreHandle rid) {
  std::lock_guard lock(mutex_);
  auto it = open_by_handle_.find(rid);
  if (it == open_by_handle_.end()) return invalid_handle(rid);
  // Only the lookup maps forget the store. Holders of a shared owner keep it until they finish,
  // and a later load of the same name creates a new store with a new handle.
  open_by_path_.erase(it->second->path);
  open_by_handle_.erase(it);
  return Reply::ok();
}

void StoreRegistry::save_all() {
  std::vector<std::shared_ptr<Store>> stores;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [rid, store] : open_by_handle_) stores.push_back(store);
  }
  for (const auto& store : stores) {
    bool keep;
    {
      std::lock_guard lock(store->mutex);
      keep = store->keep_file_at_exit;
    }
    // A store whose damaged file could not be moved aside is skipped, so that file stays on disk
    // as it was found.
    if (!keep) queue_save(store, [](Reply) {});
  }
  queue_.drain();
}

void StoreRegistry::emit_change(const Store& store, const std::string& key, const Json& value,
                                bool exists) {
  // The payload holds a copy of the value: not made when the page would drop it unread.
  if (!emit_ || (listening_ && !listening_(kChangeEvent))) return;
  emit_(kChangeEvent, {{"path", store.path.string()},
                       {"resourceId", store.rid},
                       {"key", key},
                       {"value", value},
                       {"exists", exists}});
}

// Schedules the delayed save of a store loaded with automatic saving; several
// changes within the delay make one save. Main thread.
void StoreRegistry::changed(const std::shared_ptr<Store>& store) {
  unsigned delay;
  {
    std::lock_guard lock(store->mutex);
    // Returns early when the store has no delay or when a timer is already armed for it.
    if (!store->auto_save_delay_ms || store->auto_save_pending) return;
    store->auto_save_pending = true;
    delay = *store->auto_save_delay_ms;
  }
  struct Pending {
    std::weak_ptr<bool> alive;
    StoreRegistry* registry;
    // Weak, so a closed store that no one else still owns is not saved by its timer.
    std::weak_ptr<Store> store;
  };
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, delay,
      [](gpointer data) -> gboolean {
        auto* pending = static_cast<Pending*>(data);
        auto alive = pending->alive.lock();
        auto store = pending->store.lock();
        if (alive && *alive && store) {
          {
            std::lock_guard lock(store->mutex);
            // Cleared before the snapshot is taken, so an edit made after this point arms a new
            // timer and is not lost.
            store->auto_save_pending = false;
          }
          pending->registry->queue_save(store, [](Reply) {});
        }
        // Each timer fires once; the destroy callback then frees Pending.
        return G_SOURCE_REMOVE;
      },
      new Pending{alive_, this, store}, [](gpointer data) { delete static_cast<Pending*>(data); });
}

}  // namespace ondeo::store
