/*
 * Declares a page of fixed rules whose one text is both drawn and measured, with the label made on
 * load and placed on layout.
 */
#pragma once

#include "Platform/UI/ViewController.h"

#include <QPointer>
#include <QString>

// "拍照要求": the five rules of the identity photos.
class UploadPhotoRequireViewController : public platform::ViewController
{
    Q_OBJECT
public:
    explicit UploadPhotoRequireViewController(QObject *parent = nullptr);
    static QString rulesText();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    QPointer<QWidget> m_label;
};
