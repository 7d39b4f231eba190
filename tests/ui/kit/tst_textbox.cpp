// The game's one-line text box against the toolkit's line edit it stands in for: the same keys
// give the same text, cursor and selection, and a box whose text fits looks the same to the pixel.
// Then what the box is for: a paste of ten megabytes is held whole, undone, read by assistive
// technology and by the welcome window's Ok.

#include "art/fonts.h"
#include "kit/accessibility.h"
#include "kit/controls.h"
#include "kit/textbox.h"
#include "scoreboard/scoreboard.h"
#include "support/bridge.h"
#include "support/quietstacking.h"
#include "support/testaccess.h"
#include "welcome/playercount.h"
#include "windows/wilkommen.h"
#include "windows/wilkommennames.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kelvarn;

namespace {

// One step of a script, as a player does it: "type:text", "key:Shift+Left" (portable text),
// "std:Undo" (a standard key), "clipboard:text", "clipboard-cleared:", "click:x" (a left click
// at x), "double:x".
void play(QWidget* target, const QString& step)
{
    // Split at the first colon, so an argument may hold colons and blanks of its own: "clipboard:
    // 7 " gives "clipboard" and "  7 " with the blanks kept.
    const qsizetype colon = step.indexOf(u':');
    const QString what = step.left(colon);
    const QString argument = step.mid(colon + 1);
    if (what == u"type") {
        // The characters go as bare text with no key code, so a script needs no Shift for
        // capitals. One event carries one UTF-16 unit.
        for (const QChar c : argument)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    } else if (what == u"key") {
        // The first combination of the sequence is the one played, so a step names one chord, such
        // as "Shift+Left", and two chords need two steps.
        const QKeyCombination key = QKeySequence(argument, QKeySequence::PortableText)[0];
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    } else if (what == u"std") {
        // Standard keys go by name so that a script follows the platform's own binding instead of
        // spelling out a chord that differs between systems.
        static const QHash<QString, QKeySequence::StandardKey> keys = {
            { QStringLiteral("Undo"), QKeySequence::Undo },
            { QStringLiteral("Redo"), QKeySequence::Redo },
            { QStringLiteral("SelectAll"), QKeySequence::SelectAll },
            { QStringLiteral("Copy"), QKeySequence::Copy },
            { QStringLiteral("Cut"), QKeySequence::Cut },
            { QStringLiteral("Paste"), QKeySequence::Paste },
            { QStringLiteral("DeleteStartOfWord"), QKeySequence::DeleteStartOfWord },
            { QStringLiteral("NextWord"), QKeySequence::MoveToNextWord },
            { QStringLiteral("PreviousWord"), QKeySequence::MoveToPreviousWord },
            { QStringLiteral("SelectPreviousWord"), QKeySequence::SelectPreviousWord },
        };
        // A name missing from the table marks the test failed and leaves play(), but the caller's
        // loop still goes on to the next step.
        QVERIFY2(keys.contains(argument), qPrintable(argument));
        QTest::keySequence(target, QKeySequence(keys.value(argument)));
    } else if (what == u"clipboard-cleared") {
        QGuiApplication::clipboard()->clear();
    } else if (what == u"clipboard") {
        QGuiApplication::clipboard()->setText(argument);
    } else if (what == u"click" || what == u"double") {
        // The argument is an x in the widget's own pixels, taken at half its height. "click:400"
        // therefore lies past the right edge of a box 190 wide.
        const QPoint at(argument.toInt(), target->height() / 2);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        // The double click follows the plain click at the same point, as from a real mouse, so the
        // cursor has already been placed when the word is selected.
        if (what == u"double")
            QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
    } else {
        // An unknown step has to fail loudly: it would otherwise do nothing to both widgets, and
        // the two would still compare equal.
        QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
    }
}

// What a script leaves behind in one of the two widgets. The clipboard belongs to the whole
// application, not to the widget, so a state must be taken before anything else is played.
struct State {
    QString text;
    int cursor;
    QString selected;
    bool undo;
    bool redo;
    QString clipboard;
};

// A template because the line edit and the box are matched by the names of their getters, not by a
// common base that has them.
template <typename Box>
State stateOf(const Box& box)
{
    // Filled by position, in the order of State's fields. Undo and redo are both bool, so swapping
    // them would still compile.
    return { box.text(), box.cursorPosition(), box.selectedText(), box.isUndoAvailable(), box.isRedoAvailable(),
        QGuiApplication::clipboard()->text() };
}

// For failure messages: texts are cut to 40 characters, so two long ones that differ further on
// read the same here although the comparison told them apart.
QString describe(const State& s)
{
    return QStringLiteral("\"%1\" cursor %2 selected \"%3\" undo %4 redo %5 clipboard \"%6\"")
        .arg(s.text.left(40))
        .arg(s.cursor)
        .arg(s.selected.left(40))
        .arg(s.undo)
        .arg(s.redo)
        .arg(s.clipboard.left(40));
}

// The toolkit's line edit and the box over it on one window, with one text and one face, each
// driven by the same script from the same clipboard.
struct SideBySide {
    // Builds both edits with the same text, then gives them the same face, place and read-only
    // state, so that a difference after a script comes from how they handle it.
    explicit SideBySide(const QString& initial, bool readOnly = false)
        : reference(new QLineEdit(initial, &window))
        , box(new kit::TextBox(initial, &window))
    {
        window.resize(200, 40);
        const QFont font = art::blackletter(12, true);
        // Both lie on the same rectangle, the box in front because it was made later. The steps
        // are sent to a given widget, so the covered line edit still gets its own.
        for (QWidget* edit : { static_cast<QWidget*>(reference), static_cast<QWidget*>(box) }) {
            edit->setFont(font);
            edit->setGeometry(0, 0, 190, 25);
        }
        reference->setReadOnly(readOnly);
        box->setReadOnly(readOnly);
        window.show();
    }
    // To be waited for before a script is played; a false result means the window never came up in
    // time.
    [[nodiscard]] bool shown() { return QTest::qWaitForWindowExposed(&window); }
    // Plays a script on one of the edits from a known clipboard. Without the reset the second run
    // would start with what the first one cut or copied: "cut and paste" leaves "ab" there.
    static void run(QWidget* edit, const QStringList& steps)
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard"));
        for (const QString& step : steps)
            play(edit, step);
    }

