#pragma once

// The colours of every window and control.

#include <QPalette>
#include <QRgb>

namespace kelvarn::kit {

// The window grey, red, green and blue 192 each.
inline constexpr QRgb windowGrey = qRgb(192, 192, 192);

// The palette of every window and control: black text and lines on the window grey.
QPalette blackOnGrey(QPalette palette);

} // namespace kelvarn::kit
