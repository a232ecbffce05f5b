#include "CEditCombinationDlg.h"

// core
#include "core/view/FormatText.h"
#include "core/resources/CommandIds.h"
#include "core/document/BankIndex.h"
#include "core/document/RecordFields.h"
#include "core/ui/Controls.h"
#include "core/view/CMyFormView.h"

// std
#include <array>

namespace quorvex {

namespace {

// Bank and Program combo boxes lie 8 and 32 ids after the Mode combo box of
// their row, the Program combo box 24 after the Bank one.
constexpr int kModeToBank = IDC_TIMBRE_BANK1 - IDC_TIMBRE_MODE1;
constexpr int kModeToProgram = IDC_TIMBRE_PROGRAM1 - IDC_TIMBRE_MODE1;
constexpr int kBankToProgram = IDC_TIMBRE_PROGRAM1 - IDC_TIMBRE_BANK1;

// The fixed entries of the Mode, Bank and MIDI Chan. combo boxes: the
// position of an entry is the field value it stands for.
constexpr std::array<const char*, 3> kModeEntries{"INT", "OFF", "EXT"};
constexpr std::array<const char*, 5> kBankEntries{"A", "B", "C", "D", "S"};
constexpr std::array<const char*, 17> kChannelEntries{"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                      "10", "11", "12", "13", "14", "15", "16", "G"};

template <std::size_t N>
void setEntries(IComboBox& combo, const std::array<const char*, N>& entries)
{
    combo.removeAll();
    for (const char* entry : entries)
        combo.addEntry(entry);
}

} // namespace

CEditCombinationDlg::CEditCombinationDlg(UiPort& ui) : CDialog(IDD_EDIT_COMBINATION, ui) {}

int CEditCombinationDlg::RunEditor(const std::string& header, CombinationRecord* combination, CMyFormView* view)
{
    m_strHeader = header;
    m_pCombination = combination;
    m_pView = view;
    return DoModal();
}

bool CEditCombinationDlg::DoDataExchange(bool saveAndValidate)
{
    auto& header = control<IStaticText>(IDC_COMBINATION_HEADER);
    if (saveAndValidate)
        m_strHeader = header.text();
    else
        header.setText(m_strHeader);
    return true;
}

bool CEditCombinationDlg::OnInitDialog()
{
    const bool result = CDialog::OnInitDialog();
    WaitCursor wait(ui());
    const std::uint8_t* combination = m_pCombination->data();
    for (int t = 0; t < kTimbreCount; ++t) {
        setEntries(control<IComboBox>(IDC_TIMBRE_MODE1 + t), kModeEntries);
        setEntries(control<IComboBox>(IDC_TIMBRE_BANK1 + t), kBankEntries);
        setEntries(control<IComboBox>(IDC_TIMBRE_CHANNEL1 + t), kChannelEntries);
    }
    for (int t = 0; t < kTimbreCount; ++t) {
        const int mode = timbreMode(combination, t);
        control<IComboBox>(IDC_TIMBRE_MODE1 + t).setCurrentIndex(mode);
        EnableTimbreRow(IDC_TIMBRE_MODE1 + t, mode != kTimbreOff);
        const int code = timbreBank(combination, t);
        control<IComboBox>(IDC_TIMBRE_BANK1 + t).setCurrentIndex(code);
        FillProgramList(IDC_TIMBRE_PROGRAM1 + t, code);
        const std::size_t row = static_cast<std::size_t>(t);
        control<IComboBox>(IDC_TIMBRE_PROGRAM1 + t)
            .setCurrentIndex(m_markEntry[row] != -1 ? m_markEntry[row] : timbreProgram(combination, t));
        control<IComboBox>(IDC_TIMBRE_CHANNEL1 + t).setCurrentIndex(timbreChannel(combination, t));
    }
    return result;
}

void CEditCombinationDlg::FillProgramList(int programComboId, int code)
{
    auto& programs = control<IComboBox>(programComboId);
    const int t = programComboId - IDC_TIMBRE_PROGRAM1;
    const std::size_t row = static_cast<std::size_t>(t);
    const std::uint8_t* combination = m_pCombination->data();
    const int ownProgram = timbreProgram(combination, t);
    // The mark stands for the timbre's own program number.
    const int remembered = programs.currentIndex() != -1 && programs.currentIndex() == m_markEntry[row]
                               ? ownProgram
                               : programs.currentIndex();
    programs.removeAll();

    // A code above 4 plays from no bank of the document: list nothing rather
    // than let -1 stand for the view's current bank.
    const int bank = bankIndexOfTimbreBank(code);
    if (bank != -1) {
        RecordBuffer item{};
        const int count = m_pView->GetItemCount(bank);
        for (int n = 0; n < count; ++n) {
            m_pView->GetItem(n, item, bank);
            programs.addEntry(formatText("%.3d  %s", n, visibleText(recordName(item.data())).c_str()));
        }
    }
    const int items = programs.count();
    m_markEntry[row] = -1;
    if (code == timbreBank(combination, t) && ownProgram >= items) {
        m_markEntry[row] = items;
        programs.addEntry(formatText("%.3d  (no such program)", ownProgram));
    }
    programs.setCurrentIndex(remembered >= 0 && remembered < items ? remembered
                             // Back in its own bank with nothing chosen, the timbre still plays its program.
                             : remembered == ownProgram || remembered == -1 ? m_markEntry[row]
                                                                            : -1);
}

void CEditCombinationDlg::EnableTimbreRow(int modeComboId, bool enable)
{
    control<IComboBox>(modeComboId + kModeToBank).setEnabled(enable);
    control<IComboBox>(modeComboId + kModeToProgram).setEnabled(enable);
}

void CEditCombinationDlg::OnControlEvent(int id, ControlEvent event)
{
    if (event != ControlEvent::SelectionChanged)
        return;
    if (id >= IDC_TIMBRE_BANK1 && id < IDC_TIMBRE_BANK1 + kTimbreCount) {
        WaitCursor wait(ui());
        // The program number stays; only the bank it refers to changes.
        FillProgramList(id + kBankToProgram, control<IComboBox>(id).currentIndex());
    } else if (id >= IDC_TIMBRE_MODE1 && id < IDC_TIMBRE_MODE1 + kTimbreCount) {
        EnableTimbreRow(id, control<IComboBox>(id).currentIndex() != kTimbreOff);
    }
}

void CEditCombinationDlg::OnOK()
{
    WaitCursor wait(ui());
    std::uint8_t* combination = m_pCombination->data();
    for (int t = 0; t < kTimbreCount; ++t) {
        const int mode = control<IComboBox>(IDC_TIMBRE_MODE1 + t).currentIndex();
        const int channel = control<IComboBox>(IDC_TIMBRE_CHANNEL1 + t).currentIndex();
        const int code = control<IComboBox>(IDC_TIMBRE_BANK1 + t).currentIndex();
        const int program = control<IComboBox>(IDC_TIMBRE_PROGRAM1 + t).currentIndex();
        // Missing selections take the defaults OFF and "G"; a missing bank
        // or program, or the mark of a program that does not exist, keeps
        // what the timbre had.
        setTimbreModeChannel(combination, t, mode == -1 ? kTimbreOff : mode,
                             channel == -1 ? kTimbreChannelGlobal : channel);
        if (code != -1)
            setTimbreBank(combination, t, code);
        if (program != -1 && program != m_markEntry[static_cast<std::size_t>(t)])
            setTimbreProgram(combination, t, program);
    }
    EndDialog(IDOK);
}

} // namespace quorvex
