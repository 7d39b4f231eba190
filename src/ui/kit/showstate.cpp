#include "kit/showstate.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace kelvarn::kit {

QWidget* firstControl(const QWidget* window)
{
    for (QWidget* next = window->nextInFocusChain(); next && next != window; next = next->nextInFocusChain()) {
        if (next->window() == window && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)
            && next->isVisibleTo(window))
            return next;
    }
    return nullptr;
}

void focusFirstControl(QWidget* window)
{
    if (QWidget* first = firstControl(window))
        first->setFocus(Qt::OtherFocusReason);
}

void enableButtons(QWidget* window, std::span<QPushButton* const> buttons, std::span<const bool> enabled)
{
    Q_ASSERT(buttons.size() == enabled.size());
    const std::size_t count = std::min(buttons.size(), enabled.size());
    for (std::size_t i = 0; i < count; ++i)
        buttons[i]->setEnabled(enabled[i]);
    const QWidget* focused = window->focusWidget();
    const bool focusUsable = std::any_of(buttons.begin(), buttons.begin() + std::ptrdiff_t(count),
        [focused](const QPushButton* b) { return b == focused && b->isEnabled(); });
    if (focusUsable)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        if (enabled[i]) {
            buttons[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void runWhile(QTimer& timer, bool run)
{
    if (run && !timer.isActive())
        timer.start();
    else if (!run && timer.isActive())
        timer.stop();
}

} // namespace kelvarn::kit
