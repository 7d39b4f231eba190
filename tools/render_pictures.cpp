// Draws every picture of the game to PNG files, at 1x and 2x, and a labelled contact sheet of
// all of them, so the artwork can be looked at without starting the game.
//
//   QT_QPA_PLATFORM=offscreen render_pictures [folder [contact sheet]]
//
// The folder defaults to docs/render/pictures, the contact sheet to contact-sheet.png in it;
// the repository keeps its sheet as docs/contact-sheet.png.

#include "art/fonts.h"
#include "art/pictures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextStream>

#include <algorithm>

using namespace kelvarn::art;

namespace {

// File names without umlauts, so the files travel well.
QString fileNameOf(Picture picture)
{
    QString fileName = name(picture);
    fileName.replace(QStringLiteral("ü"), QStringLiteral("ue"));
    return fileName;
}

bool save(const QImage& image, const QString& path)
{
    QImage copy = image;
    copy.setDevicePixelRatio(1.0);
    if (copy.save(path, "PNG"))
        return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

// All pictures at their own size on the window grey, each with its name underneath, in rows
// no wider than the widest lettering picture allows.
QImage contactSheet()
{
    constexpr int margin = 12;
    constexpr int gap = 16;
    constexpr int rowWidth = 1100;
    const QFont labelFont = font(fonts::small);
    const QFontMetrics metrics(labelFont);
    const int labelHeight = metrics.height() + 4;

    struct Placed {
        Picture picture;
        QPoint at;
    };
    std::vector<Placed> placed;
    int x = margin;
    int y = margin;
    int rowHeight = 0;
    for (const PictureInfo& entry : catalogue) {
        const int cellWidth = std::max(entry.width, metrics.horizontalAdvance(name(entry.picture)));
        if (x > margin && x + cellWidth > rowWidth - margin) {
            x = margin;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({ entry.picture, QPoint(x, y) });
        x += cellWidth + gap;
        rowHeight = std::max(rowHeight, entry.height + labelHeight);
    }
    const int height = y + rowHeight + margin;

    QImage sheet(rowWidth, height, QImage::Format_RGB32);
    sheet.fill(QColor(192, 192, 192));
    QPainter painter(&sheet);
    painter.setFont(labelFont);
    for (const Placed& item : placed) {
        const QImage image = render(item.picture);
        const QRect frame(item.at, image.size());
        // A dashed frame shows where each picture ends, since most blend into the grey.
        painter.setPen(QPen(QColor(96, 96, 96), 1, Qt::DotLine));
        painter.drawRect(frame.adjusted(-1, -1, 0, 0));
        painter.drawImage(item.at, image);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(item.at.x(), frame.bottom() + 2 + metrics.ascent()), name(item.picture));
    }
    return sheet;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    registerFonts();

    const QStringList arguments = QGuiApplication::arguments();
    const QString folder = arguments.size() > 1 ? arguments.at(1) : QStringLiteral("docs/render/pictures");
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "cannot create " << folder << '\n';
        return 1;
    }
    const QDir dir(folder);

    // What the game pays at start for painting everything once.
    QElapsedTimer clock;
    clock.start();
    prepareAll();
    QTextStream(stdout) << "prepareAll() at ratio " << devicePixelRatio() << ": "
                        << QString::number(double(clock.nsecsElapsed()) / 1e6, 'f', 1) << " ms\n";

    bool ok = true;
    for (const PictureInfo& entry : catalogue) {
        const QString base = fileNameOf(entry.picture);
        ok = save(render(entry.picture, 1.0), dir.filePath(base + QStringLiteral(".png"))) && ok;
        ok = save(render(entry.picture, 2.0), dir.filePath(base + QStringLiteral("@2x.png"))) && ok;
    }
    for (const int iconSize : { 64, 128, 256 })
        ok = save(renderProgramIcon(iconSize), dir.filePath(QStringLiteral("Programmsymbol-%1.png").arg(iconSize))) && ok;
    const QString sheet = arguments.size() > 2 ? arguments.at(2) : dir.filePath(QStringLiteral("contact-sheet.png"));
    ok = save(contactSheet(), sheet) && ok;
    return ok ? 0 : 1;
}
