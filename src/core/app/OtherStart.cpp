// core
#include "OtherStart.h"
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentFile.h"

// std
#include <algorithm>
#include <charconv>

namespace quorvex {

namespace {

constexpr std::string_view kRequestWord = "QUORVEX-OPEN ";

} // namespace

// The platform's plug-in decides first, then WAYLAND_DISPLAY, then DISPLAY. The prefixes keep a
// Wayland and an X display of the same name apart.
std::string displayKey(std::string_view platform, std::string_view waylandDisplay, std::string_view x11Display)
{
    // "-platform xcb:option" names its plug-in before the colon.
    const std::string_view plugin = platform.substr(0, platform.find(':'));
    const bool x11 = plugin == "xcb";
    const bool wayland = plugin.starts_with("wayland");
    if (!plugin.empty() && !x11 && !wayland)
        return std::string(plugin);
    // A request for xcb skips this branch even when WAYLAND_DISPLAY is set, as under XWayland, so
    // the key names the X server in use.
    if (!x11 && !waylandDisplay.empty())
        return "wayland-" + std::string(waylandDisplay);
    // "host:display.screen": the screen is the same display.
    std::string_view display = x11Display;
    const std::size_t colon = display.rfind(':');
    if (colon != std::string_view::npos) {
        // The search for the dot starts at the last colon, so dots in a host name stay:
        // "my.host:0.1" becomes "my.host:0".
        const std::size_t dot = display.find('.', colon);
        if (dot != std::string_view::npos)
            display = display.substr(0, dot);
    }
    return "x11-" + std::string(display);
}

std::string otherStartSocketPath(std::string_view runtimeFolder, std::string_view display)
{
    std::string name = "quorvex-";
    // A slash in the key would make the name a path through further folders; as '_' it stays one
    // file name. The key "x11-:0" gives "quorvex-x11-_0.socket".
    for (const char c : display) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '_' || c == '.';
        name += plain ? c : '_';
    }
    std::string path(runtimeFolder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name + ".socket";
}

bool anyFileOpens(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        // Each path gets a fresh document, which is dropped again; the first one that opens ends
        // the search.
        try {
            CMDIDoc doc;
            openDocument(doc, path);
            return true;
        } catch (const std::exception&) {
            // A file that does not open; the running program names it.
        }
    }
    return false;
}

std::vector<std::string> handOverPaths(const std::vector<std::string>& files)
{
    std::vector<std::string> paths;
    for (const std::string& file : files)
        if (!file.empty())
            paths.push_back(DocumentFile::fullPath(file));
    return paths;
}

std::string encodeHandOver(const std::vector<std::string>& paths)
{
    std::string request(kRequestWord);
    // The count tells the reader when the last path has arrived: "/a" and "/b" give "QUORVEX-OPEN
    // 2", a line feed, then "/a" and "/b", each with its zero byte.
    request += std::to_string(paths.size());
    request += '\n';
    for (const std::string& path : paths) {
        request += path;
        request += '\0';
    }
    return request;
}

HandOverReader::Status HandOverReader::add(std::string_view bytes)
{
    if (m_status != Status::Incomplete)
        return m_status = bytes.empty() ? m_status : Status::Bad;
    // Checked before appending, so the buffer never grows past kMostBytes; exactly that many bytes
    // are still accepted.
    if (m_buffer.size() + bytes.size() > kMostBytes)
        return m_status = Status::Bad;
    m_buffer.append(bytes);
    // The whole buffer is parsed afresh each time, so a request may be split at any byte.
    return m_status = parse();
}

HandOverReader::Status HandOverReader::parse()
{
    const std::size_t lineEnd = m_buffer.find('\n');
    if (lineEnd == std::string::npos) {
        // The first line is short; a longer one without its end is no request.
        const bool mayBeRequest = m_buffer.size() <= kRequestWord.size() + 8
                                  && std::string_view(kRequestWord).starts_with(
                                      std::string_view(m_buffer).substr(0, std::min(m_buffer.size(), kRequestWord.size())));
        // The word has 13 bytes, so up to 21 may wait for the line feed, enough for the five
        // digits of 10000. Only the part that has arrived is compared: "QUO" waits, "GET" is Bad
        // at once.
        return mayBeRequest ? Status::Incomplete : Status::Bad;
    }
    const std::string_view line = std::string_view(m_buffer).substr(0, lineEnd);
    if (!line.starts_with(kRequestWord))
        return Status::Bad;
    const std::string_view number = line.substr(kRequestWord.size());
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    // The number must fill the rest of the line, so "3x" is Bad. A count of 0 passes and completes
    // with no paths.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || count > kMostFiles)
        return Status::Bad;
    std::vector<std::string> paths;
    std::size_t at = lineEnd + 1;
    while (paths.size() < count) {
        const std::size_t zero = m_buffer.find('\0', at);
        if (zero == std::string::npos)
            return Status::Incomplete;
        if (zero == at)
            return Status::Bad; // an empty path
        paths.emplace_back(m_buffer, at, zero - at);
        at = zero + 1;
    }
    if (at != m_buffer.size())
        return Status::Bad;
    // Stored only once everything has been checked, so an incomplete or bad parse leaves m_paths
    // as it was.
    m_paths = std::move(paths);
    return Status::Complete;
}

} // namespace quorvex
