// The open store files: the table from file path to store handle, each
// store's entries in memory, and the operations the page calls on them.
// Operations run on the main thread; disk work goes through one SaveQueue, so
// loads and saves are answered later (through `Respond`, from the queue's thread).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "lib/command_table.h"
#include "store/save_queue.h"
#include "store/store_format.h"

namespace ondeo::store {

using StoreHandle = std::uint64_t;

struct LoadOptions {
  Json defaults = Json::object();
  std::optional<unsigned> auto_save_delay_ms;  // none: saved only when asked
};

// The answer to an operation on a handle that names no open store.
Reply invalid_handle(StoreHandle rid);

class StoreRegistry {
 public:
  // Changes are emitted as "store://change" while `listening` says the page
  // listens to it (always when it is empty).
  StoreRegistry(std::filesystem::path data_dir, EmitEvent emit, ListeningTo listening = {});
  StoreRegistry(const StoreRegistry&) = delete;
  StoreRegistry& operator=(const StoreRegistry&) = delete;
  ~StoreRegistry();  // finishes queued writes

  // Answers the handle; the same name while open answers the same handle.
  void load(const std::string& name, LoadOptions options, Respond respond);
  Reply get(StoreHandle rid, const std::string& key);
  // The stored value itself, shared and never changed in place (a null
  // pointer when the key is absent); nothing for an unknown handle.
  std::optional<Value> value_of(StoreHandle rid, const std::string& key);
  Reply set(StoreHandle rid, const std::string& key, Json value);
  Reply remove(StoreHandle rid, const std::string& key);
  Reply clear(StoreHandle rid);
  Reply keys(StoreHandle rid);
  Reply values(StoreHandle rid);
  Reply entries(StoreHandle rid);
  Reply length(StoreHandle rid);
  Reply has(StoreHandle rid, const std::string& key);
  // Null when the file loaded cleanly or was missing; otherwise what was wrong
  // with it and the name it was moved aside to.
  Reply damage(StoreHandle rid);
  Reply handle_of(const std::string& name);
  void save(StoreHandle rid, Respond respond);
  void reload(StoreHandle rid, Respond respond);
  Reply reset(StoreHandle rid);
  Reply close(StoreHandle rid);

  // Writes every open store and returns once all are on disk (application exit).
  void save_all();

 private:
  struct Store;
  static void read_file_into(Store& store);
  std::shared_ptr<Store> find(StoreHandle rid);
  void emit_change(const Store& store, const std::string& key, const Json& value, bool exists);
  void changed(const std::shared_ptr<Store>& store);
  void queue_save(const std::shared_ptr<Store>& store, Respond respond);

  std::filesystem::path data_dir_;
  EmitEvent emit_;
  ListeningTo listening_;
  std::mutex mutex_;  // guards the two tables below
  std::map<std::filesystem::path, StoreHandle> open_by_path_;
  std::map<StoreHandle, std::shared_ptr<Store>> open_by_handle_;
  StoreHandle next_handle_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for delayed saves
  SaveQueue queue_;  // last member: its thread stops before the tables go
};

}  // namespace ondeo::store
