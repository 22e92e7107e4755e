/*
 * Limits edit boxes by the UTF-8 byte size of their text.
 */
#include "forms/common/byte_limit.h"

#include <QLineEdit>

namespace mintor::forms {

QValidator::State ByteLimitValidator::validate(QString& input, int&) const {
    // Invalid rather than Intermediate, so the box refuses the edit outright.
    return input.toUtf8().size() <= max_bytes_ ? Acceptable : Invalid;
}

void limit_bytes(QLineEdit* box, int max_bytes) {
    box->setMaxLength(max_bytes);  // never more characters than bytes
    box->setValidator(new ByteLimitValidator(max_bytes, box));
}

}  // namespace mintor::forms
