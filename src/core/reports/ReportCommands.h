#pragma once

// The view's report commands of the Tools menu: Select Duplicates, Export List
// and Export Selection as SysEx.

namespace quorvex {

class CCmdTarget;
class CMyFormView;
class IOpenDocuments;
class UiPort;

/// Gives the view these commands, each with its enable rule.
void registerReportCommands(CMyFormView& view);

void OnSelectDuplicates(CMyFormView& view);
void OnExportList(CMyFormView& view);
/// Export Selection as SysEx: the selected items of the shown bank as single
/// dumps at their places, into a file the user names.
void OnExportSelectionSyx(CMyFormView& view);

/// Gives the application Compare With, between the active document and another open one.
void registerCompareCommands(CCmdTarget& app, UiPort& ui, const IOpenDocuments& documents);
/// Compare With: the differences between the active document and another
/// open one, in a read-only report.
void OnCompareWith(UiPort& ui, const IOpenDocuments& documents);

} // namespace quorvex
