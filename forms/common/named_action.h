#pragma once
// Menus: a window's menu bar, an item with an object name, so that tests and the keyboard find
// it by name, and a set of items of which one is ticked.

#include <QAction>
#include <QActionGroup>
#include <QLayout>
#include <QMenuBar>
#include <initializer_list>
#include <QString>
#include <QWidget>

namespace mintor::forms {

// The window's menu bar "MainMenu1", at the top of its layout.
inline QMenuBar* main_menu_bar(QWidget* window, QLayout* layout) {
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(bar);
    return bar;
}

// Adds an action captioned text to a menu or menu bar, named name, and returns it.
inline QAction* named_action(QWidget* menu, const char* name, const QString& text) {
    auto* a = new QAction(text, menu);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    return a;
}

// Makes the items checkable and exclusive (ticking one unticks the others), ticks checked, and
// returns their group (owned by owner).
inline QActionGroup* one_ticked_of(QObject* owner, std::initializer_list<QAction*> items, QAction* checked) {
    auto* group = new QActionGroup(owner);
    for (QAction* a : items) {
        a->setCheckable(true);
        group->addAction(a);
    }
    checked->setChecked(true);
    return group;
}

}  // namespace mintor::forms
