// Drags and drops of items in the program, offscreen, through the real lists
// and the drag's own data: a move within a list, a drop over the items of
// another file's list with its marks and refusals, Escape, a drop with Ctrl
// that brings the programs, and files from the file manager.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/RecordFields.h"
#include "core/resources/CommandIds.h"
#include "core/ui/MidiSettings.h"
#include "core/view/CMyFormView.h"

// tests
#include "LinkFixture.h"
#include "FakeInstrument.h"
#include "PcgBuilder.h"

// Qt
#include "qt/QtControls.h"
#include "qt/QtPort.h"

#include <QComboBox>
#include <QDialog>
#include <QDrag>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>

#include "ShellTestSupport.h"

using namespace quorvex;
using quorvex::test::ModalAnswerer;

namespace {

/// One document window of the program: its document, view and list.
struct Window {
    // Borrowed pointers that this struct does not delete. form and list stay null when open()
    // finds no document or view, and list is also null when the form's list is not a QtListWidget,
    // so a test checks list before it uses the window.
    CMDIDoc* doc = nullptr;
    CMyFormView* view = nullptr;
    FormWidget* form = nullptr;
    QtListWidget* list = nullptr;

    [[nodiscard]] QWidget* viewport() const { return list->viewport(); }
    // Reads the record in the document, not the text in the list, and in the bank the view shows
    // now. The same row gives another name after showBank().
    [[nodiscard]] std::string name(int row) const
    {
        return unpaddedName(recordName(bankStore(*doc, view->currentBank())->recordBytes(static_cast<std::size_t>(row))));
    }
    // The index in the form's combo box is the bank number: in these tests 0 is Program A and 4 is
    // Combination A.
    void showBank(int bank) const { form->findChild<QComboBox*>()->setCurrentIndex(bank); }
    // Replaces the selection instead of adding to it. The rows must exist in the list, as the item
    // is used without a null check.
    void select(const std::vector<int>& rows) const
    {
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
    }
    // Asks the program's own list interface rather than the Qt widget, so a test sees the
    // selection as the view sees it.
    [[nodiscard]] std::vector<int> selected() const { return view->itemList()->selectedPositions(list->count()); }
    /// Where the pointer is over a row: its middle, or just inside its top edge (the gap above it).
    [[nodiscard]] QPoint at(int row, bool top = false) const
    {
        // Scrolls first, because visualItemRect() is relative to the viewport and moves with the
        // scroll position. The point returned holds only until the list scrolls again, so take it
        // right before use.
        list->scrollToItem(list->item(row));
        const QRect rect = list->visualItemRect(list->item(row));
        return top ? QPoint(rect.center().x(), rect.top() + 1) : rect.center();
    }
    /// The drag data of these rows, as a drag from this list carries it.
    [[nodiscard]] std::unique_ptr<QMimeData> dragOf(const std::vector<int>& rows) const
    {
        // The drag data is made from the list's selection, so this changes the selection as a side
        // effect. The caller owns the data and can drop it more than once.
        select(rows);
        return std::unique_ptr<QMimeData>(list->dragDrop()->dragData());
    }
};

/// Drags data over the list to pos; whether the list would take a drop there.
bool dragOver(const Window& w, const QMimeData& data, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt sends an enter event before the moves, so both are sent here, and the answer is that of
    // the move. They go straight to the viewport, which works even when another document window
    // covers this list.
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(w.viewport(), &enter);
    QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(w.viewport(), &move);
    return move.isAccepted();
}

// Tells whether the list took the drop event, not whether the document changed: a drop can be
// accepted and then declined in a message box. The change may also come after this returns, so the
// tests wait for it with QTRY_COMPARE.
bool dropAt(const Window& w, const QMimeData& data, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(w.viewport(), &drop);
    return drop.isAccepted();
}

} // namespace

// Tests of drags between document windows of a running program. QtTest calls init() and cleanup()
// around each test, so every test has its own shell, while the directory for the files is shared.
class tst_DragDrop : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void moveWithinAListIsOneStep();
    void dropOnAnotherFileReplacesInPlace();
    void marksAndRefusalsWhileDragging();
    void escapeEndsTheDragWithoutChange();
    void dropWithCtrlBringsThePrograms();
    void filesFromTheFileManagerStillOpen();
    void aSessionOfDragsSendsTheSamePrograms();

