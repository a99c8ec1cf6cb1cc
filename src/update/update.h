// Self-update of an AppImage installation: the commands `desktop_update_kind`,
// `download_update` and `install_desktop_update`, the "update-progress" event,
// and `update.addresses` (the two base addresses the interface builds package
// and manifest addresses from).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "lib/command_table.h"

namespace ondeo {

// How a successful installation hands over to the new program. All three run
// on the main thread, in this order, right before and after the new program
// is started. A hook left empty falls back to a plain default (nothing; nothing;
// quit the default GApplication, or exit(0) without one).
struct HandoverHooks {
  // Writes every open store file, so the new program reads them complete.
  std::function<void()> save_stores;
  // Gives up the single-instance guard, so the new program becomes the only
  // instance instead of handing its start to this one.
  std::function<void()> release_instance;
  // Ends the application with status 0 without saving the store files again:
  // from now on they belong to the new program.
  std::function<void()> exit_without_saving;
};

struct UpdateConfig {
  std::filesystem::path cache_dir;  // the application cache directory; "updates" goes inside
  std::string public_key;           // base64 of a minisign public-key file (152 characters)
  std::string update_server;        // base address of the update server (manifest, packages)
  std::string download_site;        // base address of the download site, ending in "/dl"
  // One certificate trusted in addition to the system's. Only test builds set
  // it (see update_config_from_build); empty otherwise.
  std::filesystem::path extra_trusted_certificate;
  std::chrono::milliseconds connect_timeout{15'000};
  std::chrono::milliseconds idle_timeout{30'000};
  HandoverHooks handover;
};

// The configuration this build was made with (CMake cache options
// ONDEO_UPDATE_PUBLIC_KEY, ONDEO_UPDATE_SERVER_URL, ONDEO_DOWNLOAD_SITE_URL).
// Only a build configured with ONDEO_UPDATE_TEST_MODE=ON also reads the
// ONDEO_TEST_UPDATE_* environment variables (key, addresses, extra trusted
// certificate); other builds ignore them.
UpdateConfig update_config_from_build(std::filesystem::path cache_dir, HandoverHooks handover);

// Adds the update commands to `table`. `emit` carries "update-progress" from
// the download threads. Downloads and installations run on threads of their
// own; the hand-over runs on the main loop of the thread that registers the
// commands and calls their handlers (the main thread).
void register_update_commands(CommandTable& table, EmitEvent emit, const UpdateConfig& config);

}  // namespace ondeo
