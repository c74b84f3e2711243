#pragma once

#include <QColor>
#include <QString>

struct JQXMyOrderModel;

// What an order card shows and what its two buttons do, by the order's state. Unknown
// states show nothing and their buttons do nothing.
namespace JQXMyOrderRules {

struct CardLook {
    QString orderLine;
    QString statusText;
    QString leftTitle; // empty: the left button is hidden
    QString rightTitle;
    QColor rightColor;
};

enum class Action { None, Pay, AskCancel, OpenDetail, AskReceipt };

CardLook look(const JQXMyOrderModel &order);
// `button` 0 is the left button, 1 the right one.
Action action(const QString &status, int button);

} // namespace JQXMyOrderRules