    // Must stay declared before the two pointers: members are initialised in this order, and both
    // edits take the window as their parent. The window owns them and deletes them.
    QWidget window;
    QLineEdit* reference;
    kit::TextBox* box;
};

// 2^20 = 1,048,576, here counted in UTF-16 units: ten of them are 10,485,760 characters, or twice
// as many bytes.
constexpr qsizetype mebi = qsizetype(1) << 20;

// The alphabet over and over, index 26 being "a" again. Unlike a run of one digit, it shows a
// piece that was lost or moved, unless the shift is a multiple of 26.
QString letters(qsizetype n)
{
    // Left unfilled to spare writing megabytes twice; the loop below sets all n characters before
    // the text is read.
    QString text(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        text[i] = QChar(u'a' + char16_t(i % 26));
    return text;
}

} // namespace

// QTest runs initTestCase() once and then the slots in the order declared, each test once per row
// of its _data() slot. The tests of editing, menu, looks and assistive technology take a live
// QLineEdit as the measure, so their rows hold no expected result; the tests of marks and of huge
// pastes carry their own expectations or work them out from the row.
class TestTextBox final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void editsAsALineEdit_data();
    void editsAsALineEdit();
    void offersTheLineEditsMenu_data();
    void offersTheLineEditsMenu();
    void looksAsALineEdit_data();
    void looksAsALineEdit();
    void cursorOverMarks_data();
    void cursorOverMarks();
    void holdsAHugePaste_data();
    void holdsAHugePaste();
    void tellsAssistiveTechnology_data();
    void tellsAssistiveTechnology();
};

void TestTextBox::initTestCase()
{
    kelvarn::test::quietOffscreenStacking();
    // Before a test asks for the blackletter face. A failure here keeps QTest from running the
    // tests at all, rather than comparing boxes in some fallback face.
    QVERIFY(art::registerFonts());
    kit::installAccessibility();
    // A steady cursor, as the game has it, so that both boxes show it at every grab.
    QApplication::setCursorFlashTime(0);
}

