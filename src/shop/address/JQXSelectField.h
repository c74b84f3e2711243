#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QPointer>

#include <functional>

// A select field of the address pages: a bordered white label that shows its
// placeholder until a choice is made, under a transparent button of the same size
// with a small arrow at its right. Its tag names the level or choice it stands for.
class JQXSelectField : public ui::Label {
    Q_OBJECT
public:
    struct Arrow {
        const char *picture;
        QSizeF size;
        qreal rightInset;
    };

    JQXSelectField(const QString &placeholderText, int tag, const Arrow &arrow, QWidget *parent = nullptr);

    // The field of the region choosers: " " + word, a small down arrow, at `frame`.
    static JQXSelectField *chooserField(const QString &word, int tag, const QRectF &frame, QWidget *parent);

    int tag() const { return m_tag; }
    ui::Button *button() const { return m_button; }
    // What a tap on the field does.
    void setSelectAction(std::function<void(JQXSelectField *)> action);
    // A tap calls the page's btnSelect with this field while the page lives.
    template <typename Page> void setSelectTarget(Page *page) {
        QPointer<Page> self(page);
        setSelectAction([self](JQXSelectField *field) {
            if (self)
                self->btnSelect(field);
        });
    }

    QString placeholderText() const { return m_placeholder; }
    void showPlaceholder() { setText(m_placeholder); }
    bool showsPlaceholder() const { return text() == m_placeholder; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_placeholder;
    int m_tag;
    Arrow m_arrow;
    QPointer<ui::Button> m_button;
    QPointer<ui::View> m_arrowView;
};
