#pragma once
// What a step at a module's edge gives back: the value it made, or why it could not. Result<>
// (Result<void>) is the same for a step that hands nothing back. A failure is made from
// `Failure{why}`, which converts to any Result.

#include <optional>
#include <string>
#include <utility>

namespace lumora::base {

struct Failure {
    std::string why;  // the folder or file concerned and the reason
};

template <typename T = void>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}                // NOLINT: a value is a success
    Result(Failure failure) : error_(std::move(failure.why)) {}  // NOLINT: and a failure is not

    bool ok() const { return value_.has_value(); }
    const std::string& error() const { return error_; }  // empty when ok

    // Only when ok (a failure's value throws std::bad_optional_access).
    T& value() & { return value_.value(); }
    const T& value() const& { return value_.value(); }
    T&& value() && { return std::move(value_.value()); }
    // The value, or `fallback` for a failure.
    T valueOr(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

  private:
    std::optional<T> value_;
    std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : ok_(false), error_(std::move(failure.why)) {}  // NOLINT

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    bool ok_ = true;
    std::string error_;
};

}  // namespace lumora::base
