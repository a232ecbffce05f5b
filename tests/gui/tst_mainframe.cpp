// The main window offscreen: menus and toolbar in both menu states, keys
// through the accelerator table, the bar toggles, several windows on one
// document, and the save question on closing.

// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"

// Qt
#include "ShellTestSupport.h"
#include "qt/KeyTranslation.h"
#include "qt/ToolbarDock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QMap>
#include <QMimeData>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

// std
#include <algorithm>
#include <functional>

using namespace quorvex;
using namespace quorvex::test;

// Runs the complete application shell in-process, works it with synthetic keys, triggered menu
// actions, pointer moves and drag events, and compares what the windows, menus, captions and
// documents then show. Qt Test calls init before and cleanup after each test slot, so a test
// begins with a new shell holding one untitled document window, and most tests then open a small
// file written for them. Dialogs are modal, so an answer has to be queued on a ModalAnswerer
// before the action that opens the dialog. The temporary folder outlives the single tests, while
// the shell does not.
class tst_MainFrame : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withoutDocumentOnlyApplicationCommandsAreEnabled();
    void toolbarHasItsButtonsInGroups();
    void menuKeyTextsBindNothing();
    void keyPressesMapToTheTable_data();
    void keyPressesMapToTheTable();
    void unboundAndDisabledKeysDoNothing();
    void keysReachTheActiveView();
    void undoRedoAndPasteOverFromMenusAndKeys();
    void contextMenuTakesTheCommandRoute();
    void barTogglesShowTheirState();
    void buttonsShowTheStateOfTheirMenuItems();
    void floatingToolbarWrapsIntoRows();
    void severalWindowsOnOneDocument();
    void modifiedMarkInCaptionsAndWindowMenu();
    void renameClearExitAndTypeToSelectByKeys();
    void windowCommandsArrangeTheWindows();
    void captionStaysWhileAWindowIsMaximised();
    void droppedFilesOpenAsOpenOpensThem();
    void saveQuestionOnClosingTheLastWindow();
    void yesOnAnUntitledDocumentAsksForAName();
    void exitCancelledKeepsEverything();

private:
    // Dereferences m_shell without a check, so it is valid only between init and cleanup.
    CMainFrame& frame() { return *m_shell->frame(); }
    /// The item list of a document window.
    static QListWidget* listOf(CChildFrame* child) { return child->form()->itemListWidget(); }

    // Lives as long as the test object, so files stay from one test to the next. Two tests use the
    // name keys.pcg; each writes the file anew before opening it. Being declared before m_shell,
    // the folder is also destroyed after it.
    QTemporaryDir m_files;
    std::unique_ptr<ApplicationShell> m_shell;
};

// Starting with no arguments leaves one window, "Untitled PCG1", and the tests count on it: after
// one file is opened there are two child frames, and the untitled one is the front of the list.
// The wait for exposure comes last because the checks on hovering, activation and geometry need a
// window that is really shown.
void tst_MainFrame::init()
{
    m_shell = std::make_unique<ApplicationShell>();
    QVERIFY(m_shell->start({}));
    frame().show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame()));
}

// Runs after failed tests too, so it cannot presume what state the shell is in. A dialog still on
// screen is waited for first, because the shell must not be destroyed beneath it. The modified
// flags go before the reset, so that the teardown raises no save question.
void tst_MainFrame::cleanup()
{
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // Nothing left to ask about.
    for (CMDIDoc* doc : m_shell->app().GetDocuments())
        doc->SetModifiedFlag(false);
    m_shell.reset();
}

