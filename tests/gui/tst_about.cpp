// The About box on screen through the Qt port, checking the version against
// a server that the test runs on loopback.

// core
#include "core/about/VersionCheck.h"
#include "core/about/CAboutDlg.h"
#include "qt/QtPort.h"

// Qt
#include "GuiTestSupport.h"
#include "LoopbackServer.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPushButton>
#include <QtTest>

// std
#include <algorithm>
#include <chrono>
#include <string>

using namespace quorvex;
using namespace quorvex::test;
using namespace std::chrono_literals;

namespace {

/// Sets an environment variable for the life of the object, then restores it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value) : m_name(name), m_saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_saved.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_saved);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_saved;
};

/// What one About box showed, read from its widgets.
struct BoxState {
    QString field;
    bool checkNowEnabled = false;
    bool okDefault = false;
    bool okHasFocus = false;
    bool fieldWiderThanBox = false;
    bool showsStart = false;
};

/// One run of the About box through the Qt port, answered like a user.
struct AboutRun {
    BoxState opened;           ///< before any click
    BoxState afterChecks;      ///< after the clicks on "Check Now..."
    QStringList messages;      ///< the message boxes, in order
    bool waitCursorAtMessage = false;
    bool waitCursorWhileWaiting = false;
    bool waitCursorLeft = false; ///< an override cursor remained after the box closed
    bool boxFound = false;
    int result = 0;
};

QPushButton* buttonWithText(QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

BoxState readBox(QDialog& dialog)
{
    BoxState state;
    const auto* field = dialog.findChild<QLineEdit*>();
    QPushButton* checkNow = buttonWithText(dialog, QStringLiteral("Check Now..."));
    QPushButton* ok = buttonWithText(dialog, QStringLiteral("OK"));
    if (!field || !checkNow || !ok)
        return state;
    state.field = field->text();
    state.checkNowEnabled = checkNow->isEnabled();
    state.okDefault = ok->isDefault() && !checkNow->isDefault();
    state.okHasFocus = dialog.focusWidget() == ok;
    state.fieldWiderThanBox = field->fontMetrics().horizontalAdvance(field->text()) > field->width();
    // The field scrolls to keep its cursor in sight: at 0, the text's start shows.
    state.showsStart = field->cursorPosition() == 0;
    return state;
}

bool waitCursorShown()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

/// Runs an About box, clicks "Check Now..." clicks times and closes it with OK.
/// Message boxes are answered with OK as they appear; a box still open after
/// half a minute is closed, so that a fault ends the test instead of hanging it.
AboutRun runAbout(QtPort& port, int clicks = 1)
{
    AboutRun run;
    QTimer watcher;
    watcher.setInterval(20);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            run.messages << box->text();
            run.waitCursorAtMessage = run.waitCursorAtMessage || waitCursorShown();
            box->button(QMessageBox::Ok)->click();
        } else if (waitCursorShown()) {
            run.waitCursorWhileWaiting = true;
        }
        if (clock.elapsed() > 30'000 && modal)
            modal->close();
    });
    watcher.start();
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        run.boxFound = true;
        run.opened = readBox(*dialog);
        QPushButton* checkNow = buttonWithText(*dialog, QStringLiteral("Check Now..."));
        // A real click, so that the button takes the focus and the default
        // role as it does under the mouse; it returns when the check, with any
        // message, is over.
        for (int i = 0; i < clicks && checkNow; ++i)
            QTest::mouseClick(checkNow, Qt::LeftButton);
        run.afterChecks = readBox(*dialog);
        if (QPushButton* ok = buttonWithText(*dialog, QStringLiteral("OK")))
            ok->click();
    });
    run.result = runAboutBox(port);
    run.waitCursorLeft = QApplication::overrideCursor() != nullptr;
    return run;
}

} // namespace

/// The About box against a loopback server.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void boxShowsTheFirstLineAndDisablesTheButton_data();
    void boxShowsTheFirstLineAndDisablesTheButton();
    void boxReportsFailuresAndStaysAsItWas_data();
    void boxReportsFailuresAndStaysAsItWas();
    void nextBoxAfterASuccessStartsEmptyAndEnabled();
};

void TestAbout::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                         [](const QWidget* widget) { return widget->isVisible(); }));
}

