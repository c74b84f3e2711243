#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QString>

namespace ui {
class ViewController;
}

// What the goods pages share.
namespace goods_page {

// A picture path of the service under the image host, joined with nothing between.
QString imageAddress(const QString &path);

// A text struck through once, in one colour, as a label's rich text.
QString struckThrough(const QString &text, const QColor &color);

// Presents the login gate over the page (in a navigation controller of its own).
void showLoginGate(ui::ViewController *page);

// Pushes `next` (animated) on the navigation stack of `from`; without one, `next` goes.
void pushPage(ui::ViewController *from, ui::ViewController *next);

// Buying goods from a goods page: the pay-order page for the product (`payType` of
// JQXPayOrderViewModel: a group buy or a single purchase), its order made there; the
// login gate instead when nobody is logged in.
void openPayOrder(ui::ViewController *from, int payType, const QString &productId);

// The bar's back button of the pages that keep the system bar: the "returnblack" arrow.
ui::BarButtonItem backItem(std::function<void()> action);

} // namespace goods_page
