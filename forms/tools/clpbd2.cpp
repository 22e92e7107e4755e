/*
 * Shows the system clipboard's text in a read-only memo, where it can be saved, printed, given
 * another font and wrapped. Exports use the same window in three steps: clip_start clears the
 * clipboard and the memo, clip_add_lines appends lines and records them in export_lines_, and
 * clip_finish copies the memo's text to the clipboard. fix_layout serves both Fix and printing. It
 * rebreaks each memo line at blanks with fix_line to the memo's width, then replaces the memo and
 * the clipboard text with the result.
 */
#include "forms/tools/clpbd2.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextBlock>
#include <QVBoxLayout>

#include "forms/common/named_action.h"
#include "forms/tools/pagelayout.h"
#include "forms/tools/ptg.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

using namespace qwel;

TFClpBd2* FClpBd2 = nullptr;

TFClpBd2::TFClpBd2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FClpBd2"));
    setWindowTitle(QStringLiteral("Clipboard"));
    resize(620, 440);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    MainMenu1 = main_menu_bar(this, v);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(p);
    Memo1->installEventFilter(this);
    v->addWidget(Memo1, 1);
    StatusPnl = new QLabel(this);
    StatusPnl->setObjectName(QStringLiteral("StatusPnl"));
    StatusPnl->setFrameShape(QFrame::StyledPanel);
    v->addWidget(StatusPnl);
    CancelBtn = new QPushButton(QStringLiteral("Close"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setFixedSize(0, 0);  // hidden: it takes the focus so that Esc closes
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    connect(CancelBtn, &QPushButton::clicked, this, &QWidget::close);

    QAction* close_item = MainMenu1->addAction(QStringLiteral("Close"));
    close_item->setObjectName(QStringLiteral("Close1"));
    connect(close_item, &QAction::triggered, this, &QWidget::close);
    QAction* save = MainMenu1->addAction(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("Save1"));
    connect(save, &QAction::triggered, this, [this] {
        QFileDialog dlg(this, QStringLiteral("Save"), QString(), QStringLiteral("Text files (*.txt *.TXT)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("TXT"));
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);  // asked below, in the program's words
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) save_to(dlg.selectedFiles().first());
    });
    QAction* print = MainMenu1->addAction(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("Print1"));
    connect(print, &QAction::triggered, this, &TFClpBd2::PrintClick);
    QAction* font = MainMenu1->addAction(QStringLiteral("Font"));
    font->setObjectName(QStringLiteral("Font1"));
    connect(font, &QAction::triggered, this, [this] {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, Memo1->font(), this);
        if (ok) Memo1->setFont(f);
    });
    QMenu* wrap = MainMenu1->addMenu(QStringLiteral("Wordwrap"));
    wrap->setObjectName(QStringLiteral("Wordwrap1"));
    Wrap1 = wrap->addAction(QStringLiteral("Wrap"));
    Wrap1->setObjectName(QStringLiteral("Wrap1"));
    Wrap1->setCheckable(true);
    Fix1 = wrap->addAction(QStringLiteral("Fix"));
    Fix1->setObjectName(QStringLiteral("Fix1"));
    // The check mark is read from the memo each time the menu opens, because showEvent and
    // fix_layout change wrapping outside this menu; Fix is offered only while wrapping is on.
    connect(wrap, &QMenu::aboutToShow, this, [this] {
        Wrap1->setChecked(Memo1->lineWrapMode() != QPlainTextEdit::NoWrap);
        Fix1->setEnabled(Wrap1->isChecked());
    });
    connect(Wrap1, &QAction::triggered, this, [this](bool on) {
        Memo1->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        flash_notice(Wrap1->text() + QStringLiteral(" = ") + bool_text(on));
    });
    connect(Fix1, &QAction::triggered, this, [this] {
        if (ask_yes(QStringLiteral("Fix this layout?"))) fix_layout();
    });
    if (!FClpBd2) FClpBd2 = this;
}

TFClpBd2::~TFClpBd2() {
    if (FClpBd2 == this) FClpBd2 = nullptr;
}

void TFClpBd2::set_status(qint64 chars) {
    StatusPnl->setText(QStringLiteral(" ") + QString::number(chars) + QStringLiteral(" characters"));
}

void TFClpBd2::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Spontaneous show events, which come from the window system, keep the memo's text; only a
    // show() from the program reloads the clipboard.
    if (e->spontaneous()) return;
    const QString text = QApplication::clipboard()->text();
    Memo1->setPlainText(text);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    set_status(text.size());
}

