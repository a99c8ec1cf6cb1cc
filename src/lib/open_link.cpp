/*
 * Handles open_link by checking the address, then trying a list of launcher commands one at a
 * time, each spawned asynchronously. A LaunchAttempt carries the list, its position, the last
 * error and the reply. It moves between try_next and on_launcher_exited as a unique_ptr released
 * into the raw callback data. It answers once: at the first launcher that exits successfully, or
 * when the list runs out.
 */
#include "open_link.h"

#include <gio/gio.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "gobject_ptr.h"

namespace ondeo {
namespace {

constexpr const char* kRefused = "link refused";

// The environment markers count only when set and non-empty.
bool running_under_wsl() {
  std::ifstream release("/proc/sys/kernel/osrelease");
  std::string text((std::istreambuf_iterator<char>(release)), std::istreambuf_iterator<char>());
  auto set = [](const char* name) {
    const char* value = g_getenv(name);
    return value && *value;
  };
  return is_wsl(set("WSL_DISTRO_NAME") || set("WSL_INTEROP"), text);
}

// One open_link call walking through its launchers; lives until it answers.
struct LaunchAttempt {
  std::vector<std::vector<std::string>> launchers;
  std::size_t next = 0;
  std::string last_error;
  Respond respond;
};

// Declared ahead because try_next and on_launcher_exited call each other.
void try_next(std::unique_ptr<LaunchAttempt> attempt);

void on_launcher_exited(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the ownership released in try_next.
  std::unique_ptr<LaunchAttempt> attempt(static_cast<LaunchAttempt*>(data));
  GObjectPtr<GSubprocess> process(G_SUBPROCESS(source));  // the reference taken at spawn
  ErrorSlot error;
  // True only when the launcher exited with status 0; any other outcome records the error and
  // moves on to the next launcher.
  if (g_subprocess_wait_check_finish(process.get(), result, error.out())) {
    attempt->respond(Reply::ok());
    return;
  }
  attempt->last_error = error.message();
  try_next(std::move(attempt));
}

void try_next(std::unique_ptr<LaunchAttempt> attempt) {
  // Launchers that cannot be spawned are skipped within this loop, without waiting.
  while (attempt->next < attempt->launchers.size()) {
    const auto& argv_strings = attempt->launchers[attempt->next++];
    std::vector<const char*> argv;
    for (const auto& arg : argv_strings) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    ErrorSlot error;
    GSubprocess* process =
        g_subprocess_newv(argv.data(), G_SUBPROCESS_FLAGS_STDIN_INHERIT, error.out());
    if (!process) {
      attempt->last_error = error.message();
      continue;
    }
    g_subprocess_wait_check_async(process, nullptr, on_launcher_exited, attempt.release());
    return;
  }
  // Reports the last spawn or exit error, or "link refused" when none was recorded.
  attempt->respond(Reply::fail(attempt->last_error.empty() ? kRefused : attempt->last_error));
}

}  // namespace

bool is_openable_link(std::string_view url) {
  if (!url.starts_with("http://") && !url.starts_with("https://") && !url.starts_with("mailto:"))
    return false;
  // Decode UTF-8 just enough to find the C1 controls (U+0080..U+009F, bytes C2 80..C2 9F).
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto byte = static_cast<unsigned char>(url[i]);
    if (byte < 32 || byte == 127) return false;
    // A C2 byte at the very end has no following byte to check, and passes.
    if (byte == 0xC2 && i + 1 < url.size()) {
      const auto next = static_cast<unsigned char>(url[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return false;
    }
  }
  return true;
}

// Either marker suffices; the release text is matched case-insensitively.
bool is_wsl(bool has_wsl_environment, std::string_view kernel_release) {
  if (has_wsl_environment) return true;
  std::string lower(kernel_release);
  for (auto& c : lower) c = static_cast<char>(g_ascii_tolower(c));
  return lower.find("microsoft") != std::string::npos;
}

std::vector<std::vector<std::string>> link_launchers(const std::string& url, bool wsl) {
  std::vector<std::vector<std::string>> launchers;
  if (wsl) launchers.push_back({"wslview", url});
  launchers.push_back({"xdg-open", url});
  launchers.push_back({"gio", "open", url});
  launchers.push_back({"gnome-open", url});
  // "--" ends kde-open's options before the address.
  launchers.push_back({"kde-open", "--", url});
  return launchers;
}

void register_open_link(CommandTable& table) {
  table.add({"open_link", {{"url", ArgType::String}}, [](const Json& args, Respond respond) {
               const auto& url = args["url"].get_ref<const std::string&>();
               // Refused addresses never reach a launcher.
               if (!is_openable_link(url)) {
                 respond(Reply::fail(kRefused));
                 return;
               }
               auto attempt = std::make_unique<LaunchAttempt>();
               attempt->launchers = link_launchers(url, running_under_wsl());
               attempt->respond = std::move(respond);
               try_next(std::move(attempt));
             }});
}

}  // namespace ondeo
