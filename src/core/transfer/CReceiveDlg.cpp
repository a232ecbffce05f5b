/*
 * Offers a list of what can be received and turns the chosen entry into a kind of content and a
 * bank number. The list shown and the lookup after OK both come from receivableBanks(), which
 * keeps their order the same.
 */
#include "CReceiveDlg.h"

// core
#include "core/resources/CommandIds.h"

// std
#include <algorithm>

namespace quorvex {

CReceiveDlg::CReceiveDlg(UiPort& ui) : CDialog(IDD_RECEIVE, ui) {}

namespace {

/// The banks offered after "Everything", in the bank table's order.
std::vector<BankIndex> receivableBanks()
{
    std::vector<BankIndex> banks;
    for (BankIndex bank = 0; bank < kBankCount; ++bank)
        if (receivedAs(bank))
            banks.push_back(bank);
    return banks;
}

} // namespace

std::vector<std::string> CReceiveDlg::choices()
{
    std::vector<std::string> list{"Everything"};
    for (const BankIndex bank : receivableBanks())
        list.emplace_back(kBanks[std::size_t(bank)].kind == BankKind::Drums ? "Drum Kits"
                                                                            : std::string(kBanks[std::size_t(bank)].label));
    return list;
}

bool CReceiveDlg::OnInitDialog()
{
    // The entries go in before the base class call, so m_choice has an entry to point at when it
    // is shown.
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
    const std::vector<BankIndex> banks = receivableBanks();
    // Entry 0 is "Everything", so entry n stands for banks[n - 1]. No selection (-1) clamps to 0.
    // value() holds because receivableBanks() kept just the banks that receivedAs() maps.
    m_choice = std::clamp(list.currentIndex(), 0, static_cast<int>(banks.size()));
    const ReceivedBank chosen
        = m_choice == 0 ? ReceivedBank{} : receivedAs(banks[static_cast<std::size_t>(m_choice - 1)]).value();
    m_what = chosen.what;
    m_bank = chosen.bank;
    return true;
}

} // namespace quorvex