void tst_MainFrame::withoutDocumentOnlyApplicationCommandsAreEnabled()
{
    // The start window is the only one, so closing it also closes the last document and the menu
    // bar changes to its shorter set, without Edit and Window.
    QVERIFY(frame().childFrames().front()->close());
    QCOMPARE(menuBarTitles(frame()), (QStringList{"&File", "&View", "&Tools", "&Help"}));
    QCOMPARE(menuTexts(menuBarMenu(frame(), "&File")),
             (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "-", "Recent File", "-", "E&xit\tCtrl+Q"}));
    QMenu* tools = menuBarMenu(frame(), "&Tools");
    QCOMPARE(menuTexts(tools), (QStringList{"&MIDI Settings...", "&Receive From Instrument..."}));
    // The menu is not opened here, so the signal it sends just before opening is emitted by hand,
    // and the item states are read as a user would find them.
    emit tools->aboutToShow();
    for (QAction* action : tools->actions())
        QVERIFY(action->isEnabled());

    // The buttons follow in idle time, without being told.
    QTRY_VERIFY(!frame().toolbarAction(ID_FILE_SAVE)->isEnabled());
    QList<int> enabled;
    // An id of 0 stands for a separator in the button table. The ids are gathered in table order,
    // so the comparison below also depends on New, Open and About coming in that order.
    for (const int id : toolbarButtons())
        if (id != 0 && frame().toolbarAction(id)->isEnabled())
            enabled.append(id);
    QCOMPARE(enabled, (QList<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT}));

    // Nothing is queued, so a window that a key opened would be counted as unanswered. Ctrl+A,
    // Ctrl+V and Ctrl+S have no document to work on and must leave the count at 0. Ctrl+O at the
    // end is the counter-check: it brings the count to 1, which shows that an opened window would
    // have been noticed.
    ModalAnswerer answerer;
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_V, Qt::CTRL | Qt::Key_S})
        QTest::keyClick(&frame(), key.key(), key.keyboardModifiers());
    // A key runs its command before keyClick returns, so a window it opened
    // has been shown and answered by now, as Open's shows.
    QVERIFY(frame().childFrames().empty());
    QCOMPARE(answerer.unanswered(), 0);
    QTest::keyClick(&frame(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(answerer.unanswered(), 1);
}

void tst_MainFrame::toolbarHasItsButtonsInGroups()
{
    QToolBar* bar = frame().toolBar();
    QCOMPARE(bar->iconSize(), QSize(16, 15));
    QList<int> ids;
    int buttons = 0;
    for (QAction* action : bar->actions()) {
        // Separators are written as 0, the form the button table uses, so that the whole sequence
        // can be compared with it in one step below.
        ids.append(action->isSeparator() ? 0 : action->data().toInt());
        if (action->isSeparator())
            continue;
        ++buttons;
        QVERIFY(!action->icon().isNull());
        // One resource string holds both texts: the part before the line break is the status bar
        // prompt, the part after it the tool tip. Without a line break, find gives npos, npos + 1
        // wraps to 0, and both checks expect the whole string.
        const std::string_view text = loadString(action->data().toInt());
        QCOMPARE(action->toolTip().toStdString(), std::string(text.substr(text.find('\n') + 1)));
        QCOMPARE(action->statusTip().toStdString(), std::string(text.substr(0, text.find('\n'))));
    }
    // 24 buttons and 7 separators make 31 entries. The numbers are fixed here because the
    // comparison with the table alone would still pass if an entry vanished from the table and the
    // bar together.
    QCOMPARE(buttons, 24);
    QCOMPARE(ids.count(0), 7);
    const auto expected = toolbarButtons();
    QCOMPARE(ids, QList<int>(expected.begin(), expected.end()));
    QVERIFY(bar->isMovable() && bar->isFloatable());
    QCOMPARE(bar->allowedAreas(), Qt::AllToolBarAreas);

    QCOMPARE(frame().statusBar()->currentMessage(), QStringLiteral("Ready"));
    // The pointer resting on a button shows its prompt; leaving gives "Ready" back.
    QWidget* cut = bar->widgetForAction(frame().toolbarAction(ID_EDIT_CUT));
    QTest::mouseMove(cut);
    QTRY_COMPARE(frame().statusBar()->currentMessage(),
                 QStringLiteral("Cut the selection and put it on the Clipboard"));
    QTest::mouseMove(frame().mdiArea()->viewport());
    QTRY_COMPARE(frame().statusBar()->currentMessage(), QStringLiteral("Ready"));
    // So does the pointer on a menu item.
    QMenu* file = menuBarMenu(frame(), "&File");
    frame().menuBar()->setActiveAction(file->menuAction());
    QVERIFY(QTest::qWaitForWindowExposed(file));
    // Entry 1 of the File menu is Open, after New at 0. Making it the active action has the effect
    // of the pointer resting on it, without depending on where the item is drawn.
    file->setActiveAction(file->actions().at(1));
    QTRY_COMPARE(frame().statusBar()->currentMessage(), QStringLiteral("Open an existing document"));
    file->close();
    QTRY_COMPARE(frame().statusBar()->currentMessage(), QStringLiteral("Ready"));
    // Offscreen there is no keyboard to ask: the lock panes stay hidden.
    for (int i = 0; i < 3; ++i)
        QVERIFY(frame().lockPane(i) && frame().lockPane(i)->isHidden());
    QCOMPARE(frame().lockPane(2)->text(), QStringLiteral("SCRL"));
}

// The key text after the tab in a menu item is only drawn. A shortcut set on the action would bind
// the key a second time beside the accelerator table, and Ctrl+K and Ctrl+G, which the table does
// not hold, would begin to work.
void tst_MainFrame::menuKeyTextsBindNothing()
{
    QMenu* edit = menuBarMenu(frame(), "&Edit");
    QVERIFY(edit);
    const QStringList texts = menuTexts(edit);
    QVERIFY(texts.contains("Edit Categories...\tCtrl+K"));
    QVERIFY(texts.contains("Find By Category...\tCtrl+G"));
    QCOMPARE(texts.front(), QStringLiteral("&Undo\tCtrl+Z"));
    QVERIFY(!edit->actions().front()->isEnabled());
    // The lambda calls itself for submenus, so it needs a named std::function that it can capture
    // by reference; an auto variable could not be used in its own initialiser. QVERIFY2 returns
    // from the lambda only, so after a failure the remaining menus are still walked and the test
    // is still marked as failed.
    const std::function<void(QMenu*)> check = [&check](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
            if (action->menu())
                check(action->menu());
        }
    };
    for (QAction* top : frame().menuBar()->actions())
        check(top->menu());
}

// Each row gives a key, its modifiers, the text the key types and the command expected, where 0
// means that no command is bound. The text matters because a Ctrl chord can type a control
// character: the letter's code less 64, so W (87) types 23, or \x17, and Q (81) types 17, or \x11.
void tst_MainFrame::keyPressesMapToTheTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("command");

    // Held as int, so that the flags can be combined with | and streamed into the int column
    // without a cast on each row.
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int alt = Qt::AltModifier;
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << shift << QString() << ID_EDIT_CUT;
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << ctrl << QString() << ID_EDIT_COPY;
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << shift << QString() << ID_EDIT_PASTE;
    QTest::newRow("Alt+Backspace") << int(Qt::Key_Backspace) << alt << QString() << ID_EDIT_UNDO;
    QTest::newRow("Shift+F6") << int(Qt::Key_F6) << shift << QString() << ID_PREV_PANE;
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << ctrl << QStringLiteral("\x17") << ID_FILE_CLOSE;
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << ctrl << QStringLiteral("\x11") << ID_APP_EXIT;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << QString() << ID_HELP_GUIDE;
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << QString() << ID_EDIT_RENAME;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << QString() << ID_EDIT_CLEAR;
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << ctrl << QString() << 0;
    // The sort entries are the characters of Ctrl+[ and Ctrl+], with or without text.
    QTest::newRow("Ctrl+[ typing 27")
        << int(Qt::Key_BracketLeft) << ctrl << QStringLiteral("\x1b") << ID_SORT_ASCENDING;
    QTest::newRow("Ctrl+] without text") << int(Qt::Key_BracketRight) << ctrl << QString() << ID_SORT_DESCENDING;
    // X11 types 27 for Ctrl+3 and 29 for Ctrl+5; Escape types 27 too.
    QTest::newRow("Ctrl+3 typing 27") << int(Qt::Key_3) << ctrl << QStringLiteral("\x1b") << ID_MOVE_DOWN;
    QTest::newRow("Ctrl+5 typing 29") << int(Qt::Key_5) << ctrl << QStringLiteral("\x1d") << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << QStringLiteral("\x1b") << 0;
    // Exact modifiers, main keyboard only, and no entry for K or G.
    QTest::newRow("Ctrl+Shift+N") << int(Qt::Key_N) << (ctrl | shift) << QString() << 0;
    QTest::newRow("Ctrl+keypad 1") << int(Qt::Key_1) << (ctrl | int(Qt::KeypadModifier)) << QString() << 0;
    QTest::newRow("Ctrl+K") << int(Qt::Key_K) << ctrl << QStringLiteral("\x0b") << 0;
    QTest::newRow("Ctrl+G") << int(Qt::Key_G) << ctrl << QStringLiteral("\x07") << 0;
    QTest::newRow("Meta+N") << int(Qt::Key_N) << (ctrl | int(Qt::MetaModifier)) << QString() << 0;
}

