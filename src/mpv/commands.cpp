// The two bridge commands of the external player.
#include "mpv.h"

namespace ondeo {
namespace {

// Both an absent key and a JSON null give nothing; a value of the wrong type makes get<T> throw,
// which answer() turns into the failure reply.
template <typename T>
std::optional<T> optional_arg(const Json& args, const char* name) {
  auto it = args.find(name);
  if (it == args.end() || it->is_null()) return std::nullopt;
  return it->get<T>();
}

// at() throws when "url", "playbackId" or "subtitlesIfForeign" is missing; this runs inside
// answer(), so a bad request still gets exactly one failure reply.
mpv::PlayRequest play_request_from(const Json& args) {
  return mpv::PlayRequest{
      .url = args.at("url").get<std::string>(),
      .playback_id = args.at("playbackId").get<std::string>(),
      .resume_at = optional_arg<double>(args, "resumeAt"),
      .cache_secs = optional_arg<std::uint64_t>(args, "cacheSecs"),
      .audio_languages = optional_arg<std::string>(args, "audioLanguages"),
      .subtitle_languages = optional_arg<std::string>(args, "subtitleLanguages"),
      .subtitles_if_foreign = args.at("subtitlesIfForeign").get<bool>(),
  };
}

// Runs `command`; an exception becomes `failure` so the request is still
// answered exactly once.
template <typename Command>
Reply answer(Command command, const char* failure) {
  // Any exception type is caught, including JSON type errors raised while the request is read.
  try {
    return command();
  } catch (...) {
    return Reply::fail(failure);
  }
}

// Marks the argument as required and nullable, so a null can reach optional_arg, which reads it as
// absent.
ArgSpec nullable(std::string name, ArgType type) {
  return ArgSpec{std::move(name), type, /*required=*/true, /*nullable=*/true};
}

}  // namespace

std::shared_ptr<mpv::ExternalPlayer> register_mpv_commands(CommandTable& table, EmitEvent emit,
                                                           MpvPaths paths,
                                                           mpv::MpvTimings timings) {
  // One player is captured by both handlers and also returned, so it lives as long as the table or
  // the caller holds it.
  auto player = std::make_shared<mpv::ExternalPlayer>(std::move(emit), std::move(paths), timings);
  table.add(Command{
      .name = "play_with_mpv",
      .args = {ArgSpec{"url", ArgType::String}, ArgSpec{"playbackId", ArgType::String},
               nullable("resumeAt", ArgType::Number), nullable("cacheSecs", ArgType::UnsignedInt),
               nullable("audioLanguages", ArgType::String),
               nullable("subtitleLanguages", ArgType::String),
               ArgSpec{"subtitlesIfForeign", ArgType::Bool}},
      .handler =
          [player](const Json& args, Respond respond) {
            // The request is built inside answer(), so an argument that fails to convert gives the
            // launch-failure text.
            respond(answer([&] { return player->play(play_request_from(args)); },
                           "Unable to launch mpv. Check that mpv is installed."));
          },
  });
  table.add(Command{
      .name = "stop_mpv",
      .args = {},
      .handler =
          [player](const Json&, Respond respond) {
            // stop() runs under the same player lock as play(), so a stop never lands in the
            // middle of a launch.
            respond(answer([&] { return player->stop(); }, "Unable to stop mpv"));
          },
  });
  // Returned so the host can stop the player when the main window is destroyed.
  return player;
}

}  // namespace ondeo
