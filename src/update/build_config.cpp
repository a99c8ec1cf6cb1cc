#include <cstdlib>
#include <string>

#include "update/update.h"
#include "update_build_settings.h"

namespace ondeo {
namespace {

// Test builds let the test harness point the updater at its own loopback
// server and keys. Release builds never look at these variables.
void apply_test_overrides([[maybe_unused]] UpdateConfig& config) {
#if ONDEO_UPDATE_TEST_MODE_ENABLED
  auto take = [](const char* name, auto& field) {
    if (const char* value = std::getenv(name); value && *value) field = value;
  };
  take("ONDEO_TEST_UPDATE_PUBLIC_KEY", config.public_key);
  take("ONDEO_TEST_UPDATE_SERVER_URL", config.update_server);
  take("ONDEO_TEST_DOWNLOAD_SITE_URL", config.download_site);
  take("ONDEO_TEST_UPDATE_CA", config.extra_trusted_certificate);
#endif
}

// "https://updates.example/" and "https://updates.example" name the same base.
std::string without_trailing_slashes(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

}  // namespace

UpdateConfig update_config_from_build(std::filesystem::path cache_dir, HandoverHooks handover) {
  UpdateConfig config;
  config.cache_dir = std::move(cache_dir);
  config.public_key = ONDEO_UPDATE_PUBLIC_KEY_TEXT;
  config.update_server = ONDEO_UPDATE_SERVER_URL_TEXT;
  config.download_site = ONDEO_DOWNLOAD_SITE_URL_TEXT;
  config.handover = std::move(handover);
  apply_test_overrides(config);
  config.update_server = without_trailing_slashes(config.update_server);
  config.download_site = without_trailing_slashes(config.download_site);
  return config;
}

}  // namespace ondeo
