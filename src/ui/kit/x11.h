#pragma once

// What a game window asks of the X server itself, past Qt: the hints that keep it out of the
// task bar, and what keeping it in place needs that Qt does not give (the pointer's buttons, the
// window's real geometry, withdrawing and mapping it, i3's decoration). Off X11, or built
// without libxcb, every call does nothing and says what a window manager that does nothing
// with the window would. Geometry goes in and out in Qt's pixels, as the window has them; the X
// server's are those times the window's device pixel ratio (see fromDevicePixels).

#include <QByteArray>
#include <QPoint>
#include <QRect>

#include <optional>

class QWindow;

namespace kelvarn::kit::x11 {

// Marks the native window, before each mapping, as left out of the task bar and the pager and
// as one the window manager may only close.
void prepareForMapping(QWindow* window);

// A window unmapped while the game shows it was iconified (by a window manager that may have
// crashed since): mapping it asks to have it back in its normal state.
void mapAgain(QWindow* window);

// Withdraws the window as a client does (ICCCM 4.1.4): the window manager lets go of it and
// takes it on anew when it is mapped again.
void withdraw(QWindow* window);

// Whether the window manager has let go of a withdrawn window.
[[nodiscard]] bool letGo(QWindow* window);

// Whether a button of the pointer that a drag holds is down.
[[nodiscard]] bool buttonsHeld();

// The window's geometry as the X server has it; nothing where it cannot say.
[[nodiscard]] std::optional<QRect> serverGeometry(QWindow* window);

// Asks for the geometry at the X server itself, past Qt, which asks for nothing it believes done.
void configure(QWindow* window, const QRect& geometry);

// How far right of and below the place it asks for the window manager shows a new window (i3,
// which frames it with a decoration first); nothing where it shows a new window where asked.
// What a window that landed elsewhere teaches it corrects the shift for the windows after it.
[[nodiscard]] std::optional<QPoint> newWindowShift();
void learnNewWindowShift(QPoint landedFromAsked);

// A window's geometry in the X server's pixels and in Qt's: Qt draws a window at its device pixel
// ratio (QT_SCALE_FACTOR, the desktop's Xft.dpi), counting from its screen's top-left corner,
// which it keeps where the X server has it, and rounds each coordinate and each side on the way.
[[nodiscard]] QRect fromDevicePixels(const QRect& pixels, qreal ratio, QPoint screenOrigin);
[[nodiscard]] QRect toDevicePixels(const QRect& geometry, qreal ratio, QPoint screenOrigin);

// What the X server says happened to the window itself, in a native event of Qt's.
enum class Seen { Nothing, Mapped, Unmapped, WmStateChanged, GrabbedByOthers };
[[nodiscard]] Seen seen(const QByteArray& eventType, void* message, const QWindow* window);

} // namespace kelvarn::kit::x11
