// The library form as widgets, offscreen: the template's controls at their
// places, the layout on resize, the list rebuild with its tab columns, the
// user's events reaching the view, and the context menu over the list.

// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/view/ItemClipboard.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"
#include "core/features/ViewFeatures.h"

// Qt
#include "qt/DialogBuilder.h"
#include "qt/FormWidget.h"
#include "qt/QtPort.h"
#include "qt/TabStopDelegate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// std
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"

using namespace quorvex;

namespace {

using test::whenShown;

/// A document with category names and named programs in bank A, a few
/// combinations in bank A and nothing else.
void fillDocument(CMDIDoc& doc, const std::vector<std::string>& programNames)
{
    GlobalRecord global{};
    setCategoryName(global.data(), CategoryTable::ProgramFactory, 0, "Keyboard");
    setCategoryName(global.data(), CategoryTable::ProgramFactory, 1, "Synth Lead");
    setCategoryName(global.data(), CategoryTable::ProgramUser, 0, "Mine");
    setCategoryName(global.data(), CategoryTable::ProgramUser, 2, "Live Set");
    doc.m_globals.append(global);
    for (std::size_t i = 0; i < programNames.size(); ++i) {
        ProgramRecord program{};
        setRecordName(program.data(), programNames[i]);
        program.data()[kCategoriesOffset] = withBothCategories(int(i % 2), int(i % 3));
        doc.m_programBanks[0].append(program);
    }
    for (const char* name : {"Big Stack", "Split Bass"}) {
        CombinationRecord combination{};
        setRecordName(combination.data(), name);
        doc.m_combinationBanks[0].append(combination);
    }
}

/// One document shown in one form, wired as a document window wires it.
struct ShownForm {
    explicit ShownForm(std::vector<std::string> names = {"Grand Piano", "Strings Ens", "Lead", "Organ 1"})
    {
        fillDocument(doc, names);
        registerViewFeatures(view);
        port.setMainWindow(&form);
        port.setCommandStateProvider([this](int id) {
            CCmdUI state;
            state.id = id;
            state.enabled = view.OnUpdateCmdUI(state) && state.enabled;
            return state;
        });
        port.setCommandSink([this](int id) { view.OnCmdMsg(id); });
        view.Create(form);
        form.setView(&view);
        view.OnInitialUpdate();
        form.resize(300, 200);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    ~ShownForm() { form.setView(nullptr); }

    [[nodiscard]] QListWidget* list() const { return form.itemListWidget(); }
    [[nodiscard]] QLabel* status() const { return form.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly); }
    [[nodiscard]] QPoint centreOf(int row) const { return list()->visualItemRect(list()->item(row)).center(); }

    CMDIDoc doc;
    QtPort port;
    ItemClipboard clipboard;
    FormWidget form;
    CMyFormView view{doc, port, clipboard};
};

QLabel* statusLabel(const FormWidget& form)
{
    // The status is the one label with a frame; the icon has none.
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->frameShape() != QFrame::NoFrame)
            return label;
    return nullptr;
}

} // namespace

class tst_FormWidget : public QObject {
    Q_OBJECT

private slots:
    void controlsStandAtTheirTemplatePlaces();
    void layoutFollowsTheClientArea_data();
    void layoutFollowsTheClientArea();
    void rebuildShowsAlignedTabColumns();
    void rebuildHidesTheListOnceAndKeepsItsFocus();
    void usersSelectionAndBankChoiceReachTheView();
    void rightClickOpensTheContextMenuAndKeepsTheSelection();
    void doubleClickRunsEditCategories();
};

