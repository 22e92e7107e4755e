/*
 * Keeps one running copy per program folder by holding an exclusive, non-waiting flock on LOCK.TXT
 * through a descriptor kept in this file. instance_already_running creates the file when it is
 * missing, then opens and locks it and keeps the descriptor on success; release_instance_lock
 * closes it. The lock lasts exactly as long as that descriptor stays open.
 */
#include "forms/main/lock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "qwellib/dialogs.h"
#include "qwellib/text.h"

namespace mintor::forms {

namespace {
// -1 means no lock is held; release_instance_lock returns at once in that case.
int lock_fd = -1;
}

QByteArray lock_file_text(const QString& title) {
    const QString text = QStringLiteral("This file LOCK.TXT is used to prevent multiple instances of program ") +
                         qwel::dquote(title) + QStringLiteral(" running on your PC.") + QStringLiteral("\r\n") +
                         QStringLiteral("If the file is absent it will be created automatically.");
    return text.toUtf8();
}

bool instance_already_running(const QString& program_folder, const QString& title) {
    const QString path = program_folder + QStringLiteral("LOCK.TXT");
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(lock_file_text(title));
            f.close();
        }
    }
    // flock locks belong to the open file: a second open, even in this process, is refused,
    // and closing some other descriptor of the file never drops the lock
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    // A failed open and a refused lock both leave fd at -1, so either one ends in the "already
    // running" message below.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        qwel::show_msg(QStringLiteral("Program ") + qwel::dquote(title) + QStringLiteral(" is already running"));
        return true;
    }
    // Any descriptor kept earlier is closed before the new one is stored, so at most one is ever
    // held.
    release_instance_lock();
    lock_fd = fd;
    return false;
}

void release_instance_lock() {
    if (lock_fd < 0) return;
    ::close(lock_fd);
    lock_fd = -1;
}

}  // namespace mintor::forms
