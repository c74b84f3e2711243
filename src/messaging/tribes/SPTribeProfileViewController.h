#pragma once

#include "kits/im/IMKit.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <optional>

namespace ui {
class ImageView;
class Label;
class Switch;
class View;
} // namespace ui

// One tribe and what the user can do with it: the notice, the members, the editor and
// the QR code for members, the message settings, the nickname, and one button that
// joins, quits or dissolves by the user's standing.
class SPTribeProfileViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    Q_OBJECT
public:
    enum class Row { Notice, Members, Editor, QRCode, MessageState, AtMessages, Nickname, Action };

    explicit SPTribeProfileViewController(QObject *parent = nullptr);
    ~SPTribeProfileViewController() override;

    kits::IMTribe tribe() const { return m_tribe; }
    void setTribe(const kits::IMTribe &tribe) { m_tribe = tribe; }
    std::optional<kits::IMTribeMember> myTribeMember() const { return m_me; }
    uint countOfMembers() const { return m_count; }

    void reloadData();
    void requestTribe();
    void requestTribeMembers();
    void joinToTribe();
    void exitFromTribe();
    void disbandTribe();
    void modifyMyNickname(const QString &nickname);
    void handleRequestError(const rx::Error *error, const QString &name);
    void dismissViewController();
    void addTribeCallbackBlocks();
    void removeTribeCallbackBlocks();
    QString description() const;

    // The rows of a section now, and what a row shows.
    QList<Row> rows(int section) const;
    QString textOf(Row row) const;
    QString detailOf(Row row) const;
    // A tap on a row, as the user makes it.
    void selectRow(int section, int row);
    ui::TableView *tableView() const { return m_table; }
    ui::Label *tribeNameLabel() const { return m_name; }
    ui::Label *tribeIDLabel() const { return m_id; }
    ui::Switch *atSwitch() const { return m_atSwitch; }
    // The header's stretch for a content offset (the cover's scale and the top inset).
    void stretchHeader(qreal offsetY);
    qreal coverScale() const { return m_coverScale; }
    ui::ImageView *coverImageView() const { return m_cover; }

    // TableViewDataSource / TableViewDelegate
    int numberOfSections(ui::TableView *) override { return 4; }
    int numberOfRows(ui::TableView *, int section) override { return int(rows(section).size()); }
    ui::TableViewCell *cellForRow(ui::TableView *table, const ui::IndexPath &path) override;
    qreal heightForRow(ui::TableView *, const ui::IndexPath &path) override;
    qreal heightForHeader(ui::TableView *, int section) override { return sectionGap(section); }
    qreal heightForFooter(ui::TableView *, int section) override { return sectionGap(section); }
    void didSelectRow(ui::TableView *table, const ui::IndexPath &path) override;
    void scrollViewDidScroll(ui::TableView *table) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    int role() const { return m_me ? m_me->role : 0; }
    // An outsider's empty member section closes up; the other gaps are the table's own.
    qreal sectionGap(int section) const { return section == 1 && !m_me ? 0.01 : ui::TableView::kAutomaticDimension; }
    // The owner of an ordinary tribe dissolves it; every other member quits.
    bool ownsOrdinaryTribe() const { return role() == 1 && m_tribe.type == 0; }
    void leave(bool dissolve);
    void showMessageStateSheet();
    void showNicknameDialog();
    void pushPage(const QString &identifier, int editMode = -1);
    QWidget *tipHost();
    static void tellOutcome(const rx::Error *error, const QString &name, QWidget *host);

    kits::IMTribe m_tribe;
    std::optional<kits::IMTribeMember> m_me;
    uint m_count = 0;
    QPointer<ui::TableView> m_table;
    QPointer<ui::View> m_header;
    QPointer<ui::ImageView> m_cover;
    QPointer<ui::ImageView> m_avatar;
    QPointer<ui::Label> m_name;
    QPointer<ui::Label> m_id;
    QPointer<ui::Switch> m_atSwitch;
    qreal m_coverScale = 1;
    bool m_registered = false;
};
