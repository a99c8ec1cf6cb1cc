/*
 * Registers the log.write command, which passes a caller's level and message to GLib's structured
 * log so they reach the writer that install_logger sets up.
 */
#include "log_service.h"

#include <glib.h>

#include <string>

namespace ondeo {

void register_log_service(CommandTable& table) {
  table.add({"log.write",
             {{"level", ArgType::String}, {"message", ArgType::String}},
             [](const Json& args, Respond respond) {
               const auto& level = args["level"].get_ref<const std::string&>();
               const auto& message = args["message"].get_ref<const std::string&>();
               // "error" maps to critical rather than G_LOG_LEVEL_ERROR, which GLib treats as
               // fatal; any unrecognised level becomes debug, which the writer drops unless
               // G_MESSAGES_DEBUG is set.
               const GLogLevelFlags flags = level == "error"  ? G_LOG_LEVEL_CRITICAL
                                            : level == "warn" ? G_LOG_LEVEL_WARNING
                                            : level == "info" ? G_LOG_LEVEL_INFO
                                                              : G_LOG_LEVEL_DEBUG;
               g_log_structured("ondeo", flags, "MESSAGE", "%s", message.c_str());
               respond(Reply::ok());
             },
             /*granted=*/false});
}

}  // namespace ondeo
