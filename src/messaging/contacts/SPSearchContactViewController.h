#pragma once

#include "kits/im/IMTypes.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QHash>
#include <QImage>
#include <QPointer>

namespace ui {
class Label;
class TextField;
class View;
} // namespace ui

// "添加老乡": the user types an account and presses return; the strip "搜索：" then
// shows the text, and a tap on it looks the account up. A person found opens on the
// person page; otherwise a tip says so.
class SPSearchContactViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit SPSearchContactViewController(QObject *parent = nullptr);

    // "YES": the page sets up its own bar.
    QString mark() const { return m_mark; }
    void setMark(const QString &mark) { m_mark = mark; }

    ui::TextField *searchTextField() const { return m_field; }
    ui::View *searchStrip() const { return m_strip; }
    QString stripText() const;
    bool isLookingUp() const { return m_lookingUp; }

    // The result list: nothing fills it; it stands ready.
    QList<kits::IMPerson> results() const { return m_results; }
    void setResults(const QList<kits::IMPerson> &results);
    QHash<QString, QString> &cachedDisplayNames() { return m_names; }
    QHash<QString, QImage> &cachedAvatars() { return m_avatars; }
    ui::TableView *resultTableView() const { return m_table; }

    void setupNavgationBar();
    void leftButtonClick();
    void onSearch();
    void clickSearchView();
    void addContactButtonTapped() {}

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(ui::TableView *, int) override { return int(m_results.size()); }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    void didSelectRow(ui::TableView *table, const ui::IndexPath &path) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &) override { return 64; }

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_mark;
    QPointer<ui::TextField> m_field;
    QPointer<ui::View> m_strip;
    QPointer<ui::Label> m_stripText;
    QPointer<ui::TableView> m_table;
    QList<kits::IMPerson> m_results;
    QHash<QString, QString> m_names;
    QHash<QString, QImage> m_avatars;
    bool m_lookingUp = false;
};
