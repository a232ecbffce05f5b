#pragma once

// core
#include "core/ui/CDialog.h"

// std
#include <string>

namespace quorvex {

class IButton;
class UiPort;

/// The About box (dialog 100): the program's name, version and maker, and a
/// button that fetches the latest published version number from the maker's
/// web server and shows its first line.
class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(UiPort& ui);

    /// The OK button (control 1) and "Check Now..." (1001); bound by the data
    /// exchange, null before the dialog runs.
    IButton* m_btnOK = nullptr;
    IButton* m_btnCheckNow = nullptr;
    /// The line shown in edit field 1018; empty when the dialog is made.
    std::string m_strLatestVersion;

    /// Fetches the version text and shows its first line; on success the
    /// button is disabled for the rest of this box's life, on failure a
    /// message says why and everything stays as it was.
    void OnCheckNow();

protected:
    bool DoDataExchange(bool saveAndValidate) override;
    void OnControlEvent(int id, ControlEvent event) override;
};

/// The About command: runs a fresh About box modally and returns its result.
/// Nothing of one box carries over to the next.
int runAboutBox(UiPort& ui);

} // namespace quorvex
