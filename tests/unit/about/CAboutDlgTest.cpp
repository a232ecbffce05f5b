// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/about/VersionCheck.h"
#include "core/about/CAboutDlg.h"
#include "core/ui/HeadlessPort.h"
#include "ScopedEnvironment.h"

// std
#include <algorithm>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Expected when the outcome is NoResponse: there is no error code to quote, so the text carries no
// "type:" number.
const std::string kUnknownError = "Could not access the version server due to an unknown error.";

HttpResponse okResponse(std::string body)
{
    return HttpResponse{HttpResponse::Outcome::Ok, 0, std::move(body)};
}

HttpResponse errorResponse(int code)
{
    return HttpResponse{HttpResponse::Outcome::Error, code, {}};
}

// The code becomes the number after "type:", while failure and status decide the reason in
// brackets behind it. errorResponse leaves both at their defaults, and its messages end at the
// number.
HttpResponse failedResponse(int code, HttpResponse::Failure failure, int status = 0)
{
    return HttpResponse{HttpResponse::Outcome::Error, code, {}, failure, status};
}

/// A headless port that also notes whether the wait cursor was still shown
/// when a message box appeared.
class AboutPort : public HeadlessPort {
public:
    int messageBox(std::string_view text, MessageBoxButtons buttons) override
    {
        // The depth is noted before the base class handles the box, so it is the state at the
        // moment the message came up. One entry is added per box, which lets a test check the
        // number of messages and the cursor together.
        waitDepthAtMessages.push_back(waitCursorDepth());
        return HeadlessPort::messageBox(text, buttons);
    }
    std::vector<int> waitDepthAtMessages;
};

/// What the box shows after a click on "Check Now...".
struct AfterCheck {
    std::string field;
    bool checkNowEnabled = false;
    bool checkNowDefault = false;
    bool okDefault = false;
    int focusedId = 0;
    bool clicked = false;
};

AfterCheck readBox(HeadlessDialogWindow& window)
{
    // Copies the controls' state into plain values, which stay readable after the box has closed.
    // clicked keeps its false here, because only the caller knows what the click returned.
    AfterCheck state;
    state.field = window.edit(IDC_LATEST_VERSION).text();
    state.checkNowEnabled = window.button(IDC_CHECK_NOW).isEnabled();
    state.checkNowDefault = window.button(IDC_CHECK_NOW).isDefault();
    state.okDefault = window.button(IDOK).isDefault();
    state.focusedId = window.focusedId();
    return state;
}

/// Runs one About box, clicks "Check Now..." clicks times and closes it with OK.
std::vector<AfterCheck> runChecks(HeadlessPort& port, int clicks = 1)
{
    // Entry 0 is the box before any click and entry i the box after click i, so n clicks give n +
    // 1 entries.
    std::vector<AfterCheck> states;
    // The script holds states and clicks by reference, so it has to run before this function
    // returns; the check for zero pending dialogs below confirms that runAboutBox used it up.
    port.queueDialog(IDD_ABOUTBOX, [&](HeadlessDialogWindow& window) {
        states.push_back(readBox(window));
        for (int i = 0; i < clicks; ++i) {
            const bool clicked = window.click(IDC_CHECK_NOW);
            states.push_back(readBox(window));
            // Set after readBox has added the entry, since readBox would leave it false. A click
            // on a disabled button returns false.
            states.back().clicked = clicked;
        }
        // Closing with OK is what makes runAboutBox return IDOK, as expected below.
        window.click(IDOK);
    });
    EXPECT_EQ(runAboutBox(port), IDOK);
    EXPECT_EQ(port.pendingDialogs(), 0u);
    return states;
}

#if defined(__linux__)
TEST(CAboutDlg, NoticeOfTheCheckNamesTheSystemItRunsOn)
{
    const DialogTemplate& about = *findDialogTemplate(IDD_ABOUTBOX);
    // The control is looked up by its opening words only, so a wrong system name later in the text
    // fails the comparison with the full sentence and not the search. The sentence names Linux,
    // hence the platform guard around the test.
    const auto notice = std::ranges::find_if(about.controls, [](const ControlTemplate& control) {
        return control.text.starts_with("If you're connected");
    });
    ASSERT_NE(notice, about.controls.end());
    EXPECT_EQ(notice->text, "If you're connected to the Internet, you can check to see what the latest version of "
                            "Quorvex for Linux is.");
}
#endif

TEST(CAboutDlg, OpensWithAnEmptyFieldAndAnEnabledButtonAndTouchesNoNetwork)
{
    HeadlessPort port;
    // With no clicks the only entry is the box as it opened. No response is queued either, and the
    // empty request list shows that opening alone asks nothing.
    const auto states = runChecks(port, 0);

    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].field, "");
    EXPECT_TRUE(states[0].checkNowEnabled);
    EXPECT_TRUE(states[0].okDefault);
    EXPECT_TRUE(port.httpRequests().empty());
}

