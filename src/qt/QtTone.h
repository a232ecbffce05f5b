#pragma once

// std
#include <memory>

namespace quorvex {

class TonePart;

/// A sine tone on the default audio output, played without holding up the
/// program. The sound system is loaded with the audio part when the first
/// tone sounds, not at start-up. Where the part or an audio output is
/// missing, it falls back to the system beep, which may be silent.
class QtTone {
public:
    QtTone();
    ~QtTone();
    QtTone(const QtTone&) = delete;
    QtTone& operator=(const QtTone&) = delete;

    /// Starts the tone and returns at once; a tone still sounding is cut off.
    void play(int frequencyHz, int durationMs);
    [[nodiscard]] bool isPlaying() const;

private:
    std::unique_ptr<TonePart> m_part;
    bool m_loaded = false;
};

} // namespace quorvex
