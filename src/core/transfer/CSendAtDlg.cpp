/*
 * Offers the banks of one kind and their places as a target for sending. The bank list is filled
 * in the order of m_banks, so DoDataExchange can turn a list index straight into a bank and back.
 * A place's index is its number.
 */
#include "CSendAtDlg.h"

// core
#include "core/resources/CommandIds.h"

// std
#include <algorithm>
#include <cstdio>

namespace quorvex {

CSendAtDlg::CSendAtDlg(UiPort& ui, BankIndex bank, int firstPlace)
    : CDialog(IDD_SEND_AT, ui), m_banks(banksFor(bank)), m_toBank(bank), m_firstPlace(firstPlace)
{
}

std::vector<BankIndex> CSendAtDlg::banksFor(BankIndex bank)
{
    std::vector<BankIndex> banks;
    // Keeps an invalid index out of kBanks; with no banks the place list stays empty too, and
    // saving is refused.
    if (!isBank(bank))
        return banks;
    for (BankIndex other = 0; other < kBankCount; ++other)
        if (kBanks[std::size_t(other)].kind == kBanks[std::size_t(bank)].kind && syxPlaces(other) > 0)
            banks.push_back(other);
    return banks;
}

bool CSendAtDlg::OnInitDialog()
{
    auto& banks = control<IComboBox>(IDC_SEND_BANK);
    banks.removeAll();
    for (const BankIndex bank : m_banks)
        banks.addEntry(std::string(kBanks[std::size_t(bank)].label));
    auto& places = control<IComboBox>(IDC_SEND_PLACE);
    places.removeAll();
    // Every bank of a kind has as many places.
    const int count = m_banks.empty() ? 0 : syxPlaces(m_banks.front());
    for (int place = 0; place < count; ++place) {
        char text[16];
        std::snprintf(text, sizeof text, "%03d", place);
        places.addEntry(text);
    }
    return CDialog::OnInitDialog();
}

bool CSendAtDlg::DoDataExchange(bool saveAndValidate)
{
    auto& banks = control<IComboBox>(IDC_SEND_BANK);
    auto& places = control<IComboBox>(IDC_SEND_PLACE);
    if (!saveAndValidate) {
        const auto it = std::ranges::find(m_banks, m_toBank);
        banks.setCurrentIndex(it == m_banks.end() ? 0 : static_cast<int>(it - m_banks.begin()));
        // The inner max keeps the upper bound from falling to -1 on an empty list, as std::clamp
        // needs low <= high. With 100 places, a first place of 120 becomes 99.
        places.setCurrentIndex(std::clamp(m_firstPlace, 0, std::max(0, places.count() - 1)));
        return true;
    }
    const int bank = banks.currentIndex();
    // Refuses before either member is written, so a failed save leaves the earlier choice whole.
    if (bank < 0 || bank >= static_cast<int>(m_banks.size()) || places.currentIndex() < 0)
        return false;
    m_toBank = m_banks[std::size_t(bank)];
    m_firstPlace = places.currentIndex();
    return true;
}

} // namespace quorvex