TEST(CAboutDlg, ShowsTheFirstLineOfWhateverBodyArrivesAndDisablesTheButton)
{
    // 300 characters with no line feed inside, to show that the field takes a long first line
    // whole.
    const std::string longLine(300, '7');
    const struct {
        std::string body;
        std::string shown;
    } cases[] = {
        {"1.2\r\n", "1.2"},
        {"1.2", "1.2"},
        {"", ""}, // still a success: the button is disabled
        {"<html><title>404 Not Found</title>\r\n<body>gone</body></html>\r\n", "<html><title>404 Not Found</title>"},
        {longLine + "\nsecond line", longLine}, // wider than the field, nothing cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // A new port for each case keeps the message and cursor counts from adding up across
        // cases.
        AboutPort port;
        port.queueHttpResponse(okResponse(c.body));

        const auto states = runChecks(port);

        ASSERT_EQ(states.size(), 2u);
        const AfterCheck& after = states[1];
        EXPECT_TRUE(after.clicked);
        EXPECT_EQ(after.field, c.shown);
        EXPECT_FALSE(after.checkNowEnabled);
        // The button that was clicked is now disabled, so focus and the default role are both
        // expected on OK.
        EXPECT_EQ(after.focusedId, IDOK);
        EXPECT_TRUE(after.okDefault);
        EXPECT_FALSE(after.checkNowDefault);
        EXPECT_TRUE(port.messageBoxes().empty());
        // One begin together with a final depth of 0 shows that the wait cursor was shown once and
        // ended again.
        EXPECT_EQ(port.waitCursorBegins(), 1);
        EXPECT_EQ(port.waitCursorDepth(), 0);
    }
}

TEST(CAboutDlg, AsksTheConfiguredAddressWithTheProgramsUserAgent)
{
    // Must exist before the check runs, as the address comes from this variable; its destructor
    // puts the old value back when the test ends, even after a failed assertion.
    const ScopedEnvironment variable(kVersionCheckUrlVariable, "https://127.0.0.1:8443/v.txt");
    HeadlessPort port;
    port.queueHttpResponse(okResponse("1.2"));

    runChecks(port);

    ASSERT_EQ(port.httpRequests().size(), 1u);
    EXPECT_EQ(port.lastUrl(), "https://127.0.0.1:8443/v.txt");
    EXPECT_EQ(port.lastUserAgent(), "Quorvex");
}

TEST(CAboutDlg, FailureShowsItsMessageAfterTheWaitCursorAndLeavesTheBoxAsItWas)
{
    // The table goes from least to most detail: no response gives no number, a bare code gives
    // "type: N", and a known failure adds its reason. In the last case 302 is the code and 503 the
    // separate HTTP status, so both numbers appear in the text.
    const struct {
        HttpResponse response;
        std::string message;
    } cases[] = {
        {HttpResponse{HttpResponse::Outcome::NoResponse, 0, {}}, kUnknownError},
        {errorResponse(1), "Could not access the version server due to an error of type: 1"},
        {errorResponse(4), "Could not access the version server due to an error of type: 4"},
        {errorResponse(203), "Could not access the version server due to an error of type: 203"},
        {failedResponse(4, HttpResponse::Failure::TimedOut),
         "Could not access the version server due to an error of type: 4 (the server did not answer in time)"},
        {failedResponse(99, HttpResponse::Failure::NoConnection),
         "Could not access the version server due to an error of type: 99 (there is no network connection)"},
        {failedResponse(302, HttpResponse::Failure::Status, 503),
         "Could not access the version server due to an error of type: 302 (HTTP status 503)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        AboutPort port;
        port.queueHttpResponse(c.response);

        const auto states = runChecks(port);

        ASSERT_EQ(port.messageBoxes().size(), 1u);
        EXPECT_EQ(port.messageBoxes()[0].text, c.message);
        EXPECT_EQ(port.messageBoxes()[0].buttons, MessageBoxButtons::Ok);
        // Exactly one entry, and it is 0: a single message came up, and the wait cursor had
        // already ended by then.
        EXPECT_EQ(port.waitDepthAtMessages, std::vector<int>{0});
        EXPECT_EQ(port.waitCursorBegins(), 1);
        ASSERT_EQ(states.size(), 2u);
        // A failure writes nothing into the field and leaves the button enabled, which is what
        // allows another try in the same box.
        EXPECT_EQ(states[1].field, "");
        EXPECT_TRUE(states[1].checkNowEnabled);
    }
}

TEST(CAboutDlg, FailedCheckCanBeTriedAgainUntilOneSucceeds)
{
    AboutPort port;
    // Responses are used in the order they were queued: the first click gets the error, the second
    // the version. The third needs none, as it must not send a request.
    port.queueHttpResponse(errorResponse(1));
    port.queueHttpResponse(okResponse("1.3\r\n"));

    const auto states = runChecks(port, 3);

    // Four entries for three clicks: the opening state, the failure, the success and the refused
    // click.
    ASSERT_EQ(states.size(), 4u);
    EXPECT_TRUE(states[1].checkNowEnabled);
    EXPECT_EQ(states[2].field, "1.3");
    EXPECT_FALSE(states[2].checkNowEnabled);
    // The third click meets a disabled button: no request goes out.
    EXPECT_FALSE(states[3].clicked);
    EXPECT_EQ(port.httpRequests().size(), 2u);
    // The one message belongs to the failed first click; neither the success nor the refused click
    // adds another.
    EXPECT_EQ(port.messageBoxes().size(), 1u);
}

TEST(CAboutDlg, NextBoxAfterASuccessStartsEmptyAndEnabled)
{
    HeadlessPort port;
    // Both boxes share this port, and only one response is queued. The second box is opened
    // without a click, so a field or a disabled button carried over from the first would show in
    // its opening state.
    port.queueHttpResponse(okResponse("1.2\r\n"));
    const auto first = runChecks(port);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(first[1].field, "1.2");

    const auto second = runChecks(port, 0);

    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].field, "");
    EXPECT_TRUE(second[0].checkNowEnabled);
}

} // namespace
} // namespace quorvex