void tst_MainFrame::keyPressesMapToTheTable()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, command);
    // The event is built by hand and passed straight to the mapping, so a row tests the table
    // lookup alone, without focus, a window or the enable state of the command.
    const QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(acceleratorCommand(press), command);
}

void tst_MainFrame::unboundAndDisabledKeysDoNothing()
{
    const QString path = writePcgFile(m_files.filePath("keys.pcg"), {"Organ", "Strings"});
    QVERIFY(m_shell->app().OpenDocumentFile(path.toStdString()));
    CMyFormView* view = m_shell->app().GetActiveView();
    CChildFrame* child = frame().frameOf(*view);
    QListWidget* list = listOf(child);
    list->item(1)->setSelected(true);
    ModalAnswerer answerer;

    // Two kinds of key are mixed here. Ctrl+K, Ctrl+G and Escape have no entry in the table, while
    // Ctrl+Z, Alt+Backspace and Ctrl+V do name commands, but ones that cannot run yet: nothing has
    // been changed and nothing has been copied in this shell.
    const QList<QKeyCombination> keys{Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_G,     Qt::CTRL | Qt::Key_Z,
                                      Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_P, Qt::Key_F6,
                                      Qt::SHIFT | Qt::Key_F6,    Qt::Key_Escape,        Qt::CTRL | Qt::Key_V};
    for (const QKeyCombination key : keys)
        QTest::keyClick(list, key.key(), key.keyboardModifiers());
    // Keys work synchronously; the menu items below show that a window
    // they open is seen.
    QCOMPARE(answerer.unanswered(), 0);
    QVERIFY(answerer.messages().isEmpty());
    QVERIFY(!view->GetDocument()->IsModified());
    // The two windows are the untitled one from the start and keys.pcg. The single selected row,
    // set before the keys were sent, must also have survived them.
    QCOMPARE(frame().childFrames().size(), std::size_t(2));
    QCOMPARE(list->selectedItems().size(), 1);

    // The menu items that show Ctrl+K and Ctrl+G work.
    QMenu* edit = menuBarMenu(frame(), "&Edit");
    emit edit->aboutToShow();
    for (QAction* action : edit->actions())
        if (action->data().toInt() == ID_EDIT_CATEGORIES || action->data().toInt() == ID_EDIT_FINDBYCATEGORY) {
            QVERIFY(action->isEnabled());
            action->trigger();
        }
    // Each of the two commands opens one window for which no answer was queued, hence 2. It also
    // gives weight to the count of 0 above, since the same answerer does see such windows.
    QCOMPARE(answerer.unanswered(), 2);
}

void tst_MainFrame::keysReachTheActiveView()
{
    const QString path = writePcgFile(m_files.filePath("source.pcg"), {"Grand Piano", "Warm Pad", "Bass"});
    CMDIDoc* source = m_shell->app().OpenDocumentFile(path.toStdString());
    QVERIFY(source);
    CChildFrame* sourceFrame = frame().frameOf(*m_shell->app().GetActiveView());
    CChildFrame* untitled = frame().childFrames().front();
    QVERIFY(untitled != sourceFrame);
    // Opening a file makes its window the active one. The copy below therefore comes from this
    // view, and the paste needs the explicit switch to the untitled window.
    QCOMPARE(frame().mdiArea()->currentSubWindow(), sourceFrame);

    QListWidget* list = listOf(sourceFrame);
    const int count = list->count();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), count);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);

    frame().mdiArea()->setActiveSubWindow(untitled);
    QCOMPARE(m_shell->app().GetActiveView(), untitled->view());
    CMDIDoc* target = untitled->view()->GetDocument();
    QTest::keyClick(listOf(untitled), Qt::Key_V, Qt::ControlModifier);
    // The untitled document began with an empty first bank, so after the paste its size equals the
    // number of items copied. The names are compared through the records, not the list, to show
    // that the data itself arrived.
    QCOMPARE(int(target->m_programBanks[0].size()), count);
    QCOMPARE(recordName(target->m_programBanks[0][0].data()), recordName(source->m_programBanks[0][0].data()));
    QCOMPARE(listOf(untitled)->count(), count);
    QVERIFY(target->IsModified());

    // Ctrl+] is the character 29: Sort Descending in the active view.
    QTest::keyClick(listOf(untitled), Qt::Key_BracketRight, Qt::ControlModifier);
    // Of Grand Piano, Warm Pad and Bass, Warm Pad is last in the alphabet and so comes first when
    // descending. The "000." in front is the row number, which follows the new position.
    QVERIFY(listOf(untitled)->item(0)->text().startsWith("000.  Warm Pad"));
}

