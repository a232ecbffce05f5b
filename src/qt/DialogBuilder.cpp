/*
 * Turns a dialog template, measured in dialog units, into Qt widgets placed in pixels. The
 * template's font is worked out first, its metrics give the unit size, and every rectangle is then
 * scaled by that size. A short-lived builder walks the controls in template order, makes one
 * widget and one adapter for each, applies the styles they have in common and hands the adapters
 * over as a set. Along the way it carries two things from one control to the next: the current
 * radio group and a label still waiting for its buddy. Widgets and button groups are children of
 * the parent widget, so they outlast the builder.
 */
#include "DialogBuilder.h"

// Qt
#include "ProgramIcon.h"
#include "QtControls.h"
#include "QtText.h"
#include "TabStopDelegate.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QRadioButton>

// std
#include <algorithm>
#include <cmath>

namespace quorvex {

int DialogUnits::toPixelsX(int units) const
{
    // Rounds to the nearest pixel, halves away from zero: 7 units at an average width of 6 are
    // 10.5, so 11 pixels.
    return int(std::lround(double(units) * averageCharWidth / 4.0));
}

int DialogUnits::toPixelsY(int units) const
{
    return int(std::lround(double(units) * charHeight / 8.0));
}

// Position and size are rounded separately, so a right edge can differ by a pixel from the same
// edge converted directly. With an average width of 6, x = 1 and cx = 1 give 2 + 2 = 4, while
// toPixelsX(2) is 3.
QRect DialogUnits::toPixels(int x, int y, int cx, int cy) const
{
    return {toPixelsX(x), toPixelsY(y), toPixelsX(cx), toPixelsY(cy)};
}

QSize DialogUnits::toPixels(int cx, int cy) const
{
    return {toPixelsX(cx), toPixelsY(cy)};
}

QFont dialogFont(const DialogTemplate& dialog)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A size of zero or less keeps the system font's own size; QFont accepts only point sizes
    // above zero.
    if (dialog.fontPointSize > 0)
        font.setPointSize(dialog.fontPointSize);
    return font;
}

DialogUnits dialogUnitsFor(const QFont& font)
{
    const QFontMetrics metrics(font);
    // For example, letters 338 pixels wide in all give 338 / 26 = 13 and (13 + 1) / 2 = 7; 312
    // pixels give 12 and, by integer division, 6.
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogUnits units;
    // Rounded as the classic measure rounds it: half the letters' width per 26, plus a half.
    units.averageCharWidth = std::max(1, (letters / 26 + 1) / 2);
    units.charHeight = std::max(1, metrics.height());
    return units;
}

// Measures with the same font that buildControls gives the parent, so the dialog's size and its
// controls' rectangles go by one scale.
QSize dialogSize(const DialogTemplate& dialog)
{
    return dialogUnitsFor(dialogFont(dialog)).toPixels(dialog.cx, dialog.cy);
}

namespace {

// True as soon as one bit of style is set, so a mask of several bits asks for any of them, not for
// all.
bool has(const ControlTemplate& control, std::uint32_t style)
{
    return (control.style & style) != 0;
}

// Centering wins when both horizontal styles are set; with none set, the text stands at the top
// left.
Qt::Alignment textAlignment(const ControlTemplate& control)
{
    Qt::Alignment alignment = has(control, kAlignCenter)  ? Qt::AlignHCenter
                              : has(control, kAlignRight) ? Qt::AlignRight
                                                          : Qt::AlignLeft;
    alignment |= has(control, kCenterVertical) ? Qt::AlignVCenter : Qt::AlignTop;
    return alignment;
}

/// Everything that the widgets of one template share while they are built.
class Builder {
public:
    // The units come from the parent's font as it is now, so the parent must have the template's
    // font before a Builder is made.
    Builder(QWidget& parent, const DialogTemplate& dialog, ControlEventHandler onEvent)
        : m_parent(parent), m_dialog(dialog), m_onEvent(std::move(onEvent)), m_units(dialogUnitsFor(parent.font()))
    {
    }

    std::unique_ptr<QtControlSet> build()
    {
        auto controls = std::make_unique<QtControlSet>();
        QLabel* pendingBuddyLabel = nullptr;
        for (const ControlTemplate& control : m_dialog.controls) {
            // A group mark on any other kind of control ends the running radio group, so the next
            // radio button opens a new one. A marked radio button is dealt with in
            // makeRadioButton.
            if (control.kind != ControlKind::RadioButton && has(control, kGroup))
                m_radioGroup = nullptr;
            std::unique_ptr<QtControlBase> adapter = make(control);
            QWidget* widget = adapter->widget();
            // Must follow make(), since it reads the geometry and focus policy that the finished
            // widget has.
            applyCommonStyle(control, *widget);
            // A static's access letter moves the focus to the control after it.
            if (pendingBuddyLabel && widget->focusPolicy() != Qt::NoFocus) {
                pendingBuddyLabel->setBuddy(widget);
                pendingBuddyLabel = nullptr;
            }
            // Noted only after the buddy check above, so the label waits for a later control.
            // Controls that take no focus are passed over, and a further static with an access
            // letter replaces one still waiting.
            if (control.kind == ControlKind::Static && control.text.find('&') != std::string_view::npos)
                pendingBuddyLabel = qobject_cast<QLabel*>(widget);
            controls->add(std::move(adapter));
        }
        return controls;
    }

private:
    /// A slot that reports one event of one control; it holds its own copy
    /// of the handler, since the widgets outlive the builder.
    std::function<void()> sender(int id, ControlEvent event) const
    {
        return [handler = m_onEvent, id, event] {
            if (handler)
                handler(id, event);
        };
    }