void TestTextBox::editsAsALineEdit_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("steps");
    // Read as UTF-8 because some rows hold combining marks and a character outside the 16-bit
    // range.
    auto row = [](const char* name, const char* initial, QStringList steps) {
        QTest::newRow(name) << QString::fromUtf8(initial) << steps;
    };
    // A fresh line edit has its cursor behind the text, so the rows start from the end: typing 12
    // after "0" gives "012".
    row("typing after the 0", "0", { "type:12" });
    row("typing over everything", "0", { "std:SelectAll", "type:17" });
    // The cursor goes from 5 to 3, Backspace takes the 3, Delete takes the 4, and the x lands
    // between: "12x5".
    row("backspace and delete", "12345", { "key:Left", "key:Left", "key:Backspace", "key:Delete", "type:x" });
    // Home and Right put the cursor at 1, the two shifted steps select "bc", and Z replaces it:
    // "aZdef".
    row("shift selection and typing over it", "abcdef", { "key:Home", "key:Right", "key:Shift+Right", "key:Shift+Right", "type:Z" });
    // The anchor stays at 6 while the other end moves: first "abc de" is selected, then the
    // selection flips over to "f".
    row("selection to the start and end", "abc def", { "key:Left", "key:Shift+Home", "key:Shift+End" });
    row("left and right collapse a selection", "abcdef", { "std:SelectAll", "key:Left", "key:Shift+Right", "key:Right" });
    row("word moves", "eins, zwei  drei", { "key:Home", "std:NextWord", "std:NextWord", "std:NextWord", "std:PreviousWord" });
    row("word erasing", "eins zwei drei", { "std:DeleteStartOfWord", "key:Ctrl+Backspace", "type:x" });
    row("word selection backwards", "eins zwei", { "std:SelectPreviousWord", "std:SelectPreviousWord", "key:Backspace" });
    // Cuts "ab" out, leaving "cdef", and pastes it at the end: "cdefab".
    row("cut and paste", "abcdef", { "key:Home", "key:Shift+Right", "key:Shift+Right", "std:Cut", "key:End", "std:Paste" });
    row("copy and paste over a selection", "12", { "std:SelectAll", "std:Copy", "key:Right", "std:Paste", "key:Home", "key:Shift+Right", "std:Paste" });
    // The step overrides the clipboard that run() sets up. The blanks must survive: "  7 "
    // replaces the 0 and typing 1 makes it "  7 1".
    row("paste of the clipboard", "0", { "clipboard:  7 ", "std:SelectAll", "std:Paste", "type:1" });
    row("undo of typing in one step", "0", { "type:123", "std:Undo" });
    row("undo of typing then erasing", "0", { "type:123", "key:Backspace", "key:Backspace", "std:Undo", "std:Undo", "std:Redo" });
    row("undo of a paste and what came after", "0", { "clipboard:4711", "std:SelectAll", "std:Paste", "type:9", "std:Undo", "std:Undo", "std:Redo", "std:Redo" });
    row("undo after moving", "ab", { "type:c", "key:Home", "type:d", "std:Undo", "std:Undo", "std:Undo" });
    row("undo of typing over a selection", "abc", { "std:SelectAll", "type:xy", "std:Undo" });
    // Undo takes 12 back in one step, the 3 makes "03", and the Redo then has nothing left to
    // bring back.
    row("new typing drops the redo", "0", { "type:12", "std:Undo", "type:3", "std:Redo" });
    // Six UTF-16 units in three clusters: Left goes from 6 to 5 to 2, and the shifted Left selects
    // the first letter with its mark for Delete to take.
    row("combining marks", "e\u0301e\u0308\u0323x", { "key:Left", "key:Left", "key:Shift+Left", "key:Delete", "key:End", "key:Backspace" });
    // The emoji takes two units, so the text is four long. Backspace at 3 must take both halves;
    // half a pair left behind would be broken text.
    row("a surrogate pair", "a\U0001F600b", { "key:Left", "key:Backspace", "key:Left", "key:Delete" });
    row("a control character shown as a blank", "ab\u0001cd ef", { "key:Home", "std:NextWord", "std:NextWord" });
    row("a click places the cursor", "1234567", { "click:4", "type:x", "click:400", "type:y" });
    row("a double click selects a word", "ab cd", { "double:4", "type:z" });
}

