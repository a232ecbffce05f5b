// core
#include "core/resources/CommandIds.h"
#include "core/routing/CommandRouter.h"
#include "core/resources/Resources.h"

// std
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvex {
namespace {

/// A route object whose handlers log their name into a shared trace.
class Target : public CCmdTarget {
public:
    // Takes the trace by reference: all targets of a route write into one vector, so the order of
    // its entries is the order in which handlers ran across objects.
    Target(std::string name, std::vector<std::string>& trace) : m_name(std::move(name)), m_trace(trace) {}

    void handle(int id, UpdateRule rule = {})
    {
        // The handler keeps a pointer to this target, so the target has to stay where it is for as
        // long as the handler can be called. Without a rule the command counts as enabled.
        OnCommand(id, [this, id] { m_trace.push_back(m_name + ":" + std::to_string(id)); }, std::move(rule));
    }
    /// Handlers for every command that the command table gives this owner.
    void handleAllOf(CommandOwner owner)
    {
        // Registers the commands without rules, so in the tests below a command is enabled exactly
        // when a target on the route handles it.
        for (const CommandInfo& info : commandTable()) {
            if (info.owner == owner)
                handle(info.id);
        }
    }

private:
    std::string m_name;
    std::vector<std::string>& m_trace;
};

/// A key press as the shells run it: the command the accelerator table binds
/// to it, sent as a key command. False when the key is bound to nothing or
/// its command did not run.
bool pressKey(CommandRouter& router, const KeyPress& press)
{
    // The command is read only when the key has one. Being sent as a key command, it is dropped
    // when disabled, so false can mean either an unbound key or a disabled command.
    const std::optional<int> command = CommandRouter::commandForKey(press);
    return command && router.execute(*command, CommandSource::Key);
}

struct Route {
    // Declared before the targets, so it exists before they take their reference to it and is
    // destroyed after them.
    std::vector<std::string> trace;
    Target view{"view", trace}, document{"document", trace}, childFrame{"child", trace},
        application{"app", trace}, mainFrame{"main", trace};
    CommandRouter router;

    // The order is the order of precedence: the view is asked first and the main frame last.
    void withDocument() { router.setRoute({&view, &document, &childFrame, &application, &mainFrame}); }
    // An empty place is null and is passed over, so the application still gets its turn behind
    // three of them.
    void withoutDocument() { router.setRoute({nullptr, nullptr, nullptr, &application, &mainFrame}); }
};

TEST(CommandRouter, FirstHandlerOnTheRouteRunsAndDecides)
{
    Route r;
    r.withDocument();
    // The handlers are added from the far end of the route towards the view, so each new one takes
    // the command over from those behind it. The disabling rule of the application must have no
    // effect, since the child frame stands before it.
    r.mainFrame.handle(100);
    r.application.handle(100, [](CCmdUI& ui) { ui.Enable(false); });
    r.childFrame.handle(100);
    EXPECT_TRUE(r.router.query(100).enabled); // the child frame comes first and has no rule
    EXPECT_TRUE(r.router.execute(100, CommandSource::Menu));

    // The first handler decides alone: its refusal is final, and the router does not go on to the
    // child frame, which would allow the command.
    r.document.handle(100, [](CCmdUI& ui) { ui.Enable(false); });
    EXPECT_FALSE(r.router.query(100).enabled);
    // This rule sets only the check mark, and the command stays enabled because a state starts out
    // enabled.
    r.view.handle(100, [](CCmdUI& ui) { ui.SetCheck(true); });
    const CCmdUI state = r.router.query(100);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.checked, true);
    EXPECT_TRUE(r.router.execute(100, CommandSource::Button));

    // Only the two execute() calls left a trace; a query runs the rule but never the handler.
    EXPECT_EQ(r.trace, (std::vector<std::string>{"child:100", "view:100"}));
}

TEST(CommandRouter, TheFirstUnmetConditionOfARuleIsTheReason)
{
    Route r;
    r.withDocument();
    int asked = 0;
    bool first = true, second = true;
    // The rule holds the flags by reference and runs anew on each query, so changing a flag is
    // enough to change the next answer.
    r.view.handle(300, [&](CCmdUI& ui) {
        ui.Require(first, "the first fails");
        ui.Require(second, [&] {
            ++asked;
            return std::string("the second fails");
        });
    });
    EXPECT_EQ(r.router.query(300).reason, "");
    second = false;
    EXPECT_EQ(r.router.query(300).reason, "the second fails");
    // Now both conditions fail. The first one gives the reason, and the text of the second is not
    // made again, so the count stays at the 1 from the query before.
    first = false;
    const CCmdUI state = r.router.query(300);
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.reason, "the first fails");
    EXPECT_EQ(asked, 1); // the text is made only when it is the reason

    CCmdUI ui;
    ui.Disable("no");
    // Enabling again also clears the reason, so an enabled state does not keep an old one.
    ui.Enable(true);
    EXPECT_EQ(ui.reason, "");
    EXPECT_EQ(r.router.query(999).reason, "not available here"); // nobody handles it
}

