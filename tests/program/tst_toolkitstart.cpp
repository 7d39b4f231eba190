// What the toolkit does as it starts where the session names no runtime folder: whether it looks
// for one, and makes its own in the temporary folder, decides whether the game keeps it from
// doing so (program/runtimefolder.h). The application is made here, in a session without
// XDG_RUNTIME_DIR and with a temporary folder of the test's own, before any test runs.

#include "program/runtimefolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdlib>
#include <memory>

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The temporary folder the application started with, and what was in it just after.
QByteArray startFolder;
QStringList madeAtStart;

QStringList contents(const QByteArray& folder)
{
    return QDir(QFile::decodeName(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

class TestToolkitStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runtimeFolderAsTheGameExpects();
};

// A toolkit the game takes for one that looks makes runtime-<user> in the temporary folder, and
// nothing else; one it takes for one that does not makes nothing. Either way round, a toolkit
// that does otherwise than the game expects fails here.
void TestToolkitStart::runtimeFolderAsTheGameExpects()
{
    const struct passwd* user = getpwuid(geteuid());
    if (!user || !user->pw_name || !*user->pw_name)
        QSKIP("this user has no name, and the toolkit makes no folder for a user without one");
    const QStringList expected = kelvarn::toolkitLooksForRuntimeFolder
        ? QStringList { QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name) }
        : QStringList {};
    QCOMPARE(madeAtStart, expected);
}

int main(int argc, char* argv[])
{
    // The start as the game's would be without its care: no runtime folder named, and a
    // temporary folder nothing else writes to, so whatever appears in it is the toolkit's.
    const QByteArray parent = qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
    QByteArray folder = parent + "/kelvarn-toolkitstart-XXXXXX";
    if (!mkdtemp(folder.data()))
        qFatal("cannot make a temporary folder in %s", parent.constData());
    startFolder = folder;
    const bool hadRuntimeFolder = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", startFolder);
    int status = 1;
    {
        QApplication app(argc, argv);
        madeAtStart = contents(startFolder);
        qputenv("TMPDIR", parent);
        if (hadRuntimeFolder)
            qputenv("XDG_RUNTIME_DIR", runtimeFolder);
        TestToolkitStart test;
        status = QTest::qExec(&test, argc, argv);
    }
    QDir(QFile::decodeName(startFolder)).removeRecursively();
    return status;
}

#include "tst_toolkitstart.moc"
