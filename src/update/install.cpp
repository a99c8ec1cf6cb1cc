/*
 * Checks update addresses, prepares the cache work directory and replaces the running AppImage
 * with a downloaded one whose minisign signature verifies, then starts the new program in a
 * session of its own. download_verify_replace drives the sequence: download attempts over the
 * given addresses, a full read for verification, a staged write beside the AppImage and a rename
 * over it.
 */
#include "update/install.h"

#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "update/file_io.h"
#include "update/minisign.h"

namespace ondeo::update {
namespace {

constexpr std::string_view kHttps = "https://";

Failure permission() { return {"permission"}; }

}  // namespace

bool is_acceptable_desktop_url(std::string_view url) {
  return url.starts_with(kHttps) && url.size() > 8 && url.ends_with(kPackageExtension);
}

bool is_acceptable_package_url(std::string_view url) {
  return url.size() > 7 && url.starts_with(kHttps) && url.ends_with(".apk");
}

std::filesystem::path staging_path_for(const std::filesystem::path& appimage) {
  auto staged = appimage;
  return staged.replace_extension(".new");
}

bool running_as_appimage() { return std::getenv("APPIMAGE") != nullptr; }

Expected<std::filesystem::path> prepare_work_directory(const std::filesystem::path& cache_dir) {
  auto dir = cache_dir / "updates";
  // An empty cache directory is refused rather than creating a relative "updates" folder; a
  // directory that already exists counts as success.
  if (cache_dir.empty() || g_mkdir_with_parents(dir.c_str(), 0777) != 0) return Failure{"storage"};
  return dir;
}

Expected<std::filesystem::path> download_verify_replace(const ReplaceRequest& request,
                                                        const ProgressSink& progress) {
  auto destination = request.work_dir / ("ondeo-update" + std::string(kPackageExtension));

  // With no acceptable address the answer is "network"; otherwise it is the failure of the last
  // address tried.
  Failure last{"network"};
  bool downloaded = false;
  for (const auto& url : request.urls) {
    if (!is_acceptable_desktop_url(url)) continue;
    // Every attempt writes the same destination, truncating whatever an earlier failed attempt
    // left there.
    auto failure = download_to_file(url, destination, request.download, progress);
    if (!failure) {
      downloaded = true;
      break;
    }
    last = *failure;
  }
  if (!downloaded) return last;

  auto bytes = read_whole_file(destination);
  if (!bytes) return Failure{"storage"};
  // The whole package is held in memory, and the same bytes that were verified are the ones
  // written to the staging file.
  if (!minisign_verify(*bytes, request.signature, request.public_key)) {
    std::error_code ignored;
    std::filesystem::remove(destination, ignored);
    return Failure{"signature"};
  }

  const char* appimage_env = std::getenv("APPIMAGE");
  if (!appimage_env || !*appimage_env) return Failure{"install"};
  std::filesystem::path appimage(appimage_env);
  auto staging = staging_path_for(appimage);

  // The staging file sits in the AppImage's own folder, so the rename below
  // replaces the program in one step; a half-written staging file is removed.
  bool replaced = write_whole_file(staging, *bytes) && ::chmod(staging.c_str(), 0755) == 0 &&
                  ::rename(staging.c_str(), appimage.c_str()) == 0;
  // Removes any staging file left by a failed write, chmod or rename; all three end as
  // "permission".
  if (!replaced) {
    ::unlink(staging.c_str());
    return permission();
  }
  return appimage;
}

MaybeFailure start_detached(const std::filesystem::path& program) {
  gchar* argv[] = {const_cast<gchar*>(program.c_str()), nullptr};
  // A session of its own, so that nothing aimed at the old process reaches it.
  auto new_session = [](gpointer) { ::setsid(); };
  GError* error = nullptr;
  gboolean started = g_spawn_async(
      nullptr, argv, nullptr,
      static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
      new_session, nullptr, nullptr, &error);
  if (error) g_error_free(error);
  if (!started) return Failure{"install"};
  return std::nullopt;
}

}  // namespace ondeo::update
