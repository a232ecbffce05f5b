// The view's report commands of the Tools menu: Select Duplicates, Export List
// and Export Selection as SysEx.
#include "ReportCommands.h"

// core
#include "core/view/CMyFormView.h"
#include "CCompareDlg.h"
#include "Duplicates.h"
#include "ListExport.h"
#include "ReportFile.h"
#include "SyxExport.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"
#include "core/document/FileError.h"
#include "core/document/OpenDocuments.h"
#include "core/resources/CommandIds.h"
#include "core/ui/MidiSettings.h"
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
    // OnExportList finds the format again from the chosen path's extension alone, through
    // listFormatOfFile. A type offered here therefore has to use the extension listFormatExtension
    // gives for its format, or the list would be written in another one.
    return {
        {"Text Files", std::string(reports::listFormatExtension(reports::ListFormat::Text))},
        {"CSV Files", std::string(reports::listFormatExtension(reports::ListFormat::Csv))},
        {"JSON Files", std::string(reports::listFormatExtension(reports::ListFormat::Json))},
        {"HTML Pages", std::string(reports::listFormatExtension(reports::ListFormat::Html))},
    };
}

} // namespace

// The handlers keep a reference to the view, so the view has to live as long as its commands can
// run.
void registerReportCommands(CMyFormView& view)
{
    view.OnCommand(ID_TOOLS_SELECT_DUPLICATES, [&view] { OnSelectDuplicates(view); },
              [&view](CCmdUI& cmd) { view.requireListEntries(cmd); });
    // An empty bank still has a list to export: every bank, or its heading.
    view.OnCommand(ID_TOOLS_EXPORT_LIST, [&view] { OnExportList(view); },
              [&view](CCmdUI& cmd) {
                  // Both conditions matter: OnExportList indexes kBanks with the current bank,
                  // which may be no bank at all.
                  cmd.Require(view.itemList() != nullptr && isBank(view.currentBank()), "no bank is shown");
              });
    // The enable rule asks the same syxExportRefusal as the handler, so a bank without a SysEx
    // address, such as Solo, disables the command with that reason.
    view.OnCommand(ID_TOOLS_EXPORT_SYSEX, [&view] { OnExportSelectionSyx(view); }, [&view](CCmdUI& cmd) {
        view.requireSelection(cmd);
        const auto refusal = reports::syxExportRefusal(view.currentBank());
        cmd.Require(!refusal, refusal.value_or(""));
    });
}

void registerCompareCommands(CCmdTarget& app, UiPort& ui, const IOpenDocuments& documents)
{
    app.OnCommand(ID_TOOLS_COMPARE_WITH, [&ui, &documents] { OnCompareWith(ui, documents); },
                  [&documents](CCmdUI& cmd) {
                      // Two separate requirements give each case its own reason. GetDocuments
                      // counts the active document too, so a size of 2 means one other document.
                      cmd.Require(documents.GetActiveDocument() != nullptr, "no document is open");
                      cmd.Require(documents.GetDocuments().size() >= 2, "no other document is open");
                  });
}

void OnCompareWith(UiPort& ui, const IOpenDocuments& documents)
{
    CMDIDoc* active = documents.GetActiveDocument();
    if (!active)
        return;
    // The entries hold plain pointers to open documents, so those documents have to stay open
    // until DoModal returns.
    std::vector<CCompareDlg::Other> others;
    for (CMDIDoc* doc : documents.GetDocuments())
        if (doc != active)
            others.push_back({documents.GetDocumentName(*doc), doc});
    if (others.empty())
        return;
    CCompareDlg dialog(ui, *active, documents.GetDocumentName(*active), std::move(others));
    dialog.DoModal();
}

void OnSelectDuplicates(CMyFormView& view)
{
    if (!isBank(view.currentBank()))
        return;
    // Exactly the copies, so that Clear leaves one of each.
    const std::vector<int> repeats = reports::repeatedItems(*view.GetDocument(), view.currentBank());
    // The old selection is dropped first, so that exactly the repeats end up selected; a bank
    // without repeats ends with nothing selected.
    view.itemList()->setRangeSelected(0, view.itemList()->count() - 1, false);
    for (const int position : repeats)
        view.itemList()->setSelected(position, true);
    // Called once after the last change, so the view handles the finished selection and not each
    // step of it.
    view.OnSelchangeItems();
}