void tst_MainFrame::undoRedoAndPasteOverFromMenusAndKeys()
{
    const QString path = writePcgFile(m_files.filePath("undo.pcg"), {"Organ", "Strings", "Bass"});
    CMDIDoc* doc = m_shell->app().OpenDocumentFile(path.toStdString());
    QVERIFY(doc);
    QListWidget* list = listOf(frame().frameOf(*m_shell->app().GetActiveView()));
    QMenu* edit = menuBarMenu(frame(), "&Edit");
    // Finds an item by its command id after announcing the menu, because the texts and enable
    // states change with each step of the undo history. Ask again after each command instead of
    // keeping a result. The cast gives both return statements the same type, which the deduced
    // return type of a lambda requires.
    const auto item = [edit](int id) {
        emit edit->aboutToShow();
        for (QAction* action : edit->actions())
            if (action->data().toInt() == id)
                return action;
        return static_cast<QAction*>(nullptr);
    };
    QVERIFY(!item(ID_EDIT_UNDO)->isEnabled());
    QCOMPARE(item(ID_EDIT_REDO)->text(), QStringLiteral("Red&o\tCtrl+Y"));

    list->item(2)->setSelected(true);
    // The order goes from Organ, Strings, Bass to Bass, Organ, Strings. The name of the command
    // then appears in the Undo item's text and prompt, and moves to the Redo item once it is
    // undone.
    QTest::keyClick(list, Qt::Key_1, Qt::ControlModifier); // Move To Top
    QVERIFY(list->item(0)->text().startsWith("000.  Bass"));
    QVERIFY(item(ID_EDIT_UNDO)->isEnabled());
    QCOMPARE(item(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Move To Top\tCtrl+Z"));
    QCOMPARE(item(ID_EDIT_UNDO)->statusTip(), QStringLiteral("Undo Move To Top"));
    QVERIFY(!item(ID_EDIT_REDO)->isEnabled());

    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(list->item(0)->text().startsWith("000.  Organ"));
    // Undo brings back the selection as well as the order: Bass is selected again in row 2, where
    // it stood before the move. As this is the state of the file on disk, the document no longer
    // counts as modified.
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(2)});
    QVERIFY(!doc->IsModified());
    QCOMPARE(item(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo\tCtrl+Z"));
    QCOMPARE(item(ID_EDIT_UNDO)->statusTip(), QStringLiteral("Undo the last action"));
    QCOMPARE(item(ID_EDIT_REDO)->text(), QStringLiteral("Red&o Move To Top\tCtrl+Y"));
    // Both key pairs are walked through: Ctrl+Shift+Z redoes the move, Alt+Backspace undoes it and
    // Ctrl+Y redoes it again, so Bass is first and the document modified at the end.
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(list->item(0)->text().startsWith("000.  Bass"));
    QTest::keyClick(list, Qt::Key_Backspace, Qt::AltModifier);
    QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(list->item(0)->text().startsWith("000.  Bass"));
    QVERIFY(doc->IsModified());

    // Paste Over: Bass in place of Organ, the bank (filled to 128 by the save) keeps its size.
    list->clearSelection();
    list->item(0)->setSelected(true);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    list->clearSelection();
    list->item(1)->setSelected(true);
    QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(list->count(), 128);
    QVERIFY(list->item(1)->text().startsWith("001.  Bass"));
    QCOMPARE(item(ID_EDIT_UNDO)->text(), QStringLiteral("&Undo Paste Over\tCtrl+Z"));

    // Clear still asks, and no longer says it cannot be undone.
    ModalAnswerer answerer;
    // The answer is queued before the key, because the question runs its own event loop inside
    // keyClick, which returns only after the box is closed. One selected item goes, 128 - 1 = 127,
    // and undo brings it back.
    answerer.queueButton(QMessageBox::Yes);
    QTest::keyClick(list, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(answerer.messages(), QStringList{"Are you sure you want to clear the selected items?"});
    QCOMPARE(list->count(), 127);
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(list->count(), 128);

    // A moved item is seen where it went.
    list->clearSelection();
    list->item(0)->setSelected(true);
    QTest::keyClick(list, Qt::Key_4, Qt::ControlModifier); // Move To Bottom
    QVERIFY(list->item(127)->isSelected());
    // The rectangle is in viewport coordinates. Lying between 0 and the viewport height means that
    // the list has scrolled to row 127; selecting the row alone would not ensure that.
    const QRect shown = list->visualItemRect(list->item(127));
    QVERIFY(shown.top() >= 0 && shown.bottom() < list->viewport()->height());
}

void tst_MainFrame::contextMenuTakesTheCommandRoute()
{
    const QString path = writePcgFile(m_files.filePath("menu.pcg"), {"One", "Two"});
    QVERIFY(m_shell->app().OpenDocumentFile(path.toStdString()));
    QListWidget* list = listOf(frame().frameOf(*m_shell->app().GetActiveView()));
    list->item(0)->setSelected(true);

    QStringList disabled;
    QString prompt;
    bool chosen = false;
    // The context menu runs its own event loop, so the sendEvent below does not return while the
    // menu is open. The timer has to be started first; it looks every 10 ms for a popup and does
    // the rest of the work from inside that loop.
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before anything else, because the key sent below can process events, and another
        // timeout would run this handler a second time on the same menu.
        answer.stop();
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu() && !action->isEnabled())
                disabled.append(action->text());
        // The item under the pointer shows its prompt in the status bar.
        for (QAction* action : menu->actions())
            if (action->data().toInt() == ID_EDIT_CLEAR) {
                menu->setActiveAction(action);
                // Read while the menu is still open, since the status bar returns to "Ready" when
                // it closes, as the last check of the test expects.
                prompt = frame().statusBar()->currentMessage();
            }
        for (QAction* action : menu->actions())
            if (action->data().toInt() == ID_EDIT_SELECT_ALL) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                chosen = true;
            }
        // Return on Select All normally closes the menu. If that item was not found, the menu must
        // be closed here, or the sendEvent that opened it would not come back and the test would
        // hang instead of failing on chosen.
        if (menu->isVisible())
            menu->close();
    });
    answer.start();
    const QPoint at = list->viewport()->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &request);

    QVERIFY(chosen);
    // Greyed by the same rules as the Edit menu: nothing to undo or redo, nothing was
    // copied, and Edit works on combinations only.
    QCOMPARE(disabled, (QStringList{"&Undo\tCtrl+Z", "Red&o\tCtrl+Y", "&Paste\tCtrl+V", "Edit...\tCtrl+T"}));
    QCOMPARE(list->selectedItems().size(), list->count());
    QCOMPARE(prompt, QStringLiteral("Delete the selected items"));
    QTRY_COMPARE(frame().statusBar()->currentMessage(), QStringLiteral("Ready"));
}

void tst_MainFrame::barTogglesShowTheirState()
{
    QMenu* view = menuBarMenu(frame(), "&View");
    // Announces the menu on each call, so the check mark is read as it would stand at the next
    // opening, after the trigger before it has taken effect.
    const auto toggle = [view](int id) {
        emit view->aboutToShow();
        for (QAction* action : view->actions())
            if (action->data().toInt() == id)
                return action;
        return static_cast<QAction*>(nullptr);
    };
    QVERIFY(toggle(ID_VIEW_TOOLBAR)->isChecked());
    toggle(ID_VIEW_TOOLBAR)->trigger();
    QVERIFY(frame().toolBar()->isHidden());
    QVERIFY(!toggle(ID_VIEW_TOOLBAR)->isChecked());
    toggle(ID_VIEW_TOOLBAR)->trigger();
    QVERIFY(!frame().toolBar()->isHidden());
    QCOMPARE(frame().toolBarArea(frame().toolBar()), Qt::TopToolBarArea);

    toggle(ID_VIEW_STATUS_BAR)->trigger();
    QVERIFY(frame().statusBar()->isHidden());
    QVERIFY(!toggle(ID_VIEW_STATUS_BAR)->isChecked());
}

