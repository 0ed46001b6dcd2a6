/*
 * Shows a white page with five fixed photo rules in one wrapped label. The label is built once on
 * load; each layout pass measures the same text at the current width and resizes the label to fit.
 */
#include "Outings/Screens/Certification/UploadPhotoRequireViewController.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>
#include <QStringList>

#include <cmath>

namespace {
using platform::keytext::text;
} // namespace

UploadPhotoRequireViewController::UploadPhotoRequireViewController(QObject *parent)
    : platform::ViewController(parent)
{
}

QString UploadPhotoRequireViewController::rulesText()
{
    return QStringList{text("1.请上传清晰彩色，完整的原件扫描或者照片。"), text("2.身份证各项信息及头像清晰可见，容易识别。"),
                       text("3.证件必须真实拍摄，不能使用复印件。"), text("4.建议横屏拍摄，以满足照片上传的效果。"),
                       text("5.手持照需免冠、五官可见，完整露出手臂耳朵。")}
        .join(QStringLiteral("\n\n"));
}

void UploadPhotoRequireViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(text("拍照要求"));
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    auto *label = new QLabel(rulesText(), view());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(KitStyle::font(FontRole::Headline));
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                             .arg(Palette::color(PaletteRole::TextSubtle).name()));
    m_label = label;
}

void UploadPhotoRequireViewController::viewDidLayoutSubviews()
{
    // The pointer is null until viewDidLoad has made the label, so an earlier layout pass does
    // nothing.
    if (!m_label)
        return;
    // Leaves 20 free on each side: a view 320 wide gives a label of 280.
    const int width = view()->width() - 40;
    const double height = TextSizing::heightWithFont(rulesText(), m_label->font(), width);
    // Rounded up with 2 to spare so the last line is not cut: 300.2 becomes 303.
    m_label->setGeometry(20, 84, width, int(std::ceil(height)) + 2);
}
