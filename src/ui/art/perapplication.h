#pragma once

// State the whole process shares that belongs to the running application, for the pictures (the
// pixmaps and the ratio they are painted at, the screen's) and the fonts (the family names the
// application's font database gave the embedded faces). It is made on first use and goes with
// the application: QCoreApplication's post-routines free it from the application's destructor,
// and an application made later in the same process starts anew. Made while no application
// runs, it lives until the next application ends. Plain data that depends on no application may
// simply be static.
//
// The toolkit's Q_APPLICATION_STATIC, which the window kit uses for its own such state, does not
// serve here: it ties the state to the application that exists when the state is made, and art
// answers without one (devicePixelRatio() is 1.0 and the family names are the faces' own then).
// Made with no application, the toolkit's state is tied to nothing (its connection to the
// missing application fails with a warning) and is freed only at the process's exit, so the
// ratio and the family names the first application set would still be there for the next, whose
// font database never had those faces registered (art/tst_lifetime asks before any application).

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
