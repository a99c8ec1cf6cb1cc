// A value or the error text the interface receives in its place. Errors travel
// as values through the update steps; only the command handler turns them
// into a bridge answer.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace ondeo::update {

struct Failure {
  std::string text;
};

// Empty on success, else the failure.
using MaybeFailure = std::optional<Failure>;

template <class T>
class Expected {
 public:
  Expected(T value) : state_(std::move(value)) {}
  Expected(Failure failure) : state_(std::move(failure)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  T& value() { return std::get<T>(state_); }
  const T& value() const { return std::get<T>(state_); }
  const Failure& failure() const { return std::get<Failure>(state_); }

 private:
  std::variant<T, Failure> state_;
};

}  // namespace ondeo::update
