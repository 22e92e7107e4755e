#pragma once
// An account box of the input form: the account's name (and channel) in an edit box, a "..."
// button that opens the account picker, and typing: a few letters offer the matching open
// accounts of the box's types (names beginning with the text first, then names containing
// it, then group paths containing it: acc_typing.h), and one Enter takes the offer chosen in
// the drop-down, or the first match, and moves on to the next box. A name that matches
// nothing is handed to create (when set), which may make the account.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QCompleter;
class QLineEdit;
class QStringListModel;
class QToolButton;

namespace mintor {
class Core;
}

namespace mintor::forms {

class AccBox : public QWidget {
    Q_OBJECT
public:
    AccBox(const QString& name, QWidget* parent = nullptr);

    QLineEdit* Ed;
    QToolButton* PickBtn;

    void set_core(Core* core) { core_ = core; }
    void set_types(std::vector<int> types);  // the account types the box takes
    const std::vector<int>& types() const { return types_; }
    int id() const { return id_; }
    // Shows the account (0: empty); suffix follows the name (a channel " / name").
    void set_account(int id, const QString& suffix = QString());
    void set_suffix(const QString& suffix);
    QString account_name() const { return name_; }

    // Asked before a typed or picked account is taken; false keeps the one before.
    std::function<bool(int id)> accept;
    // Replaces the account picker (the counterparty's categories); true with the id.
    std::function<bool(int& id)> picker;
    // Called after an account was taken.
    std::function<void()> changed;
    // Asked with a typed name that matches no account; true with the id of one it made.
    std::function<bool(const QString& name, int& id)> create;

    // The open accounts whose names match the text, best first.
    std::vector<std::pair<int, QString>> matches(const QString& text) const;
    // Takes the first match of the box's text; false when nothing matches.
    bool take_first_match();
    void pick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void take(int id);
    // Enter on typed text: the account named (or the first match), then the next box.
    void enter_typed(const QString& chosen = QString());
    void refresh_completer();
    Core* core_ = nullptr;
    std::vector<int> types_;
    int id_ = 0;
    bool taken_ = false;  // the last take was not refused
    QString name_, suffix_;
    QCompleter* completer_ = nullptr;
    QStringListModel* names_ = nullptr;
};

}  // namespace mintor::forms
