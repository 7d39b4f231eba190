#pragma once

// One of each window of the game, for the tests that look at every window: the list follows the
// navigator's own list of windows, so that a window added there is in each of those tests,
// built on what its constructor takes.

#include "core/clock.h"
#include "core/randomsource.h"
#include "scoreboard/scoreboard.h"
#include "support/gamefixture.h"
#include "windows/navigator.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <QWidget>

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvarn::test {

// The object names of the game's windows, in the navigator's order, without building one: each
// window is named after its class.
inline QStringList windowNames()
{
    return []<typename... Window>(std::type_identity<std::tuple<Window...>>) {
        return QStringList { QString::fromLatin1(Window::staticMetaObject.className()).section(QStringLiteral("::"), -1)... };
    }(std::type_identity<Navigator::Windows>());
}

class AllWindows {
public:
    // Each window built here, on the scoreboard; the board starts a game of its players.
    AllWindows(Scoreboard& scoreboard, Clock& clock, RandomSource& random)
        : AllWindows(scoreboard, clock, random, nullptr)
    {
    }
    // The windows the game's navigator has (once the game runs: the board and the statistics,
    // which it keeps for the run), and one of each other window built here.
    explicit AllWindows(GameFixture& game)
        : AllWindows(game.scoreboard, game.clock, game.dice, &game.navigator)
    {
    }

    // In the navigator's order.
    const QList<QWidget*>& list() const { return m_windows; }

    template<typename Window>
    Window* get() const
    {
        return std::get<Window*>(m_typed);
    }

    // The window of that object name, or null.
    QWidget* named(const QString& objectName) const
    {
        for (QWidget* window : m_windows)
            if (window->objectName() == objectName)
                return window;
        return nullptr;
    }

private:
    template<typename Types>
    struct Pointers;
    template<typename... Types>
    struct Pointers<std::tuple<Types...>> {
        using type = std::tuple<Types*...>;
    };

    AllWindows(Scoreboard& scoreboard, Clock& clock, RandomSource& random, const Navigator* navigator)
    {
        add(scoreboard, clock, random, navigator, std::make_index_sequence<Navigator::windowCount>());
    }

    template<std::size_t... Index>
    void add(Scoreboard& scoreboard, Clock& clock, RandomSource& random, const Navigator* navigator,
        std::index_sequence<Index...>)
    {
        (addOne<std::tuple_element_t<Index, Navigator::Windows>>(scoreboard, clock, random, navigator), ...);
    }

    template<typename Window>
    void addOne(Scoreboard& scoreboard, Clock& clock, RandomSource& random, const Navigator* navigator)
    {
        Window* window = navigator ? navigator->window<Window>() : nullptr;
        if (!window) {
            auto built = build<Window>(scoreboard, clock, random);
            window = built.get();
            m_owned.push_back(std::move(built));
        }
        std::get<Window*>(m_typed) = window;
        m_windows.append(window);
    }

    // A window on what it is built on, as the navigator builds it: the scoreboard, the clock and
    // the dice, as many of them as its constructor takes, in that order.
    template<typename Window>
    static std::unique_ptr<Window> build(Scoreboard& scoreboard, Clock& clock, RandomSource& random)
    {
        if constexpr (std::is_constructible_v<Window, Scoreboard&, Clock&, RandomSource&>)
            return std::make_unique<Window>(scoreboard, clock, random);
        else if constexpr (std::is_constructible_v<Window, Scoreboard&, Clock&>)
            return std::make_unique<Window>(scoreboard, clock);
        else if constexpr (std::is_constructible_v<Window, Scoreboard&>)
            return std::make_unique<Window>(scoreboard);
        else
            return std::make_unique<Window>();
    }

    // The windows built here; the navigator keeps its own.
    std::vector<std::unique_ptr<QWidget>> m_owned;
    QList<QWidget*> m_windows;
    Pointers<Navigator::Windows>::type m_typed {};
};

} // namespace kelvarn::test
