#pragma once

// core
#include "core/document/BankIndex.h"
#include "core/ui/CDialog.h"

// std
#include <string>
#include <vector>

namespace quorvex {

/// Send To Instrument At (dialog 143): the instrument's bank and the first
/// place the selected items go to; the rest follow it in order.
class CSendAtDlg : public CDialog {
public:
    /// Items of `bank` are sent; the dialog offers the banks of its kind and
    /// starts at `bank` and `firstPlace`.
    CSendAtDlg(UiPort& ui, BankIndex bank, int firstPlace);

    bool OnInitDialog() override;

    /// The banks offered: those of the bank's kind that the instrument gives an address.
    [[nodiscard]] static std::vector<BankIndex> banksFor(BankIndex bank);

    /// What OK chose.
    [[nodiscard]] BankIndex toBank() const { return m_toBank; }
    [[nodiscard]] int firstPlace() const { return m_firstPlace; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::vector<BankIndex> m_banks;
    BankIndex m_toBank;
    int m_firstPlace;
};

} // namespace quorvex
