// What assistive technology gets from the windows: the accessibility tree a screen reader walks,
// the names and roles it reads, the actions it can press, and the changes it is told about.

#include "kit/accessibility.h"
#include "kit/controls.h"
#include "support/scriptedrandom.h"
#include "windows/spielfeldnames.h"
#include "windows/bierometernames.h"
#include "windows/eigenschaftennames.h"
#include "support/allwindows.h"
#include "support/bridge.h"
#include "support/gamefixture.h"
#include "windows/regelnnames.h"
#include "windows/strafenames.h"
#include "windows/wilkommennames.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kelvarn;
using namespace kelvarn::test;
using Field = Scoreboard::Field;

namespace {

QString roleWord(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Window:
        return QStringLiteral("window");
    case QAccessible::PushButton:
        return QStringLiteral("button");
    case QAccessible::StaticText:
        return QStringLiteral("text");
    case QAccessible::Heading:
        return QStringLiteral("heading");
    case QAccessible::Graphic:
        return QStringLiteral("image");
    case QAccessible::EditableText:
        return QStringLiteral("text box");
    case QAccessible::Client:
        return QStringLiteral("panel");
    case QAccessible::Notification:
        return QStringLiteral("notification");
    default:
        return QStringLiteral("role %1").arg(int(role), 0, 16);
    }
}

// Every node a screen reader can reach from the window, hidden ones included.
QList<QAccessibleInterface*> tree(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> nodes { root };
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child)
            nodes.append(tree(child));
    }
    return nodes;
}

bool inTree(QAccessibleInterface* root, const QObject* object)
{
    const auto nodes = tree(root);
    return std::any_of(nodes.begin(), nodes.end(), [object](auto* node) { return node->object() == object; });
}

// What a screen reader reads, line by line: the shown nodes that have something to say.
void readOut(QAccessibleInterface* node, QStringList& lines)
{
    const QAccessible::State state = node->state();
    if (state.invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty()) {
        QString line = roleWord(node->role()) + QStringLiteral(" \"") + name + u'"';
        // A text that reads as the name is told once; another (a text box's content) after it.
        if (QAccessibleTextInterface* text = node->textInterface())
            if (const QString content = text->text(0, text->characterCount()); content != name)
                line += QStringLiteral(" = \"") + content + u'"';
        if (state.disabled)
            line += QStringLiteral(" unavailable");
        lines.append(line);
    }
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            readOut(child, lines);
}

QStringList readOut(QWidget* window)
{
    QStringList lines;
    readOut(QAccessible::queryAccessibleInterface(window), lines);
    return lines;
}

QAccessibleInterface* accessible(const QWidget* window, const char16_t* name)
{
    QWidget* control = GameFixture::control(window, name);
    return control ? QAccessible::queryAccessibleInterface(control) : nullptr;
}

QString wholeText(QAccessibleInterface* node)
{
    QAccessibleTextInterface* text = node ? node->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QString();
}

// What assistive technology does to press a button.
void press(QAccessibleInterface* control)
{
    QVERIFY(control);
    QVERIFY(control->actionInterface());
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// One window as the players meet it, with the scoreboard the readouts below expect.
struct Stage {
    explicit Stage(const QString& name)
    {
        if (name == u"Wilkommen") {
            window = game.navigator.wilkommen();
        } else if (name == u"Spielfeld") {
            // A failure is recorded; the stage is then left without a window, which ends the test.
            if (game.enterPlayers(QStringLiteral("4")))
                window = game.board();
        } else if (name == u"Eigenschaften") {
            window = game.navigator.eigenschaften();
        } else if (name == u"Bierometer") {
            game.scoreboard.setText(Field::Trinker, QStringLiteral("3"));
            owned = std::make_unique<Bierometer>(game.scoreboard, game.clock);
        } else if (name == u"Regeln") {
            owned = std::make_unique<Regeln>();
        } else if (name == u"Strafe") {
            game.scoreboard.setText(Field::LangsamstesBSpieler, QStringLiteral("2"));
            game.scoreboard.setText(Field::SpWenigste, QStringLiteral("4"));
            game.scoreboard.setText(Field::SchnellstesBSpieler, QStringLiteral("1"));
            owned = std::make_unique<Strafe>(game.scoreboard);
        }
        if (owned)
            window = owned.get();
        if (window)
            window->show();
    }

    GameFixture game;
    std::unique_ptr<QWidget> owned;
    QWidget* window = nullptr;
};

// A board of four players whose dice a test chooses; player 1 throws first.
struct ScriptedBoard {
    ScriptedBoard()
    {
        scoreboard.setInteger(Field::AnzSpieler, 4);
        random.push(0.1f);
        board = std::make_unique<Spielfeld>(scoreboard, clock, random);
        setDieInterval(*board, 0);
        board->show();
    }

    // Presses "Würfeln" through its accessible action, once per die, and lets each die settle
    // before the next is thrown, so that the scripted faces land where they are meant to.
    // `check` runs after every event pass while the dice roll.
    template<typename Check>
    bool throwDice(std::array<int, 3> faces, Check check)
    {
        QAccessibleInterface* wurf = accessible(board.get(), SpielfeldNames::cmdWURF);
        for (int die = 1; die <= 3; ++die) {
            const int face = faces[std::size_t(die - 1)];
            random.pushFace(face, face == 1 || face == 6 || die < 3 ? 15 : 16);
            press(wurf);
            // A die timer at 0 ms may start and settle within one pass of events.
            auto thrown = [&] { return TestAccess::board(*board).dieTimerRunning(die) || TestAccess::board(*board).slotFace(die) != 0; };
            if (!GameFixture::runUntil(thrown))
                return false;
            const bool settled = GameFixture::runUntil([&] {
                check();
                return !TestAccess::board(*board).dieTimerRunning(die);
            });
            if (!settled)
                return false;
        }
        return !random.exhausted();
    }

    bool throwDice(std::array<int, 3> faces)
    {
        return throwDice(faces, [] { });
    }

    Scoreboard scoreboard { QLocale(QLocale::German, QLocale::Germany) };
    ManualClock clock;
    ScriptedRandom random;
    std::unique_ptr<Spielfeld> board;
};

struct Event {
    QAccessible::Event type;
    QObject* object;
    QString name;
    // What an announcement says.
    QString message = {};
};
QList<Event> events;

void collect(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    events.append({ event->type(), event->object(), iface ? iface->text(QAccessible::Name) : QString() });
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        events.last().message = static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#endif
}


// Every control of a window that a player or a screen reader can press: its push buttons and the
// pictures and labels that act as buttons, found among its children, so that a control added to
// a window's form is among them.
QList<QWidget*> pressableControls(const QWidget* window)
{
    QList<QWidget*> found;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const auto* clickable = dynamic_cast<const kit::Clickable*>(child);
        if (qobject_cast<QAbstractButton*>(child) || (clickable && clickable->isClickable()))
            found.append(child);
    }
    return found;
}

// The signal by which a pressable control says it acts: a picture button's activated(), the
// clicked() of a picture or label that acts as a button.
QMetaMethod actsBy(const QWidget* control)
{
    if (qobject_cast<const kit::PictureButton*>(control))
        return QMetaMethod::fromSignal(&kit::PictureButton::activated);
    if (qobject_cast<const kit::PictureView*>(control))
        return QMetaMethod::fromSignal(&kit::PictureView::clicked);
    if (qobject_cast<const kit::TextLabel*>(control))
        return QMetaMethod::fromSignal(&kit::TextLabel::clicked);
    return {};
}

// What the players have before them: which windows are shown, what each of their controls shows
// and whether it is shown and enabled, the scoreboard, and the board's game.
QStringList whatIsShown(const QList<QWidget*>& windows, const GameFixture& game)
{
    QStringList shown;
    for (const QWidget* window : windows) {
        shown.append(window->objectName() + (window->isVisible() ? u" shown" : u" hidden"));
        for (const QWidget* child : window->findChildren<QWidget*>()) {
            QString line = child->objectName() + (child->isVisibleTo(window) ? u" shown" : u" hidden")
                + (child->isEnabled() ? u" enabled" : u" disabled");
            if (const auto* label = qobject_cast<const QLabel*>(child))
                line += u' ' + label->text();
            if (const auto* picture = qobject_cast<const kit::PictureView*>(child))
                line += QStringLiteral(" picture %1").arg(int(picture->picture()));
            if (const auto* box = qobject_cast<const kit::TextBox*>(child))
                line += u' ' + box->text();
            shown.append(line);
        }
    }
    for (const auto& info : Scoreboard::fields)
        shown.append(game.scoreboard.text(info.field));
    if (const Spielfeld* board = game.board()) {
        const Board& model = TestAccess::board(*board);
        const BoardState& state = model.state();
        shown.append(model.aktion());
        shown.append(QStringLiteral("throw %1, turn %2, thrower %3, next %4, dice %5 %6 %7")
                         .arg(state.WurfNr)
                         .arg(state.Runde)
                         .arg(state.AmZug)
                         .arg(state.Naechster)
                         .arg(model.slotFace(1))
                         .arg(model.slotFace(2))
                         .arg(model.slotFace(3)));
        for (int die = 1; die <= 3; ++die)
            shown.append(model.dieTimerRunning(die) ? QStringLiteral("rolling") : QStringLiteral("still"));
    }
    return shown;
}

