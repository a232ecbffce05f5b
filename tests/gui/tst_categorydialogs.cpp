// The category, link and combination dialogs on screen, offscreen: each is
// built from its template with every control at its place, shows what its
// logic put there, and forwards the user's actions to that logic.

// core
#include "core/resources/CommandIds.h"
#include "core/resources/Resources.h"
#include "core/view/ItemClipboard.h"
#include "core/categories/CCategoryNamesDlg.h"
#include "core/editor/CEditCombinationDlg.h"
#include "core/categories/CFindByCategoryDlg.h"
#include "core/categories/CSetCategoriesDlg.h"
#include "core/links/CViewLinksDlg.h"
#include "core/document/CMDIDoc.h"
#include "core/document/RecordFields.h"
#include "core/view/CMyFormView.h"

// Qt
#include "qt/DialogBuilder.h"
#include "qt/QtPort.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

// std
#include <algorithm>
#include <functional>
#include <string>

#include "GuiTestSupport.h"

using namespace quorvex;

namespace {

using test::whenShown;

/// Checks that the dialog window has the template's caption, the given size
/// in pixels, and its controls at their template places, in template order.
/// In the tests' font a dialog unit is 7/4 pixels across and 13/8 down,
/// halves rounded up; the sizes given are worked out by hand, and the
/// places are worked out here in whole numbers, apart from the program's
/// conversion. Drop-down lists keep the
/// template's x, y and width; their closed height is the font's, not the
/// dropped-down list's.
void verifyLayout(QWidget* window, int templateId, const QString& caption, QSize pixels)
{
    // A QVERIFY or QCOMPARE that fails here returns from this function only. The test is marked as
    // failed, but the calling lambda goes on with its own steps.
    auto* dialog = qobject_cast<QDialog*>(window);
    QVERIFY(dialog);
    // The result is dereferenced unchecked, so templateId must name a template that exists.
    const DialogTemplate& dialogTemplate = *findDialogTemplate(templateId);
    // Doubling the numerator lets half the divisor be added in whole numbers: 72 units give (1008
    // + 4) / 8 = 126 pixels, and 2 units, 3.5 pixels, give 4. The division truncates towards zero,
    // so this holds for units of zero or more.
    const auto across = [](int units) { return (units * 7 * 2 + 4) / 8; };
    const auto down = [](int units) { return (units * 13 * 2 + 8) / 16; };
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->size(), pixels);
    // Only direct children count, because lists and combo boxes have inner widgets of their own
    // that match no control. Child i is paired with control i, so the dialog must get exactly one
    // direct child per control, made in template order.
    const QList<QWidget*> children = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // This has to pass before the loop, which indexes the template's controls by the child's
    // position without a bounds check.
    QCOMPARE(children.size(), qsizetype(dialogTemplate.controls.size()));
    for (qsizetype i = 0; i < children.size(); ++i) {
        const ControlTemplate& control = dialogTemplate.controls[std::size_t(i)];
        const QRect expected(across(control.x), down(control.y), across(control.cx), down(control.cy));
        const QRect actual = children[i]->geometry();
        if (control.kind == ControlKind::ComboBox) {
            QVERIFY(qobject_cast<QComboBox*>(children[i]));
            QCOMPARE(actual.topLeft(), expected.topLeft());
            QCOMPARE(actual.width(), expected.width());
        } else if (control.kind != ControlKind::Icon) {
            // An icon reaches neither comparison; it is checked only through the count and through
            // the places of the controls after it.
            QCOMPARE(actual, expected);
        }
    }
}

// The direct child at this position in template order, or null when the index is past the end or
// the widget is not a T. Only the upper end is checked, so index must not be negative.
template <class T>
T* child(QWidget* window, int index)
{
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return index < children.size() ? qobject_cast<T*>(children[index]) : nullptr;
}

