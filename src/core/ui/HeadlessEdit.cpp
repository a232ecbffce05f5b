// core
#include "HeadlessEdit.h"

namespace quorvex {

void HeadlessEdit::type(std::string_view text)
{
    if (m_limit > 0 && text.size() > static_cast<std::size_t>(m_limit))
        text = text.substr(0, static_cast<std::size_t>(m_limit));
    m_text = text;
}

void HeadlessEdit::setLimitText(int characters)
{
    // Like the platform's edit field, a new limit does not cut the text already there.
    m_limit = characters > 0 ? characters : 0;
}

} // namespace quorvex
