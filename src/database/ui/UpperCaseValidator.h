#pragma once

#include <QValidator>

namespace diurna {

// Drug names are kept in capitals: every character typed or pasted becomes its capital.
class UpperCaseValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace diurna
