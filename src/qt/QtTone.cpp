/*
 * Plays tones through a part resolved on the first call, with the system beep as the fallback.
 */
#include "QtTone.h"

// qt
#include "ProgramPart.h"
#include "parts/Parts.h"

// Qt
#include <QApplication>

namespace quorvex {

QtTone::QtTone() = default;

QtTone::~QtTone() = default;

void QtTone::play(int frequencyHz, int durationMs)
{
    if (!m_loaded) {
        // Set before the attempt, so a part that fails to load is not looked up again.
        m_loaded = true;
        if (const auto create = reinterpret_cast<CreateTonePartFunction>(
                resolvePartFunction(kAudioPartName, kCreateTonePartSymbol)))
            m_part.reset(create());
    }
    if (!m_part || !m_part->play(frequencyHz, durationMs))
        QApplication::beep();
}

bool QtTone::isPlaying() const
{
    return m_part && m_part->isPlaying();
}

} // namespace quorvex
