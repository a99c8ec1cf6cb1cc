// The store rows as the bridge calls them, on real files in a temporary folder.
#include "store/store_service.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

#include "store_rows.h"
#include "temp_dir.h"

namespace ondeo {
namespace {
namespace fs = std::filesystem;
using store::testing::Event;
using store::testing::read_text;
using store::testing::StoreRows;
using store::testing::TempDir;
using store::testing::write_text;

// The answer of store.get is the value followed by whether the key exists, so an absent key reads
// as [null, false].
Json pair(Json value, bool exists) { return Json::array({std::move(value), exists}); }

// Granted rows are those the page may call; host-only rows are in the table with granted false.
// Rows missing from both lists are not checked.
TEST(StoreServiceRows, GrantsOnlyTheOperationsThePageUses) {
  StoreRows rows;
  const std::vector<std::string> granted = {
      "store.load",        "store.get",          "store.set",       "store.delete",
      "store.clear",       "store.keys",         "store.values",    "store.length",
      "store.save",        "store.damage",       "resources.close", "store.text_read",
      "store.text_upload", "store.set_with_text"};
  const std::vector<std::string> host_only = {"store.has", "store.entries", "store.reload",
                                              "store.reset", "store.get_store"};
  for (const auto& name : granted) {
    ASSERT_TRUE(rows.table().find(name)) << name;
    EXPECT_TRUE(rows.table().find(name)->granted) << name;
  }
  for (const auto& name : host_only) {
    ASSERT_TRUE(rows.table().find(name)) << name;
    EXPECT_FALSE(rows.table().find(name)->granted) << name;
  }
}

// A load answers a numeric handle without touching disk; the folder appears only at save.
// store.damage is null for an undamaged file, keys come back sorted, values follow key order, and
// a string holding JSON is stored and written as an escaped string.
TEST(StoreServiceRows, OpensChangesSavesClosesAndReopens) {
  StoreRows rows;
  auto rid = rows.load("ondeo-state.bin");
  EXPECT_FALSE(fs::exists(rows.data_dir()));  // nothing is written before a save
  EXPECT_EQ(rows.ok("store.damage", {{"rid", rid}}), nullptr);
  EXPECT_EQ(rows.ok("store.get", {{"rid", rid}, {"key", "state"}}), pair(nullptr, false));
  rows.ok("store.set", {{"rid", rid}, {"key", "state"}, {"value", "{\"version\":1}"}});
  rows.ok("store.set", {{"rid", rid}, {"key", "list"}, {"value", {1, 2.5, "é"}}});
  EXPECT_EQ(rows.ok("store.get", {{"rid", rid}, {"key", "list"}}), pair({1, 2.5, "é"}, true));
  EXPECT_EQ(rows.ok("store.keys", {{"rid", rid}}), Json({"list", "state"}));
  EXPECT_EQ(rows.ok("store.values", {{"rid", rid}}), Json({{1, 2.5, "é"}, "{\"version\":1}"}));
  EXPECT_EQ(rows.ok("store.length", {{"rid", rid}}), 2);
  rows.ok("store.save", {{"rid", rid}});
  EXPECT_EQ(read_text(rows.file("ondeo-state.bin")),
            "{\n  \"list\": [\n    1,\n    2.5,\n    \"é\"\n  ],\n"
            "  \"state\": \"{\\\"version\\\":1}\"\n}");

  EXPECT_EQ(rows.load("ondeo-state.bin"), rid);  // same name while open: same handle
  // After close, every operation on that handle, a second close included, fails with the same
  // message naming the handle.
  rows.ok("resources.close", {{"rid", rid}});
  for (const char* op :
       {"store.get", "store.set", "store.save", "store.length", "resources.close"}) {
    Reply reply = rows.call(op, {{"rid", rid}, {"key", "k"}, {"value", 1}});
    ASSERT_FALSE(reply.is_ok()) << op;
    EXPECT_EQ(reply.error(), "Invalid store handle " + std::to_string(rid)) << op;
  }
  EXPECT_FALSE(rows.call("store.get", {{"rid", 9999}, {"key", "k"}}).is_ok());  // never issued

  write_text(rows.file("ondeo-state.bin"), R"({"state":"changed outside"})");
  auto again = rows.load("ondeo-state.bin");  // after close the file is read again
  // A reopened store gets a new handle, not the closed one's.
  EXPECT_NE(again, rid);
  EXPECT_EQ(rows.ok("store.get", {{"rid", again}, {"key", "state"}}),
            pair("changed outside", true));
}

// Each set emits a change, a set to null included; deleting a missing key answers false and emits
// nothing; clear emits one change per removed key. The expected order puts b before c in the
// clear, the order of their keys.
TEST(StoreServiceRows, EmitsOneChangePerSetDeleteAndClearedKey) {
  StoreRows rows;
  auto rid = rows.load("ondeo-search.bin");
  rows.ok("store.set", {{"rid", rid}, {"key", "a"}, {"value", {{"x", 1}}}});
  rows.ok("store.set", {{"rid", rid}, {"key", "b"}, {"value", nullptr}});
  EXPECT_EQ(rows.ok("store.delete", {{"rid", rid}, {"key", "missing"}}), false);
  EXPECT_EQ(rows.ok("store.delete", {{"rid", rid}, {"key", "a"}}), true);
  rows.ok("store.set", {{"rid", rid}, {"key", "c"}, {"value", 3}});
  rows.ok("store.clear", {{"rid", rid}});
  EXPECT_EQ(rows.ok("store.length", {{"rid", rid}}), 0);

  std::string path = rows.file("ondeo-search.bin").string();
  // Each change carries the store's full path in the data folder, its handle, the key, the new
  // value and whether the key now exists.
  auto change = [&](const char* key, Json value, bool exists) {
    return Json{
        {"path", path}, {"resourceId", rid}, {"key", key}, {"value", value}, {"exists", exists}};
  };
  const std::vector<Json> expected = {change("a", {{"x", 1}}, true), change("b", nullptr, true),
                                      change("a", nullptr, false),   change("c", 3, true),
                                      change("b", nullptr, false),   change("c", nullptr, false)};
  auto events = rows.take_events();
  ASSERT_EQ(events.size(), expected.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].name, "store://change");
    EXPECT_EQ(events[i].payload, expected[i]) << i;
  }
}

