#pragma once

// core
#include "core/document/RecordFields.h"
#include "core/document/Records.h"
#include "core/ui/CDialog.h"

// std
#include <array>
#include <string>

namespace quorvex {

class CMyFormView;

/// The combination editor (dialog 139): edits the mode, program bank, program
/// and MIDI channel of the eight timbres of a combination, in place on the
/// caller's copy. Row r (1-8) edits timbre r - 1 through four combo boxes.
class CEditCombinationDlg : public CDialog {
public:
    explicit CEditCombinationDlg(UiPort& ui);

    std::string m_strHeader;                       ///< static 1027: "A 000  name"
    CombinationRecord* m_pCombination = nullptr;   ///< the caller's copy, edited on OK
    CMyFormView* m_pView = nullptr;                ///< whose banks fill the Program lists

    /// Lists the items of the bank a TimbreBankCode plays from in a Program
    /// combo box, keeping the selected position where the new list has it.
    /// A code that names no bank (above 4) lists no items. While the code is
    /// the timbre's own and its program is no item of the list, the list ends
    /// in a mark for it ("100  (no such program)"), which OK leaves as it is.
    virtual void FillProgramList(int programComboId, int code);
    /// Stores the three arguments and runs the dialog; returns its result.
    /// combination and view must outlive the run.
    virtual int RunEditor(const std::string& header, CombinationRecord* combination, CMyFormView* view);
    /// Enables or disables the Bank and Program combo boxes of the row of a Mode combo box.
    virtual void EnableTimbreRow(int modeComboId, bool enable);

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;
    void OnControlEvent(int id, ControlEvent event) override;
    /// Writes the selections of all eight rows into the copy and closes with OK.
    void OnOK() override;

private:
    /// Per row, the position of the "(no such program)" mark in its Program
    /// list; -1 while the list has none.
    std::array<int, kTimbreCount> m_markEntry{-1, -1, -1, -1, -1, -1, -1, -1};
};

} // namespace quorvex
