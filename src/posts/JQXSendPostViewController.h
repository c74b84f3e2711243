#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class JQXSendPostViewModel;

// "发帖": a new post in a community. What the community page hands it; the posts work
// builds the page.
class JQXSendPostViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXSendPostViewController(QObject *parent = nullptr);
    ~JQXSendPostViewController() override;

    // The community the post goes to.
    QString cid() const { return m_cid; }
    void setCid(const QString &cid) { m_cid = cid; }
    JQXSendPostViewModel *viewModel() const;
    void setViewModel(JQXSendPostViewModel *viewModel);

protected:
    void viewDidLoad() override;

private:
    QString m_cid;
    QPointer<JQXSendPostViewModel> m_viewModel;
};
