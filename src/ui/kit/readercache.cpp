#include "kit/readercache.h"

#include <QAccessible>
#include <QtGlobal>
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

void describeActivatedWindow(QWidget& window)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (!window.isWindow() || !QAccessible::isActive())
        return;
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&window);
    const QString description = read ? read->text(QAccessible::Description) : QString();
    if (description.isEmpty())
        return;
    // Polite: after what the screen reader says of the window and its focus, not over it.
    QAccessibleAnnouncementEvent announcement(&window, description);
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announcement);
#else
    Q_UNUSED(window);
#endif
}

} // namespace kelvarn::kit
