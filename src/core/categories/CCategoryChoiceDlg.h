#pragma once

// core
#include "CategorySelectMode.h"
#include "core/ui/CDialog.h"

// std
#include <array>

namespace quorvex {

class IComboBox;
class IRadioButton;

/// The part that the Edit Categories (135) and Find By Category (136) dialogs
/// share: a factory and a user combo box filled from a run of 32 category
/// names, and the radio buttons that choose which of the two categories count.
class CCategoryChoiceDlg : public CDialog {
public:
    /// 32 names of 16 bytes: 0-15 the factory names, 16-31 the user names.
    using CategoryNames = std::array<std::array<char, 16>, 32>;

    /// names is borrowed, not copied: it must outlive the dialog.
    CCategoryChoiceDlg(int templateId, const CategoryNames& names, UiPort& ui);

    int m_nSelectMode = kSelectFactory;     ///< a CategorySelectMode
    IRadioButton* m_rbA = nullptr;          ///< radio 1013
    IComboBox* m_cbUser = nullptr;          ///< combo 1012
    IComboBox* m_cbFactory = nullptr;       ///< combo 1011
    int m_nFactoryIndex = -1;               ///< selected position of combo 1011, -1 for none
    int m_nUserIndex = -1;                  ///< selected position of combo 1012, -1 for none
    const CategoryNames* m_pCategoryNames;

    /// Checks "A" and lists the factory names in combo 1011, the user names in 1012.
    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;
    /// Radio clicks choose the mode; "A or B" only where allowEitherMode.
    void OnControlEvent(int id, ControlEvent event) override;
    /// Whether the dialog offers "A or B".
    [[nodiscard]] virtual bool allowEitherMode() const = 0;
};

} // namespace quorvex