// Both driven alike, the box and the toolkit's line edit end with the same text, cursor,
// selection, undo and redo, and clipboard.
void TestTextBox::editsAsALineEdit()
{
    QFETCH(QString, initial);
    QFETCH(QStringList, steps);

    SideBySide both(initial);
    QVERIFY(both.shown());
    SideBySide::run(both.reference, steps);
    // Taken before the box has its turn, since the second run sets the shared clipboard anew.
    const State expected = stateOf(*both.reference);
    SideBySide::run(both.box, steps);
    const State got = stateOf(*both.box);
    // Compared field by field, so a field added to State has to be added here too. The message
    // then shows both states whole.
    QVERIFY2(got.text == expected.text && got.cursor == expected.cursor && got.selected == expected.selected
            && got.undo == expected.undo && got.redo == expected.redo && got.clipboard == expected.clipboard,
        qPrintable(QStringLiteral("box %1, line edit %2").arg(describe(got), describe(expected))));
}

void TestTextBox::offersTheLineEditsMenu_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("steps");
    auto row = [](const char* name, const char* initial, bool readOnly, QStringList steps) {
        QTest::newRow(name) << QString::fromUtf8(initial) << readOnly << steps;
    };
    // run() has put a text on the clipboard by then, so it has to be emptied by a step for Paste
    // to be tested with nothing to paste.
    row("empty, nothing on the clipboard", "", false, { "clipboard-cleared:" });
    row("text, nothing selected", "123", false, {});
    row("part selected", "abcdef", false, { "key:Home", "key:Shift+Right" });
    row("all selected", "abcdef", false, { "std:SelectAll" });
    row("typed: undo offered", "0", false, { "type:12" });
    row("undone: redo offered", "0", false, { "type:12", "std:Undo" });
    row("read-only, part selected", "abcdef", true, { "key:Home", "key:Shift+Right" });
}

// The box's context menu holds the toolkit's line edit's entries, in its order, its words and
// shortcuts, enabled alike, with the same icons.
void TestTextBox::offersTheLineEditsMenu()
{
    QFETCH(QString, initial);
    QFETCH(bool, readOnly);
    QFETCH(QStringList, steps);

    SideBySide both(initial, readOnly);
    QVERIFY(both.shown());
    // Both scripts are done before either menu is built, so the two menus see the same clipboard
    // when they decide whether Paste is enabled.
    SideBySide::run(both.reference, steps);
    SideBySide::run(both.box, steps);

    // Turns a menu into lines that compare in order. The toolkit writes the shortcut into the
    // entry's text, so the text covers it; of the icon, what counts is whether there is one.
    const auto entries = [](const QMenu* menu) {
        QStringList listed;
        for (const QAction* action : menu->actions())
            listed.append(action->isSeparator() ? QStringLiteral("----")
                                                : QStringLiteral("%1 %2 %3").arg(action->text(),
                                                      action->isEnabled() ? u"on" : u"off",
                                                      action->icon().isNull() ? u"-" : u"icon"));
        return listed;
    };
    // The toolkit hands this menu over to the caller, who has to delete it.
    const std::unique_ptr<QMenu> expected(both.reference->createStandardContextMenu());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), both.box->mapToGlobal(QPoint(5, 5)));
    // The box opens the menu from its own event handler and must not block there: the lines below
    // run while the menu is still open.
    QApplication::sendEvent(both.box, &event);
    // The object name is the one the toolkit gives a line edit's menu. The box's menu has to bear
    // it too and be a descendant of the box to be found.
    auto* menu = both.box->findChild<QMenu*>(QStringLiteral("qt_edit_menu"));
    QVERIFY(menu);
    // Listed before the menu is closed, since closing it may also delete it.
    const QStringList got = entries(menu);
    menu->close();
    QCOMPARE(got, entries(expected.get()));
}

void TestTextBox::looksAsALineEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    const QSize welcome(25, 25);
    QTest::newRow("the 0, unfocused") << QStringLiteral("0") << welcome << false << 0 << 0;
    QTest::newRow("the 0 with the cursor") << QStringLiteral("0") << welcome << true << 0 << 0;
    QTest::newRow("empty with the cursor") << QString() << welcome << true << 0 << 0;
    QTest::newRow("a count") << QStringLiteral("12") << welcome << true << 0 << 0;
    QTest::newRow("a count selected") << QStringLiteral("12") << welcome << true << 0 << 2;
    QTest::newRow("scrolled to the cursor") << QStringLiteral("abc123xyz") << welcome << true << 0 << 0;
    // A negative length selects backwards: from 8 down to 5, that is "3xy", with the cursor at the
    // left end.
    QTest::newRow("scrolled, part selected") << QStringLiteral("abc123xyz") << welcome << true << 8 << -3;
    // Four characters from index 3, "ahl:", with the cursor behind them at 7.
    QTest::newRow("a wider box") << QStringLiteral("Anzahl: 7, acht") << QSize(120, 25) << true << 3 << 4;
    QTest::newRow("marks on a letter") << QStringLiteral("e\u0301\u0302\u0303") << QSize(60, 40) << true << 0 << 0;
}

