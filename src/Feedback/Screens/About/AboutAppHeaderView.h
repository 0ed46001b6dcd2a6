#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>


// The top of the about page: the logo, the application's name and build, and the button to
// the update log beside the build.
class AboutAppHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit AboutAppHeaderView(QWidget *parent = nullptr);

    platform::ImageView *imageView() const { return m_imageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *versonLabel() const { return m_versonLabel; }
    KRButton *versionButton() const { return m_versionButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViews();
    void layoutSubviews();

    QPointer<platform::ImageView> m_imageView;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_versonLabel;
    QPointer<KRButton> m_versionButton;
};
