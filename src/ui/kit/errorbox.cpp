#include "kit/errorbox.h"

#include "kit/gamewindow.h"
#include "core/runtimeerror.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace kelvarn::kit {

void installErrorBox()
{
    setRuntimeErrorHandler(&showRuntimeError);
}

void showRuntimeError(const QString& message)
{
    static bool showing = false;
    if (showing || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    showing = true;
    // The box runs an event loop of its own. The game's timers (the dice, the drink timer) all
    // belong to its windows. The timer whose tick failed does not fire again while that tick is
    // still running, but the others would: left running, the next die to tick would fail under
    // this box and open a box over it, and so on at every tick.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        if (auto* window = qobject_cast<GameWindow*>(widget)) {
            const auto timers = window->findChildren<QTimer*>();
            for (QTimer* timer : timers)
                timer->stop();
        }
    }
    QMessageBox::critical(nullptr, QStringLiteral("Kelvarn"), QStringLiteral("Laufzeitfehler: ") + message);
}

} // namespace kelvarn::kit
