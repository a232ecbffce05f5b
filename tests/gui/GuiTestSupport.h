#pragma once

// Qt
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// std
#include <functional>
#include <utility>

namespace quorvex::test {

/// Runs answer on the first modal widget (or, with popup, the first popup
/// menu) that shows, from inside the modal loop the test started. A window
/// that answer leaves open (a failed check returns early) is closed, so the
/// test goes on instead of hanging.
inline void whenShown(std::function<void(QWidget*)> answer, bool popup = false)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer), popup] {
        QWidget* widget = popup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        if (!widget)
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

} // namespace quorvex::test
