// The external player with the real mpv: short clips made by ffmpeg, served
// from a loopback HTTP server, played with null video and audio outputs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "http_file_server.h"
#include "mpv/mpv.h"
#include "test_support.h"
#include "test_temp_dir.h"

namespace ondeo::mpv {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// This is the length of each clip in seconds, matching duration=4 in the ffmpeg sources. The
// progress checks allow 0.5 s around it.
constexpr double kClipSecs = 4;

// Creates missing parent directories first; a failed write is not reported.
void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Runs ffmpeg through the shell, quiet and overwriting its outputs; success means exit status 0.
bool run_ffmpeg(const std::string& arguments) {
  std::string command = "ffmpeg -nostdin -loglevel error -y " + arguments;
  return std::system(command.c_str()) == 0;
}

// Clips shared by every test: MP4 with French audio and English subtitles,
// MPEG-TS with French audio, Matroska with a forced and a full French
// subtitle track.
class Media {
 public:
  // Builds all three clips in one temporary directory from a synthetic 160x120 picture and a 440
  // Hz tone, then serves that directory over HTTP. ready_ is an && chain, so a failed ffmpeg run
  // skips the later ones and leaves ready_ false; the server starts either way.
  Media() {
    const fs::path& d = dir_.path();
    write_text(d / "en.srt", "1\n00:00:00,000 --> 00:00:04,000\nHello\n");
    write_text(d / "fr.srt", "1\n00:00:00,000 --> 00:00:04,000\nBonjour\n");
    std::string sources =
        "-f lavfi -i testsrc2=size=160x120:rate=25:duration=4 "
        "-f lavfi -i sine=frequency=440:duration=4 ";
    std::string video = "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac ";
    // The MP4 gets mov_text English subtitles and French audio with its index moved to the front.
    // The MPEG-TS has French audio only. The Matroska file gets the French .srt twice, with the
    // first track flagged forced and the second cleared of dispositions.
    ready_ = run_ffmpeg(sources + "-i " + (d / "en.srt").string() + " -map 0:v -map 1:a -map 2:s " +
                        video +
                        "-c:s mov_text -metadata:s:a:0 language=fra "
                        "-metadata:s:s:0 language=eng -movflags +faststart " +
                        (d / "clip.mp4").string()) &&
             run_ffmpeg(sources + "-map 0:v -map 1:a " + video +
                        "-metadata:s:a:0 language=fra -f mpegts " + (d / "clip.ts").string()) &&
             run_ffmpeg(sources + "-i " + (d / "fr.srt").string() + " -i " +
                        (d / "fr.srt").string() + " -map 0:v -map 1:a -map 2:s -map 3:s " + video +
                        "-c:s srt -metadata:s:s:0 language=fre -metadata:s:s:1 language=fre "
                        "-disposition:s:0 forced -disposition:s:1 0 " +
                        (d / "forced.mkv").string());
    // Serves the clip directory; url() below maps a file name to its address.
    server_ = std::make_unique<HttpFileServer>(d);
  }

  bool ready() const { return ready_; }
  std::string url(const std::string& name) const { return server_->url(name); }

 private:
  TestTempDir dir_;
  bool ready_ = false;
  std::unique_ptr<HttpFileServer> server_;
};

// Owned by the suite hooks below: created before a suite's first test and deleted after its last.
Media* media = nullptr;

class RealPlayerTest : public testing::Test {
 protected:
  // Built once per suite, so every test of the suite reuses the same clips and server.
  static void SetUpTestSuite() { media = new Media(); }
  static void TearDownTestSuite() {
    delete media;
    media = nullptr;
  }

  // Each test gets its own temporary directory, a player configuration with null video and audio
  // output, and a player polling progress every 400 ms.
  RealPlayerTest() {
    use_player_config("vo=null\nao=null\n");
    MpvPaths paths{temp.path() / "cache", temp.path() / "tmp", {}};
    MpvTimings timings{.poll_period = 400ms, .receive_timeout = 2000ms};
    player = std::make_unique<ExternalPlayer>(recorder.emitter(), paths, timings);
  }
  // Stops any playback, then requires the player's threads to finish within 10 s.
  ~RealPlayerTest() override {
    player->stop();
    EXPECT_TRUE(player->wait_for_threads(10s));
  }

  // If the clips could not be made, every test here fails rather than being skipped.
  void SetUp() override { ASSERT_TRUE(media->ready()) << "ffmpeg could not make the clips"; }

  // The user's own mpv configuration, as MPV_HOME.
  void use_player_config(const std::string& config) {
    // setenv replaces MPV_HOME for the whole process, so mpv children started afterwards read this
    // file. A later call rewrites the same file.
    write_text(temp.path() / "mpv-home" / "mpv.conf", config);
    ::setenv("MPV_HOME", (temp.path() / "mpv-home").c_str(), 1);
  }

  // Expected socket path: a per-user directory ondeo-mpv-<uid> under tmp, then
  // ondeo-mpv-<id>.sock, as SocketName checks.
  fs::path socket_of(const std::string& id) const {
    return temp.path() / "tmp" / ("ondeo-mpv-" + std::to_string(::getuid())) /
           ("ondeo-mpv-" + id + ".sock");
  }

  // Prefers French audio and English subtitles. With subtitles_if_foreign false, the launch asks
  // for subtitles even when the audio matches.
  Reply play(const std::string& id, const std::string& file) {
    return player->play(PlayRequest{.url = media->url(file),
                                    .playback_id = id,
                                    .audio_languages = "fr,fra,fre",
                                    .subtitle_languages = "en,eng",
                                    .subtitles_if_foreign = false});
  }

