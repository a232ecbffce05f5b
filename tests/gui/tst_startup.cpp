// Start-up as main() does it, offscreen: without an argument, with a file,
// with a file that cannot be read; the recent-file list across a restart.

// core
#include "core/resources/CommandIds.h"
#include "core/app/RecentFileList.h"

// Qt
#include "ShellTestSupport.h"

#include <QFile>
#include <QStatusBar>
#include <QToolBar>

using namespace quorvex;
using namespace quorvex::test;

class tst_Startup : public QObject {
    Q_OBJECT

private slots:
    void withoutArgumentShowsOneUntitledWindow();
    void withAFileOpensOnlyThatFile();
    void severalFilesOpenInACascade();
    void withAnUnreadableFileReportsAndFails();
    void recentFilesSurviveARestart();
    void toolsMenuAndKeepLinksAcrossARestart();
    void mainWindowComesBackWhereItWas();
    void cleanup();

private:
    QTemporaryDir m_files;
};

void tst_Startup::withoutArgumentShowsOneUntitledWindow()
{
    ApplicationShell shell;
    QVERIFY(shell.start({}));
    CMainFrame& frame = *shell.frame();
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    QCOMPARE(windowTitles(frame), QStringList{"Untitled PCG1"});
    QCOMPARE(frame.windowTitle(), QStringLiteral("Quorvex - Untitled PCG1"));
    QCOMPARE(menuBarTitles(frame), (QStringList{"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"}));
    QCOMPARE(frame.childFrames().front()->size(), QSize(218, 260));
    QCOMPARE(frame.toolBar()->orientation(), Qt::Horizontal);
    QCOMPARE(frame.toolBarArea(frame.toolBar()), Qt::TopToolBarArea);

    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(windowTitles(frame), (QStringList{"Untitled PCG1", "Untitled PCG2"}));

    // Both closed: the no-document menu; numbers are not reused.
    for (CChildFrame* child : frame.childFrames())
        QVERIFY(child->close());
    QTRY_VERIFY(frame.mdiArea()->subWindowList().isEmpty());
    QCOMPARE(menuBarTitles(frame), (QStringList{"&File", "&View", "&Help"}));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Quorvex"));
    frame.toolbarAction(ID_FILE_NEW)->trigger();
    QCOMPARE(windowTitles(frame), QStringList{"Untitled PCG3"});
    QCOMPARE(menuBarTitles(frame).size(), 6);
}

void tst_Startup::withAFileOpensOnlyThatFile()
{
    const QString path = writePcgFile(m_files.filePath("set.pcg"), {"Grand Piano", "Warm Pad"});
    ApplicationShell shell;
    QVERIFY(shell.start({path.toStdString()}));
    QCOMPARE(windowTitles(*shell.frame()), QStringList{"set.pcg"});
    QCOMPARE(shell.app().GetDocuments().size(), 1u);
    QCOMPARE(shell.frame()->windowTitle(), QStringLiteral("Quorvex - set.pcg"));
}

void tst_Startup::severalFilesOpenInACascade()
{
    // Opened before the main window is shown, as from a file manager: each
    // window steps down from the one before instead of covering it.
    QStringList paths;
    for (const char* name : {"one.pcg", "two.pcg", "three.pcg"})
        paths << writePcgFile(m_files.filePath(name), {"Grand Piano"});
    ApplicationShell shell;
    QVERIFY(shell.start({paths[0].toStdString(), paths[1].toStdString(), paths[2].toStdString()}));
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.frame()));
    const std::vector<CChildFrame*> frames = shell.frame()->childFrames();
    QCOMPARE(frames.size(), std::size_t{3});
    const QRect room = shell.frame()->mdiArea()->viewport()->rect();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        QVERIFY(room.contains(frames[i]->geometry()));
        if (i > 0) {
            const QPoint step = frames[i]->pos() - frames[i - 1]->pos();
            QVERIFY2(step.x() > 0 && step.x() == step.y(), qPrintable(QStringLiteral("window %1").arg(i)));
        }
    }
}

void tst_Startup::withAnUnreadableFileReportsAndFails()
{
    const QString missing = m_files.filePath("missing.pcg");
    ModalAnswerer answerer;
    ApplicationShell shell;
    QVERIFY(!shell.start({missing.toStdString()}));
    QCOMPARE(answerer.messages(), QStringList{missing + " was not found."});
    QVERIFY(shell.frame()->childFrames().empty());
    QVERIFY(shell.app().GetDocuments().empty());
}

