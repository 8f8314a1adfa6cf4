#pragma once

#include <QString>
#include <utility>
#include <variant>

namespace diurna {

// Why an operation did not produce its value, in words a user or a log reader can act on.
struct Failure {
    QString message;
};

// A value or the failure that prevented it (std::expected arrives only with C++23).
template <class T> class Expected {
  public:
    Expected(T value) : state_(std::move(value)) {}
    Expected(Failure failure) : state_(std::move(failure)) {}

    bool hasValue() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return hasValue(); }

    T& operator*() { return std::get<T>(state_); }
    const T& operator*() const { return std::get<T>(state_); }
    T* operator->() { return &std::get<T>(state_); }
    const T* operator->() const { return &std::get<T>(state_); }

    const QString& error() const { return std::get<Failure>(state_).message; }

  private:
    std::variant<T, Failure> state_;
};

// For operations that succeed with nothing to return.
struct Done {};
using Outcome = Expected<Done>;
inline Outcome succeeded() {
    return Done{};
}

} // namespace diurna
