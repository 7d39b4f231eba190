#pragma once

// The one store of the game's shared values: named text fields, one row each in `fields` below,
// written by the board, the welcome window and the drink timer and read by the windows that show
// them. Writers turn numbers into text, readers turn the text back where they need a number; the
// statistics window shows the fields live.

#include <QLocale>
#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvarn {

class Scoreboard final : public QObject {
    Q_OBJECT

public:
    enum class Field {
        AnzSpieler,
        onLine,
        Trinker,
        AktSpieler,
        SchnellstesB,
        SchnellstesBSpieler,
        LangsamstesB,
        LangsamstesBSpieler,
        AnzMeiste,
        SpMeiste,
        AnzWenigste,
        SpWenigste,
        insBier,
        Runden,
    };
    Q_ENUM(Field)

    struct FieldInfo {
        Field field;
        const char* name;
        const char16_t* initialText;
    };
    // Every field once, in the enum's order: a field's place here is its enum's value.
    static constexpr auto fields = std::to_array<FieldInfo>({
        { Field::AnzSpieler, "AnzSpieler", u"0" },
        { Field::onLine, "onLine", u"0" },
        { Field::Trinker, "Trinker", u"0" },
        { Field::AktSpieler, "AktSpieler", u"0" },
        { Field::SchnellstesB, "SchnellstesB", u"9.99" },
        { Field::SchnellstesBSpieler, "SchnellstesBSpieler", u"0" },
        { Field::LangsamstesB, "LangsamstesB", u"0" },
        { Field::LangsamstesBSpieler, "LangsamstesBSpieler", u"0" },
        { Field::AnzMeiste, "AnzMeiste", u"0" },
        { Field::SpMeiste, "SpMeiste", u"0" },
        { Field::AnzWenigste, "AnzWenigste", u"10" },
        { Field::SpWenigste, "SpWenigste", u"1" },
        { Field::insBier, "insBier", u"0" },
        { Field::Runden, "Runden", u"0" },
    });
    static constexpr std::size_t fieldCount = fields.size();
    // The table lists every field once, in the enum's order, the enum's last field last.
    static_assert([] {
        for (std::size_t i = 0; i < fieldCount; ++i)
            if (static_cast<std::size_t>(fields[i].field) != i)
                return false;
        return fields.back().field == Field::Runden;
    }());

    explicit Scoreboard(const QLocale& locale = QLocale(), QObject* parent = nullptr);

    // The locale by which the fields' numbers are read and written.
    const QLocale& locale() const { return m_locale; }

    const QString& text(Field field) const;
    void setText(Field field, const QString& text);
    void setInteger(Field field, std::int64_t value);

    // The field read as a number by the locale. A field that holds no number is a run-time error
    // that ends the game; the writers never leave one behind.
    double number(Field field) const;
    std::int16_t int16(Field field) const;
    std::int32_t int32(Field field) const;

    static const char* name(Field field);
    static QString initialText(Field field);

Q_SIGNALS:
    void fieldChanged(kelvarn::Scoreboard::Field field, const QString& text);

private:
    QLocale m_locale;
    std::array<QString, fieldCount> m_texts;
};

} // namespace kelvarn
