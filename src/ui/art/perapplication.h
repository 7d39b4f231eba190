#pragma once

// State the whole process shares that belongs to the running application: what holds Qt GUI
// objects (pixmaps, palettes), what is keyed by the screen's ratio, what names the application's
// fonts, its X connection or its screens. It is made on first use and goes with the application:
// QCoreApplication's post-routines free it from the application's destructor, while pixmaps can
// still be destroyed and the screens and the X connection are still there, and an application
// made later in the same process starts anew. Made while no application runs, it lives until
// the next application ends. Plain data that depends on no application may simply be static.

#include <QCoreApplication>

#include <utility>

namespace kelvarn::art {

// One `State` per application; each caller names a type of its own.
template<typename State>
State& perApplication()
{
    static State* current = nullptr;
    if (!current) {
        current = new State;
        qAddPostRoutine([] { delete std::exchange(current, nullptr); });
    }
    return *current;
}

} // namespace kelvarn::art
