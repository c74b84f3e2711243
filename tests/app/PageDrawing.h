#pragma once

// The drawing check over the program's pages, each opened in the tab bar's window the
// way its opener opens it, for each account of test::DrawnAccount. A feature's table of
// pages names every page once; each row is drawn for every account.
#include "../shop/address/AddressTest.h"
#include "DrawingCheck.h"
#include "DrawnAccounts.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class JQXCommunityInfoViewController;
namespace ui {
class ViewController;
}

namespace drawing_test {

using test::DrawnAccount;

class PageDrawingTest;

// A page of a table: how the fixture opens it (false when it could not), the widgets
// that shorten their text by design (names as test::DrawingCheck takes them), and the
// accounts it is not yet drawn for, each with the fault that still stands in the way.
struct DrawnPage {
    const char *name;
    std::function<bool(PageDrawingTest &)> open;
    QStringList allowed = {};
    std::vector<std::pair<DrawnAccount, const char *>> skipped = {};
};

// A page for one account.
struct DrawnRow {
    DrawnPage page;
    DrawnAccount account;
    std::string name() const { return std::string(page.name) + "_" + test::nameOf(account); }
    friend void PrintTo(const DrawnRow &row, std::ostream *os) { *os << row.name(); }
};

// A nickname in the one line of fixed room a page gives it ends in "…" when longer: the
// longest the service keeps (20 characters) does not fit there. Names as DrawnPage takes them.
QStringList elidedNicknames();

// Every page for every account.
std::vector<DrawnRow> forEveryAccount(const std::vector<DrawnPage> &pages);
std::string rowName(const ::testing::TestParamInfo<DrawnRow> &info);

class PageDrawingTest : public address_test::AddressTest, public ::testing::WithParamInterface<DrawnRow> {
public:
    using AddressTest::advance;
    using AddressTest::server;
    using AddressTest::settle;
    using AddressTest::tabs;
    using AddressTest::tipGone;

    // The tab shown, its page answered.
    bool showTab(int tab);
    // The page pushed on the tab's stack as its openers push it (the tab bar hidden);
    // false for no page.
    bool push(int tab, ui::ViewController *page);
    // Taps the widget, lets the page it opens settle and answer.
    bool tapThrough(QWidget *widget);
    // Does to the page what a touch on it does (`act`), then lets what that opens settle
    // and answer; false for no page.
    template <typename Page, typename Act> bool actOn(Page *page, Act act) {
        if (!page)
            return false;
        act(page);
        settle();
        return answered();
    }

    // The seed's first community ("山城老乡会"), as its row on the first tab opens it.
    JQXCommunityInfoViewController *openCommunity();

    // The page in front: the top of what is presented last, else of the tab shown.
    ui::ViewController *shownPage() const;
    // A top-level window a page opened over the program's (a payment app's), or one
    // the program shows before its tabs: the check draws it in place of the page.
    // Takes the window: it goes with the row.
    void drawInFront(QWidget *window);
    // The tab's stack.
    ui::NavigationController *navOf(int tab) const;
    // The first page of that type on the tab's stack.
    template <typename Page> Page *pageOn(int tab) const { return qobject_cast<Page *>(topOf(tab)); }

    // Lets what the page asked for settle: its answers, its pictures, its overlays.
    bool answered();

    // What the account's session holds, as the program keeps it.
    QString accountId() const;
    QString userId() const;

    // The check of the row's page: at its top, then with every scrolling view at its
    // end; no text cut, covered or invisible, no blank page, no warning from Qt.
    void expectDrawnWell();

protected:
    void SetUp() override;
    void TearDown() override;

private:
    ui::ViewController *topOf(int tab) const;
    void scrollToEnd(QWidget *page);
    QStringList faults() const;

    QPointer<QWidget> m_front;
};

} // namespace drawing_test
