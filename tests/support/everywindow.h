#pragma once

// One of each window of a game that has begun, drawn with the game's own faces: for the tests
// that look at what every window shows (its faces, whether its texts fit, the fonts loaded
// ahead of it).

#include "art/fonts.h"
#include "support/allwindows.h"
#include "support/gamefixture.h"
#include "support/require.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

namespace kelvarn::test {

class EveryWindow {
public:
    EveryWindow() = default;
    EveryWindow(const EveryWindow&) = delete;
    EveryWindow& operator=(const EveryWindow&) = delete;
    ~EveryWindow() { close(); }

    // Registers the embedded faces, enters the count of players on the welcome window (so that
    // the board and the statistics are the navigator's own), and builds each other window.
    [[nodiscard]] bool open(const QString& players)
    {
        KELVARN_REQUIRE(art::registerFonts());
        m_game = std::make_unique<GameFixture>();
        KELVARN_REQUIRE(m_game->enterPlayers(players));
        m_all = std::make_unique<AllWindows>(*m_game);
        return true;
    }

    // The windows built here go first, then the game and the windows its navigator holds.
    void close()
    {
        m_all.reset();
        m_game.reset();
    }

    GameFixture& game() const { return *m_game; }
    const AllWindows& all() const { return *m_all; }
    // In the navigator's order; none before open() (as when only the rows' names are listed).
    const QList<QWidget*>& list() const
    {
        static const QList<QWidget*> none;
        return m_all ? m_all->list() : none;
    }

private:
    std::unique_ptr<GameFixture> m_game;
    std::unique_ptr<AllWindows> m_all;
};

} // namespace kelvarn::test