// Where the text fits in what the box lays out, it is the line edit to the pixel: the style's
// panel and frame, the margins, the line's place, the selection and the cursor.
void TestTextBox::looksAsALineEdit()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(bool, focused);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);

    QWidget window;
    window.resize(300, 100);
    auto* reference = new QLineEdit(text, &window);
    auto* box = new kit::TextBox(text, &window);
    // A place for the focus to go in the unfocused rows.
    QLineEdit* other = new QLineEdit(&window);
    other->setGeometry(0, 60, 40, 20);
    box->setFace(art::blackletter(12, true));
    // Taken from the box after its face is set, so both paint with the very same font.
    reference->setFont(box->font());
    reference->setGeometry(QRect(QPoint(0, 0), size));
    box->setGeometry(QRect(QPoint(150, 0), size));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Gives one edit the focus, the selection and then its picture. The edit comes in twice, as a
    // QWidget and as its own type, because setSelection() is not a QWidget's.
    auto look = [&](QWidget* shown, auto* edit) {
        // The reason matters: a line edit that gets the focus by Tab selects its whole text, which
        // would spoil the rows without a selection.
        shown->setFocus(Qt::OtherFocusReason);
        if (selectLength != 0)
            edit->setSelection(selectFrom, selectLength);
        // After the selection, so an unfocused edit is pictured as one that had the focus and lost
        // it.
        if (!focused)
            other->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        return shown->grab().toImage();
    };
    const QImage expected = look(reference, reference);
    const QImage got = look(box, box);
    QCOMPARE(got.size(), expected.size());
    // Exact equality, with no tolerance for a pixel. The file names carry the row's name, so that
    // failing rows do not overwrite each other's pictures.
    if (got != expected) {
        // Both pictures, to look at.
        const QString stem = QDir::temp().filePath(QStringLiteral("tst_textbox-") + QString::fromLatin1(QTest::currentDataTag()));
        got.save(stem + QStringLiteral("-box.png"));
        expected.save(stem + QStringLiteral("-lineedit.png"));
        QFAIL(qPrintable(QStringLiteral("the box paints otherwise than the line edit: %1-*.png").arg(stem)));
    }
}

void TestTextBox::cursorOverMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cluster");
    // The cluster is the letter and its marks: 1 + 3 = 4, so the cursor goes from 0 to 4 and then
    // to 5, behind the b.
    QTest::newRow("three marks") << QString(u'a' + QString(3, QChar(0x301)) + u'b') << 4;
    QTest::newRow("two thousand marks") << QString(u'a' + QString(2000, QChar(0x301)) + u'b') << 2001;
    QTest::newRow("half a million marks") << QString(u'3' + QString(500'000, QChar(0x308)) + u'b') << 500'001;
}

// A cluster is one step of the cursor however long it is, and Delete takes it whole, Backspace
// one mark.
void TestTextBox::cursorOverMarks()
{
    QFETCH(QString, text);
    QFETCH(int, cluster);
    // Never shown: the keys are sent straight to the box, which has to move over clusters without
    // having been painted.
    kit::TextBox box(text, nullptr);
    box.resize(25, 25);
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Right);
    QCOMPARE(box.cursorPosition(), cluster);
    QTest::keyClick(&box, Qt::Key_Right);
    QCOMPARE(box.cursorPosition(), int(text.size()));
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClick(&box, Qt::Key_Left);
    QCOMPARE(box.cursorPosition(), 0);
    QTest::keyClick(&box, Qt::Key_Right);
    QTest::keyClick(&box, Qt::Key_Backspace);
    // One mark is gone and the letter stays: with three marks, the letter with two marks and then
    // the b.
    QCOMPARE(box.text(), text.left(cluster - 1) + u'b');
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Delete);
    QCOMPARE(box.text(), QStringLiteral("b"));
    // Takes back the Delete alone; the mark erased by Backspace before it stays erased.
    box.undo();
    QCOMPARE(box.text(), text.left(cluster - 1) + u'b');
}

