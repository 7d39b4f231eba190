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

// The number between the two fixed pieces of the message.
enum class MessageNumber { None, Naechster, AmZug, SpWenigste };

// Who drinks; a row with nobody to drink leaves the previous drinker in the scoreboard.
enum class RuleDrinker { Nobody, Naechster, AmZug, SpWenigste };

enum class RuleEffect { None, Richtungswechsel, Nochmal };

struct Rule {
    int number;
    RuleCondition condition;
    std::array<std::int16_t, 3> faces;
    const char16_t* messageBegin;
    MessageNumber messageNumber;
    const char16_t* messageEnd;
    RuleDrinker drinker;
    int units; // in 0.1 l
    std::optional<RuleIcon> icon;
    RuleEffect effect;

    // A drink is due exactly when somebody drinks; then the drink timer is offered.
    constexpr bool drinkDue() const { return drinker != RuleDrinker::Nobody; }
};

namespace detail {
inline constexpr const char16_t* nextDrinksBegin = u"Der nächste Spieler (Spieler ";
inline constexpr const char16_t* pairOfSixesEnd = u") muss 0.1l Pils trinken, und anschließend Würfeln.";
inline constexpr const char16_t* pairOfOnesBegin = u"0.1l Bier selber trinken, und den nächsten (Spieler ";
inline constexpr const char16_t* pairOfOnesEnd = u") Würfeln lassen!";
} // namespace detail

// clang-format off
inline constexpr std::array<Rule, 12> rules { {
    { 1, RuleCondition::Faces, { 6, 6, 6 },
      detail::nextDrinksBegin, MessageNumber::Naechster, u") muss 0.2l Pils trinken",
      RuleDrinker::Naechster, 2, RuleIcon::Bier, RuleEffect::None },
    { 2, RuleCondition::Faces, { 6, 6, 0 },
      detail::nextDrinksBegin, MessageNumber::Naechster, detail::pairOfSixesEnd,
      RuleDrinker::Naechster, 1, RuleIcon::Bier, RuleEffect::None },
    { 3, RuleCondition::Faces, { 6, 0, 6 },
      detail::nextDrinksBegin, MessageNumber::Naechster, detail::pairOfSixesEnd,
      RuleDrinker::Naechster, 1, RuleIcon::Bier, RuleEffect::None },
    { 4, RuleCondition::Faces, { 0, 6, 6 },
      detail::nextDrinksBegin, MessageNumber::Naechster, detail::pairOfSixesEnd,
      RuleDrinker::Naechster, 1, RuleIcon::Bier, RuleEffect::None },
    { 5, RuleCondition::Faces, { 1, 1, 1 },
      u"Ok, das ist eine Runde Kurzen für alle", MessageNumber::None, u"",
      RuleDrinker::Nobody, 0, RuleIcon::Kurzen, RuleEffect::None },
    { 6, RuleCondition::Faces, { 1, 1, 0 },
      detail::pairOfOnesBegin, MessageNumber::Naechster, detail::pairOfOnesEnd,
      RuleDrinker::AmZug, 1, RuleIcon::Bier, RuleEffect::None },
    { 7, RuleCondition::Faces, { 1, 0, 1 },
      detail::pairOfOnesBegin, MessageNumber::Naechster, detail::pairOfOnesEnd,
      RuleDrinker::AmZug, 1, RuleIcon::Bier, RuleEffect::None },
    { 8, RuleCondition::Faces, { 0, 1, 1 },
      detail::pairOfOnesBegin, MessageNumber::Naechster, detail::pairOfOnesEnd,
      RuleDrinker::AmZug, 1, RuleIcon::Bier, RuleEffect::None },
    // The message names the player after the reversal, so the announced player is the one
    // the turn completion passes to.
    { 9, RuleCondition::Faces, { 3, 3, 3 },
      u"Richtungswechsel - Der nächste Spieler (Spieler ", MessageNumber::Naechster, u") muss würfeln.",
      RuleDrinker::Nobody, 0, RuleIcon::Richtungswechsel, RuleEffect::Richtungswechsel },
    { 10, RuleCondition::AnyTriple, { 0, 0, 0 },
      u"Ein Dreierpasch! Du (Spieler ", MessageNumber::AmZug, u") musst nochmal Würfeln!",
      RuleDrinker::Nobody, 0, RuleIcon::Pasch, RuleEffect::Nochmal },
    // The least drinker as the standings found them just before this throw; it may be the
    // thrower.
    { 11, RuleCondition::OneTwoFour, { 0, 0, 0 },
      u"Gerechtigkeitswurf! Der am wenigsten getrunkene Spieler (Spieler ", MessageNumber::SpWenigste,
      u") muss 0.1l Bier trinken!",
      RuleDrinker::SpWenigste, 1, RuleIcon::Gerecht, RuleEffect::None },
    { 12, RuleCondition::Anything, { 0, 0, 0 },
      u"Den nächsten Spieler (Spieler ", MessageNumber::Naechster, u") würfeln lassen...",
      RuleDrinker::Nobody, 0, std::nullopt, RuleEffect::None },
} };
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
constexpr const Rule& findRule(std::int16_t die1, std::int16_t die2, std::int16_t die3)
{
    for (const Rule& rule : rules)
        if (matches(rule, die1, die2, die3))
            return rule;
    return rules.back();
}

} // namespace kelvarn
