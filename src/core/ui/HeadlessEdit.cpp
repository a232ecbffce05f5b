// core
#include "HeadlessEdit.h"

namespace quorvex {

void HeadlessEdit::type(std::string_view text)
{
    // The limit counts characters of the UTF-8 text, as the platform's field
    // does: a character is cut whole, never in the middle of its bytes.
    if (m_limit > 0) {
        int characters = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == m_limit) {
                text = text.substr(0, i);
                break;
            }
        }
    }
    m_text = text;
}

void HeadlessEdit::setLimitText(int characters)
{
    // Like the platform's edit field, a new limit does not cut the text already there.
    m_limit = characters > 0 ? characters : 0;
}

} // namespace quorvex