// The signals a game window has of its own (closeRequested, okClicked, drinkToBeTimed...).
QList<QMetaMethod> ownSignals(const QWidget* window)
{
    QList<QMetaMethod> found;
    const QMetaObject* meta = window->metaObject();
    for (int i = QWidget::staticMetaObject.methodCount(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            found.append(meta->method(i));
    return found;
}

// How a control is pressed where it may not act.
enum class Press {
    ClickHidden, // click() on the hidden window
    PressActionHidden, // a screen reader's press action on the hidden window
    AnimatedClickHidden, // the toolkit's animated click on the hidden window
    PressActionThenHidden, // a press action on the shown window, the window hidden before it lands
    AnimatedClickThenHidden, // an animated click on the shown window, then the window hidden
    ClickDisabled, // click() on a disabled control of the shown window
    PressActionDisabled, // a press action on a disabled control
    PressActionThenDisabled, // a press action on the enabled control, disabled before it lands
    AnimatedClickThenDisabled, // an animated click, the control disabled before it lands
};

bool lateOrAnimated(Press press)
{
    switch (press) {
    case Press::AnimatedClickHidden:
    case Press::PressActionThenHidden:
    case Press::AnimatedClickThenHidden:
    case Press::PressActionThenDisabled:
    case Press::AnimatedClickThenDisabled:
        return true;
    case Press::ClickHidden:
    case Press::PressActionHidden:
    case Press::ClickDisabled:
    case Press::PressActionDisabled:
        return false;
    }
    return false;
}
} // namespace

Q_DECLARE_METATYPE(Press)

class TestAccessibility final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readOut_data();
    void readOut();
    void pictureButtons_data();
    void pictureButtons();
    void decorationIsLeftOut_data();
    void decorationIsLeftOut();
    void dieSlotsReadTheirFaces();
    void ruleIconIsNamedByItsRule_data();
    void ruleIconIsNamedByItsRule();
    void messageIsANotice();
    void entryIsLabelled();
    void windowsSayWhatTheyAreAbout_data();
    void windowsSayWhatTheyAreAbout();
    void statisticsReadWithOk();
    void statisticsLabelsReadTheirText();
    void pagesReadWithTheirOk_data();
    void pagesReadWithTheirOk();
    void sayAllFromOkReadsThePage_data();
    void sayAllFromOkReadsThePage();
    void cornerKeysAreNamed_data();
    void cornerKeysAreNamed();
    void cornerLabelsPressLikeAClick();
    void penaltyOkIsAButton();
    void pressArrivingOnAHiddenWindow_data();
    void pressArrivingOnAHiddenWindow();
    void everyControlPressedWhereItMayNotActs_data();
    void everyControlPressedWhereItMayNotActs();
    void drinkTimerTellsTheTime();
    void changesAreAnnounced();
    void noticesAreAnnounced();
    void shownWindowsAreMetAnew();
    void activatedWindowsAnnounceWhatTheyAreAbout_data();
    void activatedWindowsAnnounceWhatTheyAreAbout();
};

void TestAccessibility::initTestCase()
{
    quietOffscreenStacking();
    // Before the first window, as the game does: some windows here are built without the game.
    kit::installAccessibility();
}

void TestAccessibility::readOut_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("expected");

    const QStringList ok { QStringLiteral("button \"Ok\"") };
    QTest::newRow("Wilkommen") << QStringLiteral("Wilkommen")
                               << QStringList {
                                      QStringLiteral("window \"Wilkommen\""),
                                      QStringLiteral("button \"Regeln\""),
                                      QStringLiteral("button \"Beenden\""),
                                      QStringLiteral("heading \"Kelvarn\""),
                                      QStringLiteral("text \"Anzahl Spieler:\""),
                                      QStringLiteral("text box \"Anzahl Spieler:\" = \"0\""),
                                      QStringLiteral("button \"Ok\""),
                                  };
    // {Aktion} stands for the welcome message, which names the player the dice chose.
    QTest::newRow("Spielfeld") << QStringLiteral("Spielfeld")
                               << QStringList {
                                      QStringLiteral("window \"Spielfeld\""),
                                      QStringLiteral("button \"Regeln\""),
                                      QStringLiteral("button \"Beenden\""),
                                      QStringLiteral("button \"Würfeln\""),
                                      QStringLiteral("image \"Würfel 1: leer\""),
                                      QStringLiteral("image \"Würfel 2: leer\""),
                                      QStringLiteral("image \"Würfel 3: leer\""),
                                      QStringLiteral("notification \"{Aktion}\""),
                                      QStringLiteral("button \"Ausgeführt\" unavailable"),
                                      QStringLiteral("button \"Bierometer\" unavailable"),
                                      QStringLiteral("button \"Statistik\""),
                                  };
    QTest::newRow("Eigenschaften") << QStringLiteral("Eigenschaften")
                                   << QStringList {
                                          QStringLiteral("window \"Statistik\""),
                                          QStringLiteral("text \"Teilnehmende Spieler:\""),
                                          QStringLiteral("text \"0\""),
                                          QStringLiteral("text \"Schnellstes Bierchen:\""),
                                          QStringLiteral("text \"9.99\""),
                                          QStringLiteral("text \"Sek.\""),
                                          QStringLiteral("text \"von Spieler\""),
                                          QStringLiteral("text \"0\""),
                                          QStringLiteral("text \"Langsamstes Bierchen:\""),
                                          QStringLiteral("text \"0\""),
                                          QStringLiteral("text \"Sek.\""),
                                          QStringLiteral("text \"von Spieler\""),
                                          QStringLiteral("text \"0\""),
                                          QStringLiteral("text \"Am meisten getrunken:\""),
                                          QStringLiteral("text \"0\""),
                                          QStringLiteral("text \"Bier\""),
                                          QStringLiteral("text \"von Spieler\""),
                                          QStringLiteral("text \"0\""),
                                          QStringLiteral("text \"Am wenigsten getrunken:\""),
                                          QStringLiteral("text \"10\""),
                                          QStringLiteral("text \"Bier\""),
                                          QStringLiteral("text \"von Spieler\""),
                                          QStringLiteral("text \"1\""),
                                          QStringLiteral("text \"Insgesamt getrunken:\""),
                                          QStringLiteral("text \"0\""),
                                          QStringLiteral("text \"Bier\""),
                                          QStringLiteral("text \"Gespielte Runden:\""),
                                          QStringLiteral("text \"0\""),
                                          QStringLiteral("button \"Ok\""),
                                      };
    QTest::newRow("Bierometer") << QStringLiteral("Bierometer")
                                << QStringList {
                                       QStringLiteral("window \"Bierometer\""),
                                       QStringLiteral("text \"0.00\""),
                                       QStringLiteral("text \"Sek.\""),
                                       QStringLiteral("text \"von Spieler\""),
                                       QStringLiteral("text \"3\""),
                                       QStringLiteral("button \"Start\""),
                                       QStringLiteral("button \"Stop\" unavailable"),
                                       QStringLiteral("button \"Ok\" unavailable"),
                                       QStringLiteral("button \"Abbrechen\" unavailable"),
                                   };
    // Each rule reads as its throw, as the table means its dice, its text and its icon.
    QTest::newRow("Regeln") << QStringLiteral("Regeln")
                            << QStringList {
                                   QStringLiteral("window \"Regeln\""),
                                   QStringLiteral("heading \"Regeln\""),
                                   QStringLiteral("text \"Ein Würfelspiel von Kelvarn\""),
                                   QStringLiteral("text \"Zwei Einsen und ein beliebiger dritter Würfel\""),
                                   QStringLiteral("text \"0.1l Bier selber trinken\""),
                                   QStringLiteral("image \"Bier\""),
                                   QStringLiteral("text \"Drei Einsen\""),
                                   QStringLiteral("text \"Eine runde Kurzen\""),
                                   QStringLiteral("image \"Kurzen\""),
                                   QStringLiteral("text \"Zwei Sechsen und ein beliebiger dritter Würfel\""),
                                   QStringLiteral("text \"Nächster muss 0.1l Bier trinken\""),
                                   QStringLiteral("image \"Bier\""),
                                   QStringLiteral("text \"Drei Sechsen\""),
                                   QStringLiteral("text \"Nachster muss 0.2l Bier trinken\""),
                                   QStringLiteral("image \"Bier\""),
                                   QStringLiteral("text \"Eine Eins, eine Zwei und eine Vier, in beliebiger Reihenfolge\""),
                                   QStringLiteral("text \" Derjenige der am wenigsten bisher getrunken hat, muss 0.1l Bier "
                                                  "trinken\""),
                                   QStringLiteral("image \"Gerechtigkeitswurf\""),
                                   QStringLiteral("text \"Drei Dreien\""),
                                   QStringLiteral("text \"Richtungswechsel\""),
                                   QStringLiteral("image \"Richtungswechsel\""),
                                   QStringLiteral("text \"Drei Zweien, drei Vieren oder drei Fünfen\""),
                                   QStringLiteral("text \"Bei Pasch mit 2,4 oder 5 ist der Aktuelle Spieler nochmal an der "
                                                  "Reihe\""),
                                   QStringLiteral("image \"Pasch\""),
                                   QStringLiteral("text \"Tipp: Vor Spielbeginn sollten erst einmal die Spielernummern "
                                                  "festgelegt werden\""),
                                   QStringLiteral("button \"Ok\""),
                               };
    // The three sentences read in the order the eye reads them, each with its player.
    QTest::newRow("Strafe") << QStringLiteral("Strafe")
                            << QStringList {
                                   QStringLiteral("window \"Bestrafung\""),
                                   QStringLiteral("text \"Bestrafung\""),
                                   QStringLiteral("text \"Folgender Spieler wird mit einem Kurzen bestraft:\""),
                                   QStringLiteral("text \"Spieler\""),
                                   QStringLiteral("text \"2\""),
                                   QStringLiteral("text \", wegen seiner ausgesprochen schlechten Trinkleistung\""),
                                   QStringLiteral("text \"Spieler\""),
                                   QStringLiteral("text \"4\""),
                                   QStringLiteral("text \", wegen der Gerechtigkeits halber, da er bisher weitgehendst "
                                                  "verschont wurde\""),
                                   QStringLiteral("text \"Spieler\""),
                                   QStringLiteral("text \"1\""),
                                   QStringLiteral("text \"darf wegen besonderer Tinkleistung ein weitern Kurzen an ein "
                                                  "beliebiges  Opfer ausschenken.\""),
                                   QStringLiteral("button \"Ok\""),
                               };
}

