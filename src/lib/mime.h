// Content types of the embedded interface files.
#pragma once

#include <string>
#include <string_view>

namespace ondeo {

// The content type for a file path by its extension; text types carry
// "; charset=utf-8". Unknown extensions are "application/octet-stream".
std::string mime_type_for(std::string_view path);

}  // namespace ondeo