/// The direct child built for control id (the first with that id in template order).
template <class T>
T* control(QWidget* window, int templateId, int id)
{
    const DialogTemplate& dialogTemplate = *findDialogTemplate(templateId);
    // The position in the template serves as the child's index, which relies on the pairing that
    // verifyLayout checks. A control whose widget is of another type than T also comes back as
    // null.
    for (std::size_t i = 0; i < dialogTemplate.controls.size(); ++i)
        if (dialogTemplate.controls[i].id == id)
            return child<T>(window, int(i));
    return nullptr;
}

// Gives the category names texts that tell their table and position, so a list filled from the
// wrong table or shifted by one shows up. Table 1, position 3 becomes "PU 3", which the dialogs
// show padded with spaces to 16 characters.
GlobalRecord namedGlobal()
{
    GlobalRecord global;
    // The order must follow the values 0 to 3 of CategoryTable, since the loop casts the index to
    // that type.
    const char* prefixes[] = {"PF", "PU", "CF", "CU"};
    for (int table = 0; table < 4; ++table)
        for (int n = 0; n < kCategoriesPerTable; ++n)
            setCategoryName(global.data(), static_cast<CategoryTable>(table), n,
                            std::string(prefixes[table]) + " " + std::to_string(n));
    return global;
}

// Cuts the names of one kind out of the global block in the form the two choice dialogs take. Both
// their factory and their user list come from this one run.
CCategoryChoiceDlg::CategoryNames namesRun(const GlobalRecord& global, CategoryKind kind)
{
    CCategoryChoiceDlg::CategoryNames run{};
    // Names lie end to end, 16 bytes each with no terminator: name 3 is bytes 48 to 63 from the
    // start of the run.
    const std::uint8_t* bytes = global.data() + categoryRunOffset(kind);
    for (std::size_t n = 0; n < run.size(); ++n)
        std::copy_n(bytes + 16 * n, 16, run[n].begin());
    return run;
}

} // namespace

// Each test queues its answer with whenShown before it opens the dialog, because the modal call
// does not return until the dialog closes. The lambda then plays the user from inside the modal
// loop, and what the dialog returned or stored is checked afterwards.
class tst_CategoryDialogs : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its name and runs it after each test function; the other slots
    // are the tests, run in the order declared.
    void cleanup();

    void categoryNamesEditor();
    void setCategories();
    void findByCategory();
    void linkReport();
    void combinationEditor();
};

void tst_CategoryDialogs::cleanup()
{
    // Retries while events are processed, so a window that is still on its way out does not fail
    // the test.
    QTRY_VERIFY(test::noWindowShows());
}

void tst_CategoryDialogs::categoryNamesEditor()
{
    QtPort port;
    CCategoryNamesDlg dialog(namedGlobal(), port);
    // A failed check in the lambda leaves only the lambda, and whenShown then closes the window.
    // The flag, set just before the last click, shows that the answer got that far.
    bool checked = false;
    whenShown([&](QWidget* window) {
        // 316 x 185 units make this size: 316 * 7 / 4 is 553 exactly, and 185 * 13 / 8 is 300.625,
        // rounded to 301.
        verifyLayout(window, IDD_CATEGORY_NAMES, "Edit Categories", QSize(553, 301));
        // The first list at 8, 16, 72 x 144 units; Rename Selected at 8, 164, 92 x 14.
        QCOMPARE(child<QWidget>(window, 1)->geometry(), QRect(14, 26, 126, 234));
        // The top edge tests the rounding of halves: 164 units are 266.5 pixels and must come out
        // as 267.
        QCOMPARE(child<QWidget>(window, 8)->geometry(), QRect(14, 267, 161, 23));
        auto* programUser = control<QListWidget>(window, IDD_CATEGORY_NAMES, IDC_PROGRAM_USER);
        QVERIFY(programUser);
        QCOMPARE(programUser->count(), 16);
        QCOMPARE(programUser->item(3)->text(), QString("PU 3            "));
        QCOMPARE(programUser->selectionMode(), QAbstractItemView::ExtendedSelection);
        auto* selectNone = control<QPushButton>(window, IDD_CATEGORY_NAMES, IDC_SELECT_NONE);
        QVERIFY(selectNone);
        QCOMPARE(selectNone->text(), QString("Select &None"));

        // The user's selection reaches the logic; Select None drops it.
        QTest::mouseClick(programUser->viewport(), Qt::LeftButton, {},
                          programUser->visualItemRect(programUser->item(2)).center());
        // The click went to the list's viewport because that is the widget whose coordinates
        // visualItemRect uses. The count is read from the dialog's own list object, not from the
        // Qt widget.
        QCOMPARE(dialog.m_lbProgramUser->selectedCount(), 1);
        QTest::mouseClick(selectNone, Qt::LeftButton);
        QCOMPARE(dialog.m_lbProgramUser->selectedCount(), 0);
        // The widget is asked as well, since the logic could drop its selection while the screen
        // still showed it.
        QCOMPARE(programUser->selectedItems().size(), qsizetype(0));
        checked = true;
        QTest::mouseClick(control<QPushButton>(window, IDD_CATEGORY_NAMES, IDOK), Qt::LeftButton);
    });
    QCOMPARE(dialog.DoModal(), IDOK);
    QVERIFY(checked);
}

