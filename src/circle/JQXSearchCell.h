/*
 * Declares a table row that keeps its own copy of one search result beside the views showing it:
 * setModel() fills both together, and model() tells what the row was last given.
 */
#pragma once

#include "circle/JQXSearchModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <QPointer>

// A found user: avatar and nickname over a hairline.
class JQXSearchCell : public ui::TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("cell");

    explicit JQXSearchCell(Style style = Style::Default, const QString &reuseIdentifier = kIdentifier);
    ~JQXSearchCell() override;

    void setModel(const JQXSearchModel &model);
    const JQXSearchModel &model() const { return m_model; }
    ui::ImageView *avater() const { return m_avater; }
    ui::Label *nameLabel() const { return m_nameLabel; }

protected:
    void layoutSubviews() override;

private:
    JQXSearchModel m_model;
    // The content view is the parent of these views and deletes them; the guarded pointers own
    // nothing.
    QPointer<ui::ImageView> m_avater;
    QPointer<ui::Label> m_nameLabel;
    QPointer<ui::View> m_lineView;
};