void TestAccessibility::readOut()
{
    QFETCH(QString, window);
    QFETCH(QStringList, expected);
    Stage stage(window);
    QVERIFY(stage.window);
    if (window == u"Spielfeld")
        expected.replaceInStrings(QStringLiteral("{Aktion}"), TestAccess::board(*stage.game.board()).aktion());

    const QStringList lines = ::readOut(stage.window);
    qDebug().noquote() << "A screen reader reads on" << window << ":\n  " + lines.join(QStringLiteral("\n  "));
    QCOMPARE(lines, expected);
}

void TestAccessibility::pictureButtons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("buttons"); // object name and lettering, in turns

    // The letterings stay spelt out here: they are what a screen reader says.
    auto name = [](const char16_t* control) { return QString::fromUtf16(control); };
    QTest::newRow("Wilkommen") << QStringLiteral("Wilkommen") << QStringList { name(WilkommenNames::Ok), QStringLiteral("Ok") };
    QTest::newRow("Spielfeld") << QStringLiteral("Spielfeld")
                               << QStringList { name(SpielfeldNames::cmdWURF), QStringLiteral("Würfeln"),
                                      name(SpielfeldNames::Ausgefuehrt), QStringLiteral("Ausgeführt"),
                                      name(SpielfeldNames::Messen), QStringLiteral("Bierometer") };
    QTest::newRow("Eigenschaften") << QStringLiteral("Eigenschaften")
                                   << QStringList { name(EigenschaftenNames::Ok), QStringLiteral("Ok") };
    QTest::newRow("Bierometer") << QStringLiteral("Bierometer")
                                << QStringList { name(BierometerNames::Start), QStringLiteral("Start"),
                                       name(BierometerNames::Stopp), QStringLiteral("Stop"), name(BierometerNames::Ok),
                                       QStringLiteral("Ok"), name(BierometerNames::Abbrechen), QStringLiteral("Abbrechen") };
    QTest::newRow("Regeln") << QStringLiteral("Regeln") << QStringList { name(RegelnNames::Command1), QStringLiteral("Ok") };
}

// Every picture button is a push button named by its lettering, pressable while it is enabled.
void TestAccessibility::pictureButtons()
{
    QFETCH(QString, window);
    QFETCH(QStringList, buttons);
    Stage stage(window);
    QVERIFY(stage.window);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(stage.window);

    const auto found = stage.window->findChildren<kit::PictureButton*>();
    QCOMPARE(found.size(), buttons.size() / 2);
    for (qsizetype i = 0; i < buttons.size(); i += 2) {
        auto* button = stage.window->findChild<kit::PictureButton*>(buttons.at(i));
        QVERIFY2(button, qPrintable(buttons.at(i)));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        QVERIFY(inTree(root, button));
        QCOMPARE(iface->role(), QAccessible::PushButton);
        QCOMPARE(iface->text(QAccessible::Name), buttons.at(i + 1));
        QVERIFY(iface->state().focusable);
        QVERIFY(iface->actionInterface());
        // A greyed button offers nothing to press.
        QCOMPARE(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
            button->isEnabled());
        QCOMPARE(iface->state().disabled, !button->isEnabled());
    }
}

void TestAccessibility::decorationIsLeftOut_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("decorativePictures");

    // The board's are its store of faces; of the rules' dice, the first of each rule reads as the
    // rule's throw, and the others are decoration.
    QTest::newRow("Wilkommen") << QStringLiteral("Wilkommen") << 6;
    QTest::newRow("Spielfeld") << QStringLiteral("Spielfeld") << 7;
    QTest::newRow("Eigenschaften") << QStringLiteral("Eigenschaften") << 8;
    QTest::newRow("Bierometer") << QStringLiteral("Bierometer") << 8;
    QTest::newRow("Regeln") << QStringLiteral("Regeln") << 12;
    QTest::newRow("Strafe") << QStringLiteral("Strafe") << 5;
}

void TestAccessibility::decorationIsLeftOut()
{
    QFETCH(QString, window);
    QFETCH(int, decorativePictures);
    Stage stage(window);
    QVERIFY(stage.window);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(stage.window);

    int decorative = 0;
    for (auto* view : stage.window->findChildren<kit::PictureView*>()) {
        if (!view->isDecoration())
            continue;
        ++decorative;
        QVERIFY2(!inTree(root, view), qPrintable(view->objectName()));
    }
    QCOMPARE(decorative, decorativePictures);
    // The lines and the outlines.
    for (auto* stroke : stage.window->findChildren<kit::Stroke*>())
        QVERIFY2(!inTree(root, stroke), qPrintable(stroke->objectName()));

    // Nothing reaches the reader that has nothing to say, and no picture is read by its file name.
    for (QAccessibleInterface* node : tree(root)) {
        const QString name = node->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty() || node->childCount() > 0, qPrintable(node->object()->objectName()));
        QVERIFY2(!name.contains(QStringLiteral("Würfelbild")), qPrintable(name));
    }
}

void TestAccessibility::dieSlotsReadTheirFaces()
{
    ScriptedBoard game;
    const auto& slots = SpielfeldNames::slots;
    for (int slot = 1; slot <= 3; ++slot)
        QCOMPARE(accessible(game.board.get(), slots[slot - 1])->text(QAccessible::Name),
            QStringLiteral("Würfel %1: leer").arg(slot));

    // While the dice roll, each slot's name follows the face it shows.
    QStringList mismatches;
    auto followsThePicture = [&] {
        for (int slot = 1; slot <= 3; ++slot) {
            auto* view = GameFixture::control<kit::PictureView>(game.board.get(), slots[slot - 1]);
            const int face = TestAccess::board(*game.board).slotFace(slot);
            const QString expected = face == 0 ? QStringLiteral("Würfel %1: leer").arg(slot)
                                               : QStringLiteral("Würfel %1: %2").arg(slot).arg(face);
            const QString name = QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name);
            if (name != expected || view->picture() != (face == 0 ? art::Picture::WuerfelbildLeer : art::dieFace(face)))
                mismatches.append(name);
        }
    };
    QVERIFY(game.throwDice({ 6, 3, 5 }, followsThePicture));
    QCOMPARE(mismatches, QStringList());
    QCOMPARE(accessible(game.board.get(), slots[0])->text(QAccessible::Name), QStringLiteral("Würfel 1: 6"));
    QCOMPARE(accessible(game.board.get(), slots[1])->text(QAccessible::Name), QStringLiteral("Würfel 2: 3"));
    QCOMPARE(accessible(game.board.get(), slots[2])->text(QAccessible::Name), QStringLiteral("Würfel 3: 5"));

    // The turn completed, the dice go blank and say so.
    QVERIFY(TestAccess::board(*game.board).ausgefuehrtEnabled());
    press(accessible(game.board.get(), SpielfeldNames::Ausgefuehrt));
    QTRY_COMPARE(accessible(game.board.get(), slots[2])->text(QAccessible::Name), QStringLiteral("Würfel 3: leer"));
    QCOMPARE(accessible(game.board.get(), slots[0])->text(QAccessible::Name), QStringLiteral("Würfel 1: leer"));
}

