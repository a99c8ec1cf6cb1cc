/*
 * Runs the update commands end to end against a real loopback HTTPS server and real minisign keys
 * that the whole suite shares. Each test gets a fresh temporary cache, a config that trusts the
 * server's self-signed certificate, and a re-registered command table whose progress callback
 * records events. Commands are driven through call(), which pumps the main loop until the command
 * answers. Tests then check the reply, the files on disk, the server's request counts and the
 * order of the hand-over steps. Only the presence of APPIMAGE decides whether desktop installs are
 * supported.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <mutex>

#include "test_support.h"
#include "update/update.h"

namespace ondeo::test {
namespace {

using namespace std::chrono_literals;

// The expected spacing in bytes between progress events, checked against the done counts that
// download_update reports.
constexpr std::uint64_t kStep = 262'144;

// One update-progress payload as the fixture records it: bytes received so far and the announced
// total.
struct Event {
  std::uint64_t done, total;
};

class UpdateCommandsTest : public ::testing::Test {
 protected:
  // Made once per suite because building them runs openssl and minisign. Routes and request counts
  // therefore carry over between tests, so a test that reuses a path sets its route again.
  static void SetUpTestSuite() {
    server_ = new HttpsServer();
    key_ = new MinisignKey();
  }
  static void TearDownTestSuite() {
    delete server_;
    delete key_;
  }

  void SetUp() override {
    // Cleared first so that an APPIMAGE value in the environment running the tests cannot make
    // installs look supported.
    unsetenv("APPIMAGE");
    config_.cache_dir = cache_.path() / "cache";
    config_.public_key = key_->public_key_b64();
    config_.extra_trusted_certificate = server_->certificate();
    config_.connect_timeout = 2s;
    config_.idle_timeout = 1s;
    // Each hand-over step records its name, so a test can check that save, release and exit ran,
    // and in that order.
    config_.handover = {[this] { handover_.push_back("save"); },
                        [this] { handover_.push_back("release"); },
                        [this] { handover_.push_back("exit"); }};
    // Registration must follow the config setup because register_update_commands receives config_.
    // A test that changes config_ afterwards has to call register_commands again.
    register_commands();
  }
  void TearDown() override { unsetenv("APPIMAGE"); }

  void register_commands() {
    table_ = CommandTable();
    // Records events under events_mutex_, the same lock events() takes, so recording and reading
    // never overlap. Any event name other than update-progress fails the test.
    register_update_commands(
        table_,
        [this](std::string_view name, Json payload) {
          ASSERT_EQ(name, "update-progress");
          std::lock_guard lock(events_mutex_);
          events_.push_back(
              {payload.at("done").get<std::uint64_t>(), payload.at("total").get<std::uint64_t>()});
        },
        config_);
  }

  // Returns a copy taken under the lock, so the caller can iterate without holding it.
  std::vector<Event> events() {
    std::lock_guard lock(events_mutex_);
    return events_;
  }

  // A signed package served at `path`; answers its signature.
  std::string serve_signed(const std::string& path, const std::string& content) {
    // The bytes go to a file only because sign() works on a file. The server gets the same bytes,
    // so the download matches the signature. Each call overwrites the same file.
    write_text(cache_ / "signed-package", content);
    server_->route(path, {.body = content});
    return key_->sign(cache_ / "signed-package");
  }

  // The running AppImage: an old file in a folder of its own.
  std::filesystem::path install_old_appimage() {
    auto dir = cache_.path() / "Applications";
    std::filesystem::create_directories(dir);
    auto appimage = dir / "Ondeo.AppImage";
    write_text(appimage, "old version");
    // Setting APPIMAGE is what makes installs supported for the rest of the test.
    setenv("APPIMAGE", appimage.c_str(), 1);
    return appimage;
  }

  Reply install(const std::vector<std::string>& urls, const std::string& signature) {
    return call(table_, "install_desktop_update", {{"urls", urls}, {"signature", signature}});
  }

  // Where the desktop package is expected to be downloaded in the cache. Tests use it to check
  // that a refused package is removed.
  std::filesystem::path download_file() const {
    return config_.cache_dir / "updates" / "ondeo-update.AppImage";
  }

  static inline HttpsServer* server_;
  static inline MinisignKey* key_;
  TempDir cache_;
  UpdateConfig config_;
  CommandTable table_;
  std::mutex events_mutex_;
  std::vector<Event> events_;
  std::vector<std::string> handover_;
};

// Unset gives null, while even an empty value gives linux-x86_64: presence matters, not content.
TEST_F(UpdateCommandsTest, KindFollowsThePresenceOfAppImage) {
  EXPECT_EQ(call(table_, "desktop_update_kind", Json::object()).value(), nullptr);
  setenv("APPIMAGE", "", 1);
  EXPECT_EQ(call(table_, "desktop_update_kind", Json::object()).value(), "linux-x86_64");
}

TEST_F(UpdateCommandsTest, InstallWithoutAppImageIsUnsupported) {
  auto reply = install({server_->url("/a.AppImage")}, "x");
  EXPECT_EQ(reply.error(), "unsupported");
  // Zero requests shows that the support check happens before any download starts.
  EXPECT_EQ(server_->requests("/a.AppImage"), 0);
}

TEST_F(UpdateCommandsTest, InstallsSignedPackageAndHandsOver) {
  auto appimage = install_old_appimage();
  auto marker = cache_.path() / "started";
  setenv("ONDEO_TEST_MARKER", marker.c_str(), 1);
  // The package is a shell script that writes the marker file. That lets the test see that the
  // installed file was started after the hand-over.
  auto package = "#!/bin/sh\necho started > \"$ONDEO_TEST_MARKER\"\n";
  auto signature = serve_signed("/dl/Ondeo-1.3.0.AppImage", package);

  // The addresses are tried in order. The http one is skipped without a request, the second
  // answers 404, and the third serves the signed package.
  auto reply =
      install({"http://127.0.0.1/Ondeo-1.3.0.AppImage", server_->url("/nothing-here.AppImage"),
               server_->url("/dl/Ondeo-1.3.0.AppImage")},
              signature);

  ASSERT_TRUE(reply.is_ok()) << reply.error();
  EXPECT_EQ(reply.value(), nullptr);
  EXPECT_EQ(read_text(appimage), package);
  // After replacement the installed file must be executable, with mode 0755.
  struct stat info {};
  ASSERT_EQ(stat(appimage.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  // The staging file next to the AppImage must not be left behind.
  EXPECT_FALSE(std::filesystem::exists(appimage.parent_path() / "Ondeo.new"));
  EXPECT_EQ(handover_, (std::vector<std::string>{"save", "release", "exit"}));
  EXPECT_EQ(server_->requests("/nothing-here.AppImage"), 1);  // 404, then the next address
  // Polls up to 500 times 10 ms, that is 5 s, because the restarted program writes the marker on
  // its own schedule.
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i) g_usleep(10'000);
  EXPECT_EQ(read_text(marker), "started\n");
}

TEST_F(UpdateCommandsTest, LastDownloadErrorWins) {
  install_old_appimage();
  server_->route("/busy.AppImage", {.status = 503, .body = ""});
  server_->route("/gone.AppImage", {.status = 404, .body = ""});
  struct Case {
    std::vector<std::string> urls;
    std::string error;
  };
  // The reply carries the error of the last address actually tried. A refused connection gives
  // network and a server status gives "HTTP <code>". In the second case 503 is followed by a
  // refusal, so network wins. Addresses that fail the URL rules are never tried, and if none is
  // tried the error is network.
  const std::vector<Case> cases = {
      {{refused_url("/a.AppImage"), refused_url("/b.AppImage")}, "network"},
      {{server_->url("/busy.AppImage"), refused_url("/b.AppImage")}, "network"},
      {{refused_url("/a.AppImage"), server_->url("/gone.AppImage")}, "HTTP 404"},
      {{server_->url("/busy.AppImage")}, "HTTP 503"},
      // Not https, too short, wrong case of the extension: never requested.
      {{"http://127.0.0.1/x.AppImage", "https://", server_->url("/busy.appimage")}, "network"},
      {{}, "network"},
  };
  for (const auto& c : cases) {
    auto reply = install(c.urls, "unused");
    ASSERT_FALSE(reply.is_ok());
    EXPECT_EQ(reply.error(), c.error) << c.urls.size();
  }
  // The lower-case extension never reached the server, which shows the extension check is
  // case-sensitive.
  EXPECT_EQ(server_->requests("/busy.appimage"), 0);
  // No failure case may reach the hand-over.
  EXPECT_TRUE(handover_.empty());
}

TEST_F(UpdateCommandsTest, PackageSignedByAnotherKeyIsDeletedAndRefused) {
  auto appimage = install_old_appimage();
  MinisignKey stranger;
  write_text(cache_ / "evil", "evil program");
  server_->route("/evil.AppImage", {.body = "evil program"});

  // The signature comes from a key other than the configured one. The downloaded file must then be
  // deleted and the old AppImage left unchanged.
  auto reply = install({server_->url("/evil.AppImage")}, stranger.sign(cache_ / "evil"));

  EXPECT_EQ(reply.error(), "signature");
  EXPECT_FALSE(std::filesystem::exists(download_file()));
  EXPECT_EQ(read_text(appimage), "old version");
  EXPECT_TRUE(handover_.empty());
}

TEST_F(UpdateCommandsTest, UnwritableAppImageFolderIsAPermissionFailure) {
  install_old_appimage();
  auto signature = serve_signed("/fine.AppImage", "new version");
  // Repoints APPIMAGE into a folder that does not exist, so nothing can be staged beside it.
  setenv("APPIMAGE", (cache_.path() / "missing-folder" / "Ondeo.AppImage").c_str(), 1);
  EXPECT_EQ(install({server_->url("/fine.AppImage")}, signature).error(), "permission");
  EXPECT_TRUE(handover_.empty());
}

TEST_F(UpdateCommandsTest, UntrustedCertificateIsANetworkFailure) {
  // Without the extra certificate the self-signed server is untrusted. The TLS handshake fails
  // before any request reaches the handler, so the count stays 0.
  config_.extra_trusted_certificate.clear();
  register_commands();
  server_->route("/pkg.apk", {.body = "package"});
  EXPECT_EQ(call(table_, "download_update", {{"url", server_->url("/pkg.apk")}}).error(),
            "network");
  EXPECT_EQ(server_->requests("/pkg.apk"), 0);
}

TEST_F(UpdateCommandsTest, StalledServerFailsWithNetwork) {
  // The server sends one chunk and then goes silent. The bound of 10 s is well under call()'s 20 s
  // limit, so passing shows the 1 s idle timeout from SetUp ended the download.
  server_->route("/stall.apk", {.body = std::string(1000, 's'), .stall = true});
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(call(table_, "download_update", {{"url", server_->url("/stall.apk")}}).error(),
            "network");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST_F(UpdateCommandsTest, DownloadUpdateWritesThePackage) {
  server_->route("/pkg.apk", {.body = "android package"});
  auto reply = call(table_, "download_update", {{"url", server_->url("/pkg.apk")}});
  ASSERT_TRUE(reply.is_ok()) << reply.error();
  // APK downloads land in updates/ondeo-update.apk, and the reply is that path as a string.
  auto path = config_.cache_dir / "updates" / "ondeo-update.apk";
  EXPECT_EQ(reply.value(), path.string());
  EXPECT_EQ(read_text(path), "android package");
}

TEST_F(UpdateCommandsTest, DownloadUpdateRefusesOtherAddresses) {
  // Refused cases: plain http, a scheme with nothing after it, an upper-case extension, a desktop
  // extension, and an empty string.
  for (std::string url : {"http://127.0.0.1/pkg.apk", "https://", "https://x/pkg.APK",
                          "https://x/pkg.AppImage", ""}) {
    EXPECT_EQ(call(table_, "download_update", {{"url", url}}).error(), "refused") << url;
  }
  // The cache folder is never created, so URL checks happen before any folder is made.
  EXPECT_FALSE(std::filesystem::exists(config_.cache_dir));
}

TEST_F(UpdateCommandsTest, ProgressWithoutLengthComesEveryStepWithTotalZero) {
  // The body is 5 × 262,144 + 12,345 = 1,323,065 bytes, sent chunked without a length, so every
  // event's total is 0. Events come at least one step apart. Each may overshoot by under 64 KiB
  // for the read that crosses the step. Five full steps yield at least four events.
  const std::uint64_t size = 5 * kStep + 12'345;
  server_->route("/chunked.apk", {.body = std::string(size, 'c'), .announce_length = false});
  ASSERT_TRUE(call(table_, "download_update", {{"url", server_->url("/chunked.apk")}}).is_ok());
  auto seen = events();
  ASSERT_GE(seen.size(), 4u);
  std::uint64_t last = 0;
  for (const auto& e : seen) {
    EXPECT_EQ(e.total, 0u);
    EXPECT_GE(e.done - last, kStep);
    EXPECT_LT(e.done - last, kStep + 64 * 1024);
    last = e.done;
  }
  EXPECT_LT(size - last, kStep);  // no event at the end without an announced length
}

TEST_F(UpdateCommandsTest, ProgressWithLengthEndsAtTheAnnouncedSize) {
  struct Case {
    std::uint64_t size;
    std::vector<std::uint64_t> done;
  };
  // With an announced length, an event comes at each step plus one at the end. A size of exactly
  // kStep reports once, because the step and the end coincide. kStep + 1000 reports kStep and then
  // kStep + 1000. A size of 1000 reports only the end.
  for (const auto& c :
       std::vector<Case>{{kStep, {kStep}}, {kStep + 1000, {kStep, kStep + 1000}}, {1000, {1000}}}) {
    {
      std::lock_guard lock(events_mutex_);
      // Cleared per case, because the route is reused with a new body.
      events_.clear();
    }
    server_->route("/sized.apk", {.body = std::string(c.size, 'l')});
    ASSERT_TRUE(call(table_, "download_update", {{"url", server_->url("/sized.apk")}}).is_ok());
    std::vector<std::uint64_t> done;
    for (const auto& e : events()) {
      EXPECT_EQ(e.total, c.size);
      done.push_back(e.done);
    }
    EXPECT_EQ(done, c.done) << c.size;
  }
}

}  // namespace
}  // namespace ondeo::test