private:
    // Valid only between init() and cleanup(), while the shell exists.
    CMainFrame& frame() { return *m_shell->frame(); }
    Window open(CMDIDoc& doc, const QString& name);
    QString statusText() { return frame().statusBar()->currentMessage(); }

    // Lives as long as the test object, so a name such as "a.pcg" is written again by a later test
    // and replaces the earlier file.
    QTemporaryDir m_files;
    std::unique_ptr<ApplicationShell> m_shell;
};

void tst_DragDrop::init()
{
    m_shell = std::make_unique<ApplicationShell>();
    QVERIFY(m_shell->start({}));
    frame().show();
    // The tests work with item rectangles in the lists, so they wait until the window is really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&frame()));
}

void tst_DragDrop::cleanup()
{
    // A drop can leave a message box or dialog closing. Its event loop has to end before the shell
    // under it is destroyed.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    // Tests leave changed documents behind. Clearing the flag means no document counts as modified
    // when the shell goes.
    for (CMDIDoc* doc : m_shell->app().GetDocuments())
        doc->SetModifiedFlag(false);
    m_shell.reset();
}

// Saves doc to a file and opens that file in the program. The window's document is therefore a
// separate object, and the caller's doc keeps the original contents to compare with later.
Window tst_DragDrop::open(CMDIDoc& doc, const QString& name)
{
    const std::string path = m_files.filePath(name).toStdString();
    saveDocument(doc, path);
    Window w;
    w.doc = m_shell->app().OpenDocumentFile(path);
    // Relies on the file just opened having the active view, so this must directly follow
    // OpenDocumentFile().
    w.view = m_shell->app().GetActiveView();
    if (!w.doc || !w.view)
        return w;
    CChildFrame* child = frame().frameOf(*w.view);
    child->showMaximized();
    w.form = child->form();
    w.list = dynamic_cast<QtListWidget*>(w.form->itemListWidget());
    return w;
}

void tst_DragDrop::moveWithinAListIsOneStep()
{
    CMDIDoc doc;
    test::fillBank(doc, 0, 128, "Prog");
    const Window w = open(doc, "a.pcg");
    QVERIFY(w.list);
    // Rows 10 to 12 go to the gap above row 0. They become rows 0 to 2, still selected, and the
    // old row 0 moves down to row 3.
    const std::unique_ptr<QMimeData> data = w.dragOf({10, 11, 12});
    QVERIFY(data);
    QVERIFY(dragOver(w, *data, w.at(0, true)));
    QCOMPARE(w.list->dropMarks().gap, 0);
    QVERIFY(dropAt(w, *data, w.at(0, true)));
    QCOMPARE(w.list->dropMarks(), DropMarks{});
    QTRY_COMPARE(w.name(0), std::string("Prog 010"));
    QCOMPARE(w.name(2), std::string("Prog 012"));
    QCOMPARE(w.name(3), std::string("Prog 000"));
    QCOMPARE(w.selected(), (std::vector<int>{0, 1, 2}));
    QCOMPARE(w.doc->history().undoName(), std::string("Move"));

    frame().runCommand(ID_EDIT_UNDO, CommandSource::Menu);
    QCOMPARE(w.name(0), std::string("Prog 000"));
    QCOMPARE(w.name(10), std::string("Prog 010"));
    // One undo brought all three items back and nothing is left to undo, so the move was a single
    // step.
    QVERIFY(!w.doc->history().canUndo());
}