void TestAccessibility::ruleIconIsNamedByItsRule_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<QString>("icon");

    QTest::newRow("two sixes") << 6 << 3 << 6 << QStringLiteral("Bier");
    QTest::newRow("two ones") << 1 << 1 << 4 << QStringLiteral("Bier");
    QTest::newRow("three ones") << 1 << 1 << 1 << QStringLiteral("Kurzen");
    QTest::newRow("three twos") << 2 << 2 << 2 << QStringLiteral("Pasch");
    QTest::newRow("three threes") << 3 << 3 << 3 << QStringLiteral("Richtungswechsel");
    QTest::newRow("one two four") << 4 << 1 << 2 << QStringLiteral("Gerechtigkeitswurf");
    QTest::newRow("nothing") << 2 << 3 << 5 << QString();
}

void TestAccessibility::ruleIconIsNamedByItsRule()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(QString, icon);
    ScriptedBoard game;
    QVERIFY(game.throwDice({ a, b, c }));

    // The icons lie on one spot; a reader meets the one that shows, and only that one.
    QStringList shown;
    for (QAccessibleInterface* node : tree(QAccessible::queryAccessibleInterface(game.board.get())))
        if (node->role() == QAccessible::Graphic && !node->state().invisible && node->parent()
            && node->parent()->object() == game.board.get())
            shown.append(node->text(QAccessible::Name));
    QCOMPARE(shown, icon.isEmpty() ? QStringList() : QStringList { icon });
}

// The message is news: a notification a screen reader says wherever the focus is. It never rides
// on a button's description, which the toolkit announces with the object instead of the text.
void TestAccessibility::messageIsANotice()
{
    ScriptedBoard game;
    QAccessibleInterface* aktion = accessible(game.board.get(), SpielfeldNames::Aktion);
    QCOMPARE(aktion->role(), QAccessible::Notification);
    QCOMPARE(aktion->text(QAccessible::Name), TestAccess::board(*game.board).aktion());
    QVERIFY(TestAccess::board(*game.board).aktion().startsWith(QStringLiteral("Wilkommen! Spieler 1 ")));

    // The judged throw is read with its three faces first, as the slots show them.
    QVERIFY(game.throwDice({ 6, 2, 6 }));
    const QString judged = aktion->text(QAccessible::Name);
    QCOMPARE(judged, QStringLiteral("Würfel: 6, 2, 6. ") + TestAccess::board(*game.board).aktion());
    // Read as its text too, as the label shows it, with the faces first: a screen reader that says
    // a notification's name and then its text where the two differ would say the message twice.
    QCOMPARE(wholeText(aktion), judged);
    QCOMPARE(GameFixture::control<QLabel>(game.board.get(), SpielfeldNames::Aktion)->text(), TestAccess::board(*game.board).aktion());
    QVERIFY(TestAccess::board(*game.board).aktion().startsWith(QStringLiteral("Der nächste Spieler (Spieler 2) muss 0.1l Pils trinken")));
    QVERIFY(TestAccess::board(*game.board).messenEnabled());
    QCOMPARE(game.board->focusWidget(), GameFixture::control(game.board.get(), SpielfeldNames::Messen));
    for (const char16_t* button : { SpielfeldNames::cmdWURF, SpielfeldNames::Ausgefuehrt, SpielfeldNames::Messen })
        QCOMPARE(accessible(game.board.get(), button)->text(QAccessible::Description), QString());

    // The completed turn's message names the next player, and no dice.
    game.board->enableAusgefuehrt();
    press(accessible(game.board.get(), SpielfeldNames::Ausgefuehrt));
    QVERIFY(GameFixture::runUntil([&] { return TestAccess::board(*game.board).cmdWURFEnabled(); }));
    QCOMPARE(aktion->text(QAccessible::Name), TestAccess::board(*game.board).aktion());
    QVERIFY(!aktion->text(QAccessible::Name).contains(QStringLiteral("Würfel:")));
    QCOMPARE(wholeText(aktion), TestAccess::board(*game.board).aktion());

    // The next judged throw has its own faces, whatever rule it meets.
    QVERIFY(game.throwDice({ 3, 4, 5 }));
    QCOMPARE(aktion->text(QAccessible::Name), QStringLiteral("Würfel: 3, 4, 5. ") + TestAccess::board(*game.board).aktion());
}

void TestAccessibility::entryIsLabelled()
{
    Stage stage(QStringLiteral("Wilkommen"));
    QVERIFY(stage.window);
    QAccessibleInterface* entry = accessible(stage.window, WilkommenNames::AnzSpieler);
    QCOMPARE(entry->role(), QAccessible::EditableText);
    QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("Anzahl Spieler:"));
    QVERIFY(entry->textInterface());
    QCOMPARE(entry->textInterface()->text(0, entry->textInterface()->characterCount()), QStringLiteral("0"));

    // The lettering beside the box says that it labels it.
    QAccessibleInterface* lettering = accessible(stage.window, WilkommenNames::Image6);
    QCOMPARE(lettering->role(), QAccessible::StaticText);
    const auto relations = lettering->relations(QAccessible::Labelled);
    QCOMPARE(relations.size(), 1);
    QCOMPARE(relations.first().first->object(), entry->object());

    // The box reads its text as one run of text, so that a screen reader says it with the focus:
    // the toolkit's own reading gives every offset a run of no length.
    QAccessibleTextInterface* text = entry->textInterface();
    int start = -1;
    int end = -1;
    text->attributes(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 1);
    QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QStringLiteral("0"));
    QCOMPARE(text->cursorPosition(), 1);
    QVERIFY(entry->state().editable);
    QVERIFY(entry->editableTextInterface());
    entry->editableTextInterface()->replaceText(0, 1, QStringLiteral("12"));
    QCOMPARE(GameFixture::control<kit::TextBox>(stage.window, WilkommenNames::AnzSpieler)->text(), QStringLiteral("12"));
    QCOMPARE(text->characterCount(), 2);
    QCOMPARE(text->text(1, 99), QStringLiteral("2"));
    QVERIFY(text->characterRect(1).width() > 0);
    QCOMPARE(text->characterRect(2), QRect());

    // A rejected entry is a notice, said as it appears, and goes with the box when the player
    // goes back to correct it; Ok, where the focus is, keeps no description.
    QAccessibleInterface* fehler = accessible(stage.window, WilkommenNames::fehler);
    QCOMPARE(fehler->role(), QAccessible::Notification);
    QCOMPARE(entry->text(QAccessible::Description), QString());
    QVERIFY(stage.game.enterPlayers(QStringLiteral("21")));
    QVERIFY(GameFixture::control(stage.window, WilkommenNames::fehler)->isVisible());
    QCOMPARE(entry->text(QAccessible::Description), QStringLiteral("Eingabe ungültig"));
    QCOMPARE(accessible(stage.window, WilkommenNames::Ok)->text(QAccessible::Description), QString());
}

void TestAccessibility::windowsSayWhatTheyAreAbout_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("description");

    QTest::newRow("Wilkommen") << QStringLiteral("Wilkommen")
                               << QStringLiteral("Anzahl Spieler: eine Zahl von 1 bis 20 eingeben, dann Ok. "
                                                 "F1: Regeln. Strg+Q: Beenden.");
    QTest::newRow("Spielfeld") << QStringLiteral("Spielfeld") << QStringLiteral("F1: Regeln. F2: Statistik. Strg+Q: Beenden.");
    QTest::newRow("Bierometer") << QStringLiteral("Bierometer") << QStringLiteral("Spieler 3 trinkt. Strg+Q: Beenden.");
    QTest::newRow("Regeln") << QStringLiteral("Regeln")
                            << QStringLiteral("Regeln. Ein Würfelspiel von Kelvarn. Sieben Regeln, jede mit ihren "
                                              "Würfeln, ihrem Text und ihrem Bild. Ok führt zurück. Strg+Q: Beenden.");
    QTest::newRow("Strafe") << QStringLiteral("Strafe") << QStringLiteral("Ok führt zurück. Strg+Q: Beenden.");
}

// What a screen reader says of a window when it appears, beside its name; each names the quit
// key, which every window takes.
void TestAccessibility::windowsSayWhatTheyAreAbout()
{
    QFETCH(QString, window);
    QFETCH(QString, description);
    Stage stage(window);
    QVERIFY(stage.window);
    QCOMPARE(QAccessible::queryAccessibleInterface(stage.window)->text(QAccessible::Description), description);
}