TEST(CommandRouter, DisabledCommandsAreDroppedExceptFromCode)
{
    Route r;
    r.withDocument();
    r.view.handle(200, [](CCmdUI& ui) { ui.Enable(false); });
    for (CommandSource source : {CommandSource::Menu, CommandSource::Key, CommandSource::Button})
        EXPECT_FALSE(r.router.execute(200, source));
    EXPECT_TRUE(r.trace.empty());
    // A command sent from code skips the enabled check and runs although its rule refuses it. It
    // still needs a handler, as the last line of this test shows.
    EXPECT_TRUE(r.router.execute(200, CommandSource::Code));
    EXPECT_EQ(r.trace, std::vector<std::string>{"view:200"});

    // Unhandled: disabled, and nothing runs even from code.
    EXPECT_FALSE(r.router.query(ID_FILE_PRINT).enabled);
    EXPECT_FALSE(r.router.execute(ID_FILE_PRINT, CommandSource::Code));
}

TEST(CommandRouter, RouteFollowsItsProvider)
{
    Route r;
    r.view.handle(ID_EDIT_SELECT_ALL);
    CCmdTarget* activeView = nullptr;
    // The provider is asked again for each query and command. It reads activeView by reference, so
    // setting the view below takes effect without a new call to the router.
    r.router.setRouteProvider([&] { return CommandRoute{activeView, nullptr, nullptr, &r.application, nullptr}; });
    EXPECT_FALSE(r.router.query(ID_EDIT_SELECT_ALL).enabled);
    activeView = &r.view;
    EXPECT_TRUE(r.router.execute(ID_EDIT_SELECT_ALL, CommandSource::Key));
    EXPECT_EQ(r.trace, std::vector<std::string>{"view:57642"});
}

TEST(CommandRouter, WithoutDocumentOnlyNewOpenAndAboutButtonsAreEnabled)
{
    Route r;
    // All handlers are registered before the route is set, those of the view and the document
    // included. Their commands are disabled below only because these two objects are not on the
    // route.
    r.view.handleAllOf(CommandOwner::View);
    r.document.handleAllOf(CommandOwner::Document);
    r.application.handleAllOf(CommandOwner::Application);
    r.mainFrame.handleAllOf(CommandOwner::MainFrame);
    r.withoutDocument();

    std::vector<int> enabled;
    for (int id : toolbarButtons()) {
        if (id != 0 && r.router.query(id).enabled)
            enabled.push_back(id);
    }
    EXPECT_EQ(enabled, (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT}));
    // The fields are the key, then Ctrl, Shift and Alt, then the character typed. Ctrl+A types the
    // control code 1, 'A' - 0x40.
    EXPECT_FALSE(pressKey(r.router, {'A', true, false, false, 1}));
    EXPECT_FALSE(pressKey(r.router, {'V', true, false, false, 22}));
    EXPECT_TRUE(r.trace.empty());

    r.withDocument();
    EXPECT_TRUE(r.router.query(ID_EDIT_PASTE).enabled);
    EXPECT_FALSE(r.router.query(ID_FILE_PRINT).enabled); // nobody handles Print, ever
}

struct KeyCase {
    const char* name;
    KeyPress press;
    std::optional<int> command;
};

