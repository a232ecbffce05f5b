#pragma once

// core
#include "core/routing/CommandTarget.h"

namespace quorvex {

class CMDIApp;

/// The document's place on the command route: Close, Save and Save As, carried
/// out on the active document. Only the active document is ever on the route,
/// so one object serves them all.
class DocumentCommands : public CCmdTarget {
public:
    explicit DocumentCommands(CMDIApp& app);

private:
    CMDIApp& m_app;
};

} // namespace quorvex
