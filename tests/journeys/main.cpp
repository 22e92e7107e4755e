// Entry point of the journeys: a widgets application (offscreen unless told otherwise)
// around GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>

#include "qwellib/dialogs.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qwel::set_app_title(QStringLiteral("mintor"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
