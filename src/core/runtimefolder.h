#pragma once

// The toolkit asks for the session's runtime folder (XDG_RUNTIME_DIR) at start, only to look
// for a file in it, and creates one under the temporary folder where the session names none.
// The game stores nothing, so it hands the toolkit a folder that is there already.

#include <QByteArray>
#include <QByteArrayList>

#include <sys/types.h>

namespace kelvarn {

// True for a folder as the toolkit wants a runtime folder: a real folder (no link), owned by
// `uid`, that only its owner may read, write or enter (0700), so that the toolkit neither
// creates nor changes anything when it checks it.
bool isPrivateFolderOf(const QByteArray& path, uid_t uid);

// The first of the candidates that is such a folder of `uid`, or nothing.
QByteArray firstPrivateFolder(const QByteArrayList& candidates, uid_t uid);

// Where the session names no runtime folder (XDG_RUNTIME_DIR unset, empty or relative), names
// one of the player's own that is there: the one the login manager makes, /run/user/<uid>, or
// else the home folder if it is private. Where neither is, nothing is named, and the toolkit
// makes its folder as it would.
void nameRuntimeFolder();

} // namespace kelvarn
