// The external player driven against a stand-in program, for the cases the
// real mpv cannot produce on demand, and the launch/stop leak check.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "mpv/mpv.h"
#include "mpv/player_state.h"
#include "test_support.h"
#include "test_temp_dir.h"

namespace ondeo::mpv {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The exact text a failed start must produce in the reply.
constexpr const char* kLaunchFailed = "Unable to launch mpv. Check that mpv is installed.";
// The quote checks that the address is carried intact; the s3cr fragment is what the argument scan
// looks for.
constexpr const char* kUrl = "http://portal.example:8080/live/jean/s3cr\"et/42.ts";

// Yields an empty string when the file cannot be opened, which lets the polling helpers retry
// until the fake has written it.
std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> read_lines(const fs::path& path) {
  std::istringstream text(read_file(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

class FakePlayerTest : public testing::Test {
 protected:
  // Each test gets a fresh tree in which res/mpv/mpv links to the fake program, and res is the
  // resource root given to the player. FAKE_MPV_DIR points the fake at record/. The other
  // FAKE_MPV_ variables are cleared so a scenario set in one test cannot reach the next through
  // the inherited environment.
  FakePlayerTest() {
    fs::create_directories(record_dir());
    fs::create_directories(temp.path() / "res" / "mpv");
    fs::create_symlink(FAKE_MPV_PATH, bundled_program());
    ::setenv("FAKE_MPV_DIR", record_dir().c_str(), 1);
    for (const char* name : {"FAKE_MPV_SCENARIO", "FAKE_MPV_VERSION", "FAKE_MPV_VERSION_DELAY_MS",
                             "FAKE_MPV_EXIT_AFTER_MS", "FAKE_MPV_EXIT_STATUS"})
      ::unsetenv(name);
  }
  // The body runs before any member is destroyed, so the player's threads are stopped while
  // recorder and the temp tree still exist.
  ~FakePlayerTest() override { finish_player(); }

  // Stops the player and waits for its threads: they emit into `recorder`.
  void finish_player() {
    if (!player) return;
    player->stop();
    EXPECT_TRUE(player->wait_for_threads(10s));
  }

  fs::path record_dir() const { return temp.path() / "record"; }
  fs::path bundled_program() const { return temp.path() / "res" / "mpv" / "mpv"; }
  // Expected socket directory under the tmp root given to the player, named after the numeric uid.
  fs::path private_dir() const {
    return temp.path() / "tmp" / ("ondeo-mpv-" + std::to_string(::getuid()));
  }
  fs::path socket_of(const std::string& id) const {
    return private_dir() / ("ondeo-mpv-" + id + ".sock");
  }

  // The previous player is finished first, so its threads stop emitting before a new player
  // replaces it.
  ExternalPlayer& make_player(MpvTimings timings = fast_timings()) {
    finish_player();
    MpvPaths paths{temp.path() / "cache", temp.path() / "tmp", temp.path() / "res"};
    player = std::make_unique<ExternalPlayer>(recorder.emitter(), paths, timings);
    return *player;
  }

  // Short timings keep waits small. For example, a 150 ms poll period yields several progress
  // reports well inside a 5 s or 10 s wait.
  static MpvTimings fast_timings() {
    return MpvTimings{.poll_period = 150ms,
                      .receive_timeout = 1000ms,
                      .version_probe_limit = 3000ms,
                      .handover_limit = 1500ms,
                      .handover_retry = 20ms};
  }

  static PlayRequest request(const std::string& id) {
    return PlayRequest{.url = kUrl, .playback_id = id, .subtitle_languages = "fr,fra,fre"};
  }

  Reply play(const std::string& id) { return player->play(request(id)); }

  // The arguments the stand-in was started with for launch `id`.
  std::vector<std::string> args_of(const std::string& id) {
    std::string socket_option = "--input-ipc-server=" + socket_of(id).string();
    std::vector<std::string> args;
    // args is rewritten on each launch and written asynchronously, so this polls until the file
    // holds this launch's socket option. The assignment inside the lambda leaves the last read
    // lines in args.
    eventually([&] { return contains(args = read_lines(record_dir() / "args"), socket_option); },
               3s);
    return args;
  }

  // Declared first, so the count is taken before the other members are built and before the
  // constructor body runs. The leak test compares against it.
  int start_threads = thread_count();
  TestTempDir temp;
  EventRecorder recorder;
  std::unique_ptr<ExternalPlayer> player;
};

TEST_F(FakePlayerTest, LaunchHandsTheAddressOverIpcNotOnTheCommandLine) {
  make_player();
  ASSERT_TRUE(play("p1").is_ok());
  EXPECT_EQ(player->running_playback_id(), "p1");
  ASSERT_TRUE(recorder.wait_for_progress("p1", 1, 5s));

  // The fake records what loadfile received, so equality shows the IPC handover delivered the
  // address byte for byte.
  EXPECT_EQ(read_file(record_dir() / "address"), kUrl);
  auto args = args_of("p1");
  // No argument may contain any part of the secret in the address.
  for (const auto& arg : args) EXPECT_EQ(arg.find("s3cr"), std::string::npos) << arg;
  EXPECT_TRUE(
      contains(args, "--script=" + (temp.path() / "cache" / "ondeo-subtitles.lua").string()));
  EXPECT_TRUE(
      contains(args, "--input-conf=" + (temp.path() / "cache" / "mpv-input.conf").string()));
  EXPECT_EQ(args.back(), "--idle=once");

  struct stat info {};
  ASSERT_EQ(::stat(private_dir().c_str(), &info), 0);
  // The socket directory must be readable only by its owner (mode 0700).
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  Json progress = recorder.payloads("mpv-progress", "p1").at(0);
  EXPECT_EQ(progress["duration"], 100.0);
  EXPECT_EQ(progress["audio"], "fra");
  // The fake's default track is non-forced eng, so its language is reported; only the forced-sub
  // case expects null.
  EXPECT_EQ(progress["subtitles"], "eng");
  EXPECT_GE(progress["time"].get<double>(), 0.0);
}

TEST_F(FakePlayerTest, VersionIsProbedOnceAndDecidesTheSubtitleOptions) {
  struct Case {
    const char* version_output;
    std::vector<std::string> expected_present;
    std::vector<std::string> expected_absent;
  } cases[] = {
      {"mpv v0.34.1 Copyright", {"--sid=no"}, {"--subs-fallback=no"}},
      {"mpv 0.35.1 Copyright", {"--sid=no"}, {"--subs-fallback=no"}},
      {"mpv 0.36.0 Copyright", {"--subs-fallback=no"}, {"--sid=no"}},
      {"garbage", {"--subs-fallback=no"}, {"--sid=no"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version_output);
    fs::remove(record_dir() / "probes");
    fs::remove(record_dir() / "args");
    ::setenv("FAKE_MPV_VERSION", c.version_output, 1);
    make_player();
    // Two launches on the same player, yet the probes record must show one --version run, since
    // each case makes a new player.
    for (const char* id : {"a", "b"}) {
      PlayRequest r = request(id);
      r.subtitle_languages = "";  // subtitles off
      ASSERT_TRUE(player->play(r).is_ok());
    }
    EXPECT_EQ(read_lines(record_dir() / "probes").size(), 1u);
    auto args = args_of("b");
    for (const auto& arg : c.expected_present) EXPECT_TRUE(contains(args, arg)) << arg;
    for (const auto& arg : c.expected_absent) EXPECT_FALSE(contains(args, arg)) << arg;
    player->stop();
  }
}

// The fake claims an old version but takes 10 s to answer, while the limit is 300 ms. play must
// return within 2 s, the arguments must use the --subs-fallback=no form, and the cut-off probe
// must leave no zombie.
TEST_F(FakePlayerTest, SlowVersionProbeIsCutOffAndCountsAsSupport) {
  ::setenv("FAKE_MPV_VERSION", "mpv 0.30.0", 1);
  ::setenv("FAKE_MPV_VERSION_DELAY_MS", "10000", 1);
  MpvTimings timings = fast_timings();
  timings.version_probe_limit = 300ms;
  make_player(timings);
  auto started = std::chrono::steady_clock::now();
  PlayRequest r = request("slow");
  r.subtitle_languages = "";
  ASSERT_TRUE(player->play(r).is_ok());
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_TRUE(contains(args_of("slow"), "--subs-fallback=no"));
  EXPECT_EQ(zombie_child_count(), 0);
}

TEST_F(FakePlayerTest, ProgressChannelScenarios) {
  struct Case {
    const char* scenario;
    Json duration;
    Json subtitles;
  } cases[] = {
      {"events", 100.0, "eng"},        // event lines between answers, lines split across reads
      {"forced-sub", 100.0, nullptr},  // forced-only track: no subtitles
      {"no-duration", 0.0, "eng"},     // live stream
      {"garbled", 100.0, "eng"},       // every other poll garbled: dropped, poller goes on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    ::setenv("FAKE_MPV_SCENARIO", c.scenario, 1);
    make_player();
    std::string id = std::string("s-") + c.scenario;
    ASSERT_TRUE(play(id).is_ok());
    // Waiting for three reports means the garbled case passes through at least one broken poll,
    // since every odd-numbered time-pos poll is garbled.
    ASSERT_TRUE(recorder.wait_for_progress(id, 3, 10s));
    for (const auto& progress : recorder.payloads("mpv-progress", id)) {
      EXPECT_EQ(progress["duration"], c.duration);
      EXPECT_EQ(progress["subtitles"], c.subtitles);
      EXPECT_EQ(progress["audio"], "fra");
      EXPECT_NE(progress["time"], 666) << "a garbled poll was reported";
    }
    ASSERT_TRUE(player->stop().is_ok());
  }
}

TEST_F(FakePlayerTest, ProgramThatCannotStart) {
  // A non-executable text file replaces the program. The reply must carry the launch error,
  // nothing may be running, and no event may appear even after 300 ms.
  fs::remove(bundled_program());
  std::ofstream(bundled_program()) << "not a program\n";
  fs::permissions(bundled_program(), fs::perms::owner_read | fs::perms::owner_write);
  make_player();
  Reply reply = play("p1");
  ASSERT_FALSE(reply.is_ok());
  EXPECT_EQ(reply.error(), kLaunchFailed);
  EXPECT_EQ(player->running_playback_id(), std::nullopt);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(recorder.events().empty());
}

TEST_F(FakePlayerTest, BadAddressLeavesTheRunningPlayerAlone) {
  make_player();
  ASSERT_TRUE(play("p1").is_ok());
  struct Case {
    const char* url;
    const char* error;
  } cases[] = {
      {"file:///etc/passwd", "Unsupported stream URL"},
      {"no scheme at all", "Invalid stream URL"},
  };
  for (const auto& c : cases) {
    // Both bad addresses use id p2; each must be refused without disturbing p1, which keeps
    // reporting progress.
    PlayRequest r = request("p2");
    r.url = c.url;
    Reply reply = player->play(r);
    ASSERT_FALSE(reply.is_ok());
    EXPECT_EQ(reply.error(), c.error);
  }
  EXPECT_EQ(player->running_playback_id(), "p1");
  EXPECT_TRUE(recorder.wait_for_progress("p1", 1, 5s));
}

TEST_F(FakePlayerTest, SecondLaunchReplacesTheFirst) {
  make_player();
  ASSERT_TRUE(play("p1").is_ok());
  ASSERT_TRUE(play("p2").is_ok());
  // wait_for_end gives the flag carried by the end event (PlayerEndingByItself expects false for
  // exit status 0 and true for 2). A replaced launch is expected to end flagged true and to lose
  // its socket file.
  EXPECT_EQ(recorder.wait_for_end("p1", 5s), true);
  EXPECT_EQ(player->running_playback_id(), "p2");
  EXPECT_TRUE(eventually([&] { return !fs::exists(socket_of("p1")); }, 3s));
  EXPECT_TRUE(recorder.wait_for_progress("p2", 1, 5s));
  EXPECT_EQ(player->running_playback_id(), "p2");
}

TEST_F(FakePlayerTest, LaunchReusingAnIdIsNotTakenForTheOldOne) {
  make_player();
  ASSERT_TRUE(play("same").is_ok());
  ASSERT_TRUE(play("same").is_ok());
  EXPECT_EQ(recorder.wait_for_end("same", 5s), true);
  EXPECT_EQ(player->running_playback_id(), "same");
  // The first launch's end shares this id, so progress must keep growing after it to show that the
  // second process was not the one stopped.
  std::size_t seen = recorder.payloads("mpv-progress", "same").size();
  EXPECT_TRUE(recorder.wait_for_progress("same", seen + 1, 5s)) << "second player was killed";
}

TEST_F(FakePlayerTest, PlayerEndingByItself) {
  struct Case {
    const char* status;
    bool failed;
  } cases[] = {{"0", false}, {"2", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    ::setenv("FAKE_MPV_EXIT_AFTER_MS", "200", 1);
    ::setenv("FAKE_MPV_EXIT_STATUS", c.status, 1);
    make_player();
    std::string id = std::string("exit-") + c.status;
    ASSERT_TRUE(play(id).is_ok());
    EXPECT_EQ(recorder.wait_for_end(id, 5s), c.failed);
    EXPECT_EQ(player->running_playback_id(), std::nullopt);
    EXPECT_TRUE(eventually([&] { return !fs::exists(socket_of(id)); }, 3s));
  }
}

TEST_F(FakePlayerTest, PlayerThatNeverTakesTheAddressIsEnded) {
  // no-socket never opens IPC and refuse-load rejects loadfile. Both must end the launch flagged
  // true with no progress report.
  for (const char* scenario : {"no-socket", "refuse-load"}) {
    SCOPED_TRACE(scenario);
    ::setenv("FAKE_MPV_SCENARIO", scenario, 1);
    make_player();
    std::string id = std::string("h-") + scenario;
    ASSERT_TRUE(play(id).is_ok());
    EXPECT_EQ(recorder.wait_for_end(id, 5s), true);
    EXPECT_EQ(player->running_playback_id(), std::nullopt);
    EXPECT_TRUE(recorder.payloads("mpv-progress", id).empty());
  }
}

TEST_F(FakePlayerTest, StopEndsThePollerAndRemovesTheSocket) {
  make_player();
  EXPECT_TRUE(player->stop().is_ok()) << "nothing to stop is fine";
  ASSERT_TRUE(play("p1").is_ok());
  ASSERT_TRUE(recorder.wait_for_progress("p1", 1, 5s));
  ASSERT_TRUE(fs::exists(socket_of("p1")));
  ASSERT_TRUE(player->stop().is_ok());
  EXPECT_EQ(player->running_playback_id(), std::nullopt);
  EXPECT_EQ(recorder.wait_for_end("p1", 5s), true);
  EXPECT_TRUE(eventually([&] { return !fs::exists(socket_of("p1")); }, 3s));
  std::size_t reports = recorder.payloads("mpv-progress", "p1").size();
  // No new report over four poll periods shows that the poller stopped along with the process.
  std::this_thread::sleep_for(4 * fast_timings().poll_period);
  EXPECT_EQ(recorder.payloads("mpv-progress", "p1").size(), reports);
}

TEST_F(FakePlayerTest, CommandsReadTheirArgumentsFromTheBridge) {
  CommandTable table;
  MpvPaths paths{temp.path() / "cache", temp.path() / "tmp", temp.path() / "res"};
  // The returned player is the one behind the commands, used here to see what runs and to join its
  // threads.
  auto commands_player = register_mpv_commands(table, recorder.emitter(), paths, fast_timings());
  const Command* play_command = table.find("play_with_mpv");
  const Command* stop_command = table.find("stop_mpv");
  ASSERT_TRUE(play_command && stop_command);
  EXPECT_EQ(play_command->args.size(), 7u);
  EXPECT_TRUE(stop_command->args.empty());

  std::optional<Reply> reply;
  // Arguments arrive as a JSON object. As checked below, 754.6 is rounded to --start=755 and a
  // null cacheSecs gives --cache-secs=10. The reply callback must have run by the time the handler
  // returns.
  play_command->handler(Json{{"url", kUrl},
                             {"playbackId", "cmd"},
                             {"resumeAt", 754.6},
                             {"cacheSecs", nullptr},
                             {"audioLanguages", "fr,fra,fre"},
                             {"subtitleLanguages", nullptr},
                             {"subtitlesIfForeign", false}},
                        [&](Reply r) { reply = std::move(r); });
  ASSERT_TRUE(reply && reply->is_ok());
  EXPECT_EQ(commands_player->running_playback_id(), "cmd");
  auto args = args_of("cmd");
  EXPECT_TRUE(contains(args, "--start=755"));
  EXPECT_TRUE(contains(args, "--cache-secs=10"));
  EXPECT_TRUE(contains(args, "--alang=fr,fra,fre"));

  reply.reset();
  stop_command->handler(Json::object(), [&](Reply r) { reply = std::move(r); });
  ASSERT_TRUE(reply && reply->is_ok());
  EXPECT_EQ(recorder.wait_for_end("cmd", 5s), true);
  // This player is not the fixture's, so the destructor would not join its threads; they are
  // joined here.
  EXPECT_TRUE(commands_player->wait_for_threads(10s));
}

TEST_F(FakePlayerTest, FiftyLaunchStopPairsLeaveNothingBehind) {
  make_player();
  // One warm-up pair: the version probe and the private directory happen once.
  ASSERT_TRUE(play("warm-up").is_ok());
  ASSERT_TRUE(player->stop().is_ok());
  ASSERT_TRUE(recorder.wait_for_end("warm-up", 5s));
  // The descriptor baseline is taken only after the warm-up threads are gone.
  ASSERT_TRUE(eventually([&] { return thread_count() == start_threads; }, 5s));
  int descriptors = open_descriptor_count();

  for (int i = 0; i < 50; ++i) {
    std::string id = "loop-" + std::to_string(i);
    ASSERT_TRUE(play(id).is_ok()) << id;
    ASSERT_TRUE(player->stop().is_ok()) << id;
  }
  // 51 ends: the warm-up plus the fifty launches.
  EXPECT_TRUE(recorder.wait_for(
      [](const std::vector<RecordedEvent>& events) {
        return std::count_if(events.begin(), events.end(),
                             [](const RecordedEvent& e) { return e.name == "mpv-ended"; }) == 51;
      },
      20s));
  EXPECT_TRUE(eventually([&] { return thread_count() == start_threads; }, 10s))
      << thread_count() << " threads, " << start_threads << " at start";
  EXPECT_TRUE(eventually([&] { return open_descriptor_count() == descriptors; }, 5s))
      << open_descriptor_count() << " descriptors, " << descriptors << " at start";
  EXPECT_EQ(zombie_child_count(), 0);
  // Each launch must remove its socket, leaving the private directory empty.
  EXPECT_TRUE(eventually([&] { return fs::is_empty(private_dir()); }, 5s))
      << "socket files left behind";
}

// A lock released during unwinding marks the state poisoned; a later normal lock and release do
// not clear the flag.
TEST(PlayerLock, ExceptionWhileHoldingPoisons) {
  PlayerState state;
  try {
    PlayerLock lock(state);
    throw std::runtime_error("launch failed half way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(state.poisoned);
  { PlayerLock lock(state); }
  EXPECT_TRUE(state.poisoned) << "stays poisoned";
}

}  // namespace
}  // namespace ondeo::mpv