// The statistics are read with Ok, the one control that has the focus: every row with its
// caption, value, unit and player, as they stand when the window is shown.
void TestAccessibility::statisticsReadWithOk()
{
    GameFixture game;
    QVERIFY(game.enterPlayers(QStringLiteral("3")));
    game.scoreboard.setText(Field::SchnellstesB, QStringLiteral("0,82"));
    game.scoreboard.setText(Field::SchnellstesBSpieler, QStringLiteral("2"));
    QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label1)));
    Eigenschaften* statistics = game.navigator.eigenschaften();
    QVERIFY(statistics->isVisible());
    const QString said = accessible(statistics, EigenschaftenNames::Ok)->text(QAccessible::Description);
    const QString rows = QStringLiteral(
        "Teilnehmende Spieler: 3. Schnellstes Bierchen: 0,82 Sek. von Spieler 2. Langsamstes Bierchen: 0 Sek. von "
        "Spieler 0. Am meisten getrunken: %1 Bier von Spieler %2. Am wenigsten getrunken: %3 Bier von Spieler %4. "
        "Insgesamt getrunken: %5 Bier. Gespielte Runden: %6. Strg+Q: Beenden.")
        .arg(game.scoreboard.text(Field::AnzMeiste), game.scoreboard.text(Field::SpMeiste),
            game.scoreboard.text(Field::AnzWenigste), game.scoreboard.text(Field::SpWenigste),
            game.scoreboard.text(Field::insBier), game.scoreboard.text(Field::Runden));
    QCOMPARE(said, rows);
}

// The statistics with two values of the game's own, shown: what their labels read.
struct ShownStatistics {
    ShownStatistics()
    {
        if (!game.enterPlayers(QStringLiteral("3")))
            return;
        game.scoreboard.setText(Field::SchnellstesB, QStringLiteral("0,82"));
        game.scoreboard.setText(Field::SchnellstesBSpieler, QStringLiteral("2"));
        if (GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label1)))
            window = game.navigator.eigenschaften();
    }

    // The table's words as the eye reads them, row by row: each caption, then its value, unit
    // and player.
    QStringList words() const
    {
        const auto field = [this](Field f) { return game.scoreboard.text(f); };
        return { QStringLiteral("Teilnehmende Spieler:"), QStringLiteral("3"),
            QStringLiteral("Schnellstes Bierchen:"), QStringLiteral("0,82"), QStringLiteral("Sek."),
            QStringLiteral("von Spieler"), QStringLiteral("2"),
            QStringLiteral("Langsamstes Bierchen:"), field(Field::LangsamstesB), QStringLiteral("Sek."),
            QStringLiteral("von Spieler"), field(Field::LangsamstesBSpieler),
            QStringLiteral("Am meisten getrunken:"), field(Field::AnzMeiste), QStringLiteral("Bier"),
            QStringLiteral("von Spieler"), field(Field::SpMeiste),
            QStringLiteral("Am wenigsten getrunken:"), field(Field::AnzWenigste), QStringLiteral("Bier"),
            QStringLiteral("von Spieler"), field(Field::SpWenigste),
            QStringLiteral("Insgesamt getrunken:"), field(Field::insBier), QStringLiteral("Bier"),
            QStringLiteral("Gespielte Runden:"), field(Field::Runden) };
    }

    GameFixture game;
    QWidget* window = nullptr;
};


// What a screen reader reads of the statistics' labels as text (a say-all reads nothing else):
// what each shows, the table's in reading order, each caption before its value; nothing of the
// labels the window keeps hidden.
void TestAccessibility::statisticsLabelsReadTheirText()
{
    ShownStatistics statistics;
    QVERIFY(statistics.window);
    QVERIFY(statistics.window->isVisible());

    QAccessibleInterface* table = accessible(statistics.window, EigenschaftenNames::Frame1);
    QVERIFY(table);
    QStringList read;
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* child = table->child(i);
        QVERIFY(child);
        auto* label = qobject_cast<kit::TextLabel*>(child->object());
        QVERIFY(label);
        QVERIFY(child->textInterface());
        QCOMPARE(wholeText(child), label->text());
        QCOMPARE(child->textInterface()->characterCount(), int(label->text().size()));
        // Part of the text, as a screen reader asks for it sentence by sentence.
        QCOMPARE(child->textInterface()->text(1, 3), label->text().mid(1, 2));
        QCOMPARE(child->textInterface()->text(0, 1000), label->text());
        read.append(wholeText(child));
    }
    QCOMPARE(read, statistics.words());

    for (const char16_t* hidden : { EigenschaftenNames::onLine, EigenschaftenNames::AktSpieler,
             EigenschaftenNames::Trinker }) {
        QAccessibleInterface* node = accessible(statistics.window, hidden);
        QVERIFY(node);
        QVERIFY(!GameFixture::control(statistics.window, hidden)->isVisible());
        QVERIFY(node->textInterface());
        QCOMPARE(node->textInterface()->characterCount(), 0);
    }
}

// The rules and the penalty are read with their Ok, the one control that has the focus, by a
// screen reader that reads the focused control's description: the rules each with its throw, as
// the table means the dice; the three sentences each with its player.
void TestAccessibility::pagesReadWithTheirOk_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("said");

    QTest::newRow("Regeln") << QStringLiteral("Regeln") << QString::fromUtf16(RegelnNames::Command1)
                            << QStringLiteral(
                                   "Zwei Einsen und ein beliebiger dritter Würfel: 0.1l Bier selber trinken. "
                                   "Drei Einsen: Eine runde Kurzen. "
                                   "Zwei Sechsen und ein beliebiger dritter Würfel: Nächster muss 0.1l Bier trinken. "
                                   "Drei Sechsen: Nachster muss 0.2l Bier trinken. "
                                   "Eine Eins, eine Zwei und eine Vier, in beliebiger Reihenfolge: Derjenige der am "
                                   "wenigsten bisher getrunken hat, muss 0.1l Bier trinken. "
                                   "Drei Dreien: Richtungswechsel. "
                                   "Drei Zweien, drei Vieren oder drei Fünfen: Bei Pasch mit 2,4 oder 5 ist der Aktuelle "
                                   "Spieler nochmal an der Reihe. "
                                   "Tipp: Vor Spielbeginn sollten erst einmal die Spielernummern festgelegt werden.");
    QTest::newRow("Strafe") << QStringLiteral("Strafe") << QString::fromUtf16(StrafeNames::Image6)
                            << QStringLiteral("Folgender Spieler wird mit einem Kurzen bestraft: Spieler 2, wegen seiner "
                                              "ausgesprochen schlechten Trinkleistung. Spieler 4, wegen der "
                                              "Gerechtigkeits halber, da er bisher weitgehendst verschont wurde. "
                                              "Spieler 1 darf wegen besonderer Tinkleistung ein weitern Kurzen an ein "
                                              "beliebiges  Opfer ausschenken.");
}

void TestAccessibility::pagesReadWithTheirOk()
{
    QFETCH(QString, window);
    QFETCH(QString, ok);
    QFETCH(QString, said);
    Stage stage(window);
    QVERIFY(stage.window);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(stage.window->findChild<QWidget*>(ok));
    QVERIFY(button);
    QVERIFY(button->state().focusable);
    QCOMPARE(button->text(QAccessible::Description), said);
}

// A say-all starts at the focus, Ok, and reads on object by object: the reading flow where an
// object has one (AT-SPI's flows-to), else the next object in the tree, its next sibling or an
// ancestor's. From Ok it reads the page: the statistics' table, each caption before its value;
// the rules from their heading to the tip, each rule's throw before its text; the penalty's three
// sentences; and ends without coming back to Ok.
void TestAccessibility::sayAllFromOkReadsThePage_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("words");

    // The statistics' words come from the scoreboard (ShownStatistics::words).
    QTest::newRow("Eigenschaften") << QStringLiteral("Eigenschaften") << QStringList();
    QTest::newRow("Regeln") << QStringLiteral("Regeln")
                            << QStringList {
                                   QStringLiteral("Regeln"),
                                   QStringLiteral("Ein Würfelspiel von Kelvarn"),
                                   QStringLiteral("Zwei Einsen und ein beliebiger dritter Würfel"),
                                   QStringLiteral("0.1l Bier selber trinken"),
                                   QStringLiteral("Drei Einsen"),
                                   QStringLiteral("Eine runde Kurzen"),
                                   QStringLiteral("Zwei Sechsen und ein beliebiger dritter Würfel"),
                                   QStringLiteral("Nächster muss 0.1l Bier trinken"),
                                   QStringLiteral("Drei Sechsen"),
                                   QStringLiteral("Nachster muss 0.2l Bier trinken"),
                                   QStringLiteral("Eine Eins, eine Zwei und eine Vier, in beliebiger Reihenfolge"),
                                   QStringLiteral(" Derjenige der am wenigsten bisher getrunken hat, muss 0.1l Bier trinken"),
                                   QStringLiteral("Drei Dreien"),
                                   QStringLiteral("Richtungswechsel"),
                                   QStringLiteral("Drei Zweien, drei Vieren oder drei Fünfen"),
                                   QStringLiteral("Bei Pasch mit 2,4 oder 5 ist der Aktuelle Spieler nochmal an der Reihe"),
                                   QStringLiteral("Tipp: Vor Spielbeginn sollten erst einmal die Spielernummern festgelegt werden"),
                               };
    QTest::newRow("Strafe") << QStringLiteral("Strafe")
                            << QStringList {
                                   QStringLiteral("Bestrafung"),
                                   QStringLiteral("Folgender Spieler wird mit einem Kurzen bestraft:"),
                                   QStringLiteral("Spieler"),
                                   QStringLiteral("2"),
                                   QStringLiteral(", wegen seiner ausgesprochen schlechten Trinkleistung"),
                                   QStringLiteral("Spieler"),
                                   QStringLiteral("4"),
                                   QStringLiteral(", wegen der Gerechtigkeits halber, da er bisher weitgehendst verschont wurde"),
                                   QStringLiteral("Spieler"),
                                   QStringLiteral("1"),
                                   QStringLiteral("darf wegen besonderer Tinkleistung ein weitern Kurzen an ein beliebiges  Opfer ausschenken."),
                               };
}

