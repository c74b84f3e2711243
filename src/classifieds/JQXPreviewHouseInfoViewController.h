#pragma once

#include "core/ui/views/JQXAutoCarouselView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

// "预览" of a house the user is writing: the picked photos on the auto carousel and
// the description under "房源描述". It sends nothing and changes nothing of the form.
class JQXPreviewHouseInfoViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXPreviewHouseInfoViewController(QObject *parent = nullptr);
    ~JQXPreviewHouseInfoViewController() override;

    QString descriptInfo() const { return m_descriptInfo; }
    void setDescriptInfo(const QString &text) { m_descriptInfo = text; }
    QList<QPixmap> carouselArray() const { return m_carouselArray; }
    void setCarouselArray(const QList<QPixmap> &pictures) { m_carouselArray = pictures; }

    ui::ScrollView *scrollView() const { return m_scrollView; }
    JQXAutoCarouselView *autoCarouseView() const { return m_autoCarouseView; }
    ui::Label *describeText() const { return m_describeText; }

    void leftButtonClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void configNavgationBar();
    void configUI();

    QString m_descriptInfo;
    QList<QPixmap> m_carouselArray;
    QPointer<ui::ScrollView> m_scrollView;
    QPointer<JQXAutoCarouselView> m_autoCarouseView;
    QPointer<ui::Label> m_describeText;
};
