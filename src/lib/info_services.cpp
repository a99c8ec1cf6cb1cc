/*
 * Exposes fixed product data and system facts to the page: app_info feeds both one app.<key>
 * command per field and page_constants, and os_info adds the kernel release read through uname.
 */
#include "info_services.h"

#include <glib.h>
#include <sys/utsname.h>

#include <string>

#include "identity.h"

namespace ondeo {
namespace {

std::string kernel_release() {
  utsname names{};
  // An empty string when uname fails.
  return uname(&names) == 0 ? std::string(names.release) : std::string();
}

Json app_info() {
  return {{"name", identity::kProductName},
          {"version", identity::kVersion},
          {"identifier", identity::kIdentifier},
          {"author", identity::kAuthor},
          {"description", identity::kDescription}};
}

Json os_info() {
  return {
      {"type", "linux"},  {"platform", "linux"}, {"family", "unix"}, {"version", kernel_release()},
      {"arch", "x86_64"}, {"exeExtension", ""},  {"eol", "\n"}};
}

}  // namespace

void register_app_service(CommandTable& table) {
  const Json info = app_info();
  for (const auto& [key, value] : info.items()) {
    // For example key "version" becomes command app.version answering "1.2.0"; each lambda keeps
    // its own copy of the value.
    table.add({"app." + key, {}, [value = value](const Json&, Respond respond) {
                 respond(Reply::ok(value));
               }});
  }
}

void register_os_service(CommandTable& table) {
  table.add({"os.hostname", {}, [](const Json&, Respond respond) {
               // The host name is read on each call.
               respond(Reply::ok(std::string(g_get_host_name())));
             }});
}

Json page_constants() { return {{"os", os_info()}, {"app", app_info()}}; }

}  // namespace ondeo
