/*
 * Builds QDialogButtonBox rows whose buttons get fixed object names. Only OK is the default;
 * Cancel and added buttons have auto-default off, so Enter reaches OK rather than whichever button
 * has focus.
 */
#include "forms/common/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace mintor::forms {

namespace {
// Sets the object name and hands the button back, so it chains with addButton.
QPushButton* named(QPushButton* b, const char* name) {
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
}  // namespace

DialogButtons ok_cancel_buttons(QWidget* parent, const QString& ok_text, const QString& cancel_text, const char* ok_name) {
    DialogButtons b;
    b.box = new QDialogButtonBox(parent);
    b.box->setObjectName(QStringLiteral("ButtonBox"));
    // An empty caption leaves b.ok null. setDefault is then skipped, and callers must check ok
    // before using it.
    if (!ok_text.isEmpty()) b.ok = named(b.box->addButton(ok_text, QDialogButtonBox::AcceptRole), ok_name);
    b.cancel = named(b.box->addButton(cancel_text, QDialogButtonBox::RejectRole), "CancelBtn");
    b.cancel->setAutoDefault(false);
    if (b.ok) b.ok->setDefault(true);
    return b;
}

DialogButtons ok_only_button(QWidget* parent) {
    DialogButtons b;
    b.box = new QDialogButtonBox(parent);
    b.box->setObjectName(QStringLiteral("ButtonBox"));
    b.ok = named(b.box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "OKBtn");
    b.ok->setDefault(true);
    return b;
}

QPushButton* add_dialog_button(const DialogButtons& b, const char* name, const QString& text) {
    QPushButton* p = named(b.box->addButton(text, QDialogButtonBox::ActionRole), name);
    p->setAutoDefault(false);
    return p;
}

}  // namespace mintor::forms
