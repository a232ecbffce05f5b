#pragma once
// What the benchmarks with real widgets share: the one QApplication, made by
// each program as it needs it, and a main() that ends it in time.

#include <QApplication>

// std
#include <memory>

// benchmark
#include <benchmark/benchmark.h>

namespace quorvex {

/// The application, made on first use; runQtBenchmarks() ends it before the
/// statics of Qt that its teardown still needs are gone.
inline std::unique_ptr<QApplication>& applicationHolder()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

/// The whole of main(): the benchmarks the command line names, then the end
/// of the application.
inline int runQtBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Ended here, not by the static destructors: by then Qt's own statics
    // (the input devices) are gone, and its teardown would use them.
    applicationHolder().reset();
    return 0;
}

} // namespace quorvex
