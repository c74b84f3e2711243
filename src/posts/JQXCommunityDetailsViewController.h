#pragma once

#include "community/JQXCommunityInfoModel.h"
#include "community/JQXHomeFeelAttentionModel.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class JQXCommunityDetailViewModel;

// A post's detail ("详情"). What the lists hand it; the posts work builds the page.
class JQXCommunityDetailsViewController : public ui::ViewController {
    Q_OBJECT
public:
    // The praise made here, for the opening list: the new count and the list's row.
    using PraiseClick = std::function<void(const QString &num, const ui::IndexPath &path)>;

    // Full-size and small picture addresses, the community, the post.
    JQXCommunityDetailsViewController(const QStringList &imageArray, const QStringList &thumArray,
                                      const JQXHomeFeelAttentionModel &attentionModel,
                                      const JQXCommunityInfoModel &cellModel, QObject *parent = nullptr);
    ~JQXCommunityDetailsViewController() override;

    const QStringList &imageArray() const { return m_imageArray; }
    const QStringList &thumArray() const { return m_thumArray; }
    const JQXHomeFeelAttentionModel &attentionModel() const { return m_attentionModel; }
    const JQXCommunityInfoModel &cellModel() const { return m_cellModel; }

    QString navColor() const { return m_navColor; }
    void setNavColor(const QString &color) { m_navColor = color; }
    ui::IndexPath InfoIndexPath() const { return m_infoIndexPath; }
    void setInfoIndexPath(const ui::IndexPath &path) { m_infoIndexPath = path; }
    JQXCommunityDetailViewModel *viewModel() const;
    void setViewModel(JQXCommunityDetailViewModel *viewModel);
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    QString source_type() const { return m_sourceType; }
    void setSource_type(const QString &type) { m_sourceType = type; }
    const PraiseClick &praiseClick() const { return m_praiseClick; }
    void setPraiseClick(PraiseClick block) { m_praiseClick = std::move(block); }

protected:
    void viewDidLoad() override;

private:
    QStringList m_imageArray;
    QStringList m_thumArray;
    JQXHomeFeelAttentionModel m_attentionModel;
    JQXCommunityInfoModel m_cellModel;
    QString m_navColor;
    ui::IndexPath m_infoIndexPath;
    QPointer<JQXCommunityDetailViewModel> m_viewModel;
    QString m_type;
    QString m_sourceType;
    PraiseClick m_praiseClick;
};
