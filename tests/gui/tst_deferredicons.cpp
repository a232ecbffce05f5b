// Icons made when first shown: the style's standard icons asked for later,
// and the toolbar's pictures drawn at the scale asked for, look exactly as
// the icons made at once would.

// Qt
#include "qt/DeferredIconStyle.h"
#include "qt/ToolbarIcons.h"
#include "GuiTestSupport.h"

// core
#include "core/resources/CommandIds.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

using namespace quorvex;

class tst_DeferredIcons : public QObject {
    Q_OBJECT

private slots:
    void standardIconsAreTheBaseStylesAtEveryScaleAndMode();
    void toolbarPicturesAreDrawnAtTheScaleAskedFor();
};

namespace {

QImage imageOf(const QIcon& icon, int side, qreal ratio, QIcon::Mode mode)
{
    return icon.pixmap(QSize(side, side), ratio, mode).toImage();
}

} // namespace

void tst_DeferredIcons::standardIconsAreTheBaseStylesAtEveryScaleAndMode()
{
    QStyle* base = QStyleFactory::create(QStringLiteral("Fusion"));
    QVERIFY(base);
    std::unique_ptr<QStyle> reference(QStyleFactory::create(QStringLiteral("Fusion")));
    DeferredIconStyle style(base);
    QToolButton widget;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_TitleBarMenuButton, QStyle::SP_TitleBarCloseButton, QStyle::SP_ToolBarHorizontalExtensionButton,
          QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_ArrowBack, QStyle::SP_MessageBoxWarning}) {
        for (const QStyleOption* option : std::initializer_list<const QStyleOption*>{nullptr, &rightToLeft}) {
            const QIcon deferred = style.standardIcon(which, option, &widget);
            const QIcon direct = reference->standardIcon(which, option, &widget);
            QCOMPARE(deferred.isNull(), direct.isNull());
            QCOMPARE(deferred.availableSizes(), direct.availableSizes());
            for (const int side : {16, 24, 32})
                for (const qreal ratio : {1.0, 1.5, 2.0})
                    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                        QCOMPARE(imageOf(deferred, side, ratio, mode), imageOf(direct, side, ratio, mode));
        }
    }
    // Made for a widget that has gone since, the icon is still there to draw.
    auto* gone = new QToolButton;
    const QIcon orphan = style.standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, gone);
    delete gone;
    QVERIFY(!orphan.pixmap(16, 16).isNull());
}

void tst_DeferredIcons::toolbarPicturesAreDrawnAtTheScaleAskedFor()
{
    for (const int id : {ID_FILE_NEW, ID_SORT_ASCENDING, ID_EDIT_RENAME, ID_APP_ABOUT}) {
        const QIcon icon = toolbarIcon(id);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 15), QSize(32, 30)}));
        const QPixmap single = icon.pixmap(QSize(16, 15), 1.0);
        const QPixmap twice = icon.pixmap(QSize(16, 15), 2.0);
        QCOMPARE(single.size(), QSize(16, 15));
        QCOMPARE(twice.size(), QSize(32, 30));
        QCOMPARE(twice.devicePixelRatio(), 2.0);
        // Drawn at 2x, not the 1x picture enlarged: some pixel differs from
        // its 1x neighbour's enlargement.
        const QImage enlarged = single.toImage().scaled(32, 30).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(twice.toImage().convertToFormat(QImage::Format_ARGB32) != enlarged);
        // Greyed when disabled, as a plain icon of pictures would be.
        QVERIFY(icon.pixmap(QSize(16, 15), 1.0, QIcon::Disabled).toImage() != single.toImage());
    }
    QVERIFY(toolbarIcon(0).isNull());
}

QUORVEX_GUI_TEST_MAIN(tst_DeferredIcons)
#include "tst_deferredicons.moc"
