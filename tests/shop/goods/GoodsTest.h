#pragma once

#include "../address/AddressTest.h"

#include <QHash>
#include <QHttpServer>

#include <memory>

namespace goods_test {

using address_test::fieldOf;
using address_test::kDemoPassword;
using address_test::kDemoPhone;
using address_test::kNetworkTip;

// The shop's tab bar in a window against the stand-in service (the address pages'
// fixture), seen from the "家乡味" tab.
class GoodsTest : public address_test::AddressTest {
protected:
    void TearDown() override;

    // The "家乡味" tab's navigation stack.
    ui::NavigationController *tasteNav() const;
    template <typename Page> Page *tastePage() const {
        return qobject_cast<Page *>(tasteNav() ? tasteNav()->topViewController() : nullptr);
    }
    // Selects "家乡味" and lets its root page load.
    void showTasteTab();
    // Pushes a page on the "家乡味" stack, as an opener would (a login gate that the
    // tab's first showing brings is closed first).
    void push(ui::ViewController *page);

    // Points the shop host at a small server of the test's own: each path
    // ("product/detail") answers its body as JSON; every other path is a 404.
    void answerShopWith(const QHash<QString, QByteArray> &bodies);

private:
    std::unique_ptr<QHttpServer> m_cannedShop;
    QHash<QString, QByteArray> m_shopBodies;
};

} // namespace goods_test