    QRect rectOf(const ControlTemplate& control) const
    {
        return m_units.toPixels(control.x, control.y, control.cx, control.cy);
    }

    void applyCommonStyle(const ControlTemplate& control, QWidget& widget) const
    {
        // How the control follows a dialog made larger (QtDialogWindow), from
        // where the template puts it.
        if (const std::uint32_t resize = control.style & kResizeStyles) {
            widget.setProperty(kResizeStyleProperty, static_cast<uint>(resize));
            // Taken from the widget, not the template, so the square of an icon and the closed
            // height of a combo box are what is kept.
            widget.setProperty(kTemplateGeometryProperty, widget.geometry());
        }
        // Widgets that take no focus, such as labels, are left so; the buddy search in build()
        // relies on it. Without kTabStop a control can still be focused by a click.
        if (widget.focusPolicy() != Qt::NoFocus)
            widget.setFocusPolicy(has(control, kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        if (has(control, kDisabled))
            widget.setEnabled(false);
        // Both cases are explicit: a child added to a parent already on screen stays invisible
        // until shown, and one hidden here stays hidden when the parent appears.
        if (has(control, kHidden))
            widget.hide();
        else
            widget.show();
    }

    std::unique_ptr<QtControlBase> make(const ControlTemplate& control)
    {
        switch (control.kind) {
        case ControlKind::Static:
            return makeStatic(control);
        case ControlKind::Icon:
            return makeIcon(control);
        case ControlKind::EtchedLine:
            return makeEtchedLine(control);
        case ControlKind::Edit:
            return makeEdit(control);
        case ControlKind::PushButton:
        case ControlKind::DefaultButton:
            return makeButton(control);
        case ControlKind::RadioButton:
            return makeRadioButton(control);
        case ControlKind::CheckBox:
            return makeCheckBox(control);
        case ControlKind::ListBox:
            return makeListBox(control);
        case ControlKind::ComboBox:
            return makeComboBox(control);
        }
        // Reached only by a kind that matches no case above; it is then built as plain text.
        return makeStatic(control);
    }

    std::unique_ptr<QtControlBase> makeStatic(const ControlTemplate& control)
    {
        auto* label = new QLabel(&m_parent);
        label->setGeometry(rectOf(control));
        label->setAlignment(textAlignment(control));
        label->setWordWrap(!has(control, kNoWrap));
        // Keeps Qt from guessing at rich text, so a text that looks like markup is shown as
        // written.
        label->setTextFormat(Qt::PlainText);
        if (has(control, kSunken)) {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setLineWidth(1);
            label->setIndent(2);
        }
        auto adapter = std::make_unique<QtStaticText>(control.id, label);
        adapter->setText(control.text);
        return adapter;
    }

    std::unique_ptr<QtControlBase> makeIcon(const ControlTemplate& control)
    {
        auto* label = new QLabel(&m_parent);
        const QRect rect = rectOf(control);
        // The icon is a square of the shorter side, kept at the top left: a 40 by 32 rectangle
        // gives 32 by 32.
        const int side = std::min(rect.width(), rect.height());
        label->setGeometry(rect.x(), rect.y(), side, side);
        label->setPixmap(drawProgramIcon(side, m_parent.devicePixelRatioF()));
        // The template's text is not set here, because a QLabel shows either a text or a pixmap.
        return std::make_unique<QtStaticText>(control.id, label);
    }

    std::unique_ptr<QtControlBase> makeEtchedLine(const ControlTemplate& control)
    {
        auto* line = new QFrame(&m_parent);
        line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        line->setLineWidth(1);
        // The etched line lies along the top of its rectangle.
        const QRect rect = rectOf(control);
        line->setGeometry(rect.x(), rect.y(), rect.width(), 2);
        return std::make_unique<QtStaticText>(control.id, line);
    }

    std::unique_ptr<QtControlBase> makeEdit(const ControlTemplate& control)
    {
        auto* edit = new QLineEdit(&m_parent);
        edit->setGeometry(rectOf(control));
        edit->setReadOnly(has(control, kReadOnly));
        edit->setFrame(has(control, kBorder));
        // Only the horizontal part is passed on; textAlignment always adds a vertical one.
        edit->setAlignment(textAlignment(control) & Qt::AlignHorizontal_Mask);
        auto adapter = std::make_unique<QtEdit>(control.id, edit);
        adapter->setText(control.text);
        return adapter;
    }

    std::unique_ptr<QtControlBase> makeButton(const ControlTemplate& control)
    {
        auto* button = new QPushButton(&m_parent);
        button->setGeometry(rectOf(control));
        button->setDefault(control.kind == ControlKind::DefaultButton);
        QObject::connect(button, &QPushButton::clicked, button, sender(control.id, ControlEvent::Clicked));
        auto adapter = std::make_unique<QtButton>(control.id, button);
        adapter->setText(control.text);
        return adapter;
    }

    std::unique_ptr<QtControlBase> makeRadioButton(const ControlTemplate& control)
    {
        // Radio buttons marked yes, no, yes, no thus form two groups of two. The first one after a
        // closed group starts a new group even without the mark.
        if (!m_radioGroup || has(control, kGroup)) {
            m_radioGroup = new QButtonGroup(&m_parent);
            m_radioGroup->setExclusive(true);
        }
        auto* button = new QRadioButton(&m_parent);
        button->setGeometry(rectOf(control));
        // Exclusion is left to the button group, since Qt's automatic kind goes by the common
        // parent, which all groups of the dialog share.
        button->setAutoExclusive(false);
        m_radioGroup->addButton(button);
        // clicked, unlike toggled, is not emitted when code sets the check state, so only real
        // clicks are reported.
        QObject::connect(button, &QRadioButton::clicked, button, sender(control.id, ControlEvent::Clicked));
        auto adapter = std::make_unique<QtRadioButton>(control.id, button, m_radioGroup);
        adapter->setText(control.text);
        return adapter;
    }

    std::unique_ptr<QtControlBase> makeCheckBox(const ControlTemplate& control)
    {
        auto* box = new QCheckBox(&m_parent);
        box->setGeometry(rectOf(control));
        QObject::connect(box, &QCheckBox::clicked, box, sender(control.id, ControlEvent::Clicked));
        auto adapter = std::make_unique<QtCheckBox>(control.id, box);
        adapter->setText(control.text);
        return adapter;
    }

    std::unique_ptr<QtControlBase> makeListBox(const ControlTemplate& control)
    {
        auto* list = new QtListWidget(&m_parent);
        list->setGeometry(rectOf(control));
        // kNoSelect wins over kExtendedSel when both are set.
        list->setSelectionMode(has(control, kNoSelect)      ? QAbstractItemView::NoSelection
                               : has(control, kExtendedSel) ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
        // Lets Qt measure one row and use its size for all, so the rows must be equally high.
        list->setUniformItemSizes(true);
        if (!has(control, kBorder))
            list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(has(control, kVScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // With no horizontal scroll bar either, a row that is too long is cut off at the edge
        // without an ellipsis.
        list->setTextElideMode(Qt::ElideNone);
        // Made in either case because the adapter takes it, but it draws the rows only when the
        // template asks for tab stops.
        auto* delegate = new TabStopDelegate(list);
        if (has(control, kUseTabStops))
            list->setItemDelegate(delegate);
        QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                         sender(control.id, ControlEvent::SelectionChanged));
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, sender(control.id, ControlEvent::DoubleClicked));
        return std::make_unique<QtListBox>(control.id, list, delegate, m_units.averageCharWidth,
                                           has(control, kSorted));
    }

    std::unique_ptr<QtControlBase> makeComboBox(const ControlTemplate& control)
    {
        auto* combo = new QComboBox(&m_parent);
        combo->setEditable(false);
        // The template's height includes the dropped-down list; the closed
        // box is as high as the font needs.
        const QRect rect = rectOf(control);
        const int closedHeight = combo->sizeHint().height();
        combo->setGeometry(rect.x(), rect.y(), rect.width(), closedHeight);
        const int rowHeight = std::max(1, QFontMetrics(m_parent.font()).height() + 2);
        // A template height of 100 pixels with a closed box of 22 and rows of 17 leaves 78 / 17 =
        // 4 visible rows. A template height too small for even one row still gives 1.
        combo->setMaxVisibleItems(std::max(1, (rect.height() - closedHeight) / rowHeight));
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                         sender(control.id, ControlEvent::SelectionChanged));
        return std::make_unique<QtComboBox>(control.id, combo);
    }

    QWidget& m_parent;
    const DialogTemplate& m_dialog;
    ControlEventHandler m_onEvent;
    DialogUnits m_units;
    // The group that the next radio button joins; null before the first one and after another
    // control's group mark. The parent owns the groups.
    QButtonGroup* m_radioGroup = nullptr;
};

} // namespace

std::unique_ptr<QtControlSet> buildControls(QWidget& parent, const DialogTemplate& dialog, ControlEventHandler onEvent)
{
    // Has to come first: the Builder measures this font, and the child widgets inherit it.
    parent.setFont(dialogFont(dialog));
    return Builder(parent, dialog, std::move(onEvent)).build();
}

} // namespace quorvex
