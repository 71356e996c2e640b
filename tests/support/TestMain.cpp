// Test entry point. Before Qt starts, HOME and the XDG folders point into a fresh
// temporary folder so that settings, work folders and templates never touch the
// developer's own; the folder is removed at the end.
//
// Leak checking stays on for our own code, but two things keep it from reporting what
// system libraries leave behind at exit, whatever the machine has installed:
//  - listing the tests (CTest's discovery runs every program with --gtest_list_tests
//    under the same leak checking) starts no Qt application at all, so nothing of
//    the display, D-Bus or GL drivers is loaded;
//  - no library is ever unloaded (dlclose below does nothing). A driver or plugin
//    unloaded before the leak check leaves its leaks "in (<unknown module>)", which no
//    suppression can name; kept resident, tests/lsan.supp names it by library.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int dlclose(void *)
{
    return 0;
}

namespace {

bool onlyListingTests(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vantrel-test-XXXXXX"));
    const QByteArray root = QFile::encodeName(home.path());
    ::setenv("HOME", root.constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
    ::setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const bool listing = onlyListingTests(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
#ifdef VANTREL_TEST_GUI
    QApplication app(argc, argv);
#else
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
#endif
    QCoreApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    return RUN_ALL_TESTS();
}
