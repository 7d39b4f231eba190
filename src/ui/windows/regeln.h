#pragma once

// The rules page: the seven rules with their dice and icons, a tip, and Ok back.

#include "kit/gamewindow.h"

namespace kelvarn {

class Regeln final : public kit::GameWindow {
    Q_OBJECT
public:
    Regeln();

Q_SIGNALS:
    void okClicked();

};

} // namespace kelvarn
