#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class JQXStartLoginViewModel;

// The login gate that every page presents, in a navigation controller, when it needs a
// user and finds no session.
class JQXStartLoginViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXStartLoginViewController(QObject *parent = nullptr);
    ~JQXStartLoginViewController() override;

    JQXStartLoginViewModel *viewModel() const;
    // Takes the view model; set by the presenting page.
    void setViewModel(JQXStartLoginViewModel *viewModel);

    // Dismisses the gate (and the navigation controller it was presented in).
    void close();

protected:
    void viewDidLoad() override;

private:
    QPointer<JQXStartLoginViewModel> m_viewModel;
};
