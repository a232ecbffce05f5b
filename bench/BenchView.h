#pragma once
// One library view on a document in the headless port, as the benchmarks use
// it: a fixture fills `doc`, sets what it needs, then calls show().

// core
#include "core/document/CMDIDoc.h"
#include "core/ui/HeadlessPort.h"
#include "core/ui/HeadlessViewWindow.h"
#include "core/features/ViewFeatures.h"
#include "core/view/CMyFormView.h"
#include "core/view/ItemClipboard.h"

namespace quorvex {

struct BenchView {
    CMDIDoc doc;
    HeadlessPort port;
    HeadlessViewWindow window;
    ItemClipboard clipboard;
    CMyFormView view{doc, port, clipboard};

    /// Creates the view on its window, forwards the window's control events
    /// to it and gives it its initial update: it then shows Program A.
    void show()
    {
        registerViewFeatures(view);
        view.Create(window);
        window.setEventHandler([this](int id, ControlEvent event) { view.OnControlEvent(id, event); });
        view.OnInitialUpdate();
    }
};

} // namespace quorvex
