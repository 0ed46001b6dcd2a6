#pragma once

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QPointer>
#include <QWidget>

class KRButton;
class KorvaIMProfileButton;
class QLabel;
class TeamHeadView;

class TeamHeadViewDelegate
{
public:
    virtual ~TeamHeadViewDelegate() = default;
    // index: TeamHeadView::kQRCodeButton, kPictureButton, kEditPictureButton, kEditNameButton.
    virtual void teamHeadViewDidClick(TeamHeadView *headView, quint8 index) {}
};

// The 90-point header of a team's table: picture, name, team number and a QR button, plus
// picture and name edit buttons that only the team's creator sees. It reports taps; the screen
// decides what they do.
class TeamHeadView : public QWidget
{
    Q_OBJECT
public:
    static constexpr quint8 kQRCodeButton = 1;
    static constexpr quint8 kPictureButton = 2;
    static constexpr quint8 kEditPictureButton = 3;
    static constexpr quint8 kEditNameButton = 4;
    static constexpr int kHeight = 90;

    explicit TeamHeadView(QWidget *parent = nullptr);
    ~TeamHeadView() override;

    KorvaIMTeamInfoPtr teamInfo() const { return m_teamInfo; }
    void setTeamInfo(const KorvaIMTeamInfoPtr &team);

    // Not owned; clear it before it goes away.
    void setDelegate(TeamHeadViewDelegate *delegate) { m_delegate = delegate; }

    KorvaIMProfileButton *imageBtn() const;
    KRButton *imageEditBtn() const;
    QLabel *nameLb() const;
    KRButton *nameEditBtn() const;
    QLabel *teamIdLb() const;
    KRButton *twoDimensionBtn() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    KRButton *makeButton(quint8 index);
    void clicked(quint8 index);
    void layoutSubviews();

    KorvaIMTeamInfoPtr m_teamInfo;
    TeamHeadViewDelegate *m_delegate = nullptr;
    QPointer<KorvaIMProfileButton> m_imageBtn;
    QPointer<KRButton> m_imageEditBtn;
    QPointer<QLabel> m_nameLb;
    QPointer<KRButton> m_nameEditBtn;
    QPointer<QLabel> m_teamIdLb;
    QPointer<KRButton> m_twoDimensionBtn;
};
