#pragma once

// The view's report commands of the Tools menu: Select Duplicates and Export List.

namespace quorvex {

class CMyFormView;

/// Gives the view these commands, each with its enable rule.
void registerReportCommands(CMyFormView& view);

void OnSelectDuplicates(CMyFormView& view);
void OnExportList(CMyFormView& view);

} // namespace quorvex
