#include "program/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace kelvarn {

namespace {

// Where nothing can be made: a file, so that every folder asked for in it is "not a directory",
// whoever asks (root included) and whatever the file system.
constexpr auto nowhere = "/dev/null";

} // namespace

bool isPrivateFolderOf(const QByteArray& path, uid_t uid)
{
    if (!path.startsWith('/'))
        return false;
    struct stat info {};
    // lstat: the toolkit refuses a link, even one to a folder, and would make a folder of its own.
    if (lstat(path.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & 0777) == 0700;
}

QByteArray firstPrivateFolder(const QByteArrayList& candidates, uid_t uid)
{
    for (const QByteArray& candidate : candidates)
        if (isPrivateFolderOf(candidate, uid))
            return candidate;
    return {};
}

QByteArray toolkitsOwnFolder(uid_t uid)
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name || !*found->pw_name)
        return {};
    // As the toolkit names it: the temporary folder with its links resolved.
    return QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray(found->pw_name);
}

bool nameRuntimeFolder()
{
    const uid_t uid = geteuid();
    if (isPrivateFolderOf(qgetenv("XDG_RUNTIME_DIR"), uid))
        return true;
    const QByteArray folder = firstPrivateFolder(
        { "/run/user/" + QByteArray::number(uid), toolkitsOwnFolder(uid), qgetenv("HOME") }, uid);
    if (folder.isEmpty()) {
        // A folder named but unfit the toolkit would make (where it is missing) or replace with
        // its own in the temporary folder.
        qunsetenv("XDG_RUNTIME_DIR");
        return false;
    }
    qputenv("XDG_RUNTIME_DIR", folder);
    return true;
}

RuntimeFolderWithheld::RuntimeFolderWithheld()
    : m_hadTemporaryFolder(qEnvironmentVariableIsSet("TMPDIR"))
    , m_temporaryFolder(qgetenv("TMPDIR"))
{
    qputenv("TMPDIR", nowhere);
}

RuntimeFolderWithheld::~RuntimeFolderWithheld()
{
    if (m_hadTemporaryFolder)
        qputenv("TMPDIR", m_temporaryFolder);
    else
        qunsetenv("TMPDIR");
}

bool RuntimeFolderWithheld::isToolkitNotice(const QString& message)
{
    // Only what it says of the folder it would have made in /dev/null: anything else it says of
    // runtime folders still reaches the player.
    return message.startsWith(u"QStandardPaths: ") && message.contains(u"'" + QString::fromLatin1(nowhere) + u"/");
}

} // namespace kelvarn
