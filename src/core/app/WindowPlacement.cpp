// core
#include "WindowPlacement.h"
#include "core/ui/UiPort.h"

// std
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

namespace {

constexpr std::string_view kSection = "Settings";
constexpr std::string_view kValue = "Window Placement";
constexpr std::string_view kDocumentSizeValue = "Document Window Size";
/// Farther out than any screen: a number beyond it is not a placement.
constexpr int kCoordinateLimit = 1'000'000;

/// The comma-separated numbers of text, or nothing when one is not a number.
std::optional<std::vector<int>> numbersOf(std::string_view text)
{
    // Each pass takes the text up to the next comma, so "10,20" gives 10 and then 20. Empty text
    // is refused because its first field is empty.
    std::vector<int> numbers;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view field = text.substr(0, comma);
        int value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // The end check refuses a number followed by other characters, such as "12px", and the
        // error check one too large for int. A minus sign is accepted, but a space before the
        // digits is not.
        if (field.empty() || error != std::errc() || end != field.data() + field.size())
            return std::nullopt;
        numbers.push_back(value);
        if (comma == std::string_view::npos)
            return numbers;
        // After a final comma the remaining text is empty, so the next pass refuses "1,2," as a
        // whole.
        text.remove_prefix(comma + 1);
    }
}

// The shared area of two rectangles, or 0 when they are apart or only touch at an edge. The
// product is taken in long long because large sides could overflow int.
long long overlap(const Rect& a, const Rect& b)
{
    const long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

} // namespace

std::optional<WindowPlacement> readWindowPlacement(const ProfileStore& profile)
{
    const auto numbers = numbersOf(profile.getString(kSection, kValue));
    if (!numbers || numbers->size() != 5)
        return std::nullopt;
    const auto& n = *numbers;
    const auto inRange = [](int value) { return value > -kCoordinateLimit && value < kCoordinateLimit; };
    // The range check comes before the sums below: with both numbers under a million, left plus
    // width stays under two million and fits an int.
    if (!std::ranges::all_of(n, inRange) || n[2] <= 0 || n[3] <= 0 || (n[4] != 0 && n[4] != 1))
        return std::nullopt;
    // The text keeps a size but Rect keeps edges: "100,50,800,600,0" becomes 100, 50, 900, 650,
    // not maximised.
    return WindowPlacement{Rect{n[0], n[1], n[0] + n[2], n[1] + n[3]}, n[4] == 1};
}

void writeWindowPlacement(ProfileStore& profile, const WindowPlacement& placement)
{
    const Rect& r = placement.normal;
    // The order and the 1 or 0 at the end must match what readWindowPlacement accepts.
    const std::string text = std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.width()) +
                             ',' + std::to_string(r.height()) + ',' + (placement.maximized ? '1' : '0');
    profile.setString(kSection, kValue, text);
}

WindowSize readDocumentWindowSize(const ProfileStore& profile)
{
    const auto numbers = numbersOf(profile.getString(kSection, kDocumentSizeValue));
    if (!numbers || numbers->size() != 2 || (*numbers)[0] <= 0 || (*numbers)[1] <= 0
        || (*numbers)[0] >= kCoordinateLimit || (*numbers)[1] >= kCoordinateLimit)
        return kDefaultDocumentWindowSize;
    // Each side is raised on its own, so "100,300" gives 120 by 300, whereas a zero or negative
    // side discards both numbers for the default.
    return WindowSize{std::max((*numbers)[0], kMinimumDocumentWindowSize.width),
                      std::max((*numbers)[1], kMinimumDocumentWindowSize.height)};
}

void writeDocumentWindowSize(ProfileStore& profile, WindowSize size)
{
    profile.setString(kSection, kDocumentSizeValue, std::to_string(size.width) + ',' + std::to_string(size.height));
}

WindowPlacement fitToScreens(WindowPlacement placement, std::span<const Rect> screens)
{
    if (screens.empty())
        return placement;
    // Starting with the first screen and a best of 0 means a window that overlaps nothing stays
    // with the primary screen. On a tie the earlier screen wins.
    const Rect* screen = &screens.front();
    long long best = 0;
    for (const Rect& candidate : screens)
        if (const long long shared = overlap(placement.normal, candidate); shared > best) {
            best = shared;
            screen = &candidate;
        }
    Rect& r = placement.normal;
    // std::clamp needs its lower bound no greater than its upper one, so on a screen narrower than
    // the minimum the bound drops to the screen's own width.
    const int width = std::clamp(r.width(), std::min(kMinimumWindowWidth, screen->width()), screen->width());
    const int height = std::clamp(r.height(), std::min(kMinimumWindowHeight, screen->height()), screen->height());
    // Needs the width already limited to the screen, or the upper bound could fall left of the
    // lower one. On a screen from 0 to 1920, a window 800 wide at 1500 moves to 1120.
    const int left = std::clamp(r.left, screen->left, screen->right - width);
    const int top = std::clamp(r.top, screen->top, screen->bottom - height);
    r = Rect{left, top, left + width, top + height};
    return placement;
}

} // namespace quorvex
