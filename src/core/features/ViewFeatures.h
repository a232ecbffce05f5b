#pragma once

namespace quorvex {

class CMyFormView;

/// Gives a library view the commands of every feature, with their enable
/// rules, its double click and Keep Links. The one place that says which
/// features a view has: the program, quorvex-cli, the tests and the
/// benchmarks call it on every view they make, right after making it.
void registerViewFeatures(CMyFormView& view);

} // namespace quorvex
