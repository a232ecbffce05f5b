// The view's report commands of the Tools menu: Select Duplicates, Export List
// and Export Selection as SysEx.
#include "core/view/CMyFormView.h"

// core
#include "Duplicates.h"
#include "ListExport.h"
#include "ReportFile.h"
#include "SyxExport.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/FileError.h"
#include "core/resources/CommandIds.h"
#include "core/ui/UiPort.h"

// std
#include <ctime>
#include <filesystem>
#include <vector>

namespace quorvex {

namespace {

/// The file types of Export List, one per format.
std::vector<FileType> exportFileTypes()
{
    return {
        {"Text Files", std::string(reports::listFormatExtension(reports::ListFormat::Text))},
        {"CSV Files", std::string(reports::listFormatExtension(reports::ListFormat::Csv))},
        {"JSON Files", std::string(reports::listFormatExtension(reports::ListFormat::Json))},
        {"HTML Pages", std::string(reports::listFormatExtension(reports::ListFormat::Html))},
    };
}

} // namespace

void CMyFormView::registerReportCommands()
{
    OnCommand(ID_TOOLS_SELECT_DUPLICATES, [this] { OnSelectDuplicates(); },
              [this](CCmdUI& cmd) { requireListEntries(cmd); });
    // An empty bank still has a list to export: every bank, or its heading.
    OnCommand(ID_TOOLS_EXPORT_LIST, [this] { OnExportList(); },
              [this](CCmdUI& cmd) { cmd.Require(m_lbItems != nullptr && isBank(m_nBank), "no bank is shown"); });
    OnCommand(ID_TOOLS_EXPORT_SYSEX, [this] { OnExportSelectionSyx(); }, [this](CCmdUI& cmd) {
        requireSelection(cmd);
        const auto refusal = reports::syxExportRefusal(m_nBank);
        cmd.Require(!refusal, refusal.value_or(""));
    });
}

void CMyFormView::OnSelectDuplicates()
{
    if (!isBank(m_nBank))
        return;
    // Exactly the copies, so that Clear leaves one of each.
    const std::vector<int> repeats = reports::repeatedItems(*m_pDocument, m_nBank);
    m_lbItems->setRangeSelected(0, m_lbItems->count() - 1, false);
    for (const int position : repeats)
        m_lbItems->setSelected(position, true);
    OnSelchangeItems();
}

void CMyFormView::OnExportList()
{
    if (!isBank(m_nBank))
        return;
    const std::string label(kBanks[static_cast<std::size_t>(m_nBank)].label);
    const int answer = m_ui.messageBox("Export only " + label + "? No exports every bank.",
                                       MessageBoxButtons::YesNoCancel);
    if (answer != IDYES && answer != IDNO)
        return;

    FileDialogRequest request;
    request.title = "Export List";
    std::filesystem::path proposed(DocumentFile::proposedSaveAsName(*m_pDocument));
    proposed.replace_extension(reports::listFormatExtension(reports::ListFormat::Text));
    request.proposedName = proposed.string();
    request.defaultExtension = reports::listFormatExtension(reports::ListFormat::Text);
    if (!m_pDocument->GetPathName().empty())
        request.initialFolder = std::filesystem::path(m_pDocument->GetPathName()).parent_path().string();
    request.fileTypes = exportFileTypes();
    const auto path = m_ui.saveFileName(request);
    if (!path)
        return;

    WaitCursor wait(m_ui);
    reports::ListExportOptions options;
    options.format = reports::listFormatOfFile(*path).value_or(reports::ListFormat::Text);
    options.bank = answer == IDYES ? m_nBank : -1;
    options.fileName = m_pDocument->GetPathName().empty() ? m_pDocument->GetTitle() : m_pDocument->GetPathName();
    options.date = reports::reportDate(std::time(nullptr));
    try {
        reports::writeReportFile(*path, reports::exportList(*m_pDocument, options));
    } catch (const FileError& error) {
        m_ui.messageBox(error.message());
        return;
    }
    m_ui.showStatus("The list was written to " + DocumentFile::fileName(*path) + ".");
}

void CMyFormView::OnExportSelectionSyx()
{
    if (reports::syxExportRefusal(m_nBank))
        return;
    const std::vector<int> items = m_lbItems->selectedPositions(m_lbItems->count());
    if (items.empty())
        return;

    FileDialogRequest request;
    request.title = "Export Selection as SysEx";
    std::filesystem::path proposed(DocumentFile::proposedSaveAsName(*m_pDocument));
    proposed.replace_extension(".syx");
    request.proposedName = proposed.string();
    request.defaultExtension = ".syx";
    if (!m_pDocument->GetPathName().empty())
        request.initialFolder = std::filesystem::path(m_pDocument->GetPathName()).parent_path().string();
    request.fileTypes = {{"SysEx Files", ".syx"}};
    const auto path = m_ui.saveFileName(request);
    if (!path)
        return;

    WaitCursor wait(m_ui);
    try {
        const auto bytes = reports::selectionAsSyx(*m_pDocument, m_nBank, items, m_pDocument->m_syxChannel);
        DocumentFile().saveBytes(*path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    } catch (const FileError& error) {
        m_ui.messageBox(error.message());
        return;
    }
    m_ui.showStatus("The selection was written to " + DocumentFile::fileName(*path) + ".");
}

} // namespace quorvex
