#pragma once

// std
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

// One program per user and display: a later start hands its files to the
// program already running over a local socket and ends. What the socket is
// called and what goes through it are decided here; the Qt shell carries it.

/// Which display a start is for, from what the environment says: the Qt
/// platform asked for (-platform or QT_QPA_PLATFORM, empty when neither),
/// WAYLAND_DISPLAY and DISPLAY. A platform without a window system of its
/// own (offscreen, minimal, vnc, ...) is the display by its name; X displays
/// that differ only in their screen (":0" and ":0.1") are one.
[[nodiscard]] std::string displayKey(std::string_view platform, std::string_view waylandDisplay,
                                     std::string_view x11Display);

/// The socket's path in the user's runtime folder for a display key: only
/// letters, digits, '-', '_' and '.' from the key, the rest as '_'.
[[nodiscard]] std::string otherStartSocketPath(std::string_view runtimeFolder, std::string_view display);

/// The files a later start hands over: the given ones that are not empty,
/// as full paths, since the running program has a working folder of its own.
[[nodiscard]] std::vector<std::string> handOverPaths(const std::vector<std::string>& files);

/// Whether at least one of the files opens as a document (read as Open
/// reads it): a later start whose files none open ends as a first one would.
[[nodiscard]] bool anyFileOpens(const std::vector<std::string>& paths);

/// The request a later start sends: "QUORVEX-OPEN", the number of files and
/// a line feed, then every path followed by a zero byte (a path holds none).
[[nodiscard]] std::string encodeHandOver(const std::vector<std::string>& paths);

/// The running program's answer once it has the whole request.
inline constexpr std::string_view kHandOverAccepted = "OK\n";

/// Reads a request as its bytes arrive.
class HandOverReader {
public:
    enum class Status { Incomplete, Complete, Bad };

    /// The most files and bytes one request may carry.
    static constexpr std::size_t kMostFiles = 10'000;
    static constexpr std::size_t kMostBytes = 4u << 20;

    /// Adds the bytes that arrived; the status after them. Bytes after a
    /// complete request, or a request that is not one, make it Bad.
    Status add(std::string_view bytes);
    [[nodiscard]] Status status() const { return m_status; }
    /// The paths of a complete request.
    [[nodiscard]] const std::vector<std::string>& paths() const { return m_paths; }

private:
    Status parse();

    std::string m_buffer;
    std::vector<std::string> m_paths;
    Status m_status = Status::Incomplete;
};

} // namespace quorvex
