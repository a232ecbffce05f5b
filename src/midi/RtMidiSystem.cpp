// The MIDI part: ports listed and opened through RtMidi, on the ALSA
// sequencer or on a JACK server, each chosen explicitly. Loaded by the
// program and by quorvex-cli the first time they talk to an instrument.

// midi
#include "MidiPart.h"

// library
#include <RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <jack/midiport.h>

// POSIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// std
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace quorvex {

namespace {

/// The most bytes handed to the library at once: the ALSA sequencer refuses
/// large events and RtMidi's JACK output drops messages above 16 380 bytes,
/// while a message sent in pieces arrives whole.
constexpr std::size_t kChunkSize = 256;

/// How many bytes unpaced output hands to a JACK port in one period of the
/// server. RtMidi's JACK output keeps what it is given in a 16 KB ring buffer
/// that the server empties once a period, and drops silently what does not
/// fit; spread evenly at this rate, the buffer holds less than half of that
/// even when a period comes late.
constexpr std::size_t kJackBytesPerPeriod = 6144;

/// How often a port is made before a busy JACK server's refusal stands.
constexpr int kOpenAttempts = 5;

/// How long opening a port waits for its JACK connection to come up.
constexpr auto kConnectPatience = std::chrono::seconds(5);

void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}
void silentJackMessage(const char*) {}

/// What RtMidi reports through its error callback: warnings pass on to the
/// program; an error is kept for the call that met it to throw.
class ErrorSink {
public:
    explicit ErrorSink(std::function<void(const std::string&)> warning) : m_warning(std::move(warning)) {}

    static void callback(RtMidiError::Type type, const std::string& text, void* self)
    {
        static_cast<ErrorSink*>(self)->report(type, text);
    }

    void report(RtMidiError::Type type, const std::string& text)
    {
        if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) {
            if (m_warning)
                m_warning(text);
            return;
        }
        const std::lock_guard lock(m_mutex);
        if (m_fault.empty())
            m_fault = text;
    }

    void clearFault()
    {
        const std::lock_guard lock(m_mutex);
        m_fault.clear();
    }

    /// Throws the error reported since the last call, if any.
    void throwFault()
    {
        std::string fault;
        {
            const std::lock_guard lock(m_mutex);
            fault.swap(m_fault);
        }
        if (!fault.empty())
            throw MidiError("The MIDI system reported an error: " + fault);
    }

private:
    std::function<void(const std::string&)> m_warning;
    std::mutex m_mutex;
    std::string m_fault;
};

/// The steady clock, from its own epoch, so that every connection of the
/// process tells the same time.
class SteadyClock final : public MidiClock {
public:
    [[nodiscard]] MidiTime now() const override
    {
        return std::chrono::duration_cast<MidiTime>(std::chrono::steady_clock::now().time_since_epoch());
    }
    [[nodiscard]] static std::chrono::steady_clock::time_point at(MidiTime t)
    {
        return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(t));
    }
};

/// On JACK, a port of its own beside RtMidi's input, fed from the same
/// source, that sees the bytes of a SysEx message as they come: RtMidi hands
/// on a message only once it is whole, and a transfer must tell a long dump
/// under way from silence. Inactive (arriving nothing) when the server does
/// not take it.
class JackByteWatch {
public:
    JackByteWatch(const std::string& clientName, const std::string& source)
    {
        jack_status_t status{};
        m_client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
        if (!m_client)
            return;
        m_port = jack_port_register(m_client, "watch", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (!m_port || jack_set_process_callback(m_client, &JackByteWatch::process, this) != 0 ||
            jack_activate(m_client) != 0 || jack_connect(m_client, source.c_str(), jack_port_name(m_port)) != 0) {
            jack_client_close(m_client);
            m_client = nullptr;
        }
    }
    ~JackByteWatch()
    {
        if (m_client) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
        }
    }
    JackByteWatch(const JackByteWatch&) = delete;
    JackByteWatch& operator=(const JackByteWatch&) = delete;

