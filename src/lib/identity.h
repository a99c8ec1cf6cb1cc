// Who the program is and how its one window looks; fixed at build time.
#pragma once

#include <string_view>

namespace ondeo::identity {

inline constexpr std::string_view kProductName = "Ondeo";
inline constexpr std::string_view kVersion = "1.2.0";
inline constexpr std::string_view kAuthor = "Mirsel";
inline constexpr std::string_view kDescription =
    "Ondeo — Lecteur multimédia pour vos listes M3U et Xtream (IPTV) ; aucun contenu fourni";
inline constexpr std::string_view kIdentifier = "ch.mirsel.ondeo";
// Deliberately not derived from kVersion: services recognise the web view by it.
inline constexpr std::string_view kUserAgent = "Ondeo/0.1.0";

// The custom scheme the interface is served on; its origin is the only one
// allowed to use the command bridge.
inline constexpr std::string_view kScheme = "ondeo";
inline constexpr std::string_view kOrigin = "ondeo://app";
inline constexpr std::string_view kStartPage = "ondeo://app/index.html";

}  // namespace ondeo::identity

namespace ondeo::window_config {

inline constexpr std::string_view kLabel = "main";
inline constexpr std::string_view kTitle = "Ondeo";
inline constexpr int kInitialWidth = 1400;
inline constexpr int kInitialHeight = 900;
inline constexpr int kMinWidth = 1024;
inline constexpr int kMinHeight = 680;

}  // namespace ondeo::window_config
