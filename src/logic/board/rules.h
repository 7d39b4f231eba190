#pragma once

// The table that judges a throw. The rows are tried in order and the first that matches the
// three faces decides; an earlier row takes the throws it covers away from the later ones, which
// is why a pair of sixes beside a one counts as sixes and a pair of ones beside a six as ones.

#include <array>
#include <cstdint>
#include <optional>

namespace kelvarn {

// The five pictures on the one spot beside the message; at most one is visible.
enum class RuleIcon { Gerecht, Pasch, Bier, Kurzen, Richtungswechsel };

// What a row asks of the faces (die 1, die 2, die 3).
enum class RuleCondition {
    Faces, // the faces of the row, 0 standing for any face
    AnyTriple, // three equal faces
    OneTwoFour, // 1, 2 and 4 in any order
    Anything,
};

// A player a row names: the next player, the player whose turn it is, or the one who has drunk
// least (as the scoreboard has it). The message names one between its two fixed pieces, and one
// drinks; a row with nobody to drink leaves the previous drinker in the scoreboard.
enum class Seat { Nobody, Naechster, AmZug, SpWenigste };

enum class RuleEffect { None, Richtungswechsel, Nochmal };

struct Rule {
    RuleCondition condition;
    std::array<std::int16_t, 3> faces;
    const char16_t* messageBegin;
    Seat named; // the player whose number stands between the message's two pieces
    const char16_t* messageEnd;
    Seat drinker;
    int units; // in 0.1 l
    std::optional<RuleIcon> icon;
    RuleEffect effect;

    // A drink is due exactly when somebody drinks; then the drink timer is offered.
    constexpr bool drinkDue() const { return drinker != Seat::Nobody; }
};

namespace detail {
inline constexpr const char16_t* nextDrinksBegin = u"Der nächste Spieler (Spieler ";
inline constexpr const char16_t* pairOfSixesEnd = u") muss 0.1l Pils trinken, und anschließend Würfeln.";
inline constexpr const char16_t* pairOfOnesBegin = u"0.1l Bier selber trinken, und den nächsten (Spieler ";
inline constexpr const char16_t* pairOfOnesEnd = u") Würfeln lassen!";
} // namespace detail

// clang-format off
// The rows in the order they are tried; a rule's number is its place, from 1.
inline constexpr auto rules = std::to_array<Rule>({
    { RuleCondition::Faces, { 6, 6, 6 },
      detail::nextDrinksBegin, Seat::Naechster, u") muss 0.2l Pils trinken",
      Seat::Naechster, 2, RuleIcon::Bier, RuleEffect::None },
    { RuleCondition::Faces, { 6, 6, 0 },
      detail::nextDrinksBegin, Seat::Naechster, detail::pairOfSixesEnd,
      Seat::Naechster, 1, RuleIcon::Bier, RuleEffect::None },
    { RuleCondition::Faces, { 6, 0, 6 },
      detail::nextDrinksBegin, Seat::Naechster, detail::pairOfSixesEnd,
      Seat::Naechster, 1, RuleIcon::Bier, RuleEffect::None },
    { RuleCondition::Faces, { 0, 6, 6 },
      detail::nextDrinksBegin, Seat::Naechster, detail::pairOfSixesEnd,
      Seat::Naechster, 1, RuleIcon::Bier, RuleEffect::None },
    { RuleCondition::Faces, { 1, 1, 1 },
      u"Ok, das ist eine Runde Kurzen für alle", Seat::Nobody, u"",
      Seat::Nobody, 0, RuleIcon::Kurzen, RuleEffect::None },
    { RuleCondition::Faces, { 1, 1, 0 },
      detail::pairOfOnesBegin, Seat::Naechster, detail::pairOfOnesEnd,
      Seat::AmZug, 1, RuleIcon::Bier, RuleEffect::None },
    { RuleCondition::Faces, { 1, 0, 1 },
      detail::pairOfOnesBegin, Seat::Naechster, detail::pairOfOnesEnd,
      Seat::AmZug, 1, RuleIcon::Bier, RuleEffect::None },
    { RuleCondition::Faces, { 0, 1, 1 },
      detail::pairOfOnesBegin, Seat::Naechster, detail::pairOfOnesEnd,
      Seat::AmZug, 1, RuleIcon::Bier, RuleEffect::None },
    // The message names the player after the reversal, so the announced player is the one
    // the turn completion passes to.
    { RuleCondition::Faces, { 3, 3, 3 },
      u"Richtungswechsel - Der nächste Spieler (Spieler ", Seat::Naechster, u") muss würfeln.",
      Seat::Nobody, 0, RuleIcon::Richtungswechsel, RuleEffect::Richtungswechsel },
    { RuleCondition::AnyTriple, { 0, 0, 0 },
      u"Ein Dreierpasch! Du (Spieler ", Seat::AmZug, u") musst nochmal Würfeln!",
      Seat::Nobody, 0, RuleIcon::Pasch, RuleEffect::Nochmal },
    // The least drinker as the standings found them just before this throw; it may be the
    // thrower.
    { RuleCondition::OneTwoFour, { 0, 0, 0 },
      u"Gerechtigkeitswurf! Der am wenigsten getrunkene Spieler (Spieler ", Seat::SpWenigste,
      u") muss 0.1l Bier trinken!",
      Seat::SpWenigste, 1, RuleIcon::Gerecht, RuleEffect::None },
    { RuleCondition::Anything, { 0, 0, 0 },
      u"Den nächsten Spieler (Spieler ", Seat::Naechster, u") würfeln lassen...",
      Seat::Nobody, 0, std::nullopt, RuleEffect::None },
});
// clang-format on

// The board's own announcements, beside the rules' messages: the fixed pieces between which the
// numbers stand.
struct Announcement {
    const char16_t* begin;
    const char16_t* middle; // between the first and the second number; null where there is one
    const char16_t* end;
};

// When the game starts: the player chosen for the first turn.
inline constexpr Announcement welcomeMessage { u"Wilkommen! Spieler ", nullptr, u" wurde für den ersten Zug erwählt!" };
// When a turn is completed: the player whose turn it is, and what that player has drunk so far.
inline constexpr Announcement turnMessage { u"Spieler ", u" ist am Zug...   (Getrunkene Biere: ", u")" };

constexpr bool matches(const Rule& rule, std::int16_t die1, std::int16_t die2, std::int16_t die3)
{
    switch (rule.condition) {
    case RuleCondition::Faces:
        return (rule.faces[0] == 0 || rule.faces[0] == die1) && (rule.faces[1] == 0 || rule.faces[1] == die2)
            && (rule.faces[2] == 0 || rule.faces[2] == die3);
    case RuleCondition::AnyTriple:
        return die1 == die2 && die2 == die3;
    case RuleCondition::OneTwoFour: {
        const auto has = [&](std::int16_t face) { return die1 == face || die2 == face || die3 == face; };
        return has(1) && has(2) && has(4);
    }
    case RuleCondition::Anything:
        return true;
    }
    return false;
}

// The deciding row for three faces. The last row matches anything, so there always is one.
// The rule's number, its place in the table from 1.
constexpr int numberOf(const Rule& rule)
{
    return static_cast<int>(&rule - rules.data()) + 1;
}

constexpr const Rule& findRule(std::int16_t die1, std::int16_t die2, std::int16_t die3)
{
    for (const Rule& rule : rules)
        if (matches(rule, die1, die2, die3))
            return rule;
    return rules.back();
}

} // namespace kelvarn