// The load has empty options, so no defaults or autoSave are given. The listening flag is
// consulted for each change, so the megabyte set emits nothing, yet the delete after turning it
// back on emits exactly one change.
TEST(StoreServiceRows, ChangesAreEmittedOnlyWhileThePageListens) {
  StoreRows rows;
  auto rid =
      rows.ok("store.load", {{"path", "catalog-1-movies.json"}, {"options", Json::object()}});
  rows.page_listens = false;
  rows.ok("store.set", {{"rid", rid}, {"key", "catalog"}, {"value", std::string(1 << 20, 'x')}});
  EXPECT_TRUE(rows.take_events().empty());
  EXPECT_EQ(rows.ok("store.get", {{"rid", rid}, {"key", "catalog"}})[0]
                .get_ref<const std::string&>()
                .size(),
            1u << 20);  // the change itself is made all the same
  rows.page_listens = true;
  rows.ok("store.delete", {{"rid", rid}, {"key", "catalog"}});
  auto events = rows.take_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].payload["key"], "catalog");
}

// Defaults fill only keys missing from the file: a keeps the file's 2 over the default 1, b takes
// the later duplicate 4, and d comes from the defaults; store.entries lists pairs in key order.
TEST(StoreServiceRows, LoadsDefaultsUnderTheFileEntries) {
  StoreRows rows;
  std::filesystem::create_directories(rows.data_dir());
  write_text(rows.file("s.bin"), R"({"a":2,"b":3,"b":4})");
  auto rid =
      rows.ok("store.load", {{"path", "s.bin"}, {"options", {{"defaults", {{"a", 1}, {"d", 0}}}}}})
          .get<std::uint64_t>();
  EXPECT_EQ(rows.ok("store.entries", {{"rid", rid}}),
            Json::array({Json::array({"a", 2}), Json::array({"b", 4}), Json::array({"d", 0})}));
}

// Separators, parent references and empty names share one fixed message; defaults that are not an
// object and an autoSave that is not a boolean also fail. Wrapping 1 in 128 arrays gives depth
// 128, one more than fits_in_store allows, so the set is refused and the store stays empty.
TEST(StoreServiceRows, RefusesNamesOutsideTheDataFolderAndBadValues) {
  StoreRows rows;
  for (const char* name : {"../escape.bin", "/tmp/abs.bin", "a/b.bin", "..", ""}) {
    Reply reply = rows.call("store.load", {{"path", name}});
    ASSERT_FALSE(reply.is_ok()) << name;
    EXPECT_EQ(reply.error(), "Invalid store name: only letters, digits, '.', '_' and '-'");
  }
  EXPECT_FALSE(rows.call("store.load", {{"path", "x"}, {"options", {{"defaults", 3}}}}).is_ok());
  EXPECT_FALSE(
      rows.call("store.load", {{"path", "x"}, {"options", {{"autoSave", "yes"}}}}).is_ok());

  auto rid = rows.load("x.bin");
  Json deep = 1;
  for (int i = 0; i < 128; ++i) deep = Json::array({deep});
  Reply reply = rows.call("store.set", {{"rid", rid}, {"key", "k"}, {"value", deep}});
  ASSERT_FALSE(reply.is_ok());
  EXPECT_EQ(reply.error(), "Store value is nested too deeply");
  EXPECT_EQ(rows.ok("store.length", {{"rid", rid}}), 0);
}

