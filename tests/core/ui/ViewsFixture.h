/*
 * Gives each test a window that is already on screen and an empty page to put views on, plus
 * helpers for a plain picture and a finger drag. SetUp shows the window and lets its events run
 * before the test body starts, and TearDown destroys it before the base class cleans up. The drag
 * sends mouse events straight to the scroll view and then moves time on, so a test can check the
 * final position as soon as the call returns.
 */
#pragma once

#include "AppTest.h"
#include "UiTest.h"

#include "platform/ui/Animation.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace test {

// A shown window with a plain page as its root, for the shared views.
class ViewsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = std::make_unique<ui::Window>();
        root = new ui::ViewController;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        processEvents();
    }
    void TearDown() override {
        window.reset();
        AppTest::TearDown();
    }

    // The place for a test's own views; valid until TearDown destroys the window.
    ui::View *page() { return root->view(); }

    static QPixmap solid(const QSize &size, const QColor &color) {
        QPixmap p(size);
        p.fill(color);
        return p;
    }

    // A finger drag by dx across the strip, then the time it takes to settle.
    void swipe(ui::ScrollView *strip, qreal dx) {
        const QPointF start = QRectF(strip->rect()).center();
        auto send = [strip](QEvent::Type type, const QPointF &local) {
            QMouseEvent e(type, local, local, strip->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(strip, &e);
        };
        send(QEvent::MouseButtonPress, start);
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, start + QPointF(dx * step / 4, 0));
        send(QEvent::MouseButtonRelease, start + QPointF(dx, 0));
        // One frame more than the settling time, so that the animation's last step falls inside
        // it.
        advance(ui::ScrollView::kSettleMs + ui::Animation::kFrameMs);
    }

    std::unique_ptr<ui::Window> window;
    ui::ViewController *root = nullptr;
};

} // namespace test
