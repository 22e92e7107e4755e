/*
 * Builds the non-modal About dialog: a framed header with a drawn picture, the program's title,
 * the running executable's path and its last-modified time, then a read-only centred text box
 * holding about_text and an OK button. The constructor lays everything out and registers the first
 * box made in FAbout1, which the destructor clears only when it is that box. show_about widens the
 * box so the path fits and shows it near the pointer. OK, Escape, Return and Enter all close it.
 */
#include "forms/tools/about.h"

#include <QDialogButtonBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/db/core.h"
#include "forms/common/dialog_buttons.h"
#include "forms/common/named_widget.h"
#include "forms/common/window_life.h"
#include "forms/main/mainhooks.h"
#include "forms/common/mydbgridb.h"
#include "forms/common/placement.h"
#include "forms/common/uitext.h"
#include "qwellib/dates.h"

#ifndef MINTOR_VERSION
// A build that doesn't define the version shows 0 in about_text.
#define MINTOR_VERSION "0"
#endif

namespace mintor::forms {

TFAbout1* FAbout1 = nullptr;

namespace {
// The program's picture: a ledger page with a green M.
QPixmap picture() {
    // Drawn afresh on a transparent 48 by 48 pixmap on each call; nothing is cached between boxes.
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(250, 250, 240));
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.drawRoundedRect(QRectF(4, 2, 40, 44), 4, 4);
    p.setPen(QPen(QColor(170, 190, 220), 1));
    // Six ruled lines at y 12, 18 … 42, inset from the page's edges on both sides.
    for (int y = 12; y < 44; y += 6) p.drawLine(8, y, 40, y);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(26);
    p.setFont(f);
    p.setPen(QColor(20, 120, 60));
    p.drawText(QRectF(4, 2, 40, 44), Qt::AlignCenter, QStringLiteral("M"));
    return pm;
}
}  // namespace

QString TFAbout1::about_text() {
    // Seven lines; the empty strings become blank separator lines once joined with newlines. The
    // ledger version comes from kCurrentDbVersion and the toolkit version from qVersion at run
    // time.
    const QStringList lines = {
        QStringLiteral("Mintor double-entry bookkeeping, version ") + QStringLiteral(MINTOR_VERSION) +
            QStringLiteral(" (ledger version ") + QString::number(kCurrentDbVersion) + QStringLiteral(")"),
        QString(),
        QStringLiteral("Built with the Qt toolkit, version ") + QString::fromLatin1(qVersion()),
        QStringLiteral("(The Qt Company and the Qt Project, qt.io)"),
        QString(),
        QStringLiteral("Ledger data kept by the Firebird database engine"),
        QStringLiteral("(The Firebird Project, firebirdsql.org)"),
    };
    return lines.join(QLatin1Char('\n'));
}

TFAbout1::TFAbout1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAbout1"));
    setWindowTitle(QStringLiteral("About"));
    setModal(false);
    auto* v = new QVBoxLayout(this);
    Panel1 = named_widget<QFrame>(this, "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(Panel1);
    Image1 = named_widget<QLabel>(Panel1, "Image1");
    Image1->setPixmap(picture());
    Label1 = named_widget<QLabel>(Panel1, "Label1", QStringLiteral("MINTOR3 - for Linux"));
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    Label1->setFont(f);
    // The path is shown lowercased, and the executable file's modification time stands as the
    // build date.
    const QString exe = QCoreApplication::applicationFilePath();
    PathLbl = named_widget<QLabel>(Panel1, "PathLbl", exe.toLower());
    const QDateTime built = QFileInfo(exe).lastModified();
    DateLbl = named_widget<QLabel>(Panel1, "DateLbl", qwel::format_stamp(qwel::stamp_from_qt(built), 1));
    // The picture spans the three text rows in column 0; only column 1 stretches, so any extra
    // width goes to the labels.
    g->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    g->addWidget(Label1, 0, 1);
    g->addWidget(PathLbl, 1, 1);
    g->addWidget(DateLbl, 2, 1);
    g->setColumnStretch(1, 1);
    v->addWidget(Panel1);

    Memo1 = named_widget<QTextEdit>(this, "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(about_text());
    // centred lines
    QTextCursor c(Memo1->document());
    // The whole document is selected so that every line, blank ones included, takes the centred
    // alignment; this has to come after setPlainText, which replaces the document's contents.
    c.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(bf);
    // Nine line heights, more than the seven lines about_text makes.
    Memo1->setMinimumHeight(Memo1->fontMetrics().height() * 9);
    // Lets eventFilter see key presses before the read-only text box handles them.
    Memo1->installEventFilter(this);
    v->addWidget(Memo1, 1);

    const DialogButtons buttons = ok_only_button(this);
    OKBtn = buttons.ok;
    buttons.box->setCenterButtons(true);
    v->addWidget(buttons.box);
    // OK closes the dialog rather than accepting it.
    connect(OKBtn, &QPushButton::clicked, this, &QWidget::close);
    // The width starts at 460; show_about may widen it but never narrows it.
    resize(460, sizeHint().height());
    life_ = std::make_unique<WindowLife>(this);
    if (!FAbout1) FAbout1 = this;
}

TFAbout1::~TFAbout1() {
    if (FAbout1 == this) FAbout1 = nullptr;
}

void TFAbout1::show_about() {
    layout()->activate();
    // Activating the layout above settles PathLbl's position first, and the same margin is allowed
    // on both sides. For example, a label 60 pixels in with a preferred width of 380 needs 500, so
    // a 460-wide box grows to 500.
    const int left = PathLbl->mapTo(this, QPoint(0, 0)).x();
    const int need = 2 * left + PathLbl->sizeHint().width();
    if (width() < need) resize(need, height());
    show_near_pointer(this);
}

bool TFAbout1::eventFilter(QObject* o, QEvent* e) {
    // Escape, Return and Enter in the text box close the dialog, and returning true keeps the box
    // from handling them; every other event goes on to QDialog.
    if (o == Memo1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
            close();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace mintor::forms
