#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class JQXSendFlowerViewModel;

// "送桃": gives peaches to a post. What its openers hand it; the posts work builds the
// page.
class JQXSendFlowerViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXSendFlowerViewController(QObject *parent = nullptr);
    ~JQXSendFlowerViewController() override;

    JQXSendFlowerViewModel *viewModel() const;
    void setViewModel(JQXSendFlowerViewModel *viewModel);
    // "1": the light bar of the community pages.
    QString navColor() const { return m_navColor; }
    void setNavColor(const QString &color) { m_navColor = color; }
    QString topicid() const { return m_topicid; }
    void setTopicid(const QString &topicid) { m_topicid = topicid; }

protected:
    void viewDidLoad() override;

private:
    QPointer<JQXSendFlowerViewModel> m_viewModel;
    QString m_navColor;
    QString m_topicid;
};
