#include "core/runtimefolder.h"

#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace kelvarn {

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

void nameRuntimeFolder()
{
    if (qgetenv("XDG_RUNTIME_DIR").startsWith('/'))
        return;
    const uid_t uid = geteuid();
    const QByteArray folder = firstPrivateFolder({ "/run/user/" + QByteArray::number(uid), qgetenv("HOME") }, uid);
    if (!folder.isEmpty())
        qputenv("XDG_RUNTIME_DIR", folder);
}

} // namespace kelvarn
