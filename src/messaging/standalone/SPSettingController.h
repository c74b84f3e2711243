#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <functional>

class SPSettingController;

// One row of the settings: its text and what selecting it runs on the page.
struct SPSettingItem {
    QString itemTitle;
    void (SPSettingController::*itemSelector)() = nullptr;
    static SPSettingItem initWithTitle(const QString &title, void (SPSettingController::*selector)()) {
        return SPSettingItem{title, selector};
    }
};

// "更多": the black list, customer service, the vendor's introduction, feedback, about
// (whose title hides the environment switch) and signing out.
class SPSettingController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit SPSettingController(QObject *parent = nullptr);

    QList<QList<SPSettingItem>> arraySections() const;
    static QList<SPSettingItem> arraySectionSetting();
    static QList<SPSettingItem> arraySectionAbout();
    static QList<SPSettingItem> arraySectionLogout();
    ui::TableView *tableView() const { return m_table; }

    void actionBlackList();
    void actionContactUs();
    void actionIntro();
    void actionFeedback();
    void actionAbout();
    void actionLogout();
    void actionSwitchEnvironment();
    static void setLastEnvironment(int environment);
    // The footer: the program's version and the build and kit dates.
    static QString footerText();
    // How the program ends after an environment was chosen (tests look instead).
    static void setQuitForTesting(std::function<void()> quit);

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(ui::TableView *) override { return 3; }
    int numberOfRows(ui::TableView *, int section) override { return int(arraySections().value(section).size()); }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    QString titleForFooter(ui::TableView *, int section) override { return section == 1 ? footerText() : QString(); }
    QWidget *viewForFooter(ui::TableView *table, int section) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override { return 50; }
    qreal heightForHeader(ui::TableView *, int) override { return 22; }
    void didSelectRow(ui::TableView *table, const ui::IndexPath &path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<ui::TableView> m_table;
};
