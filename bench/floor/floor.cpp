// The floor the game is measured against: the least a Qt Widgets program can do to put up one
// window of the board's size and style. Every start, memory and idle figure of the game is given
// as a ratio or a difference to this program's, run side by side on the same machine.
//
//   floor            the bare grey window
//   floor --label    the same with one line of text in the default font: a second reference
//                    that shows what showing any text at all costs (the font database)

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.setFixedSize(385, 532);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    if (label) {
        auto* text = new QLabel(QStringLiteral("Spieler 1 ist am Zug..."), &window);
        text->setGeometry(24, 240, 217, 20);
    }
    window.show();
    return QApplication::exec();
}
