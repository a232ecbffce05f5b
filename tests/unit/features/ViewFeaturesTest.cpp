// core
#include "core/app/CMDIApp.h"
#include "core/document/CMDIDoc.h"
#include "core/features/ViewFeatures.h"
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/HeadlessViewWindow.h"
#include "core/view/CMyFormView.h"
#include "core/view/ItemClipboard.h"

// tests
#include "PcgBuilder.h"

// gtest
#include <gtest/gtest.h>

using namespace quorvex;

namespace {

struct BareView {
    CMDIDoc doc;
    HeadlessPort port;
    HeadlessViewWindow window;
    ItemClipboard clipboard;
    CMyFormView view{doc, port, clipboard};
};

bool isViewCommand(const CommandInfo& command)
{
    return command.owner == CommandOwner::View;
}

} // namespace

// The view alone handles only what is its own (sorting the list); every
// other command the table gives the view comes from a feature, and the
// registration gives all of them.
TEST(ViewFeatures, TheViewAloneSortsAndTheFeaturesHandleEveryOtherViewCommand)
{
    BareView bare;
    for (const CommandInfo& command : commandTable()) {
        if (!isViewCommand(command))
            continue;
        SCOPED_TRACE(command.id);
        const bool own = command.id == ID_SORT_ASCENDING || command.id == ID_SORT_DESCENDING;
        EXPECT_EQ(bare.view.HasHandler(command.id), own);
    }
    registerViewFeatures(bare.view);
    for (const CommandInfo& command : commandTable()) {
        if (isViewCommand(command)) {
            SCOPED_TRACE(command.id);
            EXPECT_TRUE(bare.view.HasHandler(command.id));
        }
    }
}

// A double click runs what a feature claimed for it (Edit Categories, whose
// names dialog opens on the Globals bank), and nothing without features.
TEST(ViewFeatures, TheDoubleClickRunsTheClaimedCommand)
{
    for (const bool withFeatures : {false, true}) {
        SCOPED_TRACE(withFeatures);
        BareView shown;
        test::fillBank(shown.doc, kBankGlobals, 1);
        if (withFeatures)
            registerViewFeatures(shown.view);
        shown.view.Create(shown.window);
        shown.view.OnInitialUpdate();
        shown.window.setEventHandler([&](int id, ControlEvent event) { shown.view.OnControlEvent(id, event); });
        int dialogs = 0;
        shown.port.queueDialog(IDD_CATEGORY_NAMES, [&](HeadlessDialogWindow& w) {
            ++dialogs;
            w.click(IDCANCEL);
        });
        shown.window.selectComboEntry(IDC_BANK, kBankGlobals);
        shown.window.doubleClickListEntry(IDC_ITEMS, 0);
        EXPECT_EQ(dialogs, withFeatures ? 1 : 0);
    }
}

// The application's commands of the features (About, Keep Links, Compare
// With) reach it as its own do: every command the table gives the
// application has a handler.
TEST(AppFeatures, TheApplicationHandlesEveryCommandTheTableGivesIt)
{
    HeadlessPort port;
    CMDIApp app{port};
    for (const CommandInfo& command : commandTable()) {
        if (command.owner == CommandOwner::Application) {
            SCOPED_TRACE(command.id);
            EXPECT_TRUE(app.HasHandler(command.id));
        }
    }
}
