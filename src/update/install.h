// The steps of replacing the running AppImage with a signed newer one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "update/download.h"
#include "update/expected.h"

namespace ondeo::update {

inline constexpr std::string_view kPlatformKey = "linux-x86_64";
inline constexpr std::string_view kPackageExtension = ".AppImage";

// Only https addresses of an AppImage are downloaded by the installer.
bool is_acceptable_desktop_url(std::string_view url);
// `download_update` takes only https addresses of an .apk package.
bool is_acceptable_package_url(std::string_view url);

// "Ondeo.AppImage" is staged as "Ondeo.new" beside it; "Ondeo" as "Ondeo.new".
std::filesystem::path staging_path_for(const std::filesystem::path& appimage);

// The running AppImage named by the environment, if any (set by its runtime).
bool running_as_appimage();

// The update work directory, created when missing; failure is "storage".
Expected<std::filesystem::path> prepare_work_directory(const std::filesystem::path& cache_dir);

struct ReplaceRequest {
  std::vector<std::string> urls;  // tried in order
  std::string signature;          // base64 of a minisign signature file
  std::filesystem::path work_dir;
  std::string public_key;  // base64 of a minisign public-key file
  DownloadOptions download;
};

// Worker thread. Downloads the first acceptable address that succeeds,
// verifies its signature (a bad one deletes the download) and moves the new
// program over the running AppImage. Answers the AppImage path to start.
Expected<std::filesystem::path> download_verify_replace(const ReplaceRequest& request,
                                                        const ProgressSink& progress);

// Starts `program` with no arguments, detached, its standard streams on
// /dev/null and not waited for. Failure is "install".
MaybeFailure start_detached(const std::filesystem::path& program);

}  // namespace ondeo::update
