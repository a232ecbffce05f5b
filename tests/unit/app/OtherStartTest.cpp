// core
#include "core/app/OtherStart.h"

// std
#include <filesystem>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using Status = HandOverReader::Status;

namespace {

TEST(OtherStart, OneSocketPerUserAndDisplay)
{
    struct Case {
        const char* platform;
        const char* wayland;
        const char* x11;
        const char* key;
    };
    // An explicit platform wins over the environment: "xcb" picks X11 even with Wayland present.
    // The X11 screen number is dropped, so ":0.1" and ":0" share a key, and so are options after a
    // platform's colon.
    for (const Case& c : std::vector<Case>{
             {"", "", ":0", "x11-:0"},
             {"", "", ":0.1", "x11-:0"},
             {"", "", "host:10.0", "x11-host:10"},
             {"", "wayland-1", ":0", "wayland-wayland-1"},
             {"xcb", "wayland-1", ":0", "x11-:0"},
             {"wayland-egl", "wayland-1", ":0", "wayland-wayland-1"},
             {"offscreen", "", ":0", "offscreen"},
             {"vnc:size=800x600", "", "", "vnc"},
         })
        EXPECT_EQ(displayKey(c.platform, c.wayland, c.x11), c.key) << c.platform << c.wayland << c.x11;

    // Colons and slashes in the key become underscores, so the socket stays directly in the given
    // folder, and a trailing slash on that folder is not doubled.
    EXPECT_EQ(otherStartSocketPath("/run/user/1000", "x11-host:10"), "/run/user/1000/quorvex-x11-host_10.socket");
    EXPECT_EQ(otherStartSocketPath("/run/user/1000/", "x/../y"), "/run/user/1000/quorvex-x_.._y.socket");
}

TEST(OtherStart, HandedOverPathsAreFullAndComeThroughInPieces)
{
    // The empty argument is dropped and a relative one made full, since the receiver may run in
    // another folder. The byte \xE9 is not valid UTF-8 here and must still arrive unchanged.
    const std::vector<std::string> paths = handOverPaths({"a.pcg", "", "/x/b c.pcg", "caf\xE9.pcg"});
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], (std::filesystem::current_path() / "a.pcg").string());
    EXPECT_EQ(paths[1], "/x/b c.pcg");

    const std::string request = encodeHandOver(paths);
    HandOverReader whole;
    EXPECT_EQ(whole.add(request), Status::Complete);
    EXPECT_EQ(whole.paths(), paths);

    // A byte at a time, as a slow socket may deliver it.
    HandOverReader pieces;
    // Stops one byte short, because only the last byte may complete the request.
    for (std::size_t i = 0; i + 1 < request.size(); ++i)
        ASSERT_EQ(pieces.add(request.substr(i, 1)), Status::Incomplete) << i;
    EXPECT_EQ(pieces.add(request.substr(request.size() - 1)), Status::Complete);
    EXPECT_EQ(pieces.paths(), paths);

    HandOverReader none;
    // A start without files is a complete request too, not an unfinished one.
    EXPECT_EQ(none.add(encodeHandOver({})), Status::Complete);
    EXPECT_TRUE(none.paths().empty());
}

TEST(OtherStart, WhatIsNoRequestIsRefused)
{
    // Explicit lengths keep the zero bytes, at which a plain literal would end. The 17 bytes
    // announce one path and bring an empty one; the 21 bytes announce one and bring two.
    for (const std::string& bytes : {std::string("GET / HTTP/1.1\r\n"), std::string("QUORVEX-OPEN x\n"),
                                    std::string("QUORVEX-OPEN 99999\n"), std::string("QUORVEX-OPEN 1\n\0", 17),
                                    std::string("QUORVEX-OPEN 1\n/a\0/b\0", 21), std::string(200, 'Q')}) {
        HandOverReader reader;
        EXPECT_EQ(reader.add(bytes), Status::Bad) << bytes;
    }
    HandOverReader done;
    ASSERT_EQ(done.add(encodeHandOver({"/a"})), Status::Complete);
    // A reader takes one request, so bytes after its end are refused.
    EXPECT_EQ(done.add("more"), Status::Bad);
}

} // namespace
