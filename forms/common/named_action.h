#pragma once
// A menu item with an object name, so that tests and the keyboard find it by name.

#include <QAction>
#include <QString>
#include <QWidget>

namespace mintor::forms {

// Adds an action captioned text to a menu or menu bar, named name, and returns it.
inline QAction* named_action(QWidget* menu, const char* name, const QString& text) {
    auto* a = new QAction(text, menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    return a;
}

}  // namespace mintor::forms
