#include "art/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>
#include <QtEndian>
#include <QtMath>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace kelvarn::art {

namespace {

// The names the faces carry inside their files; used until registration has told us better,
// and as the fallback when a system copy of the face is installed. The sans and script faces
// are the game's own copies under names of their own (src/art/fonts.cmake): no system face
// goes by them, so the game always draws with the copies it carries.
constexpr QLatin1StringView blackletterFileFamily("Blankenburg_UNZ1A");
constexpr auto sansFallback = "Kelvarn Sans";
constexpr auto scriptFallback = "Kelvarn Serif";

struct Registered {
    QString blackletter;
    QString sans;
    QString script;
};

Registered& registered()
{
    static Registered families;
    return families;
}

QString familyOf(int id)
{
    if (id < 0)
        return {};
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

QByteArray resourceBytes(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
    return resource.uncompressedData();
}

QString addFont(const QString& path)
{
    // The faces lie uncompressed in the program: handing over the resource's own bytes spares
    // the font database a second copy of them on the heap.
    return familyOf(QFontDatabase::addApplicationFontFromData(resourceBytes(path)));
}

// Reads and writes the big-endian numbers of a TrueType file, refusing what lies outside it.
class FontBytes {
public:
    explicit FontBytes(QByteArray& bytes)
        : m_bytes(bytes)
    {
    }

    bool has(qsizetype offset, qsizetype length) const
    {
        return offset >= 0 && length >= 0 && offset + length <= m_bytes.size();
    }

    std::uint16_t u16(qsizetype offset) const
    {
        return has(offset, 2) ? qFromBigEndian<std::uint16_t>(m_bytes.constData() + offset) : 0;
    }

    std::uint32_t u32(qsizetype offset) const
    {
        return has(offset, 4) ? qFromBigEndian<std::uint32_t>(m_bytes.constData() + offset) : 0;
    }

    bool zero(qsizetype offset, qsizetype length)
    {
        if (!has(offset, length))
            return false;
        std::fill_n(m_bytes.data() + offset, length, '\0');
        return true;
    }

private:
    QByteArray& m_bytes;
};

// Maps the character to no glyph in one character map subtable (formats 0, 4 and 6, those that
// map single characters in place). False where the subtable cannot unmap it without being
// rebuilt: a segment of format 4 that maps by a plain offset.
bool unmapInSubtable(FontBytes& font, qsizetype table, char16_t character)
{
    const std::uint16_t format = font.u16(table);
    switch (format) {
    case 0:
        return character > 255 || font.zero(table + 6 + character, 1);
    case 6: {
        const std::uint16_t first = font.u16(table + 6);
        const std::uint16_t count = font.u16(table + 8);
        if (character < first || character >= first + count)
            return true;
        return font.zero(table + 10 + 2 * (character - first), 2);
    }
    case 4: {
        const qsizetype segments = font.u16(table + 6) / 2;
        const qsizetype ends = table + 14;
        const qsizetype starts = ends + 2 * segments + 2;
        const qsizetype rangeOffsets = starts + 4 * segments;
        for (qsizetype segment = 0; segment < segments; ++segment) {
            const std::uint16_t end = font.u16(ends + 2 * segment);
            const std::uint16_t start = font.u16(starts + 2 * segment);
            if (character < start || character > end)
                continue;
            const qsizetype rangeOffset = rangeOffsets + 2 * segment;
            const std::uint16_t offset = font.u16(rangeOffset);
            if (offset == 0)
                return false;
            return font.zero(rangeOffset + offset + 2 * (character - start), 2);
        }
        return true; // not mapped in the first place
    }
    default:
        return false;
    }
}

// The face's bytes with the characters mapped to no glyph in every subtable of its character
// map, so that the font database takes them from the next family of a font's list. False if one
// of them could not be unmapped.
bool unmap(QByteArray& face, std::initializer_list<char16_t> characters)
{
    FontBytes font(face);
    const std::uint16_t tables = font.u16(4);
    for (std::uint16_t index = 0; index < tables; ++index) {
        const qsizetype record = 12 + 16 * qsizetype(index);
        if (font.u32(record) != 0x636d6170) // 'cmap'
            continue;
        const qsizetype cmap = font.u32(record + 8);
        const std::uint16_t subtables = font.u16(cmap + 2);
        bool all = subtables > 0;
        for (std::uint16_t sub = 0; sub < subtables; ++sub) {
            const qsizetype table = cmap + font.u32(cmap + 4 + 8 * qsizetype(sub) + 4);
            for (const char16_t character : characters)
                all = unmapInSubtable(font, table, character) && all;
        }
        return all;
    }
    return false;
}

// Renames the face in its name table wherever a name is exactly `from`, in the one-byte and the
// two-byte encodings; the new name has the same length, so nothing in the table moves.
bool rename(QByteArray& face, QLatin1StringView from, QLatin1StringView to)
{
    Q_ASSERT(from.size() == to.size());
    const auto wide = [](QLatin1StringView name) {
        QByteArray utf16;
        for (const char c : name)
            utf16.append('\0').append(c);
        return utf16;
    };
    const QByteArray narrowFrom(from.data(), from.size());
    const QByteArray narrowTo(to.data(), to.size());
    const QByteArray wideFrom = wide(from);
    const QByteArray wideTo = wide(to);

    FontBytes font(face);
    bool renamed = false;
    const std::uint16_t tables = font.u16(4);
    for (std::uint16_t index = 0; index < tables; ++index) {
        const qsizetype record = 12 + 16 * qsizetype(index);
        if (font.u32(record) != 0x6e616d65) // 'name'
            continue;
        const qsizetype table = font.u32(record + 8);
        const std::uint16_t count = font.u16(table + 2);
        const qsizetype strings = table + font.u16(table + 4);
        for (std::uint16_t n = 0; n < count; ++n) {
            const qsizetype entry = table + 6 + 12 * qsizetype(n);
            const qsizetype length = font.u16(entry + 8);
            const qsizetype at = strings + font.u16(entry + 10);
            if (!font.has(at, length))
                continue;
            const QByteArrayView name(face.constData() + at, length);
            const QByteArray* replacement = name == wideFrom ? &wideTo : name == narrowFrom ? &narrowTo : nullptr;
            if (replacement) {
                std::copy(replacement->begin(), replacement->end(), face.data() + at);
                renamed = true;
            }
        }
    }
    return renamed;
}

// The game's copy of the face: a name of its own, so that a copy of Blankenburg installed on the
// machine, which has its parentheses, is never taken for it.
constexpr QLatin1StringView blackletterCopyFamily("Kelvarn Fraktur A");

// Blankenburg draws its parentheses as square brackets, and our synthetic bold makes them reach
// above the face's ascent, where a label cuts off their top row. The game's copy of the face
// has none, and every blackletter font names the sans face next: its round ones stand in,
// within the blackletter line's height.
QString addBlackletter(const QString& path)
{
    QByteArray face = resourceBytes(path);
    face.detach();
    if (!unmap(face, { u'(', u')' }) || !rename(face, blackletterFileFamily, blackletterCopyFamily))
        qWarning("kelvarn: the blackletter face keeps its own parentheses");
    return familyOf(QFontDatabase::addApplicationFontFromData(face));
}

constexpr int sansStretch = 97;

// The layout is measured in pixels at 96 dots per inch, so a point size becomes a pixel size
// there and not at whatever resolution the screen reports.
int pixelSizeFor(qreal pointSize)
{
    return qMax(1, qRound(pointSize * 96.0 / 72.0));
}

QFont makeFont(const QStringList& families, qreal pointSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSizeFor(pointSize));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // Unhinted outlines keep the advances identical on every machine whatever fontconfig says,
    // so a label breaks its lines in the same places everywhere.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

bool registerFonts()
{
    Q_ASSERT(QGuiApplication::instance() != nullptr);
    Registered& families = registered();
    if (!families.blackletter.isEmpty() && !families.sans.isEmpty() && !families.script.isEmpty())
        return true;

    const QString blackletter = addBlackletter(QStringLiteral(":/kelvarn/fonts/Blankenburg.ttf"));
    const QString sansRegular = addFont(QStringLiteral(":/kelvarn/fonts/LiberationSans-Regular.ttf"));
    const QString sansBold = addFont(QStringLiteral(":/kelvarn/fonts/LiberationSans-Bold.ttf"));
    if (!blackletter.isEmpty())
        families.blackletter = blackletter;
    if (!sansRegular.isEmpty() && sansRegular == sansBold)
        families.sans = sansRegular;
    families.script = addFont(QStringLiteral(":/kelvarn/fonts/LiberationSerif-Italic.ttf"));
    return !families.blackletter.isEmpty() && !families.sans.isEmpty() && !families.script.isEmpty();
}

QString blackletterFamily()
{
    const QString& family = registered().blackletter;
    return family.isEmpty() ? QString(blackletterFileFamily) : family;
}

QString sansFamily()
{
    const QString& family = registered().sans;
    return family.isEmpty() ? QString::fromLatin1(sansFallback) : family;
}

QString scriptFamily()
{
    const QString& family = registered().script;
    return family.isEmpty() ? QString::fromLatin1(scriptFallback) : family;
}

QFont blackletter(qreal pointSize, bool bold)
{
    // The sans face supplies what the blackletter face lacks: its round parentheses.
    return makeFont({ blackletterFamily(), sansFamily(), QStringLiteral("Lucida Blackletter") }, pointSize, bold);
}

QFont sans(qreal pointSize, bool bold)
{
    QFont font = makeFont({ sansFamily(), QStringLiteral("MS Sans Serif"), QStringLiteral("Arial") },
        pointSize, bold);
    // The small dialog face the boxes were measured for runs a little narrower than this one:
    // condensed by three percent, the longest captions ("Am wenigsten getrunken:") fit their
    // boxes instead of wrapping out of them.
    font.setStretch(sansStretch);
    return font;
}

} // namespace kelvarn::art
