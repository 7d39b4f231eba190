#include "art/fonts.h"

#include "art/perapplication.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>
#include <QtMath>

#include <cmath>

namespace kelvarn::art {

namespace {

// The names the faces carry inside their files; used until registration has told us better.
// All three are the game's own copies under names of their own (src/ui/art/fonts.cmake): no
// system face goes by them, so the game always draws with the copies it carries. The
// blackletter copy has no parentheses, so that a Blankenburg installed on the machine, which
// has its own, is never taken for it.
constexpr auto blackletterFallback = "Kelvarn Fraktur A";
constexpr auto sansFallback = "Kelvarn Sans";
constexpr auto scriptFallback = "Kelvarn Serif";

struct Registered {
    QString blackletter;
    QString sans;
    QString script;
};

// The faces are registered with the application's font database, and go with the application.
Registered& registered()
{
    return perApplication<Registered>();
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

    const QString blackletter = addFont(QStringLiteral(":/kelvarn/fonts/Blankenburg.ttf"));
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
    return family.isEmpty() ? QString::fromLatin1(blackletterFallback) : family;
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
    // The face alone: it holds every character the game writes, and a second family in the list
    // would make the toolkit sort every installed face for fallbacks as soon as the font is
    // loaded. A character the player types that it lacks still comes from a system face, whose
    // fallbacks are then sorted once.
    QFont font = makeFont({ sansFamily() }, pointSize, bold);
    // The small dialog face the boxes were measured for runs a little narrower than this one:
    // condensed by three percent, the longest captions ("Am wenigsten getrunken:") fit their
    // boxes instead of wrapping out of them.
    font.setStretch(sansStretch);
    return font;
}

QFont font(const Font& font)
{
    return font.face == Face::Blackletter ? blackletter(font.points, font.bold) : sans(font.points, font.bold);
}

QFont font(const Font& font, qreal scale)
{
    Q_ASSERT(scale > 0 && scale <= 1.0);
    QFont scaled = art::font(font);
    if (scale == 1.0)
        return scaled;
    // Rounded down: lettering set a little larger than its box's scale would wrap onto a line
    // more than the box holds (the rules' longest at 800 x 480).
    scaled.setPixelSize(qMax(1, int(std::floor(pixelSizeFor(font.points) * scale))));
    return scaled;
}

} // namespace kelvarn::art
