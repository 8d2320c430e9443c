// Test main of every test program: a QApplication on the offscreen
// platform (unless the caller chose another), then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    // The test programs live beside the programs they run and the program
    // folder's files (maps, media).
    if (qEnvironmentVariableIsEmpty("ZARN_BIN_DIR"))
        qputenv("ZARN_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