void tst_MainFrame::buttonsShowTheStateOfTheirMenuItems()
{
    // A document with one item selected: some commands can run, some not.
    const QString path = writePcgFile(m_files.filePath("states.pcg"), {"Organ", "Strings"});
    QVERIFY(m_shell->app().OpenDocumentFile(path.toStdString()));
    QListWidget* list = listOf(frame().frameOf(*m_shell->app().GetActiveView()));
    QVERIFY(list && list->count() > 1);
    list->item(1)->setSelected(true);
    QHash<int, bool> itemEnabled;
    // Gathers the enable state of every command item by id, going down into submenus. Separators
    // and items whose data is 0 carry no command and are left out.
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->menu())
                collect(action->menu());
            else if (!action->isSeparator() && action->data().toInt() != 0)
                itemEnabled.insert(action->data().toInt(), action->isEnabled());
        }
    };
    const auto differing = [&] {
        itemEnabled.clear();
        for (QAction* popup : frame().menuBar()->actions())
            collect(popup->menu());
        QList<int> ids;
        // The fallback for an id found in no menu is the opposite of the button's own state, so
        // such a button is listed as differing. An enabled button without a menu item, for
        // example, compares true with false and its id is reported.
        for (const int id : toolbarButtons())
            if (id != 0 && frame().toolbarAction(id)->isEnabled() != itemEnabled.value(id, !frame().toolbarAction(id)->isEnabled()))
                ids.append(id);
        return ids;
    };
    // Brings the buttons up to date at once, so the comparison need not wait for idle time.
    frame().updateToolbarStates();
    QCOMPARE(differing(), QList<int>());
    // Shows that the comparison covered both states, which equal lists alone would not. The
    // fallback in each line is the wrong answer, false for Cut and true for Paste, so an item
    // missing from the menus fails the check too.
    QVERIFY(itemEnabled.value(ID_EDIT_CUT));
    QVERIFY(!itemEnabled.value(ID_EDIT_PASTE, true));
}

void tst_MainFrame::floatingToolbarWrapsIntoRows()
{
    // Counts rows as the number of different top edges among the entries, which relies on the
    // entries of one row sharing the same top.
    const auto rowsOf = [](const FloatingToolbar& bar) {
        QSet<int> tops;
        for (const QWidget* entry : bar.entries())
            tops.insert(entry->geometry().top());
        return tops.size();
    };
    frame().toolbarDock().floatAt(frame().mapToGlobal(QPoint(200, 200)));
    FloatingToolbar* floating = frame().toolbarDock().floatingToolbar();
    QVERIFY(floating && floating->isVisible());
    QVERIFY(frame().toolBar()->isHidden());
    QVERIFY(frame().isToolbarShown());
    QCOMPARE(floating->entries().size(), static_cast<qsizetype>(toolbarButtons().size()));
    QCOMPARE(rowsOf(*floating), 1);

    // Narrower, the buttons wrap into rows, every row in sight.
    floating->resize(130, floating->height());
    floating->fitHeight();
    QTRY_VERIFY(rowsOf(*floating) >= 3);
    QMap<int, const QWidget*> rowStarts;
    for (const QWidget* entry : floating->entries()) {
        if (entry->geometry().isEmpty())
            continue;
        QVERIFY(floating->rect().contains(entry->geometry()));
        // A row seen for the first time gets a null pointer from operator[], which the next test
        // replaces with the current entry. After the loop the map holds the leftmost entry of each
        // row, whatever order the entries came in.
        const QWidget*& first = rowStarts[entry->geometry().top()];
        if (!first || entry->geometry().left() < first->geometry().left())
            first = entry;
    }
    // Every row begins with a button, never with a separator.
    for (const QWidget* first : rowStarts)
        QVERIFY(qobject_cast<const QToolButton*>(first));

    // At any width, no row begins or ends with a separator, and the window is
    // as high as its rows: no room is left below them as it gets wider.
    for (int width = 120; width <= 700; ++width) {
        floating->resize(width, floating->height());
        QTRY_COMPARE(floating->height(), floating->layout()->heightForWidth(width));
        QMap<int, QList<const QWidget*>> rows;
        for (const QWidget* entry : floating->entries())
            if (!entry->geometry().isEmpty())
                rows[entry->geometry().top()].append(entry);
        for (const QList<const QWidget*>& row : rows) {
            // A row is created only when an entry is appended to it, so it is not empty and both
            // iterators may be dereferenced. The width is given as the failure message, because
            // the loop itself would not tell at which one the layout broke.
            const auto [first, last] = std::minmax_element(row.begin(), row.end(), [](auto* a, auto* b) {
                return a->geometry().left() < b->geometry().left();
            });
            QVERIFY2(qobject_cast<const QToolButton*>(*first), qPrintable(QString::number(width)));
            QVERIFY2(qobject_cast<const QToolButton*>(*last), qPrintable(QString::number(width)));
        }
    }
    floating->resize(130, floating->height());
    floating->fitHeight();

    // Its buttons are the toolbar's: the same enable states and commands.
    QVERIFY(frame().childFrames().front()->close());
    frame().updateToolbarStates();
    const auto buttonOf = [floating](int id) -> QToolButton* {
        for (QWidget* entry : floating->entries())
            if (auto* button = qobject_cast<QToolButton*>(entry); button && button->defaultAction()->data() == id)
                return button;
        return nullptr;
    };
    QVERIFY(buttonOf(ID_FILE_NEW)->isEnabled());
    QVERIFY(!buttonOf(ID_EDIT_CUT)->isEnabled());
    buttonOf(ID_FILE_NEW)->click();
    QCOMPARE(frame().childFrames().size(), std::size_t{1});

    // Hidden and shown again, it floats where it was; docked, it goes to its edge.
    frame().runCommand(ID_VIEW_TOOLBAR, CommandSource::Menu);
    QVERIFY(!floating->isVisible() && !frame().isToolbarShown());
    frame().runCommand(ID_VIEW_TOOLBAR, CommandSource::Menu);
    QVERIFY(floating->isVisible() && frame().toolBar()->isHidden());
    frame().toolbarDock().dock(Qt::LeftToolBarArea);
    QVERIFY(!floating->isVisible() && !frame().toolBar()->isHidden());
    QCOMPARE(frame().toolBarArea(frame().toolBar()), Qt::LeftToolBarArea);

    // Where a moved window docks: near an edge of the document area only.
    const QRect area(frame().mdiArea()->mapToGlobal(QPoint(0, 0)), frame().mdiArea()->size());
    QCOMPARE(frame().toolbarDock().dockAreaAt(area.topLeft() + QPoint(area.width() / 2, 5)), Qt::TopToolBarArea);
    QCOMPARE(frame().toolbarDock().dockAreaAt(area.bottomLeft() + QPoint(area.width() / 2, -5)), Qt::BottomToolBarArea);
    QCOMPARE(frame().toolbarDock().dockAreaAt(area.topRight() + QPoint(-5, area.height() / 2)), Qt::RightToolBarArea);
    QCOMPARE(frame().toolbarDock().dockAreaAt(area.center()), std::optional<Qt::ToolBarArea>());
    QCOMPARE(frame().toolbarDock().dockAreaAt(area.topLeft() - QPoint(200, 200)), std::optional<Qt::ToolBarArea>());
}

