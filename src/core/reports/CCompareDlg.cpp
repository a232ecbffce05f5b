#include "CCompareDlg.h"

// core
#include "Difference.h"
#include "core/resources/CommandIds.h"
#include "core/ui/Controls.h"

namespace quorvex {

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
    ShowComparison(0);
    return result;
}

void CCompareDlg::OnControlEvent(int id, ControlEvent event)
{
    if (id == IDC_COMPARE_DOCUMENT && event == ControlEvent::SelectionChanged)
        ShowComparison(control<IComboBox>(IDC_COMPARE_DOCUMENT).currentIndex());
}

void CCompareDlg::ShowComparison(int index)
{
    auto& list = control<IListBox>(IDC_COMPARE_LIST);
    auto& text = control<IStaticText>(IDC_COMPARE_TEXT);
    list.removeAll();
    if (index < 0 || static_cast<std::size_t>(index) >= m_others.size()) {
        text.setText({});
        return;
    }
    const Other& other = m_others[static_cast<std::size_t>(index)];
    WaitCursor wait(ui());
    const reports::Comparison comparison = reports::compareDocuments(m_active, *other.doc);
    const std::string sides = "A is " + m_activeTitle + ", B is " + other.title + ". ";
    text.setText(comparison.identical() ? sides + "They hold the same records."
                                        : sides + reports::comparisonSummary(comparison) + ".");
    for (const std::string& line : reports::differenceLines(comparison))
        list.addEntry(line);
}

} // namespace quorvex
