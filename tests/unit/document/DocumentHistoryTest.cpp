// Whether a document's history leaves anything to save.

// core
#include "core/document/CMDIDoc.h"
#include "core/document/DocumentHistory.h"

// support
#include "PcgBuilder.h"

// std
#include <functional>
#include <string>

// gtest
#include <gtest/gtest.h>

using namespace quorvex;
using namespace quorvex::test;

namespace {

/// A command as the view runs it: the history begun, the change, its step.
void command(CMDIDoc& doc, const std::function<void()>& change)
{
    // Begin is given the document before the change runs and commit after it, so the step between
    // them spans exactly what the change did.
    doc.history().begin(doc);
    change();
    doc.history().commit(doc, "Edit", {}, {});
}

void renameFirst(CMDIDoc& doc)
{
    // Writes into the record directly, without telling the history, so bank A must already hold a
    // record; the loop below fills it before any case acts.
    doc.m_programBanks[0][0].bytes[0] = 'X';
    doc.SetModifiedFlag(true);
}

} // namespace

// The modified flag and the records are varied separately: raising the flag alone gives false,
// while a differing record gives true even when no command was recorded.
TEST(DocumentHistory, HasChangesToSaveOnlyWhenARecordDiffersFromTheSavedOnes)
{
    const struct {
        std::string what;
        std::function<void(CMDIDoc&)> act;
        bool changes;
    } cases[] = {
        {"as opened", [](CMDIDoc&) {}, false},
        {"marked modified by a command that changed nothing",
         [](CMDIDoc& doc) { command(doc, [&] { doc.SetModifiedFlag(true); }); }, false},
        {"a record changed", [](CMDIDoc& doc) { command(doc, [&] { renameFirst(doc); }); }, true},
        {"a record changed outside any command", [](CMDIDoc& doc) { renameFirst(doc); }, true},
        {"a change undone",
         [](CMDIDoc& doc) {
             command(doc, [&] { renameFirst(doc); });
             doc.history().undo(doc);
         },
         false},
        {"a change undone and done again",
         [](CMDIDoc& doc) {
             command(doc, [&] { renameFirst(doc); });
             doc.history().undo(doc);
             doc.history().redo(doc);
         },
         true},
        {"a change saved",
         [](CMDIDoc& doc) {
             command(doc, [&] { renameFirst(doc); });
             doc.history().markSaved();
             doc.SetModifiedFlag(false);
         },
         false},
        {"a change saved, then undone",
         [](CMDIDoc& doc) {
             command(doc, [&] { renameFirst(doc); });
             // From here the renamed record is the saved one. The undo then brings back the
             // earlier name, which differs from it, so there is something to save again.
             doc.history().markSaved();
             doc.SetModifiedFlag(false);
             doc.history().undo(doc);
         },
         true},
    };
    for (const auto& c : cases) {
        CMDIDoc doc;
        fillBank(doc, 0, {"Piano", "Organ"});
        // Reset follows the filling, so the two records are the state that later answers are
        // measured against.
        doc.history().reset(doc);
        c.act(doc);
        EXPECT_EQ(doc.history().hasChangesToSave(doc), c.changes) << c.what;
    }
}
