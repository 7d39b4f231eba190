#include "kit/readercache.h"

#include <QAccessible>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace kelvarn::kit {

namespace {

// Set on a window that awaits assistive technology, false until the event loop has run since it
// was built; a window without it (a test's bare widget) counts as met.
constexpr const char* metProperty = "kelvarnMetByAssistiveTechnology";

bool metByAssistiveTechnology(const QWidget& window)
{
    const QVariant met = window.property(metProperty);
    return !met.isValid() || met.toBool();
}

} // namespace

void awaitAssistiveTechnology(QWidget& window)
{
    window.setProperty(metProperty, false);
    QTimer::singleShot(0, &window, [&window] { window.setProperty(metProperty, true); });
}

void renewAccessibility(QWidget* shown)
{
    if (!shown || !QAccessible::isActive())
        return;
    // Controls built by the handler that shows them were met by nobody yet.
    if (!metByAssistiveTechnology(*shown->window()))
        return;
    QList<QWidget*> controls = shown->findChildren<QWidget*>();
    controls.prepend(shown);
    for (QWidget* control : std::as_const(controls)) {
        // Windows of their own (none in the game) are shown on their own.
        if (control != shown && control->isWindow())
            continue;
        // Asking makes the object where there was none; a new one is made at the next question.
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(control))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

} // namespace kelvarn::kit