void tst_FormWidget::controlsStandAtTheirTemplatePlaces()
{
    // In the tests' font (DejaVu Sans 8 points, 96 dpi) a dialog unit is
    // 7/4 pixels across and 13/8 down, halves rounded up: the template's
    // 136 x 140 units are 238 x 228 pixels, the list's 4, 28, 128 x 92 are
    // 7, 46, 224 x 150.
    FormWidget form;
    const DialogUnits units = dialogUnitsFor(form.font());
    QCOMPARE(units.averageCharWidth, 7);
    QCOMPARE(units.charHeight, 13);
    QCOMPARE(form.sizeHint(), QSize(238, 228));

    auto* combo = form.findChild<QComboBox*>();
    QVERIFY(combo);
    QCOMPARE(combo->pos(), QPoint(49, 13));
    QCOMPARE(combo->width(), 182);
    QCOMPARE(form.itemListWidget()->geometry(), QRect(7, 46, 224, 150));
    QCOMPARE(form.itemListWidget()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QLabel* status = statusLabel(form);
    QVERIFY(status);
    QCOMPARE(status->geometry(), QRect(7, 202, 224, 20));
    QCOMPARE(status->text(), QString("0 items * 0 selected"));
    QCOMPARE(status->frameShadow(), QFrame::Sunken);
    QVERIFY(!status->wordWrap());
    // The icon: a picture at 4, 4.
    bool iconFound = false;
    for (QLabel* label : form.findChildren<QLabel*>())
        if (!label->pixmap().isNull() && label->pos() == QPoint(7, 7))
            iconFound = true;
    QVERIFY(iconFound);
    // Without a view, the form lays out nothing; a view set later lays out
    // the size the form has by then.
    form.resize(300, 200);
    QCOMPARE(form.itemListWidget()->geometry(), QRect(7, 46, 224, 150));
    CMDIDoc doc;
    QtPort port;
    ItemClipboard clipboard;
    CMyFormView view(doc, port, clipboard);
    view.Create(form);
    form.setView(&view);
    QCOMPARE(form.itemListWidget()->geometry(), QRect(6, 46, 288, 124));
    form.setView(nullptr);
}

void tst_FormWidget::layoutFollowsTheClientArea_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("list");
    QTest::addColumn<QRect>("status");
    QTest::newRow("300 x 200") << QSize(300, 200) << QRect(6, 46, 288, 124) << QRect(6, 176, 288, 18);
    QTest::newRow("640 x 480") << QSize(640, 480) << QRect(6, 46, 628, 404) << QRect(6, 456, 628, 18);
    // A new document window's client area, narrower than the template in this font.
    QTest::newRow("210 x 230") << QSize(210, 230) << QRect(6, 46, 198, 154) << QRect(6, 206, 198, 18);
    QTest::newRow("too small") << QSize(10, 50) << QRect(6, 46, 0, 0) << QRect(6, 26, 0, 18);
}

void tst_FormWidget::layoutFollowsTheClientArea()
{
    QFETCH(QSize, client);
    QFETCH(QRect, list);
    QFETCH(QRect, status);
    ShownForm shown;
    shown.form.resize(client);
    QCOMPARE(shown.form.clientRect(), (Rect{0, 0, client.width(), client.height()}));
    QCOMPARE(shown.list()->geometry(), list);
    QCOMPARE(statusLabel(shown.form)->geometry(), status);
    // The bank selector keeps its template place, and its template width
    // where the window has room; else it ends at the list's right margin.
    const QComboBox* selector = shown.form.findChild<QComboBox*>();
    QCOMPARE(selector->pos(), QPoint(49, 13));
    if (client.width() >= 100)
        QCOMPARE(selector->width(), std::min(182, client.width() - 6 - selector->x()));
}

void tst_FormWidget::rebuildShowsAlignedTabColumns()
{
    ShownForm shown;
    QListWidget* list = shown.list();
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->item(0)->text(), QString("000.  Grand Piano      \t Keyboard         \t Mine            "));
    QCOMPARE(statusLabel(shown.form)->text(), QString("4 items * 0 selected"));

    // Every line's category columns start at the same stops: 100 and 200
    // dialog units, since no name reaches past the first.
    auto* delegate = qobject_cast<TabStopDelegate*>(list->itemDelegate());
    QVERIFY(delegate);
    // 100 dialog units of 7/4 pixels.
    const int stop = 175;
    QCOMPARE(delegate->tabStopPixels(), stop);
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(delegate->pieceOffsets(list->item(row)->text(), metrics), (QList<int>{0, stop, 2 * stop}));
    // A piece that reaches past a stop moves its column to the next one.
    const QString wide = QString(40, QLatin1Char('W')) + "\tnext";
    QCOMPARE(delegate->pieceOffsets(wide, metrics).last(),
             (metrics.horizontalAdvance(QString(40, QLatin1Char('W'))) / stop + 1) * stop);

    // The columns also show on screen: after the name, the first ink of the
    // row is the factory category, drawn from the stop onwards.
    const QImage row = list->viewport()->grab(list->visualItemRect(list->item(0))).toImage();
    const auto columnHasInk = [&](int x) {
        for (int y = 0; y < row.height(); ++y)
            if (qGray(row.pixel(x, y)) < 128)
                return true;
        return false;
    };
    int firstInk = metrics.horizontalAdvance("000.  Grand Piano") + 8;
    while (firstInk < row.width() && !columnHasInk(firstInk))
        ++firstInk;
    QVERIFY2(firstInk >= stop && firstInk <= stop + 12, qPrintable(QString("ink at %1, stop %2").arg(firstInk).arg(stop)));

    // Drums: no tabs; Globals: the one global block.
    auto* combo = shown.form.control<IComboBox>(IDC_BANK);
    combo->setCurrentIndex(kBankGlobals);
    shown.view.OnSelchangeBank();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("Globals 1"));
}

