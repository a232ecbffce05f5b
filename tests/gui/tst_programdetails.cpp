// Tools > Program Details offscreen, for a program of each oscillator mode:
// the window built from its template shows the program and its details,
// every line fits the list without being cut, and the window stays open and
// follows the selection, with Copy for its text.

// core
#include "core/document/ProgramFields.h"
#include "core/resources/CommandIds.h"
#include "core/view/CMyFormView.h"

// Qt
#include "ShellTestSupport.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QListWidget>
#include <QScrollBar>

using namespace quorvex;
using namespace quorvex::test;

class tst_ProgramDetails : public QObject {
    Q_OBJECT

private slots:
    void detailsOfEachOscillatorMode_data();
    void detailsOfEachOscillatorMode();
    void theWindowFollowsTheSelectionAndCopies();
    void cleanup();

private:
    // Lives as long as the test object, so the rows share the directory and each one writes
    // programs.pcg in it again.
    QTemporaryDir m_files;
};

namespace {

/// Program A: 000 single, 001 double, 002 drum, each with the widest values
/// its lines can show.
QString writePrograms(const QString& path)
{
    CMDIDoc doc;
    doc.m_globals.append(GlobalRecord{});
    for (int mode : {kOscillatorSingle, kOscillatorDouble, kOscillatorDrum}) {
        ProgramRecord program{};
        setRecordName(program.data(), mode == kOscillatorDrum ? "Kit Player" : "Wide Values");
        program.bytes[kOscillatorModeOffset] = static_cast<std::uint8_t>(mode);
        program.bytes[kOscillator2BottomVelocityOffset] = 127;
        for (int osc = 0; osc < 2; ++osc) {
            std::uint8_t* block = program.data() + oscillatorOffset(osc);
            block[kLowMultisample] = 0x81; // offset start, 414
            block[kLowMultisample + 1] = 0x9E;
            block[kHighMultisample] = 0xFF; // offset start, 32767: out of range
            block[kHighMultisample + 1] = 0xFF;
            block[kLowLevel] = block[kHighLevel] = block[kVelocitySplit] = 127;
            block[kPitch] = 0x40 | 0x14; // 16', transpose -12
            block[kTune] = 0xFB;         // -1200
            block[kTune + 1] = 0x50;
            block[kFilterTypes] = 0x3 | 0x3 << 2; // band reject, parallel
            block[kFilterCutoff] = block[kFilterInputGain] = block[kFilterResonance] = block[kAmpLevel] = 255;
        }
        doc.m_programBanks[0].append(program);
    }
    // 003: a drum program whose kit the file holds.
    ProgramRecord kitPlayer = doc.m_programBanks[0][2];
    setRecordName(kitPlayer.data(), "Big Kit Player");
    kitPlayer.bytes[oscillatorOffset(0) + kHighMultisample] = 0; // no offset start
    setDrumKit(kitPlayer.data(), 2);
    doc.m_programBanks[0].append(kitPlayer);
    for (const char* name : {"Standard Kit", "Room Kit", "Big Kit"}) {
        DrumKitRecord kit{};
        setRecordName(kit.data(), name);
        doc.m_drumKits.append(kit);
    }
    saveDocument(doc, path.toStdString());
    return path;
}

/// The Program Details window while it shows, or null.
QDialog* detailsWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("Program Details"))
            return dialog;
    return nullptr;
}

QString headerOf(QDialog* dialog)
{
    for (auto* label : dialog->findChildren<QLabel*>())
        if (label->text().startsWith("A 0"))
            return label->text();
    return {};
}

QStringList linesOf(QDialog* dialog)
{
    QStringList lines;
    if (auto* list = dialog->findChild<QListWidget*>())
        for (int i = 0; i < list->count(); ++i)
            lines.append(list->item(i)->text());
    return lines;
}

} // namespace

void tst_ProgramDetails::detailsOfEachOscillatorMode_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("lines");
    const QStringList osc1{
        "OSC1 multisample 414 offset / [32767] offset, velocity split at 127",
        "OSC1 level 127 / 127, octave 16', transpose -12, tune -1200 cents",
        "Filter 1A band reject, 1B band reject, parallel",
        "Filter 1A cutoff 255, input gain 255, resonance 255",
        "Amp 1 level 255",
    };
    // Both blocks hold the same bytes, so the lines of the second oscillator differ in their
    // labels only: "Filter 1A cutoff 255" becomes "Filter 2A cutoff 255".
    QStringList osc2 = osc1;
    for (QString& line : osc2)
        line.replace("OSC1", "OSC2").replace("1A", "2A").replace("1B", "2B").replace("Amp 1", "Amp 2");
    // The header shows the name filled with blanks to 16 characters: "Wide Values" has 11 and gets
    // 5 more.
    QTest::newRow("single") << 0 << "A 000  Wide Values     " << QStringList{"Oscillator mode: single"} + osc1;
    QTest::newRow("double") << 1 << "A 001  Wide Values     "
                            << QStringList{"Oscillator mode: double, OSC2 from velocity 127"} + osc1 + osc2;
    // A drum program has no multisample and level lines, so mid(2) drops those two and keeps the
    // filter and amp lines. The drum kit number expected here is the one written to the high
    // multisample field.
    QTest::newRow("drum") << 2 << "A 002  Kit Player      "
                          << QStringList{"Oscillator mode: drum", "OSC1 drum kit [32767] offset",
                                         "OSC1 octave 16', transpose -12, tune -1200 cents"}
            + osc1.mid(2);
}

