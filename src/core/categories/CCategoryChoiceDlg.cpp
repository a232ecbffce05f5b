/*
 * Fills two combo boxes from one table of names and turns the user's clicks and selections into
 * plain fields that can be read without the controls. The mode follows each radio click at once,
 * while the two positions are copied only when DoDataExchange saves.
 */
#include "CCategoryChoiceDlg.h"

// core
#include "core/resources/CommandIds.h"
#include "core/document/RecordFields.h"
#include "core/ui/Controls.h"

// std
#include <string_view>

namespace quorvex {

CCategoryChoiceDlg::CCategoryChoiceDlg(int templateId, const CategoryNames& names, UiPort& ui)
    : CDialog(templateId, ui), m_pCategoryNames(&names)
{
}

bool CCategoryChoiceDlg::DoDataExchange(bool saveAndValidate)
{
    // The pointers are fetched on every exchange, in either direction, before anything uses them.
    m_rbA = &control<IRadioButton>(IDC_RADIO_A);
    m_cbUser = &control<IComboBox>(IDC_USER_COMBO);
    m_cbFactory = &control<IComboBox>(IDC_FACTORY_COMBO);
    if (saveAndValidate) {
        m_nFactoryIndex = m_cbFactory->currentIndex();
        m_nUserIndex = m_cbUser->currentIndex();
    } else {
        m_cbFactory->setCurrentIndex(m_nFactoryIndex);
        m_cbUser->setCurrentIndex(m_nUserIndex);
    }
    return true;
}

bool CCategoryChoiceDlg::OnInitDialog()
{
    // The control pointers start null, so the exchange that sets them must have run by the time
    // this call returns.
    const bool result = CDialog::OnInitDialog();
    m_rbA->setChecked(true);
    // Unsorted combos: position p of each is category p of its table.
    for (int n = 0; n < 32; ++n) {
        // Name 17, for example, goes to the user combo at position 1.
        const auto& field = (*m_pCategoryNames)[static_cast<std::size_t>(n)];
        const std::string name = visibleText(std::string_view(field.data(), field.size()));
        (n < 16 ? m_cbFactory : m_cbUser)->addEntry(name);
    }
    return result;
}

void CCategoryChoiceDlg::OnControlEvent(int id, ControlEvent event)
{
    if (event != ControlEvent::Clicked)
        return;
    switch (id) {
    case IDC_RADIO_A: m_nSelectMode = kSelectFactory; break;
    case IDC_RADIO_B: m_nSelectMode = kSelectUser; break;
    case IDC_RADIO_A_AND_B: m_nSelectMode = kSelectBoth; break;
    case IDC_RADIO_A_OR_B:
        // Without this mode the click leaves the earlier choice in place.
        if (allowEitherMode())
            m_nSelectMode = kSelectEither;
        break;
    default: break;
    }
}

} // namespace quorvex
