// The input form's account box (see acc_box.h).
#include "forms/posting/acc_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QToolButton>

#include "core/accounts/acc_typing.h"
#include "core/store/accounts.h"
#include "forms/accounts/acc_pick.h"

namespace mintor::forms {

// Lays out the edit box and the "..." button in one row with no margins, the edit taking the spare
// width. The completer matches case-insensitively anywhere in a name, and its list starts empty:
// the first typed edit fills it from the box's types.
AccBox::AccBox(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    Ed = new QLineEdit(this);
    Ed->setObjectName(name + QStringLiteral("Ed"));
    Ed->setMinimumWidth(260);
    Ed->setToolTip(QStringLiteral("Type a few letters and press Enter, or pick with the ... button"));
    PickBtn = new QToolButton(this);
    PickBtn->setObjectName(name + QStringLiteral("Btn"));
    PickBtn->setText(QStringLiteral("..."));
    PickBtn->setFocusPolicy(Qt::NoFocus);
    row->addWidget(Ed, 1);
    row->addWidget(PickBtn);
    names_ = new QStringListModel(this);
    completer_ = new QCompleter(names_, this);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setFilterMode(Qt::MatchContains);
    Ed->setCompleter(completer_);
    // The filter sees Enter, F4 and Alt+Down before the line edit does (see eventFilter).
    Ed->installEventFilter(this);
    // Focusing the box, for example by the tab chain, puts the focus in the edit.
    setFocusProxy(Ed);
    connect(PickBtn, &QToolButton::clicked, this, &AccBox::pick);
    connect(Ed, &QLineEdit::textEdited, this, [this] {
        // The list is rebuilt only while it is empty, so it is built once per set of types.
        // set_types empties it to force a rebuild.
        if (names_->rowCount() == 0) refresh_completer();
    });
    // Enter on an offer of the drop-down takes it at once (the drop-down eats that Enter)
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) { enter_typed(name); });
    // Enter that closed the drop-down with nothing chosen reaches the box past the filter
    connect(Ed, &QLineEdit::returnPressed, this, [this] {
        // Text that still reads as the shown account plus suffix is left alone, so the account is
        // not taken again.
        if (Ed->text() != name_ + suffix_) enter_typed();
    });
}

void AccBox::set_types(std::vector<int> types) {
    types_ = std::move(types);
    // Emptying the list makes the next typed edit rebuild it with the new types.
    names_->setStringList({});
}

void AccBox::refresh_completer() {
    QStringList list;
    // Asks for matches of the empty text and keeps only the names. The completer then does its own
    // contains-filtering on what is typed.
    for (const auto& m : matches(QString())) list << m.second;
    names_->setStringList(list);
}

void AccBox::set_account(int id, const QString& suffix) {
    id_ = id;
    // A name is looked up only for a positive id with a core attached; otherwise the box shows
    // just the suffix.
    name_ = id > 0 && core_ ? acc_name(*core_, id) : QString();
    suffix_ = suffix;
    Ed->setText(name_ + suffix_);
    // Puts the cursor back at the start so that a long name shows its beginning.
    Ed->setCursorPosition(0);
}

void AccBox::set_suffix(const QString& suffix) {
    suffix_ = suffix;
    Ed->setText(name_ + suffix_);
}

std::vector<std::pair<int, QString>> AccBox::matches(const QString& text) const {
    if (!core_) return {};
    return accounts_matching(*core_, types_, text);
}

bool AccBox::take_first_match() {
    const QString t = Ed->text().trimmed();
    if (t.isEmpty()) {
        // An emptied box clears the account. take does not ask accept for id 0.
        take(0);
        return true;
    }
    const auto m = matches(t);
    if (m.empty()) {
        int made = 0;
        // Falls through to false unless create is set, returns true and gives a positive id.
        if (!create || !create(t, made) || made <= 0) return false;
        take(made);
        return true;
    }
    // the account of that very name, else the best match
    for (const auto& [id, name] : m)
        if (name.compare(t, Qt::CaseInsensitive) == 0) {
            take(id);
            return true;
        }
    // With no exact name, the first entry of matches is taken; accounts_matching returns it as the
    // best.
    take(m.front().first);
    return true;
}

void AccBox::enter_typed(const QString& chosen) {
    if (completer_->popup()->isVisible()) completer_->popup()->hide();
    if (!chosen.isEmpty()) Ed->setText(chosen);
    // take can refuse through accept and still let take_first_match return true, so success needs
    // taken_ as well.
    taken_ = false;
    if (!take_first_match() || !taken_) {
        // A refused or unmatched text stays in the box, selected so the next typing replaces it.
        Ed->selectAll();
        return;
    }
    // taken: on to the next box
    focusNextPrevChild(true);
}

void AccBox::take(int id) {
    // A refused account puts back the text of the account held before.
    if (id != 0 && accept && !accept(id)) {
        Ed->setText(name_ + suffix_);
        return;
    }
    // Passes no suffix, so a taken account drops any suffix that was shown.
    set_account(id);
    taken_ = true;
    if (changed) changed();
}

void AccBox::pick() {
    if (!core_ || types_.empty()) return;
    int id = 0;
    // The default picker opens at the current account, for the first of the box's types only.
    const bool ok = picker ? picker(id) : pick_acc(*core_, types_.front(), id_, QStringLiteral("Choose account"), id);
    if (ok && id > 0) take(id);
}

bool AccBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Ed && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // An Enter on unchanged text is not consumed, so it goes on to the line edit.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && Ed->text() != name_ + suffix_) {
            // typed text: the matching account, and no save yet
            enter_typed();
            return true;
        }
        // F4 or Alt+Down opens the picker instead of going to the line edit.
        if (k->key() == Qt::Key_F4 || (k->key() == Qt::Key_Down && k->modifiers() & Qt::AltModifier)) {
            pick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace mintor::forms
