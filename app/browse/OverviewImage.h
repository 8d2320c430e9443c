#pragma once
// The small overview of the shown map: the whole picture stretched into the
// widget; a press reports where, so the window can centre the map there.

#include "core/InputLimits.h"
#include "gui/InputTypes.h"

#include <QImage>
#include <QWidget>

#include <future>

class TOverviewImage : public QWidget {
    Q_OBJECT
public:
    explicit TOverviewImage(QWidget* parent = nullptr);

    // False when the file cannot be read or is beyond limits; the image
    // stays as it was.
    bool LoadFromFile(const QString& fileName, const TInputLimits& limits);
    // The same from pixels already decoded (the shown picture's own).
    void SetImage(const QImage& image);
    // The thumbnail shown (waiting for it when it is still being made).
    const QImage& Image() const;
    TMouseEvent OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static constexpr int kThumbnailWidth = 600;

    mutable std::future<QImage> FPending; // the thumbnail being made
    mutable QImage FImage;
    QImage FShown; // FImage at the widget's size, made at the first paint of that size
};
