/*
 * Builds the folder picker from two file-system models: a directory tree on the left and a list of
 * plain files on the right. Changing the tree's current item re-roots the file list on that
 * folder, so the two views are linked only by the path that shown_folder() returns. pick() starts
 * the tree at a caller's folder, runs the dialog modally and, on accept, hands back the tree's
 * folder with a trailing slash. "New folder" creates one directory under the shown folder after
 * asking for a name and a confirmation.
 */
#include "forms/tools/selfldr2.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "forms/common/dialog_buttons.h"
#include "forms/common/named_widget.h"
#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

// Only the first picker registers itself; the destructor clears the pointer only if it is still
// this one.
TFselfldr2* FSelfldr2 = nullptr;

TFselfldr2::TFselfldr2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FSelfldr2"));
    setWindowTitle(QStringLiteral("Select folder"));
    resize(640, 420);
    auto* v = new QVBoxLayout(this);
    auto* split = new QSplitter(this);
    v->addWidget(split, 1);

    dirs_ = new QFileSystemModel(this);
    // Directories, hidden ones included, without "." and "..", so the tree never lists a folder as
    // its own child.
    dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Rooted at "/" so the tree can reach every directory of the file system.
    dirs_->setRootPath(QStringLiteral("/"));
    TreeView1 = named_widget<QTreeView>(split, "TreeView1");
    TreeView1->setModel(dirs_);
    TreeView1->setRootIndex(dirs_->index(QStringLiteral("/")));
    dirs_->sort(0, Qt::AscendingOrder);
    // Keeps only the name column; with the header hidden as well, the tree shows bare folder
    // names.
    for (int c = 1; c < dirs_->columnCount(); ++c) TreeView1->hideColumn(c);
    TreeView1->header()->hide();

    files_ = new QFileSystemModel(this);
    // This model lists plain files only, and it is sorted by name like the tree.
    files_->setFilter(QDir::Files);
    files_->sort(0, Qt::AscendingOrder);
    FileList1 = named_widget<QListView>(split, "FileList1");
    FileList1->setModel(files_);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    const DialogButtons buttons =
        ok_cancel_buttons(this, QStringLiteral("Select folder"), QStringLiteral("Cancel"), "SelectBtn");
    SelectBtn = buttons.ok;
    CancelBtn = buttons.cancel;
    NewFolderBtn = add_dialog_button(buttons, "NewFolderBtn", QStringLiteral("New folder"));
    v->addWidget(buttons.box);

    // setRootPath makes the files model load the newly shown folder, and index(path) gives the
    // list that folder as its root.
    connect(TreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        const QString path = shown_folder();
        files_->setRootPath(path);
        FileList1->setRootIndex(files_->index(path));
    });
    connect(SelectBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(NewFolderBtn, &QPushButton::clicked, this, &TFselfldr2::NewFolderBtnClick);
    if (!FSelfldr2) FSelfldr2 = this;
}

TFselfldr2::~TFselfldr2() {
    if (FSelfldr2 == this) FSelfldr2 = nullptr;
}

// With no current item the folder is "/". A slash is added only when one is missing, so "/" stays
// "/" and "/home/u" becomes "/home/u/".
QString TFselfldr2::shown_folder() const {
    QModelIndex i = TreeView1->currentIndex();
    QString p = i.isValid() ? dirs_->filePath(i) : QStringLiteral("/");
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

// cleanPath normalises the text first, for example "/home/u/docs/../" becomes "/home/u". A path
// the model gives no valid index for leaves the tree unchanged.
void TFselfldr2::select_folder(const QString& path) {
    QString p = QDir::cleanPath(path);
    QModelIndex i = dirs_->index(p);
    if (!i.isValid()) return;
    TreeView1->setCurrentIndex(i);
    TreeView1->scrollTo(i);
    TreeView1->expand(i);
}

// The caller's folder is used as the start only when it is non-empty and exists. On Cancel, folder
// keeps its old value. After a selection, qwel's folder title is set to an empty string.
bool TFselfldr2::pick(const QString& title, QString& folder) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("Select folder") : title);
    if (!folder.isEmpty() && QDir(folder).exists()) select_folder(folder);
    if (exec() != QDialog::Accepted) return false;
    folder = shown_folder();
    qwel::set_folder_title(QString());
    return true;
}

// Declining either question stops without creating anything. The name is appended to the shown
// folder, which ends in "/". QDir::mkdir creates a single level, so a name whose parent folder
// does not exist fails and the failure is reported.
void TFselfldr2::NewFolderBtnClick() {
    QString name;
    if (!qwel::ask_text(QStringLiteral("New folder name"), name)) return;
    const QString path = shown_folder() + name;
    if (!qwel::ask_ok(QStringLiteral("Create folder ") + qwel::dquote(path))) return;
    if (!QDir().mkdir(path)) {
        qwel::show_msg(QStringLiteral("Create folder ") + qwel::dquote(path) + QStringLiteral(" failed"));
        return;
    }
    select_folder(shown_folder());
}

}  // namespace mintor::forms