void tst_Startup::recentFilesSurviveARestart()
{
    QStringList paths;
    for (const char* name : {"1.pcg", "2.pcg", "3.pcg", "4.pcg", "5.pcg"})
        paths.append(writePcgFile(m_files.filePath(name), {name}));
    const auto entry = [&paths](int index, int file) {
        return QString::fromStdString(RecentFileList::menuText(std::size_t(index), paths[file].toStdString()));
    };
    const QStringList expected{entry(0, 4), entry(1, 3), entry(2, 2), entry(3, 1)};
    const auto recentEntries = [](CMainFrame& frame) {
        QStringList texts = menuTexts(menuBarMenu(frame, "&File"));
        return texts.mid(texts.indexOf("-") + 1, texts.lastIndexOf("-") - texts.indexOf("-") - 1);
    };
    {
        ApplicationShell shell;
        QVERIFY(shell.start({}));
        for (const QString& path : paths)
            QVERIFY(shell.app().OpenDocumentFile(path.toStdString()));
        QCOMPARE(recentEntries(*shell.frame()), expected);
        shell.end();
    }
    ApplicationShell restarted;
    QVERIFY(restarted.start({}));
    CMainFrame& frame = *restarted.frame();
    QCOMPARE(recentEntries(frame), expected);

    // An entry whose file has gone is reported and leaves the menu.
    QVERIFY(QFile::remove(paths[4]));
    ModalAnswerer answerer;
    QMenu* fileMenu = menuBarMenu(frame, "&File");
    emit fileMenu->aboutToShow();
    const QList<QAction*> actions = fileMenu->actions();
    const auto first = std::find_if(actions.begin(), actions.end(),
                                    [](QAction* a) { return a->data().toInt() == ID_FILE_MRU_FILE1; });
    QVERIFY(first != actions.end());
    (*first)->trigger();
    QCOMPARE(answerer.messages(), QStringList{paths[4] + " was not found."});
    QCOMPARE(recentEntries(frame), (QStringList{entry(0, 3), entry(1, 2), entry(2, 1)}));
}

void tst_Startup::toolsMenuAndKeepLinksAcrossARestart()
{
    const QString path = writePcgFile(m_files.filePath("links.pcg"), {"Grand Piano", "Warm Pad"});
    const auto action = [](CMainFrame& frame, int id) -> QAction* {
        QMenu* tools = menuBarMenu(frame, "&Tools");
        emit tools->aboutToShow();
        for (QAction* a : tools->actions())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    };
    {
        ApplicationShell shell;
        QVERIFY(shell.start({path.toStdString()}));
        CMainFrame& frame = *shell.frame();
        QCOMPARE(menuTexts(menuBarMenu(frame, "&Tools")),
                 (QStringList{"&Keep Combination Links", "-", "Select &Unused\tCtrl+U", "Select &Broken Links",
                              "Select &Duplicates", "Select By &Multisample...", "-", "&Export List...",
                              "&Compare With...", "-", "&Program Details..."}));
        QAction* keep = action(frame, ID_TOOLS_KEEP_LINKS);
        QVERIFY(keep->isEnabled());
        QVERIFY(keep->isCheckable());
        QVERIFY(!keep->isChecked()); // off by default
        // Program A with items: Select Unused applies, and Select Broken Links for its drum programs.
        QVERIFY(action(frame, ID_TOOLS_SELECT_UNUSED)->isEnabled());
        QVERIFY(action(frame, ID_TOOLS_SELECT_BROKEN_LINKS)->isEnabled());
        keep->trigger();
        QVERIFY(action(frame, ID_TOOLS_KEEP_LINKS)->isChecked());
        shell.end();
    }
    ApplicationShell restarted;
    QVERIFY(restarted.start({path.toStdString()}));
    QAction* keep = action(*restarted.frame(), ID_TOOLS_KEEP_LINKS);
    QVERIFY(keep->isChecked());
    // With the option on, a sort says in the status bar what it did to the links.
    restarted.frame()->runCommand(ID_SORT_ASCENDING, CommandSource::Menu);
    QCOMPARE(restarted.frame()->statusBar()->currentMessage(), QStringLiteral("0 timbres follow their programs"));
    keep->trigger();
    QVERIFY(!action(*restarted.frame(), ID_TOOLS_KEEP_LINKS)->isChecked());
}

void tst_Startup::mainWindowComesBackWhereItWas()
{
    const QRect placed(60, 40, 500, 360);
    {
        ApplicationShell shell;
        QVERIFY(shell.start({}));
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.frame()));
        shell.frame()->setGeometry(placed);
        shell.end();
    }
    {
        ApplicationShell shell;
        QVERIFY(shell.start({}));
        shell.show();
        QVERIFY(QTest::qWaitForWindowExposed(shell.frame()));
        QCOMPARE(shell.frame()->geometry(), placed);
        QVERIFY(!shell.frame()->isMaximized());
        shell.frame()->showMaximized();
        QTRY_VERIFY(shell.frame()->isMaximized());
        shell.end();
    }
    // Maximised it comes back maximised, and its normal place is kept for
    // when it is restored.
    ApplicationShell shell;
    QVERIFY(shell.start({}));
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(shell.frame()));
    QTRY_VERIFY(shell.frame()->isMaximized());
    shell.frame()->showNormal();
    QTRY_COMPARE(shell.frame()->geometry(), placed);
}

void tst_Startup::cleanup()
{
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

QUORVEX_GUI_TEST_MAIN(tst_Startup)
#include "tst_startup.moc"
