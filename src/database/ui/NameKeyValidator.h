#pragma once

#include <QValidator>

namespace diurna {

// The key filter of names, identification and stamp numbers: a typed or pasted text that holds
// one of the rejected characters (% * / < > ? [ \ ] { }) is not taken.
class NameKeyValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace diurna
