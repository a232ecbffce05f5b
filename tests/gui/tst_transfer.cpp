// The Tools items for the instrument offscreen, against the fake instrument
// in the process: the settings dialog, a send with its question, and the
// progress dialog of a long receive, cancelled.

// tests
#include "FakeInstrument.h"
#include "PcgBuilder.h"

// core
#include "core/resources/CommandIds.h"
#include "core/ui/MidiSettings.h"
#include "core/view/CMyFormView.h"

// Qt
#include "ShellTestSupport.h"
#include "qt/CChildFrame.h"
#include "qt/FormWidget.h"
#include "qt/QtPort.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QPushButton>

using namespace quorvex;
using namespace quorvex::test;

// Each test builds its own shell, and all but the first also build their own fake instrument and
// MIDI system. The directory for files is the one member they share.
class tst_Transfer : public QObject {
    Q_OBJECT

private slots:
    // Has to stay first, as Qt Test runs the slots in the order they are declared: it checks that
    // the MIDI libraries are not mapped yet, which an earlier test in the same process could
    // spoil.
    void theMidiLibraryLoadsOnFirstUseOnly();
    void settingsDetectAndSendAskFirst();
    void aLongReceiveShowsItsProgressAndCancels();
    void withNoDocumentOpenAReceiveOpensOne();
    void cleanup();

private:
    // Deleted with its contents when the test object goes. The tests that write a file each use a
    // different name, so none reads another's.
    QTemporaryDir m_files;
};

