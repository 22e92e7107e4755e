/*
 * Implements a scratch-pad window whose text lives in npad.txt and whose font lives in npad.ini,
 * both in the given folder or the program folder. The constructor builds coloured edge panels
 * around a plain-text editor, a menu bar whose actions call the Click methods, and a single-shot
 * autosave timer, then reads the font and loads the text. Edits count only once show_notepad has
 * set shown_ and while load is not filling the editor. Memo1Change then sets changed_ and starts
 * the 15-second timer. The timer's timeout, closeEvent and show_notepad all save through
 * notepad_save_if_changed, which also writes a pending font change. The editor's F3 and Escape
 * keys are intercepted by eventFilter for find-next and close.
 */
#include "forms/tools/notepad.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextStream>
#include <QTimer>

#include "forms/common/named_action.h"
#include "forms/main/mainhooks.h"
#include "forms/common/uitext.h"
#include "qwellib/dialogs.h"
#include "qwellib/inifile.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

// Set by the constructor only while empty and cleared by the destructor only when it points at the
// object being destroyed.
TFnotepad* FNotepad = nullptr;

namespace {
const QString kSection = QStringLiteral("notepad");
constexpr int kAutosaveMs = 15000;

QFrame* edge(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    paint_background(f, kNotepadColour);
    return f;
}

// Writes the text as UTF-8 over any old content and adds a final newline unless the text is empty.
// It returns true only if the file opened and every byte was written. load chops that newline back
// off, so a save-then-load round trip keeps the text unchanged.
bool write_lines(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray bytes = text.toUtf8();
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += '\n';
    return f.write(bytes) == bytes.size();
}
}  // namespace

