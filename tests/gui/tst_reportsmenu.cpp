// The report items of the Tools menu offscreen: their enable states, Select
// Duplicates on the shown list, and the file types of Export List's dialog.

// core
#include "core/resources/CommandIds.h"
#include "core/view/CMyFormView.h"

// Qt
#include "ShellTestSupport.h"
#include "qt/FormWidget.h"
#include "qt/QtPort.h"
#include "qt/TabStopDelegate.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

// std
#include <map>

using namespace quorvex;
using namespace quorvex::test;

// Drives the real main window through its Tools menu and lets callbacks work the dialogs. A
// callback is handed to whenShown before the command that opens the dialog is triggered; it reads
// what it needs into local variables and closes the dialog, and the checks follow once the
// triggering call has returned. The two export tests skip the menu and call QtPort::saveFileName
// directly, with a _data function supplying their rows.
class tst_ReportsMenu : public QObject {
    Q_OBJECT

private slots:
    void reportItemsFollowTheShownBankAndTheOpenDocuments();
    void compareReportColumnsLineUp();
    void exportFileTypeGivesItsExtension_data();
    void exportFileTypeGivesItsExtension();
    void exportAsksBeforeReplacingTheNameWithItsExtension_data();
    void exportAsksBeforeReplacingTheNameWithItsExtension();
    void cleanup();

private:
    // Shared by the test functions and removed with the test object. File names must therefore
    // differ between tests; QFile::copy, for one, fails when its target already exists.
    QTemporaryDir m_files;
};