void tst_DragDrop::dropOnAnotherFileReplacesInPlace()
{
    CMDIDoc source;
    test::fillBank(source, 0, 20, "Mine");
    CMDIDoc target;
    test::fillBank(target, 0, 128, "Theirs");
    const Window from = open(source, "from.pcg");
    const Window to = open(target, "to.pcg");
    QVERIFY(from.list && to.list);
    const std::unique_ptr<QMimeData> data = from.dragOf({3, 4});
    QVERIFY(dragOver(to, *data, to.at(100)));
    // Dropping on the middle of a row in another file's list marks the rows to be replaced: two of
    // them, from row 100.
    QCOMPARE(to.list->dropMarks(), (DropMarks{-1, 100, 2}));
    QVERIFY(dropAt(to, *data, to.at(100)));
    QTRY_COMPARE(to.name(100), std::string("Mine 003"));
    QCOMPARE(to.name(101), std::string("Mine 004"));
    QCOMPARE(to.name(102), std::string("Theirs 102"));
    // The two items took the places of rows 100 and 101. An insertion would have given 130 rows,
    // or pushed "Theirs 102" down.
    QCOMPARE(to.list->count(), 128);
    QCOMPARE(to.selected(), (std::vector<int>{100, 101}));
    QVERIFY(!to.list->visualItemRect(to.list->item(100)).isEmpty());
    QCOMPARE(to.doc->history().undoName(), std::string("Drop"));
    // The source file has no step to undo: between files the items are copied, even though the
    // drag offers a move as well.
    QVERIFY(!from.doc->history().canUndo());

    frame().runCommand(ID_EDIT_UNDO, CommandSource::Menu);
    QCOMPARE(to.name(100), std::string("Theirs 100"));
}

void tst_DragDrop::marksAndRefusalsWhileDragging()
{
    CMDIDoc source;
    test::fillBank(source, 0, 20, "Mine");
    test::fillBank(source, 4, 5, "Combi");
    CMDIDoc target;
    test::fillBank(target, 0, 128, "Theirs");
    const Window from = open(source, "from.pcg");
    const Window to = open(target, "to.pcg");

    from.showBank(4);
    const std::unique_ptr<QMimeData> combinations = from.dragOf({0});
    // The target shows Program A, so a combination is refused. No marks appear, the status bar
    // gives the reason, and the drop itself is refused too.
    QVERIFY(!dragOver(to, *combinations, to.at(5)));
    QCOMPARE(to.list->dropMarks(), DropMarks{});
    QCOMPARE(statusText(), QStringLiteral("items copied from Combination A cannot be pasted into Program A"));
    QVERIFY(!dropAt(to, *combinations, to.at(5)));

    from.showBank(0);
    const std::unique_ptr<QMimeData> three = from.dragOf({0, 1, 2});
    // The bank has 128 rows, so from row 126 only rows 126 and 127 remain: two of the three items
    // fit, and the marks cover two rows.
    QVERIFY(dragOver(to, *three, to.at(126)));
    QCOMPARE(to.list->dropMarks(), (DropMarks{-1, 126, 2}));
    QCOMPARE(statusText(), QStringLiteral("Only 2 of the 3 items fit before the end of Program A"));

    ModalAnswerer answerer;
    // Queued before the drop, because the question may open while the drop is being handled and
    // the answerer's timer then looks for an answer.
    answerer.queueButton(QMessageBox::No);
    QVERIFY(dropAt(to, *three, to.at(126)));
    QTRY_COMPARE(answerer.messages().size(), qsizetype(1));
    QCOMPARE(answerer.messages().front(),
             QStringLiteral("Only 2 of the 3 items fit before the end of Program A.\n\nDrop those 2?"));
    // The text is recorded before the button is clicked, so the box can still be open here. The
    // document is checked once it has closed.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(to.name(126), std::string("Theirs 126"));
    QVERIFY(!to.doc->history().canUndo());

    // With Yes, "Mine 000" and "Mine 001" go to rows 126 and 127, and the third item is left out.
    // The same drag data serves again, since the test still owns it.
    answerer.queueButton(QMessageBox::Yes);
    QVERIFY(dragOver(to, *three, to.at(126)));
    QVERIFY(dropAt(to, *three, to.at(126)));
    QTRY_COMPARE(to.name(127), std::string("Mine 001"));
    QCOMPARE(to.list->count(), 128);
}

