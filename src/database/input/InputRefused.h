#pragma once

#include <QString>
#include <exception>

namespace diurna {

// An input a window refuses: the language message that says why and the column of the field
// that gets the focus back. The input windows throw the named conditions derived from it to
// leave a handler early and catch them at the handler's top.
class InputRefused : public std::exception {
  public:
    InputRefused(int message, QString field) : message_(message), field_(std::move(field)) {}

    int message() const { return message_; }
    // The column the refused field edits ("VezetekNev", "Szuldat", "Systole"...).
    const QString& field() const { return field_; }
    const char* what() const noexcept override { return "input refused"; }

  private:
    int message_;
    QString field_;
};

} // namespace diurna