void tst_MainFrame::severalWindowsOnOneDocument()
{
    const QString path = writePcgFile(m_files.filePath("live.pcg"), {"Lead"});
    CMDIDoc* doc = m_shell->app().OpenDocumentFile(path.toStdString());
    frame().runCommand(ID_WINDOW_NEW, CommandSource::Menu);
    // A document with one window shows its plain title; the numbers :1 and :2 appear when a second
    // window joins it, and go again when only one is left, as checked below.
    QCOMPARE(windowTitles(frame()), (QStringList{"Untitled PCG1", "live.pcg:1", "live.pcg:2"}));

    const QStringList texts = menuTexts(menuBarMenu(frame(), "&Window"));
    // The window list is what follows the first separator of the Window menu. The new window is
    // active, so the last entry carries the check mark and the one before it does not.
    QCOMPARE(texts.mid(texts.indexOf("-") + 1), (QStringList{"&1 Untitled PCG1", "&2 live.pcg:1", "&3 live.pcg:2"}));
    QMenu* windowMenu = menuBarMenu(frame(), "&Window");
    QVERIFY(windowMenu->actions().back()->isChecked());
    QVERIFY(!windowMenu->actions()[windowMenu->actions().size() - 2]->isChecked());

    // Opening the file again activates its first window, out of its icon.
    frame().childFrames()[1]->showMinimized();
    // Opening a file that is already open returns the same document and adds no window: the count
    // stays at 3, and the minimised first window is restored and activated.
    QVERIFY(m_shell->app().OpenDocumentFile(path.toStdString()) == doc);
    QCOMPARE(frame().mdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("live.pcg:1"));
    QVERIFY(!frame().mdiArea()->currentSubWindow()->isMinimized());
    QCOMPARE(frame().childFrames().size(), std::size_t(3));

    QVERIFY(frame().childFrames().back()->close());
    QCOMPARE(windowTitles(frame()), (QStringList{"Untitled PCG1", "live.pcg"}));
    QCOMPARE(m_shell->app().GetDocuments().size(), 2u);

    frame().runCommand(ID_WINDOW_TILE_HORZ, CommandSource::Menu);
    const auto frames = frame().childFrames();
    // Tiled horizontally, the two remaining windows take the full width of the area and lie one
    // above the other, the first in the list on top.
    QCOMPARE(frames[0]->geometry().width(), frame().mdiArea()->viewport()->width());
    QVERIFY(frames[0]->geometry().bottom() < frames[1]->geometry().top());
}

void tst_MainFrame::modifiedMarkInCaptionsAndWindowMenu()
{
    const QString path = writePcgFile(m_files.filePath("mark.pcg"), {"Organ", "Bass"});
    CMDIDoc* doc = m_shell->app().OpenDocumentFile(path.toStdString());
    QVERIFY(doc);
    CChildFrame* child = frame().frameOf(*m_shell->app().GetActiveView());
    QListWidget* list = listOf(child);
    // Checks the mark in the places that show it: the child window, the main window and the last
    // entry of the Window menu, which spells out " *" itself because a menu has no placeholder.
    // Only the first check waits; the others must hold as soon as the child is marked.
    const auto expectMarked = [&](bool marked) {
        // The mark is Qt's placeholder, shown by the window system as " *".
        const QString mark = marked ? QStringLiteral(" [*]") : QString();
        QTRY_COMPARE(child->isWindowModified(), marked);
        QCOMPARE(child->windowTitle(), "mark.pcg" + mark);
        QCOMPARE(frame().isWindowModified(), marked);
        QCOMPARE(frame().windowTitle(), "Quorvex - mark.pcg" + mark);
        QCOMPARE(menuTexts(menuBarMenu(frame(), "&Window")).last(),
                 marked ? QStringLiteral("&2 mark.pcg *") : QStringLiteral("&2 mark.pcg"));
    };
    expectMarked(false);

    QTest::keyClick(list, Qt::Key_BracketLeft, Qt::ControlModifier); // Sort Ascending
    QVERIFY(doc->IsModified());
    expectMarked(true);
    // Undoing the sort returns the document to its saved state, so the mark goes without a save.
    // Redo sets it again, and Ctrl+S then clears it by saving.
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    expectMarked(false);
    QCOMPARE(frame().statusBar()->currentMessage(), QStringLiteral("Sort undone"));
    QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
    expectMarked(true);
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
    expectMarked(false);

    // A name that holds the placeholder itself shows it as it is.
    frame().setDocumentWindowCaption(*child->view(), "odd[*]name.pcg *");
    QCOMPARE(child->windowTitle(), QStringLiteral("odd[*][*]name.pcg [*]"));
    QVERIFY(child->isWindowModified());
}