namespace {

/// Whether a shared object whose name holds `part` is mapped into this process.
bool loaded(const QString& part)
{
    // The kernel lists every mapped file here by its path. If the list cannot be opened the answer
    // is false, the same as for a library that is not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(part.toUtf8());
}

// The text has to match exactly, with the & of a shortcut key where the button has one. Gives the
// first match, or null if there is none.
QPushButton* buttonNamed(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

void tst_Transfer::theMidiLibraryLoadsOnFirstUseOnly()
{
    // No server of this name runs: the part loads and finds no MIDI system.
    qputenv("JACK_DEFAULT_SERVER", "quorvex-test-no-such-server");
    const QString path = writePcgFile(m_files.filePath("start.pcg"), {"Organ"});
    ApplicationShell shell;
    QVERIFY(shell.start({path.toStdString()}));
    QVERIFY(!loaded(QStringLiteral("librtmidi")));
    QVERIFY(!loaded(QStringLiteral("libquorvex-midi")));
    // The exception comes from looking for the MIDI system, after the library has been mapped; the
    // next check relies on that.
    QVERIFY_THROWS_EXCEPTION(MidiError, (void)shell.port().midiSystem());
    QVERIFY(loaded(QStringLiteral("libquorvex-midi")));
    qunsetenv("JACK_DEFAULT_SERVER");
}

void tst_Transfer::settingsDetectAndSendAskFirst()
{
    // Channels count from 0 in the code and from 1 on screen: this 2 is "channel 3" in the
    // dialog's label and 2 again in the saved settings.
    FakeInstrument instrument(2);
    FakeMidiSystem system(instrument);
    const QString path = writePcgFile(m_files.filePath("send.pcg"), {"Organ", "Strings", "Brass"});
    ApplicationShell shell;
    QVERIFY(shell.start({path.toStdString()}));
    // The shell gets only a pointer. Instrument and system are declared before the shell, so they
    // are destroyed after it.
    shell.port().useMidiSystem(&system);
    CMainFrame& frame = *shell.frame();

    ModalAnswerer answerer;
    QString found;
    // Answers are queued before the action is triggered, because trigger() comes back only once
    // the modal dialog has been closed.
    answerer.queue([&](QWidget* dialog) {
        QPushButton* detect = buttonNamed(dialog, QStringLiteral("&Detect"));
        QVERIFY(detect);
        // The labels are read straight after this, so the whole search has to finish within the
        // click.
        detect->click();
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Found")))
                found = label->text();
        buttonNamed(dialog, QStringLiteral("OK"))->click();
    });
    QVERIFY(toolsAction(frame, ID_TOOLS_MIDI_SETTINGS)->isEnabled());
    toolsAction(frame, ID_TOOLS_MIDI_SETTINGS)->trigger();
    QCOMPARE(found, QStringLiteral("Found a Trinity on channel 3."));
    const MidiSettings settings = MidiSettings::load(shell.port().profile());
    QCOMPARE(settings.output, std::string(FakeMidiSystem::kOutput));
    QCOMPARE(settings.channel, 2);

    CMyFormView* view = shell.app().GetActiveView();
    QListWidget* list = frame.frameOf(*view)->form()->itemListWidget();
    // Items count from 0, so these are "Strings" and "Brass", numbers 001 and 002 in the question
    // below.
    list->item(1)->setSelected(true);
    list->item(2)->setSelected(true);
    QVERIFY(toolsAction(frame, ID_TOOLS_SEND)->isEnabled());
    QVERIFY(!toolsAction(frame, ID_TOOLS_AUDITION)->isEnabled());
    answerer.queueButton(QMessageBox::Yes);
    toolsAction(frame, ID_TOOLS_SEND)->trigger();
    QCOMPARE(answerer.messages().last(),
             QStringLiteral("Send 2 programs to Program A 001\u2013002 in the instrument? They replace what is there."));
    const RecordStore& sent = *bankStore(instrument.memory, 0);
    // Programs keep their own numbers when sent: "Brass", item 2 of the file, lands in place 2 of
    // bank 0. A record begins with its name, of which five characters are compared.
    QCOMPARE(std::string(reinterpret_cast<const char*>(sent.recordBytes(2)), 5), std::string("Brass"));
    // Zero means that every queued answer met its dialog, so none of the expected questions was
    // left out.
    QCOMPARE(answerer.unanswered(), 0);
}

void tst_Transfer::aLongReceiveShowsItsProgressAndCancels()
{
    // A bank that takes 20 s on the wire, in real time, so that Cancel comes
    // while it arrives.
    FakeInstrument instrument;
    instrument.answerDelay = std::chrono::milliseconds(0);
    // With the delay at zero, the time the answer takes is that of its bytes on the wire alone.
    instrument.wireTiming = true;
    FakeMidiSystem system(instrument);
    system.clock().setRealTime(true);
    const QString path = writePcgFile(m_files.filePath("open.pcg"), {"Organ"});
    ApplicationShell shell;
    QVERIFY(shell.start({path.toStdString()}));
    shell.port().useMidiSystem(&system);
    // Stored directly instead of through the settings dialog. The instrument ignores messages for
    // other channels, so the channel given here has to be its own.
    MidiSettings{FakeMidiSystem::kOutput, FakeMidiSystem::kInput, 0, true}.save(shell.port().profile());
    CMainFrame& frame = *shell.frame();

    ModalAnswerer answerer;
    answerer.queue([](QWidget* dialog) {
        auto* what = dialog->findChild<QComboBox*>();
        QVERIFY(what);
        what->setCurrentIndex(what->findText(QStringLiteral("Program A")));
        buttonNamed(dialog, QStringLiteral("OK"))->click();
    });
    // Kept outside the handler, as the progress dialog has closed by the time the text is checked.
    QString label;
    answerer.queue([&](QWidget* modal) {
        auto* progress = qobject_cast<QProgressDialog*>(modal);
        QVERIFY(progress);
        // Wide enough for its caption and every line of its label.
        const QFontMetrics metrics(progress->font());
        QVERIFY(progress->width() >= metrics.horizontalAdvance(progress->windowTitle()));
        label = progress->labelText();
        // The label can have several lines, so each is measured by itself against the width of the
        // dialog.
        for (const QString& line : label.split(QLatin1Char('\n')))
            QVERIFY2(progress->width() >= metrics.horizontalAdvance(line), qPrintable(line));
        buttonNamed(progress, QStringLiteral("Cancel"))->click();
    });
    answerer.queueButton(QMessageBox::Ok);
    toolsAction(frame, ID_TOOLS_RECEIVE)->trigger();
    // How far the receive has come when the handler runs depends on real time, so the text of any
    // of the three stages will do.
    QVERIFY2(label.startsWith(QStringLiteral("Asking for Program A")) || label.startsWith(QStringLiteral("Waiting for Program A"))
                 || label.startsWith(QStringLiteral("Receiving Program A")),
             qPrintable(label));
    QCOMPARE(answerer.messages().last(), QStringLiteral("The receive was cancelled."));
    // The document opened at the start is still the only one: a cancelled receive adds none.
    QCOMPARE(shell.app().GetDocuments().size(), std::size_t(1));
    QCOMPARE(answerer.unanswered(), 0);
}

void tst_Transfer::withNoDocumentOpenAReceiveOpensOne()
{
    FakeInstrument instrument;
    CMDIDoc memory;
    fillAllBanks(memory);
    // The instrument takes a copy, so this document stays as the reference for the comparison at
    // the end.
    instrument.loadMemory(memory);
    FakeMidiSystem system(instrument);
    ApplicationShell shell;
    QVERIFY(shell.start({}));
    shell.port().useMidiSystem(&system);
    CMainFrame& frame = *shell.frame();
    // Even a start without files opens a window, which has to go before there is no document.
    QVERIFY(frame.childFrames().front()->close());
    // Polled, since a closed window may leave the list only after further events have been
    // handled.
    QTRY_VERIFY(frame.mdiArea()->subWindowList().isEmpty());

    ModalAnswerer answerer;
    answerer.queue([](QWidget* dialog) {
        auto* what = dialog->findChild<QComboBox*>();
        QVERIFY(what);
        what->setCurrentIndex(what->findText(QStringLiteral("Program B")));
        buttonNamed(dialog, QStringLiteral("OK"))->click();
    });
    QAction* receive = toolsAction(frame, ID_TOOLS_RECEIVE);
    QVERIFY(receive && receive->isEnabled());
    receive->trigger();
    QCOMPARE(answerer.unanswered(), 0);
    QCOMPARE(shell.app().GetDocuments().size(), std::size_t(1));
    const CMDIDoc& received = *shell.app().GetDocuments().front();
    const RecordStore& bank = *bankStore(received, 1);
    const RecordStore& expected = *bankStore(memory, 1);
    // Equal sizes are checked first, so that the loop stays within both banks.
    QCOMPARE(bank.size(), expected.size());
    for (std::size_t i = 0; i < bank.size(); ++i)
        QVERIFY(std::equal(bank.recordBytes(i), bank.recordBytes(i) + bank.recordSize(), expected.recordBytes(i)));
    // The document's window brings the menu with every Tools item.
    QCOMPARE(frame.childFrames().size(), std::size_t(1));
    QCOMPARE(menuBarTitles(frame), (QStringList{"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}));
    // A document without changes raises no question about saving when it closes; no answer is
    // queued for one.
    for (CMDIDoc* doc : shell.app().GetDocuments())
        doc->SetModifiedFlag(false);
}

void tst_Transfer::cleanup()
{
    // Runs after each test and handles events while it waits, so a dialog still open fails the
    // test that left it.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

QUORVEX_GUI_TEST_MAIN(tst_Transfer)
#include "tst_transfer.moc"
