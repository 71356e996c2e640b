#pragma once
#include <QDialog>

struct ImageProperties;

// "Image Properties": the document's file, sizes and dimensions, with one OK button.
class frmImgprops : public QDialog {
    Q_OBJECT
public:
    frmImgprops(const ImageProperties &properties, QWidget *parent = nullptr);
};