  TestTempDir temp;
  EventRecorder recorder;
  std::unique_ptr<ExternalPlayer> player;
};

// file names a clip served by Media; subtitles is what the last progress report must show, either
// a language or JSON null.
struct ClipCase {
  const char* file;
  Json subtitles;
};

class RealPlayerClipTest : public RealPlayerTest, public testing::WithParamInterface<ClipCase> {};

TEST_P(RealPlayerClipTest, ReportsProgressAndEndsWithSuccess) {
  const ClipCase& clip = GetParam();
  ASSERT_TRUE(play("p1", clip.file).is_ok());
  // wait_for_end returns the failed flag, so false means the clip ran to its end; nullopt would
  // mean no end event arrived within 30 s.
  EXPECT_EQ(recorder.wait_for_end("p1", 30s), false) << "played to its end: not failed";
  EXPECT_EQ(player->running_playback_id(), std::nullopt);
  EXPECT_TRUE(eventually([&] { return !fs::exists(socket_of("p1")); }, 3s));

  auto progress = recorder.payloads("mpv-progress", "p1");
  ASSERT_GE(progress.size(), 2u);
  // Times must strictly increase from one report to the next.
  for (std::size_t i = 1; i < progress.size(); ++i)
    EXPECT_GT(progress[i]["time"].get<double>(), progress[i - 1]["time"].get<double>());
  const Json& last = progress.back();
  // The duration must be within 0.5 s of the clip length, and the last time no more than 0.5 s
  // past it.
  EXPECT_NEAR(last["duration"].get<double>(), kClipSecs, 0.5);
  EXPECT_LE(last["time"].get<double>(), kClipSecs + 0.5);
  EXPECT_EQ(last["audio"], "fra");
  // The MPEG-TS clip has no subtitle track, so null is expected there.
  EXPECT_EQ(last["subtitles"], clip.subtitles);
}

INSTANTIATE_TEST_SUITE_P(Clips, RealPlayerClipTest,
                         testing::Values(ClipCase{"clip.mp4", "eng"}, ClipCase{"clip.ts", nullptr}),
                         [](const auto& info) {
                           // Test names allow only letters, digits and underscores, so the dotted
                           // file names are replaced.
                           return std::string(info.param.file) == "clip.mp4" ? "Mp4" : "MpegTs";
                         });

// A second play while the first is running ends the first as failed and leaves only second
// running. The first socket is then removed, and the second still plays to a normal end.
TEST_F(RealPlayerTest, SecondLaunchKillsTheFirst) {
  ASSERT_TRUE(play("first", "clip.mp4").is_ok());
  // One progress report shows the first player is actually playing before the second launch.
  ASSERT_TRUE(recorder.wait_for_progress("first", 1, 10s));
  ASSERT_TRUE(play("second", "clip.ts").is_ok());
  EXPECT_EQ(recorder.wait_for_end("first", 10s), true);
  EXPECT_EQ(player->running_playback_id(), "second");
  EXPECT_TRUE(recorder.wait_for_progress("second", 1, 10s));
  EXPECT_TRUE(eventually([&] { return !fs::exists(socket_of("first")); }, 3s));
  EXPECT_EQ(recorder.wait_for_end("second", 30s), false);
}

TEST_F(RealPlayerTest, StopEndsThePollerAndRemovesTheSocket) {
  ASSERT_TRUE(play("p1", "clip.mp4").is_ok());
  ASSERT_TRUE(recorder.wait_for_progress("p1", 1, 10s));
  ASSERT_TRUE(player->stop().is_ok());
  EXPECT_EQ(recorder.wait_for_end("p1", 10s), true);
  EXPECT_TRUE(eventually([&] { return !fs::exists(socket_of("p1")); }, 3s));
  // Counts the reports after stop, then waits 1500 ms, several 400 ms poll periods, to see that
  // none arrive.
  std::size_t reports = recorder.payloads("mpv-progress", "p1").size();
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(recorder.payloads("mpv-progress", "p1").size(), reports);
}

TEST_F(RealPlayerTest, EscapeKeyQuitsWithSuccess) {
  ASSERT_TRUE(play("p1", "clip.mp4").is_ok());
  ASSERT_TRUE(recorder.wait_for_progress("p1", 1, 10s));
  // mpv's own binding for ESC only leaves full screen; ours quits.
  ipc_command(socket_of("p1"), Json{{"command", {"keypress", "ESC"}}});
  // The key is sent through the player's own IPC socket, and the resulting end counts as success,
  // not failure.
  EXPECT_EQ(recorder.wait_for_end("p1", 10s), false);
}

TEST_F(RealPlayerTest, StreamThatCannotBeOpenedEndsFailed) {
  // The server has no such file, yet the launch call still succeeds. Failure arrives later as
  // mpv-ended with failed true, and no progress is ever reported.
  ASSERT_TRUE(play("p1", "missing.mp4").is_ok());
  EXPECT_EQ(recorder.wait_for_end("p1", 20s), true);
  EXPECT_TRUE(recorder.payloads("mpv-progress", "p1").empty());
}

TEST_F(RealPlayerTest, ForcedSubtitleTrackIsReplacedByTheFullOne) {
  // The user's configuration picks the forced-only track; the subtitle
  // script switches to the full track of the same language.
  use_player_config("vo=null\nao=null\nsid=1\n");
  ASSERT_TRUE(player
                  ->play(PlayRequest{.url = media->url("forced.mkv"),
                                     .playback_id = "forced",
                                     .subtitle_languages = "fr,fra,fre"})
                  .is_ok());
  // ProgressPoll reports a forced track as null, so fre in the latest of at least two reports
  // shows the full track is selected.
  ASSERT_TRUE(recorder.wait_for_progress("forced", 2, 10s));
  EXPECT_EQ(recorder.payloads("mpv-progress", "forced").back()["subtitles"], "fre");
}

}  // namespace
}  // namespace ondeo::mpv
