// The control conformance cases against the Qt widgets that the dialog
// builder makes; the same cases run against the headless controls in unit_ui.

// core
#include "../conformance/ControlConformance.h"

// Qt
#include "GuiTestSupport.h"
#include "qt/DialogBuilder.h"
#include "qt/QtControls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <QtTest>

// std
#include <memory>

using namespace quorvex;
using namespace quorvex::conformance;

namespace {

/// The user of the Qt port: mouse and keys on the widgets, where a user can
/// reach them (a hidden widget cannot be clicked).
class QtHarness : public Harness {
public:
    QtHarness()
    {
        m_controls = buildControls(m_window, kTemplate, [this](int id, ControlEvent event) { record(id, event); });
        m_window.resize(dialogSize(kTemplate));
        m_window.show();
        m_exposed = QTest::qWaitForWindowExposed(&m_window);
    }

    [[nodiscard]] bool exposed() const { return m_exposed; }

    IControl* find(int id) override { return m_controls->findControl(id); }

    void click(int id) override
    {
        if (QWidget* widget = reachable(id))
            QTest::mouseClick(widget, Qt::LeftButton);
    }

    void type(int id, std::string_view text) override
    {
        auto* edit = qobject_cast<QLineEdit*>(reachable(id));
        if (!edit)
            return;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Key events that carry their text: keyClicks knows ASCII keys only.
        for (const QChar c : QString::fromUtf8(text.data(), qsizetype(text.size()))) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    void clickEntry(int id, int position) override { clickListEntry(id, position, Qt::NoModifier); }
    void ctrlClickEntry(int id, int position) override { clickListEntry(id, position, Qt::ControlModifier); }

    void doubleClickEntry(int id, int position) override
    {
        auto* list = qobject_cast<QListWidget*>(reachable(id));
        if (!list)
            return;
        const QPoint at = list->visualItemRect(list->item(position)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    void pickEntry(int id, int position) override
    {
        auto* combo = qobject_cast<QComboBox*>(reachable(id));
        if (!combo)
            return;
        // A click opens the list (a disabled box does not open); the keys
        // go to the entry and Enter picks it and closes the list.
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView* view = combo->view();
        if (!view->isVisible())
            return;
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < position; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
    }

private:
    QWidget* reachable(int id) const
    {
        QWidget* widget = m_controls->widget(id);
        return widget && widget->isVisible() ? widget : nullptr;
    }

    void clickListEntry(int id, int position, Qt::KeyboardModifiers modifiers)
    {
        auto* list = qobject_cast<QListWidget*>(reachable(id));
        if (!list)
            return;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(position)).center());
    }

    QWidget m_window;
    std::unique_ptr<QtControlSet> m_controls;
    bool m_exposed = false;
};

} // namespace

class tst_ControlConformance : public QObject {
    Q_OBJECT

private slots:
    void behavesAsTheHeadlessPort_data();
    void behavesAsTheHeadlessPort();
};

void tst_ControlConformance::behavesAsTheHeadlessPort_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < kCases.size(); ++i)
        QTest::newRow(kCases[i].name) << int(i);
}

void tst_ControlConformance::behavesAsTheHeadlessPort()
{
    QFETCH(int, index);
    QtHarness harness;
    QVERIFY(harness.exposed());
    Checks checks;
    kCases[std::size_t(index)].run(harness, checks);
    QVERIFY2(checks.failures().empty(), checks.report().c_str());
}

QUORVEX_GUI_TEST_MAIN(tst_ControlConformance)
#include "tst_controlconformance.moc"
