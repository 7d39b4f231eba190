#include "kit/palette.h"

#include <QColor>

namespace kelvarn::kit {

QPalette blackOnGrey(QPalette palette)
{
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Window, QColor(windowGrey));
        palette.setColor(group, QPalette::Button, QColor(windowGrey));
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    return palette;
}

} // namespace kelvarn::kit
