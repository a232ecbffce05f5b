// core
#include "DocumentCommands.h"
#include "CMDIApp.h"
#include "core/resources/CommandIds.h"

namespace quorvex {

DocumentCommands::DocumentCommands(CMDIApp& app) : m_app(app)
{
    // The route reaches this object only through an active view, so the
    // document is there whenever a handler runs; the checks guard direct calls.
    OnCommand(ID_FILE_CLOSE, [this] {
        if (CMDIDoc* doc = m_app.GetActiveDocument())
            m_app.OnFileClose(*doc);
    });
    OnCommand(ID_FILE_SAVE, [this] {
        if (CMDIDoc* doc = m_app.GetActiveDocument())
            m_app.OnFileSave(*doc);
    });
    OnCommand(ID_FILE_SAVE_AS, [this] {
        if (CMDIDoc* doc = m_app.GetActiveDocument())
            m_app.OnFileSaveAs(*doc);
    });
}

} // namespace quorvex