void TestAbout::boxShowsTheFirstLineAndDisablesTheButton_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    const QByteArray longLine = QByteArray("Version 1.2 is out, ").repeated(15);
    QTest::newRow("1.2 CR LF") << QByteArray("200 OK") << QByteArray("1.2\r\n") << QStringLiteral("1.2");
    QTest::newRow("1.2") << QByteArray("200 OK") << QByteArray("1.2") << QStringLiteral("1.2");
    QTest::newRow("empty body") << QByteArray("200 OK") << QByteArray() << QString();
    QTest::newRow("not found page") << QByteArray("404 Not Found")
                                    << QByteArray("<title>404 Not Found</title>\r\n<p>gone</p>\r\n")
                                    << QStringLiteral("<title>404 Not Found</title>");
    QTest::newRow("line wider than the field") << QByteArray("200 OK") << longLine + "\nnext"
                                               << QString::fromLatin1(longLine);
}

void TestAbout::boxShowsTheFirstLineAndDisablesTheButton()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    LoopbackServer server(httpReply(status, body));
    const ScopedVariable url(kVersionCheckUrlVariable, QByteArray::fromStdString(server.url()));
    QtPort port;

    const AboutRun run = runAbout(port);

    QVERIFY(run.boxFound);
    QCOMPARE(run.opened.field, QString());
    QVERIFY(run.opened.checkNowEnabled);
    QCOMPARE(run.afterChecks.field, shown);
    QVERIFY(!run.afterChecks.checkNowEnabled);
    QVERIFY(run.afterChecks.okDefault);
    QVERIFY(run.afterChecks.okHasFocus);
    QCOMPARE(run.messages, QStringList());
    QVERIFY(!run.waitCursorLeft);
    QCOMPARE(run.result, 1);
    QVERIFY(server.request().contains("\r\nUser-Agent: Quorvex\r\n"));
    if (shown.size() > 100)
        QVERIFY(run.afterChecks.fieldWiderThanBox);
    QVERIFY(run.afterChecks.showsStart);
}

void TestAbout::boxReportsFailuresAndStaysAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << QStringLiteral("refused")
                             << QStringLiteral("Could not access the version server due to an error of type: %1 "
                                               "(the server refused the connection)")
                                    .arg(int(QNetworkReply::ConnectionRefusedError));
    QTest::newRow("silent server") << QStringLiteral("silent")
                                   << QStringLiteral("Could not access the version server due to an error of type: %1 "
                                                     "(the server did not answer in time)")
                                          .arg(int(QNetworkReply::TimeoutError));
    QTest::newRow("unusable address") << QStringLiteral("unusable")
                                      << QStringLiteral("Could not access the version server due to an unknown error.");
}

void TestAbout::boxReportsFailuresAndStaysAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    LoopbackServer silent({}, LoopbackServer::Ending::KeepOpen);
    std::string address = kind == u"refused" ? refusingUrl()
                          : kind == u"silent" ? silent.url()
                                              : std::string("gopher://127.0.0.1/version.txt");
    const ScopedVariable url(kVersionCheckUrlVariable, QByteArray::fromStdString(address));
    const ScopedVariable timeOut("QUORVEX_HTTP_TIMEOUT_MS", "400");
    QtPort port;

    const AboutRun run = runAbout(port);

    QVERIFY(run.boxFound);
    QCOMPARE(run.messages, QStringList{message});
    QVERIFY(!run.waitCursorAtMessage);
    QCOMPARE(run.afterChecks.field, QString());
    QVERIFY(run.afterChecks.checkNowEnabled);
    QVERIFY(!run.waitCursorLeft);
    if (kind == u"silent")
        QVERIFY(run.waitCursorWhileWaiting);
}

void TestAbout::nextBoxAfterASuccessStartsEmptyAndEnabled()
{
    LoopbackServer server(httpReply("200 OK", "1.2\r\n"));
    const ScopedVariable url(kVersionCheckUrlVariable, QByteArray::fromStdString(server.url()));
    QtPort port;
    const AboutRun first = runAbout(port);
    QCOMPARE(first.afterChecks.field, QStringLiteral("1.2"));

    const AboutRun second = runAbout(port, 0);

    QVERIFY(second.boxFound);
    QCOMPARE(second.opened.field, QString());
    QVERIFY(second.opened.checkNowEnabled);
}

QUORVEX_GUI_TEST_MAIN(TestAbout)
#include "tst_about.moc"
