// Save of a 1 MB store file: how long the main thread is held (the save
// handler's own time: snapshot and hand-over to the save thread) and how long
// until the file is on disk. Prints figures; run build-*/src/store/store_save_bench.
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>

#include "store/store_service.h"

namespace {
using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Shape {
  const char* name;
  ondeo::Json value;
};

ondeo::Json call(ondeo::CommandTable& table, const char* name, ondeo::Json args,
                 double* handler_ms = nullptr) {
  std::promise<ondeo::Reply> answer;
  auto began = Clock::now();
  table.find(name)->handler(args, [&](ondeo::Reply r) { answer.set_value(std::move(r)); });
  if (handler_ms) *handler_ms = ms(Clock::now() - began);
  auto reply = answer.get_future().get();
  if (!reply.is_ok()) std::fprintf(stderr, "%s: %s\n", name, reply.error().c_str());
  return reply.is_ok() ? reply.value() : ondeo::Json();
}
}  // namespace

int main() {
  char* dir = g_dir_make_tmp("ondeo-bench-XXXXXX", nullptr);
  ondeo::CommandTable table;
  ondeo::register_store_service(
      table, [](std::string_view, ondeo::Json) {}, dir);

  // The state document is one JSON text; a catalog cache is a list of records.
  ondeo::Json records = ondeo::Json::array();
  while (records.dump().size() < 1'000'000)
    records.push_back({{"stream_id", records.size()},
                       {"name", "FR| Chaîne " + std::to_string(records.size())},
                       {"category_id", "12"},
                       {"rating", 7.5}});
  const Shape shapes[] = {{"one 1 MB text (state)", std::string(1'000'000, 'x')},
                          {"1 MB of records (catalog)", records}};

  for (const auto& shape : shapes) {
    auto rid = call(table, "store.load", {{"path", "bench.bin"}});
    double set_ms = 0, worst_handler = 0, total = 0;
    const int rounds = 20;
    for (int i = 0; i < rounds; ++i) {
      auto began = Clock::now();
      call(table, "store.set", {{"rid", rid}, {"key", "k"}, {"value", shape.value}}, &set_ms);
      double handler = 0;
      began = Clock::now();
      call(table, "store.save", {{"rid", rid}}, &handler);
      total += ms(Clock::now() - began);
      worst_handler = std::max(worst_handler, handler);
    }
    std::printf(
        "%-28s set %.2f ms | save: main thread held at most %.3f ms, on disk after %.1f ms (mean "
        "of %d)\n",
        shape.name, set_ms, worst_handler, total / rounds, rounds);
    call(table, "resources.close", {{"rid", rid}});
  }
  g_free(dir);
}
