#pragma once

#include "circle/JQXTimelineViewController.h"

#include "core/ui/kit/BarLook.h"
#include "platform/ui/Button.h"

// "朋友圈": the posts of the user and the user's friends, newest first, under a line
// that invites a post. Hosted by the "diz" tab as its "人脉圈" page, or pushed.
class JQXCircleViewController : public JQXTimelineViewController {
    Q_OBJECT
public:
    explicit JQXCircleViewController(QObject *parent = nullptr);
    ~JQXCircleViewController() override;

    // Page 1 of the friends' posts (or, with a later "pageNumber", the next page).
    void loadCircleInfoList();
    // The header's line and the camera: the composer, with no session check.
    void sendPostedClick();
    void sendCommunityButtonClick();
    // A follow button's handler nothing calls.
    void focusBtnClick(ui::Button *button);
    ui::Button *postedBarButton() const { return m_postedBar; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void loadList() override { loadCircleInfoList(); }
    QString flowerNavColor() const override { return QStringLiteral("2"); }
    void afterFailure(const rx::Error &error) override;

private:
    // A page of the "diz" tab rather than pushed.
    bool isHosted() const;
    void creatHeadView();
    void configNavgationBar();

    QPointer<ui::Button> m_postedBar;
    JQXBarLook m_barLook;
    bool m_ledToLogin = false;
};
