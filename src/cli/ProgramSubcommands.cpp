// The program subcommand of quorvex-cli: show, what Tools > Program Details
// shows of one program, as lines or as JSON.

// cli
#include "CliSession.h"
#include "CliSupport.h"
#include "Subcommand.h"

// core
#include "core/reports/ProgramDetails.h"
#include "core/resources/CommandIds.h"
#include "core/ui/HeadlessDialogWindow.h"
#include "core/view/CMyFormView.h"

// std
#include <array>
#include <iostream>
#include <string>
#include <vector>

namespace quorvex::cli {

namespace {

constexpr std::string_view kShowUsage = "show FILE --bank BANK --item N [--json]";

int show(std::span<const std::string> args)
{
    return runSubcommand(kShowUsage, [&] {
        const auto parsed = parseArguments(args, {{"--bank", "--item"}, {"--json"}});
        // Checked before the session exists, so a number outside 0 to 127 is refused without
        // opening the file.
        const int item = parseNumber(requiredValue(parsed, "--item", "N"), "--item", 0, 127);
        CliSession session("show");
        // The order matters: items are selected in the bank that open() has set up, and a failed
        // open skips the selection.
        if (!session.open(parsed, CliSession::kBank) || !session.selectItems({item}))
            return kExitFailure;
        std::string header;
        std::vector<std::string> lines;
        // Queued before the command runs, because the handler plays the user's part once the
        // dialog appears: it copies the texts out and then cancels. The copies are needed, as the
        // dialog is gone when the lines are printed.
        session.port().queueDialog(IDD_PROGRAM_DETAILS, [&](HeadlessDialogWindow& w) {
            header = w.staticText(IDC_DETAILS_HEADER).text();
            lines = w.listBox(IDC_DETAILS).entries();
            w.click(IDCANCEL);
        });
        if (!session.run(ID_TOOLS_PROGRAM_DETAILS))
            return kExitFailure;
        // JSON is made from the record itself and not from the dialog's text. The command has
        // still run first, so a program it refuses fails in both forms.
        if (parsed.has("--json")) {
            RecordBuffer program{};
            session.view().GetItem(item, program, -1);
            std::cout << reports::programDetailsJson(onePositional(parsed), session.bank(), item, program.data())
                      << "\n";
            return kExitOk;
        }
        std::cout << printableText(header) << "\n";
        for (const std::string& line : lines)
            std::cout << printableText(line) << "\n";
        return kExitOk;
    });
}

const std::array kProgramSubcommands{
    Subcommand{"show", kShowUsage,
               "prints what a program of Program A to D is made of, as Tools > Program Details shows it: "
               "oscillator mode, multisamples or drum kit, levels, pitch, filters and amp",
               show},
};
const SubcommandTable kProgramTable{55, kProgramSubcommands};

} // namespace

} // namespace quorvex::cli
