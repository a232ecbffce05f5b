#pragma once

// core
#include "core/ui/UiPort.h"

// std
#include <string>

// The parts of the program kept in shared objects of their own and loaded on
// first use (ProgramPart.h), so that starting the program loads neither the
// sound system nor the network libraries. Each exports one function by the
// name given here; the program and its parts are built together, so C++
// types may cross.

namespace quorvex {

/// A sine tone on the default audio output, played without holding up the program.
class TonePart {
public:
    virtual ~TonePart() = default;
    /// Starts the tone and returns at once; a tone still sounding is cut off.
    /// False where there is no audio output to play it on.
    virtual bool play(int frequencyHz, int durationMs) = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
};

/// libquorvex-audio: `TonePart* quorvexCreateTonePart()`, owned by the caller.
inline constexpr const char* kAudioPartName = "quorvex-audio";
inline constexpr const char* kCreateTonePartSymbol = "quorvexCreateTonePart";
using CreateTonePartFunction = TonePart* (*)();

/// libquorvex-network: `void quorvexHttpGet(url, userAgent, transferTimeoutMs, response)`,
/// one blocking GET as qtHttpGet (QtHttp.h) describes it.
inline constexpr const char* kNetworkPartName = "quorvex-network";
inline constexpr const char* kHttpGetSymbol = "quorvexHttpGet";
using HttpGetFunction = void (*)(const std::string& url, const std::string& userAgent, long long transferTimeoutMs,
                                 HttpResponse& response);

} // namespace quorvex
