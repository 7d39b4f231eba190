#pragma once

// What the program does ahead of the player once the welcome window is up: the order of the
// start's work after the first frame. The navigator only builds the board ahead when asked.

#include "core/testaccess.h"

#include <QObject>

namespace kelvarn {

class Navigator;

class StartWarmUp final : public QObject {
public:
    // Once the welcome window's first complete frame is out, on the event loop's idle moments:
    // loads the faces of the windows still to come and hands the start's heap back; then, at
    // the player's first key or click there, has the navigator build the board ahead
    // (Navigator::buildBoardAhead). Nothing, if the welcome window is not shown.
    explicit StartWarmUp(Navigator& navigator);

private:
    friend struct kelvarn::TestAccess;

    Navigator& m_navigator;
    // Whether the faces are loaded ahead.
    bool m_facesLoaded = false;
    bool m_countTyped = false;
};

} // namespace kelvarn
