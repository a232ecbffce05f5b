#include "QtPort.h"

// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/ui/CDialog.h"
#include "core/ui/SaveFileName.h"

// Qt
#include "MenuBuilder.h"
#include "QtDialogWindow.h"
#include "QtHttp.h"
#include "QtProfileStore.h"
#include "QtText.h"
#include "QtTone.h"
#include "midi/MidiPartLoader.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStatusTipEvent>
#include <QPushButton>
#include <QStatusBar>

// std
#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

namespace quorvex {

namespace {

const QString kPcgFilter = QStringLiteral("PCG (*.pcg)");
const QString kAllFilesLabel = QStringLiteral("All Files (*.*)");
const QString kAllFilesPattern = QStringLiteral("All Files (*)");

/// While a window waits for the user, the pointer is the normal arrow even
/// inside a long operation's wait cursor, as over any window that asks.
class ArrowWhileAsking {
public:
    ArrowWhileAsking() : m_pushed(QApplication::overrideCursor() != nullptr)
    {
        if (m_pushed)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking()
    {
        if (m_pushed)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool m_pushed;
};

QWidget* ownerOr(QWidget* mainWindow)
{
    return mainWindow ? mainWindow : QApplication::activeWindow();
}

/// Shows the prompt of the item under the pointer in the status bar of
/// `statusOwner`: a popup that no menu bar opened has no widget of its own to
/// tell, so the main window is told directly. Leaving the menu gives the idle
/// text back.
void showPromptsIn(QMenu& menu, QWidget* statusOwner)
{
    if (!statusOwner)
        return;
    const QPointer<QWidget> owner(statusOwner);
    const auto tell = [owner](const QString& text) {
        if (!owner)
            return;
        QStatusTipEvent tip(text);
        QCoreApplication::sendEvent(owner, &tip);
    };
    QObject::connect(&menu, &QMenu::hovered, &menu, [tell](QAction* action) { tell(action->statusTip()); });
    QObject::connect(&menu, &QMenu::aboutToHide, &menu, [tell] { tell(QString()); });
    for (QAction* action : menu.actions())
        if (action->menu())
            showPromptsIn(*action->menu(), statusOwner);
}

} // namespace

QtPort::QtPort() : m_profile(std::make_unique<QtProfileStore>()), m_tone(std::make_unique<QtTone>()) {}

QtPort::~QtPort()
{
    while (m_waitCursorDepth > 0)
        endWaitCursor();
}

void QtPort::setMainWindow(QWidget* mainWindow)
{
    m_mainWindow = mainWindow;
}

QWidget* QtPort::mainWindow() const
{
    return m_mainWindow;
}

void QtPort::setCommandStateProvider(std::function<CCmdUI(int)> provider)
{
    m_stateProvider = std::move(provider);
}

void QtPort::setCommandSink(std::function<void(int)> sink)
{
    m_commandSink = std::move(sink);
}

int QtPort::runModal(CDialog& dialog)
{
    const DialogTemplate* dialogTemplate = findDialogTemplate(dialog.templateId());
    if (!dialogTemplate)
        return -1;
    const ArrowWhileAsking arrow;
    QtDialogWindow window(*dialogTemplate, dialog, ownerOr(m_mainWindow));
    return window.run();
}

void QtPort::showModeless(CDialog& dialog)
{
    const DialogTemplate* dialogTemplate = findDialogTemplate(dialog.templateId());
    if (!dialogTemplate)
        return;
    // The window deletes itself once the dialog's logic has ended it.
    auto* window = new QtDialogWindow(*dialogTemplate, dialog, ownerOr(m_mainWindow), QtDialogWindow::Modeless);
    QtDialogWindow::showModeless(window);
}

bool QtPort::modalWindowOpen() const
{
    return QApplication::activeModalWidget() != nullptr;
}

int QtPort::messageBox(std::string_view text, MessageBoxButtons buttons)
{
    QMessageBox box(QMessageBox::Warning, displayText(loadString(IDS_APP_TITLE)), displayText(text),
                    QMessageBox::NoButton, ownerOr(m_mainWindow));
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    switch (buttons) {
    case MessageBoxButtons::Ok:
        ok = box.addButton(QMessageBox::Ok);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        break;
    case MessageBoxButtons::YesNo:
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        box.setDefaultButton(yes);
        break;
    case MessageBoxButtons::YesNoCancel:
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel);
        break;
    }
    {
        const ArrowWhileAsking arrow;
        box.exec();
    }
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked && clicked == yes)
        return IDYES;
    if (clicked && clicked == no)
        return IDNO;
    if (clicked && clicked == ok)
        return IDOK;
    // Closed some other way: the answer that changes nothing.
    switch (buttons) {
    case MessageBoxButtons::Ok:
        return IDOK;
    case MessageBoxButtons::YesNo:
        return IDNO;
    case MessageBoxButtons::YesNoCancel:
        return IDCANCEL;
    }
    return IDCANCEL;
}

void QtPort::beginWaitCursor()
{
    ++m_waitCursorDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPort::endWaitCursor()
{
    if (m_waitCursorDepth == 0)
        return;
    --m_waitCursorDepth;
    QApplication::restoreOverrideCursor();
}

void QtPort::tone(int frequencyHz, int durationMs)
{
    m_tone->play(frequencyHz, durationMs);
}

void QtPort::showContextMenu(int menuId, Point screenPoint)
{
    const Menu* resource = findMenu(menuId);
    if (!resource || resource->items.empty() || resource->items.front().kind != MenuItem::Popup)
        return;
    int chosen = 0;
    {
        const ArrowWhileAsking arrow;
        QMenu menu(ownerOr(m_mainWindow));
        // No command runs from inside the menu: the chosen one runs below.
        const MenuBuilder builder(m_stateProvider, nullptr);
        builder.fill(menu, resource->items.front().items);
        showPromptsIn(menu, m_mainWindow);
        if (const QAction* action = menu.exec(QPoint(screenPoint.x, screenPoint.y)))
            chosen = action->data().toInt();
    }
    // The command runs after the menu is gone, as a menu command.
    if (chosen != 0 && m_commandSink)
        m_commandSink(chosen);
}

namespace {

/// The file dialog of a request: its title, filters, starting folder and
/// proposed name.
/// The extension of a file type without its dot: "csv".
QString suffixOf(const FileType& type)
{
    QString suffix = fromUtf8(type.extension);
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

/// The name filters of the request's own file types: "CSV Files (*.csv)".
QStringList typeFilters(const FileDialogRequest& request)
{
    QStringList filters;
    for (const FileType& type : request.fileTypes)
        filters << fromUtf8(type.label) + QStringLiteral(" (*.") + suffixOf(type) + QLatin1Char(')');
    return filters;
}

void prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    if (!request.fileTypes.empty()) {
        dialog.setNameFilters(typeFilters(request));
    } else {
        // "*.*" would hide every name without a dot: the filter Qt applies is
        // "*", the one the user reads keeps its customary label.
        // First, when asked for, every kind at once.
        QStringList filters;
        if (!request.allKindsLabel.empty()) {
            QString patterns = QStringLiteral("*.pcg");
            for (const FileType& type : request.alsoOffered)
                patterns += QStringLiteral(" *.") + suffixOf(type);
            filters << fromUtf8(request.allKindsLabel) + QStringLiteral(" (") + patterns + QLatin1Char(')');
        }
        filters << kPcgFilter;
        for (const FileType& type : request.alsoOffered)
            filters << fromUtf8(type.label) + QStringLiteral(" (*.") + suffixOf(type) + QLatin1Char(')');
        filters << kAllFilesPattern;
        dialog.setNameFilters(filters);
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            types->setItemText(types->count() - 1, kAllFilesLabel);
    }
    if (!request.initialFolder.empty())
        dialog.setDirectory(fromUtf8(request.initialFolder));
    if (!request.proposedName.empty())
        dialog.selectFile(fromUtf8(request.proposedName));
}

std::optional<std::string> runFileDialog(QFileDialog& dialog)
{
    const ArrowWhileAsking arrow;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toUtf8(dialog.selectedFiles().front());
}

} // namespace

std::optional<std::string> QtPort::openFileName(const FileDialogRequest& request)
{
    QFileDialog dialog(ownerOr(m_mainWindow), displayText(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepareFileDialog(dialog, request);
    return runFileDialog(dialog);
}

void QtPort::copyText(std::string_view text)
{
    QGuiApplication::clipboard()->setText(displayText(text));
}

std::vector<std::string> QtPort::openFileNames(const FileDialogRequest& request)
{
    QFileDialog dialog(ownerOr(m_mainWindow), displayText(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    prepareFileDialog(dialog, request);
    const ArrowWhileAsking arrow;
    std::vector<std::string> paths;
    if (dialog.exec() == QDialog::Accepted)
        for (const QString& path : dialog.selectedFiles())
            paths.push_back(toUtf8(path));
    return paths;
}

std::optional<std::string> QtPort::saveFileName(const FileDialogRequest& request)
{
    QFileDialog dialog(ownerOr(m_mainWindow), displayText(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    prepareFileDialog(dialog, request);
    // The type chosen, counted as the core counts the types offered.
    const auto chosenType = [&dialog] {
        return static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    };
    // The dialog gives a name typed without an extension the one of the
    // chosen type, and asks itself before that name replaces a file.
    const auto followType = [&] {
        QString suffix = fromUtf8(addedExtension(request, chosenType()));
        if (suffix.startsWith(QLatin1Char('.')))
            suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
    };
    followType();
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followType);
    std::optional<std::string> typed = runFileDialog(dialog);
    if (!typed)
        return typed;
    // What the dialog cannot do: a name with an extension none of the types
    // has gets the chosen type's, and that name is another file, which is
    // asked about too.
    std::string path = savedFileName(request, *typed, chosenType());
    if (path != *typed && QFileInfo::exists(fromUtf8(path))
        && messageBox(replaceQuestion(path), MessageBoxButtons::YesNo) != IDYES)
        return std::nullopt;
    return path;
}

HttpResponse QtPort::httpGet(const std::string& url, const std::string& userAgent)
{
    return qtHttpGet(url, userAgent);
}

ProfileStore& QtPort::profile()
{
    return *m_profile;
}

std::string QtPort::homeFolder() const
{
    return toUtf8(QDir::homePath());
}

std::string QtPort::programFolder() const
{
    return toUtf8(QCoreApplication::applicationDirPath());
}

bool QtPort::openInBrowser(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void QtPort::runWithProgress(std::string_view caption, ProgressTask& task)
{
    std::atomic<bool> done = false;
    std::thread worker([&] {
        task.run();
        done = true;
    });
    QProgressDialog dialog(m_mainWindow);
    dialog.setWindowTitle(displayText(caption));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setRange(0, 1000);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // Shown by the loop below, after a second; never by the dialog's own estimate.
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    dialog.setCancelButtonText(QStringLiteral("Cancel"));
    bool cancelled = false;
    // Wide enough for the caption in the title bar and for the longest
    // label so far, so that neither is cut; it never narrows while shown.
    const QFontMetrics metrics(dialog.font());
    int width = std::max(metrics.horizontalAdvance(dialog.windowTitle()) + 160, 420);
    const auto showLabel = [&] {
        const QString label = displayText(progressLabel(task, cancelled));
        if (label == dialog.labelText())
            return;
        dialog.setLabelText(label);
        for (const QString& line : label.split(QLatin1Char('\n')))
            width = std::max(width, metrics.horizontalAdvance(line) + 60);
        if (dialog.minimumWidth() < width)
            dialog.setMinimumWidth(width);
    };
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] {
        if (!cancelled) {
            cancelled = true;
            task.cancel();
            showLabel();
        }
    });
    dialog.hide();
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done) {
        showLabel();
        if (!cancelled)
            dialog.setValue(std::clamp(task.permille(), 0, 999));
        if (!dialog.isVisible() && elapsed.elapsed() >= 1000)
            dialog.show();
        // Before the dialog shows, input waits, so that nothing starts while the task runs.
        QCoreApplication::processEvents(dialog.isVisible() ? QEventLoop::AllEvents
                                                           : QEventLoop::ExcludeUserInputEvents);
        if (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    worker.join();
}

MidiSystem& QtPort::midiSystem()
{
    if (m_midiOverride)
        return *m_midiOverride;
    if (!m_midiSystem) {
        MidiSystemOptions options;
        options.clientName = "quorvex";
        m_midiSystem = openMidiSystem(options);
    }
    return *m_midiSystem;
}

void QtPort::showStatus(std::string_view text)
{
    if (auto* window = qobject_cast<QMainWindow*>(m_mainWindow))
        window->statusBar()->showMessage(displayText(text));
}

} // namespace quorvex
