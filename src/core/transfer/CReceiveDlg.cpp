#include "CReceiveDlg.h"

// core
#include "core/resources/CommandIds.h"

namespace quorvex {

CReceiveDlg::CReceiveDlg(UiPort& ui) : CDialog(IDD_RECEIVE, ui) {}

std::vector<std::string> CReceiveDlg::choices()
{
    std::vector<std::string> list{"Everything"};
    for (BankIndex bank = 0; bank < 8; ++bank)
        list.emplace_back(kBanks[std::size_t(bank)].label);
    list.emplace_back("Drum Kits");
    list.emplace_back("Globals");
    return list;
}

bool CReceiveDlg::OnInitDialog()
{
    auto& list = control<IComboBox>(IDC_RECEIVE_WHAT);
    list.removeAll();
    for (const std::string& choice : choices())
        list.addEntry(choice);
    return CDialog::OnInitDialog();
}

bool CReceiveDlg::DoDataExchange(bool saveAndValidate)
{
    auto& list = control<IComboBox>(IDC_RECEIVE_WHAT);
    if (!saveAndValidate) {
        list.setCurrentIndex(m_choice);
        return true;
    }
    m_choice = std::max(0, list.currentIndex());
    if (m_choice == 0)
        m_what = ReceiveWhat::Everything;
    else if (m_choice <= 4)
        m_what = ReceiveWhat::ProgramBank;
    else if (m_choice <= 8)
        m_what = ReceiveWhat::CombinationBank;
    else if (m_choice == 9)
        m_what = ReceiveWhat::DrumKits;
    else
        m_what = ReceiveWhat::Global;
    m_bank = m_choice >= 1 && m_choice <= 8 ? (m_choice - 1) % 4 : 0;
    return true;
}

} // namespace quorvex
