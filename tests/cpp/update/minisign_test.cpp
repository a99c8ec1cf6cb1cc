/*
 * Checks update::minisign_verify against signatures made by the real minisign program, in both the
 * prehashed and the legacy format. The keys and one package of 100,011 bytes are created once for
 * the suite. Tests change the data, the key, the trusted comment or the file's structure, and
 * expect each variant to be rejected.
 */
#include "update/minisign.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace ondeo::test {
namespace {

using update::minisign_verify;

// A byte view over the string's storage, valid only while `text` lives and is unchanged.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string decode(const std::string& b64) {
  gsize length = 0;
  // g_base64_decode returns a GLib allocation, which is copied into the string and then freed.
  guchar* raw = g_base64_decode(b64.c_str(), &length);
  std::string text(reinterpret_cast<char*>(raw), length);
  g_free(raw);
  return text;
}

// The two letters naming the signature's algorithm ("Ed" or "ED").
std::string algorithm_of(const std::string& signature_b64) {
  auto file = decode(signature_b64);
  // Skips the first line of the decoded signature file and decodes the second. The first two bytes
  // of the result name the algorithm.
  auto start = file.find('\n') + 1;
  return decode(file.substr(start, file.find('\n', start) - start)).substr(0, 2);
}

class MinisignTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    key_ = new MinisignKey();
    other_key_ = new MinisignKey();
    dir_ = new TempDir();
    write_text(*dir_ / "package", content_);
  }
  static void TearDownTestSuite() {
    delete key_;
    delete other_key_;
    delete dir_;
  }
  static inline MinisignKey* key_;
  static inline MinisignKey* other_key_;
  static inline TempDir* dir_;
  static inline const std::string content_ = std::string(100'000, 'x') + "new version";
};

// 152 characters, fewer when the key id written in the comment starts with zeros.
TEST_F(MinisignTest, PublicKeyTextFitsTheBuildSetting) {
  auto text = key_->public_key_b64();
  EXPECT_LE(text.size(), 152u);
  // A multiple of four, as padded base64 always is.
  EXPECT_EQ(text.size() % 4, 0u);
}

TEST_F(MinisignTest, PrehashedAndLegacySignaturesVerify) {
  for (bool legacy : {false, true}) {
    auto sig = key_->sign(*dir_ / "package", legacy);
    // Legacy signing yields "Ed", the default yields "ED".
    EXPECT_EQ(algorithm_of(sig), legacy ? "Ed" : "ED");
    EXPECT_TRUE(minisign_verify(bytes_of(content_), sig, key_->public_key_b64())) << legacy;
  }
}

TEST_F(MinisignTest, RejectsChangedDataOtherKeysAndEditedComments) {
  for (bool legacy : {false, true}) {
    auto sig = key_->sign(*dir_ / "package", legacy);
    auto tampered = content_;
    // Changes a single byte of the signed content.
    tampered[5] = 'y';
    EXPECT_FALSE(minisign_verify(bytes_of(tampered), sig, key_->public_key_b64()));
    EXPECT_FALSE(minisign_verify(bytes_of(content_), sig, other_key_->public_key_b64()));

    auto file = decode(sig);
    auto edited = file;
    // Overwrites the first five characters of the trusted comment set through sign's -t.
    // Verification must cover that comment as well as the data.
    edited.replace(edited.find("ondeo test package"), 5, "evil ");
    EXPECT_FALSE(minisign_verify(bytes_of(content_), base64(edited), key_->public_key_b64()));
  }
}

TEST_F(MinisignTest, MalformedInputIsRejectedNotTrusted) {
  auto sig = key_->sign(*dir_ / "package");
  auto file = decode(sig);
  auto pub = key_->public_key_b64();
  // Searching backwards from before the final newline finds the end of the next-to-last line.
  // Keeping everything up to there drops the last line of the file.
  auto without_global = file.substr(0, file.rfind('\n', file.size() - 2) + 1);
  auto bad_comment = file;
  // Replaces the whole first line with text that lacks the expected prefix.
  bad_comment.replace(0, file.find('\n'), "comment without prefix");
  // Cases in order: empty signature, non-base64 text, truncated base64, no last line, bad first
  // line, empty key, truncated key, and a key file whose key is too short.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", pub},
      {"not base64 at all!", pub},
      {sig.substr(0, sig.size() - 12), pub},
      {base64(without_global), pub},
      {base64(bad_comment), pub},
      {sig, ""},
      {sig, pub.substr(0, 100)},
      {sig, base64("untrusted comment: x\nRWQ=\n")},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_FALSE(minisign_verify(bytes_of(content_), cases[i].first, cases[i].second))
        << "case " << i;
}

}  // namespace
}  // namespace ondeo::test
