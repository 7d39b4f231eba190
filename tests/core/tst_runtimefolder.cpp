/*
 * Tests the choice of a private runtime folder against real folders: the check of a single folder,
 * the pick of the first fitting one from a list, and the naming of that folder in XDG_RUNTIME_DIR.
 * The folders are made in one temporary directory shared by all tests, so each name can be used
 * only once. The last two tests change the environment of the whole process, and each sets the
 * variables it depends on before the call.
 */
#include "core/runtimefolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using kelvarn::firstPrivateFolder;
using kelvarn::isPrivateFolderOf;

class RuntimeFolderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void folder_data();
    void folder();
    void firstThatFits();
    void sessionFolderKept();
    void namedWhereUnset();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Only builds the name and creates nothing, so it also serves for entries that must be
    // missing.
    QByteArray path(const char* name) const { return QFile::encodeName(m_dir->filePath(QString::fromLatin1(name))); }
    // Makes a new folder with exactly this mode. mkdir's mode is cut by the umask (0770 under 022
    // would give 0750), so chmod sets the bits afterwards. A name already taken makes mkdir fail
    // and ends the run.
    QByteArray folderWithMode(const char* name, mode_t mode) const
    {
        const QByteArray folder = path(name);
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
    // The folder is really our own; folder() asks about a different user id instead, which needs
    // no right to change owners.
    QTest::newRow("someone else's, 0700") << folderWithMode("theirs", 0700) << true << false;
    QTest::newRow("own, 0755") << folderWithMode("open", 0755) << false << false;
    QTest::newRow("own, 0770") << folderWithMode("group", 0770) << false << false;
    // Too few rights for the owner are refused just like too many for others.
    QTest::newRow("own, 0500") << folderWithMode("readonly", 0500) << false << false;
    const QByteArray link = path("link");
    // The target would fit by itself, so the refusal is due to the link.
    QVERIFY(symlink(folderWithMode("target", 0700).constData(), link.constData()) == 0);
    QTest::newRow("a link to an own 0700 folder") << link << false << false;
    QFile file(QString::fromLocal8Bit(path("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Mode 0700 as on a fitting folder, so that only the file type differs.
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
    const uid_t uid = otherOwner ? geteuid() + 1 : geteuid();
    struct stat before {};
    // lstat looks at a link itself rather than at its target. For the missing and empty rows it
    // fails, and must fail again afterwards.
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
    // Named apart from "open", which folder_data() has already made.
    const QByteArray open = folderWithMode("open-too", 0755);
    const QByteArray a = folderWithMode("a", 0700);
    const QByteArray b = folderWithMode("b", 0700);
    const uid_t uid = geteuid();
    // The missing and the 0755 entry are passed over, and a wins over b by its place in the list.
    QCOMPARE(firstPrivateFolder({ path("missing"), open, a, b }, uid), a);
    QCOMPARE(firstPrivateFolder({ b, a }, uid), b);
    QCOMPARE(firstPrivateFolder({ path("missing"), open }, uid), QByteArray());
    QCOMPARE(firstPrivateFolder({}, uid), QByteArray());
}

void RuntimeFolderTest::sessionFolderKept()
{
    const QByteArray session = folderWithMode("session", 0700);
    const QByteArray home = folderWithMode("home", 0700);
    // Both folders fit, so the result shows that a usable session folder wins over the home
    // folder.
    qputenv("XDG_RUNTIME_DIR", session);
    qputenv("HOME", home);
    kelvarn::nameRuntimeFolder();
    QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), session);
}

void RuntimeFolderTest::namedWhereUnset()
{
    if (isPrivateFolderOf("/run/user/" + QByteArray::number(geteuid()), geteuid()))
        QSKIP("this machine has a login manager's runtime folder, which comes first");
    const QByteArray home = folderWithMode("own-home", 0700);
    // The empty entry stands for an unset variable, the other for a value that is no absolute
    // path; both must give way to the home folder.
    for (const QByteArray& unset : { QByteArray(), QByteArray("relative/folder") }) {
        if (unset.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", unset);
        qputenv("HOME", home);
        kelvarn::nameRuntimeFolder();
        QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), home);
    }
    // A home folder others may enter is not handed over: the toolkit would change its mode.
    const QByteArray open = folderWithMode("open-home", 0755);
    // The loop left the 0700 home folder in the variable, which would be kept as a fitting session
    // folder.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("HOME", open);
    kelvarn::nameRuntimeFolder();
    QVERIFY(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    struct stat info {};
    QVERIFY(lstat(open.constData(), &info) == 0);
    // The mask drops the file type bits that st_mode also carries.
    QCOMPARE(info.st_mode & 0777, mode_t(0755));
}

QTEST_GUILESS_MAIN(RuntimeFolderTest)
#include "tst_runtimefolder.moc"
