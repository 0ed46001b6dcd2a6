/*
 * Builds a 200 by 120 card of three buttons, each 40 high, and hands it to the base alert as its
 * content, with the alert's own texts left empty. One loop makes the buttons and stores them in
 * the members that the header's getters return.
 */
#include "Points/Screens/Marks/NewMarkPointAlert.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

// The three rows with hairlines between them.
class AlertRows : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const double scale = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
        // One physical pixel in logical units: a ratio of 2 gives 0.5. A ratio of zero or less
        // counts as 1, so the division stays valid.
        const double line = 1.0 / (scale > 0 ? scale : 1.0);
        for (int y : {40, 80})
            painter.fillRect(QRectF(0, y, width(), line), Palette::color(PaletteRole::Separator));
    }
};

} // namespace

NewMarkPointAlert::NewMarkPointAlert()
    : AlertView(QString(), QString(), QString(), QString())
{
    setTitleTopPadding(0);
    setTitleBottomPadding(0);
    setDismissWhenTouchedBackground(true);
    auto *rows = new AlertRows;
    rows->resize(200, 120);
    rows->setFixedSize(200, 120);
    static const char *const kTitles[] = {"添加文字", "添加语音", "添加视频"};
    // Same order as kTitles: index 1 is both the voice title and m_audio.
    QPushButton **targets[] = {&m_text, &m_audio, &m_video};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(KRLocalizedString(QString::fromUtf8(kTitles[i])), rows);
        button->setGeometry(0, 40 * i, 200, 40);
        button->setFlat(true);
        QFont font = button->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        button->setFont(font);
        button->setStyleSheet(QStringLiteral("QPushButton { color: black; border: none; background: transparent; }"));
        // Connected before an owner can reach the button, so dismiss() is called ahead of the
        // slots the owner connects later.
        connect(button, &QPushButton::clicked, this, [this] { dismiss(); });
        *targets[i] = button;
    }
    setContentView(rows);
}
