#pragma once

// Qt
#include <QBuffer>
#include <QByteArray>
#include <QObject>

// std
#include <memory>

class QAudioSink;

namespace quorvex {

/// A sine tone on the default audio output, played without holding up the
/// program. Where there is no audio output it falls back to the system
/// beep, which may be silent.
class QtTone : public QObject {
public:
    explicit QtTone(QObject* parent = nullptr);
    ~QtTone() override;

    /// Starts the tone and returns at once; a tone still sounding is cut off.
    void play(int frequencyHz, int durationMs);
    [[nodiscard]] bool isPlaying() const;

private:
    void stop();

    std::unique_ptr<QAudioSink> m_sink;
    QByteArray m_samples;
    QBuffer m_buffer;
    int m_toneNumber = 0;
};

} // namespace quorvex
