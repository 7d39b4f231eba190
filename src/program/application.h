#pragma once

// The application as the game runs it, set once it is made and before the first window.

#include <string_view>

class QApplication;

namespace kelvarn {

// Its names, that no closed window ends it, a steady text cursor, the toolkit's helper threads
// (Qt 6.4), the windows' own face as the application's, and the pictures' ratio, its screen's.
void settleApplication(const QApplication& app, std::string_view version);

} // namespace kelvarn
