/*
 * Draws the toolbar and document pictures in code instead of loading images. drawingFor maps a
 * command id to a drawing function built from small shape helpers, and toolbarIcon wraps it in a
 * DrawnIconEngine without running it. When Qt asks the icon for a picture, the engine has render
 * run the drawing into a pixmap, keeps the result and lets a plain QIcon choose among the pixmaps
 * it holds. Drawings use logical coordinates, 16 by 15 for the toolbar and 16 by 16 for the
 * document, so one function serves both scales.
 */
#include "ToolbarIcons.h"

// core
#include "core/resources/CommandIds.h"

// Qt
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// std
#include <functional>

namespace quorvex {

namespace {

// The same 16 by 15 that ToolbarDock sets as the bar's icon size; the coordinates in the command
// drawings are written for it and do not follow a change here.
constexpr int kWidth = 16;
constexpr int kHeight = 15;

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kSelection(51, 102, 204);
const QColor kRed(200, 40, 40);
const QColor kGreen(40, 140, 60);
const QColor kYellow(240, 200, 60);

using Drawing = std::function<void(QPainter&)>;

/// A page with a folded corner, its left edge at x.
void page(QPainter& p, int x, int y, int w, int h)
{
    QPainterPath path;
    // The half-pixel offsets centre a one-pixel pen on a pixel, which keeps straight edges sharp
    // under antialiasing. With x 3 and w 11 the right edge runs at 13.5, inside column 13, the
    // last one the page covers.
    path.moveTo(x + 0.5, y + 0.5);
    path.lineTo(x + w - 3.5, y + 0.5);
    path.lineTo(x + w - 0.5, y + 3.5);
    path.lineTo(x + w - 0.5, y + h - 0.5);
    path.lineTo(x + 0.5, y + h - 0.5);
    path.closeSubpath();
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPath(path);
    // These two strokes turn the cut corner into a fold, three pixels on each side.
    p.drawLine(QPointF(x + w - 3.5, y + 0.5), QPointF(x + w - 3.5, y + 3.5));
    p.drawLine(QPointF(x + w - 3.5, y + 3.5), QPointF(x + w - 0.5, y + 3.5));
}

/// Lines of a list from top; `selected` rows get the selection colour.
void listRows(QPainter& p, int x, int y, int w, int rows, std::function<bool(int)> selected,
              std::function<bool(int)> empty = {})
{
    for (int i = 0; i < rows; ++i) {
        // A row is three pixels high with its line in the middle one, so four rows from y 1 fill 1
        // to 12.
        const int top = y + i * 3;
        if (selected && selected(i))
            p.fillRect(x, top, w, 3, kSelection);
        // An empty row keeps its height and its selection band but gets no line. An unset
        // predicate counts as false for every row.
        if (empty && empty(i))
            continue;
        p.fillRect(x + 1, top + 1, w - 2, 1, selected && selected(i) ? kPaper : kInk);
    }
}

/// A filled arrow along a vertical line: up when dy is negative.
void verticalArrow(QPainter& p, int x, int fromY, int toY, const QColor& colour)
{
    p.setPen(QPen(colour, 2));
    p.drawLine(QPointF(x + 0.5, fromY), QPointF(x + 0.5, toY));
    // dir lets one formula serve both directions. From 13 to 2 it is -1, which puts the tip at 2 -
    // 1.5 = 0.5 and the base of the head at 2 + 3 = 5.
    const int dir = toY < fromY ? -1 : 1;
    QPolygonF head;
    head << QPointF(x + 0.5, toY + dir * 1.5) << QPointF(x - 3.5, toY - dir * 3.0) << QPointF(x + 4.5, toY - dir * 3.0);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

// x and y are the centre of the lens, not a corner as in page and tag.
void magnifier(QPainter& p, int x, int y, int r)
{
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QPointF(x, y), r, r);
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    // 0.75 of the radius along both axes is about 1.06 radii on the diagonal, so the handle starts
    // at the rim: for r 4 at (6, 6) it runs from (9, 9) to (12.5, 12.5).
    p.drawLine(QPointF(x + r * 0.75, y + r * 0.75), QPointF(x + r * 0.75 + 3.5, y + r * 0.75 + 3.5));
}

void tag(QPainter& p, int x, int y)
{
    QPolygonF shape;
    shape << QPointF(x + 0.5, y + 3.5) << QPointF(x + 3.5, y + 0.5) << QPointF(x + 9.5, y + 0.5)
          << QPointF(x + 9.5, y + 6.5) << QPointF(x + 3.5, y + 6.5);
    p.setPen(kInk);
    p.setBrush(kYellow);
    p.drawPolygon(shape);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(x + 3.5, y + 3.5), 1, 1);
}

void letter(QPainter& p, const QRect& box, const QString& text, const QColor& colour, int pixelSize)
{
    QFont font;
    // A size in pixels, not points, keeps the letter in proportion to the picture whatever the
    // screen's logical DPI.
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void sortPicture(QPainter& p, bool ascending)
{
    letter(p, QRect(0, -1, 9, 8), ascending ? "A" : "Z", kInk, 8);
    letter(p, QRect(0, 7, 9, 8), ascending ? "Z" : "A", kInk, 8);
    // The arrow points down in both pictures; only the letters trade places.
    verticalArrow(p, 12, 1, 12, kSelection);
}

void movePicture(QPainter& p, bool up, bool toEnd)
{
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(QRectF(0.5, 0.5, 8, 13));
    listRows(p, 1, 2, 7, 4, [](int) { return false; });
    if (toEnd)
        p.fillRect(10, up ? 0 : 13, 6, 2, kInk);
    // With the bar at the end, the arrow stops short to stay clear of it. Going up to 4 puts the
    // tip at 2.5, below the bar's rows 0 and 1; going down to 10 puts it at 11.5, above the bar at
    // 13.
    verticalArrow(p, 12, up ? 13 : 1, up ? (toEnd ? 4 : 2) : (toEnd ? 10 : 12), kGreen);
}

// The helpers leave the pen, brush and font as they last set them, so a drawing has to set its own
// again before it adds shapes after a helper call.
Drawing drawingFor(int commandId)
{
    switch (commandId) {
    case ID_FILE_NEW:
        return [](QPainter& p) {
            page(p, 3, 0, 11, 15);
            p.setPen(QPen(kYellow.darker(130), 1));
            p.drawLine(1, 1, 4, 4);
            p.drawLine(0, 4, 3, 4);
            p.drawLine(4, 0, 4, 3);
        };
    case ID_FILE_OPEN:
        return [](QPainter& p) {
            p.setPen(kInk);
            p.setBrush(kYellow.darker(115));
            p.drawRect(QRectF(0.5, 3.5, 12, 10));
            p.drawRect(QRectF(0.5, 2.5, 5, 1));
            QPolygonF lid;
            lid << QPointF(3.5, 6.5) << QPointF(15.5, 6.5) << QPointF(12.5, 13.5) << QPointF(0.5, 13.5);
            p.setBrush(kYellow);
            p.drawPolygon(lid);
            verticalArrow(p, 12, 5, 0, kGreen);
        };
    case ID_FILE_SAVE:
        return [](QPainter& p) {
            p.setPen(kInk);
            p.setBrush(QColor(70, 90, 160));
            p.drawRect(QRectF(1.5, 0.5, 13, 13));
            p.setBrush(kPaper);
            p.drawRect(QRectF(4.5, 0.5, 7, 5));
            p.setBrush(QColor(190, 190, 190));
            p.drawRect(QRectF(4.5, 8.5, 7, 5));
        };
    case ID_EDIT_CUT:
        return [](QPainter& p) {
            p.setPen(QPen(kInk, 1.5));
            p.drawLine(QPointF(4, 0), QPointF(10, 9));
            p.drawLine(QPointF(12, 0), QPointF(6, 9));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kRed, 1.5));
            p.drawEllipse(QPointF(4.5, 11.5), 2.5, 2.5);
            p.drawEllipse(QPointF(11.5, 11.5), 2.5, 2.5);
        };
    case ID_EDIT_COPY:
        return [](QPainter& p) {
            page(p, 0, 0, 9, 11);
            // Drawn second so that its white fill covers part of the first page and it appears to
            // lie on top.
            page(p, 6, 4, 9, 11);
        };
    case ID_EDIT_PASTE:
        return [](QPainter& p) {
            p.setPen(kInk);
            p.setBrush(QColor(170, 120, 60));
            p.drawRect(QRectF(0.5, 1.5, 10, 13));
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(QRectF(3.5, 0.5, 4, 2));
            page(p, 6, 5, 9, 10);
        };
    case ID_EDIT_CLEAR:
        return [](QPainter& p) {
            listRows(p, 0, 1, 10, 4, [](int row) { return row == 1 || row == 2; });
            p.setPen(QPen(kRed, 2));
            p.drawLine(QPointF(9, 5), QPointF(15, 11));
            p.drawLine(QPointF(15, 5), QPointF(9, 11));
        };
    case ID_EDIT_CLEAR_ALL:
        return [](QPainter& p) {
            listRows(p, 0, 0, 10, 5, [](int) { return false; }, [](int row) { return row == 1 || row == 3; });
            p.setPen(QPen(kRed, 1.5));
            p.drawLine(QPointF(11, 3), QPointF(15, 7));
            p.drawLine(QPointF(15, 3), QPointF(11, 7));
            p.drawLine(QPointF(11, 9), QPointF(15, 13));
            p.drawLine(QPointF(15, 9), QPointF(11, 13));
        };
    case ID_EDIT_SELECT_ALL:
        return [](QPainter& p) {
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawRect(QRectF(1.5, 0.5, 13, 14));
            listRows(p, 3, 2, 10, 4, [](int) { return true; });
        };
    case ID_EDIT_SELECTNONE:
        return [](QPainter& p) {
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawRect(QRectF(1.5, 0.5, 13, 14));
            listRows(p, 3, 2, 10, 4, [](int) { return false; });
        };
    case ID_EDIT_FIND:
        return [](QPainter& p) { magnifier(p, 6, 6, 4); };
    case ID_EDIT_RENAME:
        return [](QPainter& p) {
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawRect(QRectF(0.5, 3.5, 15, 8));
            letter(p, QRect(1, 3, 10, 9), "ab", kInk, 8);
            p.setPen(kSelection);
            p.drawLine(12, 2, 12, 12);
            p.drawLine(11, 2, 13, 2);
            p.drawLine(11, 12, 13, 12);
        };
    case ID_EDIT_DUPLICATE:
        return [](QPainter& p) {
            listRows(p, 0, 1, 10, 4, [](int row) { return row == 0; });
            // These two fills paint row 2, whose top is 1 + 2 * 3 = 7, as listRows paints a
            // selected row. The copy is thus highlighted like the original in row 0.
            p.fillRect(0, 7, 10, 3, kSelection);
            p.fillRect(1, 8, 8, 1, kPaper);
            p.setPen(QPen(kGreen, 2));
            p.drawLine(QPointF(13, 2), QPointF(13, 9));
            p.drawLine(QPointF(9.5, 5.5), QPointF(16, 5.5));
        };
    case ID_EDIT_ITEM:
        return [](QPainter& p) {
            page(p, 0, 0, 11, 15);
            // Flat caps end the thick stroke at (6, 12), where the thin tip takes over; the
            // default square cap would run 1.5 pixels further.
            p.setPen(QPen(QColor(230, 150, 30), 3, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(6, 12), QPointF(14, 3));
            p.setPen(QPen(kInk, 1));
            p.drawLine(QPointF(4.5, 14), QPointF(6, 12));
        };
    case ID_EDIT_VIEWLINKS:
        return [](QPainter& p) {
            // Without a brush both outlines stay visible where the links overlap, between x 6.5
            // and 9.5.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kInk, 1.5));
            p.drawRoundedRect(QRectF(0.5, 4.5, 9, 5), 2.5, 2.5);
            p.setPen(QPen(kSelection, 1.5));
            p.drawRoundedRect(QRectF(6.5, 4.5, 9, 5), 2.5, 2.5);
        };
    case ID_EDIT_CATEGORIES:
        return [](QPainter& p) {
            tag(p, 0, 1);
            p.setPen(QPen(QColor(230, 150, 30), 3, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(8, 13), QPointF(15, 6));
        };
    case ID_EDIT_FINDBYCATEGORY:
        return [](QPainter& p) {
            tag(p, 0, 0);
            magnifier(p, 10, 9, 3);
        };
    case ID_SORT_ASCENDING:
        return [](QPainter& p) { sortPicture(p, true); };
    case ID_SORT_DESCENDING:
        return [](QPainter& p) { sortPicture(p, false); };
    case ID_MOVE_TOTOP:
        return [](QPainter& p) { movePicture(p, true, true); };
    case ID_MOVE_UP:
        return [](QPainter& p) { movePicture(p, true, false); };
    case ID_MOVE_DOWN:
        return [](QPainter& p) { movePicture(p, false, false); };
    case ID_MOVE_TOBOTTOM:
        return [](QPainter& p) { movePicture(p, false, true); };
    case ID_APP_ABOUT:
        return [](QPainter& p) {
            p.setPen(QPen(kSelection.darker(120), 1));
            p.setBrush(kSelection);
            p.drawEllipse(QRectF(1, 0, 14, 14));
            letter(p, QRect(1, 0, 14, 14), "?", kPaper, 11);
        };
    default:
        // An empty function becomes a null icon in toolbarIcon, which makes ToolbarDock::build
        // fail, so a command put on the toolbar needs a case above.
        return {};
    }
}

QPixmap render(const Drawing& drawing, QSize size, qreal ratio)
{
    // The pixmap is sized in device pixels, while the ratio set on it lets the drawing keep its
    // logical coordinates: 16 by 15 at ratio 2 gives 32 by 30 pixels.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined until filled, and transparency lets the button's
    // background show through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawing(painter);
    return pixmap;
}

/// An icon drawn when it is first shown, and only at the scales asked for:
/// a picture at 1x and one at 2x, as if both had been added to a plain
/// QIcon, so that it looks the same, disabled too. Starting the program then
/// draws none of them, and a screen at 1x never needs the 2x pictures.
class DrawnIconEngine final : public QIconEngine {
public:
    DrawnIconEngine(Drawing drawing, QSize size) : m_drawing(std::move(drawing)), m_size(size) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // rect is in logical pixels but pictures expects device pixels, so it is scaled by the
        // target's ratio: 16 by 15 on a 2x device asks for 32 by 30 and brings in the 2x picture.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        pictures(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures(size).pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // QIcon::pixmap takes the logical size and the ratio apart, hence the division: 32 by 30
        // at scale 2 becomes 16 by 15.
        return pictures(size).pixmap(size / scale, scale, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures(size).actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // Pixmaps are added for the normal, off state alone; QIcon derives the look of the other
        // modes from them.
        if (mode != QIcon::Normal || state != QIcon::Off)
            return {};
        // Both sizes are reported whether or not they have been drawn, so asking for them costs no
        // drawing.
        return {m_size, m_size * 2};
    }

    // Engines are made only around an existing drawing, so the null check in ToolbarDock::build
    // passes without a picture being drawn.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("QuorvexDrawnIcon"); }
    // The flags are copied together with m_pictures, so they still match and finished pictures are
    // not drawn again.
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

private:
    /// The pictures a request of size (in device pixels) chooses among, drawn
    /// if they are not yet: the 1x picture serves sizes up to its own, the 2x
    /// one anything larger.
    const QIcon& pictures(const QSize& size)
    {
        if (!m_hasSingle) {
            m_pictures.addPixmap(render(m_drawing, m_size, 1.0));
            m_hasSingle = true;
        }
        // One larger side is enough: 20 by 15 adds the 2x picture, 16 by 15 does not. The flag
        // keeps it from being added twice.
        if (!m_hasDouble && (size.width() > m_size.width() || size.height() > m_size.height())) {
            m_pictures.addPixmap(render(m_drawing, m_size, 2.0));
            m_hasDouble = true;
        }
        return m_pictures;
    }

    Drawing m_drawing;
    QSize m_size;
    QIcon m_pictures;
    bool m_hasSingle = false;
    bool m_hasDouble = false;
};

} // namespace

QIcon toolbarIcon(int commandId)
{
    Drawing drawing = drawingFor(commandId);
    if (!drawing)
        return {};
    // QIcon takes ownership of the engine, so it needs no delete here.
    return QIcon(new DrawnIconEngine(std::move(drawing), QSize(kWidth, kHeight)));
}

QIcon documentIcon()
{
    Drawing drawing = [](QPainter& p) {
        page(p, 2, 0, 12, 16);
        // Four rows from y 4 put the last line at y 14, just above the page's bottom edge in pixel
        // row 15.
        listRows(p, 4, 4, 8, 4, [](int row) { return row == 1; });
    };
    return QIcon(new DrawnIconEngine(std::move(drawing), QSize(16, 16)));
}

} // namespace quorvex
