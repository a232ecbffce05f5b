#pragma once

// Helpers every GUI test shares: one main() that keeps the run away from the
// user's home, an answerer for the first modal window, and a folder that
// cannot be written.

// Qt
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

// std
#include <algorithm>
#include <functional>
#include <utility>

// Linux
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorvex::test {

/// Runs answer on the first modal widget (or, with popup, the first popup
/// menu) that shows, from inside the modal loop the test started; a modal
/// window once it is the active window, with its focus where the user finds
/// it. A window that answer leaves open (a failed check returns early) is
/// closed, so the test goes on instead of hanging.
inline void whenShown(std::function<void(QWidget*)> answer, bool popup = false)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer), popup] {
        QWidget* widget = popup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        if (!widget || (!popup && QApplication::activeWindow() != widget))
            return;
        timer->stop();
        timer->deleteLater();
        const QPointer<QWidget> shown(widget);
        answer(widget);
        if (shown && shown->isVisible())
            shown->close();
    });
    timer->start();
}

/// True when no top-level window is visible: what a test leaves behind once
/// every dialog it opened has been answered.
inline bool noWindowShows()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.cbegin(), windows.cend(), [](const QWidget* widget) { return widget->isVisible(); });
}

/// Answers the next file dialog as a user who picks its second file type
/// with the keyboard, types `name` and presses Return. The texts of every
/// file type the dialog offered go into `offered`.
inline void whenFileDialogShownPickSecondType(QStringList& offered, const QString& name)
{
    whenShown([&offered, name](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        for (int i = 0; i < types->count(); ++i)
            offered.append(types->itemText(i));
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        nameField->setText(name);
        QTest::keyClick(nameField, Qt::Key_Return);
    });
}

/// A folder this thread cannot create files in while the object lives: its
/// write permission is taken away, and a process that may write anywhere
/// (root) gives up that power on this thread meanwhile, as a user has none.
/// isUnwritable() says whether a write really fails.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path) : m_path(path)
    {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) == 0
            && (m_saved[0].effective & (1u << CAP_DAC_OVERRIDE)) != 0) {
            __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
            reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            m_reduced = syscall(SYS_capset, &m_header, reduced) == 0;
        }
    }
    ~UnwritableFolder()
    {
        if (m_reduced)
            syscall(SYS_capset, &m_header, m_saved);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    [[nodiscard]] QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }
    [[nodiscard]] bool isUnwritable() const
    {
        QFile probe(filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    QString m_path;
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_reduced = false;
};

/// The one font family the GUI tests see (Debian's fonts-dejavu-core), for
/// every text: with it the program's dialog base units are 7 x 13 pixels at
/// 8 points.
inline constexpr const char* kKnownFont = "DejaVu Sans";
inline constexpr const char* kKnownFontFolder = "/usr/share/fonts/truetype/dejavu";

/// Points the home folder and every per-user folder of the freedesktop
/// layout (settings, data, cache, state, runtime) below one temporary folder,
/// so that no GUI test reads or writes the user's own, and gives the tests
/// one known font. Made before the QApplication.
class IsolatedHome {
public:
    IsolatedHome()
    {
        const QByteArray home = m_dir.path().toLocal8Bit();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        qputenv("XDG_STATE_HOME", home + "/.local/state");
        // Qt would make one in the shared temporary folder otherwise.
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        // One known font, whatever the machine has: sizes in pixels come out
        // the same everywhere.
        QFile fonts(m_dir.filePath(QStringLiteral("fonts.conf")));
        if (fonts.open(QIODevice::WriteOnly)) {
            QByteArray config = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                "<fontconfig>\n";
            config += QByteArray("  <dir>") + kKnownFontFolder + "</dir>\n";
            config += "  <cachedir>" + home + "/.cache/fontconfig</cachedir>\n";
            for (const char* family : {"Sans Serif", "sans-serif"})
                config += QByteArray("  <alias binding=\"same\"><family>") + family + "</family><prefer><family>"
                          + kKnownFont + "</family></prefer></alias>\n";
            fonts.write(config + "</fontconfig>\n");
        }
        qputenv("FONTCONFIG_FILE", fonts.fileName().toLocal8Bit());
    }
    [[nodiscard]] QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace quorvex::test

/// The main() of every GUI test: an isolated home with its own settings, the
/// program's organisation and application names (where its settings live),
/// and Qt's own file dialogs, the ones the tests drive.
#define QUORVEX_GUI_TEST_MAIN(TestClass)                                                     \
    int main(int argc, char** argv)                                                          \
    {                                                                                        \
        const quorvex::test::IsolatedHome home;                                              \
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);                             \
        QApplication application(argc, argv);                                                \
        QApplication::setOrganizationName(QStringLiteral("Halverd Inc."));                   \
        QApplication::setApplicationName(QStringLiteral("Quorvex"));                         \
        TestClass test;                                                                      \
        return QTest::qExec(&test, argc, argv);                                              \
    }
