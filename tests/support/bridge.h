#pragma once

// The toolkit's screen-reader bridge: on X11 with a session bus (the atspi/* tests run window
// tests so) it comes up once the accessibility bus has answered; the offscreen platform has none,
// and sends no accessibility event at all. A test that needs the bridge waits for it, and skips
// where the platform has none; a platform that should have one and has none within five seconds
// fails the test.

#include <QAccessible>
#include <QGuiApplication>
#include <QTest>

#define KELVARN_NEED_SCREEN_READER_BRIDGE()                                                         \
    do {                                                                                            \
        if (!QAccessible::isActive())                                                               \
            QTRY_VERIFY_WITH_TIMEOUT(                                                               \
                QAccessible::isActive() || QGuiApplication::platformName() == u"offscreen", 5000);   \
        if (!QAccessible::isActive())                                                               \
            QSKIP("no screen reader's bridge on the offscreen platform: the atspi tests run this on X11"); \
    } while (false)