void tst_MainFrame::renameClearExitAndTypeToSelectByKeys()
{
    const QString path = writePcgFile(m_files.filePath("keys.pcg"), {"Grand Piano", "Organ", "Gritty Bass", "Strings"});
    CMDIDoc* doc = m_shell->app().OpenDocumentFile(path.toStdString());
    QVERIFY(doc);
    QListWidget* list = listOf(frame().frameOf(*m_shell->app().GetActiveView()));
    list->setFocus();
    const int interval = QApplication::keyboardInputInterval();
    // The letters of one search may come as slowly as this machine types them.
    QApplication::setKeyboardInputInterval(600000);
    const auto selectedRows = [list] {
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                rows.append(i);
        return rows;
    };

    // "gr" also fits Grand Piano in row 0; only the third letter leaves Gritty Bass in row 2
    // alone. The search therefore has to join the three keys into one word.
    QTest::keyClicks(list, "gri");
    QCOMPARE(selectedRows(), QList<int>{2});
    QCOMPARE(list->currentRow(), 2);
    // With an interval of 0 the next letter starts a new search, so O finds Organ in row 1 instead
    // of continuing "gri". The old interval is put back afterwards, because the setting belongs to
    // the whole application and would carry over into the next test.
    QApplication::setKeyboardInputInterval(0);
    QTest::keyClick(list, Qt::Key_O);
    QCOMPARE(selectedRows(), QList<int>{1});
    QApplication::setKeyboardInputInterval(interval);

    // F2 is Rename, which opens empty; Delete is Clear, with its question.
    ModalAnswerer answerer;
    // Starts with a text the dialog would not hold, so an empty result proves that the edit field
    // was found and read, not merely that the handler did not run.
    QString renameText = QStringLiteral("unset");
    answerer.queue([&](QWidget* modal) {
        if (auto* edit = modal->findChild<QLineEdit*>())
            renameText = edit->text();
    });
    QTest::keyClick(list, Qt::Key_F2);
    QTRY_COMPARE(answerer.pending(), std::size_t(0));
    QCOMPARE(renameText, QString());
    const int count = list->count();
    answerer.queueButton(QMessageBox::No);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(answerer.messages(), QStringList{"Are you sure you want to clear the selected items?"});
    QCOMPARE(list->count(), count);
    answerer.queueButton(QMessageBox::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    // Organ in row 1 was still selected from the search. With it gone, Gritty Bass moves up from
    // row 2 and is numbered 001. The answer No before this left the list as it was.
    QCOMPARE(list->count(), count - 1);
    QVERIFY(list->item(1)->text().startsWith("001.  Gritty Bass"));

    // F1 is Quorvex Help: the guide lies beside the program installed, not beside this test.
    answerer.queueButton(QMessageBox::Ok);
    QTest::keyClick(list, Qt::Key_F1);
    // Two clear questions and this notice make 3, and the save question below makes 4. The Rename
    // dialog is not a message box and is not among them.
    QCOMPARE(answerer.messages().size(), 3);
    QVERIFY2(answerer.messages().last().startsWith("The guide to Quorvex is not installed ("),
             qPrintable(answerer.messages().last()));

    // Ctrl+Q is Exit, with the save question.
    answerer.queueButton(QMessageBox::Cancel);
    QTest::keyClick(list, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(answerer.messages().size(), 4);
    QVERIFY(answerer.messages().last().contains("keys.pcg"));
    QVERIFY(frame().isVisible());
}

void tst_MainFrame::windowCommandsArrangeTheWindows()
{
    for (int i = 0; i < 3; ++i)
        frame().runCommand(ID_FILE_NEW, CommandSource::Menu);
    const auto frames = frame().childFrames();
    // The window from the start and three new ones.
    QCOMPARE(frames.size(), std::size_t(4));
    // New windows cascade from the corner.
    QVERIFY(frames[1]->pos().x() > frames[0]->pos().x() && frames[1]->pos().y() > frames[0]->pos().y());

    frames[0]->showMinimized();
    frames[1]->showMinimized();
    frame().runCommand(ID_WINDOW_ARRANGE, CommandSource::Menu);
    const int bottom = frame().mdiArea()->viewport()->height();
    // QRect::bottom() is the last pixel row inside the rectangle, top + height - 1, so 1 is added
    // to compare it with a height. The same holds for right(): the second icon starts on the pixel
    // after the first one ends.
    QCOMPARE(frames[0]->geometry().bottom() + 1, bottom);
    QCOMPARE(frames[1]->geometry().bottom() + 1, bottom);
    QCOMPARE(frames[1]->x(), frames[0]->geometry().right() + 1);

    // Tiling stacks the others above the row of icons, without overlap.
    frame().runCommand(ID_WINDOW_TILE_HORZ, CommandSource::Menu);
    QCOMPARE(frames[2]->y(), 0);
    QCOMPARE(frames[3]->y(), frames[2]->geometry().bottom() + 1);
    QVERIFY(frames[3]->geometry().bottom() < frames[0]->y());

    frame().runCommand(ID_WINDOW_CASCADE, CommandSource::Menu);
    QVERIFY(frames[3]->pos() != frames[2]->pos());
}

void tst_MainFrame::captionStaysWhileAWindowIsMaximised()
{
    const QString path = writePcgFile(m_files.filePath("full.pcg"), {"Lead"});
    QVERIFY(m_shell->app().OpenDocumentFile(path.toStdString()));
    CChildFrame* full = frame().frameOf(*m_shell->app().GetActiveView());
    full->showMaximized();
    QVERIFY(full->isMaximized());
    // Qt by itself adds the title of a maximised sub-window to the main window's caption in
    // brackets. The exact comparison makes sure that the caption stays the application name and
    // the document name.
    QCOMPARE(frame().windowTitle(), QStringLiteral("Quorvex - full.pcg"));

    // Other windows come maximised too; the caption follows the active one.
    frame().runCommand(ID_FILE_NEW, CommandSource::Menu);
    QCOMPARE(frame().windowTitle(), QStringLiteral("Quorvex - Untitled PCG2"));
    frame().runCommand(ID_WINDOW_NEW, CommandSource::Menu);
    QCOMPARE(frame().mdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("Untitled PCG2:2"));
    // The child windows are numbered, but the main caption shows the title of the document, so a
    // second window on it leaves the caption unchanged.
    QCOMPARE(frame().windowTitle(), QStringLiteral("Quorvex - Untitled PCG2"));
    frame().mdiArea()->setActiveSubWindow(full);
    QCOMPARE(frame().windowTitle(), QStringLiteral("Quorvex - full.pcg"));

    full->showNormal();
    QCOMPARE(frame().windowTitle(), QStringLiteral("Quorvex - full.pcg"));
    frame().mdiArea()->currentSubWindow()->showMaximized();
    QVERIFY(full->close());
    // The expected name is taken from the active document, so the check holds whichever of the
    // remaining windows becomes active after the close.
    QCOMPARE(frame().windowTitle(), QStringLiteral("Quorvex - ") +
                                        QString::fromStdString(m_shell->app().GetActiveDocument()->GetTitle()));
}

void tst_MainFrame::droppedFilesOpenAsOpenOpensThem()
{
    const QString first = writePcgFile(m_files.filePath("first.pcg"), {"One"});
    const QString second = writePcgFile(m_files.filePath("second.pcg"), {"Two"});
    const QString missing = m_files.filePath("missing.pcg");
    QVERIFY(m_shell->app().OpenDocumentFile(first.toStdString()));
    const QPoint at = frame().mdiArea()->geometry().center();
    // Sends the events of a real drag in their order and drops only if the entry was accepted, as
    // the window system would. The result is false if either step was refused.
    const auto drag = [this, at](const QMimeData& data) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame(), &drop);
        return drop.isAccepted();
    };

    // Text, or an address that is no file here, is not taken.
    QMimeData text;
    // The text is the path of a file that exists, and it is still refused: only addresses of local
    // files count, not text that looks like one.
    text.setText(first);
    QVERIFY(!drag(text));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.com/remote.pcg"))});
    QVERIFY(!drag(remote));

    // A damaged file and a missing one are named in one message; the rest open.
    const QString damaged = m_files.filePath("damaged.pcg");
    QFile::copy(second, damaged);
    // Cut down to 200 bytes, the copy breaks off inside the program section, which is the reason
    // quoted in the message below.
    QFile(damaged).resize(200);
    ModalAnswerer answerer;
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(second), QUrl::fromLocalFile(missing), QUrl::fromLocalFile(damaged),
                   QUrl::fromLocalFile(first)});
    QVERIFY(drag(files));
    // Four files are dropped and one window is added: second.pcg opens, two files fail, and
    // first.pcg is already open. Both failures share one message, a line for each in drop order.
    // The checks wait, so they hold whether the files open during the drop or shortly after it.
    QTRY_COMPARE(windowTitles(frame()), (QStringList{"Untitled PCG1", "first.pcg", "second.pcg"}));
    QTRY_COMPARE(answerer.messages(),
                 QStringList{missing + " was not found.\n" + damaged + ": Unexpected file format. (file ends inside the program section)"});
    // The file that was already open came forward, last.
    QCOMPARE(frame().mdiArea()->currentSubWindow()->windowTitle(), QStringLiteral("first.pcg"));
}

