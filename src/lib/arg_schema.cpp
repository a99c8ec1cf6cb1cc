/*
 * Checks a command's arguments against its list of ArgSpecs and returns the first problem as text
 * for the page, or nullopt when every spec is met. Null arguments count as an empty object. Keys
 * that no spec names are never looked at. fits decides whether a value matches a type, and
 * describe gives the words used in the error message.
 */
#include "arg_schema.h"

#include <cmath>

namespace ondeo {
namespace {

bool is_unsigned_integer(const Json& value) {
  // Both unsigned and non-negative signed JSON integers pass: 5 passes, while -1 and 5.0 fail.
  return value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0);
}

bool fits(ArgType type, const Json& value) {
  switch (type) {
    case ArgType::Any:
      return true;
    case ArgType::String:
      return value.is_string();
    case ArgType::Number:
      return value.is_number();
    case ArgType::UnsignedInt:
      return is_unsigned_integer(value);
    case ArgType::Integer:
      return value.is_number_integer();
    case ArgType::Bool:
      return value.is_boolean();
    case ArgType::StringList:
      if (!value.is_array()) return false;
      for (const auto& item : value)
        if (!item.is_string()) return false;
      return true;
    case ArgType::Object:
      return value.is_object();
    case ArgType::Array:
      return value.is_array();
  }
  // Reached only for a value outside the listed enumerators.
  return false;
}

const char* describe(ArgType type) {
  switch (type) {
    case ArgType::Any:
      return "any value";
    case ArgType::String:
      return "a string";
    case ArgType::Number:
      return "a number";
    case ArgType::UnsignedInt:
      return "an unsigned integer";
    case ArgType::Integer:
      return "an integer";
    case ArgType::Bool:
      return "a boolean";
    case ArgType::StringList:
      return "a list of strings";
    case ArgType::Object:
      return "an object";
    case ArgType::Array:
      return "an array";
  }
  return "a value";
}

}  // namespace

std::optional<std::string> check_arguments(const Command& command, const Json& args) {
  static const Json kEmpty = Json::object();
  // Null becomes an empty object, so only specs that are not required can pass.
  const Json& given = args.is_null() ? kEmpty : args;
  if (!given.is_object()) return "command " + command.name + " expects an object of arguments";

  for (const auto& spec : command.args) {
    auto found = given.find(spec.name);
    if (found == given.end()) {
      if (spec.required) return "command " + command.name + " missing required key " + spec.name;
      continue;
    }
    // Null is skipped when the key is nullable or optional; a required, non-nullable null goes on
    // to fits, which accepts it only for Any.
    if (found->is_null() && (spec.nullable || !spec.required)) continue;
    if (!fits(spec.type, *found))
      return "invalid type for key " + spec.name + " of command " + command.name + ": expected " +
             describe(spec.type) + (spec.nullable ? " or null" : "");
  }
  return std::nullopt;
}

}  // namespace ondeo
