// Draws the program's icon for the desktop's hicolor icon theme, one PNG per size and a
// scalable one:
//
//   QT_QPA_PLATFORM=offscreen make_icons FOLDER [SIZE...]     (default sizes: 32 64 128 256)
//
// writes FOLDER/<size>x<size>/apps/de.kelvarn.Kelvarn.png and
// FOLDER/scalable/apps/de.kelvarn.Kelvarn.svg. The 32-pixel file is the game's own window icon
// pixel for pixel; every other size is drawn afresh at that size, since an icon scaled from 32
// pixels looks blurred in a launcher. The SVG holds the same painter's shapes as paths, written
// by Qt's SVG generator, and is read back and compared with the largest PNG.

#include "art/pictures.h"
#include "program/runtimefolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <vector>

using namespace kelvarn::art;

namespace {

constexpr auto appId = "de.kelvarn.Kelvarn";

QImage iconAt(int size)
{
    const QSize own = kelvarn::art::size(Picture::Programmsymbol);
    if (size == own.width() && size == own.height())
        return render(Picture::Programmsymbol, 1.0);
    return renderProgramIcon(size);
}

// The file is read back, so a PNG writer that changed a single pixel (a colour conversion, a
// lost alpha channel) fails the build instead of shipping a different icon.
bool write(const QImage& drawn, const QString& path)
{
    QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(1.0);
    QTextStream err(stderr);
    if (!image.save(path, "PNG")) {
        err << "make_icons: cannot write " << path << '\n';
        return false;
    }
    const QImage reread = QImage(path, "PNG").convertToFormat(QImage::Format_ARGB32);
    if (reread != image) {
        err << "make_icons: " << path << " does not read back as drawn\n";
        return false;
    }
    return true;
}

// How far apart two pictures of the same size are: the share of pixels whose colour or coverage
// differs by more than a quarter of the scale.
double differing(const QImage& one, const QImage& other)
{
    const QImage a = one.convertToFormat(QImage::Format_ARGB32);
    const QImage b = other.convertToFormat(QImage::Format_ARGB32);
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))));
            if (most > 64)
                ++apart;
        }
    }
    return double(apart) / (a.width() * a.height());
}

bool writeSvg(const QString& path, const QImage& largest)
{
    QTextStream err(stderr);
    const int side = kelvarn::art::size(Picture::Programmsymbol).width();
    QBuffer svg;
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(QSize(side, side));
    generator.setViewBox(QRect(0, 0, side, side));
    generator.setTitle(QStringLiteral("Kelvarn"));
    generator.setDescription(QStringLiteral("A tumbler of beer with its froth"));
    {
        QPainter painter(&generator);
        paintProgramIcon(painter, side);
    }
    // A picture of pixels wrapped in SVG would scale no better than the PNGs.
    if (svg.data().contains("<image")) {
        err << "make_icons: the SVG holds a raster image\n";
        return false;
    }
    QSvgRenderer renderer(svg.data());
    if (!renderer.isValid()) {
        err << "make_icons: the SVG drawn does not read back\n";
        return false;
    }
    QImage drawn(largest.size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    if (const double apart = differing(drawn, largest); apart > 0.02) {
        err << "make_icons: the SVG at " << largest.width() << " pixels differs from the PNG in "
            << qRound(apart * 100) << "% of its pixels\n";
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg.data()) != svg.data().size() || !file.flush()) {
        err << "make_icons: cannot write " << path << '\n';
        return false;
    }
    return true;
}

QtMessageHandler toolkitHandler = nullptr;

void quietWhileNoRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!kelvarn::RuntimeFolderWithheld::isToolkitNotice(message))
        toolkitHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    // Run by the build: as the game does, a toolkit that looks for a runtime folder as it starts
    // is handed one of the user's that is there, or finds none, and makes none of its own
    // outside the build tree.
    std::optional<kelvarn::RuntimeFolderWithheld> withheld;
    if (kelvarn::toolkitLooksForRuntimeFolder && !kelvarn::nameRuntimeFolder()) {
        withheld.emplace();
        toolkitHandler = qInstallMessageHandler(quietWhileNoRuntimeFolder);
    }
    // The icons are the same whatever locale the build runs in; and a build in the C locale (a
    // bare chroot, a build daemon) would have the toolkit say that it switched to C.UTF-8.
    qputenv("LC_ALL", "C.UTF-8");
    QGuiApplication app(argc, argv);
    if (withheld) {
        withheld.reset();
        qInstallMessageHandler(toolkitHandler);
    }
    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    QTextStream err(stderr);
    if (arguments.isEmpty()) {
        err << "usage: make_icons FOLDER [SIZE...]\n";
        return 2;
    }
    const QDir folder(arguments.takeFirst());
    if (arguments.isEmpty())
        arguments = QStringList { QStringLiteral("32"), QStringLiteral("64"), QStringLiteral("128"),
            QStringLiteral("256") };

    std::vector<int> sizes;
    QImage largest;
    for (const QString& argument : arguments) {
        bool ok = false;
        const int size = argument.toInt(&ok);
        if (!ok || size < 16 || size > 1024) {
            err << "make_icons: not an icon size: " << argument << '\n';
            return 2;
        }
        sizes.push_back(size);
    }

    for (const int size : sizes) {
        const QString sub = QStringLiteral("%1x%1/apps").arg(size);
        if (!folder.mkpath(sub)) {
            err << "make_icons: cannot create " << folder.filePath(sub) << '\n';
            return 1;
        }
        const QImage image = iconAt(size);
        if (image.size() != QSize(size, size) || !image.hasAlphaChannel()) {
            err << "make_icons: the icon drawn at " << size << " is not a " << size << "x" << size
                << " picture with transparency\n";
            return 1;
        }
        if (!write(image, folder.filePath(sub + QLatin1Char('/') + QLatin1String(appId) + QStringLiteral(".png"))))
            return 1;
        if (image.width() > largest.width())
            largest = image;
    }
    if (!folder.mkpath(QStringLiteral("scalable/apps"))) {
        err << "make_icons: cannot create " << folder.filePath(QStringLiteral("scalable/apps")) << '\n';
        return 1;
    }
    if (!writeSvg(folder.filePath(QStringLiteral("scalable/apps/") + QLatin1String(appId) + QStringLiteral(".svg")), largest))
        return 1;
    return 0;
}
