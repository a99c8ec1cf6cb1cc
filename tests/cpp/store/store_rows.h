// The store rows as the bridge calls them, registered over a temporary data
// folder, with answers awaited (loads and saves answer from the save thread).
#pragma once

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "store/store_service.h"
#include "temp_dir.h"

namespace ondeo::store::testing {

struct Event {
  std::string name;
  Json payload;
};

class StoreRows {
 public:
  StoreRows() {
    register_store_service(
        table_,
        [this](std::string_view name, Json payload) {
          std::lock_guard lock(mutex_);
          events_.push_back({std::string(name), std::move(payload)});
        },
        data_dir(), [this](std::string_view) { return page_listens; });
  }

  // Whether the page listens to events: changes are emitted only then.
  bool page_listens = true;

  Reply call(const std::string& name, Json args) {
    const Command* row = table_.find(name);
    if (!row) return Reply::fail("no row " + name);
    auto answer = std::make_shared<std::promise<Reply>>();
    auto future = answer->get_future();
    row->handler(args, [answer](Reply reply) { answer->set_value(std::move(reply)); });
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      return Reply::fail("no answer");
    return future.get();
  }
  Json ok(const std::string& name, Json args) {
    Reply reply = call(name, std::move(args));
    EXPECT_TRUE(reply.is_ok()) << name << ": " << reply.error();
    return reply.is_ok() ? reply.value() : Json();
  }
  std::uint64_t load(const std::string& name) {
    return ok("store.load",
              {{"path", name}, {"options", {{"autoSave", false}, {"defaults", Json::object()}}}})
        .get<std::uint64_t>();
  }
  std::vector<Event> take_events() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }
  const CommandTable& table() const { return table_; }
  // Created on demand: it does not exist until the first save.
  std::filesystem::path data_dir() const { return dir_.path() / "ch.mirsel.ondeo"; }
  std::filesystem::path file(const std::string& name) const { return data_dir() / name; }

 private:
  TempDir dir_;
  CommandTable table_;
  std::mutex mutex_;
  std::vector<Event> events_;
};

}  // namespace ondeo::store::testing