    [[nodiscard]] bool active() const { return m_client != nullptr; }
    [[nodiscard]] MidiArrival arrival() const
    {
        return {m_partial.load(), MidiTime(m_lastByte.load())};
    }

private:
    /// The server's thread: counts SysEx bytes, nothing that waits.
    static int process(jack_nframes_t frames, void* self)
    {
        auto& watch = *static_cast<JackByteWatch*>(self);
        void* buffer = jack_port_get_buffer(watch.m_port, frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event{};
            if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0)
                continue;
            const bool starts = event.buffer[0] == 0xF0;
            // Real-time bytes and other messages between pieces are not the dump's.
            if (!starts && !(watch.m_inSysex && event.buffer[0] < 0x80))
                continue;
            watch.m_bytes = (starts ? 0 : watch.m_bytes) + event.size;
            watch.m_inSysex = event.buffer[event.size - 1] != 0xF7;
            watch.m_partial = watch.m_inSysex ? watch.m_bytes : 0;
            watch.m_lastByte = std::chrono::duration_cast<MidiTime>(
                                   std::chrono::steady_clock::now().time_since_epoch()).count();
        }
        return 0;
    }

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    bool m_inSysex = false;    ///< the server's thread only
    std::size_t m_bytes = 0;   ///< the server's thread only
    std::atomic<std::size_t> m_partial = 0;
    std::atomic<std::int64_t> m_lastByte = 0;
};

/// A connection on RtMidi objects of its own.
class RtMidiTransport final : public MidiTransport {
public:
    /// `jackPeriod`: the JACK server's period, zero on ALSA.
    RtMidiTransport(RtMidi::Api api, MidiTime jackPeriod, const std::function<std::string()>& nextClientName,
                    const std::function<void(const std::string&)>& warning)
        : m_api(api), m_jackPeriod(jackPeriod), m_nextClientName(nextClientName), m_errors(warning)
    {
    }

    ~RtMidiTransport() override
    {
        if (m_in)
            m_in->cancelCallback();
    }

    void openOutput(const std::string& name)
    {
        const std::string client = m_nextClientName();
        retrying(client + ":out", [&] {
            m_out = std::make_unique<RtMidiOut>(m_api, client);
            m_out->setErrorCallback(&ErrorSink::callback, &m_errors);
            m_out->openPort(portNumber(*m_out, name, "output"), "out");
        });
        waitForConnection(name, client + ":out");
    }

    void openInput(const std::string& name)
    {
        const std::string client = m_nextClientName();
        retrying(client + ":in", [&] {
            createInput(client);
            m_in->openPort(portNumber(*m_in, name, "input"), "in");
        });
        waitForConnection(name, client + ":in");
        if (m_probe) {
            m_watch = std::make_unique<JackByteWatch>(m_nextClientName(), name);
            if (!m_watch->active())
                m_watch.reset();
        }
    }

    /// The JACK client that watches connections come up; null on ALSA.
    void setJackProbe(jack_client_t* probe) { m_probe = probe; }

    void openVirtual(const std::string& name)
    {
        retrying(name + "-out:out", [&] {
            m_out = std::make_unique<RtMidiOut>(m_api, name + "-out");
            m_out->setErrorCallback(&ErrorSink::callback, &m_errors);
            m_out->openVirtualPort("out");
        });
        retrying(name + "-in:in", [&] {
            createInput(name + "-in");
            m_in->openVirtualPort("in");
        });
    }

    using MidiTransport::send;
    void send(std::span<const std::uint8_t> message, const MidiSendProgress& progress) override
    {
        if (!m_out)
            throw MidiError("No MIDI output port is open.");
        const MidiTime start = m_clock.now();
        const double perByte = microsecondsPerByte();
        std::vector<unsigned char> chunk;
        for (std::size_t done = 0; done < message.size();) {
            const std::size_t n = std::min(kChunkSize, message.size() - done);
            if (perByte > 0)
                std::this_thread::sleep_until(m_clock.at(start + MidiTime(std::int64_t(perByte * double(done)))));
            chunk.assign(message.begin() + std::ptrdiff_t(done), message.begin() + std::ptrdiff_t(done + n));
            sendChunk(chunk);
            done += n;
            if (progress)
                progress(done);
        }
        if (m_paced)
            std::this_thread::sleep_until(m_clock.at(start + wireTime(message.size())));
    }

