// The Library window offscreen: View > Library and its key, typing filters,
// a double click opens the file at the item, Copy then Paste into a document,
// a drag of sounds dropped on a document's list.

// core
#include "core/document/CMDIDoc.h"
#include "core/library/Catalog.h"
#include "core/library/LibraryBrowser.h"
#include "core/library/Scanner.h"
#include "core/resources/CommandIds.h"
#include "core/view/CMyFormView.h"

// tests
#include "PcgBuilder.h"

// Qt
#include "ShellTestSupport.h"
#include "qt/LibraryWindow.h"
#include "qt/QtControls.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>

using namespace quorvex;
using namespace quorvex::test;

class tst_Library : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyOpensTheWindowAndTypingFilters();
    void doubleClickOpensTheFileAtTheItem();
    void copyThenPasteIntoADocument();
    void dragOfSoundsReplacesItemsOfAList();
    void theProgramRescansAtItsStart();
    void whereElseListsEveryPlaceAndOpensOne();

private:
    CMainFrame& frame() { return *m_shell->frame(); }
    /// The Library window with the folder of two files added and scanned. A
/// save fills Program A with copies of its last record and Program B with
/// copies of A's first, so the pads are each in one place.
    LibraryWindow& scannedLibrary();

    QTemporaryDir m_files;
    std::unique_ptr<ApplicationShell> m_shell;
};

void tst_Library::init()
{
    QSettings().setValue("Library/Database", m_files.filePath("library.sqlite3"));
    m_shell = std::make_unique<ApplicationShell>();
    QVERIFY(m_shell->start({}));
    frame().show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame()));
}

void tst_Library::cleanup()
{
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    for (CMDIDoc* doc : m_shell->app().GetDocuments())
        doc->SetModifiedFlag(false);
    m_shell.reset();
    QDir(m_files.path()).removeRecursively();
    QDir().mkpath(m_files.path());
    QSettings().remove("Library");
}

LibraryWindow& tst_Library::scannedLibrary()
{
    QDir().mkpath(m_files.filePath("sounds"));
    writePcgFile(m_files.filePath("sounds/one.pcg"), {"Organ", "Warm Pad", "Glass Pad", "Bass"});
    writePcgFile(m_files.filePath("sounds/two.pcg"), {"Choir", "Dark Pad", "Bass"});
    frame().runCommand(ID_VIEW_LIBRARY, CommandSource::Menu);
    LibraryWindow* library = frame().libraryWindow();
    if (!library)
        qFatal("View > Library made no window");
    library->addFolder(m_files.filePath("sounds"));
    // The scan runs on its own thread; the window shows its rows when it has ended.
    if (!QTest::qWaitFor([&] { return !library->scanner().running() && library->table()->model()->rowCount() > 0; },
                         60000))
        qFatal("the scan did not end");
    return *library;
}

void tst_Library::keyOpensTheWindowAndTypingFilters()
{
    QVERIFY(!frame().libraryWindow());
    QTest::keyClick(&frame(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(frame().libraryWindow());
    QTRY_VERIFY(frame().libraryWindow()->isVisible());

    LibraryWindow& library = scannedLibrary();
    QTest::keyClicks(library.searchField(), "pAd");
    QAbstractItemModel* model = library.table()->model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Dark Pad"));
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("Warm Pad"));
    QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Favourite"));
    QVERIFY(library.statusLine()->text().startsWith("3 sounds"));
    QTest::keyClick(library.searchField(), Qt::Key_X);
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(library.statusLine()->text().startsWith("No sound matches."));

    // The star, by its key: both the row and the catalog have it.
    library.searchField()->setText("warm");
    library.table()->setFocus();
    library.table()->setCurrentIndex(model->index(0, 0));
    QTest::keyClick(library.table(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("\u2605"));

    // A click on a heading sorts by that column, a second the other way round.
    library.searchField()->setText("pad");
    QHeaderView* header = library.table()->horizontalHeader();
    const int fileColumn = 3;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(fileColumn) + 5, header->height() / 2));
    const QString first = model->index(0, fileColumn).data().toString();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(fileColumn) + 5, header->height() / 2));
    QVERIFY(model->index(0, fileColumn).data().toString() != first);
    QCOMPARE(model->rowCount(), 3);
}