TEST(CommandRouter, KeysMapThroughTheAcceleratorTable)
{
    // Modifiers have to match exactly for a row bound to a key: Ctrl+Shift+N finds nothing
    // although Ctrl+N is bound. A row bound to a character ignores Shift but still needs Ctrl, so
    // Escape, which types 27 as well, does not sort.
    const KeyCase cases[] = {
        {"Ctrl+N", {'N', true, false, false, 14}, ID_FILE_NEW},
        {"Ctrl+Shift+N", {'N', true, true, false, 14}, std::nullopt},
        {"N", {'N', false, false, false, 'n'}, std::nullopt},
        {"Ctrl+Z", {'Z', true, false, false, 26}, ID_EDIT_UNDO},
        {"Alt+Backspace", {kKeyBackspace, false, false, true, 0}, ID_EDIT_UNDO},
        {"Ctrl+Y", {'Y', true, false, false, 25}, ID_EDIT_REDO},
        {"Ctrl+Shift+Z", {'Z', true, true, false, 26}, ID_EDIT_REDO},
        {"Ctrl+Shift+V", {'V', true, true, false, 22}, ID_TOOLS_PASTE_OVER},
        {"Backspace", {kKeyBackspace, false, false, false, 8}, std::nullopt},
        {"Shift+Delete", {kKeyDelete, false, true, false, 0}, ID_EDIT_CUT},
        {"Ctrl+Insert", {kKeyInsert, true, false, false, 0}, ID_EDIT_COPY},
        {"Shift+Insert", {kKeyInsert, false, true, false, 0}, ID_EDIT_PASTE},
        {"Ctrl+K", {'K', true, false, false, 11}, std::nullopt},
        {"Ctrl+G", {'G', true, false, false, 7}, std::nullopt},
        {"Ctrl+P", {'P', true, false, false, 16}, ID_FILE_PRINT},
        {"F6", {kKeyF6, false, false, false, 0}, ID_NEXT_PANE},
        {"Shift+F6", {kKeyF6, false, true, false, 0}, ID_PREV_PANE},
        {"Ctrl+1", {'1', true, false, false, 0}, ID_MOVE_TOTOP},
        {"Ctrl+4", {'4', true, false, false, 0}, ID_MOVE_TOBOTTOM},
        // The sorts follow the character, whichever key produced it.
        {"Ctrl+[", {0xDB, true, false, false, 27}, ID_SORT_ASCENDING},
        {"Ctrl+]", {0xDD, true, false, false, 29}, ID_SORT_DESCENDING},
        {"Ctrl+Shift+[ (27 too)", {0xDB, true, true, false, 27}, ID_SORT_ASCENDING},
        {"Escape", {0x1B, false, false, false, 27}, std::nullopt},
        // X11 types 27 and 29 for Ctrl+3 and Ctrl+5 too: the key's own entry wins.
        {"Ctrl+3 typing 27", {'3', true, false, false, 27}, ID_MOVE_DOWN},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(CommandRouter::commandForKey(c.press), c.command) << c.name;
}

TEST(CommandRouter, KeysOfUnhandledCommandsDoNothing)
{
    Route r;
    r.view.handleAllOf(CommandOwner::View);
    r.document.handleAllOf(CommandOwner::Document);
    r.application.handleAllOf(CommandOwner::Application);
    r.mainFrame.handleAllOf(CommandOwner::MainFrame);
    r.withDocument();
    // Two ways to do nothing: Ctrl+P, F6 and Shift+F6 are bound to commands that no target here
    // handles, while Ctrl+K is bound to no command.
    for (const KeyPress& press : {KeyPress{'P', true, false, false, 16}, KeyPress{kKeyF6, false, false, false, 0},
                                  KeyPress{kKeyF6, false, true, false, 0}, KeyPress{'K', true, false, false, 11}}) {
        EXPECT_FALSE(pressKey(r.router, press)) << press.key;
    }
    EXPECT_TRUE(r.trace.empty());
    // Ctrl+] reaches the view on the same route, which shows that the keys above failed for want
    // of a handler or a binding and not because of the setup.
    EXPECT_TRUE(pressKey(r.router, {0xDD, true, false, false, 29}));
    EXPECT_EQ(r.trace, std::vector<std::string>{"view:32786"});
}

} // namespace
} // namespace quorvex