void tst_CategoryDialogs::setCategories()
{
    QtPort port;
    const auto names = namesRun(namedGlobal(), CategoryKind::Combination);
    CSetCategoriesDlg dialog(names, port);
    bool checked = false;
    whenShown([&](QWidget* window) {
        verifyLayout(window, IDD_SET_CATEGORIES, "Edit Categories", QSize(329, 171));
        auto* factory = control<QComboBox>(window, IDD_SET_CATEGORIES, IDC_FACTORY_COMBO);
        auto* user = control<QComboBox>(window, IDD_SET_CATEGORIES, IDC_USER_COMBO);
        QVERIFY(factory && user);
        QCOMPARE(factory->count(), 16);
        QCOMPARE(user->itemText(15), QString("CU 15           "));
        // Nothing is chosen at first, unlike in the find dialog, which starts at entry 0. The
        // refusal below depends on this.
        QCOMPARE(factory->currentIndex(), -1);
        QVERIFY(control<QRadioButton>(window, IDD_SET_CATEGORIES, IDC_RADIO_A)->isChecked());
        QVERIFY(!control<QRadioButton>(window, IDD_SET_CATEGORIES, IDC_RADIO_A_OR_B)->isEnabled());

        // "B" without a user category: the message, and the dialog stays.
        QTest::mouseClick(control<QRadioButton>(window, IDD_SET_CATEGORIES, IDC_RADIO_B), Qt::LeftButton);
        QString message;
        // This second answerer must be started before OK is clicked, because the click returns
        // only when the message box has been closed. The outer one stopped its timer before it ran
        // this lambda, so it does not answer the box. Capturing message by reference works because
        // the lambda is still running meanwhile.
        whenShown([&](QWidget* box) {
            auto* messageBox = qobject_cast<QMessageBox*>(box);
            QVERIFY(messageBox);
            message = messageBox->text();
            messageBox->accept();
        });
        QTest::mouseClick(control<QPushButton>(window, IDD_SET_CATEGORIES, IDOK), Qt::LeftButton);
        QCOMPARE(message, QString("You must select an item in combo box B to continue."));
        QVERIFY(window->isVisible());

        user->setFocus();
        // From no selection, the first Down goes to entry 0 and the second to entry 1, the index
        // checked after the dialog closes.
        QTest::keyClick(user, Qt::Key_Down);
        QTest::keyClick(user, Qt::Key_Down);
        checked = true;
        QTest::mouseClick(control<QPushButton>(window, IDD_SET_CATEGORIES, IDOK), Qt::LeftButton);
    });
    QCOMPARE(dialog.DoModal(), IDOK);
    QVERIFY(checked);
    // "B" was picked before the refused OK, so this also shows that the refusal left the choice in
    // place.
    QCOMPARE(dialog.m_nSelectMode, int(kSelectUser));
    QCOMPARE(dialog.m_nUserIndex, 1);
}

