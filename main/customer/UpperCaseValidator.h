#pragma once
// Turns every letter typed into a text box into upper case, as the address search box does.

#include <QValidator>

class UpperCaseValidator : public QValidator {
    Q_OBJECT
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};
