/*
 * Ends the game on a fatal error: an installed handler gets the message first, and otherwise it is
 * printed, shown and the process exits.
 */
#include "core/runtimeerror.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace kelvarn {

namespace {
RuntimeErrorHandler& handler()
{
    static RuntimeErrorHandler current;
    return current;
}
} // namespace

RuntimeErrorHandler setRuntimeErrorHandler(RuntimeErrorHandler next)
{
    return std::exchange(handler(), std::move(next));
}

void runtimeError(const QString& message)
{
    if (handler())
        handler()(message);
    // Printed before the box, so the message is out even where no QApplication exists to show one.
    std::fprintf(stderr, "kelvarn: %s\n", qPrintable(message));
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Kelvarn"), QStringLiteral("Laufzeitfehler: ") + message);
    std::exit(EXIT_FAILURE);
}

} // namespace kelvarn