void tst_ProgramDetails::detailsOfEachOscillatorMode()
{
    QFETCH(int, item);
    QFETCH(QString, header);
    QFETCH(QStringList, lines);
    const QString path = writePrograms(m_files.filePath("programs.pcg"));
    ApplicationShell shell;
    QVERIFY(shell.start({path.toStdString()}));
    CMainFrame& frame = *shell.frame();
    CChildFrame* child = frame.frameOf(*shell.app().GetActiveView());
    QListWidget* items = child->form()->itemListWidget();

    QVERIFY(!toolsAction(frame, ID_TOOLS_PROGRAM_DETAILS)->isEnabled()); // nothing selected
    items->item(item)->setSelected(true);
    QVERIFY(toolsAction(frame, ID_TOOLS_PROGRAM_DETAILS)->isEnabled());

    // The window stays open beside the documents: no modal loop.
    toolsAction(frame, ID_TOOLS_PROGRAM_DETAILS)->trigger();
    QDialog* dialog = detailsWindow();
    QVERIFY(dialog);
    QVERIFY(!dialog->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    auto* list = dialog->findChild<QListWidget*>();
    QVERIFY(list);
    QCOMPARE(headerOf(dialog), header);
    QCOMPARE(linesOf(dialog), lines);
    QStringList cut;
    const int room = list->viewport()->width();
    for (const QString& line : linesOf(dialog))
        if (list->fontMetrics().horizontalAdvance(line) > room)
            cut.append(line);
    QVERIFY2(cut.isEmpty(), qPrintable("cut: " + cut.join(" | ")));
    QVERIFY2(!list->verticalScrollBar()->isVisible(), "every line shows without scrolling");
    QVERIFY(!shell.app().GetActiveDocument()->IsModified());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!detailsWindow());
}

void tst_ProgramDetails::theWindowFollowsTheSelectionAndCopies()
{
    const QString path = writePrograms(m_files.filePath("programs.pcg"));
    ApplicationShell shell;
    QVERIFY(shell.start({path.toStdString()}));
    CMainFrame& frame = *shell.frame();
    QListWidget* items = frame.frameOf(*shell.app().GetActiveView())->form()->itemListWidget();
    items->item(0)->setSelected(true);
    toolsAction(frame, ID_TOOLS_PROGRAM_DETAILS)->trigger();
    QDialog* dialog = detailsWindow();
    QVERIFY(dialog);
    QCOMPARE(headerOf(dialog), QStringLiteral("A 000  Wide Values     "));

    // Stepping through the list with the window open: it shows each program,
    // a drum program's kit by its place and name.
    items->setFocus();
    items->setCurrentRow(0);
    QTest::keyClick(items, Qt::Key_Down);
    QCOMPARE(headerOf(dialog), QStringLiteral("A 001  Wide Values     "));
    QTest::keyClick(items, Qt::Key_Down);
    QTest::keyClick(items, Qt::Key_Down);
    QCOMPARE(headerOf(dialog), QStringLiteral("A 003  Big Kit Player  "));
    QCOMPARE(linesOf(dialog).value(1), QStringLiteral("OSC1 drum kit Drums 002 Big Kit"));

    // Copy puts the header and the lines on the clipboard.
    QApplication::clipboard()->clear();
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&Copy"))
            button->click();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("A 003  Big Kit Player\n") + linesOf(dialog).join("\n") + "\n");

    // Two selected, or another bank: it says what to select.
    items->item(0)->setSelected(true);
    emit items->itemSelectionChanged();
    QCOMPARE(linesOf(dialog), QStringList{"Select one program of Program A to D to see what it is made of."});
    QVERIFY(!frame.commandState(ID_TOOLS_PROGRAM_DETAILS).enabled);

    // A new document window becomes the active one: the window follows it.
    frame.runCommand(ID_FILE_NEW, CommandSource::Menu);
    QCOMPARE(linesOf(dialog), QStringList{"Select one program of Program A to D to see what it is made of."});
    QVERIFY(detailsWindow());
    shell.end();
    QTRY_VERIFY(!detailsWindow());
}

void tst_ProgramDetails::cleanup()
{
    // Polls with the event loop running, so a dialog that is still closing gets time to go.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

QUORVEX_GUI_TEST_MAIN(tst_ProgramDetails)
#include "tst_programdetails.moc"
