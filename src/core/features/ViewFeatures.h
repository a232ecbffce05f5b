#pragma once

namespace quorvex {

class CMyFormView;
class ProgramDetailsWindow;

/// What the program's views share beyond the item clipboard: the windows
/// that follow whichever view is active. Where one is null (quorvex-cli, the
/// tests), its command runs modally as a dialog of the view.
struct SharedViewFeatures {
    ProgramDetailsWindow* programDetails = nullptr;
};

/// Gives a library view the commands of every feature, with their enable
/// rules, its double click and Keep Links. The one place that says which
/// features a view has: the program, quorvex-cli, the tests and the
/// benchmarks call it on every view they make, right after making it.
void registerViewFeatures(CMyFormView& view, const SharedViewFeatures& shared = {});

} // namespace quorvex
