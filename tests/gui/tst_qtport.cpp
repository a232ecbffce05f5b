// The Qt port: dialogs built from their templates and run modally, message
// boxes, the context menu from its resource, the wait cursor, the file
// dialogs and the profile, offscreen.

// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/items/CFindDlg.h"
#include "core/items/CRenameDlg.h"
#include "core/ui/CDialog.h"

// Qt
#include "qt/DialogBuilder.h"
#include "qt/ProgramPart.h"
#include "qt/parts/Parts.h"
#include "qt/QtControls.h"
#include "qt/QtPort.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// std
#include <functional>
#include <memory>
#include <vector>

#include "GuiTestSupport.h"

using namespace quorvex;

// Drives the port from both of its sides: the calls that the program's logic makes, and the key
// and mouse events of a user. A modal call returns only after its window has closed, so the tests
// hand a callback to whenShown first; the callback looks at the window and ends it, and the test
// then compares the returned result. A failed check inside a callback leaves only the callback,
// which is why flags such as checked and seen are tested afterwards. The tests of single controls
// skip the modal loop: BuiltControls puts a template on a plain window and records the events that
// its controls report. cleanup() waits after each test until its windows are gone.
Q_DECLARE_METATYPE(MessageBoxButtons)

namespace {

using test::whenShown;
using test::whenFileDialogShownPickSecondType;

/// A dialog whose logic ends it at once, from OnInitDialog.
class EndsAtOnce : public CDialog {
public:
    // The rename template is borrowed. None of its controls is touched here, because OnInitDialog
    // ends the dialog before a user could reach them.
    explicit EndsAtOnce(UiPort& ui) : CDialog(IDD_RENAME, ui) {}
    bool OnInitDialog() override
    {
        // The code passed here is what DoModal must return. Returning true afterwards must not
        // bring the dialog back to life.
        EndDialog(IDCANCEL);
        return true;
    }
};

/// The controls of a template built on a plain widget, with the events they report.
struct BuiltControls {
    // The id must belong to an existing template, because the pointer found for it is dereferenced
    // without a check. A failed QVERIFY in here leaves only the constructor, and the calling test
    // goes on.
    explicit BuiltControls(int templateId)
    {
        // The callback captures this, so the object has to stay where it was constructed; a copy
        // or move would leave the controls reporting to the old address. The member events already
        // exists at this point, although it is declared last, since members are constructed before
        // the body runs.
        controls = buildControls(window, *findDialogTemplate(templateId),
                                 [this](int id, ControlEvent event) { events.emplace_back(id, event); });
        window.resize(dialogSize(*findDialogTemplate(templateId)));
        window.show();
        // The tests click at real positions and set the focus, so they wait for the window to be
        // exposed before they send input.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Gives the Qt widget behind an id, for sending user input, while controls->control gives the
    // interface that the logic uses. The result is null if the widget is of another class than T,
    // so callers check it.
    template <class T>
    T* widget(int id) const
    {
        return qobject_cast<T*>(controls->widget(id));
    }

    // Declared first and therefore destroyed last: the control set goes while the window it was
    // built on still exists.
    QWidget window;
    std::unique_ptr<QtControlSet> controls;
    // Id and event in the order of arrival. Tests clear it between steps, so that an empty vector
    // proves that the last step was silent.
    std::vector<std::pair<int, ControlEvent>> events;
};

/// The names a file dialog's list shows, sorted.
QStringList shownNames(const QListView* list)
{
    QStringList names;
    // The rows to read lie below the folder that the view shows, so counting starts at the view's
    // root index and not at the top of the model.
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
        names.append(list->model()->index(row, 0, root).data().toString());
    // Sorting makes the result independent of the view's own order. QString compares by character
    // code, so capitals come first: README stands before bank.pcg.
    names.sort();
    return names;
}

// Looks only at the menu's direct entries and compares the title with its ampersand, as in
// "&Move". Returns null if no submenu has that title.
QMenu* submenuTitled(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

// Searches depth first and returns the first match, or null. Entries carry their command id as the
// action's data.
QAction* actionWithId(QMenu* menu, int id)
{
    for (QAction* action : menu->actions()) {
        // An entry that opens a submenu is entered but never compared itself, so its data cannot
        // be mistaken for a command id.
        if (action->menu()) {
            // A null result from one submenu does not end the search; the loop goes on with the
            // entries after it.
            if (QAction* inner = actionWithId(action->menu(), id))
                return inner;
        } else if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the test of the same name. openedInBrowser is a public slot for that
// reason: it can be called by name but is not run as a test.
class tst_QtPort : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void entryDialogs_data();
    void entryDialogs();
    void dialogEndedByItsInitialisationDoesNotRun();
    void listsReportOnlyTheUsersChanges();
    void dropDownListsReportOnlyTheUsersChanges();
    void radioGroupsFollowTheTemplate();

    void messageBoxes_data();
    void messageBoxes();

    void contextMenuFollowsTheResourceAndTheRules();
    void contextMenuWithoutRulesShowsEverythingGreyed();

    void waitCursorNests();
    void saveAsAppendsTheDefaultExtension_data();
    void saveAsAppendsTheDefaultExtension();
    void openTakesSeveralFiles();
    void allFilesShowsNamesWithoutADot_data();
    void allFilesShowsNamesWithoutADot();
    void sysExBesidePcgGivesItsExtension();
    void openOffersEveryKindFirst();
    void aFileOpensInTheDesktopsBrowser();

public slots:
    /// The desktop's handler of file addresses while a test stands in for it.
    void openedInBrowser(const QUrl& url) { m_browsed.append(url); }

private:
    // Filled through openedInBrowser while aFileOpensInTheDesktopsBrowser has it installed as the
    // handler, and compared there as a whole list.
    QList<QUrl> m_browsed;

private slots:
    void profileKeepsSectionsAndValues();
    void toneComesFromItsPartOrFallsBack();
};

void tst_QtPort::cleanup()
{
    // Runs after each row. It retries while events are processed, since a window may need another
    // turn of the event loop to go. One that stays fails the test that left it behind.
    QTRY_VERIFY(test::noWindowShows());
}

void tst_QtPort::entryDialogs_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<int>("editId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("rename") << IDD_RENAME << IDC_RENAME_ENTRY << "Rename" << "Rename all selected items to:";
    QTest::newRow("find") << IDD_FIND << IDC_FIND_ENTRY << "Find"
                          << "Select items with the following text in their names:";
}

void tst_QtPort::entryDialogs()
{
    QFETCH(int, templateId);
    QFETCH(QString, caption);
    QFETCH(QString, prompt);

    QtPort port;
    const DialogTemplate& dialogTemplate = *findDialogTemplate(templateId);
    // Expected sizes are computed from the template's own font and not written as pixel numbers,
    // so the checks hold whichever font the machine supplies.
    const DialogUnits units = dialogUnitsFor(dialogFont(dialogTemplate));

    // OK after typing past the limit: the field stops at 16 characters.
    std::unique_ptr<EntryDialog> dialog;
    // Both classes are used through EntryDialog, so all that follows is the same for the two rows.
    if (templateId == IDD_RENAME)
        dialog = std::make_unique<CRenameDlg>(port);
    else
        dialog = std::make_unique<CFindDlg>(port);
    bool checked = false;
    // Has to be set up before DoModal, which does not return until the dialog has ended.
    whenShown([&](QWidget* window) {
        auto* dialogWindow = qobject_cast<QDialog*>(window);
        QVERIFY(dialogWindow);
        QCOMPARE(dialogWindow->windowTitle(), caption);
        QCOMPARE(dialogWindow->size(), units.toPixels(dialogTemplate.cx, dialogTemplate.cy));
        // Every control of the template stands at its place: statics, edit, buttons.
        const QList<QWidget*> children = dialogWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // The counts must be equal before the loop below uses the index of a child for the list of
        // controls. An additional direct child of the window would fail here too.
        QCOMPARE(children.size(), qsizetype(dialogTemplate.controls.size()));
        for (qsizetype i = 0; i < children.size(); ++i) {
            // Direct children are listed in the order they were added, so child i is compared with
            // control i of the template. The lookups below rely on the same order: 0 label, 1 edit
            // field, 2 OK, 3 Cancel.
            const ControlTemplate& control = dialogTemplate.controls[std::size_t(i)];
            QCOMPARE(children[i]->geometry(), units.toPixels(control.x, control.y, control.cx, control.cy));
        }
        auto* label = qobject_cast<QLabel*>(children[0]);
        QVERIFY(label);
        QCOMPARE(label->text(), prompt);
        auto* edit = qobject_cast<QLineEdit*>(children[1]);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(edit->maxLength(), 16);
        QCOMPARE(QApplication::focusWidget(), edit);
        auto* ok = qobject_cast<QPushButton*>(children[2]);
        QVERIFY(ok && ok->isDefault() && ok->text() == "OK");
        QCOMPARE(qobject_cast<QPushButton*>(children[3])->text(), QString("Cancel"));
        // The typed text has 25 characters. "Strings and " takes 12 of the 16 allowed, which
        // leaves room for "Bras"; the rest is dropped by the field.
        QTest::keyClicks(edit, "Strings and Brass section");
        QCOMPARE(edit->text(), QString("Strings and Bras"));
        // Reached only if every check above held, since a failed one returns from the lambda
        // early.
        checked = true;
        // The edit field has the focus, and Return there presses the default button, OK. That
        // gives DoModal its IDOK.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QCOMPARE(dialog->DoModal(), IDOK);
    QVERIFY(checked);
    QCOMPARE(dialog->m_strEntry, std::string("Strings and Bras"));

    // Escape is Cancel: nothing is taken from the field.
    whenShown([](QWidget* window) {
        // The edit field has the focus from the start, so the keys go there without looking it up.
        QTest::keyClicks(window->focusWidget(), "Piano");
        QTest::keyClick(window, Qt::Key_Escape);
    });
    QCOMPARE(dialog->DoModal(), IDCANCEL);
    // The same object has run twice. m_strEntry held "Strings and Bras" after the first run, so
    // the empty string shows that the second run dropped the old text as well as the typed
    // "Piano".
    QCOMPARE(dialog->m_strEntry, std::string());

    // The window's close button is Cancel too.
    whenShown([](QWidget* window) { window->close(); });
    QCOMPARE(dialog->DoModal(), IDCANCEL);
}

void tst_QtPort::dialogEndedByItsInitialisationDoesNotRun()
{
    QtPort port;
    EndsAtOnce dialog(port);
    // Had the modal loop started, nothing would end it and the test would hang.
    QCOMPARE(dialog.DoModal(), IDCANCEL);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void tst_QtPort::listsReportOnlyTheUsersChanges()
{
    BuiltControls built(IDD_CATEGORY_NAMES);
    // The same control seen from two sides: box is the interface the logic calls, list the Qt
    // widget that receives the user's events.
    auto* box = built.controls->control<IListBox>(IDC_PROGRAM_USER);
    auto* list = built.widget<QListWidget>(IDC_PROGRAM_USER);
    QVERIFY(box && list);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    // The logic fills and selects: no notification comes back.
    for (const char* name : {"Piano", "Organ", "Bells", "Strings"})
        box->addEntry(name);
    box->setSelected(0, true);
    box->setRangeSelected(2, 3, true);
    QVERIFY(built.events.empty());
    // The argument limits how many positions come back, lowest first: 10 is more than the three
    // selected, while 2 cuts the list to 0 and 2.
    QCOMPARE(box->selectedPositions(10), (std::vector<int>{0, 2, 3}));
    QCOMPARE(box->selectedPositions(2), (std::vector<int>{0, 2}));
    // The range is given back to front and with false: it clears rows 2 and 3 all the same, so
    // only row 0 of the three stays selected.
    box->setRangeSelected(3, 2, false);
    QCOMPARE(box->selectedCount(), 1);
    QCOMPARE(box->entryText(1), std::string("Organ"));

    // The user's click reports; Ctrl and Shift extend the selection.
    const auto centre = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
    // A plain click replaces the selection: row 0, left over from the calls above, goes and row 1
    // comes.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(1));
    QCOMPARE(box->selectedPositions(10), (std::vector<int>{1}));
    QCOMPARE(box->caretIndex(), 1);
    // Shift extends from the clicked row 1 to row 3, giving 1, 2 and 3. The Ctrl click then takes
    // row 2 out again, which leaves 1 and 3.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(3));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(2));
    QCOMPARE(box->selectedPositions(10), (std::vector<int>{1, 3}));
    // Three clicks, three notifications: a click that changes several rows still reports once.
    QCOMPARE(built.events.size(), std::size_t(3));
    for (const auto& [id, event] : built.events)
        QVERIFY(id == IDC_PROGRAM_USER && event == ControlEvent::SelectionChanged);

    // The right button leaves the selection alone.
    built.events.clear();
    // Row 0 is not selected at this point, so a right click that did select would show up in the
    // positions.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, centre(0));
    QCOMPARE(box->selectedPositions(10), (std::vector<int>{1, 3}));
    QVERIFY(built.events.empty());

    // A double click selects its entry, then reports itself. (QTest's double
    // click lacks the press that the window system sends before it.)
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre(0));
    QCOMPARE(box->selectedPositions(10), (std::vector<int>{0}));
    // The event is searched for and not compared with the whole vector, because the single click
    // before it reports a changed selection as well.
    QVERIFY(std::find(built.events.cbegin(), built.events.cend(),
                      std::make_pair(IDC_PROGRAM_USER, ControlEvent::DoubleClicked)) != built.events.cend());

    // The copy key leaves the system clipboard alone.
    QGuiApplication::clipboard()->setText("before");
    list->setFocus();
    // A plain QListWidget copies the text of its current entry on this key. The current entry is
    // "Piano", so finding "before" still on the clipboard shows that the built list does not do
    // that.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));

    // Emptying the list by the logic is silent as well.
    built.events.clear();
    // This takes away a selected entry and moves the caret from 0 to -1, two changes that could
    // each have been reported.
    box->removeAll();
    QCOMPARE(box->count(), 0);
    QCOMPARE(box->caretIndex(), -1);
    QVERIFY(built.events.empty());
}

void tst_QtPort::dropDownListsReportOnlyTheUsersChanges()
{
    BuiltControls built(IDD_FIND_BY_CATEGORY);
    auto* box = built.controls->control<IComboBox>(IDC_FACTORY_COMBO);
    auto* combo = built.widget<QComboBox>(IDC_FACTORY_COMBO);
    QVERIFY(box && combo);
    box->addEntry("Keyboard");
    box->addEntry("Organ");
    box->addEntry("Bell");
    // A plain QComboBox makes its first entry current when that is added. Here nothing may be
    // chosen until the logic or the user chooses.
    QCOMPARE(box->currentIndex(), -1);
    box->setCurrentIndex(1);
    QCOMPARE(box->text(), std::string("Organ"));
    // Position 7 is beyond the three entries. It clears the choice and does not keep the earlier
    // 1.
    box->setCurrentIndex(7);
    QCOMPARE(box->currentIndex(), -1);
    QVERIFY(built.events.empty());

    // Starts from a known entry, so that one press of Down leads to 1.
    box->setCurrentIndex(0);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 1);
    // Comparing the whole vector proves both halves: the key reported once, and the call
    // setCurrentIndex(0) before it not at all.
    QCOMPARE(built.events, (std::vector<std::pair<int, ControlEvent>>{{IDC_FACTORY_COMBO, ControlEvent::SelectionChanged}}));
    // The closed box is as high as its font needs, not as the dropped-down list.
    QVERIFY(combo->height() < dialogUnitsFor(built.window.font()).toPixelsY(100));
}

void tst_QtPort::radioGroupsFollowTheTemplate()
{
    BuiltControls built(IDD_SET_CATEGORIES);
    const std::vector<int> ids{IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_A_AND_B, IDC_RADIO_A_OR_B};
    auto radio = [&](int id) { return built.controls->control<IRadioButton>(id); };

    // B is checked first so that checking A has something to clear. These calls come from the
    // logic, and the comparison of events at the end shows that they reported nothing.
    radio(IDC_RADIO_B)->setChecked(true);
    radio(IDC_RADIO_A)->setChecked(true);
    QVERIFY(radio(IDC_RADIO_A)->isChecked());
    QVERIFY(!radio(IDC_RADIO_B)->isChecked());
    // The logic may leave the whole group unchecked.
    radio(IDC_RADIO_A)->setChecked(false);
    // Qt's exclusive groups refuse to uncheck their checked button, so this state needs support
    // from the control. The loop covers all four buttons, since another one must not become
    // checked in its place.
    for (int id : ids)
        QVERIFY(!radio(id)->isChecked());
    // The template's disabled button stays disabled.
    QVERIFY(!radio(IDC_RADIO_A_OR_B)->isEnabled());

    // A click checks one button of the group, unchecks the rest and reports.
    QTest::mouseClick(built.widget<QRadioButton>(IDC_RADIO_A_AND_B), Qt::LeftButton);
    QVERIFY(radio(IDC_RADIO_A_AND_B)->isChecked());
    QTest::mouseClick(built.widget<QRadioButton>(IDC_RADIO_B), Qt::LeftButton);
    QVERIFY(radio(IDC_RADIO_B)->isChecked());
    QVERIFY(!radio(IDC_RADIO_A_AND_B)->isChecked());
    // Two clicks give two events. The button that lost its check in the second click reports
    // nothing, and neither did the setChecked calls above.
    QCOMPARE(built.events, (std::vector<std::pair<int, ControlEvent>>{{IDC_RADIO_A_AND_B, ControlEvent::Clicked},
                                                                    {IDC_RADIO_B, ControlEvent::Clicked}}));
    // Buttons after the group do not join it.
    QVERIFY(!built.widget<QPushButton>(IDOK)->isCheckable());
}

void tst_QtPort::messageBoxes_data()
{
    QTest::addColumn<MessageBoxButtons>("buttons");
    QTest::addColumn<QList<int>>("shownButtons");
    QTest::addColumn<int>("pressed"); // a QMessageBox::StandardButton, or 0 for the Escape key
    QTest::addColumn<int>("expected");
    // The order within these lists matters: messageBoxes() takes the first one as the expected
    // default button.
    const QList<int> ok{QMessageBox::Ok};
    const QList<int> yesNo{QMessageBox::Yes, QMessageBox::No};
    const QList<int> yesNoCancel{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    QTest::newRow("ok") << MessageBoxButtons::Ok << ok << int(QMessageBox::Ok) << IDOK;
    QTest::newRow("ok escape") << MessageBoxButtons::Ok << ok << 0 << IDOK;
    QTest::newRow("yes") << MessageBoxButtons::YesNo << yesNo << int(QMessageBox::Yes) << IDYES;
    QTest::newRow("no") << MessageBoxButtons::YesNo << yesNo << int(QMessageBox::No) << IDNO;
    // Without a Cancel button Escape counts as No.
    QTest::newRow("yes-no escape") << MessageBoxButtons::YesNo << yesNo << 0 << IDNO;
    QTest::newRow("save yes") << MessageBoxButtons::YesNoCancel << yesNoCancel << int(QMessageBox::Yes) << IDYES;
    QTest::newRow("save no") << MessageBoxButtons::YesNoCancel << yesNoCancel << int(QMessageBox::No) << IDNO;
    QTest::newRow("save cancel") << MessageBoxButtons::YesNoCancel << yesNoCancel << int(QMessageBox::Cancel)
                                 << IDCANCEL;
    // With a Cancel button Escape counts as Cancel, not as No as in the row with two buttons.
    QTest::newRow("save escape") << MessageBoxButtons::YesNoCancel << yesNoCancel << 0 << IDCANCEL;
}

void tst_QtPort::messageBoxes()
{
    QFETCH(MessageBoxButtons, buttons);
    QFETCH(QList<int>, shownButtons);
    QFETCH(int, pressed);
    QFETCH(int, expected);

    QWidget mainWindow;
    mainWindow.show();
    QtPort port;
    // The box must take this window as its parent, which the callback checks.
    port.setMainWindow(&mainWindow);
    bool seen = false;
    whenShown([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->parentWidget(), &mainWindow);
        QCOMPARE(box->windowTitle(), QString("Quorvex"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // The text holds a percent sign, an ampersand and tags, so any formatting or escaping on
        // its way to the box would alter it.
        QCOMPARE(box->text(), QString("Are you sure? 100 % & <b>sure</b>"));
        QList<int> shown;
        for (QAbstractButton* button : box->buttons())
            shown.append(int(box->standardButton(button)));
        std::sort(shown.begin(), shown.end());
        // A sorted copy is compared, because the order in which the box lists its buttons is not
        // under test. shownButtons itself keeps its order for the default button below.
        QList<int> wanted = shownButtons;
        std::sort(wanted.begin(), wanted.end());
        QCOMPARE(shown, wanted);
        // The first button is the default, as the program's questions expect.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::StandardButton(shownButtons.front())));
        // Zero stands for no button in QMessageBox, so it cannot clash with a real value in the
        // pressed column.
        if (pressed == 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(pressed))->click();
    });
    // The result is one of the program's own codes, such as IDYES, and not the Qt button value
    // that was pressed.
    QCOMPARE(port.messageBox("Are you sure? 100 % & <b>sure</b>", buttons), expected);
    // Without this, a call that returned the expected code and showed no box would pass.
    QVERIFY(seen);
}

void tst_QtPort::contextMenuFollowsTheResourceAndTheRules()
{
    QWidget mainWindow;
    mainWindow.show();
    QtPort port;
    port.setMainWindow(&mainWindow);
    // Records the ids whose state was asked for, so that the test can tell when a submenu asks and
    // not just what it gets.
    std::vector<int> asked;
    port.setCommandStateProvider([&](int id) {
        asked.push_back(id);
        CCmdUI state;
        state.id = id;
        // Two commands are off and the others on, so the menu has to follow the answer for each id
        // and cannot apply one state to all.
        state.enabled = id != ID_EDIT_UNDO && id != ID_EDIT_PASTE;
        return state;
    });
    std::vector<int> chosen;
    port.setCommandSink([&](int id) {
        // The menu is gone by the time the command runs.
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        chosen.push_back(id);
    });

    // The menu is placed in screen coordinates, hence the conversion from a point inside the
    // window.
    const QPoint at = mainWindow.mapToGlobal(QPoint(20, 30));
    bool checked = false;
    whenShown(
        [&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            QVERIFY(menu);
            QCOMPARE(menu->pos(), at);
            QStringList texts;
            for (QAction* action : menu->actions())
                texts.append(action->isSeparator() ? QString("-") : action->text());
            // Compares the top level as a whole, in order, with a dash for each separator.
            // Submenus appear by title alone; the tab separates a text from its shortcut.
            QCOMPARE(texts, QStringList({"&Undo\tCtrl+Z", "Red&o\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V",
                                         "Clear\tCtrl+B", "Clear &Empties\tCtrl+E", "-", "Select &All\tCtrl+A",
                                         "Se&lect None\tCtrl+L", "-", "&Find...\tCtrl+F", "&Rename...\tCtrl+R",
                                         "&Duplicate\tCtrl+D", "-", "Edit...\tCtrl+T", "View Links...\tCtrl+I",
                                         "Edit Categories...\tCtrl+K", "Find By Category...\tCtrl+G", "-",
                                         "&Sort", "&Move", "-", "Send To &Instrument", "Auditio&n\tCtrl+J",
                                         "Pro&gram Details..."}));
            QVERIFY(!actionWithId(menu, ID_EDIT_UNDO)->isEnabled());
            QVERIFY(!actionWithId(menu, ID_EDIT_PASTE)->isEnabled());
            QVERIFY(actionWithId(menu, ID_EDIT_CLEAR)->isEnabled());
            QMenu* move = submenuTitled(menu, "&Move");
            QVERIFY(move);
            QCOMPARE(move->actions().size(), 4);
            QVERIFY(submenuTitled(menu, "&Sort"));
            // A submenu asks for its items' states when it opens.
            QVERIFY(std::find(asked.cbegin(), asked.cend(), ID_MOVE_UP) == asked.cend());
            // The signal is emitted by hand, so the submenu's states are asked for without opening
            // a second popup over the first.
            emit move->aboutToShow();
            QVERIFY(std::find(asked.cbegin(), asked.cend(), ID_MOVE_UP) != asked.cend());
            checked = true;
            // Return triggers the active entry, so it has to be set first. Clear is one of the
            // enabled commands.
            menu->setActiveAction(actionWithId(menu, ID_EDIT_CLEAR));
            QTest::keyClick(menu, Qt::Key_Return);
        },
        true);
    port.showContextMenu(IDR_CONTEXT_MENU, Point{at.x(), at.y()});
    QVERIFY(checked);
    // One choice must send exactly one command. The states asked for along the way must not reach
    // the sink.
    QCOMPARE(chosen, std::vector<int>{ID_EDIT_CLEAR});

    // Closing the menu without a choice sends nothing.
    whenShown([](QWidget* popup) { popup->close(); }, true);
    port.showContextMenu(IDR_CONTEXT_MENU, Point{at.x(), at.y()});
    // Still the single entry from the first menu: the dismissed one added nothing.
    QCOMPARE(chosen.size(), std::size_t(1));
}

void tst_QtPort::contextMenuWithoutRulesShowsEverythingGreyed()
{
    // No state provider, command sink or main window is set on this port, and the menu must open
    // all the same.
    QtPort port;
    bool checked = false;
    whenShown(
        [&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            QVERIFY(menu);
            // Entries that open submenus are left out of the check; every plain command must be
            // disabled.
            for (QAction* action : menu->actions())
                QVERIFY(action->isSeparator() || action->menu() || !action->isEnabled());
            checked = true;
            menu->close();
        },
        true);
    port.showContextMenu(IDR_CONTEXT_MENU, Point{10, 10});
    QVERIFY(checked);
}

void tst_QtPort::waitCursorNests()
{
    QtPort port;
    port.beginWaitCursor();
    port.beginWaitCursor();
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A question asked during the wait shows the normal pointer.
    Qt::CursorShape whileAsking = Qt::WaitCursor;
    // whileAsking starts as the wait cursor, so the comparison below fails if this callback does
    // not run.
    whenShown([&](QWidget* box) {
        // No override cursor at all counts as the normal pointer, so the port may either remove
        // its cursor or put an arrow over it.
        whileAsking = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        box->close();
    });
    port.messageBox("Disk full while accessing bank.pcg.");
    QCOMPARE(whileAsking, Qt::ArrowCursor);
    // The wait cursor is back after the answer without another begin, and both begins still count:
    // it takes the two ends below to remove it.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    port.endWaitCursor();
    QVERIFY(QApplication::overrideCursor());
    port.endWaitCursor();
    QVERIFY(!QApplication::overrideCursor());
    // One end too many takes away no one else's cursor.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    // The count is already at zero, so this call must leave alone the cross cursor, which the port
    // did not set.
    port.endWaitCursor();
    QVERIFY(QApplication::overrideCursor());
    // The cross cursor belongs to the test and must go here, otherwise the last check below would
    // find it.
    QApplication::restoreOverrideCursor();
    // A port that goes while its cursor shows takes the cursor with it.
    {
        QtPort shortLived;
        shortLived.beginWaitCursor();
    }
    // The port was destroyed without an end call, so the removal must come from its destructor.
    QVERIFY(!QApplication::overrideCursor());
}

void tst_QtPort::saveAsAppendsTheDefaultExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "bank" << "bank.pcg";
    QTest::newRow("pcg") << "bank.pcg" << "bank.pcg";
    // An extension that the user typed is kept, even one that the dialog does not offer.
    QTest::newRow("another extension") << "bank.bak" << "bank.bak";
}

void tst_QtPort::saveAsAppendsTheDefaultExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QtPort port;
    whenShown([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Save As"));
        QCOMPARE(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
        // The field is found by the object name it has in Qt's own file dialog, so the test
        // depends on that dialog being used and not the system's.
        auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameField);
        QCOMPARE(nameField->text(), QString("Untitled.pcg"));
        nameField->setText(typed);
        QTest::keyClick(nameField, Qt::Key_Return);
    });
    const auto name = port.saveFileName(FileDialogRequest{"Save As", "Untitled.pcg", ".pcg", folder.path().toStdString()});
    QVERIFY(name.has_value());
    // The name comes back with its full path: typing "bank" gives bank.pcg inside the folder.
    QCOMPARE(QString::fromStdString(*name), folder.filePath(expected));

    // Cancel gives no name.
    whenShown([](QWidget* widget) { QTest::keyClick(widget, Qt::Key_Escape); });
    // Escape is tried on the dialog for opening one file; a cancelled request gives an empty
    // optional.
    QVERIFY(!port.openFileName(FileDialogRequest{"Open", "", ".pcg", ""}).has_value());
}

void tst_QtPort::openTakesSeveralFiles()
{
    QTemporaryDir folder;
    for (const char* name : {"one.pcg", "two.pcg"}) {
        QFile file(folder.filePath(name));
        // Opening for writing creates the empty file, and the destructor closes it at the end of
        // each turn. The files have to exist, because the dialog's mode accepts existing files
        // only.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QtPort port;
    whenShown([](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
        auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameField);
        // Quotation marks keep the names apart when the field holds more than one.
        nameField->setText(QStringLiteral("\"one.pcg\" \"two.pcg\""));
        QTest::keyClick(nameField, Qt::Key_Return);
    });
    const auto names = port.openFileNames(FileDialogRequest{"Open", "", ".pcg", folder.path().toStdString()});
    // Each name comes back with its full path, in the order typed.
    QCOMPARE(names, (std::vector<std::string>{folder.filePath("one.pcg").toStdString(),
                                              folder.filePath("two.pcg").toStdString()}));

    whenShown([](QWidget* widget) { QTest::keyClick(widget, Qt::Key_Escape); });
    // With several files allowed, a cancelled dialog is told by an empty list.
    QVERIFY(port.openFileNames(FileDialogRequest{"Open", "", ".pcg", ""}).empty());
}

void tst_QtPort::allFilesShowsNamesWithoutADot_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("Open") << false;
    QTest::newRow("Save As") << true;
}

void tst_QtPort::allFilesShowsNamesWithoutADot()
{
    QFETCH(bool, save);
    QTemporaryDir folder;
    for (const char* name : {"bank.pcg", "README", "notes.txt"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // These collect what the dialog showed, for comparison after it has closed. A failed check
    // there ends the test itself and not just the callback.
    QStringList filters;
    QStringList pcgShown;
    QStringList allShown;
    QString nameAfterChoosing;
    QtPort port;
    whenShown([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(types && list);
        for (int i = 0; i < types->count(); ++i)
            filters.append(types->itemText(i));
        // The folder is read in the background, so the list is asked again until it has settled.
        // README and notes.txt are already in the folder and must be filtered out.
        QTRY_COMPARE(shownNames(list), QStringList{"bank.pcg"});
        pcgShown = shownNames(list);
        // The user picks the second filter with the keyboard.
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(types->currentText(), QStringLiteral("All Files (*.*)"));
        // Waits for all three files, of which README is the one without a dot: a filter that
        // demands a dot in the name would stop at two.
        QTRY_COMPARE(shownNames(list).size(), 3);
        allShown = shownNames(list);
        nameAfterChoosing = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        dialog->reject();
    });
    // Only saving proposes a name. The later check of the name field therefore expects
    // Untitled.pcg for saving and nothing for opening.
    const FileDialogRequest request{save ? "Save As" : "Open", save ? "Untitled.pcg" : "", ".pcg",
                                    folder.path().toStdString()};
    // The callback rejects the dialog, so neither form may return a name.
    QVERIFY(!(save ? port.saveFileName(request) : port.openFileName(request)).has_value());
    QCOMPARE(filters, (QStringList{"PCG (*.pcg)", "All Files (*.*)"}));
    QCOMPARE(pcgShown, QStringList{"bank.pcg"});
    QCOMPARE(allShown, (QStringList{"README", "bank.pcg", "notes.txt"}));
    // The proposed name keeps its extension.
    QCOMPARE(nameAfterChoosing, save ? QStringLiteral("Untitled.pcg") : QString());
}

void tst_QtPort::sysExBesidePcgGivesItsExtension()
{
    QTemporaryDir folder;
    QStringList filters;
    QtPort port;
    // The user picks "SysEx Files" with the keyboard and types a bare name.
    whenFileDialogShownPickSecondType(filters, QStringLiteral("bank"));
    FileDialogRequest request{"Save As", "Untitled.pcg", ".pcg", folder.path().toStdString()};
    // The additional kind takes its place between the default one and All Files, which makes it
    // the second filter that the callback picks.
    request.alsoOffered = {{"SysEx Files", ".syx"}};
    const auto name = port.saveFileName(request);
    QCOMPARE(filters, (QStringList{"PCG (*.pcg)", "SysEx Files (*.syx)", "All Files (*.*)"}));
    QVERIFY(name.has_value());
    // The chosen kind decides the extension: "bank" becomes bank.syx although the request's
    // default is .pcg.
    QCOMPARE(QString::fromStdString(*name), folder.filePath("bank.syx"));
}

void tst_QtPort::openOffersEveryKindFirst()
{
    QTemporaryDir folder;
    for (const char* name : {"bank.pcg", "dump.syx", "notes.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList filters, shownFirst;
    whenShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(types && list);
        for (int i = 0; i < types->count(); ++i)
            filters.append(types->itemText(i));
        // The first filter covers both kinds at once, so both files show before the user has
        // chosen anything, while notes.txt stays out.
        QTRY_COMPARE(shownNames(list), (QStringList{"bank.pcg", "dump.syx"}));
        shownFirst = shownNames(list);
        dialog->reject();
    });
    QtPort port;
    FileDialogRequest request{"Open", "", ".pcg", folder.path().toStdString()};
    request.alsoOffered = {{"SysEx Files", ".syx"}};
    // This label adds the combined filter and puts it first. The Save As request above sets none,
    // and its list starts with the PCG filter.
    request.allKindsLabel = "Trinity Files";
    QVERIFY(port.openFileNames(request).empty());
    QCOMPARE(filters,
             (QStringList{"Trinity Files (*.pcg *.syx)", "PCG (*.pcg)", "SysEx Files (*.syx)", "All Files (*.*)"}));
    QCOMPARE(shownFirst, (QStringList{"bank.pcg", "dump.syx"}));
}

void tst_QtPort::aFileOpensInTheDesktopsBrowser()
{
    QtPort port;
    QVERIFY(!port.programFolder().empty());
    QCOMPARE(QString::fromStdString(port.programFolder()), QCoreApplication::applicationDirPath());
    // Qt calls the handler by the slot's name, so openedInBrowser must remain a slot with this
    // spelling. While it is installed, file addresses come here and no browser starts.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openedInBrowser");
    QVERIFY(port.openInBrowser("/guide/quorvex-help.html"));
    // Unset, so that later file addresses no longer go to this object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The plain path must arrive as a file address, and exactly once.
    QCOMPARE(m_browsed, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/guide/quorvex-help.html"))});
}

void tst_QtPort::profileKeepsSectionsAndValues()
{
    {
        // This port lives only in the inner block, so the values read below must have outlasted
        // it.
        QtPort port;
        // Expects a profile without this entry: the default comes back only as long as nothing is
        // stored under File1.
        QCOMPARE(port.profile().getString("Recent File List", "File1", "none"), std::string("none"));
        // The letter outside ASCII shows that the text survives the conversion between std::string
        // and QString in both directions.
        port.profile().setString("Recent File List", "File1", "/home/user/Sounds/Bänke.pcg");
        port.profile().setString("Recent File List", "File2", "");
    }
    // Stored where any QSettings of the program finds it: group = section.
    QSettings settings("Halverd Inc.", "Quorvex");
    // QSettings separates group and key by a slash, so the section name becomes the group.
    QCOMPARE(settings.value("Recent File List/File1").toString(), QString("/home/user/Sounds/Bänke.pcg"));
    QtPort port;
    QCOMPARE(port.profile().getString("Recent File List", "File1"), std::string("/home/user/Sounds/Bänke.pcg"));
    // An empty value is a value, not an absent one.
    QCOMPARE(port.profile().getString("Recent File List", "File2", "none"), std::string());
}

void tst_QtPort::toneComesFromItsPartOrFallsBack()
{
    // The parts are found beside the program's build, with their entry points.
    QVERIFY(resolvePartFunction(kAudioPartName, kCreateTonePartSymbol));
    QVERIFY(resolvePartFunction(kNetworkPartName, kHttpGetSymbol));
    // A part that does not exist gives null, and so does a function missing from an existing part,
    // as the next check shows. Callers can tell neither case from the other by the result.
    QVERIFY(!resolvePartFunction("quorvex-missing", kHttpGetSymbol));
    QVERIFY(!resolvePartFunction(kAudioPartName, "noSuchFunction"));
    // With or without an audio output, a tone returns at once.
    QtPort port;
    port.tone(440, 250);
    // The second call may come while the first tone is still under way. Nothing is compared here;
    // the test passes if both calls return.
    port.tone(440, 250);
}

QUORVEX_GUI_TEST_MAIN(tst_QtPort)
#include "tst_qtport.moc"
