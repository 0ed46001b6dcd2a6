#pragma once

#include "Controls/Buttons/KRWebImageButton.h"
#include "Platform/UI/ImageView.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class KorvaIMTeamInfo;
class KorvaIMUserInfo;

// The QR card of a team or of a user over the whole window: the picture and name, the code of
// the team or user card link, the hint to scan it with the application, "保存" into the photo
// album and "分享", which the opener carries out. A tap beside the buttons closes it.
class QRCodePopupView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCardWidth = 250;
    static constexpr int kCardHeight = 380;
    static constexpr int kCodeSide = 220;

    using ShareHandler = std::function<void(QRCodePopupView *popup)>;

    explicit QRCodePopupView(QWidget *parent = nullptr);
    ~QRCodePopupView() override;

    // 0 a user card; any other value a team.
    quint8 type() const { return m_type; }
    void setType(quint8 type) { m_type = type; }
    void setTeamInfo(const std::shared_ptr<KorvaIMTeamInfo> &team);
    void setUserInfo(const std::shared_ptr<KorvaIMUserInfo> &user);
    // A caller's own picture, kept instead of one drawn here.
    void setQRCodeImage(const QImage &image);
    QImage QRCodeImage() const { return m_qrCodeImage; }
    // The link drawn here; empty when the caller gave the picture.
    QString QRCodeString() const { return m_qrCodeString; }
    void setShareHandler(ShareHandler handler) { m_shareHandler = std::move(handler); }

    KRWebImageButton *imageBtn() const { return m_imageBtn; }
    QLabel *titleLb() const { return m_titleLb; }
    platform::ImageView *subImageView() const { return m_subImageView; }
    QLabel *subTitleLb() const { return m_subTitleLb; }
    QLabel *subTitleLb2() const { return m_subTitleLb2; }
    platform::ImageView *QRCodeImageView() const { return m_qrCodeImageView; }
    KRButton *saveBtn() const { return m_saveBtn; }
    KRButton *shareBtn() const { return m_shareBtn; }
    QWidget *card() const { return m_card; }

    void showInView(QWidget *view);
    void viewDisappear();

    void saveBtnClick();
    void shareBtnClick();
    void backGroundClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initViews();
    void layoutSubviews();
    // The code of the team or user card link, drawn once unless the caller gave one.
    void makeQRCodeImageIfNeeded();
    void placeGenderIcon();

    quint8 m_type = 0;
    std::shared_ptr<KorvaIMTeamInfo> m_teamInfo;
    std::shared_ptr<KorvaIMUserInfo> m_userInfo;
    QImage m_qrCodeImage;
    QImage m_icon; // the picture at the centre of the code, once decoded
    bool m_decodingIcon = false;
    bool m_iconDecoded = false;
    QString m_qrCodeString;
    ShareHandler m_shareHandler;
    QPointer<QWidget> m_card;
    QPointer<KRWebImageButton> m_imageBtn;
    QPointer<QLabel> m_titleLb;
    QPointer<platform::ImageView> m_subImageView;
    QPointer<QLabel> m_subTitleLb;
    QPointer<QLabel> m_subTitleLb2;
    QPointer<platform::ImageView> m_qrCodeImageView;
    QPointer<QLabel> m_hintLb;
    QPointer<KRButton> m_saveBtn;
    QPointer<KRButton> m_shareBtn;
};
