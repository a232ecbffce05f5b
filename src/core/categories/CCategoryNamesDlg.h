#pragma once

// core
#include "core/document/Records.h"
#include "core/ui/CDialog.h"

namespace quorvex {

class IListBox;

/// The category names editor (dialog 134): renames the 64 category names of a
/// document on a private copy of its global block, which the caller stores
/// back only after OK.
class CCategoryNamesDlg : public CDialog {
public:
    /// Copies record; the document is not touched by the dialog.
    CCategoryNamesDlg(const GlobalRecord& record, UiPort& ui);

    IListBox* m_lbCombinationUser = nullptr;    ///< list 1014
    IListBox* m_lbCombinationFactory = nullptr; ///< list 1013
    IListBox* m_lbProgramUser = nullptr;        ///< list 1012
    IListBox* m_lbProgramFactory = nullptr;     ///< list 1009
    GlobalRecord m_globalRecord;                ///< the copy being edited, all 1177 bytes

    /// Lists the four tables of m_globalRecord; with reset the lists are
    /// emptied first, which drops every selection.
    virtual void FillNameLists(bool reset);

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;
    void OnControlEvent(int id, ControlEvent event) override;

    /// Gives every selected entry of all four lists the text of the Rename dialog.
    void OnRenameSelectedItems();
    void OnSelectNone();
};

} // namespace quorvex