void TestAccessibility::sayAllFromOkReadsThePage()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QSKIP("no reading flow before Qt 6.8: the screen readers of that time read Ok's description in a say-all");
#else
    QFETCH(QString, window);
    QFETCH(QStringList, words);
    ShownStatistics statistics;
    std::unique_ptr<Stage> stage;
    QWidget* shown = nullptr;
    if (window == u"Eigenschaften") {
        shown = statistics.window;
        words = statistics.words();
    } else {
        stage = std::make_unique<Stage>(window);
        shown = stage->window;
    }
    QVERIFY(shown);
    // The one control that takes the focus.
    const auto focusable = shown->findChildren<QWidget*>();
    QWidget* focus = nullptr;
    for (QWidget* control : focusable)
        if (control->focusPolicy() != Qt::NoFocus) {
            QVERIFY2(!focus, qPrintable(control->objectName()));
            focus = control;
        }
    QVERIFY(focus);
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(shown);
    QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(focus);
    QVERIFY(ok);
    QCOMPARE(ok->text(QAccessible::Name), QStringLiteral("Ok"));

    const auto flowsTo = [](QAccessibleInterface* node) -> QAccessibleInterface* {
        for (const auto& [other, relation] : node->relations(QAccessible::FlowsFrom))
            if (relation & QAccessible::FlowsFrom)
                return other;
        return nullptr;
    };
    const auto nextInTree = [page](QAccessibleInterface* node) -> QAccessibleInterface* {
        while (node && node != page) {
            QAccessibleInterface* parent = node->parent();
            if (!parent)
                return nullptr;
            const int next = parent->indexOfChild(node) + 1;
            if (next > 0 && next < parent->childCount())
                return parent->child(next);
            node = parent;
        }
        // Past the window's end: the next window holds nothing a say-all reads of it.
        return nullptr;
    };

    QStringList read;
    QList<QObject*> met { ok->object() };
    QAccessibleInterface* node = ok;
    for (int steps = 0; steps < 200; ++steps) {
        QAccessibleInterface* flow = flowsTo(node);
        node = flow ? flow : nextInTree(node);
        if (!node || node == page)
            break;
        QVERIFY2(!met.contains(node->object()), qPrintable(QStringLiteral("read twice: ") + node->text(QAccessible::Name)));
        met.append(node->object());
        if (const QString text = wholeText(node); !text.isEmpty())
            read.append(text);
    }
    QVERIFY2(!node || node == page, "the say-all does not end");
    QCOMPARE(read, words);
#endif
}

void TestAccessibility::cornerKeysAreNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");

    auto name = [](const char16_t* control) { return QString::fromUtf16(control); };
    QTest::newRow("welcome: rules") << "Wilkommen" << name(WilkommenNames::Label1) << "Regeln" << "F1";
    QTest::newRow("welcome: end") << "Wilkommen" << name(WilkommenNames::Label2) << "Beenden" << "Ctrl+Q";
    QTest::newRow("board: rules") << "Spielfeld" << name(SpielfeldNames::Label3) << "Regeln" << "F1";
    QTest::newRow("board: statistics") << "Spielfeld" << name(SpielfeldNames::Label1) << "Statistik" << "F2";
    QTest::newRow("board: end") << "Spielfeld" << name(SpielfeldNames::Label2) << "Beenden" << "Ctrl+Q";
}

// Each corner label tells assistive technology its key, and its window names it in German.
void TestAccessibility::cornerKeysAreNamed()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, key);
    Stage stage(window);
    QVERIFY(stage.window);
    QAccessibleInterface* corner = accessible(stage.window, reinterpret_cast<const char16_t*>(label.utf16()));
    QVERIFY(corner);
    QCOMPARE(corner->text(QAccessible::Name), name);
    QVERIFY(!corner->state().focusable);
    QCOMPARE(corner->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
        QStringList { key });
    const QString spoken = QString(key).replace(QStringLiteral("Ctrl+"), QStringLiteral("Strg+"));
    QVERIFY(QAccessible::queryAccessibleInterface(stage.window)
                ->text(QAccessible::Description)
                .contains(spoken + QStringLiteral(": ") + name));
}

// The corner labels take no keyboard focus, but assistive technology can press them.
void TestAccessibility::cornerLabelsPressLikeAClick()
{
    Stage stage(QStringLiteral("Spielfeld"));
    QVERIFY(stage.window);
    QAccessibleInterface* rules = accessible(stage.window, SpielfeldNames::Label3);
    QCOMPARE(rules->role(), QAccessible::PushButton);
    QCOMPARE(rules->text(QAccessible::Name), QStringLiteral("Regeln"));
    QVERIFY(!rules->state().focusable);
    press(rules);
    QVERIFY(stage.game.navigator.window<Regeln>());
    QVERIFY(stage.game.navigator.window<Regeln>()->isVisible());
    QVERIFY(!stage.window->isVisible());

    press(accessible(stage.game.navigator.window<Regeln>(), RegelnNames::Command1));
    QTRY_VERIFY(stage.window->isVisible());
    QAccessibleInterface* statistics = accessible(stage.window, SpielfeldNames::Label1);
    QCOMPARE(statistics->text(QAccessible::Name), QStringLiteral("Statistik"));
    press(statistics);
    QVERIFY(stage.game.navigator.eigenschaften()->isVisible());
}

void TestAccessibility::penaltyOkIsAButton()
{
    Stage stage(QStringLiteral("Strafe"));
    QVERIFY(stage.window);
    QAccessibleInterface* ok = accessible(stage.window, StrafeNames::Image6);
    QCOMPARE(ok->role(), QAccessible::PushButton);
    QCOMPARE(ok->text(QAccessible::Name), QStringLiteral("Ok"));
    QVERIFY(ok->state().focusable);
    QVERIFY(ok->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy left(static_cast<Strafe*>(stage.window), &Strafe::okClicked);
    press(ok);
    QCOMPARE(left.count(), 1);
}

// A screen reader's press on a push button is an animated click, whose click comes a moment
// later. A move made meanwhile (here a corner label pressed) hides the window: the late click
// then changes nothing, neither the game nor the window in front.
void TestAccessibility::pressArrivingOnAHiddenWindow_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("corner");
    QTest::addColumn<QString>("visible");
    auto name = [](const char16_t* control) { return QString::fromUtf16(control); };
    QTest::newRow("welcome: Ok") << "welcome" << name(WilkommenNames::Ok) << name(WilkommenNames::Label1) << "Regeln";
    QTest::newRow("board: throw") << "board" << name(SpielfeldNames::cmdWURF) << name(SpielfeldNames::Label1)
                                  << "Eigenschaften";
    QTest::newRow("board: Ausgeführt") << "turn judged" << name(SpielfeldNames::Ausgefuehrt)
                                       << name(SpielfeldNames::Label3) << "Regeln";
    QTest::newRow("board: Messen") << "drink due" << name(SpielfeldNames::Messen) << name(SpielfeldNames::Label3)
                                   << "Regeln";
}

void TestAccessibility::pressArrivingOnAHiddenWindow()
{
    QFETCH(QString, situation);
    QFETCH(QString, button);
    QFETCH(QString, corner);
    QFETCH(QString, visible);
    GameFixture game;
    QWidget* window = game.navigator.wilkommen();
    if (situation == u"welcome") {
        GameFixture::control<kit::TextBox>(window, WilkommenNames::AnzSpieler)->setText(QStringLiteral("4"));
    } else {
        QVERIFY(game.enterPlayers(QStringLiteral("4")));
        window = game.board();
        if (situation != u"board") {
            // Turns until one asks for a drink (for "drink due") or is judged (timed if need be).
            for (int turn = 0; turn < 500; ++turn) {
                QVERIFY(game.throwDice());
                if (TestAccess::board(*game.board()).messenEnabled() && situation == u"drink due")
                    break;
                if (TestAccess::board(*game.board()).messenEnabled())
                    QVERIFY(game.timeDrink(3000));
                if (situation == u"turn judged")
                    break;
                QVERIFY(GameFixture::clickButton(window, SpielfeldNames::Ausgefuehrt));
            }
        }
    }
    auto* pressed = GameFixture::control<QPushButton>(window, button);
    QVERIFY(pressed);
    QVERIFY(pressed->isEnabled());
    const BoardState before = game.board() ? TestAccess::board(*game.board()).state() : BoardState {};
    const QString players = game.scoreboard.text(Field::AnzSpieler);

    QSignalSpy clicked(pressed, &QPushButton::clicked);
    press(QAccessible::queryAccessibleInterface(pressed));
    QCOMPARE(clicked.count(), 0);
    press(accessible(window, reinterpret_cast<const char16_t*>(corner.utf16())));
    QVERIFY(!window->isVisible());
    QTRY_COMPARE(clicked.count(), 1);

    QCOMPARE(test::visibleWindow(game.navigator)->objectName(), visible);
    QCOMPARE(game.visibleWindows(), 1);
    QCOMPARE(game.scoreboard.text(Field::AnzSpieler), players);
    if (situation == u"welcome") {
        QVERIFY(!game.board());
        return;
    }
    QVERIFY(pressed->isEnabled());
    for (int die = 1; die <= 3; ++die)
        QVERIFY(!TestAccess::board(*game.board()).dieTimerRunning(die));
    QVERIFY(!game.navigator.window<Bierometer>());
    QVERIFY(TestAccess::board(*game.board()).state() == before);
}

