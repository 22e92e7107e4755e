// Where windows open: centred over the window they come from, never at the top-left; where
// they were last when FORMS.INI remembers it; clear of the main form's top strip when there
// is room below it; message boxes over the window in front; and with "Open dialogs at the
// mouse pointer", at the pointer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "forms/common/mydbgridb.h"
#include "forms/common/placement.h"
#include "forms/main/qthost.h"
#include "qwellib/inifile.h"
#include "tests/forms/forms_support.h"

using namespace mintor::forms;
using forms_testing::FormsTest;

namespace {

class Placing : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        install_window_placement(qobject_cast<QApplication*>(QCoreApplication::instance()));
        set_placement(Placement::OverOrigin);
        main.setObjectName(QStringLiteral("FMain"));
        auto* v = new QVBoxLayout(&central);
        strip = new QWidget(&central);
        strip->setFixedHeight(40);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(strip);
        v->addStretch(1);
        main.setCentralWidget(&central);
        main.setGeometry(20, 20, 500, 400);
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        set_main_window(&main, strip);
    }
    void TearDown() override {
        set_main_window(nullptr, nullptr);
        set_placement(Placement::OverOrigin);
        FormsTest::TearDown();
    }
    // The middle of a window's frame.
    static QPoint middle(const QWidget* w) { return w->frameGeometry().center(); }

    QMainWindow main;
    QWidget central;
    QWidget* strip = nullptr;
};

TEST_F(Placing, AWindowOpensCentredOverTheOneItComesFromNotAtTheTopLeft) {
    // an origin window in the middle of the screen, active
    QWidget origin;
    origin.setObjectName(QStringLiteral("FOrigin"));
    origin.setGeometry(300, 250, 360, 260);
    origin.show();
    origin.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&origin));

    // shown by nobody's placement: the application's filter places it
    QWidget w;
    w.setObjectName(QStringLiteral("FList"));
    w.resize(200, 120);
    w.show();
    QApplication::processEvents();
    EXPECT_NE(w.pos(), QPoint(0, 0));
    EXPECT_LE((middle(&w) - middle(&origin)).manhattanLength(), 4) << "centred over the origin";

    // moved by the user, hidden and shown again: where it was last
    w.move(330, 280);
    w.hide();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.pos(), QPoint(330, 280));

    // a dialog run through the placement: over the window in front
    origin.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&origin));
    QDialog d;
    d.resize(160, 90);
    QPoint at;
    forms_testing::on_next_modal([&](QWidget* shown) {
        at = shown->frameGeometry().center();
        static_cast<QDialog*>(shown)->reject();
    });
    show_modal_near_pointer(&d);
    EXPECT_LE((at - middle(&origin)).manhattanLength(), 4);
}

TEST_F(Placing, WhereFormsIniRemembersItComesFirst) {
    close_forms_ini();
    qwel::IniFile seed(folder + QStringLiteral("FORMS.INI"));
    seed.write_int(QStringLiteral("forms"), QStringLiteral("FKept-T"), 70);
    seed.write_int(QStringLiteral("forms"), QStringLiteral("FKept-L"), 90);
    ASSERT_TRUE(seed.save());
    open_forms_ini(folder + QStringLiteral("FORMS.INI"));
    QWidget kept;
    kept.setObjectName(QStringLiteral("FKept"));
    kept.resize(200, 100);
    restore_form_geometry(&kept);
    show_near_pointer(&kept);
    QApplication::processEvents();
    EXPECT_EQ(kept.pos(), QPoint(90, 70));
}

TEST_F(Placing, TheMainFormsStripIsLeftClearWhenThereIsRoomBelowIt) {
    // from the main form: centred over it would cover its strip
    QWidget w;
    w.setObjectName(QStringLiteral("FWide"));
    w.resize(300, 380);
    w.show();
    QApplication::processEvents();
    const QRect clear(strip->mapToGlobal(QPoint(0, 0)), strip->size());
    EXPECT_FALSE(w.frameGeometry().intersects(clear)) << "the strip stays visible";
    EXPECT_GT(w.y(), 20);
    EXPECT_LE(std::abs(middle(&w).x() - middle(&main).x()), 4) << "still centred across";

    // the pure rule
    const QRect screen(0, 0, 800, 600);
    EXPECT_EQ(centred_over(QSize(100, 50), QRect(100, 100, 300, 200), screen, QRect()), QPoint(199, 174));
    EXPECT_EQ(centred_over(QSize(100, 50), QRect(100, 100, 300, 200), screen, QRect(100, 100, 300, 100)),
              QPoint(199, 204));
    // too tall for the room below: as low as the screen lets it
    EXPECT_EQ(centred_over(QSize(100, 500), QRect(100, 100, 300, 200), screen, QRect(100, 100, 300, 100)),
              QPoint(199, 100));
    EXPECT_EQ(centred_over(QSize(100, 50), QRect(700, 560, 300, 200), screen, QRect()), QPoint(700, 550))
        << "kept on the screen";
}

TEST_F(Placing, MessageBoxesOpenOverTheWindowInFrontOrAtThePointer) {
    QtDialogHost host;
    QPoint at;
    forms_testing::on_next_modal([&](QWidget* w) {
        at = w->frameGeometry().center();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    qwel::show_msg(QStringLiteral("Saved"));
    EXPECT_LE((at - middle(&main)).manhattanLength(), 4);

    // the older way: at the pointer
    set_placement(Placement::NearPointer);
    QCursor::setPos(150, 130);
    QPoint top_left;
    forms_testing::on_next_modal([&](QWidget* w) {
        top_left = w->pos();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    qwel::show_msg(QStringLiteral("Saved again"));
    EXPECT_EQ(top_left, QPoint(150, 130));
    QDialog d;
    d.resize(100, 60);
    forms_testing::on_next_modal([&](QWidget* w) {
        top_left = w->pos();
        static_cast<QDialog*>(w)->reject();
    });
    show_modal_near_pointer(&d);
    EXPECT_EQ(top_left, QPoint(151, 131));
}

}  // namespace