void tst_Library::doubleClickOpensTheFileAtTheItem()
{
    LibraryWindow& library = scannedLibrary();
    library.searchField()->setText("glass");
    QTableView* table = library.table();
    QCOMPARE(table->model()->rowCount(), 1);
    const QRect cell = table->visualRect(table->model()->index(0, 0));
    // QTest's double click lacks the press that the window system sends first.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());

    // The untitled document of the start stays; the file opens beside it and comes to the front.
    QTRY_COMPARE(QString::fromStdString(m_shell->app().GetActiveView()->GetDocument()->GetPathName()),
                 m_files.filePath("sounds/one.pcg"));
    CMyFormView* view = m_shell->app().GetActiveView();
    QCOMPARE(view->currentBank(), 0);
    QCOMPARE(view->itemList()->selectedPositions(10), (std::vector<int>{2}));

    // Enter on another sound of the same file: the open file comes to the
    // front at that item, not a second time.
    library.searchField()->setText("organ");
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(m_shell->app().GetDocuments().size(), std::size_t{2});
    QCOMPARE(m_shell->app().GetActiveView()->itemList()->selectedPositions(10), (std::vector<int>{0}));
}

void tst_Library::copyThenPasteIntoADocument()
{
    LibraryWindow& library = scannedLibrary();
    library.searchField()->setText("pad");
    QTableView* table = library.table();
    table->selectRow(0);
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(library.statusLine()->text().contains("2 sounds copied"));

    CMDIDoc* target = m_shell->app().OnFileNew();
    QVERIFY(target);
    QTRY_COMPARE(m_shell->app().GetActiveView()->GetDocument(), target);
    frame().runCommand(ID_EDIT_PASTE, CommandSource::Menu);
    QCOMPARE(target->m_programBanks[0].size(), std::size_t{2});
    QCOMPARE(recordName(target->m_programBanks[0].recordBytes(0)), std::string("Dark Pad        "));
    QCOMPARE(recordName(target->m_programBanks[0].recordBytes(1)), std::string("Warm Pad        "));
    // One step of the document's history.
    frame().runCommand(ID_EDIT_UNDO, CommandSource::Menu);
    QCOMPARE(target->m_programBanks[0].size(), std::size_t{0});
}

void tst_Library::dragOfSoundsReplacesItemsOfAList()
{
    LibraryWindow& library = scannedLibrary();
    library.searchField()->setText("pad");
    QTableView* table = library.table();
    QVERIFY(table->dragEnabled());
    QCOMPARE(table->model()->supportedDragActions(), Qt::DropActions(Qt::CopyAction));
    // Dark Pad and Warm Pad, from two files.
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::unique_ptr<QMimeData> data(table->model()->mimeData(table->selectionModel()->selectedIndexes()));
    QVERIFY(data);

    const QString path = writePcgFile(m_files.filePath("target.pcg"), {"Keep 0", "Keep 1", "Keep 2", "Keep 3", "Keep 4"});
    CMDIDoc* target = m_shell->app().OpenDocumentFile(path.toStdString());
    QVERIFY(target);
    const std::size_t items = target->m_programBanks[0].size();
    CMyFormView* view = m_shell->app().GetActiveView();
    QCOMPARE(view->GetDocument(), target);
    CChildFrame* child = frame().frameOf(*view);
    child->showMaximized();
    auto* list = dynamic_cast<QtListWidget*>(child->form()->itemListWidget());
    QVERIFY(list);
    list->scrollToItem(list->item(1));
    QTRY_VERIFY(!list->visualItemRect(list->item(1)).isEmpty());
    const QPoint at = list->visualItemRect(list->item(1)).center();
    // Over the list the marks show the two items that will be replaced.
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    QVERIFY2(move.isAccepted(), qPrintable(frame().statusBar()->currentMessage()));
    QCOMPARE(list->dropMarks(), (DropMarks{-1, 1, 2}));
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    QVERIFY(drop.isAccepted());

    const auto name = [&](std::size_t i) { return recordName(target->m_programBanks[0].recordBytes(i)); };
    QTRY_COMPARE(name(1), std::string("Dark Pad        "));
    QCOMPARE(name(2), std::string("Warm Pad        "));
    QCOMPARE(name(0), std::string("Keep 0          "));
    QCOMPARE(name(3), std::string("Keep 3          "));
    QCOMPARE(target->m_programBanks[0].size(), items);
    QCOMPARE(target->history().undoName(), std::string("Drop"));
    frame().runCommand(ID_EDIT_UNDO, CommandSource::Menu);
    QCOMPARE(name(1), std::string("Keep 1          "));
    QCOMPARE(name(2), std::string("Keep 2          "));
    QVERIFY(!target->history().canUndo());

    // A file changed since the scan: no drag, and the status line says why.
    CMDIDoc changed;
    test::fillBank(changed, 0, 128, "Other");
    saveDocument(changed, m_files.filePath("sounds/one.pcg").toStdString());
    QVERIFY(!table->model()->mimeData(table->selectionModel()->selectedIndexes()));
    QVERIFY(library.statusLine()->text().contains("has changed since the library read it"));
}

