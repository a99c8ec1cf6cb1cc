/*
 * Table-driven checks of three link helpers. is_openable_link is expected to accept only lowercase
 * http, https and mailto addresses with no control characters. link_launchers lists the opener
 * commands to try, in order. is_wsl detects a WSL host from a flag or from the kernel release
 * text.
 */
#include "lib/open_link.h"

#include <gtest/gtest.h>

namespace ondeo {
namespace {

TEST(OpenLink, AcceptsOnlyWebAndMailAddressesWithoutControlCharacters) {
  // C0 controls, DEL, an embedded NUL and the two-byte C1 controls must all be rejected. U+00A0
  // shares the C2 lead byte with the C1 range but is not a control, so it must pass.
  const std::pair<std::string, bool> cases[] = {
      {"https://www.youtube.com/watch?v=x", true},
      {"http://example.org", true},
      {"mailto:support@example.org", true},
      {"https://example.org/caf\xC3\xA9", true},  // é is fine
      {"ftp://example.org/file", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"HTTPS://example.org", false},
      {"", false},
      {"https://example.org/a\nb", false},
      {"https://example.org/\t", false},
      {"https://example.org/\x7f", false},
      {"https://example.org/\xC2\x85", false},  // U+0085, a C1 control
      {"https://example.org/\xC2\x9F", false},
      {"https://example.org/\xC2\xA0", true},  // U+00A0 is not a control
      {std::string("https://example.org/\0x", 21), false},
  };
  for (const auto& [url, accepted] : cases) EXPECT_EQ(is_openable_link(url), accepted) << url;
}

TEST(OpenLink, TriesLaunchersInOrderWithWslviewOnlyUnderWsl) {
  using Launchers = std::vector<std::vector<std::string>>;
  const std::string url = "https://a";
  const Launchers desktop = {
      {"xdg-open", url}, {"gio", "open", url}, {"gnome-open", url}, {"kde-open", "--", url}};
  EXPECT_EQ(link_launchers(url, false), desktop);
  Launchers wsl = desktop;
  // Under WSL the expected list is the desktop list with wslview tried first; nothing else
  // changes.
  wsl.insert(wsl.begin(), {"wslview", url});
  EXPECT_EQ(link_launchers(url, true), wsl);
}

TEST(OpenLink, RecognisesWsl) {
  // The flag alone is enough. Without it, either casing of the microsoft marker in the release
  // text must match, and empty text must not.
  EXPECT_TRUE(is_wsl(true, "6.1.0"));
  EXPECT_TRUE(is_wsl(false, "5.15.90.1-microsoft-standard-WSL2\n"));
  EXPECT_TRUE(is_wsl(false, "4.4.0-19041-Microsoft"));
  EXPECT_FALSE(is_wsl(false, "6.1.0-18-amd64"));
  EXPECT_FALSE(is_wsl(false, ""));
}

}  // namespace
}  // namespace ondeo
