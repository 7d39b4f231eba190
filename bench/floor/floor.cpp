// The floor the game is measured against: the least a Qt Widgets program can do to put up one
// window of the board's size and style. Every start, memory and idle figure of the game is given
// as a ratio or a difference to this program's, run side by side on the same machine.
//
//   floor            the bare grey window
//   floor --label    the same with one line of text in the default font: a second reference
//                    that shows what showing any text at all costs (the font database)
//   floor --switch   a window of the welcome window's size with an entry and an Ok button at
//                    their places; a click on the Ok builds the next window, the grey window
//                    with its label and, as the board has, a button at the throw button's place
//                    that takes the focus, shows it and hides the first: what a switch of
//                    windows costs a program that builds its next window on the click

#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<QWidget> greyWindow(QSize size)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window->setFixedSize(size);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    return window;
}

std::unique_ptr<QWidget> boardSized(bool label)
{
    std::unique_ptr<QWidget> window = greyWindow(QSize(385, 532));
    if (label) {
        auto* text = new QLabel(QStringLiteral("Spieler 1 ist am Zug..."), window.get());
        text->setGeometry(24, 240, 217, 20);
    }
    return window;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    const bool switching = argc > 1 && std::strcmp(argv[1], "--switch") == 0;
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QWidget> next;
    if (switching) {
        window = greyWindow(QSize(323, 283));
        auto* entry = new QLineEdit(window.get());
        entry->setGeometry(232, 184, 25, 25);
        auto* ok = new QPushButton(QStringLiteral("Ok"), window.get());
        ok->setGeometry(104, 232, 129, 41);
        QObject::connect(ok, &QPushButton::clicked, window.get(), [&window, &next] {
            if (next)
                return;
            next = boardSized(true);
            auto* button = new QPushButton(QStringLiteral("Würfeln"), next.get());
            button->setGeometry(16, 16, 353, 81);
            button->setFocus();
            next->show();
            window->hide();
        });
        entry->setFocus();
    } else {
        window = boardSized(label);
    }
    window->show();
    return QApplication::exec();
}
