/*
 * Declares a page that is its own table's data source and delegate, so the table calls straight
 * back into it for rows, cells and heights. The outside gives it a community id and can read the
 * table, the items and the picture addresses; the rest is driven by the view's loading and layout.
 */
#pragma once

#include "community/JQXIntroduceModel.h"
#include "platform/rx/Disposable.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <QList>
#include <QStringList>

// "欢迎您": what a community says about itself, item by item, loaded once.
class JQXCommunityIntroduceViewController : public ui::ViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("欢迎您");

    explicit JQXCommunityIntroduceViewController(QObject *parent = nullptr);
    ~JQXCommunityIntroduceViewController() override;

    QString aid() const { return m_aid; }
    // Set this before the view loads. A later change does not fetch again by itself.
    void setAid(const QString &aid) { m_aid = aid; }
    ui::TableView *tableView() const { return m_tableView; }
    const QList<JQXIntroduceModel> &introduceArr() const { return m_introduceArr; }
    const QStringList &imageArray() const { return m_imageArray; }

    void requestCommuntiyIntroduce();
    // Replaces the pictures last browsed; called with the tapped item's pictures just before the
    // browser opens.
    void setImageArrayAndThumArray(const QList<JQXPictureModel> &pictures);
    void leftButtonClick();

    int numberOfRows(ui::TableView *tableView, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    qreal heightForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    void didSelectRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void answered(const QJsonValue &answer);

    QString m_aid;
    // Null until viewDidLoad, and null again if the table is deleted along with its parent view.
    QPointer<ui::TableView> m_tableView;
    // Holds the open or closed state of each item besides its content, so row numbers index
    // straight into it.
    QList<JQXIntroduceModel> m_introduceArr;
    QList<JQXPictureModel> m_imageArrayAndThumArray;
    // Derived from m_imageArrayAndThumArray and handed to the photo browser.
    QStringList m_imageArray;
    rx::DisposeBag m_bag; // last: the request ends first
};