void tst_MainFrame::saveQuestionOnClosingTheLastWindow()
{
    const QString path = writePcgFile(m_files.filePath("keep.pcg"), {"Old Name"});
    ModalAnswerer answerer;
    // Reads the file again on each call and changes a record directly in memory. No command is
    // involved in that, so the modified flag has to be set by hand for the save question to come.
    const auto openModified = [&]() {
        CMDIDoc* doc = m_shell->app().OpenDocumentFile(path.toStdString());
        setRecordName(doc->m_programBanks[0][0].data(), "New Name");
        doc->SetModifiedFlag();
        return frame().frameOf(*m_shell->app().GetActiveView());
    };
    // Loads the file into a separate document, so the name comes from the disk and not from the
    // one in memory. Names have a fixed length of 16 characters, so "Old Name" comes back with 8
    // spaces behind it.
    const auto savedName = [&path] {
        CMDIDoc check;
        openDocument(check, path.toStdString());
        return recordName(check.m_programBanks[0][0].data());
    };

    CChildFrame* child = openModified();
    answerer.queueButton(QMessageBox::Cancel);
    // Cancel makes close() return false and keeps both windows. No closes the window and leaves
    // the old name on disk; Yes closes it after writing the new one. That is one question for each
    // of the three attempts.
    QVERIFY(!child->close());
    QCOMPARE(answerer.messages().back(), QStringLiteral("Save changes to keep.pcg?"));
    QCOMPARE(frame().childFrames().size(), std::size_t(2));

    answerer.queueButton(QMessageBox::No);
    QVERIFY(child->close());
    QCOMPARE(frame().childFrames().size(), std::size_t(1));
    QCOMPARE(savedName(), std::string("Old Name        "));

    child = openModified();
    answerer.queueButton(QMessageBox::Yes);
    QVERIFY(child->close());
    QCOMPARE(frame().childFrames().size(), std::size_t(1));
    QCOMPARE(savedName(), std::string("New Name        "));
    QCOMPARE(answerer.messages().size(), 3);
}

void tst_MainFrame::yesOnAnUntitledDocumentAsksForAName()
{
    CChildFrame* child = frame().childFrames().front();
    child->view()->GetDocument()->SetModifiedFlag();
    ModalAnswerer answerer;
    QString proposed;
    QString openedIn;
    // The user types a name into the dialog's name field and presses Enter.
    const auto saveAs = [&](const QString& typed) {
        // The handler runs later, when the dialog appears, so the typed name is copied into it.
        // The other variables are captured by reference and must outlive the queue, as the locals
        // of this test do.
        return [&, typed](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Save As"));
            // The folder and the proposed name are read before the field is overwritten, so they
            // show what the dialog offered. The field is found by the object name it has in Qt's
            // own file dialog; a native dialog would have no such child.
            openedIn = dialog->directory().absolutePath();
            auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(nameField);
            proposed = nameField->text();
            nameField->setText(typed);
            QTest::keyClick(nameField, Qt::Key_Return);
        };
    };

    // Yes, and the save fails: the window stays, the document stays modified.
    const UnwritableFolder locked(m_files.filePath(QStringLiteral("locked")));
    QVERIFY(locked.isUnwritable());
    const QString refused = locked.filePath(QStringLiteral("Untitled.pcg"));
    // Two answers in the order the windows come: first the save question, then the file dialog.
    // The two messages counted below are that question and the refusal.
    answerer.queueButton(QMessageBox::Yes);
    answerer.queue(saveAs(refused));
    QVERIFY(!child->close());
    QTRY_COMPARE(answerer.messages().size(), 2);
    QCOMPARE(answerer.messages().back(), QStringLiteral("Access to %1 was denied.").arg(refused));
    QCOMPARE(proposed, QStringLiteral("Untitled.pcg"));
    // Nothing known yet: the dialog opened in the home folder.
    QCOMPARE(openedIn, QDir::home().absolutePath());
    QCOMPARE(frame().childFrames().size(), std::size_t(1));
    QVERIFY(child->view()->GetDocument()->IsModified());
    QVERIFY(!QFile::exists(refused));

    // The next dialog opens in the folder the last one was left in.
    const QString target = m_files.filePath("Untitled.pcg");
    answerer.queueButton(QMessageBox::Yes);
    answerer.queue(saveAs(target));
    QVERIFY(child->close());
    // The save into this folder failed, and the next dialog still starts there: the folder is
    // remembered from the dialog, not from a successful save.
    QCOMPARE(openedIn, QFileInfo(refused).absolutePath());
    QVERIFY(frame().childFrames().empty());
    QVERIFY(QFile::exists(target));
}

void tst_MainFrame::exitCancelledKeepsEverything()
{
    m_shell->app().GetDocuments().front()->SetModifiedFlag();
    ModalAnswerer answerer;
    answerer.queueButton(QMessageBox::Cancel);
    // Exit by command and closing the frame below must ask the same question. Cancel keeps the
    // main window, the child window and the document; No lets the close go through and leaves no
    // document behind.
    frame().runCommand(ID_APP_EXIT, CommandSource::Menu);
    QVERIFY(frame().isVisible());
    QCOMPARE(frame().childFrames().size(), std::size_t(1));

    answerer.queueButton(QMessageBox::No);
    QVERIFY(frame().close());
    QVERIFY(!frame().isVisible());
    QVERIFY(m_shell->app().GetDocuments().empty());
}

// Supplies the main function that runs the test class. The class is declared in a source file and
// uses Q_OBJECT, so the generated moc code has to be included after it.
QUORVEX_GUI_TEST_MAIN(tst_MainFrame)
#include "tst_mainframe.moc"
