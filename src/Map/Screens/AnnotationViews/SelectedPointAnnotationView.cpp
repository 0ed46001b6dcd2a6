#include "Map/Screens/AnnotationViews/SelectedPointAnnotationView.h"

#include "Controls/Icons/Icons.h"
#include "Platform/UI/ImageView.h"

namespace {
constexpr double kPinWidth = 25;
constexpr double kPinHeight = 35;
// How far below the pin's top the point lies.
constexpr double kTipFromTop = 32;
} // namespace

SelectedPointAnnotationView::SelectedPointAnnotationView(const platform::AnnotationPtr &annotation,
                                                         const QString &reuseIdentifier, QWidget *parent)
    : platform::AnnotationView(annotation, reuseIdentifier, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The view is the pin, placed so that the point lies 32 points below its top.
    resize(int(kPinWidth), int(kPinHeight));
    m_pin = new platform::ImageView(this);
    m_pin->setImage(Icons::image(IconId::InterestPin, QSizeF(kPinWidth, kPinHeight).toSize(), PaletteRole::Danger));
    m_pin->setGeometry(0, 0, int(kPinWidth), int(kPinHeight));
    setCenterOffset(QPointF(0, kPinHeight / 2 - kTipFromTop));
}

void SelectedPointAnnotationView::paintEvent(QPaintEvent *)
{
}