void tst_DragDrop::escapeEndsTheDragWithoutChange()
{
    CMDIDoc doc;
    test::fillBank(doc, 0, 40, "Prog");
    const Window w = open(doc, "a.pcg");
    // Marks go when the drag leaves the list, as when Escape cancels it.
    const std::unique_ptr<QMimeData> data = w.dragOf({5});
    QVERIFY(dragOver(w, *data, w.at(0, true)));
    QCOMPARE(w.list->dropMarks().gap, 0);
    QDragLeaveEvent leave;
    QApplication::sendEvent(w.viewport(), &leave);
    QCOMPARE(w.list->dropMarks(), DropMarks{});

    // A real drag with Qt's machinery, from a press on a selected item,
    // ended by Escape: nothing drops, nothing changes.
    w.select({2, 3});
    // The press lands on an item that is already selected, so that the movement drags the
    // selection.
    const QPoint start = w.at(2);
    bool escaped = false;
    bool dragging = false;
    // Has to be set up before the mouse moves: the drag runs its own event loop inside
    // mouseMove(), and this timer fires in that loop. The lookup of a QDrag proves that Escape
    // came during a real drag.
    QTimer::singleShot(0, w.list, [&] {
        dragging = w.list->findChild<QDrag*>() != nullptr;
        escaped = true;
        QTest::keyClick(w.list, Qt::Key_Escape);
    });
    QTest::mousePress(w.viewport(), Qt::LeftButton, Qt::NoModifier, start);
    // The first move makes the list ready to drag, the next one starts the drag.
    QTest::mouseMove(w.viewport(), start + QPoint(0, 2));
    QTest::mouseMove(w.viewport(), w.at(20));
    QTest::mouseRelease(w.viewport(), Qt::LeftButton, Qt::NoModifier, w.at(20));
    QTRY_VERIFY(escaped);
    QVERIFY(dragging);
    // Lets any change still waiting in the event queue happen, so that the checks below would
    // notice it.
    QCoreApplication::processEvents();
    QCOMPARE(w.name(2), std::string("Prog 002"));
    QCOMPARE(w.name(20), std::string("Prog 020"));
    QVERIFY(!w.doc->history().canUndo());
    QCOMPARE(w.list->dropMarks(), DropMarks{});
}

