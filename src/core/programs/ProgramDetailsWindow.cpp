/*
 * Turns the one selected program of a view into a header and lines of text, and keeps a modeless
 * dialog that shows them. programDetailsOf does the reading, and both open and follow pass its
 * result on. open creates the dialog or refreshes the one on screen, while follow does nothing
 * unless one is shown. The dialog is given text only, so the window holds on to no view between
 * calls.
 */
#include "ProgramDetailsWindow.h"

// core
#include "CProgramDetailsDlg.h"
#include "core/document/BankIndex.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentBanks.h"
#include "core/document/NameText.h"
#include "core/document/RecordFields.h"
#include "core/reports/ProgramDetails.h"
#include "core/view/CMyFormView.h"

// std
#include <cstdio>

namespace quorvex {

namespace {

/// A name as the list shows it, without the spaces that pad it.
std::string shownName(const std::uint8_t* record)
{
    std::string name = nameText(visibleText(recordName(record)));
    // For a name of spaces only, find_last_not_of gives npos; adding 1 wraps to 0 and the whole
    // name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

} // namespace

ProgramDetailsContent programDetailsOf(CMyFormView& view)
{
    IListBox* list = view.itemList();
    // Two positions are enough to tell a single selection from several.
    const std::vector<int> selected = list ? list->selectedPositions(2) : std::vector<int>{};
    RecordBuffer program{};
    if (!isProgramBank(view.currentBank()) || selected.size() != 1 || !view.GetItem(selected.front(), program, -1))
        return {"", {"Select one program of Program A to D to see what it is made of."}};
    const CMDIDoc& doc = *view.GetDocument();
    const auto kitName = [&doc](int kit) -> std::string {
        const RecordStore* kits = bankStore(doc, kBankDrums);
        // A kit number outside the drum bank gives an empty name, so recordBytes is never asked
        // for a record that is not there.
        if (!kits || kit < 0 || static_cast<std::size_t>(kit) >= kits->size())
            return {};
        char place[16];
        std::snprintf(place, sizeof place, "%.3d", kit);
        return std::string(kBanks[kBankDrums].label) + " " + place + " " + shownName(kits->recordBytes(
                                                                               static_cast<std::size_t>(kit)));
    };
    return {reports::programDetailsHeader(view.currentBank(), selected.front(), program.data()),
            reports::programDetailLines(program.data(), kitName)};
}

ProgramDetailsWindow::ProgramDetailsWindow(UiPort& ui) : m_ui(ui) {}

ProgramDetailsWindow::~ProgramDetailsWindow()
{
    close();
}

void ProgramDetailsWindow::close()
{
    if (isOpen())
        m_dialog->close();
}

void ProgramDetailsWindow::open(CMyFormView& view)
{
    ProgramDetailsContent content = programDetailsOf(view);
    if (isOpen()) {
        m_dialog->setDetails(std::move(content.header), std::move(content.lines));
        return;
    }
    // Replaces a dialog that was closed earlier. m_dialog owns the new one, which must live on
    // after this call because showModeless does not wait for it to end.
    m_dialog = std::make_unique<CProgramDetailsDlg>(m_ui, std::move(content.header), std::move(content.lines));
    m_ui.showModeless(*m_dialog);
}

void ProgramDetailsWindow::follow(CMyFormView* view)
{
    if (!isOpen())
        return;
    if (!view) {
        m_dialog->setDetails("", {"No document window is open."});
        return;
    }
    ProgramDetailsContent content = programDetailsOf(*view);
    m_dialog->setDetails(std::move(content.header), std::move(content.lines));
}

bool ProgramDetailsWindow::isOpen() const
{
    // Both tests are needed: close() leaves m_dialog set, so a pointer alone does not mean the
    // window is on screen.
    return m_dialog && m_dialog->isShown();
}

} // namespace quorvex
