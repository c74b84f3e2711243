#pragma once

#include "platform/ui/TextField.h"

#include <QPixmap>

// The styled search field of the navigation bars: a stretched rounded background,
// a magnifier at the left and a clear button, both always shown. Pages set the
// placeholder, font, colours and frame.
class JQXSearchBar : public ui::TextField {
    Q_OBJECT
public:
    explicit JQXSearchBar(QWidget *parent = nullptr);
    static JQXSearchBar *searchBar(QWidget *parent = nullptr) { return new JQXSearchBar(parent); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_background;
};