void tst_CategoryDialogs::findByCategory()
{
    QtPort port;
    const auto names = namesRun(namedGlobal(), CategoryKind::Program);
    CFindByCategoryDlg dialog(names, port);
    whenShown([&](QWidget* window) {
        verifyLayout(window, IDD_FIND_BY_CATEGORY, "Find By Category", QSize(329, 171));
        auto* factory = control<QComboBox>(window, IDD_FIND_BY_CATEGORY, IDC_FACTORY_COMBO);
        QVERIFY(factory);
        QCOMPARE(factory->currentIndex(), 0);
        QCOMPARE(factory->currentText(), QString("PF 0            "));
        QCOMPARE(control<QComboBox>(window, IDD_FIND_BY_CATEGORY, IDC_USER_COMBO)->currentIndex(), 0);
        // Here a match in either category can be asked for, while the dialog that sets categories
        // keeps this button disabled.
        auto* either = control<QRadioButton>(window, IDD_FIND_BY_CATEGORY, IDC_RADIO_A_OR_B);
        QVERIFY(either && either->isEnabled());
        QTest::mouseClick(either, Qt::LeftButton);
        // Return is sent to the window, not to a button, so the IDOK below also shows that OK is
        // the default button.
        QTest::keyClick(window, Qt::Key_Return);
    });
    QCOMPARE(dialog.DoModal(), IDOK);
    QCOMPARE(dialog.m_nSelectMode, int(kSelectEither));
    QCOMPARE(dialog.m_nFactoryIndex, 0);
}

void tst_CategoryDialogs::linkReport()
{
    QtPort port;
    CViewLinksDlg dialog(port);
    bool checked = false;
    whenShown([&](QWidget* window) {
        verifyLayout(window, IDD_VIEW_LINKS, "View Program Links", QSize(322, 249));
        QCOMPARE(control<QLabel>(window, IDD_VIEW_LINKS, IDC_LINKS_TEXT)->text(),
                 QString("The selected programs are used in the following combinations:"));
        QCOMPARE(control<QLabel>(window, IDD_VIEW_LINKS, IDC_LINKS_ITEM_TITLE)->text(), QString("Prog."));
        QCOMPARE(control<QLabel>(window, IDD_VIEW_LINKS, IDC_LINKS_LINKED_TITLE)->text(),
                 QString("Used In Combination"));
        auto* lines = control<QListWidget>(window, IDD_VIEW_LINKS, IDC_LINKS);
        QVERIFY(lines);
        QCOMPARE(lines->count(), 2);
        // A line of the report is a single item with the tab and the padding kept as passed to
        // RunReport.
        QCOMPARE(lines->item(1)->text(), QString("A 005\tC 001  Pad             "));
        QCOMPARE(lines->selectionMode(), QAbstractItemView::NoSelection);
        auto* ok = control<QPushButton>(window, IDD_VIEW_LINKS, IDOK);
        // OK is still built, which keeps the child positions in step with the template, but the
        // user can neither see nor press it.
        QVERIFY(ok && !ok->isVisible() && !ok->isEnabled());
        auto* close = control<QPushButton>(window, IDD_VIEW_LINKS, IDCANCEL);
        QCOMPARE(close->text(), QString("Close"));
        checked = true;
        QTest::mouseClick(close, Qt::LeftButton);
    });
    // Close is the IDCANCEL button, so that is the normal result of a report and not a sign of
    // failure.
    QCOMPARE(dialog.RunReport({"A 005\tB 007  Strings         ", "A 005\tC 001  Pad             "},
                              "View Program Links", "The selected programs are used in the following combinations:",
                              "Prog.", "Used In Combination"),
             IDCANCEL);
    QVERIFY(checked);
}

