#include "kit/inputgate.h"

#include <QEvent>
#include <QWindow>

namespace kelvarn::kit {

InputGate::InputGate(QWidget* window)
    : QObject(window)
    , m_window(window)
    , m_handle(window->windowHandle())
{
    setObjectName(QStringLiteral("InputGate"));
    if (m_handle)
        m_handle->installEventFilter(this);
}

void InputGate::guard(QWidget* window)
{
    if (!window || !window->windowHandle())
        return;
    for (const InputGate* gate : window->findChildren<InputGate*>(QString(), Qt::FindDirectChildrenOnly))
        if (gate->m_handle == window->windowHandle())
            return;
    new InputGate(window);
}

bool InputGate::isInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool InputGate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_handle && isInput(event) && (!m_window || !m_window->isVisible()))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace kelvarn::kit
