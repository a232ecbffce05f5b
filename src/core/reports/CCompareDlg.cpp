/*
 * Compares one active document with another chosen from a list and shows the differences line by
 * line. ShowComparison is the centre: opening the dialog and each new choice run it, and it
 * refills the list, the text above it and m_report together. Copy and Save As Text then use the
 * stored m_report without comparing again, and m_shown tells which document that report belongs
 * to, or -1 for none. The window size travels through the profile as "width,height", written on
 * closing and read on opening.
 */
#include "CCompareDlg.h"

// core
#include "Difference.h"
#include "ReportFile.h"
#include "core/document/CMDIDoc.h"
#include "core/document/FileError.h"
#include "core/resources/CommandIds.h"
#include "core/ui/Controls.h"

// std
#include <charconv>
#include <filesystem>
#include <optional>

namespace quorvex {

// The dialog owns its titles and the vector, but reaches the documents themselves through a
// reference and plain pointers.
CCompareDlg::CCompareDlg(UiPort& ui, const CMDIDoc& active, std::string activeTitle, std::vector<Other> others)
    : CDialog(IDD_COMPARE_WITH, ui), m_active(active), m_activeTitle(std::move(activeTitle)),
      m_others(std::move(others))
{
}

namespace {

/// The report's columns, in dialog units: the place ("Combination D 127", the
/// widest, about 62) fits before the first stop with room for a wider font,
/// and the kind ("only in A") before the second, so that each column starts
/// at the same place in every line. The title "Difference" stands above the
/// first stop.
constexpr int kCompareTabStop = 72;

constexpr std::string_view kSizeSection = "Settings";
constexpr std::string_view kSizeValue = "Compare With Size";

/// "width,height" as the profile keeps it; nothing for any other text.
std::optional<Size> sizeOf(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    Size size;
    // A field must be a whole number from 1 to 99999 with nothing around it. "640,480" is
    // accepted; "640, 480" fails on the space, and "640,480,1" fails because the second field is
    // then "480,1".
    const auto number = [](std::string_view field, int& value) {
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        return !field.empty() && error == std::errc() && end == field.data() + field.size() && value > 0
               && value < 100'000;
    };
    if (!number(text.substr(0, comma), size.width) || !number(text.substr(comma + 1), size.height))
        return std::nullopt;
    return size;
}

/// A document's title without its extension, for a proposed file name.
std::string stemOf(const CMDIDoc& doc)
{
    // Only the last extension goes: "Live.Set.PCG" gives "Live.Set".
    return std::filesystem::path(doc.GetTitle()).stem().string();
}

} // namespace

bool CCompareDlg::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    control<IListBox>(IDC_COMPARE_LIST).setTabStopDistance(kCompareTabStop);
    auto& choice = control<IComboBox>(IDC_COMPARE_DOCUMENT);
    choice.removeAll();
    for (const Other& other : m_others)
        choice.addEntry(other.title);
    choice.setCurrentIndex(0);
    // Called directly, so the first report does not depend on whether setting the index raises a
    // selection event.
    ShowComparison(0);
    // A missing or malformed value gives no size, and the window keeps the one it opened with.
    if (const auto size = sizeOf(ui().profile().getString(kSizeSection, kSizeValue)))
        window().setWindowSize(*size);
    return result;
}

void CCompareDlg::OnCancel()
{
    // The size is read before the base class closes the dialog; an empty size is not stored, so
    // the earlier value stays.
    const Size size = window().windowSize();
    if (size.width > 0 && size.height > 0)
        ui().profile().setString(kSizeSection, kSizeValue,
                                 std::to_string(size.width) + ',' + std::to_string(size.height));
    CDialog::OnCancel();
}

void CCompareDlg::OnSaveAsText()
{
    // Without a report m_shown is -1, which must not reach the index into m_others below.
    if (m_shown < 0)
        return;
    FileDialogRequest request;
    request.title = "Save As Text";
    // Titles "Old.PCG" and "New.PCG" propose "Old - New.txt".
    request.proposedName = stemOf(m_active) + " - " + stemOf(*m_others[static_cast<std::size_t>(m_shown)].doc) + ".txt";
    request.defaultExtension = ".txt";
    // A document without a path leaves the initial folder unset.
    if (!m_active.GetPathName().empty())
        request.initialFolder = std::filesystem::path(m_active.GetPathName()).parent_path().string();
    request.fileTypes = {FileType{"Text Files", ".txt"}};
    const auto path = ui().saveFileName(request);
    if (!path)
        return;
    try {
        // The wait cursor lives inside the try block, so it is gone before the handler shows its
        // message.
        WaitCursor wait(ui());
        reports::writeReportFile(*path, m_report);
    } catch (const FileError& error) {
        ui().messageBox(error.message());
    }
}

void CCompareDlg::OnControlEvent(int id, ControlEvent event)
{
    // Copy needs a non-empty report here, while OnSaveAsText makes its own check through m_shown.
    if (id == IDC_COMPARE_DOCUMENT && event == ControlEvent::SelectionChanged)
        ShowComparison(control<IComboBox>(IDC_COMPARE_DOCUMENT).currentIndex());
    else if (id == IDC_COMPARE_COPY && event == ControlEvent::Clicked && !m_report.empty())
        ui().copyText(m_report);
    else if (id == IDC_COMPARE_SAVE && event == ControlEvent::Clicked)
        OnSaveAsText();
}

void CCompareDlg::ShowComparison(int index)
{
    auto& list = control<IListBox>(IDC_COMPARE_LIST);
    auto& text = control<IStaticText>(IDC_COMPARE_TEXT);
    // The old report is dropped before the index is checked, so an invalid index leaves nothing to
    // copy or save.
    list.removeAll();
    m_report.clear();
    m_shown = -1;
    // The negative test comes first, since -1 cast to size_t would be a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= m_others.size()) {
        text.setText({});
        return;
    }
    m_shown = index;
    const Other& other = m_others[static_cast<std::size_t>(index)];
    WaitCursor wait(ui());
    const reports::Comparison comparison = reports::compareDocuments(m_active, *other.doc);
    const std::string sides = "A is " + m_activeTitle + ", B is " + other.title + ". ";
    text.setText(comparison.identical() ? sides + "They hold the same records."
                                        : sides + reports::comparisonSummary(comparison) + ".");
    // The text is read back from the control, so this must follow setText.
    m_report = text.text() + "\n";
    if (!comparison.identical())
        m_report += "\nItem\tDifference\n";
    // Each line goes to both the list and the report, which keeps the two in the same order.
    for (const std::string& line : reports::differenceLines(comparison)) {
        list.addEntry(line);
        m_report += line + "\n";
    }
}

} // namespace quorvex