void tst_CategoryDialogs::combinationEditor()
{
    CMDIDoc doc;
    for (int n = 0; n < 6; ++n) {
        ProgramRecord program;
        setRecordName(program.data(), "Prog A " + std::to_string(n));
        doc.m_programBanks[0].append(program);
    }
    for (int n = 0; n < 2; ++n) {
        SoloRecord solo;
        setRecordName(solo.data(), "Solo " + std::to_string(n));
        doc.m_soloBank.append(solo);
    }
    CombinationRecord combination;
    setRecordName(combination.data(), "Ensemble");
    // Timbres start switched off, then only the one at index 1 is set to INT with program 4 and
    // channel 4. Its row is the one edited below, and the row at index 0 shows how an OFF timbre
    // looks.
    for (int t = 0; t < kTimbreCount; ++t)
        setTimbreModeChannel(combination.data(), t, kTimbreOff, t);
    setTimbreModeChannel(combination.data(), 1, kTimbreInt, 4);
    setTimbreProgram(combination.data(), 1, 4);

    QtPort port;
    ItemClipboard clipboard;
    CMyFormView view(doc, port, clipboard);
    CEditCombinationDlg dialog(port);
    bool checked = false;
    whenShown([&](QWidget* window) {
        verifyLayout(window, IDD_EDIT_COMBINATION, "Edit Combination", QSize(504, 307));
        QCOMPARE(control<QLabel>(window, IDD_EDIT_COMBINATION, IDC_COMBINATION_HEADER)->text(),
                 QString("B 003  Ensemble        "));
        // The control ids of a column run on by timbre, so adding 1 to the first id gives the row
        // of the timbre at index 1.
        auto* mode = control<QComboBox>(window, IDD_EDIT_COMBINATION, IDC_TIMBRE_MODE1 + 1);
        auto* bank = control<QComboBox>(window, IDD_EDIT_COMBINATION, IDC_TIMBRE_BANK1 + 1);
        auto* program = control<QComboBox>(window, IDD_EDIT_COMBINATION, IDC_TIMBRE_PROGRAM1 + 1);
        auto* channel = control<QComboBox>(window, IDD_EDIT_COMBINATION, IDC_TIMBRE_CHANNEL1 + 1);
        QVERIFY(mode && bank && program && channel);
        QCOMPARE(mode->currentText(), QString("INT"));
        QCOMPARE(bank->currentText(), QString("A"));
        QCOMPARE(program->count(), 6);
        QCOMPARE(program->currentText(), QString("004  Prog A 4        "));
        // Channels are stored from 0 and shown from 1: the stored 4 reads "5".
        QCOMPARE(channel->currentText(), QString("5"));
        QVERIFY(!control<QComboBox>(window, IDD_EDIT_COMBINATION, IDC_TIMBRE_BANK1)->isEnabled());
        QVERIFY(!control<QComboBox>(window, IDD_EDIT_COMBINATION, IDC_TIMBRE_PROGRAM1)->isEnabled());

        // The user picks "S": the Program list holds the two solos and
        // position 4 no longer exists.
        bank->setFocus();
        // End jumps to the last entry of the bank list, which is "S".
        QTest::keyClick(bank, Qt::Key_End);
        QCOMPARE(bank->currentText(), QString("S"));
        QCOMPARE(program->count(), 2);
        QCOMPARE(program->itemText(1), QString("001  Solo 1          "));
        QCOMPARE(program->currentIndex(), -1);

        // OFF disables the row's bank and program.
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(mode->currentText(), QString("OFF"));
        QVERIFY(!bank->isEnabled() && !program->isEnabled());
        checked = true;
        QTest::mouseClick(control<QPushButton>(window, IDD_EDIT_COMBINATION, IDOK), Qt::LeftButton);
    });
    QCOMPARE(dialog.RunEditor("B 003  Ensemble        ", &combination, &view), IDOK);
    QVERIFY(checked);
    QCOMPARE(timbreMode(combination.data(), 1), int(kTimbreOff));
    QCOMPARE(timbreBank(combination.data(), 1), kTimbreBankSolo);
    // The Program list had no selection after the change to "S", and the record keeps its earlier
    // program 4 instead of taking the -1. The channel, which was not touched, also stays as it
    // was.
    QCOMPARE(timbreProgram(combination.data(), 1), 4);
    QCOMPARE(timbreChannel(combination.data(), 1), 4);
}

// The pixel sizes in these tests hold only with the font this main() sets up; another font changes
// the dialog base units and verifyLayout fails.
QUORVEX_GUI_TEST_MAIN(tst_CategoryDialogs)
#include "tst_categorydialogs.moc"
