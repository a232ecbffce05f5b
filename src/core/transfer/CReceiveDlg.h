#pragma once

// core
#include "TransferPlan.h"
#include "core/ui/CDialog.h"

namespace quorvex {

/// Receive From Instrument (dialog 142): what to receive into a new document.
class CReceiveDlg : public CDialog {
public:
    explicit CReceiveDlg(UiPort& ui);

    bool OnInitDialog() override;

    /// The choices in their order: "Everything", the program banks, the
    /// combination banks, "Drum Kits", "Globals".
    [[nodiscard]] static std::vector<std::string> choices();

    /// What OK chose, and the bank (0-3) of a bank choice.
    [[nodiscard]] ReceiveWhat what() const { return m_what; }
    [[nodiscard]] int bank() const { return m_bank; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    int m_choice = 0;
    ReceiveWhat m_what = ReceiveWhat::Everything;
    int m_bank = 0;
};

} // namespace quorvex