TEST(StoreServiceRows, KeepsADamagedFileAsideAndReportsIt) {
  StoreRows rows;
  std::filesystem::create_directories(rows.data_dir());
  const std::string damaged = R"({"state":"{\"profiles\":[...]}", truncated)";
  write_text(rows.file("ondeo-state.bin"), damaged);
  auto rid = rows.load("ondeo-state.bin");
  EXPECT_EQ(rows.ok("store.length", {{"rid", rid}}), 0);
  Json damage = rows.ok("store.damage", {{"rid", rid}});
  ASSERT_TRUE(damage.is_object());
  EXPECT_NE(damage["problem"].get<std::string>().find("at byte"), std::string::npos);
  std::string moved_to = damage["movedTo"];
  EXPECT_EQ(read_text(rows.data_dir() / moved_to), damaged);
  EXPECT_FALSE(fs::exists(rows.file("ondeo-state.bin")));

  save_all_stores();  // the exit save replaces the file, the damaged copy stays
  EXPECT_EQ(read_text(rows.file("ondeo-state.bin")), "{}");
  EXPECT_EQ(read_text(rows.data_dir() / moved_to), damaged);
}

// The extra spaces around open.bin show it is rewritten in the pretty form at exit though
// unchanged; closed.bin keeps its text, so the set made before closing (with autoSave off) was
// never written.
TEST(StoreServiceRows, ExitRewritesEveryOpenStoreButNoClosedOne) {
  StoreRows rows;
  std::filesystem::create_directories(rows.data_dir());
  write_text(rows.file("open.bin"), R"( {"a":1}  )");
  write_text(rows.file("closed.bin"), R"({"a":1})");
  rows.load("open.bin");
  auto closed = rows.load("closed.bin");
  rows.ok("store.set", {{"rid", closed}, {"key", "b"}, {"value", 2}});
  rows.ok("resources.close", {{"rid", closed}});
  save_all_stores();
  EXPECT_EQ(read_text(rows.file("open.bin")), "{\n  \"a\": 1\n}");  // rewritten though unchanged
  EXPECT_EQ(read_text(rows.file("closed.bin")), R"({"a":1})");
}

// Two large catalogs are saved from two threads at once while the third store is saved fifty times
// in a row. Every save must succeed, the counter file must hold the last value, and since both
// catalogs hold the same value, equal files show neither save disturbed the other.
TEST(StoreServiceRows, SavesOfTwoStoresRunSideBySideAndOneFileKeepsItsOrder) {
  StoreRows rows;
  auto first = rows.load("catalog-1-live.json");
  auto second = rows.load("catalog-1-movies.json");
  Json big = Json::array();
  for (int i = 0; i < 20000; ++i)
    big.push_back({{"stream_id", i}, {"name", "Channel " + std::to_string(i)}});
  rows.ok("store.set", {{"rid", first}, {"key", "catalog"}, {"value", big}});
  rows.ok("store.set", {{"rid", second}, {"key", "catalog"}, {"value", big}});

  std::vector<std::thread> savers;
  for (auto rid : {first, second})
    savers.emplace_back([&rows, rid] { rows.ok("store.save", {{"rid", rid}}); });
  // Meanwhile one store is saved again and again with a growing counter: the
  // last answer's value must be what the file holds.
  auto counter = rows.load("counter.bin");
  std::vector<std::future<Reply>> pending;
  for (int i = 1; i <= 50; ++i) {
    rows.ok("store.set", {{"rid", counter}, {"key", "n"}, {"value", i}});
    auto answer = std::make_shared<std::promise<Reply>>();
    pending.push_back(answer->get_future());
    // Calling the handler directly instead of through ok queues each save without waiting for its
    // answer, so the fifty saves are pending together.
    rows.table().find("store.save")->handler({{"rid", counter}}, [answer](Reply r) {
      answer->set_value(std::move(r));
    });
  }
  for (auto& t : savers) t.join();
  for (auto& p : pending) EXPECT_TRUE(p.get().is_ok());
  EXPECT_EQ(read_text(rows.file("counter.bin")), "{\n  \"n\": 50\n}");
  std::string expected = read_text(rows.file("catalog-1-live.json"));
  EXPECT_EQ(read_text(rows.file("catalog-1-movies.json")), expected);
  EXPECT_NE(expected.find("\"name\": \"Channel 19999\""), std::string::npos);
}

}  // namespace
}  // namespace ondeo
