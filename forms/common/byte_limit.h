#pragma once
// Edit boxes limited to the width of the column they fill. The ledger's text columns count
// bytes (character set NONE) and the program stores UTF-8, where an accented letter takes
// two bytes or more, so a limit in characters would let an over-long text through.

#include <QValidator>

class QLineEdit;

namespace mintor::forms {

// Refuses any input whose UTF-8 form is longer than max_bytes.
class ByteLimitValidator : public QValidator {
    Q_OBJECT
public:
    ByteLimitValidator(int max_bytes, QObject* parent) : QValidator(parent), max_bytes_(max_bytes) {}
    State validate(QString& input, int& pos) const override;
    int max_bytes() const { return max_bytes_; }

private:
    int max_bytes_;
};

// Limits what can be typed or pasted into the box to max_bytes of UTF-8. Text the program
// sets is not cut: a form still checks it before storing it.
void limit_bytes(QLineEdit* box, int max_bytes);

}  // namespace mintor::forms
