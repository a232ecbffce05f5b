// The audio part: the tone played through QtMultimedia, loaded by the
// program the first time a tone sounds.

// qt
#include "Parts.h"

// Qt
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QMediaDevices>
#include <QObject>
#include <QTimer>

// std
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace quorvex {

namespace {

/// How long after its end a tone's sink is kept, for the samples still in
/// the device's buffer to sound.
constexpr int kReleaseDelayMs = 300;

/// The samples of a sine in the device's own format, with short ramps at
/// both ends so the tone starts and stops without a click.
QByteArray sineSamples(const QAudioFormat& format, int frequencyHz, int durationMs)
{
    const int rate = format.sampleRate();
    const int channels = std::max(1, format.channelCount());
    const int frames = int(std::int64_t(rate) * durationMs / 1000);
    const int ramp = std::max(1, rate / 200);
    const int bytesPerSample = format.bytesPerSample();
    QByteArray data(qsizetype(frames) * channels * bytesPerSample, Qt::Uninitialized);
    char* out = data.data();
    for (int frame = 0; frame < frames; ++frame) {
        const double envelope = std::min({1.0, double(frame) / ramp, double(frames - 1 - frame) / ramp});
        const double value =
            0.4 * envelope * std::sin(2.0 * std::numbers::pi * frequencyHz * double(frame) / double(rate));
        for (int channel = 0; channel < channels; ++channel) {
            switch (format.sampleFormat()) {
            case QAudioFormat::UInt8: {
                const auto sample = std::uint8_t(std::lround(128.0 + 127.0 * value));
                std::memcpy(out, &sample, sizeof sample);
                break;
            }
            case QAudioFormat::Int16: {
                const auto sample = std::int16_t(std::lround(32767.0 * value));
                std::memcpy(out, &sample, sizeof sample);
                break;
            }
            case QAudioFormat::Int32: {
                const auto sample = std::int32_t(std::lround(2147483647.0 * value));
                std::memcpy(out, &sample, sizeof sample);
                break;
            }
            case QAudioFormat::Float: {
                const auto sample = float(value);
                std::memcpy(out, &sample, sizeof sample);
                break;
            }
            default:
                std::memset(out, 0, std::size_t(bytesPerSample));
                break;
            }
            out += bytesPerSample;
        }
    }
    return data;
}

/// The tone on the default audio output.
class AudioTone : public QObject, public TonePart {
public:
    ~AudioTone() override { stop(); }
    bool play(int frequencyHz, int durationMs) override;
    [[nodiscard]] bool isPlaying() const override { return m_sink != nullptr; }

private:
    void stop();

    std::unique_ptr<QAudioSink> m_sink;
    QByteArray m_samples;
    QBuffer m_buffer;
    int m_toneNumber = 0;
};

bool AudioTone::play(int frequencyHz, int durationMs)
{
    stop();
    if (frequencyHz <= 0 || durationMs <= 0)
        return true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    const QAudioFormat format = device.preferredFormat();
    if (!format.isValid() || format.bytesPerSample() == 0)
        return false;
    m_samples = sineSamples(format, frequencyHz, durationMs);
    m_buffer.setData(m_samples);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    QAudioSink* sink = m_sink.get();
    // The sink runs out of data (idle) as soon as its own buffer holds the
    // last samples, well before they have sounded; so the tone is let go a
    // little after its duration instead, or at once when the device fails.
    // Only this tone: a newer one has a newer number.
    const int tone = ++m_toneNumber;
    const auto release = [this, tone] {
        if (m_toneNumber == tone)
            stop();
    };
    connect(sink, &QAudioSink::stateChanged, this, [this, sink, release](QAudio::State state) {
        if (state == QAudio::StoppedState && sink->error() != QAudio::NoError)
            QMetaObject::invokeMethod(this, release, Qt::QueuedConnection);
    });
    QTimer::singleShot(durationMs + kReleaseDelayMs, this, release);
    m_sink->start(&m_buffer);
    if (m_sink->error() != QAudio::NoError) {
        stop();
        return false;
    }
    return true;
}

void AudioTone::stop()
{
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink.reset();
    }
    m_buffer.close();
}

} // namespace

} // namespace quorvex

extern "C" Q_DECL_EXPORT quorvex::TonePart* quorvexCreateTonePart()
{
    return new quorvex::AudioTone;
}