bool TFClpBd2::eventFilter(QObject* o, QEvent* e) {
    // Esc in the memo closes the window before the memo handles the key.
    if (o == Memo1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

QStringList TFClpBd2::lines() const {
    QStringList out;
    // An empty document still has one block, so an empty memo gives one empty line.
    for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next()) out << b.text();
    return out;
}

void TFClpBd2::clip_start() {
    // The clipboard is cleared before show(), so a hidden window shown here does not load the old
    // clipboard text through showEvent; Memo1 is cleared afterwards as well.
    QApplication::clipboard()->clear();
    process_events();
    if (isVisible()) {
        raise();
    } else {
        show();
    }
    Memo1->clear();
    chars_ = 0;
    export_lines_.clear();
    exporting_ = true;
}

void TFClpBd2::clip_add_line(const QString& text) { clip_add_lines(QStringList{text}); }

void TFClpBd2::clip_add_lines(const QStringList& lines) {
    if (lines.isEmpty()) return;
    const QString text = lines.join(QLatin1Char('\n'));
    // the memo's first line is set, not appended: appending to an empty memo drops an empty line
    if (export_lines_.isEmpty())
        Memo1->setPlainText(text);
    else
        Memo1->appendPlainText(text);
    export_lines_ += lines;
    // chars_ counts only the lines' own characters and not the line breaks: lines "ab" and "c"
    // give 3, though the memo holds "ab\nc".
    for (const QString& l : lines) chars_ += l.size();
}

void TFClpBd2::clip_finish() {
    // The whole memo goes to the clipboard, so text appended over several clip_add_lines calls is
    // joined by line breaks.
    QApplication::clipboard()->setText(Memo1->toPlainText());
    set_status(chars_);
    CancelBtn->setFocus();
    exporting_ = false;
}

QStringList TFClpBd2::fix_line(const QString& line, int limit, const std::function<int(const QString&)>& width_of) {
    QStringList out;
    QString rest = line;
    do {
        QString head = rest;
        rest.clear();
        // A piece must be strictly narrower than limit, and each pass moves the last word of head
        // to the front of rest. Example, with width as length and limit 6: "aa bb cc" is cut at 5,
        // head "aa bb" (5) then fits, and rest "cc" becomes the next piece, giving ["aa bb",
        // "cc"].
        while (width_of(head) >= limit) {
            const qsizetype cut = head.lastIndexOf(QLatin1Char(' '));
            // a piece with no blank from the third character on stays whole
            if (cut < 2) break;
            // the word goes to the front of the rest; a blank only between words, so that
            // no piece ends in (or is made of) blanks the cutting added
            const QString word = head.mid(cut + 1);
            if (!word.isEmpty()) rest = rest.isEmpty() ? word : word + QStringLiteral(" ") + rest;
            head = head.left(cut);
        }
        out << head;
    } while (!rest.isEmpty());
    return out;
}

void TFClpBd2::fix_layout() {
    const QFontMetrics fm(Memo1->font());
    // The 5 pixels keep the pieces clear of the viewport's right edge.
    const int limit = Memo1->viewport()->width() - 5;
    auto width_of = [&fm](const QString& s) { return fm.horizontalAdvance(s); };
    QStringList out;
    for (const QString& line : lines()) out << fix_line(line, limit, width_of);
    const QString text = out.join(QLatin1Char('\n'));
    Memo1->setPlainText(text);
    QApplication::clipboard()->setText(text);
    // Each piece now fits, so wrapping is switched off and the memo shows the same breaks that
    // went onto the clipboard.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
}

bool TFClpBd2::save_to(const QString& path) {
    // Overwriting is confirmed here because the save dialog's own confirmation is off; declining
    // returns false and leaves the file alone.
    if (QFile::exists(path) && !ask_yes(QStringLiteral("File already exists - overwrite?"))) return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        show_msg(QStringLiteral("Cannot write ") + dquote(path));
        return false;
    }
    QByteArray bytes = lines().join(QLatin1Char('\n')).toUtf8();
    // The file always ends with a line break, even for an empty memo.
    bytes += '\n';
    f.write(bytes);
    return true;
}

void TFClpBd2::PrintClick() {
    // Wrapped text is rebroken first so that the printed lines match the memo; this also replaces
    // the clipboard text and turns wrapping off.
    if (Memo1->lineWrapMode() != QPlainTextEdit::NoWrap) fix_layout();
    const QStringList all = lines();
    // Nothing is printed for an empty memo, which lines() reports as one empty line.
    if (all.isEmpty() || (all.size() == 1 && all.first().isEmpty())) return;
    if (!FPtg) new TFPtg;
    if (FPtg->exec() != QDialog::Accepted) return;
    BusyCursor busy;
    PrinterTarget target(FPtg->printer());
    PageLayout layout;
    // When print_begin fails, no lines are printed and print_end is not called.
    if (!layout.print_begin(target, FPtg->settings())) return;
    layout.print_set_font(Memo1->font());
    for (const QString& line : all) layout.print_line(line);
    layout.print_end();
}

}  // namespace mintor::forms
