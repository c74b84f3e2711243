#pragma once

#include "platform/ui/ViewController.h"

// Finds a person by account and adds them; the messaging work builds it.
class SPSearchContactViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit SPSearchContactViewController(QObject *parent = nullptr);

    // "YES": the page sets up its own bar, titled "添加老乡".
    QString mark() const { return m_mark; }
    void setMark(const QString &mark);

protected:
    void viewDidLoad() override;

private:
    QString m_mark;
};
