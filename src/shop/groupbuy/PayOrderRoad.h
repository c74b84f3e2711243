#pragma once

#include <QString>

namespace ui {
class ViewController;
}

// Where the group-buy pages meet the order pages.
namespace payorder_road {

// The pay-order page for an existing group order; after payment it opens that group.
ui::ViewController *payExistingGroupOrder(const QString &productId, const QString &orderId, const QString &groupId);
// The order detail page of that order.
ui::ViewController *orderDetail(const QString &orderId, int status);

} // namespace payorder_road
