/*
 * Table tests for the pure rules behind updates: naming the staging file, accepting download
 * addresses, and spacing progress events. None of them touch the network or the disk.
 */
#include <gtest/gtest.h>

#include "update/install.h"
#include "update/progress.h"

namespace ondeo::update {
namespace {

TEST(StagingPath, ReplacesTheLastExtensionInTheSameFolder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/opt/Ondeo.AppImage", "/opt/Ondeo.new"},
      {"/opt/Ondeo", "/opt/Ondeo.new"},
      {"/opt/Ondeo-1.2.0-x86_64.AppImage", "/opt/Ondeo-1.2.0-x86_64.new"},
      {"/home/me/my.apps/Ondeo", "/home/me/my.apps/Ondeo.new"},
  };
  for (const auto& [appimage, staged] : cases) EXPECT_EQ(staging_path_for(appimage), staged);
}

TEST(PackageAddresses, OnlyHttpsAddressesOfTheRightPackage) {
  struct Case {
    std::string url;
    bool desktop, package;
  };
  for (const auto& c : std::vector<Case>{
           {"https://u.example/app/Ondeo.AppImage", true, false},
           {"https://u.example/app/Ondeo.appimage", false, false},
           {"http://u.example/app/Ondeo.AppImage", false, false},
           {"https://.AppImage", true, false},
           {"https://u.example/app/ondeo.apk", false, true},
           {"https://.apk", false, true},
           {"HTTPS://u.example/ondeo.apk", false, false},
           {"", false, false},
       }) {
    EXPECT_EQ(is_acceptable_desktop_url(c.url), c.desktop) << c.url;
    EXPECT_EQ(is_acceptable_package_url(c.url), c.package) << c.url;
  }
}

TEST(ProgressReporter, ReportsEveryStepAndTheAnnouncedEnd) {
  struct Case {
    std::uint64_t total;
    std::vector<std::uint64_t> chunks;
    std::vector<std::uint64_t> reported;
  };
  for (const auto& c : std::vector<Case>{
           {0, {kProgressStep - 1, 1, kProgressStep, 10}, {kProgressStep, 2 * kProgressStep}},
           {kProgressStep, {kProgressStep}, {kProgressStep}},
           {1000, {600, 400}, {1000}},
           {0, {100'000, 100'000, 100'000, 100'000}, {300'000}},
       }) {
    ProgressReporter reporter(c.total);
    std::vector<std::uint64_t> reported;
    for (auto chunk : c.chunks)
      if (auto event = reporter.add(chunk)) {
        EXPECT_EQ(event->total, c.total);
        reported.push_back(event->done);
      }
    EXPECT_EQ(reported, c.reported) << c.total;
  }
}

}  // namespace
}  // namespace ondeo::update