void TestTextBox::holdsAHugePaste_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("10 MiB of digits") << QString(10 * mebi, u'7');
    QTest::newRow("10 MiB of letters") << letters(10 * mebi);
    QTest::newRow("3 and half a million marks") << QString(u'3' + QString(500'000, QChar(0x308)));
    QTest::newRow("7 and a million blanks") << QString(u" 7" + QString(1'000'000, u' '));
    QTest::newRow("a count of 19 after a million zeros") << QString(QString(1'000'000, u'0') + u"19");
}

// On the welcome window as a player does it: everything selected, the clipboard pasted, one key
// typed, undone, and Ok. The box holds the whole text all along, gives it back, and the Ok reads
// it as the count rule does.
void TestTextBox::holdsAHugePaste()
{
    QFETCH(QString, pasted);
    // A fixed locale, so that reading and writing the count does not hang on the machine's
    // settings.
    Scoreboard scoreboard { QLocale(QStringLiteral("de_DE")) };
    Wilkommen welcome(scoreboard);
    welcome.show();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));
    auto* box = welcome.findChild<kit::TextBox*>(QString::fromUtf16(WilkommenNames::AnzSpieler));
    QVERIFY(box);
    const QString before = box->text();

    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(box, QKeySequence(QKeySequence::SelectAll));
    QTest::keySequence(box, QKeySequence(QKeySequence::Paste));
    QCoreApplication::processEvents();
    // The size goes first for a readable failure; the text itself is checked with QVERIFY, which
    // does not print megabytes as QCOMPARE would try to.
    QCOMPARE(box->text().size(), pasted.size());
    QVERIFY(box->text() == pasted);
    QCOMPARE(box->cursorPosition(), int(pasted.size()));

    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QStringLiteral("5"), Qt::NoModifier);
    QCOMPARE(box->text().size(), pasted.size() + 1);
    QVERIFY(box->text() == pasted + u'5');
    // The typed 5 and the paste are two undo steps: the first undo gives the paste back, the
    // second the text it replaced.
    box->undo();
    QVERIFY(box->text() == pasted);
    box->undo();
    QCOMPARE(box->text(), before);
    // Brings back the paste without the 5, so that the checks below and the Ok work on exactly the
    // pasted text.
    box->redo();
    QVERIFY(box->text() == pasted);

    // What a screen reader reads.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box);
    QVERIFY(reader && reader->textInterface());
    QCOMPARE(reader->textInterface()->characterCount(), int(pasted.size()));
    QVERIFY(reader->textInterface()->text(0, int(pasted.size())) == pasted);
    QVERIFY(reader->text(QAccessible::Value) == pasted);
    // Selected whole, it is the selection whole, for a copy too.
    box->selectAll();
    QVERIFY(box->selectedText() == pasted);
    // Neither is a possible answer, so a reader that leaves them untouched fails the checks.
    int start = -1;
    int end = -1;
    reader->textInterface()->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, int(pasted.size()));

    // The Ok's answer is the count rule's for the whole text.
    const auto expected = readPlayerCount(pasted, scoreboard.locale());
    QSignalSpy accepted(&welcome, &Wilkommen::playerCountAccepted);
    TestAccess::clickOk(welcome);
    auto* fehler = welcome.findChild<QLabel*>(QString::fromUtf16(WilkommenNames::fehler));
    // Either the count is accepted once and no error shows, or nothing is accepted and the error
    // is visible.
    QCOMPARE(accepted.size(), expected ? 1 : 0);
    QCOMPARE(fehler->isVisible(), !expected);
    if (expected)
        QCOMPARE(scoreboard.text(Scoreboard::Field::AnzSpieler), playerCountText(*expected, scoreboard.locale()));
    // The Ok must leave the box's text alone, whether it was accepted or not.
    QVERIFY(box->text() == pasted);
}

