#include "CAboutDlg.h"

// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "VersionCheck.h"

// std
#include <optional>
#include <string_view>

namespace quorvex {

namespace {

constexpr std::string_view kUnknownErrorMessage = "Could not access the version server due to an unknown error.";
constexpr std::string_view kErrorOfTypeMessage = "Could not access the version server due to an error of type: ";

/// The words after the error's number, or nothing where there are none.
std::string failureWords(const HttpResponse& response)
{
    switch (response.failure) {
    case HttpResponse::Failure::TimedOut: return "the server did not answer in time";
    case HttpResponse::Failure::NoConnection: return "there is no network connection";
    case HttpResponse::Failure::HostNotFound: return "the server's name was not found";
    case HttpResponse::Failure::Refused: return "the server refused the connection";
    case HttpResponse::Failure::Secure: return "the secure connection failed";
    case HttpResponse::Failure::Status: return "HTTP status " + std::to_string(response.statusCode);
    case HttpResponse::Failure::Other: break;
    }
    return {};
}

} // namespace

CAboutDlg::CAboutDlg(UiPort& ui) : CDialog(IDD_ABOUTBOX, ui) {}

bool CAboutDlg::DoDataExchange(bool saveAndValidate)
{
    m_btnOK = &control<IButton>(IDOK);
    m_btnCheckNow = &control<IButton>(IDC_CHECK_NOW);
    auto& latestVersion = control<IEdit>(IDC_LATEST_VERSION);
    if (saveAndValidate)
        m_strLatestVersion = latestVersion.text();
    else
        latestVersion.setText(m_strLatestVersion);
    return true;
}

void CAboutDlg::OnControlEvent(int id, ControlEvent event)
{
    if (id == IDC_CHECK_NOW && event == ControlEvent::Clicked)
        OnCheckNow();
}

void CAboutDlg::OnCheckNow()
{
    // The message comes after the wait cursor has ended, so that the box the
    // user must answer never shows the busy cursor.
    std::optional<std::string> message;
    {
        const WaitCursor wait(ui());
        // The port opens and closes the connection within the one call; the
        // response is closed when it returns.
        const HttpResponse response = ui().httpGet(versionCheckUrl(), std::string(loadString(IDS_APP_TITLE)));
        switch (response.outcome) {
        case HttpResponse::Outcome::NoResponse:
            message = std::string(kUnknownErrorMessage);
            break;
        case HttpResponse::Outcome::Error:
            message = std::string(kErrorOfTypeMessage) + std::to_string(response.errorCode);
            if (const std::string words = failureWords(response); !words.empty())
                *message += " (" + words + ")";
            break;
        case HttpResponse::Outcome::Ok:
            // Whatever the status code, the body that arrived is the answer.
            m_strLatestVersion = firstLineOfBody(response.body);
            m_btnCheckNow->setEnabled(false);
            m_btnOK->setFocus();
            // Clicking "Check Now..." made it the default button; OK takes that back.
            m_btnCheckNow->setDefault(false);
            m_btnOK->setDefault(true);
            UpdateData(false);
            break;
        }
    }
    if (message)
        ui().messageBox(*message);
}

int runAboutBox(UiPort& ui)
{
    CAboutDlg dialog(ui);
    return dialog.DoModal();
}

} // namespace quorvex
