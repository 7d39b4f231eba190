// Draws the program's icon for the desktop's hicolor icon theme, one PNG per size:
//
//   QT_QPA_PLATFORM=offscreen make_icons FOLDER [SIZE...]     (default sizes: 32 64 128 256)
//
// writes FOLDER/<size>x<size>/apps/de.kelvarn.Kelvarn.png. The 32-pixel file is the game's own
// window icon pixel for pixel; every larger size is drawn afresh at that size, since an icon
// blown up from 32 pixels looks blurred in a launcher.

#include "art/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextStream>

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

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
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
    }
    return 0;
}