namespace {

// What assistive technology was told of one object, in order.
struct Told {
    QAccessible::Event type;
    int position;
    // Its meaning goes by the event: the text put in or taken out, "old>new" for an exchange, the
    // end of a selection as a number, and empty for the cursor.
    QString text;
    bool operator==(const Told&) const = default;
};
// Globals because the toolkit takes a plain function as its update handler, with no place for data
// of the caller's.
QObject* g_listened = nullptr;
std::vector<Told> g_told;

// Notes down the text, cursor and selection events of the object listened to and drops the rest,
// so that other widgets and unrelated events do not disturb the comparison.
void listen(QAccessibleEvent* event)
{
    if (event->object() != g_listened)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        g_told.push_back({ e->type(), e->changePosition(), e->textInserted() });
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        g_told.push_back({ e->type(), e->changePosition(), e->textRemoved() });
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        // Both halves in one string: "0" exchanged for "7" becomes "0>7".
        g_told.push_back({ e->type(), e->changePosition(), e->textRemoved() + u'>' + e->textInserted() });
        break;
    }
    case QAccessible::TextCaretMoved:
        g_told.push_back({ event->type(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition(), {} });
        break;
    case QAccessible::TextSelectionChanged: {
        const auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        g_told.push_back({ e->type(), e->selectionStart(), QString::number(e->selectionEnd()) });
        break;
    }
    default:
        break;
    }
}

QString describe(const std::vector<Told>& told)
{
    QStringList said;
    // The event type is written in hexadecimal, to be looked up among the values of
    // QAccessible::Event.
    for (const Told& t : told)
        said << QStringLiteral("%1@%2 %3").arg(int(t.type), 0, 16).arg(t.position).arg(t.text);
    return said.join(QStringLiteral(", "));
}

} // namespace

void TestTextBox::tellsAssistiveTechnology_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("setText");
    // The null text in the last column stands for no call of setText() at all.
    QTest::newRow("typing") << QStringLiteral("0") << QStringList { "type:12" } << QString();
    QTest::newRow("selecting and erasing")
        << QStringLiteral("012") << QStringList { "key:Shift+Left", "key:Shift+Left", "key:Backspace", "key:Left" }
        << QString();
    QTest::newRow("typing over everything") << QStringLiteral("0") << QStringList { "std:SelectAll", "type:7" } << QString();
    // Sets the clipboard itself, because this test plays its steps without SideBySide::run() and
    // its preset.
    QTest::newRow("a paste") << QStringLiteral("0") << QStringList { "clipboard:19", "std:Paste", "key:Home" } << QString();
    QTest::newRow("a new text") << QStringLiteral("0") << QStringList { "type:3" } << QStringLiteral("42");
    QTest::newRow("a new text in an empty box") << QString() << QStringList {} << QStringLiteral("42");
    QTest::newRow("the text taken away") << QStringLiteral("42") << QStringList {} << QStringLiteral("");
}

// The box tells of its changes what the line edit tells of the same changes, in the same order.
void TestTextBox::tellsAssistiveTechnology()
{
    QFETCH(QString, initial);
    QFETCH(QStringList, steps);
    QFETCH(QString, setText);
    KELVARN_NEED_SCREEN_READER_BRIDGE();

    const auto previous = QAccessible::installUpdateHandler(listen);
    // The checks below return early when they fail. The guard still puts the former handler back
    // and forgets the pointer to a local widget.
    auto restore = qScopeGuard([previous] {
        QAccessible::installUpdateHandler(previous);
        g_listened = nullptr;
    });
    // Listens to one box through the steps and the new text, and hands back what was told.
    // Generic, since both kinds of box go through it; they are made beforehand, so their building
    // is not recorded.
    auto run = [&](auto& box) {
        g_listened = &box;
        g_told.clear();
        for (const QString& step : steps)
            play(&box, step);
        if (!setText.isNull())
            box.setText(setText);
        // Hands the record over and leaves it empty for the next run.
        return std::exchange(g_told, {});
    };
    QLineEdit reference(initial, nullptr);
    const std::vector<Told> expected = run(reference);
    kit::TextBox box(initial, nullptr);
    const std::vector<Told> got = run(box);
    // Two empty records would be equal too: this makes sure that something was told at all.
    QVERIFY(!expected.empty());
    QVERIFY2(got == expected, qPrintable(QStringLiteral("box: %1\nline edit: %2").arg(describe(got), describe(expected))));
}

QTEST_MAIN(TestTextBox)
#include "tst_textbox.moc"
