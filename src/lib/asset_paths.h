// Where the embedded interface files live among the program's resources.
#pragma once

#include <string>
#include <string_view>

namespace ondeo {

// The page every unknown path falls back to.
inline constexpr std::string_view kFallbackPage = "/index.html";

// Pure: the embedded resource path for a request path ("/" means the page);
// percent-escapes are decoded.
std::string asset_resource_path(std::string_view request_path);

}  // namespace ondeo