void tst_DragDrop::dropWithCtrlBringsThePrograms()
{
    CMDIDoc source;
    test::fillBank(source, 0, 20, "Mine");
    // The combination plays programs 12 and 3 of the source's first bank.
    test::addCombination(source, 4, "Warm Stack", {{kTimbreInt, 0, 12}, {kTimbreInt, 0, 3}});
    CMDIDoc target;
    test::fillBank(target, 0, 128, "Theirs");
    test::fillBank(target, 4, 128, "Their Combi");
    // The target's bank is full but for these two slots with empty names, which makes them the
    // places for the programs that come along.
    setEmptyName(target.m_programBanks[0][40].data());
    setEmptyName(target.m_programBanks[0][41].data());
    const Window from = open(source, "from.pcg");
    const Window to = open(target, "to.pcg");
    from.showBank(4);
    to.showBank(4);

    const std::unique_ptr<QMimeData> data = from.dragOf({0});
    QVERIFY(dragOver(to, *data, to.at(5), Qt::ControlModifier));
    QStringList plan;
    ModalAnswerer answerer;
    // Collects the rows of the lists in the dialog before accepting it, because the dialog may be
    // gone once the drop is done.
    answerer.queue([&plan](QWidget* modal) {
        for (QListWidget* list : modal->findChildren<QListWidget*>())
            for (int i = 0; i < list->count(); ++i)
                plan << list->item(i)->text();
        for (QPushButton* button : modal->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK"))
                button->click();
    });
    QVERIFY(dropAt(to, *data, to.at(5), Qt::ControlModifier));
    QTRY_COMPARE(to.name(5), std::string("Warm Stack"));
    QCOMPARE(plan, (QStringList{QStringLiteral("A 012 Mine 012 \u2192 A 040 (new)"),
                                QStringLiteral("A 003 Mine 003 \u2192 A 041 (new)")}));
    QCOMPARE(target.m_programBanks[0].size(), std::size_t(128));
    QVERIFY(to.doc->m_programBanks[0][40] == source.m_programBanks[0][12]);
    const std::uint8_t* pasted = to.doc->m_combinationBanks[0][5].data();
    // The pasted combination no longer says 12 and 3: its timbres now point to 40 and 41, where
    // the copies of those programs went.
    QCOMPARE(timbreProgram(pasted, 0), 40);
    QCOMPARE(timbreProgram(pasted, 1), 41);
    QCOMPARE(to.doc->history().undoName(), std::string("Drop"));

    frame().runCommand(ID_EDIT_UNDO, CommandSource::Menu);
    QCOMPARE(to.name(5), std::string("Their Combi 005"));
    // The same single undo that restored the combination also emptied the slot again, so programs
    // and combination form one step.
    QVERIFY(isEmptyName(to.doc->m_programBanks[0][40].data()));
}

void tst_DragDrop::filesFromTheFileManagerStillOpen()
{
    CMDIDoc doc;
    test::fillBank(doc, 0, 10, "Prog");
    const Window w = open(doc, "a.pcg");
    CMDIDoc other;
    test::fillBank(other, 0, 3, "Other");
    const QString path = m_files.filePath("other.pcg");
    saveDocument(other, path.toStdString());
    QMimeData files;
    // Carries only file addresses, as a file manager does, and none of the program's own drag
    // data.
    files.setUrls({QUrl::fromLocalFile(path)});
    // Dropped onto the list, the file goes on to the window, which opens it.
    const QPoint pos = w.at(2);
    QDragEnterEvent enter(pos, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(pos, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.viewport(), &drop);
    // Two of the windows are the files opened here; the third was already there after the start.
    QTRY_COMPARE(frame().childFrames().size(), std::size_t(3));
}

void tst_DragDrop::aSessionOfDragsSendsTheSamePrograms()
{
    CMDIDoc mine;
    test::fillBank(mine, 0, 128, "Mine");
    test::addCombination(mine, 4, "Warm Stack", {{kTimbreInt, 0, 12}, {kTimbreInt, 0, 3}});
    CMDIDoc theirs;
    test::fillBank(theirs, 0, 128, "Theirs");
    test::fillBank(theirs, 4, 128, "Their Combi");
    setEmptyName(theirs.m_programBanks[0][40].data());
    setEmptyName(theirs.m_programBanks[0][41].data());
    test::FakeInstrument instrument;
    // The instrument begins with the same contents as the target file, so slots 40 and 41 are
    // empty there until the programs are sent.
    instrument.loadMemory(theirs);
    test::FakeMidiSystem system(instrument);
    m_shell->port().useMidiSystem(&system);
    MidiSettings settings;
    settings.output = test::FakeMidiSystem::kOutput;
    settings.input = test::FakeMidiSystem::kInput;
    settings.save(m_shell->port().profile());
    const Window from = open(mine, "mine.pcg");
    const Window to = open(theirs, "theirs.pcg");
    ModalAnswerer answerer;

    // Three programs to the top of a bank.
    const std::unique_ptr<QMimeData> three = from.dragOf({20, 21, 22});
    QVERIFY(dragOver(from, *three, from.at(0, true)));
    QVERIFY(dropAt(from, *three, from.at(0, true)));
    QTRY_COMPARE(from.name(0), std::string("Mine 020"));

    // Two programs from the other file onto places of a full bank.
    const std::unique_ptr<QMimeData> two = from.dragOf({60, 61});
    // Rows 60 and 61 lie below the rows touched by the move, so they still hold "Mine 060" and
    // "Mine 061".
    QVERIFY(dragOver(to, *two, to.at(100)));
    QVERIFY(dropAt(to, *two, to.at(100)));
    QTRY_COMPARE(to.name(101), std::string("Mine 061"));

    // A combination into the other file with Ctrl, and the plan's OK.
    from.showBank(4);
    to.showBank(4);
    const std::vector<std::uint8_t> combination(from.doc->m_combinationBanks[0][0].bytes.begin(),
                                                from.doc->m_combinationBanks[0][0].bytes.end());
    // The combination still says 12 and 3, but the move put three programs on top, so these slots
    // now hold "Mine 009" and "Mine 000". Those are the programs expected in the instrument at the
    // end.
    const std::uint8_t* played[2] = {from.doc->m_programBanks[0][12].data(), from.doc->m_programBanks[0][3].data()};
    // Copies of the bytes, so the later comparison does not depend on pointers into the document's
    // storage.
    const std::vector<std::uint8_t> first(played[0], played[0] + ProgramRecord::kSize);
    const std::vector<std::uint8_t> second(played[1], played[1] + ProgramRecord::kSize);
    answerer.queue([](QWidget* modal) {
        for (QPushButton* button : modal->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("OK"))
                button->click();
    });
    const std::unique_ptr<QMimeData> stack = from.dragOf({0});
    QVERIFY(dragOver(to, *stack, to.at(5), Qt::ControlModifier));
    QVERIFY(dropAt(to, *stack, to.at(5), Qt::ControlModifier));
    QTRY_COMPARE(to.name(5), std::string("Warm Stack"));

    // Send the programs and the combination: the instrument plays the same programs.
    frame().mdiArea()->setActiveSubWindow(frame().frameOf(*to.view));
    to.showBank(0);
    // The programs that the Ctrl drop brought. Without sending them, the combination would find
    // the instrument's empty slots at these numbers.
    to.select({40, 41});
    answerer.queueButton(QMessageBox::Yes);
    test::toolsAction(frame(), ID_TOOLS_SEND)->trigger();
    to.showBank(4);
    to.select({5});
    answerer.queueButton(QMessageBox::Yes);
    test::toolsAction(frame(), ID_TOOLS_SEND)->trigger();
    // No box appeared beyond those that had an answer queued.
    QCOMPARE(answerer.unanswered(), 0);
    const std::uint8_t* sent = bankStore(instrument.memory, 4)->recordBytes(5);
    QCOMPARE(recordName(sent), padName("Warm Stack"));
    // Follows the sent combination as the instrument would: the timbre's bank gives the program
    // bank in its memory, and the timbre's number gives the slot.
    const RecordStore& programs = *bankStore(instrument.memory, bankIndexOfTimbreBank(timbreBank(sent, 0)));
    const std::uint8_t* a = programs.recordBytes(static_cast<std::size_t>(timbreProgram(sent, 0)));
    const std::uint8_t* b = programs.recordBytes(static_cast<std::size_t>(timbreProgram(sent, 1)));
    QVERIFY(std::vector<std::uint8_t>(a, a + ProgramRecord::kSize) == first);
    QVERIFY(std::vector<std::uint8_t>(b, b + ProgramRecord::kSize) == second);

    // Two slots initialized.
    to.showBank(0);
    to.select({100, 101});
    test::toolsAction(frame(), ID_TOOLS_INITIALIZE)->trigger();
    QVERIFY(isEmptyName(to.doc->m_programBanks[0][100].data()));
    QVERIFY(isEmptyName(to.doc->m_programBanks[0][101].data()));

    // Each step undone.
    for (const char* step : {"Initialize", "Drop", "Drop"}) {
        // Undone from the latest back: the initialization, the Ctrl drop, then the two programs.
        // Sending to the instrument added no step of its own.
        QCOMPARE(to.doc->history().undoName(), std::string(step));
        frame().runCommand(ID_EDIT_UNDO, CommandSource::Menu);
    }
    QVERIFY(!to.doc->history().canUndo());
    // Compared byte by byte with the test's own document, which the program never touched.
    QVERIFY(test::bankRecordBytes(*to.doc, 0) == test::bankRecordBytes(theirs, 0));
    QVERIFY(test::bankRecordBytes(*to.doc, 4) == test::bankRecordBytes(theirs, 4));
    frame().mdiArea()->setActiveSubWindow(frame().frameOf(*from.view));
    // The undo command works on the active window, so the source window was activated first. Its
    // move is still there, as each document keeps its own history.
    QCOMPARE(from.doc->history().undoName(), std::string("Move"));
    frame().runCommand(ID_EDIT_UNDO, CommandSource::Menu);
    QVERIFY(test::bankRecordBytes(*from.doc, 0) == test::bankRecordBytes(mine, 0));
}

QUORVEX_GUI_TEST_MAIN(tst_DragDrop)
#include "tst_dragdrop.moc"
