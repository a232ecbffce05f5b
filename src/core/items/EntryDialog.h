#pragma once

// core
#include "core/ui/CDialog.h"

// std
#include <string>

namespace quorvex {

class IEdit;

/// A modal dialog that asks for one line of at most 16 characters: the common
/// logic of the Rename and Find dialogs, which differ only in their template.
class EntryDialog : public CDialog {
public:
    /// The text the user confirmed with OK; empty until then.
    std::string m_strEntry;
    /// The edit field, bound while the dialog runs; null otherwise.
    IEdit* m_editEntry = nullptr;

    /// The longest text the field takes.
    static constexpr int kEntryLimit = 16;

protected:
    EntryDialog(int templateId, int editId, UiPort& ui);

    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    int m_editId;
};

} // namespace quorvex