// Walks one shell through three situations in order: one document with a full bank, the same
// document showing an empty bank, then further documents open. Later steps rely on the state the
// earlier ones leave behind.
void tst_ReportsMenu::reportItemsFollowTheShownBankAndTheOpenDocuments()
{
    // Saving fills Program A with blank copies of its last item, which repeat
    // each other: Select Duplicates picks 002 and the copies after the first.
    const QString path = writePcgFile(m_files.filePath("dups.pcg"), {"Piano", "Organ", "Piano"});
    ApplicationShell shell;
    QVERIFY(shell.start({path.toStdString()}));
    CMainFrame& frame = *shell.frame();
    const QStringList texts = menuTexts(menuBarMenu(frame, "&Tools"));
    // Looks at the six entries from Select Duplicates on, so items added above them don't disturb
    // this check. Separators appear as "-".
    QCOMPARE(texts.mid(texts.indexOf("Select &Duplicates"), 6),
             (QStringList{"Select &Duplicates", "Select By Mul&tisample...", "-", "&Export List...",
                          "Export &Selection as SysEx...", "&Compare With..."}));
    QCOMPARE(texts.last(), QStringLiteral("Pro&gram Details..."));

    QVERIFY(toolsAction(frame, ID_TOOLS_SELECT_DUPLICATES)->isEnabled());
    QVERIFY(toolsAction(frame, ID_TOOLS_EXPORT_LIST)->isEnabled());
    QVERIFY(!toolsAction(frame, ID_TOOLS_COMPARE_WITH)->isEnabled()); // one document only
    QVERIFY(!toolsAction(frame, ID_TOOLS_EXPORT_SYSEX)->isEnabled());  // nothing selected

    CChildFrame* child = frame.frameOf(*shell.app().GetActiveView());
    QListWidget* list = child->form()->itemListWidget();
    toolsAction(frame, ID_TOOLS_SELECT_DUPLICATES)->trigger();
    // 002 repeats 000, which gives 1. The blank copies fill 003 to 127; 003 is the first of its
    // kind and stays unselected, so 004 to 127 add 124.
    QCOMPARE(list->selectedItems().size(), 1 + 124);
    QVERIFY(list->item(2)->isSelected());
    QVERIFY(!list->item(3)->isSelected());

    // An empty bank: nothing to select, still a list to export.
    auto* banks = child->form()->findChild<QComboBox*>();
    QVERIFY(banks);
    banks->setCurrentIndex(2);
    QCOMPARE(list->count(), 0);
    QVERIFY(!toolsAction(frame, ID_TOOLS_SELECT_DUPLICATES)->isEnabled());
    QVERIFY(toolsAction(frame, ID_TOOLS_EXPORT_LIST)->isEnabled());

    // A second document is enough to enable Compare With, even an untitled one.
    frame.toolbarAction(ID_FILE_NEW)->trigger();
    QVERIFY(toolsAction(frame, ID_TOOLS_COMPARE_WITH)->isEnabled());

    // Compare With on a copy of the file: the choice lists the others, and
    // choosing another one makes the report again.
    const QString copy = m_files.filePath("copy.pcg");
    // The same bytes under another name, so that comparing the two files must give an empty
    // report.
    QVERIFY(QFile::copy(path, copy));
    QVERIFY(shell.app().OpenDocumentFile(copy.toStdString()));
    QStringList choices;
    // Starts at -1 because 0 is the expected result: a callback that never ran can't pass for an
    // empty report.
    int sameLines = -1;
    int emptyLines = -1;
    QString emptyFirst;
    QSize enlarged;
    // Set up before the trigger below, since the dialog is worked while that call is still
    // running. The results go to the variables above because the dialog is closed by the time they
    // are compared.
    whenShown([&](QWidget* dialog) {
        auto* choice = dialog->findChild<QComboBox*>();
        auto* report = dialog->findChild<QListWidget*>();
        QVERIFY(choice && report);
        for (int i = 0; i < choice->count(); ++i)
            choices.append(choice->itemText(i));
        // The choice opens on its first entry, dups.pcg, whose content equals that of copy.pcg.
        sameLines = report->count();
        // Switches to the untitled document, which replaces the lines in the same list widget; the
        // count and first line are read again from it.
        choice->setCurrentIndex(1);
        emptyLines = report->count();
        emptyFirst = report->count() > 0 ? report->item(0)->text() : QString();
        // Made larger, the report grows with the window and Close keeps its place at the corner.
        const QSize listBefore = report->size();
        QPushButton* close = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Close"))
                close = button;
        const QPoint fromCorner = dialog->rect().bottomRight() - close->geometry().bottomRight();
        QVERIFY(dialog->minimumSize() == dialog->size());
        QVERIFY(close);
        // The list has to take up the whole increase, 200 by 150, while the distance from Close to
        // the bottom right corner stays as measured before.
        dialog->resize(dialog->size() + QSize(200, 150));
        enlarged = dialog->size();
        QCOMPARE(report->size(), listBefore + QSize(200, 150));
        QCOMPARE(dialog->rect().bottomRight() - close->geometry().bottomRight(), fromCorner);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    toolsAction(frame, ID_TOOLS_COMPARE_WITH)->trigger();
    // copy.pcg, opened last and so the one being compared, is missing from its own list of
    // choices.
    QCOMPARE(choices, (QStringList{"dups.pcg", "Untitled PCG1"}));
    QCOMPARE(sameLines, 0);
    QCOMPARE(emptyLines, 2 * 128 + 1); // Program A and B, the global block
    // The active document is the A side. Names appear at their full record width of 16 characters,
    // so "Piano" is followed by 11 spaces.
    QCOMPARE(emptyFirst, QStringLiteral("Program A 000\tonly in A\tPiano           "));

    // The next one opens at that size.
    QSize reopened;
    // A fresh callback for the second dialog, which just notes the size it opened with.
    whenShown([&](QWidget* dialog) {
        reopened = dialog->size();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    toolsAction(frame, ID_TOOLS_COMPARE_WITH)->trigger();
    QCOMPARE(reopened, enlarged);
}

namespace {

/// Saves a document whose banks hold the named items.
QString writeBanks(const QString& path, const std::map<BankIndex, std::vector<std::string>>& banks)
{
    CMDIDoc doc;
    // A default global record, the same in every file written here.
    doc.m_globals.append(GlobalRecord{});
    for (const auto& [bank, names] : banks) {
        for (const std::string& name : names) {
            // The record starts zero-filled at the size its bank calls for, and then gets its
            // name. Items of one bank with the same name therefore come out equal, and a
            // difference in the report stems from the names given.
            std::vector<std::uint8_t> record(kBanks[static_cast<std::size_t>(bank)].recordSize);
            setRecordName(record.data(), name);
            // Appending sets the number: the first name of a bank becomes 000, the second 001.
            bankStore(doc, bank)->appendBytes(record.data());
        }
    }
    saveDocument(doc, path.toStdString());
    return path;
}

} // namespace

// Compares two small files whose differences produce labels of very different widths, then
// measures where the tab-separated pieces of each line are drawn. Both the alignment among the
// lines and the alignment with the column title are checked.
void tst_ReportsMenu::compareReportColumnsLineUp()
{
    // Places from the widest label ("Combination D 000") to the narrowest
    // ("Solo 001"), and kinds up to the widest ("only in A").
    const QString a = writeBanks(m_files.filePath("a.pcg"),
                                 {{0, {"Piano", "Organ"}}, {7, {"Combi"}}, {kBankSolo, {"Lead"}}, {kBankDrums, {"Kit"}}});
    // Against a.pcg, bank 7 has a new name at 000, Solo has an extra item at 001, and the drum kit
    // is absent. These give the three lines looked for below.
    const QString b = writeBanks(m_files.filePath("b.pcg"), {{0, {"Piano", "Organ 2"}},
                                                              {7, {"Combi 2"}},
                                                              {kBankSolo, {"Lead", "Lead 2"}}});
    ApplicationShell shell;
    QVERIFY(shell.start({a.toStdString(), b.toStdString()}));
    CMainFrame& frame = *shell.frame();
    // The first document is a.pcg. It is brought to the front so that it becomes side A of the
    // comparison; otherwise the drum kit would not read "only in A".
    CMDIDoc* first = shell.app().GetDocuments().front();
    shell.app().OnActivateView(shell.app().GetViews(*first).front());

    QStringList lines;
    // Sets drop repeated values, so a size of 1 at the end means that all lines had the same
    // offset.
    QSet<int> kindOffsets, nameOffsets;
    int kindTitleX = -1;
    int kindColumnX = -1;
    whenShown([&](QWidget* dialog) {
        auto* report = dialog->findChild<QListWidget*>();
        QVERIFY(report);
        auto* delegate = qobject_cast<TabStopDelegate*>(report->itemDelegate());
        QVERIFY(delegate);
        for (int i = 0; i < report->count(); ++i) {
            const QString line = report->item(i)->text();
            // Offsets are in pixels and depend on the font, so the list's own metrics are passed
            // in.
            const QList<int> offsets = delegate->pieceOffsets(line, report->fontMetrics());
            // The pieces are the place, the kind of difference and the names; offsets[1] and
            // offsets[2] are where the latter two begin.
            QCOMPARE(offsets.size(), 3);
            lines.append(line);
            kindOffsets.insert(offsets[1]);
            nameOffsets.insert(offsets[2]);
        }
        // The title is found by its text and its left edge converted to dialog coordinates, to be
        // comparable with the column's position.
        for (auto* label : dialog->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Difference"))
                kindTitleX = label->mapTo(dialog, QPoint(0, 0)).x();
        const QRect firstItem = report->visualItemRect(report->item(0));
        // The offset counts from the left of the item, so the item's own position in the dialog is
        // added. Any element of the set would do, as they are expected to be equal.
        kindColumnX = report->viewport()->mapTo(dialog, firstItem.topLeft()).x() + *kindOffsets.begin();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    toolsAction(frame, ID_TOOLS_COMPARE_WITH)->trigger();
    QVERIFY(lines.contains(QStringLiteral("Combination D 000\trenamed\tCombi            -> Combi 2         ")));
    // a.pcg has no second Solo name, so the old name shows as 16 blanks and the line counts as a
    // renaming.
    QVERIFY(lines.contains(QStringLiteral("Solo 001\trenamed\t                 -> Lead 2          ")));
    QVERIFY(lines.contains(QStringLiteral("Drums 000\tonly in A\tKit             ")));
    // Each column starts at one place in every line, the kinds under their title.
    QCOMPARE(kindOffsets.size(), 1);
    QCOMPARE(nameOffsets.size(), 1);
    // A few pixels are allowed between the edge of the title label and the start of the text
    // column.
    QVERIFY2(std::abs(kindTitleX - kindColumnX) <= 4, qPrintable(QString("title at %1, column at %2")
                                                                     .arg(kindTitleX)
                                                                     .arg(kindColumnX)));
}

void tst_ReportsMenu::exportFileTypeGivesItsExtension_data()
{
    QTest::addColumn<QString>("typed");
    // The expected names assume that the second type, CSV, is the chosen one.
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "list" << "list.csv";
    QTest::newRow("the chosen one") << "list.csv" << "list.csv";
    // An extension belonging to any offered type is kept, even when another type is chosen.
    QTest::newRow("another offered one") << "list.json" << "list.json";
    // An unknown extension counts as part of the name: the chosen one is added after it, not put
    // in its place.
    QTest::newRow("one not offered") << "list.dat" << "list.dat.csv";
}

void tst_ReportsMenu::exportFileTypeGivesItsExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // A new, empty folder for each row, so no name typed here can meet an existing file.
    QTemporaryDir folder;
    QtPort port;
    QStringList filters;
    // The user picks the second type with the keyboard, then types a name.
    whenFileDialogShownPickSecondType(filters, typed);
    // The proposed name and default extension are both .txt. A result ending in .csv can therefore
    // come only from the type picked in the dialog.
    FileDialogRequest request{"Export List", "songs.txt", ".txt", folder.path().toStdString()};
    request.fileTypes = {{"Text Files", ".txt"}, {"CSV Files", ".csv"}, {"JSON Files", ".json"}, {"HTML Pages", ".html"}};
    // Returns after the dialog has closed, which is why the helper that fills it in was set up
    // first.
    const auto name = port.saveFileName(request);
    // Each filter is built from the type's label and its extension, in the order of the request.
    QCOMPARE(filters, (QStringList{"Text Files (*.txt)", "CSV Files (*.csv)", "JSON Files (*.json)",
                                   "HTML Pages (*.html)"}));
    QVERIFY(name.has_value());
    QCOMPARE(QString::fromStdString(*name), folder.filePath(expected));
}

void tst_ReportsMenu::exportAsksBeforeReplacingTheNameWithItsExtension_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("no keeps the file") << QMessageBox::No;
    QTest::newRow("yes replaces it") << QMessageBox::Yes;
}

// "list.dat" is new, so the dialog asks nothing, but the name it becomes,
// "list.dat.txt", is a file that is already there.
void tst_ReportsMenu::exportAsksBeforeReplacingTheNameWithItsExtension()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QTemporaryDir folder;
    // Created empty; its existence is what matters, not its content.
    QFile existing(folder.filePath(QStringLiteral("list.dat.txt")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QtPort port;
    QString question;
    // Two callbacks, one inside the other: the outer one fills in the file dialog, the inner one
    // answers the question that follows. The inner one must be in place before Return is pressed,
    // since the question may open while that key press is still being handled.
    whenShown([&](QWidget* widget) {
        // The object name that Qt's own file dialog, as opposed to a native one, gives its name
        // field.
        auto* nameField = widget->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        whenShown([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            QVERIFY(message);
            // Read before the click, because the click closes the box.
            question = message->text();
            message->button(answer)->click();
        });
        nameField->setText(QStringLiteral("list.dat"));
        QTest::keyClick(nameField, Qt::Key_Return);
    });
    FileDialogRequest request{"Export List", "songs.txt", ".txt", folder.path().toStdString()};
    request.fileTypes = {{"Text Files", ".txt"}, {"CSV Files", ".csv"}};
    const auto name = port.saveFileName(request);
    QCOMPARE(question, QStringLiteral("list.dat.txt already exists.\nDo you want to replace it?"));
    // Yes yields the full path with the extension added; No yields no name at all, so a caller has
    // nothing to write to.
    if (answer == QMessageBox::Yes)
        QCOMPARE(QString::fromStdString(name.value_or("")), folder.filePath(QStringLiteral("list.dat.txt")));
    else
        QVERIFY(!name.has_value());
}

// Qt Test runs this after every test function and data row. It waits for open modal dialogs to go
// away, so that one left behind fails here and not in the test that follows.
void tst_ReportsMenu::cleanup()
{
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QUORVEX_GUI_TEST_MAIN(tst_ReportsMenu)
#include "tst_reportsmenu.moc"
