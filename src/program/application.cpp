#include "program/application.h"

#include "art/fonts.h"
#include "art/pictures.h"

#include <QApplication>
#include <QString>
#include <QThreadPool>

namespace kelvarn {

void settleApplication(const QApplication& app, std::string_view version)
{
    QApplication::setApplicationName(QStringLiteral("Kelvarn"));
    QApplication::setApplicationVersion(QString::fromUtf8(version.data(), qsizetype(version.size())));
    QApplication::setDesktopFileName(QStringLiteral("de.kelvarn.Kelvarn"));
    // Every window is a tool window; the game ends only by its own labels or a close request.
    QApplication::setQuitOnLastWindowClosed(false);
    // A steady text cursor: the game wakes only when a player does something or a die rolls.
    QApplication::setCursorFlashTime(0);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The game runs on one thread. Qt 6.4's raster engine hands the rows of a large fill (the
    // bevel of the board's big buttons, a die face) to the global thread pool; those helpers end
    // a second after their last fill instead of idling for half a minute, and still serve every
    // tick of a throw without being started anew.
    QThreadPool::globalInstance()->setExpiryTimeout(1000);
#endif

    // The windows' own face from the start, so that no other font is ever loaded. The embedded
    // faces are registered by the first window's controls, after the window is on its way
    // (art/fonts.h).
    QApplication::setFont(art::font(art::fonts::small));
    art::setDevicePixelRatio(app.devicePixelRatio());
}

} // namespace kelvarn
