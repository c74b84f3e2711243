/*
 * Carries one picture's model from the caller to the page: setModel only stores it, and loading
 * the view fills the image view and the label from it. A model set after that changes model() but
 * not what is shown.
 */
#pragma once

#include "community/JQXCarouselModel.h"
#include "platform/ui/ViewController.h"

namespace ui {
class ImageView;
class Label;
class ScrollView;
} // namespace ui

// "详情": one carousel picture at full width with its description; no request.
class JQXCarouselDetailViewController : public ui::ViewController {
    Q_OBJECT
public:
    explicit JQXCarouselDetailViewController(QObject *parent = nullptr);
    ~JQXCarouselDetailViewController() override;

    const JQXCarouselModel &model() const { return m_model; }
    void setModel(const JQXCarouselModel &model) { m_model = model; }

    ui::ImageView *pictureView() const { return m_picture; }
    ui::Label *descriptionLabel() const { return m_description; }
    void leftButtonClick();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupNavgationBar();
    void setupScrollView();

    JQXCarouselModel m_model;
    // These stay null until viewDidLoad, so the accessors can return null. Each view is created
    // with a parent and is not deleted by this class.
    ui::ScrollView *m_scrollView = nullptr;
    ui::ImageView *m_picture = nullptr;
    ui::Label *m_description = nullptr;
};
