#pragma once

// Qt 6.4 asks for the session's runtime folder (XDG_RUNTIME_DIR) at start, only to look for a
// file in it (whether the program runs in a sandbox), and creates one under the temporary
// folder where the session names none. The game stores nothing there, so on such a toolkit it
// hands it a folder of the player's that is there already, or, where the player has none, lets
// the toolkit find none at all. Qt 6.8 looks for the sandbox's file at the root instead and asks
// for no runtime folder as it starts: there the game leaves the environment as it found it.

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QtGlobal>

#include <sys/types.h>

namespace kelvarn {

// Whether the toolkit the game is built with looks for a runtime folder as it starts, and makes
// one where there is none (tests/program/tst_toolkitstart.cpp shows which it does).
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
inline constexpr bool toolkitLooksForRuntimeFolder = true;
#else
inline constexpr bool toolkitLooksForRuntimeFolder = false;
#endif

// True for a folder as the toolkit wants a runtime folder: a real folder (no link), owned by
// `uid`, that only its owner may read, write or enter (0700), so that the toolkit neither
// creates nor changes anything when it checks it.
bool isPrivateFolderOf(const QByteArray& path, uid_t uid);

// The first of the candidates that is such a folder of `uid`, or nothing.
QByteArray firstPrivateFolder(const QByteArrayList& candidates, uid_t uid);

// The folder the toolkit makes for itself where the session names none: runtime-<user name>
// in the temporary folder (TMPDIR, else /tmp), or nothing for a user without a name.
QByteArray toolkitsOwnFolder(uid_t uid);

// Where the session names no runtime folder that the toolkit takes as it is (XDG_RUNTIME_DIR
// unset, empty, relative, or not a private folder of the player's), names one of the player's
// own that is there: the one the login manager makes, /run/user/<uid>, the one the toolkit made
// on an earlier run, or else the home folder if it is private. True where a folder is named;
// false where there is none, and XDG_RUNTIME_DIR is left unset.
bool nameRuntimeFolder();

// For as long as it lives, the temporary folder is /dev/null, a file in which no folder can be
// made: where no runtime folder could be named, the toolkit's look for one as it starts then
// finds none and makes none, instead of making its own in the temporary folder. Gives the
// temporary folder back when it ends.
class RuntimeFolderWithheld {
public:
    RuntimeFolderWithheld();
    ~RuntimeFolderWithheld();
    RuntimeFolderWithheld(const RuntimeFolderWithheld&) = delete;
    RuntimeFolderWithheld& operator=(const RuntimeFolderWithheld&) = delete;

    // What the toolkit says while it finds no runtime folder: that XDG_RUNTIME_DIR is unset and
    // that it could not make its own in /dev/null. Both are expected then, and say nothing to
    // the player.
    static bool isToolkitNotice(const QString& message);

private:
    bool m_hadTemporaryFolder;
    QByteArray m_temporaryFolder;
};

} // namespace kelvarn
