/*
 * Checks which folder the game accepts as a user's private runtime folder, which candidate it
 * writes to XDG_RUNTIME_DIR, and how it keeps the toolkit from making one when no candidate fits.
 * The table-driven cases ask the predicates directly. The others set XDG_RUNTIME_DIR, HOME and
 * TMPDIR, call nameRuntimeFolder(), then read the environment and the disk back. Folders are made
 * with exact modes under one temporary folder, which has to exist before any case or data table
 * asks for a path.
 */
#include "program/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using kelvarn::firstPrivateFolder;
using kelvarn::isPrivateFolderOf;

// Qt Test runs the slots in the order declared here, in one process, and the environment is not
// put back between them. A new case must therefore set or unset each variable its outcome depends
// on, as an earlier one may have left it pointing at its own folder.
class RuntimeFolderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void folder_data();
    void folder();
    void firstThatFits();
    void sessionFolderKept();
    void namedWhereUnset();
    void unfitSessionFolderReplaced();
    void toolkitsEarlierFolderNamed();
    void withheldWhereThePlayerHasNone();
    void toolkitNotices_data();
    void toolkitNotices();

private:
    // A machine with no login manager's folder for this user: the case the game must mend.
    static bool loginManagersFolder() { return isPrivateFolderOf("/run/user/" + QByteArray::number(geteuid()), geteuid()); }
    // The toolkit's folder in a temporary folder of the test's own, which it may make there.
    QByteArray ownTemporaryFolder(const char* name) const
    {
        // TMPDIR stays set after the return, so whatever works out the toolkit's folder afterwards
        // does so under this one.
        const QByteArray folder = folderWithMode(name, 0700);
        qputenv("TMPDIR", folder);
        return folder;
    }
    // Hidden and system entries count too, so a dot file, a socket or a dangling link makes the
    // folder non-empty. A folder that does not exist also lists nothing and passes as empty.
    static bool isEmptyFolder(const QByteArray& folder)
    {
        return QDir(QFile::decodeName(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
    }

    // Null until initTestCase() runs, and path() dereferences it unchecked. Its folder is removed
    // along with the test object.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray path(const char* name) const { return QFile::encodeName(m_dir->filePath(QString::fromLatin1(name))); }
    QByteArray folderWithMode(const char* name, mode_t mode) const
    {
        // mkdir() fails on a name that exists, so each name can be used once in a run, across all
        // the cases and data tables.
        const QByteArray folder = path(name);
        // The umask can take bits away from the mode given to mkdir(), but not from chmod(), so
        // the second call is what makes 0770 or 0755 exact.
        if (mkdir(folder.constData(), 0700) != 0 || chmod(folder.constData(), mode) != 0)
            qFatal("cannot make %s", folder.constData());
        return folder;
    }
};

void RuntimeFolderTest::initTestCase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void RuntimeFolderTest::folder_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("fits");
    QTest::newRow("own, 0700") << folderWithMode("private", 0700) << false << true;
    // The folder really belongs to the user running the test, as giving it away would need root;
    // folder() asks on behalf of another uid instead.
    QTest::newRow("someone else's, 0700") << folderWithMode("theirs", 0700) << true << false;
    QTest::newRow("own, 0755") << folderWithMode("open", 0755) << false << false;
    QTest::newRow("own, 0770") << folderWithMode("group", 0770) << false << false;
    QTest::newRow("own, 0500") << folderWithMode("readonly", 0500) << false << false;
    const QByteArray link = path("link");
    // The target would fit by itself, so a refusal can come only from the path being a link.
    QVERIFY(symlink(folderWithMode("target", 0700).constData(), link.constData()) == 0);
    QTest::newRow("a link to an own 0700 folder") << link << false << false;
    QFile file(QString::fromLocal8Bit(path("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Gives the file mode 0700 and the right owner, which leaves its type as the one reason to
    // refuse it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTest::newRow("a file") << path("file") << false << false;
    QTest::newRow("not there") << path("missing") << false << false;
    QTest::newRow("relative") << QByteArray("private") << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
}

void RuntimeFolderTest::folder()
{
    QFETCH(QByteArray, folder);
    QFETCH(bool, otherOwner);
    QFETCH(bool, fits);
    // Run as uid 1000, the "someone else's" row asks whether a folder owned by 1000 is private to
    // 1001.
    const uid_t uid = otherOwner ? geteuid() + 1 : geteuid();
    struct stat before {};
    // lstat() looks at a link itself, not at its target. For the missing and empty paths it fails
    // here and must fail again after the call, which shows that nothing was made.
    const bool there = lstat(folder.constData(), &before) == 0;
    QCOMPARE(isPrivateFolderOf(folder, uid), fits);
    // Only looked at: nothing made, nothing changed.
    struct stat after {};
    QCOMPARE(lstat(folder.constData(), &after) == 0, there);
    if (there)
        QCOMPARE(after.st_mode, before.st_mode);
}

void RuntimeFolderTest::firstThatFits()
{
    const QByteArray open = folderWithMode("open-too", 0755);
    const QByteArray a = folderWithMode("a", 0700);
    const QByteArray b = folderWithMode("b", 0700);
    const uid_t uid = geteuid();
    // Two candidates fit here, and the earlier in the list wins; the next check swaps them to show
    // that the order decides and not the name.
    QCOMPARE(firstPrivateFolder({ path("missing"), open, a, b }, uid), a);
    QCOMPARE(firstPrivateFolder({ b, a }, uid), b);
    QCOMPARE(firstPrivateFolder({ path("missing"), open }, uid), QByteArray());
    QCOMPARE(firstPrivateFolder({}, uid), QByteArray());
}

void RuntimeFolderTest::sessionFolderKept()
{
    const QByteArray session = folderWithMode("session", 0700);
    const QByteArray home = folderWithMode("home", 0700);
    qputenv("XDG_RUNTIME_DIR", session);
    // The home folder would fit as well, so the unchanged variable shows that a fit session folder
    // goes before it.
    qputenv("HOME", home);
    QVERIFY(kelvarn::nameRuntimeFolder());
    QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), session);
}

// A session folder the toolkit would not take as it is: it would make it, or make its own in
// the temporary folder instead.
void RuntimeFolderTest::unfitSessionFolderReplaced()
{
    if (loginManagersFolder())
        QSKIP("this machine has a login manager's runtime folder, which comes first");
    ownTemporaryFolder("tmp-unfit");
    const QByteArray home = folderWithMode("home-unfit", 0700);
    qputenv("HOME", home);
    // One folder exists with too open a mode and the other does not exist; both must give way to
    // the home folder.
    for (const QByteArray& unfit : { folderWithMode("session-open", 0755), path("session-missing") }) {
        qputenv("XDG_RUNTIME_DIR", unfit);
        QVERIFY(kelvarn::nameRuntimeFolder());
        QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), home);
    }
    QVERIFY(!QFile::exists(QString::fromLocal8Bit(path("session-missing"))));
}

