#pragma once

#include "core/models/JQXOrderProvinceModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

// A one-wheel pick of one entry from a short list of regions (or fixed choices),
// shown in the host's window above everything on a dimmed layer that takes every
// touch outside its card. "确定" hands the entry under the wheel to the callback once;
// "取消" closes without an answer.
class JQXAreaChoosePopView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
    Q_OBJECT
public:
    using ChooseBlock = std::function<void(const JQXOrderProvinceModel &)>;

    static constexpr int kCardHeight = 240;
    static constexpr int kHeadHeight = 40;
    static constexpr int kRowHeight = 40;

    // Shows a pop-up over `view`'s window with its own copy of `array`, the first entry
    // chosen. Answers the pop-up, or nullptr when `view` is in no window (nothing shows).
    static JQXAreaChoosePopView *showPopInView(QWidget *view, ChooseBlock chooseBlock,
                                               const QList<JQXOrderProvinceModel> &array, const QString &title);
    static JQXAreaChoosePopView *initPopView(QWidget *view, const QString &title);
    // The same over a page's view; the choice goes to the page's `apply` while the page lives.
    template <typename Page>
    static JQXAreaChoosePopView *showPopForPage(Page *page, void (Page::*apply)(const JQXOrderProvinceModel &),
                                                const QList<JQXOrderProvinceModel> &array, const QString &title) {
        QPointer<Page> self(page);
        return showPopInView(
            page->view(),
            [self, apply](const JQXOrderProvinceModel &chosen) {
                if (self)
                    (self.data()->*apply)(chosen);
            },
            array, title);
    }

    ~JQXAreaChoosePopView() override;

    // "取消": closes; the callback is dropped uncalled.
    void cancelToobar();
    // "确定": with an entry chosen, closes and calls the callback with it; else nothing.
    void sureToobar();

    const QList<JQXOrderProvinceModel> &pickArray() const { return m_pickArray; }
    const std::optional<JQXOrderProvinceModel> &chooseModel() const { return m_chooseModel; }
    QString title() const { return m_title; }
    ui::PickerView *choosePicker() const { return m_choosePicker; }
    ui::Button *cancelButton() const { return m_cancelButton; }
    ui::Button *sureButton() const { return m_sureButton; }
    ui::View *cardView() const { return m_card; }

    // The wheel.
    int numberOfComponents(ui::PickerView *) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView *, int component) override;
    QString titleForRow(ui::PickerView *, int row, int component) override;
    QWidget *viewForRow(ui::PickerView *, int row, int component, QWidget *reusingView) override;
    qreal rowHeightForComponent(ui::PickerView *, int) override { return kRowHeight; }
    void didSelectRow(ui::PickerView *, int row, int component) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    JQXAreaChoosePopView(const QString &title, QWidget *parent);
    void createDatePickView();
    void layoutCard();
    void close();

    ChooseBlock m_chooseBlock;
    QList<JQXOrderProvinceModel> m_pickArray;
    std::optional<JQXOrderProvinceModel> m_chooseModel;
    QString m_title;
    QPointer<ui::View> m_card;
    QPointer<ui::View> m_head;
    QPointer<ui::Label> m_titleLabel;
    QPointer<ui::Button> m_cancelButton;
    QPointer<ui::Button> m_sureButton;
    QPointer<ui::PickerView> m_choosePicker;
    bool m_closed = false;
};
