/*
 * Declares the group-creation page and its row cell. The page is its own table's data source and
 * delegate, and answers from one of two section lists, chosen by m_searching. A cell holds a copy
 * of its model and hands clicks to a block; the page flips the check and writes the new mark back
 * to the cell.
 */
#pragma once

#include "core/ui/pages/JQXIMRootViewController.h"
#include "friends/JQXAddressBookModel.h"
#include "friends/JQXAddressBookViewModel.h"
#include "friends/JQXFriendsPages.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace kits {
// Being declared is enough for the shared pointer below; code that calls the list needs the kit's
// header.
class IMFriendList;
}
// A row of the tribe-creation page: avatar, name and the check mark.
class JQXInitiateTribeCell : public ui::TableViewCell {
    Q_OBJECT
public:
    explicit JQXInitiateTribeCell(const QString &reuseIdentifier = QStringLiteral("JQXInitiateTribeCell"),
                                  QWidget *parent = nullptr);

    ui::ImageView *logoImgView() const { return m_logoImgView; }
    ui::Label *nameLabel() const { return m_nameLabel; }
    ui::Button *selectBtn() const { return m_selectBtn; }
    // The reference shows the cell's current friend and changes with the next setModel, for
    // instance when the cell is reused.
    const JQXAddressBookModel &model() const { return m_model; }
    void setModel(const JQXAddressBookModel &model);
    // "0" unchecked ("weixuanzhong"), anything else checked ("xuanzhong").
    void setCellSelect(const QString &mark);
    QString shownMark() const { return m_mark; }
    void setClickSelectBtnBlock(std::function<void(const JQXAddressBookModel &, ui::Button *)> block) {
        m_clickSelectBtnBlock = std::move(block);
    }
    void clickSelectBtn();

protected:
    void layoutSubviews() override;

private:
    // The three subviews are children of the content view, which deletes them; these pointers just
    // observe and turn null.
    QPointer<ui::ImageView> m_logoImgView;
    QPointer<ui::Label> m_nameLabel;
    QPointer<ui::Button> m_selectBtn;
    JQXAddressBookModel m_model;
    QString m_mark;
    // May be empty, in which case a click does nothing.
    std::function<void(const JQXAddressBookModel &, ui::Button *)> m_clickSelectBtnBlock;
};

// "发起群聊": the messaging contacts with a check each; "确定" makes the tribe "群聊"
// of the user and the checked friends, in the order they were checked.
class JQXInitiateTribeViewController : public JQXIMRootViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
    Q_OBJECT
public:
    using Sections = QList<QList<JQXAddressBookModel>>;

    explicit JQXInitiateTribeViewController(QObject *parent = nullptr);
    ~JQXInitiateTribeViewController() override;

    void setViewModel(JQXAddressBookViewModel *viewModel);
    JQXAddressBookViewModel *viewModel() const { return m_viewModel; }

    // Has the same shape as data(): markArray()[s][r] is the mark of data()[s][r], "1" for checked
    // and "0" for not.
    const QList<QStringList> &markArray() const { return m_markArray; }
    const QList<JQXAddressBookModel> &selectList() const { return m_selectList; }
    const Sections &data() const { return m_data; }
    // Keeps the last result after endSearch, so check isSearching() before taking it for what the
    // table shows.
    const Sections &searchList() const { return m_searchList; }
    ui::TableView *tableView() const { return m_tableView; }
    ui::View *searchView() const { return m_searchView; }
    ui::TextField *textField() const { return m_textField; }

    // Flips the check of the friend with that person id.
    void toggleFriend(const QString &accountId);
    // Fills searchList and reloads the table, but doesn't switch the page into searching; editing
    // the text field does that.
    void searchListWithText(const QString &text);
    bool isSearching() const { return m_searching; }
    void endSearch();
    void headerViewClick();
    void rightButtonClick();

    int numberOfSections(ui::TableView *) override;
    int numberOfRows(ui::TableView *, int section) override;
    ui::TableViewCell *cellForRow(ui::TableView *tableView, const ui::IndexPath &indexPath) override;
    QString titleForHeader(ui::TableView *, int section) override;
    QStringList sectionIndexTitles(ui::TableView *) override;
    qreal heightForHeader(ui::TableView *, int section) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    std::shared_ptr<kits::IMFriendList> fetchedResultsController();
    JQXAddressBookModel friendAt(int section, int row) const;
    Sections getAddressBookArray() const;
    void rebuild();
    void initSubViews();
    void initSearchViewWithSelectList(const QList<JQXAddressBookModel> &list);
    void addTableHeaderView();
    QString markOf(const QString &accountId) const;

    QPointer<JQXAddressBookViewModel> m_viewModel;
    // Null until viewDidLoad fetches it, and still null when there is no messaging kit; the page
    // then shows no friends.
    std::shared_ptr<kits::IMFriendList> m_list;
    QList<QStringList> m_markArray;
    // The checked friends in checking order, stored as copies. rebuild drops those who left the
    // list but doesn't refresh the name or picture of those who stay.
    QList<JQXAddressBookModel> m_selectList;
    Sections m_data;
    Sections m_searchList;
    // Decides which section list the table reads, so each change of it has to be followed by a
    // reload.
    bool m_searching = false;
    QPointer<ui::View> m_searchView;
    QPointer<ui::TextField> m_textField;
    QPointer<ui::TableView> m_tableView;
    QPointer<ui::Label> m_footerLabel;
    JQXDarkBar m_darkBar;
};