void tst_Library::theProgramRescansAtItsStart()
{
    QDir().mkpath(m_files.filePath("sounds"));
    writePcgFile(m_files.filePath("sounds/one.pcg"), {"Organ"});
    const std::string database = m_files.filePath("library.sqlite3").toStdString();
    {
        library::Catalog catalog(database);
        catalog.addFolder(m_files.filePath("sounds").toStdString());
        library::scanFolders(catalog);
    }
    // A file added while the program did not run is in the catalog soon
    // after the start, without the Library being opened.
    writePcgFile(m_files.filePath("sounds/later.pcg"), {"Latecomer"});
    m_shell.reset();
    m_shell = std::make_unique<ApplicationShell>();
    QVERIFY(m_shell->start({}));
    library::LibraryQuery query;
    query.text = "latecomer";
    QTRY_COMPARE(library::Catalog(database).search(query).size(), std::size_t{1});
    QVERIFY(!frame().libraryWindow());
}

void tst_Library::whereElseListsEveryPlaceAndOpensOne()
{
    LibraryWindow& library = scannedLibrary();
    // Every record of these files is blank but for its name: "Glass Pad"
    // is the same sound as "Dark Pad" and every other record of both files.
    library.searchField()->setText("glass");
    library.table()->setCurrentIndex(library.table()->model()->index(0, 0));
    QStringList lines;
    whenShown([&](QWidget* dialog) {
        auto* places = dialog->findChild<QListWidget*>("places");
        QVERIFY(places);
        for (int i = 0; i < places->count(); ++i)
            lines.append(places->item(i)->text());
        const int dark = static_cast<int>(lines.indexOf(m_files.filePath("sounds/two.pcg") + "\tProgram A 001\tDark Pad"));
        QVERIFY(dark >= 0);
        places->scrollToItem(places->item(dark));
        const QRect shown = places->visualItemRect(places->item(dark));
        QTest::mouseClick(places->viewport(), Qt::LeftButton, {}, shown.center());
        QTest::mouseDClick(places->viewport(), Qt::LeftButton, {}, shown.center());
    });
    library.showWhereElse();
    QCOMPARE(lines.size(), 2 * 256);
    QTRY_COMPARE(QString::fromStdString(m_shell->app().GetActiveView()->GetDocument()->GetPathName()),
                 m_files.filePath("sounds/two.pcg"));
    QCOMPARE(m_shell->app().GetActiveView()->itemList()->selectedPositions(10), (std::vector<int>{1}));
}

QUORVEX_GUI_TEST_MAIN(tst_Library)
#include "tst_library.moc"
