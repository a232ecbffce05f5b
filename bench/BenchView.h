#pragma once
// One library view on a document in the headless port, as the benchmarks use
// it: a fixture fills `doc`, sets what it needs, then calls show(). The view
// is the core's HeadlessView, wired as quorvex-cli and the tests wire it.

// core
#include "core/document/CMDIDoc.h"
#include "core/features/HeadlessView.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/HeadlessViewWindow.h"
#include "core/view/CMyFormView.h"
#include "core/view/ItemClipboard.h"

namespace quorvex {

struct BenchView {
    CMDIDoc doc;
    HeadlessPort port;
    ItemClipboard clipboard;
    HeadlessView headless{doc, port, clipboard};
    CMyFormView& view = headless.view();
    HeadlessViewWindow& window = headless.window();

    /// Gives the view its initial update: it then shows Program A.
    void show() { headless.show(); }
};

} // namespace quorvex