    std::optional<std::vector<std::uint8_t>> receive(MidiTime deadline) override
    {
        if (!m_in)
            throw MidiError("No MIDI input port is open.");
        std::unique_lock lock(m_mutex);
        m_arrived.wait_until(lock, m_clock.at(deadline), [&] { return !m_received.empty(); });
        lock.unlock();
        m_errors.throwFault();
        lock.lock();
        if (m_received.empty())
            return std::nullopt;
        std::vector<std::uint8_t> message = std::move(m_received.front());
        m_received.pop_front();
        return message;
    }

    void discardReceived() override
    {
        const std::lock_guard lock(m_mutex);
        m_received.clear();
    }

    /// RtMidi hands on a SysEx message only once it is whole: what is under
    /// way is seen on JACK through a port of its own, on ALSA not at all.
    std::optional<MidiArrival> arriving() override
    {
        if (!m_watch)
            return std::nullopt;
        return m_watch->arrival();
    }

    void setPaced(bool paced) override { m_paced = paced; }
    MidiClock& clock() override { return m_clock; }

private:
    /// Makes a library object and its port. A busy JACK server may not take
    /// a new client in time, which then has no port: it is made again.
    void retrying(const std::string& port, const std::function<void()>& make)
    {
        for (int attempt = 1;; ++attempt) {
            make();
            if (!m_probe || jack_port_by_name(m_probe, port.c_str())) {
                m_errors.throwFault();
                return;
            }
            if (attempt == kOpenAttempts) {
                m_errors.throwFault();
                throw MidiError("The MIDI port " + port + " could not be made: the JACK server did not take it.");
            }
            m_errors.clearFault();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    /// On JACK a connection comes up a little after it is asked for, and
    /// whatever is sent before goes nowhere: so an open returns only once the
    /// server has the connection, and a period more has passed.
    void waitForConnection(const std::string& target, const std::string& ours)
    {
        if (!m_probe)
            return;
        const auto giveUp = std::chrono::steady_clock::now() + kConnectPatience;
        while (std::chrono::steady_clock::now() < giveUp) {
            const jack_port_t* port = jack_port_by_name(m_probe, target.c_str());
            if (port && jack_port_connected_to(port, ours.c_str())) {
                std::this_thread::sleep_for(2 * m_jackPeriod);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        throw MidiError("The connection to the MIDI port \"" + target + "\" did not come up.");
    }

    void createInput(const std::string& clientName = {})
    {
        m_in = std::make_unique<RtMidiIn>(m_api, clientName.empty() ? m_nextClientName() : clientName);
        m_in->setErrorCallback(&ErrorSink::callback, &m_errors);
        // SysEx is what a librarian is for; timing and active sensing are not.
        m_in->ignoreTypes(false, true, true);
        // Room for the largest dump the instrument sends in one piece.
        m_in->setBufferSize(4096, 64);
        m_in->setCallback(&RtMidiTransport::received, this);
    }

    static void received(double, std::vector<unsigned char>* message, void* self)
    {
        auto* transport = static_cast<RtMidiTransport*>(self);
        {
            const std::lock_guard lock(transport->m_mutex);
            transport->m_received.emplace_back(message->begin(), message->end());
        }
        transport->m_arrived.notify_one();
    }

    void sendChunk(const std::vector<unsigned char>& chunk)
    {
        m_out->sendMessage(&chunk);
        m_errors.throwFault();
    }

    /// The time each byte takes at the rate output keeps: the wire's while
    /// paced; unpaced, what a JACK port's buffer can take, and nothing on ALSA,
    /// whose output waits for room itself.
    [[nodiscard]] double microsecondsPerByte() const
    {
        if (m_paced)
            return double(wireTime(1000).count()) / 1000.0;
        return double(m_jackPeriod.count()) / double(kJackBytesPerPeriod);
    }

    unsigned int portNumber(RtMidi& midi, const std::string& name, const char* what)
    {
        const unsigned int count = midi.getPortCount();
        for (unsigned int i = 0; i < count; ++i)
            if (midi.getPortName(i) == name)
                return i;
        throw MidiError("There is no MIDI " + std::string(what) + " port named \"" + name + "\".");
    }

    RtMidi::Api m_api;
    MidiTime m_jackPeriod;
    jack_client_t* m_probe = nullptr;
    std::function<std::string()> m_nextClientName;
    ErrorSink m_errors;
    SteadyClock m_clock;
    std::unique_ptr<RtMidiOut> m_out;
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<JackByteWatch> m_watch;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<std::vector<std::uint8_t>> m_received;
    bool m_paced = true;
};

/// A client of the running JACK server, to learn its period and watch
/// connections; null when none answers. Never starts a server.
jack_client_t* openJackProbe(const std::string& clientName)
{
    jack_set_error_function(&silentJackMessage);
    jack_set_info_function(&silentJackMessage);
    jack_status_t status{};
    return jack_client_open(clientName.c_str(), JackNoStartServer, &status);
}

MidiTime jackPeriod(jack_client_t* client)
{
    const std::int64_t frames = jack_get_buffer_size(client);
    const std::int64_t rate = jack_get_sample_rate(client);
    return MidiTime(rate > 0 ? frames * 1'000'000 / rate : 0);
}

/// True when the ALSA sequencer is there to open.
bool alsaSequencerPresent()
{
    snd_lib_error_set_handler(&silentAlsaError);
    return access("/dev/snd/seq", R_OK | W_OK) == 0;
}

/// A port's lock: an exclusive flock on a file of the user's own, named by
/// a hash of the port's name, so that the lock holds across processes and
/// ends with the process however it ends.
class FileLock final : public MidiPortLock {
public:
    explicit FileLock(int fd) : m_fd(fd) {}
    ~FileLock() override { ::close(m_fd); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

/// FNV-1a over the name: a file name for any port name, whatever it holds.
std::uint64_t nameHash(const std::string& name)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string systemText(int error)
{
    return std::strerror(error);
}

/// The folder of the port locks: $XDG_RUNTIME_DIR, which is the user's own;
/// without it a folder of the user's own in /tmp, made private and refused
/// when someone else owns it.
std::string lockFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return runtime;
    const std::string folder = "/tmp/quorvex-midi-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw MidiError("The MIDI port lock folder " + folder + " cannot be made: " + systemText(errno) + ".");
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        throw MidiError("The MIDI port lock folder " + folder + " is not this user's own.");
    return folder;
}

std::unique_ptr<MidiPortLock> lockPortFile(const std::string& name)
{
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(nameHash(name)));
    const std::string path = lockFolder() + "/quorvex-midi-port-" + hash + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw MidiError("The lock of the MIDI port \"" + name + "\" cannot be taken: " + systemText(errno) + ".");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return nullptr;
        throw MidiError("The lock of the MIDI port \"" + name + "\" cannot be taken: " + systemText(error) + ".");
    }
    return std::make_unique<FileLock>(fd);
}

class RtMidiSystem final : public MidiSystem {
public:
    /// `probe`: a JACK client the system keeps (null on ALSA).
    RtMidiSystem(RtMidi::Api api, jack_client_t* probe, MidiSystemOptions options)
        : m_api(api), m_probe(probe), m_jackPeriod(probe ? jackPeriod(probe) : MidiTime(0)),
          m_options(std::move(options))
    {
    }
    ~RtMidiSystem() override
    {
        if (m_probe)
            jack_client_close(m_probe);
    }
    RtMidiSystem(const RtMidiSystem&) = delete;
    RtMidiSystem& operator=(const RtMidiSystem&) = delete;

    std::string apiName() const override { return m_api == RtMidi::LINUX_ALSA ? "ALSA" : "JACK"; }

    MidiPortNames ports() override
    {
        return libraryCall([&] { return listPorts(); });
    }

    std::unique_ptr<MidiTransport> open(const std::string& output, const std::string& input) override
    {
        return libraryCall([&]() -> std::unique_ptr<MidiTransport> {
            auto transport = std::make_unique<RtMidiTransport>(
                m_api, m_jackPeriod, [this] { return nextClientName(); }, m_options.warning);
            transport->setJackProbe(m_probe);
            if (!output.empty())
                transport->openOutput(output);
            if (!input.empty())
                transport->openInput(input);
            return transport;
        });
    }

    std::unique_ptr<MidiTransport> openVirtual(const std::string& name) override
    {
        return libraryCall([&]() -> std::unique_ptr<MidiTransport> {
            auto transport = std::make_unique<RtMidiTransport>(
                m_api, m_jackPeriod, [this] { return nextClientName(); }, m_options.warning);
            transport->setJackProbe(m_probe);
            transport->openVirtual(name);
            return transport;
        });
    }

    std::unique_ptr<MidiPortLock> tryLockPort(const std::string& name) override { return lockPortFile(name); }

private:
    /// Runs `call`, turning what the library throws before its error
    /// callback is set (in its constructors) into a MidiError.
    template <class Call>
    static std::invoke_result_t<Call> libraryCall(const Call& call)
    {
        try {
            return call();
        } catch (const RtMidiError& error) {
            throw MidiError("The MIDI system reported an error: " + error.getMessage());
        }
    }

    MidiPortNames listPorts()
    {
        ErrorSink errors(m_options.warning);
        MidiPortNames names;
        RtMidiOut out(m_api, nextClientName());
        out.setErrorCallback(&ErrorSink::callback, &errors);
        names.outputs = portNames(out);
        RtMidiIn in(m_api, nextClientName());
        in.setErrorCallback(&ErrorSink::callback, &errors);
        names.inputs = portNames(in);
        errors.throwFault();
        return names;
    }

    /// A client name of its own for every library object, from the options'.
    /// With the process id, so that two programs never ask for one name
    /// (JACK would rename the second, and its connections could not be found).
    std::string nextClientName()
    {
        return m_options.clientName + "-" + std::to_string(::getpid()) + "-" + std::to_string(++m_clients);
    }

    /// The ports' names, this program's own left out.
    std::vector<std::string> portNames(RtMidi& midi) const
    {
        std::vector<std::string> names;
        const unsigned int count = midi.getPortCount();
        for (unsigned int i = 0; i < count; ++i) {
            std::string name = midi.getPortName(i);
            if (name.rfind(m_options.clientName + "-", 0) != 0 && !name.empty())
                names.push_back(std::move(name));
        }
        return names;
    }

    RtMidi::Api m_api;
    jack_client_t* m_probe;
    MidiTime m_jackPeriod;
    MidiSystemOptions m_options;
    std::atomic<int> m_clients = 0;
};

MidiSystem* createMidiSystem(const MidiSystemOptions& options)
{
    const bool wantAlsa = options.api != MidiApi::Jack;
    const bool wantJack = options.api != MidiApi::Alsa;
    if (wantAlsa && alsaSequencerPresent())
        return new RtMidiSystem(RtMidi::LINUX_ALSA, nullptr, options);
    if (wantJack) {
        if (jack_client_t* probe = openJackProbe(options.clientName + "-" + std::to_string(::getpid()) + "-probe"))
            return new RtMidiSystem(RtMidi::UNIX_JACK, probe, options);
    }
    switch (options.api) {
    case MidiApi::Alsa:
        throw MidiError("There is no ALSA sequencer (/dev/snd/seq) on this computer.");
    case MidiApi::Jack:
        throw MidiError("No JACK server is running.");
    case MidiApi::Any:
        break;
    }
    throw MidiError("There is no MIDI system: no ALSA sequencer (/dev/snd/seq) and no JACK server running.");
}

} // namespace

} // namespace quorvex

extern "C" __attribute__((visibility("default"))) quorvex::MidiSystem*
quorvexCreateMidiSystem(const quorvex::MidiSystemOptions& options)
{
    return quorvex::createMidiSystem(options);
}
