#include "CReceiveDlg.h"

// core
#include "core/resources/CommandIds.h"

// std
#include <algorithm>

namespace quorvex {

CReceiveDlg::CReceiveDlg(UiPort& ui) : CDialog(IDD_RECEIVE, ui) {}

namespace {

struct ReceiveChoice {
    std::string text;
    ReceiveWhat what;
    int bank; ///< 0-3 for a bank choice
};

/// Everything, then each program and combination bank as the bank table
/// names it, then the drum kits and the global block.
std::vector<ReceiveChoice> receiveChoices()
{
    std::vector<ReceiveChoice> list{{"Everything", ReceiveWhat::Everything, 0}};
    for (const BankInfo& info : kBanks) {
        if (info.syxItem == SyxItemKind::Program)
            list.push_back({std::string(info.label), ReceiveWhat::ProgramBank, info.number});
        else if (info.syxItem == SyxItemKind::Combination)
            list.push_back({std::string(info.label), ReceiveWhat::CombinationBank, info.number});
    }
    list.push_back({"Drum Kits", ReceiveWhat::DrumKits, 0});
    list.push_back({"Globals", ReceiveWhat::Global, 0});
    return list;
}

} // namespace

std::vector<std::string> CReceiveDlg::choices()
{
    std::vector<std::string> list;
    for (const ReceiveChoice& choice : receiveChoices())
        list.push_back(choice.text);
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
    const std::vector<ReceiveChoice> all = receiveChoices();
    m_choice = std::clamp(list.currentIndex(), 0, static_cast<int>(all.size()) - 1);
    m_what = all[static_cast<std::size_t>(m_choice)].what;
    m_bank = all[static_cast<std::size_t>(m_choice)].bank;
    return true;
}

} // namespace quorvex
