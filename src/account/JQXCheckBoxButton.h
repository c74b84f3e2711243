#pragma once

#include "platform/ui/Button.h"

#include <QIcon>

class JQXCheckBoxButton;

// Told of every change of a check box.
class JQXCheckBoxButtonDelegate {
public:
    virtual ~JQXCheckBoxButtonDelegate() = default;
    virtual void didSelectedCheckBox(JQXCheckBoxButton *checkBox, bool checked) = 0;
};

// A check box: a 12-point picture per state at the left, its title after it. A tap
// flips it; every change reaches the delegate.
class JQXCheckBoxButton : public ui::Button {
    Q_OBJECT
public:
    static constexpr int kImageSide = 12;
    static constexpr int kTitleX = 14;

    // The delegate is not owned; the page that owns the box is its delegate. Starts
    // unchecked.
    JQXCheckBoxButton(JQXCheckBoxButtonDelegate *delegate, const QIcon &nImage, const QIcon &sImage,
                      QWidget *parent = nullptr);

    bool checked() const { return m_checked; }
    // Does nothing when the state is already `checked`.
    void setChecked(bool checked);
    JQXCheckBoxButtonDelegate *delegate() const { return m_delegate; }
    void setDelegate(JQXCheckBoxButtonDelegate *delegate) { m_delegate = delegate; }

    // The tap.
    void checkboxBtnChecked();

private:
    void tellDelegate();

    bool m_checked = false;
    JQXCheckBoxButtonDelegate *m_delegate = nullptr;
};