TFnotepad::TFnotepad(const QString& program_folder, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FNotepad"));
    // An empty argument falls back to the program folder; file names are appended with no
    // separator, so the folder string must already end in one.
    const QString folder = program_folder.isEmpty() ? qwel::program_folder() : program_folder;
    text_path_ = folder + QStringLiteral("npad.txt");
    font_path_ = folder + QStringLiteral("npad.ini");
    resize(560, 420);

    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    MainMenu1 = main_menu_bar(this, g);
    TopPnl = edge(this, "TopPnl");
    TopPnl->setFixedHeight(8);
    BottomPnl = edge(this, "BottomPnl");
    BottomPnl->setFixedHeight(8);
    LeftPnl = edge(this, "LeftPnl");
    LeftPnl->setFixedWidth(8);
    RightPnl = edge(this, "RightPnl");
    RightPnl->setFixedWidth(8);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, rgb_colour(kNotepadColour));
    Memo1->setPalette(p);
    // Lets eventFilter take F3 and Escape before the editor handles them.
    Memo1->installEventFilter(this);
    g->addWidget(TopPnl, 0, 0, 1, 3);
    g->addWidget(LeftPnl, 1, 0);
    g->addWidget(Memo1, 1, 1);
    g->addWidget(RightPnl, 1, 2);
    g->addWidget(BottomPnl, 2, 0, 1, 3);

    // Adds the caption to menu m, or to the top-level bar when m is null, wires it to the member
    // slot, and returns the action so the caller can name it.
    auto add = [this](QMenu* m, const QString& caption, void (TFnotepad::*slot)()) {
        QAction* a = m ? m->addAction(caption) : MainMenu1->addAction(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QAction* close_item = MainMenu1->addAction(QStringLiteral("Close"));
    close_item->setObjectName(QStringLiteral("Close1"));
    connect(close_item, &QAction::triggered, this, &QWidget::close);
    add(nullptr, QStringLiteral("Save"), &TFnotepad::SaveClick)->setObjectName(QStringLiteral("Save1"));
    add(nullptr, QStringLiteral("Now!"), &TFnotepad::NowClick)->setObjectName(QStringLiteral("Now1"));
    QMenu* exp = MainMenu1->addMenu(QStringLiteral("Export"));
    exp->setObjectName(QStringLiteral("Export1"));
    add(exp, QStringLiteral("to Clipboard"), &TFnotepad::export_to_clipboard);
    QAction* to_file = exp->addAction(QStringLiteral("to File"));
    connect(to_file, &QAction::triggered, this, [this] {
        QFileDialog dlg(this, QStringLiteral("Export"), QString(), QStringLiteral("Text files (*.txt)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        // Keeps the overwrite confirmation on when an existing file is chosen.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
        // export_to_file appends ".txt" when needed and reports its own errors.
        export_to_file(dlg.selectedFiles().first());
    });
    add(nullptr, QStringLiteral("Font"), &TFnotepad::FontClick)->setObjectName(QStringLiteral("Font1"));
    add(nullptr, QStringLiteral("Scroll-to-cursor"), &TFnotepad::ScrollClick);
    add(nullptr, QStringLiteral("Clear"), &TFnotepad::ClearClick)->setObjectName(QStringLiteral("Clear1"));
    add(nullptr, QStringLiteral("Search"), &TFnotepad::SearchClick)->setObjectName(QStringLiteral("Search1"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single-shot: one timeout per burst of edits; Memo1Change starts it again only when it is
    // idle.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        notepad_save_if_changed();
    });
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TFnotepad::Memo1Change);

    // The font is applied before the text is loaded. textChanged is already connected, but
    // Memo1Change ignores the load because loading_ is set and the pad has not been shown.
    read_font();
    load();
    setWindowTitle(app_title() + QStringLiteral(" - Notepad"));
    // Nothing counts as unsaved right after construction.
    changed_ = false;
    // Registered here and unregistered in the destructor.
    register_closable_form(this);
    if (!FNotepad) FNotepad = this;
}

TFnotepad::~TFnotepad() {
    unregister_closable_form(this);
    if (FNotepad == this) FNotepad = nullptr;
}

void TFnotepad::read_font() {
    IniFile ini(font_path_);
    ini.load();
    // Missing keys fall back to Arial, 10 points, and no bold, italic, underline or strikeout.
    QFont f(ini.read_string(kSection, QStringLiteral("FONTNAME"), QStringLiteral("Arial")));
    f.setPointSize(ini.read_int(kSection, QStringLiteral("FONTSIZE"), 10));
    f.setBold(ini.read_bool(kSection, QStringLiteral("FONTBOLD"), false));
    f.setItalic(ini.read_bool(kSection, QStringLiteral("FONTITALIC"), false));
    f.setUnderline(ini.read_bool(kSection, QStringLiteral("FONTUNDERLINE"), false));
    f.setStrikeOut(ini.read_bool(kSection, QStringLiteral("FONTSTRIKEOUT"), false));
    Memo1->setFont(f);
}

// Writes the same six keys that read_font reads, so the chosen font comes back at the next start.
void TFnotepad::write_font() {
    IniFile ini(font_path_);
    ini.load();
    const QFont f = Memo1->font();
    ini.write_string(kSection, QStringLiteral("FONTNAME"), f.family());
    ini.write_int(kSection, QStringLiteral("FONTSIZE"), f.pointSize());
    ini.write_bool(kSection, QStringLiteral("FONTBOLD"), f.bold());
    ini.write_bool(kSection, QStringLiteral("FONTITALIC"), f.italic());
    ini.write_bool(kSection, QStringLiteral("FONTUNDERLINE"), f.underline());
    ini.write_bool(kSection, QStringLiteral("FONTSTRIKEOUT"), f.strikeOut());
    ini.save();
}

void TFnotepad::load() {
    QFile f(text_path_);
    if (f.exists() && f.open(QIODevice::ReadOnly)) {
        QString text = QString::fromUtf8(f.readAll());
        // CRLF line ends become LF, and one trailing newline is removed to match the one
        // write_lines adds.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        // Suppresses Memo1Change so filling the editor from disk is not taken as an edit.
        loading_ = true;
        Memo1->setPlainText(text);
        loading_ = false;
    }
    // saved_ means "saved since the last load"; SaveClick uses it to choose its message.
    saved_ = false;
}

void TFnotepad::show_notepad() {
    // unsaved text would be lost by the reload
    notepad_save_if_changed();
    load();
    shown_ = true;
    QTextCursor c = Memo1->textCursor();
    // Puts the cursor at the end of the text, capped at position 32000. characterCount includes
    // the final paragraph separator, so "abc" gives 4 - 1 = 3.
    c.setPosition(std::min(32000, int(Memo1->document()->characterCount()) - 1));
    Memo1->setTextCursor(c);
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void TFnotepad::Memo1Change() {
    // Edits made by load, or before the pad is first shown, are not counted.
    if (loading_ || !shown_) return;
    changed_ = true;
    // The timer is not restarted by later edits, so the save fires 15 s after the first unsaved
    // change, while due_ is moved to 15 s after the latest one.
    if (!Timer1->isActive()) Timer1->start(kAutosaveMs);
    due_ = QDateTime::currentDateTime().addMSecs(kAutosaveMs);
}

void TFnotepad::notepad_save_if_changed() {
    // A pending font change is written even when the text has not changed.
    if (font_changed_) {
        write_font();
        font_changed_ = false;
    }
    if (!changed_) return;
    // The flags are updated before writing, so a failed write is reported once and the text is
    // written again only after the next edit.
    changed_ = false;
    saved_ = true;
    if (!write_lines(text_path_, Memo1->toPlainText()))
        show_msg(QStringLiteral("Cannot save the notepad to ") + dquote(text_path_));
}

void TFnotepad::closeEvent(QCloseEvent* e) {
    // Text is saved only if the pad was ever shown; the font is written either way. The timer is
    // stopped so no save fires after closing.
    if (shown_) notepad_save_if_changed();
    if (font_changed_) {
        write_font();
        font_changed_ = false;
    }
    Timer1->stop();
    e->accept();
}

void TFnotepad::notepad_msg(const QString& text) {
    // The prefix applies only to this message and is cleared right after.
    set_caption_prefix(QStringLiteral("Notepad"));
    show_msg(text);
    set_caption_prefix(QString());
}

bool TFnotepad::ask_notepad(const QString& text) {
    set_caption_prefix(QStringLiteral("Notepad"));
    const bool yes = ask_yes(text);
    set_caption_prefix(QString());
    return yes;
}

void TFnotepad::SaveClick() {
    if (changed_) {
        const qint64 ms = QDateTime::currentDateTime().msecsTo(due_);
        // Seconds left until due_, rounded up: 14001 ms gives 15, and zero or past gives 0. The
        // plural "s" is dropped only for exactly 1.
        const qint64 n = ms <= 0 ? 0 : (ms + 999) / 1000;
        notepad_msg(QStringLiteral("Changes will anyway be saved automatically in ") + QString::number(n) +
                    QStringLiteral(" second") + (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(",") +
                    QStringLiteral("\r") + QStringLiteral("or when the Notepad is closed."));
    } else if (saved_) {
        // saved_ is set only by a save since the last load, so this message distinguishes "saved
        // already" from "nothing ever changed".
        notepad_msg(QStringLiteral("All changes have already been saved"));
    } else {
        notepad_msg(QStringLiteral("There are no changes to save"));
    }
}

// insertPlainText replaces any selection and leaves the cursor after the stamp.
void TFnotepad::NowClick() { Memo1->insertPlainText(format_stamp(now_stamp(), 2)); }

void TFnotepad::export_to_clipboard() {
    Memo1->selectAll();
    // The clipboard gets the whole text whatever the selection; the cursor then moves to the
    // start, which removes the highlight.
    QApplication::clipboard()->setText(Memo1->toPlainText());
    QTextCursor c = Memo1->textCursor();
    c.setPosition(0);
    Memo1->setTextCursor(c);
    flash_notice(QStringLiteral("Exported OK"));
}

bool TFnotepad::export_to_file(const QString& name) {
    QString path = name;
    // The extension check ignores case: "a.TXT" is kept as is, while "a" becomes "a.txt".
    if (last_chars(path, 4).toLower() != QLatin1String(".txt")) path += QStringLiteral(".txt");
    if (!write_lines(path, Memo1->toPlainText())) {
        show_msg(QStringLiteral("Cannot write ") + dquote(path));
        return false;
    }
    flash_notice(QStringLiteral("Exported OK"));
    // Only after a successful export is the current directory reset to the program folder.
    QDir::setCurrent(qwel::program_folder());
    return true;
}

void TFnotepad::FontClick() {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, Memo1->font(), this);
    if (!ok) return;
    Memo1->setFont(f);
    // The font is written at the next save or on close.
    font_changed_ = true;
}

void TFnotepad::ScrollClick() { Memo1->ensureCursorVisible(); }

void TFnotepad::ClearClick() {
    // Two confirmations are needed; a "no" to either leaves the text alone.
    if (!ask_notepad(QStringLiteral("Clear the notepad - are you sure ?"))) return;
    if (!ask_notepad(QStringLiteral("... really sure ? (last chance)"))) return;
    Memo1->clear();
    // Marked directly because Memo1Change ignores the clear before the pad is shown, so the
    // cleared text is still saved through the same 15-second path.
    changed_ = true;
    if (!Timer1->isActive()) Timer1->start(kAutosaveMs);
    due_ = QDateTime::currentDateTime().addMSecs(kAutosaveMs);
}

void TFnotepad::SearchClick() {
    // The prompt is prefilled with the previous search, which is stored lower-cased.
    QString s = search_;
    if (!ask_text2(QStringLiteral("Search for"), QStringLiteral("(afterwards use F3 for Find Next)"), s)) return;
    if (s.isEmpty()) return;
    // Lower-casing both this and the text in find_next makes the search ignore case.
    search_ = s.toLower();
    find_next();
}

void TFnotepad::find_next() {
    if (search_.isEmpty()) return;
    const QString text = Memo1->toPlainText().toLower();
    QTextCursor c = Memo1->textCursor();
    const int from = c.position();
    // The search starts at the cursor, and a hit leaves the cursor just past the match so the next
    // F3 finds the following one: "ab" found at 5 puts the cursor at 7.
    const int at = int(text.indexOf(search_, from));
    if (at >= 0) {
        c.setPosition(at + int(search_.size()));
        Memo1->setTextCursor(c);
        Memo1->ensureCursorVisible();
        return;
    }
    // "no more instances" when the search began past the start, "not found" when it began at
    // position 0.
    show_msg(dquote(search_) + QStringLiteral(" - ") +
             (from > 0 ? QStringLiteral("no more instances") : QStringLiteral("not found")));
}

bool TFnotepad::eventFilter(QObject* o, QEvent* e) {
    // Only F3 and Escape in the editor are consumed; every other event goes on to the default
    // handling.
    if (o == Memo1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F3) {
            find_next();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace mintor::forms
