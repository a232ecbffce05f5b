/*
 * Passes one view through the register function of each feature listed here, so a further feature
 * reaches the views once its call joins the list. The functions share nothing here but the view
 * itself.
 */
#include "ViewFeatures.h"

// core
#include "core/categories/CategoryCommands.h"
#include "core/clipboard/ClipboardCommands.h"
#include "core/links/ToolsCommands.h"
#include "core/placing/PlacingCommands.h"
#include "core/links/LinkCommands.h"
#include "core/editor/EditCombinationCommands.h"
#include "core/items/HistoryCommands.h"
#include "core/items/ItemCommands.h"
#include "core/programs/ProgramCommands.h"
#include "core/reports/ReportCommands.h"
#include "core/transfer/TransferCommands.h"

namespace quorvex {

void registerViewFeatures(CMyFormView& view, const SharedViewFeatures& shared)
{
    registerItemCommands(view);
    registerClipboardCommands(view);
    registerPlacingCommands(view);
    registerCategoryCommands(view);
    registerLinkCommands(view);
    registerEditCombinationCommands(view);
    registerToolsCommands(view);
    registerReportCommands(view);
    registerTransferCommands(view);
    registerHistoryCommands(view);
    // The one call that needs more than the view; the pointer is null when the caller relies on
    // the default argument, and is handed on as it is.
    registerProgramCommands(view, shared.programDetails);
}

} // namespace quorvex
