// Start-up to the first shown document window, offscreen, as main() does it:
// the profile read, the main window with its menus, toolbar and status bar
// built, the command line acted on (a new document, or a full PCG file of
// 522541 bytes read), the main window shown and its first paint delivered.
// Each iteration starts one whole shell; its end and teardown are not timed.
// QApplication lives on.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/RecordFields.h"

// Qt
#include "qt/ApplicationShell.h"
#include "qt/CChildFrame.h"
#include "qt/CMainFrame.h"

#include <QApplication>
#include <QTemporaryDir>

// std
#include <memory>
#include <string>
#include <vector>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;

namespace {

QApplication& application()
{
    static QTemporaryDir configHome;
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The recent-file list of the runs stays out of the user's profile.
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    static QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Halverd Inc."));
    QApplication::setApplicationName(QStringLiteral("Quorvex"));
    return app;
}

/// A file with every bank full, written once.
const std::string& fullFile()
{
    static QTemporaryDir dir;
    static const std::string path = [] {
        CMDIDoc doc;
        for (int i = 0; i < 128; ++i) {
            ProgramRecord program{};
            setRecordName(program.data(), "Program " + std::to_string(i));
            for (auto& bank : doc.m_programBanks)
                bank.append(program);
            CombinationRecord combination{};
            setRecordName(combination.data(), "Combination " + std::to_string(i));
            for (auto& bank : doc.m_combinationBanks)
                bank.append(combination);
            doc.m_soloBank.append(SoloRecord{});
        }
        for (int i = 0; i < 24; ++i)
            doc.m_drumKits.append(DrumKitRecord{});
        doc.m_globals.append(GlobalRecord{});
        const std::string file = dir.filePath("full.pcg").toStdString();
        saveDocument(doc, file);
        return file;
    }();
    return path;
}

void startUp(benchmark::State& state, const std::vector<std::string>& arguments)
{
    application();
    for (auto _ : state) {
        auto shell = std::make_unique<ApplicationShell>();
        if (!shell->start(arguments)) {
            state.SkipWithError("start-up failed");
            return;
        }
        shell->frame()->show();
        // The first paint of the main window and its document window.
        QApplication::processEvents();
        QApplication::processEvents();
        if (shell->frame()->childFrames().empty() || !shell->frame()->childFrames().front()->isVisible()) {
            state.SkipWithError("no document window shown");
            return;
        }
        state.PauseTiming();
        shell->end();
        shell.reset();
        state.ResumeTiming();
    }
}

void BM_StartupWithoutArgument(benchmark::State& state)
{
    startUp(state, {});
}
BENCHMARK(BM_StartupWithoutArgument)->Unit(benchmark::kMillisecond);

void BM_StartupWithFullFile(benchmark::State& state)
{
    startUp(state, {fullFile()});
}
BENCHMARK(BM_StartupWithFullFile)->Unit(benchmark::kMillisecond);

} // namespace