// Whatever presses a control of a hidden window, or a disabled control, changes nothing: not
// the game, not a window, and the control does not act. Every window, every control that can be
// pressed, every way: the late ones (a screen reader's press, the animated click, which lands a
// tenth of a second on) begun while the control could still act.
void TestAccessibility::everyControlPressedWhereItMayNotActs_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<Press>("press");
    const std::pair<const char*, Press> presses[] = {
        { "click()", Press::ClickHidden },
        { "press action", Press::PressActionHidden },
        { "animated click", Press::AnimatedClickHidden },
        { "press action, then hidden", Press::PressActionThenHidden },
        { "animated click, then hidden", Press::AnimatedClickThenHidden },
        { "click() disabled", Press::ClickDisabled },
        { "press action disabled", Press::PressActionDisabled },
        { "press action, then disabled", Press::PressActionThenDisabled },
        { "animated click, then disabled", Press::AnimatedClickThenDisabled },
    };
    Scoreboard scoreboard(QLocale::c());
    scoreboard.setInteger(Field::AnzSpieler, 4);
    ManualClock clock;
    ScriptedRandom dice;
    dice.push(0.1f);
    const AllWindows all(scoreboard, clock, dice);
    for (const QWidget* window : all.list()) {
        const QList<QWidget*> controls = pressableControls(window);
        const bool hasButtons = std::any_of(controls.begin(), controls.end(),
            [](const QWidget* control) { return qobject_cast<const QAbstractButton*>(control) != nullptr; });
        for (const auto& [name, press] : presses)
            // Only a push button's press comes late (the penalty window has none).
            if (hasButtons || !lateOrAnimated(press))
                QTest::addRow("%s: %s", qPrintable(window->objectName()), name) << window->objectName() << press;
    }
}

void TestAccessibility::everyControlPressedWhereItMayNotActs()
{
    QFETCH(QString, window);
    QFETCH(Press, press);
    GameFixture game;
    QVERIFY(game.enterPlayers(QStringLiteral("4")));
    const AllWindows all(game);
    QWidget* pressedOn = all.named(window);
    QVERIFY(pressedOn);
    pressedOn->show();
    QVERIFY(QTest::qWaitForWindowExposed(pressedOn));
    const QList<QWidget*>& everyWindow = all.list();
    const QList<QWidget*> controls = pressableControls(pressedOn);
    QVERIFY(!controls.isEmpty());

    const bool late = press == Press::PressActionThenHidden || press == Press::AnimatedClickThenHidden
        || press == Press::PressActionThenDisabled || press == Press::AnimatedClickThenDisabled;
    const bool disabled = press == Press::ClickDisabled || press == Press::PressActionDisabled;
    const bool hidden = press == Press::ClickHidden || press == Press::PressActionHidden
        || press == Press::AnimatedClickHidden || press == Press::PressActionThenHidden
        || press == Press::AnimatedClickThenHidden;
    const bool animated = press == Press::AnimatedClickHidden || press == Press::AnimatedClickThenHidden
        || press == Press::AnimatedClickThenDisabled;
    const bool pressAction = press == Press::PressActionHidden || press == Press::PressActionThenHidden
        || press == Press::PressActionDisabled || press == Press::PressActionThenDisabled;

    // Every control could act, but for the one thing the press is to find.
    for (QWidget* control : controls)
        control->setEnabled(true);
    std::vector<std::unique_ptr<QSignalSpy>> acted;
    for (QWidget* control : controls) {
        QVERIFY2(actsBy(control).isValid(), qPrintable(control->objectName()));
        acted.push_back(std::make_unique<QSignalSpy>(control, actsBy(control)));
    }
    std::vector<std::unique_ptr<QSignalSpy>> told;
    for (const QMetaMethod& signal : ownSignals(pressedOn))
        told.push_back(std::make_unique<QSignalSpy>(pressedOn, signal));
    QVERIFY(!told.empty());

    auto stopTheControls = [&] {
        if (hidden)
            pressedOn->hide();
        else
            for (QWidget* control : controls)
                control->setEnabled(false);
    };
    // The controls a press may reach: the animated click is a push button's alone.
    QList<QWidget*> pressed;
    for (QWidget* control : controls)
        if (!animated || qobject_cast<QAbstractButton*>(control))
            pressed.append(control);
    // A late press of a label or picture acts at once: only buttons are late.
    if (late)
        pressed.removeIf([](const QWidget* control) { return !qobject_cast<const QAbstractButton*>(control); });
    QVERIFY(!pressed.isEmpty());

    QStringList before;
    if (!late) {
        stopTheControls();
        before = whatIsShown(everyWindow, game);
    }
    for (QWidget* control : std::as_const(pressed)) {
        if (pressAction) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
            QVERIFY(node && node->actionInterface());
            // A disabled control offers no press; a screen reader may still send one it listed before.
            QVERIFY2(disabled
                    || node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
                qPrintable(control->objectName()));
            node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else if (animated) {
            static_cast<QAbstractButton*>(control)->animateClick();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->click();
        } else {
            dynamic_cast<kit::Clickable*>(control)->click();
        }
    }
    if (late) {
        // Nothing landed yet: the press is on its way.
        for (const auto& spy : acted)
            QCOMPARE(spy->count(), 0);
        stopTheControls();
        before = whatIsShown(everyWindow, game);
    }
    // The animated clicks land (the button comes up as its click goes out).
    QTRY_VERIFY_WITH_TIMEOUT(std::none_of(pressed.begin(), pressed.end(),
                                 [](const QWidget* control) {
                                     const auto* button = qobject_cast<const QAbstractButton*>(control);
                                     return button && button->isDown();
                                 }),
        10000);
    // A button that lost the focus as its window went comes up at once, before its click is due
    // (the toolkit's animation lasts a tenth of a second): the wait outlasts it.
    QTest::qWait(300);

    for (std::size_t i = 0; i < acted.size(); ++i)
        QVERIFY2(acted[i]->isEmpty(), qPrintable(controls[int(i)]->objectName()));
    for (const auto& spy : told)
        QVERIFY2(spy->isEmpty(), spy->signal().constData());
    QCOMPARE(whatIsShown(everyWindow, game), before);
}

// The running time reads as it stands; once stopped, it goes with the buttons that take it on.
void TestAccessibility::drinkTimerTellsTheTime()
{
    Stage stage(QStringLiteral("Bierometer"));
    QVERIFY(stage.window);
    auto* timer = static_cast<Bierometer*>(stage.window);
    QAccessibleInterface* zeit = accessible(timer, BierometerNames::Zeit);
    press(accessible(timer, BierometerNames::Start));
    QTRY_VERIFY(TestAccess::stopwatch(*timer).stopEnabled());
    stage.game.clock.advance(4370);
    QTRY_COMPARE(zeit->text(QAccessible::Name), QStringLiteral("4,37"));
    QCOMPARE(accessible(timer, BierometerNames::Ok)->text(QAccessible::Description), QString());
    press(accessible(timer, BierometerNames::Stopp));
    QTRY_VERIFY(TestAccess::stopwatch(*timer).okEnabled());
    for (const char16_t* button : { BierometerNames::Ok, BierometerNames::Abbrechen })
        QCOMPARE(accessible(timer, button)->text(QAccessible::Description), QStringLiteral("4,37 Sek. von Spieler 3"));
}

