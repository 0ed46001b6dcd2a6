#pragma once

#include "Profile/Services/Level/LevelUpModel.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class AwardsView;
class QLabel;
class QPushButton;

namespace platform {
class ImageView;
}

// The content of the level-up popup: the header with the level badge and the congratulation,
// five lines of the user's statistics, the coupon and change awards and the confirm button.
class LevelUpgradeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kWidth = 298.5;
    static constexpr double kHeight = 400;
    static constexpr double kHeaderHeight = 180.5;
    static constexpr double kLineHeight = 25;

    // A text with the part drawn in the highlight font and colour.
    struct HighlightedText
    {
        QString text;
        int start = 0;
        int length = 0;
        QString highlighted() const { return text.mid(start, length); }
    };

    explicit LevelUpgradeView(QWidget *parent = nullptr);

    // 400, or taller by the awards strip less 15 when coupons or change came with the level.
    static double heightForModel(const LevelUpModel &model);
    // Characters of the integer written with "%ld", of the value written with "%.1f%%".
    static int lenOfNum(qint64 value);
    static int lenOfFloat(double value);
    // "   我的岚宝等级\n升级到LV%ld了！", the letters LV and the number highlighted.
    static HighlightedText congratulation(qint64 level);
    // The five statistic lines, each with its number highlighted.
    static QList<HighlightedText> statisticLines(const LevelUpModel &model);

    const LevelUpModel &levleModel() const { return m_model; }
    void setLevleModel(const LevelUpModel &model);

    std::function<void()> confirmBlock;
    std::function<void(const AwardPtr &award)> awardClick;

    void confirmClick();

    QLabel *levelLabel() const { return m_levelLabel; }
    QLabel *congratulationLabel() const { return m_congratulationLabel; }
    QList<QLabel *> statisticLabels() const { return m_statisticLabels; }
    AwardsView *awardsView() const { return m_awardsView; }
    QWidget *awardsLine() const { return m_line; }
    QPushButton *confirmButton() const { return m_confirmButton; }

    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_header = nullptr;
    platform::ImageView *m_badge = nullptr;
    QLabel *m_levelLabel = nullptr;
    QLabel *m_congratulationLabel = nullptr;
    QWidget *m_body = nullptr;
    QList<QLabel *> m_statisticLabels;
    QWidget *m_line = nullptr;
    AwardsView *m_awardsView = nullptr;
    QPushButton *m_confirmButton = nullptr;
    LevelUpModel m_model;
};