// The folder the toolkit made on an earlier run, where the home folder is not private.
void RuntimeFolderTest::toolkitsEarlierFolderNamed()
{
    if (loginManagersFolder())
        QSKIP("this machine has a login manager's runtime folder, which comes first");
    const QByteArray temporary = ownTemporaryFolder("tmp-earlier");
    // Asked for after TMPDIR is set, because the answer lies under that folder.
    const QByteArray earlier = kelvarn::toolkitsOwnFolder(geteuid());
    QVERIFY(earlier.startsWith(QByteArray(temporary + "/runtime-")));
    QVERIFY(mkdir(earlier.constData(), 0700) == 0);
    qunsetenv("XDG_RUNTIME_DIR");
    // With mode 0755 the home folder is no candidate, which leaves the earlier folder to be named.
    qputenv("HOME", folderWithMode("home-earlier", 0755));
    QVERIFY(kelvarn::nameRuntimeFolder());
    QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), earlier);
}

// No login manager's folder, a home folder others may enter, nothing left from an earlier run:
// the toolkit's look at start, exactly as it makes it, leaves no folder anywhere.
void RuntimeFolderTest::withheldWhereThePlayerHasNone()
{
    if (loginManagersFolder())
        QSKIP("this machine has a login manager's runtime folder, which comes first");
    const QByteArray home = folderWithMode("home-none", 0755);
    // Looking up any file in the runtime location makes the toolkit settle on that folder first,
    // and that step is what creates it. The file itself need not exist.
    const auto toolkitsLook = [] {
        return QStandardPaths::locate(QStandardPaths::RuntimeLocation, QStringLiteral("flatpak-info"));
    };
    qputenv("HOME", home);
    qunsetenv("XDG_RUNTIME_DIR");

    // Without the game's care the toolkit makes its folder: the case is the one to mend.
    const QByteArray unguarded = ownTemporaryFolder("tmp-unguarded");
    // Has to come before the look; Qt Test also fails the case if the expected warning does not
    // arrive.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QStandardPaths: XDG_RUNTIME_DIR not set")));
    toolkitsLook();
    // Proves that the look does reach TMPDIR, without which the empty folders found below would
    // show nothing.
    QVERIFY(!isEmptyFolder(unguarded));

    for (const bool temporaryFolderSet : { true, false }) {
        const QByteArray temporary = ownTemporaryFolder(temporaryFolderSet ? "tmp-none" : "tmp-none-unset");
        // Without TMPDIR the toolkit's folder would be in /tmp, which the test cannot keep empty:
        // there it looks only at what the guard does.
        if (temporaryFolderSet)
            QVERIFY(!kelvarn::nameRuntimeFolder());
        else
            qunsetenv("TMPDIR");
        QVERIFY(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
        QStringList notices;
        {
            // Lives for this block alone, so the checks on TMPDIR after it see the environment
            // once the guard is gone.
            const kelvarn::RuntimeFolderWithheld withheld;
            // A message handler is a plain function pointer and its lambda cannot capture, so it
            // reaches this pass's list through a static pointer.
            static QStringList* heard = nullptr;
            heard = &notices;
            const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
                heard->append(message);
            });
            QCOMPARE(toolkitsLook(), QString());
            qInstallMessageHandler(before);
        }
        // An empty list would let the loop below pass without checking a single notice.
        QVERIFY(!notices.isEmpty());
        for (const QString& notice : std::as_const(notices))
            QVERIFY2(kelvarn::RuntimeFolderWithheld::isToolkitNotice(notice), qPrintable(notice));
        QCOMPARE(qEnvironmentVariableIsSet("TMPDIR"), temporaryFolderSet);
        if (temporaryFolderSet)
            QCOMPARE(qgetenv("TMPDIR"), temporary);
        QVERIFY(isEmptyFolder(temporary));
        QVERIFY(isEmptyFolder(home));
        QVERIFY(!QFile::exists(QStringLiteral("/dev/null/runtime-")));
    }
}