void OnExportList(CMyFormView& view)
{
    if (!isBank(view.currentBank()))
        return;
    const std::string label(kBanks[static_cast<std::size_t>(view.currentBank())].label);
    // Three outcomes: Yes exports the shown bank, No every bank, and any other answer ends the
    // command before a file is asked for.
    const int answer = view.ui().messageBox("Export only " + label + "? No exports every bank.",
                                            MessageBoxButtons::YesNoCancel);
    if (answer != IDYES && answer != IDNO)
        return;

    FileDialogRequest request;
    request.title = "Export List";
    std::filesystem::path proposed(DocumentFile::proposedSaveAsName(*view.GetDocument()));
    proposed.replace_extension(reports::listFormatExtension(reports::ListFormat::Text));
    request.proposedName = proposed.string();
    request.defaultExtension = reports::listFormatExtension(reports::ListFormat::Text);
    // A document that was never saved has no path, and the request then goes out without an
    // initial folder.
    if (!view.GetDocument()->GetPathName().empty())
        request.initialFolder = std::filesystem::path(view.GetDocument()->GetPathName()).parent_path().string();
    request.fileTypes = exportFileTypes();
    const auto path = view.ui().saveFileName(request);
    if (!path)
        return;

    // The list over the document's own file (by its name or a link) would
    // leave the list where the PCG file was.
    if (std::error_code ec; !view.GetDocument()->GetPathName().empty()
        && std::filesystem::equivalent(*path, view.GetDocument()->GetPathName(), ec)) {
        // Reached only when both names lead to the same existing file. Given an error code,
        // equivalent returns false instead of throwing when the target does not exist yet, so a
        // new file name passes.
        view.ui().messageBox("The list cannot replace " + DocumentFile::fileName(view.GetDocument()->GetPathName())
                             + ", the file of this document.");
        return;
    }

    WaitCursor wait(view.ui());
    reports::ListExportOptions options;
    // The extension of the chosen path decides the format, not the file type picked in the dialog;
    // an extension that names no format gives text.
    options.format = reports::listFormatOfFile(*path).value_or(reports::ListFormat::Text);
    // -1 stands for every bank, the No answer above.
    options.bank = answer == IDYES ? view.currentBank() : -1;
    const CMDIDoc& doc = *view.GetDocument();
    options.fileName = doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName();
    options.date = reports::reportDate(std::time(nullptr));
    try {
        // exportList builds the whole text before writeReportFile touches the target, and a failed
        // write leaves the old file as it was. The return in the handler keeps the success message
        // from showing after an error.
        reports::writeReportFile(*path, reports::exportList(*view.GetDocument(), options));
    } catch (const FileError& error) {
        view.ui().messageBox(error.message());
        return;
    }
    view.ui().showStatus("The list was written to " + DocumentFile::fileName(*path) + ".");
}

// Works in three steps: collect the selected positions, tell the user what cannot be exported,
// then ask for a file and write it. The path is asked for only once something is known to remain.
void OnExportSelectionSyx(CMyFormView& view)
{
    const BankIndex bank = view.currentBank();
    if (reports::syxExportRefusal(bank) || !view.itemList())
        return;
    const std::vector<int> items = view.itemList()->selectedPositions(view.itemList()->count());
    if (items.empty())
        return;

    const CMDIDoc& doc = *view.GetDocument();
    // What the messages cannot carry is counted before a file is chosen.
    if (const reports::SyxSelectionLeftOut leftOut = reports::syxSelectionLeftOut(doc, bank, items); leftOut.any()) {
        // An item is counted under one reason at most, so the two counts can be added. With 3
        // items selected, 2 not in the file and 1 without an address, 2 + 1 reaches 3 and nothing
        // remains to write.
        if (leftOut.notInFile + leftOut.noAddress >= items.size()) {
            view.ui().messageBox("Nothing can be exported. " + leftOut.text(bank));
            return;
        }
        if (view.ui().messageBox(leftOut.text(bank) + " Export the rest?", MessageBoxButtons::YesNo) != IDYES)
            return;
    }
    FileDialogRequest request;
    request.title = "Export Selection as SysEx";
    std::filesystem::path proposed(DocumentFile::proposedSaveAsName(doc));
    proposed.replace_extension(".syx");
    request.proposedName = proposed.string();
    request.defaultExtension = ".syx";
    if (!doc.GetPathName().empty())
        request.initialFolder = std::filesystem::path(doc.GetPathName()).parent_path().string();
    request.fileTypes = {{"SysEx Files", ".syx"}};
    const auto path = view.ui().saveFileName(request);
    if (!path)
        return;

    WaitCursor wait(view.ui());
    try {
        // The document's own channel wins over the one in the settings. value_or evaluates its
        // argument in either case, so the settings are loaded even when the document has a
        // channel.
        const int channel = doc.m_syxChannel.value_or(MidiSettings::load(view.ui().profile()).channel);
        // The messages are complete in memory before saveBytes is called, so a FileError thrown
        // while building them leaves the target untouched.
        const auto bytes = reports::selectionAsSyx(doc, bank, items, channel);
        DocumentFile().saveBytes(*path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    } catch (const FileError& error) {
        view.ui().messageBox(error.message());
        return;
    }
    view.ui().showStatus("The selection was written to " + DocumentFile::fileName(*path) + ".");
}

} // namespace quorvex
