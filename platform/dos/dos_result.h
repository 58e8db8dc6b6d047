// What a kernel function that can fail gives back: its value, or the DOS error that stopped
// it. Every such function below the registers answers in this one form, and its caller must
// look at it: an answer that is dropped does not compile. DosResult<> is the form of a
// function that has nothing to give but whether it worked.
#pragma once
#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/dos/dos_error.h"

namespace platform::dos {

template <typename T = void>
class [[nodiscard]] DosResult {
 public:
  template <typename Value>
    requires std::constructible_from<T, Value&&> && (!std::same_as<std::remove_cvref_t<Value>, DosError>)
  DosResult(Value&& value) : outcome_(std::in_place_index<0>, std::forward<Value>(value)) {}
  DosResult(DosError error) : outcome_(std::in_place_index<1>, error) {}

  explicit operator bool() const { return outcome_.index() == 0; }
  // Only for a result that failed.
  DosError error() const { return std::get<1>(outcome_); }
  // Only for a result that worked.
  T& operator*() & { return std::get<0>(outcome_); }
  const T& operator*() const& { return std::get<0>(outcome_); }
  T&& operator*() && { return std::get<0>(std::move(outcome_)); }
  T* operator->() { return &**this; }
  const T* operator->() const { return &**this; }

 private:
  std::variant<T, DosError> outcome_;
};

template <>
class [[nodiscard]] DosResult<void> {
 public:
  DosResult() = default;
  DosResult(DosError error) : error_(error) {}

  explicit operator bool() const { return !error_; }
  // Only for a result that failed.
  DosError error() const { return *error_; }

 private:
  std::optional<DosError> error_;
};

}  // namespace platform::dos
