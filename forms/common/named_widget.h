#pragma once
// A widget made with its object name in one step, the name tests and the keyboard find it by:
// named_widget<QLineEdit>(this, "DateBx"), named_widget<QPushButton>(this, "OKBtn", text);
// and a window's Tab order in one call.

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <utility>

namespace mintor::forms {

template <typename W, typename... Args>
W* named_widget(QWidget* parent, const char* name, Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The Tab order through the widgets, in the order given.
inline void tab_chain(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace mintor::forms