void tst_FormWidget::rebuildHidesTheListOnceAndKeepsItsFocus()
{
    ShownForm shown;
    QListWidget* list = shown.list();
    list->setFocus();
    QVERIFY(list->hasFocus());

    struct Counter : QObject {
        int hides = 0, shows = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            hides += event->type() == QEvent::Hide;
            shows += event->type() == QEvent::Show;
            return false;
        }
    } counter;
    list->installEventFilter(&counter);
    shown.view.OnSelchangeBank();
    QCOMPARE(counter.hides, 1);
    QCOMPARE(counter.shows, 1);
    QVERIFY(list->isVisible());
    QVERIFY(list->hasFocus());
    QCOMPARE(list->count(), 4);
    list->removeEventFilter(&counter);

    // With the focus elsewhere, a rebuild does not pull it to the list.
    auto* combo = shown.form.findChild<QComboBox*>();
    combo->setFocus();
    shown.view.OnSelchangeBank();
    QVERIFY(combo->hasFocus());
}

void tst_FormWidget::usersSelectionAndBankChoiceReachTheView()
{
    ShownForm shown;
    QListWidget* list = shown.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, shown.centreOf(1));
    QCOMPARE(statusLabel(shown.form)->text(), QString("4 items * 1 selected"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, shown.centreOf(3));
    QCOMPARE(statusLabel(shown.form)->text(), QString("4 items * 3 selected"));

    // Select All through the command: the program's own selection is counted
    // by the command, not reported back by the list.
    shown.view.OnCmdMsg(ID_EDIT_SELECT_ALL);
    QCOMPARE(statusLabel(shown.form)->text(), QString("4 items * 4 selected"));

    // The user picks the next bank: Program B is empty.
    auto* combo = shown.form.findChild<QComboBox*>();
    QCOMPARE(combo->currentText(), QString("Program A"));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(shown.view.currentBank(), 1);
    QCOMPARE(list->count(), 0);
    QCOMPARE(statusLabel(shown.form)->text(), QString("0 items * 0 selected"));
    // Combination A.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(shown.view.currentBank(), 4);
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(1)->text().startsWith("001.  Split Bass"));
}

void tst_FormWidget::rightClickOpensTheContextMenuAndKeepsTheSelection()
{
    ShownForm shown;
    QListWidget* list = shown.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, shown.centreOf(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, shown.centreOf(3));
    QCOMPARE(shown.view.itemList()->selectedPositions(10), (std::vector<int>{1, 3}));

    // The right button over another entry selects nothing...
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, shown.centreOf(0));
    QCOMPARE(shown.view.itemList()->selectedPositions(10), (std::vector<int>{1, 3}));

    // ...and its context-menu request, passed on by the list, opens menu
    // 133 at the pointer. Clear there acts on the selection as it was.
    const QPoint local = shown.centreOf(0);
    const QPoint global = list->viewport()->mapToGlobal(local);
    bool menuSeen = false;
    bool questionSeen = false;
    whenShown(
        [&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            QVERIFY(menu);
            menuSeen = true;
            QCOMPARE(menu->pos(), global);
            QCOMPARE(shown.view.itemList()->selectedPositions(10), (std::vector<int>{1, 3}));
            QAction* clear = nullptr;
            for (QAction* action : menu->actions())
                if (action->data().toInt() == ID_EDIT_CLEAR)
                    clear = action;
            QVERIFY(clear && clear->isEnabled());
            whenShown([&](QWidget* box) {
                QVERIFY(qobject_cast<QMessageBox*>(box));
                questionSeen = true;
                qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
            });
            menu->setActiveAction(clear);
            QTest::keyClick(menu, Qt::Key_Return);
        },
        true);
    QContextMenuEvent request(QContextMenuEvent::Mouse, local, global);
    QApplication::sendEvent(list->viewport(), &request);
    QVERIFY(menuSeen);
    QVERIFY(questionSeen);
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(0)->text().startsWith("000.  Grand Piano"));
    QVERIFY(list->item(1)->text().startsWith("001.  Lead"));
}

void tst_FormWidget::doubleClickRunsEditCategories()
{
    ShownForm shown;
    QListWidget* list = shown.list();
    QString caption;
    whenShown([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // QTest's double click lacks the press that the window system sends first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, shown.centreOf(2));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, shown.centreOf(2));
    QCOMPARE(caption, QString("Edit Categories"));
    QCOMPARE(shown.view.itemList()->selectedPositions(10), (std::vector<int>{2}));
}

QUORVEX_GUI_TEST_MAIN(tst_FormWidget)
#include "tst_formwidget.moc"