// Needs a platform whose accessibility is switched on: the AT-SPI bridge on X11 (the atspi/events
// test runs this on Xvfb with a session bus). Without one the toolkit sends no event at all.
void TestAccessibility::changesAreAnnounced()
{
    KELVARN_NEED_SCREEN_READER_BRIDGE();

    events.clear();
    const auto previous = QAccessible::installUpdateHandler(collect);
    auto restore = qScopeGuard([previous] { QAccessible::installUpdateHandler(previous); });

    ScriptedBoard game;
    QObject* aktion = GameFixture::control(game.board.get(), SpielfeldNames::Aktion);
    QObject* slot2 = GameFixture::control(game.board.get(), SpielfeldNames::Wuerfel_2);
    events.clear();
    QVERIFY(game.throwDice({ 6, 4, 6 }));
    // The judged throw's message, read with its faces first.
    const QString message = QStringLiteral("Würfel: 6, 4, 6. ") + TestAccess::board(*game.board).aktion();
    auto announced = [](QObject* object, const QString& name) {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) {
            return e.type == QAccessible::NameChanged && e.object == object && e.name == name;
        });
    };
    QVERIFY2(announced(aktion, message), qPrintable(message));
    QVERIFY(announced(slot2, QStringLiteral("Würfel 2: 4")));

    // The running time is read when asked for, but announced only when the clock starts and stops.
    game.scoreboard.setText(Field::Trinker, QStringLiteral("3"));
    Bierometer timer(game.scoreboard, game.clock);
    setCounterInterval(timer, 0);
    timer.show();
    auto* zeit = GameFixture::control<QLabel>(&timer, BierometerNames::Zeit);
    events.clear();
    press(accessible(&timer, BierometerNames::Start));
    QTRY_VERIFY(TestAccess::stopwatch(timer).stopEnabled());
    QStringList shownTimes;
    for (int step = 0; step < 200; ++step) {
        game.clock.advance(10);
        QTRY_VERIFY(!shownTimes.contains(zeit->text()));
        shownTimes.append(zeit->text());
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(zeit)->text(QAccessible::Name), zeit->text());
    press(accessible(&timer, BierometerNames::Stopp));
    QTRY_VERIFY(TestAccess::stopwatch(timer).okEnabled());
    const auto zeitEvents = std::count_if(events.begin(), events.end(),
        [zeit](const Event& e) { return e.type == QAccessible::NameChanged && e.object == zeit; });
    QCOMPARE(zeitEvents, 2);
    QVERIFY(announced(zeit, zeit->text()));
}

// Needs the AT-SPI bridge, as changesAreAnnounced does. A notice is said as it appears: the
// board's message whenever it changes, after the focus has moved, and the rejected entry at every
// rejection.
void TestAccessibility::noticesAreAnnounced()
{
    KELVARN_NEED_SCREEN_READER_BRIDGE();

    events.clear();
    const auto previous = QAccessible::installUpdateHandler(collect);
    auto restore = qScopeGuard([previous] { QAccessible::installUpdateHandler(previous); });
    auto shown = [](QObject* object) {
        QStringList names;
        for (const Event& e : std::as_const(events))
            if (e.type == QAccessible::ObjectShow && e.object == object)
                names.append(e.name);
        return names;
    };

    {
        ScriptedBoard game;
        QObject* aktion = GameFixture::control(game.board.get(), SpielfeldNames::Aktion);
        QObject* messen = GameFixture::control(game.board.get(), SpielfeldNames::Messen);
        events.clear();
        QVERIFY(game.throwDice({ 6, 2, 6 }));
        // Once, as die 3 settles, with the three faces before the message; the roll's ticks say
        // nothing.
        const QString judged = QStringLiteral("Würfel: 6, 2, 6. ") + TestAccess::board(*game.board).aktion();
        QCOMPARE(shown(aktion), QStringList { judged });
        // The message is told last, once the focus has moved to the button that goes on.
        const auto focusAt = std::find_if(events.begin(), events.end(),
            [messen](const Event& e) { return e.type == QAccessible::Focus && e.object == messen; });
        const auto messageAt = std::find_if(events.begin(), events.end(),
            [aktion](const Event& e) { return e.type == QAccessible::ObjectShow && e.object == aktion; });
        if (focusAt != events.end())
            QVERIFY(focusAt < messageAt);
        // The dice settle without a word from the message.
        events.clear();
        QVERIFY(TestAccess::board(*game.board).messenEnabled());
        QCOMPARE(shown(aktion), QStringList());
    }

    GameFixture game;
    QObject* fehler = GameFixture::control(game.navigator.wilkommen(), WilkommenNames::fehler);
    QCoreApplication::processEvents();
    events.clear();
    QVERIFY(game.enterPlayers(QStringLiteral("21")));
    QVERIFY(game.enterPlayers(QStringLiteral("0")));
    QCOMPARE(shown(fehler), (QStringList { QStringLiteral("Eingabe ungültig"), QStringLiteral("Eingabe ungültig") }));
}

// Needs the AT-SPI bridge. A window or a control that a screen reader may have met while it was
// hidden is met anew once it is shown: new accessible objects, which report themselves visible.
void TestAccessibility::shownWindowsAreMetAnew()
{
    KELVARN_NEED_SCREEN_READER_BRIDGE();

    GameFixture game;
    QVERIFY(game.enterPlayers(QStringLiteral("3")));
    // Back in the event loop, where a screen reader could ask about the hidden window.
    QCoreApplication::processEvents();
    Eigenschaften* statistics = game.navigator.eigenschaften();
    QWidget* players = GameFixture::control(statistics, EigenschaftenNames::AnzSpieler);
    QAccessibleInterface* hidden = QAccessible::queryAccessibleInterface(players);
    QVERIFY(hidden->state().invisible);
    const QAccessible::Id hiddenId = QAccessible::uniqueId(hidden);
    const QAccessible::Id hiddenWindowId = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(statistics));

    QVERIFY(GameFixture::click(GameFixture::control(game.board(), SpielfeldNames::Label1)));
    QVERIFY(statistics->isVisible());
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(players);
    QVERIFY(QAccessible::uniqueId(shown) != hiddenId);
    QVERIFY(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(statistics)) != hiddenWindowId);
    QVERIFY(!shown->state().invisible);
    QCOMPARE(shown->text(QAccessible::Name), QStringLiteral("3"));

    // A rule icon shown on the board after a throw, once hidden, is met anew too.
    QVERIFY(GameFixture::clickButton(statistics, EigenschaftenNames::Ok));
    QVERIFY(game.board()->isVisible());
    QList<QPair<QWidget*, QAccessible::Id>> icons;
    for (const char16_t* name : SpielfeldNames::icons) {
        QWidget* icon = GameFixture::control(game.board(), name);
        icons.append({ icon, QAccessible::uniqueId(QAccessible::queryAccessibleInterface(icon)) });
    }
    for (int turn = 0; turn < 200; ++turn) {
        QCoreApplication::processEvents();
        QVERIFY(game.throwDice());
        const auto lit = std::find_if(icons.begin(), icons.end(), [](const auto& icon) { return icon.first->isVisible(); });
        if (lit != icons.end()) {
            QAccessibleInterface* now = QAccessible::queryAccessibleInterface(lit->first);
            QVERIFY(QAccessible::uniqueId(now) != lit->second);
            QVERIFY(!now->state().invisible);
            return;
        }
        if (TestAccess::board(*game.board()).messenEnabled())
            QVERIFY(game.timeDrink(1000));
        QVERIFY(GameFixture::clickButton(game.board(), SpielfeldNames::Ausgefuehrt));
    }
    QFAIL("no rule icon came up in 200 turns");
}

void TestAccessibility::activatedWindowsAnnounceWhatTheyAreAbout_data()
{
    windowsSayWhatTheyAreAbout_data();
}

// Needs the AT-SPI bridge. A window that becomes the active one announces its description, from
// itself: Orca 48 reads no description of a window that comes to the front.
void TestAccessibility::activatedWindowsAnnounceWhatTheyAreAbout()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QSKIP("no announcements before Qt 6.8: the screen readers of that time read a window's description with it");
#else
    QFETCH(QString, window);
    QFETCH(QString, description);
    KELVARN_NEED_SCREEN_READER_BRIDGE();

    events.clear();
    const auto previous = QAccessible::installUpdateHandler(collect);
    auto restore = qScopeGuard([previous] { QAccessible::installUpdateHandler(previous); });
    auto announced = [](const QObject* from) {
        QStringList messages;
        for (const Event& e : std::as_const(events))
            if (e.type == QAccessible::Announcement && e.object == from)
                messages.append(e.message);
        return messages;
    };
    auto anyAnnouncement = [] {
        return std::any_of(events.begin(), events.end(), [](const Event& e) { return e.type == QAccessible::Announcement; });
    };

    Stage stage(window);
    QVERIFY(stage.window);
    // Hidden behind another, the window says nothing; brought to the front, it tells its description.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    events.clear();
    stage.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(stage.window));
    QTRY_VERIFY(!announced(stage.window).isEmpty());
    QCOMPARE(announced(stage.window), QStringList { description });

    // Left and come back to, it tells it again; a window without a description announces nothing.
    events.clear();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCoreApplication::processEvents();
    QVERIFY(!anyAnnouncement());
    stage.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(stage.window));
    QTRY_VERIFY(!announced(stage.window).isEmpty());
    QCOMPARE(announced(stage.window), QStringList { description });
#endif
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
