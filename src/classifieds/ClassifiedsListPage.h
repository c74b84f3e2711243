#pragma once

#include "platform/rx/Disposable.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// What the three lists of the shake tab share: the header strip with the chosen city,
// the city chooser, a table that ends where the page is cut off above the tab bar, and
// a new request whenever the page shows again with another city chosen, or after a
// load that failed; pulling the list down asks again.
class ClassifiedsListPage : public ui::ViewController {
    Q_OBJECT
public:
    static constexpr qreal kHeaderHeight = 40;
    static constexpr qreal kFailedStripHeight = 28;
    static inline const QString kLoadFailedText = QStringLiteral("加载失败，请下拉重试");

    explicit ClassifiedsListPage(const QString &title, QObject *parent = nullptr);
    ~ClassifiedsListPage() override;

    // The city chosen when the list was last asked for (empty: none chosen).
    QString shownCity() const { return m_shownCity; }
    ui::View *headerView() const { return m_headerView; }
    ui::TableView *tableView() const { return m_tableView; }
    // The strip saying the last load failed; null until one did.
    ui::Label *failedStrip() const { return m_failedStrip; }

    // Pushes the city chooser; the tab bar stays.
    void openCityChooser();
    // Pushes `page`, hiding the tab bar while it shows when told.
    void pushPage(ui::ViewController *page, bool hidesTabBar);

protected:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The strip under the bar, made once.
    ui::View *createHeaderStrip();
    // Puts the table under the header, down to where the page is cut off, with the
    // pull-down that asks for the list again.
    void placeTable(ui::TableView *table);
    // A list answer arrived (or failed): the pull-down rests; a failed list is asked for
    // again the next time the page shows, and a strip on the page says it failed.
    void listAnswered(bool failed);
    // Reads the chosen city into the header and asks for its rows.
    void loadCity();
    // The rows on show now answer the city last asked for.
    void rowsShown() { m_rowsCity = m_askedCity; }
    // A list that could not be had: the rows on show stay when they answer the city asked
    // for (a reload that failed) and go when they are another city's. True when they go.
    bool dropsShownRows();
    // The header shows `city`, whose rows the list asks for.
    virtual void showCity(const QString &city) = 0;
    // The rows on show go (they are another city's than the one asked for).
    virtual void dropRows() = 0;
    // Asks for the rows of `city` (never empty); an answer still out is dropped.
    virtual void requestList(const QString &city) = 0;

    rx::DisposeBag m_requests; // the list request under way

private:
    void relayoutTable();
    // A list already asked for follows a city stored meanwhile (the shake page's located
    // one), on screen or not.
    void cityStored();

    QPointer<ui::View> m_headerView;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Label> m_failedStrip;
    QString m_shownCity;
    QString m_askedCity; // of the last request
    QString m_rowsCity;  // whose rows are on show; empty: none
    bool m_loaded = false;
    bool m_loadFailed = false;
    rx::DisposeBag m_observers;
};
