/*
 * Puts a caption over a compose image grid made by FeedRoutes and keeps the footer's height in
 * step with it. The grid reports a new height through a callback to gridResized, which resizes
 * both widgets and sets the footer on the table again. Reading and replacing pictures goes through
 * the functions the grid was returned with.
 */
#include "Feedback/Screens/FeedbackViews/FeedbackPicturesFooter.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feed/FeedRoutes.h"

#include <QLabel>

FeedbackPicturesFooter::FeedbackPicturesFooter(platform::ViewController *host, double width, platform::TableView *table)
    : m_table(table)
{
    setGeometry(0, 0, int(width), int(kHeight));
    platform::setBackgroundColor(this, Qt::transparent);
    auto *caption = new QLabel(KRLocalizedString(QStringLiteral("附带图片（非必填）")), this);
    caption->setFont(KitStyle::font(FontRole::Body));
    caption->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TextWarmGrey)));
    caption->setGeometry(5, 0, int(width - 10), int(kCaptionHeight));

    FeedRoutes::ComposeImageGridRequest request;
    request.parent = this;
    request.host = host;
    request.limit = kMaxPictures;
    request.photosOnly = true;
    request.noWatermark = true;
    // The grid keeps this callback, so it holds the footer weakly.
    QPointer<FeedbackPicturesFooter> self(this);
    request.resized = [self](double height) {
        if (self)
            self->gridResized(height);
    };
    m_grid = FeedRoutes::shared().makeComposeImageGrid(request);
    // This tracked copy turns null when the grid's widget is deleted; the other methods test it
    // before they use the grid.
    m_gridView = m_grid.view;
    if (m_gridView)
        m_gridView->setGeometry(5, int(kCaptionHeight), int(width - 10), int(kGridHeight));
    if (m_table)
        m_table->setTableFooterView(this);
}

QList<QImage> FeedbackPicturesFooter::pictures() const
{
    return m_gridView && m_grid.originalImages ? m_grid.originalImages() : QList<QImage>();
}

void FeedbackPicturesFooter::setPictures(const QList<QImage> &pictures)
{
    if (!m_gridView || !m_grid.setImages)
        return;
    m_grid.setImages(pictures);
}

// A grid height of 250 makes the footer 250 + 30 = 280 high. The width stays as it was.
void FeedbackPicturesFooter::gridResized(double gridHeight)
{
    resize(width(), int(gridHeight + kCaptionHeight));
    if (m_gridView)
        m_gridView->resize(m_gridView->width(), int(gridHeight));
    if (m_table)
        m_table->setTableFooterView(this);
}
