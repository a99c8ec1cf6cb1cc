// The two files the player is given: key bindings and the subtitle script.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ondeo::mpv {

inline constexpr std::string_view kInputConfName = "mpv-input.conf";
inline constexpr std::string_view kSubtitleScriptName = "ondeo-subtitles.lua";

// Remote-control friendly bindings: back keys quit, OK pauses, arrows seek.
inline constexpr std::string_view kInputConf =
    "ESC quit\n"
    "BS quit\n"
    "ENTER cycle pause\n"
    "KP_ENTER cycle pause\n"
    "LEFT seek -10\n"
    "RIGHT seek 10\n"
    "UP seek 60\n"
    "DOWN seek -60\n"
    "a cycle audio\n"
    "A cycle audio\n"
    "s cycle sub\n"
    "S cycle sub\n";

// When the player picked a forced-only subtitle track, switch to the full
// track of the same language.
inline constexpr std::string_view kSubtitleScript =
    R"(-- Replaces a forced-only subtitle track with the full track of its language.
mp.register_event("file-loaded", function()
  local current = mp.get_property_native("current-tracks/sub")
  if current == nil or not current.forced then
    return
  end
  for _, track in ipairs(mp.get_property_native("track-list") or {}) do
    if track.type == "sub" and not track.forced and track.lang == current.lang then
      mp.set_property_number("sid", track.id)
      return
    end
  end
end)
)";

// Writes `contents` to `directory`/`name`, creating the directory and its
// parents (0777 before the umask) and replacing any earlier copy in one step.
// Returns the file's full path, or nothing when it could not be written.
std::optional<std::string> write_support_file(const std::filesystem::path& directory,
                                              std::string_view name, std::string_view contents);

}  // namespace ondeo::mpv
