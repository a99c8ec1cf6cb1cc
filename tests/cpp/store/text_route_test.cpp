// The streams behind the text route: a gzip read of a stored text and a gzip
// upload come back as exactly the same text, and a bad body is refused.
#include "store/text_route.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "lib/gobject_ptr.h"

namespace ondeo::store {
namespace {

// g_memdup2 gives the stream its own copy of the bytes, freed with g_free, so the string may go
// away before the stream does.
GObjectPtr<GInputStream> memory_stream(const std::string& bytes) {
  return GObjectPtr<GInputStream>(g_memory_input_stream_new_from_data(
      g_memdup2(bytes.data(), bytes.size()), static_cast<gssize>(bytes.size()), g_free));
}

// Reads a stream to its end synchronously, in small pieces as WebKit does.
std::string read_all(GInputStream* stream) {
  std::string out;
  char piece[8192];
  for (;;) {
    gssize count = g_input_stream_read(stream, piece, sizeof piece, nullptr, nullptr);
    EXPECT_GE(count, 0);
    // A count of 0 marks the end; a negative count is an error, flagged by the expectation above,
    // and also ends the read.
    if (count <= 0) return out;
    out.append(piece, static_cast<std::size_t>(count));
  }
}

// Passes the text through gzip_reader and collects the packed output.
std::string gzip(const std::string& text) {
  auto plain = memory_stream(text);
  GObjectPtr<GInputStream> packed(gzip_reader(plain.get()));
  return read_all(packed.get());
}

// text is set when receive_text accepts the body; otherwise it stays empty and refusal holds the
// reason.
struct Received {
  std::optional<std::string> text;
  std::string refusal;
};

// Runs the main loop until the body is received or refused.
Received receive(GInputStream* body) {
  Received received;
  bool finished = false;
  // The answer arrives through main-loop work, so the loop is iterated, blocking, until the
  // callback sets finished.
  receive_text(body, [&](std::optional<std::string> text, std::string refusal) {
    received = {std::move(text), std::move(refusal)};
    finished = true;
  });
  while (!finished) g_main_context_iteration(nullptr, TRUE);
  return received;
}

// 40000 items with multi-byte characters, so characters fall across the 8192-byte pieces; the last
// comma is replaced by the closing bracket.
std::string sample_catalog() {
  std::string text = "{\"kind\":\"movies\",\"items\":[";
  for (int i = 0; i < 40000; ++i)
    text += "{\"name\":\"Amélie " + std::to_string(i) + " 🎬\",\"stream_id\":" + std::to_string(i) +
            "},";
  text.back() = ']';
  return text + "}";
}

TEST(TextRoute, GzipReadsAndUploadsGiveBackTheSameText) {
  const std::string text = sample_catalog();  // about 1.5 MB, characters cut across pieces
  std::string packed = gzip(text);
  EXPECT_LT(packed.size(), text.size() / 4);
  // The packed text must begin with the two gzip magic bytes.
  EXPECT_EQ(packed.substr(0, 2), "\x1f\x8b");

  auto upload = memory_stream(packed);
  GObjectPtr<GInputStream> unpacked(gunzip_reader(upload.get()));
  Received received = receive(unpacked.get());
  ASSERT_TRUE(received.text) << received.refusal;
  EXPECT_EQ(*received.text, text);

  // A body that is not packed goes to receive_text directly; gzip of an empty text gives back an
  // empty text, not a refusal.
  auto plain = memory_stream(text);
  EXPECT_EQ(receive(plain.get()).text, text);
  auto empty = memory_stream(gzip(""));
  GObjectPtr<GInputStream> none(gunzip_reader(empty.get()));
  EXPECT_EQ(receive(none.get()).text, "");
}

// A gzip stream cut in half and a body that is not gzip both read as an interrupted upload, while
// invalid UTF-8, before or after unpacking, has its own message; only the start of each message is
// compared.
TEST(TextRoute, RefusesBadOrCutUploads) {
  const std::string packed = gzip(sample_catalog());
  struct Case {
    const char* what;
    std::string body;
    bool gzipped;
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {"not UTF-8", "[\"caf\xC3\"]", false, "The uploaded text is not valid UTF-8"},
      {"gzip of text that is not UTF-8", gzip("caf\xFF"), true,
       "The uploaded text is not valid UTF-8"},
      {"gzip cut short", packed.substr(0, packed.size() / 2), true, "The upload was interrupted"},
      {"not gzip at all", "[1,2,3]", true, "The upload was interrupted"},
  };
  for (const auto& c : cases) {
    auto body = memory_stream(c.body);
    // g_object_ref gives the plain body a reference of its own, so GObjectPtr can release it just
    // as it releases a gunzip stream.
    GObjectPtr<GInputStream> stream(c.gzipped ? gunzip_reader(body.get())
                                              : g_object_ref(body.get()));
    Received received = receive(stream.get());
    EXPECT_FALSE(received.text) << c.what;
    EXPECT_TRUE(received.refusal.starts_with(c.refusal)) << c.what << ": " << received.refusal;
  }
}

}  // namespace
}  // namespace ondeo::store