void RuntimeFolderTest::toolkitNotices_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("expected");
    QTest::newRow("unset") << QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/dev/null/runtime-ana'") << true;
    QTest::newRow("not made") << QStringLiteral("QStandardPaths: error creating runtime directory '/dev/null/runtime-ana' (Not a directory)") << true;
    // Comes from the same part of the toolkit but names a real folder, so the player should still
    // hear of it; the prefix alone is not enough.
    QTest::newRow("another folder")
        << QStringLiteral("QStandardPaths: wrong permissions on runtime directory /run/user/1000, 0755 instead of 0700") << false;
    QTest::newRow("another folder not made")
        << QStringLiteral("QStandardPaths: error creating runtime directory '/tmp/runtime-ana' (Permission denied)") << false;
    // The reverse case: /dev/null/ appears in the text, but the message comes from elsewhere.
    QTest::newRow("someone else") << QStringLiteral("qt.qpa.xcb: could not connect to display '/dev/null/'") << false;
}

void RuntimeFolderTest::toolkitNotices()
{
    QFETCH(QString, message);
    QFETCH(bool, expected);
    QCOMPARE(kelvarn::RuntimeFolderWithheld::isToolkitNotice(message), expected);
}

void RuntimeFolderTest::namedWhereUnset()
{
    if (loginManagersFolder())
        QSKIP("this machine has a login manager's runtime folder, which comes first");
    ownTemporaryFolder("tmp-unset");
    const QByteArray home = folderWithMode("own-home", 0700);
    // The empty entry stands for a variable that is not set at all, hence the unset call; a
    // relative path must be treated the same way.
    for (const QByteArray& unset : { QByteArray(), QByteArray("relative/folder") }) {
        if (unset.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", unset);
        qputenv("HOME", home);
        QVERIFY(kelvarn::nameRuntimeFolder());
        QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), home);
    }
    // A home folder others may enter is not handed over: the toolkit would change its mode.
    const QByteArray open = folderWithMode("open-home", 0755);
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("HOME", open);
    QVERIFY(!kelvarn::nameRuntimeFolder());
    QVERIFY(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    struct stat info {};
    QVERIFY(lstat(open.constData(), &info) == 0);
    // st_mode also carries the file type, so a folder reads 040755 until the mask leaves 0755.
    QCOMPARE(info.st_mode & 0777, mode_t(0755));
}

QTEST_GUILESS_MAIN(RuntimeFolderTest)
#include "tst_runtimefolder.moc"
