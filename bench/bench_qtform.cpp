// A bank switch in the library form with real widgets, offscreen: the user
// picks another full bank of 128 programs, the view rebuilds the list widget
// and the form paints. It has to fit well within one 60 Hz frame (16.7 ms).
// Arguments: the form's height in pixels (2640 shows all 128 lines at once,
// the worst case for painting; 230 is a new document window), and whether
// the form paints (0 measures the rebuild alone).

// core
#include "core/view/ItemClipboard.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"
#include "core/features/ViewFeatures.h"

// bench
#include "BenchQt.h"

// Qt
#include "qt/FormWidget.h"
#include "qt/QtPort.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>

// std
#include <memory>
#include <string>

// benchmark
#include <benchmark/benchmark.h>

using namespace quorvex;

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_qtform";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QApplication>& app = applicationHolder();
    if (!app)
        app = std::make_unique<QApplication>(argc, argv);
    return *app;
}

/// Program banks A and B full, with category names for both columns.
void fillDocument(CMDIDoc& doc)
{
    GlobalRecord global;
    for (int n = 0; n < 16; ++n) {
        setCategoryName(global.data(), CategoryTable::ProgramFactory, n, "Factory " + std::to_string(n));
        setCategoryName(global.data(), CategoryTable::ProgramUser, n, "User " + std::to_string(n));
    }
    doc.m_globals.append(global);
    for (int bank = 0; bank < 2; ++bank) {
        for (int i = 0; i < 128; ++i) {
            ProgramRecord record;
            setRecordName(record.data(), "Program " + std::to_string(bank * 1000 + i));
            record.bytes[kCategoriesOffset] = static_cast<std::uint8_t>(i * 7);
            doc.m_programBanks[std::size_t(bank)].append(record);
        }
    }
}

void BM_BankSwitchFullBank(benchmark::State& state)
{
    const int height = int(state.range(0));
    const bool paint = state.range(1) != 0;
    QApplication& app = application();
    CMDIDoc doc;
    fillDocument(doc);
    QtPort port;
    ItemClipboard clipboard;
    FormWidget form;
    CMyFormView view(doc, port, clipboard);
    registerViewFeatures(view);
    view.Create(form);
    form.setView(&view);
    view.OnInitialUpdate();
    form.resize(420, height);
    form.show();
    app.processEvents();

    auto* selector = form.findChild<QComboBox*>();
    int bank = 0;
    for (auto _ : state) {
        bank ^= 1;
        // As the user's choice: the selector's own signal reaches the view.
        selector->setCurrentIndex(bank);
        if (paint)
            form.repaint();
    }
    if (form.itemListWidget()->count() != 128)
        state.SkipWithError("the list does not show the full bank");
    form.setView(nullptr);
}
BENCHMARK(BM_BankSwitchFullBank)
    ->ArgNames({"height", "paint"})
    ->Args({2640, 1})
    ->Args({230, 1})
    ->Args({230, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runQtBenchmarks(argc, argv);
}
